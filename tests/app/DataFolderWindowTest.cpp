// The window and its data folder: one copy per folder, an import that takes effect at once,
// the export's permissions, an unwritable folder beside the program, linked settings files.
#include "AtomicFile.h"
#include "ContentEditor.h"
#include "DataExchange.h"
#include "DataFolderLocation.h"
#include "EngineSetup.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "SingleInstance.h"
#include "TFrmAbout.h"
#include "TFrmMain.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

// Name of the folder that an export creates inside the folder the user picks; the export and
// import tests look it up under that picked folder.
const QString exportFolderName = "vadazud udizovuda export file";

// A data folder with websites and articles whose every value names the folder's tag.
class DataFolder {
public:
    // m_tag is declared before m_dir, so both exist by the time the body runs and creates the
    // Config folder inside the temporary directory.
    explicit DataFolder(const std::string &tag = "old") : m_tag(tag) { QDir().mkpath(path()); }
    QString path() const { return m_dir.path() + "/Config/"; }
    // Despite its name, this returns the full path of a file in the folder as a std::string, which
    // is the form SettingsFile and SaveListToFile take.
    std::string bytes(const std::string &name) const
    {
        return (path() + name.c_str()).toStdString();
    }
    std::string read(const std::string &name) const
    {
        // A file that cannot be read compares as "<missing>", so a failed comparison names the
        // absent file rather than showing an empty string.
        return readWholeFile(bytes(name)).value_or("<missing>");
    }

    // Website i is stored in the settings section named by its number, and article i in section
    // "software" plus its number and in file "html" plus its number ".txt". With tag "new",
    // fill(3, 2, 2, 0) lists "new site0" to "new site2", selects website 2 and article 0, and
    // gives website 2 the user "new user2".
    void fill(int websites, int articles, int siteInd, int softwareInd)
    {
        SettingsFile settings(bytes("defualt.ini"));
        // The writes are grouped in one batch and take effect only at commit().
        SettingsFile::Batch batch(settings);
        Lines siteNames, articleNames;
        for (int i = 0; i < websites; ++i) {
            std::string n = std::to_string(i);
            siteNames.push_back(m_tag + " site" + n);
            settings.writeString(n, "url", "about:blank#" + m_tag + n);
            settings.writeString(n, "User", m_tag + " user" + n);
            // The password goes into the file scrambled; the window is expected to show it as
            // plain text, for example "new pass2".
            settings.writeString(n, "JMPassword", ScrambleText(m_tag + " pass" + n));
        }
        for (int i = 0; i < articles; ++i) {
            std::string n = std::to_string(i);
            articleNames.push_back(m_tag + " article" + n);
            settings.writeString("defualt", "ArticleTitle" + n + ".txt", m_tag + " title" + n);
            settings.writeString("software" + n, "ShowClause1", m_tag + " clause" + n);
            SaveListToFile({"<p>" + m_tag + " body" + n + "</p>"}, bytes("html" + n + ".txt"));
        }
        settings.writeInteger("defualt", "SiteInd", siteInd);
        settings.writeInteger("defualt", "SoftwareInd", softwareInd);
        // Hiding is off only for the "old" tag, so an import of any other tag can be seen to have
        // changed the checkbox.
        settings.writeBool("defualt", "CbHideChar", m_tag != "old");
        // The settings are committed before the list files are written, so the folder is complete
        // once fill returns.
        batch.commit();
        SaveListToFile(siteNames, bytes("SDUrl.txt"));
        SaveListToFile(articleNames, bytes("articles.txt"));
    }

private:
    std::string m_tag;
    QTemporaryDir m_dir;
};

// Scripted replies to the window's dialogs, used up in order; the window's callbacks hold a
// reference to it, so it must outlive the window, as it does when declared first.
struct Answers {
    QStringList folders;
    QStringList questions;
    QList<bool> replies;
};

