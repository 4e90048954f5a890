#include "TextFile.h"

#include "AtomicFile.h"

#include <algorithm>

namespace quorvel {

Lines splitLines(std::string_view text)
{
    Lines lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string joinLines(const Lines &lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

Lines loadLines(const std::string &path)
{
    auto content = readWholeFile(path);
    return content ? splitLines(*content) : Lines{};
}

bool isBlankText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void SaveListToFile(const Lines &lines, const std::string &path)
{
    bool blank = std::all_of(lines.begin(), lines.end(),
                             [](const std::string &line) { return isBlankText(line); });
    if (blank) {
        removeFile(path);
        return;
    }
    std::string text;
    size_t size = 0;
    for (const auto &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const auto &line : lines) {
        text += line;
        text += "\r\n";
    }
    writeFileAtomically(path, text);
}

void saveTextToFile(std::string_view text, const std::string &path)
{
    if (isBlankText(text)) {
        removeFile(path);
        return;
    }
    // Room for a carriage return every 16 bytes: more is rare in text, and costs a regrowth
    // rather than a pass that counts the lines first.
    std::string file;
    file.reserve(text.size() + text.size() / 16 + 2);
    // Line feeds are found with a fast byte search; a text with carriage returns in it (rare
    // in what a text field holds) takes the slower search for either.
    const bool hasCarriageReturns = text.find('\r') != std::string_view::npos;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end =
            hasCarriageReturns ? text.find_first_of("\r\n", start) : text.find('\n', start);
        file.append(text.substr(start, end == std::string_view::npos ? end : end - start));
        file += "\r\n";
        if (end == std::string_view::npos)
            break;
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    writeFileAtomically(path, file);
}

} // namespace quorvel
