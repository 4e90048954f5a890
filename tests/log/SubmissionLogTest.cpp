// The submission log: records follow their article and website wherever the lists move them.
#include "SubmissionLog.h"
#include "FlatFolderCopy.h"
#include "StubSurface.h"
#include "SubmissionCsv.h"
#include "SubmissionOverview.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace quorvel;

namespace {

// A fixed time that includes seconds, so records read back from the file must match it exactly.
const QDateTime someTime(QDate(2026, 3, 14), QTime(9, 26, 53));

// A record that names its website and article, so a test sees where each one ended up.
Submission recordOf(const std::string &website, const std::string &article)
{
    // The page address carries both names. A record that lands at the wrong website or article
    // then compares unequal to recordOf of the names found there.
    return {someTime, "https://" + website + ".example/submit?a=" + article,
            SubmissionState::Pasted, "", ""};
}

class SubmissionLogTest : public ::testing::Test {
protected:
    // Three websites and three articles, every pair with a record except site1 x art2.
    void SetUp() override
    {
        // The lists are written before open(), so the workspace loads these names.
        SaveListToFile({"site0", "site1", "site2"}, folder.file("SDUrl.txt"));
        SaveListToFile({"art0", "art1", "art2"}, folder.file("articles.txt"));
        open();
        // Eight records are set. site1 × art2 stays empty, so tests can also check that a missing
        // record keeps its place.
        for (int w = 0; w < 3; ++w)
            for (int a = 0; a < 3; ++a)
                if (!(w == 1 && a == 2))
                    log->setRecord(w, a, recordOf(websites[w], articles[a]));
    }

    // The log is dropped first because it was built on the settings of the workspace that is about
    // to be replaced. Each call reads names and records back from the folder's files.
    void open()
    {
        log.reset();
        workspace = std::make_unique<Workspace>(folder.path());
        workspace->loadNames();
        workspace->articles().setSurface(&surface);
        log = std::make_unique<SubmissionLog>(workspace->settings(), folder.path());
    }

    // Every record of the log under the names of its website and article.
    std::map<std::pair<std::string, std::string>, Submission> byName()
    {
        std::map<std::pair<std::string, std::string>, Submission> records;
        // Names come from the current lists. After a removal or restore, each record is keyed by
        // whatever names now sit at its positions.
        const Lines websiteNames = workspace->websites().names()->names();
        const Lines articleNames = workspace->articles().names()->names();
        for (int w = 0; w < int(websiteNames.size()); ++w)
            for (int a = 0; a < int(articleNames.size()); ++a)
                if (auto record = log->record(w, a))
                    records[{websiteNames[w], articleNames[a]}] = *record;
        return records;
    }

    // What byName() must hold for the given lists.
    std::map<std::pair<std::string, std::string>, Submission> expected(const Lines &ws,
                                                                       const Lines &as)
    {
        std::map<std::pair<std::string, std::string>, Submission> records;
        for (const std::string &w : ws)
            for (const std::string &a : as)
                if (!(w == "site1" && a == "art2"))
                    records[{w, a}] = recordOf(w, a);
        return records;
    }

    TempFolder folder;
    StubSurface surface;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<SubmissionLog> log;
    const Lines websites{"site0", "site1", "site2"};
    const Lines articles{"art0", "art1", "art2"};
};

} // namespace

TEST_F(SubmissionLogTest, RecordsRoundTripThroughTheSettingsFile)
{
    Submission published{someTime, "https://a.example/new", SubmissionState::Published,
                         "https://a.example/articles/42", ""};
    // The reason holds a comma, a tab, a backslash, quotes and CR LF. All of them must survive the
    // tab-separated stored form.
    Submission rejected{someTime, "https://a.example/new", SubmissionState::Rejected, "",
                        "too short,\tneeds \\ \"more\"\r\nwords"};
    log->setRecord(0, 1, published);
    log->setRecord(2, 0, rejected);
    open(); // read back from the file
    EXPECT_EQ(log->record(0, 1), published);
    EXPECT_EQ(log->record(2, 0), rejected);
    // This pair was never set in SetUp and stays empty.
    EXPECT_EQ(log->record(1, 2), std::nullopt);
    // After the removal and a reopen, only the removed record is gone; the other one is still read
    // back.
    log->removeRecord(0, 1);
    open();
    EXPECT_EQ(log->record(0, 1), std::nullopt);
    EXPECT_EQ(log->record(2, 0), rejected);
}

TEST_F(SubmissionLogTest, DamagedRecordReadsAsNoRecord)
{
    // Each input must give nullopt rather than a half-filled record: empty text, text with no
    // separators, an unknown state name, and a date that does not parse.
    for (const char *stored :
         {"", "garbage", "2026-01-01T00:00:00Z\tx\tlost\t\t", "not a date\tx\tpasted\t\t"}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(decodeSubmission(stored), std::nullopt);
    }
}

