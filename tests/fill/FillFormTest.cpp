// Fill form for real: the user teaches the program by pasting with the shortcuts into local
// fixture pages, then F4 (or the button, or the File menu) fills the reloaded pages, also after
// the website list was renumbered, after an undo and after export and import.
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "DataExchange.h"
#include "EngineSetup.h"
#include "FormFieldStore.h"
#include "FormFillCommands.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "PageScript.h"
#include "PasteCommands.h"
#include "RememberedFieldsView.h"
#include "Scrambler.h"
#include "Session.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TFrmURLEdit.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace quorvel;

namespace {

// Builds a file URL string in the fixture folder named by QUORVEL_FIXTURES, so it can be compared
// with the browser's URL.
QString fixture(const QString &name)
{
    return QUrl::fromLocalFile(QString(QUORVEL_FIXTURES) + "/" + name).toString();
}

// Reads a value of the page the way the page itself sees it.
const QString titleField = "document.getElementById('post_title')";
// The selectors serve both to focus a field before a paste and to read its value after a fill.
const QString summaryField = "document.getElementById('summary')";
const QString keywordsField = "document.querySelector('.kw')";
const QString authorField = "document.getElementById('author')";
const QString editorFrame = "document.getElementById('editor_ifr')";
const QString editorBody = editorFrame + ".contentDocument.body";

} // namespace

// QtTest runs the private slots in their declared order against one window and one settings
// folder. Later tests therefore rely on the seven records taught in the first test and on the
// website order left by earlier ones.
class FillFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pastesTeachTheFormsAndF4FillsThemAfterAReload();
    void aFieldGoneFromThePageIsReportedNotFound();
    void fieldsFollowTheWebsiteThroughRemovalAndUndo();
    void fieldsTravelWithExportAndImport();
    void websiteEditorListsAndForgetsFields();
    void firstFillGuessesByWhatFieldsAreCalled();

private:
    QVariant evaluate(const QString &script);
    void openPage(const QString &file);
    void selectWebsite(int index);
    void focusPageField(const QString &focusScript);
    void paste(const QString &focusScript, Qt::Key key, Qt::KeyboardModifiers modifiers);
    void spoilFields();
    QString fillWith(const std::function<void()> &trigger);
    QString fillWithF4();
    void expectLoginFilled(const QString &login, const QString &password);
    void expectArticleFilled(bool withKeywords = true);
    std::vector<FieldRecord> recordsOf(int website);

    QTemporaryDir m_dir;
    // The settings folder inside m_dir, ending with a separator.
    std::string m_folder;
    test::OpenWindow m_window;
    // The first browser tab of the window; set once the window is active.
    TWebbrowser *m_browser = nullptr;
};

void FillFormTest::initTestCase()
{
    m_folder = m_dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(m_folder));
    // Website 0 is "Other" on unseen.html and website 1 is "Site" on login.html. The defualt
    // section selects site 1 and gives the article title. The software0 entries name and fill
    // clauses 1 and 2 and the first detail clause. Passwords are stored scrambled, yet the pages
    // are expected to receive the plain text.
    SettingsFile settings(m_folder + "defualt.ini");
    settings.writeString("0", "url", fixture("unseen.html").toStdString());
    settings.writeString("0", "User", "other.user");
    settings.writeString("0", "JMPassword", ScrambleText("other secret"));
    settings.writeString("1", "url", fixture("login.html").toStdString());
    settings.writeString("1", "User", "ann.writer");
    settings.writeString("1", "JMPassword", ScrambleText("s3cret word"));
    settings.writeString("defualt", "EditCurURL", "about:blank");
    settings.writeString("defualt", "ArticleTitle0.txt", "My Title");
    settings.writeInteger("defualt", "SiteInd", 1);
    settings.writeString("software0", "ShowClause1", "alpha, beta");
    settings.writeString("software0", "ShowClauseDisplay1", "Keywords");
    settings.writeString("software0", "ShowClause2", "Ann Writer");
    settings.writeString("software0", "ShowClauseDisplay2", "Author");
    settings.writeString("software0", "DetailClauseDisplay1", "Summary");
    // html0.txt holds the article body and Content0_1.txt the text of the first detail clause; the
    // other two files supply the website and article lists.
    SaveListToFile({"<p><b>Bold</b> body</p>"}, m_folder + "html0.txt");
    SaveListToFile({"A short summary", "in two lines"}, m_folder + "Content0_1.txt");
    SaveListToFile({"Other", "Site"}, m_folder + "SDUrl.txt");
    SaveListToFile({"Article"}, m_folder + "articles.txt");

    m_window.open(QString::fromStdString(m_folder));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_browser = m_window->browserTabs()->firstBrowser();
    // Fills need the article loaded, so setup waits until start-up ends and the content editor
    // shows the body from html0.txt.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isStarting(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        test::runJavaScriptAndWait(m_window->contentEditor()->designSurface()->page(),
                                   "document.body ? document.body.innerHTML : ''")
            .value_or(QVariant())
            .toString()
            .contains("Bold"),
        30000);
}

