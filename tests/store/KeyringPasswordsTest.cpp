/*
 * Tests KeyringPasswords against a FakeVault that answers only when answerAll runs, over a data
 * folder of three websites written by SetUp. Most tests turn the option on with turn(true), change
 * something, then call open() to start again and check what a fresh start reads back. They compare
 * the file, the vault's entries map and the passwords shown. Failures are staged by setting the
 * vault's writesAllowed or unavailable fields before answerAll, since the queued requests check
 * those fields when they are answered, not when they are made.
 */
#include "KeyringPasswords.h"
#include "FakeVault.h"
#include "Scrambler.h"
#include "TempFolder.h"
#include "Workspace.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;

namespace {

// A data folder of three websites whose passwords move between its file and a keyring.
class KeyringPasswordsTest : public ::testing::Test {
protected:
    // Writes every setting in one batch, with each password scrambled under JMPassword, then the
    // names list. original keeps the file as written, so turning the option off can be checked to
    // restore it byte for byte.
    void SetUp() override
    {
        Lines names;
        SettingsFile ini(folder.file("defualt.ini"));
        SettingsFile::Batch batch(ini);
        ini.writeInteger("defualt", "SiteInd", 0);
        for (int i = 0; i < 3; ++i) {
            std::string n = std::to_string(i);
            names.push_back("site" + n);
            ini.writeString(n, "url", "http://site" + n + ".example/");
            ini.writeString(n, "User", "user" + n);
            ini.writeString(n, "JMPassword", ScrambleText("pass" + n));
        }
        batch.commit();
        SaveListToFile(names, folder.file("SDUrl.txt"));
        original = folder.read("defualt.ini");
        open();
    }

    // Opens the folder as the program does at start: the lists, then the keyring's passwords.
    void open()
    {
        // The old KeyringPasswords goes first, while the workspace whose settings and store it was
        // given still exists; on the first call both pointers are empty and the resets do nothing.
        keyring.reset();
        workspace = std::make_unique<Workspace>(folder.path());
        keyring = std::make_unique<KeyringPasswords>(workspace->settings(), websites(),
                                                     folder.path(), &vault);
        // The store is given the keyring before loadNames, and readAll comes last, so its reads
        // sit unanswered in the vault until a test calls answerAll.
        websites().setKeyring(keyring.get());
        workspace->loadNames();
        keyring->readAll();
    }

    WebsiteStore &websites() { return workspace->websites(); }

    std::string passwordOf(int index)
    {
        // Reloading after selecting makes the returned password reflect what is stored after any
        // earlier change.
        websites().SelectWebsite(index);
        websites().reloadCurrentWebsite();
        return websites().currentWebsite().password;
    }

    // Runs a move to its end; returns whether it moved and keeps its message.
    bool turn(bool on)
    {
        // Stays empty if the finished callback never runs, which the check below reports instead
        // of reading a value that was never set.
        std::optional<bool> moved;
        auto finished = [&](bool done, const QString &text) {
            moved = done;
            message = text;
        };
        // The move only queues vault requests; answerAll answers them and any requests their
        // answers queue, so the callback has run by the time it returns if the move finishes at
        // all.
        on ? keyring->moveIntoVault(finished) : keyring->moveOutOfVault(finished);
        vault.answerAll();
        EXPECT_TRUE(moved.has_value()) << "the move never finished";
        return moved.value_or(false);
    }

    TempFolder folder;
    FakeVault vault;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<KeyringPasswords> keyring;
    std::string original;
    QString message;
};

} // namespace

