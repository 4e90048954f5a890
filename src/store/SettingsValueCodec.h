#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// How a value is written after "key=" in the settings file, so that any byte string comes
// back exactly as it was stored.
//
// A plain INI reader drops the blanks (space, tab) around a value and one pair of matching
// quotes around it, and a line cannot hold CR, LF or NUL. So:
//  - a value that none of this touches is written as it is, byte for byte;
//  - a value that starts or ends with a blank, or is wrapped in matching quotes, is written
//    inside one extra pair of double quotes, which every INI reader strips again;
//  - a value holding CR, LF or NUL, or starting with the marker \! , is written as
//    "\!<escaped>" where \\ stands for a backslash, \r for CR, \n for LF and \0 for NUL.
// Only a double-quoted value that starts with \! is decoded; nothing else changes meaning.
std::string encodeSettingsValue(std::string_view value);

// The inverse of encodeSettingsValue for the raw text after "=", blanks included.
std::string decodeSettingsValue(std::string_view raw);

} // namespace quorvel
