/*
 * Checks ScrambleText and UnscrambleText as a pair over the global ScrambleKey: length kept, bytes
 * changed, a shared prefix kept shared, and only UnscrambleText undoing ScrambleText. The last
 * test changes the key with setScrambleKey and puts the old one back, since the key is state every
 * test shares.
 */
#include "Scrambler.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(Scrambler, EmptyAndSingleByte)
{
    EXPECT_EQ(ScrambleText(""), "");
    EXPECT_EQ(UnscrambleText(""), "");
    std::string one = ScrambleText("A");
    ASSERT_EQ(one.size(), 1u);
    // The first output byte is the input byte XORed with initialState shifted right by 8.
    EXPECT_EQ(static_cast<unsigned char>(one[0]), 'A' ^ (ScrambleKey.initialState >> 8));
}

TEST(Scrambler, SharedPrefixesStaySharedAndTheRestDiffers)
{
    std::string a = ScrambleText("password123");
    // The inputs first differ at index 5, so the first five output bytes match and every later one
    // differs, showing each byte depends on the input before it.
    std::string b = ScrambleText("passwXrd123");
    EXPECT_EQ(a.substr(0, 5), b.substr(0, 5));
    for (size_t i = 5; i < a.size(); ++i)
        EXPECT_NE(a[i], b[i]) << "position " << i;
    EXPECT_NE(a, std::string("password123"));
}

TEST(Scrambler, OnlyUnscrambleUndoesScramble)
{
    std::string secret = "Open sesame";
    EXPECT_NE(ScrambleText(ScrambleText(secret)), secret);
    EXPECT_EQ(UnscrambleText(ScrambleText(secret)), secret);
}

TEST(Scrambler, EveryByteValueRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(UnscrambleText(ScrambleText(all)), all);
    for (int i = 0; i < 256; ++i) {
        std::string single(1, static_cast<char>(i));
        EXPECT_EQ(UnscrambleText(ScrambleText(single)), single) << i;
    }
}

TEST(Scrambler, TheKeyDecidesTheStoredForm)
{
    std::string stored = ScrambleText("secret");
    ScrambleKeyWords original = ScrambleKey;
    setScrambleKey({3, 5, 7});
    EXPECT_NE(UnscrambleText(stored), "secret");
    setScrambleKey(original);
    EXPECT_EQ(UnscrambleText(stored), "secret");
}
