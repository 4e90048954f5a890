// Runs the data layer at scale, the start-up and the paste commands, and prints one figure a
// line: "name value unit". "quorvel-bench startup" and "quorvel-bench paste" run only those;
// "quorvel-bench soak" runs the soak instead: about 2,000 commands through the main window,
// several minutes; "quorvel-bench save-point" runs only the save point figures.
#include "AtomicFile.h"
#include "FillBench.h"
#include "OffscreenProbe.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "SoakBench.h"
#include "StartupBench.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace quorvel;

void runExchangeBench();

namespace {

// The figure names printed below ("-10000", "-1000") spell out these counts.
constexpr int websiteCount = 10'000;
constexpr int articleCount = 1'000;
// Seven runs each: on a shared machine the median of three still swings by half.
constexpr int repetitions = 7;

// A double-valued millisecond duration keeps fractions of a millisecond.
double millisecondsOf(const std::function<void()> &work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// The median of several runs, each on fresh data made by prepare (not timed).
double medianMilliseconds(const std::function<void(const std::string &)> &prepare,
                          const std::function<void(const std::string &)> &work)
{
    // Each run gets a new temporary directory that is removed when its iteration ends; prepare
    // falls outside the timed lambda. Of 7 sorted runs the median is index 3.
    std::vector<double> runs;
    for (int i = 0; i < repetitions; ++i) {
        QTemporaryDir dir;
        std::string folder = dir.path().toStdString() + "/";
        prepare(folder);
        runs.push_back(millisecondsOf([&] { work(folder); }));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The median ratio of work to its baseline, each pair run one right after the other on fresh
// data: on a shared machine the load drifts between two series of runs, much less within a
// pair.
double medianRatio(const std::function<void(const std::string &)> &prepare,
                   const std::function<void(const std::string &)> &baseline,
                   const std::function<void(const std::string &)> &work)
{
    // Both folders are prepared before either side is timed, and the baseline runs first in every
    // pair; with 7 pairs the median ratio is index 3.
    std::vector<double> ratios;
    for (int i = 0; i < repetitions; ++i) {
        QTemporaryDir baselineDir;
        QTemporaryDir workDir;
        std::string baselineFolder = baselineDir.path().toStdString() + "/";
        std::string workFolder = workDir.path().toStdString() + "/";
        prepare(baselineFolder);
        prepare(workFolder);
        double base = millisecondsOf([&] { baseline(baselineFolder); });
        ratios.push_back(millisecondsOf([&] { work(workFolder); }) / base);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
    // Flushing after each figure makes lines appear as they finish even when output is piped.
    std::fflush(stdout);
}

// All 30,000 settings writes fall in one batch commit, and SDUrl.txt lists the names in index
// order.
void makeWebsites(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    SettingsFile::Batch batch(settings);
    Lines names;
    for (int i = 0; i < websiteCount; ++i) {
        std::string n = std::to_string(i);
        names.push_back("Website " + n);
        settings.writeString(n, "url", "https://site" + n + ".example.com/submit-article");
        settings.writeString(n, "User", "writer" + n);
        settings.writeString(n, "JMPassword", ScrambleText("password-" + n));
    }
    batch.commit();
    SaveListToFile(names, folder + "SDUrl.txt");
}

// Each article gets a title key, shortClauseCount clause numbers with two keys each, one content
// file and detailClauseCount detail files, each file holding the same body.
void makeArticles(const std::string &folder)
{
    // Preparing is not timed: one flush for all the files.
    DeferredSync sync(folder);
    Workspace workspace(folder);
    ArticleStore &articles = workspace.articles();
    Lines names;
    std::string body;
    while (body.size() < 10 * 1024)
        body += "<p>A paragraph of the article body, long enough to look real.</p>\n";
    // The body is grown past 10 KiB and then cut to exactly 10,238 bytes.
    body.resize(10 * 1024 - 2);
    SettingsFile::Batch batch(workspace.settings());
    for (int i = 0; i < articleCount; ++i) {
        std::string n = std::to_string(i);
        names.push_back("Article " + n);
        workspace.settings().writeString("defualt", articles.titleKey(n), "Title " + n);
        for (int c = 1; c <= shortClauseCount; ++c) {
            std::string section = articles.clauseSection(n);
            workspace.settings().writeString(section, "ShowClause" + std::to_string(c), "clause");
            workspace.settings().writeString(section, "ShowClauseDisplay" + std::to_string(c),
                                             "name");
        }
        SaveListToFile(splitLines(body), articles.contentFilePath(n));
        for (int j = 1; j <= detailClauseCount; ++j)
            SaveListToFile(splitLines(body), articles.detailFilePath(n, j));
    }
    batch.commit();
    SaveListToFile(names, folder + "articles.txt");
}

// Where the time of one removal goes: opening the workspace, then each kind of file operation
// (the time since the operation before it, summed per kind), then the rest of the command.
struct StepClock {
    // The members are static so that the capture-free lambda handed to setFileOperationHook can
    // reach them.
    static inline std::chrono::steady_clock::time_point last;
    static inline std::vector<std::pair<std::string, double>> steps;
    // Charges the time since the previous mark to what, adding it to an existing entry with an
    // equal label; entries keep the order in which labels first appear. Two "write" marks of 2 ms
    // and 3 ms leave one 5 ms entry.
    static void mark(const char *what)
    {
        auto now = std::chrono::steady_clock::now();
        std::chrono::duration<double, std::milli> spent = now - last;
        last = now;
        for (auto &step : steps) {
            if (step.first == what) {
                step.second += spent.count();
                return;
            }
        }
        steps.emplace_back(what, spent.count());
    }
};

// A single run rather than a median: it prints the opening time, then the time per file-operation
// kind during the removal, then whatever follows the last file operation.
void printRemovalSteps(const char *name, const std::function<void(const std::string &)> &prepare,
                       const std::function<void(Workspace &)> &select)
{
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    prepare(folder);
    StepClock::steps.clear();
    StepClock::last = std::chrono::steady_clock::now();
    Workspace workspace(folder);
    workspace.loadNames();
    select(workspace);
    StepClock::mark("open the workspace (parse the settings file, read the names)");
    setFileOperationHook([](const char *what) { StepClock::mark(what); });
    select(workspace);
    // Restarting the clock here leaves the second selection out of the time charged to the
    // removal's first file operation.
    StepClock::last = std::chrono::steady_clock::now();
    // Which store is exercised depends only on whether the figure name contains "website".
    if (std::string(name).find("website") != std::string::npos)
        workspace.websites().RemoveSelectedWebsites();
    else
        workspace.articles().RemoveSelectedArticles();
    setFileOperationHook(nullptr);
    StepClock::mark("select the next entry and load it");
    for (const auto &[what, ms] : StepClock::steps)
        std::printf("%s-step %.2f ms (%s)\n", name, ms, what.c_str());
    std::fflush(stdout);
}

} // namespace

// The submissions view is timed by a probe with a window; its figure is set against rewriting
// the settings file of 10,000 websites.
void printSubmissionsViewFigures(double rewriteMilliseconds)
{
    const ProbeResult run = runOffscreenProbe("quorvel-submissions-probe", {}, 5);
    const QList<QByteArray> figure = run.output.trimmed().split(' ');
    // The probe should print exactly "name value unit"; anything else or a failed run prints a
    // failure line and no figures.
    if (!run.succeeded || figure.size() != 3) {
        std::printf("submissions-view-failed 1 run\n");
        return;
    }
    const double view = figure[1].toDouble();
    print("submissions-view-1000x100", view, "ms");
    // The view time over the rewrite time: 120 ms against 40 ms gives 3.00 x.
    print("submissions-view-1000x100-ratio", view / rewriteMilliseconds, "x");
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // A first argument naming one benchmark runs only that one and returns; any other value,
    // "store" included, goes on to the data-layer figures.
    std::string only = argc > 1 ? argv[1] : "";
    if (only == "soak") {
        runSoakBenchmark();
        return 0;
    }
    if (only == "save-point") {
        runSavePointBenchmark();
        return 0;
    }
    if (only == "startup") {
        runStartupBenchmarks();
        return 0;
    }
    if (only == "paste") {
        runPasteBenchmark();
        return 0;
    }
    if (only == "exchange") {
        runExchangeBench();
        return 0;
    }
    std::fprintf(stderr, "(the soak run, several minutes, is \"quorvel-bench soak\")\n");
    // The baseline opens the 10,000-website settings file and writes a single key.
    auto rewriteSettings = [](const std::string &folder) {
        SettingsFile settings(folder + "defualt.ini");
        settings.writeString("defualt", "SiteInd", "1");
    };
    double rewrite = medianMilliseconds(makeWebsites, rewriteSettings);
    print("settings-rewrite-10000", rewrite, "ms");
    printSubmissionsViewFigures(rewrite);

    auto removeFirstWebsite = [](const std::string &folder) {
        Workspace workspace(folder);
        workspace.loadNames();
        workspace.websites().selection()->selectOnly(0);
        workspace.websites().RemoveSelectedWebsites();
    };
    double removeWebsite = medianMilliseconds(makeWebsites, removeFirstWebsite);
    print("remove-first-website-10000", removeWebsite, "ms");
    print("remove-first-website-10000-ratio",
          medianRatio(makeWebsites, rewriteSettings, removeFirstWebsite), "x");
    printRemovalSteps("remove-first-website-10000", makeWebsites,
                      [](Workspace &w) { w.websites().selection()->selectOnly(0); });

    // The timed work includes selecting the middle website, index 5,000.
    double load = medianMilliseconds(makeWebsites, [](const std::string &folder) {
        Workspace workspace(folder);
        workspace.loadNames();
        workspace.websites().SelectWebsite(websiteCount / 2);
    });
    print("load-workspace-10000", load, "ms");

    // The baseline for article removal copies every file whose name starts with "html" or
    // "Content" into a "copy" subfolder, which matches neither prefix itself.
    auto copyArticleFiles = [](const std::string &folder) {
        std::filesystem::create_directory(folder + "copy");
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("html") || name.starts_with("Content"))
                std::filesystem::copy_file(entry.path(), folder + "copy/" + name);
        }
    };
    double copy = medianMilliseconds(makeArticles, copyArticleFiles);
    print("copy-article-files-1000", copy, "ms");

    auto removeFirstArticle = [](const std::string &folder) {
        Workspace workspace(folder);
        workspace.loadNames();
        workspace.articles().selection()->selectOnly(0);
        workspace.articles().RemoveSelectedArticles();
    };
    double removeArticle = medianMilliseconds(makeArticles, removeFirstArticle);
    print("remove-first-article-1000", removeArticle, "ms");
    print("remove-first-article-1000-ratio",
          medianRatio(makeArticles, copyArticleFiles, removeFirstArticle), "x");
    printRemovalSteps("remove-first-article-1000", makeArticles,
                      [](Workspace &w) { w.articles().selection()->selectOnly(0); });
    // "store" stops here, after the data-layer figures.
    if (argc > 1 && std::string(argv[1]) == "store")
        return 0;

    // Without an argument, the remaining benchmarks all run in this order.
    runExchangeBench();
    runStartupBenchmarks();
    runFillBenchmark();
    runSavePointBenchmark();
    runPasteBenchmark();
    return 0;
}
