#pragma once

#include <QString>

namespace quorvel {

// The title of the program's message boxes: the project name when the user gave one, else
// "Quorvel". Kept apart from Qt's application display name, which the window system would
// append to every window caption.
QString applicationTitle();
void setApplicationTitle(const QString &title);

} // namespace quorvel
