#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The scripts that look at a page's form fields and fill them (formfields.js), each run in the
// page's application world, where the library stays once installed. What they return arrives
// as QVariant maps and lists.
namespace FieldScripts {

// The library alone, for installing into every frame of a page as it is made: frames of other
// sites can only be reached through a copy of their own.
QString library();
// What starts the lines the library writes to a page's console for the program: the user's
// choices ("<prefix> {json}"). Secret to the program, so a page cannot forge them.
QString reportPrefix();

// The field with the keyboard focus: {field, label, hints, kind}, or null when the focus is
// in no editable field the program can see.
QString focusedField();
// Every field of the page (frames and shadow roots included): a request answering a list of
// {field, label, hints, kind, shown, options}, in document order.
QString survey();
// Fills the jobs (a JSON array of {field, text | markup + text | choice | file}): a request
// answering one state per job ("filled", "missing", "hidden", "nomatch", "refused",
// "unsuited").
QString fill(const QByteArray &jobsJson);
// A request answers {done: true, answer} at once, or {done: false, ticket} while frames of
// other sites have not answered; poll(ticket) asks again.
QString poll(const QString &ticket);

} // namespace FieldScripts

} // namespace quorvel
