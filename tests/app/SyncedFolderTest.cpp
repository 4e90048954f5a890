// The window on a data folder that a file synchroniser keeps in step: the other program's copy
// of each file is renamed over the program's while the window is open.
#include "AtomicFile.h"
#include "EngineSetup.h"
#include "MainWindowFixture.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TextFile.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

using namespace quorvel;

namespace {

// SyncedFolder builds a temporary data folder for one test: three numbered website sections, two
// article titles and two software sections in defualt.ini, the matching list files and two article
// bodies. A second temporary folder, m_other, holds the other machine's copy of the settings while
// it is being changed.
class SyncedFolder {
public:
    SyncedFolder()
    {
        // All settings are written under one Batch and committed once, before the list files are
        // saved. Each numbered section belongs to the website on the same line of SDUrl.txt, which
        // is why the tests add section "3" together with the fourth line.
        SettingsFile settings(file("defualt.ini"));
        SettingsFile::Batch batch(settings);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            settings.writeString(n, "url", "about:blank#site" + n);
            settings.writeString(n, "User", "user" + n);
            // Passwords are stored scrambled; anEntryChangedOnBothSidesKeepsBoth unscrambles the
            // copied entry to check that it kept site0's password.
            settings.writeString(n, "JMPassword", ScrambleText("pass" + n));
        }
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            // The key is "ArticleTitle", then the article number, then ".txt". For n = 1 that
            // gives the key "ArticleTitle1.txt" in section "defualt" holding "title1", next to the
            // body file html1.txt.
            settings.writeString("defualt", "ArticleTitle" + n + ".txt", "title" + n);
            settings.writeString("software" + n, "ShowClause1", "clause" + n);
            SaveListToFile({"<p>body" + n + "</p>"}, file("html" + n + ".txt"));
        }
        // SiteInd 0 makes the window open on the first website, so it starts by showing "user0"
        // and the tests expect row 0 to stay selected.
        settings.writeInteger("defualt", "SiteInd", 0);
        settings.writeInteger("defualt", "SoftwareInd", 0);
        batch.commit();
        SaveListToFile({"site0", "site1", "site2"}, file("SDUrl.txt"));
        SaveListToFile({"article0", "article1"}, file("articles.txt"));
    }

    // The trailing slash is kept because the window is given this string as its folder.
    QString path() const { return m_dir.path() + "/"; }
    std::string file(const std::string &name) const
    {
        return m_dir.path().toStdString() + "/" + name;
    }
    std::string read(const std::string &section, const std::string &key) const
    {
        return SettingsFile(file("defualt.ini")).readString(section, key, "<none>");
    }
    Lines websites() const { return loadLines(file("SDUrl.txt")); }

    // What a synchroniser does: the other machine's copy goes to a temporary file, which is
    // renamed over the program's file.
    void replace(const std::string &name, const std::string &content) const
    {
        // The temporary file sits in the same folder, so std::rename swaps it in as one step and
        // the window never reads a partly written file; a failed rename ends the test through
        // QCOMPARE.
        const std::string temporary = file(".syncthing." + name + ".tmp");
        std::ofstream(temporary, std::ios::binary) << content;
        QCOMPARE(std::rename(temporary.c_str(), file(name).c_str()), 0);
    }
    // The settings as the other machine changed them, renamed over the program's file.
    void replaceSettings(const std::function<void(SettingsFile &)> &change) const
    {
        // The current settings are copied to the other folder first, so the callback changes a
        // full copy rather than an empty file.
        const std::string copy = m_other.path().toStdString() + "/defualt.ini";
        writeFileAtomically(copy, readWholeFile(file("defualt.ini")).value_or(""));
        {
            SettingsFile other(copy);
            SettingsFile::Batch batch(other);
            change(other);
            batch.commit();
        }
        replace("defualt.ini", readWholeFile(copy).value_or(""));
    }
    // The lines end in CR LF, and a fourth line, site3, is added to the three the folder started
    // with.
    void addFourthWebsite() const { replace("SDUrl.txt", "site0\r\nsite1\r\nsite2\r\nsite3\r\n"); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_other;
};

