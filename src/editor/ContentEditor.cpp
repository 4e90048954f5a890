/*
 * Builds the article editor. A hand-placed title row (title field and Save button) sits over a tab
 * widget with two pages: Design, a formatting toolbar plus an engine surface, and Source, the HTML
 * as plain text. The surface is made on first need; until then a white sheet stands in, and
 * focusing or clicking it makes the surface. A DocumentMirror keeps the surface's HTML, and each
 * page switch copies the page being left into the page being entered. Counts show in the tab bar's
 * corner. Focus leaving the title or the tab widget asks for a save.
 */
#include "ContentEditor.h"
#include "LocalText.h"

#include "ArticleCounter.h"
#include "ContentTabWidget.h"
#include "DocumentMirror.h"
#include "HtmlDocument.h"
#include "InterfaceTexts.h"
#include "Markup.h"
#include "ObjectName.h"
#include "SpellChecking.h"
#include "TWebbrowser.h"
#include "ToolbarIcons.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

// How long shutdown waits for the design surface's last document.
constexpr auto kShutdownWait = 2s;

// The title row's background; kTitleBackground fills the title field's text area.
const QColor kPanelBackground(0xF5, 0xFA, 0xFE);
const QColor kTitleBackground(0xF7, 0xFF, 0xEE);
constexpr int kTitleRowHeight = 41;
// The strip at the row's right that holds the Save button; layOutTitleRow stops the title field
// short of it.
constexpr int kSaveAreaWidth = 178;
constexpr int kToolbarHeight = 29;

// Item 0 is a heading and is never applied; CbFontSizeChange puts the item's own text, e.g.
// "14px", into the style.
const QStringList kFontSizes = {
    QStringLiteral("Font Size"), QStringLiteral("10px"), QStringLiteral("12px"),
    QStringLiteral("14px"),      QStringLiteral("16px"), QStringLiteral("18px"),
    QStringLiteral("20px"),      QStringLiteral("22px"), QStringLiteral("24px"),
    QStringLiteral("32px"),      QStringLiteral("48px"), QStringLiteral("64px")};

// A null widget counts as outside.
bool isWithin(const QWidget *widget, const QWidget *container)
{
    return widget && (widget == container || container->isAncestorOf(widget));
}

