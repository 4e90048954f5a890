/*
 * Converts a settings value to the text written after "key=" and back. encodeSettingsValue picks
 * one of three forms, checking for escapes before quotes, and decodeSettingsValue undoes whichever
 * form was chosen: it trims blanks, strips one pair of matching quotes and unescapes only a
 * double-quoted body that begins with the marker.
 */
#include "SettingsValueCodec.h"

namespace quorvel {

namespace {

constexpr std::string_view escapeMarker = "\\!";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

bool wrappedInQuotes(std::string_view text)
{
    return text.size() >= 2 && isQuote(text.front()) && text.front() == text.back();
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool needsEscapes(std::string_view value)
{
    return value.starts_with(escapeMarker) ||
           value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool needsQuotes(std::string_view value)
{
    return !value.empty() &&
           (isBlank(value.front()) || isBlank(value.back()) || wrappedInQuotes(value));
}

// Builds the escaped form inside double quotes; e.g. the bytes a, LF, b come out as "\!a\nb",
// quotes included, and each backslash is doubled.
std::string escaped(std::string_view value)
{
    std::string out = "\"";
    out += escapeMarker;
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string unescaped(std::string_view body)
{
    std::string out;
    out.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        // A backslash as the last byte is copied as it is, and so is one before a letter other
        // than r, n or 0, together with that letter.
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        switch (body[++i]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case '0':
            out += '\0';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += body[i];
        }
    }
    return out;
}

} // namespace

std::string encodeSettingsValue(std::string_view value)
{
    // Escapes are checked first: a value that both starts with a blank and holds LF gets the
    // escaped form, whose own double quotes keep the blank.
    if (needsEscapes(value))
        return escaped(value);
    if (needsQuotes(value))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

std::string decodeSettingsValue(std::string_view raw)
{
    std::string_view value = trimBlanks(raw);
    if (!wrappedInQuotes(value))
        return std::string(value);
    bool doubleQuoted = value.front() == '"';
    // Single quotes are stripped as well, but only a body that was double-quoted is checked for
    // the marker.
    value = value.substr(1, value.size() - 2);
    if (doubleQuoted && value.starts_with(escapeMarker))
        return unescaped(value.substr(escapeMarker.size()));
    return std::string(value);
}

} // namespace quorvel
