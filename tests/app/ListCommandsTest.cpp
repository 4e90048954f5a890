// The list commands through the real main window, down to the files of the data folder.
#include "ListCommands.h"
#include "ArticleEditing.h"
#include "AtomicFile.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "MainWindowFixture.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TFrmArticleEdit.h"
#include "TFrmMain.h"
#include "TFrmURLEdit.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using namespace quorvel;

namespace {

// Every website points at the same local page, made distinct by its query; "0" gives a URL ending
// in "site.html?0".
QString fixtureUrl(const QString &query)
{
    return QUrl::fromLocalFile(QString(QUORVEL_FIXTURES) + "/site.html").toString() + "?" + query;
}

// A data folder filled before the window starts.
class DataFolder {
public:
    // The path ends with "/" so file names can be appended directly.
    QString path() const { return m_dir.path() + "/Config/"; }
    std::string file(const std::string &name) const { return path().toStdString() + name; }

    // Website i is named "site" + i, with section i holding its URL, user "user" + i and password
    // ScrambleText("pass" + i); names go to SDUrl.txt in the same order.
    void addWebsites(int count)
    {
        QDir().mkpath(path());
        SettingsFile settings(file("defualt.ini"));
        SettingsFile::Batch batch(settings);
        Lines names;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            names.push_back("site" + n);
            settings.writeString(n, "url", fixtureUrl(QString::number(i)).toStdString());
            settings.writeString(n, "User", "user" + n);
            settings.writeString(n, "JMPassword", ScrambleText("pass" + n));
        }
        batch.commit();
        SaveListToFile(names, file("SDUrl.txt"));
    }

    // Article i has its title under ArticleTitle<i>.txt, clauses in section "software" + i, its
    // body in html<i>.txt and a two-line detail file Content<i>_1.txt.
    void addArticles(int count)
    {
        QDir().mkpath(path());
        SettingsFile settings(file("defualt.ini"));
        SettingsFile::Batch batch(settings);
        Lines names;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            names.push_back("article" + n);
            settings.writeString("defualt", "ArticleTitle" + n + ".txt", "Title " + n);
            settings.writeString("software" + n, "ShowClause3", "clause of " + n);
            settings.writeString("software" + n, "DetailClauseDisplay2", "Detail name " + n);
            SaveListToFile({"<p>Body " + n + "</p>"}, file("html" + n + ".txt"));
            SaveListToFile({"detail " + n, "second line"}, file("Content" + n + "_1.txt"));
        }
        batch.commit();
        SaveListToFile(names, file("articles.txt"));
    }

    // Every file's bytes, and every settings value under "section/key".
    std::map<std::string, std::string> picture() const
    {
        std::map<std::string, std::string> result;
        // The settings file is left out of the byte comparison and read below as values instead,
        // so the order and layout of its lines do not matter.
        for (const QString &name : QDir(path()).entryList(QDir::Files)) {
            if (name != "defualt.ini")
                result["file " + name.toStdString()] =
                    readWholeFile(file(name.toStdString())).value_or("");
        }
        std::string section;
        for (const std::string &line : loadLines(file("defualt.ini"))) {
            QString text = QString::fromStdString(line);
            // Section and key are lower-cased and the section keeps its brackets, so "[0]" and
            // "User=user1" give "[0]/user" with "user1"; lines whose "=" is missing or first are
            // skipped, and the value keeps its case.
            if (text.startsWith('['))
                section = text.toLower().toStdString();
            else if (int equals = text.indexOf('='); equals > 0)
                result[section + "/" + text.left(equals).toLower().toStdString()] =
                    line.substr(static_cast<size_t>(equals) + 1);
        }
        return result;
    }

private:
    QTemporaryDir m_dir;
};

struct Window {
    // Messages are collected in messages rather than shown, so a test can compare them and is
    // never held up by a message box.
    explicit Window(const DataFolder &folder) : main(folder.path())
    {
        main->listCommands().showMessage = [this](const QString &text) { messages << text; };
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // The deferred first navigation is over before a command is judged by its page.
        QTRY_VERIFY(main.started());
    }
    // Lets a test write w->... for the main window itself.
    TFrmMain *operator->() const { return main.get(); }
    TFrmMain &operator*() const { return *main; }
    WebsiteStore &websites() const { return main->workspace().websites(); }
    ArticleStore &articles() const { return main->workspace().articles(); }
    TFrmURLEdit *editor() const { return main->listCommands().websiteEditor(); }

