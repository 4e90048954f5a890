#include "SoakBench.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Runs the soak probe with the given arguments after its working folder and prints its figures.
bool runSoakProbe(const QStringList &arguments, const char *lastFigure, int minutes)
{
    QTemporaryDir workspace;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The window is real but drawn off screen, so the run needs no display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationDirPath() + "/quorvel-soak-probe",
                QStringList{workspace.path()} + arguments);
    bool ended = probe.waitForFinished(minutes * 60 * 1000);
    QByteArray figures = probe.readAllStandardOutput();
    std::fwrite(figures.constData(), 1, static_cast<size_t>(figures.size()), stdout);
    std::fflush(stdout);
    return ended && probe.exitCode() == 0 && figures.contains(lastFigure);
}

} // namespace

void runSoakBenchmark()
{
    if (!runSoakProbe({}, "soak-lost", 30))
        std::printf("soak-failed 1 run\n");
    std::fflush(stdout);
}

void runPasteBenchmark()
{
    if (!runSoakProbe({"pastes", "100"}, "paste-100-intact", 10))
        std::printf("paste-failed 1 run\n");
    std::fflush(stdout);
}
