// The main window: the view options, full screen, and the window's own events and keys.
#include "ArticleEditing.h"
#include "TFrmMain.h"
#include "Workspace.h"
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "ContentEditor.h"
#include "InterfaceTexts.h"
#include "LoginPanel.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace quorvel {

namespace {

constexpr int addressPanelFullScreenHeight = 80;
constexpr int addressPanelAfterFullScreenHeight = 73;
constexpr int designSurfaceLatestStartMs = 1500;

} // namespace

void TFrmMain::setCheckedAndRun(QCheckBox *box, bool checked, void (TFrmMain::*handler)())
{
    QSignalBlocker blocker(box);
    box->setChecked(checked);
    (this->*handler)();
}

void TFrmMain::CbWebsitesClick()
{
    bool checked = m_showWebsites->isChecked();
    m_listColumn->setVisible(checked);
    CbEditURLClick();
    runStoreOperation([this, checked] { storeWebsiteListShown(workspace().settings(), checked); });
    m_showSiteListAction->setChecked(checked);
}

void TFrmMain::CbEditURLClick()
{
    m_loginFrame->setVisible(m_showAddressRow->isChecked());
}

void TFrmMain::CbHideCharClick()
{
    bool checked = m_hidePassword->isChecked();
    m_password->setEchoMode(checked ? QLineEdit::Password : QLineEdit::Normal);
    runStoreOperation([this, checked] { storePasswordHidden(workspace().settings(), checked); });
}

void TFrmMain::CbViewArticleDetailClick()
{
    if (m_articleEditing)
        m_articleEditing->CbViewArticleDetailClick();
}

void TFrmMain::compactLoginPanel()
{
    m_siteArticleIdLabel->hide();
    m_siteArticleId->hide();
    // The compact heights, or more where the fields wrap onto more lines.
    m_websiteDetail->setMinimumHeight(30);
    m_loginFrame->setMinimumHeight(60);
}

void TFrmMain::BtnFullScreenClick()
{
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen) {
        m_listBox->hide();
        m_loginFrame->hide();
        m_addressPanel->setFixedHeight(addressPanelFullScreenHeight);
        m_articlePanel->hide();
        m_showWebsites->hide();
        m_listColumn->hide();
        m_showScriptErrors->hide();
        m_fullScreenButton->setToolTip(texts::exitFullScreen);
    } else {
        m_addressPanel->setFixedHeight(addressPanelAfterFullScreenHeight);
        m_showScriptErrors->show();
        m_listBox->show();
        m_listColumn->show();
        m_showWebsites->show();
        m_loginFrame->setVisible(m_showAddressRow->isChecked());
        m_fullScreenButton->setToolTip(texts::fullScreen);
        m_addressPanel->show();
        // The article panel comes back too: it holds the title and body being edited.
        m_articlePanel->show();
    }
    FormResize();
}

void TFrmMain::FormResize()
{
    // The address field fills its panel but for a pixel each side (its layout does that);
    // the title field may grow up to the window width minus 180.
    m_contentEditor->titleField()->setMaximumWidth(std::max(0, width() - 180));
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    // The splitters learn their real extent only now.
    m_shownOnce = true;
    // Started only now: loading the workspace lets events run while the engine works, and
    // the first navigation must not run before the saved address is known.
    m_firstRunTimer->start();
    // A first page that takes long to load does not keep the article's surface waiting.
    QTimer::singleShot(designSurfaceLatestStartMs, m_contentEditor,
                       &ContentEditor::startDesignSurface);
    QTimer::singleShot(0, this, [this] {
        applyPanelSizes();
        FormResize();
    });
}

void TFrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TFrmMain::keyPressEvent(QKeyEvent *event)
{
    // Ctrl keys belong to the paste shortcuts and to the pages: a Ctrl+F1 that a page left
    // unhandled comes back up here and must not open the help.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F11:
    case Qt::Key_Escape:
        BtnFullScreenClick();
        return;
    case Qt::Key_F1:
        BtnHelpClick();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void TFrmMain::contextMenuEvent(QContextMenuEvent *event)
{
    m_windowMenu->popup(event->globalPos());
}

} // namespace quorvel
