#include "TFrmMain.h"

#include "Addresses.h"
#include "ArticleEditing.h"
#include "BrowserTabs.h"
#include "Campaign.h"
#include "CampaignTabs.h"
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
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <utility>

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
    new LimitHints(workspace().websites(), *m_contentEditor->counter(), m_hint, this);
    m_articleEditing =
        new ArticleEditing(workspace(), *m_contentEditor, m_viewArticleDetail, *this, this);
    m_listCommands = new ListCommands(workspace(), *m_articleEditing, *this, this);
    m_listCommands->watchLists(m_websiteList, m_articleList);
    connectDataExchange();

    m_formFill = new FormFillCommands(
        *m_session, [this]() -> QWebEngineView * { return currentBrowser(); }, this);
    connect(m_formFill, &FormFillCommands::hint, this, &TFrmMain::showHint);
    connect(m_formFill, &FormFillCommands::fullScreenToggleRequested, this,
            &TFrmMain::BtnFullScreenClick);
    m_formFill->watchPage(m_tabs->firstBrowser()->browserPage());
    connect(m_tabs, &BrowserTabs::browserAdded, m_formFill,
            [this](TWebbrowser *browser) { m_formFill->watchPage(browser->browserPage()); });
    connect(&m_session->paste(), &PasteCommands::bodyPasted, this, [this](QWidget *target) {
        // Into a page of the browser, not into the program's own fields.
        TWebbrowser *browser = currentBrowser();
        if (browser && browser->isAncestorOf(target))
            m_session->recordBodyPaste(toBytes(browser->locationUrl()));
    });
    new CampaignTabs(*m_tabs, m_session->campaign(), this);
    m_keyRouter = new KeyRouter(m_tabs, m_formFill, this);
    m_keyRouter->setPasteSequence(&m_session->paste().sequence());
    m_loginPanel = new LoginPanel(*m_session, m_loginName, m_password, this);
    placeCommands();
    try {
        m_hint->clear();
        LoadWorkspace();
        // The program runs on with what it could read; the user must know that nothing
        // will be kept.
        if (!m_session->folderUsable())
            showHint(tr("The data folder \"%1\" cannot be made or used: nothing will be saved.")
                         .arg(QDir::toNativeSeparators(m_dataFolder)));
        m_contentEditor->titleField()->setMaximumWidth(std::max(0, width() - 300));
        m_tabs->markCurrentBrowserStale();
    } catch (...) {
    }
    installKeyRouter();
    if (SpellChecking *spelling = SpellChecking::current())
        m_viewMenu->addMenu((new SpellingMenu(*spelling, workspace().settings(), this))->menu());
}

