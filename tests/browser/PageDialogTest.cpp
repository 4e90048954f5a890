/*
 * Checks that a page's alert, confirm and prompt reach the writer and their answers reach the
 * page, and that a certificate error is asked about only for the page itself, never for its
 * frames. DialogAnswerer polls for the active modal widget, notes its class, title and text, and
 * hands it to an answer function such as acceptDialog or rejectDialog. SelfSignedServer runs
 * openssl s_server over a temporary folder with a certificate made for the run, while
 * LocalHttpServer supplies plain pages and redirects. init shows a fresh TWebbrowser before each
 * test, and cleanup destroys it and clears the certificate asker.
 */
#include "ApplicationTitle.h"
#include "BrowserTestSupport.h"
#include "CertificateQuestion.h"
#include "LocalHttpServer.h"
#include "TWebbrowser.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Watches for the next modal dialog, notes what it says and answers it, so
// a page's dialog can never leave a test waiting. A dialog that shows up
// after the watcher has given up is rejected.
class DialogAnswerer : public QObject {
public:
    // Polling starts at once, every 20 ms, so the answerer has to be made before the script or
    // load that opens the dialog runs.
    explicit DialogAnswerer(std::function<void(QWidget *)> answer) : m_answer(std::move(answer))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        m_timer.start(20);
    }
    // Any modal widget still open when the answerer goes out of scope is closed, so a dialog left
    // unanswered cannot block the tests that follow.
    ~DialogAnswerer() override
    {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    }

    // className, windowTitle and text hold the last dialog seen; answered counts the ticks that
    // found one, so a test can check that exactly one dialog appeared.
    QString className;
    QString windowTitle;
    QString text;
    int answered = 0;

private:
    // Every tick that finds a modal widget records it and answers it. If an answer left the dialog
    // open, the next tick would count it again, and answered would then exceed 1.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The class name tells a message box apart from an input dialog or any other dialog the
        // page might open.
        className = QString::fromLatin1(modal->metaObject()->className());
        windowTitle = modal->windowTitle();
        // Only a message box's text or an input dialog's label is read; for any other dialog, text
        // keeps its earlier value.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = box->text();
        else if (auto *input = qobject_cast<QInputDialog *>(modal))
            text = input->labelText();
        ++answered;
        // The fields are read first, while the dialog is still open, and only then is the answer
        // applied.
        m_answer(modal);
    }

    std::function<void(QWidget *)> m_answer;
    QTimer m_timer;
};

// For a message box, clicks the first button whose role is accept or yes. For an input dialog,
// sets a fixed text and accepts, so the "prompt OK" row expects that same text back from the page.
void acceptDialog(QWidget *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        // OK for an alert and a confirm.
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::AcceptRole ||
                box->buttonRole(button) == QMessageBox::YesRole) {
                button->click();
                return;
            }
        }
    }
    // A message box without an accept or yes button falls through to here and fails this cast, so
    // it is left unanswered.
    if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
        input->setTextValue(QStringLiteral("Bea"));
        input->accept();
    }
}

// Rejecting ends the dialog as cancelled; the data rows expect the page to see false for confirm
// and null for prompt.
void rejectDialog(QWidget *dialog)
{
    if (auto *d = qobject_cast<QDialog *>(dialog))
        d->reject();
}

