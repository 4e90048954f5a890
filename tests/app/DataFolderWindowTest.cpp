// The window and its data folder: one copy per folder, an import that takes effect at once,
// the export's permissions, an unwritable folder beside the program, linked settings files.
#include "AtomicFile.h"
#include "ContentEditor.h"
#include "DataExchange.h"
#include "DataFolderLocation.h"
#include "EngineSetup.h"
#include "ListCommands.h"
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
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

const QString exportFolderName = "vadazud udizovuda export file";

// A data folder with websites and articles whose every value names the folder's tag.
class DataFolder {
public:
    explicit DataFolder(const std::string &tag = "old") : m_tag(tag) { QDir().mkpath(path()); }
    QString path() const { return m_dir.path() + "/Config/"; }
    std::string bytes(const std::string &name) const
    {
        return (path() + name.c_str()).toStdString();
    }
    std::string read(const std::string &name) const
    {
        return readWholeFile(bytes(name)).value_or("<missing>");
    }

    void fill(int websites, int articles, int siteInd, int softwareInd)
    {
        SettingsFile settings(bytes("defualt.ini"));
        SettingsFile::Batch batch(settings);
        Lines siteNames, articleNames;
        for (int i = 0; i < websites; ++i) {
            std::string n = std::to_string(i);
            siteNames.push_back(m_tag + " site" + n);
            settings.writeString(n, "url", "about:blank#" + m_tag + n);
            settings.writeString(n, "User", m_tag + " user" + n);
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
        settings.writeBool("defualt", "CbHideChar", m_tag != "old");
        batch.commit();
        SaveListToFile(siteNames, bytes("SDUrl.txt"));
        SaveListToFile(articleNames, bytes("articles.txt"));
    }

private:
    std::string m_tag;
    QTemporaryDir m_dir;
};

struct Answers {
    QStringList folders;
    QStringList questions;
    QList<bool> replies;
};

std::unique_ptr<TFrmMain> openWindow(const QString &folder, Answers &answers)
{
    auto window = std::make_unique<TFrmMain>(folder);
    window->confirmCloseAfterFailedSave = [](const QString &) { return true; };
    window->dataExchange().setFolderPicker([&answers](const QString &, const QString &) {
        return answers.folders.isEmpty() ? QString() : answers.folders.takeFirst();
    });
    window->dataExchange().setQuestion([&answers](const QString &text) {
        answers.questions << text;
        return answers.replies.isEmpty() || answers.replies.takeFirst();
    });
    window->dataExchange().setFolderOpener([](const QString &) {});
    window->show();
    return window;
}

QStringList listed(QListView *list)
{
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data().toString();
    return names;
}

pid_t deadProcess()
{
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

class DataFolderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartBringsTheRunningWindowToTheFront();
    void aLockLeftByADeadCopyIsTakenOver();
    void importTakesEffectAtOnceAndSurvivesTheClose();
    void listCommandsAfterAnImportWorkOnTheImportedData();
    void importOfTheFolderChosenAtExportFindsTheExport();
    void importOfAFolderMissingDataFilesAsks();
    void exportIsReadableByItsOwnerOnly();
    void unwritableFolderBesideTheProgramIsNamed();
    void linkedSettingsFileStaysALink();
};

void DataFolderWindowTest::secondStartBringsTheRunningWindowToTheFront()
{
    DataFolder folder;
    folder.fill(1, 1, 0, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Outcome::Only);
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    window->showMinimized();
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
    QVERIFY(!window->isMinimized());
    // Had the first one not answered, the second would say who holds the folder.
    QVERIFY2(second.inUseMessage().contains(
                 QString("process %1").arg(QCoreApplication::applicationPid())),
             qPrintable(second.inUseMessage()));
    QVERIFY(second.inUseMessage().contains(folder.path()));
}

void DataFolderWindowTest::aLockLeftByADeadCopyIsTakenOver()
{
    DataFolder folder;
    QFile lock(folder.path() + SingleInstance::lockFileName());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadProcess()) + "\nquorvel\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance copy(folder.path());
    QCOMPARE(copy.acquire(), SingleInstance::Outcome::Only);
}

