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
    buildMenus();

    SplitLeft2 = named(new QSplitter(Qt::Horizontal), "SplitLeft2");
    SplitLeft2->addWidget(buildLeftColumn());
    QWidget *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(buildAddressPanel());
    rightLayout->addWidget(buildLoginPanel());
    rightLayout->addWidget(buildBrowserArea(), 1);
    PnlHint = named(new QLabel, "PnlHint");
    PnlHint->setStyleSheet("QLabel#PnlHint { color: red; padding: 1px 4px; }");
    PnlHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hints carry names from the data folder and from pages (downloaded file names).
    PnlHint->setTextFormat(Qt::PlainText);
    // A long message wraps rather than widening the window.
    PnlHint->setWordWrap(true);
    rightLayout->addWidget(PnlHint);
    SplitLeft2->addWidget(right);
    SplitLeft2->setStretchFactor(0, 0);
    SplitLeft2->setStretchFactor(1, 1);
    // While shown, the list column keeps the width its controls need.
    SplitLeft2->setCollapsible(0, false);
    SplitLeft2->setCollapsible(1, false);
    connect(SplitLeft2, &QSplitter::splitterMoved, this,
            [this] { m_leftWidth = SplitLeft2->sizes().value(0, m_leftWidth); });
    setCentralWidget(SplitLeft2);

    StatusPanel0 = named(new QLabel, "StatusPanel0");
    StatusPanel0->setFixedWidth(50);
    StatusPanel1 = named(new QLabel, "StatusPanel1");
    // The page's status text may be long; it must not widen the window.
    StatusPanel1->setMinimumWidth(50);
    StatusPanel1->setTextFormat(Qt::PlainText); // the page's own text (the link under the mouse)
    statusBar()->setObjectName("StatusBar1");
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);

    TimerFirstRun = named(new QTimer(this), "TimerFirstRun");
    TimerFirstRun->setSingleShot(true);
    TimerFirstRun->setInterval(200);
    connect(TimerFirstRun, &QTimer::timeout, this, &TFrmMain::TimerFirstRunTimer);
    connectBrowserTabs();
}

QWidget *TFrmMain::buildLeftColumn()
{
    PnlLeftC = panel("PnlLeftC");
    auto *outer = new QVBoxLayout(PnlLeftC);
    outer->setContentsMargins(0, 0, 0, 0);
    ScrollBoxLeft = named(new QWidget, "ScrollBoxLeft");
    auto *layout = new QVBoxLayout(ScrollBoxLeft);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *projectRow = new QHBoxLayout;
    auto *projectLabel = new QLabel(tr("Project Name"));
    projectRow->addWidget(projectLabel);
    EdtAppTitle = named(new QLineEdit, "EdtAppTitle");
    projectLabel->setBuddy(EdtAppTitle);
    connect(EdtAppTitle, &QLineEdit::textChanged, this,
            [](const QString &project) { setApplicationTitle(project.trimmed()); });
    projectRow->addWidget(EdtAppTitle);
    layout->addLayout(projectRow);

    auto *websiteListLabel = new QLabel(tr("Website List"));
    layout->addWidget(websiteListLabel);
    LtSubmitUrl = named(new QListView, "LtSubmitUrl");
    websiteListLabel->setBuddy(LtSubmitUrl);
    // A list's accessible name is its own; a label tied to it does not name it.
    LtSubmitUrl->setAccessibleName(websiteListLabel->text());
    LtSubmitUrl->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LtSubmitUrl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every entry is one line of text: the list lays out thousands without measuring each.
    LtSubmitUrl->setUniformItemSizes(true);
    LtSubmitUrl->setToolTip(texts::websiteListHint);
    LtSubmitUrl->installEventFilter(this);
    layout->addWidget(LtSubmitUrl, 3);

    auto *articleListLabel = new QLabel(tr("Article List"));
    layout->addWidget(articleListLabel);
    LbArticleName = named(new QListView, "LbArticleName");
    articleListLabel->setBuddy(LbArticleName);
    LbArticleName->setAccessibleName(articleListLabel->text());
    LbArticleName->setSelectionMode(QAbstractItemView::SingleSelection);
    LbArticleName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LbArticleName->setUniformItemSizes(true);
    LbArticleName->installEventFilter(this);
    layout->addWidget(LbArticleName, 2);
    // A click on the current entry opens it again, as a click on any other entry opens that.
    connect(new CurrentRowClick(LtSubmitUrl), &CurrentRowClick::clicked, this,
            &TFrmMain::LtSubmitUrlClick);
    connect(new CurrentRowClick(LbArticleName), &CurrentRowClick::clicked, this,
            &TFrmMain::LbArticleNameClick);

    outer->addWidget(ScrollBoxLeft);
    return PnlLeftC;
}

