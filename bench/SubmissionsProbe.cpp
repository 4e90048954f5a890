// Times opening the submissions view for one article with 1,000 websites and 100,000 records
// in the log: the window made, filled from the log, shown and drawn. Prints
// "submissions-view-1000x100 <ms> ms", the median of fresh windows; quorvel-bench runs it and
// sets it against rewriting a settings file of 10,000 websites.
#include "SettingsFile.h"
#include "SubmissionLog.h"
#include "SubmissionTableModel.h"
#include "SubmissionsWindow.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;

namespace {

constexpr int websiteCount = 1'000;
constexpr int articleCount = 100;
constexpr int repetitions = 15;

// Every article on every website, in every state, as a writer's log after a year of work.
void makeLoggedWorkspace(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    SettingsFile::Batch batch(settings);
    Lines websites;
    for (int w = 0; w < websiteCount; ++w) {
        const std::string n = std::to_string(w);
        websites.push_back("Website " + n);
        settings.writeString(n, "url", "https://site" + n + ".example.com/submit-article");
        settings.writeString(n, "User", "writer" + n);
    }
    Lines articles;
    for (int a = 0; a < articleCount; ++a)
        articles.push_back("Article " + std::to_string(a));
    SubmissionLog log(settings, folder);
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
    for (int w = 0; w < websiteCount; ++w) {
        for (int a = 0; a < articleCount; ++a) {
            const auto state = static_cast<SubmissionState>((w + a) % 4);
            const std::string site = "https://site" + std::to_string(w) + ".example.com/";
            log.setRecord(
                w, a,
                {start.addSecs(60 * (w * articleCount + a)), site + "submit-article", state,
                 state == SubmissionState::Published ? site + "articles/" + std::to_string(a) : "",
                 state == SubmissionState::Rejected ? "too short" : ""});
        }
    }
    batch.commit();
    SaveListToFile(websites, folder + "SDUrl.txt");
    SaveListToFile(articles, folder + "articles.txt");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    makeLoggedWorkspace(folder);
    Workspace workspace(folder);
    workspace.loadNames();
    workspace.articles().selection()->selectOnly(articleCount / 2);

    std::vector<double> runs;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto *view = new SubmissionsWindow(workspace);
        view->show();
        QCoreApplication::processEvents(); // lays the window out and draws it
        runs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (view->tableModel()->rowCount() != websiteCount)
            return 1;
        delete view;
        QCoreApplication::processEvents();
    }
    // The first opening also pays for the style and fonts the program's other windows load
    // anyway; it goes to standard error, beside the figure.
    std::fprintf(stderr, "(first opening of the submissions view: %.1f ms)\n", runs.front());
    std::sort(runs.begin(), runs.end());
    std::printf("submissions-view-1000x100 %.1f ms\n", runs[runs.size() / 2]);
    return 0;
}
