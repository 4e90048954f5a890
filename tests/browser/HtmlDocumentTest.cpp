#include "HtmlDocument.h"
#include "BrowserTestSupport.h"
#include "TWebbrowser.h"

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

// The document operations on real pages. Selections are made by scripts in
// the page's own world, as a user's mouse would leave them.
class HtmlDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void insertHtmlAtCaret_data();
    void insertHtmlAtCaret();
    void consecutiveInsertsFollowEachOther();
    void insertHtmlWithoutPageIsReported();

    void wrapSelection_data();
    void wrapSelection();

    void loadAndGetDocumentHtmlRoundTrip();
    void loadKeepsDesignMode();
    void loadRefusedByTheEngineIsReported();
    void neverLoadedBrowser();
    void waitForScriptEndsWithoutAnAnswer();

private:
    QString paragraphHtml(const QString &id);
    std::unique_ptr<TWebbrowser> m_browser;
};

namespace {

// Script fragments that leave a selection in editor.html.
const char *const kCaretAfterHello =
    "var t = document.getElementById('first').firstChild; var r = document.createRange();"
    "r.setStart(t, 5); r.collapse(true); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";
const char *const kSelectBrave =
    "var t = document.getElementById('first').firstChild; var r = document.createRange();"
    "r.setStart(t, 6); r.setEnd(t, 11); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";
const char *const kSelectImage =
    "var r = document.createRange(); r.selectNode(document.getElementById('pic'));"
    "var s = getSelection(); s.removeAllRanges(); s.addRange(r);";
const char *const kSelectLessThanText =
    "var t = document.getElementById('second').firstChild; var r = document.createRange();"
    "r.setStart(t, 5); r.setEnd(t, 8); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";
const char *const kNoSelection = "getSelection().removeAllRanges();";

} // namespace

void HtmlDocumentTest::initTestCase()
{
    m_browser = std::make_unique<TWebbrowser>();
    m_browser->resize(640, 480);
    m_browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
}

void HtmlDocumentTest::init()
{
    QVERIFY(loadAndWait(m_browser.get(), fixtureUrl(QStringLiteral("editor.html"))));
}

void HtmlDocumentTest::cleanupTestCase()
{
    m_browser.reset();
}

QString HtmlDocumentTest::paragraphHtml(const QString &id)
{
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
    QTest::newRow("no selection goes to the start of the body")
        << true << kNoSelection << "<span>S</span>"
        << "document.body.firstChild.outerHTML"
        << "<span>S</span>";
    QTest::newRow("document not in design mode")
        << false << kSelectBrave << "<u>u</u>" << first << "Hello <u>u</u> world";
}

void HtmlDocumentTest::insertHtmlAtCaret()
{
    QFETCH(bool, designMode);
    QFETCH(QString, selection);
    QFETCH(QString, fragment);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    if (designMode)
        runInPage(m_browser.get(), QStringLiteral("document.designMode = 'on'"));
    runInPage(m_browser.get(), selection);
    InsertHtmlAtCaret(m_browser.get(), fragment);
    QCOMPARE(runInPage(m_browser.get(), probe).toString(), expected);
}

void HtmlDocumentTest::consecutiveInsertsFollowEachOther()
{
    runInPage(m_browser.get(), QStringLiteral("document.designMode = 'on'"));
    runInPage(m_browser.get(), kCaretAfterHello);
    InsertHtmlAtCaret(m_browser.get(), QStringLiteral("<b>X</b>"));
    InsertHtmlAtCaret(m_browser.get(), QStringLiteral("<i>Y</i>"));
    QCOMPARE(paragraphHtml(QStringLiteral("first")),
             QStringLiteral("Hello<b>X</b><i>Y</i> brave world"));
}

void HtmlDocumentTest::insertHtmlWithoutPageIsReported()
{
    QVERIFY_THROWS_EXCEPTION(HtmlDocumentError,
                             InsertHtmlAtCaret(static_cast<QWebEnginePage *>(nullptr), "x"));
    QVERIFY_THROWS_EXCEPTION(HtmlDocumentError,
                             WrapSelection(static_cast<QWebEnginePage *>(nullptr), "[%s]"));
    QVERIFY_THROWS_EXCEPTION(HtmlDocumentError,
                             LoadDocumentHtml(static_cast<QWebEnginePage *>(nullptr), "x"));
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
    WrapSelection(m_browser.get(), pattern);
    QCOMPARE(paragraphHtml(paragraph), expected);
}