void FillFormTest::cleanupTestCase()
{
    m_window->close();
    m_window.close();
}

QVariant FillFormTest::evaluate(const QString &script)
{
    // Runs in the page's main world, so it sees the values the page's own scripts see; a script
    // that gives no result yields an empty QVariant.
    return test::runJavaScriptAndWait(m_browser->page(), script, std::chrono::seconds(10),
                                      test::ScriptWorld::Main)
        .value_or(QVariant());
}

void FillFormTest::openPage(const QString &file)
{
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    // A page already shown is reloaded with the refresh button rather than typed into the address
    // again.
    if (m_browser->url() == QUrl(fixture(file))) {
        m_window->BtnRefreshClick();
    } else {
        test::widgets(*m_window).address->setText(fixture(file));
        m_window->BtnRunClick();
    }
    // Both a finished load and a complete ready state on the expected URL are awaited, so stale
    // state from an earlier page is not read.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->url() == QUrl(fixture(file)) &&
                                 m_browser->readyState() == TWebbrowser::ReadyState::Complete,
                             30000);
}

void FillFormTest::selectWebsite(int index)
{
    WebsiteStore &websites = m_window->workspace().websites();
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    // Selecting alone does not navigate; LtSubmitUrlClick loads the selected website's URL.
    websites.selection()->selectOnly(index);
    m_window->LtSubmitUrlClick();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QTRY_VERIFY(m_browser->readyState() == TWebbrowser::ReadyState::Complete);
}

void FillFormTest::focusPageField(const QString &focusScript)
{
    // A key click reaches the page only when the browser widget holds focus, the document is
    // focused and the wanted element is active; each of these is awaited in turn.
    m_browser->setFocus();
    QTRY_VERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));
    QTRY_VERIFY(evaluate("document.hasFocus()").toBool());
    QTRY_VERIFY(evaluate(focusScript + "; document.activeElement !== document.body").toBool());
}

void FillFormTest::paste(const QString &focusScript, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The count before the paste, so the end can check that exactly one record was added.
    int before =
        static_cast<int>(recordsOf(m_window->workspace().websites().currentIndex()).size());
    QSignalSpy remembered(&m_window->formFill(), &FormFillCommands::fieldRemembered);
    focusPageField(focusScript);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QTRY_COMPARE_WITH_TIMEOUT(remembered.count(), 1, 10000);
    // Records are counted only after the paste finishes, so the count is not read too early.
    QTRY_VERIFY(!m_window->session().paste().isBusy());
    QCOMPARE(static_cast<int>(recordsOf(m_window->workspace().websites().currentIndex()).size()),
             before + 1);
}

std::vector<FieldRecord> FillFormTest::recordsOf(int website)
{
    return FormFieldStore(m_window->workspace().settings()).records(website);
}

// Whatever the engine restored into the fields after a reload is replaced by the fill.
void FillFormTest::spoilFields()
{
    // Puts "stale" into visible inputs, textareas, editable elements and the editor frame, so a
    // filled value cannot be mistaken for one the engine restored.
    evaluate(
        "for (const f of document.querySelectorAll('input:not([type=hidden]),textarea'))"
        "  f.value = 'stale';"
        "for (const e of document.querySelectorAll('[contenteditable]')) e.innerHTML = 'stale';"
        "const frame = document.getElementById('editor_ifr');"
        "if (frame) frame.contentDocument.body.innerHTML = '<p>stale</p>';");
}

