/*
 * Table-driven checks of string helpers: tag stripping, placeholder filling, line-end normalising,
 * tab captions, and building and merging the engine's command-line switches. Each test feeds fixed
 * inputs and compares them with exact outputs. Most loops stream the input into the failure
 * message so the failing row can be found.
 */
#include "EngineSetup.h"
#include "HtmlDocument.h"
#include "TabCaption.h"

#include <gtest/gtest.h>

#include <QString>

using namespace quorvel;

namespace {

struct TextCase {
    const char *input;
    const char *expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << '"' << c.input << '"';
}

class StripTagsTest : public testing::TestWithParam<TextCase> {};

TEST_P(StripTagsTest, RemovesEveryTagRun)
{
    EXPECT_EQ(StripTags(QString::fromUtf8(GetParam().input)).toStdString(), GetParam().expected);
}

// A tag run starts at '<' and ends at the next '>'. A '>' with no open '<' stays, and a '<' with
// no later '>' keeps the rest of the text. For '<<b>>', the run '<<b>' ends at the first '>',
// leaving one '>'. For 'a<b<c>d>e', the run from the first '<' to the first '>' goes, leaving
// 'ad>e'. Entities and line ends are left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripTagsTest,
    testing::Values(TextCase{"", ""}, TextCase{"plain text", "plain text"},
                    TextCase{"a<b>c</b>d", "acd"}, TextCase{"5 > 3", "5 > 3"},
                    TextCase{"a >> b", "a >> b"}, TextCase{"x < y", "x < y"}, // no ">" after: kept
                    TextCase{"<p>one</p> <i>two", "one two"}, // "<" left open: rest kept
                    TextCase{"a<b>c<d", "ac<d"}, TextCase{"<<b>>", ">"},
                    TextCase{"a<b<c>d>e", "ad>e"},
                    TextCase{"line one<br>\r\nline&nbsp;two", "line one\r\nline&nbsp;two"},
                    TextCase{"<a href=\"x\">link</a>", "link"}, TextCase{"<>", ""}));

TEST(FormatWrapPattern, FillsTheFirstPlaceholderOnly)
{
    // Only the first '%s' is filled, '%%' becomes one '%', and '%d' or a lone trailing '%' stay
    // literal. The inserted text is not scanned again, so a '%s' inside it survives.
    const struct {
        const char *pattern;
        const char *text;
        const char *expected;
    } cases[] = {
        {"[%s]", "word", "[word]"},
        {"<b>%s</b>", "a &amp; b", "<b>a &amp; b</b>"},
        {"%s", "", ""},
        {"100%% %s", "sure", "100% sure"},
        {"%s and %s", "one", "one and %s"},
        {"no placeholder", "text", "no placeholder"},
        {"%d %s", "x", "%d x"},
        {"ends with %", "x", "ends with %"},
        {"%s", "%s", "%s"}, // the text is not formatted again
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatWrapPattern(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text))
                      .toStdString(),
                  c.expected)
            << c.pattern;
    }
}

TEST(NormaliseLineEnds, EveryLineEndBecomesCrLf)
{
    // A lone LF and a lone CR each become CRLF, and an existing CRLF stays a single line end. So
    // LF followed by CR counts as two line ends, while CR followed by CRLF is a lone CR and then a
    // CRLF.
    const TextCase cases[] = {
        {"", ""},
        {"one", "one"},
        {"one\ntwo", "one\r\ntwo"},
        {"one\rtwo\r\n", "one\r\ntwo\r\n"},
        {"one\r\n\r\ntwo", "one\r\n\r\ntwo"},
        {"\n", "\r\n"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normaliseLineEnds(QString::fromUtf8(c.input)).toStdString(), c.expected)
            << c.input;
}

TEST(TabCaption, ShortTitlesWholeLongOnesCutAfterEleven)
{
    // Titles of up to ten characters stay whole. From eleven on, the first eleven characters are
    // kept and '...' is appended, so an eleven-character title gets '...' with nothing removed.
    // Length counts code points, so a surrogate pair is one character and is never split.
    const TextCase cases[] = {
        {"", ""},
        {"Home", "Home"},
        {"0123456789", "0123456789"},                    // 10: whole
        {"01234567890", "01234567890..."},               // 11: whole and "..."
        {"A title of twenty-five ch", "A title of ..."}, // 25: first 11 and "..."
        {"about:blank", "about:blank..."},
        {"ÄÖÜäöüßéèêë", "ÄÖÜäöüßéèêë..."},  // counted in characters, not bytes
        {"😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀😀"},       // 10 characters beyond the BMP
        {"😀😀😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀😀😀..."}, // never cut inside one
    };
    for (const auto &c : cases)
        EXPECT_EQ(tabCaptionForTitle(QString::fromUtf8(c.input)).toStdString(), c.expected)
            << c.input;
}

TEST(EngineSetup, SwitchesFollowTheSituation)
{
    // With both arguments false the list is empty. The first argument alone gives exactly
    // --no-sandbox. The second gives the headless switches without --no-sandbox.
    EXPECT_TRUE(webEngineSwitches(false, false).isEmpty());
    EXPECT_EQ(webEngineSwitches(true, false), QByteArrayList{"--no-sandbox"});
    const QByteArrayList headless = webEngineSwitches(false, true);
    EXPECT_TRUE(headless.contains("--disable-gpu"));
    EXPECT_TRUE(headless.contains("--no-first-run"));
    EXPECT_TRUE(headless.contains("--disable-background-networking"));
    EXPECT_TRUE(headless.contains("--disable-component-update"));
    EXPECT_FALSE(headless.contains("--no-sandbox"));
}

TEST(EngineSetup, MergeKeepsTheUsersFlagsAndAddsEachSwitchOnce)
{
    // The user's flags are trimmed and kept first, each new switch is appended in order, and a
    // switch the user already gave is not added again.
    EXPECT_EQ(mergeChromiumFlags("", {"--a", "--b"}), QByteArray("--a --b"));
    EXPECT_EQ(mergeChromiumFlags("  --user-flag ", {"--a"}), QByteArray("--user-flag --a"));
    EXPECT_EQ(mergeChromiumFlags("--a --x", {"--a", "--b"}), QByteArray("--a --x --b"));
    EXPECT_EQ(mergeChromiumFlags("--x", {}), QByteArray("--x"));
}

} // namespace
