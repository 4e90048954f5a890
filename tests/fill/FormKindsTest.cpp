// Fill form on the pages of an article directory's software, served over loopback by three
// websites that run it: lists, radio groups, check boxes and a file taught by the user's own
// keys and dialog; text that sticks in a script framework's field, a rich editor, a frame of
// another site and a shadow root; fields hidden from people, a CAPTCHA and a search box left
// alone; a form taught on one website filling the other; and what survives the list's changes
// and a restart. The clipboard is never taken by a fill.
#include "BrowserTabs.h"
#include "DataExchange.h"
#include "EngineSetup.h"
#include "FormFieldStore.h"
#include "FormFillCommands.h"
#include "ListCommands.h"
#include "LocalHttpServer.h"
#include "PageScript.h"
#include "PasteCommands.h"
#include "Scrambler.h"
#include "Session.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace quorvel;

namespace {

QByteArray fixtureBytes(const QString &name)
{
    // Reads a whole fixture file from the folder named by QUORVEL_FIXTURES. Its bytes become a
    // page body for the local servers.
    QFile file(QString(QUORVEL_FIXTURES) + "/" + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// One directory website: its login page and its submission form, whose author bio is served
// by another site.
void serveDirectory(test::LocalHttpServer &site, const test::LocalHttpServer &frames)
{
    // The frames server's own address replaces @FRAME@ in the submit page. The bio frame therefore
    // loads from another origin than the form.
    QByteArray origin = frames.url("").toString().toUtf8();
    site.respond("/login.html", {.body = fixtureBytes("directory-login.html")});
    site.respond("/submit.html",
                 {.body = fixtureBytes("directory-submit.html").replace("@FRAME@", origin)});
    site.respond("/twostep.html", {.body = fixtureBytes("twostep.html")});
}

// Records in one order, whatever order their keys have in the section.
std::vector<FieldRecord> sorted(std::vector<FieldRecord> records)
{
    // std::tie compares page first, then field. Two lists then compare equal whatever order the
    // section keeps its keys in.
    std::sort(records.begin(), records.end(), [](const FieldRecord &a, const FieldRecord &b) {
        return std::tie(a.page, a.field) < std::tie(b.page, b.field);
    });
    return records;
}

// Saved as html0.txt. The fill later checks that the bold text, the link and the list items reach
// the rich editor.
const char *const bodyHtml = "<p><b>Bold</b> body with <a href=\"https://example.org/\">a "
                             "link</a></p><ul><li>one</li><li>two</li></ul>";

} // namespace

// Qt Test runs the private slots in the order they are declared. Later slots rely on records
// taught by earlier ones: site1's fields are taught in choicesAndTextAreTaught..., then borrowed
// by site2 and counted in the last slot.
class FormKindsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void guessesLeaveFieldsPeopleCannotSeeAlone();
    void choicesAndTextAreTaughtAndFilledWithoutTheClipboard();
    void aFileFieldGetsTheFileItWasOnceGiven();
    void aFormTaughtOnOneWebsiteFillsItOnAnother();
    void aTwoStepFormFillsTheStepShown();
    void choicesAndFilesSurviveRemovalUndoExportImportAndRestart();

private:
    void openWindow();
    QVariant evaluate(const QString &script);
    void open(const QUrl &url);
    void selectWebsite(int index);
    void focusPage();
    void focusField(const QString &focusScript);
    void rememberBy(const std::function<void()> &action);
    void pasteInto(const QString &focusScript, Qt::Key key);
    void typeInto(const QString &focusScript, Qt::Key key);
    void clickAt(const QString &elementScript);
    QString fillWithF4();
    std::vector<FieldRecord> recordsOf(int website);
    FormFillCommands &commands();

    QTemporaryDir m_dir;
    std::string m_folder;
    // Three directory websites serve identical pages, and m_frames serves the bio page framed into
    // their forms.
    test::LocalHttpServer m_site1, m_site2, m_site3, m_frames;
    std::unique_ptr<TFrmMain> m_window;
    TWebbrowser *m_browser = nullptr;
    // Full path of the photo file that the file-field test picks and then renames away.
    QString m_photo;
};

void FormKindsTest::initTestCase()
{
    // All three sites point their frame at the same frames server.
    for (test::LocalHttpServer *site : {&m_site1, &m_site2, &m_site3})
        serveDirectory(*site, m_frames);
    m_frames.respond("/bio.html", {.body = fixtureBytes("directory-bio.html")});

    m_folder = m_dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(m_folder));
    SettingsFile settings(m_folder + "defualt.ini");
    // Section 0 is the "earlier" website on about:blank. Sections 1 to 3 match site1 to site3, in
    // the order of the SDUrl.txt written below.
    settings.writeString("0", "url", "about:blank");
    const std::pair<test::LocalHttpServer *, const char *> sites[] = {
        {&m_site1, "ann.writer"}, {&m_site2, "ann.on.two"}, {&m_site3, "ann.on.three"}};
    for (int i = 0; i < 3; ++i) {
        std::string section = std::to_string(i + 1);
        settings.writeString(section, "url",
                             sites[i].first->url("/login.html").toString().toStdString());
        settings.writeString(section, "User", sites[i].second);
        // The password is written scrambled. The login fill later expects "secret n", so the
        // program unscrambles it for website n.
        settings.writeString(section, "JMPassword", ScrambleText("secret " + section));
    }
    settings.writeString("defualt", "EditCurURL", "about:blank");
    settings.writeString("defualt", "ArticleTitle0.txt", "My Title");
    settings.writeInteger("defualt", "SiteInd", 1);
    // Three short clauses, each with a display name and a text. Category, clause 2, holds
    // "Health", and the fill maps that text to the list option whose value is 7.
    const char *const clauses[][2] = {
        {"Keywords", "alpha, beta"}, {"Category", "Health"}, {"Website", "https://ann.example/"}};
    for (int i = 0; i < 3; ++i) {
        settings.writeString("software0", "ShowClauseDisplay" + std::to_string(i + 1),
                             clauses[i][0]);
        settings.writeString("software0", "ShowClause" + std::to_string(i + 1), clauses[i][1]);
    }
    // Detail clauses 1 and 2 are named Summary and Bio. Their texts come from Content0_1.txt and
    // Content0_2.txt.
    settings.writeString("software0", "DetailClauseDisplay1", "Summary");
    settings.writeString("software0", "DetailClauseDisplay2", "Bio");
    SaveListToFile({bodyHtml}, m_folder + "html0.txt");
    SaveListToFile({"A short summary"}, m_folder + "Content0_1.txt");
    SaveListToFile({"Ann writes about health."}, m_folder + "Content0_2.txt");
    SaveListToFile({"earlier", "site1", "site2", "site3"}, m_folder + "SDUrl.txt");
    SaveListToFile({"Article"}, m_folder + "articles.txt");