QString FillFormTest::fillWith(const std::function<void()> &trigger)
{
    QSignalSpy finished(&m_window->formFill(), &FormFillCommands::fillFinished);
    trigger();
    // The QTRY and QCOMPARE macros return from the enclosing function on failure, so they are
    // wrapped in lambdas to let this QString function return normally.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000); }();
    if (finished.isEmpty())
        return {};
    // The hint label must show the same message the fillFinished signal carried.
    [&] { QCOMPARE(test::widgets(*m_window).hint->text(), finished[0][0].toString()); }();
    return finished[0][0].toString();
}

QString FillFormTest::fillWithF4()
{
    return fillWith([this] {
        m_browser->setFocus();
        QTRY_VERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));
        // F4 is sent to the widget inside the browser that holds focus, so the shortcut is pressed
        // while the page has focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    });
}

void FillFormTest::expectLoginFilled(const QString &login, const QString &password)
{
    QCOMPARE(evaluate("document.getElementById('username').value").toString(), login);
    QCOMPARE(evaluate("document.getElementsByName('pass')[0].value").toString(), password);
}

void FillFormTest::expectArticleFilled(bool withKeywords)
{
    QCOMPARE(evaluate(titleField + ".value").toString(), QString("My Title"));
    QCOMPARE(evaluate(summaryField + ".value").toString(),
             QString("A short summary\nin two lines"));
    QCOMPARE(evaluate(keywordsField + ".value").toString(),
             withKeywords ? QString("alpha, beta") : QString("stale"));
    // The author field is an editable element, not an input, so its text is read through
    // innerText.
    QCOMPARE(evaluate(authorField + ".innerText").toString(), QString("Ann Writer"));
    // The body arrives formatted, and alone: the stale text was replaced.
    QString body = evaluate(editorBody + ".innerHTML").toString();
    QVERIFY2(body.contains("<b>Bold</b>"), qPrintable(body));
    QVERIFY2(!body.contains("stale"), qPrintable(body));
}

void FillFormTest::pastesTeachTheFormsAndF4FillsThemAfterAReload()
{
    selectWebsite(1);
    QCOMPARE(m_browser->url(), QUrl(fixture("login.html")));
    // Ctrl+U teaches the user name field and Ctrl+W the password field of website 1.
    paste("document.getElementById('username').focus()", Qt::Key_U, Qt::ControlModifier);
    paste("document.getElementsByName('pass')[0].focus()", Qt::Key_W, Qt::ControlModifier);
    // A second paste into the same field replaces what was remembered for it.
    {
        QSignalSpy remembered(&m_window->formFill(), &FormFillCommands::fieldRemembered);
        focusPageField("document.getElementById('username').focus()");
        // Ctrl+F1 on the same field makes it a Title field without adding a record, so the count
        // stays at 2 and the first record changes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ControlModifier);
        QTRY_COMPARE(remembered.count(), 1);
        QTRY_VERIFY(!m_window->session().paste().isBusy());
        QCOMPARE(recordsOf(1).size(), size_t(2));
        QCOMPARE(recordsOf(1).front().value, FillValue{FillValue::Kind::Title});
        focusPageField("document.getElementById('username').focus()");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
        QTRY_COMPARE(remembered.count(), 2);
        QCOMPARE(recordsOf(1).front().value, FillValue{FillValue::Kind::LoginName});
    }

    openPage("article.html");
    paste(titleField + ".focus()", Qt::Key_F1, Qt::ControlModifier);
    paste(summaryField + ".focus()", Qt::Key_8, Qt::ControlModifier);
    paste(keywordsField + ".focus()", Qt::Key_1, Qt::ControlModifier);
    paste(authorField + ".focus()", Qt::Key_2, Qt::ControlModifier);
    paste(editorFrame + ".focus();" + editorBody + ".focus()", Qt::Key_F2, Qt::ControlModifier);
    // Two login records plus five article records.
    QCOMPARE(recordsOf(1).size(), size_t(7));
    // What the settings file keeps for one of them.
    FieldRecord keywords = recordsOf(1)[4];
    QCOMPARE(keywords.page, fixture("article.html").toStdString());
    QCOMPARE(keywords.label, std::string("Keywords"));
    // The label comes from the display name set for clause 1 in the settings.
    QCOMPARE(keywords.value, (FillValue{FillValue::Kind::ShortClause, 1}));

    openPage("article.html");
    spoilFields();
    // Every field filled is marked for a moment, and left as it was afterwards.
    evaluate("window.marked = new Set();"
             "new MutationObserver(changes => { for (const c of changes)"
             "  if (c.target.style.outline.includes('solid'))"
             "    window.marked.add(c.target.id || c.target.className); })"
             ".observe(document, {attributes: true, attributeFilter: ['style'], subtree: true})");
    QCOMPARE(fillWithF4(), QString("Filled 5 of 5 remembered fields"));
    expectArticleFilled();
    QCOMPARE(evaluate("Array.from(window.marked).sort().join(' ')").toString(),
             QString("author editor_ifr kw post_title summary"));
    // Within ten seconds no element may keep an outline in its style, so the marks are only
    // temporary.
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate("document.querySelectorAll('[style*=outline]').length").toInt(), 0, 10000);

    // The login page, filled from the button beside "Add to Website list".
    openPage("login.html");
    spoilFields();
    QCOMPARE(fillWith([this] { m_window->findChild<QPushButton *>("BtnFillForm")->click(); }),
             QString("Filled 2 of 2 remembered fields"));
    expectLoginFilled("ann.writer", "s3cret word");
}

