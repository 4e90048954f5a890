// The flat folder copy of export and import against cp, on 10,000 small files. The commands
// also flush the disk once after the copy; the "-synced" figures add that flush to both sides.
// "export-command-10000" is the whole Export command: the copy on its worker thread, one
// progress step per file delivered to this thread, and the flush.
#include "DataExchange.h"
#include "FlatFolderCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int fileCount = 10'000;
constexpr int fileSize = 4 * 1024;
constexpr int repetitions = 3;

double millisecondsOf(const std::function<void()> &work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

// The Export command from the click to its end, the progress steps handled as the window does.
double exportCommandMilliseconds(const QString &dataFolder, const QString &picked, int &steps)
{
    quorvel::DataExchange exchange(dataFolder);
    exchange.setFolderPicker([&picked](const QString &, const QString &) { return picked; });
    exchange.setFolderOpener([](const QString &) {});
    exchange.setProgress([&steps] { ++steps; }, [] {});
    return millisecondsOf([&] {
        exchange.exportData();
        while (exchange.isBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}

} // namespace

void runExchangeBench()
{
    QTemporaryDir root;
    const QString source = root.path() + "/source/";
    QDir().mkpath(source);
    QStringList sourceFiles;
    QByteArray content(fileSize, 'x');
    for (int i = 0; i < fileCount; ++i) {
        QString path = source + QString("html%1.txt").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != fileSize) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return;
        }
        sourceFiles << path;
    }

    // Runs alternate, each into a fresh folder, so both see the same cache and disk state.
    std::vector<double> exportRuns;
    std::vector<double> cpRuns;
    std::vector<double> exportSyncedRuns;
    std::vector<double> cpSyncedRuns;
    for (int run = 0; run < repetitions; ++run) {
        const QString exportTarget = root.path() + QString("/export%1/").arg(run);
        QDir().mkpath(exportTarget);
        quorvel::FlatCopyResult result;
        exportRuns.push_back(
            millisecondsOf([&] { result = quorvel::copyTopLevelFiles(source, exportTarget); }));
        exportSyncedRuns.push_back(
            exportRuns.back() + millisecondsOf([&] { quorvel::flushFolderToDisk(exportTarget); }));
        if (result.copied != fileCount || result.failed != 0) {
            std::fprintf(stderr, "export copied %d of %d files\n", result.copied, fileCount);
            return;
        }

        const QString cpTarget = root.path() + QString("/cp%1/").arg(run);
        QDir().mkpath(cpTarget);
        QProcess cp;
        cpRuns.push_back(millisecondsOf([&] {
            cp.start("cp", QStringList(sourceFiles) << cpTarget);
            cp.waitForFinished(-1);
        }));
        cpSyncedRuns.push_back(cpRuns.back() +
                               millisecondsOf([&] { quorvel::flushFolderToDisk(cpTarget); }));
        if (cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0) {
            std::fprintf(stderr, "cp failed: %s\n", cp.readAllStandardError().constData());
            return;
        }
    }

    std::vector<double> commandRuns;
    for (int run = 0; run < repetitions; ++run) {
        const QString picked = root.path() + QString("/command%1/").arg(run);
        QDir().mkpath(picked);
        int steps = 0;
        commandRuns.push_back(exportCommandMilliseconds(source, picked, steps));
        if (steps != fileCount) {
            std::fprintf(stderr, "the export command reported %d of %d files\n", steps, fileCount);
            return;
        }
    }

    double exportTime = median(exportRuns);
    double cpTime = median(cpRuns);
    print("export-10000", exportTime, "ms");
    print("cp-10000", cpTime, "ms");
    print("export-10000-ratio", exportTime / cpTime, "x");
    print("export-10000-synced", median(exportSyncedRuns), "ms");
    print("cp-10000-synced", median(cpSyncedRuns), "ms");
    print("export-command-10000", median(commandRuns), "ms");
    print("export-command-10000-ratio", median(commandRuns) / median(cpSyncedRuns), "x");
}
