#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The scripts that look at a page's form fields (formfields.js), each run on its own in the
// page's application world. What they return arrives as QVariant maps and lists.
namespace FieldScripts {

// The field with the keyboard focus: {field, label, hints, kind}, or null when the focus is
// in no editable field the program can see.
QString focusedField();
// The given field keys that the page has, in document order (a list of strings).
QString locate(const QStringList &fieldKeys);
// Focuses the field, selects its content and marks it: "ready", "wait" (the page has not got
// the keyboard yet), "missing" or "unfocused".
QString prepare(const QString &fieldKey);
// Every visible editable field: a list of {field, label, hints, kind}, in document order.
QString candidates();

} // namespace FieldScripts

} // namespace quorvel