    m_photo = m_dir.path() + "/photo.png";
    QFile photo(m_photo);
    QVERIFY(photo.open(QIODevice::WriteOnly));
    // The page reports a given file as its name and its size, so 1234 bytes shows as "photo.png
    // 1234".
    photo.write(QByteArray(1234, 'x'));
    photo.close();

    openWindow();
}

void FormKindsTest::openWindow()
{
    // The window opens over the Config folder written above. The confirmation callback always
    // answers true, so a close never waits on a question.
    m_window = std::make_unique<TFrmMain>(QString::fromStdString(m_folder));
    m_window->confirmCloseAfterFailedSave = [](const QString &) { return true; };
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_browser = m_window->findChild<TWebbrowser *>("WebBrowser1");
    QVERIFY(m_browser);
    // Up to 10 s is allowed for the timer named TimerFirstRun to stop before any test drives the
    // window.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<QTimer *>("TimerFirstRun")->isActive(), 10000);
}

void FormKindsTest::cleanupTestCase()
{
    if (m_window)
        m_window->close();
    m_window.reset();
}

FormFillCommands &FormKindsTest::commands()
{
    // Looked up by object name and dereferenced, so the window must have a FormFillCommands child
    // named this way.
    return *m_window->findChild<FormFillCommands *>("FormFillCommands");
}

