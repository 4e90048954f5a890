/*
 * Tests the website store against a data folder where SDUrl.txt lists the website names, one per
 * row, and defualt.ini holds each website's settings in a section named by its row index. Each
 * test writes the files, opens a fresh Workspace on the folder and drives the store through
 * selecting, committing, removing and the login fields. It then checks both the in-memory current
 * website and the files on disk. Reopening through open() shows what survived in the files.
 */
#include "Scrambler.h"
#include "StoreError.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;

namespace {

// Owns the temporary data folder and the workspace opened on it; open() may be called again within
// a test to read the folder anew.
class WebsiteStoreTest : public ::testing::Test {
protected:
    // Websites "site0".."siteN-1" with url, user and password numbered alike.
    void addWebsites(int count)
    {
        Lines names;
        // Row i of the names list matches section i, so the loop index names both the section and
        // the site.
        SettingsFile ini(folder.file("defualt.ini"));
        SettingsFile::Batch batch(ini);
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            names.push_back("site" + n);
            ini.writeString(n, "url", "http://site" + n + ".example/");
            ini.writeString(n, "User", "user" + n);
            // Passwords go in scrambled under JMPassword, the form the store reads back as plain
            // text.
            ini.writeString(n, "JMPassword", ScrambleText("pass" + n));
        }
        batch.commit();
        SaveListToFile(names, folder.file("SDUrl.txt"));
    }

    WebsiteStore &open()
    {
        // Each call replaces the previous workspace, so tests that reopen switch to the newly
        // returned store.
        workspace = std::make_unique<Workspace>(folder.path());
        workspace->loadNames();
        return workspace->websites();
    }

    SettingsFile &settings() { return workspace->settings(); }

    TempFolder folder;
    std::unique_ptr<Workspace> workspace;
};

} // namespace

