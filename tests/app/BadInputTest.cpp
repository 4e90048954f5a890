// The main window started on damaged, odd or unwritable data folders: it starts, shows what
// it can read, says in the hint strip when it cannot save, asks before closing with unsaved
// settings, and never crashes.
#include "AtomicFile.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TFrmURLEdit.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quorvel;

namespace {

constexpr size_t tenMegabytes = 10 * 1024 * 1024;

QString fixture(const QString &name)
{
    return QString(QUORVEL_FIXTURES) + "/" + name;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(from + "/" + name, to + "/" + name));
}

QStringList shownNames(QListView *list)
{
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data().toString();
    return names;
}

// A data folder with two websites and one article, all readable.
void writeOrdinaryData(const QString &folder)
{
    std::string path = folder.toStdString() + "/";
    SettingsFile settings(path + "defualt.ini");
    SettingsFile::Batch batch(settings);
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i);
        settings.writeString(n, "url", "about:blank");
        settings.writeString(n, "User", "user" + n);
        settings.writeString(n, "JMPassword", ScrambleText("pass" + n));
    }
    settings.writeString("defualt", "ArticleTitle0.txt", "Kept title");
    batch.commit();
    SaveListToFile({"site0", "site1"}, path + "SDUrl.txt");
    SaveListToFile({"article0"}, path + "articles.txt");
    SaveListToFile({"<p>kept body</p>"}, path + "html0.txt");
}

// Every file of the folder with its bytes.
std::map<QString, QByteArray> filesOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + "/" + name);
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

// A small file system mounted for one test; mounting needs root, so the test is skipped
// where it cannot be made.
class Mount {
public:
    bool mount(const QString &at, const QString &options)
    {
        QDir().mkpath(at);
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", at}) != 0)
            return false;
        m_at = at;
        return true;
    }
    bool remountReadOnly() { return QProcess::execute("mount", {"-o", "remount,ro", m_at}) == 0; }
    ~Mount()
    {
        if (!m_at.isEmpty())
            QProcess::execute("umount", {m_at});
    }

private:
    QString m_at;
};

struct Window {
    explicit Window(const QString &folder) : main(folder)
    {
        main->confirmCloseAfterFailedSave = [this](const QString &reason) {
            closeQuestions << reason;
            return closeAnyway;
        };
        main->listCommands().showMessage = [this](const QString &text) { messages << text; };
        QTRY_VERIFY_WITH_TIMEOUT(main.started(), 10000);
    }
    ~Window()
    {
        closeAnyway = true;
        main.close();
    }
    TFrmMain *operator->() const { return main.get(); }
    TFrmMain &operator*() const { return *main; }
    QString hint() const { return test::widgets(*main).hint->text(); }

    // Types a login name into the login panel and stores it with Enter.
    void typeLoginName(const QString &name) const
    {
        test::widgets(*main).loginName->setFocus();
        test::widgets(*main).loginName->setText(name);
        QTest::keyClick(test::widgets(*main).loginName, Qt::Key_Return);
    }

    // Adds a website through the website editor, answered as a user would.
    void addWebsite(const QString &name) const
    {
        TFrmURLEdit *editor = main->listCommands().websiteEditor();
        // The editor is modal: it is answered from a timer once it shows.
        auto *watch = new QTimer(editor);
        watch->setInterval(10);
        QObject::connect(watch, &QTimer::timeout, editor, [editor, watch, name] {
            if (!editor->isVisible())
                return;
            watch->stop();
            watch->deleteLater();
            editor->EdtSiteName->setText(name);
            editor->EditURL->setText("about:blank");
            editor->BtnConfirm->click();
            if (editor->isVisible())
                editor->reject();
        });
        watch->start();
        main->listCommands().BtnAddURLClick();
    }

    test::OpenWindow main;
    QStringList closeQuestions;
    QStringList messages;
    bool closeAnyway = false;
};

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void damagedFilesShowWhatIsReadable_data();
    void damagedFilesShowWhatIsReadable();
    void namesWithOddBytesKeepTheirBytes();
    void tenMegabyteLinesAreShownCutAndKeptWhole();
    void dataFolderThatIsAFile();
    void unwritableDataFolder_data();
    void unwritableDataFolder();

private:
    QTemporaryDir m_dir;
};

void BadInputTest::damagedFilesShowWhatIsReadable_data()
{
    QTest::addColumn<QString>("corpus");
    QTest::addColumn<QStringList>("websites");
    QTest::addColumn<QStringList>("articles");
    QTest::addColumn<int>("website");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("title");
    QTest::newRow("binary settings file")
        << "binary-settings" << QStringList{"alpha", "beta"} << QStringList{"one"} << 0 << ""
        << "";
    QTest::newRow("CR-only line ends")
        << "cr-only" << QStringList{"a", "b", "c"} << QStringList{"x", "y"} << 1 << "cr.user"
        << "CR title";
}