QVariant FormKindsTest::evaluate(const QString &script)
{
    // The script runs in the page's main world, so the page's own globals (window.events,
    // author_box) are visible. A failed or timed-out run gives an invalid QVariant, which reads as
    // false or an empty string.
    return test::runJavaScriptAndWait(m_browser->page(), script, std::chrono::seconds(10),
                                      test::ScriptWorld::Main)
        .value_or(QVariant());
}

void FormKindsTest::open(const QUrl &url)
{
    // The spy exists before load() is called, so a quick loadFinished is not missed.
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    m_browser->load(url);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    // loadFinished alone is not enough: the URL must equal the one asked for, and the document
    // must be Complete.
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->url() == url &&
                                 m_browser->readyState() == TWebbrowser::ReadyState::Complete,
                             30000);
    // The frame of the other site has loaded too.
    if (url.path() == "/submit.html")
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(
                "performance.getEntriesByType('resource').some(e => e.name.endsWith('/bio.html'))")
                .toBool(),
            30000);
}

void FormKindsTest::selectWebsite(int index)
{
    m_window->workspace().websites().selection()->selectOnly(index);
    QCOMPARE(m_window->workspace().websites().currentIndex(), index);
}

void FormKindsTest::focusPage()
{
    // Keys only reach the page when the window is active, so it is reactivated first if needed.
    if (!m_window->isActiveWindow()) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // When the document lacks focus, the widget that holds it gives it up before the browser takes
    // focus.
    if (!evaluate("document.hasFocus()").toBool()) {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    m_browser->setFocus();
    // Both checks retry: the focus widget must sit inside the browser, and the document must
    // report focus.
    QTRY_VERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));
    QTRY_VERIFY(evaluate("document.hasFocus()").toBool());
}

void FormKindsTest::focusField(const QString &focusScript)
{
    focusPage();
    // The focus script is repeated until some element other than the body is active, so a slow
    // page still ends with the field focused.
    QTRY_VERIFY(evaluate(focusScript + "; document.activeElement !== document.body").toBool());
}

// Waits until the action made the program remember one more field.
void FormKindsTest::rememberBy(const std::function<void()> &action)
{
    // The spy is made before the action, so a signal sent during it is counted. Exactly one field
    // must be remembered within 10 s.
    QSignalSpy remembered(&commands(), &FormFillCommands::fieldRemembered);
    action();
    QTRY_COMPARE_WITH_TIMEOUT(remembered.count(), 1, 10000);
    // Waits until the paste work is no longer busy, so the next step cannot overlap it.
    QTRY_VERIFY(!m_window->session().paste().isBusy());
}

void FormKindsTest::pasteInto(const QString &focusScript, Qt::Key key)
{
    // A Ctrl+key shortcut pressed in the focused field. This pastes a value and makes the program
    // remember the field.
    rememberBy([&] {
        focusField(focusScript);
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    });
}

// A key the user types into a choice of the page: a letter picks a list's option, the space
// bar a radio button, a check box or a file field's dialog.
void FormKindsTest::typeInto(const QString &focusScript, Qt::Key key)
{
    focusField(focusScript);
    // No modifier, so the page gets the key as ordinary user input.
    QTest::keyClick(QApplication::focusWidget(), key);
}

