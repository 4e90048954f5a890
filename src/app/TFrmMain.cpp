#include "TFrmMain.h"

#include "Addresses.h"
#include "ArticleEditing.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "DataExchange.h"
#include "DataFolderLocation.h"
#include "EventFilterSlot.h"
#include "FormFillCommands.h"
#include "InterfaceTexts.h"
#include "KeyRouter.h"
#include "KeyringPasswords.h"
#include "LimitHints.h"
#include "ListCommands.h"
#include "LocalText.h"
#include "LoginPanel.h"
#include "Markup.h"
#include "PasteCommands.h"
#include "Scrambler.h"
#include "Session.h"
#include "SpellChecking.h"
#include "SpellingMenu.h"
#include "StoreError.h"
#include "SubmissionsWindow.h"
#include "TFrmAbout.h"
#include "TWebbrowser.h"
#include "Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace quorvel {

TFrmMain::TFrmMain(const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent),
      m_session(std::make_unique<Session>(dataFolder.isEmpty() ? defaultDataFolder() : dataFolder)),
      m_dataFolder(m_session->dataFolder())
{
    setObjectName("TFrmMain");
    confirmCloseAfterFailedSave = [this](const QString &reason) {
        return QMessageBox::warning(this, applicationTitle(),
                                    tr("The settings and the article could not be saved:\n%1\n\n"
                                       "Close anyway and lose these changes?")
                                        .arg(reason),
                                    QMessageBox::Close | QMessageBox::Cancel,
                                    QMessageBox::Cancel) == QMessageBox::Close;
    };
    buildInterface();
    FormCreate();
    m_articleEditing = new ArticleEditing(*this);
}

Workspace &TFrmMain::workspace()
{
    return m_session->workspace();
}

