// The main window for real: start-up, settings, view options and shutdown.
#include "Addresses.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "DataExchange.h"
#include "EngineSetup.h"
#include "EventFilterSlot.h"
#include "MainWindowFixture.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace quorvel;

namespace {

// Builds a file URL for a file in the fixtures folder. The tests store it as a website address or
// a saved address, so the window loads local pages only.
QString fixtureUrl(const char *name)
{
    return QUrl::fromLocalFile(QString(QUORVEL_FIXTURES) + "/" + name).toString();
}

// Records the addresses the program asks the desktop to open.
class UrlRequests : public QObject {
    Q_OBJECT
public:
    // Every requested URL, in the order of the requests, with repeats kept, so a test can check
    // that exactly one link was opened.
    QList<QUrl> opened;
public slots:
    // A slot, so that QDesktopServices::setUrlHandler can call it by the name "open".
    void open(const QUrl &url) { opened << url; }
};

// A data folder prepared with settings, websites and articles before the window starts.
class DataFolder {
public:
    // The Config subfolder of the temporary folder, with a trailing slash. It does not exist until
    // a helper below writes to it or the window creates it.
    QString path() const { return m_dir.path() + "/Config/"; }
    // The full path of one file in the folder, as the std::string that SettingsFile and the
    // text-file helpers take.
    std::string bytes(const char *name) const { return (path() + name).toStdString(); }

    // Writes one settings section for each website, named by its number: "0", "1", and so on. Each
    // has a url of the site fixture with "?<n>", the user "user<n>" and the scrambled password
    // "pass<n>". The names go one per line into SDUrl.txt. For example, a count of 3 gives
    // sections "0" to "2" and three lines.
    void addWebsites(int count)
    {
        // SettingsFile writes into the folder, so the folder must exist first.
        QDir().mkpath(path());
        SettingsFile settings(bytes("defualt.ini"));
        Lines names;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            names.push_back("site" + n);
            // The query suffix gives each website its own address while every one loads the same
            // fixture.
            settings.writeString(n, "url", fixtureUrl("site.html").toStdString() + "?" + n);
            settings.writeString(n, "User", "user" + n);
            // The password is stored scrambled; the tests expect the window to show it
            // unscrambled, as "pass1".
            settings.writeString(n, "JMPassword", ScrambleText("pass" + n));
        }
        SaveListToFile(names, bytes("SDUrl.txt"));
    }

    // Stores article n's title under key ArticleTitle<n>.txt in section "defualt" and its body as
    // one line in html<n>.txt. The article names go into articles.txt.
    void addArticles(int count)
    {
        QDir().mkpath(path());
        SettingsFile settings(bytes("defualt.ini"));
        Lines names;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            names.push_back("article" + n);
            settings.writeString("defualt", "ArticleTitle" + n + ".txt", "Title " + n);
            SaveListToFile({"<p>Body " + n + "</p>"}, bytes(("html" + n + ".txt").c_str()));
        }
        SaveListToFile(names, bytes("articles.txt"));
    }

    // Writes one key into the "defualt" section. Values are strings even for numbers, so a test
    // can store hex, tiny or unreadable values.
    void set(const char *key, const std::string &value)
    {
        QDir().mkpath(path());
        SettingsFile(bytes("defualt.ini")).writeString("defualt", key, value);
    }

    // Opens the file anew on each call, so reads made after the window closes see what it wrote.
    SettingsFile settings() const { return SettingsFile(bytes("defualt.ini")); }

private:
    // Deleted together with the DataFolder, so each test starts from an empty temporary folder.
    QTemporaryDir m_dir;
};

} // namespace

// Each case builds its own DataFolder and its own window, and no state carries from one case to
// the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartMakesTheFolderAndShowsTheStartPage();
    void aboutBoxNamesTheLicenceAndOpensItsText();
    void savedSettingsAreAppliedAndClamped_data();
    void savedSettingsAreAppliedAndClamped();
    void savedWebsiteAndArticleAreSelectedAtStart();
    void closingWritesTheSettingsEvenWhenNothingChanged();
    void fullScreenRoundTrips();
    void viewMenuAndCheckBoxesStayInStep();
    void resizeKeepsTheFieldWidthsInStep();
    void failedWriteIsShownInTheHintStrip();
    void hintStripAndStatusShowTextsAsWritten();
    void importedSettingsSurviveTheNextClose();
    void keyRouterStopsBeforeTheBrowserTabsGo();
    void designSurfaceIsMadeAfterTheFirstPage();
    void savesBeforeTheDesignSurfaceLoadedKeepTheBody_data();
    void savesBeforeTheDesignSurfaceLoadedKeepTheBody();
};

