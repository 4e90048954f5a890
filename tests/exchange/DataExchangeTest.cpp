/*
 * Tests of `DataExchange`, which exports the data folder's top-level files into a fixed subfolder
 * of a picked folder and imports a picked folder's top-level files into the data folder. `Rig`
 * answers the exchange's window parts with recording lambdas: folder picker, folder opener, yes/no
 * question, progress step and reset, and hint signal. Each test then compares those records with
 * the files on disk. The copy runs on a worker thread, so each command is followed by a wait on
 * `isBusy`. To test cancelling at exact points, the `gate` semaphore holds the worker after each
 * file, and a file-operation hook holds the worker at the import's commit.
 */
#include "DataExchange.h"
#include "FileSystem.h"
#include "Folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressBar>
#include <QSemaphore>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string_view>
#include <utility>

using namespace quorvel;

namespace {

// The name of the subfolder an export creates in the chosen folder; expected paths are built from
// it.
const QString exportFolderName = "vadazud udizovuda export file";
// The end of every successful import's hint.
const QString nowShown = "; the lists, the article and the settings now show them.";

// A DataExchange on a fresh data folder whose window parts are answered by the test.
struct Rig {
    // `data` is the program's data folder, filled by the constructor; `chosen` is the folder the
    // picker hands back.
    Folder data;
    Folder chosen;
    QStringList answers; // the next folders the picker returns
    // The picker's prompt and start folder, one entry per call.
    QStringList prompts;
    QStringList startFolders;
    // Folders the exchange asked to open, which it does after a successful export.
    QStringList opened;
    // Every `hintChanged` text, in order.
    QStringList hints;
    QStringList questions;
    QList<bool> replies; // the next answers to questions; yes when none is left
    // Progress steps and resets, counted on the window's thread; the tests match steps to files
    // copied.
    int steps = 0;
    int resets = 0;
    // Run inside each progress step, so a test can act while a copy is still going on.
    std::function<void()> duringStep;
    // While closed, the copy waits before going on after each file until the test lets it.
    QSemaphore gate;
    std::unique_ptr<DataExchange> exchange;

    Rig()
    {
        // Three top-level files and one subfolder; the tests show that only the three files take
        // part in a copy.
        data.write("defualt.ini", "[defualt]\r\nSiteInd=0\r\n");
        data.write("SDUrl.txt", "Website 1\r\n");
        data.write(".hidden", "hidden");
        data.write("backup/old.txt", "in a subfolder");
        exchange = std::make_unique<DataExchange>(data.path());
        exchange->setFolderPicker([this](const QString &prompt, const QString &start) {
            prompts << prompt;
            startFolders << start;
            // Once the queued answers run out, the picker behaves as if cancelled and returns an
            // empty string.
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        exchange->setFolderOpener([this](const QString &folder) { opened << folder; });
        exchange->setQuestion([this](const QString &text) {
            questions << text;
            // Each question takes the next queued reply, and yes when none is left.
            return replies.isEmpty() || replies.takeFirst();
        });
        // The first callback is the progress step and the second the reset.
        exchange->setProgress(
            [this] {
                ++steps;
                if (duringStep)
                    duringStep();
            },
            [this] { ++resets; });
        QObject::connect(exchange.get(), &DataExchange::hintChanged,
                         [this](const QString &text) { hints << text; });
    }
    ~Rig()
    {
        // A failed check must not leave the copy waiting at the gate for ever.
        gate.release(1 << 20);
    }

    // The copy runs on a worker thread: these wait for the command's end.
    bool exportData()
    {
        exchange->exportData();
        return finished();
    }
    bool importData()
    {
        exchange->importData();
        return finished();
    }
    bool finished()
    {
        // True only if the command ended within 20 seconds.
        return QTest::qWaitFor([this] { return !exchange->isBusy(); }, 20000);
    }
    void closeGate()
    {
        // Each acquire takes one permit; with none released, the worker stops after its first
        // file.
        exchange->setAfterEachFileOnWorker([this] { gate.acquire(); });
    }
    // Lets the copy go on past the next file, and waits until the window has seen that file.
    bool letOneFileThrough()
    {
        // A step counted by the window shows that the file got through; the end of the command
        // also stops the wait.
        const int seen = steps;
        gate.release();
        return QTest::qWaitFor([&] { return steps > seen || !exchange->isBusy(); }, 20000);
    }
};

// Every entry of the folder with its permissions and bytes: what "left exactly as it was" means.
QStringList snapshot(const Folder &folder)
{
    QStringList entries;
    for (const QString &name : folder.entries()) {
        QFileInfo info(folder.file(name));
        // Permissions in hex, plus the bytes of each file in hex or "<folder>" for a subfolder, so
        // any change of mode or content alters the list.
        entries << name + QString(" %1 ").arg(int(info.permissions()), 0, 16) +
                       (info.isDir() ? QString("<folder>")
                                     : QString::fromLatin1(folder.read(name).toHex()));
    }
    return entries;
}

// Hold an import's commit once its record is on the disk, until the test lets it go on.
QSemaphore commitStarted;
QSemaphore commitMayGoOn;
void holdTheCommit(const char *what)
{
    if (std::string_view(what) == "commit record written") {
        commitStarted.release();
        commitMayGoOn.acquire();
    }
}

// A data folder to import: the three data files and articles enough for a slow copy.
void fillExport(const Folder &folder, int articles)
{
    // Two data files, the given number of article files, then articles.txt: articles + 3 files in
    // all, so 5 articles give 8 files.
    folder.write("defualt.ini", "[0]\r\nurl=imported\r\n");
    folder.write("SDUrl.txt", "Imported site\r\n");
    QByteArray names;
    for (int i = 0; i < articles; ++i) {
        folder.write(QString("html%1.txt").arg(i), "<p>imported</p>\r\n");
        names += "Imported article\r\n";
    }
    folder.write("articles.txt", names);
}

} // namespace

class DataExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void exportWritesIntoTheSubfolder()
    {
        Rig rig;
        // The double slash and the missing folders are both allowed; the export creates
        // "new/deeper" with its parents.
        const QString target = rig.chosen.path() + "new//deeper"; // created with its parents
        // Leading blanks in the picker's answer are trimmed, since the expected paths have none.
        rig.answers << "  " + target;

