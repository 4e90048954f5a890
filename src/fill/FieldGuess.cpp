/*
 * Guesses which program value each form field of a page should get on a first fill. guessFields
 * first turns the article's clauses that have non-default names into Clause entries. It then walks
 * the fields in order and skips hidden, search and CAPTCHA-like fields. Lists and radio groups go
 * through choiceFor; text-like fields go through guessOne, which tries password, login name, named
 * clauses, title and body in that order. Field hints and clause names are compared as lower-case
 * word lists from wordsOf, loosely matched by speaksOf, and a value already given to an earlier
 * field is not given again.
 */
#include "FieldGuess.h"

#include "LocalText.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace quorvel {

namespace {

using Kind = FillValue::Kind;
using Words = std::initializer_list<const char *>;

// Words of a text in lower case: "postTitle_main" gives post, title, main.
QStringList wordsOf(const QString &text)
{
    QString spaced = text;
    // A space is inserted only where a lower-case letter meets an upper-case one, so "URLField"
    // stays the single word "urlfield".
    spaced.replace(QRegularExpression("([a-z])([A-Z])"), "\\1 \\2");
    return spaced.toLower().split(QRegularExpression("[^\\p{L}\\p{N}]+"), Qt::SkipEmptyParts);
}

// True when some word equals a wanted word or, for wanted words of four letters or more, starts or
// ends with it: "subtitle" speaks of "title", but "tags" does not match the three-letter "tag" (it
// matches "tags" itself).
bool speaksOf(const QStringList &words, Words wanted)
{
    for (const QString &word : words) {
        for (const char *w : wanted) {
            QLatin1String want(w);
            // "username" and "posttitle" count as well as "user" and "title".
            if (word == want ||
                (want.size() >= 4 && (word.startsWith(want) || word.endsWith(want))))
                return true;
        }
    }
    return false;
}

// The families of fields that submission forms ask for and clauses are named after.
const std::initializer_list<Words> clauseFamilies = {
    {"summary", "description", "abstract", "excerpt", "teaser", "intro", "synopsis"},
    {"keywords", "keyword", "tags", "tag"},
    {"author", "byline", "writer"},
    {"category", "categories", "topic"},
    {"bio", "biography", "resource", "signature"},
};

// One clause with a meaningful name: the value it fills, the words of its display name, and its
// text, which is compared with list and radio options.
struct Clause {
    FillValue value;
    QStringList words;
    QString text;
};

// Field kinds that may receive a text value; checkbox and file fields never get a guess.
const QStringList textKinds{"input", "email", "password", "textarea", "editor"};

// Fields that only a person may answer, or that are not part of the form.
bool mustBeLeftAlone(const FieldCandidate &field, const QStringList &words)
{
    if (!field.shown || field.kind == "search")
        return true;
    if (speaksOf(words, {"captcha", "recaptcha", "hcaptcha", "antispam", "antibot"}) ||
        std::any_of(words.begin(), words.end(),
                    [](const QString &w) { return w.startsWith("search") || w == "query"; }))
        return true;
    // A word "q" or "s" skips a plain input; for any other kind the answer is false at once,
    // without the security check below.
    if (words.contains("q") || words.contains("s"))
        return field.kind == "input";
    // Both kinds of word are needed: "security_code" is left alone, while a field named only
    // "answer" is not.
    return (words.contains("security") || words.contains("verification") ||
            words.contains("spam") || words.contains("human")) &&
           (words.contains("code") || words.contains("question") || words.contains("answer") ||
            words.contains("check"));
}

// The option of a list or radio group whose text (or else value) is the clause's text.
std::optional<FieldChoice> optionFor(const FieldCandidate &field, const QString &text)
{
    // Blanks are collapsed on both sides, and an empty clause text matches no option, so a blank
    // option is never picked.
    QString wanted = text.simplified();
    if (wanted.isEmpty())
        return std::nullopt;
    auto kind = field.kind == "select" ? FieldChoice::Kind::Option : FieldChoice::Kind::Radio;
    // All visible texts are tried before any value, so a text match wins over an earlier option
    // whose value matches.
    for (bool byValue : {false, true}) {
        for (const FieldOption &option : field.options) {
            const QString &candidate = byValue ? option.value : option.text;
            if (candidate.simplified().compare(wanted, Qt::CaseInsensitive) == 0)
                return FieldChoice{kind, toBytes(option.text), toBytes(option.value)};
        }
    }
    return std::nullopt;
}

std::optional<GuessedField> choiceFor(const FieldCandidate &field, const QStringList &fieldWords,
                                      const std::vector<Clause> &clauses)
{
    for (const Clause &clause : clauses) {
        // A clause fits when every word of its name is among the field's words, or when both
        // belong to one family: a field "post_excerpt" fits a clause named "Summary".
        bool named = (!clause.words.isEmpty() &&
                      std::all_of(clause.words.begin(), clause.words.end(),
                                  [&](const QString &w) { return fieldWords.contains(w); })) ||
                     std::any_of(clauseFamilies.begin(), clauseFamilies.end(), [&](Words family) {
                         return speaksOf(fieldWords, family) && speaksOf(clause.words, family);
                     });
        if (!named)
            continue;
        // A fitting clause whose text is no option of this field is passed over and the next
        // clause is tried.
        if (std::optional<FieldChoice> choice = optionFor(field, clause.text))
            return GuessedField{field, clause.value, choice};
    }
    return std::nullopt;
}

std::optional<FillValue> clauseFor(const QStringList &fieldWords,
                                   const std::vector<Clause> &clauses)
{
    // Families are tried in their listed order, and within a family the first clause speaking of
    // it wins: "author_bio" takes an author clause before any bio clause.
    for (Words family : clauseFamilies) {
        if (!speaksOf(fieldWords, family))
            continue;
        for (const Clause &clause : clauses) {
            if (speaksOf(clause.words, family))
                return clause.value;
        }
    }
    // A clause the user named after something else the field also says.
    for (const Clause &clause : clauses) {
        // Unlike choiceFor, a clause name with any word shorter than three letters never fits
        // here: "Pen name" can match "pen_name_input", but "My site" never matches.
        if (!clause.words.isEmpty() &&
            std::all_of(clause.words.begin(), clause.words.end(),
                        [&](const QString &w) { return w.size() >= 3 && fieldWords.contains(w); }))
            return clause.value;
    }
    return std::nullopt;
}

std::optional<FillValue> guessOne(const FieldCandidate &field, const std::vector<Clause> &clauses)
{
    QStringList words = wordsOf(field.hints);
    bool textBox = field.kind == "textarea" || field.kind == "editor";
    // A field that mentions a password but is not a password field gets nothing: a text input
    // "password_hint" skips the login, clause, title and body checks below.
    if (field.kind == "password" || speaksOf(words, {"password", "passwd", "pwd"}))
        return field.kind == "password" ? std::optional(FillValue{Kind::Password}) : std::nullopt;
    // Text areas and editors never take the login name, even when their names mention mail or
    // user.
    if (!textBox && (field.kind == "email" ||
                     speaksOf(words, {"user", "username", "login", "email", "mail", "account"})))
        return FillValue{Kind::LoginName};
    // Named clauses come before title and body, so "summary_title" takes a summary clause when one
    // exists.
    if (auto clause = clauseFor(words, clauses))
        return clause;
    if (!textBox && speaksOf(words, {"title", "subject", "headline", "heading"}))
        return FillValue{Kind::Title};
    // An editor takes the body whatever its names say; a textarea needs a body-like word.
    if (textBox && (field.kind == "editor" ||
                    speaksOf(words, {"body", "content", "article", "text", "post", "story"})))
        return FillValue{Kind::Body};
    return std::nullopt;
}

// Default names ("Phrases3", "Paragraph1") say nothing about what a clause holds.
bool isDefaultName(const QString &name)
{
    // Case is ignored and blanks are trimmed: " Paragraph2 " and "phrases10" are default names,
    // but "Phrases" without a number is not.
    static const QRegularExpression pattern("^(phrases|paragraph)\\d+$",
                                            QRegularExpression::CaseInsensitiveOption);
    return name.trimmed().isEmpty() || pattern.match(name.trimmed()).hasMatch();
}

} // namespace

