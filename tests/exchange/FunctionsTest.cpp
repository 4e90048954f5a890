/*
 * Checks the exchange functions: path tidying and joining, the copy of a folder's top-level files,
 * and what a crash during an import leaves behind. The FlatCopy fixture gives each test three
 * fresh folders. It also counts calls to the per-file callback, so tests can compare those calls
 * with the copied, failed and skipped counts. The crash test forks one child per crash point, and
 * a hook ends that child after its n-th file operation. The parent then runs recovery on the
 * child's folder and compares the folder with snapshots taken before and after a whole import.
 */
#include "AtomicFile.h"
#include "FileTransaction.h"
#include "FlatFolderCopy.h"
#include "Folder.h"
#include "PathNormaliser.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

// One input and the exact string normalisePath must return for it.
struct PathCase {
    const char *given;
    const char *expected;
};

TEST(PathNormaliser, tidiesTypedPaths)
{
    // The cases show whitespace and control characters trimmed at both ends, repeated separators
    // collapsed and one trailing separator added, so "/home////writer" becomes "/home/writer/";
    // blank input stays empty and "/" stays "/".
    const PathCase cases[] = {
        {"", ""},
        {"   \t\r\n", ""},
        {"/home/writer", "/home/writer/"},
        {"/home/writer/", "/home/writer/"},
        {"/home//writer//", "/home/writer/"},
        {"/home///writer///", "/home/writer/"},
        {"/home////writer", "/home/writer/"},
        {" \t/home/writer\x01\x1f ", "/home/writer/"},
        {"/", "/"},
        {"relative/folder", "relative/folder/"},
        {"/home/a writer/ ", "/home/a writer/"},
        // Each pass runs once without rescanning, so a run of five keeps a pair.
        {"/a/////b", "/a//b/"},
        // A path that begins with two separators is only trimmed.
        {"//server/share", "//server/share"},
        {"  //server//share/  ", "//server//share/"},
    };
    // The streamed message names the input, so a failing case can be told apart from the others.
    for (const PathCase &c : cases)
        EXPECT_EQ(normalisePath(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected))
            << "given \"" << c.given << "\"";
}

TEST(PathNormaliser, joinPutsOneSeparatorBetween)
{
    EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
    // A path kept without its trailing separator, such as "//server/share", still gets exactly one
    // separator before the joined name.
    EXPECT_EQ(joinPath("//server/share", "b"), "//server/share/b");
}

// Each test gets its own source, destination and outside folder, all removed afterwards.
class FlatCopy : public ::testing::Test {
protected:
    FlatCopyResult copy(const QString &from, const QString &to)
    {
        // Reset on every call, so m_steps counts only the callbacks of this one copy.
        m_steps = 0;
        // The callback always returns true, so it never stops the copy; the tests expect one call
        // per file the copy attempts, whether that file is copied or fails.
        return copyTopLevelFiles(from, to, [this] {
            ++m_steps;
            return true;
        });
    }

    Folder m_source;
    Folder m_destination;
    Folder m_elsewhere;
    int m_steps = 0;
};

TEST_F(FlatCopy, copiesTopLevelFilesOnlyAndOverwrites)
{
    m_source.write("defualt.ini", "[defualt]\r\nSiteInd=3\r\n");
    m_source.write(".hidden", "hidden");
    m_source.write("readonly.txt", "read only");
    ::chmod(m_source.file("readonly.txt").toLocal8Bit(), 0444);
    m_source.write("empty.txt", "");
    m_source.write("sub/inner.txt", "inner");
    m_destination.write("defualt.ini", "old content that is longer than the new one");
    m_destination.write("stale.txt", "stale");

    FlatCopyResult result = copy(m_source.path(), m_destination.path());

    // Four top-level files are copied: defualt.ini, .hidden, readonly.txt and empty.txt; the sub
    // folder and its file are not, and stale.txt stays because the copy removes nothing.
    EXPECT_EQ(result.copied, 4);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(m_steps, 4);
    EXPECT_EQ(m_destination.entries(),
              QStringList({".hidden", "defualt.ini", "empty.txt", "readonly.txt", "stale.txt"}));
    EXPECT_EQ(m_destination.read("defualt.ini"), "[defualt]\r\nSiteInd=3\r\n");
    EXPECT_EQ(m_destination.read(".hidden"), "hidden");
    EXPECT_EQ(m_destination.read("readonly.txt"), "read only");
    EXPECT_EQ(m_destination.read("empty.txt"), "");
    EXPECT_EQ(m_destination.read("stale.txt"), "stale");
    EXPECT_FALSE(QFileInfo(m_destination.file("readonly.txt")).permissions() &
                 QFileDevice::WriteOwner);
    // The modification time is carried over, not set to the time of the copy.
    EXPECT_EQ(QFileInfo(m_destination.file("defualt.ini")).lastModified(),
              QFileInfo(m_source.file("defualt.ini")).lastModified());

    // A read-only file from an earlier copy is replaced too.
    ::chmod(m_source.file("readonly.txt").toLocal8Bit(), 0644);
    m_source.write("readonly.txt", "read only, newer");
    ::chmod(m_source.file("readonly.txt").toLocal8Bit(), 0444);
    // The destination copy is now read-only itself, yet replacing it must not fail.
    EXPECT_EQ(copy(m_source.path(), m_destination.path()).failed, 0);
    EXPECT_EQ(m_destination.read("readonly.txt"), "read only, newer");
}

