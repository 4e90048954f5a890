// Save points through the real main window with real input: clicks (press and release apart),
// keys and drags on the lists, typing in the title, the design surface and the source text,
// the paste shortcuts, and all of it while the design surface's engine is busy. Each test
// looks at what the data folder holds and what the page or field received.
#include "ArticleEditing.h"
#include "AtomicFile.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "ContentTabWidget.h"
#include "EngineSetup.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PageScript.h"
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
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorvel;

namespace {

constexpr int kPause = 30; // between a button's press and its release, as a hand leaves it

// Builds a file URL string from the QUORVEL_FIXTURES directory and a name. Callers append "?n" or
// "#elsewhere" to the string, so one fixture page can stand for several distinct addresses.
QString fixture(const QString &name)
{
    return QUrl::fromLocalFile(QString(QUORVEL_FIXTURES) + "/" + name).toString();
}

// A bounded wait inside a helper: a timeout is recorded as the test's failure.
template <typename Predicate> void require(Predicate predicate, const char *what, int ms = 20000)
{
    // qWaitFor keeps processing events while it polls, so timers, engine callbacks and the
    // program's own handlers go on running during the wait. A timeout is recorded under this file
    // and line, not the caller's.
    if (!QTest::qWaitFor(predicate, ms))
        QTest::qFail(what, __FILE__, __LINE__);
}

// The program's own world: the design surface runs no page scripts.
QVariant evaluate(QWebEngineView *view, const QString &script)
{
    // The answer is awaited for up to 20 seconds. An empty optional becomes an invalid QVariant,
    // whose toBool() is false and toString() is empty, so a predicate built on evaluate just keeps
    // polling inside require.
    return test::runJavaScriptAndWait(view->page(), script, std::chrono::seconds(20),
                                      test::ScriptWorld::Application)
        .value_or(QVariant());
}

// Three websites and three articles; article N has the title "Title N" and the body
// "<p>Body N</p>", website N the login "userN" and the password "passN".
class DataFolder {
public:
    // Passing an empty firstBody writes no html0.txt at all, so article 0 has no body file.
    // emptyBodyPastesNothing relies on that.
    explicit DataFolder(const std::string &firstBody = "<p>Body 0</p>")
    {
        QDir().mkpath(path());
        // Each website's settings live in a section named by its index ("0" to "2"). Article
        // titles live in section "defualt" under keys like "ArticleTitle1.txt".
        SettingsFile settings(file("defualt.ini"));
        SettingsFile::Batch batch(settings);
        Lines sites;
        Lines articles;
        for (int i = 0; i < 3; ++i) {
            std::string n = std::to_string(i);
            sites.push_back("site" + n);
            articles.push_back("article" + n);
            // Every website loads the same fixture page. The "?N" suffix tells them apart, and
            // tests check the page's address for it, e.g. "?1" after moving to website 1.
            settings.writeString(n, "url", fixture("form.html").toStdString() + "?" + n);
            settings.writeString(n, "User", "user" + n);
            // Stored scrambled. password() reads it back through UnscrambleText, so tests compare
            // plain text such as "pass1X".
            settings.writeString(n, "JMPassword", ScrambleText("pass" + n));
            settings.writeString("defualt", "ArticleTitle" + n + ".txt", "Title " + n);
            // For i == 0 with an empty firstBody, no file is written. Otherwise article N gets
            // "<p>Body N</p>", or firstBody for article 0. Example: DataFolder("") writes
            // html1.txt and html2.txt only.
            if (i > 0 || !firstBody.empty())
                SaveListToFile({i == 0 ? firstBody : "<p>Body " + n + "</p>"},
                               file("html" + n + ".txt"));
        }
        settings.writeBool("defualt", "CbEditURL", true);
        settings.writeBool("defualt", "CbWebsites", true);
        // The saved current address is form.html with no "?N".
        // clickOnTheCurrentWebsiteOpensItAgain expects exactly this address to be shown at start,
        // while website 0 is the current row.
        settings.writeString("defualt", "EditCurURL", fixture("form.html").toStdString());
        batch.commit();
        // The list files give the names in row order. The tests take row N of each list to be item
        // N of the settings and html files.
        SaveListToFile(sites, file("SDUrl.txt"));
        SaveListToFile(articles, file("articles.txt"));
    }