TEST_F(KeyringPasswordsTest, TurningOnMovesEveryPasswordOutOfTheFileAndOffBringsThemBack)
{
    ASSERT_TRUE(turn(true)) << message.toStdString();
    const std::string kept = folder.read("defualt.ini");
    EXPECT_EQ(kept.find("JMPassword"), std::string::npos) << kept;
    EXPECT_NE(kept.find("PasswordsInKeyring=1"), std::string::npos) << kept;
    EXPECT_TRUE(keyring->isOn());
    ASSERT_EQ(vault.entries.size(), 3u);
    // rfind starting at 0 can only match at position 0, so this checks that each entry name begins
    // with the folder path followed by '#'.
    for (const auto &[entry, password] : vault.entries)
        EXPECT_EQ(entry.rfind(folder.path() + "#", 0), 0u) << entry;

    // The next start reads them from the keyring, without waiting for it.
    open();
    // Until the reads queued by readAll are answered, the keyring is not ready and the selected
    // website shows an empty password marked unread; answering fills in the shown website without
    // reselecting it.
    EXPECT_FALSE(keyring->isReady());
    websites().SelectWebsite(1);
    EXPECT_TRUE(websites().passwordUnread());
    EXPECT_EQ(websites().currentWebsite().password, "");
    vault.answerAll();
    EXPECT_FALSE(websites().passwordUnread());
    EXPECT_EQ(websites().currentWebsite().password, "pass1") << "the shown website follows";
    EXPECT_EQ(passwordOf(2), "pass2");

    ASSERT_TRUE(turn(false)) << message.toStdString();
    // Turning off puts the passwords back so the file equals the one SetUp wrote and every vault
    // entry is removed.
    EXPECT_EQ(folder.read("defualt.ini"), original);
    EXPECT_TRUE(vault.entries.empty());
    open();
    vault.answerAll();
    EXPECT_EQ(passwordOf(0), "pass0");
}

TEST_F(KeyringPasswordsTest, AKeyringThatRefusesLeavesEveryPasswordWhereItWas)
{
    // Two refusals are tried in turn: with writesAllowed 2 the first two writes succeed and the
    // third fails with an error, and with unavailable every request fails before touching entries.
    struct Case {
        const char *name;
        int writesAllowed;
        bool unavailable;
    };
    for (const Case &c : {Case{"refuses the third", 2, false}, Case{"locked", -1, true}}) {
        SCOPED_TRACE(c.name);
        vault.writesAllowed = c.writesAllowed;
        vault.unavailable = c.unavailable;
        EXPECT_FALSE(turn(true));
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(keyring->isOn());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(passwordOf(i), "pass" + std::to_string(i));
        EXPECT_EQ(folder.read("defualt.ini").find("PasswordsInKeyring"), std::string::npos);
    }

    // Turning off against a keyring that cannot be read keeps them there.
    vault.writesAllowed = -1;
    vault.unavailable = false;
    // With -1 the zero check in the vault is never met, since each write only takes it further
    // below zero, so all three writes succeed.
    ASSERT_TRUE(turn(true));
    const std::string kept = folder.read("defualt.ini");
    // Locking the vault after the move makes reading the passwords back fail, so turning off must
    // fail and leave the file, the three entries and the option as they were.
    vault.unavailable = true;
    EXPECT_FALSE(turn(false));
    EXPECT_EQ(folder.read("defualt.ini"), kept);
    EXPECT_EQ(vault.entries.size(), 3u);
    EXPECT_TRUE(keyring->isOn());
}

TEST_F(KeyringPasswordsTest, PasswordsFollowTheirWebsiteWhenTheListIsRenumbered)
{
    // Removing website 0 shifts the others down by one and their passwords follow, so index 0 now
    // reads pass1; restoring and reopening shows the entries still match the first numbering after
    // a restart.
    ASSERT_TRUE(turn(true));
    websites().SelectWebsite(0);
    auto removed = websites().storedSelectedWebsites();
    websites().RemoveSelectedWebsites();
    EXPECT_EQ(passwordOf(0), "pass1");
    EXPECT_EQ(passwordOf(1), "pass2");

    websites().restoreWebsites(removed);
    open();
    vault.answerAll();
    EXPECT_EQ(passwordOf(0), "pass0");
    EXPECT_EQ(passwordOf(1), "pass1");
}