TEST_F(FlatCopy, followsLinksOnlyWithinTheFolder)
{
    m_source.write("articles.txt", "Article 1\r\n");
    m_source.write("sub/inner.txt", "inner");
    m_elsewhere.write("secret.txt", "outside");
    ::symlink("articles.txt", m_source.file("inside-link").toLocal8Bit());
    ::symlink(m_elsewhere.file("secret.txt").toLocal8Bit(),
              m_source.file("outside-link").toLocal8Bit());
    ::symlink("sub/inner.txt", m_source.file("into-subfolder").toLocal8Bit());
    ::symlink("sub", m_source.file("subfolder-link").toLocal8Bit());
    ::symlink("missing.txt", m_source.file("dangling").toLocal8Bit());
    ::mkfifo(m_source.file("pipe").toLocal8Bit(), 0600);

    // Only inside-link resolves to a regular file directly in the source folder. The other links
    // point outside the folder, below it, or to nothing, and the pipe is not a regular file.
    // subfolder-link, which targets a folder, counts neither as copied nor as skipped, like the
    // real folder sub.
    FlatCopyResult result = copy(m_source.path(), m_destination.path());

    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(result.skipped, 4); // outside-link, into-subfolder, dangling, pipe
    EXPECT_EQ(m_destination.entries(), QStringList({"articles.txt", "inside-link"}));
    // The link is followed and a plain file with the target's content is written in its place.
    EXPECT_FALSE(QFileInfo(m_destination.file("inside-link")).isSymLink());
    EXPECT_EQ(m_destination.read("inside-link"), "Article 1\r\n");
}

TEST_F(FlatCopy, skipsAndCountsFilesThatCannotBeWritten)
{
    m_source.write("SDUrl.txt", "Website 1\r\n");
    m_source.write("articles.txt", "Article 1\r\n");
    m_source.write("html1.txt", "<p>body</p>");
    m_destination.makeFolder("SDUrl.txt"); // stands where a file must go
    m_destination.write("SDUrl.txt/keep.txt", "keep");

    FlatCopyResult result = copy(m_source.path(), m_destination.path());

    EXPECT_EQ(result.copied, 2);
    // Only SDUrl.txt fails, and the other two files are still copied, so one failure does not stop
    // the copy.
    EXPECT_EQ(result.failed, 1);
    // The callback also runs for the file that fails: 2 copied plus 1 failed gives 3.
    EXPECT_EQ(m_steps, 3);
    // No temporary file is left behind, and the folder in the way is untouched.
    EXPECT_EQ(m_destination.entries(), QStringList({"SDUrl.txt", "articles.txt", "html1.txt"}));
    EXPECT_EQ(m_destination.read("SDUrl.txt/keep.txt"), "keep");
}