void MainWindowTest::firstStartMakesTheFolderAndShowsTheStartPage()
{
    DataFolder folder;
    // The folder must be absent beforehand, so the case shows that opening the window created it.
    QVERIFY(!QDir(folder.path()).exists());
    test::OpenWindow window(folder.path());
    QVERIFY(QDir(folder.path()).exists());
    // The created folder grants read, write and enter to its owner only, with no group or other
    // bits.
    QCOMPARE(QFile::permissions(folder.path()), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadUser |
                                                    QFile::WriteUser | QFile::ExeUser);
    // No dialog is made before it is first needed; the about box shows the data folder.
    QVERIFY(window->findChildren<QDialog *>().isEmpty());
    QString shownFolder;
    // The about action blocks in the dialog's modal loop. A zero timer runs inside that loop,
    // reads the folder label, then rejects the dialog so that trigger() returns.
    QTimer::singleShot(0, window.get(), [&] {
        if (auto *label = window->findChild<QLabel *>("LblDataFolder"))
            shownFolder = label->text();
        if (auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            about->reject();
    });
    test::widgets(*window).about->trigger();
    QCOMPARE(shownFolder, "Data folder: " + folder.path());
    QCOMPARE(test::widgets(*window).websiteList->model()->rowCount(), 0);
    QCOMPARE(test::widgets(*window).articleList->model()->rowCount(), 0);
    // Start-up finishes after the constructor; the address is only checked once it has, with a
    // generous wait for the web engine.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isStarting(), 60000);
    QCOMPARE(test::widgets(*window).address->text(), QString(addresses::startPage));
    // The version is formatted in the current locale, so it reads "2,1" where the decimal
    // separator is a comma.
    QCOMPARE(window->windowTitle(), QString("Quorvel %1").arg(QLocale().toString(2.1, 'f', 1)));
    TWebbrowser *first = window->browserTabs()->firstBrowser();
    QTRY_COMPARE_WITH_TIMEOUT(first->title(), QString("Welcome to Quorvel"), 60000);
    QVERIFY(!test::widgets(*window).showAddressRow->isVisible()); // no website selected
}

void MainWindowTest::aboutBoxNamesTheLicenceAndOpensItsText()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    UrlRequests requests;
    // Sends https links to the recorder instead of a real browser. It is undone right after the
    // dialog closes.
    QDesktopServices::setUrlHandler("https", &requests, "open");
    QString shownLicence;
    QTimer::singleShot(0, window.get(), [&] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(about);
        auto *licence = about->findChild<QLabel *>("LblLicence");
        QVERIFY(licence);
        shownLicence = licence->text();
        // The link is reached by keyboard as a user without a mouse would.
        licence->setFocus();
        // Tab moves the keyboard focus onto the link inside the label, and Return activates it;
        // the test expects that activation to reach the URL handler.
        QTest::keyClick(licence, Qt::Key_Tab);
        QTest::keyClick(licence, Qt::Key_Return);
        about->reject();
    });
    test::widgets(*window).about->trigger();
    QDesktopServices::unsetUrlHandler("https");
    QVERIFY2(shownLicence.contains("free software") &&
                 shownLicence.contains("GNU General Public License") &&
                 shownLicence.contains("version 3 or (at your option) any later version"),
             qPrintable(shownLicence));
    // Exactly one request, for the licence text, proves that the link was activated once.
    QCOMPARE(requests.opened, QList<QUrl>{QUrl("https://www.gnu.org/licenses/gpl-3.0.html")});
}

