#pragma once

#include "FillValue.h"
#include "FormFieldStore.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

// An option of a list or a button of a radio group.
struct FieldOption {
    QString text;
    QString value;
};

// A field of a page, as the page describes it.
struct FieldCandidate {
    QString field; // its key
    QString label;
    QString hints; // label, name, id, placeholder and the like, in one text
    // "input", "email", "password", "search", "textarea", "editor", "select", "radio",
    // "checkbox" or "file"
    QString kind;
    bool shown = true; // people can see it
    std::vector<FieldOption> options = {};
};

// What a first fill puts into a page that has no remembered field: each field people can see
// whose names, label or placeholder speak of a title, a body, a login name, a password, or of
// something that one of the article's clauses is named for (summary, keywords, author,
// category, or the clause's own name), gets that value; a list or a radio group named like a
// clause gets the option whose text is the clause's text, when it has one. Each value goes to
// its first field only. Never guessed: fields hidden from people, CAPTCHA answers, search
// boxes, and password fields of a form that has more than one (a new password and its
// repetition).
struct GuessedField {
    FieldCandidate field;
    FillValue value;
    std::optional<FieldChoice> choice = std::nullopt; // for a list or a radio group
};

// shortClauseNames and detailClauseNames are the current article's display names of its 15
// short and 3 detail clauses, shortClauseTexts and detailClauseTexts their texts.
std::vector<GuessedField> guessFields(const std::vector<FieldCandidate> &fields,
                                      const QStringList &shortClauseNames,
                                      const QStringList &detailClauseNames,
                                      const QStringList &shortClauseTexts = {},
                                      const QStringList &detailClauseTexts = {});

} // namespace quorvel