void FillFormTest::aFieldGoneFromThePageIsReportedNotFound()
{
    openPage("article.html");
    spoilFields();
    // Removing the paragraph takes the keywords field out of the page before the fill.
    evaluate(keywordsField + ".closest('p').remove()");
    // The message counts the missing field against the total and names it by its label; the other
    // fields are still filled.
    QCOMPARE(fillWithF4(), QString("Filled 4 of 5 remembered fields; not found: Keywords"));
    QCOMPARE(evaluate(titleField + ".value").toString(), QString("My Title"));
    QVERIFY(evaluate(editorBody + ".innerHTML").toString().contains("<b>Bold</b>"));
}

void FillFormTest::fieldsFollowTheWebsiteThroughRemovalAndUndo()
{
    // Removing the earlier website moves "Site" from position 1 to 0, and its fields with it.
    WebsiteStore &websites = m_window->workspace().websites();
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    // Website 0 is removed; the test expects this to load the now-selected login page, which it
    // waits for below.
    websites.selection()->selectOnly(0);
    m_window->listCommands().BtnDeleteURLClick();
    QCOMPARE(websites.names()->names(), (Lines{"Site"}));
    // The seven records moved with "Site" from index 1 to index 0.
    QCOMPARE(recordsOf(0).size(), size_t(7));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QTRY_VERIFY(m_browser->url() == QUrl(fixture("login.html")) &&
                m_browser->readyState() == TWebbrowser::ReadyState::Complete);
    spoilFields();
    QCOMPARE(fillWithF4(), QString("Filled 2 of 2 remembered fields"));
    expectLoginFilled("ann.writer", "s3cret word");
    openPage("article.html");
    spoilFields();
    QCOMPARE(fillWithF4(), QString("Filled 5 of 5 remembered fields"));
    expectArticleFilled();

    m_window->listCommands().undoWebsiteRemoval();
    QCOMPARE(websites.names()->names(), (Lines{"Other", "Site"}));
    // Undo brings "Other" back at index 0 with no records and moves the seven records back to
    // index 1.
    QCOMPARE(recordsOf(0).size(), size_t(0));
    QCOMPARE(recordsOf(1).size(), size_t(7));
    selectWebsite(1);
    spoilFields();
    QCOMPARE(fillWithF4(), QString("Filled 2 of 2 remembered fields"));
    expectLoginFilled("ann.writer", "s3cret word");
}

void FillFormTest::fieldsTravelWithExportAndImport()
{
    QTemporaryDir exportDir;
    DataExchange &exchange = m_window->dataExchange();
    // The dialogs are replaced by stubs: nothing opens the folder, the question about passwords is
    // answered yes, and the picker returns the temporary folder.
    exchange.setFolderOpener([](const QString &) {});
    exchange.setQuestion([](const QString &) { return true; }); // the copy carries the passwords
    exchange.setFolderPicker([&](const QString &, const QString &) { return exportDir.path(); });
    exchange.exportData();
    QTRY_VERIFY(!exchange.isBusy());

    // Forgotten here, the fields come back with the imported copy.
    FormFieldStore(m_window->workspace().settings()).forget(1, recordsOf(1));
    QCOMPARE(recordsOf(1).size(), size_t(0));
    // The picker now returns a path inside the export folder, which the import reads.
    exchange.setFolderPicker([&](const QString &, const QString &) {
        return exportDir.path() + "/vadazud udizovuda export file";
    });
    exchange.importData();
    QTRY_VERIFY(!exchange.isBusy());
    QCOMPARE(recordsOf(1).size(), size_t(7));

    openPage("article.html");
    spoilFields();
    // From the File menu this time.
    QCOMPARE(fillWith([this] { m_window->formFill().fillFormAction()->trigger(); }),
             QString("Filled 5 of 5 remembered fields"));
    expectArticleFilled();
}

