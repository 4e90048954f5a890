#pragma once

#include "CommandHost.h"
#include "EditedFields.h"
#include "WindowSettings.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;

namespace quorvel {

class ArticleEditing;
class DataExchange;
class FormFillCommands;
class BrowserTabs;
class KeyRouter;
class LoginPanel;
class Session;
class SubmissionsWindow;
class ContentEditor;
class TFrmAbout;
class TWebbrowser;
class Workspace;
class ListCommands;
class ListSelection;

// The main window: the Website List and Article List on the left, the address bar and the
// login panel over the browser tabs, the article panel under them. Its handlers call plain
// operations of the stores and of the browser tabs.
class TFrmMain : public QMainWindow, private EditedFields, private CommandHost {
    Q_OBJECT

public:
    // The data folder defaults to defaultDataFolder(): "Config/" beside the executable when that
    // folder can hold it, otherwise "Config/" in the user's data location.
    explicit TFrmMain(const QString &dataFolder = {}, QWidget *parent = nullptr);
    ~TFrmMain() override;

    Session &session() { return *m_session; }
    Workspace &workspace();
    BrowserTabs *browserTabs() const { return m_tabs; }
    TWebbrowser *currentBrowser() const;
    ContentEditor *contentEditor() const { return m_contentEditor; }
    const QString &dataFolder() const { return m_dataFolder; }
    // The article editor, the link, image and preview dialogs and their commands.
    ArticleEditing &articleEditing() { return *m_articleEditing; }
    bool isFullScreenMode() const { return m_fullScreen; }
    // True from the window's making until the saved address began to open.
    bool isStarting() const;
    // The project name when one is set, else "Quorvel": the title of message boxes.
    QString applicationTitle() const override;

    // Shows one line in the hint strip at the bottom of the window.
    void showHint(const QString &text) override;
    // Runs a store operation; a failed write is shown in the hint strip, any other failure
    // just ends the operation.
    void runStoreOperation(const std::function<void()> &operation);
    // Puts the key router back into the application's event filter slot.
    void installKeyRouter();

    // Stores what the login panel and the article editor hold now, into the website and
    // article they show. Every command that changes, moves or copies entries runs it first;
    // it reads copies the window keeps and never waits for the browser engine.
    void saveEditorNow();
    // Loads the current website and article again from the data folder, dropping what the
    // login panel and the editor hold (after the files were replaced, as by an import).
    void reloadCurrentEntries();

    // Asked when the settings could not be saved at close: true closes anyway. The default
    // shows a message box; tests answer it themselves.
    std::function<bool(const QString &reason)> confirmCloseAfterFailedSave;

    // The add, update and remove commands of the two lists.
    ListCommands &listCommands() { return *m_listCommands; }
    LoginPanel &loginPanel() { return *m_loginPanel; }
    DataExchange &dataExchange();
    // Remembered form fields and "Fill form".
    FormFillCommands &formFill() { return *m_formFill; }

    void LoadWorkspace();
    // Loads everything anew from the data folder the session read again after its files were
    // replaced (an import): the lists, the selections, the current website and article, the
    // login panel, the editor and the view settings. What the window held before is dropped,
    // never written back.
    void reloadWorkspace();
    // The About box, made at its first use.
    TFrmAbout *aboutBox();
    // The "Submissions" view, made at its first use.
    SubmissionsWindow *submissionsWindow();
    // The submission log changed behind the view's back (a body was pasted into a page).
    void noteSubmissionLogChanged();
    // Says in the hint strip and the About box that "Config/" beside the program exists but
    // cannot be written, so the data shown lives in the data folder instead.
    void noteUnwritableProgramDataFolder(const QString &unwritableFolder);
    // Writes the window and view settings and the current article's title and content.
    // Throws StoreError when the settings file cannot be written.
    void SaveSettings();

    // Commands of the window, also reached through its menus, buttons and keys.
    void LtSubmitUrlClick();
    void LbArticleNameClick();
    void BtnFullScreenClick();
    void CbWebsitesClick();
    void CbEditURLClick();
    void CbHideCharClick();
    void CbViewArticleDetailClick();
    void compactLoginPanel();
    void FormResize();
    void TimerFirstRunTimer();
    void BtnRunClick();
    void BtnReturnClick();
    void ToolBtnForwardClick();
    void BtnRefreshClick();
    void ToolBtnStopClick();
    void BtnTranslateClick();
    void BtnSaveAsNewWebsiteClick();
    void BtnFillFormClick();
    void BtnHelpClick();
    void MnSubmissionsClick();
    void showAboutBox();
    void openProgramFolder();
    void MnExitClick();
    void BtnIHExportClick();
    void BtnIHImportClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString articleTitle() const override;
    FormattedText articleBody() const override;
    QString siteArticleId() const override;
    bool pasteReplacesContent(const QWidget *field) const override;
    void storeNow() override { saveEditorNow(); }

