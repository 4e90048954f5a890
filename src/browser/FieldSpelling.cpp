/*
 * Spell-checks the program's Qt text widgets with Hunspell. load reads the .aff/.dic pair on the
 * global thread pool through a QPromise that m_reading watches; when it finishes, useDictionary
 * installs the dictionary, adds the queued words and rechecks every watched field. One-line fields
 * get red underlines through input method events sent by underline, and multi-line fields through
 * a MisspellingHighlighter on their document; both get their ranges from misspeltRanges. The event
 * filter replaces each watched field's context menu with its standard menu plus suggestions and
 * "Add to dictionary" for the word under the pointer.
 */
#include "FieldSpelling.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPromise>
#include <QSyntaxHighlighter>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QTimer>

#include <hunspell.hxx>

namespace quorvel {

namespace {

QTextCharFormat misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

// The word around a position of the text, as start and length; length 0 when none.
std::pair<int, int> wordAt(const QString &text, int position)
{
    // Walks the word boundaries from the start of the text. A position on either edge of a segment
    // counts, so a click just after the last letter still finds the word. Example: "an apple" at 5
    // gives segments [0,2] "an", [2,3] " " and [3,8] "apple", which returns {3, 5}.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int start = 0;
    while (true) {
        const int end = int(finder.toNextBoundary());
        if (end < 0)
            return {0, 0};
        if (position >= start && position <= end && end > start &&
            text.mid(start, end - start).front().isLetter())
            return {start, end - start};
        // A segment ending past the position has failed, and no later segment can contain the
        // position, so the search stops.
        if (end > position)
            return {0, 0};
        start = end;
    }
}

// Only dictionaries in UTF-8, the usual form today, are read; others check nothing.
std::shared_ptr<Hunspell> readDictionary(const QByteArray &aff, const QByteArray &dic)
{
    // Hunspell gets the paths as encoded file names. A dictionary that is not UTF-8 yields null,
    // which checks nothing, just like a missing dictionary.
    auto hunspell = std::make_shared<Hunspell>(aff.constData(), dic.constData());
    if (QString::fromStdString(hunspell->get_dict_encoding())
            .compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return hunspell;
}

} // namespace

// Underlines the misspelt words of a multi-line field.
class MisspellingHighlighter : public QSyntaxHighlighter {
public:
    MisspellingHighlighter(QTextDocument *document, const FieldSpelling &spelling)
        : QSyntaxHighlighter(document), m_spelling(spelling)
    {
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // Called once per block, and setFormat takes positions relative to the block, which
        // matches the ranges computed from the block's own text.
        for (const auto &[start, length] : m_spelling.misspeltRanges(text))
            setFormat(start, length, misspeltFormat());
    }

private:
    const FieldSpelling &m_spelling;
};

FieldSpelling::FieldSpelling(QObject *parent) : QObject(parent)
{
    connect(&m_reading, &QFutureWatcherBase::finished, this, [this] {
        // The result is used only when the watched future ended with a result and was not
        // cancelled.
        if (m_reading.isFinished() && !m_reading.isCanceled() &&
            m_reading.future().resultCount() > 0)
            useDictionary(m_reading.result());
    });
}

FieldSpelling::~FieldSpelling() = default;

void FieldSpelling::load(const QString &hunspellFolder, const QString &language,
                         const QStringList &words)
{
    // Dropping the old dictionary at once makes isMisspelt false until the new one arrives. The
    // new word list replaces any words still queued from an earlier load.
    m_hunspell.reset();
    m_wordsToAdd = words;
    // Example: language "en-GB" becomes "<folder>/en_GB.aff" and "<folder>/en_GB.dic".
    const QString base = hunspellFolder + QLatin1Char('/') +
                         QString(language).replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString affPath = base + QStringLiteral(".aff");
    const QString dicPath = base + QStringLiteral(".dic");
    if (language.isEmpty() || !QFile::exists(affPath) || !QFile::exists(dicPath)) {
        // The watcher forgets a dictionary still being read for an earlier load.
        m_reading.setFuture(QFuture<std::shared_ptr<Hunspell>>());
        // Runs synchronously: the queued words are dropped, because there is no dictionary to take
        // them, and dictionaryRead is emitted at once.
        useDictionary(nullptr);
        return;
    }
    // The shared_ptr keeps the promise alive in the worker after load returns. Its future is
    // handed to the watcher before the work starts, so the finish is not missed.
    auto promise = std::make_shared<QPromise<std::shared_ptr<Hunspell>>>();
    m_dictionaryPending = true;
    m_reading.setFuture(promise->future());
    QThreadPool::globalInstance()->start(
        [promise, aff = QFile::encodeName(affPath), dic = QFile::encodeName(dicPath)] {
            promise->start();
            promise->addResult(readDictionary(aff, dic));
            promise->finish();
        });
    // Until it is read, no word is underlined.
    recheckAll();
}

void FieldSpelling::useDictionary(std::shared_ptr<Hunspell> hunspell)
{
    // The pending flag is cleared before the queued words are added, so addWord puts them into the
    // new dictionary instead of queueing them again.
    m_hunspell = std::move(hunspell);
    m_dictionaryPending = false;
    // std::exchange empties the list first, so the loop does not iterate a list that addWord could
    // append to.
    for (const QString &word : std::exchange(m_wordsToAdd, {}))
        addWord(word);
    recheckAll();
    // Emitted with or without a dictionary, so listeners learn that the last load has settled.
    emit dictionaryRead();
}

void FieldSpelling::addWord(const QString &word)
{
    // While a read is pending, words queue for the new dictionary. With no dictionary and no read
    // pending, the word is not kept here.
    if (m_dictionaryPending)
        m_wordsToAdd.append(word);
    else if (m_hunspell)
        m_hunspell->add(word.toStdString());
}

bool FieldSpelling::isMisspelt(const QString &word) const
{
    // No dictionary means nothing is misspelt. toStdString gives UTF-8, the only dictionary
    // encoding readDictionary keeps.
    return m_hunspell && !m_hunspell->spell(word.toStdString());
}

QStringList FieldSpelling::suggestions(const QString &word) const
{
    QStringList list;
    if (m_hunspell) {
        for (const std::string &suggestion : m_hunspell->suggest(word.toStdString()))
            list << QString::fromStdString(suggestion);
    }
    return list;
}

QList<std::pair<int, int>> FieldSpelling::misspeltRanges(const QString &text) const
{
    QList<std::pair<int, int>> ranges;
    if (!m_hunspell)
        return ranges;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int start = 0;
    for (int end = int(finder.toNextBoundary()); end >= 0; end = int(finder.toNextBoundary())) {
        const QString word = text.mid(start, end - start);
        // Same segmenting as wordAt: only segments that start with a letter are checked, so
        // numbers, spaces and punctuation never count. Example: "teh cat" with "teh" unknown gives
        // {0, 3}.
        if (!word.isEmpty() && word.front().isLetter() && isMisspelt(word))
            ranges.append({start, end - start});
        start = end;
    }
    return ranges;
}

void FieldSpelling::watch(QLineEdit *field)
{
    m_lines.append(field);
    field->installEventFilter(this);
    // This policy makes the widget receive ContextMenu events, which eventFilter intercepts.
    field->setContextMenuPolicy(Qt::DefaultContextMenu);
    // After the field has finished its own change.
    connect(field, &QLineEdit::textChanged, this, [this, field = QPointer<QLineEdit>(field)] {
        QTimer::singleShot(0, this, [this, field] {
            // The QPointer skips a field that was destroyed before the zero-delay timer fired.
            if (field)
                underline(field);
        });
    });
    // m_lines holds raw pointers, so the entry must go when the field is destroyed, or recheckAll
    // would reach a dead widget.
    connect(field, &QObject::destroyed, this, [this, field] { m_lines.removeAll(field); });
    underline(field);
}

void FieldSpelling::watch(QPlainTextEdit *field)
{
    // The highlighter works on the document, so rehighlight in recheckAll redoes every block.
    m_highlighters.append(new MisspellingHighlighter(field->document(), *this));
    field->installEventFilter(this);
}

void FieldSpelling::recheckAll()
{
    for (QLineEdit *field : std::as_const(m_lines))
        underline(field);
    for (MisspellingHighlighter *highlighter : std::as_const(m_highlighters))
        highlighter->rehighlight();
}

void FieldSpelling::underline(QLineEdit *field)
{
    // A one-line field takes formats only through an input method event; positions are
    // relative to the cursor.
    QList<QInputMethodEvent::Attribute> attributes;
    // Example: with the cursor at 10, a word starting at 2 gets start -8. The empty preedit string
    // leaves the text unchanged, and an empty attribute list clears the old underlines.
    const int cursor = field->cursorPosition();
    for (const auto &[start, length] : misspeltRanges(field->text()))
        attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                       start - cursor, length, misspeltFormat()));
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(field, &event);
}

