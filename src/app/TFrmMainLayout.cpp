// The controls of the main window and how they are laid out.
#include "TFrmMain.h"

#include "ApplicationTitle.h"
#include "BrowserTabs.h"
#include "Campaign.h"
#include "ContentEditor.h"
#include "CurrentRowClick.h"
#include "FlowRowLayout.h"
#include "FormFillCommands.h"
#include "InterfaceTexts.h"
#include "ListCommands.h"
#include "ObjectName.h"
#include "PasswordMask.h"
#include "Session.h"
#include "ShortcutCaption.h"
#include "TWebbrowser.h"
#include "TabOrder.h"
#include "WindowFit.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The address field is never too narrow for a usual address to be read whole.
const char *sampleAddress = "https://www.example.org/";
constexpr int addressFieldPadding = 12;
// The design heights of the address bar and login panels; they grow where their rows need it.
constexpr int addressPanelHeight = 66;
constexpr int loginFieldMinimumWidth = 90;

QFrame *panel(const char *name)
{
    auto *frame = named(new QFrame, name);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(QString("QFrame#%1 { background: #F5FAFE; }").arg(name));
    return frame;
}

} // namespace

void TFrmMain::buildInterface()
{
    resize(1200, 820);
    WindowFit::install(this, size());
    // The first page starts loading before the rest of the window is made.
    m_tabs = new BrowserTabs;
    openSavedWebsiteEarly();
    buildMenus();

    m_listSplitter = named(new QSplitter(Qt::Horizontal), "SplitLeft2");
    m_listSplitter->addWidget(buildLeftColumn());
    QWidget *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(buildAddressPanel());
    rightLayout->addWidget(buildLoginPanel());
    rightLayout->addWidget(buildBrowserArea(), 1);
    m_hint = named(new QLabel, "PnlHint");
    m_hint->setStyleSheet("QLabel#PnlHint { color: red; padding: 1px 4px; }");
    m_hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hints carry names from the data folder and from pages (downloaded file names).
    m_hint->setTextFormat(Qt::PlainText);
    // A long message wraps rather than widening the window.
    m_hint->setWordWrap(true);
    rightLayout->addWidget(m_hint);
    m_listSplitter->addWidget(right);
    m_listSplitter->setStretchFactor(0, 0);
    m_listSplitter->setStretchFactor(1, 1);
    // While shown, the list column keeps the width its controls need.
    m_listSplitter->setCollapsible(0, false);
    m_listSplitter->setCollapsible(1, false);
    connect(m_listSplitter, &QSplitter::splitterMoved, this,
            [this] { m_leftWidth = m_listSplitter->sizes().value(0, m_leftWidth); });
    setCentralWidget(m_listSplitter);

    m_statusMargin = named(new QLabel, "StatusPanel0");
    m_statusMargin->setFixedWidth(50);
    m_status = named(new QLabel, "StatusPanel1");
    // The page's status text may be long; it must not widen the window.
    m_status->setMinimumWidth(50);
    m_status->setTextFormat(Qt::PlainText); // the page's own text (the link under the mouse)
    statusBar()->setObjectName("StatusBar1");
    statusBar()->addWidget(m_statusMargin);
    statusBar()->addWidget(m_status, 1);

    m_firstRunTimer = named(new QTimer(this), "TimerFirstRun");
    m_firstRunTimer->setSingleShot(true);
    m_firstRunTimer->setInterval(200);
    connect(m_firstRunTimer, &QTimer::timeout, this, &TFrmMain::TimerFirstRunTimer);
    connectBrowserTabs();
}