void MainWindowTest::savedSettingsAreAppliedAndClamped_data()
{
    // The settings are strings, so an empty value means the key is not written at all and the
    // window's default applies.
    QTest::addColumn<QString>("leftWidth");
    QTest::addColumn<QString>("articleHeight");
    QTest::addColumn<int>("expectedLeft");    // -1: the least width of the list column
    QTest::addColumn<int>("expectedArticle"); // -1: the window height minus 200, -2: the least
    QTest::newRow("defaults") << QString() << QString() << 350 << 210;
    // "0x190" is hex for 400 and is expected to be read as such. A height of 5 is raised to the
    // article panel's least height.
    QTest::newRow("hex and small") << "0x190"
                                   << "5" << 400 << -2;
    // A width of 16 is below what the list column needs, so the list column's least width is
    // expected.
    QTest::newRow("too narrow for the lists") << "16" << QString() << -1 << 210;
    // Unreadable text falls back to the default of 350. A height of 99999 is cut to the window
    // height minus 200, for example 500 for a window 700 high.
    QTest::newRow("garbage and huge") << "abc"
                                      << "99999" << 350 << -1;
}

void MainWindowTest::savedSettingsAreAppliedAndClamped()
{
    QFETCH(QString, leftWidth);
    QFETCH(QString, articleHeight);
    QFETCH(int, expectedLeft);
    QFETCH(int, expectedArticle);
    DataFolder folder;
    if (!leftWidth.isEmpty())
        folder.set("PnlLeftCWidth", leftWidth.toStdString());
    if (!articleHeight.isEmpty())
        folder.set("ArticleBaseHeight", articleHeight.toStdString());
    // Turns on the website list, so the left pane of the splitter is in use.
    folder.set("CbWebsites", "1");
    test::OpenWindow window(folder.path());
    // The sentinel values are resolved only now, because they depend on the sizes of the opened
    // window.
    if (expectedArticle == -1)
        expectedArticle = window->height() - 200;
    if (expectedArticle == -2)
        expectedArticle = test::widgets(*window).articlePanel->minimumSizeHint().height();
    if (expectedLeft < 0)
        expectedLeft = test::widgets(*window).listColumn->minimumSizeHint().width();
    // On a screen too narrow for both, the browser side keeps the width its controls need.
    QSplitter *split = test::child<QSplitter>(*window, "SplitLeft2");
    // The width left for the first pane. For example, a splitter of 1000 with a handle of 5 and a
    // browser side needing 700 leaves 295, so an expected 350 is compared as 295.
    const int room =
        split->width() - split->handleWidth() - split->widget(1)->minimumSizeHint().width();
    // Splitter sizes settle only after layout, so the comparison is retried.
    QTRY_COMPARE(split->sizes().value(0), std::min(expectedLeft, room));
    QTRY_COMPARE(test::child<QSplitter>(*window, "SplitterBottom")->sizes().value(1),
                 expectedArticle);
    window->close();
    // The saved width is the clamped setting, not the narrower value squeezed to fit the screen.
    QCOMPARE(folder.settings().readInteger("defualt", "PnlLeftCWidth", 0), expectedLeft);
    QCOMPARE(folder.settings().readInteger("defualt", "ArticleBaseHeight", 0), expectedArticle);
}

void MainWindowTest::savedWebsiteAndArticleAreSelectedAtStart()
{
    DataFolder folder;
    folder.addWebsites(3);
    folder.addArticles(3);
    // SiteInd 1 selects the second of the three websites.
    folder.set("SiteInd", "1");
    folder.set("SoftwareInd", "-1"); // saved while no article was selected: the first one
    // The "?saved" suffix tells the saved address apart from every website's own address.
    folder.set("EditCurURL", fixtureUrl("site.html").toStdString() + "?saved");
    test::OpenWindow window(folder.path());

    QCOMPARE(window->workspace().websites().currentIndex(), 1);
    QCOMPARE(test::widgets(*window).loginName->text(), QString("user1"));
    // The login panel shows the stored password unscrambled.
    QCOMPARE(test::widgets(*window).password->text(), QString("pass1"));
    QCOMPARE(window->workspace().articles().currentIndex(), 0);
    QCOMPARE(window->contentEditor()->titleField()->text(), QString("Title 0"));
    // The deferred first navigation goes to the saved address, not the website's.
    TWebbrowser *first = window->browserTabs()->firstBrowser();
    QTRY_VERIFY_WITH_TIMEOUT(first->url().toString().endsWith("?saved"), 60000);
    // isVisibleTo checks visibility relative to the window, whatever the window's own state on
    // screen.
    QVERIFY(test::widgets(*window).showAddressRow->isVisibleTo(window.get()));
    QVERIFY(test::widgets(*window).viewArticleDetail->isVisibleTo(window.get()));
}