QWidget *TFrmMain::buildAddressPanel()
{
    PnlURL = panel("PnlURL");
    // The address row, whose stretch is the address field, over the row of view check boxes
    // at the right: in one row the address field would be left too narrow to read.
    auto *rows = new QVBoxLayout(PnlURL);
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
    ToolbtnBack = toolButton("ToolbtnBack", QStyle::SP_ArrowBack, tr("Back"), texts::backHint,
                             &TFrmMain::BtnReturnClick);
    ToolBtnForward = toolButton("ToolBtnForward", QStyle::SP_ArrowForward, tr("Forward"),
                                texts::forwardHint, &TFrmMain::ToolBtnForwardClick);
    BtnRefresh = toolButton("BtnRefresh", QStyle::SP_BrowserReload, tr("Refresh"),
                            texts::refreshHint, &TFrmMain::BtnRefreshClick);
    ToolBtnStop = toolButton("ToolBtnStop", QStyle::SP_BrowserStop, tr("Stop"), "",
                             &TFrmMain::ToolBtnStopClick);
    ToolBtnStop->hide();
    ToolbtnBack->setEnabled(false);
    ToolBtnForward->setEnabled(false);

    PnlURLAddress = named(new QWidget, "PnlURLAddress");
    auto *addressLayout = new QHBoxLayout(PnlURLAddress);
    addressLayout->setContentsMargins(1, 0, 1, 0);
    EditCurURL = named(new QLineEdit, "EditCurURL");
    EditCurURL->setAccessibleName(tr("Address"));
    EditCurURL->installEventFilter(this);
    connect(EditCurURL, &QLineEdit::returnPressed, this, &TFrmMain::BtnRunClick);
    EditCurURL->setMinimumWidth(
        EditCurURL->fontMetrics().horizontalAdvance(QString::fromLatin1(sampleAddress)) +
        addressFieldPadding);
    addressLayout->addWidget(EditCurURL);
    row->addWidget(PnlURLAddress, 1);

    auto pushButton = [this, row](const char *name, const QString &caption,
                                  void (TFrmMain::*handler)()) {
        auto *button = named(new QPushButton(caption), name);
        connect(button, &QPushButton::clicked, this, handler);
        row->addWidget(button);
        return button;
    };
    BtnRun = pushButton("BtnRun", tr("Go"), &TFrmMain::BtnRunClick);
    BtnRun->setToolTip(texts::goHint);
    BtnSaveAsNewWebsite = pushButton("BtnSaveAsNewWebsite", texts::addToWebsiteList,
                                     &TFrmMain::BtnSaveAsNewWebsiteClick);
    BtnFillForm = named(new QPushButton(texts::fillForm), "BtnFillForm");
    BtnFillForm->setToolTip(texts::fillFormHint);
    // A click leaves the keyboard in the page, where the fill goes.
    BtnFillForm->setFocusPolicy(Qt::NoFocus);
    row->addWidget(BtnFillForm);
    BtnTranslate = pushButton("BtnTranslate", tr("Translate"), &TFrmMain::BtnTranslateClick);
    BtnTranslate->hide();
    BtnFullScreen = pushButton("BtnFullScreen", tr("Full Screen"), &TFrmMain::BtnFullScreenClick);
    BtnFullScreen->setToolTip(texts::fullScreenHint);
    BtnFullScreen->hide();

    auto checkBox = [this, checkRow](const char *name, const QString &caption,
                                     void (TFrmMain::*handler)()) {
        auto *box = named(new QCheckBox(caption), name);
        connect(box, &QCheckBox::toggled, this, handler);
        checkRow->addWidget(box);
        box->hide();
        return box;
    };
    CbWebsites = checkBox("CbWebsites", tr("Show URL and Post List"), &TFrmMain::CbWebsitesClick);
    CbEditURL = checkBox("CbEditURL", tr("View login detail"), &TFrmMain::CbEditURLClick);
    CbViewArticleDetail = checkBox("CbViewArticleDetail", tr("View article detail"),
                                   &TFrmMain::CbViewArticleDetailClick);
    // Stored with the settings only; its panel is never shown.
    CbShowScriptError = named(new QCheckBox(tr("Show Script Error")), "CbShowScriptError");
    CbShowScriptError->hide();
    CbShowScriptError->setParent(PnlURL);
    CbShowScriptError->hide();
    // The check boxes are hidden until the first navigation; the rows keep their room anyway.
    PnlURL->setFixedHeight(std::max(addressPanelHeight, PnlURL->sizeHint().height()));
    return PnlURL;
}