    // QTemporaryDir removes itself with the DataFolder, so each test starts from this fresh data
    // and leaves nothing behind.
    QString path() const { return m_dir.path() + "/Config/"; }
    std::string file(const std::string &name) const { return path().toStdString() + name; }
    std::string body(int n) const
    {
        // A missing or unreadable body reads as "". A find() check then fails cleanly instead of
        // the test breaking.
        return readWholeFile(file("html" + std::to_string(n) + ".txt")).value_or("");
    }
    std::string read(const std::string &section, const std::string &key) const
    {
        // Each call opens the settings file anew, so it sees whatever the program has written up
        // to that moment. A missing key reads as "?", which never equals an expected value.
        return SettingsFile(file("defualt.ini")).readString(section, key, "?");
    }
    std::string title(int n) const
    {
        return read("defualt", "ArticleTitle" + std::to_string(n) + ".txt");
    }
    std::string password(int n) const
    {
        return UnscrambleText(read(std::to_string(n), "JMPassword"));
    }

private:
    QTemporaryDir m_dir;
};

// Owns the running main window on a DataFolder's path. Its helpers produce input the way a person
// would and read back what the title, design surface, source text and first browser tab show.
class Window {
public:
    // Waits for the window to be active, the first navigation to start and shownBody to appear on
    // the design surface. emptyBodyPastesNothing passes "" because article 0 has no body there.
    explicit Window(const DataFolder &folder, const QString &shownBody = "Body 0")
        : m_main(folder.path())
    {
        // Keyboard input from QTest only reaches the window once it is the active one.
        if (!QTest::qWaitForWindowActive(m_main.get()))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        require([this] { return m_main.started(); }, "first navigation");
        // The design surface shows the saved article before anything is typed into it.
        require(
            [&] {
                return evaluate(design(), "document.body !== null").toBool() &&
                       designText().contains(shownBody);
            },
            "the article on the design surface", 60000);
    }
    // Tests that read the data folder call close() first, so whatever closing stores is already on
    // disk. The destructor only covers tests that never close.
    ~Window()
    {
        if (m_main)
            close();
    }

    TFrmMain *operator->() const { return m_main.get(); }
    TFrmMain &operator*() const { return *m_main; }
    ContentEditor *editor() const { return m_main->contentEditor(); }
    QLineEdit *title() const { return editor()->titleField(); }
    QPlainTextEdit *source() const { return editor()->sourceEdit(); }
    TWebbrowser *design() const { return editor()->designSurface(); }
    TWebbrowser *page() const { return m_main->browserTabs()->firstBrowser(); }

    QString designText() const
    {
        return evaluate(design(), "document.body ? document.body.innerText : ''").toString();
    }
    void close() { m_main.close(); }