void MainWindowTest::closingWritesTheSettingsEvenWhenNothingChanged()
{
    DataFolder folder;
    folder.addArticles(2);
    {
        test::OpenWindow window(folder.path());
        // The title is typed but not saved; the exit must write it anyway.
        window->contentEditor()->titleField()->setText("Typed title");
        // The window is destroyed at the end of the block, after which the file is read.
        window->MnExitClick();
    }
    SettingsFile settings = folder.settings();
    // The fallback values of 9 and false differ from the expected ones, so a key that was never
    // written fails the check.
    QCOMPARE(settings.readInteger("defualt", "SoftwareInd", 9), 0);
    // With no websites, the saved website index is -1.
    QCOMPARE(settings.readInteger("defualt", "SiteInd", 9), -1);
    QCOMPARE(settings.readString("defualt", "EditCurURL", ""), std::string(addresses::startPage));
    QCOMPARE(settings.readBool("ORVIH", "CbShowScriptError", false), true);
    QCOMPARE(settings.readString("defualt", "ArticleTitle0.txt", ""), std::string("Typed title"));
    // This key is looked up in the section named "default", not in "defualt".
    QVERIFY(settings.hasKey("default", "EdtAppTitle"));
}

void MainWindowTest::fullScreenRoundTrips()
{
    DataFolder folder;
    // With CbEditURL stored as 0, the window starts with the website box unchecked and the list
    // column hidden.
    folder.set("CbEditURL", "0");
    test::OpenWindow window(folder.path());
    QVERIFY(!test::widgets(*window).showWebsites->isChecked());
    QVERIFY(!test::widgets(*window).listColumn->isVisible());

    QTest::keyClick(window.get(), Qt::Key_F11);
    QVERIFY(window->isFullScreenMode());
    // The address panel is 80 high in full screen and 73 after leaving it.
    QCOMPARE(test::widgets(*window).addressPanel->height(), 80);
    QVERIFY(!test::widgets(*window).articlePanel->isVisible());

    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!window->isFullScreenMode());
    // The height comes back only after the layout has run again, so the comparison is retried.
    QTRY_COMPARE(test::widgets(*window).addressPanel->height(), 73);
    QVERIFY(
        test::widgets(*window).listColumn->isVisible()); // shown although the box stays unchecked
    QVERIFY(!test::widgets(*window).showWebsites->isChecked());
    QVERIFY(!test::widgets(*window).loginPanel->isVisible()); // follows "View login detail"
    QVERIFY(test::widgets(*window).articlePanel->isVisible());
}

void MainWindowTest::viewMenuAndCheckBoxesStayInStep()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    // The menu action checks the box, shows the column and writes the setting at once, before any
    // close.
    test::widgets(*window).showSiteList->trigger();
    QVERIFY(test::widgets(*window).showWebsites->isChecked());
    QVERIFY(test::widgets(*window).listColumn->isVisible());
    QCOMPARE(folder.settings().readBool("defualt", "CbWebsites", false), true);
    test::widgets(*window).showSiteList->trigger();
    QVERIFY(!test::widgets(*window).showWebsites->isChecked());
    QVERIFY(!test::widgets(*window).showSiteList->isChecked());
    QVERIFY(!test::widgets(*window).listColumn->isVisible());
    QCOMPARE(folder.settings().readBool("defualt", "CbWebsites", true), false);

    // Checking the box masks the password field and stores CbHideChar right away.
    test::widgets(*window).hidePassword->setChecked(true);
    QCOMPARE(test::widgets(*window).password->echoMode(), QLineEdit::Password);
    QCOMPARE(folder.settings().readBool("defualt", "CbHideChar", false), true);
    test::widgets(*window).showAddressRow->setChecked(true);
    QVERIFY(test::widgets(*window).loginPanel->isVisible());
}

