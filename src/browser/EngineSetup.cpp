/*
 * Prepares the environment for Qt WebEngine before it starts. setUpWebEngine decides whether the
 * process runs as root from the effective user id and whether it is headless from the environment,
 * takes the switch list from webEngineSwitches and merges it into QTWEBENGINE_CHROMIUM_FLAGS with
 * mergeChromiumFlags.
 */
#include "EngineSetup.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

namespace quorvel {

namespace {

bool isHeadless()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A prefix match, so a platform value that carries options after "offscreen" or "minimal"
    // still counts.
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return true;
    // Counts as headless only when neither an X nor a Wayland display is named.
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

QByteArrayList webEngineSwitches(bool runningAsRoot, bool headless)
{
    QByteArrayList switches;
    if (runningAsRoot)
        switches << "--no-sandbox";
    if (headless) {
        // Without a display there is no GPU to talk to; the background
        // services only slow start-up and reach out to the network.
        switches << "--disable-gpu"
                 << "--no-first-run"
                 << "--disable-background-networking"
                 << "--disable-component-update";
    }
    return switches;
}

QByteArray mergeChromiumFlags(const QByteArray &existing, const QByteArrayList &switches)
{
    // simplified() collapses runs of whitespace, so "--a   --b" splits into "--a" and "--b".
    // Matching is by exact text, so "--disable-gpu" already present makes the headless case append
    // only the other three switches.
    const QByteArrayList present = existing.simplified().split(' ');
    QByteArray merged = existing.trimmed();
    for (const QByteArray &flag : switches) {
        if (present.contains(flag))
            continue;
        if (!merged.isEmpty())
            merged += ' ';
        merged += flag;
    }
    return merged;
}

void setUpWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    const bool root = geteuid() == 0;
    if (root)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    const QByteArrayList switches = webEngineSwitches(root, isHeadless());
    // With nothing to add, any existing flags variable is left untouched.
    if (switches.isEmpty())
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            mergeChromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), switches));
}

} // namespace quorvel
