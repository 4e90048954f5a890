#pragma once

#include <QString>
#include <QStringList>

class QColor;

namespace quorvel {

// Text helpers of the content editor. They touch no widget and no page.

// The colour as six upper-case hexadecimal digits, red, green, blue ("FF0000"),
// with a leading "#" when withHash is set.
QString ColorToHtmlHex(const QColor &color, bool withHash);

// Cleans source text read back from the design surface, in place:
// - the classic engine's empty document (its three wrapper lines) and this
//   engine's empty document ("<html><head></head><body></body></html>" alone)
//   become no lines at all;
// - every exact, case-sensitive occurrence of the classic engine's generator
//   tag is removed. Other markup, including wrapper lines around content, stays.
void CleanGeneratorMarkup(QStringList &lines);

// Splits at CR LF, LF or CR; a final line break adds no line, an empty text
// has no lines.
QStringList splitTextLines(const QString &text);

// The lines as a multi-line field holds them: joined by LF, no final break.
QString joinTextLines(const QStringList &lines);

// The markup inside the body element of a document or of source text: what lies between
// the body's start and end tags when it has them, else the text without its html and head
// parts. Case-insensitive; nothing is rewritten.
QString bodyMarkup(const QString &html);

// The text a reader sees in the markup, for the plain-text form of a pasted body: line
// breaks for paragraphs and breaks, single spaces for non-breaking ones.
QString plainTextOfMarkup(const QString &markup);

} // namespace quorvel
