// Undoing a removal: the removed websites or article come back with every stored byte.
#include "Scrambler.h"
#include "StubSurface.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace quorvel;

namespace {

// Everything the data folder holds: each file's bytes, and each settings value under
// "section/key" (so that the order of lines in the settings file does not matter).
std::map<std::string, std::string> folderPicture(const TempFolder &folder)
{
    std::map<std::string, std::string> picture;
    // Only plain files are listed, so subfolders are left out; the settings file is skipped here
    // and taken key by key below.
    const QStringList files = QDir(QString::fromStdString(folder.path())).entryList(QDir::Files);
    for (const QString &name : files) {
        if (name != "defualt.ini")
            picture["file " + name.toStdString()] = folder.read(name.toStdString());
    }
    // section is empty until the first header, so a key above any header is filed as "/key".
    std::string section;
    for (const std::string &line : loadLines(folder.file("defualt.ini"))) {
        // Section and key are lowercased, so spellings differing only in case compare equal; the
        // header keeps its brackets, so key User in section 2 becomes "[2]/user".
        if (line.starts_with("[")) {
            section = QString::fromStdString(line).toLower().toStdString();
        } else if (auto equals = line.find('='); equals != std::string::npos) {
            std::string key =
                QString::fromStdString(line.substr(0, equals)).toLower().toStdString();
            // The value is everything after the first '=', so a later '=' stays in it; lines
            // without '=' are skipped, and a repeated section/key pair keeps the last value seen.
            picture[section + "/" + key] = line.substr(equals + 1);
        }
    }
    return picture;
}

class RemovalUndoTest : public ::testing::Test {
protected:
    // Builds a fresh workspace over folder, loads the names list and gives the article store the
    // stub surface; returns the workspace so a test can go straight to its stores.
    Workspace &open()
    {
        workspace = std::make_unique<Workspace>(folder.path());
        workspace->loadNames();
        workspace->articles().setSurface(&surface);
        return *workspace;
    }

    TempFolder folder;
    StubSurface surface;
    std::unique_ptr<Workspace> workspace;
};

} // namespace

// Websites 1 and 3 are removed together and restored, and the whole folder picture is compared, so
// any key lost, added or altered in any section fails the test.
TEST_F(RemovalUndoTest, RemovedWebsitesComeBackWithAllTheirKeys)
{
    // Five websites whose data differ in presence as well as value: a legacy plain password,
    // a missing login name, a value longer than a read returns, and bytes that need escaping.
    {
        SettingsFile ini(folder.file("defualt.ini"));
        SettingsFile::Batch batch(ini);
        for (int i = 0; i < 5; ++i) {
            std::string n = std::to_string(i);
            ini.writeString(n, "url", "http://site" + n + ".example/");
            if (i != 1)
                ini.writeString(n, "User", "user" + n);
            ini.writeString(n, "JMPassword", ScrambleText("pass\r\n " + n));
        }
        // Site 3 has a plain Password key and no scrambled JMPassword, so the undo must bring back
        // whichever key a website had.
        ini.deleteKey("3", "JMPassword");
        ini.writeString("3", "Password", "legacy plain");
        ini.writeString("1", "url", std::string(3000, 'u'));
        // Limits are set on sites 3 and 4 only, so after renumbering each remaining site must
        // carry exactly its own.
        ini.writeInteger("3", "MinWords", 300);
        ini.writeInteger("4", "MaxTitleChars", 80);
        batch.commit();
        SaveListToFile({"site0", "site1", "site2", "site3", "site4"}, folder.file("SDUrl.txt"));
    }
    auto before = folderPicture(folder);
    WebsiteStore &store = open().websites();

    store.SelectWebsite(1);
    // Adds index 3 to a selection already holding 1, so both are captured by
    // storedSelectedWebsites and removed together.
    store.selection()->select(store.names()->index(3), QItemSelectionModel::Select);
    std::vector<StoredWebsite> removed = store.storedSelectedWebsites();
    ASSERT_EQ(removed.size(), 2u);
    store.RemoveSelectedWebsites();
    ASSERT_EQ(store.names()->names(), (Lines{"site0", "site2", "site4"}));
    // The limits moved with their website, and none came along with another.
    store.SelectWebsite(2);
    // After removal site4 sits at index 2 with 80 in the second limit field, and site2 at index 1
    // has none, not site3's 300.
    EXPECT_EQ(store.currentWebsite().limits, (SubmissionLimits{0, 80, 0}));
    store.SelectWebsite(1);
    EXPECT_EQ(store.currentWebsite().limits, SubmissionLimits{});
    // A change to a website that stayed is kept by the undo.
    store.storeLoginName("changed2");
    before["[2]/user"] = "changed2";

    store.restoreWebsites(removed);

    EXPECT_EQ(store.names()->names(), (Lines{"site0", "site1", "site2", "site3", "site4"}));
    EXPECT_EQ(folderPicture(folder), before);
    // The restore selects index 1 again, site1, which had no User key, so its login name is empty
    // and its password unscrambles with the CR LF intact.
    EXPECT_EQ(store.currentIndex(), 1);
    EXPECT_EQ(store.currentWebsite().loginName, "");
    EXPECT_EQ(store.currentWebsite().password, "pass\r\n 1");
}

