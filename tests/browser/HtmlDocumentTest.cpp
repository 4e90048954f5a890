/*
 * Runs the HTML document operations against a real page in one shared TWebbrowser under QtTest.
 * initTestCase creates and shows the browser once, and init reloads editor.html before every test
 * so each starts from the same three paragraphs. Selections are set by scripts in the page's own
 * world. Edits and loads go through insertHtmlAtCaretLater, wrapSelectionLater, DocumentLoader and
 * DocumentMirror, and results are read back by scripts or signal spies. Because those operations
 * return before the page acts, checks either poll with QTRY macros or call settle to drain the
 * page's script queue first.
 */
#include "HtmlDocument.h"
#include "BrowserTestSupport.h"
#include "DocumentLoader.h"
#include "DocumentMirror.h"
#include "TWebbrowser.h"

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

// The document operations on real pages. Selections are made by scripts in
// the page's own world, as a user's mouse would leave them. The operations do
// not wait for the page, so the checks wait for their effect.
class HtmlDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void insertHtmlAtCaret_data();
    void insertHtmlAtCaret();
    void consecutiveInsertsFollowEachOther();
    void editsWithoutPageOrDocumentDoNothing();

    void wrapSelection_data();
    void wrapSelection();

    void loadShowsTheDocumentInPlace();
    void loadKeepsDesignMode();
    void loadRefusedByTheEngineIsReported();
    void loadIntoNeverLoadedBrowser();
    void newestLoadWinsOverLoadsAskedForMeanwhile();
    void mirrorRefreshEndsWithoutAnAnswer();

private:
    QString paragraphHtml(const QString &id);
    void settle();
    bool showAndWait(DocumentLoader &loader, const QString &text);
    // Shared by every test; init reloads its page before each one.
    std::unique_ptr<TWebbrowser> m_browser;
};

namespace {

// Script fragments that leave a selection in editor.html.
const char *const kCaretAfterHello =
    "var t = document.getElementById('first').firstChild; var r = document.createRange();"
    "r.setStart(t, 5); r.collapse(true); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";
// The first paragraph's text is 'Hello brave world'. Offset 5, where the caret fragment above
// collapses, lies right after 'Hello', and offsets 6 to 11 here cover 'brave'.
const char *const kSelectBrave =
    "var t = document.getElementById('first').firstChild; var r = document.createRange();"
    "r.setStart(t, 6); r.setEnd(t, 11); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";
// Selects the image element itself as a node, so replacing the selection removes the whole element
// from the third paragraph.
const char *const kSelectImage =
    "var r = document.createRange(); r.selectNode(document.getElementById('pic'));"
    "var s = getSelection(); s.removeAllRanges(); s.addRange(r);";
// Offsets 5 to 8 of the second paragraph's text cover the three characters 'a<b', which the wrap
// test expects to come back escaped.
const char *const kSelectLessThanText =
    "var t = document.getElementById('second').firstChild; var r = document.createRange();"
    "r.setStart(t, 5); r.setEnd(t, 8); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";
// Leaves the page with neither a selection nor a caret.
const char *const kNoSelection = "getSelection().removeAllRanges();";

} // namespace

void HtmlDocumentTest::initTestCase()
{
    m_browser = std::make_unique<TWebbrowser>();
    m_browser->resize(640, 480);
    m_browser->show();
    // A failed QVERIFY in initTestCase stops the whole test case, so no test runs against a window
    // that never appeared.
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
}

void HtmlDocumentTest::init()
{
    // Reloading discards the edits, design mode and selection left by the previous test.
    QVERIFY(loadAndWait(m_browser.get(), fixtureUrl(QStringLiteral("editor.html"))));
}

void HtmlDocumentTest::cleanupTestCase()
{
    // Destroyed here, before qExec returns and main destroys the application object.
    m_browser.reset();
}

QString HtmlDocumentTest::paragraphHtml(const QString &id)
{
    // A timed-out script yields runInPage's '<no answer>' text, so a comparison fails visibly
    // instead of matching an empty paragraph.
    return runInPage(m_browser.get(),
                     QStringLiteral("document.getElementById('%1').innerHTML").arg(id))
        .toString();
}