    // A click as a hand makes it: press, a pause, release, each arriving from the event queue
    // as the window system delivers them, so a handler that waits in an event loop of its own
    // meets the release inside that wait.
    static void click(QWidget *widget, QPoint at)
    {
        // A QPointer lets either timer skip the event if the widget is gone by the time it fires.
        QPointer<QWidget> target(widget);
        bool released = false;
        // Press and release are posted through timers, 0 and kPause ms apart, instead of being
        // sent directly. A press handler that opens a modal dialog or waits on the engine
        // therefore still receives the release from inside its own event loop.
        QTimer::singleShot(0, [=] {
            if (target)
                QTest::mousePress(target, Qt::LeftButton, {}, at);
        });
        // released is captured by reference. require below spins the event loop in this frame
        // until this timer has run.
        QTimer::singleShot(kPause, [=, &released] {
            if (target)
                QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            released = true;
        });
        require([&] { return released; }, "the click was delivered");
    }
    static void clickRow(QListView *list, int row)
    {
        // visualRect is in viewport coordinates, so the click goes to the viewport, aimed at the
        // row's centre.
        click(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    }
    void clickTab(int index) const
    {
        QTabBar *tabs = editor()->pageControl()->tabBar();
        // tabRect is in the tab bar's own coordinates, so the tab bar itself receives the click.
        click(tabs, tabs->tabRect(index).center());
    }

    // Types at the end of the design surface's body and waits until the document holds it,
    // as a person's next action comes later than the engine takes to show a key.
    void typeInDesign(const QString &text) const
    {
        design()->setFocus();
        // Focus ends up in a child widget of the view that renders the page, not the view itself.
        // That is why the check uses isAncestorOf rather than equality.
        require([this] { return design()->isAncestorOf(QApplication::focusWidget()); },
                "focus in the design surface");
        // Qt focus alone is not enough. Keys only reach the page once the document itself reports
        // focus.
        require([this] { return evaluate(design(), "document.hasFocus()").toBool(); },
                "design document focused");
        // Collapsing a range over the body's contents to its end puts the caret after the last
        // character. The typed text then extends the existing body, e.g. "Body 0" becomes "Body
        // 0typed".
        evaluate(design(), "var r = document.createRange(); r.selectNodeContents(document.body);"
                           "r.collapse(false); var s = getSelection(); s.removeAllRanges();"
                           "s.addRange(r); true");
        // Keys go to the focused child that renders the page, which is where the window system
        // would deliver them.
        QTest::keyClicks(QApplication::focusWidget(), text);
        // Waiting until the document holds the text means any later click meets an edit that is
        // already on the page.
        require([&] { return designText().contains(text); }, "typed text on the design surface");
    }
    // The design page's engine takes longer to answer than a hand takes to release a button.
    void keepEngineBusyBriefly() const
    {
        // With no callback, runJavaScript returns at once. The page then spins for about 400 ms,
        // longer than kPause, so a click made right after finds the engine unable to answer for
        // its whole duration.
        design()->page()->runJavaScript(
            "var until = Date.now() + 400; while (Date.now() < until);");
    }
    static void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus();
        // End first, so the text is appended: "Title 0" plus " edited" gives "Title 0 edited".
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, text);
    }

    // Puts the keyboard into a field of the page shown in the first tab.
    void focusPageField(const QString &id) const
    {
        page()->setFocus();
        require([this] { return page()->isAncestorOf(QApplication::focusWidget()); },
                "focus in the page");
        require([this] { return evaluate(page(), "document.hasFocus()").toBool(); },
                "page document focused");
        // The focus script is retried until the page's active element has the given id, since the
        // page may still be loading its fields.
        require(
            [&] {
                return evaluate(page(), QString("document.getElementById('%1').focus();"
                                                "document.activeElement.id == '%1'")
                                            .arg(id))
                    .toBool();
            },
            "page field focused");
    }
    QString pageField(const QString &id) const
    {
        // Input fields are read by value. An element without a value property, such as one edited
        // as rich text, is read by its innerHTML.
        return evaluate(page(), QString("var f = document.getElementById('%1');"
                                        "f.value !== undefined ? f.value : f.innerHTML")
                                    .arg(id))
            .toString();
    }

private:
    test::OpenWindow m_main;
};

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows its namesake runs once
// for.
class SavePointTest : public QObject {
    Q_OBJECT

private slots:
    void articleFollowsTheListsCurrentRow_data();
    void articleFollowsTheListsCurrentRow();
    void articleFollowsADrag();
    void websiteFollowsTheListsCurrentRow();
    void clickOnTheCurrentWebsiteOpensItAgain();
    void clickOnTheCurrentArticleLoadsItAgain_data();
    void clickOnTheCurrentArticleLoadsItAgain();
    void oneClickAfterTypingLoadsTheOtherArticle_data();
    void oneClickAfterTypingLoadsTheOtherArticle();
    void oneClickAfterTypingRunsTheCommand_data();
    void oneClickAfterTypingRunsTheCommand();
    void sourceEditSurvivesTheSwitchToDesign();
    void updatePostKeepsWhatWasTypedOnTheDesignPage();
    void bodyShortcutPastesTheSourceEditAndLeavesTheEditor();
    void emptyBodyPastesNothing();
    void firstLoginNameEditIsStored();
    void passwordPastedIntoItsOwnFieldReplacesIt();
    void everySavePointWhileTheEngineIsBusy();
};

