/*
 * Data-driven tests of the text counting functions. Each `_data` slot fills a table of rows, and
 * its paired slot fetches one row's columns and compares the function's result. `bodies` puts the
 * same HTML through both `visibleTextOfHtml` and `countHtmlBody`. `titleCharacters` checks
 * `countTitleCharacters`. `limitBreaches` builds `SubmissionLimits` from three columns and
 * compares the message `describeLimitBreaches` gives for one fixed article.
 */
#include "TextCounts.h"
#include "SubmissionLimits.h"

#include <QTest>

using namespace quorvel;

class TextCountsTest : public QObject {
    Q_OBJECT

private slots:
    void bodies_data();
    void bodies();
    void titleCharacters_data();
    void titleCharacters();
    void limitBreaches_data();
    void limitBreaches();
};

void TextCountsTest::bodies_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("characters");

    // Each row gives the HTML input, the visible text expected from it, and that text's word and
    // character counts.
    QTest::newRow("empty") << ""
                           << "" << 0 << 0;
    QTest::newRow("only markup") << "<p><br></p><img src=\"a.png\">"
                                 << "" << 0 << 0;
    // Runs of blanks and the CRLF collapse to single spaces: "Three plain words" is 5+1+5+1+5 = 17
    // characters.
    QTest::newRow("plain words") << "Three  plain\r\nwords"
                                 << "Three plain words" << 3 << 17;
    // "wo<b>rd</b>" joins into "word", while </p> and <br> leave a space: "word next line break"
    // is 4+1+4+1+4+1+5 = 20 characters.
    QTest::newRow("inline tags join, block tags part")
        << "<p>wo<b>rd</b></p><p>next</p>line<br>break"
        << "word next line break" << 4 << 20;
    QTest::newRow("attributes with > inside quotes")
        << "<a href=\"x?a>b\" title='1>0'>link</a> text"
        << "link text" << 2 << 9;
    // Only the body's text counts; the title, meta and style inside head yield nothing.
    QTest::newRow("whole document, head left out")
        << "<html><head><title>Not counted</title><meta charset=\"utf-8\">"
           "<style>p { color: red }</style></head><body><p>Counted here</p></body></html>"
        << "Counted here" << 2 << 12;
    // Markup inside the script string and inside the comment must not surface, and the upper-case
    // SCRIPT tag is removed like the lower-case one.
    QTest::newRow("scripts and comments removed")
        << "Before<script>var x = '<p>no</p>';</script> <!-- a <b>comment</b> -->after"
           "<SCRIPT type=\"text/javascript\">alert(1)</SCRIPT>"
        << "Before after" << 2 << 12;
    // Decoded, this is "Fish & chips – ☺ <tag> café", 27 characters; the words are Fish, chips,
    // tag and café, since "&" and the dash are not words.
    QTest::newRow("named and numeric entities")
        << "Fish&nbsp;&amp;&nbsp;chips &#8211; &#x263A; &lt;tag&gt; caf&#233;"
        << QString::fromUtf8("Fish & chips \u2013 \u263A <tag> caf\u00E9") << 4 << 27;
    QTest::newRow("unknown entity and bare ampersand stay") << "A &bogus; B & C"
                                                            << "A &bogus; B & C" << 4 << 15;
    QTest::newRow("invalid code point replaced")
        << "x&#0;y &#xD800;" << QString::fromUtf8("x\uFFFDy \uFFFD") << 1 << 5;
    // A "<" followed by a blank does not open a tag, so the whole line stays visible.
    QTest::newRow("a lone angle bracket is text") << "1 < 2 and 3>2"
                                                  << "1 < 2 and 3>2" << 4 << 13;
    QTest::newRow("punctuation alone is no word") << "Yes \u2014 no !"
                                                  << "Yes \u2014 no !" << 2 << 10;
    QTest::newRow("apostrophes and hyphens keep one word") << "don't well-known e-mail"
                                                           << "don't well-known e-mail" << 3 << 23;
    QTest::newRow("Cyrillic and Greek")
        << QString::fromUtf8("<p>Привет мир</p><p>Καλημέρα κόσμε</p>")
        << QString::fromUtf8("Привет мир Καλημέρα κόσμε") << 4 << 25;
    // Each of the six ideographs is a word; the ideographic full stop adds a seventh character but
    // no word.
    QTest::newRow("Chinese counts each ideograph") << QString::fromUtf8("<p>我喜欢写文章。</p>")
                                                   << QString::fromUtf8("我喜欢写文章。") << 6 << 7;
    // Five words: "Qt", "の" and each of the three kana of "テスト"; eight characters with the two
    // blanks.
    QTest::newRow("Japanese mixed with Latin")
        << QString::fromUtf8("Qt の テスト") << QString::fromUtf8("Qt の テスト") << 5 << 8;
    // Characters are counted as user-perceived ones: e plus U+0301 is one, and the emoji (a
    // surrogate pair in QString) is one, giving 5.
    QTest::newRow("combining marks and emoji are one character each")
        << QString::fromUtf8("e\u0301te\u0301 \U0001F600")
        << QString::fromUtf8("e\u0301te\u0301 \U0001F600") << 1 << 5;
    // With no closing marker, all text after the opener is hidden rather than shown.
    QTest::newRow("unclosed comment hides the rest") << "seen <!-- unseen"
                                                     << "seen" << 1 << 4;
    QTest::newRow("unclosed script hides the rest") << "seen <script>unseen"
                                                    << "seen" << 1 << 4;
}