bool FieldSpelling::eventFilter(QObject *watched, QEvent *event)
{
    // Only context menus are taken over; every other event goes on as usual.
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    auto *menuEvent = static_cast<QContextMenuEvent *>(event);
    if (auto *line = qobject_cast<QLineEdit *>(watched)) {
        showMenu(
            line, line->createStandardContextMenu(), line->text(),
            line->cursorPositionAt(menuEvent->pos()),
            [line](int start, int length, const QString &replacement) {
                line->setSelection(start, length);
                line->insert(replacement);
            },
            menuEvent->globalPos());
        // Returning true stops the widget from opening its own menu as well.
        return true;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(watched)) {
        // Only the clicked block is checked. Positions stay relative to the block, and the
        // replacement adds block.position() to turn them into document positions.
        QTextCursor at = memo->cursorForPosition(menuEvent->pos());
        const QTextBlock block = at.block();
        showMenu(
            memo, memo->createStandardContextMenu(menuEvent->globalPos()), block.text(),
            at.positionInBlock(),
            [memo, block](int start, int length, const QString &replacement) {
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + start);
                cursor.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
                cursor.insertText(replacement);
                memo->setTextCursor(cursor);
            },
            menuEvent->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FieldSpelling::showMenu(
    QWidget *field, QMenu *menu, const QString &text, int position,
    const std::function<void(int start, int length, const QString &)> &replace,
    const QPoint &globalPos)
{
    menu->setObjectName(QStringLiteral("FieldSpellingMenu"));
    // The menu from createStandardContextMenu belongs to the caller, and popup does not block, so
    // the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto [start, length] = wordAt(text, position);
    const QString word = text.mid(start, length);
    if (length > 0 && isMisspelt(word)) {
        // New entries go above the first standard action; on an empty menu value(0) is null and
        // insertAction appends them instead.
        QAction *first = menu->actions().value(0);
        const QStringList list = suggestions(word);
        for (const QString &suggestion : list) {
            auto *action = new QAction(suggestion, menu);
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            // The field is the context, so the connection ends with the field; replace is copied
            // because the reference passed to showMenu does not outlive this call.
            connect(action, &QAction::triggered, field,
                    [replace, start, length, suggestion] { replace(start, length, suggestion); });
            menu->insertAction(first, action);
        }
        if (list.isEmpty()) {
            auto *none = new QAction(tr("No suggestions"), menu);
            none->setEnabled(false);
            menu->insertAction(first, none);
        }
        auto *add = new QAction(tr("Add to dictionary"), menu);
        add->setObjectName(QStringLiteral("AddToDictionary"));
        // The word goes into the dictionary, or joins the queue while a read is pending, and every
        // field is rechecked before addRequested is emitted.
        connect(add, &QAction::triggered, this, [this, word] {
            addWord(word);
            recheckAll();
            emit addRequested(word);
        });
        menu->insertAction(first, add);
        menu->insertSeparator(first);
    }
    menu->popup(globalPos);
}

} // namespace quorvel
