#pragma once

#include <QString>

namespace quorvel {

// The tags the link and image dialogs compose. Values go in exactly as typed: the dialogs
// are for writers who put their own markup into the fields.

// "<a href="URL" TARGET STYLE>TEXT</a>". TARGET is target="..." when a target is chosen,
// STYLE is style="..." when the style is not empty (blanks count). The two blanks before
// ">" stay even when both parts are empty.
QString composeLinkTag(const QString &text, const QString &url, const QString &target,
                       const QString &style);

// "<IMG src="SRC" alt="ALT" width="W" height="H" />": alt only when its trimmed text is not
// empty, width and height only when their trimmed text is a whole number.
QString composeImageTag(const QString &source, const QString &alt, const QString &width,
                        const QString &height);

// A whole number with an optional sign that fits in 32 bits, like "12", "+3", "-7".
bool isWholeNumber(const QString &text);

} // namespace quorvel
