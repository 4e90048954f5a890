/*
 * Checks that settings and list files are replaced whole. In a loop of forty rounds, a forked
 * child rewrites defualt.ini through a settings batch and SDUrl.txt by saving a list, until it is
 * killed at a random moment. The parent then requires each file to be either absent or exactly one
 * complete generation, and requires cleanup to leave only the two files. Further tests cover
 * atomic writes through symbolic links, including inside a FileTransaction, and start-up cleanup
 * that removes only the program's own leftover temporary files.
 */
#include "AtomicFile.h"
#include "FileTransaction.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

// A 200,000-character value makes each write take long enough for the kill to land partway
// through.
constexpr size_t valueLength = 200'000;

std::string settingsContent(char fill)
{
    // This is the exact file text for one generation, in key order with CRLF line ends, so a file
    // mixing two fills matches no generation.
    return "[big]\r\nvalue=" + std::string(valueLength, fill) + "\r\nfill=" + fill + "\r\n";
}

Lines namesContent(char fill)
{
    return Lines(500, std::string(200, fill));
}

// Rewrites both files over and over with a new fill character, until killed.
[[noreturn]] void writeForever(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    for (int generation = 0;; ++generation) {
        // Fills cycle from 'a' to 'z'; generation 26 reuses 'a', so only 26 distinct contents can
        // occur.
        char fill = static_cast<char>('a' + generation % 26);
        // The batch puts both keys in one commit, so value and fill must carry the same character
        // in any complete file.
        SettingsFile::Batch batch(settings);
        settings.writeString("big", "value", std::string(valueLength, fill));
        settings.writeString("big", "fill", std::string(1, fill));
        batch.commit();
        SaveListToFile(namesContent(fill), folder + "SDUrl.txt");
    }
}

bool isSomeGeneration(const std::string &content, const std::function<std::string(char)> &make)
{
    for (char fill = 'a'; fill <= 'z'; ++fill) {
        if (content == make(fill))
            return true;
    }
    return false;
}

} // namespace

TEST(AtomicReplace, KilledWritersLeaveOldOrNewFilesNeverTorn)
{
    TempFolder folder;
    // The fixed seed makes the kill delays repeatable: 2,000 plus 0 to 24,999 microseconds.
    std::mt19937 random(42);
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns from writeForever, so only the parent reaches the lines below.
        if (child == 0)
            writeForever(folder.path());
        ::usleep(2000 + random() % 25000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        auto settings = readWholeFile(folder.file("defualt.ini"));
        // The file may not exist yet if the first write had not completed before the kill.
        if (settings) {
            EXPECT_TRUE(isSomeGeneration(*settings, settingsContent)) << "round " << round;
        }
        auto names = readWholeFile(folder.file("SDUrl.txt"));
        if (names) {
            EXPECT_TRUE(isSomeGeneration(*names,
                                         [](char fill) {
                                             std::string text;
                                             for (const auto &line : namesContent(fill))
                                                 text += line + "\r\n";
                                             return text;
                                         }))
                << "round " << round;
        }
    }

    // Killed writers can leave temporary files behind. After cleanup, exactly the two real files
    // must remain.
    removeStaleTemporaryFiles(folder.path());
    QStringList left = QDir(QString::fromStdString(folder.path()))
                           .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"SDUrl.txt", "defualt.ini"}));
}

namespace {

// A data folder whose files are symbolic links to a folder elsewhere (a synced folder).
TEST(LinkedFileTest, WritesReplaceTheLinkTargetAndKeepTheLink)
{
    TempFolder data;
    TempFolder elsewhere;
    for (const char *name : {"defualt.ini", "html0.txt", "articles.txt"}) {
        elsewhere.write(name, "before");
        ASSERT_EQ(::symlink(elsewhere.file(name).c_str(), data.file(name).c_str()), 0);
    }
    writeFileAtomically(data.file("defualt.ini"), "[a]\r\nb=1\r\n");
    {
        // Several files at once go through a transaction; the links stay there too.
        FileTransaction transaction(data.path());
        writeFileAtomically(data.file("html0.txt"), "<p>new</p>\r\n");
        writeFileAtomically(data.file("articles.txt"), "one\r\n");
        // Inside the transaction, a written file already reads back with its new content before
        // commit.
        EXPECT_EQ(data.read("html0.txt"), "<p>new</p>\r\n"); // seen before the commit
        transaction.commit();
    }
    for (const char *name : {"defualt.ini", "html0.txt", "articles.txt"}) {
        struct stat info {};
        // lstat examines the link itself, not its target, so this checks that the writes did not
        // turn links into plain files.
        ASSERT_EQ(::lstat(data.file(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << name;
    }
    EXPECT_EQ(elsewhere.read("defualt.ini"), "[a]\r\nb=1\r\n");
    EXPECT_EQ(elsewhere.read("html0.txt"), "<p>new</p>\r\n");
    EXPECT_EQ(elsewhere.read("articles.txt"), "one\r\n");
    // The target folder must hold only the three targets, with no temporary files left beside
    // them.
    QStringList left = QDir(QString::fromStdString(elsewhere.path()))
                           .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"articles.txt", "defualt.ini", "html0.txt"}));
}

// Start-up removes the program's own temporary files, never hidden files of the user's that
// merely look alike.
TEST(StaleTemporaryFileTest, OnlyTheProgramsOwnAreRemoved)
{
    TempFolder data;
    // These hidden names resemble temporary files but do not follow the program's
    // ".quorvel~<name>~<suffix>" pattern used below, so all of them must survive.
    const std::vector<std::string> users = {".defualt.ini.Ab12Cd", ".SDUrl.txt.XXXXXX",
                                            ".notes.backup1", ".quorvel~notes"};
    for (const std::string &name : users)
        data.write(name, "the user's own");
    data.write(".quorvel~defualt.ini~Ab12Cd", "left by a crash");
    data.write(".quorvel~html3.txt~zz99QQ", "left by a crash");
    // The start-up recovery call must delete both program leftovers and keep every user file.
    recoverInterruptedCommit(data.path());
    QStringList left = QDir(QString::fromStdString(data.path()))
                           .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected;
    for (const std::string &name : users)
        expected << QString::fromStdString(name);
    expected.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
