/*
 * Builds and runs the modal article editor: a name row with counts, a scrolling panel of short
 * clause rows and detail clause groups, a button panel, and a hidden content editor that carries
 * the article's title and content. OpenArticleEditor fills the fields from the store's current
 * article or with new-article defaults, loads the hidden editor, and runs the dialog when asked.
 * showArticle is also connected to the store's clausesChanged signal, so the rows follow every
 * reload. Confirm checks the name, writes the rows back into the current article, and on the
 * design page replaces the source text with the engine's cleaned markup before accepting.
 */
#include "TFrmArticleEdit.h"
#include "LocalText.h"

#include "ApplicationTitle.h"
#include "ArticleCounter.h"
#include "ArticleStore.h"
#include "ArticleSurface.h"
#include "ContentEditor.h"
#include "ContentTabWidget.h"
#include "DialogEscapeFilter.h"
#include "HtmlDocument.h"
#include "InterfaceTexts.h"
#include "Markup.h"
#include "ObjectName.h"
#include "ShortcutCaption.h"
#include "SpellChecking.h"
#include "TWebbrowser.h"
#include "WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace quorvel {

namespace {

const QColor panelBackground(0xF5, 0xFA, 0xFE);
const QSize designSize(984, 615);
constexpr int nameRowHeight = 37;
constexpr int buttonPanelHeight = 49;
// Pixels the clause panel scrolls per wheel event, whatever the size of the event's delta;
// eventFilter applies it.
constexpr int wheelStep = 30;
constexpr int rowSpacing = 4;
// The least widths of the fields, as designed; wider windows give the room to the texts.
constexpr int nameFieldWidth = 395;
constexpr int displayNameWidth = 129;
constexpr int shortTextWidth = 220;
constexpr int detailNameWidth = 200;
constexpr int detailLabelWidth = 80;
constexpr int buttonWidth = 82;
const QSize detailGroupSize(440, 120);
constexpr int columnGap = 24;

// The format is expected to hold one integer conversion such as "%d", filled with `number`.
QString numbered(const char *format, int number)
{
    return QString::asprintf(format, number);
}

// A copy of the widget's own font at 8 points, used for the clause name fields, the detail labels
// and the detail groups.
QFont smallFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSize(8);
    return font;
}

// The caption a detail group has before any article is shown, "paragraph name 1( Shortcut Ctrl+8)".
QString detailGroupCreationCaption(int number)
{
    return numbered(texts::paragraphNameNumbered, number) +
           numbered(texts::shortcutCtrlNumbered, detailClauseShortcutDigit(number));
}

} // namespace

