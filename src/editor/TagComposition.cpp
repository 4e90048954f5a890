/*
 * Composes the anchor and image tags of the link and image dialogs by joining strings, with the
 * values inserted unchanged; attribute renders one name="value" pair, and isWholeNumber decides
 * whether a width or height goes in.
 */
#include "TagComposition.h"

namespace quorvel {

namespace {

QString attribute(const char *name, const QString &value)
{
    return QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), value);
}

} // namespace

QString composeLinkTag(const QString &text, const QString &url, const QString &target,
                       const QString &style)
{
    const QString targetPart = target.isEmpty() ? QString() : attribute("target", target);
    const QString stylePart = style.isEmpty() ? QString() : attribute("style", style);
    // With url "a.htm", target "_blank" and an empty style this gives <a href="a.htm"
    // target="_blank" >TEXT</a>.
    return QStringLiteral("<a href=\"") + url + QStringLiteral("\" ") + targetPart +
           QStringLiteral(" ") + stylePart + QStringLiteral(">") + text + QStringLiteral("</a>");
}

QString composeImageTag(const QString &source, const QString &alt, const QString &width,
                        const QString &height)
{
    QString tag = QStringLiteral("<IMG src=\"") + source + QStringLiteral("\"");
    const QString trimmedAlt = alt.trimmed();
    if (!trimmedAlt.isEmpty())
        tag += QStringLiteral(" ") + attribute("alt", trimmedAlt);
    const QString trimmedWidth = width.trimmed();
    // A width of " 12 " trims to "12" and goes in; "12px" fails the digit scan and is left out.
    if (isWholeNumber(trimmedWidth))
        tag += QStringLiteral(" ") + attribute("width", trimmedWidth);
    const QString trimmedHeight = height.trimmed();
    if (isWholeNumber(trimmedHeight))
        tag += QStringLiteral(" ") + attribute("height", trimmedHeight);
    return tag + QStringLiteral(" />");
}

bool isWholeNumber(const QString &text)
{
    // A lone "+" or "-" leaves start equal to the size, so it is refused like an empty text.
    qsizetype start = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (text.size() == start)
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    // QString::toInt takes a leading "+" and refuses what does not fit in 32 bits.
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace quorvel