TFrmMain::~TFrmMain()
{
    // The key router looks at the browser tabs on every event of the application, so it goes
    // before the tabs do; Qt would delete it only after them, when they are half destroyed.
    delete m_keyRouter;
    m_keyRouter = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TFrmMain::FormCreate()
{
    m_session->setEditedFields(this);
    connect(m_session.get(), &Session::storeFailed, this, &TFrmMain::showHint);
    connect(m_session.get(), &Session::hint, this, &TFrmMain::showHint);
    connect(m_session.get(), &Session::submissionLogChanged, this,
            &TFrmMain::noteSubmissionLogChanged);
    // The lists, the login panel and the article follow their stores; the submission records
    // are read again.
    connect(m_session.get(), &Session::changedElsewhere, this, &TFrmMain::noteSubmissionLogChanged);
    setScrambleKey(builtInScrambleKey());

    setFont(QFont("Times New Roman"));
    setWindowTitle(
        QString("%1 %2").arg(texts::applicationTitle, QLocale().toString(texts::version, 'f', 1)));
    connectStores();
    new LimitHints(workspace().websites(), *PnlPostEditor->counter(), PnlHint, this);
    m_listCommands = new ListCommands(*this);
    connectDataExchange();

    m_formFill = new FormFillCommands(*this, m_session->paste());
    connect(&m_session->paste(), &PasteCommands::bodyPasted, this, [this](QWidget *target) {
        // Into a page of the browser, not into the program's own fields.
        TWebbrowser *browser = currentBrowser();
        if (browser && browser->isAncestorOf(target))
            m_session->recordBodyPaste(toBytes(browser->locationUrl()));
    });
    m_keyRouter = new KeyRouter(PageControl, m_formFill, this);
    m_keyRouter->setPasteSequence(&m_session->paste().sequence());
    m_loginPanel = new LoginPanel(*this);
    placeCommands();
    try {
        PnlHint->clear();
        LoadWorkspace();
        // The program runs on with what it could read; the user must know that nothing
        // will be kept.
        if (!m_session->folderUsable())
            showHint(tr("The data folder \"%1\" cannot be made or used: nothing will be saved.")
                         .arg(QDir::toNativeSeparators(m_dataFolder)));
        PnlPostEditor->titleField()->setMaximumWidth(std::max(0, width() - 300));
        PageControl->markCurrentBrowserStale();
    } catch (...) {
    }
    installKeyRouter();
    if (SpellChecking *spelling = SpellChecking::current())
        new SpellingMenu(*spelling, MnView, workspace().settings(), this);
}

void TFrmMain::reloadWorkspace()
{
    m_session->reload();
    QGuiApplication::setApplicationDisplayName(texts::applicationTitle);
    LoadWorkspace();
    // An empty Article List loads only the scratch title and content; its clauses start anew.
    if (workspace().articles().count() == 0)
        runStoreOperation([this] { workspace().articles().LoadArticleClauses(); });
    // The rest of the start: the saved address and the panels that follow the selections.
    finishStart();
}

void TFrmMain::noteUnwritableProgramDataFolder(const QString &unwritableFolder)
{
    QString note = tr("\"%1\" beside the program cannot be written, so the data shown is "
                      "kept in \"%2\" instead; the data in \"%1\" is not the one shown.")
                       .arg(QDir::toNativeSeparators(unwritableFolder),
                            QDir::toNativeSeparators(m_dataFolder));
    showHint(note);
    m_dataFolderNote = note;
    if (m_about)
        m_about->setDataFolder(m_dataFolder, note);
}

void TFrmMain::installKeyRouter()
{
    EventFilterSlot::install(m_keyRouter);
}

void TFrmMain::connectStores()
{
    WebsiteStore &websites = workspace().websites();
    LtSubmitUrl->setModel(websites.names());
    LtSubmitUrl->setSelectionModel(websites.selection());
    connect(&websites, &WebsiteStore::currentWebsiteChanged, this, [this] {
        const TMyURL &site = workspace().websites().currentWebsite();
        EdtUserName->setText(fromBytes(site.loginName));
        EdtPassword->setText(fromBytes(site.password));
        if (!site.url.empty())
            EditCurURL->setText(fromBytes(site.url));
    });
    connect(&websites, &WebsiteStore::openRequested, this, [this](const std::string &url) {
        PageControl->navigateCurrent(fromBytes(url));
        PageControl->adoptActiveBrowser();
        installKeyRouter();
    });
    // The login panel is made after the stores are connected.
    connect(&websites, &WebsiteStore::leavingShownWebsite, this, [this] {
        if (m_loginPanel)
            runStoreOperation([this] { m_loginPanel->storeEdits(); });
    });
    auto showFailure = [this](const std::string &message) { showHint(fromBytes(message)); };
    connect(&websites, &WebsiteStore::followFailed, this, showFailure);

    ArticleStore &articles = workspace().articles();
    LbArticleName->setModel(articles.names());
    LbArticleName->setSelectionModel(articles.selection());
    articles.setSurface(PnlPostEditor);
    connect(&articles, &ArticleStore::followFailed, this, showFailure);
    connect(PnlPostEditor, &ContentEditor::saveRequested, this, [this] {
        runStoreOperation([this] { workspace().articles().SaveTitleAndContent(); });
    });
}

void TFrmMain::TimerFirstRunTimer()
{
    // What the selected website's page has queued by now is handled first: the timer goes
    // round once more with no interval, which times out once the event loop has taken
    // everything queued before it.
    if (!m_firstRunQueueTaken) {
        m_firstRunQueueTaken = true;
        TimerFirstRun->start(0);
        return;
    }
    m_firstRunQueueTaken = false;
    finishStart();
}

void TFrmMain::finishStart()
{
    TimerFirstRun->stop();
    // The saved address, even if the selected website's page has meanwhile put its own
    // address into the address bar.
    EditCurURL->setText(m_firstRunAddress);
    PageControl->navigateCurrent(m_firstRunAddress);

    bool articleSelected = workspace().articles().currentIndex() >= 0;
    bool websiteSelected = workspace().websites().currentIndex() >= 0;
    CbWebsites->hide();
    CbViewArticleDetail->setVisible(articleSelected);
    if (articleSelected)
        CbWebsites->show();
    if (websiteSelected) {
        CbEditURL->show();
        CbWebsites->show();
    } else {
        CbEditURL->hide();
        CbEditURL->setChecked(false);
    }
    FormResize();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (m_exchange->isCopying()) {
        // The settings written at close must not meet the copy's files: the window closes
        // once the copy has stopped (an import already committing completes and is loaded).
        m_closeWhenCopied = true;
        m_exchange->cancel();
        showHint(tr("Closing once the export or import has stopped ..."));
        event->ignore();
        return;
    }
    if (!m_settingsSaved) {
        // The one place that may wait for the engine: an edit on the design surface whose
        // push is still on its way would otherwise be lost.
        PnlPostEditor->refreshDesignCopyBlocking();
        runStoreOperation([this] { m_loginPanel->storeEdits(); });
        try {
            SaveSettings();
        } catch (const StoreError &error) {
            if (!confirmCloseAfterFailedSave(fromBytes(error.what()))) {
                event->ignore();
                return;
            }
        } catch (...) {
        }
        m_settingsSaved = true;
    }
    QMainWindow::closeEvent(event);
}

QString TFrmMain::applicationTitle() const
{
    QString project = EdtAppTitle->text().trimmed();
    return project.isEmpty() ? QString(texts::applicationTitle) : project;
}

TWebbrowser *TFrmMain::currentBrowser() const
{
    return PageControl->currentBrowser();
}

void TFrmMain::showHint(const QString &text)
{
    PnlHint->setText(text);
}

void TFrmMain::runStoreOperation(const std::function<void()> &operation)
{
    m_session->run(operation);
}

QString TFrmMain::articleTitle() const
{
    return PnlPostEditor->titleField()->text();
}

FormattedText TFrmMain::articleBody() const
{
    const QString markup = bodyMarkup(PnlPostEditor->currentContent());
    return {markup, plainTextOfMarkup(markup)};
}

QString TFrmMain::siteArticleId() const
{
    return EdtSiteArtID->text();
}

bool TFrmMain::pasteReplacesContent(const QWidget *field) const
{
    return m_loginPanel && m_loginPanel->isOwnField(field);
}

// ---------------------------------------------------------------------------------------------
// The two lists

void TFrmMain::saveEditorNow()
{
    runStoreOperation([this] { m_loginPanel->storeEdits(); });
    runStoreOperation([this] { workspace().articles().saveTitleAndContentIfChanged(); });
}

void TFrmMain::reloadCurrentEntries()
{
    runStoreOperation([this] { workspace().articles().reloadSelectedArticle(); });
    runStoreOperation([this] { workspace().websites().reloadCurrentWebsite(); });
}

// The lists' current entries follow their current rows by themselves (the stores watch the
// selection); these run for Enter in a list and a click on its current entry, and load the
// entry again even when it is shown.
void TFrmMain::LtSubmitUrlClick()
{
    runStoreOperation([this] {
        m_loginPanel->storeEdits();
        WebsiteStore &websites = workspace().websites();
        int index = websites.currentIndex();
        if (index >= 0 && index == websites.shownIndex())
            websites.reloadCurrentWebsite();
        else
            websites.SelectWebsite(index);
    });
    PageControl->adoptActiveBrowser();
    installKeyRouter();
}

void TFrmMain::LbArticleNameClick()
{
    runStoreOperation([this] {
        ArticleStore &articles = workspace().articles();
        // Whatever was typed was stored when the focus left the editor for the list.
        if (articles.count() > 0 && articles.currentIndex() < 0)
            articles.SelectArticle(0);
        else
            articles.reloadSelectedArticle();
    });
    installKeyRouter();
}

bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a list selects its entry, as a click does.
    if (event->type() == QEvent::KeyPress && (watched == LtSubmitUrl || watched == LbArticleName)) {
        int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == LtSubmitUrl)
                LtSubmitUrlClick();
            else
                LbArticleNameClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::BtnHelpClick()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(addresses::makerSite) + "quorvel/#TOUR"));
}