// Opens the window on the folder and swaps its folder picker, question and folder opener for
// callbacks that use answers instead of showing dialogs.
test::OpenWindow openWindow(const QString &folder, Answers &answers)
{
    test::OpenWindow window(folder);
    window->dataExchange().setFolderPicker([&answers](const QString &, const QString &) {
        // Each pick takes the next queued folder; with none left the picker returns an empty
        // string.
        return answers.folders.isEmpty() ? QString() : answers.folders.takeFirst();
    });
    window->dataExchange().setQuestion([&answers](const QString &text) {
        answers.questions << text;
        // Every question is recorded, and it is answered yes whenever no reply is queued.
        return answers.replies.isEmpty() || answers.replies.takeFirst();
    });
    // The opener ignores its path, so a finished export opens nothing outside the test.
    window->dataExchange().setFolderOpener([](const QString &) {});
    return window;
}

// Export and import copy on a worker thread: waits for the command's end.
bool copyEnded(TFrmMain &window)
{
    // Polls while the event loop runs, so the worker's signals reach the window; false when the
    // copy is still busy after 20 s.
    return QTest::qWaitFor([&window] { return !window.dataExchange().isBusy(); }, 20000);
}

// Every file of the folder with its bytes: what "left exactly as it was" means.
QStringList snapshot(const QString &folder)
{
    // Each file becomes one entry, its name and then its bytes in hex, so two snapshots are equal
    // only when no file was added, removed or changed.
    QStringList files;
    QDir dir(folder);
    // Hidden and system files count too, so no leftover temporary file can go unseen.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        files << name + " " + QString::fromLatin1(file.readAll().toHex());
    }
    return files;
}

