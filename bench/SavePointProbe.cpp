// Times one save point of the main window with a 1 MB article body shown on the design page,
// against writing the same bytes to the same folder atomically. Prints "save-point-1mb",
// "atomic-write-1mb" and "save-point-1mb-ratio" lines; quorvel-bench runs it.
#include "AtomicFile.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "TFrmMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int repetitions = 9;

double medianMilliseconds(const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        runs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    quorvel::TFrmMain window(folder);
    window.show();
    QElapsedTimer waited;
    waited.start();
    // The surface has parsed the body and pushed it back once: from then on a save reads the
    // copy the window keeps.
    while (!window.contentEditor()->designSurfaceInStep() && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.contentEditor()->designSurfaceInStep())
        return 1;

    const double savePoint = medianMilliseconds([&] { window.saveEditorNow(); });
    const std::string bytes =
        quorvel::readWholeFile(folder.toStdString() + "html0.txt").value_or("");
    const double atomicWrite = medianMilliseconds(
        [&] { quorvel::writeFileAtomically(folder.toStdString() + "bench-copy.txt", bytes); });
    std::printf("save-point-1mb %.2f ms\n", savePoint);
    std::printf("atomic-write-1mb %.2f ms\n", atomicWrite);
    std::printf("save-point-1mb-ratio %.2f x\n", savePoint / atomicWrite);
    std::fflush(stdout);
    window.close();
    return 0;
}
