// The product's one UTF-8 decoder and encoder, checked against ICU's UTF-8
// converter (with its default U+FFFD substitution) as an independent oracle.
#include "platform/utf8.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <random>
#include <string>

namespace {

// ICU's reading of the bytes: every ill-formed sequence one U+FFFD, by the
// maximal subpart rule.
std::u16string IcuToUtf16(const std::string& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  static UConverter* cnv = ucnv_open("UTF-8", &status);
  ucnv_reset(cnv);
  std::u16string out(bytes.size() * 2 + 4, u'\0');
  int32_t n = ucnv_toUChars(cnv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), bytes.data(),
                            static_cast<int32_t>(bytes.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string IcuFromUtf16(const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  static UConverter* cnv = [] {
    UErrorCode s = U_ZERO_ERROR;
    UConverter* c = ucnv_open("UTF-8", &s);
    // A lone surrogate is written as U+FFFD.
    const UChar sub[] = {0xFFFD};
    ucnv_setSubstString(c, sub, 1, &s);
    return c;
  }();
  ucnv_reset(cnv);
  std::string out(text.size() * 3 + 4, '\0');
  int32_t n = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                              reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Hex(const std::string& s) {
  std::string h;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    h += b;
  }
  return h;
}

// Rule: the decoder gives what ICU gives for every text of one and two bytes.
TEST(Utf8, EveryOneAndTwoByteTextReadsAsIcuReadsIt) {
  for (int a = 0; a < 256; ++a) {
    std::string one(1, static_cast<char>(a));
    ASSERT_EQ(platform::utf8::ToUtf16(one), IcuToUtf16(one)) << Hex(one);
    for (int b = 0; b < 256; ++b) {
      std::string two{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(platform::utf8::ToUtf16(two), IcuToUtf16(two)) << Hex(two);
    }
  }
}

// Rule: the same for texts of up to eight bytes drawn (fixed seed) from the
// bytes where the rules turn: ASCII, every boundary of the continuation
// ranges, each kind of lead, the bytes no sequence uses; also with the
// well-formedness each call reports.
TEST(Utf8, SampledTextsReadAsIcuReadsThem) {
  const unsigned char edges[] = {0x00, 0x01, 0x28, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4,
                                 0xF5, 0xF7, 0xF8, 0xFB, 0xFC, 0xFE, 0xFF};
  std::mt19937 random(20261216);
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    const int n = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < n; ++k) {
      if (random() % 4 == 0)
        text += static_cast<char>(random() % 256);
      else
        text += static_cast<char>(edges[random() % sizeof edges]);
    }
    bool clean = false;
    const std::u16string ours = platform::utf8::ToUtf16(text, &clean);
    const std::u16string icu = IcuToUtf16(text);
    ASSERT_EQ(ours, icu) << Hex(text);
    ASSERT_EQ(clean, icu.find(u'\uFFFD') == std::u16string::npos) << Hex(text);
    ASSERT_EQ(platform::utf8::Valid(text), clean) << Hex(text);
  }
}

// Rule: every scalar value is written as ICU writes it and reads back to
// itself; a lone surrogate is written as U+FFFD (as ICU, told U+FFFD is the
// substitute); a sample of UTF-16 texts with lone and paired surrogates.
TEST(Utf8, EncoderWritesAsIcuAndReadsBack) {
  for (char32_t u = 0; u <= 0x10FFFF; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    std::u16string w;
    platform::utf8::Append(w, u);
    const std::string bytes = platform::utf8::FromUtf16(w);
    ASSERT_EQ(bytes, IcuFromUtf16(w)) << std::hex << static_cast<unsigned>(u);
    ASSERT_EQ(platform::utf8::ToUtf16(bytes), w) << std::hex << static_cast<unsigned>(u);
  }
  const char16_t units[] = {u'a', 0x0915, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD, 0xFFFF, 0x0000};
  std::mt19937 random(96);
  for (int i = 0; i < 50000; ++i) {
    std::u16string w;
    for (int k = 1 + static_cast<int>(random() % 6); k > 0; --k) w += units[random() % std::size(units)];
    bool clean = false;
    const std::string ours = platform::utf8::FromUtf16(w, &clean);
    ASSERT_EQ(ours, IcuFromUtf16(w));
    bool lone = false;
    for (size_t k = 0; k < w.size(); ++k) {
      if (w[k] >= 0xD800 && w[k] <= 0xDBFF && k + 1 < w.size() && w[k + 1] >= 0xDC00 && w[k + 1] <= 0xDFFF)
        ++k;
      else if (w[k] >= 0xD800 && w[k] <= 0xDFFF)
        lone = true;
    }
    ASSERT_EQ(clean, !lone);
  }
}

// Rule: a sequence cut off by the end is reported as cut (a stream may wait
// for the rest); one broken by a byte is not.
TEST(Utf8, ACutSequenceIsToldFromABrokenOne) {
  struct Case {
    const char* bytes;
    int length;
    bool cut;
  } cases[] = {{"\xE0\xA4", 2, true}, {"\xF0\x9F\x98", 3, true}, {"\xC3", 1, true},
               {"\xE0\xA4(", 2, false}, {"\xC3(", 1, false},   {"\xE0\x80", 1, false}};
  for (const Case& c : cases) {
    const platform::utf8::Step st = platform::utf8::Decode(c.bytes, 0);
    EXPECT_FALSE(st.ok) << Hex(c.bytes);
    EXPECT_EQ(st.cp, platform::utf8::kReplacement) << Hex(c.bytes);
    EXPECT_EQ(st.length, c.length) << Hex(c.bytes);
    EXPECT_EQ(st.cut, c.cut) << Hex(c.bytes);
  }
}

}  // namespace