void TextCountsTest::bodies()
{
    QFETCH(QString, html);
    QFETCH(QString, visible);
    QFETCH(int, words);
    QFETCH(int, characters);

    // The same input is checked twice: the visible text and the counts made from it.
    QCOMPARE(visibleTextOfHtml(html), visible);
    const TextCounts counts = countHtmlBody(html);
    QCOMPARE(counts.words, words);
    QCOMPARE(counts.characters, characters);
}

void TextCountsTest::titleCharacters_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("characters");

    QTest::newRow("empty") << "" << 0;
    // Outer blanks are trimmed and the inner double blank shrinks to one: "Ten tips" is 8
    // characters.
    QTest::newRow("blanks around and inside") << "  Ten  tips  " << 8;
    // A title is not parsed as HTML, so "<b>" keeps its three characters.
    QTest::newRow("markup in a title is text") << "<b>" << 3;
    QTest::newRow("non-Latin") << QString::fromUtf8("Статья о Qt") << 11;
}

void TextCountsTest::titleCharacters()
{
    QFETCH(QString, title);
    QFETCH(int, characters);
    QCOMPARE(countTitleCharacters(title), characters);
}

void TextCountsTest::limitBreaches_data()
{
    QTest::addColumn<int>("minimumWords");
    QTest::addColumn<int>("maximumTitle");
    QTest::addColumn<int>("maximumBody");
    QTest::addColumn<QString>("expected");

    // The article: a title of 40 characters, a body of 250 words and 1,500 characters.
    QTest::newRow("no limits") << 0 << 0 << 0 << "";
    // Limits equal to the article's own values are kept, not breached; a zero limit, as in the row
    // above, checks nothing.
    QTest::newRow("all kept, edges included") << 250 << 40 << 1500 << "";
    QTest::newRow("too few words") << 251 << 0 << 0 << "body 250 words, at least 251";
    QTest::newRow("title too long") << 0 << 39 << 0 << "title 40 characters, at most 39";
    // Breaches are joined with "; " in a fixed order: body words, then title characters, then body
    // characters.
    QTest::newRow("all three broken")
        << 400 << 30 << 1000
        << "body 250 words, at least 400; title 40 characters, at most 30; "
           "body 1500 characters, at most 1000";
}

void TextCountsTest::limitBreaches()
{
    QFETCH(int, minimumWords);
    QFETCH(int, maximumTitle);
    QFETCH(int, maximumBody);
    QFETCH(QString, expected);

    const SubmissionLimits limits{minimumWords, maximumTitle, maximumBody};
    // Every row uses the same article: a 40-character title, 250 words and 1,500 characters.
    QCOMPARE(describeLimitBreaches(limits, 40, TextCounts{250, 1500}), expected);
}

QTEST_APPLESS_MAIN(TextCountsTest)
#include "TextCountsTest.moc"