// openssl serving the files of a temporary folder over HTTPS on the loopback interface, with
// a self-signed certificate made for the run.
class SelfSignedServer {
public:
    // The openssl process is killed and waited for in the body, before the members and the
    // temporary folder it serves from are destroyed.
    ~SelfSignedServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    // False (and the test skipped or failed) when it cannot run.
    bool start()
    {
        // Without openssl the test is skipped rather than failed; start returns false, so the
        // caller returns at once.
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty()) {
            QTest::qSkip("openssl is not installed: no local HTTPS server", __FILE__, __LINE__);
            return false;
        }
        if (!m_dir.isValid())
            return fail("no temporary folder");
        QProcess makeCertificate;
        makeCertificate.setWorkingDirectory(m_dir.path());
        makeCertificate.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                        "key.pem", "-out", "cert.pem", "-days", "2", "-subj",
                                        "/CN=quorvel-test.invalid"});
        // Either a 30-second timeout or a nonzero exit code counts as failure.
        if (!makeCertificate.waitForFinished(30000) || makeCertificate.exitCode() != 0)
            return fail("openssl could not make a certificate");
        addFile("secret.html",
                "<html><head><title>Behind the certificate</title></head><body>in</body></html>");
        {
            // The probe listens on a port the system chooses and is closed at the end of the
            // block, which leaves that port number free to pass to s_server.
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost))
                return fail("no free port");
            m_port = probe.serverPort();
        }
        m_server.setWorkingDirectory(m_dir.path());
        // With -WWW, s_server answers each request with the file of that name in its working
        // directory, the temporary folder, so url("secret.html") reaches the page added above.
        m_server.start(openssl,
                       {"s_server", "-quiet", "-accept", QStringLiteral("127.0.0.1:%1").arg(m_port),
                        "-cert", "cert.pem", "-key", "key.pem", "-WWW"});
        if (!m_server.waitForStarted())
            return fail("openssl s_server did not start");
        // waitForStarted only shows that the process runs. Connection attempts of up to 200 ms
        // each, with a 15-second limit overall, show that the port actually accepts connections
        // before start returns true.
        const bool listening = waitUntil(
            [&] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_port);
                return socket.waitForConnected(200);
            },
            std::chrono::seconds(15));
        // fail returns false, so when the port never listens this yields false and also records a
        // test failure.
        return listening || fail("openssl s_server does not listen");
    }

    // certificateQuestionsOnlyForThePageItself adds its files after start. A file that cannot be
    // opened is simply not written.
    void addFile(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    int port() const { return m_port; }
    QUrl url(const QString &name) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1/%2").arg(m_port).arg(name));
    }

private:
    // Records a failure at this file's location and returns false, so start can return its result
    // directly.
    static bool fail(const char *why)
    {
        QTest::qFail(why, __FILE__, __LINE__);
        return false;
    }

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
};

} // namespace

// What a page's scripts and a site's certificate ask of the writer.
class PageDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void alertShowsThePagesText();
    void confirmAndPromptAnswerThePage_data();
    void confirmAndPromptAnswerThePage();
    void certificateQuestionsOnlyForThePageItself();
    void untrustedCertificateLoadsOnlyIfTheWriterAgrees();

private:
    // init remakes the browser for every test, so each test begins with a newly shown window.
    std::unique_ptr<TWebbrowser> m_browser;
};

void PageDialogTest::init()
{
    m_browser = std::make_unique<TWebbrowser>();
    m_browser->resize(500, 400);
    m_browser->show();
    // Loads and modal dialogs wait until the window is actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
}

void PageDialogTest::cleanup()
{
    m_browser.reset();
    // Cleared after the browser is gone, because the askers installed by tests capture local
    // variables by reference and those die with the test.
    setCertificateAsker({});
}

void PageDialogTest::alertShowsThePagesText()
{
    QVERIFY(loadAndWait(m_browser.get(), fixtureUrl(QStringLiteral("target.html"))));
    DialogAnswerer answerer(acceptDialog);
    // The script's value, 'after', is produced only once alert has returned, which shows the
    // script carried on after the dialog was accepted.
    const QVariant result =
        runInPage(m_browser.get(), QStringLiteral("alert('Your article was sent.'); 'after'"));
    QCOMPARE(result.toString(), QStringLiteral("after"));
    QCOMPARE(answerer.answered, 1);
    QCOMPARE(answerer.text, QStringLiteral("Your article was sent."));
}

void PageDialogTest::confirmAndPromptAnswerThePage_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("pageGets");

    // String() turns the dialog's result into text, so true, false, a typed answer and null all
    // compare as strings.
    const QString confirm = QStringLiteral("String(confirm('Delete the draft?'))");
    const QString prompt = QStringLiteral("String(prompt('Your pen name?', 'Ann'))");
    QTest::newRow("confirm OK") << confirm << true << "Delete the draft?"
                                << "true";
    QTest::newRow("confirm Cancel") << confirm << false << "Delete the draft?"
                                    << "false";
    QTest::newRow("prompt OK") << prompt << true << "Your pen name?"
                               << "Bea";
    QTest::newRow("prompt Cancel") << prompt << false << "Your pen name?"
                                   << "null";
}

void PageDialogTest::confirmAndPromptAnswerThePage()
{
    QFETCH(QString, script);
    QFETCH(bool, accept);
    QFETCH(QString, shownText);
    QFETCH(QString, pageGets);

    QVERIFY(loadAndWait(m_browser.get(), fixtureUrl(QStringLiteral("target.html"))));
    // The data row's accept column picks which answer function closes the dialog.
    DialogAnswerer answerer(accept ? acceptDialog : rejectDialog);
    QCOMPARE(runInPage(m_browser.get(), script).toString(), pageGets);
    QCOMPARE(answerer.answered, 1);
    QCOMPARE(answerer.text, shownText);
}