// A click of the user's mouse, pressed and released, in the middle of the element.
void FormKindsTest::clickAt(const QString &elementScript)
{
    focusPage();
    QVariantMap box = QJsonDocument::fromJson(
                          evaluate("JSON.stringify(" + elementScript + ".getBoundingClientRect())")
                              .toString()
                              .toUtf8())
                          .toVariant()
                          .toMap();
    // Centre in the page's coordinates: a box at x 10 with width 200 gives x 110.
    QPoint centre(static_cast<int>(box["x"].toDouble() + box["width"].toDouble() / 2),
                  static_cast<int>(box["y"].toDouble() + box["height"].toDouble() / 2));
    // Mouse events go to the browser's focus proxy, the widget that takes its input. The 30 ms
    // pause keeps press and release separate events.
    QWidget *surface = m_browser->focusProxy();
    QTest::mousePress(surface, Qt::LeftButton, {}, centre);
    QTest::qWait(30);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, centre);
}

QString FormKindsTest::fillWithF4()
{
    // The spy is made before F4 is pressed, so a fast fillFinished is counted.
    QSignalSpy finished(&commands(), &FormFillCommands::fillFinished);
    focusPage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    // QTRY_COMPARE and QCOMPARE leave their function with a plain return. Each is wrapped in a
    // void lambda, so fillWithF4 can still return a QString and give an empty hint after a
    // failure.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000); }();
    if (finished.isEmpty())
        return {};
    // The hint is fillFinished's first argument, and the PnlHint label must show the same text.
    QString hint = finished[0][0].toString();
    [&] { QCOMPARE(m_window->findChild<QLabel *>("PnlHint")->text(), hint); }();
    return hint;
}

std::vector<FieldRecord> FormKindsTest::recordsOf(int website)
{
    // A fresh store over the window's settings, so each call reads what is stored now.
    return FormFieldStore(m_window->workspace().settings()).records(website);
}

void FormKindsTest::guessesLeaveFieldsPeopleCannotSeeAlone()
{
    // Website 3 has no records yet, so F4 fills fields by their names.
    selectWebsite(3);
    open(m_site3.url("/submit.html"));
    QString hint = fillWithF4();
    QVERIFY2(hint.startsWith("No field of this page is remembered yet; filled 7 by their names"),
             qPrintable(hint));
    auto value = [this](const QString &name) {
        return evaluate("document.getElementsByName('" + name + "')[0].value").toString();
    };
    QCOMPARE(value("title"), QString("My Title"));
    QCOMPARE(value("summary"), QString("A short summary"));
    QCOMPARE(evaluate("window.keywordsState").toString(), QString("alpha, beta"));
    // A list named like a clause gets the option of the clause's text.
    QCOMPARE(value("category"), QString("7"));
    QVERIFY(
        evaluate("document.getElementById('body').innerHTML").toString().contains("<b>Bold</b>"));
    QTRY_COMPARE(evaluate("window.bioValue").toString(), QString("Ann writes about health."));
    QCOMPARE(evaluate("author_box.shadowRoot.querySelector('input').value").toString(),
             QString("https://ann.example/"));
    // The fill must leave each of these names empty.
    for (const char *untouched : {"post_title_again", "keywords_hp", "summary_hp", "author_hp",
                                  "title2", "tags_hp", "captcha_title", "s"})
        QVERIFY2(value(untouched).isEmpty(), untouched);

    // The login page's search box is no login name either.
    open(m_site3.url("/login.html"));
    // Login and password come from website 3's own keys, and the search box "s" stays empty.
    fillWithF4();
    QCOMPARE(value("log"), QString("ann.on.three"));
    QCOMPARE(value("pwd"), QString("secret 3"));
    QCOMPARE(value("s"), QString());
    // Filling by names remembers nothing for the website.
    QCOMPARE(recordsOf(3).size(), size_t(0));
}

