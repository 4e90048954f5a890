/*
 * Tests ArticleStore against a temporary folder, with FakeSurface standing in for the title field
 * and the content editor. Each test calls open(), which builds a Workspace over the folder, loads
 * the article names and attaches the surface; calling it again builds a fresh Workspace that
 * rereads what earlier steps left on disk. Articles are either prepared as raw files and settings
 * or committed through the store. Results are then checked through the store, the surface, and the
 * files and settings directly.
 */
#include "ArticleSurface.h"
#include "StoreError.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;

namespace {

// Stands in for the title field and the content editor of the main window.
class FakeSurface : public ArticleSurface {
public:
    // title is what the title field holds, source the source page and design the design page.
    // designPageShown chooses which of the two pages saving takes.
    std::string title;
    std::string source;
    std::string design;
    bool designPageShown = false;

    std::string articleTitle() const override { return title; }
    void setArticleTitle(const std::string &t) override { title = t; }
    std::string sourceText() const override { return source; }
    // When the design page is shown, its text is copied into source before returning, so after
    // such a save both pages agree.
    std::string contentForSaving() override
    {
        if (designPageShown)
            source = design;
        return source;
    }
    // Loading fills both pages with the same HTML, so either page shows what was loaded.
    void loadContent(const std::string &html) override { source = design = html; }
};

class ArticleStoreTest : public ::testing::Test {
protected:
    // This replaces any earlier workspace, so a second call rereads the folder. Names are loaded
    // and the surface attached before the store is handed out.
    ArticleStore &open()
    {
        workspace = std::make_unique<Workspace>(folder.path());
        workspace->loadNames();
        workspace->articles().setSurface(&surface);
        return workspace->articles();
    }

    // Stores an article through the store itself, as the article editor does.
    void addArticle(ArticleStore &store, const std::string &tag)
    {
        // Every clause slot is filled from the tag. For tag "b" and i = 3 the shown name is
        // "shown-b3", which appears under the 1-based key ShowrtClauseDisplayDefault4.
        // CommitArticle(false) adds a new article: two adds leave currentIndex at 1.
        // CommitArticle(true) saves over the current one instead.
        CurrentArticle &article = store.currentArticle();
        article.name = "name-" + tag;
        for (int i = 0; i < shortClauseCount; ++i)
            article.shortClauses[i] = {"shown-" + tag + std::to_string(i), "clause-" + tag};
        for (int j = 0; j < detailClauseCount; ++j)
            article.detailClauses[j] = {"detail-" + tag, "line 1 " + tag + "\nline 2"};
        surface.title = "title-" + tag;
        surface.source = "<p>" + tag + "</p>";
        store.CommitArticle(false);
    }

    SettingsFile &settings() { return workspace->settings(); }

    TempFolder folder;
    FakeSurface surface;
    // Declared last, so it is destroyed before the surface it points to and the folder it reads.
    std::unique_ptr<Workspace> workspace;
};

} // namespace

TEST_F(ArticleStoreTest, EmptyListUsesTheScratchArticle)
{
    // The scratch article is used when the list is empty. Its content comes from htmldefault.txt
    // without the trailing CRLF; its title goes to section "defualt", key ArticleTitledefault.txt.
    folder.write("htmldefault.txt", "<b>scratch</b>\r\n");
    ArticleStore &store = open();
    store.SelectArticle(0);
    EXPECT_EQ(surface.source, "<b>scratch</b>");

    surface.title = "Scratch title";
    surface.source = "";
    store.SaveTitleAndContent();
    EXPECT_EQ(settings().readString("defualt", "ArticleTitledefault.txt", ""), "Scratch title");
    EXPECT_FALSE(folder.exists("htmldefault.txt")); // blank content has no file
}

TEST_F(ArticleStoreTest, MissingClausesLoadWithDefaultNames)
{
    // Section software<i> and file Content<i>_<j>.txt hold the clauses of the article at index i,
    // with j 1-based. So ShowClause3 fills shortClauses[2] and Content1_2.txt fills
    // detailClauses[1] of article 1, with CRLF read back as \n.
    folder.write("articles.txt", "bare\r\nfull\r\n");
    folder.write("defualt.ini",
                 "[software1]\r\nShowClause3=three\r\nDetailClauseDisplay2=Intro\r\n");
    folder.write("Content1_2.txt", "second detail\r\nwith two lines\r\n");
    ArticleStore &store = open();

    store.SelectArticle(1);
    const CurrentArticle &article = store.currentArticle();
    EXPECT_EQ(article.shortClauses[2].text, "three");
    EXPECT_EQ(article.detailClauses[1].displayName, "Intro");
    EXPECT_EQ(article.detailClauses[1].text, "second detail\nwith two lines");

    store.SelectArticle(0);
    // Article 0 has no keys and no files, so each clause gets an empty text and a default name
    // numbered from 1.
    for (int i = 0; i < shortClauseCount; ++i) {
        EXPECT_EQ(article.shortClauses[i].text, "");
        EXPECT_EQ(article.shortClauses[i].displayName, "Phrases" + std::to_string(i + 1));
    }
    for (int j = 0; j < detailClauseCount; ++j) {
        EXPECT_EQ(article.detailClauses[j].displayName, "Paragraph" + std::to_string(j + 1));
        EXPECT_EQ(article.detailClauses[j].text, "");
    }
}