void PageDialogTest::certificateQuestionsOnlyForThePageItself()
{
    // Runs before anything accepts the test certificate: every frame below meets its error.
    SelfSignedServer server;
    if (!server.start())
        return;
    server.addFile("frame.html", "<title>framed</title>inside");
    QByteArray frames;
    // Each of the four frames loads frame.html with a different query, making four separate loads,
    // and the same frame list goes into both the HTTPS page and the plain page.
    for (int i = 0; i < 4; ++i)
        frames += "<iframe src=\"" +
                  server.url(QStringLiteral("frame.html?%1").arg(i)).toEncoded() + "\"></iframe>";
    server.addFile("framed.html", "<title>Framed page</title>" + frames);
    LocalHttpServer plain;
    LocalHttpServer::Response outer;
    outer.body = "<title>Plain page</title>" + frames;
    plain.respond("/outer", outer);

    QList<CertificateQuestion> asked;
    // This asker agrees to every question and records it, so asked.size() counts the questions the
    // browser asked.
    setCertificateAsker([&](const CertificateQuestion &question, QWidget *) {
        asked.append(question);
        return true;
    });
    // A page of its own with untrusted frames: they are refused without a question.
    QVERIFY(loadAndWait(m_browser.get(), plain.url(QStringLiteral("/outer"))));
    // Gives the frames time to meet their errors after the main load has finished, so any late
    // question would still be counted.
    QTest::qWait(500);
    QCOMPARE(asked.size(), 0);
    QCOMPARE(m_browser->title(), QStringLiteral("Plain page"));

    // The untrusted page itself is asked about, once, with its frames, also when the writer
    // comes to it through a redirect.
    LocalHttpServer::Response redirect;
    // The plain server answers /go with a 302 that points at the HTTPS page; the question has to
    // carry the final URL, not /go.
    redirect.head =
        "HTTP/1.1 302 Found\r\nLocation: " + server.url(QStringLiteral("framed.html")).toEncoded() +
        "\r\n";
    plain.respond("/go", redirect);
    QVERIFY(loadAndWait(m_browser.get(), plain.url(QStringLiteral("/go"))));
    // One question only, even though the page and all four of its frames use the untrusted
    // certificate.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().url, server.url(QStringLiteral("framed.html")));
    QCOMPARE(asked.first().site, QStringLiteral("127.0.0.1"));
    QCOMPARE(m_browser->title(), QStringLiteral("Framed page"));
}

void PageDialogTest::untrustedCertificateLoadsOnlyIfTheWriterAgrees()
{
    SelfSignedServer server;
    if (!server.start())
        return;
    const int port = server.port();
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/secret.html").arg(port));

    // The writer's own answer: Escape in the message box does not continue.
    {
        // No asker is set here, because cleanup cleared it, so the question comes as a modal
        // message box; Escape is sent to it as a key press.
        DialogAnswerer answerer([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QVERIFY(!loadAndWait(m_browser.get(), url));
        QCOMPARE(answerer.answered, 1);
        // The message box carries the program's title, and its text names the host.
        QCOMPARE(answerer.windowTitle, applicationTitle());
        QVERIFY2(answerer.text.contains(QStringLiteral("127.0.0.1")), qPrintable(answerer.text));
        QVERIFY2(answerer.text.contains(QStringLiteral("unsafe")), qPrintable(answerer.text));
        QVERIFY(m_browser->title() != QStringLiteral("Behind the certificate"));
    }

    QList<CertificateQuestion> asked;
    bool agree = false;
    setCertificateAsker([&](const CertificateQuestion &question, QWidget *) {
        asked.append(question);
        return agree;
    });
    // The asker refuses this time, so the load fails and the page's title does not appear.
    QVERIFY(!loadAndWait(m_browser.get(), url));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().site, QStringLiteral("127.0.0.1"));
    QCOMPARE(asked.first().url, url);
    QVERIFY(!asked.first().problem.isEmpty());
    QVERIFY(m_browser->title() != QStringLiteral("Behind the certificate"));

    agree = true;
    // asked reaching 2 shows that the earlier refusal was not remembered: the question is asked
    // again, and with agreement the page loads.
    QVERIFY(loadAndWait(m_browser.get(), url));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(m_browser->title(), QStringLiteral("Behind the certificate"));
}

QUORVEL_BROWSER_TEST_MAIN(PageDialogTest)

#include "PageDialogTest.moc"
