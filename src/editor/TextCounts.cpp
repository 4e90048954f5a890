/*
 * Turns an article's HTML into the text a reader sees, counts its words and user-perceived
 * characters, and reports which website limits the counts break. visibleTextOfHtml walks the
 * markup once: decodeReference decodes references, endOfTag skips tags, non-inline tags add a
 * blank, and the content of hidden elements is jumped over; collapseWhiteSpace then squeezes the
 * result. countPlainText collapses again, counts graphemes with QTextBoundaryFinder and counts
 * words per blank-separated token. countHtmlBody and countTitleCharacters produce the numbers that
 * describeLimitBreaches compares.
 */
#include "TextCounts.h"

#include "SubmissionLimits.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvel {

namespace {

// Elements whose content a reader never sees.
constexpr std::array<std::u16string_view, 5> kHiddenElements = {u"script", u"style", u"title",
                                                                u"noscript", u"template"};

// Elements that run on in the line: the text on both sides of their tags is one text.
constexpr std::array<std::u16string_view, 27> kInlineElements = {
    u"a",   u"abbr", u"b",     u"bdi",  u"bdo",    u"big",    u"cite", u"code", u"data",
    u"del", u"dfn",  u"em",    u"font", u"i",      u"ins",    u"kbd",  u"mark", u"q",
    u"s",   u"samp", u"small", u"span", u"strike", u"strong", u"sub",  u"sup",  u"u"};

// Pairs a reference name, without its '&' and ';', with the code point it decodes to.
struct NamedReference {
    std::u16string_view name;
    char32_t codePoint;
};

// The references that article bodies use; any other name stays as typed.
constexpr std::array<NamedReference, 24> kNamedReferences = {{
    {u"amp", U'&'},         {u"lt", U'<'},         {u"gt", U'>'},         {u"quot", U'"'},
    {u"apos", U'\''},       {u"nbsp", U'\u00A0'},  {u"copy", U'\u00A9'},  {u"reg", U'\u00AE'},
    {u"trade", U'\u2122'},  {u"mdash", U'\u2014'}, {u"ndash", U'\u2013'}, {u"hellip", U'\u2026'},
    {u"lsquo", U'\u2018'},  {u"rsquo", U'\u2019'}, {u"ldquo", U'\u201C'}, {u"rdquo", U'\u201D'},
    {u"laquo", U'\u00AB'},  {u"raquo", U'\u00BB'}, {u"euro", U'\u20AC'},  {u"pound", U'\u00A3'},
    {u"middot", U'\u00B7'}, {u"bull", U'\u2022'},  {u"deg", U'\u00B0'},   {u"shy", U'\u00AD'},
}};

// A tag name runs over letters, digits, '-', ':' and '_' and ends at the first other character,
// such as a blank, '/' or '>'.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

// Compares the QString's UTF-16 units directly with the table, so the match is case-sensitive;
// visibleTextOfHtml passes names already lower-cased.
template <size_t N>
bool contains(const std::array<std::u16string_view, N> &names, const QString &name)
{
    const std::u16string_view wanted(reinterpret_cast<const char16_t *>(name.utf16()),
                                     size_t(name.size()));
    return std::find(names.begin(), names.end(), wanted) != names.end();
}

// The index just past the '>' that ends the tag starting at `from`, skipping quoted
// attribute values; the end of the text for a tag left open.
qsizetype endOfTag(const QString &html, qsizetype from)
{
    // A null quote means outside any quoted value, so a '>' inside quotes, as in title="a>b", does
    // not end the tag.
    QChar quote;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return html.size();
}

// Decodes the character reference at `from` (on its '&') into `out`; returns the index after
// it, or `from` when no reference stands there.
qsizetype decodeReference(const QString &html, qsizetype from, QString &out)
{
    // Numeric references take up to 8 digits after "&#" or "&#x"; e.g. "&#x41;" appends 'A' and
    // returns the index after the ';'.
    qsizetype i = from + 1;
    if (i < html.size() && html.at(i) == u'#') {
        ++i;
        int base = 10;
        if (i < html.size() && (html.at(i) == u'x' || html.at(i) == u'X')) {
            base = 16;
            ++i;
        }
        const qsizetype digitsStart = i;
        while (i < html.size() && i - digitsStart < 8 &&
               (base == 16 ? isxdigit(html.at(i).unicode()) != 0 : html.at(i).isDigit()))
            ++i;
        // "&#;" or "&#x" without digits is not a reference and stays as typed.
        if (i == digitsStart)
            return from;
        bool ok = false;
        uint code = html.mid(digitsStart, i - digitsStart).toUInt(&ok, base);
        // Zero, values past the Unicode range and surrogate halves become U+FFFD, so a malformed
        // number still yields exactly one character.
        if (!ok || code == 0 || code > 0x10FFFF || QChar::isSurrogate(code))
            code = 0xFFFD;
        out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        // The ';' is optional for numeric references: "&#65 " decodes too, leaving the blank.
        if (i < html.size() && html.at(i) == u';')
            ++i;
        return i;
    }
    // A named reference needs a ';' after at most 10 letters or digits and a name from
    // kNamedReferences: "&amp;" gives '&', while "&foo;" and "& " stay as typed.
    const qsizetype nameStart = i;
    while (i < html.size() && html.at(i).isLetterOrNumber() && i - nameStart < 10)
        ++i;
    if (i >= html.size() || html.at(i) != u';')
        return from;
    const QString name = html.mid(nameStart, i - nameStart);
    for (const NamedReference &reference : kNamedReferences) {
        if (reference.name == std::u16string_view(reinterpret_cast<const char16_t *>(name.utf16()),
                                                  size_t(name.size()))) {
            out += QString::fromUcs4(&reference.codePoint, 1);
            return i + 1;
        }
    }
    return from;
}

// Any run of white space becomes one blank; leading white space is dropped because nothing is
// collected yet, and trailing white space because a pending blank is written only before a
// following character. E.g. "  a \n b " gives "a b".
QString collapseWhiteSpace(const QString &text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            pendingSpace = !collapsed.isEmpty();
            continue;
        }
        if (pendingSpace)
            collapsed += u' ';
        pendingSpace = false;
        collapsed += c;
    }
    return collapsed;
}

