#include "TFrmArticleEdit.h"
#include "LocalText.h"

#include "ArticleCounter.h"
#include "ArticleStore.h"
#include "ArticleSurface.h"
#include "ContentEditor.h"
#include "ContentTabWidget.h"
#include "DialogEscapeFilter.h"
#include "HtmlDocument.h"
#include "InterfaceTexts.h"
#include "Markup.h"
#include "SpellChecking.h"
#include "TWebbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace quorvel {

namespace {

const QColor panelBackground(0xF5, 0xFA, 0xFE);
const QColor highlightBackground(0, 128, 0);
constexpr int nameRowHeight = 37;
constexpr int buttonPanelHeight = 49;
constexpr int wheelStep = 30;
constexpr int rowPitch = 28;
constexpr int detailLeft = 500;

template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QString numbered(const char *format, int number)
{
    return QString::asprintf(format, number);
}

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
    setModal(true);
    resize(984, 615);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, panelBackground);
    setPalette(background);

    showMessage = [this](const QString &text) {
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(), text);
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildNameRow();
    layout->addWidget(SbName);

    GbOther = named(new QGroupBox(tr("Description"), this), QStringLiteral("GbOther"));
    auto *otherLayout = new QVBoxLayout(GbOther);
    otherLayout->setContentsMargins(2, 2, 2, 2);
    SbArticleContent = named(new QScrollArea(GbOther), QStringLiteral("SbArticleContent"));
    SbArticleContent->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    buildClauseRows(content);
    SbArticleContent->setWidget(content);
    SbArticleContent->viewport()->installEventFilter(this);
    otherLayout->addWidget(SbArticleContent);
    layout->addWidget(GbOther, 1);

    buildButtonPanel();
    buildBaseContent();
    if (SpellChecking *spelling = SpellChecking::current()) {
        for (const ShortClauseRow &row : shortRows)
            spelling->watchField(row.text);
        for (const DetailClauseBlock &block : detailBlocks)
            spelling->watchField(block.text);
    }

    connect(&m_articles, &ArticleStore::clausesChanged, this, &TFrmArticleEdit::showArticle);
    showArticle();
}

TFrmArticleEdit::~TFrmArticleEdit() = default;

void TFrmArticleEdit::buildNameRow()
{
    SbName = named(new QWidget(this), QStringLiteral("SbName"));
    SbName->setFixedHeight(nameRowHeight);
    LblArticleName = named(new QLabel(QString::fromUtf8(texts::seqName), SbName),
                           QStringLiteral("LblArticleName"));
    LblArticleName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblArticleName->setGeometry(4, 10, 74, 18);
    EdtArticleName = named(new QLineEdit(SbName), QStringLiteral("EdtArticleName"));
    EdtArticleName->setGeometry(84, 7, 395, 24);
    EdtArticleName->installEventFilter(this);
    connect(EdtArticleName, &QLineEdit::returnPressed, this, &TFrmArticleEdit::BtnConfirmClick);
    // Kept for the settings it stands for; never shown.
    CbAdvance = named(new QCheckBox(SbName), QStringLiteral("CbAdvance"));
    CbAdvance->hide();
    LblCounts = named(new QLabel(SbName), QStringLiteral("LblCounts"));
    LblCounts->setGeometry(500, 10, 470, 18);
}

void TFrmArticleEdit::buildClauseRows(QWidget *content)
{
    LblShortClauseName = named(new QLabel(QString::fromUtf8(texts::phraseNames), content),
                               QStringLiteral("LblShortClauseName"));
    LblShortClauseName->move(16, 4);
    LblShortcut = named(new QLabel(QString::fromUtf8(texts::shortcuts), content),
                        QStringLiteral("LblShortcut"));
    LblShortcut->move(191, 5);
    LblClauseContent = named(new QLabel(QString::fromUtf8(texts::phraseContent), content),
                             QStringLiteral("LblClauseContent"));
    LblClauseContent->move(305, 5);

    for (int i = 1; i <= shortClauseCount; ++i) {
        ShortClauseRow &row = shortRows[i - 1];
        const int top = rowPitch * i;
        row.displayName = named(new QLineEdit(content), numbered("EdtShortClauseName%d", i));
        row.displayName->setFont(smallFont(row.displayName));
        row.displayName->setGeometry(10, top, 129, 24);
        row.shortcut = named(new QLabel(content), numbered("LblShortClauseShortcut%d", i));
        row.shortcut->setGeometry(160, top, 120, 24);
        row.text = named(new QLineEdit(content), numbered("EdtShortClause%d", i));
        row.text->setGeometry(250, top, 220, 24);
        for (QLineEdit *edit : {row.displayName, row.text})
            connect(edit, &QLineEdit::returnPressed, this, &TFrmArticleEdit::BtnConfirmClick);
    }

    int y = 5;
    for (int j = 1; j <= detailClauseCount; ++j) {
        DetailClauseBlock &block = detailBlocks[j - 1];
        block.label = named(new QLabel(numbered(texts::paragraphNameNumbered, j), content),
                            numbered("LblDetailClause%d", j));
        block.label->setFont(smallFont(block.label));
        // 80 wide as designed, or up to the name field where the font needs more.
        block.label->setGeometry(detailLeft, y,
                                 std::clamp(block.label->sizeHint().width(), 80, 110), 20);
        block.displayName = named(new QLineEdit(content), numbered("EdtDetailClauseName%d", j));
        block.displayName->setFont(smallFont(block.displayName));
        block.displayName->setGeometry(detailLeft + 80 + 35, y - 3, 200, 22);
        block.displayName->setText(numbered(texts::paragraphNameNumbered, j));
        connect(block.displayName, &QLineEdit::returnPressed, this,
                &TFrmArticleEdit::BtnConfirmClick);
        y += 20 + 2;
        block.group = named(new QGroupBox(detailGroupCreationCaption(j), content),
                            numbered("GbDetailClause%d", j));
        block.group->setFont(smallFont(block.group));
        block.group->setGeometry(detailLeft, y, 440, 120);
        block.text = named(new QPlainTextEdit(block.group), numbered("MmDetailClause%d", j));
        block.text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        block.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        block.text->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto *groupLayout = new QVBoxLayout(block.group);
        groupLayout->setContentsMargins(4, 2, 4, 4);
        groupLayout->addWidget(block.text);
        y += 120 + 10;
    }
    content->setFixedSize(detailLeft + 440 + 10, y);

    for (int i = 1; i <= shortClauseCount; ++i)
        shortRows[i - 1].shortcut->setText(
            QString::fromStdString(shortClauseCaption(i, std::string())));
}

