/*
 * Chooses file names for downloads and turns byte counts into a percentage. A suggested name is
 * cut to its last path part and stripped of control characters and leading dots. A taken name is
 * then numbered until it is free.
 */
#include "DownloadNames.h"

#include <QStringList>

namespace quorvel {

namespace {

// Splits "report.pdf" into "report" and ".pdf". A leading dot belongs to the
// name (".profile" has no extension); compressed tar archives keep both parts.
std::pair<QString, QString> splitExtension(const QString &name)
{
    // The size check keeps a bare ".tar.gz" whole; "data.TAR.GZ" splits into "data" and ".TAR.GZ".
    static const QStringList compound = {QStringLiteral(".tar.gz"), QStringLiteral(".tar.bz2"),
                                         QStringLiteral(".tar.xz"), QStringLiteral(".tar.zst")};
    for (const QString &extension : compound) {
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return {name.left(name.size() - extension.size()), name.right(extension.size())};
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, a leading dot or a trailing dot gives no extension, so "notes." stays whole.
    if (dot <= 0 || dot == name.size() - 1)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

} // namespace

QString safeDownloadFileName(const QString &suggested)
{
    QString name = suggested;
    // Either separator counts: "C:\\tmp\\a.pdf" gives "a.pdf", and "dir/" gives an empty name,
    // which becomes "download".
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    name = name.trimmed();
    // "..hidden" becomes "hidden", and ".." becomes empty and then "download".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("download") : name;
}

QString uniqueDownloadFileName(const QString &name,
                               const std::function<bool(const QString &)> &isTaken)
{
    if (!isTaken(name))
        return name;
    const auto [base, extension] = splitExtension(name);
    // Numbers are tried from 1 upwards until isTaken rejects one: a taken "report.pdf" gives
    // "report (1).pdf", then "report (2).pdf".
    for (int number = 1;; ++number) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(number) + extension;
        if (!isTaken(candidate))
            return candidate;
    }
}

int downloadPercent(qint64 received, qint64 total)
{
    if (total < 0)
        return -1;
    if (total == 0)
        return 0;
    // More bytes than expected still show 100; 512 of 2048 gives 25, and the product is computed
    // in 64 bits.
    if (received >= total)
        return 100;
    return received <= 0 ? 0 : int(received * 100 / total);
}

} // namespace quorvel
