#include "HtmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace quorvel {

namespace {

// A JavaScript string literal holding `text`, safe for any content.
QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // "[...]" → "..."
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Defines quorvelInsertHtml(html, range): puts the fragment in place of the
// range (or the selection) and leaves the caret after it. The DOM is changed
// directly rather than through the editing command, which rewrites the
// markup (spaces become &nbsp;, plain spans are dropped). Returns an error
// text or an empty string.
const char *const kInsertFunction = R"JS(
function quorvelInsertHtml(html, range) {
    var body = document.body;
    if (!body)
        return 'The document has no body.';
    var sel = window.getSelection();
    if (!range) {
        if (sel && sel.rangeCount > 0) {
            range = sel.getRangeAt(0);
        } else {
            range = document.createRange();
            range.setStart(body, 0);
            range.collapse(true);
        }
    }
    range.deleteContents();
    var fragment = range.createContextualFragment(html);
    var last = fragment.lastChild;
    range.insertNode(fragment);
    if (last) {
        range.setStartAfter(last);
        range.collapse(true);
    }
    if (sel) {
        sel.removeAllRanges();
        sel.addRange(range);
    }
    return '';
}
)JS";

bool neverLoaded(QWebEnginePage *page)
{
    return page->url().isEmpty() && !page->isLoading();
}

// Keeps the selected range in the application world and answers with its text (null for
// no selected text).
const char *const kTakeSelection = R"JS(
(function () {
    window.quorvelWrapRange = null;
    var sel = window.getSelection();
    if (!sel || sel.rangeCount === 0 || sel.type !== 'Range')
        return null;
    window.quorvelWrapRange = sel.getRangeAt(0).cloneRange();
    return sel.toString();
})())JS";

QString insertScript(const QString &fragment)
{
    return QString::fromUtf8(kInsertFunction) +
           QStringLiteral("return quorvelInsertHtml(%1, null);").arg(jsString(fragment));
}

QString wrapScript(const QString &pattern, const QString &selected)
{
    const QString html = formatWrapPattern(pattern, StripTags(selected).toHtmlEscaped());
    return QString::fromUtf8(kInsertFunction) +
           QStringLiteral("var range = window.quorvelWrapRange; window.quorvelWrapRange = null;"
                          "if (!range) return ''; return quorvelInsertHtml(%1, range);")
               .arg(jsString(html));
}

QString guarded(const QString &script)
{
    return QStringLiteral("(function () { try { %1 } catch (e) { return 'error: ' + e; } })()")
        .arg(script);
}

} // namespace

void insertHtmlAtCaretLater(QWebEnginePage *page, const QString &fragment)
{
    if (page && !neverLoaded(page))
        page->runJavaScript(guarded(insertScript(fragment)), QWebEngineScript::ApplicationWorld);
}

void wrapSelectionLater(QWebEnginePage *page, const QString &pattern)
{
    if (!page || neverLoaded(page))
        return;
    QPointer<QWebEnginePage> guard(page);
    page->runJavaScript(QString::fromUtf8(kTakeSelection), QWebEngineScript::ApplicationWorld,
                        [guard, pattern](const QVariant &selected) {
                            if (guard && selected.typeId() == QMetaType::QString)
                                guard->runJavaScript(
                                    guarded(wrapScript(pattern, selected.toString())),
                                    QWebEngineScript::ApplicationWorld);
                        });
}

QString StripTags(const QString &text)
{
    // One pass from the left removes the same runs as removing them
    // repeatedly: what follows a removed run was never inside a run.
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        result += QStringView(text).mid(pos, open - pos);
        pos = close + 1;
    }
    result += QStringView(text).mid(pos);
    return result;
}

QString formatWrapPattern(const QString &pattern, const QString &text)
{
    QString result;
    result.reserve(pattern.size() + text.size());
    bool filled = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar next = pattern.at(i + 1);
            if (next == QLatin1Char('%')) {
                result += QLatin1Char('%');
                ++i;
                continue;
            }
            if (next == QLatin1Char('s') && !filled) {
                result += text;
                filled = true;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString normaliseLineEnds(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            result += QLatin1String("\r\n");
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace quorvel
