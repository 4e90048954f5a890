// An article taken round the websites with no main window: which website Next site goes to,
// what it selects and opens and says, and how a submitted form changes the log.
#include "Campaign.h"
#include "EditedFields.h"
#include "Session.h"
#include "SettingsFile.h"
#include "SubmissionLog.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using State = SubmissionState;

namespace {

const QDateTime someTime(QDate(2026, 3, 14), QTime(9, 26, 53));

// Four websites and three articles. Art0: submitted on site0 and rejected on site2. Site1 has
// records of the other two articles, the later one naming where its form was filled last.
void seed(const TempFolder &folder)
{
    SettingsFile settings(folder.file("defualt.ini"));
    SettingsFile::Batch batch(settings);
    for (int site = 0; site < 4; ++site) {
        const std::string section = std::to_string(site);
        settings.writeString(section, "url", "https://site" + section + ".example/");
        settings.writeString(section, "User", "user" + section);
    }
    batch.commit();
    SaveListToFile({"site0", "site1", "site2", "site3"}, folder.file("SDUrl.txt"));
    SaveListToFile({"art0", "art1", "art2"}, folder.file("articles.txt"));
    Workspace workspace(folder.path());
    SubmissionLog log(workspace.settings(), folder.path());
    log.setRecord(0, 0, {someTime, "https://site0.example/form", State::Submitted, "", ""});
    log.setRecord(2, 0, {someTime, "https://site2.example/form", State::Rejected, "", "spam"});
    log.setRecord(
        1, 1, {someTime.addDays(1), "https://site1.example/new-form", State::Submitted, "", ""});
    log.setRecord(1, 2, {someTime, "https://site1.example/old-form", State::Pasted, "", ""});
}

class Fields : public EditedFields {
public:
    QString articleTitle() const override { return {}; }
    FormattedText articleBody() const override { return {}; }
    QString siteArticleId() const override { return {}; }
    bool pasteReplacesContent(const QWidget *) const override { return false; }
    void storeNow() override { ++stored; }
    int stored = 0;
};

class Browser : public CampaignBrowser {
public:
    void openInCurrentTab(const QString &address) override { opened << address; }
    ShownPage currentPage() const override { return shown; }
    QStringList opened;
    ShownPage shown;
};

struct OpenSession {
    explicit OpenSession(const TempFolder &folder) : session(QString::fromStdString(folder.path()))
    {
        session.setEditedFields(&fields);
        session.campaign().setBrowser(&browser);
        session.workspace().loadNames();
        session.workspace().websites().SelectWebsite(0);
        session.workspace().articles().SelectArticle(0);
    }
    Campaign &campaign() { return session.campaign(); }
    WebsiteStore &websites() { return session.workspace().websites(); }
    SubmissionLog log()
    {
        return {session.workspace().settings(), session.workspace().dataFolder()};
    }
    Fields fields;
    Browser browser;
    Session session;
};

} // namespace

class CampaignSessionTest : public QObject {
    Q_OBJECT

private slots:
    void nextSiteIsChosen_data();
    void nextSiteIsChosen();
    void nextSiteSelectsOpensAndSays();
    void nextSiteWithoutArticleOrWebsites();
    void submittedFormIsRecordedForThePageOfTheBody();
};

Q_DECLARE_METATYPE(NextSite)

void CampaignSessionTest::nextSiteIsChosen_data()
{
    using States = std::vector<std::optional<State>>;
    QTest::addColumn<States>("states");
    QTest::addColumn<int>("current");
    QTest::addColumn<NextSite>("expected");
    const auto no = std::nullopt;
    const States mixed{no, State::Pasted, no, State::Rejected, no};
    QTest::newRow("not yet after the current") << mixed << 0 << NextSite{2, 2, 3, false};
    QTest::newRow("not yet, round the end") << mixed << 4 << NextSite{0, 1, 3, false};
    QTest::newRow("none current") << mixed << -1 << NextSite{0, 1, 3, false};
    QTest::newRow("the current one alone is not yet")
        << States{no, State::Submitted} << 0 << NextSite{0, 1, 1, false};
    const States done{State::Submitted, State::Rejected, State::Published, State::Rejected};
    QTest::newRow("rejected once none is not yet") << done << 1 << NextSite{3, 2, 2, true};
    QTest::newRow("rejected, round the end") << done << 3 << NextSite{1, 1, 2, true};
    QTest::newRow("every site done")
        << States{State::Submitted, State::Published, State::Pasted} << 0 << NextSite{};
    QTest::newRow("no websites") << States{} << -1 << NextSite{};
}

void CampaignSessionTest::nextSiteIsChosen()
{
    QFETCH(std::vector<std::optional<State>>, states);
    QFETCH(int, current);
    QFETCH(NextSite, expected);
    const NextSite next = chooseNextSite(states, current);
    QCOMPARE(next.website, expected.website);
    QCOMPARE(next.place, expected.place);
    QCOMPARE(next.count, expected.count);
    QCOMPARE(next.rejected, expected.rejected);
}

