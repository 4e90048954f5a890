// Every store command, ended by a crash after each of its file operations in turn. The folder
// is then opened as the program opens it at start and closed as the program closes it (which
// writes the settings): it must hold exactly the state before the command or after it.
//
// How a command runs until its crash (a forked child, another process) and how the folder is
// opened and closed (the store alone, the main window) are the caller's.
#pragma once

#include "AtomicFile.h"
#include "FileTransaction.h"
#include "SettingsFile.h"
#include "StubSurface.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <QDir>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace crashpoints {

using namespace quorvel;
using Snapshot = std::map<std::string, std::string>;

// Every file of the folder, hidden ones too, with its bytes.
inline Snapshot snapshotOf(const std::string &folder)
{
    Snapshot files;
    QDir dir(QString::fromStdString(folder));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        std::string path = folder + name.toStdString();
        files[name.toStdString()] = readWholeFile(path).value_or("");
    }
    return files;
}

inline void copyFolder(const std::string &from, const std::string &to)
{
    for (const auto &[name, bytes] : snapshotOf(from))
        writeFileAtomically(to + name, bytes);
}

// The workspace as the program holds it while it runs, without its windows.
struct Session {
    explicit Session(const std::string &folder) : workspace(folder)
    {
        workspace.loadNames();
        workspace.articles().setSurface(&surface);
    }
    // What the program writes when it ends: the settings from memory and the article.
    void close()
    {
        FileTransaction transaction(workspace.dataFolder());
        SettingsFile::Batch batch(workspace.settings());
        workspace.settings().writeInteger("defualt", "SiteInd",
                                          workspace.websites().currentIndex());
        workspace.settings().writeInteger("defualt", "SoftwareInd",
                                          workspace.articles().currentIndex());
        workspace.articles().saveTitleAndContentIfChanged();
        batch.commit();
        transaction.commit();
    }
    Workspace workspace;
    StubSurface surface;
    std::vector<StoredWebsite> removedWebsites;
    std::optional<StoredArticle> removedArticle;
};

// Four websites, one with a key of its own in its section, and four articles, one without
// detail files.
inline void seed(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    {
        SettingsFile::Batch batch(settings);
        settings.writeString("defualt", "SiteInd", "1");
        for (int i = 0; i < 4; ++i) {
            std::string n = std::to_string(i);
            settings.writeString(n, "url", "about:blank#site" + n);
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

inline void selectWebsites(Session &s, std::initializer_list<int> rows)
{
    s.workspace.websites().selection()->clearSelection();
    for (int row : rows)
        s.workspace.websites().selection()->select(s.workspace.websites().names()->index(row),
                                                   QItemSelectionModel::Select);
    s.workspace.websites().selection()->setCurrentIndex(
        s.workspace.websites().names()->index(*rows.begin()), QItemSelectionModel::NoUpdate);
}

inline void fillArticle(Session &s, const std::string &tag)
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

inline const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {"add website",
         {},
         [](Session &s) {
             s.workspace.websites().currentWebsite() = {"New", "about:blank#new", "me", "pw", {}};
             s.workspace.websites().CommitWebsite(false);
         }},
        {"update website", [](Session &s) { s.workspace.websites().SelectWebsite(1); },
         [](Session &s) {
             s.workspace.websites().currentWebsite().siteName = "Renamed";
             s.workspace.websites().currentWebsite().loginName = "renamed user";
             s.workspace.websites().CommitWebsite(true);
         }},
        {"remove first website", [](Session &s) { selectWebsites(s, {0}); },
         [](Session &s) { s.workspace.websites().RemoveSelectedWebsites(); }},
        {"remove two middle websites",
         [](Session &s) {
             selectWebsites(s, {1, 2});
         },
         [](Session &s) { s.workspace.websites().RemoveSelectedWebsites(); }},
        {"remove last website", [](Session &s) { selectWebsites(s, {3}); },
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

inline std::string testName(size_t command)
{
    std::string name = commands()[command].name;
    for (char &c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

constexpr int crashedExitCode = 42;
// A command let run to its end.
constexpr int noCrash = 0;

namespace detail {
inline int operationsLeft = 0;
inline void crashWhenCounted(const char *)
{
    if (--operationsLeft == 0)
        ::_exit(crashedExitCode);
}
} // namespace detail

// Meant for a process of its own: opens the folder, prepares the command and, unless only
// preparing, runs it, ending the process at once right after its crashAfter-th file operation.
// Exits with crashedExitCode when it crashed, 0 otherwise.
[[noreturn]] inline void runCommandAndExit(size_t command, const std::string &folder,
                                           int crashAfter, bool prepareOnly)
{
    Session session(folder);
    const Command &c = commands()[command];
    if (c.prepare)
        c.prepare(session);
    if (!prepareOnly) {
        detail::operationsLeft = crashAfter;
        if (crashAfter != noCrash)
            setFileOperationHook(detail::crashWhenCounted);
        c.run(session);
    }
    ::_exit(0);
}

// Runs runCommandAndExit in another process and returns its exit code.
using CommandRunner =
    std::function<int(size_t command, const std::string &folder, int crashAfter, bool prepareOnly)>;
// Opens the folder as the program starts and closes it as the program ends.
using Reopener = std::function<void(const std::string &folder)>;

inline std::string describe(const Snapshot &files)
{
    std::string text;
    for (const auto &[name, bytes] : files)
        text += "  " + name + ": " + bytes.substr(0, 300) + "\n";
    return text;
}

struct Outcome {
    int crashPoints = 0;
    bool ranToItsEnd = false;
    bool changedSomething = false;
    std::vector<std::string> mixedStates;
};

inline Outcome crashAtEveryPoint(size_t command, const CommandRunner &run,
                                 const Reopener &reopenAndClose)
{
    const char *name = commands()[command].name;
    TempFolder seeded;
    seed(seeded.path());

    // The states before and after the command, each as the next start and close leave it.
    auto finished = [&](bool prepareOnly) {
        TempFolder folder;
        copyFolder(seeded.path(), folder.path());
        run(command, folder.path(), noCrash, prepareOnly);
        reopenAndClose(folder.path());
        return snapshotOf(folder.path());
    };
    const Snapshot before = finished(true);
    const Snapshot after = finished(false);

    Outcome outcome;
    outcome.changedSomething = before != after;
    for (int n = 1; n < 500; ++n) {
        TempFolder trial;
        copyFolder(seeded.path(), trial.path());
        bool crashed = run(command, trial.path(), n, false) == crashedExitCode;
        reopenAndClose(trial.path());
        Snapshot found = snapshotOf(trial.path());
        if (found != before && found != after)
            outcome.mixedStates.push_back(std::string(name) + ", crash after file operation " +
                                          std::to_string(n) + ":\n" + describe(found) +
                                          "expected before:\n" + describe(before) + "or after:\n" +
                                          describe(after));
        if (!crashed) {
            outcome.ranToItsEnd = found == after;
            break;
        }
        ++outcome.crashPoints;
    }
    return outcome;
}

} // namespace crashpoints