QWidget *TFrmMain::buildLeftColumn()
{
    m_listColumn = panel("PnlLeftC");
    auto *outer = new QVBoxLayout(m_listColumn);
    outer->setContentsMargins(0, 0, 0, 0);
    m_listBox = named(new QWidget, "ScrollBoxLeft");
    auto *layout = new QVBoxLayout(m_listBox);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *projectRow = new QHBoxLayout;
    auto *projectLabel = new QLabel(tr("Project Name"));
    projectRow->addWidget(projectLabel);
    m_projectName = named(new QLineEdit, "EdtAppTitle");
    projectLabel->setBuddy(m_projectName);
    connect(m_projectName, &QLineEdit::textChanged, this,
            [](const QString &project) { setApplicationTitle(project.trimmed()); });
    projectRow->addWidget(m_projectName);
    layout->addLayout(projectRow);

    auto *websiteListLabel = new QLabel(tr("Website List"));
    layout->addWidget(websiteListLabel);
    m_websiteList = named(new QListView, "LtSubmitUrl");
    websiteListLabel->setBuddy(m_websiteList);
    // A list's accessible name is its own; a label tied to it does not name it.
    m_websiteList->setAccessibleName(websiteListLabel->text());
    m_websiteList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_websiteList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every entry is one line of text: the list lays out thousands without measuring each.
    m_websiteList->setUniformItemSizes(true);
    m_websiteList->setToolTip(texts::websiteListHint);
    m_websiteList->installEventFilter(this);
    layout->addWidget(m_websiteList, 3);

    auto *articleListLabel = new QLabel(tr("Article List"));
    layout->addWidget(articleListLabel);
    m_articleList = named(new QListView, "LbArticleName");
    articleListLabel->setBuddy(m_articleList);
    m_articleList->setAccessibleName(articleListLabel->text());
    m_articleList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_articleList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_articleList->setUniformItemSizes(true);
    m_articleList->installEventFilter(this);
    layout->addWidget(m_articleList, 2);
    // A click on the current entry opens it again, as a click on any other entry opens that.
    connect(new CurrentRowClick(m_websiteList), &CurrentRowClick::clicked, this,
            &TFrmMain::LtSubmitUrlClick);
    connect(new CurrentRowClick(m_articleList), &CurrentRowClick::clicked, this,
            &TFrmMain::LbArticleNameClick);

    outer->addWidget(m_listBox);
    return m_listColumn;
}

