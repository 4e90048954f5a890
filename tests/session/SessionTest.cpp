// The session with no main window: its values pasted into plain fields, pastes that wait their
// turn while other input goes its usual way, the log of a body paste, a failed write reported.
#include "Session.h"
#include "DataExchange.h"
#include "EditedFields.h"
#include "FakeVault.h"
#include "KeyringPasswords.h"
#include "PasteCommands.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "SubmissionLog.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <fstream>

using namespace quorvel;
using Kind = FillValue::Kind;

namespace {

// One website and one article whose values say what they are.
void seed(const TempFolder &folder)
{
    SettingsFile settings(folder.file("defualt.ini"));
    // The writes go through a batch and reach the file together at commit.
    SettingsFile::Batch batch(settings);
    settings.writeString("0", "url", "about:blank#site");
    settings.writeString("0", "User", "the user");
    // The password is stored scrambled; the pastes and the keyring tests expect the plain "the
    // password" back.
    settings.writeString("0", "JMPassword", ScrambleText("the password"));
    // A stored title that the title paste must not use. The edited fields' "Typed title" is what
    // lands.
    settings.writeString("defualt", "ArticleTitle0.txt", "Stored title");
    settings.writeString("software0", "ShowClause3", "clause three");
    batch.commit();
    SaveListToFile({"site"}, folder.file("SDUrl.txt"));
    SaveListToFile({"article"}, folder.file("articles.txt"));
    SaveListToFile({"<p>stored body</p>"}, folder.file("html0.txt"));
    // The detail clause 1 paste expects these two lines joined by a single line feed.
    SaveListToFile({"first line", "second line"}, folder.file("Content0_1.txt"));
}

// The fields a window would hold.
class Fields : public EditedFields {
public:
    QString articleTitle() const override { return "Typed title"; }
    FormattedText articleBody() const override { return {"<b>typed</b> body", "typed body"}; }
    QString siteArticleId() const override { return "ID-7"; }
    // Lets a test name the one widget whose whole content a paste replaces instead of inserting
    // into it.
    bool pasteReplacesContent(const QWidget *field) const override { return field == replaced; }
    // Counts calls, so a test can see whether the session stored the window's fields before
    // acting.
    void storeNow() override { ++stores; }
    const QWidget *replaced = nullptr;
    int stores = 0;
};

struct OpenSession {
    // `fields` is declared before `session`, so it is built before the session receives its
    // address and destroyed only after the session.
    explicit OpenSession(const TempFolder &folder) : session(QString::fromStdString(folder.path()))
    {
        session.setEditedFields(&fields);
        session.workspace().loadNames();
        session.workspace().websites().SelectWebsite(0);
        session.workspace().articles().SelectArticle(0);
    }
    Fields fields;
    Session session;
};

// The keys are posted, not sent. They wait in the event queue behind work already queued, as typed
// input would.
void postKey(QWidget *target, int key, const QString &text)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, {}, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, {}, text));
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void valuesArePastedIntoTheFocusedField_data();
    void valuesArePastedIntoTheFocusedField();
    void pastesWaitTheirTurnWhileOtherInputGoesOn();
    void aFieldThatTakesThePasteWholeIsReplaced();
    void bodyPasteIsLoggedAndAFailedWriteReported();
    void aPasswordStillInTheKeyringIsNotWaitedFor();
    void anImportStoresTheFieldsFirstAndReadsTheFolderAgain();
    void anotherProgramsChangeIsTakenOnceWhole();
};

