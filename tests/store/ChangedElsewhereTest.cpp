// Files of the data folder replaced by another program (a file synchroniser renames a new copy
// over each) while the store holds them: no write puts an older copy back, and where both
// sides changed the same entry, both versions are kept.
#include "ArticleStore.h"
#include "Scrambler.h"
#include "StoreError.h"
#include "StubSurface.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

using namespace quorvel;

namespace {

// What a synchroniser does: the new content goes to a temporary file, renamed over the old.
void replaceByRename(const std::string &path, const std::string &content)
{
    // The temporary name sits beside the target, so the rename stays within one folder and swaps
    // the whole file in one step. Nothing is ever written into the old file in place, which is the
    // opposite of what the last test does.
    const std::string temporary = path + ".syncthing.tmp";
    std::ofstream(temporary, std::ios::binary) << content;
    // On failure, this ASSERT returns only from this helper, not from the calling test. A result
    // of 0 from std::rename means the new file now stands under the old name.
    ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
}

// The settings file as another program changes it: read, changed, renamed over.
template <typename Change> void changeSettingsElsewhere(const TempFolder &folder, Change change)
{
    // A second SettingsFile on a private copy stands for the other program. It edits its own copy,
    // and that copy is then renamed over defualt.ini, so the store's open SettingsFile finds a
    // replaced file rather than a write of its own.
    const std::string copy = folder.file("elsewhere.ini");
    writeFileAtomically(copy, folder.read("defualt.ini"));
    {
        SettingsFile other(copy);
        SettingsFile::Batch batch(other);
        change(other);
        batch.commit();
    }
    // The renamed-in content is the committed copy. The copy is then removed so the data folder
    // holds only the store's own files.
    replaceByRename(folder.file("defualt.ini"), folder.read("elsewhere.ini"));
    removeFile(copy);
}

class ChangedElsewhereTest : public ::testing::Test {
protected:
    // Seeds three websites (sections "0" to "2" with url, User and a scrambled JMPassword) and
    // three articles (titles in "defualt", clause sections "software0" to "software2", and the
    // html files), plus both name lists as CRLF lines. Both lists start at indices 0 to 2, so an
    // entry added elsewhere lands at index 3.
    void SetUp() override
    {
        SettingsFile ini(folder.file("defualt.ini"));
        SettingsFile::Batch batch(ini);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            ini.writeString(n, "url", "http://site" + n + ".example/");
            ini.writeString(n, "User", "user" + n);
            // Passwords are stored scrambled, so the tests compare them through UnscrambleText.
            ini.writeString(n, "JMPassword", ScrambleText("pass" + n));
            ini.writeString("defualt", "ArticleTitle" + n + ".txt", "title" + n);
            ini.writeString("software" + n, "ShowClause1", "clause" + n);
            folder.write("html" + n + ".txt", "<p>body" + n + "</p>\r\n");
        }
        ini.writeInteger("defualt", "SiteInd", 0);
        batch.commit();
        folder.write("SDUrl.txt", "site0\r\nsite1\r\nsite2\r\n");
        folder.write("articles.txt", "article0\r\narticle1\r\narticle2\r\n");
    }

    Workspace &open()
    {
        workspace = std::make_unique<Workspace>(folder.path());
        workspace->articles().setSurface(&surface);
        workspace->loadNames();
        // Website 1 and article 1 are the selected entries, so each both-sides conflict below is
        // about entry 1.
        workspace->websites().SelectWebsite(1);
        workspace->articles().SelectArticle(1);
        return *workspace;
    }

    // Members are destroyed in reverse order: workspace goes first, before the surface it holds a
    // pointer to and before the folder it reads.
    TempFolder folder;
    StubSurface surface;
    std::unique_ptr<Workspace> workspace;
};

} // namespace

