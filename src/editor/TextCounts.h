#pragma once

#include <QString>

namespace quorvel {

struct SubmissionLimits;

// What a reader of an article sees of it, counted.
struct TextCounts {
    int words = 0;
    int characters = 0; // user-perceived characters, a run of white space counting as one

    friend bool operator==(const TextCounts &, const TextCounts &) = default;
};

// The text a reader sees of an HTML body: tags and comments removed, the contents of script,
// style, head and similar elements dropped, character references decoded, block elements and
// line breaks turned into spaces, runs of white space collapsed to one space, trimmed.
QString visibleTextOfHtml(const QString &html);

// Words and characters of plain text. A word is a run that the Unicode word rules treat as one
// word and that holds a letter or digit; each ideograph of Chinese or Japanese text counts as
// a word of its own, as word processors count them.
TextCounts countPlainText(const QString &text);

// Words and characters of the visible text of an HTML body.
TextCounts countHtmlBody(const QString &html);

// The characters of a title as the counts of a body count them.
int countTitleCharacters(const QString &title);

// The limits of a website that the article breaks, one phrase each ("12 words, at least 300"),
// joined by "; "; empty when it keeps them all or the website sets none.
QString describeLimitBreaches(const SubmissionLimits &limits, int titleCharacters,
                              const TextCounts &body);

} // namespace quorvel
