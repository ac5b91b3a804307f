/*
 * Checks the BSTR functions. A string's byte count lies in the four bytes before its text, so the
 * tests take lengths from that prefix and not from a terminator, and a count of live strings shows
 * that allocations and frees balance.
 */
#include "platform/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Null counts as an empty BSTR and must not reach the u16string constructor.
std::u16string Text(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }

TEST(Bstr, LengthPrefixAndTerminator) {
  // Only the difference matters, so strings already live do not disturb the test.
  size_t live = platform::LiveBstrCount();
  BSTR s = SysAllocString(u"ab\u0915");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(SysStringByteLen(s), 6u);
  uint32_t prefix;
  std::memcpy(&prefix, reinterpret_cast<char*>(s) - 4, 4);
  EXPECT_EQ(prefix, 6u);
  EXPECT_EQ(s[3], 0);

  // Embedded zeros count: the length is the prefix, not the terminator.
  BSTR z = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(z), 3u);
  EXPECT_EQ(Text(z), std::u16string(u"a\0b", 3));
  BSTR blank = SysAllocStringLen(nullptr, 4);  // zeros
  EXPECT_EQ(Text(blank), std::u16string(4, u'\0'));
  BSTR odd = SysAllocStringByteLen("xyz", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  // Three bytes hold one whole UTF-16 unit: 3 / 2 rounds down to 1.
  EXPECT_EQ(SysStringLen(odd), 1u);
  EXPECT_EQ(std::memcmp(odd, "xyz\0\0", 5), 0);
  EXPECT_EQ(platform::LiveBstrCount(), live + 4);
  for (BSTR b : {s, z, blank, odd}) SysFreeString(b);
  EXPECT_EQ(platform::LiveBstrCount(), live);
}

TEST(Bstr, NullIsEmptyAndBadFreesAreIgnored) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  BSTR s = SysAllocString(u"once");
  SysFreeString(s);
  SysFreeString(s);  // a second free is ignored
  char16_t foreign[8] = u"foreign";
  SysFreeString(foreign);
  EXPECT_EQ(SysStringLen(foreign), 0u);
}

TEST(Bstr, ReallocationMayReadItsOwnText) {
  BSTR s = SysAllocString(u"hello world");
  // The source lies inside the string being replaced, so the old text must stay readable until it
  // is copied.
  ASSERT_TRUE(SysReAllocStringLen(&s, s + 6, 5));
  EXPECT_EQ(Text(s), u"world");
  ASSERT_TRUE(SysReAllocString(&s, u"new"));
  EXPECT_EQ(Text(s), u"new");
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
  // A null source succeeds and leaves null, so nothing remains to free.
  ASSERT_TRUE(SysReAllocString(&s, nullptr));
  EXPECT_EQ(s, nullptr);
}

}  // namespace
