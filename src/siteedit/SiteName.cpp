/*
 * Text helpers for site names: trimming, a name derived from a URL, and a typed name kept over the
 * derived one.
 */
#include "SiteName.h"

namespace quorvel {

QString trimmedText(const QString &text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    // Every code unit at or below a space goes, so tabs and line breaks are trimmed too.
    while (first < end && text.at(first).unicode() <= ' ')
        ++first;
    while (end > first && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(first, end - first);
}

QString siteNameFromUrl(const QString &url)
{
    QString name = trimmedText(url);
    const QString lower = name.toLower();
    for (const char *prefix : {"https://www.", "https://", "http://www.", "http://"}) {
        if (lower.startsWith(QLatin1String(prefix))) {
            name.remove(0, qstrlen(prefix));
            break;
        }
    }
    // Only one slash goes; a URL that was nothing but a prefix leaves nothing to drop.
    if (lower.endsWith('/') && !name.isEmpty())
        name.chop(1);
    return name;
}

QString siteNameAfterUrlEdit(const QString &url, const QString &siteName)
{
    if (!trimmedText(siteName).isEmpty())
        return siteName;
    return siteNameFromUrl(url);
}

} // namespace quorvel
