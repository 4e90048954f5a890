#include "Scrambler.h"

namespace quorvel {

namespace {

enum class Direction { Scramble, Unscramble };

// Walks the input once. Both directions feed back the scrambled byte of each position,
// which is what makes them inverse to each other. Refuses buffers of unequal length.
std::string walk(std::string_view input, std::string output, Direction direction)
{
    if (input.size() != output.size())
        return {};
    std::uint16_t state = ScrambleKey.initialState;
    for (size_t i = 0; i < input.size(); ++i) {
        auto in = static_cast<unsigned char>(input[i]);
        auto out = static_cast<unsigned char>(in ^ (state >> 8));
        output[i] = static_cast<char>(out);
        unsigned feedback = direction == Direction::Scramble ? out : in;
        unsigned mixed = (feedback + (state & 0xFFu)) & 0xFFu;
        state = static_cast<std::uint16_t>(mixed * ScrambleKey.multiplier + ScrambleKey.increment);
    }
    return output;
}

} // namespace

ScrambleKeyWords builtInScrambleKey()
{
    // Fixed for every build: changing them makes stored passwords unreadable.
    constexpr std::uint16_t multiplier = 0x6B1D;
    constexpr std::uint16_t increment = 0x3A95;
    constexpr std::uint16_t initialState = 0xC4E7;
    return {multiplier, increment, initialState};
}

ScrambleKeyWords ScrambleKey = builtInScrambleKey();

void setScrambleKey(ScrambleKeyWords key)
{
    ScrambleKey = key;
}

std::string ScrambleText(std::string_view password)
{
    return walk(password, std::string(password.size(), '\0'), Direction::Scramble);
}

std::string UnscrambleText(std::string_view stored)
{
    return walk(stored, std::string(stored.size(), '\0'), Direction::Unscramble);
}

} // namespace quorvel