void FormKindsTest::choicesAndTextAreTaughtAndFilledWithoutTheClipboard()
{
    selectWebsite(1);
    open(m_site1.url("/login.html"));
    // Teaches site1: each pasteInto and rememberBy waits for exactly one remembered field.
    pasteInto("log.focus()", Qt::Key_U);
    pasteInto("pwd.focus()", Qt::Key_W);

    open(m_site1.url("/submit.html"));
    rememberBy([&] { typeInto("category.focus()", Qt::Key_H); });
    QCOMPARE(evaluate("category.value").toString(), QString("7"));
    rememberBy([&] { typeInto("document.querySelector('[value=guest]').focus()", Qt::Key_Space); });
    rememberBy([&] { typeInto("terms.focus()", Qt::Key_Space); });
    pasteInto("title.focus()", Qt::Key_F1);
    pasteInto("summary.focus()", Qt::Key_8);
    pasteInto("keywords.focus()", Qt::Key_1);
    pasteInto("body.focus()", Qt::Key_F2);
    pasteInto("author_box.shadowRoot.querySelector('input').focus()", Qt::Key_3);
    // The bio field sits in a frame of another origin. It is reached with a real mouse click, the
    // frame element is awaited as active, and the shortcut goes in after that.
    rememberBy([&] {
        clickAt("bio_frame");
        QTRY_VERIFY(evaluate("document.activeElement.id === 'bio_frame'").toBool());
        QTest::qWait(200); // the frame tells this page which of its fields has the focus
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_9, Qt::ControlModifier);
    });
    std::vector<FieldRecord> records = recordsOf(1);
    // Eleven records: login, password, category, radio, check box, title, summary, keywords, body,
    // the shadow-root input and the bio field.
    QCOMPARE(records.size(), size_t(11));
    auto choiceOf = [&](const std::string &field) -> std::optional<FieldChoice> {
        for (const FieldRecord &record : records) {
            if (record.field == field)
                return record.choice;
        }
        return std::nullopt;
    };
    // The option picked shows the article's "Category" clause: the choice follows the clause.
    QCOMPARE(choiceOf("#category"), (FieldChoice{FieldChoice::Kind::Option, "Health", "7",
                                                 FillValue{FillValue::Kind::ShortClause, 2}}));
    QCOMPARE(choiceOf("@author_type"),
             (FieldChoice{FieldChoice::Kind::Radio, "Guest author", "guest"}));
    // A checked box is stored with value "on", and an unchecked one earlier with "off".
    QCOMPARE(choiceOf("#terms"), (FieldChoice{FieldChoice::Kind::Checkbox, "", "on"}));

    // Filled at once, with the events a user's change fires, and the clipboard left as it was.
    QGuiApplication::clipboard()->setText("what the user copied");
    QSignalSpy logged(&m_window->session(), &Session::submissionLogChanged);
    QSignalSpy bodyFilled(&commands(), &FormFillCommands::bodyFilled);
    open(m_site1.url("/submit.html"));
    // Nine of nine: the form page's records, which are the eleven minus the two on the login page.
    QCOMPARE(fillWithF4(), QString("Filled 9 of 9 remembered fields"));
    QCOMPARE(evaluate("category.value").toString(), QString("7"));
    QVERIFY(evaluate("document.querySelector('[value=guest]').checked").toBool());
    QVERIFY(evaluate("terms.checked").toBool());
    // The page logs its events, and each choice must have fired input and change.
    QString events = evaluate("window.events.join(' ')").toString();
    for (const char *event : {"input:category", "change:category", "input:author_type",
                              "change:author_type", "input:terms", "change:terms"})
        QVERIFY2(events.contains(event), qPrintable(events));
    QCOMPARE(evaluate("title.value").toString(), QString("My Title"));
    QCOMPARE(evaluate("summary.value").toString(), QString("A short summary"));
    QTest::qWait(100); // the framework's renders have run since
    QCOMPARE(evaluate("keywords.value").toString(), QString("alpha, beta"));
    QCOMPARE(evaluate("window.keywordsState").toString(), QString("alpha, beta"));
    // The body arrived through exactly one paste, and "Bold" appears once, so it was not inserted
    // twice.
    QCOMPARE(evaluate("window.bodyPastes").toInt(), 1);
    QString body = evaluate("body.innerHTML").toString();
    for (const char *part :
         {"<b>Bold</b>", "<a href=\"https://example.org/\">a link</a>", "<li>two</li>"})
        QVERIFY2(body.contains(part), qPrintable(body));
    QCOMPARE(body.count("Bold"), 1);
    QTRY_COMPARE(evaluate("window.bioValue").toString(), QString("Ann writes about health."));
    QCOMPARE(evaluate("author_box.shadowRoot.querySelector('input').value").toString(),
             QString("https://ann.example/"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("what the user copied"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
    // The body went in: the submission log notes the page, as for a pasted body.
    QCOMPARE(logged.count(), 1);
    QCOMPARE(bodyFilled.count(), 1);
    QCOMPARE(bodyFilled[0][0].toString(), m_site1.url("/submit.html").toString());

    // Another article's category is picked by the clause's text.
    std::string &category = m_window->workspace().articles().currentArticle().shortClauses[1].text;
    category = "Home & Garden";
    open(m_site1.url("/submit.html"));
    fillWithF4();
    QCOMPARE(evaluate("category.value").toString(), QString("31"));
    category = "Health";

    // A list whose option was renamed is matched by its value; one without it is left alone.
    open(m_site1.url("/submit.html"));
    // The renamed option no longer matches "Health" by text, but its value 7 still matches.
    evaluate("category.options[2].text = 'Wellbeing'");
    fillWithF4();
    QCOMPARE(evaluate("category.value").toString(), QString("7"));
    open(m_site1.url("/submit.html"));
    // With the option gone, the hint names the missing option and the list stays on no value.
    evaluate("category.options[2].remove()");
    QString hint = fillWithF4();
    QVERIFY2(hint.contains("Category has no option \"Health\""), qPrintable(hint));
    QCOMPARE(evaluate("category.value").toString(), QString(""));

    // A remembered field that is hidden now is not filled.
    open(m_site1.url("/submit.html"));
    evaluate("title.style.display = 'none'");
    // A hidden field counts as not found: 8 filled, and the hint names it by its label.
    QCOMPARE(fillWithF4(), QString("Filled 8 of 9 remembered fields; not found: Title"));
    QCOMPARE(evaluate("title.value").toString(), QString());

    // A password too goes in without the clipboard.
    open(m_site1.url("/login.html"));
    QCOMPARE(fillWithF4(), QString("Filled 2 of 2 remembered fields"));
    QCOMPARE(evaluate("log.value").toString(), QString("ann.writer"));
    QCOMPARE(evaluate("pwd.value").toString(), QString("secret 1"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("what the user copied"));
}

void FormKindsTest::aFileFieldGetsTheFileItWasOnceGiven()
{
    open(m_site1.url("/submit.html"));
    // The user picks the photo in the file dialog the page's field opens.
    QTimer answer;
    // Every 50 ms the timer looks for a visible file dialog. It stops itself before answering, so
    // it answers only once.
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible()) {
                answer.stop();
                // Typed into the dialog's name field, as a user may, and Enter.
                auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                QVERIFY(name);
                name->setText(m_photo);
                QTest::keyClick(name, Qt::Key_Return);
            }
        }
    });
    answer.start(50);
    rememberBy([&] { typeInto("photo.focus()", Qt::Key_Space); });
    QCOMPARE(evaluate("window.photoGiven").toString(), QString("photo.png 1234"));
    // The file choice is remembered last. It stores the file's name and its full path.
    QCOMPARE(recordsOf(1).back().choice,
             (FieldChoice{FieldChoice::Kind::File, "photo.png", m_photo.toStdString()}));

    open(m_site1.url("/submit.html"));
    QString hint = fillWithF4();
    // Ten records now, and the hint names the file given and the field's label.
    QVERIFY2(hint.startsWith("Filled 10 of 10 remembered fields; gave photo.png to Author photo"),
             qPrintable(hint));
    QCOMPARE(evaluate("window.photoGiven").toString(), QString("photo.png 1234"));

    // A file gone is named, and its field left for the user.
    QVERIFY(QFile::rename(m_photo, m_photo + ".away"));
    open(m_site1.url("/submit.html"));
    hint = fillWithF4();
    QVERIFY2(hint.startsWith("Filled 9 of 10 remembered fields"), qPrintable(hint));
    QVERIFY2(hint.contains(QDir::toNativeSeparators(m_photo) + "\" for Author photo is gone"),
             qPrintable(hint));
    QCOMPARE(evaluate("photo.files.length").toInt(), 0);
    QVERIFY(QFile::rename(m_photo + ".away", m_photo));
}

