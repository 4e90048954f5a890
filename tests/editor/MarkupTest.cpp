/*
 * Data-driven Qt tests for the markup helpers. Each _data slot fills a table of named rows, and
 * its partner slot reads one row at a time with QFETCH and compares the helper's result with
 * QCOMPARE. The helpers covered turn a color into hex text, strip generator META tags and empty
 * wrappers from a list of lines, split text into lines and join them back, extract a document's
 * body, and reduce markup to plain text. The constants below build the lines of a three-line
 * wrapper document. QTEST_APPLESS_MAIN runs the tests without an application object.
 */
#include "Markup.h"

#include <QColor>
#include <QTest>

using namespace quorvel;

class MarkupTest : public QObject {
    Q_OBJECT

private slots:
    void colorToHtmlHex_data();
    void colorToHtmlHex();
    void cleanGeneratorMarkup_data();
    void cleanGeneratorMarkup();
    void splitAndJoinLines_data();
    void splitAndJoinLines();
    void bodyMarkup_data();
    void bodyMarkup();
    void plainTextOfMarkup();
};

namespace {

// This is the exact generator tag that CleanGeneratorMarkup removes wherever it occurs. The row
// for lower-case text shows that the match is case-sensitive.
const QString kGenerator =
    QStringLiteral("<META content=\"MSHTML 6.00.2900.5921\" name=GENERATOR>");
const QString kHead = QStringLiteral("<HTML><HEAD>");
// This is the second wrapper line: the generator tag followed by the head close. Once the tag is
// removed, only "</HEAD>" is left, as the content row expects.
const QString kGeneratorHead = kGenerator + QStringLiteral("</HEAD>");
const QString kEmptyBody = QStringLiteral("<BODY></BODY></HTML>");

} // namespace

void MarkupTest::colorToHtmlHex_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("withHash");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pure red") << QColor(255, 0, 0) << true << "#FF0000";
    QTest::newRow("pure green") << QColor(0, 255, 0) << true << "#00FF00";
    QTest::newRow("pure blue") << QColor(0, 0, 255) << true << "#0000FF";
    QTest::newRow("black") << QColor(0, 0, 0) << true << "#000000";
    QTest::newRow("white without hash") << QColor(255, 255, 255) << false << "FFFFFF";
    // Each channel below 16 gets a leading zero, and letters come out upper case, so 0x0A, 0x0B
    // and 0x0C give "0A0B0C".
    QTest::newRow("single digits padded, upper case")
        << QColor(0x0A, 0x0B, 0xC) << true << "#0A0B0C";
    QTest::newRow("mixed, red first") << QColor(0x12, 0xAB, 0xEF) << false << "12ABEF";
}

void MarkupTest::colorToHtmlHex()
{
    QFETCH(QColor, color);
    QFETCH(bool, withHash);
    QFETCH(QString, expected);
    QCOMPARE(ColorToHtmlHex(color, withHash), expected);
}

void MarkupTest::cleanGeneratorMarkup_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // After the tag is removed, the three lines kHead, "</HEAD>" and kEmptyBody form the empty
    // wrapper, so the whole list is cleared.
    QTest::newRow("classic empty document becomes empty")
        << QStringList{kHead, kGeneratorHead, kEmptyBody} << QStringList{};
    QTest::newRow("this engine's empty document becomes empty")
        << QStringList{"<html><head></head><body></body></html>"} << QStringList{};
    QTest::newRow("content keeps the wrapper lines, generator removed")
        << QStringList{kHead, kGeneratorHead, "<BODY>", "<P>Hello</P></BODY></HTML>"}
        << QStringList{kHead, "</HEAD>", "<BODY>", "<P>Hello</P></BODY></HTML>"};
    // Every occurrence is removed, even two in one line. A line that held only the tag stays in
    // the list as an empty string rather than being dropped.
    QTest::newRow("every generator tag removed, in the middle of lines too")
        << QStringList{"a" + kGenerator + "b" + kGenerator, kGenerator} << QStringList{"ab", ""};
    // When a line sits between head and body, only the wrapper lines go and the title line
    // survives alone.
    QTest::newRow("lines between the empty wrapper stay")
        << QStringList{kHead, kGeneratorHead, "<TITLE>t</TITLE>", kEmptyBody}
        << QStringList{"<TITLE>t</TITLE>"};
    QTest::newRow("wrapper compared case-sensitively")
        << QStringList{"<html><head>", kGeneratorHead, kEmptyBody}
        << QStringList{"<html><head>", "</HEAD>", kEmptyBody};
    QTest::newRow("generator tag in other case stays")
        << QStringList{"<meta content=\"MSHTML 6.00.2900.5921\" name=GENERATOR>"}
        << QStringList{"<meta content=\"MSHTML 6.00.2900.5921\" name=GENERATOR>"};
    // Two lines with no generator line between them do not match the three-line wrapper, so they
    // are left untouched.
    QTest::newRow("two lines are not the wrapper")
        << QStringList{kHead, kEmptyBody} << QStringList{kHead, kEmptyBody};
    QTest::newRow("this engine's wrapper around content stays")
        << QStringList{"<html><head></head><body><p>x</p></body></html>"}
        << QStringList{"<html><head></head><body><p>x</p></body></html>"};
    QTest::newRow("blank lines in between stay")
        << QStringList{"a", "", "b"} << QStringList{"a", "", "b"};
    QTest::newRow("no lines") << QStringList{} << QStringList{};
}