// Elsewhere changes the url of site 1, adds section 3, deletes the password of site 2 and sets
// SiteInd to 7. Here, User of site 1 and SiteInd change, and section 0 is emptied. The file must
// then be a key-by-key merge of both sides.
TEST_F(ChangedElsewhereTest, AWriteStartsFromTheFileOnDiskAndKeepsWhatTheOtherProgramChanged)
{
    Workspace &ws = open();
    changeSettingsElsewhere(folder, [](SettingsFile &other) {
        other.writeString("1", "url", "http://moved.example/");
        other.writeString("3", "User", "new website");
        other.deleteKey("2", "JMPassword");
        other.writeInteger("defualt", "SiteInd", 7);
    });
    // The rename is noticed before any write is made here.
    EXPECT_TRUE(ws.settings().changedOnDisk());

    // Written here: a key of the same section, a key both changed, a section emptied here.
    SettingsFile::Batch batch(ws.settings());
    ws.settings().writeString("1", "User", "typed here");
    ws.settings().writeInteger("defualt", "SiteInd", 2);
    ws.settings().setSectionLines("0", {});
    batch.commit();

    SettingsFile onDisk(folder.file("defualt.ini"));
    EXPECT_EQ(onDisk.readString("1", "url", ""), "http://moved.example/");
    EXPECT_EQ(onDisk.readString("1", "User", ""), "typed here");
    EXPECT_EQ(onDisk.readString("3", "User", ""), "new website");
    EXPECT_FALSE(onDisk.hasKey("2", "JMPassword"));
    EXPECT_EQ(onDisk.readInteger("defualt", "SiteInd", 0), 2); // both changed it: this copy's
    EXPECT_TRUE(onDisk.keyNames("0").empty());
    EXPECT_EQ(folder.read("defualt.ini").find("[0]"), std::string::npos);
    // Memory holds what was written, and the program's own write is no change from elsewhere.
    EXPECT_EQ(ws.settings().readString("3", "User", ""), "new website");
    // The commit just made is the program's own write, so it must not count as a change from
    // elsewhere.
    EXPECT_FALSE(ws.changedOnDisk());
}

// Both sides change User of site 1 to different values. The typed name stays on entry 1, and the
// other side's whole section is kept as a new entry named "site1 (changed elsewhere)".
TEST_F(ChangedElsewhereTest, ALoginNameChangedOnBothSidesKeepsTheTypedOneAndTheOtherBeside)
{
    Workspace &ws = open();
    std::vector<std::string> kept;
    QObject::connect(&ws.websites(), &WebsiteStore::keptOtherVersion,
                     [&](const std::string &name) { kept.push_back(name); });
    replaceByRename(folder.file("SDUrl.txt"), "site0\r\nsite1\r\nsite2\r\nsite3\r\n");
    changeSettingsElsewhere(folder, [](SettingsFile &other) {
        other.writeString("1", "User", "their name");
        other.writeString("1", "url", "http://theirs.example/");
        other.writeString("3", "User", "user3");
    });

    ws.websites().storeLoginName("  my name ");

    EXPECT_EQ(kept, std::vector<std::string>{"site1 (changed elsewhere)"});
    EXPECT_EQ(folder.read("SDUrl.txt"),
              "site0\r\nsite1\r\nsite2\r\nsite3\r\nsite1 (changed elsewhere)\r\n");
    SettingsFile onDisk(folder.file("defualt.ini"));
    EXPECT_EQ(onDisk.readString("1", "User", ""), "my name");
    EXPECT_EQ(onDisk.readString("1", "url", ""), "http://theirs.example/");
    // The lists held four names once site3 arrived, so the copy becomes the fifth entry, index 4.
    // It carries their url and the untouched password pass1.
    EXPECT_EQ(onDisk.readString("4", "User", ""), "their name");
    EXPECT_EQ(onDisk.readString("4", "url", ""), "http://theirs.example/");
    EXPECT_EQ(UnscrambleText(onDisk.readString("4", "JMPassword", "")), "pass1");
    EXPECT_EQ(onDisk.readString("3", "User", ""), "user3");

    // Loaded again, the shown website stays shown with the typed name.
    ws.reloadFromDisk();
    // Five entries: site0 to site3 plus the copy. The shown website keeps index 1.
    EXPECT_EQ(ws.websites().count(), 5);
    EXPECT_EQ(ws.websites().shownIndex(), 1);
    EXPECT_EQ(ws.websites().currentWebsite().loginName, "my name");
    EXPECT_FALSE(ws.changedOnDisk());
}

// The login name is changed to the same value on both sides, which is no conflict. The password is
// changed to different values on both sides, which is a conflict.
TEST_F(ChangedElsewhereTest, AValueChangedOnOneSideOnlyOrToTheSameValueKeepsNoCopy)
{
    Workspace &ws = open();
    std::vector<std::string> kept;
    QObject::connect(&ws.websites(), &WebsiteStore::keptOtherVersion,
                     [&](const std::string &name) { kept.push_back(name); });
    changeSettingsElsewhere(folder, [](SettingsFile &other) {
        other.writeString("1", "User", "same name");
        other.writeString("1", "JMPassword", ScrambleText("their password"));
    });
    ws.websites().storeLoginName("same name");
    ws.websites().storePassword("my password");
    // Exactly one copy is made, for the password. SDUrl.txt grows from 3 to 4 names, and the copy
    // at index 3 holds their password.
    EXPECT_EQ(kept, std::vector<std::string>{"site1 (changed elsewhere)"});
    EXPECT_EQ(loadLines(folder.file("SDUrl.txt")).size(), 4u);
    SettingsFile onDisk(folder.file("defualt.ini"));
    EXPECT_EQ(UnscrambleText(onDisk.readString("1", "JMPassword", "")), "my password");
    EXPECT_EQ(UnscrambleText(onDisk.readString("3", "JMPassword", "")), "their password");

    // The other program changes the website again; this side changes nothing of it.
    changeSettingsElsewhere(folder,
                            [](SettingsFile &other) { other.writeString("1", "User", "x"); });
    // Here, too, only the other program changed the stored name, and this side writes the same
    // value, so SDUrl.txt stays at 4 names.
    ws.websites().storeLoginName("x");
    EXPECT_EQ(loadLines(folder.file("SDUrl.txt")).size(), 4u);
}