TFrmAbout *TFrmMain::aboutBox()
{
    // Made at its first opening, as every dialog, and kept.
    if (!m_about) {
        m_about = new TFrmAbout(this);
        m_about->setDataFolder(m_dataFolder, m_dataFolderNote);
        if (const SpellChecking *spelling = SpellChecking::current())
            m_about->setSpellingNote(spelling->unavailableReason());
    }
    return m_about;
}

SubmissionsWindow *TFrmMain::submissionsWindow()
{
    if (!m_submissions) {
        m_submissions = new SubmissionsWindow(workspace(), this);
        m_submissions->shownAddress = [this] {
            TWebbrowser *browser = currentBrowser();
            return browser ? browser->locationUrl() : EditCurURL->text();
        };
        // A double click opens the website (or article) as choosing it in its list does.
        connect(m_submissions, &SubmissionsWindow::websiteChosen, this, [this](int position) {
            chooseListRow(LtSubmitUrl, workspace().websites().selection(), position);
        });
        connect(m_submissions, &SubmissionsWindow::articleChosen, this, [this](int position) {
            chooseListRow(LbArticleName, workspace().articles().selection(), position);
        });
    }
    return m_submissions;
}

void TFrmMain::chooseListRow(QListView *list, ListSelection *selection, int row)
{
    saveEditorNow();
    runStoreOperation([&] { selection->selectOnly(row); });
    list->scrollTo(list->model()->index(row, 0));
}

