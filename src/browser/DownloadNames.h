#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quorvel {

// Turns the name a web site suggests for a download into a plain file name
// that stays inside the downloads folder: no folder parts, no control
// characters, no leading dots (no hidden files, no ".."), no surrounding
// spaces. Gives "download" when nothing usable is left.
QString safeDownloadFileName(const QString &suggested);

// The name to save a download under: `name` itself when it is free,
// otherwise " (1)", " (2)", ... before its extension ("report (1).pdf";
// "photos (1).tar.gz"; "README (1)"; ".profile (1)").
QString uniqueDownloadFileName(const QString &name,
                               const std::function<bool(const QString &)> &isTaken);

// Progress of downloads as a percentage for a progress bar: -1 when the
// size is not known (total < 0: the bar should show that it is busy), 0
// when nothing is expected (total 0: no download running).
int downloadPercent(qint64 received, qint64 total);

} // namespace quorvel