void TFrmArticleEdit::buildButtonPanel()
{
    auto *panel = named(new QWidget(this), QStringLiteral("PnlButtons"));
    panel->setFixedHeight(buttonPanelHeight);
    BtnConfirm = named(new QPushButton(tr("&Confirm"), panel), QStringLiteral("BtnConfirm"));
    BtnConfirm->setGeometry(363, 9, 82, 25);
    BtnClose = named(new QPushButton(tr("Cl&ose"), panel), QStringLiteral("BtnClose"));
    BtnClose->setGeometry(465, 9, 82, 25);
    // Enter is handled by the fields themselves: in a detail field it breaks the line.
    for (QPushButton *button : {BtnConfirm, BtnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(BtnConfirm, &QPushButton::clicked, this, &TFrmArticleEdit::BtnConfirmClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFrmArticleEdit::BtnCloseClick);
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
    EdtArticleTitle = m_baseEditor->titleField();
    PageControlContent = m_baseEditor->pageControl();
    WbContent = m_baseEditor->designSurface();
    MmContent = m_baseEditor->sourceEdit();
    connect(m_baseEditor->counter(), &ArticleCounter::countsChanged, this,
            &TFrmArticleEdit::showCounts);
    showCounts();
}

void TFrmArticleEdit::showCounts()
{
    const ArticleCounter *counter = m_baseEditor->counter();
    LblCounts->setText(ArticleCounter::summary(counter->titleCharacters(), counter->bodyCounts()));
}

QString TFrmArticleEdit::editedTitle() const
{
    return EdtArticleTitle->text();
}

QString TFrmArticleEdit::editedSource() const
{
    return MmContent->toPlainText();
}

bool TFrmArticleEdit::OpenArticleEditor(bool editExisting, bool show)
{
    confirmed = false;
    if (editExisting) {
        showArticle();
        EdtArticleName->setEnabled(false);
        m_baseEditor->setArticleTitle(m_mainEditor.articleTitle());
        m_baseEditor->loadContent(m_mainEditor.sourceText());
    } else {
        showNewArticle();
        EdtArticleName->setEnabled(true);
        m_baseEditor->setArticleTitle(std::string());
        m_baseEditor->loadContent(std::string());
    }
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
        row.text->setText(fromBytes(clause.text));
        const QString caption = fromBytes(shortClauseCaption(i, clause.displayName));
        row.shortcut->setText(caption);
        row.shortcut->setToolTip(caption);
    }
    for (int j = 1; j <= detailClauseCount; ++j) {
        const DetailClause &clause = article.detailClauses[j - 1];
        DetailClauseBlock &block = detailBlocks[j - 1];
        block.displayName->setText(fromBytes(clause.displayName));
        block.text->setPlainText(fromBytes(clause.text));
        // Before any article was loaded there is no name to show beside the shortcut.
        block.group->setTitle(clause.displayName.empty()
                                  ? detailGroupCreationCaption(j)
                                  : fromBytes(detailClauseCaption(j, clause.displayName)));
    }
}

void TFrmArticleEdit::showNewArticle()
{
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
    const QString name = EdtArticleName->text().trimmed();
    if (name.isEmpty()) {
        showMessage(QString::fromUtf8(texts::pleaseFillInArticleName));
        EdtArticleName->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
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
    if (PageControlContent->currentIndex() != ContentEditor::DesignPage)
        return;
    try {
        LoadDocumentHtml(WbContent, MmContent->toPlainText());
    } catch (const HtmlDocumentError &) {
        return;
    }
    const QString html = GetDocumentHtml(WbContent);
    if (html.isEmpty())
        return; // no answer from the engine: the source text is still the content
    QStringList lines = splitTextLines(html);
    CleanGeneratorMarkup(lines);
    MmContent->setPlainText(joinTextLines(lines));
}

void TFrmArticleEdit::showEvent(QShowEvent *event)
{
    m_escape->install();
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
    if (watched == SbArticleContent->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = SbArticleContent->verticalScrollBar();
        if (delta < 0)
            bar->setValue(bar->value() + wheelStep);
        else if (delta > 0)
            bar->setValue(bar->value() - wheelStep);
        return true;
    }
    if (watched == EdtArticleName) {
        if (event->type() == QEvent::FocusIn)
            setNameHighlighted(true);
        else if (event->type() == QEvent::FocusOut)
            setNameHighlighted(false);
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmArticleEdit::setNameHighlighted(bool highlighted)
{
    if (highlighted == m_nameHighlighted)
        return;
    m_nameHighlighted = highlighted;
    if (highlighted) {
        m_namePalette = EdtArticleName->palette();
        QPalette palette = m_namePalette;
        palette.setColor(QPalette::Base, highlightBackground);
        palette.setColor(QPalette::Text, Qt::white);
        EdtArticleName->setPalette(palette);
    } else {
        EdtArticleName->setPalette(m_namePalette);
    }
}

} // namespace quorvel
