// The first fill's guesses from what a page calls its fields.
#include "FieldGuess.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Kind = FillValue::Kind;

namespace {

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