        QVERIFY(rig.exportData());

        const QString exportFolder = rig.chosen.path() + "new/deeper/" + exportFolderName + "/";
        QCOMPARE(rig.prompts, QStringList{"Please Select a Path to Export"});
        QCOMPARE(rig.startFolders, QStringList{QDir::homePath()});
        // The hint is cleared first, then shows progress, then the folder the files went to.
        QCOMPARE(rig.hints, QStringList({"", "are exporting the document ...",
                                         "successfully exported file to: " + exportFolder}));
        QVERIFY(rig.hints.last().endsWith(exportFolderName + "/"));
        QCOMPARE(rig.opened, QStringList{exportFolder});
        // Three files copied give three steps, and the bar is reset once.
        QCOMPARE(rig.steps, 3);
        QCOMPARE(rig.resets, 1);
        Folder &c = rig.chosen;
        const QString sub = "new/deeper/" + exportFolderName;
        // ".hidden" is copied but the "backup" subfolder is not.
        QCOMPARE(c.entries(sub), QStringList({".hidden", "SDUrl.txt", "defualt.ini"}));
        QCOMPARE(c.read(sub + "/SDUrl.txt"), QByteArray("Website 1\r\n"));
    }

    void exportingTwiceOverwritesAndKeepsStaleFiles()
    {
        Rig rig;
        rig.answers << rig.chosen.path() << rig.chosen.path();
        QVERIFY(rig.exportData());
        rig.data.write("SDUrl.txt", "Website 1\r\nWebsite 2\r\n");
        QFile::remove(rig.data.file(".hidden"));

        QVERIFY(rig.exportData());

        // The second export overwrote SDUrl.txt but kept ".hidden", which is no longer in the data
        // folder.
        QCOMPARE(rig.chosen.entries(exportFolderName),
                 QStringList({".hidden", "SDUrl.txt", "defualt.ini"}));
        QCOMPARE(rig.chosen.read(exportFolderName + "/SDUrl.txt"),
                 QByteArray("Website 1\r\nWebsite 2\r\n"));
        // The second export reused the same subfolder rather than making another.
        QCOMPARE(rig.chosen.entries(), QStringList{exportFolderName});
    }