void SavePointTest::articleFollowsTheListsCurrentRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    // Starting on row 0 of three articles, Down reaches row 1, while End and Page Down both stop
    // at the last row, 2.
    QTest::newRow("Down") << int(Qt::Key_Down) << 1;
    QTest::newRow("End") << int(Qt::Key_End) << 2;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 2;
    // All names start with "article". Typing "a" moves from the current row 0 to the next match,
    // row 1.
    QTest::newRow("first letter") << int(Qt::Key_A) << 1;
}

void SavePointTest::articleFollowsTheListsCurrentRow()
{
    QFETCH(int, key);
    QFETCH(int, row);
    DataFolder folder;
    Window w(folder);
    // Clicking row 0 first gives the list focus and a current row, so the key moves from a known
    // place.
    Window::clickRow(test::widgets(*w).articleList, 0);
    QTest::keyClick(test::widgets(*w).articleList, Qt::Key(key));
    const QString expected = QString("Title %1").arg(row);
    QTRY_COMPARE(w.title()->text(), expected);
    QTRY_VERIFY(w.designText().contains(QString("Body %1").arg(row)));

    // What is typed now belongs to that article, and nothing else is written over.
    Window::typeInto(w.title(), " edited");
    // Moving back to row 0 is what stores the edited title under the row it was typed on. "Title
    // 0" appearing shows the switch has happened.
    QTest::keyClick(test::widgets(*w).articleList, Qt::Key_Home);
    QTRY_COMPARE(w.title()->text(), QString("Title 0"));
    w.close();
    // Example for the "End" row: only ArticleTitle2.txt changes, to "Title 2 edited". The loop
    // then checks that every body and every other title is as written.
    QCOMPARE(folder.title(row), expected.toStdString() + " edited");
    for (int n = 0; n < 3; ++n) {
        QVERIFY(folder.body(n).find("Body " + std::to_string(n)) != std::string::npos);
        if (n != row)
            QCOMPARE(folder.title(n), "Title " + std::to_string(n));
    }
}

