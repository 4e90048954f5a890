#pragma once

#include "FieldGuess.h"
#include "FormFieldStore.h"

#include <optional>
#include <vector>

namespace quorvel {

// A form taught on another website that the page in front has too: many directories run the
// same software, whose forms have the same fields under other addresses.
struct SameForm {
    int website = -1;
    std::vector<FieldRecord> records; // as remembered on that website's page
    int matching = 0;                 // how many of them the page has, of a fitting kind
};

// Whether a remembered field fits a field of the page: a list for a list option, a radio
// group for a button, a check box, a file field, a text field or editor for a value.
bool fitsKind(const FieldRecord &record, const QString &kind);

// The other website's page whose remembered fields the page's fields match best, by their keys
// (ids and names) and kinds: at least two of them, and at least half of that page's. None
// when no form fits.
std::optional<SameForm> findSameForm(const FormFieldStore &store, int websiteCount, int except,
                                     const std::vector<FieldCandidate> &fields);

} // namespace quorvel