TEST_F(SubmissionLogTest, RecordsFollowTheirWebsiteAcrossRemovalAndUndo)
{
    WebsiteStore &store = workspace->websites();
    store.SelectWebsite(0);
    // The stored copy is taken before removal; restoring it later must bring back the website's
    // records as well.
    std::vector<StoredWebsite> removed = store.storedSelectedWebsites();
    store.RemoveSelectedWebsites();
    // With site0 gone, the records of site1 and site2 move down one position together with their
    // websites.
    EXPECT_EQ(byName(), expected({"site1", "site2"}, articles));
    // Reopening proves the shifted positions were written to the file and not only held in memory.
    open();
    EXPECT_EQ(byName(), expected({"site1", "site2"}, articles));

    workspace->websites().restoreWebsites(removed);
    EXPECT_EQ(byName(), expected(websites, articles));
}

TEST_F(SubmissionLogTest, RecordsFollowTheirArticleAcrossRemovalAndUndo)
{
    // The fixture is not reset between rounds. Each round starts from the state restored by the
    // round before, so undo must leave the log exactly as SetUp made it.
    for (int removedPosition : {0, 1, 2}) {
        SCOPED_TRACE(removedPosition);
        ArticleStore &store = workspace->articles();
        store.SelectArticle(removedPosition);
        std::optional<StoredArticle> removed = store.storedSelectedArticle();
        ASSERT_TRUE(removed);
        store.RemoveSelectedArticles();
        Lines remaining = articles;
        remaining.erase(remaining.begin() + removedPosition);
        // After the removal, the articles behind the removed position have moved down one, and
        // their records must move with them.
        EXPECT_EQ(byName(), expected(websites, remaining));
        // The last position holds no stale record of the article that moved down from it.
        for (int w = 0; w < 3; ++w)
            EXPECT_EQ(log->record(w, 2), std::nullopt);
        // Both the removal and the restore are checked again after a reopen, so the shifted
        // records must be in the file.
        open();
        EXPECT_EQ(byName(), expected(websites, remaining));

        workspace->articles().restoreArticle(*removed);
        EXPECT_EQ(byName(), expected(websites, articles));
        open();
        EXPECT_EQ(byName(), expected(websites, articles));
    }
}

TEST_F(SubmissionLogTest, RecordsMoveWithExportAndImport)
{
    TempFolder exported;
    TempFolder other;
    // The folder's top-level files are copied to `exported`, then imported into `other`, which
    // already holds a different website list.
    copyTopLevelFiles(QString::fromStdString(folder.path()),
                      QString::fromStdString(exported.path()));
    SaveListToFile({"other"}, other.file("SDUrl.txt"));
    importTopLevelFiles(QString::fromStdString(exported.path()),
                        QString::fromStdString(other.path()), {});
    Workspace imported(other.path());
    imported.loadNames();
    SubmissionLog importedLog(imported.settings(), other.path());
    // Imported records keep their positions: site2 × art1 is found at (2, 1), and the empty site1
    // × art2 pair stays empty.
    EXPECT_EQ(importedLog.record(2, 1), recordOf("site2", "art1"));
    EXPECT_EQ(importedLog.record(1, 2), std::nullopt);
}

TEST(SubmissionLogWithoutRecords, FolderOfAnOlderCopyOpensAndKeepsWorking)
{
    TempFolder folder;
    // A settings file holding sections but no log entries, with CR LF line ends.
    const std::string ini = "[defualt]\r\nSiteInd=0\r\n[0]\r\nurl=https://old.example/\r\n"
                            "User=me\r\n[software0]\r\nShowClause1=kept\r\n";
    folder.write("defualt.ini", ini);
    SaveListToFile({"old site"}, folder.file("SDUrl.txt"));
    SaveListToFile({"old article"}, folder.file("articles.txt"));
    Workspace workspace(folder.path());
    workspace.loadNames();
    SubmissionLog log(workspace.settings(), folder.path());
    EXPECT_EQ(log.record(0, 0), std::nullopt);
    // Merely reading a log that has no records must leave the file byte for byte as it was.
    EXPECT_EQ(folder.read("defualt.ini"), ini); // reading the log changed nothing
    workspace.websites().SelectWebsite(0);
    EXPECT_EQ(workspace.websites().currentWebsite().url, "https://old.example/");

    // The first record written into this file must keep the keys already there; the reopened
    // workspace still reads the login name.
    log.recordPaste(0, 0, "https://old.example/submit", someTime);
    Workspace reopened(folder.path());
    reopened.loadNames();
    reopened.websites().SelectWebsite(0);
    EXPECT_EQ(reopened.websites().currentWebsite().loginName, "me");
    EXPECT_EQ(
        SubmissionLog(reopened.settings(), folder.path()).record(0, 0),
        (Submission{someTime, "https://old.example/submit", SubmissionState::Pasted, "", ""}));
}