QWidget *TFrmMain::buildLoginPanel()
{
    SbLocation = panel("SbLocation");
    auto *outer = new QVBoxLayout(SbLocation);
    outer->setContentsMargins(4, 2, 4, 2);
    PnlWebDetail = named(new QWidget, "PnlWebDetail");
    // Each field stays with its label; where the row is narrow the groups wrap.
    auto *row = new FlowRowLayout(PnlWebDetail);
    row->setSpacing(6);
    auto group = [row](std::initializer_list<QWidget *> widgets) {
        auto *cell = new QWidget;
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        for (QWidget *widget : widgets)
            cellLayout->addWidget(widget);
        row->addWidget(cell);
    };
    LblUser = named(new ShortcutLabel(texts::loginNameLabel), "LblUser");
    EdtUserName = named(new QLineEdit, "EdtUserName");
    LblIHPassword = named(new ShortcutLabel(texts::passwordLabel), "LblIHPassword");
    EdtPassword = named(new QLineEdit, "EdtPassword");
    maskWithAsterisks(EdtPassword);
    CbHideChar = named(new QCheckBox(tr("Hide characters")), "CbHideChar");
    connect(CbHideChar, &QCheckBox::toggled, this, &TFrmMain::CbHideCharClick);
    LblIHSiteArtID = named(new ShortcutLabel(texts::siteArticleIdLabel), "LblIHSiteArtID");
    EdtSiteArtID = named(new QLineEdit, "EdtSiteArtID");
    for (QLineEdit *field : {EdtUserName, EdtPassword, EdtSiteArtID})
        field->setMinimumWidth(loginFieldMinimumWidth);
    // Each field is announced by the label beside it, shortcut and all.
    LblUser->setBuddy(EdtUserName);
    LblIHPassword->setBuddy(EdtPassword);
    LblIHSiteArtID->setBuddy(EdtSiteArtID);
    group({LblUser, EdtUserName});
    group({LblIHPassword, EdtPassword});
    group({CbHideChar});
    // The list commands put their buttons after the site article ID field.
    group({LblIHSiteArtID, EdtSiteArtID});
    outer->addWidget(PnlWebDetail);
    return SbLocation;
}

