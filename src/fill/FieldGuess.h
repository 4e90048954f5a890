#pragma once

#include "FillValue.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

// A visible editable field of a page, as the page describes it.
struct FieldCandidate {
    QString field; // its key
    QString label;
    QString hints; // label, name, id, placeholder and the like, in one text
    QString kind;  // "input", "email", "password", "textarea" or "editor"
};

// What a first fill puts into a page that has no remembered field: each field whose names,
// label or placeholder speak of a title, a body, a login name, a password, or of something
// that one of the article's clauses is named for (summary, keywords, author, category, or
// the clause's own name), gets that value. Each value goes to its first field only.
struct GuessedField {
    FieldCandidate field;
    FillValue value;
};

// shortClauseNames and detailClauseNames are the current article's display names of its 15
// short and 3 detail clauses.
std::vector<GuessedField> guessFields(const std::vector<FieldCandidate> &fields,
                                      const QStringList &shortClauseNames,
                                      const QStringList &detailClauseNames);

} // namespace quorvel
