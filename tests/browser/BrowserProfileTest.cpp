/*
 * These tests check the persistent QWebEngineProfile that BrowserProfile builds and the downloads
 * it saves, against a LocalHttpServer that serves canned responses. init gives each test a fresh
 * temporary folder and calls start(), which creates the profile with data, cache and Downloads
 * paths under that folder, and then the tabs. cleanup calls stop(), which destroys the tabs, runs
 * pending deferred deletes and then destroys the profile, after which it drops the folder. A test
 * sets responses by path, loads a URL in the first tab and reads the outcome from the server's
 * recorded requests, from the files on disk, or from fileDownloadFinished through downloadFrom. A
 * program restart is imitated by calling stop() and then start() on the same folder.
 */
#include "BrowserProfile.h"
#include "BrowserTabs.h"
#include "BrowserTestSupport.h"
#include "DownloadSaver.h"
#include "LocalHttpServer.h"
#include "MultipleDownloadQuestion.h"
#include "TWebbrowser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

// The tabs' persistent profile and their downloads, against a local HTTP server.
class BrowserProfileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyTabUsesTheProfileStoredWhereAsked();
    void browsersMadeElsewhereKeepTheDefaultProfile();
    void keptCookiesSurviveARestartSessionCookiesDoNot();
    void pagesAreCachedOnDisk();
    void downloadsGetAFreeNameInTheDownloadsFolder();
    void downloadNamesFromTheSiteStayInTheFolder();
    void aCancelledDownloadIsReportedAsNotSaved();
    void aFolderThatCannotBeMadeIsReported();
    void severalDownloadsWithoutTheUserAreAskedAboutOnce_data();
    void severalDownloadsWithoutTheUserAreAskedAboutOnce();
    void aDownloadNeverFollowsALinkOutOfTheFolder();

private:
    void start();
    void stop();
    bool downloadFrom(const QByteArray &path, QList<QVariant> *outcome);

    // The folder is reset only after stop(), so the profile and tabs are gone before their folder
    // is removed.
    std::unique_ptr<QTemporaryDir> m_temp; // one per test
    QDir m_dir;
    LocalHttpServer m_server;
    // The tabs go before the profile they use.
    std::unique_ptr<BrowserProfile> m_profile;
    // Declared after m_profile, so even without stop() the usual reverse order of member
    // destruction destroys the tabs first.
    std::unique_ptr<BrowserTabs> m_tabs;
};

void BrowserProfileTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    // If the folder cannot be made, the test stops here and start() is never run.
    QVERIFY(m_temp->isValid());
    m_dir.setPath(m_temp->path());
    start();
}

void BrowserProfileTest::cleanup()
{
    stop();
    m_temp.reset();
}

void BrowserProfileTest::start()
{
    // The data and cache paths are fixed here, while the Downloads folder is only named and not
    // created; downloadsGetAFreeNameInTheDownloadsFolder checks that it does not exist yet.
    m_profile = std::make_unique<BrowserProfile>(m_dir.filePath(QStringLiteral("data")),
                                                 m_dir.filePath(QStringLiteral("cache")));
    m_profile->downloads()->setFolder(m_dir.filePath(QStringLiteral("Downloads")));
    // The tabs are made after the profile, and everyTabUsesTheProfileStoredWhereAsked checks that
    // they take this profile.
    m_tabs = std::make_unique<BrowserTabs>();
    m_tabs->resize(600, 400);
    m_tabs->show();
    // The window must be shown before pages load in it.
    QVERIFY(QTest::qWaitForWindowExposed(m_tabs.get()));
}

void BrowserProfileTest::stop()
{
    m_tabs.reset();
    // Closed tabs are deleted later: let that happen before the profile goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only after the deferred deletes have run does the profile go, so no page still refers to it.
    m_profile.reset();
}

void BrowserProfileTest::everyTabUsesTheProfileStoredWhereAsked()
{
    QCOMPARE(BrowserProfile::current(), m_profile.get());
    QWebEngineProfile *profile = m_profile->profile();
    // These are the settings BrowserProfile must apply: storage named "Quorvel" and not off the
    // record, the two paths from start(), a disk HTTP cache, and cookies allowed to persist.
    QCOMPARE(profile->storageName(), QStringLiteral("Quorvel"));
    QVERIFY(!profile->isOffTheRecord());
    QCOMPARE(profile->persistentStoragePath(), m_dir.filePath(QStringLiteral("data")));
    QCOMPARE(profile->cachePath(), m_dir.filePath(QStringLiteral("cache")));
    QCOMPARE(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
    QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);

    QCOMPARE(m_tabs->firstBrowser()->page()->profile(), profile);
    // The opener fixture is loaded first, because a tab for a new window is only opened from a
    // page that has finished loading.
    QVERIFY(loadAndWait(m_tabs->firstBrowser(), fixtureUrl(QStringLiteral("opener.html"))));
    TWebbrowser *opened = m_tabs->openTabForNewWindow(m_tabs->firstBrowser());
    QVERIFY(opened);
    QCOMPARE(opened->page()->profile(), profile);
}