QWidget *TFrmMain::buildBrowserArea()
{
    SplitterBottom = named(new QSplitter(Qt::Vertical), "SplitterBottom");
    QWidget *browserArea = new QWidget;
    auto *layout = new QVBoxLayout(browserArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageControl = new BrowserTabs;
    PageControl->setAccessibleName(tr("Web pages"));
    layout->addWidget(PageControl, 1);
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setFixedHeight(7);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BtnCancelCopy = named(new QToolButton, "BtnCancelCopy");
    BtnCancelCopy->setText(tr("Cancel"));
    BtnCancelCopy->setToolTip(tr("Stop the export or import"));
    BtnCancelCopy->setAutoRaise(true);
    BtnCancelCopy->hide();
    auto *progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->addWidget(ProgressBar1, 1, Qt::AlignVCenter);
    progressRow->addWidget(BtnCancelCopy);
    layout->addLayout(progressRow);
    SplitterBottom->addWidget(browserArea);

    GbArticleBase = panel("GbArticleBase");
    auto *articleLayout = new QVBoxLayout(GbArticleBase);
    articleLayout->setContentsMargins(0, 0, 0, 0);
    PnlPostEditor = new ContentEditor(nullptr, ContentEditor::SurfaceStart::Later);
    articleLayout->addWidget(PnlPostEditor);
    SplitterBottom->addWidget(GbArticleBase);
    SplitterBottom->setStretchFactor(0, 1);
    SplitterBottom->setStretchFactor(1, 0);
    SplitterBottom->setCollapsible(1, false);
    connect(SplitterBottom, &QSplitter::splitterMoved, this,
            [this] { m_articleHeight = SplitterBottom->sizes().value(1, m_articleHeight); });
    return SplitterBottom;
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

    MnFile = addMenu(tr("&File"), "MnFile");
    MnDataExport =
        addAction(MnFile, tr("Data Export"), "MnDataExport", &TFrmMain::BtnIHExportClick);
    MnDataImport =
        addAction(MnFile, tr("Data Import "), "MnDataImport", &TFrmMain::BtnIHImportClick);
    MnFile->addSeparator();
    MnExit = addAction(MnFile, tr("&Exit"), "MnExit", &TFrmMain::MnExitClick);

    MnView = addMenu(tr("&View"), "MnView");
    ShowSiteList1 = named(MnView->addAction(tr("Show URL and Post List")), "ShowSiteList1");
    ShowSiteList1->setCheckable(true);
    connect(ShowSiteList1, &QAction::triggered, this, [this](bool checked) {
        CbWebsites->setChecked(checked); // the check box's change runs its handler
    });
    MnAdvanceModel =
        addAction(MnView, tr("Advance Mode"), "MnAdvanceModel", &TFrmMain::compactLoginPanel);
    MnAdvanceModel->setCheckable(true);
    ShowWebsiteDetails = addAction(MnView, tr("Show Website Details"), "ShowWebsiteDetails",
                                   &TFrmMain::compactLoginPanel);
    ShowWebsiteDetails->setCheckable(true);
    MnFullScreen =
        addAction(MnView, tr("Full Screen"), "MnFullScreen", &TFrmMain::BtnFullScreenClick);
    MnFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    MnFullScreen->setShortcutContext(Qt::WidgetShortcut); // the window's own key handling runs it
    // A page keeps Tab among its own fields; F6 leaves it for the address bar, as in a browser.
    auto *addressBar = named(MnView->addAction(tr("Go to the Address Bar")), "MnAddressBar");
    addressBar->setShortcut(QKeySequence(Qt::Key_F6));
    QWidget::addAction(addressBar); // the key works while the menu is closed
    connect(addressBar, &QAction::triggered, this, [this] {
        EditCurURL->setFocus(Qt::ShortcutFocusReason);
        EditCurURL->selectAll();
    });
    MnView->addSeparator();
    MnSubmissions =
        addAction(MnView, tr("&Submissions..."), "MnSubmissions", &TFrmMain::MnSubmissionsClick);

    MnHelpMenu = addMenu(tr("&Help"), "MnHelpMenu");
    MnHelp = addAction(MnHelpMenu, tr("&Help"), "MnHelp", &TFrmMain::BtnHelpClick);
    MnHelp->setShortcut(QKeySequence(Qt::Key_F1));
    MnHelp->setShortcutContext(Qt::WidgetShortcut);
    About1 = addAction(MnHelpMenu, tr("&About"), "About1", &TFrmMain::About1Click);

    WindowPopup = named(new QMenu(this), "WindowPopup");
    MnExport = addAction(WindowPopup, tr("&Export"), "MnExport", &TFrmMain::BtnIHExportClick);
    MnImport = addAction(WindowPopup, tr("&Import"), "MnImport", &TFrmMain::BtnIHImportClick);
    OpenApplicationPath1 = addAction(WindowPopup, tr("Open Application Path"),
                                     "OpenApplicationPath1", &TFrmMain::OpenApplicationPath1Click);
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
    QLayout *websiteRow = rowAfter(LtSubmitUrl);
    setTabChain({LtSubmitUrl,
                 addButton(websiteRow, texts::addWebsite, "BtnAddURL", lists.addWebsite),
                 addButton(websiteRow, texts::updateWebsite, "BtnUpdateURL", lists.updateWebsite),
                 addButton(websiteRow, texts::removeWebsite, "BtnDeleteURL", lists.removeWebsite)});
    // The same three beside the login name and password of the selected website.
    QLayout *detailRow = rowAfter(EdtSiteArtID);
    setTabChain(
        {EdtSiteArtID, addButton(detailRow, texts::addWebsite, "BtnAddUrlBtn", lists.addWebsite),
         addButton(detailRow, texts::updateWebsite, "BtnUpdateASite", lists.updateWebsite),
         addButton(detailRow, texts::removeWebsite, "BtnDeleteASite", lists.removeWebsite)});
    QLayout *articleRow = rowAfter(LbArticleName);
    setTabChain(
        {LbArticleName,
         addButton(articleRow, texts::addArticle, "BtnAddArticle2", lists.addArticle),
         addButton(articleRow, texts::updatePost, "BtnUpdateArticleCont", lists.updateArticle),
         addButton(articleRow, texts::removeArticle, "BtnDeleteArticleCont", lists.removeArticle)});

    QAction *first = MnFile->actions().value(0);
    MnFile->insertActions(first, websiteCommands);
    MnFile->insertSeparator(first);
    MnFile->insertActions(first, articleCommands);
    MnFile->insertSeparator(first);
    QAction *fillForm = m_formFill->fillFormAction();
    MnFile->insertAction(MnDataExport, fillForm);
    QAction *nextSite = m_session->campaign().nextSiteAction();
    MnFile->insertAction(MnDataExport, nextSite);
    QWidget::addAction(nextSite); // the key works while the menu is closed
    MnFile->insertSeparator(MnDataExport);
    MnFile->insertAction(MnExit, m_session->passwordsInKeyringAction());
    MnFile->insertSeparator(MnExit);
    connect(BtnFillForm, &QPushButton::clicked, fillForm, &QAction::trigger);
    // Next site under Fill form, at the end of the row of view check boxes, where a narrow
    // window still has room: Fill form, Next site and the page's own submit take an article
    // round the websites.
    QLayout *checkRow = layoutHolding(CbViewArticleDetail);
    auto *nextSiteButton = named(new QPushButton(tr("Next site")), "BtnNextSite");
    nextSiteButton->setToolTip(nextSite->toolTip());
    // A click leaves the keyboard where it was, as Fill form's does.
    nextSiteButton->setFocusPolicy(Qt::NoFocus);
    checkRow->addWidget(nextSiteButton);
    connect(nextSiteButton, &QPushButton::clicked, nextSite, &QAction::trigger);

    addListMenu(LtSubmitUrl, "WebsiteListMenu", websiteCommands, lists.undoWebsiteRemoval);
    addListMenu(LbArticleName, "ArticleListMenu", articleCommands, lists.undoArticleRemoval);
}

} // namespace quorvel