void TFrmMain::noteSubmissionLogChanged()
{
    if (m_submissions)
        m_submissions->refreshSoon();
}

void TFrmMain::MnSubmissionsClick()
{
    saveEditorNow();
    SubmissionsWindow *window = submissionsWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void TFrmMain::About1Click()
{
    aboutBox()->exec();
}

void TFrmMain::OpenApplicationPath1Click()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath()));
}

void TFrmMain::connectDataExchange()
{
    m_exchange = new DataExchange(m_dataFolder, this);
    m_exchange->setFolderPicker(DataExchange::dialogFolderPicker(this));
    m_exchange->setQuestion(DataExchange::dialogQuestion(this));
    m_exchange->setPasswordsOfCopy([this](const QString &copyFolder, bool carry) {
        const int unread = m_session->keyring().prepareCopy(toBytes(copyFolder), carry);
        if (!carry)
            return tr(" The copy carries no passwords.");
        if (unread == 0)
            return QString();
        return tr(" %n password(s) not yet read from the desktop keyring are missing from the "
                  "copy.",
                  "", unread);
    });
    m_exchange->setProgress([this] { stepProgressBar(*ProgressBar1); },
                            [this] { ProgressBar1->setValue(0); });
    connect(m_exchange, &DataExchange::hintChanged, this, &TFrmMain::showHint);
    connect(m_exchange, &DataExchange::imported, this, &TFrmMain::reloadWorkspace);
    connect(m_exchange, &DataExchange::copyingChanged, m_session.get(),
            &Session::holdChangesFromElsewhere);
    connect(BtnCancelCopy, &QToolButton::clicked, m_exchange, &DataExchange::cancel);
    connect(m_exchange, &DataExchange::copyingChanged, BtnCancelCopy, &QWidget::setVisible);
    connect(m_exchange, &DataExchange::copyingChanged, this, [this](bool copying) {
        if (!copying && m_closeWhenCopied)
            QTimer::singleShot(0, this, &QWidget::close);
    });
}

DataExchange &TFrmMain::dataExchange()
{
    return *m_exchange;
}

void TFrmMain::BtnIHExportClick()
{
    saveEditorNow();
    m_exchange->exportData();
}

void TFrmMain::BtnIHImportClick()
{
    saveEditorNow();
    m_exchange->importData();
}

void TFrmMain::MnExitClick()
{
    close();
}

} // namespace quorvel
