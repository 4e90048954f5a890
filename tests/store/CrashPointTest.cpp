// Every store command, ended by a crash after each of its file operations in turn: opening the
// data folder afterwards, as the program does at start, must find exactly the state before the
// command or exactly the state after it.
#include "AtomicFile.h"
#include "FileTransaction.h"
#include "SettingsFile.h"
#include "StubSurface.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

using Snapshot = std::map<std::string, std::string>;

// Every file of the folder, hidden ones too, with its bytes.
Snapshot snapshotOf(const std::string &folder)
{
    Snapshot files;
    QDir dir(QString::fromStdString(folder));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        std::string path = folder + name.toStdString();
        files[name.toStdString()] = readWholeFile(path).value_or("");
    }
    return files;
}

void copyFolder(const std::string &from, const std::string &to)
{
    for (const auto &[name, bytes] : snapshotOf(from))
        writeFileAtomically(to + name, bytes);
}

// The workspace as the program holds it while it runs.
struct Session {
    explicit Session(const std::string &folder) : workspace(folder)
    {
        workspace.loadNames();
        workspace.articles().setSurface(&surface);
    }
    Workspace workspace;
    StubSurface surface;
    std::vector<StoredWebsite> removedWebsites;
    std::optional<StoredArticle> removedArticle;
};

// Four websites, one with a key of its own in its section, and four articles, one without
// detail files.
void seed(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    {
        SettingsFile::Batch batch(settings);
        settings.writeString("defualt", "SiteInd", "1");
        for (int i = 0; i < 4; ++i) {
            std::string n = std::to_string(i);
            settings.writeString(n, "url", "https://site" + n + ".example/");
            settings.writeString(n, "User", "user" + n);
            settings.writeString(n, "JMPassword", "secret" + n);
            settings.writeString("defualt", "ArticleTitle" + n + ".txt", "Title " + n);
            settings.writeString("software" + n, "ShowClause1", "clause of " + n);
            writeFileAtomically(folder + "html" + n + ".txt", "<p>body " + n + "</p>\r\n");
            if (i != 2) {
                for (int j = 1; j <= 3; ++j)
                    writeFileAtomically(folder + "Content" + n + "_" + std::to_string(j) + ".txt",
                                        "detail " + n + "/" + std::to_string(j) + "\r\n");
            }
        }
        settings.writeString("1", "FillRecord", "a key another part of the program keeps");
        batch.commit();
    }
    writeFileAtomically(folder + "SDUrl.txt", "Site 0\r\nSite 1\r\nSite 2\r\nSite 3\r\n");
    writeFileAtomically(folder + "articles.txt", "Art 0\r\nArt 1\r\nArt 2\r\nArt 3\r\n");
}

struct Command {
    const char *name;
    std::function<void(Session &)> prepare; // runs before the crash points are counted
    std::function<void(Session &)> run;
};

void selectWebsites(Session &s, std::initializer_list<int> rows)
{
    s.workspace.websites().selection()->clearSelection();
    for (int row : rows)
        s.workspace.websites().selection()->select(s.workspace.websites().names()->index(row),
                                                   QItemSelectionModel::Select);
    s.workspace.websites().selection()->setCurrentIndex(
        s.workspace.websites().names()->index(*rows.begin()), QItemSelectionModel::NoUpdate);
}