QWidget *TFrmMain::buildAddressPanel()
{
    m_addressPanel = panel("PnlURL");
    // The address row, whose stretch is the address field, over the row of view check boxes
    // at the right: in one row the address field would be left too narrow to read.
    auto *rows = new QVBoxLayout(m_addressPanel);
    rows->setContentsMargins(4, 3, 4, 3);
    rows->setSpacing(2);
    auto *row = new QHBoxLayout;
    rows->addLayout(row);
    auto *checkRow = new QHBoxLayout;
    checkRow->addStretch();
    rows->addLayout(checkRow);

    auto toolButton = [this, row](const char *name, QStyle::StandardPixmap icon,
                                  const QString &action, const char *hint,
                                  void (TFrmMain::*handler)()) {
        auto *button = named(new QToolButton, name);
        button->setIcon(style()->standardIcon(icon));
        button->setAccessibleName(action);
        button->setToolTip(hint);
        connect(button, &QToolButton::clicked, this, handler);
        row->addWidget(button);
        return button;
    };
    m_back = toolButton("ToolbtnBack", QStyle::SP_ArrowBack, tr("Back"), texts::backHint,
                        &TFrmMain::BtnReturnClick);
    m_forward = toolButton("ToolBtnForward", QStyle::SP_ArrowForward, tr("Forward"),
                           texts::forwardHint, &TFrmMain::ToolBtnForwardClick);
    m_refresh = toolButton("BtnRefresh", QStyle::SP_BrowserReload, tr("Refresh"),
                           texts::refreshHint, &TFrmMain::BtnRefreshClick);
    m_stop = toolButton("ToolBtnStop", QStyle::SP_BrowserStop, tr("Stop"), "",
                        &TFrmMain::ToolBtnStopClick);
    m_stop->hide();
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_addressRow = named(new QWidget, "PnlURLAddress");
    auto *addressLayout = new QHBoxLayout(m_addressRow);
    addressLayout->setContentsMargins(1, 0, 1, 0);
    m_address = named(new QLineEdit, "EditCurURL");
    m_address->setAccessibleName(tr("Address"));
    m_address->installEventFilter(this);
    connect(m_address, &QLineEdit::returnPressed, this, &TFrmMain::BtnRunClick);
    m_address->setMinimumWidth(
        m_address->fontMetrics().horizontalAdvance(QString::fromLatin1(sampleAddress)) +
        addressFieldPadding);
    addressLayout->addWidget(m_address);
    row->addWidget(m_addressRow, 1);

    auto pushButton = [this, row](const char *name, const QString &caption,
                                  void (TFrmMain::*handler)()) {
        auto *button = named(new QPushButton(caption), name);
        connect(button, &QPushButton::clicked, this, handler);
        row->addWidget(button);
        return button;
    };
    m_go = pushButton("BtnRun", tr("Go"), &TFrmMain::BtnRunClick);
    m_go->setToolTip(texts::goHint);
    m_saveAsNewWebsite = pushButton("BtnSaveAsNewWebsite", texts::addToWebsiteList,
                                    &TFrmMain::BtnSaveAsNewWebsiteClick);
    m_fillForm = named(new QPushButton(texts::fillForm), "BtnFillForm");
    m_fillForm->setToolTip(texts::fillFormHint);
    // A click leaves the keyboard in the page, where the fill goes.
    m_fillForm->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_fillForm);
    m_translate = pushButton("BtnTranslate", tr("Translate"), &TFrmMain::BtnTranslateClick);
    m_translate->hide();
    m_fullScreenButton =
        pushButton("BtnFullScreen", tr("Full Screen"), &TFrmMain::BtnFullScreenClick);
    m_fullScreenButton->setToolTip(texts::fullScreenHint);
    m_fullScreenButton->hide();

    auto checkBox = [this, checkRow](const char *name, const QString &caption,
                                     void (TFrmMain::*handler)()) {
        auto *box = named(new QCheckBox(caption), name);
        connect(box, &QCheckBox::toggled, this, handler);
        checkRow->addWidget(box);
        box->hide();
        return box;
    };
    m_showWebsites =
        checkBox("CbWebsites", tr("Show URL and Post List"), &TFrmMain::CbWebsitesClick);
    m_showAddressRow = checkBox("CbEditURL", tr("View login detail"), &TFrmMain::CbEditURLClick);
    m_viewArticleDetail = checkBox("CbViewArticleDetail", tr("View article detail"),
                                   &TFrmMain::CbViewArticleDetailClick);
    // Stored with the settings only; its panel is never shown.
    m_showScriptErrors = named(new QCheckBox(tr("Show Script Error")), "CbShowScriptError");
    m_showScriptErrors->hide();
    m_showScriptErrors->setParent(m_addressPanel);
    m_showScriptErrors->hide();
    // The check boxes are hidden until the first navigation; the rows keep their room anyway.
    m_addressPanel->setFixedHeight(
        std::max(addressPanelHeight, m_addressPanel->sizeHint().height()));
    return m_addressPanel;
}