TEST_F(KeyringPasswordsTest, AWebsiteRemovedForGoodLeavesTheKeyringOneUndoneKeepsItsEntry)
{
    // Restoring a removed website and then forgetting that same set must keep all three entries,
    // while forgetting one left removed deletes its entry, leaving two; after reopening, index 1
    // holds what was site2.
    ASSERT_TRUE(turn(true));
    websites().SelectWebsite(0);
    auto undone = websites().storedSelectedWebsites();
    websites().RemoveSelectedWebsites();
    websites().restoreWebsites(undone);
    websites().forgetRemovedForGood(undone);
    vault.answerAll();
    EXPECT_EQ(vault.entries.size(), 3u) << "a website brought back keeps its password";

    websites().SelectWebsite(1);
    auto removed = websites().storedSelectedWebsites();
    websites().RemoveSelectedWebsites();
    websites().forgetRemovedForGood(removed);
    vault.answerAll();
    EXPECT_EQ(vault.entries.size(), 2u);
    open();
    vault.answerAll();
    EXPECT_EQ(passwordOf(0), "pass0");
    EXPECT_EQ(passwordOf(1), "pass2");
}

TEST_F(KeyringPasswordsTest, ANewOrChangedPasswordGoesToTheKeyringOrElseStaysInTheFile)
{
    // Both the changed password of website 1 and the fourth website committed below go to the
    // vault, making four entries, and neither puts JMPassword back in the file.
    ASSERT_TRUE(turn(true));
    websites().SelectWebsite(1);
    websites().storePassword("changed");
    websites().currentWebsite() = TMyURL{"site3", "http://site3.example/", "user3", "new", {}};
    websites().CommitWebsite(false);
    vault.answerAll();
    EXPECT_EQ(folder.read("defualt.ini").find("JMPassword"), std::string::npos);
    EXPECT_EQ(vault.entries.size(), 4u);
    open();
    vault.answerAll();
    EXPECT_EQ(passwordOf(1), "changed");
    EXPECT_EQ(passwordOf(3), "new");

    // Refused: the file keeps it, and says what happened.
    QStringList failures;
    // failed is a Qt signal; the lambda collects each message so the test can check that one
    // refused write gives exactly one.
    QObject::connect(keyring.get(), &KeyringPasswords::failed,
                     [&](const QString &text) { failures << text; });
    // With the vault locked the write of refused fails, yet after reopening it still reads back,
    // so the file kept it until the next turn(true) moves it out.
    vault.unavailable = true;
    websites().SelectWebsite(2);
    websites().storePassword("refused");
    vault.answerAll();
    EXPECT_EQ(failures.size(), 1);
    vault.unavailable = false;
    open();
    vault.answerAll();
    EXPECT_EQ(passwordOf(2), "refused");
    // Turning on again moves the one the file kept.
    ASSERT_TRUE(turn(true));
    EXPECT_EQ(folder.read("defualt.ini").find("JMPassword"), std::string::npos);
    EXPECT_EQ(passwordOf(2), "refused");
}

TEST_F(KeyringPasswordsTest, APasswordNotReadIsNeitherShownNorReplacedByTheEmptyField)
{
    ASSERT_TRUE(turn(true));
    // With the vault locked from the start, website 0's read fails and stays unread; storing the
    // empty field must not replace pass0, as the reopen with a working vault shows.
    vault.unavailable = true;
    open();
    vault.answerAll();
    websites().SelectWebsite(0);
    EXPECT_TRUE(websites().passwordUnread());
    websites().storePassword(""); // the login panel is left, holding the empty field
    vault.answerAll();
    vault.unavailable = false;
    open();
    vault.answerAll();
    EXPECT_EQ(passwordOf(0), "pass0");
}

TEST_F(KeyringPasswordsTest, WithoutAKeyringTheOptionCannotBeTurnedOn)
{
    // Given no vault, moveIntoVault calls its callback at once with false, without any answerAll,
    // and the file stays as SetUp wrote it.
    KeyringPasswords none(workspace->settings(), websites(), folder.path(), nullptr);
    std::optional<bool> moved;
    none.moveIntoVault([&](bool done, const QString &) { moved = done; });
    EXPECT_EQ(moved, false);
    EXPECT_EQ(folder.read("defualt.ini"), original);
}
