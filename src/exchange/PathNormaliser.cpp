/*
 * Trims blanks and control characters from a folder path, adds a trailing slash and reduces
 * separator runs; joinPath puts a slash between folder and name unless the folder already ends
 * with one.
 */
#include "PathNormaliser.h"

namespace quorvel {

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QString normalisePath(const QString &path)
{
    qsizetype begin = 0;
    qsizetype end = path.size();
    while (begin < end && isBlankOrControl(path[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(path[end - 1]))
        --end;
    QString result = path.mid(begin, end - begin);
    if (result.isEmpty() || result.startsWith(QLatin1String("//")))
        return result;

    // The slash is added first and then merged by the passes below: "a/b" gives "a/b/", and "a/b/"
    // gives "a/b//" and then "a/b/".
    result += QLatin1Char('/');
    result.replace(QLatin1String("///"), QLatin1String("/"));
    result.replace(QLatin1String("//"), QLatin1String("/"));
    return result;
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace quorvel