void SessionTest::anotherProgramsChangeIsTakenOnceWhole()
{
    TempFolder folder;
    seed(folder);
    // The vault moves into the session; `keyring` keeps a reference so the test decides when the
    // fake answers.
    auto vault = std::make_unique<FakeVault>();
    FakeVault &keyring = *vault;
    Fields fields;
    Session session(QString::fromStdString(folder.path()), nullptr, std::move(vault));
    session.setEditedFields(&fields);
    Workspace &workspace = session.workspace();
    workspace.loadNames();
    workspace.websites().SelectWebsite(0);
    bool moved = false;
    session.keyring().moveIntoVault([&](bool done, const QString &) { moved = done; });
    // The move finishes only once the fake answers, and the callback reports whether it succeeded.
    keyring.answerAll();
    QVERIFY(moved);
    QSignalSpy taken(&session, &Session::changedElsewhere);
    QString lastHint;
    connect(&session, &Session::hint, [&](const QString &text) { lastHint = text; });

    // The program's own writes are no change from elsewhere.
    QVERIFY(session.run([&] { workspace.websites().storeLoginName("own name"); }));
    // One second gives any notice of the program's own write time to arrive, so a zero count means
    // it was ignored.
    QTest::qWait(1000);
    QCOMPARE(taken.count(), 0);

    // A synchroniser renames the other machine's copies over the files, one at a time.
    auto replace = [&](const std::string &name, const std::string &content) {
        const std::string temporary = folder.file(".sync-" + name);
        std::ofstream(temporary, std::ios::binary) << content;
        QCOMPARE(std::rename(temporary.c_str(), folder.file(name).c_str()), 0);
    };
    // Only the list changes here. The new website has no settings section yet, so the session
    // waits instead of taking a half change.
    replace("SDUrl.txt", "site\r\nsecond\r\n");
    QTRY_VERIFY2(lastHint.contains("\"second\" has fully arrived"), qPrintable(lastHint));
    const int storesBefore = fields.stores;
    bool ran = false;
    // While the change is still waiting, run refuses the action and never calls it.
    QVERIFY(!session.run([&] { ran = true; }));
    QVERIFY(!ran);
    // The list read earlier is still in use.
    QCOMPARE(workspace.websites().count(), 1);

    // Adding the section for website 1 completes the change, and it is taken once, with both files
    // together.
    replace("defualt.ini",
            folder.read("defualt.ini") + "[1]\r\nurl=about:blank#second\r\nUser=second user\r\n");
    QTRY_COMPARE(taken.count(), 1);
    QCOMPARE(fields.stores, storesBefore + 1); // what the window held was stored first
    QCOMPARE(workspace.websites().count(), 2);
    QCOMPARE(workspace.websites().shownIndex(), 0);
    // The reload keeps the shown website and the login name the program itself stored earlier.
    QCOMPARE(workspace.websites().currentWebsite().loginName, std::string("own name"));
    // The password stays in the keyring and is still there for the paste.
    QCOMPARE(workspace.websites().currentWebsite().password, std::string("the password"));
    // The password still comes from the keyring, and the file read again holds no JMPassword key.
    QVERIFY(folder.read("defualt.ini").find("JMPassword") == std::string::npos);
    QVERIFY(session.run([&] { ran = true; }));
    QVERIFY(ran);
}

void SessionTest::aPasswordStillInTheKeyringIsNotWaitedFor()
{
    TempFolder folder;
    seed(folder);
    std::map<std::string, std::string> keyringEntries;
    {
        auto vault = std::make_unique<FakeVault>();
        FakeVault &answering = *vault;
        Session moving(QString::fromStdString(folder.path()), nullptr, std::move(vault));
        moving.workspace().loadNames();
        bool moved = false;
        moving.keyring().moveIntoVault([&](bool done, const QString &) { moved = done; });
        answering.answerAll();
        QVERIFY(moved);
        keyringEntries = answering.entries;
    }
    QVERIFY(folder.read("defualt.ini").find("JMPassword") == std::string::npos);

    // The next start: the keyring answers only when the test says so.
    auto vault = std::make_unique<FakeVault>();
    vault->entries = keyringEntries;
    FakeVault &keyring = *vault;
    Session session(QString::fromStdString(folder.path()), nullptr, std::move(vault));
    Fields fields;
    session.setEditedFields(&fields);
    session.workspace().loadNames();
    // This starts reading the passwords; the fake gives no answer until answerAll.
    session.readKeyringPasswords();
    session.workspace().websites().SelectWebsite(0);

    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    QSignalSpy hints(&session, &Session::hint);
    bool landed = false;
    // While the keyring has not answered, the paste does not wait. It calls back at once, gives a
    // single hint and leaves the field empty.
    session.paste().paste({Kind::Password, 0}, [&] { landed = true; });
    QVERIFY(landed);
    QCOMPARE(hints.size(), 1);
    QVERIFY(hints.at(0).at(0).toString().contains("still being read"));
    QCOMPARE(field.text(), QString());

    keyring.answerAll();
    landed = false;
    // Once the keyring has answered, the paste runs normally and takes time, so the test polls for
    // it.
    session.paste().paste({Kind::Password, 0}, [&] { landed = true; });
    QTRY_VERIFY(landed);
    QCOMPARE(field.text(), QString("the password"));
}

void SessionTest::valuesArePastedIntoTheFocusedField_data()
{
    // The kind travels as an int and is cast back when pasting.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("login name") << int(Kind::LoginName) << 0 << "the user";
    QTest::newRow("password") << int(Kind::Password) << 0 << "the password";
    QTest::newRow("short clause") << int(Kind::ShortClause) << 3 << "clause three";
    QTest::newRow("detail clause") << int(Kind::DetailClause) << 1 << "first line\nsecond line";
    // The title, site article ID and body come from the edited fields, not from the stored files.
    QTest::newRow("title") << int(Kind::Title) << 0 << "Typed title";
    QTest::newRow("site article ID") << int(Kind::SiteArticleId) << 0 << "ID-7";
    QTest::newRow("body") << int(Kind::Body) << 0 << "typed body";
}

