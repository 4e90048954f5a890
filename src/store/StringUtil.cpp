/*
 * Trims from both ends every byte at or below the space character; the unsigned cast keeps bytes
 * of 0x80 and above.
 */
#include "StringUtil.h"

namespace quorvel {

std::string trimmed(std::string_view text)
{
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace quorvel