// Both name lists are replaced before any command runs. Each list command must throw
// ChangedElsewhere and leave every file byte for byte as it was.
TEST_F(ChangedElsewhereTest, ListCommandsRefuseToWriteOverNamesChangedElsewhere)
{
    Workspace &ws = open();
    replaceByRename(folder.file("SDUrl.txt"), "site0\r\nsite1\r\nsite2\r\nsite3\r\n");
    replaceByRename(folder.file("articles.txt"), "article0\r\n");
    const std::string settingsBefore = folder.read("defualt.ini");

    // This change lives only in memory until CommitWebsite tries to write it.
    ws.websites().currentWebsite().siteName = "added here";
    EXPECT_THROW(ws.websites().CommitWebsite(false), ChangedElsewhere);
    ws.websites().selection()->selectOnly(0);
    EXPECT_THROW(ws.websites().RemoveSelectedWebsites(), ChangedElsewhere);
    EXPECT_THROW(ws.articles().RemoveSelectedArticles(), ChangedElsewhere);
    EXPECT_EQ(folder.read("SDUrl.txt"), "site0\r\nsite1\r\nsite2\r\nsite3\r\n");
    EXPECT_EQ(folder.read("articles.txt"), "article0\r\n");
    EXPECT_EQ(folder.read("defualt.ini"), settingsBefore);
    // html2.txt is still present, so the refused article removal removed no body file.
    EXPECT_TRUE(folder.exists("html2.txt"));
}

// A name already in a list whose settings have not yet arrived is reported by name. Once its
// section appears, it is no longer reported.
TEST_F(ChangedElsewhereTest, AChangeStillArrivingIsToldUntilItsSectionIsThere)
{
    Workspace &ws = open();
    EXPECT_FALSE(ws.changedOnDisk());
    EXPECT_FALSE(ws.entryStillArriving());

    replaceByRename(folder.file("SDUrl.txt"), "site0\r\nsite1\r\nsite2\r\nsite3\r\n");
    EXPECT_TRUE(ws.changedOnDisk());
    EXPECT_EQ(ws.entryStillArriving(), "site3");
    changeSettingsElsewhere(folder,
                            [](SettingsFile &other) { other.writeString("3", "User", "u"); });
    EXPECT_FALSE(ws.entryStillArriving());

    replaceByRename(folder.file("articles.txt"), "article0\r\narticle1\r\narticle2\r\nnew\r\n");
    // "new" is at index 3 in articles.txt, and no settings were written for article 3.
    EXPECT_EQ(ws.entryStillArriving(), "new");
}

TEST_F(ChangedElsewhereTest, LoadingAgainKeepsTheSelectedEntriesByName)
{
    Workspace &ws = open();
    replaceByRename(folder.file("SDUrl.txt"), "first\r\nsite0\r\nsite1\r\nsite2\r\n");
    changeSettingsElsewhere(folder, [](SettingsFile &other) {
        // Sections are moved from the highest down (2 to 3, 1 to 2, 0 to 1), so no section is
        // written over before it has been moved.
        for (int i = 3; i > 0; --i)
            other.moveSection(std::to_string(i - 1), std::to_string(i));
        other.writeString("0", "User", "first user");
        other.writeString("2", "User", "renamed user1");
    });
    replaceByRename(folder.file("articles.txt"), "article1\r\narticle2\r\n");
    replaceByRename(folder.file("html1.txt"), "<p>new body</p>\r\n");
    int shownChanges = 0;
    QObject::connect(&ws.websites(), &WebsiteStore::currentWebsiteChanged, [&] { ++shownChanges; });
    int opened = 0;
    QObject::connect(&ws.websites(), &WebsiteStore::openRequested, [&] { ++opened; });

    ws.reloadFromDisk();
    // The selected website is found again by its name, "site1", which now sits at index 2.
    EXPECT_EQ(ws.websites().currentIndex(), 2);
    EXPECT_EQ(ws.websites().currentWebsite().siteName, "site1");
    EXPECT_EQ(ws.websites().currentWebsite().loginName, "renamed user1");
    // Reloading emits exactly one currentWebsiteChanged and no openRequested.
    EXPECT_EQ(shownChanges, 1);
    EXPECT_EQ(opened, 0); // the page the user is on stays
    // article0 is gone, so the selected "article1" is now at index 0.
    EXPECT_EQ(ws.articles().currentIndex(), 0);
    // The article file of its new position (html0.txt, unchanged) is the one shown.
    EXPECT_EQ(surface.source, "<p>body0</p>");
    EXPECT_FALSE(ws.changedOnDisk());
}

