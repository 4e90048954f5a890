/*
 * Text helpers for the editor's markup: taking the body out of a full document, turning markup
 * into plain text, writing colours as hex, removing generator wrappers from empty documents, and
 * splitting and joining source lines.
 */
#include "Markup.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace quorvel {

QString bodyMarkup(const QString &html)
{
    static const QRegularExpression bodyStart(QStringLiteral("<body\\b[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression closingTags(QStringLiteral("</(html|body)\\s*>"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression htmlTags(QStringLiteral("</?html\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // With a body tag, the result is everything after its opening tag, with every closing html or
    // body tag removed wherever it stands.
    const QRegularExpressionMatch start = bodyStart.match(html);
    if (start.hasMatch()) {
        // What follows the closing tags is shown at the end of the body, as a parser puts it.
        QString body = html.mid(start.capturedEnd());
        return body.remove(closingTags);
    }
    // Source text without a body element: a fragment, perhaps still in its html and head.
    QString text = html;
    const qsizetype headEnd = text.lastIndexOf(QLatin1String("</head>"), -1, Qt::CaseInsensitive);
    if (headEnd >= 0)
        text = text.mid(headEnd + 7);
    return text.remove(htmlTags);
}

QString plainTextOfMarkup(const QString &markup)
{
    QString text = QTextDocumentFragment::fromHtml(markup).toPlainText();
    // The result holds only ordinary spaces and '\n' line breaks.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

namespace {

const QString kClassicGenerator =
    QStringLiteral("<META content=\"MSHTML 6.00.2900.5921\" name=GENERATOR>");

bool hasClassicEmptyWrapper(const QStringList &lines)
{
    return lines.size() >= 3 && lines.at(0) == QLatin1String("<HTML><HEAD>") &&
           lines.at(1) == kClassicGenerator + QLatin1String("</HEAD>") &&
           lines.last() == QLatin1String("<BODY></BODY></HTML>");
}

bool isEngineEmptyDocument(const QStringList &lines)
{
    return lines.size() == 1 &&
           lines.at(0) == QLatin1String("<html><head></head><body></body></html>");
}

} // namespace

QString ColorToHtmlHex(const QColor &color, bool withHash)
{
    QString text = withHash ? QStringLiteral("#") : QString();
    // Two upper-case hex digits per channel: red 255, green 128, blue 0 gives "#FF8000".
    for (const int byte : {color.red(), color.green(), color.blue()})
        text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

void CleanGeneratorMarkup(QStringList &lines)
{
    // Removing the last line and then the first two of a three-line wrapper leaves an empty list.
    if (hasClassicEmptyWrapper(lines)) {
        // The last line, then the first two: whatever lay between them stays.
        lines.removeLast();
        lines.removeFirst();
        lines.removeFirst();
    } else if (isEngineEmptyDocument(lines)) {
        lines.clear();
    }

    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + QLatin1String("\r\n");
    // The generator tag is removed wherever it appears, not only in the wrapper. A line that held
    // nothing else becomes empty but stays in the list.
    text.remove(kClassicGenerator, Qt::CaseSensitive);
    lines = splitTextLines(text);
}

// CR, LF and CRLF each end a line, and a final line break adds no empty line. So "a\r\nb\n" gives
// ["a","b"], "a\n\nb" gives ["a","","b"], and empty text gives an empty list.
QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString joinTextLines(const QStringList &lines)
{
    // Lines are joined with '\n' only, so text split from CRLF comes back with LF.
    return lines.join(QLatin1Char('\n'));
}

} // namespace quorvel