QWidget *TFrmMain::buildLoginPanel()
{
    m_loginFrame = panel("SbLocation");
    auto *outer = new QVBoxLayout(m_loginFrame);
    outer->setContentsMargins(4, 2, 4, 2);
    m_websiteDetail = named(new QWidget, "PnlWebDetail");
    // Each field stays with its label; where the row is narrow the groups wrap.
    auto *row = new FlowRowLayout(m_websiteDetail);
    row->setSpacing(6);
    auto group = [row](std::initializer_list<QWidget *> widgets) {
        auto *cell = new QWidget;
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        for (QWidget *widget : widgets)
            cellLayout->addWidget(widget);
        row->addWidget(cell);
    };
    m_loginNameLabel = named(new ShortcutLabel(texts::loginNameLabel), "LblUser");
    m_loginName = named(new QLineEdit, "EdtUserName");
    m_passwordLabel = named(new ShortcutLabel(texts::passwordLabel), "LblIHPassword");
    m_password = named(new QLineEdit, "EdtPassword");
    maskWithAsterisks(m_password);
    m_hidePassword = named(new QCheckBox(tr("Hide characters")), "CbHideChar");
    connect(m_hidePassword, &QCheckBox::toggled, this, &TFrmMain::CbHideCharClick);
    m_siteArticleIdLabel = named(new ShortcutLabel(texts::siteArticleIdLabel), "LblIHSiteArtID");
    m_siteArticleId = named(new QLineEdit, "EdtSiteArtID");
    for (QLineEdit *field : {m_loginName, m_password, m_siteArticleId})
        field->setMinimumWidth(loginFieldMinimumWidth);
    // Each field is announced by the label beside it, shortcut and all.
    m_loginNameLabel->setBuddy(m_loginName);
    m_passwordLabel->setBuddy(m_password);
    m_siteArticleIdLabel->setBuddy(m_siteArticleId);
    group({m_loginNameLabel, m_loginName});
    group({m_passwordLabel, m_password});
    group({m_hidePassword});
    // The list commands put their buttons after the site article ID field.
    group({m_siteArticleIdLabel, m_siteArticleId});
    outer->addWidget(m_websiteDetail);
    return m_loginFrame;
}