void SavePointTest::articleFollowsADrag()
{
    DataFolder folder;
    Window w(folder);
    QListView *list = test::widgets(*w).articleList;
    const QPoint from = list->visualRect(list->model()->index(0, 0)).center();
    const QPoint to = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::qWait(kPause);
    // The move is sent as a QMouseEvent with LeftButton in its button state, so the view sees the
    // button held while the pointer crosses from row 0 to row 2.
    QMouseEvent move(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QTest::qWait(kPause);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    // The article follows the row the drag ends on, not the one it started on.
    QTRY_COMPARE(w.title()->text(), QString("Title 2"));
    w.close();
    QCOMPARE(folder.title(2), std::string("Title 2"));
    QVERIFY(folder.body(2).find("Body 2") != std::string::npos);
}

void SavePointTest::websiteFollowsTheListsCurrentRow()
{
    DataFolder folder;
    Window w(folder);
    Window::clickRow(test::widgets(*w).websiteList, 0);
    QTest::keyClick(test::widgets(*w).websiteList, Qt::Key_Down);
    QTRY_COMPARE(test::widgets(*w).loginName->text(), QString("user1"));
    // The password field shows the unscrambled "pass1", not the stored form.
    QCOMPARE(test::widgets(*w).password->text(), QString("pass1"));
    QTRY_VERIFY(w.page()->url().toString().endsWith("?1"));

    // Leaving the password field stores it for the website it shows.
    Window::typeInto(test::widgets(*w).password, "X");
    // Focus leaves the password field here. The folder is checked at once, not with a retry, so
    // the store must happen while focus moves.
    test::widgets(*w).websiteList->setFocus();
    QCOMPARE(folder.password(1), std::string("pass1X"));
    QCOMPARE(folder.password(0), std::string("pass0"));

    // "Update Website" takes the website the list moved to, not the one clicked before.
    QTest::keyClick(test::widgets(*w).websiteList, Qt::Key_End);
    QTRY_COMPARE(test::widgets(*w).loginName->text(), QString("user2"));
    TFrmURLEdit *editor = w->listCommands().websiteEditor();
    // If the command shows the website editor modally, click() returns only after BtnConfirmClick
    // has closed it. The folder can then be read straight away.
    whenShown(editor, [editor] { editor->BtnConfirmClick(); });
    w->findChild<QPushButton *>("BtnUpdateURL")->click();
    QCOMPARE(folder.read("2", "User"), std::string("user2"));
    QCOMPARE(folder.password(2), std::string("pass2"));
    QCOMPARE(folder.read("1", "User"), std::string("user1"));
    // Website 2's address keeps its "?2", so the update did not take the address shown earlier.
    QVERIFY(folder.read("2", "url").ends_with("?2"));
}

void SavePointTest::clickOnTheCurrentWebsiteOpensItAgain()
{
    DataFolder folder;
    Window w(folder);
    // The saved website is current while the saved address, another page, is shown.
    QCOMPARE(test::widgets(*w).websiteList->currentIndex().row(), 0);
    QTRY_VERIFY(w.page()->url().toString().endsWith("form.html"));
    // Clicking the already current row still loads that website's own address, "form.html?0".
    Window::clickRow(test::widgets(*w).websiteList, 0);
    QTRY_VERIFY(w.page()->url().toString().endsWith("form.html?0"));

    // After the page has gone elsewhere, a click on the website brings its page back.
    w.page()->load(QUrl(fixture("form.html") + "#elsewhere"));
    QTRY_VERIFY(w.page()->url().toString().endsWith("#elsewhere"));
    Window::clickRow(test::widgets(*w).websiteList, 0);
    QTRY_VERIFY(w.page()->url().toString().endsWith("form.html?0"));
    QCOMPARE(test::widgets(*w).websiteList->currentIndex().row(), 0);
    QCOMPARE(test::widgets(*w).loginName->text(), QString("user0"));
}

void SavePointTest::clickOnTheCurrentArticleLoadsItAgain_data()
{
    QTest::addColumn<bool>("inDesign");
    QTest::newRow("title") << false;
    QTest::newRow("design page") << true;
}

void SavePointTest::clickOnTheCurrentArticleLoadsItAgain()
{
    QFETCH(bool, inDesign);
    DataFolder folder;
    Window w(folder);
    QCOMPARE(test::widgets(*w).articleList->currentIndex().row(), 0);
    // Read again from the data folder: a body changed there shows.
    writeFileAtomically(folder.file("html0.txt"), "<p>Body 0 from the folder</p>\r\n");
    Window::clickRow(test::widgets(*w).articleList, 0);
    QTRY_VERIFY(w.designText().contains("Body 0 from the folder"));

    // What was typed is kept: stored, then shown again.
    if (inDesign)
        w.typeInDesign(" typed");
    else
        Window::typeInto(w.title(), " typed");
    // The engine is kept busy so the second click arrives while the design page cannot answer at
    // once.
    w.keepEngineBusyBriefly();
    Window::clickRow(test::widgets(*w).articleList, 0);
    QTRY_VERIFY(w.designText().contains("Body 0 from the folder"));
    // Title row: " typed" is stored with the title, while the body stays as read from the folder.
    // Design row: the title stays "Title 0" and the body gains "typed".
    const std::string title = inDesign ? "Title 0" : "Title 0 typed";
    QCOMPARE(w.title()->text(), QString::fromStdString(title));
    QCOMPARE(w.designText().contains("typed"), inDesign);
    w.close();
    QCOMPARE(folder.title(0), title);
    QVERIFY(folder.body(0).find("Body 0 from the folder") != std::string::npos);
    QCOMPARE(folder.body(0).find("typed") != std::string::npos, inDesign);
}

void SavePointTest::oneClickAfterTypingLoadsTheOtherArticle_data()
{
    QTest::addColumn<bool>("inDesign");
    QTest::newRow("title") << false;
    QTest::newRow("design page") << true;
}

void SavePointTest::oneClickAfterTypingLoadsTheOtherArticle()
{
    QFETCH(bool, inDesign);
    DataFolder folder;
    Window w(folder);
    if (inDesign)
        w.typeInDesign("typed");
    else
        Window::typeInto(w.title(), " typed");
    // The click that follows is the only one. It must both store the edit on article 0 and load
    // article 1, even while the engine is busy.
    w.keepEngineBusyBriefly();
    Window::clickRow(test::widgets(*w).articleList, 1);
    QTRY_COMPARE(w.title()->text(), QString("Title 1"));
    QTRY_VERIFY(w.designText().contains("Body 1"));
    // The edit does not travel with the switch onto article 1's body.
    QVERIFY(!w.designText().contains("typed"));
    w.close();
    if (inDesign)
        QVERIFY(folder.body(0).find("typed") != std::string::npos);
    else
        QCOMPARE(folder.title(0), std::string("Title 0 typed"));
    QCOMPARE(folder.title(1), std::string("Title 1"));
    QVERIFY(folder.body(1).find("Body 1") != std::string::npos);
    QVERIFY(folder.body(1).find("typed") == std::string::npos);
}

void SavePointTest::oneClickAfterTypingRunsTheCommand_data()
{
    QTest::addColumn<QString>("button");
    // Each row names a button by its object name. Each of these commands is expected to open some
    // modal dialog.
    QTest::newRow("Update Post") << "BtnUpdateArticleCont";
    QTest::newRow("Update Website") << "BtnUpdateURL";
    QTest::newRow("Add Website") << "BtnAddURL";
    QTest::newRow("View article detail") << "CbViewArticleDetail";
}

void SavePointTest::oneClickAfterTypingRunsTheCommand()
{
    QFETCH(QString, button);
    DataFolder folder;
    Window w(folder);
    // The detail checkbox is shown so the click below has a visible target to land on.
    test::widgets(*w).viewArticleDetail->show();
    auto *target = w->findChild<QAbstractButton *>(button);
    QVERIFY(target);
    bool opened = false;
    // Whichever dialog the command opens is closed again once it shows.
    QTimer watch;
    watch.setInterval(10);
    // The timer keeps firing inside a dialog's own event loop. Any active modal widget is
    // rejected, which returns from that dialog's exec and lets the test continue.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            static_cast<QDialog *>(modal)->reject();
        }
    });
    watch.start();
    w.typeInDesign("typed");
    w.keepEngineBusyBriefly();
    Window::click(target, target->rect().center());
    // A dialog having opened shows that the one click reached the command, despite the busy
    // engine.
    QTRY_VERIFY(opened);
    watch.stop();
    // The edit was stored before the command ran.
    QVERIFY(folder.body(0).find("typed") != std::string::npos);
}

