/*
 * Tests that pin down the exact text that composeLinkTag and composeImageTag produce, and the
 * rules of isWholeNumber. Each _data slot builds a table of rows, and its partner slot compares
 * the composed string with the expected one, so any change in spacing, order or trimming fails.
 * The image rows show width and height written only when their trimmed text passes the
 * whole-number rules that the last table lists.
 */
#include "TagComposition.h"

#include <QTest>

using namespace quorvel;

// The tags of the link and image dialogs, character for character.
class TagCompositionTest : public QObject {
    Q_OBJECT

private slots:
    void linkTag_data();
    void linkTag();
    void imageTag_data();
    void imageTag();
    void wholeNumber_data();
    void wholeNumber();
};

void TagCompositionTest::linkTag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("expected");

    // The link is written as href, a space, the target part, a space, the style part, then ">".
    // With every field empty, the href is still present and two blanks come before ">".
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << "<a href=\"\"  ></a>";
    QTest::newRow("text and address: two blanks before >")
        << "Home"
        << "http://example.org/"
        << ""
        << ""
        << "<a href=\"http://example.org/\"  >Home</a>";
    QTest::newRow("target") << "Home"
                            << "x.html"
                            << "_blank"
                            << ""
                            << "<a href=\"x.html\" target=\"_blank\" >Home</a>";
    // With a style but no target, the empty target part leaves two blanks between href and style.
    QTest::newRow("style") << "Home"
                           << "x.html"
                           << ""
                           << "color:red"
                           << "<a href=\"x.html\"  style=\"color:red\">Home</a>";
    QTest::newRow("target and style")
        << "Home"
        << "x.html"
        << "_top"
        << "color:red"
        << "<a href=\"x.html\" target=\"_top\" style=\"color:red\">Home</a>";
    // The style is written whenever it is non-empty, even if it holds only blanks. The text and
    // the address are never trimmed.
    QTest::newRow("style of blanks is written, untrimmed") << "a"
                                                           << "b"
                                                           << ""
                                                           << "  "
                                                           << "<a href=\"b\"  style=\"  \">a</a>";
    QTest::newRow("text and address untrimmed") << " a "
                                                << " b "
                                                << ""
                                                << ""
                                                << "<a href=\" b \"  > a </a>";
    // The link text is inserted as typed, with no escaping, so markup in it stays live inside the
    // anchor.
    QTest::newRow("markup in the text goes in as typed") << "<b>bold</b>"
                                                         << "u"
                                                         << ""
                                                         << ""
                                                         << "<a href=\"u\"  ><b>bold</b></a>";
}

void TagCompositionTest::linkTag()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(QString, target);
    QFETCH(QString, style);
    QFETCH(QString, expected);
    QCOMPARE(composeLinkTag(text, url, target, style), expected);
}

void TagCompositionTest::imageTag_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("expected");

    // The src attribute is always written, even when empty. The tag is upper-case IMG and always
    // ends with " />".
    QTest::newRow("empty source still has src") << ""
                                                << ""
                                                << ""
                                                << ""
                                                << "<IMG src=\"\" />";
    // The attribute order is src, alt, width, height, each preceded by one space.
    QTest::newRow("all parts") << "a.png"
                               << "A cat"
                               << "120"
                               << "80"
                               << "<IMG src=\"a.png\" alt=\"A cat\" width=\"120\" height=\"80\" />";
    // The alt text is trimmed, and it is left out entirely when nothing remains after trimming.
    QTest::newRow("alt trimmed") << "a.png"
                                 << "  cat  "
                                 << ""
                                 << ""
                                 << "<IMG src=\"a.png\" alt=\"cat\" />";
    QTest::newRow("alt of blanks left out") << "a.png"
                                            << "   "
                                            << ""
                                            << ""
                                            << "<IMG src=\"a.png\" />";
    // Unlike alt, the source is written exactly as given, blanks included.
    QTest::newRow("source untrimmed") << " a.png "
                                      << ""
                                      << ""
                                      << ""
                                      << "<IMG src=\" a.png \" />";
    // Width and height are trimmed before the check and written in trimmed form, so " 12 " becomes
    // width="12".
    QTest::newRow("number with blanks written without them")
        << "a.png"
        << ""
        << " 12 "
        << ""
        << "<IMG src=\"a.png\" width=\"12\" />";
    // A value that fails the whole-number check is omitted without notice. Width and height are
    // judged independently.
    QTest::newRow("not a whole number dropped") << "a.png"
                                                << ""
                                                << "12px"
                                                << "1.5"
                                                << "<IMG src=\"a.png\" />";
    // A leading sign passes the check and is kept as typed, so negative sizes get written.
    QTest::newRow("sign kept as typed") << "a.png"
                                        << ""
                                        << "+5"
                                        << "-3"
                                        << "<IMG src=\"a.png\" width=\"+5\" height=\"-3\" />";
    // Here the invalid width "x" is dropped while the valid height is still written.
    QTest::newRow("height alone") << "a.png"
                                  << ""
                                  << "x"
                                  << "7"
                                  << "<IMG src=\"a.png\" height=\"7\" />";
}

void TagCompositionTest::imageTag()
{
    QFETCH(QString, source);
    QFETCH(QString, alt);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, expected);
    QCOMPARE(composeImageTag(source, alt, width, height), expected);
}

void TagCompositionTest::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");

    // A whole number is an optional single sign followed by ASCII digits whose value fits a signed
    // 32-bit int.
    QTest::newRow("digits") << "120" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("plus") << "+1" << true;
    QTest::newRow("minus") << "-1" << true;
    // This is the largest signed 32-bit value; one more overflows and is rejected.
    QTest::newRow("largest int") << "2147483647" << true;
    QTest::newRow("too large") << "2147483648" << false;
    // Empty text and a bare sign have no digits, so both are rejected.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("sign alone") << "-" << false;
    QTest::newRow("decimal") << "1.5" << false;
    QTest::newRow("unit") << "10px" << false;
    QTest::newRow("inner blank") << "1 2" << false;
    QTest::newRow("two signs") << "+-1" << false;
    // Digits from another script are rejected, even though they are digits in Unicode.
    QTest::newRow("other digits") << QString::fromUtf8("١٢") << false;
}

void TagCompositionTest::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QCOMPARE(isWholeNumber(text), whole);
}

QTEST_APPLESS_MAIN(TagCompositionTest)
#include "TagCompositionTest.moc"
