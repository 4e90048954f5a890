/*
 * Runs the fill probe off screen in a temporary folder, allowing ten minutes, relays its output,
 * and flags a run that lacks either fill figure.
 */
#include "FillBench.h"

#include "OffscreenProbe.h"

#include <QTemporaryDir>

#include <cstdio>

void runFillBenchmark()
{
    QTemporaryDir workspace;
    const ProbeResult run = runOffscreenProbe("quorvel-fill-probe", {workspace.path()}, 10);
    printProbeFigures(run.output);
    if (!run.succeeded || !run.output.contains("fill-form-7") ||
        !run.output.contains("fill-form-50"))
        std::printf("fill-form-failed 1 run\n");
    std::fflush(stdout);
}
