#pragma once

#include <QString>

namespace quorvel {

// Tidies a folder path typed or picked by the user: blanks and control characters around it
// are dropped, runs of three separators and then pairs are reduced to one (each pass once,
// left to right), and the path ends with exactly one separator. An empty path and a path
// that begins with two separators are only trimmed.
QString normalisePath(const QString &path);

// The folder followed by the name, with one separator between them whatever the folder ends
// with, so paths that normalisePath left without a trailing separator join correctly too.
QString joinPath(const QString &folder, const QString &name);

} // namespace quorvel