void FillFormTest::websiteEditorListsAndForgetsFields()
{
    // Forgetting and then cancelling forgets nothing.
    QTimer::singleShot(300, [&] {
        auto *editor = qobject_cast<TFrmURLEdit *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        QTreeWidget *list = editor->PnlRememberedFields->LvRememberedFields;
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Delete);
        // Delete removes the row from the list, but BtnClose discards the change, so seven records
        // remain.
        QCOMPARE(list->topLevelItemCount(), 6);
        editor->BtnClose->click();
    });
    m_window->listCommands().BtnUpdateURLClick();
    QCOMPARE(recordsOf(1).size(), size_t(7));

    int rows = -1;
    QStringList labels;
    // Gathers the labels from column 1, forgets the Keywords row with a press and release of the
    // button, then confirms.
    QTimer::singleShot(300, [&] {
        auto *editor = qobject_cast<TFrmURLEdit *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        QTreeWidget *list = editor->PnlRememberedFields->LvRememberedFields;
        rows = list->topLevelItemCount();
        for (int i = 0; i < rows; ++i)
            labels << list->topLevelItem(i)->text(1);
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(static_cast<int>(labels.indexOf("Keywords"))));
        QPushButton *forget = editor->PnlRememberedFields->BtnForgetField;
        QTest::mousePress(forget, Qt::LeftButton);
        QTest::qWait(50);
        QTest::mouseRelease(forget, Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), rows - 1);
        editor->BtnConfirm->click();
    });
    m_window->listCommands().BtnUpdateURLClick();
    QCOMPARE(rows, 7);
    // The editor lists the labels in the order they were taught.
    QCOMPARE(labels, (QStringList{"User name", "Password", "Title", "Summary", "Keywords", "Author",
                                  "Article body"}));
    std::vector<FieldRecord> left = recordsOf(1);
    QCOMPARE(left.size(), size_t(6));
    for (const FieldRecord &record : left)
        QVERIFY(record.label != "Keywords");

    // The main window is activated again after the dialog, so F4 reaches the page.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    openPage("article.html");
    spoilFields();
    // Only four records are left, and the keywords field keeps "stale".
    QCOMPARE(fillWithF4(), QString("Filled 4 of 4 remembered fields"));
    expectArticleFilled(false);
}

void FillFormTest::firstFillGuessesByWhatFieldsAreCalled()
{
    // Website 0 has no records, so its fill can only guess.
    selectWebsite(0);
    QCOMPARE(m_browser->url(), QUrl(fixture("unseen.html")));
    QString hint = fillWithF4();
    // Six fields are filled from their names.
    QVERIFY2(hint.startsWith("No field of this page is remembered yet; filled 6 by their names"),
             qPrintable(hint));
    auto field = [this](const QString &name) {
        return evaluate("document.getElementsByName('" + name + "')[0].value").toString();
    };
    QCOMPARE(field("username"), QString("other.user"));
    // The password reaches the page unscrambled.
    QCOMPARE(field("pw"), QString("other secret"));
    // Phone matches no value, and the hidden title field is left empty as well.
    QCOMPARE(field("phone"), QString());
    QCOMPARE(field("article_title"), QString("My Title"));
    QCOMPARE(field("description"), QString("A short summary\nin two lines"));
    QCOMPARE(field("tags"), QString("alpha, beta"));
    QCOMPARE(field("title_hidden"), QString());
    QVERIFY(evaluate("document.getElementById('content').innerHTML")
                .toString()
                .contains("<b>Bold</b>"));
    // Guesses teach nothing; only the user's own pastes do.
    QCOMPARE(recordsOf(0).size(), size_t(0));
}

int main(int argc, char *argv[])
{
    // Web engine set-up runs before the QApplication is created.
    setUpWebEngine();
    QApplication application(argc, argv);
    FillFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FillFormTest.moc"