TEST_F(RemovalUndoTest, WebsitesThatNoLongerFitAreRefused)
{
    SaveListToFile({"a", "b"}, folder.file("SDUrl.txt"));
    WebsiteStore &store = open().websites();
    // Index 5 is past the end of a two-name list and -1 is before its start; each restore must
    // leave both the list in memory and SDUrl.txt unchanged.
    StoredWebsite beyond{5, "x", {"url=https://x.example/"}};
    StoredWebsite negative{-1, "y", {}};
    for (const StoredWebsite &website : {beyond, negative}) {
        store.restoreWebsites({website});
        EXPECT_EQ(store.names()->names(), (Lines{"a", "b"}));
        EXPECT_EQ(loadLines(folder.file("SDUrl.txt")), (Lines{"a", "b"}));
    }
}

TEST_F(RemovalUndoTest, RemovedArticleComesBackWithAllItsFilesAndKeys)
{
    struct Case {
        const char *name;
        int articles;
        int removed;
    };
    // Each case removes one of its articles, restores it and compares the whole folder picture,
    // covering the middle, the first, the last and a single article.
    for (Case c :
         {Case{"middle", 3, 1}, Case{"first", 3, 0}, Case{"last", 3, 2}, Case{"only", 1, 0}}) {
        SCOPED_TRACE(c.name);
        // This local folder hides the fixture's one, so every case writes into its own empty
        // folder.
        TempFolder folder; // each case starts from an empty folder
        Workspace workspace(folder.path());
        workspace.articles().setSurface(&surface);
        ArticleStore &store = workspace.articles();
        for (int a = 0; a < c.articles; ++a) {
            std::string tag = std::to_string(a);
            CurrentArticle &article = store.currentArticle();
            article.name = "article " + tag;
            // Clause text carries the article number, so a restore into the wrong slot would
            // change the picture.
            for (int i = 0; i < shortClauseCount; ++i)
                article.shortClauses[i] = {"shown " + tag,
                                           "clause " + tag + "." + std::to_string(i)};
            for (int j = 0; j < detailClauseCount; ++j)
                article.detailClauses[j] = {"detail " + tag, "line 1 " + tag + "\nline 2"};
            // The stub surface holds the title and body committed with the article; after the
            // restore its title must again be that of the removed article.
            surface.title = "title " + tag;
            surface.source = "<p>body " + tag + "</p>";
            store.CommitArticle(false);
        }
        // Gaps that must stay gaps: a missing detail file and a missing clause key.
        removeFile(folder.file("Content" + std::to_string(c.removed) + "_2.txt"));
        workspace.settings().deleteKey("software" + std::to_string(c.removed),
                                       "ShowClauseDisplay4");
        // An extra key in section defualt is part of the picture too, and must come through
        // removal and restore unchanged.
        workspace.settings().writeString("defualt", "ArticleTitledefault.txt", "scratch");
        auto before = folderPicture(folder);

        store.SelectArticle(c.removed);
        std::optional<StoredArticle> removed = store.storedSelectedArticle();
        ASSERT_TRUE(removed);
        store.RemoveSelectedArticles();
        ASSERT_EQ(store.count(), c.articles - 1);
        // The removal must change the folder, or the equality after restoring would prove nothing.
        ASSERT_NE(folderPicture(folder), before);

        store.restoreArticle(*removed);

        EXPECT_EQ(folderPicture(folder), before);
        EXPECT_EQ(store.currentIndex(), c.removed);
        EXPECT_EQ(surface.title, "title " + std::to_string(c.removed));
        // The deleted key and the removed file come back as a default display name and an empty
        // detail text, not as the text written for this article.
        EXPECT_EQ(store.currentArticle().shortClauses[3].displayName, "Phrases4");
        EXPECT_EQ(store.currentArticle().detailClauses[1].text, "");
    }
}