void BadInputTest::damagedFilesShowWhatIsReadable()
{
    QFETCH(QString, corpus);
    QFETCH(QStringList, websites);
    QFETCH(QStringList, articles);
    QFETCH(int, website);
    QFETCH(QString, login);
    QFETCH(QString, title);
    QString folder = m_dir.path() + "/" + corpus + "/Config/";
    copyFolder(fixture(corpus), folder);
    {
        Window w(folder);
        QCOMPARE(shownNames(test::widgets(*w).websiteList), websites);
        QCOMPARE(shownNames(test::widgets(*w).articleList), articles);
        QCOMPARE(w->workspace().websites().currentIndex(), website);
        QCOMPARE(test::widgets(*w).loginName->text(), login);
        QCOMPARE(w->contentEditor()->titleField()->text(), title);
        QCOMPARE(w.hint(), QString());

        // The file stays writable: what is typed is stored and reads back.
        w.typeLoginName("typed.user");
        QCOMPARE(w.hint(), QString());
        SettingsFile stored(folder.toStdString() + "defualt.ini");
        QCOMPARE(stored.readString(std::to_string(website), "User", ""), std::string("typed.user"));
        w->close();
        QVERIFY(w.closeQuestions.isEmpty());
    }
    QCOMPARE(loadLines(folder.toStdString() + "SDUrl.txt").size(),
             static_cast<size_t>(websites.size()));
}

void BadInputTest::namesWithOddBytesKeepTheirBytes()
{
    QString folder = m_dir.path() + "/odd-bytes/Config/";
    copyFolder(fixture("odd-bytes"), folder);
    const Lines websiteBytes = loadLines(folder.toStdString() + "SDUrl.txt");
    const Lines articleBytes = loadLines(folder.toStdString() + "articles.txt");
    QCOMPARE(websiteBytes.size(), size_t(3));
    QCOMPARE(websiteBytes[0], std::string("nul\0inside", 10));
    Window w(folder);

    // Each name has its row, shown as far as it can be decoded.
    QCOMPARE(test::widgets(*w).websiteList->model()->rowCount(), 3);
    QCOMPARE(test::widgets(*w).articleList->model()->rowCount(), 3);
    QVERIFY(shownNames(test::widgets(*w).websiteList).at(0).startsWith("nul"));
    QVERIFY(shownNames(test::widgets(*w).websiteList).at(2).startsWith("caf"));
    QVERIFY(shownNames(test::widgets(*w).articleList).at(2) == "fine");
    QVERIFY(test::widgets(*w).loginName->text().startsWith("nul"));

    // Adding a website rewrites the names file: the other names keep their exact bytes.
    w.addWebsite("added");
    QCOMPARE(w.hint(), QString());
    Lines expected = websiteBytes;
    expected.push_back("added");
    QCOMPARE(loadLines(folder.toStdString() + "SDUrl.txt"), expected);
    QCOMPARE(loadLines(folder.toStdString() + "articles.txt"), articleBytes);
    // Selecting the website with undecodable bytes shows it without harm.
    w->workspace().websites().selection()->selectOnly(1);
    w->LtSubmitUrlClick();
    QCOMPARE(w->workspace().websites().currentIndex(), 1);
    QVERIFY(!test::widgets(*w).loginName->text().isEmpty());
}

void BadInputTest::tenMegabyteLinesAreShownCutAndKeptWhole()
{
    QString folder = m_dir.path() + "/ten-megabytes/Config/";
    QDir().mkpath(folder);
    std::string path = folder.toStdString();
    const std::string longLine(tenMegabytes, 'n');
    SaveListToFile({"short", longLine, "last"}, path + "SDUrl.txt");
    SaveListToFile({"big article"}, path + "articles.txt");
    {
        SettingsFile settings(path + "defualt.ini");
        settings.writeString("0", "url", "about:blank");
        settings.writeString("0", "User", std::string(tenMegabytes, 'u'));
        settings.writeString("defualt", "ArticleTitle0.txt", std::string(tenMegabytes, 't'));
    }
    const std::string body = "<p>" + std::string(tenMegabytes, 'b') + "</p>";
    SaveListToFile({body}, path + "html0.txt");

    {
        Window w(folder);
        QCOMPARE(test::widgets(*w).websiteList->model()->rowCount(), 3);
        QCOMPARE(shownNames(test::widgets(*w).websiteList).at(2), QString("last"));
        QVERIFY(shownNames(test::widgets(*w).websiteList).at(1).startsWith("nnnn"));
        QCOMPARE(test::widgets(*w).articleList->model()->rowCount(), 1);
        // Values of the settings file are read as far as a value may go.
        QCOMPARE(test::widgets(*w).loginName->text().size(),
                 qsizetype(SettingsFile::maxStringLength));
        // The list draws its rows, the long one too.
        test::widgets(*w).websiteList->viewport()->repaint();
        w->workspace().websites().selection()->selectOnly(2);
        w->LtSubmitUrlClick();
        QCOMPARE(test::widgets(*w).loginName->text(), QString());
        w->close();
    }
    // Nothing the user did not change was cut short: the names and the body are whole.
    QCOMPARE(loadLines(path + "SDUrl.txt"), (Lines{"short", longLine, "last"}));
    Lines stored = loadLines(path + "html0.txt");
    QCOMPARE(stored.size(), size_t(1));
    QCOMPARE(stored[0].size(), body.size());
    QCOMPARE(stored, Lines{body});
}