// A press and a release at the same point, which a view handles as one click.
void click(QWidget *widget, QPoint at)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void clickRow(QListView *list, int row)
{
    // Clicks the middle of the row's rectangle within the viewport, which is where the view takes
    // mouse input.
    click(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
}

// The names as the list's model holds them, row by row, which is what the user sees.
QStringList listed(QListView *list)
{
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data().toString();
    return names;
}

// The child exits at once and is reaped by waitpid, so the returned process id belongs to no
// running process.
pid_t deadProcess()
{
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// Each test builds its own folders in temporary directories and opens its own window.
class DataFolderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartBringsTheRunningWindowToTheFront();
    void aLockLeftByADeadCopyIsTakenOver();
    void importTakesEffectAtOnceAndSurvivesTheClose();
    void listCommandsAfterAnImportWorkOnTheImportedData();
    void importOfTheFolderChosenAtExportFindsTheExport();
    void importOfAFolderMissingDataFilesAsks();
    void inputDuringAnExportIsHandledOnceAndInOrder();
    void cancelledImportLeavesTheFolderAsItWas();
    void closingDuringAnImportWaitsForItToStop();
    void exportIsReadableByItsOwnerOnly();
    void unwritableFolderBesideTheProgramIsNamed();
    void linkedSettingsFileStaysALink();
};

// Both SingleInstance objects live in this one process; the first plays the running copy and the
// second the new start.
void DataFolderWindowTest::secondStartBringsTheRunningWindowToTheFront()
{
    DataFolder folder;
    folder.fill(1, 1, 0, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    // Acquired after the window opened, so the window is not the one holding the folder's lock
    // here.
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Outcome::Only);
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    window->showMinimized();
    // The test supplies the handling of activation: unminimize, raise and activate the window.
    connect(&first, &SingleInstance::activationRequested, window.get(), [&window] {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    });

    // The second start, through another path to the same folder.
    SingleInstance second(folder.path() + "../Config");
    QCOMPARE(second.acquire(), SingleInstance::Outcome::AnotherCopy);
    QVERIFY(second.activateRunningCopy());
    QTRY_COMPARE(raised.count(), 1);
    // The activation signal reached the window and took it out of its minimized state.
    QVERIFY(!window->isMinimized());
    // Had the first one not answered, the second would say who holds the folder.
    QVERIFY2(second.inUseMessage().contains(
                 QString("process %1").arg(QCoreApplication::applicationPid())),
             qPrintable(second.inUseMessage()));
    QVERIFY(second.inUseMessage().contains(folder.path()));
}

// A lock file naming a process that has ended, on this machine, must not keep a new copy out.
void DataFolderWindowTest::aLockLeftByADeadCopyIsTakenOver()
{
    DataFolder folder;
    QFile lock(folder.path() + SingleInstance::lockFileName());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Lock contents: the dead process id, a line with the program name, and this machine's host
    // name, one per line.
    lock.write(QByteArray::number(deadProcess()) + "\nquorvel\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance copy(folder.path());
    QCOMPARE(copy.acquire(), SingleInstance::Outcome::Only);
}

// The folder opens on article 1 (fill(2, 2, 0, 1)), so its title is "old title1"; the export
// selects website 2 and article 0.
void DataFolderWindowTest::importTakesEffectAtOnceAndSurvivesTheClose()
{
    DataFolder folder;
    folder.fill(2, 2, 0, 1);
    DataFolder exported("new");
    exported.fill(3, 2, 2, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    // Checks that article 1 is shown, so the later "new title0" shows that the import changed the
    // selection.
    QCOMPARE(window->contentEditor()->articleTitle(), std::string("old title1"));
    // Typed but not saved before the import: the import replaces it.
    test::widgets(*window).loginName->setText("typed before the import");

    // The import's folder picker receives the exported folder itself, so no question is asked.
    answers.folders << exported.path();
    window->BtnIHImportClick();
    QVERIFY(copyEnded(*window));

    QVERIFY(answers.questions.isEmpty());
    QCOMPARE(listed(test::widgets(*window).websiteList),
             QStringList({"new site0", "new site1", "new site2"}));
    QCOMPARE(listed(test::widgets(*window).articleList),
             QStringList({"new article0", "new article1"}));
    // Index 2 comes from SiteInd in the imported settings, and the login and plain-text password
    // are those of website 2.
    QCOMPARE(window->workspace().websites().currentIndex(), 2);
    QCOMPARE(test::widgets(*window).loginName->text(), QString("new user2"));
    QCOMPARE(test::widgets(*window).password->text(), QString("new pass2"));
    // The imported settings have CbHideChar set, because "new" is not "old".
    QVERIFY(test::widgets(*window).hidePassword->isChecked());
    QCOMPARE(window->workspace().articles().currentIndex(), 0);
    QCOMPARE(window->contentEditor()->articleTitle(), std::string("new title0"));
    QCOMPARE(window->workspace().articles().currentArticle().shortClauses[0].text,
             std::string("new clause0"));
    QVERIFY2(test::widgets(*window).hint->text().contains("now show them"),
             qPrintable(test::widgets(*window).hint->text()));

    // Closing the widget writes the settings; closing the fixture then ends the window, and only
    // after that are the files read.
    window->close();
    window.close();
    // Nothing held from before the import was written back.
    QCOMPARE(folder.read("SDUrl.txt"), std::string("new site0\r\nnew site1\r\nnew site2\r\n"));
    // The editor saved at close what it shows: the imported article, however the engine
    // wrote it out.
    QVERIFY2(folder.read("html0.txt").find("new body0") != std::string::npos,
             folder.read("html0.txt").c_str());
    // Article 1 is not shown in the editor, so its file keeps the imported bytes exactly.
    QCOMPARE(folder.read("html1.txt"), std::string("<p>new body1</p>\r\n"));
    SettingsFile settings(folder.bytes("defualt.ini"));
    QCOMPARE(settings.readString("defualt", "ArticleTitle0.txt", ""), std::string("new title0"));
    QCOMPARE(settings.readString("defualt", "ArticleTitle1.txt", ""), std::string("new title1"));
    QCOMPARE(settings.readString("1", "User", ""), std::string("new user1"));
    QCOMPARE(settings.readInteger("defualt", "SiteInd", -1), 2);
    QVERIFY(settings.readBool("defualt", "CbHideChar", false));
}

// The old folder has five websites with website 4 selected; after the import there are two, with
// website 0 selected.
void DataFolderWindowTest::listCommandsAfterAnImportWorkOnTheImportedData()
{
    DataFolder folder;
    folder.fill(5, 1, 4, 0);
    DataFolder exported("new");
    exported.fill(2, 1, 0, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    answers.folders << exported.path();
    window->BtnIHImportClick();
    QVERIFY(copyEnded(*window));

    test::widgets(*window).websiteList->setFocus();
    // Down moves from website 0 to website 1, which Delete then removes.
    QTest::keyClick(test::widgets(*window).websiteList, Qt::Key_Down);
    QTRY_COMPARE(window->workspace().websites().currentIndex(), 1);
    window->listCommands().BtnDeleteURLClick();
    // Only the first imported website remains, written to the list at once.
    QCOMPARE(folder.read("SDUrl.txt"), std::string("new site0\r\n"));

    WebsiteStore &websites = window->workspace().websites();
    // Filling the current website and committing it adds a website after the list's last one, as
    // index 1.
    websites.currentWebsite() = {"added", "about:blank#added", "added user", "added pass", {}};
    window->runStoreOperation([&] { websites.CommitWebsite(false); });
    QCOMPARE(folder.read("SDUrl.txt"), std::string("new site0\r\nadded\r\n"));
    SettingsFile settings(folder.bytes("defualt.ini"));
    QCOMPARE(settings.readString("0", "User", ""), std::string("new user0"));
    QCOMPARE(settings.readString("1", "User", ""), std::string("added user"));
    // The old list's later websites left nothing behind that the imported list could meet.
    QVERIFY(!settings.hasKey("2", "User"));
    QVERIFY(!settings.hasKey("4", "url"));
}

// The export runs in its own window, which closes at the end of the block before the folder being
// imported into is opened.
void DataFolderWindowTest::importOfTheFolderChosenAtExportFindsTheExport()
{
    DataFolder source("new");
    source.fill(2, 1, 1, 0);
    QTemporaryDir picked;
    Answers exportAnswers;
    {
        auto exporter = openWindow(source.path(), exportAnswers);
        // The user picks a parent folder; the export creates its own folder inside it.
        exportAnswers.folders << picked.path();
        exporter->BtnIHExportClick();
        QVERIFY(copyEnded(*exporter));
    }

    DataFolder folder;
    folder.fill(3, 2, 0, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    answers.folders << picked.path();
    window->BtnIHImportClick();
    QVERIFY(copyEnded(*window));

    // Picking the parent again at import produces exactly one question, which names the export
    // folder found inside it.
    QCOMPARE(answers.questions.size(), 1);
    QVERIFY2(answers.questions[0].contains(exportFolderName), qPrintable(answers.questions[0]));
    QCOMPARE(listed(test::widgets(*window).websiteList), QStringList({"new site0", "new site1"}));
    QCOMPARE(test::widgets(*window).loginName->text(), QString("new user1"));
    QVERIFY2(test::widgets(*window).hint->text().contains(exportFolderName),
             qPrintable(test::widgets(*window).hint->text()));
}

void DataFolderWindowTest::importOfAFolderMissingDataFilesAsks()
{
    DataFolder folder;
    folder.fill(2, 2, 1, 1);
    QTemporaryDir partial;
    SaveListToFile({"only site"}, partial.path().toStdString() + "/SDUrl.txt");
    Answers answers;
    auto window = openWindow(folder.path(), answers);

    answers.folders << partial.path();
    // The first reply is no: the import stops before copying, and the list and files are
    // unchanged.
    answers.replies << false;
    window->BtnIHImportClick();
    QCOMPARE(answers.questions.size(), 1);
    QVERIFY2(answers.questions[0].contains("defualt.ini, articles.txt"),
             qPrintable(answers.questions[0]));
    QCOMPARE(test::widgets(*window).hint->text(), QString("Nothing was imported."));
    QCOMPARE(listed(test::widgets(*window).websiteList), QStringList({"old site0", "old site1"}));
    QCOMPARE(folder.read("SDUrl.txt"), std::string("old site0\r\nold site1\r\n"));

    answers.folders << partial.path();
    // The second reply is yes: the import replaces the folder with what the partial folder holds.
    answers.replies << true;
    window->BtnIHImportClick();
    QVERIFY(copyEnded(*window));
    // The name is not paired with the old website's data: the settings went with the import.
    QCOMPARE(listed(test::widgets(*window).websiteList), QStringList({"only site"}));
    QCOMPARE(test::widgets(*window).loginName->text(), QString());
    QCOMPARE(listed(test::widgets(*window).articleList), QStringList());
    // articles.txt was absent from the imported folder, so it is absent from the data folder too.
    QCOMPARE(folder.read("articles.txt"), std::string("<missing>"));
    window->close();
    SettingsFile settings(folder.bytes("defualt.ini"));
    // The section of website 0 from the old settings was not kept alongside the imported name.
    QVERIFY(!settings.hasKey("0", "User"));
}

// The copy is held after its first file while the user works on: the mouse chooses a website,
// keys type into its login name and move on in the list. Each is handled once, in order, at
// once; the export then completes as if nothing happened meanwhile.
void DataFolderWindowTest::inputDuringAnExportIsHandledOnceAndInOrder()
{
    // Four websites and twelve articles give 3 + 12 export files: the two lists, the settings and
    // one body per article.
    DataFolder folder;
    folder.fill(4, 12, 0, 0);
    QTemporaryDir picked;
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    QSemaphore gate;
    // The worker takes one permit after each file, so with none released it stops after its first
    // file.
    window->dataExchange().setAfterEachFileOnWorker([&gate] { gate.acquire(); });
    // A failed check returns early; the guard releases enough permits for the worker to finish, so
    // it is never left blocked.
    auto openGate = qScopeGuard([&gate] { gate.release(1 << 20); });

    answers.folders << picked.path();
    test::widgets(*window).dataExport->trigger();
    QVERIFY(window->dataExchange().isCopying());
    QVERIFY(test::widgets(*window).cancelCopy->isVisible());

    clickRow(test::widgets(*window).websiteList, 1);
    // The click is handled at once while the worker waits, so the selection and login field change
    // immediately.
    QCOMPARE(window->workspace().websites().currentIndex(), 1);
    QCOMPARE(test::widgets(*window).loginName->text(), QString("old user1"));
    QTest::keyClicks(test::widgets(*window).loginName, "xyz");
    test::widgets(*window).websiteList->setFocus();
    QTest::keyClick(test::widgets(*window).websiteList, Qt::Key_Down);
    // Down moves from website 1 to 2, and the login field shows website 2's user.
    QCOMPARE(window->workspace().websites().currentIndex(), 2);
    QCOMPARE(test::widgets(*window).loginName->text(), QString("old user2"));
    QVERIFY(window->dataExchange().isCopying());

    // Releases enough permits for every remaining file.
    gate.release(1 << 20);
    QVERIFY(copyEnded(*window));
    const QString exported = picked.path() + "/" + exportFolderName + "/";
    QCOMPARE(test::widgets(*window).hint->text(), "successfully exported file to: " + exported);
    QVERIFY(!test::widgets(*window).cancelCopy->isVisible());
    // The progress bar is reset to 0 once the export ends.
    QCOMPARE(test::widgets(*window).progress->value(), 0);
    QCOMPARE(QDir(exported).entryList(QDir::Files).size(), 3 + 12);

    window->close();
    window.close();
    SettingsFile settings(folder.bytes("defualt.ini"));
    // The typed "xyz" went to website 1 before the selection moved on, and it was saved.
    QCOMPARE(settings.readString("1", "User", ""), std::string("old user1xyz"));
    QCOMPARE(settings.readString("2", "User", ""), std::string("old user2"));
    QCOMPARE(settings.readInteger("defualt", "SiteInd", -1), 2);
}

// Cancel, pressed while the import waits after a file, leaves the data folder byte for byte as
// it was; what the window writes meanwhile is refused, not mixed into the import.
void DataFolderWindowTest::cancelledImportLeavesTheFolderAsItWas()
{
    // The import waits after each file until the test lets it go on.
    DataFolder folder;
    folder.fill(2, 2, 1, 1);
    DataFolder exported("new");
    exported.fill(3, 10, 0, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    QSemaphore gate;
    window->dataExchange().setAfterEachFileOnWorker([&gate] { gate.acquire(); });
    auto openGate = qScopeGuard([&gate] { gate.release(1 << 20); });
    QSignalSpy imported(&window->dataExchange(), &DataExchange::imported);
    const QStringList before = snapshot(folder.path());

    answers.folders << exported.path();
    window->BtnIHImportClick();
    QVERIFY(window->dataExchange().isCopying());
    // Two permits let two files through, so progress rises above zero while the import is still
    // running.
    gate.release(2);
    QTRY_VERIFY(test::widgets(*window).progress->value() > 0);
    // A change made during the import is refused with a hint rather than written alongside the
    // copy.
    test::widgets(*window).hidePassword->click();
    QVERIFY2(test::widgets(*window).hint->text().contains("another operation is still writing"),
             qPrintable(test::widgets(*window).hint->text()));
    click(test::widgets(*window).cancelCopy, test::widgets(*window).cancelCopy->rect().center());
    // After Cancel, every remaining permit is released so the worker can reach its stop.
    gate.release(1 << 20);
    QVERIFY(copyEnded(*window));

    QCOMPARE(test::widgets(*window).hint->text(),
             QString("Import cancelled: the data folder was not changed."));
    QCOMPARE(imported.count(), 0);
    // Byte for byte the same files as before the import started.
    QCOMPARE(snapshot(folder.path()), before);
    QCOMPARE(listed(test::widgets(*window).websiteList), QStringList({"old site0", "old site1"}));
    QCOMPARE(test::widgets(*window).loginName->text(), QString("old user1"));

    window->close();
    window.close();
    QCOMPARE(folder.read("SDUrl.txt"), std::string("old site0\r\nold site1\r\n"));
    QCOMPARE(folder.read("articles.txt"), std::string("old article0\r\nold article1\r\n"));
    QCOMPARE(folder.read("html1.txt"), std::string("<p>old body1</p>\r\n"));
    SettingsFile settings(folder.bytes("defualt.ini"));
    QCOMPARE(settings.readString("1", "User", ""), std::string("old user1"));
    // The import's third website never reached the settings.
    QVERIFY(!settings.hasKey("2", "User"));
}

// The settings written at close must not meet the import's files: the window closes only once
// the import has stopped, and the data folder holds the old data.
void DataFolderWindowTest::closingDuringAnImportWaitsForItToStop()
{
    // The import is held at its first file for as long as the test releases no permits.
    DataFolder folder;
    folder.fill(2, 2, 1, 1);
    DataFolder exported("new");
    exported.fill(3, 10, 0, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    QSemaphore gate;
    window->dataExchange().setAfterEachFileOnWorker([&gate] { gate.acquire(); });
    auto openGate = qScopeGuard([&gate] { gate.release(1 << 20); });

    answers.folders << exported.path();
    window->BtnIHImportClick();
    // close() returns false while the import runs; the window stays open and shows a hint that it
    // will close later.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY2(test::widgets(*window).hint->text().startsWith("Closing once"),
             qPrintable(test::widgets(*window).hint->text()));
    gate.release(1 << 20);
    // Once the import stops, the window closes without another call to close().
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!window->dataExchange().isBusy());
    window.close();

    QCOMPARE(folder.read("SDUrl.txt"), std::string("old site0\r\nold site1\r\n"));
    SettingsFile settings(folder.bytes("defualt.ini"));
    QCOMPARE(settings.readString("1", "User", ""), std::string("old user1"));
    // SiteInd is 1, the old folder's value, so the settings written at close are the old ones.
    QCOMPARE(settings.readInteger("defualt", "SiteInd", -1), 1);
}

// Owner-only access is checked on the export folder and on each file in it.
void DataFolderWindowTest::exportIsReadableByItsOwnerOnly()
{
    DataFolder folder;
    folder.fill(1, 1, 0, 0);
    QTemporaryDir picked;
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    answers.folders << picked.path();
    window->BtnIHExportClick();
    QVERIFY(copyEnded(*window));
    const QString exported = picked.path() + "/" + exportFolderName;
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The mask keeps the owner, group and other bits and drops Qt's bits for the current user, so
    // group and others must have nothing; the folder also needs the owner's execute bit to be
    // entered.
    QCOMPARE(QFileInfo(exported).permissions() & 0x7077, ownerOnly | QFile::ExeOwner);
    QStringList files = QDir(exported).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, QStringList({"SDUrl.txt", "articles.txt", "defualt.ini", "html0.txt"}));
    for (const QString &name : files)
        QCOMPARE(QFileInfo(exported + "/" + name).permissions() & 0x7077, ownerOnly);
}

// A folder beside the program that cannot be written makes the choice fall back to the user's data
// folder.
void DataFolderWindowTest::unwritableFolderBesideTheProgramIsNamed()
{
    QTemporaryDir program;
    QTemporaryDir userData;
    const QString beside = program.path() + "/Config/";
    QVERIFY(QDir().mkpath(beside));
    // Read and execute only, so creating files in it fails, except for root.
    QFile::setPermissions(beside, QFile::ReadOwner | QFile::ExeOwner);
    // The owner's permission bits do not hold root back: an immutable folder does.
    bool immutable = false;
    QFile probe(beside + "probe");
    // Still writable means root; only the immutable attribute stops it, and without chattr the
    // test is skipped.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        immutable = QProcess::execute("chattr", {"+i", beside}) == 0;
        if (!immutable)
            QSKIP("no way to make a folder unwritable here");
    }
    DataFolderChoice choice = chooseDataFolder({program.path(), userData.path(), {}});
    // The attribute and permissions are restored before any check, so the temporary directory can
    // still be removed when a check fails.
    if (immutable)
        QProcess::execute("chattr", {"-i", beside});
    QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(choice.unwritablePortableFolder, beside);
    // The fallback is the Config folder inside the user data path.
    QCOMPARE(choice.folder, userData.path() + "/Config/");
    Answers answers;
    auto window = openWindow(choice.folder, answers);
    window->noteUnwritableProgramDataFolder(choice.unwritablePortableFolder);
    QVERIFY2(test::widgets(*window).hint->text().contains(beside) &&
                 test::widgets(*window).hint->text().contains(choice.folder),
             qPrintable(test::widgets(*window).hint->text()));
    // The about box names the folder beside the program and says that it cannot be written.
    auto *about = window->aboutBox()->findChild<QLabel *>("LblDataFolder");
    QVERIFY(about);
    QVERIFY2(about->text().contains(beside) && about->text().contains("cannot be written"),
             qPrintable(about->text()));
}

// defualt.ini in the data folder is a symbolic link to a file in another folder.
void DataFolderWindowTest::linkedSettingsFileStaysALink()
{
    DataFolder folder;
    QTemporaryDir synced;
    const QString real = synced.path() + "/kept-elsewhere.ini";
    // The link is made before its target exists; the first write through it creates the target.
    QVERIFY(QFile::link(real, folder.path() + "defualt.ini"));
    {
        SettingsFile settings(folder.bytes("defualt.ini"));
        settings.writeBool("defualt", "CbHideChar", false);
    }
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    // The checkbox starts unchecked, from the false written above, so this click sets it to true.
    test::widgets(*window).hidePassword->click();
    window->close();
    window.close();

    // The settings written at close replaced the target's content but not the link itself.
    QVERIFY(QFileInfo(folder.path() + "defualt.ini").isSymLink());
    SettingsFile settings(real.toStdString());
    QVERIFY(settings.readBool("defualt", "CbHideChar", false));
    // SiteInd is present, so the window wrote its full settings through the link.
    QVERIFY(settings.hasKey("defualt", "SiteInd"));
    // No temporary file of the program stayed behind in either folder.
    for (const QString &dir : {folder.path(), synced.path()})
        for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.startsWith(".quorvel~"), qPrintable(name));
}

int main(int argc, char *argv[])
{
    // The web engine is set up before the QApplication is created.
    setUpWebEngine();
    QApplication application(argc, argv);
    DataFolderWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "DataFolderWindowTest.moc"