// The body and title of article 1 change on both sides. The typed ones stay on article 1, and the
// other side's version becomes article 3, with its clause section copied into "software3".
TEST_F(ChangedElsewhereTest, AnArticleChangedOnBothSidesKeepsTheTypedOneAndTheOtherBeside)
{
    Workspace &ws = open();
    std::vector<std::string> kept;
    QObject::connect(&ws.articles(), &ArticleStore::keptOtherVersion,
                     [&](const std::string &name) { kept.push_back(name); });
    replaceByRename(folder.file("html1.txt"), "<p>their body</p>\r\n");
    changeSettingsElsewhere(folder, [](SettingsFile &other) {
        other.writeString("defualt", "ArticleTitle1.txt", "their title");
    });
    surface.title = "my title";
    surface.source = "<p>my body</p>";

    ws.articles().SaveTitleAndContent();

    EXPECT_EQ(kept, std::vector<std::string>{"article1 (changed elsewhere)"});
    EXPECT_EQ(folder.read("articles.txt"),
              "article0\r\narticle1\r\narticle2\r\narticle1 (changed elsewhere)\r\n");
    SettingsFile onDisk(folder.file("defualt.ini"));
    EXPECT_EQ(onDisk.readString("defualt", "ArticleTitle1.txt", ""), "my title");
    // The body written from the surface gains a trailing CRLF: "<p>my body</p>" becomes "<p>my
    // body</p>\r\n".
    EXPECT_EQ(folder.read("html1.txt"), "<p>my body</p>\r\n");
    EXPECT_EQ(onDisk.readString("defualt", "ArticleTitle3.txt", ""), "their title");
    EXPECT_EQ(folder.read("html3.txt"), "<p>their body</p>\r\n");
    EXPECT_EQ(onDisk.readString("software3", "ShowClause1", ""), "clause1");

    // Saved again with nothing changed elsewhere since: no further copy.
    ws.articles().SaveTitleAndContent();
    // The second save finds no change from elsewhere since the first, so kept stays at one name.
    EXPECT_EQ(kept.size(), 1u);
}

// A save point knows from the files' stamps that nobody changed them; a change written into a
// file in place, of the same length, is still seen on the next save.
TEST_F(ChangedElsewhereTest, AChangeWrittenInPlaceAfterASaveIsStillSeen)
{
    Workspace &ws = open();
    std::vector<std::string> kept;
    QObject::connect(&ws.articles(), &ArticleStore::keptOtherVersion,
                     [&](const std::string &name) { kept.push_back(name); });
    surface.title = "my title";
    surface.source = "<p>my body</p>";
    ws.articles().SaveTitleAndContent();
    ws.articles().SaveTitleAndContent();
    // Two saves in a row with no outside change make no copy. ASSERT stops the test here if one
    // was made.
    ASSERT_TRUE(kept.empty());

    // in|out opens the file without truncating it. "<p>MY BODY</p>" is 14 bytes, as long as "<p>my
    // body</p>", so only the first 14 bytes change, the size stays the same and the CRLF remains.
    std::fstream(folder.file("html1.txt"), std::ios::in | std::ios::out | std::ios::binary)
        << "<p>MY BODY</p>";
    surface.source = "<p>my body, longer</p>";
    ws.articles().SaveTitleAndContent();
    EXPECT_EQ(kept, std::vector<std::string>{"article1 (changed elsewhere)"});
    EXPECT_EQ(folder.read("html1.txt"), "<p>my body, longer</p>\r\n");
    // The other side's bytes become article 3, with the CRLF that survived the in-place write.
    EXPECT_EQ(folder.read("html3.txt"), "<p>MY BODY</p>\r\n");

    std::string settings = folder.read("defualt.ini");
    const size_t title = settings.find("my title");
    ASSERT_NE(title, std::string::npos);
    // The title is overwritten at the offset found above, with the same 8 bytes in length, so the
    // settings file keeps its size.
    std::fstream(folder.file("defualt.ini"), std::ios::in | std::ios::out | std::ios::binary)
            .seekp(static_cast<std::streamoff>(title))
        << "MY TITLE";
    EXPECT_TRUE(ws.settings().changedOnDisk());
}
