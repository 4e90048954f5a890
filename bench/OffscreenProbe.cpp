/*
 * Starts a probe built beside this program with the offscreen platform, waits for it, and returns
 * its standard output with whether it ended normally with exit code 0.
 */
#include "OffscreenProbe.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

ProbeResult runOffscreenProbe(const QString &program, const QStringList &arguments, int minutes)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationDirPath() + "/" + program, arguments);
    // Minutes to milliseconds: 10 minutes waits 600,000 ms; a probe still running then counts as
    // failed.
    const bool ended = probe.waitForFinished(minutes * 60 * 1000);
    return {ended && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
            probe.readAllStandardOutput()};
}

void printProbeFigures(const QByteArray &figures)
{
    std::fwrite(figures.constData(), 1, static_cast<size_t>(figures.size()), stdout);
    std::fflush(stdout);
}