void HtmlDocumentTest::insertHtmlAtCaret_data()
{
    QTest::addColumn<bool>("designMode");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("probe"); // a script reading back the changed part
    QTest::addColumn<QString>("expected");

    const QString first = QStringLiteral("document.getElementById('first').innerHTML");
    QTest::newRow("caret inserts")
        << true << kCaretAfterHello << "<b>X</b>" << first << "Hello<b>X</b> brave world";
    QTest::newRow("selected word replaced")
        << true << kSelectBrave << "<i>bold</i>" << first << "Hello <i>bold</i> world";
    QTest::newRow("selected image replaced") << true << kSelectImage << "<span id=\"new\">N</span>"
                                             << "document.getElementById('third').innerHTML"
                                             << "Picture: <span id=\"new\">N</span> end";
    // With no selection at all, the fragment is expected to become the body's first child.
    QTest::newRow("no selection goes to the start of the body")
        << true << kNoSelection << "<span>S</span>"
        << "document.body.firstChild.outerHTML"
        << "<span>S</span>";
    // The selected word is still replaced with design mode off, so the insertion does not depend
    // on the page being editable.
    QTest::newRow("document not in design mode")
        << false << kSelectBrave << "<u>u</u>" << first << "Hello <u>u</u> world";
}

// Lets every script sent so far run, and the scripts their answers send: the page runs
// scripts in the order they come, and an operation sends its second script when its first
// answers.
void HtmlDocumentTest::settle()
{
    // Two no-op round trips cover an operation whose second script is sent only when its first one
    // answers. The second no-op queues behind that second script.
    runInPage(m_browser.get(), QStringLiteral("0"));
    runInPage(m_browser.get(), QStringLiteral("0"));
}

bool HtmlDocumentTest::showAndWait(DocumentLoader &loader, const QString &text)
{
    QSignalSpy loaded(&loader, &DocumentLoader::loaded);
    loader.load(text);
    // The signal can already have fired inside load(). wait() would then see no new emission and
    // run its full 20 s, so a count of one already counts as success.
    return loaded.count() == 1 || loaded.wait(20000);
}

void HtmlDocumentTest::insertHtmlAtCaret()
{
    QFETCH(bool, designMode);
    QFETCH(QString, selection);
    QFETCH(QString, fragment);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    // Design mode is switched on before the selection script, so the selection is made in an
    // editable document.
    if (designMode)
        runInPage(m_browser.get(), QStringLiteral("document.designMode = 'on'"));
    runInPage(m_browser.get(), selection);
    insertHtmlAtCaretLater(m_browser->page(), fragment);
    // QTRY_COMPARE keeps the event loop running while it polls, which lets the deferred insertion
    // reach the page.
    QTRY_COMPARE(runInPage(m_browser.get(), probe).toString(), expected);
}

void HtmlDocumentTest::consecutiveInsertsFollowEachOther()
{
    runInPage(m_browser.get(), QStringLiteral("document.designMode = 'on'"));
    runInPage(m_browser.get(), kCaretAfterHello);
    // Both inserts are queued before either runs. The expected HTML puts the second after the
    // first, so each insert must leave the caret after its fragment.
    insertHtmlAtCaretLater(m_browser->page(), QStringLiteral("<b>X</b>"));
    insertHtmlAtCaretLater(m_browser->page(), QStringLiteral("<i>Y</i>"));
    QTRY_COMPARE(paragraphHtml(QStringLiteral("first")),
                 QStringLiteral("Hello<b>X</b><i>Y</i> brave world"));
}

void HtmlDocumentTest::editsWithoutPageOrDocumentDoNothing()
{
    // A null page must be accepted; the test only needs these calls to return.
    insertHtmlAtCaretLater(nullptr, QStringLiteral("x"));
    wrapSelectionLater(nullptr, QStringLiteral("[%s]"));

    TWebbrowser fresh;
    fresh.resize(200, 200);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    // The fresh browser has never loaded anything. After 200 ms its URL is still empty and its
    // document HTML is empty, so neither call made it load a page.
    insertHtmlAtCaretLater(fresh.page(), QStringLiteral("<p>x</p>"));
    wrapSelectionLater(fresh.page(), QStringLiteral("[%s]"));
    QTest::qWait(200);
    QVERIFY(fresh.url().isEmpty());
    QCOMPARE(test::documentHtml(&fresh), QString());
}

void HtmlDocumentTest::wrapSelection_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("expected");

    QTest::newRow("word in brackets") << kSelectBrave << "[%s]"
                                      << "first"
                                      << "Hello [brave] world";
    QTest::newRow("word in bold") << kSelectBrave << "<b>%s</b>"
                                  << "first"
                                  << "Hello <b>brave</b> world";
    // A collapsed caret, and in the next row no selection at all, leave the paragraph unchanged
    // because there is no text to wrap.
    QTest::newRow("caret changes nothing") << kCaretAfterHello << "[%s]"
                                           << "first"
                                           << "Hello brave world";
    QTest::newRow("no selection changes nothing") << kNoSelection << "[%s]"
                                                  << "first"
                                                  << "Hello brave world";
    // The selected text reads "a<b"; it must stay text, not become a tag.
    QTest::newRow("markup characters stay text") << kSelectLessThanText << "<i>%s</i>"
                                                 << "second"
                                                 << "Less <i>a&lt;b</i> more";
}