void TFrmMain::reloadWorkspace()
{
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
    m_websiteList->setModel(websites.names());
    m_websiteList->setSelectionModel(websites.selection());
    connect(&websites, &WebsiteStore::currentWebsiteChanged, this, [this] {
        const TMyURL &site = workspace().websites().currentWebsite();
        m_loginName->setText(fromBytes(site.loginName));
        m_password->setText(fromBytes(site.password));
        if (!site.url.empty())
            m_address->setText(fromBytes(site.url));
    });
    connect(&websites, &WebsiteStore::openRequested, this, [this](const std::string &url) {
        const QString address = fromBytes(url);
        if (address != std::exchange(m_earlyAddress, QString()))
            m_tabs->navigateCurrent(address);
        m_tabs->adoptActiveBrowser();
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
    m_articleList->setModel(articles.names());
    m_articleList->setSelectionModel(articles.selection());
    articles.setSurface(m_contentEditor);
    connect(&articles, &ArticleStore::followFailed, this, showFailure);
    connect(m_contentEditor, &ContentEditor::saveRequested, this, [this] {
        runStoreOperation([this] { workspace().articles().SaveTitleAndContent(); });
    });
}

void TFrmMain::openSavedWebsiteEarly()
{
    m_session->run([this] {
        const WindowSettings saved =
            readWindowSettings(workspace().settings(), addresses::startPage);
        m_earlyAddress = fromBytes(workspace().websites().addressAt(saved.websiteRow));
    });
    if (!m_earlyAddress.isEmpty())
        m_tabs->navigateCurrent(m_earlyAddress);
}

void TFrmMain::TimerFirstRunTimer()
{
    // What the selected website's page has queued by now is handled first: the timer goes
    // round once more with no interval, which times out once the event loop has taken
    // everything queued before it.
    if (!m_firstRunQueueTaken) {
        m_firstRunQueueTaken = true;
        m_firstRunTimer->start(0);
        return;
    }
    m_firstRunQueueTaken = false;
    finishStart();
}

void TFrmMain::finishStart()
{
    m_firstRunTimer->stop();
    // The saved address, even if the selected website's page has meanwhile put its own
    // address into the address bar.
    m_address->setText(m_firstRunAddress);
    m_tabs->navigateCurrent(m_firstRunAddress);

    bool articleSelected = workspace().articles().currentIndex() >= 0;
    bool websiteSelected = workspace().websites().currentIndex() >= 0;
    m_showWebsites->hide();
    m_viewArticleDetail->setVisible(articleSelected);
    if (articleSelected)
        m_showWebsites->show();
    if (websiteSelected) {
        m_showAddressRow->show();
        m_showWebsites->show();
    } else {
        m_showAddressRow->hide();
        m_showAddressRow->setChecked(false);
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
        m_contentEditor->refreshDesignCopyBlocking();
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
    QString project = m_projectName->text().trimmed();
    return project.isEmpty() ? QString(texts::applicationTitle) : project;
}

TWebbrowser *TFrmMain::currentBrowser() const
{
    return m_tabs->currentBrowser();
}

void TFrmMain::showHint(const QString &text)
{
    m_hint->setText(text);
}

bool TFrmMain::isStarting() const
{
    return m_firstRunTimer->isActive();
}

void TFrmMain::showLists()
{
    // The check box's own handler shows the lists.
    if (!m_showWebsites->isChecked())
        m_showWebsites->setChecked(true);
}

QString TFrmMain::shownAddress() const
{
    return m_address->text();
}

void TFrmMain::focusAddress()
{
    m_address->setFocus();
}

void TFrmMain::openInNewTab(const QUrl &address)
{
    m_tabs->openTab(address);
    activateWindow();
}

void TFrmMain::checkAdvancedMode()
{
    m_advancedModeAction->setChecked(true);
}

void TFrmMain::runStoreOperation(const std::function<void()> &operation)
{
    m_session->run(operation);
}

QString TFrmMain::articleTitle() const
{
    return m_contentEditor->titleField()->text();
}

FormattedText TFrmMain::articleBody() const
{
    const QString markup = bodyMarkup(m_contentEditor->currentContent());
    return {markup, plainTextOfMarkup(markup)};
}

QString TFrmMain::siteArticleId() const
{
    return m_siteArticleId->text();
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
    m_tabs->adoptActiveBrowser();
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
    if (event->type() == QEvent::KeyPress &&
        (watched == m_websiteList || watched == m_articleList)) {
        int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_websiteList)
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
            return browser ? browser->locationUrl() : m_address->text();
        };
        // A double click opens the website (or article) as choosing it in its list does.
        connect(m_submissions, &SubmissionsWindow::websiteChosen, this, [this](int position) {
            chooseListRow(m_websiteList, workspace().websites().selection(), position);
        });
        connect(m_submissions, &SubmissionsWindow::articleChosen, this, [this](int position) {
            chooseListRow(m_articleList, workspace().articles().selection(), position);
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

void TFrmMain::showAboutBox()
{
    aboutBox()->exec();
}

void TFrmMain::openProgramFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath()));
}

void TFrmMain::connectDataExchange()
{
    m_exchange = &m_session->exchange();
    m_exchange->setFolderPicker(DataExchange::dialogFolderPicker(this));
    m_exchange->setQuestion(DataExchange::dialogQuestion(this));
    m_exchange->setProgress([this] { stepProgressBar(*m_progress); },
                            [this] { m_progress->setValue(0); });
    connect(m_exchange, &DataExchange::hintChanged, this, &TFrmMain::showHint);
    connect(m_session.get(), &Session::dataReplaced, this, &TFrmMain::reloadWorkspace);
    connect(m_cancelCopy, &QToolButton::clicked, m_exchange, &DataExchange::cancel);
    connect(m_exchange, &DataExchange::copyingChanged, m_cancelCopy, &QWidget::setVisible);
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
    m_session->exportData();
}

void TFrmMain::BtnIHImportClick()
{
    m_session->importData();
}

void TFrmMain::MnExitClick()
{
    close();
}

} // namespace quorvel
