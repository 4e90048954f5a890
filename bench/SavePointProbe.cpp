// Times one save point of the main window with a 1 MB article body shown on the design page,
// against writing the same bytes to the same folder atomically. Prints "save-point-1mb",
// "atomic-write-1mb" and "save-point-1mb-ratio" lines; quorvel-bench runs it.
#include "AtomicFile.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "TFrmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int repetitions = 15;

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> runs)
{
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

    // The save button: the save point that always stores, changed or not.
    auto *saveButton = window.findChild<QAbstractButton *>(QStringLiteral("BtnSaveHtml"));
    if (!saveButton)
        return 1;
    const std::string content = folder.toStdString() + "html0.txt";
    const std::string copy = folder.toStdString() + "bench-copy.txt";
    // Taken in turns, so both see the same load of a shared machine.
    std::vector<double> saves, writes;
    for (int i = 0; i < repetitions; ++i) {
        saves.push_back(millisecondsOf([&] { saveButton->click(); }));
        const std::string bytes = quorvel::readWholeFile(content).value_or("");
        writes.push_back(millisecondsOf([&] { quorvel::writeFileAtomically(copy, bytes); }));
    }
    const double savePoint = median(saves);
    const double atomicWrite = median(writes);
    std::printf("save-point-1mb %.2f ms\n", savePoint);
    std::printf("atomic-write-1mb %.2f ms\n", atomicWrite);
    std::printf("save-point-1mb-ratio %.2f x\n", savePoint / atomicWrite);
    std::fflush(stdout);
    window.close();
    return 0;
}