void SavePointTest::sourceEditSurvivesTheSwitchToDesign()
{
    DataFolder folder;
    Window w(folder);
    w.clickTab(ContentEditor::SourcePage);
    QTRY_VERIFY(w.source()->toPlainText().contains("Body 0"));
    w.source()->setFocus();
    // Ctrl+End moves to the end of the whole text, so the new paragraph follows the existing body.
    QTest::keyClick(w.source(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.source(), "<p>source edit</p>");
    // The switch to the design page is what carries the source edit onto the design surface and
    // into the saved body.
    w.clickTab(ContentEditor::DesignPage);
    QTRY_VERIFY(w.designText().contains("source edit"));
    w.close();
    QVERIFY(folder.body(0).find("source edit") != std::string::npos);
}

void SavePointTest::updatePostKeepsWhatWasTypedOnTheDesignPage()
{
    DataFolder folder;
    Window w(folder);
    w.typeInDesign("kept");
    TFrmArticleEdit *dialog = nullptr;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The article editor is looked up on every tick until it is both visible and the active
        // modal widget. Only then is it confirmed and the polling stopped.
        dialog = w->articleEditing().articleEditor();
        if (dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
            watch.stop();
            dialog->BtnConfirm->click();
        }
    });
    watch.start();
    // trigger() runs the command synchronously. With the dialog modal, it returns only after the
    // timer above has confirmed it.
    w->listCommands().actions().updateArticle->trigger();
    QVERIFY(dialog && !dialog->isVisible());
    QVERIFY(dialog->confirmed);
    // After confirming, the design surface still shows what was typed before the command ran.
    QTRY_VERIFY(w.designText().contains("kept"));
    QVERIFY(folder.body(0).find("kept") != std::string::npos);
    w.close();
    QVERIFY(folder.body(0).find("kept") != std::string::npos);
}