void fillArticle(Session &s, const std::string &tag)
{
    CurrentArticle &article = s.workspace.articles().currentArticle();
    article.name = "Art " + tag;
    for (auto &clause : article.shortClauses)
        clause = {"name " + tag, "text " + tag};
    for (auto &clause : article.detailClauses)
        clause = {"detail " + tag, "detail text " + tag};
    s.surface.title = "Title " + tag;
    s.surface.source = "<p>" + tag + "</p>";
}

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {"add website",
         {},
         [](Session &s) {
             s.workspace.websites().currentWebsite() = {
                 "New", "https://new.example/", "me", "pw", {}};
             s.workspace.websites().CommitWebsite(false);
         }},
        {"update website", [](Session &s) { s.workspace.websites().SelectWebsite(1); },
         [](Session &s) {
             s.workspace.websites().currentWebsite().siteName = "Renamed";
             s.workspace.websites().CommitWebsite(true);
         }},
        {"remove first website", [](Session &s) { selectWebsites(s, {0}); },
         [](Session &s) { s.workspace.websites().RemoveSelectedWebsites(); }},
        {"remove two middle websites",
         [](Session &s) {
             selectWebsites(s, {1, 2});
         },
         [](Session &s) { s.workspace.websites().RemoveSelectedWebsites(); }},
        {"restore removed websites",
         [](Session &s) {
             selectWebsites(s, {1, 2});
             s.removedWebsites = s.workspace.websites().storedSelectedWebsites();
             s.workspace.websites().RemoveSelectedWebsites();
         },
         [](Session &s) { s.workspace.websites().restoreWebsites(s.removedWebsites); }},
        {"add article", [](Session &s) { s.workspace.articles().SelectArticle(1); },
         [](Session &s) {
             fillArticle(s, "new");
             s.workspace.articles().CommitArticle(false);
         }},
        {"update article", [](Session &s) { s.workspace.articles().SelectArticle(2); },
         [](Session &s) {
             fillArticle(s, "changed");
             s.workspace.articles().CommitArticle(true);
         }},
        {"save title and content", [](Session &s) { s.workspace.articles().SelectArticle(1); },
         [](Session &s) {
             s.surface.title = "Typed title";
             s.surface.source = "<p>typed</p>";
             s.workspace.articles().SaveTitleAndContent();
         }},
        {"remove first article", [](Session &s) { s.workspace.articles().SelectArticle(0); },
         [](Session &s) { s.workspace.articles().RemoveSelectedArticles(); }},
        {"remove middle article", [](Session &s) { s.workspace.articles().SelectArticle(1); },
         [](Session &s) { s.workspace.articles().RemoveSelectedArticles(); }},
        {"remove last article", [](Session &s) { s.workspace.articles().SelectArticle(3); },
         [](Session &s) { s.workspace.articles().RemoveSelectedArticles(); }},
        {"restore removed article",
         [](Session &s) {
             s.workspace.articles().SelectArticle(1);
             s.removedArticle = s.workspace.articles().storedSelectedArticle();
             s.workspace.articles().RemoveSelectedArticles();
         },
         [](Session &s) { s.workspace.articles().restoreArticle(*s.removedArticle); }},
    };
    return list;
}

int operationsLeft = 0;
constexpr int crashedExitCode = 42;

void crashWhenCounted(const char *)
{
    if (--operationsLeft == 0)
        ::_exit(crashedExitCode);
}

// Runs the command in a child process that ends right after its Nth file operation. True
// when it crashed, false when the command finished before that.
bool runUntilCrash(const Command &command, const std::string &folder, int crashAfter)
{
    pid_t child = ::fork();
    if (child == 0) {
        Session session(folder);
        if (command.prepare)
            command.prepare(session);
        operationsLeft = crashAfter;
        setFileOperationHook(crashWhenCounted);
        command.run(session);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == crashedExitCode;
}

std::string describe(const Snapshot &files)
{
    std::string text;
    for (const auto &[name, bytes] : files)
        text += "  " + name + ": " + bytes.substr(0, 200) + "\n";
    return text;
}

struct Outcome {
    int crashPoints = 0;
    std::vector<std::string> mixedStates;
};

Outcome crashAtEveryPoint(const Command &command)
{
    TempFolder seeded;
    seed(seeded.path());

    TempFolder reference;
    copyFolder(seeded.path(), reference.path());
    Snapshot before, after;
    {
        Session session(reference.path());
        if (command.prepare)
            command.prepare(session);
        before = snapshotOf(reference.path());
        command.run(session);
        after = snapshotOf(reference.path());
    }
    EXPECT_NE(before, after) << command.name << " changed nothing";

    Outcome outcome;
    for (int n = 1; n < 500; ++n) {
        TempFolder trial;
        copyFolder(seeded.path(), trial.path());
        bool crashed = runUntilCrash(command, trial.path(), n);
        {
            Session reopened(trial.path());
        } // the start of the next run
        Snapshot found = snapshotOf(trial.path());
        if (found != before && found != after)
            outcome.mixedStates.push_back(std::string(command.name) +
                                          ", crash after file operation " + std::to_string(n) +
                                          ":\n" + describe(found));
        if (!crashed) {
            EXPECT_EQ(found, after) << command.name << " run to its end";
            break;
        }
        ++outcome.crashPoints;
    }
    return outcome;
}

class CrashPointTest : public ::testing::TestWithParam<size_t> {};

TEST_P(CrashPointTest, LeavesTheStateBeforeOrAfter)
{
    const Command &command = commands()[GetParam()];
    Outcome outcome = crashAtEveryPoint(command);
    EXPECT_GT(outcome.crashPoints, 0) << command.name;
    for (const std::string &mixed : outcome.mixedStates)
        ADD_FAILURE() << mixed;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CrashPointTest,
                         ::testing::Range<size_t>(0, commands().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string name = commands()[info.param].name;
                             for (char &c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Without the transactions, writing the files one after another leaves mixed states: the same
// test finds them.
TEST(CrashPointWithoutTransactionsTest, FindsMixedStates)
{
    FileTransaction::setBypassedForTesting(true);
    int mixed = 0;
    for (const Command &command : commands())
        mixed += static_cast<int>(crashAtEveryPoint(command).mixedStates.size());
    FileTransaction::setBypassedForTesting(false);
    std::printf("mixed states without transactions: %d\n", mixed);
    EXPECT_GT(mixed, 10);
}

} // namespace