void SessionTest::valuesArePastedIntoTheFocusedField()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(QString, expected);
    TempFolder folder;
    seed(folder);
    OpenSession open(folder);

    QPlainTextEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    bool landed = false;
    open.session.paste().paste({Kind(kind), number}, [&] { landed = true; });
    QTRY_VERIFY(landed);
    QCOMPARE(field.toPlainText(), expected);
    QVERIFY(!open.session.paste().isBusy());
    // Only the password is marked for clipboard histories to skip.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->hasFormat(SecretClipboard::kSecretFormat),
             Kind(kind) == Kind::Password);
}

void SessionTest::pastesWaitTheirTurnWhileOtherInputGoesOn()
{
    TempFolder folder;
    seed(folder);
    OpenSession open(folder);
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&field));

    // A paste, a key typed right after it, a second paste, another key: each is handled
    // once, in the order it came, and the second paste only after the first one's hold.
    QStringList order;
    // The second paste is queued before the first finishes, so the queue empties, and idle is
    // emitted, only once both are done.
    QSignalSpy idle(&open.session.paste(), &PasteCommands::idle);
    open.session.paste().paste({Kind::LoginName}, [&] { order << field.text(); });
    postKey(&field, Qt::Key_X, "x");
    open.session.paste().paste({Kind::ShortClause, 3}, [&] { order << field.text(); });
    postKey(&field, Qt::Key_Y, "y");
    QVERIFY(open.session.paste().isBusy());
    QTRY_COMPARE(idle.count(), 1);
    // The first callback already sees both keys. Input posted during a paste is handled before
    // that paste reports done, and the second paste lands after both keys.
    QCOMPARE(order, QStringList({"the userxy", "the userxyclause three"}));
    QCOMPARE(field.text(), QString("the userxyclause three"));
}

void SessionTest::aFieldThatTakesThePasteWholeIsReplaced()
{
    TempFolder folder;
    seed(folder);
    OpenSession open(folder);
    QLineEdit own("old value");
    open.fields.replaced = &own;
    own.show();
    own.activateWindow();
    own.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&own));
    // This paste has no callback, so completion is seen through isBusy.
    open.session.paste().paste({Kind::LoginName});
    QTRY_VERIFY(!open.session.paste().isBusy());
    // The whole old value is gone, not just added to.
    QCOMPARE(own.text(), QString("the user"));
}

void SessionTest::bodyPasteIsLoggedAndAFailedWriteReported()
{
    TempFolder folder;
    seed(folder);
    {
        OpenSession open(folder);
        QSignalSpy changed(&open.session, &Session::submissionLogChanged);
        open.session.recordBodyPaste("https://site.example/submit");
        // One body paste gives exactly one change notice.
        QCOMPARE(changed.count(), 1);
    }
    SettingsFile stored(folder.file("defualt.ini"));
    std::optional<Submission> record = SubmissionLog(stored, folder.path()).record(0, 0);
    QVERIFY(record);
    QCOMPARE(record->state, SubmissionState::Pasted);
    QCOMPARE(record->pageAddress, std::string("https://site.example/submit"));

    OpenSession open(folder);
    QSignalSpy failed(&open.session, &Session::storeFailed);
    QVERIFY(folder.hide());
    // With the folder hidden, the write inside run fails. run returns false, and storeFailed
    // carries a message that is not empty.
    QVERIFY(!open.session.run(
        [&] { open.session.workspace().settings().writeString("defualt", "SiteInd", "0"); }));
    folder.unhide();
    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed[0][0].toString().isEmpty());
}

void SessionTest::anImportStoresTheFieldsFirstAndReadsTheFolderAgain()
{
    TempFolder folder, source;
    seed(folder);
    seed(source);
    SaveListToFile({"imported site", "second imported site"}, source.file("SDUrl.txt"));

    OpenSession open(folder);
    DataExchange &exchange = open.session.exchange();
    const QString picked = QString::fromStdString(source.path());
    // The picker always returns `source` and every question is answered yes, so no dialog opens.
    exchange.setFolderPicker([&](const QString &, const QString &) { return picked; });
    exchange.setQuestion([](const QString &) { return true; });
    QSignalSpy replaced(&open.session, &Session::dataReplaced);
    open.session.importData();
    // The fields are stored once, as soon as the import starts, before any file is replaced.
    QCOMPARE(open.fields.stores, 1);
    // The import finishes asynchronously, so the test waits up to twenty seconds for it.
    QTRY_VERIFY_WITH_TIMEOUT(!exchange.isBusy(), 20000);
    QCOMPARE(replaced.count(), 1);
    WebsiteStore &websites = open.session.workspace().websites();
    QCOMPARE(websites.count(), 2);
    QCOMPARE(websites.names()->name(1), std::string("second imported site"));
    // No website is current until a view selects one.
    QCOMPARE(websites.currentIndex(), -1);
}

int main(int argc, char *argv[])
{
    // Widgets and the clipboard used by these tests need a QApplication.
    QApplication application(argc, argv);
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SessionTest.moc"