TEST_F(WebsiteStoreTest, SelectingLoadsTheWebsiteAndAsksToOpenIt)
{
    folder.write("SDUrl.txt", "Alpha\r\n");
    // The url has blanks around it and the user name is quoted with blanks inside the quotes, so
    // trimming can be told apart from kept spaces.
    folder.write("defualt.ini", "[0]\r\nurl=  http://a.example/  \r\nUser=\" me \"\r\n");
    SettingsFile(folder.file("defualt.ini")).writeString("0", "JMPassword", ScrambleText("pw"));
    WebsiteStore &store = open();
    std::vector<std::string> opened;
    QObject::connect(&store, &WebsiteStore::openRequested,
                     [&](const std::string &url) { opened.push_back(url); });

    // A negative index lands on row 0, as the next check shows.
    store.SelectWebsite(-5);
    EXPECT_EQ(store.currentIndex(), 0);
    const TMyURL &site = store.currentWebsite();
    EXPECT_EQ(site.siteName, "Alpha");
    EXPECT_EQ(site.url, "http://a.example/"); // the URL loses its blanks
    EXPECT_EQ(site.loginName, " me ");        // the login name keeps them
    EXPECT_EQ(site.password, "pw");
    EXPECT_EQ(opened, std::vector<std::string>{"http://a.example/"});

    store.SelectWebsite(7); // no such entry: nothing selected, nothing loaded
    EXPECT_TRUE(store.selection()->selectedRowsAscending().empty());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(WebsiteStoreTest, LegacyPlainPasswordIsMigratedOnce)
{
    folder.write("SDUrl.txt", "Old\r\nNone\r\n");
    // Section 0 has only the old plain Password key; section 1 has no password at all.
    folder.write("defualt.ini", "[0]\r\nurl=u\r\nPassword=plain secret\r\n[1]\r\nurl=v\r\n");
    WebsiteStore &store = open();

    store.SelectWebsite(0);
    EXPECT_EQ(store.currentWebsite().password, "plain secret");
    // Selecting moves the plain password into a scrambled JMPassword and drops the old key.
    EXPECT_FALSE(settings().hasKey("0", "Password"));
    EXPECT_EQ(UnscrambleText(settings().readString("0", "JMPassword", "")), "plain secret");

    store.SelectWebsite(1);
    EXPECT_EQ(store.currentWebsite().password, "");
    // Even an absent password leaves a JMPassword key behind, so migration does not run for that
    // section again.
    EXPECT_TRUE(settings().hasKey("1", "JMPassword"));

    // Reopening shows the migrated passwords were written to the file.
    WebsiteStore &again = open();
    again.SelectWebsite(0);
    EXPECT_EQ(again.currentWebsite().password, "plain secret");
    again.SelectWebsite(1);
    EXPECT_EQ(again.currentWebsite().password, "");
}

TEST_F(WebsiteStoreTest, RemovingMovesLaterWebsitesDown)
{
    addWebsites(5);
    WebsiteStore &store = open();
    store.SelectWebsite(1);
    // Row 3 is added to the selection of row 1, so two rows that are not next to each other are
    // removed together.
    store.selection()->select(store.names()->index(3), QItemSelectionModel::Select);

    store.RemoveSelectedWebsites();

    EXPECT_EQ(store.names()->names(), (Lines{"site0", "site2", "site4"}));
    EXPECT_EQ(loadLines(folder.file("SDUrl.txt")), store.names()->names());
    // With rows 1 and 3 of five gone, site2 moves from section 2 to section 1 and site4 from
    // section 4 to section 2.
    EXPECT_EQ(settings().readString("1", "url", ""), "http://site2.example/");
    EXPECT_EQ(settings().readString("2", "User", ""), "user4");
    EXPECT_EQ(UnscrambleText(settings().readString("2", "JMPassword", "")), "pass4");
    // Nothing of the removed websites stays behind the end of the list.
    EXPECT_FALSE(settings().hasKey("3", "User"));
    EXPECT_FALSE(settings().hasKey("4", "url"));
    EXPECT_EQ(folder.read("defualt.ini").find("site3"), std::string::npos);
    // The current row stays at index 1, which now holds site2.
    EXPECT_EQ(store.currentIndex(), 1);
    EXPECT_EQ(store.currentWebsite().siteName, "site2");
    EXPECT_EQ(store.currentWebsite().password, "pass2");
}

TEST_F(WebsiteStoreTest, RemovingCarriesLegacyPasswordsAlong)
{
    folder.write("SDUrl.txt", "a\r\nb\r\n");
    // Row 1 has only the legacy Password key; it must move with the section when row 0 is removed
    // and still read as that password.
    folder.write("defualt.ini",
                 "[0]\r\nurl=a\r\nJMPassword=x\r\n[1]\r\nurl=b\r\nPassword=legacy\r\n");
    WebsiteStore &store = open();
    store.SelectWebsite(0);
    store.RemoveSelectedWebsites();
    EXPECT_EQ(store.currentWebsite().siteName, "b");
    EXPECT_EQ(store.currentWebsite().password, "legacy");
}

TEST_F(WebsiteStoreTest, RemovingTheLastWebsitesClearsTheCurrentOne)
{
    addWebsites(1);
    WebsiteStore &store = open();
    store.SelectWebsite(0);
    int changes = 0;
    QObject::connect(&store, &WebsiteStore::currentWebsiteChanged, [&] { ++changes; });
    store.RemoveSelectedWebsites();
    // An empty name list deletes SDUrl.txt rather than leaving an empty file.
    EXPECT_FALSE(folder.exists("SDUrl.txt"));
    EXPECT_FALSE(settings().hasKey("0", "url"));
    EXPECT_EQ(store.currentIndex(), -1);
    EXPECT_EQ(store.currentWebsite().loginName, "");
    // Clearing the current website signals the change exactly once.
    EXPECT_EQ(changes, 1);
    store.storeLoginName("typed after removal"); // goes nowhere, harms nothing
    EXPECT_FALSE(settings().hasKey("0", "User"));
}

TEST_F(WebsiteStoreTest, CommitStoresNewAndUpdatedWebsites)
{
    addWebsites(2);
    WebsiteStore &store = open();
    // The explicit length of 13 keeps the NUL byte, so quotes, a line break, NUL, a high byte and
    // outer blanks all have to survive storage.
    const std::string awkward("  \"pa\r\nss\0\xff  ", 13);
    store.currentWebsite() = {"New", "http://new.example/", "newuser", awkward, true};
    // Passing false adds the website as a new entry at the end, here row 2.
    store.CommitWebsite(false);
    EXPECT_EQ(store.currentIndex(), 2);
    EXPECT_EQ(loadLines(folder.file("SDUrl.txt")), (Lines{"site0", "site1", "New"}));

    store.SelectWebsite(0);
    store.currentWebsite().siteName = "Renamed";
    // Passing true stores the edit over the selected row instead of adding one.
    store.CommitWebsite(true);

    WebsiteStore &again = open();
    EXPECT_EQ(again.names()->names(), (Lines{"Renamed", "site1", "New"}));
    again.SelectWebsite(2);
    EXPECT_EQ(again.currentWebsite().password, awkward);
    EXPECT_EQ(again.currentWebsite().loginName, "newuser");
}

TEST_F(WebsiteStoreTest, LoginPanelWritesGoToTheCurrentWebsite)
{
    addWebsites(2);
    WebsiteStore &store = open();
    store.SelectWebsite(1);
    store.storeLoginName("  spaced  ");
    store.storePassword("  keep blanks  ");
    // The login name is stored trimmed, while the password is later read back with its blanks.
    EXPECT_EQ(settings().readString("1", "User", ""), "spaced");
    WebsiteStore &again = open();
    again.SelectWebsite(1);
    EXPECT_EQ(again.currentWebsite().password, "  keep blanks  ");
}

TEST_F(WebsiteStoreTest, BlankNamesStayEntries)
{
    // The empty middle name still counts as row 1, so "third" is row 2 and matches section [2].
    folder.write("SDUrl.txt", "first\r\n\r\nthird\r\n");
    folder.write("defualt.ini", "[2]\r\nurl=third-url\r\n");
    WebsiteStore &store = open();
    ASSERT_EQ(store.count(), 3);
    store.SelectWebsite(2);
    EXPECT_EQ(store.currentWebsite().url, "third-url");
}

TEST_F(WebsiteStoreTest, UnwritableFolderFailsCleanly)
{
    addWebsites(2);
    WebsiteStore &store = open();
    store.SelectWebsite(0);
    // Renaming the folder away makes every write into it fail.
    ASSERT_TRUE(folder.hide());
    store.currentWebsite().siteName = "x";
    EXPECT_THROW(store.CommitWebsite(false), StoreError);
    // A failed commit adds no entry to the list.
    EXPECT_EQ(store.count(), 2);
    EXPECT_THROW(store.storePassword("p"), StoreError);
    // The folder is put back so the temporary directory can remove it.
    folder.unhide();
}

TEST_F(WebsiteStoreTest, LimitsAreStoredOnlyWhenSetAndReadAsNoneWhenBad)
{
    addWebsites(2);
    // Each limit is malformed in a different way: not a number, negative, and hexadecimal.
    folder.write("defualt.ini", "[0]\r\nurl=a\r\nMinWords=abc\r\nMaxTitleChars=-5\r\n"
                                "MaxBodyChars=0x10\r\n[1]\r\nurl=b\r\n");
    WebsiteStore &store = open();

    store.SelectWebsite(0);
    // "abc" and "-5" read as 0, meaning no limit, while "0x10" is accepted as 16.
    EXPECT_EQ(store.currentWebsite().limits, (SubmissionLimits{0, 0, 16}));

    store.SelectWebsite(1);
    store.currentWebsite().limits = {300, 0, 5000};
    store.CommitWebsite(true);
    EXPECT_EQ(settings().readInteger("1", "MinWords", -1), 300);
    // A limit of 0 writes no key at all.
    EXPECT_FALSE(settings().hasKey("1", "MaxTitleChars"));
    EXPECT_EQ(settings().readInteger("1", "MaxBodyChars", -1), 5000);
    // Switching away and back reloads website 1 from the settings.
    store.SelectWebsite(0);
    store.SelectWebsite(1);
    EXPECT_EQ(store.currentWebsite().limits, (SubmissionLimits{300, 0, 5000}));

    // Limits taken away leave the section as a copy without limits would have written it.
    store.currentWebsite().limits = {};
    store.CommitWebsite(true);
    for (const char *key : {"MinWords", "MaxTitleChars", "MaxBodyChars"})
        EXPECT_FALSE(settings().hasKey("1", key)) << key;
}