    // The fixture that owns the main window; it is declared before messages.
    test::OpenWindow main;
    QStringList messages;
};

// Runs the steps once the dialog shows (it is modal, so the test waits in the command that
// opens it); whatever they leave open is cancelled, so a failed step never leaves the test
// waiting. The watch ends with the window.
void whenShown(QObject *window, const std::function<QDialog *()> &dialog,
               const std::function<void()> &steps)
{
    // Parented to the window, so the watch is deleted with it if the dialog never shows.
    auto *watch = new QTimer(window);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, [=] {
        QDialog *shown = dialog();
        if (!shown || !shown->isVisible())
            return;
        // The timer is stopped before the steps run, since waiting inside them runs the event loop
        // and would fire it again; deleteLater removes it once control is back in the loop.
        watch->deleteLater();
        watch->stop();
        // The offscreen platform leaves activation to the program, as a window manager
        // would not.
        shown->activateWindow();
        // qWaitFor waits up to its default of five seconds for the dialog to become active.
        if (QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }))
            steps();
        else
            QTest::qFail("the dialog did not become active", __FILE__, __LINE__);
        // Whatever the steps left open is rejected, so the command that opened the dialog returns.
        if (shown->isVisible())
            shown->reject();
    });
    watch->start();
}

void clickRow(QListView *list, int row, bool twice)
{
    QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    // A real double click delivers a click before the double-click event, so the row is selected
    // first, as it would be for a user.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Each test builds its own data folder and window, so none depends on what another left behind.
class ListCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandHasItsBindings();
    void deleteRemovesThreeSelectedWebsitesAndCtrlZBringsThemBack();
    void cancelledAddAddsNothingAndDoesNotNavigate();
    void confirmedAddIsStoredAndOpened();
    void doubleClickUpdatesTheClickedWebsite();
    void addToWebsiteListTakesTheAddressShown();
    void removedArticleComesBackFromTheListMenu();
    void enterInAnEmptyArticleListLoadsTheScratchArticle();
    void doubleClickOpensTheArticleEditorForThatArticle();
};

void ListCommandsTest::everyCommandHasItsBindings()
{
    DataFolder folder;
    Window w(folder);
    struct Binding {
        const char *name;
        const char *caption;
    };
    // Each button is looked up by object name and must carry its caption; two buttons share each
    // website caption.
    for (Binding b :
         {Binding{"BtnAddURL", "Add Website"}, Binding{"BtnAddUrlBtn", "Add Website"},
          Binding{"BtnUpdateURL", "Update Website"}, Binding{"BtnUpdateASite", "Update Website"},
          Binding{"BtnDeleteURL", "Remove Website"}, Binding{"BtnDeleteASite", "Remove Website"},
          Binding{"BtnAddArticle2", "Add Article"}, Binding{"BtnUpdateArticleCont", "Update Post"},
          Binding{"BtnDeleteArticleCont", "Remove Article"}}) {
        auto *button = w->findChild<QPushButton *>(b.name);
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString(b.caption));
    }
    QStringList file;
    for (QAction *action : test::widgets(*w).fileMenu->actions()) {
        // Menu entries are compared as "objectName=text", with separators skipped; the "&" in
        // "&Add Website" marks its keyboard mnemonic.
        if (!action->isSeparator())
            file << action->objectName() + "=" + action->text();
    }
    for (const char *item :
         {"N1=&Add Website", "UpdateWebsite1=Update Website", "DeleteWebsite1=Remove Website",
          "NewPost1=Add Post", "Update1=Update Post", "DeletePost1=Remove Article"})
        QVERIFY2(file.contains(item), item);
}

