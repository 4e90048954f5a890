/*
 * Shortens a page title to a tab caption by counting Unicode code points: 10 or fewer stay whole,
 * longer ones become their first 11 plus "...".
 */
#include "TabCaption.h"

#include <QList>

namespace quorvel {

QString tabCaptionForTitle(const QString &title)
{
    const QList<uint> codePoints = title.toUcs4();
    if (codePoints.size() <= 10)
        return title;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), 11) +
           QStringLiteral("...");
}

} // namespace quorvel