void HtmlDocumentTest::wrapSelection()
{
    QFETCH(QString, selection);
    QFETCH(QString, pattern);
    QFETCH(QString, paragraph);
    QFETCH(QString, expected);

    runInPage(m_browser.get(), QStringLiteral("document.designMode = 'on'"));
    runInPage(m_browser.get(), selection);
    wrapSelectionLater(m_browser->page(), pattern);
    // This test compares once instead of polling. A polling check would pass at once for the
    // 'changes nothing' rows even if a change came later, so the queue is drained first.
    settle();
    QCOMPARE(paragraphHtml(paragraph), expected);
}

void HtmlDocumentTest::loadShowsTheDocumentInPlace()
{
    DocumentLoader loader(m_browser->page());
    const QUrl before = m_browser->url();
    // The line ends are a lone CR, a lone LF and a CRLF, and the read-back expects LF for the two
    // that are checked.
    const QString text = QStringLiteral("<html><head><title>Article</title></head>\r"
                                        "<body><p id=\"a\">one &amp; two</p>\n<p>drei</p>"
                                        "\r\n<p>quatre é</p></body></html>");
    QVERIFY(showAndWait(loader, text));

    QCOMPARE(m_browser->url(), before); // shown in place: no navigation
    QCOMPARE(m_browser->title(), QStringLiteral("Article"));
    const QString html = test::documentHtml(m_browser.get());
    QVERIFY2(html.startsWith(QStringLiteral("<html><head><title>Article</title></head>")),
             qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<p id=\"a\">one &amp; two</p>\n<p>drei</p>\n"
                                          "<p>quatre é</p>")),
             qPrintable(html));
    QVERIFY(html.endsWith(QStringLiteral("</html>")));

    // What was read back loads again to the same document.
    QVERIFY(showAndWait(loader, html));
    // Reading back, loading again and reading back must give identical text, so this document
    // survives a full round trip.
    QCOMPARE(test::documentHtml(m_browser.get()), html);
}

void HtmlDocumentTest::loadKeepsDesignMode()
{
    DocumentLoader loader(m_browser->page());
    runInPage(m_browser.get(), QStringLiteral("document.designMode = 'on'"));
    // Design mode is set before each load and checked after it, in both states, so the loader must
    // keep what the page had rather than force one value.
    QVERIFY(showAndWait(loader, QStringLiteral("<p>editable</p>")));
    QCOMPARE(runInPage(m_browser.get(), QStringLiteral("document.designMode")).toString(),
             QStringLiteral("on"));

    runInPage(m_browser.get(), QStringLiteral("document.designMode = 'off'"));
    QVERIFY(showAndWait(loader, QStringLiteral("<p>read only</p>")));
    QCOMPARE(runInPage(m_browser.get(), QStringLiteral("document.designMode")).toString(),
             QStringLiteral("off"));
}