void BrowserProfileTest::browsersMadeElsewhereKeepTheDefaultProfile()
{
    // A TWebbrowser made outside BrowserTabs gets Qt's default profile, which is off the record,
    // so only the tabs use the stored profile.
    TWebbrowser surface;
    QCOMPARE(surface.page()->profile(), QWebEngineProfile::defaultProfile());
    QVERIFY(surface.page()->profile()->isOffTheRecord());
}

void BrowserProfileTest::keptCookiesSurviveARestartSessionCookiesDoNot()
{
    LocalHttpServer::Response login;
    // Max-Age makes "kept" a persistent cookie, while "session" has no expiry and lasts only as
    // long as the profile; only "kept" should reach the disk.
    login.head += "Set-Cookie: kept=k1; Max-Age=86400; Path=/\r\n"
                  "Set-Cookie: session=s1; Path=/\r\n";
    login.body = "<title>signed in</title>";
    m_server.respond("/login", login);
    m_server.respond("/account", LocalHttpServer::Response{});

    QVERIFY(loadAndWait(m_tabs->firstBrowser(), m_server.url(QStringLiteral("/login"))));
    QVERIFY(loadAndWait(m_tabs->firstBrowser(), m_server.url(QStringLiteral("/account"))));
    // The cookie header of the last request must carry both cookies before the restart.
    const QByteArray before = m_server.requests().last().headers.value("cookie");
    QVERIFY2(before.contains("kept=k1") && before.contains("session=s1"), before);

    // A restart of the program: tabs and profile go, new ones read the same folder.
    // The engine writes the cookie file in the background as the profile
    // closes; a new process would only start after that.
    stop();
    // Polls the Cookies file for up to 10 seconds until a byte search finds the cookie name
    // "kept", so that start() reads a finished file.
    QVERIFY(waitUntil(
        [&] {
            QFile cookies(m_dir.filePath(QStringLiteral("data/Cookies")));
            return cookies.open(QIODevice::ReadOnly) && cookies.readAll().contains("kept");
        },
        std::chrono::seconds(10)));
    start();
    // The new profile reads its cookie file in the background; a request sent before that
    // finishes goes without cookies, so ask again until the kept one comes (or never does).
    QByteArray after;
    // Each try loads /account again and reads the newest request's cookie header, for up to 15
    // seconds.
    QVERIFY(waitUntil(
        [&] {
            if (!loadAndWait(m_tabs->firstBrowser(), m_server.url(QStringLiteral("/account"))))
                return false;
            after = m_server.requests().last().headers.value("cookie");
            return after.contains("kept=k1");
        },
        std::chrono::seconds(15)));
    QVERIFY2(after.contains("kept=k1"), after);
    // After the restart, the session cookie must be gone while the kept one remains.
    QVERIFY2(!after.contains("session=s1"), after);
}