TFrmArticleEdit::TFrmArticleEdit(ArticleStore &articles, const ArticleSurface &mainEditor,
                                 QWidget *parent)
    : QDialog(parent), m_articles(articles), m_mainEditor(mainEditor),
      m_escape(new DialogEscapeFilter(this))
{
    setObjectName(QStringLiteral("TFrmArticleEdit"));
    setWindowTitle(tr("Article Editor"));
    m_escape->setPasteShortcutsInert(true); // its clause labels show their shortcuts
    setModal(true);
    WindowFit::install(this, designSize);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, panelBackground);
    setPalette(background);

    // The default message sink is a modal information box under the application title; it is set
    // before any builder runs, so everything after may use it.
    showMessage = [this](const QString &text) {
        QMessageBox::information(this, applicationTitle(), text);
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildNameRow();
    // buildNameRow creates SbName, so it has to run before this line adds it.
    layout->addWidget(SbName);

    GbOther = named(new QGroupBox(tr("Description"), this), QStringLiteral("GbOther"));
    auto *otherLayout = new QVBoxLayout(GbOther);
    otherLayout->setContentsMargins(2, 2, 2, 2);
    SbArticleContent = named(new QScrollArea(GbOther), QStringLiteral("SbArticleContent"));
    SbArticleContent->setFrameShape(QFrame::NoFrame);
    SbArticleContent->setWidgetResizable(true);
    auto *content = new QWidget;
    buildClauseRows(content);
    SbArticleContent->setWidget(content);
    // Never narrower than one column of clauses: the rows scroll down, not sideways.
    const QMargins margins = m_clauseColumns->contentsMargins();
    // Example: a short column needing 500, a detail column needing 440, margins 10 and 10 and a
    // 16-pixel scroll bar give a minimum of 500 + 20 + 16 + 2 = 538.
    SbArticleContent->setMinimumWidth(
        std::max(m_shortColumn->minimumSize().width(), m_detailColumn->minimumSize().width()) +
        margins.left() + margins.right() +
        SbArticleContent->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    // The viewport's resize events drive arrangeClauseColumns, and its wheel events are taken over
    // by eventFilter.
    SbArticleContent->viewport()->installEventFilter(this);
    otherLayout->addWidget(SbArticleContent);
    // Stretch 1 gives GbOther all the spare height, since the name row and the button panel both
    // have fixed heights.
    layout->addWidget(GbOther, 1);

    // buildButtonPanel appends its panel through layout(), so it must run after the dialog's
    // vertical layout exists and after GbOther, which keeps the buttons at the bottom.
    buildButtonPanel();
    // GbBase is a hidden child of the dialog and is never added to the layout.
    buildBaseContent();
    // The short and detail text fields are watched only when a spell checker is current at
    // construction; the name fields are never watched.
    if (SpellChecking *spelling = SpellChecking::current()) {
        for (const ShortClauseRow &row : shortRows)
            spelling->watchField(row.text);
        for (const DetailClauseBlock &block : detailBlocks)
            spelling->watchField(block.text);
    }

    // Connected before the first fill, so any later reload of the current article refills the rows
    // and captions.
    connect(&m_articles, &ArticleStore::clausesChanged, this, &TFrmArticleEdit::showArticle);
    showArticle();
}

TFrmArticleEdit::~TFrmArticleEdit() = default;

void TFrmArticleEdit::buildNameRow()
{
    SbName = named(new QWidget(this), QStringLiteral("SbName"));
    auto *row = new QHBoxLayout(SbName);
    row->setContentsMargins(8, 4, 8, 4);
    LblArticleName = named(new QLabel(QString::fromUtf8(texts::seqName), SbName),
                           QStringLiteral("LblArticleName"));
    LblArticleName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(LblArticleName);
    EdtArticleName = named(new QLineEdit(SbName), QStringLiteral("EdtArticleName"));
    LblArticleName->setBuddy(EdtArticleName);
    // The highlight wraps the name field; eventFilter switches it on focus in and off on focus
    // out.
    m_nameHighlight = FieldHighlight(EdtArticleName);
    // Between half and the full designed width; the stretch after the field takes whatever room
    // the field cannot use.
    EdtArticleName->setMinimumWidth(nameFieldWidth / 2);
    EdtArticleName->setMaximumWidth(nameFieldWidth);
    row->addWidget(EdtArticleName, 1);
    row->addStretch(1);
    LblCounts = named(new QLabel(SbName), QStringLiteral("LblCounts"));
    // Room for long counts, so the row does not shift while the writer types.
    LblCounts->setMinimumWidth(LblCounts->fontMetrics().horizontalAdvance(
        ArticleCounter::summary(9999, TextCounts{99999, 999999})));
    row->addWidget(LblCounts);
    // At least the designed height, or more when the row's font needs it.
    SbName->setFixedHeight(std::max(nameRowHeight, SbName->sizeHint().height()));
    EdtArticleName->installEventFilter(this);
    // Enter in the name field confirms the dialog, as it does in every one-line clause field.
    connect(EdtArticleName, &QLineEdit::returnPressed, this, &TFrmArticleEdit::BtnConfirmClick);
    // Kept for the settings it stands for; never shown.
    CbAdvance = named(new QCheckBox(SbName), QStringLiteral("CbAdvance"));
    CbAdvance->hide();
}

void TFrmArticleEdit::buildClauseRows(QWidget *content)
{
    // The short clauses in a grid of name, shortcut and text; the detail clauses beside them,
    // or under them where the dialog is too narrow for both.
    m_shortColumn = new QGridLayout;
    m_shortColumn->setHorizontalSpacing(8);
    m_shortColumn->setVerticalSpacing(rowSpacing);
    LblShortClauseName = named(new QLabel(QString::fromUtf8(texts::phraseNames), content),
                               QStringLiteral("LblShortClauseName"));
    LblShortcut = named(new QLabel(QString::fromUtf8(texts::shortcuts), content),
                        QStringLiteral("LblShortcut"));
    LblClauseContent = named(new QLabel(QString::fromUtf8(texts::phraseContent), content),
                             QStringLiteral("LblClauseContent"));
    m_shortColumn->addWidget(LblShortClauseName, 0, 0);
    m_shortColumn->addWidget(LblShortcut, 0, 1);
    m_shortColumn->addWidget(LblClauseContent, 0, 2);

    // Grid row 0 holds the headings, so clause i sits in grid row i and in shortRows[i - 1].
    for (int i = 1; i <= shortClauseCount; ++i) {
        ShortClauseRow &row = shortRows[i - 1];
        row.displayName = named(new QLineEdit(content), numbered("EdtShortClauseName%d", i));
        row.displayName->setFont(smallFont(row.displayName));
        row.displayName->setMinimumWidth(displayNameWidth);
        row.shortcut =
            named(new ShortcutLabel(QString(), content), numbered("LblShortClauseShortcut%d", i));
        row.text = named(new QLineEdit(content), numbered("EdtShortClause%d", i));
        // The clause is announced by its caption, the writer's name for it and its shortcut.
        row.shortcut->setBuddy(row.text);
        row.displayName->setAccessibleName(tr("Name of phrase %1").arg(i));
        row.text->setMinimumWidth(shortTextWidth);
        m_shortColumn->addWidget(row.displayName, i, 0);
        m_shortColumn->addWidget(row.shortcut, i, 1);
        m_shortColumn->addWidget(row.text, i, 2);
        // Only the one-line fields confirm on Enter; the detail text edits are not connected, so
        // Enter there breaks the line.
        for (QLineEdit *edit : {row.displayName, row.text})
            connect(edit, &QLineEdit::returnPressed, this, &TFrmArticleEdit::BtnConfirmClick);
    }
    m_shortColumn->setColumnStretch(2, 1);
    // The stretch row below the last clause keeps the rows packed at the top.
    m_shortColumn->setRowStretch(shortClauseCount + 1, 1);

    m_detailColumn = new QVBoxLayout;
    m_detailColumn->setSpacing(2);
    for (int j = 1; j <= detailClauseCount; ++j) {
        DetailClauseBlock &block = detailBlocks[j - 1];
        block.label = named(new QLabel(numbered(texts::paragraphNameNumbered, j), content),
                            numbered("LblDetailClause%d", j));
        block.label->setFont(smallFont(block.label));
        block.label->setMinimumWidth(detailLabelWidth);
        block.displayName = named(new QLineEdit(content), numbered("EdtDetailClauseName%d", j));
        block.displayName->setFont(smallFont(block.displayName));
        block.displayName->setFixedWidth(detailNameWidth);
        block.displayName->setText(numbered(texts::paragraphNameNumbered, j));
        block.label->setBuddy(block.displayName);
        connect(block.displayName, &QLineEdit::returnPressed, this,
                &TFrmArticleEdit::BtnConfirmClick);
        auto *nameRow = new QHBoxLayout;
        nameRow->setSpacing(35 - 8);
        nameRow->addWidget(block.label);
        nameRow->addWidget(block.displayName);
        nameRow->addStretch();
        m_detailColumn->addLayout(nameRow);

        block.group = named(new QGroupBox(detailGroupCreationCaption(j), content),
                            numbered("GbDetailClause%d", j));
        block.group->setFont(smallFont(block.group));
        // The fixed width is what showDetailCaption measures against when it elides a long
        // caption.
        block.group->setFixedSize(detailGroupSize);
        block.text = named(new QPlainTextEdit(block.group), numbered("MmDetailClause%d", j));
        // No wrapping and both scroll bars always shown, so the text keeps its lines as typed
        // inside the fixed-size group.
        block.text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        block.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        block.text->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto *groupLayout = new QVBoxLayout(block.group);
        groupLayout->setContentsMargins(4, 2, 4, 4);
        groupLayout->addWidget(block.text);
        m_detailColumn->addWidget(block.group);
        m_detailColumn->addSpacing(8);
    }
    m_detailColumn->addStretch(1);

    // A QBoxLayout rather than a fixed horizontal one, so arrangeClauseColumns can turn it between
    // side by side and stacked.
    m_clauseColumns = new QBoxLayout(QBoxLayout::LeftToRight, content);
    m_clauseColumns->setContentsMargins(10, 4, 10, 4);
    m_clauseColumns->setSpacing(columnGap);
    // The short column takes spare width; the detail column keeps its minimum.
    m_clauseColumns->addLayout(m_shortColumn, 1);
    m_clauseColumns->addLayout(m_detailColumn, 0);

    // Captions without a display name, shown until showArticle fills them from the article.
    for (int i = 1; i <= shortClauseCount; ++i)
        shortRows[i - 1].shortcut->setText(fromBytes(shortClauseCaption(i, std::string())));
}

void TFrmArticleEdit::arrangeClauseColumns()
{
    const QMargins margins = m_clauseColumns->contentsMargins();
    // Example: short column 500, gap 24, detail column 440, margins 10 and 10 give 984; a viewport
    // of 900 stacks the detail groups under the short rows.
    const int sideBySide = m_shortColumn->minimumSize().width() + columnGap +
                           m_detailColumn->minimumSize().width() + margins.left() + margins.right();
    const auto direction = SbArticleContent->viewport()->width() >= sideBySide
                               ? QBoxLayout::LeftToRight
                               : QBoxLayout::TopToBottom;
    // The direction is set only when it changes, since each resize event comes through here.
    if (m_clauseColumns->direction() != direction)
        m_clauseColumns->setDirection(direction);
}

void TFrmArticleEdit::buildButtonPanel()
{
    auto *panel = named(new QWidget(this), QStringLiteral("PnlButtons"));
    auto *row = new QHBoxLayout(panel);
    BtnConfirm = named(new QPushButton(tr("&Confirm"), panel), QStringLiteral("BtnConfirm"));
    BtnClose = named(new QPushButton(tr("Cl&ose"), panel), QStringLiteral("BtnClose"));
    row->addStretch();
    row->addWidget(BtnConfirm);
    row->addSpacing(16);
    row->addWidget(BtnClose);
    row->addStretch();
    // Enter is handled by the fields themselves: in a detail field it breaks the line.
    for (QPushButton *button : {BtnConfirm, BtnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumWidth(buttonWidth);
    }
    // At least the designed height, or more when the buttons need it.
    panel->setFixedHeight(std::max(buttonPanelHeight, panel->sizeHint().height()));
    connect(BtnConfirm, &QPushButton::clicked, this, &TFrmArticleEdit::BtnConfirmClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFrmArticleEdit::BtnCloseClick);
    // layout() is the dialog's vertical layout made in the constructor.
    layout()->addWidget(panel);
}

void TFrmArticleEdit::buildBaseContent()
{
    // Carries the title and content between the main window and the add and update
    // commands; never shown.
    GbBase =
        named(new QGroupBox(QString::fromUtf8(texts::baseContent), this), QStringLiteral("GbBase"));
    GbBase->hide();
    m_baseEditor = new ContentEditor(GbBase);
    m_baseEditor->setObjectName(QStringLiteral("PnlBaseContent"));
    auto *baseLayout = new QVBoxLayout(GbBase);
    baseLayout->addWidget(m_baseEditor);
    // These public pointers reach into the hidden editor's parts; editedTitle and editedSource
    // read them after Confirm.
    EdtArticleTitle = m_baseEditor->titleField();
    PageControlContent = m_baseEditor->pageControl();
    WbContent = m_baseEditor->designSurface();
    MmContent = m_baseEditor->sourceEdit();
    // The counts label follows every count change of the hidden editor; the direct call fills it
    // once at construction.
    connect(m_baseEditor->counter(), &ArticleCounter::countsChanged, this,
            &TFrmArticleEdit::showCounts);
    showCounts();
}

void TFrmArticleEdit::showCounts()
{
    const ArticleCounter *counter = m_baseEditor->counter();
    // The title's character count and the body's counts, in the counter's own summary form.
    LblCounts->setText(ArticleCounter::summary(counter->titleCharacters(), counter->bodyCounts()));
}

QString TFrmArticleEdit::editedTitle() const
{
    return EdtArticleTitle->text();
}

QString TFrmArticleEdit::editedSource() const
{
    // On the design page this is the text passContentThroughEngine wrote at Confirm, otherwise the
    // source as typed or loaded.
    return MmContent->toPlainText();
}

bool TFrmArticleEdit::OpenArticleEditor(bool editExisting, bool show)
{
    // Reset first, so an opening without `show`, or one that ends in Close or Escape, returns
    // false.
    confirmed = false;
    if (editExisting) {
        // Editing keeps the article's name fixed and loads the title and source from the main
        // window's editor.
        showArticle();
        EdtArticleName->setEnabled(false);
        m_baseEditor->setArticleTitle(m_mainEditor.articleTitle());
        m_baseEditor->loadContent(m_mainEditor.sourceText());
    } else {
        // A new article gets default names, empty clause texts, an editable name field, and an
        // empty title and content.
        showNewArticle();
        EdtArticleName->setEnabled(true);
        m_baseEditor->setArticleTitle(std::string());
        m_baseEditor->loadContent(std::string());
    }
    // The page set by setContentPage, applied at each opening; it decides at Confirm whether the
    // content passes through the engine.
    m_baseEditor->setSelectedPage(m_contentPage);
    CbAdvance->setChecked(true);
    if (show)
        exec();
    return confirmed;
}

void TFrmArticleEdit::showArticle()
{
    const CurrentArticle &article = m_articles.currentArticle();
    EdtArticleName->setText(fromBytes(article.name));
    for (int i = 1; i <= shortClauseCount; ++i) {
        const ShortClause &clause = article.shortClauses[i - 1];
        ShortClauseRow &row = shortRows[i - 1];
        row.displayName->setText(fromBytes(clause.displayName));
        row.displayName->home(false); // a long name shows its beginning
        row.text->setText(fromBytes(clause.text));
        // The caption is built from the clause's number and display name; the tooltip carries it
        // as plain text.
        const QString caption = fromBytes(shortClauseCaption(i, clause.displayName));
        row.shortcut->setText(caption);
        row.shortcut->setToolTip(plainToolTip(caption));
    }
    for (int j = 1; j <= detailClauseCount; ++j) {
        const DetailClause &clause = article.detailClauses[j - 1];
        DetailClauseBlock &block = detailBlocks[j - 1];
        block.displayName->setText(fromBytes(clause.displayName));
        block.displayName->home(false);
        block.text->setPlainText(fromBytes(clause.text));
        // Before any article was loaded there is no name to show beside the shortcut.
        showDetailCaption(block, clause.displayName.empty()
                                     ? detailGroupCreationCaption(j)
                                     : fromBytes(detailClauseCaption(j, clause.displayName)));
    }
}

void TFrmArticleEdit::showDetailCaption(DetailClauseBlock &block, const QString &caption)
{
    // The group keeps its designed width: a long name is elided, never its shortcut.
    QGroupBox *group = block.group;
    // The style is asked where a group box with this caption would place its label, so the label's
    // offset and padding come from the style itself.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = caption;
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    const QFontMetrics metrics = group->fontMetrics();
    // Example: a label rectangle 310 wide at left 8 for a caption 300 wide gives padding 10; in a
    // 440-wide group the room is 440 - 16 - 10 = 414.
    const int padding = label.width() - metrics.horizontalAdvance(caption);
    const int room = group->width() - 2 * std::max(label.left(), 0) - std::max(padding, 0);
    const QString shown = elideKeepingShortcut(caption, metrics, room);
    group->setTitle(shown);
    // The full caption is offered as a tooltip only when it had to be shortened.
    group->setToolTip(shown == caption ? QString() : plainToolTip(caption));
}

void TFrmArticleEdit::showNewArticle()
{
    // Only names and texts are reset here; the shortcut labels and group captions keep what they
    // showed before.
    EdtArticleName->setText(tr("My First Post"));
    for (int i = 1; i <= shortClauseCount; ++i) {
        shortRows[i - 1].displayName->setText(numbered(texts::phraseNumbered, i));
        shortRows[i - 1].text->clear();
    }
    for (int j = 1; j <= detailClauseCount; ++j) {
        detailBlocks[j - 1].displayName->setText(numbered(texts::paragraphNameNumbered, j));
        detailBlocks[j - 1].text->clear();
    }
}

void TFrmArticleEdit::BtnConfirmClick()
{
    // Surrounding spaces are dropped both for the check and for the name that is stored.
    const QString name = EdtArticleName->text().trimmed();
    if (name.isEmpty()) {
        // A name made only of spaces counts as empty: the message is shown, focus returns to the
        // name field, and the dialog stays open.
        showMessage(QString::fromUtf8(texts::pleaseFillInArticleName));
        EdtArticleName->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // The name is written before the clauses, so it stands even when a later step throws.
        m_articles.currentArticle().name = toBytes(name);
        writeArticle();
        passContentThroughEngine();
    } catch (...) {
        // What was written stands; the dialog closes as after any Confirm.
    }
    confirmed = true;
    accept();
}

void TFrmArticleEdit::BtnCloseClick()
{
    confirmed = false;
    reject();
}

void TFrmArticleEdit::writeArticle()
{
    // Every row and block is copied into the store's single copy of the clauses, the one the paste
    // shortcuts read; only Confirm calls this.
    CurrentArticle &article = m_articles.currentArticle();
    for (int i = 1; i <= shortClauseCount; ++i) {
        article.shortClauses[i - 1].text = toBytes(shortRows[i - 1].text->text());
        article.shortClauses[i - 1].displayName = toBytes(shortRows[i - 1].displayName->text());
    }
    for (int j = 1; j <= detailClauseCount; ++j) {
        article.detailClauses[j - 1].text = toBytes(detailBlocks[j - 1].text->toPlainText());
        article.detailClauses[j - 1].displayName = toBytes(detailBlocks[j - 1].displayName->text());
    }
}

void TFrmArticleEdit::passContentThroughEngine()
{
    // On the design page the content is what the engine makes of it, as when it was edited
    // there; on the source page it stays as typed.
    // The hidden surface was given the content when the dialog opened and has pushed back
    // what it made of it; Confirm does not wait for an engine that has not answered yet, and
    // the source text is the content then.
    if (PageControlContent->currentIndex() != ContentEditor::DesignPage ||
        !m_baseEditor->designSurfaceInStep())
        return;
    const QString html = m_baseEditor->designHtml();
    // For example, the engine's empty document "<html><head></head><body></body></html>" comes
    // back as an empty source text, while content keeps its wrapper lines.
    QStringList lines = splitTextLines(html);
    CleanGeneratorMarkup(lines);
    MmContent->setPlainText(joinTextLines(lines));
}

void TFrmArticleEdit::showEvent(QShowEvent *event)
{
    // The escape filter is in place only while the dialog is shown; hideEvent removes it.
    m_escape->install();
    // Each showing starts with the clause panel scrolled to its top-left corner.
    SbArticleContent->verticalScrollBar()->setValue(0);
    SbArticleContent->horizontalScrollBar()->setValue(0);
    QDialog::showEvent(event);
}

void TFrmArticleEdit::hideEvent(QHideEvent *event)
{
    m_escape->remove();
    QDialog::hideEvent(event);
}

bool TFrmArticleEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only noted; it still reaches the viewport below.
    if (watched == SbArticleContent->viewport() && event->type() == QEvent::Resize)
        arrangeClauseColumns();
    if (watched == SbArticleContent->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = SbArticleContent->verticalScrollBar();
        if (delta < 0)
            bar->setValue(bar->value() + wheelStep);
        else if (delta > 0)
            bar->setValue(bar->value() - wheelStep);
        // Every wheel event on the viewport is consumed, including a purely horizontal one, whose
        // y delta of 0 moves nothing.
        return true;
    }
    // The focus events on the name field only switch its highlight and still pass on to the field.
    if (watched == EdtArticleName) {
        if (event->type() == QEvent::FocusIn)
            m_nameHighlight.set(true);
        else if (event->type() == QEvent::FocusOut)
            m_nameHighlight.set(false);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
