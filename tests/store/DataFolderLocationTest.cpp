// Where the data folder lives, and how it is created.
#include "DataFolderLocation.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// A program folder and a user data location inside one temporary folder.
class Places {
public:
    // Only the program folder is made. Config and the user data location are left for
    // chooseDataFolder and createDataFolder to create, so the tests can see what those create.
    Places() { QDir().mkpath(programFolder()); }

    QString root() const { return m_dir.path(); }
    QString programFolder() const { return root() + "/app"; }
    QString userData() const { return root() + "/home/.local/share/quorvel"; }
    QString portable() const { return programFolder() + "/Config/"; }
    QString fallback() const { return userData() + "/Config/"; }

    // No installed folders are given, so the program folder counts as installed only where a test
    // sets installedFolders.
    DataFolderPlaces places() const { return {programFolder(), userData(), {}}; }

private:
    // QTemporaryDir removes the whole tree when Places is destroyed. For that, folders made
    // read-only must get their write bit back first.
    QTemporaryDir m_dir;
};

fs::perms permissionsOf(const QString &path)
{
    // encodeName gives the path in the file system's encoding. The mask keeps the permission bits
    // only, so values compare with ownerOnly and shared.
    return fs::status(QFile::encodeName(path).toStdString()).permissions() & fs::perms::mask;
}

void setPermissions(const QString &path, fs::perms perms)
{
    // replace sets exactly the given bits rather than adding to or removing from the current ones.
    fs::permissions(QFile::encodeName(path).toStdString(), perms, fs::perm_options::replace);
}

// ownerOnly is mode 0700 and shared is mode 0755.
constexpr fs::perms ownerOnly = fs::perms::owner_all;
constexpr fs::perms shared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // On failure, this ASSERT returns only from writeFile. The QFile is closed when it is
    // destroyed at the end of the function, before the caller goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Whether permission bits stop this process (they do not for root).
bool permissionsAreEnforced(const QString &readOnlyFolder)
{
    QFile probe(readOnlyFolder + "/probe");
    // If the probe cannot be created, the bits are enforced. If it can, it is removed, so the
    // folder is left as it was.
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    return false;
}

} // namespace