    QWidget *dialogParent() override { return this; }
    void storeEdits() override { saveEditorNow(); }
    void showLists() override;
    void openCurrentWebsite() override { BtnRunClick(); }
    QString shownAddress() const override;
    void focusAddress() override;
    void openInNewTab(const QUrl &address) override;
    void checkAdvancedMode() override;

    void FormCreate();
    void buildInterface();
    QWidget *buildLeftColumn();
    QWidget *buildAddressPanel();
    QWidget *buildLoginPanel();
    QWidget *buildBrowserArea();
    void buildMenus();
    void connectBrowserTabs();
    void connectDataExchange();
    void connectStores();
    // Starts loading the saved website's page in the first tab, before the rest of the window.
    void openSavedWebsiteEarly();
    // The end of the start, after the first page began: the saved address and the panels
    // that follow the selections.
    void finishStart();
    // Places the actions of the list commands and the form memory in the menus and rows.
    void placeCommands();
    void applyArticleBaseHeight(int height);
    void applyPanelSizes();
    // The row becomes the list's only selected one, as a click on it makes it.
    void chooseListRow(QListView *list, ListSelection *selection, int row);
    void setCheckedAndRun(QCheckBox *box, bool checked, void (TFrmMain::*handler)());

    // The controls. Each keeps the object name the program has always given it
    // (ui/ObjectName.h): tests and the accessibility tree find it by that name.
    QWidget *m_listColumn = nullptr;
    QWidget *m_listBox = nullptr;
    QSplitter *m_listSplitter = nullptr;
    QLineEdit *m_projectName = nullptr;
    QListView *m_websiteList = nullptr;
    QListView *m_articleList = nullptr;

    QFrame *m_addressPanel = nullptr;
    QWidget *m_addressRow = nullptr;
    QLineEdit *m_address = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_stop = nullptr;
    QPushButton *m_go = nullptr;
    QPushButton *m_saveAsNewWebsite = nullptr;
    QPushButton *m_fillForm = nullptr;
    QPushButton *m_translate = nullptr;
    QPushButton *m_fullScreenButton = nullptr;
    QCheckBox *m_showWebsites = nullptr;
    QCheckBox *m_showAddressRow = nullptr;
    QCheckBox *m_viewArticleDetail = nullptr;
    QCheckBox *m_showScriptErrors = nullptr;

    QFrame *m_loginFrame = nullptr;
    QWidget *m_websiteDetail = nullptr;
    QLabel *m_loginNameLabel = nullptr;
    QLineEdit *m_loginName = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_hidePassword = nullptr;
    QLabel *m_siteArticleIdLabel = nullptr;
    QLineEdit *m_siteArticleId = nullptr;

    QSplitter *m_browserSplitter = nullptr;
    BrowserTabs *m_tabs = nullptr;
    QProgressBar *m_progress = nullptr;
    QToolButton *m_cancelCopy = nullptr; // beside the progress bar while an export or import runs
    QFrame *m_articlePanel = nullptr;
    ContentEditor *m_contentEditor = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_statusMargin = nullptr;
    QLabel *m_status = nullptr;

    QAction *m_showSiteListAction = nullptr;
    QAction *m_advancedModeAction = nullptr;
    QAction *m_websiteDetailsAction = nullptr;
    QAction *m_fullScreenAction = nullptr;
    QAction *m_submissionsAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_dataExportAction = nullptr;
    QAction *m_dataImportAction = nullptr;
    QAction *m_exportAction = nullptr;
    QAction *m_importAction = nullptr;
    QAction *m_helpAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_openProgramFolderAction = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QTimer *m_firstRunTimer = nullptr;

private:
    std::unique_ptr<Session> m_session;
    QString m_dataFolder;
    TFrmAbout *m_about = nullptr;
    SubmissionsWindow *m_submissions = nullptr;
    QString m_dataFolderNote; // why the data folder is not the one beside the program
    ArticleEditing *m_articleEditing = nullptr;
    FormFillCommands *m_formFill = nullptr;
    KeyRouter *m_keyRouter = nullptr;
    LoginPanel *m_loginPanel = nullptr;
    QString m_firstRunAddress;
    // The saved website's address, opened while the window is made; its page is not opened
    // again when the list then selects that website.
    QString m_earlyAddress;
    bool m_simpleArticleMode = true;
    bool m_fullScreen = false;
    bool m_settingsSaved = false;
    bool m_closeWhenCopied = false; // a close waits for the running export or import to stop
    bool m_shownOnce = false;
    bool m_firstRunQueueTaken = false;
    // The sizes the user gave the list column and the article panel; kept apart from the
    // widgets because a hidden panel has no size of its own.
    int m_leftWidth = 350;
    int m_articleHeight = 210;
    ListCommands *m_listCommands = nullptr;
    DataExchange *m_exchange = nullptr;
};

} // namespace quorvel