void FormKindsTest::aFormTaughtOnOneWebsiteFillsItOnAnother()
{
    selectWebsite(2);
    open(m_site2.url("/login.html"));
    // Website 2 has no records of its own, so F4 borrows site1's ("as on site1"). Login values
    // still come from website 2's own keys.
    QCOMPARE(fillWithF4(), QString("Filled 2 of 2 as on site1"));
    QCOMPARE(evaluate("log.value").toString(), QString("ann.on.two"));
    QCOMPARE(evaluate("pwd.value").toString(), QString("secret 2"));

    open(m_site2.url("/submit.html"));
    QString hint = fillWithF4();
    QVERIFY2(hint.startsWith("Filled 10 of 10 as on site1"), qPrintable(hint));
    QCOMPARE(evaluate("category.value").toString(), QString("7"));
    QCOMPARE(evaluate("title.value").toString(), QString("My Title"));
    QCOMPARE(evaluate("window.photoGiven").toString(), QString("photo.png 1234"));
    QTRY_COMPARE(evaluate("window.bioValue").toString(), QString("Ann writes about health."));

    // What the user corrects here is remembered for this website alone.
    size_t taughtOnSite1 = recordsOf(1).size();
    // A correction typed on site2 adds one record to website 2 alone.
    rememberBy([&] { typeInto("category.focus()", Qt::Key_B); });
    QCOMPARE(recordsOf(2).size(), size_t(1));
    QCOMPARE(recordsOf(1).size(), taughtOnSite1);
    open(m_site2.url("/submit.html"));
    hint = fillWithF4();
    QVERIFY2(hint.startsWith("Filled 10 of 10 as on site1"), qPrintable(hint));
    // Still "as on site1", but website 2's own category record wins: value 12 on site2, while
    // site1 keeps 7.
    QCOMPARE(evaluate("category.value").toString(), QString("12"));
    selectWebsite(1);
    open(m_site1.url("/submit.html"));
    fillWithF4();
    QCOMPARE(evaluate("category.value").toString(), QString("7"));
}

