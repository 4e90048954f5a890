/*
 * Gives GUI tests access to the main window. Child controls are looked up by object name, and a
 * missing name or a wrong class ends the run with that name. OpenWindow owns at most one TFrmMain:
 * open() builds it on a data folder, shows it, activates it and waits until it is exposed. close()
 * closes it as the user would before destroying it. Moving an OpenWindow leaves the source empty,
 * so its destructor does nothing.
 */
#include "MainWindowFixture.h"

#include "TFrmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace quorvel::test {

QObject *requireChild(const QObject &parent, const char *name)
{
    // findChild searches the whole tree of descendants, not only direct children.
    QObject *found = parent.findChild<QObject *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child named \"%s\" in \"%s\"", name, qPrintable(parent.objectName()));
    return found;
}

// Every control is looked up once here, so a renamed object in the window stops the run when the
// widgets are gathered.
MainWindowWidgets::MainWindowWidgets(const QObject &window)
    : websiteList(child<QListView>(window, "LtSubmitUrl")),
      articleList(child<QListView>(window, "LbArticleName")),
      listColumn(child<QWidget>(window, "PnlLeftC")),
      projectName(child<QLineEdit>(window, "EdtAppTitle")),
      address(child<QLineEdit>(window, "EditCurURL")),
      addressPanel(child<QFrame>(window, "PnlURL")),
      saveAsNewWebsite(child<QPushButton>(window, "BtnSaveAsNewWebsite")),
      showWebsites(child<QCheckBox>(window, "CbWebsites")),
      showAddressRow(child<QCheckBox>(window, "CbEditURL")),
      viewArticleDetail(child<QCheckBox>(window, "CbViewArticleDetail")),
      loginName(child<QLineEdit>(window, "EdtUserName")),
      password(child<QLineEdit>(window, "EdtPassword")),
      hidePassword(child<QCheckBox>(window, "CbHideChar")),
      siteArticleId(child<QLineEdit>(window, "EdtSiteArtID")),
      loginPanel(child<QFrame>(window, "SbLocation")),
      articlePanel(child<QFrame>(window, "GbArticleBase")), hint(child<QLabel>(window, "PnlHint")),
      status(child<QLabel>(window, "StatusPanel1")),
      progress(child<QProgressBar>(window, "ProgressBar1")),
      cancelCopy(child<QToolButton>(window, "BtnCancelCopy")),
      showSiteList(child<QAction>(window, "ShowSiteList1")),
      advancedMode(child<QAction>(window, "MnAdvanceModel")),
      submissions(child<QAction>(window, "MnSubmissions")),
      dataExport(child<QAction>(window, "MnDataExport")), about(child<QAction>(window, "About1")),
      fileMenu(child<QMenu>(window, "MnFile"))
{
}

OpenWindow::OpenWindow() = default;

OpenWindow::OpenWindow(const QString &dataFolder)
{
    open(dataFolder);
}

OpenWindow::OpenWindow(OpenWindow &&) noexcept = default;
OpenWindow &OpenWindow::operator=(OpenWindow &&) noexcept = default;

void OpenWindow::open(const QString &dataFolder)
{
    // A window already open is closed first so that its settings are written before the new one
    // reads the folder.
    if (m_window)
        close();
    m_window = std::make_unique<TFrmMain>(dataFolder);
    // A failed save at close is answered at once, so closing never waits on a dialog.
    m_window->confirmCloseAfterFailedSave = [](const QString &) { return true; };
    m_window->show();
    m_window->activateWindow();
    // Not being exposed only warns; the test goes on with the window as it is.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the main window was not shown");
}

OpenWindow::~OpenWindow()
{
    if (m_window)
        close();
}

MainWindowWidgets OpenWindow::widgets() const
{
    return MainWindowWidgets(*m_window);
}

bool OpenWindow::started() const
{
    // This expects an open window, because m_window is dereferenced without a check.
    return !m_window->isStarting();
}

void OpenWindow::close()
{
    if (!m_window)
        return;
    // close() runs the window's close handling, which writes the settings; resetting alone would
    // destroy the window without it.
    m_window->close();
    m_window.reset();
}

} // namespace quorvel::test
