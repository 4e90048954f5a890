// The option "Keep Passwords in the Desktop Keyring" against a real Secret Service: turned on
// and off in the main window, each time ended as the program ends, then the files and the
// keyring read. scripts/test-keyring.sh runs it in a private D-Bus session with gnome-keyring.
#include "DataExchange.h"
#include "EngineSetup.h"
#include "InterfaceTexts.h"
#include "KeychainVault.h"
#include "MainWindowFixture.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace quorvel;

namespace {

// What the desktop keyring answers for the entry, waited for by the test (never the program).
std::optional<VaultReply>
ask(const std::function<void(KeychainVault &, PasswordVault::Answer)> &request)
{
    // Each request uses a fresh vault. The callback fills reply, and qWaitFor runs the event loop
    // for up to 20000 ms, so a keyring that does not answer gives nullopt.
    KeychainVault vault;
    std::optional<VaultReply> reply;
    request(vault, [&](const VaultReply &r) { reply = r; });
    (void)QTest::qWaitFor([&] { return reply.has_value(); }, 20000);
    return reply;
}

bool secretServiceAnswers()
{
    // Without a session bus address, no Secret Service can be reached.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    // A probe entry is written and then removed. The answer to the removal is not checked, so only
    // the write decides whether the keyring is usable.
    auto written = ask([](KeychainVault &v, PasswordVault::Answer a) {
        v.write("quorvel-test-probe", "probe", std::move(a));
    });
    ask([](KeychainVault &v, PasswordVault::Answer a) {
        v.remove("quorvel-test-probe", std::move(a));
    });
    return written && written->ok();
}

// The option as the File menu offers it.
QAction *keyringOption(TFrmMain &window)
{
    // Looks only among the actions of the menu named "MnFile" and returns nullptr when the option
    // is not found there.
    for (QAction *action : window.findChild<QMenu *>("MnFile")->actions()) {
        if (action->objectName() == "MnPasswordsInKeyring")
            return action;
    }
    return nullptr;
}

} // namespace

class KeyringWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordsMoveIntoTheKeyringAndBack();
};

void KeyringWindowTest::initTestCase()
{
    // Runs when the service answers. Otherwise the test fails if QUORVEL_KEYRING_REQUIRED is set,
    // and is skipped if it is not.
    if (secretServiceAnswers())
        return;
    if (qEnvironmentVariableIsSet("QUORVEL_KEYRING_REQUIRED"))
        QFAIL("No Secret Service answers on the session bus, though one was started for the test");
    QSKIP("No Secret Service answers on the session bus: run scripts/test-keyring.sh, which "
          "starts gnome-keyring in a private D-Bus session");
}