void ListCommandsTest::deleteRemovesThreeSelectedWebsitesAndCtrlZBringsThemBack()
{
    DataFolder folder;
    folder.addWebsites(5);
    Window w(folder);
    auto before = folder.picture();
    ListSelection *selection = w.websites().selection();
    // Rows 0, 2 and 4 of the five are selected, so Delete removes site0, site2 and site4.
    selection->selectOnly(0);
    for (int row : {2, 4})
        selection->select(w.websites().names()->index(row), QItemSelectionModel::Select);
    test::widgets(*w).websiteList->setFocus();

    QTest::keyClick(test::widgets(*w).websiteList, Qt::Key_Delete);

    // The remaining websites move up: section "1" now holds what was site3's, user3.
    QCOMPARE(loadLines(folder.file("SDUrl.txt")), (Lines{"site1", "site3"}));
    SettingsFile settings(folder.file("defualt.ini"));
    QCOMPARE(settings.readString("1", "User", ""), std::string("user3"));
    QCOMPARE(test::widgets(*w).loginName->text(),
             QString("user1")); // the one now in the first's place
    QVERIFY(w->findChild<QMenu *>("WebsiteListMenu")
                ->actions()
                .contains(w->listCommands().actions().undoWebsiteRemoval));
    QCOMPARE(w->listCommands().actions().undoWebsiteRemoval->text(), QString("Undo remove"));
    QVERIFY(w->listCommands().actions().undoWebsiteRemoval->isEnabled());

    // Ctrl+Z in the list undoes the removal.
    QTest::keyClick(test::widgets(*w).websiteList, Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(w.websites().count(), 5);
    // The removed websites' names and keys, at their old places; the password read back
    // by selecting is the one typed.
    auto after = folder.picture();
    // Files and settings, scrambled passwords included, must be as before the removal.
    QCOMPARE(after, before);
    QCOMPARE(w.websites().currentIndex(), 0);
    QCOMPARE(test::widgets(*w).password->text(), QString("pass0"));
    QVERIFY(!w->listCommands().actions().undoWebsiteRemoval->isEnabled());
}

void ListCommandsTest::cancelledAddAddsNothingAndDoesNotNavigate()
{
    DataFolder folder;
    folder.addWebsites(1);
    Window w(folder);
    // The website list is hidden first, so the test can also check that Add shows it again.
    test::widgets(*w).showWebsites->setChecked(false);
    auto before = folder.picture();
    TWebbrowser *browser = w->currentBrowser();
    // Start-up is over once the browser has loaded its page and starts no other for a while:
    // under load the first navigation may start after an earlier page completed.
    QSignalSpy startUpLoads(browser, &QWebEngineView::loadStarted);
    // At most 150 rounds of 200 ms, 30 s in all; start-up counts as over after three rounds in a
    // row with no new load and the page complete.
    for (int quiet = 0, round = 0; quiet < 3 && round < 150; ++round) {
        startUpLoads.clear();
        QTest::qWait(200);
        const bool settled =
            startUpLoads.isEmpty() && browser->readyState() == TWebbrowser::ReadyState::Complete;
        quiet = settled ? quiet + 1 : 0;
    }
    QString address = test::widgets(*w).address->text();
    QUrl page = browser->url();
    QSignalSpy loads(browser, &QWebEngineView::loadStarted);
    bool listsShown = false;

    // The steps type an address and press Escape, cancelling the dialog.
    whenShown(
        w.main.get(), [&] { return w.editor(); },
        [&] {
            listsShown = test::widgets(*w).showWebsites->isChecked() &&
                         test::widgets(*w).listColumn->isVisible();
            QCOMPARE(w.editor()->windowTitle(), QString("Add URL"));
            QTest::keyClicks(w.editor()->EditURL, "http://new.example/");
            QTest::keyClick(w.editor()->EditURL, Qt::Key_Escape);
        });
    // The click returns only once the modal editor has closed.
    QTest::mouseClick(w->findChild<QPushButton *>("BtnAddURL"), Qt::LeftButton);

    QVERIFY(listsShown);
    QCOMPARE(w.websites().count(), 1);
    QCOMPARE(test::widgets(*w).address->text(), address);
    QTest::qWait(50); // a navigation would have started by now
    QCOMPARE(loads.count(), 0);
    QCOMPARE(browser->url(), page);
    // Add shows the website list again, which changes this stored box setting, so it is left out
    // of both pictures.
    before.erase("[defualt]/cbwebsites");
    auto after = folder.picture();
    after.erase("[defualt]/cbwebsites");
    QCOMPARE(after, before);
}

void ListCommandsTest::confirmedAddIsStoredAndOpened()
{
    DataFolder folder;
    folder.addWebsites(2);
    Window w(folder);
    QString url = fixtureUrl("added");
    whenShown(
        w.main.get(), [&] { return w.editor(); },
        [&] {
            TFrmURLEdit *e = w.editor();
            // The address is typed with spaces around it; the stored one must be trimmed.
            e->EditURL->setText(" " + url + " ");
            e->EdtSiteName->setText("Added");
            e->EdtUserName->setText("someone");
            e->EdtPassword->setText("secret");
            // Return in the password field confirms the dialog.
            QTest::keyClick(e->EdtPassword, Qt::Key_Return);
        });
    w->listCommands().actions().addWebsite->trigger();

    // The new website is appended as index 2, after the two existing ones.
    QCOMPARE(loadLines(folder.file("SDUrl.txt")), (Lines{"site0", "site1", "Added"}));
    SettingsFile settings(folder.file("defualt.ini"));
    QCOMPARE(settings.readString("2", "url", ""), url.toStdString());
    QCOMPARE(settings.readString("2", "User", ""), std::string("someone"));
    QCOMPARE(UnscrambleText(settings.readString("2", "JMPassword", "")), std::string("secret"));
    QCOMPARE(w.websites().currentIndex(), 2);
    QCOMPARE(test::widgets(*w).address->text(), url);
    QTRY_COMPARE(w->currentBrowser()->url().toString(), url);
    // Focus goes back to the website list after the add.
    QCOMPARE(w->focusWidget(), test::widgets(*w).websiteList);
}

void ListCommandsTest::doubleClickUpdatesTheClickedWebsite()
{
    DataFolder folder;
    folder.addWebsites(3);
    Window w(folder);
    // Removes the current website, site0, so site1 and site2 now fill rows 0 and 1.
    w->listCommands().BtnDeleteURLClick(); // a removal to be made final by the update
    QVERIFY(w->listCommands().actions().undoWebsiteRemoval->isEnabled());
    QString shownName;
    whenShown(
        w.main.get(), [&] { return w.editor(); },
        [&] {
            TFrmURLEdit *e = w.editor();
            QCOMPARE(e->windowTitle(), QString("Edit website"));
            shownName = e->EdtSiteName->text();
            QCOMPARE(e->EdtUserName->text(), QString("user2"));
            e->EdtUserName->setText("  renamed user ");
            // The user name is stored trimmed, "renamed user".
            QTest::keyClick(e->EdtUserName, Qt::Key_Enter);
        });
    clickRow(test::widgets(*w).websiteList, 1, true); // the former site2

    QCOMPARE(shownName, QString("site2"));
    SettingsFile settings(folder.file("defualt.ini"));
    QCOMPARE(settings.readString("1", "User", ""), std::string("renamed user"));
    QCOMPARE(loadLines(folder.file("SDUrl.txt")), (Lines{"site1", "site2"}));
    // Updating a website makes the earlier removal final, so it can no longer be undone.
    QVERIFY(!w->listCommands().actions().undoWebsiteRemoval->isEnabled());
}

void ListCommandsTest::addToWebsiteListTakesTheAddressShown()
{
    DataFolder folder;
    Window w(folder);
    // An address of only spaces counts as empty: a message, nothing stored, and focus back on the
    // address.
    test::widgets(*w).address->setText("   ");
    test::widgets(*w).saveAsNewWebsite->click();
    QCOMPARE(w.messages, QStringList{"Please enter a URL."});
    QTRY_COMPARE(w->focusWidget(), test::widgets(*w).address);

    QString url = fixtureUrl("shown");
    test::widgets(*w).address->setText(url + " ");
    whenShown(
        w.main.get(), [&] { return w.editor(); },
        [&] {
            TFrmURLEdit *e = w.editor();
            QCOMPARE(e->windowTitle(), QString("Add URL"));
            QCOMPARE(e->EditURL->text(), url + " ");
            // Moving focus from the URL field to the name field fills in the site name, and Return
            // then confirms the dialog.
            e->EdtSiteName->setFocus(); // leaving the URL field names the site
            QTest::keyClick(e->EdtSiteName, Qt::Key_Return);
        });
    test::widgets(*w).saveAsNewWebsite->click();

    // Still the one message from the empty address; the add gave none.
    QCOMPARE(w.messages, QStringList{"Please enter a URL."});
    // The site is named after its address.
    QCOMPARE(loadLines(folder.file("SDUrl.txt")), Lines{url.toStdString()}); // other schemes stay
    QTRY_COMPARE(w->currentBrowser()->url().toString(), url);
}

void ListCommandsTest::removedArticleComesBackFromTheListMenu()
{
    DataFolder folder;
    folder.addArticles(3);
    Window w(folder);
    // Article 1 is selected and written back, so the picture holds the files as the running
    // program leaves them.
    w.articles().SelectArticle(1);
    w.articles().SaveTitleAndContent(); // as the engine writes the body back
    auto before = folder.picture();

    w->findChild<QPushButton *>("BtnDeleteArticleCont")->click();

    QCOMPARE(loadLines(folder.file("articles.txt")), (Lines{"article0", "article2"}));
    // After the removal the selection moves to the first remaining article, article0.
    QCOMPARE(w.articles().currentIndex(), 0);
    QCOMPARE(w->contentEditor()->titleField()->text(), QString("Title 0"));
    QMenu *menu = w->findChild<QMenu *>("ArticleListMenu");
    QAction *undo = w->listCommands().actions().undoArticleRemoval;
    QVERIFY(menu->actions().contains(undo));
    QVERIFY(undo->isEnabled());

    undo->trigger();

    QCOMPARE(folder.picture(), before);
    QCOMPARE(w.articles().currentIndex(), 1);
    QCOMPARE(w->contentEditor()->titleField()->text(), QString("Title 1"));
    // shortClauses[2] holds the key ShowClause3, since the keys count from 1 and the list from 0.
    QCOMPARE(w.articles().currentArticle().shortClauses[2].text, std::string("clause of 1"));
    QVERIFY(!undo->isEnabled());
}

void ListCommandsTest::enterInAnEmptyArticleListLoadsTheScratchArticle()
{
    DataFolder folder;
    // This folder has no articles, only the scratch article stored under the "default" names.
    QDir().mkpath(folder.path());
    {
        SettingsFile settings(folder.file("defualt.ini"));
        settings.writeString("defualt", "ArticleTitledefault.txt", "Scratch title");
        settings.writeString("softwaredefault", "ShowClause1", "scratch clause");
    }
    SaveListToFile({"<p>scratch body</p>"}, folder.file("htmldefault.txt"));
    Window w(folder);
    // The title and first clause are changed in the window, so Return must load them again from
    // the files.
    w->contentEditor()->titleField()->setText("typed elsewhere");
    w.articles().currentArticle().shortClauses[0].text.clear();
    test::widgets(*w).articleList->setFocus();

    QTest::keyClick(test::widgets(*w).articleList, Qt::Key_Return);

    QCOMPARE(w->contentEditor()->titleField()->text(), QString("Scratch title"));
    QCOMPARE(w.articles().currentArticle().shortClauses[0].text, std::string("scratch clause"));
    QVERIFY(w->contentEditor()->sourceText().find("scratch body") != std::string::npos);
}

void ListCommandsTest::doubleClickOpensTheArticleEditorForThatArticle()
{
    DataFolder folder;
    folder.addArticles(3);
    Window w(folder);
    bool nameDisabled = false;
    QString shownName;
    // The steps read the dialog while it is shown, change the title and confirm it with its
    // button.
    whenShown(
        w.main.get(), [&] { return w->articleEditing().articleEditor(); },
        [&] {
            TFrmArticleEdit *editor = w->articleEditing().articleEditor();
            shownName = editor->EdtArticleName->text();
            nameDisabled = !editor->EdtArticleName->isEnabled();
            editor->EdtArticleTitle->setText("Edited title");
            editor->BtnConfirm->click();
        });
    clickRow(test::widgets(*w).articleList, 2, true);

    QCOMPARE(shownName, QString("article2"));
    // The article name of an existing article cannot be edited.
    QVERIFY(nameDisabled);
    SettingsFile settings(folder.file("defualt.ini"));
    QCOMPARE(settings.readString("defualt", "ArticleTitle2.txt", ""), std::string("Edited title"));
    // Editing an existing article changes its title only, not the list of article names.
    QCOMPARE(loadLines(folder.file("articles.txt")), (Lines{"article0", "article1", "article2"}));
    QCOMPARE(w->focusWidget(), test::widgets(*w).articleList);
}

int main(int argc, char *argv[])
{
    // Web engine setup runs before the QApplication object exists; qExec runs every slot and
    // returns non-zero if any test failed.
    setUpWebEngine();
    QApplication application(argc, argv);
    ListCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListCommandsTest.moc"