TEST_F(ArticleStoreTest, CommittedArticlesReadBackWhole)
{
    ArticleStore &store = open();
    addArticle(store, "a");
    addArticle(store, "b");
    EXPECT_EQ(store.currentIndex(), 1);
    EXPECT_EQ(loadLines(folder.file("articles.txt")), (Lines{"name-a", "name-b"}));
    EXPECT_EQ(settings().readString("software1", "ShowrtClauseDisplayDefault4", ""), "shown-b3");

    // The rename commits over index 1, so the list stays two long.
    store.currentArticle().name = "renamed";
    store.CommitArticle(true);

    ArticleStore &again = open();
    EXPECT_EQ(again.names()->names(), (Lines{"name-a", "renamed"}));
    again.SelectArticle(0);
    EXPECT_EQ(surface.title, "title-a");
    EXPECT_EQ(surface.source, "<p>a</p>");
    EXPECT_EQ(again.currentArticle().shortClauses[14].displayName, "shown-a14");
    EXPECT_EQ(again.currentArticle().detailClauses[2].text, "line 1 a\nline 2");
}

// Removing index 1 must move everything of index 2 down to index 1, including keys and files that
// are absent.
TEST_F(ArticleStoreTest, RemovingTheMiddleArticleMovesTheThirdDown)
{
    ArticleStore &store = open();
    for (const char *tag : {"a", "b", "c"})
        addArticle(store, tag);
    // Make the third article differ in presence, not just in value.
    settings().deleteKey("software2", "ShowClauseDisplay1");
    folder.write("Content1_3.txt", "stale\r\n");
    removeFile(folder.file("Content2_3.txt"));

    store.SelectArticle(1);
    store.RemoveSelectedArticles();

    EXPECT_EQ(store.names()->names(), (Lines{"name-a", "name-c"}));
    EXPECT_EQ(loadLines(folder.file("articles.txt")), (Lines{"name-a", "name-c"}));
    // After removal the first article is selected and loaded into the surface.
    EXPECT_EQ(store.currentIndex(), 0);
    EXPECT_EQ(surface.title, "title-a");

    store.SelectArticle(1);
    const CurrentArticle &moved = store.currentArticle();
    EXPECT_EQ(surface.title, "title-c");
    EXPECT_EQ(surface.source, "<p>c</p>");
    EXPECT_EQ(moved.shortClauses[0].displayName, "Phrases1");
    EXPECT_EQ(moved.shortClauses[5].text, "clause-c");
    EXPECT_EQ(moved.detailClauses[0].text, "line 1 c\nline 2");
    EXPECT_EQ(moved.detailClauses[2].text, ""); // its missing file replaced the stale one
}

TEST_F(ArticleStoreTest, RemovingTheOnlyArticleLoadsTheScratchArticle)
{
    ArticleStore &store = open();
    addArticle(store, "only");
    settings().writeString("defualt", "ArticleTitledefault.txt", "scratch");
    store.RemoveSelectedArticles();
    // With no article left, the names file is deleted rather than written empty, and the scratch
    // title from settings is loaded.
    EXPECT_FALSE(folder.exists("articles.txt"));
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(surface.title, "scratch");
}

TEST_F(ArticleStoreTest, SavingTakesTheDesignPageOnlyWhenItIsShown)
{
    folder.write("articles.txt", "one\r\n");
    ArticleStore &store = open();
    store.SelectArticle(0);
    surface.source = "<p>typed source</p>";
    surface.design = "<p>from design</p>";

    surface.designPageShown = true;
    store.SaveTitleAndContent();
    // Content is saved to html<index>.txt with a CRLF after it.
    EXPECT_EQ(folder.read("html0.txt"), "<p>from design</p>\r\n");

    surface.designPageShown = false;
    // The earlier save copied the design text into source, so source is set again before testing
    // the other case.
    surface.source = "<p>typed source</p>";
    store.SaveTitleAndContent();
    EXPECT_EQ(folder.read("html0.txt"), "<p>typed source</p>\r\n");
}

TEST_F(ArticleStoreTest, DetailTextDoesNotLeakIntoTheNextArticle)
{
    ArticleStore &store = open();
    addArticle(store, "a");
    addArticle(store, "b");
    removeFile(folder.file("Content1_2.txt"));
    store.SelectArticle(0);
    EXPECT_FALSE(store.currentArticle().detailClauses[1].text.empty());
    store.SelectArticle(1);
    // Article 1's file is missing, so its text must be cleared rather than kept from article 0.
    EXPECT_EQ(store.currentArticle().detailClauses[1].text, "");
}

TEST_F(ArticleStoreTest, FailedCommitLeavesTheListAsItWas)
{
    ArticleStore &store = open();
    addArticle(store, "a");
    // ASSERT_TRUE ends the test if the folder could not be hidden. While it is hidden, the commit
    // must throw StoreError and the in-memory list must stay at one name.
    ASSERT_TRUE(folder.hide());
    store.currentArticle().name = "never stored";
    EXPECT_THROW(store.CommitArticle(false), StoreError);
    EXPECT_EQ(store.names()->names(), (Lines{"name-a"}));
    folder.unhide();
}