void DataFolderWindowTest::importTakesEffectAtOnceAndSurvivesTheClose()
{
    DataFolder folder;
    folder.fill(2, 2, 0, 1);
    DataFolder exported("new");
    exported.fill(3, 2, 2, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    QCOMPARE(window->contentEditor()->articleTitle(), std::string("old title1"));
    // Typed but not saved before the import: the import replaces it.
    window->EdtUserName->setText("typed before the import");

    answers.folders << exported.path();
    window->BtnIHImportClick();

    QVERIFY(answers.questions.isEmpty());
    QCOMPARE(listed(window->LtSubmitUrl), QStringList({"new site0", "new site1", "new site2"}));
    QCOMPARE(listed(window->LbArticleName), QStringList({"new article0", "new article1"}));
    QCOMPARE(window->workspace().websites().currentIndex(), 2);
    QCOMPARE(window->EdtUserName->text(), QString("new user2"));
    QCOMPARE(window->EdtPassword->text(), QString("new pass2"));
    QVERIFY(window->CbHideChar->isChecked());
    QCOMPARE(window->workspace().articles().currentIndex(), 0);
    QCOMPARE(window->contentEditor()->articleTitle(), std::string("new title0"));
    QCOMPARE(window->workspace().articles().currentArticle().shortClauses[0].text,
             std::string("new clause0"));
    QVERIFY2(window->PnlHint->text().contains("now show them"),
             qPrintable(window->PnlHint->text()));

    window->close();
    window.reset();
    // Nothing held from before the import was written back.
    QCOMPARE(folder.read("SDUrl.txt"), std::string("new site0\r\nnew site1\r\nnew site2\r\n"));
    // The editor saved at close what it shows: the imported article, however the engine
    // wrote it out.
    QVERIFY2(folder.read("html0.txt").find("new body0") != std::string::npos,
             folder.read("html0.txt").c_str());
    QCOMPARE(folder.read("html1.txt"), std::string("<p>new body1</p>\r\n"));
    SettingsFile settings(folder.bytes("defualt.ini"));
    QCOMPARE(settings.readString("defualt", "ArticleTitle0.txt", ""), std::string("new title0"));
    QCOMPARE(settings.readString("defualt", "ArticleTitle1.txt", ""), std::string("new title1"));
    QCOMPARE(settings.readString("1", "User", ""), std::string("new user1"));
    QCOMPARE(settings.readInteger("defualt", "SiteInd", -1), 2);
    QVERIFY(settings.readBool("defualt", "CbHideChar", false));
}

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

    window->LtSubmitUrl->setFocus();
    QTest::keyClick(window->LtSubmitUrl, Qt::Key_Down);
    QTRY_COMPARE(window->workspace().websites().currentIndex(), 1);
    window->listCommands().BtnDeleteURLClick();
    QCOMPARE(folder.read("SDUrl.txt"), std::string("new site0\r\n"));

    WebsiteStore &websites = window->workspace().websites();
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

void DataFolderWindowTest::importOfTheFolderChosenAtExportFindsTheExport()
{
    DataFolder source("new");
    source.fill(2, 1, 1, 0);
    QTemporaryDir picked;
    Answers exportAnswers;
    {
        auto exporter = openWindow(source.path(), exportAnswers);
        exportAnswers.folders << picked.path();
        exporter->BtnIHExportClick();
    }

    DataFolder folder;
    folder.fill(3, 2, 0, 0);
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    answers.folders << picked.path();
    window->BtnIHImportClick();

    QCOMPARE(answers.questions.size(), 1);
    QVERIFY2(answers.questions[0].contains(exportFolderName), qPrintable(answers.questions[0]));
    QCOMPARE(listed(window->LtSubmitUrl), QStringList({"new site0", "new site1"}));
    QCOMPARE(window->EdtUserName->text(), QString("new user1"));
    QVERIFY2(window->PnlHint->text().contains(exportFolderName),
             qPrintable(window->PnlHint->text()));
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
    answers.replies << false;
    window->BtnIHImportClick();
    QCOMPARE(answers.questions.size(), 1);
    QVERIFY2(answers.questions[0].contains("defualt.ini, articles.txt"),
             qPrintable(answers.questions[0]));
    QCOMPARE(window->PnlHint->text(), QString("Nothing was imported."));
    QCOMPARE(listed(window->LtSubmitUrl), QStringList({"old site0", "old site1"}));
    QCOMPARE(folder.read("SDUrl.txt"), std::string("old site0\r\nold site1\r\n"));

    answers.folders << partial.path();
    answers.replies << true;
    window->BtnIHImportClick();
    // The name is not paired with the old website's data: the settings went with the import.
    QCOMPARE(listed(window->LtSubmitUrl), QStringList({"only site"}));
    QCOMPARE(window->EdtUserName->text(), QString());
    QCOMPARE(listed(window->LbArticleName), QStringList());
    QCOMPARE(folder.read("articles.txt"), std::string("<missing>"));
    window->close();
    SettingsFile settings(folder.bytes("defualt.ini"));
    QVERIFY(!settings.hasKey("0", "User"));
}

void DataFolderWindowTest::exportIsReadableByItsOwnerOnly()
{
    DataFolder folder;
    folder.fill(1, 1, 0, 0);
    QTemporaryDir picked;
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    answers.folders << picked.path();
    window->BtnIHExportClick();
    const QString exported = picked.path() + "/" + exportFolderName;
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QCOMPARE(QFileInfo(exported).permissions() & 0x7077, ownerOnly | QFile::ExeOwner);
    QStringList files = QDir(exported).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, QStringList({"SDUrl.txt", "articles.txt", "defualt.ini", "html0.txt"}));
    for (const QString &name : files)
        QCOMPARE(QFileInfo(exported + "/" + name).permissions() & 0x7077, ownerOnly);
}