void SavePointTest::bodyShortcutPastesTheSourceEditAndLeavesTheEditor()
{
    DataFolder folder;
    Window w(folder);
    // The first tab must have loaded the fixture form, which is titled "Submission form", before
    // keys are sent to its fields.
    QTRY_VERIFY(w.page()->title() == "Submission form");
    w.clickTab(ContentEditor::SourcePage);
    w.source()->setFocus();
    QTest::keyClick(w.source(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.source(), "<p>fresh <b>source</b></p>");
    w.focusPageField("rich");
    // Ctrl+F2 is the body paste shortcut. The rich field must receive the current source text,
    // including its markup, not only the last saved body. If it fails, the field, the source text
    // and the clipboard's HTML are printed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    QTRY_VERIFY2(w.pageField("rich").contains("<b>source</b>"),
                 qPrintable(w.pageField("rich") + " | " + w.source()->toPlainText() + " | " +
                            QGuiApplication::clipboard()->mimeData()->html()));
    QVERIFY(w.pageField("rich").contains("Body 0"));
    // The clipboard's plain text carries the tag-free version of the same body: "fresh source"
    // with no '<'.
    const QString plain = QGuiApplication::clipboard()->mimeData()->text();
    QVERIFY2(plain.contains("fresh source") && !plain.contains('<'), qPrintable(plain));
    QCOMPARE(w.editor()->selectedPage(), int(ContentEditor::SourcePage));
    QVERIFY(w.source()->toPlainText().contains("<p>fresh <b>source</b></p>"));
    w.close();
    QVERIFY(folder.body(0).find("fresh <b>source</b>") != std::string::npos);
}

void SavePointTest::emptyBodyPastesNothing()
{
    DataFolder folder("");
    Window w(folder, "");
    QTRY_VERIFY(w.page()->title() == "Submission form");
    w.focusPageField("rich");
    // Ctrl+W puts the password "pass0" on the clipboard and pastes it into the focused field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString("pass0"));
    // The paste has landed before the field is emptied, or it would land after.
    QTRY_COMPARE(w.pageField("rich"), QString("pass0"));
    evaluate(w.page(), "document.getElementById('rich').innerHTML = ''");
    // With no body for article 0, Ctrl+F2 leaves the clipboard as it was. That is checked at once,
    // with no retry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("pass0"));
    // Whatever the keys would paste has arrived once a later title paste has.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ControlModifier);
    // The field reads exactly "Title 0", not e.g. a body followed by the title, so the body
    // shortcut pasted nothing.
    QTRY_COMPARE(w.pageField("rich"), QString("Title 0"));
}

void SavePointTest::firstLoginNameEditIsStored()
{
    DataFolder folder;
    Window w(folder);
    QTRY_VERIFY(w.page()->title() == "Submission form");
    Window::typeInto(test::widgets(*w).loginName, "-new");
    // A click on the article list takes focus from the login field. The new name must then already
    // be in the folder, checked at once.
    Window::clickRow(test::widgets(*w).articleList, 0);
    QCOMPARE(folder.read("0", "User"), std::string("user0-new"));
    w.focusPageField("login");
    // Ctrl+U pastes the login name, and the page gets the edited name just stored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    QTRY_COMPARE(w.pageField("login"), QString("user0-new"));
}

