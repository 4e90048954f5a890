#include "SoakBench.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

void runSoakBenchmark()
{
    QTemporaryDir workspace;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The window is real but drawn off screen, so the run needs no display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationDirPath() + "/quorvel-soak-probe", {workspace.path()});
    bool ended = probe.waitForFinished(30 * 60 * 1000);
    QByteArray figures = probe.readAllStandardOutput();
    std::fwrite(figures.constData(), 1, static_cast<size_t>(figures.size()), stdout);
    if (!ended || probe.exitCode() != 0 || !figures.contains("soak-lost"))
        std::printf("soak-failed 1 run\n");
    std::fflush(stdout);
}
