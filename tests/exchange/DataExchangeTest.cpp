#include "DataExchange.h"
#include "Folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quorvel;

namespace {

const QString exportFolderName = "vadazud udizovuda export file";
const QString nowShown = "; the lists, the article and the settings now show them.";

// A DataExchange on a fresh data folder whose window parts are answered by the test.
struct Rig {
    Folder data;
    Folder chosen;
    QStringList answers; // the next folders the picker returns
    QStringList prompts;
    QStringList startFolders;
    QStringList opened;
    QStringList hints;
    QStringList questions;
    QList<bool> replies; // the next answers to questions; yes when none is left
    int steps = 0;
    int resets = 0;
    std::function<void()> duringStep;
    std::unique_ptr<DataExchange> exchange;

    Rig()
    {
        data.write("defualt.ini", "[defualt]\r\nSiteInd=0\r\n");
        data.write("SDUrl.txt", "Website 1\r\n");
        data.write(".hidden", "hidden");
        data.write("backup/old.txt", "in a subfolder");
        exchange = std::make_unique<DataExchange>(data.path());
        exchange->setFolderPicker([this](const QString &prompt, const QString &start) {
            prompts << prompt;
            startFolders << start;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        exchange->setFolderOpener([this](const QString &folder) { opened << folder; });
        exchange->setQuestion([this](const QString &text) {
            questions << text;
            return replies.isEmpty() || replies.takeFirst();
        });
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
};

} // namespace

class DataExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void exportWritesIntoTheSubfolder()
    {
        Rig rig;
        const QString target = rig.chosen.path() + "new//deeper"; // created with its parents
        rig.answers << "  " + target;

        rig.exchange->exportData();

        const QString exportFolder = rig.chosen.path() + "new/deeper/" + exportFolderName + "/";
        QCOMPARE(rig.prompts, QStringList{"Please Select a Path to Export"});
        QCOMPARE(rig.startFolders, QStringList{QDir::homePath()});
        QCOMPARE(rig.hints, QStringList({"", "are exporting the document ...",
                                         "successfully exported file to: " + exportFolder}));
        QVERIFY(rig.hints.last().endsWith(exportFolderName + "/"));
        QCOMPARE(rig.opened, QStringList{exportFolder});
        QCOMPARE(rig.steps, 3);
        QCOMPARE(rig.resets, 1);
        Folder &c = rig.chosen;
        const QString sub = "new/deeper/" + exportFolderName;
        QCOMPARE(c.entries(sub), QStringList({".hidden", "SDUrl.txt", "defualt.ini"}));
        QCOMPARE(c.read(sub + "/SDUrl.txt"), QByteArray("Website 1\r\n"));
    }

    void exportingTwiceOverwritesAndKeepsStaleFiles()
    {
        Rig rig;
        rig.answers << rig.chosen.path() << rig.chosen.path();
        rig.exchange->exportData();
        rig.data.write("SDUrl.txt", "Website 1\r\nWebsite 2\r\n");
        QFile::remove(rig.data.file(".hidden"));

        rig.exchange->exportData();

        QCOMPARE(rig.chosen.entries(exportFolderName),
                 QStringList({".hidden", "SDUrl.txt", "defualt.ini"}));
        QCOMPARE(rig.chosen.read(exportFolderName + "/SDUrl.txt"),
                 QByteArray("Website 1\r\nWebsite 2\r\n"));
        QCOMPARE(rig.chosen.entries(), QStringList{exportFolderName});
    }

    void importCopiesTheTopLevelOfTheChosenFolder()
    {
        Rig rig;
        rig.chosen.write("SDUrl.txt", "Imported site\r\n");
        rig.chosen.write("articles.txt", "Imported article\r\n");
        rig.chosen.write(exportFolderName + "/html1.txt", "in a subfolder");
        rig.answers << rig.chosen.path().chopped(1); // no trailing separator
        QSignalSpy imported(rig.exchange.get(), &DataExchange::imported);

        rig.exchange->importData();

        QCOMPARE(rig.prompts, QStringList{"Please Select a Path to Import"});
        QCOMPARE(rig.hints, QStringList({"", "are importing documents ...",
                                         "success into the document: " + rig.chosen.path() +
                                             ": 2 files imported" + nowShown}));
        // The settings file the folder lacks was named, and goes: the imported lists must not
        // be paired with the old sections.
        QCOMPARE(rig.questions.size(), 1);
        QVERIFY2(rig.questions[0].contains("lacks these data files: defualt.ini."),
                 qPrintable(rig.questions[0]));
        QCOMPARE(rig.data.entries(),
                 QStringList({".hidden", "SDUrl.txt", "articles.txt", "backup"}));
        QCOMPARE(rig.data.read("SDUrl.txt"), QByteArray("Imported site\r\n"));
        QCOMPARE(rig.data.entries("backup"), QStringList{"old.txt"});
        QCOMPARE(rig.steps, 2);
        QCOMPARE(rig.resets, 1);
        QCOMPARE(imported.count(), 1);
        QVERIFY(rig.opened.isEmpty());
    }

    // The folder picked at export time holds the export in its subfolder: that one is offered.
    void importOffersTheSubfolderHoldingTheData()
    {
        for (bool accept : {false, true}) {
            Rig rig;
            const QString exported = rig.chosen.path() + exportFolderName + "/";
            for (const char *name : {"defualt.ini", "SDUrl.txt", "articles.txt"})
                rig.chosen.write(exportFolderName + "/" + name, QByteArray("imported ") + name);
            rig.answers << rig.chosen.path();
            rig.replies << accept;
            QSignalSpy imported(rig.exchange.get(), &DataExchange::imported);

            rig.exchange->importData();

            QCOMPARE(rig.questions.size(), 1);
            QVERIFY(rig.questions[0].contains("holds no data files, but its subfolder \"" +
                                              exported + "\" does"));
            QCOMPARE(imported.count(), accept ? 1 : 0);
            QCOMPARE(rig.data.read("SDUrl.txt"),
                     accept ? QByteArray("imported SDUrl.txt") : QByteArray("Website 1\r\n"));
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
        rig.replies << false;
        const QStringList before = rig.data.entries();

        rig.exchange->importData();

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

        rig.exchange->importData();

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
        rig.data.write(".quorvel-lock", "12345");
        rig.data.write(".quorvel~SDUrl.txt~Ab12Cd", "half written");
        rig.answers << rig.chosen.path();
        rig.exchange->exportData();

        const QString exported = rig.chosen.path() + exportFolderName;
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

        exporting ? rig.exchange->exportData() : rig.exchange->importData();

        QCOMPARE(rig.prompts.size(), 1);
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
        rig.chosen.makeFolder(exportFolderName + "/SDUrl.txt");
        rig.answers << rig.chosen.path();
        rig.exchange->exportData();
        QCOMPARE(rig.hints.last(), "successfully exported file to: " + rig.chosen.path() +
                                       exportFolderName + "/ (1 file could not be copied)");
        QCOMPARE(rig.chosen.read(exportFolderName + "/defualt.ini"),
                 QByteArray("[defualt]\r\nSiteInd=0\r\n"));

        Rig second;
        second.chosen.write("SDUrl.txt", "x");
        second.chosen.write("backup", "x");
        second.chosen.write("articles.txt", "Imported article\r\n");
        QFile::remove(second.data.file("SDUrl.txt"));
        second.data.makeFolder("SDUrl.txt");
        second.answers << second.chosen.path();
        second.exchange->importData();
        QCOMPARE(second.hints.last(), "success into the document: " + second.chosen.path() +
                                          ": 1 file imported (2 files could not be copied)" +
                                          nowShown);
        QCOMPARE(second.data.read("articles.txt"), QByteArray("Imported article\r\n"));
    }

    void aFolderThatCannotBeUsedEndsTheCommandWithAFailure()
    {
        Rig rig;
        rig.chosen.write("plain-file", "x");
        rig.answers << rig.chosen.file("plain-file");
        rig.exchange->exportData();
        QCOMPARE(rig.hints.size(), 2);
        QVERIFY2(rig.hints.last().startsWith("export failed: "), qPrintable(rig.hints.last()));
        QVERIFY(rig.opened.isEmpty());

        rig.answers << rig.chosen.file("missing");
        rig.exchange->importData();
        QVERIFY2(rig.hints.last().startsWith("import failed: "), qPrintable(rig.hints.last()));
        QCOMPARE(rig.resets, 2);
    }

    void aCommandIsIgnoredWhileAnotherIsCopying()
    {
        Rig rig;
        rig.answers << rig.chosen.path() << rig.chosen.path();
        rig.duringStep = [&rig] {
            QVERIFY(rig.exchange->isBusy());
            rig.exchange->importData();
            rig.exchange->exportData();
        };
        rig.exchange->exportData();
        QCOMPARE(rig.prompts.size(), 1);
        QVERIFY(!rig.exchange->isBusy());
        QCOMPARE(rig.data.entries(),
                 QStringList({".hidden", "SDUrl.txt", "backup", "defualt.ini"}));
    }

    void progressBarStepsByTenAndStartsAgain()
    {
        QProgressBar bar;
        bar.setRange(0, 100);
        bar.reset();
        stepProgressBar(bar);
        QCOMPARE(bar.value(), 10);
        bar.setValue(100);
        stepProgressBar(bar);
        QCOMPARE(bar.value(), 0);
        bar.setMaximum(35);
        bar.setValue(30);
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
        QCOMPARE(answer, QString());
        QCOMPARE(title, QString("Please Select a Path to Export"));
        QCOMPARE(directory, QDir(QDir::tempPath()).absolutePath());
        QVERIFY(foldersOnly);
        QVERIFY(canCreate);
    }
};

QTEST_MAIN(DataExchangeTest)
#include "DataExchangeTest.moc"
