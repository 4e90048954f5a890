/*
 * Sets up a temporary workspace of 1,000 websites and 1,000 articles, starts the program's startup
 * probe and a bare web-view probe as child processes, and prints median start-up time, peak memory
 * and proportional set size for each, plus their ratios. runProbe reads the line protocol each
 * probe writes ("loaded", "pss" and "end" lines) into a Run, and medianOf reduces a series of Runs
 * to one figure through an accessor. The two probes alternate inside each repetition.
 * runSavePointBenchmark instead writes one article body of about 1 MiB and passes the save-point
 * probe's own output through to standard output.
 */
#include "StartupBench.h"

#include "Scrambler.h"
#include "SettingsFile.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

constexpr int entries = 1000;
// An odd count gives medianOf a single middle value: of 9 sorted values it takes index 4.
constexpr int repetitions = 9;

struct Run {
    // Both figures stay -1 until runProbe reads a "loaded" line.
    double milliseconds = -1;
    double peakMiB = -1;
    // Proportional set size by process role, in KiB, and how many processes had the role.
    std::map<std::string, std::pair<double, int>> pssByRole;

    // Sums the KiB of every role and converts once: roles of 300,000 and 124,000 KiB give 424,000
    // / 1024 ≈ 414.1 MiB.
    double pssMiB() const
    {
        double total = 0;
        for (const auto &[role, share] : pssByRole)
            total += share.first;
        return total / 1024.0;
    }
};

// Each index n gets a settings section n with a distinct url, user and scrambled password, a title
// key, a "software"+n section and its own html<n>.txt body; all the settings writes fall inside
// one Batch, committed after the loop.
void makeWorkspace(const std::string &folder, const std::string &page)
{
    SettingsFile settings(folder + "defualt.ini");
    SettingsFile::Batch batch(settings);
    Lines websites, articles;
    for (int i = 0; i < entries; ++i) {
        std::string n = std::to_string(i);
        websites.push_back("Website " + n);
        articles.push_back("Article " + n);
        // The ?site=n query makes each website's address distinct while every one of them still
        // opens the same local page.
        settings.writeString(n, "url", page + "?site=" + n);
        settings.writeString(n, "User", "writer" + n);
        settings.writeString(n, "JMPassword", ScrambleText("password" + n));
        settings.writeString("defualt", "ArticleTitle" + n + ".txt", "Title " + n);
        settings.writeString("software" + n, "ShowClause1", "clause");
        SaveListToFile({"<p>Body of article " + n + "</p>"}, folder + "html" + n + ".txt");
    }
    settings.writeString("defualt", "EditCurURL", page);
    batch.commit();
    SaveListToFile(websites, folder + "SDUrl.txt");
    SaveListToFile(articles, folder + "articles.txt");
}

// Time is measured from just before the process starts until its "loaded" line arrives. The loop
// ends on an "end" line, or once no output has arrived for 60 s.
Run runProbe(const QString &program, const QStringList &arguments)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    probe.start(program, arguments);
    Run run;
    // canReadLine is checked first, so lines already buffered are read before the loop blocks
    // waiting for more.
    while (probe.canReadLine() || probe.waitForReadyRead(60000)) {
        QByteArray line = probe.readLine().trimmed();
        QList<QByteArray> fields = line.split(' ');
        if (fields.value(0) == "loaded") {
            // Nanoseconds to milliseconds: 812,400,000 ns gives 812.4 ms.
            run.milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            // The second field is in KiB: "loaded 204800" gives 200 MiB.
            run.peakMiB = fields.value(1).toDouble() / 1024.0;
        } else if (fields.value(0) == "pss") {
            // A role can appear on several lines, one per process: two "pss <role> 50000" lines
            // leave {100000, 2}.
            auto &share = run.pssByRole[fields.value(1).toStdString()];
            share.first += fields.value(2).toDouble();
            ++share.second;
        } else if (fields.value(0) == "end") {
            break;
        }
    }
    probe.waitForFinished(30000);
    return run;
}

// Sorts a copy of the figures and takes index size/2, which is the upper middle value when the
// count is even.
template <typename Figure> double medianOf(const std::vector<Run> &runs, Figure figure)
{
    std::vector<double> values;
    for (const Run &run : runs)
        values.push_back(figure(run));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One line a process role: its median share and how many processes had it.
void printShares(const char *name, const std::vector<Run> &runs)
{
    // Roles and process counts come from the middle run in the list, not from a sorted one; a role
    // missing from another run counts as 0 MiB in that run's median.
    const Run &typical = runs[runs.size() / 2];
    for (const auto &[role, share] : typical.pssByRole) {
        double mib = medianOf(runs, [&role](const Run &run) {
            auto found = run.pssByRole.find(role);
            return found == run.pssByRole.end() ? 0.0 : found->second.first / 1024.0;
        });
        std::printf("%s-%s %.1f MiB in %d process%s\n", name, role.c_str(), mib, share.second,
                    share.second == 1 ? "" : "es");
    }
}

} // namespace

