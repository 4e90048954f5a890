// The first fill's guesses from what a page calls its fields.
#include "FieldGuess.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Kind = FillValue::Kind;

namespace {

// The first three names are replaced by Keywords, Author name and Category; the others keep the
// default name PhrasesN. The cases below expect the matching clause numbers to be 1-based: Author
// name is ShortClause 2 and Category is ShortClause 3.
QStringList shortNames()
{
    QStringList names;
    for (int i = 1; i <= 15; ++i)
        names << QString("Phrases%1").arg(i);
    names[0] = "Keywords";
    names[1] = "Author name";
    names[2] = "Category";
    return names;
}

} // namespace

TEST(FieldGuessTest, FieldsGetTheValueTheirNamesSpeakOf)
{
    struct Case {
        const char *hints;
        const char *kind;
        std::optional<FillValue> expected;
    };
    const QStringList details{"Summary", "Paragraph2", "Paragraph3"};
    // A field of kind "editor" becomes the body even with no hints, while an input hinted
    // "content" gets nothing. "password hint" is an input, not a password field, so it stays
    // empty. "tags" maps to clause 1, whose name is Keywords.
    const Case cases[] = {
        {"Your login username", "input", FillValue{Kind::LoginName}},
        {"E-mail", "email", FillValue{Kind::LoginName}},
        {"pw", "password", FillValue{Kind::Password}},
        {"password hint", "input", std::nullopt},
        {"postTitle", "input", FillValue{Kind::Title}},
        {"article_body", "textarea", FillValue{Kind::Body}},
        {"", "editor", FillValue{Kind::Body}},
        {"content", "input", std::nullopt},
        {"Short description", "textarea", FillValue{Kind::DetailClause, 1}},
        {"tags", "input", FillValue{Kind::ShortClause, 1}},
        {"Author name", "input", FillValue{Kind::ShortClause, 2}},
        {"categories", "input", FillValue{Kind::ShortClause, 3}},
        {"Phone", "input", std::nullopt},
    };
    for (const Case &c : cases) {
        // Each case passes a single candidate; only the hints and the kind vary.
        std::vector<GuessedField> guessed =
            guessFields({{"f", "l", c.hints, c.kind}}, shortNames(), details);
        if (c.expected) {
            ASSERT_EQ(guessed.size(), 1u) << c.hints;
            EXPECT_EQ(guessed[0].value, *c.expected) << c.hints;
        } else {
            EXPECT_TRUE(guessed.empty()) << c.hints;
        }
    }
}

TEST(FieldGuessTest, EachValueGoesToItsFirstFieldOnly)
{
    // Title goes to "a" and clause 1 to "b"; "subtitle" and "keywords" ask for values already
    // given to earlier fields, so the result keeps the fields' own order and holds two entries.
    std::vector<GuessedField> guessed = guessFields({{"a", "", "title", "input"},
                                                     {"b", "", "tags", "input"},
                                                     {"c", "", "subtitle", "input"},
                                                     {"d", "", "keywords", "input"}},
                                                    shortNames(), {});
    ASSERT_EQ(guessed.size(), 2u);
    EXPECT_EQ(guessed[0].field.field, QString("a"));
    EXPECT_EQ(guessed[1].field.field, QString("b"));
    // Clauses with their default names say nothing about what they hold.
    EXPECT_TRUE(
        guessFields({{"k", "", "keywords", "input"}}, {"Phrases1"}, {"Paragraph1"}).empty());
}

TEST(FieldGuessTest, FieldsPeopleCannotSeeCaptchasSearchBoxesAndSecondPasswordsAreLeftAlone)
{
    const QStringList details{"Summary", "Paragraph2", "Paragraph3"};
    // The first field is marked not visible. The next three are told apart by captcha, security
    // code or search in their hints or kind, and "q" says nothing useful. Only the last field may
    // be filled.
    std::vector<FieldCandidate> fields = {
        {"hidden", "Title", "Title post_title", "input", false},
        {"captcha", "Type the title", "Type the title captcha_title", "input"},
        {"code", "Security code", "Security code title_code", "input"},
        {"search", "Search", "Search keywords s", "search"},
        {"find", "Find", "Search tags site_search", "input"},
        {"q", "q", "q", "input"},
        {"title", "Title", "Title title", "input"},
    };
    std::vector<GuessedField> guessed = guessFields(fields, shortNames(), details);
    ASSERT_EQ(guessed.size(), 1u);
    EXPECT_EQ(guessed[0].field.field, QString("title"));

    // A login has one password field; a form with two asks for a new one.
    std::vector<FieldCandidate> login = {{"pw", "Password", "Password pw", "password"}};
    EXPECT_EQ(guessFields(login, shortNames(), details).size(), 1u);
    login.push_back({"pw2", "Repeat", "Repeat password pw2", "password"});
    // With a second password field present, the form is treated as asking for a new password, and
    // not even the first field is guessed.
    EXPECT_TRUE(guessFields(login, shortNames(), details).empty());
}

TEST(FieldGuessTest, AListNamedLikeAClauseGetsTheOptionOfItsText)
{
    // Fifteen clause texts, all empty except the third, which belongs to the clause named
    // Category.
    QStringList texts;
    for (int i = 0; i < 15; ++i)
        texts << QString();
    // The spaces and lower case show the text is matched against option texts without regard to
    // surrounding space or letter case.
    texts[2] = " home & garden ";
    const QStringList details{"Summary", "Paragraph2", "Paragraph3"};
    std::vector<FieldOption> options = {{"Business", "12"}, {"Home & Garden", "31"}};
    struct Case {
        const char *hints;
        const char *kind;
        std::vector<FieldOption> options;
        std::optional<FieldChoice> expected;
    };
    // A select gives an Option choice and a radio group a Radio choice. A field named like no
    // clause ("Country") gets nothing, even when one of its options would match. So does a
    // Category list with no option for the clause's text.
    const Case cases[] = {
        {"Category cat_id", "select", options,
         FieldChoice{FieldChoice::Kind::Option, "Home & Garden", "31"}},
        {"Categories", "radio", options,
         FieldChoice{FieldChoice::Kind::Radio, "Home & Garden", "31"}},
        // By the option's value when no text is the clause's.
        {"category",
         "select",
         {{"Home", "home & garden"}},
         FieldChoice{FieldChoice::Kind::Option, "Home", "home & garden"}},
        {"Category", "select", {{"Business", "12"}}, std::nullopt},
        {"Country", "select", options, std::nullopt},
    };
    for (const Case &c : cases) {
        // The field is visible and carries the options; the clause texts are passed as the fourth
        // argument.
        FieldCandidate field{"f", "l", c.hints, c.kind, true, c.options};
        std::vector<GuessedField> guessed = guessFields({field}, shortNames(), details, texts);
        if (c.expected) {
            ASSERT_EQ(guessed.size(), 1u) << c.hints;
            EXPECT_EQ(guessed[0].choice, c.expected) << c.hints;
        } else {
            EXPECT_TRUE(guessed.empty()) << c.hints;
        }
    }
}