void SavePointTest::passwordPastedIntoItsOwnFieldReplacesIt()
{
    DataFolder folder;
    Window w(folder);
    test::widgets(*w).password->setFocus();
    QTest::keyClick(test::widgets(*w).password, Qt::Key_End);
    QTest::keyClick(test::widgets(*w).password, Qt::Key_W, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString("pass0"));
    // Pressing the shortcut inside the password field replaces its text. It reads "pass0", not
    // "pass0pass0".
    QTRY_COMPARE(test::widgets(*w).password->text(), QString("pass0"));
    QTest::keyClick(test::widgets(*w).password, Qt::Key_Return);
    // Return stores the field, and the stored password is unchanged.
    QCOMPARE(folder.password(0), std::string("pass0"));
}

void SavePointTest::everySavePointWhileTheEngineIsBusy()
{
    DataFolder folder;
    Window w(folder);
    // The design surface's page runs a script for seconds; the program must not wait on it.
    w.design()->page()->runJavaScript("var until = Date.now() + 4000; while (Date.now() < until);");
    // A short pause lets the script begin before the first input arrives.
    QTest::qWait(100);

    Window::typeInto(w.title(), " A");                  // focus leaving the title
    Window::clickRow(test::widgets(*w).articleList, 1); // list selection by a click
    QCOMPARE(w.title()->text(), QString("Title 1"));
    Window::typeInto(w.title(), " B");
    test::widgets(*w).articleList->setFocus();
    QTest::keyClick(test::widgets(*w).articleList, Qt::Key_Down); // by a key
    QCOMPARE(w.title()->text(), QString("Title 2"));
    w.clickTab(ContentEditor::SourcePage); // page switch
    QCOMPARE(w.editor()->selectedPage(), int(ContentEditor::SourcePage));
    QVERIFY(w.source()->toPlainText().contains("Body 2"));
    Window::typeInto(w.source(), "<p>C</p>");
    w.clickTab(ContentEditor::DesignPage);
    QCOMPARE(w.editor()->selectedPage(), int(ContentEditor::DesignPage));
    Window::click(w->findChild<QWidget *>("BtnSaveHtml"),
                  w->findChild<QWidget *>("BtnSaveHtml")->rect().center()); // Save button
    // The Save button wrote the source edit into article 2's body, which is still the current
    // article.
    QVERIFY(folder.body(2).find("<p>C</p>") != std::string::npos);
    Window::typeInto(w.title(), " C");
    Window::clickRow(test::widgets(*w).websiteList, 2); // the other list
    QCOMPARE(test::widgets(*w).loginName->text(), QString("user2"));
    // Clicking the website list stored the title typed on article 2 before the window closes.
    QCOMPARE(folder.title(2), std::string("Title 2 C"));
    w.close(); // exit

    QCOMPARE(folder.title(0), std::string("Title 0 A"));
    QCOMPARE(folder.title(1), std::string("Title 1 B"));
    QCOMPARE(folder.title(2), std::string("Title 2 C"));
    QVERIFY(folder.body(0).find("Body 0") != std::string::npos);
    QVERIFY(folder.body(1).find("Body 1") != std::string::npos);
    // Article 1's body never receives the source edit, which was made only after article 2 became
    // current.
    QVERIFY(folder.body(1).find("C</p>") == std::string::npos);
    QVERIFY(folder.body(2).find("Body 2") != std::string::npos);
    QVERIFY(folder.body(2).find("<p>C</p>") != std::string::npos);
}

int main(int argc, char *argv[])
{
    // Engine setup runs before the QApplication is constructed.
    setUpWebEngine();
    QApplication application(argc, argv);
    SavePointTest test;
    // qExec runs every private slot in declaration order, once per data row where a _data slot
    // exists, and returns the number of failed tests as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "SavePointTest.moc"