void MainWindowTest::resizeKeepsTheFieldWidthsInStep()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    // For each width, the address field is 2 narrower than its panel, and the title's maximum
    // width is the window width minus 180, for example 820 at 1000.
    for (int width : {1000, 1400}) {
        window->resize(width, 700);
        QTRY_COMPARE(window->width(), width);
        QTRY_COMPARE(test::widgets(*window).address->width(),
                     test::child<QWidget>(*window, "PnlURLAddress")->width() - 2);
        QCOMPARE(window->contentEditor()->titleField()->maximumWidth(), width - 180);
        QVERIFY(window->contentEditor()->titleField()->width() <= width - 180);
    }
}

void MainWindowTest::failedWriteIsShownInTheHintStrip()
{
    DataFolder folder;
    folder.addArticles(1);
    test::OpenWindow window(folder.path());
    // Moves the data folder away, so every write into it fails.
    QDir().rename(folder.path(), folder.path().chopped(1) + "-away");
    emit window->contentEditor()->saveRequested();
    // The hint must name whichever file could not be written, the settings file or the body file.
    QVERIFY2(test::widgets(*window).hint->text().contains("defualt.ini") ||
                 test::widgets(*window).hint->text().contains("html0.txt"),
             qPrintable(test::widgets(*window).hint->text()));
    // Puts the folder back, so that QTemporaryDir removes it at the end.
    QDir().rename(folder.path().chopped(1) + "-away", folder.path());
}

void MainWindowTest::hintStripAndStatusShowTextsAsWritten()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    // A file name from a page and the link under the mouse, both looking like markup.
    const QString hint("Downloaded <b>report</b>.pdf to /tmp");
    window->showHint(hint);
    const QString status("https://example.com/<img src=x>");
    emit window->browserTabs()->currentStatusTextChanged(status);
    for (QLabel *label : {test::widgets(*window).hint, test::widgets(*window).status}) {
        // Drawn as markup the tags would vanish and the text would be narrower. Measured on
        // one line: the hint strip wraps long messages.
        const bool wraps = label->wordWrap();
        label->setWordWrap(false);
        // Drawn as rich text, the tags would vanish and the label would ask for less width than
        // the raw text needs.
        QVERIFY2(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName()));
        label->setWordWrap(wraps);
    }
    QCOMPARE(test::widgets(*window).hint->text(), hint);
    QCOMPARE(test::widgets(*window).status->text(), status);
}

void MainWindowTest::importedSettingsSurviveTheNextClose()
{
    DataFolder folder;
    folder.addWebsites(1);
    DataFolder exported;
    exported.addWebsites(3);
    test::OpenWindow window(folder.path());
    // Replaces the folder dialog with a function that returns the exported folder.
    window->dataExchange().setFolderPicker(
        [&](const QString &, const QString &) { return exported.path(); });
    QStringList questions;
    // Every question is recorded and answered yes, so the import runs to its end without a dialog.
    window->dataExchange().setQuestion([&](const QString &text) {
        questions << text;
        return true;
    });
    window->BtnIHImportClick();
    // The import runs in its own time; the checks wait until it reports it is no longer busy.
    QTRY_VERIFY(!window->dataExchange().isBusy());
    // The export holds no article list: the import says so before it goes on.
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains("articles.txt"));
    // The hint names the exported folder without its trailing slash.
    QVERIFY(test::widgets(*window).hint->text().contains(exported.path().chopped(1)));
    window->close();
    // The imported sections are still there beside what the window saved at close.
    SettingsFile settings = folder.settings();
    // Section "2" exists only in the export, so its presence proves the import survived the close.
    QCOMPARE(settings.readString("2", "User", ""), std::string("user2"));
    QVERIFY(settings.hasKey("defualt", "SiteInd"));
    // SDUrl.txt now holds the three imported websites instead of the single original one.
    QCOMPARE(loadLines(folder.bytes("SDUrl.txt")).size(), size_t(3));
}