void BrowserProfileTest::pagesAreCachedOnDisk()
{
    LocalHttpServer::Response page;
    // max-age lets the response be stored in the disk cache, and the 20000 bytes of padding make
    // the body large enough to show in the file total.
    page.head += "Cache-Control: max-age=3600\r\n";
    page.body = "<title>cached</title>" + QByteArray(20000, 'x');
    m_server.respond("/cached", page);
    QVERIFY(loadAndWait(m_tabs->firstBrowser(), m_server.url(QStringLiteral("/cached"))));
    // The cache files are measured only after the tabs and profile have been destroyed.
    stop();

    qint64 cachedBytes = 0;
    // Adds up the sizes of every file in all subfolders of cache; the test expects at least the
    // body's 20000 bytes.
    QDirIterator it(m_dir.filePath(QStringLiteral("cache")), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        cachedBytes += QFileInfo(it.next()).size();
    QVERIFY2(cachedBytes >= 20000, QByteArray::number(cachedBytes));
}

bool BrowserProfileTest::downloadFrom(const QByteArray &path, QList<QVariant> *outcome)
{
    // The spy is made before the load, so a download that finishes quickly is not missed. The
    // outcome is the signal's argument list: [0] tells whether the file was saved, [1] is the
    // message.
    QSignalSpy finished(m_tabs.get(), &BrowserTabs::fileDownloadFinished);
    m_tabs->firstBrowser()->load(m_server.url(QString::fromLatin1(path)));
    // A timeout after 20 seconds returns false, so the caller's QVERIFY fails instead of reading
    // an empty outcome.
    if (!finished.wait(20000))
        return false;
    *outcome = finished.takeFirst();
    return true;
}

void BrowserProfileTest::downloadsGetAFreeNameInTheDownloadsFolder()
{
    LocalHttpServer::Response report;
    // The whole head is replaced, and the attachment disposition turns the response into a
    // download named report.pdf.
    report.head = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n"
                  "Content-Disposition: attachment; filename=\"report.pdf\"\r\n";
    report.body = QByteArray(50000, 'r');
    m_server.respond("/report", report);
    const QDir downloads(m_dir.filePath(QStringLiteral("Downloads")));
    QVERIFY(!downloads.exists()); // made when the first download arrives

    QSignalSpy progress(m_tabs.get(), &BrowserTabs::fileDownloadProgress);
    QList<QVariant> outcome;
    // The same name is offered three times: the first keeps it, and later ones get " (1)" and "
    // (2)" before the extension.
    for (const QString &name : {QStringLiteral("report.pdf"), QStringLiteral("report (1).pdf"),
                                QStringLiteral("report (2).pdf")}) {
        QVERIFY(downloadFrom("/report", &outcome));
        QCOMPARE(outcome.at(0).toBool(), true);
        QCOMPARE(outcome.at(1).toString(),
                 QStringLiteral("Downloaded %1 to %2").arg(name, downloads.absolutePath()));
        QFile saved(downloads.filePath(name));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), report.body);
    }
    QCOMPARE(downloads.entryList(QDir::Files).size(), 3);

    QVERIFY(!progress.isEmpty());
    // The progress arguments are bytes received and bytes in total; one emission must show 50000
    // of 50000.
    const bool reachedTheEnd = std::any_of(progress.begin(), progress.end(), [&](const auto &args) {
        return args.at(0).toLongLong() == report.body.size() &&
               args.at(1).toLongLong() == report.body.size();
    });
    QVERIFY(reachedTheEnd);
    QCOMPARE(progress.last(), (QList<QVariant>{qint64(0), qint64(0)})); // none running any more
}

void BrowserProfileTest::downloadNamesFromTheSiteStayInTheFolder()
{
    LocalHttpServer::Response sneaky;
    sneaky.head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                  "Content-Disposition: attachment; filename=\"../../.bashrc\"\r\n";
    sneaky.body = "echo owned";
    m_server.respond("/sneaky", sneaky);

    QList<QVariant> outcome;
    QVERIFY(downloadFrom("/sneaky", &outcome));
    QVERIFY(outcome.at(0).toBool());
    const QStringList saved =
        QDir(m_dir.filePath(QStringLiteral("Downloads"))).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(saved.size(), 1);
    // Exactly one file must be saved, it must not be hidden, and nothing named .bashrc may appear
    // in the test folder.
    QVERIFY2(!saved.first().startsWith(QLatin1Char('.')), qPrintable(saved.first()));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral(".bashrc"))));
}

