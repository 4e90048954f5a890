#pragma once

#include <QString>

namespace quorvel {

// The caption a browser tab shows for a page title: titles of up to 10
// characters whole, longer ones as their first 11 characters and "...".
// Characters are counted as Unicode code points, so none is cut in half.
QString tabCaptionForTitle(const QString &title);

} // namespace quorvel
