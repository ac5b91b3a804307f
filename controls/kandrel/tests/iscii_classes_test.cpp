// The five ISCII classes at their bounds.
#include <gtest/gtest.h>

#include <string>

#include "iscii_classes.h"

namespace {

// Runs a table of bytes through the five class functions, each row holding a byte and the exact
// result, 0 or 1, expected from each function. A second test asks the same functions about an
// empty text.
struct Bound {
  unsigned char byte;
  int vowel, modifier, consonant, matra, halant;
};

// Each class's first and last byte and the bytes around them.
const Bound kBounds[] = {
    {0xA0, 0, 0, 0, 0, 0}, {0xA1, 0, 1, 0, 0, 0}, {0xA3, 0, 1, 0, 0, 0}, {0xA4, 1, 0, 0, 0, 0},
    {0xB2, 1, 0, 0, 0, 0}, {0xB3, 0, 0, 1, 0, 0}, {0xD9, 0, 0, 1, 0, 0}, {0xDA, 0, 0, 0, 1, 0},
    {0xE7, 0, 0, 0, 1, 0}, {0xE8, 0, 0, 0, 0, 1}, {0xE9, 0, 0, 0, 0, 0}, {0xEA, 0, 0, 0, 0, 0},
    {0xEB, 0, 0, 0, 1, 0}, {0xEE, 0, 0, 0, 1, 0}, {0xEF, 0, 0, 0, 0, 0}, {'k', 0, 0, 0, 0, 0},
    {'5', 0, 0, 0, 0, 0},  {0xFF, 0, 0, 0, 0, 0},
};

TEST(IsciiClasses, EachByteFallsInItsClassOnly) {
  for (const Bound& b : kBounds) {
    // The leading x puts the byte at position 1, so a function that ignored the position would
    // fail.
    const std::string text = std::string("x") + static_cast<char>(b.byte);
    // Names the byte in a failure message, in decimal: 0xA1 appears as 161.
    SCOPED_TRACE(static_cast<int>(b.byte));
    EXPECT_EQ(IsVowel(text.c_str(), 1), b.vowel);
    EXPECT_EQ(IsVowelModifier(text.c_str(), 1), b.modifier);
    EXPECT_EQ(IsConsonant(text.c_str(), 1), b.consonant);
    EXPECT_EQ(IsMatra(text.c_str(), 1), b.matra);
    EXPECT_EQ(IsHalant(text.c_str(), 1), b.halant);
  }
}

// Positions 1 and 5 lie past the terminating zero, so the functions must find the text empty
// before they look at the position.
TEST(IsciiClasses, EmptyTextIsInNoClass) {
  for (int position : {0, 1, 5}) {
    EXPECT_EQ(IsVowel("", position), 0);
    EXPECT_EQ(IsVowelModifier("", position), 0);
    EXPECT_EQ(IsConsonant("", position), 0);
    EXPECT_EQ(IsMatra("", position), 0);
    EXPECT_EQ(IsHalant("", position), 0);
  }
}

}  // namespace
