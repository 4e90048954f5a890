#include "SoakBench.h"

#include "OffscreenProbe.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

// Runs the soak probe with the given arguments after its working folder and prints its figures.
bool runSoakProbe(const QStringList &arguments, const char *lastFigure, int minutes)
{
    QTemporaryDir workspace;
    const ProbeResult run =
        runOffscreenProbe("quorvel-soak-probe", QStringList{workspace.path()} + arguments, minutes);
    printProbeFigures(run.output);
    return run.succeeded && run.output.contains(lastFigure);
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