void HtmlDocumentTest::loadAndGetDocumentHtmlRoundTrip()
{
    const QUrl before = m_browser->url();
    const QString text = QStringLiteral("<html><head><title>Article</title></head>\r"
                                        "<body><p id=\"a\">one &amp; two</p>\n<p>drei</p>"
                                        "\r\n<p>quatre é</p></body></html>");
    LoadDocumentHtml(m_browser.get(), text);

    QCOMPARE(m_browser->url(), before); // shown in place: no navigation
    QCOMPARE(m_browser->title(), QStringLiteral("Article"));
    const QString html = GetDocumentHtml(m_browser.get());
    QVERIFY2(html.startsWith(QStringLiteral("<html><head><title>Article</title></head>")),
             qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<p id=\"a\">one &amp; two</p>\n<p>drei</p>\n"
                                          "<p>quatre é</p>")),
             qPrintable(html));
    QVERIFY(html.endsWith(QStringLiteral("</html>")));

    // What was read back loads again to the same document.
    LoadDocumentHtml(m_browser.get(), html);
    QCOMPARE(GetDocumentHtml(m_browser.get()), html);
}

void HtmlDocumentTest::loadKeepsDesignMode()
{
    runInPage(m_browser.get(), QStringLiteral("document.designMode = 'on'"));
    LoadDocumentHtml(m_browser.get(), QStringLiteral("<p>editable</p>"));
    QCOMPARE(runInPage(m_browser.get(), QStringLiteral("document.designMode")).toString(),
             QStringLiteral("on"));

    runInPage(m_browser.get(), QStringLiteral("document.designMode = 'off'"));
    LoadDocumentHtml(m_browser.get(), QStringLiteral("<p>read only</p>"));
    QCOMPARE(runInPage(m_browser.get(), QStringLiteral("document.designMode")).toString(),
             QStringLiteral("off"));
}

void HtmlDocumentTest::loadRefusedByTheEngineIsReported()
{
    // The engine takes a document shown in place only up to about 2 MB.
    const QString huge =
        QStringLiteral("<p>") + QString(3 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("</p>");
    QVERIFY_THROWS_EXCEPTION(HtmlDocumentError, LoadDocumentHtml(m_browser.get(), huge));
}

void HtmlDocumentTest::neverLoadedBrowser()
{
    TWebbrowser fresh;
    fresh.resize(200, 200);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCOMPARE(GetDocumentHtml(&fresh), QString());
    QCOMPARE(GetDocumentHtml(static_cast<QWebEngineView *>(nullptr)), QString());
    WrapSelection(&fresh, QStringLiteral("[%s]")); // nothing selected: nothing happens
    QVERIFY_THROWS_EXCEPTION(HtmlDocumentError, InsertHtmlAtCaret(&fresh, QStringLiteral("x")));

    // Loading into a browser that never showed a page gives it a document.
    LoadDocumentHtml(&fresh, QStringLiteral("<p>first words</p>"));
    QVERIFY(GetDocumentHtml(&fresh).contains(QStringLiteral("<p>first words</p>")));
}

void HtmlDocumentTest::waitForScriptEndsWithoutAnAnswer()
{
    const QString busy = QStringLiteral(
        "(function () { var t = Date.now(); while (Date.now() - t < 1500) {} return 1; })()");

    // The time bound ends the wait for a page that is too busy to answer.
    QVERIFY(!runJavaScriptAndWait(m_browser->page(), busy, std::chrono::milliseconds(100)));

    // A browser destroyed during the wait (its tab closed) ends it too.
    auto doomed = new TWebbrowser;
    doomed->show();
    QVERIFY(loadAndWait(doomed, fixtureUrl(QStringLiteral("editor.html"))));
    QTimer::singleShot(100, doomed, [doomed] { delete doomed; });
    QVERIFY(!runJavaScriptAndWait(doomed->page(), busy, std::chrono::seconds(30)));

    // Afterwards the first page answers again.
    QTRY_COMPARE(runInPage(m_browser.get(), QStringLiteral("1 + 1")).toInt(), 2);
}

QUORVEL_BROWSER_TEST_MAIN(HtmlDocumentTest)
#include "HtmlDocumentTest.moc"
