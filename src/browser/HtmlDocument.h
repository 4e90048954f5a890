#pragma once

#include <QString>

#include <stdexcept>

class QWebEnginePage;
class QWebEngineView;

namespace quorvel {

// The few operations that work on a browser's HTML document: the article
// editor edits, inserts into and previews its body with them. Each one runs
// a script in the page's application world and waits for it with a bounded
// local event loop, so other handlers may run during the call.
// The view overloads act on view->page().

// Raised by the operations whose failures go to the caller.
class HtmlDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the selection (selected text or a selected element such as an
// image) by the HTML fragment, or inserts it at the caret when nothing is
// selected; with no selection at all it goes to the start of the body.
// Throws HtmlDocumentError when the page is missing, has no body, or does
// not answer. The markup is inserted as written; the caret ends after it.
void InsertHtmlAtCaret(QWebEnginePage *page, const QString &fragment);
void InsertHtmlAtCaret(QWebEngineView *view, const QString &fragment);

// When text is selected, replaces it by `pattern` with its "%s" filled with
// the selected plain text (tags stripped, then escaped as HTML so the text
// shows as it did). Does nothing for a caret or an empty selection.
// Throws HtmlDocumentError when the page is missing or does not answer.
void WrapSelection(QWebEnginePage *page, const QString &pattern);
void WrapSelection(QWebEngineView *view, const QString &pattern);

// The same two operations without waiting, for handlers of user input: the scripts are sent
// and the call returns; the page applies them in turn. Failures are not reported.
void insertHtmlAtCaretLater(QWebEnginePage *page, const QString &fragment);
void wrapSelectionLater(QWebEnginePage *page, const QString &pattern);

// Shows `text` as the page's document without changing its address (the
// current address is the base URL; a page that never loaded gets
// about:blank). Waits first for a load in progress, then for this load to
// finish. A document in design mode stays in design mode. Line ends are
// normalised to CR LF. Throws HtmlDocumentError when the page is missing or
// the engine refuses the document (e.g. larger than about 2 MB) or does not
// finish loading in time.
void LoadDocumentHtml(QWebEnginePage *page, const QString &text);
void LoadDocumentHtml(QWebEngineView *view, const QString &text);

// The document's whole HTML (the root element's outerHTML); empty for a
// page that never loaded a document and on any failure.
QString GetDocumentHtml(QWebEnginePage *page);
QString GetDocumentHtml(QWebEngineView *view);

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
