#pragma once

#include <QString>

namespace quorvel {

// The text without leading and trailing blanks and control characters.
QString trimmedText(const QString &text);

// The site name a URL suggests: the URL without "https://www.", "https://", "http://www." or
// "http://" (matched without regard to case, the rest keeping its case) and without one
// trailing slash. Any other scheme stays.
QString siteNameFromUrl(const QString &url);

// What the site name field holds once the URL field is left: the name the user typed, or,
// when that is blank, the name the URL suggests.
QString siteNameAfterUrlEdit(const QString &url, const QString &siteName);

} // namespace quorvel