void runStartupBenchmarks()
{
    QString dir = QCoreApplication::applicationDirPath();
    QString quorvelProbe = dir + "/quorvel-startup-probe";
    QString bareProbe = dir + "/quorvel-bare-probe";
    // The temporary directory is removed when this function returns, after every probe has exited.
    QTemporaryDir workspace;
    std::string folder = workspace.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    QString page = QUrl::fromLocalFile(workspace.path() + "/page.html").toString();
    {
        QFile file(workspace.path() + "/page.html");
        file.open(QIODevice::WriteOnly);
        file.write("<html><head><title>Start</title></head><body><p>Start page</p></body></html>");
    }
    makeWorkspace(folder, page.toStdString());

    // Each repetition runs the two back to back, so their ratio sees the same machine load.
    std::vector<Run> quorvelRuns, bareRuns;
    std::vector<double> ratios;
    for (int i = 0; i < repetitions; ++i) {
        // The bare probe only gets the page URL; every repetition of the program's probe reuses
        // the same data folder and the same profile folder.
        bareRuns.push_back(runProbe(bareProbe, {page}));
        quorvelRuns.push_back(runProbe(
            quorvelProbe, {QString::fromStdString(folder), workspace.path() + "/profile"}));
        // A per-pair ratio: 900 ms against 300 ms gives 3.00.
        ratios.push_back(quorvelRuns.back().milliseconds / bareRuns.back().milliseconds);
    }
    // Once sorted, front and back are the smallest and largest pair ratios for the range line.
    std::sort(ratios.begin(), ratios.end());
    auto milliseconds = [](const Run &run) { return run.milliseconds; };
    auto peak = [](const Run &run) { return run.peakMiB; };
    auto pss = [](const Run &run) { return run.pssMiB(); };
    double quorvel = medianOf(quorvelRuns, milliseconds);
    double bare = medianOf(bareRuns, milliseconds);
    std::printf("startup-1000 %.1f ms\n", quorvel);
    std::printf("startup-bare %.1f ms\n", bare);
    // This is the ratio of the two medians, which can differ from the median of the pair ratios;
    // those ratios feed only the range line.
    std::printf("startup-ratio %.2f x\n", quorvel / bare);
    std::printf("startup-ratio-range %.2f to %.2f x over %d runs\n", ratios.front(), ratios.back(),
                repetitions);
    std::printf("rss-1000 %.1f MiB\n", medianOf(quorvelRuns, peak));
    std::printf("rss-bare %.1f MiB\n", medianOf(bareRuns, peak));
    double quorvelPss = medianOf(quorvelRuns, pss);
    double barePss = medianOf(bareRuns, pss);
    std::printf("pss-1000 %.1f MiB\n", quorvelPss);
    std::printf("pss-bare %.1f MiB\n", barePss);
    std::printf("pss-ratio %.2f x\n", quorvelPss / barePss);
    printShares("pss-1000", quorvelRuns);
    printShares("pss-bare", bareRuns);
    std::fflush(stdout);
}

void runSavePointBenchmark()
{
    QTemporaryDir workspace;
    std::string folder = workspace.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    Lines body;
    size_t size = 0;
    // Lines are added until the running size, counting two extra bytes per line, reaches 1 MiB.
    for (int i = 0; size < 1024 * 1024; ++i) {
        body.push_back("<p>Paragraph " + std::to_string(i) +
                       " of a long article body, with <b>some</b> markup in it.</p>");
        size += body.back().size() + 2;
    }
    SaveListToFile(body, folder + "html0.txt");
    SaveListToFile({"Long article"}, folder + "articles.txt");
    {
        SettingsFile settings(folder + "defualt.ini");
        settings.writeString("defualt", "ArticleTitle0.txt", "A long article");
        settings.writeString("defualt", "EditCurURL", "about:blank");
    }
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationDirPath() + "/quorvel-save-point-probe",
                {QString::fromStdString(folder)});
    probe.waitForFinished(300000);
    // Standard output is read only after the wait; standard error already went straight through to
    // the console.
    std::fputs(probe.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
}