// Ctrl must be the only one of Ctrl, Alt and Meta held; Shift is not checked, so Ctrl+Shift+A
// matches too.
bool isSelectAllKey(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_A &&
           (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
               Qt::ControlModifier;
}

// A flat toolbar button that leaves the keyboard focus where it is, so the
// design surface keeps its selection and caret while the button is used. `action` is what a
// screen reader calls it.
QToolButton *flatButton(QWidget *parent, const char *name, const QString &action)
{
    auto *button = named(new QToolButton(parent), name);
    button->setAccessibleName(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

std::optional<QColor> askForColor(QWidget *parent)
{
    // Starts at black. A cancelled dialog gives an invalid colour, which becomes no colour, and
    // BtnColorClick then wraps nothing.
    const QColor color = QColorDialog::getColor(Qt::black, parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace

// The colour chooser starts as the dialog; setColorChooser can replace it.
ContentEditor::ContentEditor(QWidget *parent, SurfaceStart surfaceStart)
    : QWidget(parent), m_colorChooser(askForColor)
{
    setObjectName(QStringLiteral("PnlPostEditor"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTitleRow());

    m_pageControlContent = named(new ContentTabWidget(this), "PageControlContent");
    m_pageControlContent->setAccessibleName(tr("Article body"));
    m_tsDesign = createDesignPage();
    m_tsSource = named(new QWidget, "TsSource");
    m_mmContent = named(new QPlainTextEdit(m_tsSource), "MmContent");
    m_mmContent->setAccessibleName(tr("Article body, HTML source"));
    m_mmContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mmContent->setFont(QFont(QStringLiteral("Times New Roman")));
    // Filtered so that Ctrl+A stays with the source text; see eventFilter.
    m_mmContent->installEventFilter(this);
    auto *sourceLayout = new QVBoxLayout(m_tsSource);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->addWidget(m_mmContent);
    m_pageControlContent->addTab(m_tsDesign, QString::fromUtf8(texts::designPage));
    m_pageControlContent->addTab(m_tsSource, QString::fromUtf8(texts::sourcePage));
    layout->addWidget(m_pageControlContent, 1);

    // Must come after m_mmContent, which it gives the edit menu; createCounts needs both the title
    // field and the source text made above.
    createEditMenu();
    createCounts();
    if (SpellChecking *spelling = SpellChecking::current())
        spelling->watchField(m_edtArticleTitle);

    // Connected after createCounts' own currentChanged connection. So on a page switch the counter
    // changes its source before the text is copied, and the copy's textChanged then restarts the
    // counter's timer.
    connect(m_pageControlContent, &QTabWidget::currentChanged, this,
            &ContentEditor::PageControlContentChange);
    // An application-wide signal, so the destructor disconnects it.
    connect(qApp, &QApplication::focusChanged, this, &ContentEditor::onFocusChanged);

    m_designMirror = new DocumentMirror(this);
    connect(m_designMirror, &DocumentMirror::documentChanged, this, [this](bool initial) {
        // A change the mirror flags as initial does not mark the article unsaved; every change
        // still updates the counts.
        if (!initial)
            m_unsavedChanges = true;
        m_counter->reportSurfaceBody(m_designMirror->html());
    });
    connect(m_mmContent, &QPlainTextEdit::textChanged, this, [this] {
        // m_settingSource is on while the code itself fills the source text, so only the user's
        // edits mark it unsaved.
        if (!m_settingSource)
            m_unsavedChanges = true;
    });

    // Otherwise the sheet stands in until a focus, click, insert, editing command or designSurface
    // call makes the surface.
    if (surfaceStart == SurfaceStart::AtOnce)
        startDesignSurface();
}

void ContentEditor::startDesignSurface()
{
    // Makes the surface at most once; each later call returns at once.
    if (m_wbContent)
        return;
    m_wbContent = named(new TWebbrowser(m_tsDesign), "WbContent");
    m_wbContent->setAccessibleName(tr("Article body"));
    m_wbContent->confineToArticle();
    attachEditMenu(m_wbContent);
    // Read before the swap, because hiding the sheet takes its focus away; the new surface then
    // inherits it.
    const bool sheetFocused = m_surfaceSheet->hasFocus();
    // replaceWidget hands back the sheet's layout item, which the caller owns, so it is deleted
    // here. The surface takes the sheet's place and stretch.
    delete m_tsDesign->layout()->replaceWidget(m_surfaceSheet, m_wbContent);
    if (sheetFocused)
        m_wbContent->setFocus(Qt::OtherFocusReason);
    m_surfaceSheet->hide();
    // Possibly inside one of the sheet's own events.
    m_surfaceSheet->deleteLater();
    // Nulled so that eventFilter's branch for making the surface no longer matches the dying
    // sheet.
    m_surfaceSheet = nullptr;
    m_designMirror->attach(m_wbContent->page());
    // The engine makes the widget that takes the surface's keys once it draws, at the end of
    // the window's Tab order: Tab must reach it from the page tabs, not after every browser.
    connect(m_wbContent, &TWebbrowser::documentComplete, this, [this] {
        // focusProxy may still be null after a load, so the order is set again on every finished
        // load.
        if (QWidget *input = m_wbContent->focusProxy())
            QWidget::setTabOrder(m_pageControlContent->tabBar(), input);
    });
}

TWebbrowser *ContentEditor::designSurface()
{
    startDesignSurface();
    return m_wbContent;
}

ContentEditor::~ContentEditor()
{
    // The children go after this body; their focus changes must not reach a half-gone editor.
    disconnect(qApp, nullptr, this, nullptr);
}

QWidget *ContentEditor::createTitleRow()
{
    m_titleRow = new QWidget(this);
    m_titleRow->setFixedHeight(kTitleRowHeight);
    // Narrower, the save button would cover the title field.
    m_titleRow->setMinimumWidth(140 + 60 + kSaveAreaWidth + 4);
    m_titleRow->setAutoFillBackground(true);
    QPalette rowPalette = m_titleRow->palette();
    rowPalette.setColor(QPalette::Window, kPanelBackground);
    m_titleRow->setPalette(rowPalette);
    // The row has no layout. eventFilter catches each resize and calls layOutTitleRow to place the
    // children.
    m_titleRow->installEventFilter(this);

    m_lblArtTitle =
        named(new QLabel(QString::fromUtf8(texts::postTitle), m_titleRow), "LblArtTitle");
    m_lblArtTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_lblTitleShortcut =
        named(new QLabel(QStringLiteral("(Ctrl+F1)"), m_titleRow), "LblTitleShortcut");
    QPalette red = m_lblTitleShortcut->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_lblTitleShortcut->setPalette(red);

    m_edtArticleTitle = named(new QLineEdit(m_titleRow), "EdtArticleTitle");
    m_lblArtTitle->setBuddy(m_edtArticleTitle);
    // onFocusChanged turns this highlight on when the title gets the focus, and off, with a save
    // request, when the focus leaves it.
    m_titleHighlight = FieldHighlight(m_edtArticleTitle);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    m_edtArticleTitle->setFont(courier);
    QPalette titlePalette = m_edtArticleTitle->palette();
    titlePalette.setColor(QPalette::Base, kTitleBackground);
    m_edtArticleTitle->setPalette(titlePalette);

    m_btnSaveHtml = flatButton(m_titleRow, "BtnSaveHtml", tr("Save"));
    m_btnSaveHtml->setIcon(QIcon(QStringLiteral(":/editor/btnsave.png")));
    m_btnSaveHtml->setIconSize(QSize(105, 32));
    m_btnSaveHtml->setToolTip(tr("Save the title and content"));
    connect(m_btnSaveHtml, &QToolButton::clicked, this, &ContentEditor::saveRequested);

    layOutTitleRow();
    return m_titleRow;
}

void ContentEditor::layOutTitleRow()
{
    // Example: at a width of 600, the field is 600-140-178-4 = 278 wide, and the button starts at
    // 600-178+34 = 456. At the least width of 382, the field is 60 wide and ends at 200.
    const int width = m_titleRow->width();
    m_lblArtTitle->setGeometry(4, 12, 64, 20);
    m_lblTitleShortcut->setGeometry(70, 12, 68, 20);
    m_edtArticleTitle->setGeometry(140, 10, std::max(60, width - 140 - kSaveAreaWidth - 4), 25);
    // Centres the 109-pixel button within the save area.
    m_btnSaveHtml->setGeometry(width - kSaveAreaWidth + (kSaveAreaWidth - 109) / 2, 3, 109, 35);
}

QWidget *ContentEditor::createDesignPage()
{
    auto *page = named(new QWidget, "TsDesign");
    auto *toolbar = new QWidget(page);
    toolbar->setFixedHeight(kToolbarHeight);
    toolbar->setMinimumWidth(334); // up to the preview button's right edge

    m_btnB = flatButton(toolbar, "BtnB", tr("Bold"));
    m_btnB->setText(QStringLiteral("B"));
    QFont bold = m_btnB->font();
    bold.setBold(true);
    m_btnB->setFont(bold);
    m_btnB->setToolTip(tr("Bold"));
    m_btnB->setGeometry(6, 2, 18, 22);
    connect(m_btnB, &QToolButton::clicked, this, &ContentEditor::BtnBClick);

    m_btnColor = flatButton(toolbar, "BtnColor", tr("Text colour"));
    m_btnColor->setIcon(colorToolIcon());
    m_btnColor->setToolTip(tr("Text colour"));
    m_btnColor->setGeometry(29, 2, 23, 22);
    connect(m_btnColor, &QToolButton::clicked, this, &ContentEditor::BtnColorClick);

    m_btnAddLink = flatButton(toolbar, "BtnAddLink", tr("Insert a link"));
    m_btnAddLink->setIcon(linkToolIcon());
    m_btnAddLink->setToolTip(tr("Insert a link"));
    m_btnAddLink->setGeometry(59, 2, 23, 22);
    // The surface, if not made yet, loads while the dialog shows.
    connect(m_btnAddLink, &QToolButton::clicked, this, [this] {
        startDesignSurface();
        emit addLinkRequested();
    });

    m_btnImage = flatButton(toolbar, "BtnImage", tr("Insert an image"));
    m_btnImage->setIcon(imageToolIcon());
    m_btnImage->setToolTip(tr("Insert an image"));
    m_btnImage->setGeometry(85, 2, 42, 22);
    connect(m_btnImage, &QToolButton::clicked, this, [this] {
        startDesignSurface();
        emit addImageRequested();
    });
    // The insert buttons start disabled; setInsertButtonsEnabled turns them on.
    setInsertButtonsEnabled(false);

    m_cbFontSize = named(new QComboBox(toolbar), "CbFontSize");
    // On Linux a combo box is announced by the item it shows; the tip says what it sets.
    m_cbFontSize->setAccessibleName(tr("Font size"));
    m_cbFontSize->setToolTip(tr("Font size"));
    m_cbFontSize->addItems(kFontSizes);
    // Shows the first real size; CbFontSizeChange ignores index 0.
    m_cbFontSize->setCurrentIndex(1);
    // Like the flat buttons, the combo box takes no focus, so the surface keeps its selection.
    m_cbFontSize->setFocusPolicy(Qt::NoFocus);
    m_cbFontSize->setGeometry(135, 2, 89, 22);
    // activated fires only for the user's choice, not for setCurrentIndex, and fires again when
    // the size already shown is chosen.
    connect(m_cbFontSize, &QComboBox::activated, this, &ContentEditor::CbFontSizeChange);

    m_btnPreview = flatButton(toolbar, "BtnPreview", tr("Preview"));
    m_btnPreview->setIcon(QIcon(QStringLiteral(":/editor/BtnPreview.png")));
    m_btnPreview->setIconSize(QSize(100, 27));
    m_btnPreview->setToolTip(tr("Preview"));
    m_btnPreview->setGeometry(230, 1, 100, 27);
    connect(m_btnPreview, &QToolButton::clicked, this, &ContentEditor::BtnPreviewClick);

    // An empty sheet like the surface's, until the surface is made: a click into it makes it.
    m_surfaceSheet = new QWidget(page);
    m_surfaceSheet->setAccessibleName(tr("Article body"));
    m_surfaceSheet->setAutoFillBackground(true);
    QPalette sheetPalette = m_surfaceSheet->palette();
    sheetPalette.setColor(QPalette::Window, Qt::white);
    m_surfaceSheet->setPalette(sheetPalette);
    // StrongFocus lets Tab or a click give the sheet the focus, and that FocusIn makes the
    // surface.
    m_surfaceSheet->setFocusPolicy(Qt::StrongFocus);
    m_surfaceSheet->installEventFilter(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_surfaceSheet, 1);
    return page;
}

void ContentEditor::createEditMenu()
{
    // One menu serves the source text and, once made, the surface; its four commands act on
    // whichever tab is selected.
    m_pmEditWB = named(new QMenu(this), "PmEditWB");
    m_cut2 = named(m_pmEditWB->addAction(tr("&Cut")), "Cut2");
    m_copy2 = named(m_pmEditWB->addAction(tr("&Copy")), "Copy2");
    m_paste2 = named(m_pmEditWB->addAction(tr("&Paste")), "Paste2");
    m_selectAll2 = named(m_pmEditWB->addAction(tr("&Select All")), "SelectAll2");
    connect(m_cut2, &QAction::triggered, this, &ContentEditor::Cut2Click);
    connect(m_copy2, &QAction::triggered, this, &ContentEditor::Copy2Click);
    connect(m_paste2, &QAction::triggered, this, &ContentEditor::Paste2Click);
    connect(m_selectAll2, &QAction::triggered, this, &ContentEditor::SelectAll2Click);

    attachEditMenu(m_mmContent);
}

void ContentEditor::attachEditMenu(QWidget *target)
{
    // The widget emits customContextMenuRequested instead of showing its own menu, and this menu
    // opens at the mapped point.
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this, [this, target](const QPoint &pos) {
        // Spelling suggestions are offered only on the surface.
        showSpellingItems(target == m_wbContent);
        m_pmEditWB->popup(target->mapToGlobal(pos));
    });
}

void ContentEditor::createCounts()
{
    m_counter = new ArticleCounter(m_edtArticleTitle, m_mmContent, this);
    m_lblCounts = named(new QLabel(m_pageControlContent), "LblCounts");
    m_lblCounts->setContentsMargins(0, 0, 6, 0);
    m_pageControlContent->setCornerWidget(m_lblCounts, Qt::TopRightCorner);
    auto showCounts = [this] {
        m_lblCounts->setText(
            ArticleCounter::summary(m_counter->titleCharacters(), m_counter->bodyCounts()));
    };
    connect(m_counter, &ArticleCounter::countsChanged, this, showCounts);
    connect(m_pageControlContent, &QTabWidget::currentChanged, this,
            [this](int page) { m_counter->setCountingSource(page == SourcePage); });
    // Fills the label once now, before any change arrives.
    showCounts();
}

void ContentEditor::showSpellingItems(bool onSurface)
{
    // The items of the previous opening go; the four commands stay.
    const QList<QAction *> commands = {m_cut2, m_copy2, m_paste2, m_selectAll2};
    // The loop walks the list actions() returned, which removing an action does not alter.
    for (QAction *action : m_pmEditWB->actions()) {
        if (!commands.contains(action)) {
            m_pmEditWB->removeAction(action);
            action->deleteLater();
        }
    }
    if (SpellChecking *spelling = SpellChecking::current(); spelling && onSurface)
        spelling->addMenuItems(m_pmEditWB, m_wbContent);
}

std::string ContentEditor::articleTitle() const
{
    return toBytes(m_edtArticleTitle->text());
}

void ContentEditor::setArticleTitle(const std::string &title)
{
    m_edtArticleTitle->setText(fromBytes(title));
    // Read back from the field, so hasUnsavedChanges compares the field's text with its own form,
    // not with the bytes given.
    m_savedTitle = m_edtArticleTitle->text();
}

bool ContentEditor::hasUnsavedChanges() const
{
    // Title edits are not flagged but compared, so typing a letter and deleting it leaves nothing
    // unsaved.
    return m_unsavedChanges || m_edtArticleTitle->text() != m_savedTitle;
}

void ContentEditor::markSaved()
{
    m_unsavedChanges = false;
    m_savedTitle = m_edtArticleTitle->text();
}

std::string ContentEditor::sourceText() const
{
    return toBytes(currentContent());
}

std::string ContentEditor::contentForSaving()
{
    // Stored as the engine wrote it; the cleaning is for the Source page only.
    return sourceText();
}

void ContentEditor::loadContent(const std::string &html)
{
    // The source text is set first, as split and joined lines, and the surface is then shown that
    // same text, so both pages start alike.
    setSourceLines(fromBytes(html));
    m_designMirror->show(m_mmContent->toPlainText());
    // Cleared last, after the source edit, whose guard keeps it from being flagged.
    m_unsavedChanges = false;
}

QString ContentEditor::currentContent() const
{
    // Chosen by m_contentPage, the page whose text was last brought up to date.
    return m_contentPage == DesignPage ? m_designMirror->html() : m_mmContent->toPlainText();
}

QString ContentEditor::designHtml() const
{
    return m_designMirror->html();
}

bool ContentEditor::designSurfaceInStep() const
{
    return m_designMirror->inStep();
}

void ContentEditor::refreshDesignCopyBlocking()
{
    // On the Source page the text is already at hand; on Design, this waits up to kShutdownWait (2
    // s) for the surface's latest HTML.
    if (m_contentPage == DesignPage)
        m_designMirror->refreshBlocking(kShutdownWait);
}

int ContentEditor::selectedPage() const
{
    return m_pageControlContent->currentIndex();
}

void ContentEditor::setSelectedPage(int page)
{
    // Any other index is ignored.
    if (page != DesignPage && page != SourcePage)
        return;
    // The flag is saved and restored, not simply cleared, so a nested call keeps the outer state.
    // While it is set, PageControlContentChange copies nothing, and m_contentPage is set directly.
    const bool restoring = m_restoringPage;
    m_restoringPage = true;
    m_pageControlContent->setCurrentIndex(page);
    m_contentPage = page;
    m_restoringPage = restoring;
}

void ContentEditor::setColorChooser(ColorChooser chooser)
{
    // An empty chooser puts the colour dialog back.
    m_colorChooser = chooser ? std::move(chooser) : ColorChooser(askForColor);
}

void ContentEditor::insertHtmlAtCaret(const QString &fragment, bool focusSurface)
{
    startDesignSurface();
    // Makes the surface first, so an insert always has a page to go to.
    insertHtmlAtCaretLater(m_wbContent->page(), fragment);
    if (focusSurface)
        m_wbContent->setFocus(Qt::OtherFocusReason);
}

void ContentEditor::setInsertButtonsEnabled(bool enabled)
{
    m_btnAddLink->setEnabled(enabled);
    m_btnImage->setEnabled(enabled);
}

void ContentEditor::BtnBClick()
{
    wrapSelection(QStringLiteral("<font style=\"font-weight:Bold\">%s</font>"));
}

void ContentEditor::BtnColorClick()
{
    const std::optional<QColor> color = m_colorChooser(this);
    if (!color)
        return;
    wrapSelection(QStringLiteral("<font style=\"color:") + ColorToHtmlHex(*color, true) +
                  QStringLiteral("\">%s</font>"));
}

void ContentEditor::CbFontSizeChange(int index)
{
    // Item 0 is the list's heading, not a size.
    if (index <= 0 || index >= m_cbFontSize->count())
        return;
    wrapSelection(QStringLiteral("<font style=\"font-size:") + m_cbFontSize->itemText(index) +
                  QStringLiteral("\">%s</font>"));
}

void ContentEditor::BtnPreviewClick()
{
    // On Design, the source text is first refreshed from the mirror and cleaned, so the preview
    // shows the current content.
    if (m_contentPage == DesignPage)
        copyDesignToSource();
    emit previewRequested(m_mmContent->toPlainText());
}

void ContentEditor::surfaceCommand(int action)
{
    startDesignSurface();
    // The engine runs editing commands in the focused frame only.
    if (!isWithin(QApplication::focusWidget(), m_wbContent))
        m_wbContent->setFocus(Qt::OtherFocusReason);
    // The int comes from a QWebEnginePage::WebAction value, as the four menu handlers pass.
    m_wbContent->triggerPageAction(static_cast<QWebEnginePage::WebAction>(action));
}

void ContentEditor::Cut2Click()
{
    // Goes by the tab shown (selectedPage), not by m_contentPage.
    if (selectedPage() == DesignPage)
        surfaceCommand(QWebEnginePage::Cut);
    else
        m_mmContent->cut();
}

void ContentEditor::Copy2Click()
{
    if (selectedPage() == DesignPage)
        surfaceCommand(QWebEnginePage::Copy);
    else
        m_mmContent->copy();
}

void ContentEditor::Paste2Click()
{
    if (selectedPage() == DesignPage)
        surfaceCommand(QWebEnginePage::Paste);
    else
        m_mmContent->paste();
}

void ContentEditor::SelectAll2Click()
{
    if (selectedPage() == DesignPage)
        surfaceCommand(QWebEnginePage::SelectAll);
    else
        m_mmContent->selectAll();
}

bool ContentEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleRow && event->type() == QEvent::Resize) {
        // The row has no layout, so its children are placed by hand on each resize.
        layOutTitleRow();
    } else if (watched == m_surfaceSheet && m_surfaceSheet &&
               (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        // The sheet's first focus or press makes the surface; from then on m_surfaceSheet is null
        // and this branch no longer applies.
        startDesignSurface();
    } else if (watched == m_mmContent) {
        // Ctrl+A belongs to the source text, not to any shortcut of the window.
        if (event->type() == QEvent::ShortcutOverride && isSelectAllKey(event)) {
            // Accepting ShortcutOverride makes Qt deliver the key to the field as a KeyPress
            // instead of firing a window shortcut; the KeyPress branch then selects all.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isSelectAllKey(event)) {
            m_mmContent->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ContentEditor::PageControlContentChange()
{
    const int page = selectedPage();
    // Nothing is copied while a page is being restored, or when the page is already current.
    if (m_restoringPage || page == m_contentPage)
        return;
    // Only the page being entered is brought up to date, from the page being left.
    if (page == DesignPage)
        m_designMirror->show(m_mmContent->toPlainText());
    else
        copyDesignToSource();
    m_contentPage = page;
}

void ContentEditor::copyDesignToSource()
{
    // CleanGeneratorMarkup works on the mirror's HTML line by line before the lines are joined
    // into the source text.
    QStringList lines = splitTextLines(m_designMirror->html());
    CleanGeneratorMarkup(lines);
    // Saved and restored around the edit, so the textChanged handler does not mark this copy as
    // unsaved.
    const bool setting = m_settingSource;
    m_settingSource = true;
    m_mmContent->setPlainText(joinTextLines(lines));
    m_settingSource = setting;
}

void ContentEditor::setSourceLines(const QString &text)
{
    const bool setting = m_settingSource;
    m_settingSource = true;
    // Split and joined into lines here too, so loaded text and copied text take the same form.
    m_mmContent->setPlainText(joinTextLines(splitTextLines(text)));
    m_settingSource = setting;
}

void ContentEditor::wrapSelection(const QString &pattern)
{
    if (!m_wbContent)
        return; // a surface not made yet has no selection
    wrapSelectionLater(m_wbContent->page(), pattern);
}

void ContentEditor::onFocusChanged(QWidget *, QWidget *now)
{
    // The highlight goes on even when the focus arrives from another window.
    if (now == m_edtArticleTitle)
        m_titleHighlight.set(true);
    // The focus going to another window or application leaves no field here:
    // it comes back to the same control.
    if (!now || now->window() != window())
        return;

    bool save = false;
    // Focus leaving the title for another control in this window turns the highlight off and asks
    // for a save.
    if (m_titleHighlight.isOn() && now != m_edtArticleTitle) {
        m_titleHighlight.set(false);
        save = true;
    }
    const bool inPageControl = isWithin(now, m_pageControlContent);
    // Leaving the tab widget asks for a save too. Example: from the Source text to the title field
    // saves once; from the title back to the Source text saves, because the highlight goes off.
    if (m_focusInPageControl && !inPageControl)
        save = true;
    m_focusInPageControl = inPageControl;
    // At most one request, even when both conditions hold.
    if (save)
        emit saveRequested();
}

} // namespace quorvel
