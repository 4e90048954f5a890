#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace quorvel {

// Prepares the process for Qt WebEngine. Call once in main() before the
// QApplication is created: it sets Qt::AA_ShareOpenGLContexts, turns the
// Chromium sandbox off when the process runs as root (Chromium refuses to
// start its sandbox as root, e.g. in containers and CI), and adds the Chromium
// switches a run without a display needs (offscreen platform or no X/Wayland).
void setUpWebEngine();

// The Chromium switches to add for the given situation.
QByteArrayList webEngineSwitches(bool runningAsRoot, bool headless);

// Appends the switches to an existing QTWEBENGINE_CHROMIUM_FLAGS value,
// skipping those already present, so flags set by the user are kept.
QByteArray mergeChromiumFlags(const QByteArray &existing, const QByteArrayList &switches);

} // namespace quorvel