void MainWindowTest::keyRouterStopsBeforeTheBrowserTabsGo()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    QVERIFY(EventFilterSlot::current());
    // Starts as true, so the check fails if the browser tabs are never destroyed.
    bool routerInstalledWhileTabsGo = true;
    // Records whether the key router was still installed at the moment the browser tabs went away.
    connect(window->browserTabs(), &QObject::destroyed, this,
            [&] { routerInstalledWhileTabsGo = EventFilterSlot::current() != nullptr; });
    // OpenWindow::close ends the window, and the browser tabs are destroyed with it.
    window.close();
    QVERIFY(!routerInstalledWhileTabsGo);
    // Nothing of the window outlives it, not even the widgets that are never shown.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->objectName().startsWith("Cb"), qPrintable(widget->objectName()));
}

int main(int argc, char *argv[])
{
    // Engine set-up runs before the QApplication exists. qExec gets the arguments, so a single
    // case can be picked by name.
    setUpWebEngine();
    QApplication application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

void MainWindowTest::designSurfaceIsMadeAfterTheFirstPage()
{
    DataFolder folder;
    folder.addWebsites(1);
    folder.addArticles(2);
    // The second article and the Source page (ArticleEditTabInd 1) are saved as selected.
    folder.set("SoftwareInd", "1");
    folder.set("ArticleEditTabInd", "1");
    test::OpenWindow window(folder.path());
    ContentEditor *editor = window->contentEditor();
    // Nothing of the article's surface before the first page.
    QVERIFY(!editor->designSurfaceStarted());
    QCOMPARE(editor->designHtml(), QString("<p>Body 1</p>"));

    TWebbrowser *first = window->browserTabs()->firstBrowser();
    // The surface is started only once the first browser's page is complete, and it is in step
    // some time after that.
    QTRY_COMPARE_WITH_TIMEOUT(first->readyState(), TWebbrowser::ReadyState::Complete, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(editor->designSurfaceStarted(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(editor->designSurfaceInStep(), 60000);
    QVERIFY(editor->designHtml().contains("<p>Body 1</p>"));
    // The saved state stands once loaded: the Source page in front, the same article.
    QCOMPARE(editor->selectedPage(), int(ContentEditor::SourcePage));
    QCOMPARE(editor->titleField()->text(), QString("Title 1"));
    QCOMPARE(window->workspace().articles().currentIndex(), 1);
}

void MainWindowTest::savesBeforeTheDesignSurfaceLoadedKeepTheBody_data()
{
    QTest::addColumn<QString>("savePoint");
    // Each row saves at a different point before the design surface holds the body.
    QTest::newRow("exit before the surface is made") << "exit";
    QTest::newRow("save button before the surface is made") << "save button";
    QTest::newRow("exit while the surface loads") << "exit while loading";
}

void MainWindowTest::savesBeforeTheDesignSurfaceLoadedKeepTheBody()
{
    QFETCH(QString, savePoint);
    DataFolder folder;
    folder.addArticles(2);
    folder.set("SoftwareInd", "1");
    {
        test::OpenWindow window(folder.path());
        ContentEditor *editor = window->contentEditor();
        QVERIFY(!editor->designSurfaceStarted());
        // Appends to the loaded title, giving "Title 1 edited".
        QTest::keyClicks(editor->titleField(), " edited");
        if (savePoint == "save button") {
            editor->findChild<QToolButton *>("BtnSaveHtml")->click();
            // Saving before the surface exists keeps the body from the file and stores the edited
            // title.
            QCOMPARE(loadLines(folder.bytes("html1.txt")), Lines{"<p>Body 1</p>"});
            QCOMPARE(folder.settings().readString("defualt", "ArticleTitle1.txt", ""),
                     std::string("Title 1 edited"));
        } else if (savePoint == "exit while loading") {
            // The surface is started but not yet in step when the exit comes.
            editor->startDesignSurface();
            QVERIFY(!editor->designSurfaceInStep());
        }
        window->MnExitClick();
    }
    // In every row, the body file keeps its original line and the edited title is stored.
    QCOMPARE(loadLines(folder.bytes("html1.txt")), Lines{"<p>Body 1</p>"});
    QCOMPARE(folder.settings().readString("defualt", "ArticleTitle1.txt", ""),
             std::string("Title 1 edited"));
}

#include "MainWindowTest.moc"