void FormKindsTest::aTwoStepFormFillsTheStepShown()
{
    selectWebsite(1);
    open(m_site1.url("/twostep.html"));
    // The headline is taught on the first step. next.click then shows the second step, where text
    // and topic are taught.
    pasteInto("headline.focus()", Qt::Key_F1);
    evaluate("next.click()");
    pasteInto("text.focus()", Qt::Key_8);
    rememberBy([&] { typeInto("topic.focus()", Qt::Key_S); });

    open(m_site1.url("/twostep.html"));
    // Only fields on the step shown are filled. The others are listed by label as not found, first
    // the second step's fields and then the headline once it is hidden.
    QCOMPARE(fillWithF4(), QString("Filled 1 of 3 remembered fields; not found: Text, Topic"));
    QCOMPARE(evaluate("headline.value").toString(), QString("My Title"));
    evaluate("next.click()");
    QCOMPARE(fillWithF4(), QString("Filled 2 of 3 remembered fields; not found: Headline"));
    QCOMPARE(evaluate("text.value").toString(), QString("A short summary"));
    QCOMPARE(evaluate("topic.value").toString(), QString("Sport"));
}

void FormKindsTest::choicesAndFilesSurviveRemovalUndoExportImportAndRestart()
{
    std::vector<FieldRecord> taught = sorted(recordsOf(1));
    // Fifteen records: eleven from the choices slot, the photo, and three from the two-step form.
    QCOMPARE(taught.size(), size_t(15));
    // The website editor lists the choices and the file with the fields, and forgets one.
    QStringList values;
    // BtnUpdateURLClick opens the website editor as a modal dialog. This timer runs inside it: it
    // reads column 2 of each row, deletes the "Checked" row and confirms. The values are checked
    // after the editor returns.
    QTimer::singleShot(300, [&] {
        QWidget *editor = QApplication::activeModalWidget();
        QVERIFY(editor);
        auto *list = editor->findChild<QTreeWidget *>("LvRememberedFields");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            values << list->topLevelItem(i)->text(2);
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(static_cast<int>(values.indexOf("Checked"))));
        QTest::keyClick(list, Qt::Key_Delete);
        editor->findChild<QPushButton *>("BtnConfirm")->click();
    });
    m_window->workspace().websites().selection()->selectOnly(1);
    m_window->listCommands().BtnUpdateURLClick();
    for (const char *value :
         {"List: Short clause 2 (Ctrl+2)", "Radio: Guest author", "Checked", "File: photo.png"})
        QVERIFY2(values.contains(value), qPrintable(values.join(", ")));
    // Deleting a row in the editor forgets that record, so 15 becomes 14.
    QCOMPARE(recordsOf(1).size(), size_t(14));
    taught = sorted(recordsOf(1));
    // Removing the earlier website moves site1 to position 0, and its choices with it.
    m_window->workspace().websites().selection()->selectOnly(0);
    // Removing the "earlier" website at index 0 moves site1's records to section 0. Undo puts them
    // back in section 1 and leaves section 0 empty.
    m_window->listCommands().BtnDeleteURLClick();
    QCOMPARE(sorted(recordsOf(0)), taught);
    m_window->listCommands().undoWebsiteRemoval();
    QCOMPARE(sorted(recordsOf(1)), taught);
    QCOMPARE(recordsOf(0).size(), size_t(0));

    QTemporaryDir exportDir;
    DataExchange &exchange = m_window->dataExchange();
    // The dialogs are replaced: folder opening does nothing, every question is answered yes, and
    // the picker returns the temporary folder.
    exchange.setFolderOpener([](const QString &) {});
    exchange.setQuestion([](const QString &) { return true; });
    exchange.setFolderPicker([&](const QString &, const QString &) { return exportDir.path(); });
    exchange.exportData();
    QTRY_VERIFY(!exchange.isBusy());
    // All of site1's records are forgotten, so the import alone must bring them back.
    FormFieldStore(m_window->workspace().settings()).forget(1, taught);
    QCOMPARE(recordsOf(1).size(), size_t(0));
    // Import reads a path inside the export folder.
    exchange.setFolderPicker([&](const QString &, const QString &) {
        return exportDir.path() + "/vadazud udizovuda export file";
    });
    exchange.importData();
    QTRY_VERIFY(!exchange.isBusy());
    QCOMPARE(sorted(recordsOf(1)), taught);

    // Closed as the program closes, opened as it starts, closed again: the file holds them.
    m_window->close();
    m_window.reset();
    // The window is reopened over the same folder, and finally the file is read directly with no
    // window, so the records must be in the file itself.
    openWindow();
    QCOMPARE(sorted(recordsOf(1)), taught);
    m_window->close();
    m_window.reset();
    SettingsFile settings(m_folder + "defualt.ini");
    QCOMPARE(sorted(FormFieldStore(settings).records(1)), taught);
}

int main(int argc, char *argv[])
{
    // setUpWebEngine is called before the QApplication is made.
    setUpWebEngine();
    QApplication application(argc, argv);
    FormKindsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FormKindsTest.moc"