void HtmlDocumentTest::loadRefusedByTheEngineIsReported()
{
    DocumentLoader loader(m_browser->page());
    QSignalSpy loaded(&loader, &DocumentLoader::loaded);
    QSignalSpy failed(&loader, &DocumentLoader::failed);
    // The engine takes a document shown in place only up to about 2 MB.
    const QString huge =
        QStringLiteral("<p>") + QString(3 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("</p>");
    // The loader accepts the request. The refusal arrives later through the failed signal, with a
    // message naming the 2 MB limit.
    loader.load(huge);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    QVERIFY(failed.first().at(0).toString().contains(QStringLiteral("2 MB")));
    QCOMPARE(loaded.count(), 0);
    // After a failure the loader is idle again, so the next load is not held back.
    QVERIFY(!loader.isBusy());
    // The page keeps its document, and the next load goes through.
    QCOMPARE(paragraphHtml(QStringLiteral("first")), QStringLiteral("Hello brave world"));
    QVERIFY(showAndWait(loader, QStringLiteral("<p id=\"after\">after</p>")));
    QCOMPARE(paragraphHtml(QStringLiteral("after")), QStringLiteral("after"));
    QCOMPARE(failed.count(), 1);
}

void HtmlDocumentTest::loadIntoNeverLoadedBrowser()
{
    TWebbrowser fresh;
    fresh.resize(200, 200);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    DocumentLoader loader(fresh.page());
    QSignalSpy loaded(&loader, &DocumentLoader::loaded);
    loader.load(QStringLiteral("<p>first words</p>"));
    QVERIFY(loaded.wait(20000));
    // A loader on a page that has never navigated shows its text at about:blank.
    QCOMPARE(fresh.url(), QUrl(QStringLiteral("about:blank")));
    QVERIFY(test::documentHtml(&fresh).contains(QStringLiteral("<p>first words</p>")));
}

void HtmlDocumentTest::newestLoadWinsOverLoadsAskedForMeanwhile()
{
    DocumentLoader loader(m_browser->page());
    QSignalSpy loaded(&loader, &DocumentLoader::loaded);
    QSignalSpy failed(&loader, &DocumentLoader::failed);

    // The page is busy for a while; the loads are asked for meanwhile, one of them while the
    // page is loading a document of its own.
    m_browser->page()->runJavaScript(
        QStringLiteral("var t = Date.now(); while (Date.now() - t < 1000) {}"),
        QWebEngineScript::ApplicationWorld);
    // The busy script holds the page for one second, so all three loads and the navigation to
    // target.html are requested before the page can act on any of them. Only the third text may
    // end up shown, and it must still be shown after the navigation.
    loader.load(QStringLiteral("<p id=\"n\">one</p>"));
    loader.load(QStringLiteral("<p id=\"n\">two</p>"));
    m_browser->load(fixtureUrl(QStringLiteral("target.html")));
    loader.load(QStringLiteral("<p id=\"n\">three</p>"));
    // The loader stays busy while requests wait behind the busy page, until the newest one is
    // shown.
    QVERIFY(loader.isBusy());

    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
    QCOMPARE(paragraphHtml(QStringLiteral("n")), QStringLiteral("three"));
    QVERIFY(!loader.isBusy());
    // Nothing older comes after it.
    QTest::qWait(500);
    // Half a second later there is still one loaded signal and no failure: the requests for 'one'
    // and 'two' are neither shown late nor reported as failed.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(paragraphHtml(QStringLiteral("n")), QStringLiteral("three"));
    QCOMPARE(failed.count(), 0);
}

void HtmlDocumentTest::mirrorRefreshEndsWithoutAnAnswer()
{
    // Blocks the page for 1.5 s, longer than the 100 ms bound used below.
    const QString busy = QStringLiteral("var t = Date.now(); while (Date.now() - t < 1500) {}");

    TWebbrowser surface;
    surface.show();
    // Parented to surface, so the mirror is destroyed together with it when the test ends.
    auto *mirror = new DocumentMirror(surface.page(), &surface);
    mirror->show(QStringLiteral("<p>kept</p>"));
    // Polls until inStep() reports true before any refresh is tried.
    QTRY_VERIFY_WITH_TIMEOUT(mirror->inStep(), 20000);

    // The time bound ends the wait for a page that is too busy to answer; the copy stays.
    surface.page()->runJavaScript(busy, QWebEngineScript::ApplicationWorld);
    // refreshBlocking returns true even though the page cannot answer within 100 ms, and the copy
    // taken earlier is kept.
    QVERIFY(mirror->refreshBlocking(std::chrono::milliseconds(100)));
    QVERIFY(mirror->html().contains(QStringLiteral("<p>kept</p>")));

    // A page destroyed during the wait (its window closed) ends it too.
    auto doomed = new TWebbrowser;
    doomed->show();
    // This mirror lives on the stack and outlives its page, which the timer below deletes.
    DocumentMirror doomedMirror(doomed->page());
    doomedMirror.show(QStringLiteral("<p>going</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(doomedMirror.inStep(), 20000);
    doomed->page()->runJavaScript(busy, QWebEngineScript::ApplicationWorld);
    // The page is deleted 100 ms into a wait of up to 30 s, and the refresh must end then and
    // still return true. The timer uses doomed as its context object, so the lambda is dropped if
    // doomed is already gone.
    QTimer::singleShot(100, doomed, [doomed] { delete doomed; });
    QVERIFY(doomedMirror.refreshBlocking(std::chrono::seconds(30)));

    // Afterwards the first page answers again, with an edit made meanwhile.
    runInPage(&surface, QStringLiteral("document.body.innerHTML = '<p>edited</p>'"));
    // The surface page was busy for only 1.5 s, so this refresh gets an answer and replaces the
    // kept copy with the edit.
    QVERIFY(mirror->refreshBlocking(std::chrono::seconds(10)));
    QVERIFY(mirror->html().contains(QStringLiteral("<p>edited</p>")));
}

// Expands to main for this test class. The moc include below supplies the meta-object for the
// private slots.
QUORVEL_BROWSER_TEST_MAIN(HtmlDocumentTest)
#include "HtmlDocumentTest.moc"