std::vector<GuessedField> guessFields(const std::vector<FieldCandidate> &fields,
                                      const QStringList &shortClauseNames,
                                      const QStringList &detailClauseNames,
                                      const QStringList &shortClauseTexts,
                                      const QStringList &detailClauseTexts)
{
    std::vector<Clause> clauses;
    // Numbers are positions in the full name list counted from one, so skipped default names leave
    // gaps but each number stays tied to its clause; a text missing from the list reads as empty.
    auto addClauses = [&](const QStringList &names, const QStringList &texts, Kind kind) {
        for (int i = 0; i < names.size(); ++i) {
            if (!isDefaultName(names[i]))
                clauses.push_back({FillValue{kind, i + 1}, wordsOf(names[i]), texts.value(i)});
        }
    };
    addClauses(shortClauseNames, shortClauseTexts, Kind::ShortClause);
    addClauses(detailClauseNames, detailClauseTexts, Kind::DetailClause);
    // A form asking for a password twice (or for the old and the new one) is no login.
    auto isPassword = [](const FieldCandidate &f) { return f.shown && f.kind == "password"; };
    // Only shown password fields are counted; hidden ones do not turn a login form into a
    // two-password form.
    bool onePassword = std::count_if(fields.begin(), fields.end(), isPassword) <= 1;

    std::vector<GuessedField> guessed;
    for (const FieldCandidate &field : fields) {
        QStringList words = wordsOf(field.hints);
        if (mustBeLeftAlone(field, words))
            continue;
        // Lists and radio groups are only ever matched to clauses, never to login, title or body.
        if (field.kind == "select" || field.kind == "radio") {
            std::optional<GuessedField> choice = choiceFor(field, words, clauses);
            // A clause already given to an earlier field is not given again, so the first field
            // named for it keeps it.
            bool taken =
                choice && std::any_of(guessed.begin(), guessed.end(), [&](const GuessedField &g) {
                    return g.value == choice->value;
                });
            if (choice && !taken)
                guessed.push_back(*choice);
            continue;
        }
        // When the form shows two or more password fields, every password field is skipped.
        if (!textKinds.contains(field.kind) || (field.kind == "password" && !onePassword))
            continue;
        std::optional<FillValue> value = guessOne(field, clauses);
        bool taken = value && std::any_of(guessed.begin(), guessed.end(),
                                          [&](const GuessedField &g) { return g.value == *value; });
        if (value && !taken)
            guessed.push_back({field, *value});
    }
    return guessed;
}

} // namespace quorvel