TEST_F(FlatCopy, unreadableSourceFileIsCounted)
{
    m_source.write("defualt.ini", "x");
    m_source.write("html1.txt", "y");
    ::chmod(m_source.file("html1.txt").toLocal8Bit(), 0);
    // Where the file can still be opened, for example by a superuser, the chmod proves nothing, so
    // the test is skipped.
    if (QFile(m_source.file("html1.txt")).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not restrict this user";

    FlatCopyResult result = copy(m_source.path(), m_destination.path());
    EXPECT_EQ(result.copied, 1);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(m_destination.entries(), QStringList({"defualt.ini"}));
}

TEST_F(FlatCopy, copyingAFolderOntoItselfKeepsItsFiles)
{
    m_source.write("defualt.ini", "settings");
    m_source.write("SDUrl.txt", "sites");

    // Source and destination are the same folder; both files must count as copied and keep their
    // content.
    FlatCopyResult result = copy(m_source.path(), m_source.path());

    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(m_source.entries(), QStringList({"SDUrl.txt", "defualt.ini"}));
    EXPECT_EQ(m_source.read("defualt.ini"), "settings");
}

TEST_F(FlatCopy, missingFoldersStopTheWholeCopy)
{
    m_source.write("defualt.ini", "x");
    // Each missing or non-folder path throws before any file is attempted, which is why m_steps
    // stays 0.
    EXPECT_THROW(copy(m_source.file("missing/"), m_destination.path()), ExchangeError);
    EXPECT_THROW(copy(m_source.path(), m_destination.file("missing/")), ExchangeError);
    // A path that names a file followed by a separator is not accepted as a destination folder.
    EXPECT_THROW(copy(m_source.path(), m_source.file("defualt.ini/")), ExchangeError);
    EXPECT_EQ(m_steps, 0);
}

} // namespace

namespace {

// Set in the forked child just before the hook is installed; each hooked file operation counts it
// down.
int operationsLeft = 0;

void crashWhenCounted(const char *)
{
    // _exit ends the child at once, without running destructors, so the child's copies of the
    // Folder objects do not remove folders the parent still reads.
    if (--operationsLeft == 0)
        ::_exit(42);
}

// Snapshot of the top-level entries of a folder, by name, for whole-folder comparison.
std::map<QString, QByteArray> contentOf(const Folder &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : folder.entries())
        files[name] = folder.read(name);
    return files;
}

// An import ended by a crash after any of its file operations: the next start finds all of the
// old data or all of the imported data, never old names beside imported sections.
TEST(ImportCrash, leavesTheOldOrTheImportedDataFolder)
{
    Folder source;
    source.write("defualt.ini", "[0]\r\nurl=new\r\n");
    source.write("SDUrl.txt", "new site\r\n");
    source.write("html0.txt", "<p>new</p>\r\n");
    auto fill = [](const Folder &data) {
        data.write("defualt.ini", "[0]\r\nurl=old\r\n[1]\r\nurl=old too\r\n");
        data.write("SDUrl.txt", "old site\r\nold site 2\r\n");
        data.write("articles.txt", "old article\r\n");
    };
    Folder reference;
    fill(reference);
    const auto before = contentOf(reference);
    // An uninterrupted import on an equal folder yields the "after" snapshot; ASSERT_NE makes sure
    // the import changes something, or the check below would prove nothing.
    importTopLevelFiles(source.path(), reference.path(), {"articles.txt"});
    const auto after = contentOf(reference);
    ASSERT_NE(before, after);

    int crashPoints = 0;
    // Attempt n crashes after the n-th file operation; the loop ends once an import finishes
    // before reaching n, and is capped at 99 attempts.
    for (int n = 1; n < 100; ++n) {
        Folder data;
        fill(data);
        pid_t child = ::fork();
        if (child == 0) {
            operationsLeft = n;
            setFileOperationHook(crashWhenCounted);
            importTopLevelFiles(source.path(), data.path(), {"articles.txt"});
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Exit code 42 means a crash and 0 means the import finished; either passes, but death by
        // a signal does not.
        ASSERT_TRUE(WIFEXITED(status));
        // Recovery runs on the folder before it is read, as the next start of the program would.
        recoverInterruptedCommit(data.path().toStdString());
        auto found = contentOf(data);
        EXPECT_TRUE(found == before || found == after) << "crash after file operation " << n;
        // Status 0 means the import needed fewer than n operations, so a larger n adds no new
        // crash point.
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(found, after);
            break;
        }
        ++crashPoints;
    }
    // At least four distinct crash points must have been tried, so the import is interrupted at
    // more than a few places.
    EXPECT_GT(crashPoints, 3);
}

} // namespace