void CampaignSessionTest::nextSiteSelectsOpensAndSays()
{
    TempFolder folder;
    seed(folder);
    OpenSession open(folder);
    QSignalSpy hints(&open.session, &Session::hint);
    QStringList opened;
    QObject::connect(&open.websites(), &WebsiteStore::openRequested, &open.session,
                     [&opened](const std::string &url) { opened << QString::fromStdString(url); });
    open.fields.stored = 0;

    // Site1: its address opens as a click in the list opens it, then the page of its latest
    // record, the form filled for the other article.
    open.campaign().nextSiteAction()->trigger();
    QCOMPARE(open.fields.stored, 1);
    QCOMPARE(open.websites().currentIndex(), 1);
    QCOMPARE(open.websites().shownIndex(), 1);
    QCOMPARE(open.websites().currentWebsite().loginName, std::string("user1"));
    QCOMPARE(opened, QStringList{"https://site1.example/"});
    QCOMPARE(open.browser.opened, QStringList{"https://site1.example/new-form"});
    QCOMPARE(hints.last()[0].toString(), QString("Site 1 of 2 not yet: site1"));

    // Site3 has no record at all: its address alone.
    open.campaign().nextSite();
    QCOMPARE(open.websites().shownIndex(), 3);
    QCOMPARE(open.browser.opened.size(), 1);
    QCOMPARE(hints.last()[0].toString(), QString("Site 2 of 2 not yet: site3"));

    // Round the list to site1 again.
    open.campaign().nextSite();
    QCOMPARE(open.websites().shownIndex(), 1);
    QCOMPARE(hints.last()[0].toString(), QString("Site 1 of 2 not yet: site1"));

    // Once both are done, the rejected one; once that is done too, no website is left.
    open.log().recordPaste(1, 0, "https://site1.example/form");
    open.log().recordPaste(3, 0, "https://site3.example/form");
    open.campaign().nextSite();
    QCOMPARE(open.websites().shownIndex(), 2);
    QCOMPARE(open.browser.opened.last(), QString("https://site2.example/form"));
    QCOMPARE(hints.last()[0].toString(), QString("Site 1 of 1 rejected: site2"));

    // Chosen again while shown, the website is loaded anew, as a click on its row does.
    open.websites().currentWebsite().loginName = "typed, not stored";
    open.campaign().nextSite();
    QCOMPARE(open.websites().shownIndex(), 2);
    QCOMPARE(open.websites().currentWebsite().loginName, std::string("user2"));

    open.log().recordPaste(2, 0, "https://site2.example/form");
    const int openedBefore = opened.count();
    open.campaign().nextSite();
    QCOMPARE(opened.count(), openedBefore);
    QCOMPARE(open.websites().shownIndex(), 2);
    QCOMPARE(hints.last()[0].toString(),
             QString("\"art0\" went to every website of the list: none is not yet or rejected."));
}

void CampaignSessionTest::nextSiteWithoutArticleOrWebsites()
{
    TempFolder folder;
    seed(folder);
    OpenSession open(folder);
    QSignalSpy hints(&open.session, &Session::hint);
    open.session.workspace().articles().selection()->clearAll();
    open.campaign().nextSite();
    QCOMPARE(open.websites().shownIndex(), 0);
    QVERIFY(hints.last()[0].toString().startsWith("Select an article first"));

    TempFolder empty;
    SaveListToFile({"art0"}, empty.file("articles.txt"));
    OpenSession none(empty);
    QSignalSpy noneHints(&none.session, &Session::hint);
    none.campaign().nextSite();
    QCOMPARE(noneHints.last()[0].toString(), QString("The Website List is empty."));
}

void CampaignSessionTest::submittedFormIsRecordedForThePageOfTheBody()
{
    TempFolder folder;
    seed(folder);
    OpenSession open(folder);
    QObject tab, otherTab;
    QSignalSpy changed(&open.session, &Session::submissionLogChanged);
    QSignalSpy hints(&open.session, &Session::hint);

    // The body goes into document 5 of the tab, on site1 for art0.
    open.websites().SelectWebsite(1);
    open.browser.shown = {&tab, 5};
    open.session.recordBodyPaste("https://site1.example/form");
    QCOMPARE(open.log().record(1, 0)->state, State::Pasted);
    const int changes = changed.count();

    // Forms of another document of the tab, or of another tab, were not the body's.
    open.campaign().noteFormSubmitted({&tab, 6}, "https://site1.example/search");
    open.campaign().noteFormSubmitted({&otherTab, 5}, "https://site1.example/search");
    QCOMPARE(open.log().record(1, 0)->state, State::Pasted);
    QCOMPARE(changed.count(), changes);

    // A website removed before the submit: the record still goes to site1, now the first.
    open.session.workspace().websites().SelectWebsite(0);
    open.session.workspace().websites().RemoveSelectedWebsites();
    // Meanwhile another website and article are current: the ones of the paste count.
    open.session.workspace().websites().SelectWebsite(2);
    open.session.workspace().articles().SelectArticle(1);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    open.campaign().noteFormSubmitted({&tab, 5}, "https://site1.example/post");
    QCOMPARE(changed.count(), changes + 1);
    SettingsFile stored(open.session.workspace().settings().path());
    std::optional<Submission> record = SubmissionLog(stored, folder.path()).record(0, 0);
    QVERIFY(record);
    QCOMPARE(record->state, State::Submitted);
    QCOMPARE(record->pageAddress, std::string("https://site1.example/form"));
    QCOMPARE(record->sentAddress, std::string("https://site1.example/post"));
    QVERIFY(record->when >= before);
    QCOMPARE(hints.last()[0].toString(), QString("\"art0\" is recorded as submitted on site1."));

    // What the user marked published stays so.
    Submission published = *record;
    published.state = State::Published;
    published.publishedAddress = "https://site1.example/articles/7";
    open.log().setRecord(0, 0, published);
    open.campaign().noteFormSubmitted({&tab, 5}, "https://site1.example/post-again");
    QVERIFY(open.log().record(0, 0) == published);
    QCOMPARE(hints.last()[0].toString(), QString("\"art0\" stays recorded as published on site1."));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    CampaignSessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CampaignSessionTest.moc"