void BadInputTest::dataFolderThatIsAFile()
{
    QString folder = m_dir.path() + "/file/Config";
    QDir().mkpath(m_dir.path() + "/file");
    {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder\n");
    }
    {
        Window w(folder + "/");
        QCOMPARE(test::widgets(*w).websiteList->model()->rowCount(), 0);
        QCOMPARE(test::widgets(*w).articleList->model()->rowCount(), 0);
        // The user learns at once that nothing will be kept, and why.
        QVERIFY2(w.hint().contains(folder), qPrintable(w.hint()));

        w.addWebsite("added");
        QVERIFY2(w.hint().contains("SDUrl.txt"), qPrintable(w.hint()));
        QCOMPARE(test::widgets(*w).websiteList->model()->rowCount(), 0);
        w->close();
        QCOMPARE(w.closeQuestions.size(), 1);
    }
    QFile file(folder);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a folder\n"));
}

void BadInputTest::unwritableDataFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only file system") << "read-only";
    QTest::newRow("full disk") << "full";
    QTest::newRow("folder replaced by a file after start") << "replaced";
}

void BadInputTest::unwritableDataFolder()
{
    QFETCH(QString, how);
    QString folder = m_dir.path() + "/" + how + "/Config";
    Mount mount;
    if (how == "read-only" || how == "full") {
        if (!mount.mount(folder, "size=" + QString(how == "full" ? "64k" : "1m")))
            QSKIP("a small file system cannot be mounted here (it needs root)");
    }
    QDir().mkpath(folder);
    writeOrdinaryData(folder);
    if (how == "read-only" && !mount.remountReadOnly())
        QSKIP("the file system cannot be made read-only here");
    if (how == "full") {
        // Fill the file system to its last byte.
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    Window w(folder + "/");
    // What start-up could store is the state to keep.
    const auto before = filesOf(folder);
    if (how == "replaced") {
        QVERIFY(QDir().rename(folder, folder + ".moved"));
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // What is readable is shown.
    QCOMPARE(shownNames(test::widgets(*w).websiteList), (QStringList{"site0", "site1"}));
    QCOMPARE(shownNames(test::widgets(*w).articleList), QStringList{"article0"});
    QCOMPARE(test::widgets(*w).loginName->text(), QString("user0"));
    QCOMPARE(w->contentEditor()->titleField()->text(), QString("Kept title"));

    // Each failed save says so in the hint strip, naming the file.
    w.typeLoginName("typed.user");
    QVERIFY2(w.hint().contains("defualt.ini"), qPrintable(w.hint()));
    test::widgets(*w).hint->clear();
    w.addWebsite("added");
    QVERIFY2(w.hint().contains("SDUrl.txt"), qPrintable(w.hint()));
    QCOMPARE(test::widgets(*w).websiteList->model()->rowCount(), 2);
    test::widgets(*w).hint->clear();
    w->workspace().websites().selection()->selectOnly(1);
    w->listCommands().BtnDeleteURLClick();
    QVERIFY2(!w.hint().isEmpty(), "a failed removal is not reported");
    QCOMPARE(test::widgets(*w).websiteList->model()->rowCount(), 2);

    // Closing asks; the window stays open unless the user agrees to lose the changes.
    w->close();
    QCOMPARE(w.closeQuestions.size(), 1);
    QVERIFY(w->isVisible());
    w.closeAnyway = true;
    w->close();
    QCOMPARE(w.closeQuestions.size(), 2);
    QVERIFY(!w->isVisible());

    // The stored data is as it was.
    QString stored = how == "replaced" ? folder + ".moved" : folder;
    auto after = filesOf(stored);
    after.erase("filler");
    auto expected = before;
    expected.erase("filler");
    QCOMPARE(after, expected);
}

int main(int argc, char *argv[])
{
    setUpWebEngine();
    QApplication application(argc, argv);
    BadInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BadInputTest.moc"