// Han, Hiragana and Katakana code points each count as one word in countPlainText.
bool isIdeograph(char32_t codePoint)
{
    const QChar::Script script = QChar::script(codePoint);
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana;
}

// Each step to a further grapheme boundary closes one user-perceived character, so a letter with a
// combining accent counts once and an empty text counts 0.
int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

QString visibleTextOfHtml(const QString &html)
{
    QString text;
    text.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        // A '&' that starts no decodable reference is copied as a literal character.
        if (c == u'&') {
            const qsizetype next = decodeReference(html, i, text);
            if (next == i) {
                text += c;
                ++i;
            } else {
                i = next;
            }
            continue;
        }
        // A '<' as the last character cannot open a tag and is kept as text.
        if (c != u'<' || i + 1 >= html.size()) {
            text += c;
            ++i;
            continue;
        }
        // A comment without "-->" hides the rest of the document.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        const QChar next = html.at(i + 1);
        if (next == u'!' || next == u'?') { // a doctype or processing instruction
            i = endOfTag(html, i);
            continue;
        }
        const bool closing = next == u'/';
        qsizetype nameStart = i + (closing ? 2 : 1);
        // In "a < b" the '<' stays text, since a tag name must begin with a letter.
        if (nameStart >= html.size() || !html.at(nameStart).isLetter()) {
            text += c; // a '<' in the text itself
            ++i;
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && isNameChar(html.at(nameEnd)))
            ++nameEnd;
        // Lower-cased so "<SPAN>" and "<Script>" match the lower-case tables.
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        i = endOfTag(html, nameEnd);
        // Non-inline tags such as <p> or <br> leave a blank, so "a<p>b" reads "a b"; inline tags
        // leave none, so "a<b>b</b>" reads "ab".
        if (!contains(kInlineElements, name))
            text += u' ';
        // A tag ending in "/>", such as "<script/>", has no content to hide.
        const bool selfClosing = i >= 2 && html.at(i - 2) == u'/';
        if (!closing && !selfClosing && contains(kHiddenElements, name)) {
            // Jumps past the matching close tag, found case-insensitively; without one the rest of
            // the text is hidden.
            const qsizetype end = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
            i = end < 0 ? html.size() : endOfTag(html, end);
        }
    }
    return collapseWhiteSpace(text);
}

TextCounts countPlainText(const QString &text)
{
    // Collapsing first makes plain text and HTML text count alike and lets the split on single
    // blanks find every token.
    const QString collapsed = collapseWhiteSpace(text);
    TextCounts counts;
    counts.characters = graphemeCount(collapsed);
    // A token with a letter or digit outside ideographs adds one word and each ideograph adds its
    // own: three Han characters followed by "abc" count 4, while "--" counts none.
    for (const QString &token : collapsed.split(u' ', Qt::SkipEmptyParts)) {
        bool wordOutsideIdeographs = false;
        for (const char32_t codePoint : token.toUcs4()) {
            if (isIdeograph(codePoint))
                ++counts.words;
            else if (QChar::isLetterOrNumber(codePoint))
                wordOutsideIdeographs = true;
        }
        if (wordOutsideIdeographs)
            ++counts.words;
    }
    return counts;
}

TextCounts countHtmlBody(const QString &html)
{
    return countPlainText(visibleTextOfHtml(html));
}

int countTitleCharacters(const QString &title)
{
    return graphemeCount(collapseWhiteSpace(title));
}

QString describeLimitBreaches(const SubmissionLimits &limits, int titleCharacters,
                              const TextCounts &body)
{
    QStringList breaches;
    // A limit of 0 or less counts as not set, so its check is skipped.
    if (limits.minimumWords > 0 && body.words < limits.minimumWords)
        breaches << QStringLiteral("body %1 words, at least %2")
                        .arg(body.words)
                        .arg(limits.minimumWords);
    if (limits.maximumTitleCharacters > 0 && titleCharacters > limits.maximumTitleCharacters)
        breaches << QStringLiteral("title %1 characters, at most %2")
                        .arg(titleCharacters)
                        .arg(limits.maximumTitleCharacters);
    if (limits.maximumBodyCharacters > 0 && body.characters > limits.maximumBodyCharacters)
        breaches << QStringLiteral("body %1 characters, at most %2")
                        .arg(body.characters)
                        .arg(limits.maximumBodyCharacters);
    // E.g. 120 words against a minimum of 300, with nothing else broken, gives "body 120 words, at
    // least 300".
    return breaches.join(QStringLiteral("; "));
}

} // namespace quorvel
