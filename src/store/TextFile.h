#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

using Lines = std::vector<std::string>;

// Splits at CR LF, LF or CR. Every line break ends a line, so a final break adds no line,
// while blank lines in between stay lines of their own.
Lines splitLines(std::string_view text);

// The lines joined by LF, without a final break: the form multi-line fields hold.
std::string joinLines(const Lines &lines);

// The lines of a text file; a missing file has none. Throws StoreError when it cannot be read.
Lines loadLines(const std::string &path);

// True when the text holds nothing but blanks and control characters.
bool isBlankText(std::string_view text);

// Writes each line followed by CR LF, replacing the file atomically; when the lines hold
// nothing but blanks the file is deleted instead. Throws StoreError on failure.
void SaveListToFile(const Lines &lines, const std::string &path);
// SaveListToFile of the text's lines, in one pass over the text.
void saveTextToFile(std::string_view text, const std::string &path);

} // namespace quorvel
