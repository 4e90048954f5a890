#pragma once

#include <QString>

class QWebEnginePage;

namespace quorvel {

// The two edits the article editor makes in its design surface's document, for handlers of
// user input: each sends its script to the page's application world and returns at once; the
// page applies them in the order sent. Nothing happens on a page that never loaded a document.

// Replaces the selection (selected text or a selected element such as an image) by the HTML
// fragment, or inserts it at the caret when nothing is selected; with no selection at all it
// goes to the start of the body. The markup is inserted as written; the caret ends after it.
void insertHtmlAtCaretLater(QWebEnginePage *page, const QString &fragment);

// When text is selected, replaces it by `pattern` with its "%s" filled with the selected plain
// text (tags stripped, then escaped as HTML so the text shows as it did). Does nothing for a
// caret or an empty selection. The replacement goes where the text was read, even if the
// selection moved in between.
void wrapSelectionLater(QWebEnginePage *page, const QString &pattern);

// Removes every run from a "<" to the first ">" after it. A "<" with no ">"
// after it is kept with the rest of the text. Entities and line breaks stay.
QString StripTags(const QString &text);

// Fills a wrap pattern: the first "%s" becomes `text`, "%%" becomes "%", and
// anything else is kept as written.
QString formatWrapPattern(const QString &pattern, const QString &text);

// Turns every line end (CR, LF or CR LF) into CR LF. No line end is added
// after the last line: the parser would keep it, and a document would grow
// by one line each time it is loaded and read back.
QString normaliseLineEnds(const QString &text);

} // namespace quorvel