void MarkupTest::cleanGeneratorMarkup()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    // CleanGeneratorMarkup edits the list in place, so the fetched copy is compared after the
    // call.
    CleanGeneratorMarkup(lines);
    QCOMPARE(lines, expected);
}

void MarkupTest::splitAndJoinLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("joined");

    QTest::newRow("empty") << "" << QStringList{} << "";
    QTest::newRow("one line") << "abc" << QStringList{"abc"} << "abc";
    // CR LF, LF and a lone CR each count as one break. Joining always uses LF, so a round trip
    // normalizes the breaks.
    QTest::newRow("CR LF, LF and CR")
        << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"} << "a\nb\nc\nd";
    // A trailing break adds no empty last line, so "a\r\n" splits into one line and joins back
    // without the break.
    QTest::newRow("final break adds no line") << "a\r\n" << QStringList{"a"} << "a";
    // Of the two final LFs only the last is dropped, so "b\n\n" gives "b" and "". Joining then
    // restores a single trailing LF.
    QTest::newRow("blank lines stay") << "a\r\n\r\nb\n\n"
                                      << QStringList{"a", "", "b", ""} << "a\n\nb\n";
}

void MarkupTest::splitAndJoinLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, joined);
    // Each row checks both directions: splitting the text, then joining the expected lines.
    QCOMPARE(splitTextLines(text), lines);
    QCOMPARE(joinTextLines(lines), joined);
}

void MarkupTest::bodyMarkup_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("body");
    QTest::newRow("document") << "<html><head><title>t</title></head><body><p>a</p></body></html>"
                              << "<p>a</p>";
    // The body tag may carry attributes and be upper case. Everything between its ">" and the
    // closing body tag is returned, line breaks included.
    QTest::newRow("body with attributes, upper case")
        << "<HTML><BODY class=\"x\">\r\n<B>a</B>\r\n</BODY></HTML>"
        << "\r\n<B>a</B>\r\n";
    // Content typed after the closing html tag is appended to the body content.
    QTest::newRow("typed after the closing tags") << "<html><body><p>a</p></body></html><p>b</p>"
                                                  << "<p>a</p><p>b</p>";
    QTest::newRow("fragment") << "<p>a &nbsp;b</p>"
                              << "<p>a &nbsp;b</p>";
    // With a head but no body tag, the head is dropped and what follows it, up to the closing html
    // tag, is returned.
    QTest::newRow("head without body") << "<html><head><style>p{}</style></head><p>a</p></html>"
                                       << "<p>a</p>";
    QTest::newRow("empty document") << "<html><head></head><body></body></html>"
                                    << "";
    // The tag name must end after "body". "<bodyguard>" is not a body tag, so the fragment comes
    // back whole.
    QTest::newRow("a word that starts like the tag") << "<bodyguard>x</bodyguard>"
                                                     << "<bodyguard>x</bodyguard>";
}

void MarkupTest::bodyMarkup()
{
    QFETCH(QString, html);
    QFETCH(QString, body);
    QCOMPARE(quorvel::bodyMarkup(html), body);
}

void MarkupTest::plainTextOfMarkup()
{
    // The entity &nbsp; becomes a plain space, and paragraph ends and <br> become line breaks.
    // Other tags vanish, and no break follows the last paragraph.
    QCOMPARE(quorvel::plainTextOfMarkup("<p>one&nbsp;<b>two</b></p><p>three<br>four</p>"),
             QString("one two\nthree\nfour"));
}

QTEST_APPLESS_MAIN(MarkupTest)
#include "MarkupTest.moc"