// Pasting again is a new try after a rejection, but never undoes what the user recorded.
TEST_F(SubmissionLogTest, PasteReplacesOnlyPastedAndRejectedRecords)
{
    const QDateTime later = someTime.addDays(3);
    // Each case is the state before the paste and whether the paste replaces it.
    const std::vector<std::pair<SubmissionState, bool>> cases{
        {SubmissionState::Pasted, true},
        {SubmissionState::Rejected, true},
        {SubmissionState::Submitted, false},
        {SubmissionState::Published, false},
    };
    for (const auto &[earlier, replaced] : cases) {
        SCOPED_TRACE(submissionStateName(earlier));
        const Submission before{someTime, "https://a.example/new", earlier,
                                "https://a.example/art/1", "a reason"};
        log->setRecord(0, 0, before);
        EXPECT_EQ(log->recordPaste(0, 0, "https://a.example/again", later), replaced);
        // Reopening before the check compares what the file holds, not what memory holds.
        open();
        const Submission pasted{later, "https://a.example/again", SubmissionState::Pasted, "", ""};
        // A replaced record loses the earlier published address and reason. A kept record is
        // unchanged.
        EXPECT_EQ(log->record(0, 0), replaced ? pasted : before);
    }
}

// A submitted form makes the record "submitted" with where the form went; what the user marked
// published stays, a rejected one is a new try.
TEST_F(SubmissionLogTest, SubmitRecordsWhereTheFormWentUnlessPublished)
{
    const QDateTime later = someTime.addDays(3);
    // The sixth field is the address the form was sent to.
    const Submission submitted{later, "https://a.example/form", SubmissionState::Submitted, "",
                               "",    "https://a.example/post"};
    struct Case {
        std::optional<SubmissionState> earlier;
        bool written;
    };
    // nullopt stands for "no record before the submit".
    const std::vector<Case> cases{{std::nullopt, true},
                                  {SubmissionState::Pasted, true},
                                  {SubmissionState::Submitted, true},
                                  {SubmissionState::Rejected, true},
                                  {SubmissionState::Published, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.earlier ? submissionStateName(*c.earlier) : "no record");
        // The record is cleared each round, so the no-record case starts empty and no case sees a
        // record left by the one before.
        log->removeRecord(0, 0);
        const Submission before{someTime,
                                "https://a.example/old",
                                c.earlier.value_or(SubmissionState::Pasted),
                                c.earlier == SubmissionState::Published ? "https://a.example/1"
                                                                        : "",
                                c.earlier == SubmissionState::Rejected ? "too short" : "",
                                "https://a.example/earlier-post"};
        // `before` is stored only when the case names an earlier state. In the no-record case it
        // exists only as the expected value, which is never reached.
        if (c.earlier)
            log->setRecord(0, 0, before);
        EXPECT_EQ(
            log->recordSubmit(0, 0, "https://a.example/form", "https://a.example/post", later),
            c.written);
        open(); // read back from the file
        EXPECT_EQ(log->record(0, 0), c.written ? submitted : before);
    }
    // A record without a form address is stored as earlier versions store it: five fields.
    const std::string stored = encodeSubmission(recordOf("site0", "art0"));
    // With no form address the sixth field is left out, so four tabs join five fields.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\t'), 4);
}

TEST_F(SubmissionLogTest, OverviewListsEveryEntryWithItsRecordAndSums)
{
    log->setRecord(0, 1, {someTime, "p", SubmissionState::Published, "https://a/1", ""});
    log->setRecord(2, 1, {someTime, "p", SubmissionState::Rejected, "", "spam"});
    // Clearing site1 × art1 leaves two of the three sites with a record for article 1.
    log->removeRecord(1, 1);

    // The result has one row per name in the given list, in list order, and a row with no record
    // holds nullopt.
    const std::vector<SubmissionRow> sites = websitesOfArticle(*log, 1, websites);
    ASSERT_EQ(sites.size(), 3u);
    EXPECT_EQ(sites[1].name, "site1");
    EXPECT_EQ(sites[1].record, std::nullopt);
    EXPECT_EQ(sites[2].record->reason, "spam");
    // The summary counts rows that have a record out of all rows, then the count of each state
    // that occurs.
    EXPECT_EQ(submissionSummary(sites, "sites"), "2 of 3 sites: 1 published, 1 rejected");

    // site1's record of art1 was removed at the top and it never had art2, so only art0 remains:
    // "1 of 3 articles".
    const std::vector<SubmissionRow> held = articlesOnWebsite(*log, 1, articles);
    EXPECT_EQ(held[0].record, recordOf("site1", "art0"));
    EXPECT_EQ(submissionSummary(held, "articles"), "1 of 3 articles: 1 pasted");

    // With no records, the summary has no colon part at all. With several states, they appear as
    // published, submitted, pasted, which is not the order of the rows.
    const std::vector<std::pair<std::vector<SubmissionState>, std::string>> sums{
        {{}, "0 of 4 sites"},
        {{SubmissionState::Pasted, SubmissionState::Submitted, SubmissionState::Published,
          SubmissionState::Published},
         "4 of 4 sites: 2 published, 1 submitted, 1 pasted"},
    };
    for (const auto &[states, summary] : sums) {
        // All four rows start without a record; only the first states.size() rows get one.
        std::vector<SubmissionRow> rows(4);
        for (size_t i = 0; i < states.size(); ++i)
            rows[i].record = Submission{someTime, "", states[i], "", ""};
        EXPECT_EQ(submissionSummary(rows, "sites"), summary);
    }
}