// This section belongs to the website added by addFourthWebsite;
// aHalfWrittenChangeIsTakenOnlyOnceWhole shows that the longer list is not taken until this
// section has arrived as well.
void addSectionOfFourthWebsite(SettingsFile &settings)
{
    settings.writeString("3", "url", "about:blank#site3");
    settings.writeString("3", "User", "user3");
}

class Window {
public:
    // The window waits up to 20 seconds for its start and only warns on a timeout, so a slow start
    // shows up as failed checks later.
    explicit Window(const SyncedFolder &folder) : m_window(folder.path())
    {
        if (!QTest::qWaitFor([this] { return m_window.started(); }, 20000))
            qWarning("the window did not finish its start");
    }

    // The window closes as the program ends: the close writes the settings.
    void close() { m_window.close(); }

    QListView *websiteList() const { return m_window.widgets().websiteList; }
    int websiteCount() const { return websiteList()->model()->rowCount(); }
    QString websiteName(int row) const
    {
        return websiteList()->model()->index(row, 0).data().toString();
    }
    QLineEdit *loginName() const { return m_window.widgets().loginName; }
    // The article title field is found by object name, not through widgets().
    QLineEdit *articleTitle() const { return test::child<QLineEdit>(*m_window, "EdtArticleTitle"); }
    QString hint() const { return m_window.widgets().hint->text(); }

private:
    test::OpenWindow m_window;
};

// Longer than the watch's quiet period and the time a change takes to be loaded.
constexpr int settleMilliseconds = 1500;

} // namespace

// Each test makes its own folder and window, so no state carries over from one test to the next.
class SyncedFolderTest : public QObject {
    Q_OBJECT

private slots:
    void changesFromElsewhereAreShownAndKeptAtClose();
    void anEntryChangedOnBothSidesKeepsBoth();
    void aHalfWrittenChangeIsTakenOnlyOnceWhole();
};

void SyncedFolderTest::changesFromElsewhereAreShownAndKeptAtClose()
{
    SyncedFolder folder;
    Window window(folder);
    QCOMPARE(window.loginName()->text(), QString("user0"));
    QCOMPARE(window.articleTitle()->text(), QString("title0"));

    // The program's own writes are no change from elsewhere.
    QTest::keyClicks(window.loginName(), "x");
    // Return stores the field at once, as the read straight after shows, before any wait.
    QTest::keyClick(window.loginName(), Qt::Key_Return);
    QCOMPARE(folder.read("0", "User"), std::string("user0x"));
    // The wait outlasts the quiet period, so if the program's own write were taken as a change
    // from elsewhere, the hint would already say so.
    QTest::qWait(settleMilliseconds);
    QVERIFY2(!window.hint().contains("Another program"), qPrintable(window.hint()));

    // Both files are replaced: the list gains site3, and the settings gain section "3" and two
    // changed values, so the change arrives whole.
    folder.addFourthWebsite();
    folder.replaceSettings([](SettingsFile &settings) {
        settings.writeString("0", "User", "changed on the laptop");
        settings.writeString("defualt", "ArticleTitle0.txt", "title from the laptop");
        addSectionOfFourthWebsite(settings);
    });

    QTRY_COMPARE_WITH_TIMEOUT(window.websiteCount(), 4, 5000);
    QCOMPARE(window.websiteName(3), QString("site3"));
    QTRY_COMPARE(window.loginName()->text(), QString("changed on the laptop"));
    QCOMPARE(window.articleTitle()->text(), QString("title from the laptop"));
    QVERIFY2(window.hint().contains("Another program changed the data folder"),
             qPrintable(window.hint()));
    // The website shown stays selected.
    QCOMPARE(window.websiteList()->currentIndex().row(), 0);

    // Closing writes the settings. The checks after it show that this write keeps the other
    // machine's values, and that SiteInd is still 0.
    window.close();
    QCOMPARE(folder.websites(), (Lines{"site0", "site1", "site2", "site3"}));
    QCOMPARE(folder.read("0", "User"), std::string("changed on the laptop"));
    QCOMPARE(folder.read("3", "User"), std::string("user3"));
    QCOMPARE(folder.read("defualt", "ArticleTitle0.txt"), std::string("title from the laptop"));
    QCOMPARE(folder.read("defualt", "SiteInd"), std::string("0"));
}