QWidget *TFrmMain::buildBrowserArea()
{
    m_browserSplitter = named(new QSplitter(Qt::Vertical), "SplitterBottom");
    QWidget *browserArea = new QWidget;
    auto *layout = new QVBoxLayout(browserArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs->setAccessibleName(tr("Web pages"));
    layout->addWidget(m_tabs, 1);
    m_progress = named(new QProgressBar, "ProgressBar1");
    m_progress->setFixedHeight(7);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_cancelCopy = named(new QToolButton, "BtnCancelCopy");
    m_cancelCopy->setText(tr("Cancel"));
    m_cancelCopy->setToolTip(tr("Stop the export or import"));
    m_cancelCopy->setAutoRaise(true);
    m_cancelCopy->hide();
    auto *progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->addWidget(m_progress, 1, Qt::AlignVCenter);
    progressRow->addWidget(m_cancelCopy);
    layout->addLayout(progressRow);
    m_browserSplitter->addWidget(browserArea);

    m_articlePanel = panel("GbArticleBase");
    auto *articleLayout = new QVBoxLayout(m_articlePanel);
    articleLayout->setContentsMargins(0, 0, 0, 0);
    m_contentEditor = new ContentEditor(nullptr, ContentEditor::SurfaceStart::Later);
    articleLayout->addWidget(m_contentEditor);
    m_browserSplitter->addWidget(m_articlePanel);
    m_browserSplitter->setStretchFactor(0, 1);
    m_browserSplitter->setStretchFactor(1, 0);
    m_browserSplitter->setCollapsible(1, false);
    connect(m_browserSplitter, &QSplitter::splitterMoved, this,
            [this] { m_articleHeight = m_browserSplitter->sizes().value(1, m_articleHeight); });
    return m_browserSplitter;
}

void TFrmMain::buildMenus()
{
    auto *bar = named(new QToolBar(tr("Menu")), "ToolBarMenu");
    bar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, bar);
    auto addMenu = [this, bar](const QString &title, const char *name) {
        auto *menu = named(new QMenu(title, this), name);
        auto *button = new QToolButton;
        button->setText(title);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        bar->addWidget(button);
        return menu;
    };
    auto addAction = [this](QMenu *menu, const QString &caption, const char *name,
                            void (TFrmMain::*handler)()) {
        auto *action = named(menu->addAction(caption), name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    m_fileMenu = addMenu(tr("&File"), "MnFile");
    m_dataExportAction =
        addAction(m_fileMenu, tr("Data Export"), "MnDataExport", &TFrmMain::BtnIHExportClick);
    m_dataImportAction =
        addAction(m_fileMenu, tr("Data Import "), "MnDataImport", &TFrmMain::BtnIHImportClick);
    m_fileMenu->addSeparator();
    m_exitAction = addAction(m_fileMenu, tr("&Exit"), "MnExit", &TFrmMain::MnExitClick);

    m_viewMenu = addMenu(tr("&View"), "MnView");
    m_showSiteListAction =
        named(m_viewMenu->addAction(tr("Show URL and Post List")), "ShowSiteList1");
    m_showSiteListAction->setCheckable(true);
    connect(m_showSiteListAction, &QAction::triggered, this, [this](bool checked) {
        m_showWebsites->setChecked(checked); // the check box's change runs its handler
    });
    m_advancedModeAction =
        addAction(m_viewMenu, tr("Advance Mode"), "MnAdvanceModel", &TFrmMain::compactLoginPanel);
    m_advancedModeAction->setCheckable(true);
    m_websiteDetailsAction = addAction(m_viewMenu, tr("Show Website Details"), "ShowWebsiteDetails",
                                       &TFrmMain::compactLoginPanel);
    m_websiteDetailsAction->setCheckable(true);
    m_fullScreenAction =
        addAction(m_viewMenu, tr("Full Screen"), "MnFullScreen", &TFrmMain::BtnFullScreenClick);
    m_fullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
    m_fullScreenAction->setShortcutContext(
        Qt::WidgetShortcut); // the window's own key handling runs it
    // A page keeps Tab among its own fields; F6 leaves it for the address bar, as in a browser.
    auto *addressBar = named(m_viewMenu->addAction(tr("Go to the Address Bar")), "MnAddressBar");
    addressBar->setShortcut(QKeySequence(Qt::Key_F6));
    QWidget::addAction(addressBar); // the key works while the menu is closed
    connect(addressBar, &QAction::triggered, this, [this] {
        m_address->setFocus(Qt::ShortcutFocusReason);
        m_address->selectAll();
    });
    m_viewMenu->addSeparator();
    m_submissionsAction = addAction(m_viewMenu, tr("&Submissions..."), "MnSubmissions",
                                    &TFrmMain::MnSubmissionsClick);

    m_helpMenu = addMenu(tr("&Help"), "MnHelpMenu");
    m_helpAction = addAction(m_helpMenu, tr("&Help"), "MnHelp", &TFrmMain::BtnHelpClick);
    m_helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    m_helpAction->setShortcutContext(Qt::WidgetShortcut);
    m_aboutAction = addAction(m_helpMenu, tr("&About"), "About1", &TFrmMain::showAboutBox);

    m_windowMenu = named(new QMenu(this), "WindowPopup");
    m_exportAction =
        addAction(m_windowMenu, tr("&Export"), "MnExport", &TFrmMain::BtnIHExportClick);
    m_importAction =
        addAction(m_windowMenu, tr("&Import"), "MnImport", &TFrmMain::BtnIHImportClick);
    m_openProgramFolderAction = addAction(m_windowMenu, tr("Open Application Path"),
                                          "OpenApplicationPath1", &TFrmMain::openProgramFolder);
}

// ---------------------------------------------------------------------------------------------
// The commands of the lists and of the form memory, placed where the window shows them

namespace {

// A row of buttons just after the widget in its layout; where it is narrow they wrap.
QLayout *rowAfter(QWidget *widget)
{
    auto *layout = qobject_cast<QBoxLayout *>(widget->parentWidget()->layout());
    auto *row = new FlowRowLayout;
    row->setSpacing(2);
    layout->insertLayout(layout->indexOf(widget) + 1, row);
    return row;
}

// The layout, among those of the widget's parent, that holds the widget.
QLayout *layoutHolding(QWidget *widget)
{
    QLayout *top = widget->parentWidget()->layout();
    if (top->indexOf(widget) >= 0)
        return top;
    for (QLayout *layout : top->findChildren<QLayout *>()) {
        if (layout->indexOf(widget) >= 0)
            return layout;
    }
    return nullptr;
}

QPushButton *addButton(QLayout *row, const QString &caption, const char *name, QAction *action)
{
    auto *button = named(new QPushButton(caption), name);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    row->addWidget(button);
    return button;
}

// The list's own menu: its commands and the undo of its latest removal.
void addListMenu(QListView *list, const char *name, const QList<QAction *> &commands, QAction *undo)
{
    auto *menu = named(new QMenu(list), name);
    menu->addActions(commands);
    menu->addSeparator();
    menu->addAction(undo);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        list, &QWidget::customContextMenuRequested, menu,
        [list, menu](const QPoint &at) { menu->popup(list->viewport()->mapToGlobal(at)); });
}

} // namespace

void TFrmMain::placeCommands()
{
    const ListCommands::Actions &lists = m_listCommands->actions();
    const QList<QAction *> websiteCommands{lists.addWebsite, lists.updateWebsite,
                                           lists.removeWebsite};
    const QList<QAction *> articleCommands{lists.addArticle, lists.updateArticle,
                                           lists.removeArticle};

    // Made after the window's other controls, each row is put in Tab's order just after the
    // control it follows, rather than last.
    QLayout *websiteRow = rowAfter(m_websiteList);
    setTabChain({m_websiteList,
                 addButton(websiteRow, texts::addWebsite, "BtnAddURL", lists.addWebsite),
                 addButton(websiteRow, texts::updateWebsite, "BtnUpdateURL", lists.updateWebsite),
                 addButton(websiteRow, texts::removeWebsite, "BtnDeleteURL", lists.removeWebsite)});
    // The same three beside the login name and password of the selected website.
    QLayout *detailRow = rowAfter(m_siteArticleId);
    setTabChain(
        {m_siteArticleId, addButton(detailRow, texts::addWebsite, "BtnAddUrlBtn", lists.addWebsite),
         addButton(detailRow, texts::updateWebsite, "BtnUpdateASite", lists.updateWebsite),
         addButton(detailRow, texts::removeWebsite, "BtnDeleteASite", lists.removeWebsite)});
    QLayout *articleRow = rowAfter(m_articleList);
    setTabChain(
        {m_articleList,
         addButton(articleRow, texts::addArticle, "BtnAddArticle2", lists.addArticle),
         addButton(articleRow, texts::updatePost, "BtnUpdateArticleCont", lists.updateArticle),
         addButton(articleRow, texts::removeArticle, "BtnDeleteArticleCont", lists.removeArticle)});

    QAction *first = m_fileMenu->actions().value(0);
    m_fileMenu->insertActions(first, websiteCommands);
    m_fileMenu->insertSeparator(first);
    m_fileMenu->insertActions(first, articleCommands);
    m_fileMenu->insertSeparator(first);
    QAction *fillForm = m_formFill->fillFormAction();
    m_fileMenu->insertAction(m_dataExportAction, fillForm);
    QAction *nextSite = m_session->campaign().nextSiteAction();
    m_fileMenu->insertAction(m_dataExportAction, nextSite);
    QWidget::addAction(nextSite); // the key works while the menu is closed
    m_fileMenu->insertSeparator(m_dataExportAction);
    m_fileMenu->insertAction(m_exitAction, m_session->passwordsInKeyringAction());
    m_fileMenu->insertSeparator(m_exitAction);
    connect(m_fillForm, &QPushButton::clicked, fillForm, &QAction::trigger);
    // Next site under Fill form, at the end of the row of view check boxes, where a narrow
    // window still has room: Fill form, Next site and the page's own submit take an article
    // round the websites.
    QLayout *checkRow = layoutHolding(m_viewArticleDetail);
    auto *nextSiteButton = named(new QPushButton(tr("Next site")), "BtnNextSite");
    nextSiteButton->setToolTip(nextSite->toolTip());
    // A click leaves the keyboard where it was, as Fill form's does.
    nextSiteButton->setFocusPolicy(Qt::NoFocus);
    checkRow->addWidget(nextSiteButton);
    connect(nextSiteButton, &QPushButton::clicked, nextSite, &QAction::trigger);

    addListMenu(m_websiteList, "WebsiteListMenu", websiteCommands, lists.undoWebsiteRemoval);
    addListMenu(m_articleList, "ArticleListMenu", articleCommands, lists.undoArticleRemoval);
}

} // namespace quorvel