// With nothing prepared, Config is made beside the program with mode 0700 and left empty. The user
// data location is not created.
TEST(DataFolderLocation, PortableFolderIsCreatedBesideTheProgramOwnerOnly)
{
    Places places;
    DataFolderChoice choice = chooseDataFolder(places.places());
    EXPECT_TRUE(choice.portable);
    EXPECT_EQ(choice.folder, places.portable());
    EXPECT_TRUE(QFileInfo(places.portable()).isDir());
    EXPECT_EQ(permissionsOf(places.portable()), ownerOnly);
    EXPECT_EQ(
        QDir(places.portable()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList()); // the probe leaves nothing behind
    EXPECT_FALSE(QFileInfo::exists(places.userData()));
}

TEST(DataFolderLocation, ExistingPortableFolderIsUsedAndKeepsItsPermissions)
{
    Places places;
    QDir().mkpath(places.portable());
    // A portable folder made beforehand with mode 0755 must still be 0755 after the choice.
    setPermissions(places.portable(), shared);
    writeFile(places.portable() + "SDUrl.txt", "site\r\n");
    DataFolderChoice choice = chooseDataFolder(places.places());
    EXPECT_TRUE(choice.portable);
    EXPECT_EQ(choice.folder, places.portable());
    EXPECT_EQ(permissionsOf(places.portable()), shared);
    EXPECT_TRUE(QFile::exists(places.portable() + "SDUrl.txt"));
}

TEST(DataFolderLocation, TrailingSeparatorsAndDotsInTheProgramFolderDoNotMatter)
{
    Places places;
    DataFolderPlaces given = places.places();
    // "app/./" must lead to the same "app/Config/" as "app".
    given.programFolder = places.programFolder() + "/./";
    EXPECT_EQ(chooseDataFolder(given).folder, places.portable());
}

TEST(DataFolderLocation, FileWhereConfigMustGoFallsBackToTheUserDataLocation)
{
    Places places;
    // A regular file named Config blocks the portable folder. The store falls back and leaves that
    // file as it is.
    writeFile(places.programFolder() + "/Config", "not a folder");
    DataFolderChoice choice = chooseDataFolder(places.places());
    EXPECT_FALSE(choice.portable);
    EXPECT_EQ(choice.folder, places.fallback());
    EXPECT_TRUE(QFileInfo(places.programFolder() + "/Config").isFile());
}

TEST(DataFolderLocation, ProgramFolderUnderARegularFileFallsBack)
{
    Places places;
    writeFile(places.root() + "/file", "x");
    DataFolderPlaces given = places.places();
    // No folder can be made beneath a regular file.
    given.programFolder = places.root() + "/file/bin";
    DataFolderChoice choice = chooseDataFolder(given);
    EXPECT_FALSE(choice.portable);
    EXPECT_EQ(choice.folder, places.fallback());
}

TEST(DataFolderLocation, EmptyProgramFolderFallsBack)
{
    Places places;
    DataFolderPlaces given = places.places();
    given.programFolder.clear();
    EXPECT_EQ(chooseDataFolder(given).folder, places.fallback());
}

TEST(DataFolderLocation, InstalledProgramFolderFallsBackWithoutTouchingIt)
{
    Places places;
    DataFolderPlaces given = places.places();
    // The second entry is the root with a trailing separator, a parent of the program folder, so
    // the program counts as installed. Config must not even be created there.
    given.installedFolders = {places.root() + "/elsewhere", places.root() + "/"};
    DataFolderChoice choice = chooseDataFolder(given);
    EXPECT_FALSE(choice.portable);
    EXPECT_EQ(choice.folder, places.fallback());
    EXPECT_FALSE(QFileInfo::exists(places.portable()));

    given.installedFolders = {places.programFolder()};
    EXPECT_FALSE(chooseDataFolder(given).portable);
}

TEST(DataFolderLocation, InstalledFoldersMatchWholeFolderNames)
{
    Places places;
    DataFolderPlaces given = places.places();
    // "/ap" is a string prefix of "/app" but not its parent, so the program stays portable.
    given.installedFolders = {places.root() + "/ap"}; // a prefix of "app", not a parent
    EXPECT_TRUE(chooseDataFolder(given).portable);
}

TEST(DataFolderLocation, SystemProgramFolderIsNeverWrittenEvenByRoot)
{
    Places places;
    DataFolderPlaces given{"/usr/bin", places.userData(), {"/usr"}};
    DataFolderChoice choice = chooseDataFolder(given);
    EXPECT_FALSE(choice.portable);
    EXPECT_EQ(choice.folder, places.fallback());
    EXPECT_FALSE(QFileInfo::exists("/usr/bin/Config"));
}

TEST(DataFolderLocation, RunningProgramsPlaces)
{
    int argc = 1;
    char name[] = "quorvel";
    char *argv[] = {name, nullptr};
    // applicationDirPath and the application name need a QCoreApplication. argc and argv stay
    // alive for its whole lifetime.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("quorvel");
    DataFolderPlaces places = currentDataFolderPlaces();
    EXPECT_EQ(places.programFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(places.userDataLocation.endsWith("/quorvel"))
        << places.userDataLocation.toStdString();
    EXPECT_TRUE(places.installedFolders.contains("/usr"));
}

TEST(DataFolderLocation, ReadOnlyProgramFolderFallsBack)
{
    Places places;
    // Mode 0500 allows reading and entering the folder but not writing in it.
    setPermissions(places.programFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    bool enforced = permissionsAreEnforced(places.programFolder());
    if (!enforced) {
        // Write permission is given back before skipping, so the temporary folder can still be
        // removed.
        setPermissions(places.programFolder(), fs::perms::owner_all);
        GTEST_SKIP() << "permission bits do not stop this user (root)";
    }
    DataFolderChoice choice = chooseDataFolder(places.places());
    // Permissions are restored right after the call, before the checks, so cleanup works whatever
    // the checks find.
    setPermissions(places.programFolder(), fs::perms::owner_all);
    EXPECT_FALSE(choice.portable);
    EXPECT_EQ(choice.folder, places.fallback());
    EXPECT_FALSE(QFileInfo::exists(places.portable()));
}

TEST(DataFolderLocation, ReadOnlyPortableFolderFallsBack)
{
    Places places;
    QDir().mkpath(places.portable());
    setPermissions(places.portable(), fs::perms::owner_read | fs::perms::owner_exec);
    bool enforced = permissionsAreEnforced(places.portable());
    if (!enforced) {
        setPermissions(places.portable(), fs::perms::owner_all);
        GTEST_SKIP() << "permission bits do not stop this user (root)";
    }
    DataFolderChoice choice = chooseDataFolder(places.places());
    setPermissions(places.portable(), fs::perms::owner_all);
    EXPECT_FALSE(choice.portable);
    EXPECT_EQ(choice.folder, places.fallback());
}

TEST(CreateDataFolder, NewFoldersAreOwnerOnlyWhateverTheUmask)
{
    Places places;
    // A umask of 0277 alone would turn mode 0777 into 0500. The created folders must still end up
    // 0700, and the old umask is restored at once so other tests are unaffected.
    mode_t previous = ::umask(0277);
    bool created = createDataFolder(QFile::encodeName(places.fallback()).toStdString());
    ::umask(previous);
    ASSERT_TRUE(created);
    EXPECT_EQ(permissionsOf(places.fallback()), ownerOnly);
    // The missing parents it made are private too (as the XDG base directory rules ask).
    EXPECT_EQ(permissionsOf(places.userData()), ownerOnly);
    EXPECT_EQ(permissionsOf(places.root() + "/home"), ownerOnly);
}

TEST(CreateDataFolder, ExistingFoldersKeepTheirPermissions)
{
    Places places;
    QDir().mkpath(places.root() + "/home");
    setPermissions(places.root() + "/home", shared);
    ASSERT_TRUE(createDataFolder(QFile::encodeName(places.fallback()).toStdString()));
    // "home" existed beforehand, so its mode 0755 is kept. Only the folders created here get 0700.
    EXPECT_EQ(permissionsOf(places.root() + "/home"), shared);
    EXPECT_EQ(permissionsOf(places.fallback()), ownerOnly);

    setPermissions(places.fallback(), shared);
    // A second call on the now existing fallback folder keeps the 0755 given to it just before.
    ASSERT_TRUE(createDataFolder(QFile::encodeName(places.fallback()).toStdString()));
    EXPECT_EQ(permissionsOf(places.fallback()), shared);
}

TEST(CreateDataFolder, FailsWhereAFileStands)
{
    Places places;
    writeFile(places.root() + "/file", "x");
    // The call returns false both where the folder itself would be a file and where a path lies
    // beneath a file.
    EXPECT_FALSE(createDataFolder(QFile::encodeName(places.root() + "/file").toStdString()));
    EXPECT_FALSE(
        createDataFolder(QFile::encodeName(places.root() + "/file/Config/").toStdString()));
}