void SyncedFolderTest::anEntryChangedOnBothSidesKeepsBoth()
{
    SyncedFolder folder;
    Window window(folder);
    // Typed, not stored yet: the focus stays in the field.
    window.loginName()->setFocus();
    window.loginName()->selectAll();
    QTest::keyClicks(window.loginName(), "typed here");
    // Without Return the text stays only in the field, so the file still holds "user0" when the
    // other copy arrives.
    QCOMPARE(folder.read("0", "User"), std::string("user0"));

    folder.addFourthWebsite();
    folder.replaceSettings([](SettingsFile &settings) {
        settings.writeString("0", "User", "typed there");
        addSectionOfFourthWebsite(settings);
    });

    // The conflicting entry is kept as a fifth website named "site0 (changed elsewhere)", while
    // the local typed text stays in the field and row 0 stays selected.
    QTRY_COMPARE_WITH_TIMEOUT(window.websiteCount(), 5, 5000);
    QCOMPARE(window.websiteName(4), QString("site0 (changed elsewhere)"));
    QCOMPARE(window.loginName()->text(), QString("typed here"));
    QCOMPARE(window.websiteList()->currentIndex().row(), 0);
    QVERIFY2(window.hint().contains("\"site0 (changed elsewhere)\""), qPrintable(window.hint()));

    window.close();
    // After the close, section "0" keeps the local text and section "4" holds the other side's
    // "typed there", together with site0's password.
    QCOMPARE(folder.websites(),
             (Lines{"site0", "site1", "site2", "site3", "site0 (changed elsewhere)"}));
    QCOMPARE(folder.read("0", "User"), std::string("typed here"));
    QCOMPARE(folder.read("3", "User"), std::string("user3"));
    QCOMPARE(folder.read("4", "User"), std::string("typed there"));
    QCOMPARE(UnscrambleText(folder.read("4", "JMPassword")), std::string("pass0"));
}

void SyncedFolderTest::aHalfWrittenChangeIsTakenOnlyOnceWhole()
{
    SyncedFolder folder;
    Window window(folder);
    // The snapshot is compared byte for byte after Enter is pressed.
    const std::string settingsBefore = readWholeFile(folder.file("defualt.ini")).value_or("");

    // Only the list is replaced, so site3 has no settings section yet. After the wait the window
    // still shows three websites, and the hint names "site3".
    folder.addFourthWebsite();
    QTest::qWait(settleMilliseconds);
    QCOMPARE(window.websiteCount(), 3);
    QVERIFY2(window.hint().contains("\"site3\" has fully arrived"), qPrintable(window.hint()));
    // Meanwhile a login name is typed and Enter pressed: nothing is written into the folder.
    window.loginName()->selectAll();
    QTest::keyClicks(window.loginName(), "typed meanwhile");
    QTest::keyClick(window.loginName(), Qt::Key_Return);
    // The settings are unchanged, and the list still has the four lines the other side wrote, so
    // the window holds back its own writes while the change is incomplete.
    QCOMPARE(readWholeFile(folder.file("defualt.ini")).value_or(""), settingsBefore);
    QCOMPARE(folder.websites(), (Lines{"site0", "site1", "site2", "site3"}));

    // Once section "3" arrives the change is taken as a whole: four rows, and the field still
    // shows the text typed meanwhile.
    folder.replaceSettings(addSectionOfFourthWebsite);
    QTRY_COMPARE_WITH_TIMEOUT(window.websiteCount(), 4, 5000);
    QCOMPARE(window.loginName()->text(), QString("typed meanwhile"));

    // At close, the held-back login name is written into section "0", and section "3" from the
    // other side is kept.
    window.close();
    QCOMPARE(folder.websites(), (Lines{"site0", "site1", "site2", "site3"}));
    QCOMPARE(folder.read("3", "User"), std::string("user3"));
    QCOMPARE(folder.read("0", "User"), std::string("typed meanwhile"));
}

int main(int argc, char *argv[])
{
    // Engine setup runs before the QApplication is constructed, and this order is kept.
    setUpWebEngine();
    QApplication application(argc, argv);
    SyncedFolderTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "SyncedFolderTest.moc"