void DataFolderWindowTest::unwritableFolderBesideTheProgramIsNamed()
{
    QTemporaryDir program;
    QTemporaryDir userData;
    const QString beside = program.path() + "/Config/";
    QVERIFY(QDir().mkpath(beside));
    QFile::setPermissions(beside, QFile::ReadOwner | QFile::ExeOwner);
    // The owner's permission bits do not hold root back: an immutable folder does.
    bool immutable = false;
    QFile probe(beside + "probe");
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        immutable = QProcess::execute("chattr", {"+i", beside}) == 0;
        if (!immutable)
            QSKIP("no way to make a folder unwritable here");
    }
    DataFolderChoice choice = chooseDataFolder({program.path(), userData.path(), {}});
    if (immutable)
        QProcess::execute("chattr", {"-i", beside});
    QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(choice.unwritablePortableFolder, beside);
    QCOMPARE(choice.folder, userData.path() + "/Config/");
    Answers answers;
    auto window = openWindow(choice.folder, answers);
    window->noteUnwritableProgramDataFolder(choice.unwritablePortableFolder);
    QVERIFY2(window->PnlHint->text().contains(beside) &&
                 window->PnlHint->text().contains(choice.folder),
             qPrintable(window->PnlHint->text()));
    auto *about = window->aboutBox()->findChild<QLabel *>("LblDataFolder");
    QVERIFY(about);
    QVERIFY2(about->text().contains(beside) && about->text().contains("cannot be written"),
             qPrintable(about->text()));
}

void DataFolderWindowTest::linkedSettingsFileStaysALink()
{
    DataFolder folder;
    QTemporaryDir synced;
    const QString real = synced.path() + "/kept-elsewhere.ini";
    QVERIFY(QFile::link(real, folder.path() + "defualt.ini"));
    {
        SettingsFile settings(folder.bytes("defualt.ini"));
        settings.writeBool("defualt", "CbHideChar", false);
    }
    Answers answers;
    auto window = openWindow(folder.path(), answers);
    window->CbHideChar->click();
    window->close();
    window.reset();

    QVERIFY(QFileInfo(folder.path() + "defualt.ini").isSymLink());
    SettingsFile settings(real.toStdString());
    QVERIFY(settings.readBool("defualt", "CbHideChar", false));
    QVERIFY(settings.hasKey("defualt", "SiteInd"));
    // No temporary file of the program stayed behind in either folder.
    for (const QString &dir : {folder.path(), synced.path()})
        for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.startsWith(".quorvel~"), qPrintable(name));
}

int main(int argc, char *argv[])
{
    setUpWebEngine();
    QApplication application(argc, argv);
    DataFolderWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "DataFolderWindowTest.moc"
