/*
 * Checks conversion between Windows-1252 bytes and UTF-16 in both directions. The calls return the
 * number of units or bytes written or needed, and 0 for failure, with GetLastError giving the
 * cause. The tests go from a full round trip and chosen table rows to lengths, replacement of
 * characters the page lacks, and rejected arguments.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"

namespace {

TEST(CodePage, EveryByteRoundTripsThrough1252) {
  std::string all;
  // Zero is left out, which gives the 255 expected below. Explicit lengths are passed, so no
  // terminator is involved.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::u16string wide(all.size(), u'\0');
  ASSERT_EQ(MultiByteToWideChar(1252, 0, all.data(), static_cast<int>(all.size()), wide.data(),
                                static_cast<int>(wide.size())),
            255);
  std::string back(all.size(), '\0');
  // Starts as TRUE so that the conversion has to clear it.
  BOOL defaulted = TRUE;
  // The way back uses CP_ACP where the way there used 1252; the round trip holds only if both name
  // the same page.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), back.data(),
                                static_cast<int>(back.size()), nullptr, &defaulted),
            255);
  EXPECT_EQ(back, all);
  EXPECT_FALSE(defaulted);
}

TEST(CodePage, MapsAsWindows1252) {
  // From the published table of the code page; the five undefined bytes keep
  // their C1 controls, as Windows maps them.
  const struct {
    unsigned char byte;
    char16_t unit;
  } kRows[] = {{0x41, 0x0041}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x8D, 0x008D},
               {0x8F, 0x008F}, {0x90, 0x0090}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D},
               {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
  for (const auto& r : kRows) {
    char in = static_cast<char>(r.byte);
    char16_t out = 0;
    ASSERT_EQ(MultiByteToWideChar(1252, 0, &in, 1, &out, 1), 1);
    EXPECT_EQ(out, r.unit) << std::hex << int(r.byte);
  }
}

TEST(CodePage, LengthsAndSizeQueries) {
  // -1 counts the terminator; a 0-sized output asks for the size.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  // An explicit length of 2 counts just those characters and adds no terminator.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 2, nullptr, 0), 2);
  // "abc" with its terminator needs 4 units, so 2 must fail and not yield a shortened text.
  char16_t small[2];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"h\u00e9!", -1, nullptr, 0, nullptr, nullptr), 4);
  char out[4];
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"h\u00e9!", -1, out, 4, nullptr, nullptr), 4);
  EXPECT_STREQ(out, "h\xe9!");
  // Three bytes would hold the text but not its terminator, and that counts as too small.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"h\u00e9!", -1, out, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePage, CharactersOutside1252BecomeTheDefault) {
  const struct {
    // Held as a counted string, so a surrogate without its partner reaches the conversion as it
    // is.
    std::u16string in;
    const char* defaultChar;
    std::string out;
  } kCases[] = {
      {u"a\u0915b", nullptr, "a?b"},            // Devanagari KA has no byte
      {u"a\u0915b", "#", "a#b"},                // the caller's default character
      {u"\u0100", nullptr, "?"},                // no best-fit look-alike
      {std::u16string(u"x\xD83D\xDE00y"), nullptr, "x?y"},  // a surrogate pair is one character
      {std::u16string(u"\xD800z"), nullptr, "?z"},          // a lone surrogate
  };
  for (const auto& c : kCases) {
    char buf[16] = {};
    // Starts as FALSE; every case holds a character outside the page and must set it.
    BOOL used = FALSE;
    int n = WideCharToMultiByte(1252, 0, c.in.data(), static_cast<int>(c.in.size()), buf, sizeof buf,
                                c.defaultChar, &used);
    // A failed call returns 0 and is compared as an empty text, so it shows up as a mismatch.
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), c.out);
    EXPECT_TRUE(used);
  }
}

TEST(CodePage, RefusesBadArguments) {
  char16_t w[8];
  char b[8];
  const char* text = "abc";
  // The calls run while the table is being filled, and the loop afterwards only compares their
  // results. The rows may share the output buffers because nobody reads them.
  const struct {
    const char* what;
    int result;
  } kCases[] = {
      {"utf-8 is not offered", MultiByteToWideChar(65001, 0, text, -1, w, 8)},
      {"oem code page", MultiByteToWideChar(CP_OEMCP, 0, text, -1, w, 8)},
      {"null text", MultiByteToWideChar(1252, 0, nullptr, -1, w, 8)},
      {"zero length", MultiByteToWideChar(1252, 0, text, 0, w, 8)},
      {"negative length", MultiByteToWideChar(1252, 0, text, -2, w, 8)},
      {"null output with a size", MultiByteToWideChar(1252, 0, text, -1, nullptr, 8)},
      {"unknown flag", MultiByteToWideChar(1252, 0x100000, text, -1, w, 8)},
      {"wide: null text", WideCharToMultiByte(1252, 0, nullptr, -1, b, 8, nullptr, nullptr)},
      {"wide: zero length", WideCharToMultiByte(1252, 0, u"a", 0, b, 8, nullptr, nullptr)},
      {"wide: negative size", WideCharToMultiByte(1252, 0, u"a", -1, b, -1, nullptr, nullptr)},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.result, 0) << c.what;
  // This is the page that CP_ACP stands for in the tests above.
  EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