    void importCopiesTheTopLevelOfTheChosenFolder()
    {
        Rig rig;
        rig.chosen.write("SDUrl.txt", "Imported site\r\n");
        rig.chosen.write("articles.txt", "Imported article\r\n");
        rig.chosen.write(exportFolderName + "/html1.txt", "in a subfolder");
        // The hint's path ends in a separator although the answer had none.
        rig.answers << rig.chosen.path().chopped(1); // no trailing separator
        QSignalSpy imported(rig.exchange.get(), &DataExchange::imported);

        QVERIFY(rig.importData());

        QCOMPARE(rig.prompts, QStringList{"Please Select a Path to Import"});
        QCOMPARE(rig.hints, QStringList({"", "are importing documents ...",
                                         "success into the document: " + rig.chosen.path() +
                                             ": 2 files imported" + nowShown}));
        // The settings file the folder lacks was named, and goes: the imported lists must not
        // be paired with the old sections.
        QCOMPARE(rig.questions.size(), 1);
        QVERIFY2(rig.questions[0].contains("lacks these data files: defualt.ini."),
                 qPrintable(rig.questions[0]));
        // defualt.ini was removed, ".hidden" and "backup" were left alone, and the chosen folder's
        // subfolder was not copied.
        QCOMPARE(rig.data.entries(),
                 QStringList({".hidden", "SDUrl.txt", "articles.txt", "backup"}));
        QCOMPARE(rig.data.read("SDUrl.txt"), QByteArray("Imported site\r\n"));
        QCOMPARE(rig.data.entries("backup"), QStringList{"old.txt"});
        // Two files imported, two steps; an import never opens a folder.
        QCOMPARE(rig.steps, 2);
        QCOMPARE(rig.resets, 1);
        QCOMPARE(imported.count(), 1);
        QVERIFY(rig.opened.isEmpty());
    }

    // The folder picked at export time holds the export in its subfolder: that one is offered.
    void importOffersTheSubfolderHoldingTheData()
    {
        // Run twice, once declining the offered subfolder and once accepting it.
        for (bool accept : {false, true}) {
            Rig rig;
            const QString exported = rig.chosen.path() + exportFolderName + "/";
            for (const char *name : {"defualt.ini", "SDUrl.txt", "articles.txt"})
                rig.chosen.write(exportFolderName + "/" + name, QByteArray("imported ") + name);
            rig.answers << rig.chosen.path();
            rig.replies << accept;
            QSignalSpy imported(rig.exchange.get(), &DataExchange::imported);

            QVERIFY(rig.importData());

            QCOMPARE(rig.questions.size(), 1);
            QVERIFY(rig.questions[0].contains("holds no data files, but its subfolder \"" +
                                              exported + "\" does"));
            QCOMPARE(imported.count(), accept ? 1 : 0);
            QCOMPARE(rig.data.read("SDUrl.txt"),
                     accept ? QByteArray("imported SDUrl.txt") : QByteArray("Website 1\r\n"));
            // Accepting imports from the subfolder, whose path the success hint then names.
            QCOMPARE(rig.hints.last(), accept ? "success into the document: " + exported +
                                                    ": 3 files imported" + nowShown
                                              : QString("Nothing was imported."));
        }
    }

    void importOfAFolderMissingDataFilesAsksFirst()
    {
        Rig rig;
        rig.chosen.write("articles.txt", "Imported article\r\n");
        rig.answers << rig.chosen.path();
        // Declining the warning leaves the data folder's entries and contents untouched.
        rig.replies << false;
        const QStringList before = rig.data.entries();

        QVERIFY(rig.importData());

        QCOMPARE(rig.questions.size(), 1);
        QVERIFY2(rig.questions[0].contains("lacks these data files: defualt.ini, SDUrl.txt."),
                 qPrintable(rig.questions[0]));
        QCOMPARE(rig.hints.last(), QString("Nothing was imported."));
        QCOMPARE(rig.data.entries(), before);
        QCOMPARE(rig.data.read("SDUrl.txt"), QByteArray("Website 1\r\n"));
    }

    void importOfAFolderWithoutDataSaysSo()
    {
        Rig rig;
        rig.chosen.write("notes.txt", "not ours");
        rig.chosen.write("photos/a.txt", "not ours either");
        rig.answers << rig.chosen.path();
        QSignalSpy imported(rig.exchange.get(), &DataExchange::imported);
        const QStringList before = rig.data.entries();

        QVERIFY(rig.importData());

        // With no data files at all there is nothing to ask; the hint alone explains why.
        QVERIFY(rig.questions.isEmpty());
        QVERIFY2(rig.hints.last().startsWith("Nothing was imported: \"" + rig.chosen.path() +
                                             "\" holds no data files"),
                 qPrintable(rig.hints.last()));
        QCOMPARE(imported.count(), 0);
        QCOMPARE(rig.data.entries(), before);
    }

