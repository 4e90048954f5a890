#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Keeps stored passwords from being readable at a glance: a running-key XOR stream over the
// bytes. It is obfuscation, not encryption.
struct ScrambleKeyWords {
    std::uint16_t multiplier;
    std::uint16_t increment;
    std::uint16_t initialState;
};

// The key in use. It holds the program's built-in words from the start; start-up sets it again.
extern ScrambleKeyWords ScrambleKey;

// The program's built-in key; passwords stored under another key read back as garbage.
ScrambleKeyWords builtInScrambleKey();
void setScrambleKey(ScrambleKeyWords key);

std::string ScrambleText(std::string_view password);
std::string UnscrambleText(std::string_view stored);

} // namespace quorvel