void KeyringWindowTest::passwordsMoveIntoTheKeyringAndBack()
{
    TempFolder folder;
    {
        SettingsFile settings(folder.file("defualt.ini"));
        // The six writes go through one Batch and reach the file at commit. The second password
        // holds a tab and a non-ASCII letter to show that its bytes survive the keyring.
        SettingsFile::Batch batch(settings);
        settings.writeString("0", "url", "about:blank#a");
        settings.writeString("0", "User", "ann");
        settings.writeString("0", "JMPassword", ScrambleText("first secret"));
        settings.writeString("1", "url", "about:blank#b");
        settings.writeString("1", "User", "bob");
        settings.writeString("1", "JMPassword", ScrambleText("second\tsecret é"));
        batch.commit();
        SaveListToFile({"Alpha", "Beta"}, folder.file("SDUrl.txt"));
    }
    // Reads the file again on each call, so it sees what the closed window saved.
    auto keyringId = [&](const char *section) {
        return SettingsFile(folder.file("defualt.ini")).readString(section, "KeyringId", "");
    };
    // The keyring entry is named by the folder path, '#', and the section's KeyringId.
    auto entry = [&](const std::string &id) {
        return ask([&](KeychainVault &v, PasswordVault::Answer a) {
            v.read(folder.path() + "#" + id, std::move(a));
        });
    };

    {
        test::OpenWindow window(QString::fromStdString(folder.path()));
        QAction *option = keyringOption(*window);
        QVERIFY(option);
        QVERIFY(!option->isChecked());
        // The move runs asynchronously, and the option shows the result once it is enabled again
        // and checked.
        option->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(option->isEnabled() && option->isChecked(), 20000);
        // Closing the window ends it the way the program ends, so the settings are written before
        // the file is read.
        window.close();
    }
    const std::string moved = folder.read("defualt.ini");
    QVERIFY2(moved.find("JMPassword") == std::string::npos, moved.c_str());
    QVERIFY(moved.find("PasswordsInKeyring=1") != std::string::npos);
    const std::string first = keyringId("0"), second = keyringId("1");
    // Each website must get its own non-empty keyring id.
    QVERIFY(!first.empty() && !second.empty() && first != second);
    QCOMPARE(entry(first)->password, std::string("first secret"));
    QCOMPARE(entry(second)->password, std::string("second\tsecret é"));

    {
        test::OpenWindow window(QString::fromStdString(folder.path()));
        window->workspace().websites().SelectWebsite(1);
        // The password arrives from the keyring asynchronously after the selection, so the check
        // is retried.
        QTRY_COMPARE_WITH_TIMEOUT(window->workspace().websites().currentWebsite().password,
                                  std::string("second\tsecret é"), 20000);
        // Exported, the copy carries every password in its own file, or none, as answered.
        for (bool carry : {true, false}) {
            QTemporaryDir picked;
            DataExchange &exchange = window->dataExchange();
            // The picker, question and opener are replaced so that the export runs without
            // dialogs; the question's answer decides whether the passwords are carried.
            exchange.setFolderPicker(
                [&](const QString &, const QString &) { return picked.path(); });
            exchange.setQuestion([carry](const QString &) { return carry; });
            exchange.setFolderOpener([](const QString &) {});
            exchange.exportData();
            QTRY_VERIFY_WITH_TIMEOUT(!exchange.isBusy(), 20000);
            SettingsFile copy(picked.path().toStdString() + "/" + texts::exportFolderName +
                              "/defualt.ini");
            QCOMPARE(copy.readString("1", "JMPassword", "none"),
                     carry ? ScrambleText("second\tsecret é") : std::string("none"));
            // Whatever the answer, the copy holds no KeyringId and does not turn the keyring
            // option on.
            QCOMPARE(copy.readString("0", "KeyringId", "none"), std::string("none"));
            QVERIFY(!copy.readBool("defualt", "PasswordsInKeyring", false));
        }

        QAction *option = keyringOption(*window);
        QVERIFY(option->isChecked());
        // Turning the option off moves the passwords back into the file in scrambled form.
        option->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(option->isEnabled() && !option->isChecked(), 20000);
        window.close();
    }
    SettingsFile back(folder.file("defualt.ini"));
    QCOMPARE(UnscrambleText(back.readString("0", "JMPassword", "")), std::string("first secret"));
    QCOMPARE(UnscrambleText(back.readString("1", "JMPassword", "")),
             std::string("second\tsecret é"));
    QVERIFY(folder.read("defualt.ini").find("PasswordsInKeyring") == std::string::npos);
    QVERIFY(folder.read("defualt.ini").find("KeyringId") == std::string::npos);
    // The first check retries, since removing the entries may finish later than the window
    // closing.
    QTRY_COMPARE_WITH_TIMEOUT(entry(first)->status, VaultReply::Status::NotFound, 20000);
    QCOMPARE(entry(second)->status, VaultReply::Status::NotFound);
}

int main(int argc, char *argv[])
{
    // The web engine is set up before the QApplication is created.
    setUpWebEngine();
    QApplication application(argc, argv);
    KeyringWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyringWindowTest.moc"
