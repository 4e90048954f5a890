#include "FillBench.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

void runFillBenchmark()
{
    QTemporaryDir workspace;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The window is real but drawn off screen, so the run needs no display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationDirPath() + "/quorvel-fill-probe", {workspace.path()});
    bool ended = probe.waitForFinished(10 * 60 * 1000);
    QByteArray figures = probe.readAllStandardOutput();
    std::fwrite(figures.constData(), 1, static_cast<size_t>(figures.size()), stdout);
    if (!ended || probe.exitCode() != 0 || !figures.contains("fill-form-7"))
        std::printf("fill-form-failed 1 run\n");
    std::fflush(stdout);
}
