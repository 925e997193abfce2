/*
 * Checks conversion between Windows-1252 and UTF-8, UTF-8 validation, and cutting UTF-8 text to a
 * byte limit without splitting a character.
 */
#include "engine/TextEncoding.h"

#include <gtest/gtest.h>

namespace brugwerk {
namespace {

TEST(TextEncoding, Windows1252RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToWindows1252(utf8), all);
}

TEST(TextEncoding, KnownCharacters) {
    EXPECT_EQ(Windows1252ToUtf8("\x80 caf\xe9"), "€ café");
    EXPECT_EQ(Utf8ToWindows1252("€ café"), "\x80 caf\xe9");
    EXPECT_EQ(Utf8ToWindows1252("Ω"), "?");
    EXPECT_FALSE(IsValidUtf8("caf\xe9"));
    EXPECT_FALSE(IsValidUtf8("\xc0\x80"));   // overlong
}

TEST(TextEncoding, CutKeepsWholeCharacters) {
    // 'é' takes two bytes in UTF-8, so a limit of 3 drops it rather than keeping half of it.
    EXPECT_EQ(CutUtf8("abé", 3), "ab");
    EXPECT_EQ(CutUtf8("abé", 4), "abé");
    EXPECT_EQ(CutUtf8("abc", 10), "abc");
}

}  // namespace
}  // namespace brugwerk
