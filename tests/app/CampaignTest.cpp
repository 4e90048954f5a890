// An article taken round the websites through the main window: Next site by its key, its button
// and its menu item, and forms submitted from pages served over loopback, into which Ctrl+F2
// pasted the body or not.
#include "BrowserTabs.h"
#include "EngineSetup.h"
#include "LocalHttpServer.h"
#include "MainWindowFixture.h"
#include "PageScript.h"
#include "SettingsFile.h"
#include "SubmissionLog.h"
#include "SubmissionRecordDialog.h"
#include "SubmissionTableModel.h"
#include "SubmissionsWindow.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorvel;
using State = SubmissionState;

namespace {

const QDateTime someTime(QDate(2026, 4, 2), QTime(10, 30, 0));

QByteArray fixture(const QString &name)
{
    QFile file(QString(QUORVEL_FIXTURES) + "/campaign/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CampaignTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nextSiteByKeyButtonAndMenu();
    void formSubmittedWithTheBodyIsRecorded();
    void formSentByTheScriptIsRecorded();
    void formWithoutTheBodyRecordsNothing();
    void publishedRecordStays();
    void nextSiteStoresWhatWasTypedWhileAPageLoads();

private:
    template <typename T> T *child(const char *name) const
    {
        return test::child<T>(*m_window, name);
    }
    TWebbrowser *browser() const { return m_window->browserTabs()->currentBrowser(); }
    QString address(const char *path) const { return m_server.url(path).toString(); }
    QVariant evaluate(const QString &script) const;
    QString hint() const { return child<QLabel>("PnlHint")->text(); }
    void click(QWidget *widget);
    // Waits for the current tab to show the page, then gives it the keyboard.
    void focusPage(const QString &title);
    // Then focuses the element of the page with the id.
    void focusPageElement(const QString &title, const QString &element);
    // Pastes the body with Ctrl+F2 into the page's rich field, then submits its form with
    // Enter in the title field, as the writer does.
    void pasteBodyAndSubmit(const QString &title);
    // The record as a new start of the program would read it.
    std::optional<Submission> storedRecord(int website, int article) const;
    int requestsTo(const QByteArray &path) const;

    test::LocalHttpServer m_server;
    QTemporaryDir m_dir;
    std::string m_folder;
    std::unique_ptr<TFrmMain> m_window;
};

// Four websites, two articles. The first article was submitted on site0 and rejected on site2;
// site1's form was filled for the second article; site3 has no record at all.
void CampaignTest::initTestCase()
{
    test::LocalHttpServer::Response page;
    for (const char *site : {"/site0/", "/site1/", "/site3/"}) {
        page.body = QByteArray("<title>Home</title>") + site;
        m_server.respond(site, page);
    }
    page.body = fixture("form.html");
    m_server.respond("/site1/form", page);
    page.body = "<title>Sent</title>Thank you";
    m_server.respond("/site1/sent", page);
    m_server.respond("/site2/results?q=words", page);
    m_server.respond("/api/articles", {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", "saved"});
    page.body = fixture("script-form.html");
    m_server.respond("/site3/form", page);
    page.body = fixture("search.html");
    m_server.respond("/site2/search", page);

    m_folder = m_dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(m_folder));
    {
        SettingsFile settings(m_folder + "defualt.ini");
        for (int site = 0; site < 4; ++site) {
            const std::string section = std::to_string(site);
            settings.writeString(section, "User", "user" + section);
        }
        settings.writeString("0", "url", address("/site0/").toStdString());
        settings.writeString("1", "url", address("/site1/").toStdString());
        settings.writeString("2", "url", address("/site2/search").toStdString());
        settings.writeString("3", "url", address("/site3/form").toStdString());
        settings.writeString("defualt", "EditCurURL", address("/site0/").toStdString());
        SubmissionLog log(settings, m_folder);
        log.setRecord(0, 0, {someTime, address("/site0/").toStdString(), State::Submitted, "", ""});
        log.setRecord(
            2, 0,
            {someTime, address("/site2/search").toStdString(), State::Rejected, "", "too short"});
        log.setRecord(1, 1,
                      {someTime, address("/site1/form").toStdString(), State::Pasted, "", ""});
    }
    SaveListToFile({"site0", "site1", "site2", "site3"}, m_folder + "SDUrl.txt");
    SaveListToFile({"art0", "art1"}, m_folder + "articles.txt");
    SaveListToFile({"<p><b>Bold</b> body</p>"}, m_folder + "html0.txt");

    m_window = std::make_unique<TFrmMain>(QString::fromStdString(m_folder));
    m_window->confirmCloseAfterFailedSave = [](const QString &) { return true; };
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<QTimer *>("TimerFirstRun")->isActive(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(browser()->title(), QString("Home"), 60000);
}

void CampaignTest::cleanupTestCase()
{
    m_window->close();
    m_window.reset();
}

QVariant CampaignTest::evaluate(const QString &script) const
{
    return test::runJavaScriptAndWait(browser()->page(), script, std::chrono::seconds(10),
                                      test::ScriptWorld::Main)
        .value_or(QVariant());
}

void CampaignTest::click(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, centre);
}

void CampaignTest::focusPage(const QString &title)
{
    QTRY_COMPARE_WITH_TIMEOUT(browser()->title(), title, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(browser()->readyState() == TWebbrowser::ReadyState::Complete, 30000);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    browser()->setFocus();
    QTRY_VERIFY(browser()->isAncestorOf(QApplication::focusWidget()));
    QTRY_VERIFY(evaluate("document.hasFocus()").toBool());
}

void CampaignTest::focusPageElement(const QString &title, const QString &element)
{
    focusPage(title);
    QTRY_VERIFY(evaluate(QString("document.getElementById('%1').focus();"
                                 "document.activeElement.id === '%1'")
                             .arg(element))
                    .toBool());
}

void CampaignTest::pasteBodyAndSubmit(const QString &title)
{
    focusPageElement(title, "rich");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate("document.getElementById('rich').innerHTML").toString().contains("<b>Bold</b>"),
        10000);
    QTRY_VERIFY(
        evaluate("document.getElementById('title').focus(); document.activeElement.id === 'title'")
            .toBool());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

std::optional<Submission> CampaignTest::storedRecord(int website, int article) const
{
    SettingsFile stored(m_folder + "defualt.ini");
    return SubmissionLog(stored, m_folder).record(website, article);
}

int CampaignTest::requestsTo(const QByteArray &path) const
{
    return static_cast<int>(std::count_if(
        m_server.requests().begin(), m_server.requests().end(),
        [&](const test::LocalHttpServer::Request &request) { return request.path == path; }));
}

void CampaignTest::nextSiteByKeyButtonAndMenu()
{
    auto *websites = child<QListView>("LtSubmitUrl");
    auto *login = child<QLineEdit>("EdtUserName");

    // F8 while a page has the keyboard: site1, the first website the article has not been to,
    // at the form filled there for the other article.
    focusPage("Home");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QTRY_COMPARE(websites->currentIndex().row(), 1);
    QCOMPARE(login->text(), QString("user1"));
    QTRY_COMPARE_WITH_TIMEOUT(browser()->url().toString(), address("/site1/form"), 30000);
    QCOMPARE(hint(), QString("Site 1 of 2 not yet: site1"));

    // What the writer typed into the login panel is stored before the next website shows.
    login->setFocus();
    login->selectAll();
    QTest::keyClicks(login, "typed.user");
    click(child<QPushButton>("BtnNextSite"));
    QTRY_COMPARE(websites->currentIndex().row(), 3);
    QCOMPARE(login->text(), QString("user3"));
    QTRY_COMPARE_WITH_TIMEOUT(browser()->url().toString(), address("/site3/form"), 30000);
    QCOMPARE(hint(), QString("Site 2 of 2 not yet: site3"));
    QCOMPARE(SettingsFile(m_folder + "defualt.ini").readString("1", "User", ""),
             std::string("typed.user"));

    // The File menu's item, round the list to site1 again.
    QAction *nextSite = nullptr;
    for (QAction *item : child<QMenu>("MnFile")->actions()) {
        if (item->objectName() == "MnNextSite")
            nextSite = item;
    }
    QVERIFY(nextSite);
    QCOMPARE(nextSite->shortcut(), QKeySequence(Qt::Key_F8));
    QMenu *file = child<QMenu>("MnFile");
    file->popup(m_window->mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(file->isVisible());
    const QPoint item = file->actionGeometry(nextSite).center();
    QTest::mouseMove(file, item);
    QTest::mousePress(file, Qt::LeftButton, {}, item);
    QTest::mouseRelease(file, Qt::LeftButton, {}, item);
    QTRY_VERIFY(!file->isVisible());
    QTRY_COMPARE(websites->currentIndex().row(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(browser()->url().toString(), address("/site1/form"), 30000);
    QCOMPARE(hint(), QString("Site 1 of 2 not yet: site1"));
}

void CampaignTest::formSubmittedWithTheBodyIsRecorded()
{
    // The submissions view, open beside the browser, shows the submission as it happens.
    child<QAction>("MnSubmissions")->trigger();
    auto *view = m_window->findChild<SubmissionsWindow *>("FrmSubmissions");
    QVERIFY(view);
    auto *grid = view->findChild<QTableView *>("GridSubmissions");
    const auto shown = [grid](int row, int column) {
        return grid->model()->index(row, column).data().toString();
    };

    pasteBodyAndSubmit("Article form");
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/site1/sent"), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(storedRecord(1, 0) && storedRecord(1, 0)->state == State::Submitted,
                             10000);
    const Submission record = *storedRecord(1, 0);
    QCOMPARE(QString::fromStdString(record.pageAddress), address("/site1/form"));
    QCOMPARE(QString::fromStdString(record.sentAddress), address("/site1/sent"));
    QVERIFY(record.when.secsTo(QDateTime::currentDateTime()) < 60);
    QCOMPARE(hint(), QString("\"art0\" is recorded as submitted on site1."));
    QTRY_COMPARE(shown(1, SubmissionTableModel::StateColumn), QString("submitted"));
    QCOMPARE(shown(1, SubmissionTableModel::SentColumn), address("/site1/sent"));
    view->close();
}

void CampaignTest::formSentByTheScriptIsRecorded()
{
    // Site3 alone is left: its form sends itself with fetch, and the page stays.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    click(child<QPushButton>("BtnNextSite"));
    QTRY_COMPARE(hint(), QString("Site 1 of 1 not yet: site3"));
    pasteBodyAndSubmit("Script form");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate("document.getElementById('answer').textContent").toString(),
                              QString("saved"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(storedRecord(3, 0) && storedRecord(3, 0)->state == State::Submitted,
                             10000);
    QCOMPARE(QString::fromStdString(storedRecord(3, 0)->sentAddress), address("/api/articles"));
    QCOMPARE(browser()->url().toString(), address("/site3/form"));
}

void CampaignTest::formWithoutTheBodyRecordsNothing()
{
    // Every website has a record now: the rejected one comes next, where it was last filled.
    QTest::keyClick(child<QListView>("LtSubmitUrl"), Qt::Key_F8);
    QTRY_COMPARE(hint(), QString("Site 1 of 1 rejected: site2"));
    const std::optional<Submission> before = storedRecord(2, 0);
    const std::optional<Submission> scriptSent = storedRecord(3, 0);
    focusPageElement("Search", "q");
    QTest::keyClicks(QApplication::focusWidget(), "words");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/site2/results?q=words"), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(browser()->title(), QString("Sent"), 30000);
    QVERIFY(storedRecord(2, 0) == before);
    QCOMPARE(storedRecord(2, 0)->state, State::Rejected);
    // Nor for the page the body went into earlier in the same tab.
    QVERIFY(storedRecord(3, 0) == scriptSent);

    // Once every website is done, Next site says so and stays.
    SubmissionLog(m_window->workspace().settings(), m_folder)
        .recordPaste(2, 0, address("/site2/search").toStdString());
    QTest::keyClick(child<QListView>("LtSubmitUrl"), Qt::Key_F8);
    QTRY_COMPARE(
        hint(),
        QString("\"art0\" went to every website of the list: none is not yet or rejected."));
    QCOMPARE(child<QListView>("LtSubmitUrl")->currentIndex().row(), 2);
}

void CampaignTest::publishedRecordStays()
{
    // The writer marks site1 published in the submissions view; the address the form went to
    // stays with the record.
    child<QAction>("MnSubmissions")->trigger();
    auto *view = m_window->findChild<SubmissionsWindow *>("FrmSubmissions");
    QVERIFY(QTest::qWaitForWindowExposed(view));
    auto *grid = view->findChild<QTableView *>("GridSubmissions");
    const QModelIndex site1 = grid->model()->index(1, SubmissionTableModel::NameColumn);
    QCOMPARE(site1.data().toString(), QString("site1"));
    const QPoint at = grid->visualRect(site1).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    click(view->findChild<QPushButton *>("BtnPublished"));
    QTRY_VERIFY(view->recordDialog());
    QDialog *dialog = view->recordDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *publishedAddress = dialog->findChild<QLineEdit *>("EdtPublishedAddress");
    publishedAddress->setText(address("/site1/articles/7"));
    click(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
    QTRY_VERIFY(!view->recordDialog());
    view->close();
    const Submission published = *storedRecord(1, 0);
    QCOMPARE(published.state, State::Published);
    QCOMPARE(QString::fromStdString(published.publishedAddress), address("/site1/articles/7"));
    QCOMPARE(QString::fromStdString(published.sentAddress), address("/site1/sent"));

    // Site1 chosen with the keyboard, its form opened from the address bar.
    auto *websites = child<QListView>("LtSubmitUrl");
    websites->setFocus();
    QTest::keyClick(websites, Qt::Key_Up);
    QTRY_COMPARE(websites->currentIndex().row(), 1);
    auto *addressBar = child<QLineEdit>("EditCurURL");
    QTRY_COMPARE_WITH_TIMEOUT(browser()->title(), QString("Home"), 30000);
    addressBar->setFocus();
    addressBar->setText(address("/site1/form"));
    QTest::keyClick(addressBar, Qt::Key_Return);

    const int sent = requestsTo("/site1/sent");
    pasteBodyAndSubmit("Article form");
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/site1/sent"), sent + 1, 30000);
    QTRY_COMPARE(hint(), QString("\"art0\" stays recorded as published on site1."));
    QVERIFY(storedRecord(1, 0) == published);
}

void CampaignTest::nextSiteStoresWhatWasTypedWhileAPageLoads()
{
    // The second article, chosen with the keyboard, has gone to site1 only.
    auto *articles = child<QListView>("LbArticleName");
    articles->setFocus();
    QTest::keyClick(articles, Qt::Key_Down);
    QTRY_COMPARE(articles->currentIndex().row(), 1);

    // The page the last test's form went to has finished: a new navigation while the engine
    // still loads it reports no start of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!browser()->page()->isLoading(), 30000);
    // A page that goes on loading: the engine is busy while the writer types and goes on.
    m_server.holdImage("/slow.gif");
    m_server.respond("/slow", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n",
                               "<title>Slow</title><img src='/slow.gif'>"});
    auto *addressBar = child<QLineEdit>("EditCurURL");
    addressBar->setFocus();
    addressBar->setText(address("/slow"));
    QTest::keyClick(addressBar, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.waitingCount("/slow.gif"), 1, 30000);
    QCOMPARE(browser()->readyState(), TWebbrowser::ReadyState::Loading);

    auto *login = child<QLineEdit>("EdtUserName");
    login->setFocus();
    login->selectAll();
    QTest::keyClicks(login, "site1.user");
    auto *title = child<QLineEdit>("EdtArticleTitle");
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "Second title");
    QTest::keyClick(title, Qt::Key_F8);
    QTRY_COMPARE(hint(), QString("Site 2 of 3 not yet: site2"));
    QCOMPARE(child<QListView>("LtSubmitUrl")->currentIndex().row(), 2);
    const SettingsFile stored(m_folder + "defualt.ini");
    QCOMPARE(stored.readString("1", "User", ""), std::string("site1.user"));
    QCOMPARE(stored.readString("defualt", "ArticleTitle1.txt", ""), std::string("Second title"));
    QTRY_COMPARE_WITH_TIMEOUT(browser()->url().toString(), address("/site2/search"), 30000);
    m_server.release("/slow.gif");
}

int main(int argc, char *argv[])
{
    setUpWebEngine();
    QApplication application(argc, argv);
    CampaignTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CampaignTest.moc"