    // The export holds login names and passwords: its owner alone may read it, and the
    // program's own files (lock, temporary files) stay behind.
    void exportIsReadableByItsOwnerOnly()
    {
        Rig rig;
        // A lock file and a temporary file of the program's own; neither may appear in the export.
        rig.data.write(".quorvel-lock", "12345");
        rig.data.write(".quorvel~SDUrl.txt~Ab12Cd", "half written");
        rig.answers << rig.chosen.path();
        QVERIFY(rig.exportData());

        const QString exported = rig.chosen.path() + exportFolderName;
        // The mask keeps the owner, group and other bits and drops Qt's bits for the current user:
        // the folder must be rwx for its owner and nothing for anyone else.
        QCOMPARE(QFileInfo(exported).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(rig.chosen.entries(exportFolderName),
                 QStringList({".hidden", "SDUrl.txt", "defualt.ini"}));
        for (const QString &name : rig.chosen.entries(exportFolderName))
            QCOMPARE(QFileInfo(exported + "/" + name).permissions() & 0x7077,
                     QFile::ReadOwner | QFile::WriteOwner);
    }

    void cancellingThePickerChangesNothing_data()
    {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<QString>("answer");
        // Both a null answer and one of blanks only count as cancelling.
        QTest::newRow("export, cancelled") << true << QString();
        QTest::newRow("export, blank") << true << QString(" \t ");
        QTest::newRow("import, cancelled") << false << QString();
        QTest::newRow("import, blank") << false << QString(" \t ");
    }
    void cancellingThePickerChangesNothing()
    {
        QFETCH(bool, exporting);
        QFETCH(QString, answer);
        Rig rig;
        rig.chosen.write("SDUrl.txt", "Imported site\r\n");
        const QStringList before = rig.data.entries();
        rig.answers << answer;

        QVERIFY(exporting ? rig.exportData() : rig.importData());

        QCOMPARE(rig.prompts.size(), 1);
        // Only the initial clearing of the hint happens; no progress is shown and nothing is
        // copied either way.
        QCOMPARE(rig.hints, QStringList{""});
        QCOMPARE(rig.data.entries(), before);
        QCOMPARE(rig.data.read("SDUrl.txt"), QByteArray("Website 1\r\n"));
        QCOMPARE(rig.chosen.entries(), QStringList{"SDUrl.txt"});
        QCOMPARE(rig.steps + rig.resets, 0);
        QVERIFY(rig.opened.isEmpty());
    }

    // A folder standing where a file must go makes that file fail for real, even as root.
    void filesThatCannotBeWrittenAreReported()
    {
        Rig rig;
        // An export into the existing subfolder meets a folder where SDUrl.txt must go: one
        // failure, and the other two files are still copied.
        rig.chosen.makeFolder(exportFolderName + "/SDUrl.txt");
        rig.answers << rig.chosen.path();
        QVERIFY(rig.exportData());
        QCOMPARE(rig.hints.last(), "successfully exported file to: " + rig.chosen.path() +
                                       exportFolderName + "/ (1 file could not be copied)");
        QCOMPARE(rig.chosen.read(exportFolderName + "/defualt.ini"),
                 QByteArray("[defualt]\r\nSiteInd=0\r\n"));

        Rig second;
        // On import, "backup" in the chosen folder and SDUrl.txt, now a folder in the data folder,
        // both fail; articles.txt alone is imported.
        second.chosen.write("SDUrl.txt", "x");
        second.chosen.write("backup", "x");
        second.chosen.write("articles.txt", "Imported article\r\n");
        QFile::remove(second.data.file("SDUrl.txt"));
        second.data.makeFolder("SDUrl.txt");
        second.answers << second.chosen.path();
        QVERIFY(second.importData());
        QCOMPARE(second.hints.last(), "success into the document: " + second.chosen.path() +
                                          ": 1 file imported (2 files could not be copied)" +
                                          nowShown);
        QCOMPARE(second.data.read("articles.txt"), QByteArray("Imported article\r\n"));
    }

    void aFolderThatCannotBeUsedEndsTheCommandWithAFailure()
    {
        Rig rig;
        rig.chosen.write("plain-file", "x");
        // A plain file cannot serve as the export target: the hint goes from cleared straight to
        // the failure, and nothing is opened.
        rig.answers << rig.chosen.file("plain-file");
        QVERIFY(rig.exportData());
        QCOMPARE(rig.hints.size(), 2);
        QVERIFY2(rig.hints.last().startsWith("export failed: "), qPrintable(rig.hints.last()));
        QVERIFY(rig.opened.isEmpty());

        rig.answers << rig.chosen.file("missing");
        QVERIFY(rig.importData());
        QVERIFY2(rig.hints.last().startsWith("import failed: "), qPrintable(rig.hints.last()));
        // Each of the two failed commands resets the bar once.
        QCOMPARE(rig.resets, 2);
    }

    void aCommandIsIgnoredWhileAnotherIsCopying()
    {
        Rig rig;
        rig.answers << rig.chosen.path() << rig.chosen.path();
        // Both commands are issued on the window's thread in the middle of a copy; they must
        // neither ask for a folder nor copy anything.
        rig.duringStep = [&rig] {
            QVERIFY(rig.exchange->isBusy());
            rig.exchange->importData();
            rig.exchange->exportData();
        };
        QVERIFY(rig.exportData());
        QCOMPARE(rig.prompts.size(), 1);
        QCOMPARE(rig.steps, 3);
        // No import happened, so the data folder keeps all four of its entries.
        QCOMPARE(rig.data.entries(),
                 QStringList({".hidden", "SDUrl.txt", "backup", "defualt.ini"}));
    }

    // The copy is held after a chosen file, then cancelled: nothing of it reaches the data folder.
    void aCancelledImportLeavesTheDataFolderAsItWas_data()
    {
        QTest::addColumn<int>("filesCopied");
        QTest::newRow("after the first file") << 1;
        // With 8, all eight files of the export are copied, and the cancel still comes before the
        // commit.
        QTest::newRow("after the last file") << 8;
    }
    void aCancelledImportLeavesTheDataFolderAsItWas()
    {
        QFETCH(int, filesCopied);
        Rig rig;
        rig.data.write("articles.txt", "Old article\r\n");
        rig.data.write("html0.txt", "<p>old</p>\r\n");
        const QStringList before = snapshot(rig.data);
        fillExport(rig.chosen, 5); // 8 files
        rig.answers << rig.chosen.path();
        rig.closeGate();
        QSignalSpy imported(rig.exchange.get(), &DataExchange::imported);

        rig.exchange->importData();
        // The picker answered synchronously, so the worker is copying as soon as `importData`
        // returns.
        QVERIFY(rig.exchange->isCopying());
        // The first file is already copied and held at the gate; each permit lets one more
        // through.
        for (int file = 1; file < filesCopied; ++file)
            QVERIFY(rig.letOneFileThrough());
        rig.exchange->cancel();
        // One more permit lets the worker pass the gate and find the cancel.
        rig.gate.release();
        QVERIFY(rig.finished());

        QCOMPARE(rig.steps, filesCopied);
        QCOMPARE(rig.resets, 1);
        QCOMPARE(imported.count(), 0);
        QCOMPARE(rig.hints.last(), QString("Import cancelled: the data folder was not changed."));
        // Even the data folder's html0.txt and articles.txt, both overwritten during the copy, are
        // back as they were.
        QCOMPARE(snapshot(rig.data), before);
    }

    // Once the commit record is on the disk the import counts as done: a late cancel is too late.
    void aCancelDuringTheCommitLetsTheImportComplete()
    {
        Rig rig;
        fillExport(rig.chosen, 2);
        rig.answers << rig.chosen.path();
        QSignalSpy imported(rig.exchange.get(), &DataExchange::imported);
        setFileOperationHook(holdTheCommit);
        rig.exchange->importData();
        // The worker is now blocked inside the hook, after the commit record was written.
        const bool held = QTest::qWaitFor([] { return commitStarted.tryAcquire(); }, 20000);
        rig.exchange->cancel();
        // Released before the result of the wait is checked, so a failed wait does not leave the
        // worker blocked.
        commitMayGoOn.release();
        QVERIFY(held);
        QVERIFY(rig.finished());
        // The hook is global, so it is removed before any other test runs.
        setFileOperationHook(nullptr);

        QCOMPARE(imported.count(), 1);
        QCOMPARE(rig.hints.last(), "success into the document: " + rig.chosen.path() +
                                       ": 5 files imported" + nowShown);
        QCOMPARE(rig.data.read("SDUrl.txt"), QByteArray("Imported site\r\n"));
        QCOMPARE(rig.data.read("html1.txt"), QByteArray("<p>imported</p>\r\n"));
        // Once the import finishes, its commit record is gone from the data folder.
        QVERIFY(!QFile::exists(rig.data.file(".quorvel-commit")));
    }

    void aCancelledExportRemovesTheFolderItMadeOrSaysItIsIncomplete_data()
    {
        QTest::addColumn<bool>("earlierExport");
        QTest::newRow("into a new folder") << false;
        QTest::newRow("over an earlier export") << true;
    }
    void aCancelledExportRemovesTheFolderItMadeOrSaysItIsIncomplete()
    {
        QFETCH(bool, earlierExport);
        Rig rig;
        // The rig's files plus fillExport give ten top-level files to export, enough that the
        // cancel lands partway.
        fillExport(rig.data, 6);
        const QStringList before = snapshot(rig.data);
        if (earlierExport)
            rig.chosen.write(exportFolderName + "/SDUrl.txt", "earlier export\r\n");
        const QString exportFolder = rig.chosen.path() + exportFolderName + "/";
        rig.answers << rig.chosen.path();
        rig.closeGate();

        rig.exchange->exportData();
        // The worker copies the first file, waits at the gate, gets one permit, copies the second
        // and waits again: two steps.
        QVERIFY(rig.letOneFileThrough());
        rig.exchange->cancel();
        rig.gate.release();
        QVERIFY(rig.finished());

        QCOMPARE(rig.steps, 2);
        QVERIFY(rig.opened.isEmpty());
        // An export only reads the data folder, so even a cancelled one leaves it unchanged.
        QCOMPARE(snapshot(rig.data), before);
        if (earlierExport) {
            QCOMPARE(rig.hints.last(), "Export cancelled: \"" + exportFolder +
                                           "\" is incomplete; it holds only a part of the data "
                                           "files.");
            QCOMPARE(rig.chosen.entries(exportFolderName).size(), 3); // two new, one earlier
        } else {
            QCOMPARE(rig.hints.last(),
                     "Export cancelled: the partial copy \"" + exportFolder + "\" was removed.");
            // The folder the export made is removed whole, leaving the chosen folder empty.
            QCOMPARE(rig.chosen.entries(), QStringList());
        }
    }

    void progressBarStepsByTenAndStartsAgain()
    {
        QProgressBar bar;
        bar.setRange(0, 100);
        bar.reset();
        // Each step adds 10; a bar already at its maximum starts again at 0.
        stepProgressBar(bar);
        QCOMPARE(bar.value(), 10);
        bar.setValue(100);
        stepProgressBar(bar);
        QCOMPARE(bar.value(), 0);
        bar.setMaximum(35);
        bar.setValue(30);
        // 30 + 10 would pass the maximum of 35, so the bar starts again at 0 instead of stopping
        // at 35.
        stepProgressBar(bar);
        QCOMPARE(bar.value(), 0);
    }

    void dialogPickerShowsTheFolderChooser()
    {
        QWidget window;
        DataExchange::FolderPicker pick = DataExchange::dialogFolderPicker(&window);
        QString title;
        QString directory;
        bool foldersOnly = false;
        bool canCreate = false;
        QTimer poll;
        // The picker blocks in a modal dialog, so a timer polls every 20 ms for it, reads its
        // settings and rejects it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            foldersOnly = dialog->fileMode() == QFileDialog::Directory;
            canCreate = !dialog->testOption(QFileDialog::ReadOnly);
            dialog->reject();
        });
        poll.start(20);
        QString answer = pick("Please Select a Path to Export", QDir::tempPath());
        // Rejecting the dialog gives an empty answer, the same as a cancelled picker.
        QCOMPARE(answer, QString());
        QCOMPARE(title, QString("Please Select a Path to Export"));
        QCOMPARE(directory, QDir(QDir::tempPath()).absolutePath());
        QVERIFY(foldersOnly);
        QVERIFY(canCreate);
    }
};

QTEST_MAIN(DataExchangeTest)
#include "DataExchangeTest.moc"