void BrowserProfileTest::aCancelledDownloadIsReportedAsNotSaved()
{
    LocalHttpServer::Response big;
    big.head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n"
               "Content-Disposition: attachment; filename=\"archive.zip\"\r\n";
    big.body = QByteArray(1000, 'z');
    m_server.respond("/archive", big);
    // The download is cancelled after the saver has accepted it.
    connect(m_profile->profile(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    QList<QVariant> outcome;
    QVERIFY(downloadFrom("/archive", &outcome));
    disconnect(m_profile->profile(), &QWebEngineProfile::downloadRequested, this, nullptr);
    QCOMPARE(outcome.at(0).toBool(), false);
    QCOMPARE(outcome.at(1).toString(),
             QStringLiteral("The download of archive.zip was cancelled."));
}

void BrowserProfileTest::aFolderThatCannotBeMadeIsReported()
{
    // A file stands where the folder should be made.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_profile->downloads()->setFolder(m_dir.filePath(QStringLiteral("blocker/Downloads")));
    LocalHttpServer::Response file;
    file.head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                "Content-Disposition: attachment; filename=\"notes.txt\"\r\n";
    file.body = "notes";
    m_server.respond("/notes", file);

    QList<QVariant> outcome;
    QVERIFY(downloadFrom("/notes", &outcome));
    QCOMPARE(outcome.at(0).toBool(), false);
    QCOMPARE(outcome.at(1).toString(),
             QStringLiteral("Could not download notes.txt: the folder %1 cannot be created.")
                 .arg(m_dir.filePath(QStringLiteral("blocker/Downloads"))));
}

void BrowserProfileTest::severalDownloadsWithoutTheUserAreAskedAboutOnce_data()
{
    // The test runs twice: once with the question answered yes and once with it answered no.
    QTest::addColumn<bool>("allow");
    QTest::newRow("allowed") << true;
    QTest::newRow("blocked") << false;
}

void BrowserProfileTest::severalDownloadsWithoutTheUserAreAskedAboutOnce()
{
    QFETCH(bool, allow);
    // Each of the three paths serves a file whose body is its own name.
    for (const QByteArray name : {"one", "two", "three"}) {
        LocalHttpServer::Response file;
        file.head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                    "Content-Disposition: attachment; filename=\"" +
                    name + ".bin\"\r\n";
        file.body = name;
        m_server.respond("/" + name, file);
    }
    // The page starts all three by itself once it has loaded.
    LocalHttpServer::Response page;
    page.body = "<title>burst</title><script>window.onload = function () {"
                " ['one', 'two', 'three'].forEach(function (name) {"
                "  var a = document.createElement('a'); a.href = '/' + name; a.download = '';"
                "  document.body.appendChild(a); a.click(); }); };</script>";
    m_server.respond("/burst", page);

    QStringList asked;
    // The asker records the site it is asked about and returns the row's answer; the scope guard
    // restores the empty asker even when a QVERIFY returns early.
    setMultipleDownloadAsker([&](const QString &site, QWidget *) {
        asked << site;
        return allow;
    });
    const auto restore = qScopeGuard([] { setMultipleDownloadAsker({}); });
    QSignalSpy finished(m_tabs.get(), &BrowserTabs::fileDownloadFinished);
    QVERIFY(loadAndWait(m_tabs->firstBrowser(), m_server.url(QStringLiteral("/burst"))));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 20000);

    QCOMPARE(asked, QStringList{QStringLiteral("127.0.0.1")});
    int saved = 0;
    for (const QList<QVariant> &outcome : std::as_const(finished))
        saved += outcome.at(0).toBool() ? 1 : 0;
    const QStringList files =
        QDir(m_dir.filePath(QStringLiteral("Downloads"))).entryList(QDir::Files | QDir::Hidden);
    // With "allowed", all 3 are saved; with "blocked", only 1 is, because the first download goes
    // ahead without a question. The files on disk must match the count of saved downloads.
    QCOMPARE(saved, allow ? 3 : 1);
    QCOMPARE(files.size(), saved);
}

void BrowserProfileTest::aDownloadNeverFollowsALinkOutOfTheFolder()
{
    const QDir downloads(m_dir.filePath(QStringLiteral("Downloads")));
    QVERIFY(QDir().mkpath(downloads.path()));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("outside"))));
    // A planted link under the name the site suggests, pointing at a file not there yet.
    const QString target = m_dir.filePath(QStringLiteral("outside/report.pdf"));
    // A link named report.pdf points at a file in outside that does not exist yet. The saver must
    // not write through it: the target stays absent, the report is saved as "report (1).pdf", and
    // the link is left as a link.
    QVERIFY(QFile::link(target, downloads.filePath(QStringLiteral("report.pdf"))));
    LocalHttpServer::Response report;
    report.head = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n"
                  "Content-Disposition: attachment; filename=\"report.pdf\"\r\n";
    report.body = "the report";
    m_server.respond("/report", report);

    QList<QVariant> outcome;
    QVERIFY(downloadFrom("/report", &outcome));
    QVERIFY(outcome.at(0).toBool());
    QVERIFY(!QFileInfo::exists(target));
    QFile saved(downloads.filePath(QStringLiteral("report (1).pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), report.body);
    QVERIFY(QFileInfo(downloads.filePath(QStringLiteral("report.pdf"))).isSymLink());
}

QUORVEL_BROWSER_TEST_MAIN(BrowserProfileTest)

#include "BrowserProfileTest.moc"
