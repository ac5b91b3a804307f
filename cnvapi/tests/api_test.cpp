// The conversion API seen from an outside program: the staged header and
// library only. Conversions over real Hindi prose, the error codes, the
// pointer twins, the language queries and the phonetic pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "api_loader.h"
#include "bytes.h"
#include "shown_alike.h"

extern "C" int qextest_c_view();

namespace {

using qextest::Api;
using testsupport::Hex;
using U16 = std::vector<QEXWCHAR>;

Api api_;

// One library for the program, unbound again after every test.
class ApiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { api_.Load(qextest::kStagedLibrary); }
  static void TearDownTestSuite() { api_.Unload(); }
  void SetUp() override { ASSERT_NE(api_.module, nullptr); }
  void TearDown() override { api_.QEXUnInit(); }
};

// The code points of UTF-8 text (well-formed input only).
std::vector<unsigned> CodePoints(const std::string& utf8) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    unsigned cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Nukta after a letter that has no nukta form (the letters of U+0958 to
// U+095F do): the display font draws the sign on its own, and it reads back
// as a sign after the invisible letter.
bool LoneNukta(unsigned letter, unsigned next) {
  static const unsigned kNuktaForms[] = {0x0915, 0x0916, 0x0917, 0x091C, 0x0921, 0x0922, 0x092B, 0x092F};
  return next == 0x093C && std::find(std::begin(kNuktaForms), std::end(kNuktaForms), letter) == std::end(kNuktaForms);
}

// Lines of the Hindi prose written in Devanagari, digits, blanks and
// punctuation only (no Roman letters and nothing outside ASCII and the
// Devanagari block), joined up to about limit bytes of UTF-8. forFont leaves
// out the lines the display font cannot give back.
std::string HindiProse(size_t limit, bool forFont = false) {
  std::ifstream in(TEST_TEXT_DIR "/hindi.txt", std::ios::binary);
  std::string line, prose;
  while (prose.size() < limit && std::getline(in, line)) {
    const std::vector<unsigned> cps = CodePoints(line);
    bool taken = !cps.empty();
    for (size_t i = 0; i < cps.size(); ++i) {
      const unsigned cp = cps[i];
      const bool ascii = cp < 0x80 && !((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
      taken = taken && (ascii || (cp >= 0x0900 && cp < 0x0980));
      if (forFont && i + 1 < cps.size()) taken = taken && !LoneNukta(cp, cps[i + 1]);
    }
    if (taken) prose += line + "\n";
  }
  return prose;
}

U16 Swapped(U16 units) {
  for (QEXWCHAR& u : units) u = static_cast<QEXWCHAR>(u << 8 | u >> 8);
  return units;
}

// The ACII text without its escapes (0xEF and the byte after it).
std::string WithoutEscapes(const std::string& acii) {
  std::string out;
  for (size_t i = 0; i < acii.size(); ++i) {
    if (static_cast<unsigned char>(acii[i]) == 0xEF) {
      ++i;
      continue;
    }
    out += acii[i];
  }
  return out;
}

int Count(const std::string& s) { return static_cast<int>(s.size()); }
int Count(const U16& s) { return static_cast<int>(s.size()); }

// A conversion with room for `room` elements, expected to succeed and to end
// its result with a zero element.
template <class Result, class Call>
Result Converted(size_t room, Call call) {
  Result out(room + 1, static_cast<typename Result::value_type>(0x55));
  unsigned length = static_cast<unsigned>(room);
  int error = -1;
  EXPECT_TRUE(call(out.data(), &length, &error)) << error;
  EXPECT_EQ(error, QEX_ERROR_NONE);
  EXPECT_EQ(out[length], 0);
  out.resize(length);
  return out;
}

// A UTF-16 input with its zero unit.
U16 Terminated(U16 text) {
  text.push_back(0);
  return text;
}

U16 Utf8ToUtf16(const std::string& utf8, int littleEndian) {
  return Converted<U16>(utf8.size() + 1, [&](QEXWCHAR* out, unsigned* n, int* e) {
    return api_.QEXUTF82Unicode(utf8.c_str(), Count(utf8), out, n, e, littleEndian);
  });
}

std::string Utf16ToUtf8(const U16& text, int littleEndian) {
  return Converted<std::string>(4 * text.size() + 1, [&](char* out, unsigned* n, int* e) {
    return api_.QEXUnicode2UTF8(Terminated(text).data(), Count(text), out, n, e, littleEndian);
  });
}

std::string Utf16ToIscii(const U16& text, int littleEndian) {
  return Converted<std::string>(4 * text.size(), [&](char* out, unsigned* n, int* e) {
    return api_.QEXUnicode2Iscii("Hindi", Terminated(text).data(), Count(text), out, n, e, littleEndian);
  });
}

U16 IsciiToUtf16(const std::string& iscii, int littleEndian) {
  return Converted<U16>(2 * iscii.size(), [&](QEXWCHAR* out, unsigned* n, int* e) {
    return api_.QEXIscii2Unicode("Hindi", iscii.c_str(), Count(iscii), out, n, e, littleEndian);
  });
}

std::string IsciiToFc(const std::string& iscii, const char* font = "") {
  return Converted<std::string>(5 * iscii.size(), [&](char* out, unsigned* n, int* e) {
    return api_.QEXIscii2FC("Hindi", font, iscii.c_str(), Count(iscii), out, n, e);
  });
}

std::string FcToIscii(const std::string& fc) {
  return Converted<std::string>(4 * fc.size(), [&](char* out, unsigned* n, int* e) {
    return api_.QEXFC2Iscii("Hindi", "HINtarv0", fc.c_str(), Count(fc), out, n, e);
  });
}

std::string Phonetic2Iscii(const std::string& text) {
  return Converted<std::string>(6 * text.size(), [&](char* out, unsigned* n, int* e) {
    return api_.QEXPhonetic2Iscii("Hindi", text.c_str(), Count(text), out, n, e);
  });
}

std::string Iscii2Phonetic(const std::string& text) {
  return Converted<std::string>(6 * text.size(), [&](char* out, unsigned* n, int* e) {
    return api_.QEXIscii2Phonetic("Hindi", text.c_str(), Count(text), out, n, e);
  });
}

TEST_F(ApiTest, HeaderReadsAsC) { EXPECT_EQ(qextest_c_view(), 8 + 1 + 2); }

TEST_F(ApiTest, HindiProseRoundTripsThroughUtf16AndUtf8InBothByteOrders) {
  const std::string prose = HindiProse(48 * 1024);
  ASSERT_GT(prose.size(), 40000u);
  const U16 little = Utf8ToUtf16(prose, QEX_LITTLE_ENDIAN);
  const U16 big = Utf8ToUtf16(prose, QEX_BIG_ENDIAN);
  EXPECT_EQ(big, Swapped(little));  // the same units, each byte-swapped
  EXPECT_EQ(Utf16ToUtf8(little, QEX_LITTLE_ENDIAN), prose);
  EXPECT_EQ(Utf16ToUtf8(big, QEX_BIG_ENDIAN), prose);

  const std::string iscii = Utf16ToIscii(little, QEX_LITTLE_ENDIAN);
  EXPECT_EQ(Utf16ToIscii(big, QEX_BIG_ENDIAN), iscii);
  // ISCII -> UTF-16 -> ISCII gives the ISCII back, in either byte order.
  const U16 again = IsciiToUtf16(iscii, QEX_LITTLE_ENDIAN);
  EXPECT_EQ(Utf16ToIscii(again, QEX_LITTLE_ENDIAN), iscii);
  const U16 againBig = IsciiToUtf16(iscii, QEX_BIG_ENDIAN);
  EXPECT_EQ(againBig, Swapped(again));
  EXPECT_EQ(Utf16ToIscii(againBig, QEX_BIG_ENDIAN), iscii);
}

TEST_F(ApiTest, HindiProseRoundTripsThroughTheDisplayFontCode) {
  const std::string prose = HindiProse(48 * 1024, true);
  const U16 text = Utf8ToUtf16(prose, QEX_LITTLE_ENDIAN);
  // Font code carries no escapes: the ISCII goes without them.
  const std::string iscii = WithoutEscapes(Utf16ToIscii(text, QEX_LITTLE_ENDIAN));
  const std::string fc = IsciiToFc(iscii);
  EXPECT_NE(fc, iscii);
  EXPECT_EQ(IsciiToFc(iscii, "HINtarv0"), fc);  // the empty name is the default font
  EXPECT_EQ(Hex(FcToIscii(fc)), Hex(iscii));

  // The two chains through ISCII give the same font code and UTF-16.
  const std::string viaUnicode = Converted<std::string>(fc.size(), [&](char* out, unsigned* n, int* e) {
    return api_.QEXUnicode2FC(Terminated(text).data(), Count(text), "Hindi", "", out, n, e, QEX_LITTLE_ENDIAN);
  });
  EXPECT_EQ(viaUnicode, fc);
  const U16 back = Converted<U16>(text.size(), [&](QEXWCHAR* out, unsigned* n, int* e) {
    return api_.QEXFC2Unicode("Hindi", "", fc.c_str(), Count(fc), out, n, e, QEX_BIG_ENDIAN);
  });
  EXPECT_EQ(back, Swapped(IsciiToUtf16(iscii, QEX_LITTLE_ENDIAN)));
}

// Rule: Unicode goes into ISCII, and through it into the display font's
// code, as a browser shows it: the line and paragraph separators a blank
// each, the next line control nothing (after a halant the explicit halant),
// a soft hyphen nothing that tells no language, a joiner after a digit or a
// danda nothing. Each text converts as the text beside it, which the browser
// showed alike: the cases here and every text the browser test measured.
TEST_F(ApiTest, WhatABrowserShowsAsABlankOrNothing) {
  struct Case {
    U16 text, shown;
    bool font;  // no English letters: the display font's code holds it
  };
  std::vector<Case> cases = {
      {{0x0915, 0x2028, 0x0937}, {0x0915, ' ', 0x0937}, true},
      {{0x0915, 0x2029, 0x2029, 0x0937}, {0x0915, ' ', ' ', 0x0937}, true},
      {{'a', 0x2028, 'b'}, {'a', ' ', 'b'}, false},
      {{0x0915, 0x0085, 0x0937}, {0x0915, 0x0937}, true},
      {{0x0915, 0x094D, 0x0085, 0x0937}, {0x0915, 0x094D, 0x200C, 0x0937}, true},
      {{0x0967, 0x0968, 0x200D, 0x0969}, {0x0967, 0x0968, 0x0969}, true},
      {{0x0915, 0x0964, 0x200D, ' ', 0x0967, 0x200D}, {0x0915, 0x0964, ' ', 0x0967}, true},
  };
  for (const auto& alike : testsupport::ShownAlikeTexts()) {
    const U16 text(alike.text.begin(), alike.text.end()), shown(alike.shown.begin(), alike.shown.end());
    cases.push_back({text, shown, std::none_of(text.begin(), text.end(), [](QEXWCHAR u) {
                       return u < 0x80 && std::isalpha(u);
                     })});
  }
  auto font = [](const U16& text) {
    return Converted<std::string>(8 * text.size(), [&](char* out, unsigned* n, int* e) {
      return api_.QEXUnicode2FC(Terminated(text).data(), Count(text), "Hindi", "", out, n, e, QEX_LITTLE_ENDIAN);
    });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(std::string(reinterpret_cast<const char*>(c.text.data()), 2 * c.text.size())));
    EXPECT_EQ(Hex(Utf16ToIscii(c.text, QEX_LITTLE_ENDIAN)), Hex(Utf16ToIscii(c.shown, QEX_LITTLE_ENDIAN)));
    EXPECT_EQ(Hex(Utf16ToIscii(Swapped(c.text), QEX_BIG_ENDIAN)), Hex(Utf16ToIscii(c.shown, QEX_LITTLE_ENDIAN)));
    if (c.font) {
      EXPECT_EQ(Hex(font(c.text)), Hex(font(c.shown)));
    }
  }
  EXPECT_EQ(Hex(WithoutEscapes(Utf16ToIscii({0x0915, 0x2028, 0x0937}, QEX_LITTLE_ENDIAN))), Hex("\xB3 \xD6"));
  EXPECT_EQ(Hex(WithoutEscapes(Utf16ToIscii({0x0967, 0x0968, 0x200D, 0x0969}, QEX_LITTLE_ENDIAN))),
            Hex("\xF2\xF3\xF4"));
}

TEST_F(ApiTest, IsciiVariantsRoundTrip) {
  const std::string iscii = Utf16ToIscii(Utf8ToUtf16(HindiProse(8 * 1024), 1), 1);
  struct Pair {
    const char* name;
    QEXPCISCII2ISCIIProc there, back;
    size_t growth;
  } pairs[] = {{"PC-ISCII", api_.QEXISCII2PCISCII, api_.QEXPCISCII2ISCII, 1},
               {"7-bit ISCII", api_.QEXISCII27BITISCII, api_.QEX7BITISCII2ISCII, 4}};
  for (const Pair& p : pairs) {
    const std::string there = Converted<std::string>(p.growth * iscii.size(), [&](char* out, unsigned* n, int* e) {
      return p.there(iscii.c_str(), Count(iscii), out, n, e);
    });
    EXPECT_NE(there, iscii) << p.name;
    const std::string back = Converted<std::string>(iscii.size(), [&](char* out, unsigned* n, int* e) {
      return p.back(there.c_str(), Count(there), out, n, e);
    });
    EXPECT_EQ(Hex(back), Hex(iscii)) << p.name;
  }
}

// An EXT with nothing after it to extend is left out, and the conversion
// says that a byte did not convert; an EXT before its sign converts.
TEST_F(ApiTest, AnExtWithNothingToExtendFailsTheConversion) {
  const struct {
    const char* what;
    std::string iscii;
    bool converts;
  } cases[] = {
      {"a lone EXT", "\xF0", false},
      {"a letter and EXT", "\xB3\xF0", false},
      {"EXT before a blank", "\xB3\xF0 \xB4", false},
      {"EXT at the start, a sign after it", "\xF0\xBF\xB3", true},
      {"a letter", "\xB3", true},
  };
  for (const auto& c : cases) {
    U16 out(16, 0x7E);
    unsigned length = 15;
    int error = -1;
    const int ok = api_.QEXIscii2Unicode("Hindi", c.iscii.c_str(), Count(c.iscii), out.data(), &length, &error, 1);
    EXPECT_EQ(ok != 0, c.converts) << c.what;
    EXPECT_EQ(error, c.converts ? QEX_ERROR_NONE : QEX_ERROR_CONVERSION) << c.what;
  }
}

// A count covers the first elements only, in every conversion.
TEST_F(ApiTest, CountLimitsEveryConversion) {
  const std::string word = "\xC6\xCC\xD7\xE8\xC2\xE1";  // namaste
  U16 out(16);
  unsigned length = 15;
  int error = -1;
  ASSERT_TRUE(api_.QEXIscii2Unicode("Hindi", word.c_str(), 2, out.data(), &length, &error, 1));
  EXPECT_EQ(length, 2u);  // two letters
  EXPECT_EQ(out[2], 0);
  char text[32];
  length = sizeof text - 1;
  ASSERT_TRUE(api_.QEXPhonetic2Iscii("Hindi", "namaste", 3, text, &length, &error));
  char alone[32];
  unsigned aloneLength = sizeof alone - 1;
  ASSERT_TRUE(api_.QEXPhonetic2Iscii("Hindi", "nam", 3, alone, &aloneLength, &error));
  EXPECT_EQ(Hex(std::string(text, length)), Hex(std::string(alone, aloneLength)));
  EXPECT_NE(Hex(std::string(text, length)), Hex(word));
  length = sizeof text - 1;
  ASSERT_TRUE(api_.QEXISCII2PCISCII(word.c_str(), 1, text, &length, &error));
  EXPECT_EQ(length, 1u);
}

// A UTF-16 count reaches no further than the text's zero unit: a count up to
// the zero converts that many units, one past it fails with the count's code.
// Every place of the zero near the start of a buffer, at every alignment the
// text can start from, and the same through the ISCII route.
TEST_F(ApiTest, Utf16CountStopsAtTheZeroUnitWhereverItLies) {
  // Past 256 units: the scan's widest blocks start at a 256-byte boundary.
  constexpr size_t kUnits = 600, kAlignments = 130;
  alignas(256) QEXWCHAR buffer[kAlignments + kUnits + 1];
  char out[4 * kUnits + 1];
  for (size_t start = 0; start < kAlignments; start += start < 17 || start >= 120 ? 1 : 13) {
    QEXWCHAR* text = buffer + start;
    for (size_t zero = 1; zero < kUnits; zero += zero < 300 ? 1 : 7) {
      for (size_t i = 0; i < kUnits; ++i) text[i] = i == zero ? 0 : 0x0915;  // KA, and the zero
      text[kUnits] = 0;
      for (size_t count : {zero - 1, zero, zero + 1, kUnits}) {
        if (count == 0) continue;
        const bool fits = count <= zero;
        for (int route = 0; route < 2; ++route) {
          unsigned length = sizeof out - 1;
          int error = -1;
          const int ok = route == 0 ? api_.QEXUnicode2UTF8(text, static_cast<int>(count), out, &length, &error, 1)
                                    : api_.QEXUnicode2Iscii("Hindi", text, static_cast<int>(count), out, &length,
                                                            &error, 1);
          ASSERT_EQ(ok != 0, fits) << "route " << route << " start " << start << " zero " << zero
                                             << " count " << count;
          if (fits) {
            // The same as the text of count units alone, on its own zero.
            const U16 alone = Terminated(U16(count, 0x0915));
            char expected[4 * kUnits + 1];
            unsigned expectedLength = sizeof expected - 1;
            int expectedError = -1;
            ASSERT_TRUE(route == 0 ? api_.QEXUnicode2UTF8(alone.data(), static_cast<int>(count), expected,
                                                          &expectedLength, &expectedError, 1)
                                   : api_.QEXUnicode2Iscii("Hindi", alone.data(), static_cast<int>(count), expected,
                                                           &expectedLength, &expectedError, 1));
            EXPECT_EQ(std::string(out, length), std::string(expected, expectedLength));
          } else {
            EXPECT_EQ(error, QEX_ERROR_COUNT);
          }
        }
      }
    }
  }
}

// UTF-8 of UTF-16 units as the standard gives it, written here on its own:
// a pair is one character of four bytes, a lone surrogate U+FFFD.
std::string OracleUtf8(const U16& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
      else
        c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Long texts to UTF-8, with pairs, halves of pairs and the zero unit at every
// place near the multiples of 4096 units (where a long text may be taken a
// piece at a time): the standard's bytes in either byte order and into a
// buffer of any size that holds them, and a count past the zero fails.
TEST_F(ApiTest, LongUtf16ToUtf8GivesTheStandardsBytesEverywhere) {
  std::mt19937 rng(96);
  const QEXWCHAR pool[] = {'a', ' ', 0x0915, 0x094D, 0x00E9, 0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0xFFFD};
  for (size_t n : {4095u, 4096u, 4097u, 8191u, 8193u, 12289u}) {
    for (size_t at = 4090; at < n && at < 4100; ++at) {
      for (int placed = 0; placed < 4; ++placed) {
        U16 text(n);
        for (auto& u : text) u = pool[rng() % (sizeof pool / sizeof pool[0])];
        // A pair across the place, a high half alone before it, a low half alone after it, or the zero there.
        if (placed == 0 && at + 1 < n) text[at] = 0xD800, text[at + 1] = 0xDC01;
        if (placed == 1) text[at] = 0xD801, text[at + 1 < n ? at + 1 : at] = at + 1 < n ? 'x' : 0xD801;
        if (placed == 2) text[at] = 0xDC02;
        if (placed == 3) {
          text[at] = 0;
          U16 terminated = Terminated(text);
          std::vector<char> out(3 * n + 1);
          unsigned length = static_cast<unsigned>(out.size() - 1);
          int error = -1;
          EXPECT_FALSE(api_.QEXUnicode2UTF8(terminated.data(), static_cast<int>(n), out.data(), &length, &error, 1))
              << n << " " << at;
          EXPECT_EQ(error, QEX_ERROR_COUNT);
          continue;
        }
        const std::string expected = OracleUtf8(text);
        for (int order : {QEX_LITTLE_ENDIAN, QEX_BIG_ENDIAN}) {
          U16 units = Terminated(text);
          if (order == QEX_BIG_ENDIAN)
            for (auto& u : units) u = static_cast<QEXWCHAR>(u << 8 | u >> 8);
          for (size_t capacity : {3 * n + 1, expected.size() + 1}) {
            std::vector<char> out(capacity + 1, '#');
            unsigned length = static_cast<unsigned>(capacity);
            int error = -1;
            ASSERT_TRUE(api_.QEXUnicode2UTF8(units.data(), static_cast<int>(n), out.data(), &length, &error, order))
                << n << " " << at << " " << placed << " error " << error;
            EXPECT_EQ(std::string(out.data(), length), expected) << n << " " << at << " " << placed;
            EXPECT_EQ(out[length], '\0');
          }
        }
      }
    }
  }
}

TEST_F(ApiTest, PhoneticConvertsWordsAndDigitsAndPassesTheRest) {
  // ISCII of namaste and bhaarat, letter by letter: NA MA SA halant TA sign-E;
  // BHA sign-AA RA TA.
  const std::string namaste = "\xC6\xCC\xD7\xE8\xC2\xE1", bhaarat = "\xCB\xDA\xCF\xC2";
  const std::string digits = Phonetic2Iscii("12");
  EXPECT_EQ(Hex(Phonetic2Iscii("namaste 12, bhaarat")), Hex(namaste + " " + digits + ", " + bhaarat));
  EXPECT_EQ(Phonetic2Iscii(" , ; "), " , ; ");  // nothing to convert: unchanged
  // ISCII inside phonetic text, and Roman words inside ISCII, pass unchanged.
  EXPECT_EQ(Hex(Phonetic2Iscii("namaste " + bhaarat + " bhaarat")), Hex(namaste + " " + bhaarat + " " + bhaarat));
  EXPECT_EQ(Iscii2Phonetic(namaste + " Delhi " + bhaarat), "namaste Delhi bhaarat");
}

// The error-code table, one row per fault, through the plain exports and
// their twins alike.
TEST_F(ApiTest, ErrorCodes) {
  const std::string iscii = "\xC6\xCC\xD7\xE8\xC2\xE1";  // 6 bytes
  const U16 wide = {0x0928, 0x092E, 0x0938, 0};
  struct Case {
    const char* what;
    std::function<int(unsigned*, int*)> call;
    unsigned capacity;
    int code;
  };
  char out8[64];
  QEXWCHAR out16[64];
  const Case cases[] = {
      {"count 0", [&](unsigned* n, int* e) { return api_.QEXIscii2FC("Hindi", "", iscii.c_str(), 0, out8, n, e); }, 63, 8},
      {"count past the length",
       [&](unsigned* n, int* e) { return api_.QEXIscii2Unicode("Hindi", iscii.c_str(), 7, out16, n, e, 1); }, 63, 8},
      {"count past the UTF-16 length",
       [&](unsigned* n, int* e) { return api_.QEXUnicode2UTF8Ptr(wide.data(), 4, out8, n, e, 1); }, 63, 8},
      {"negative count",
       [&](unsigned* n, int* e) { return api_.QEXISCII2PCISCII(iscii.c_str(), -1, out8, n, e); }, 63, 8},
      {"unknown language",
       [&](unsigned* n, int* e) { return api_.QEXIscii2FCPtr("Klingon", "", iscii.c_str(), 6, out8, n, e); }, 63, 4},
      {"null input", [&](unsigned* n, int* e) { return api_.QEXFC2Iscii("Hindi", "", nullptr, 1, out8, n, e); }, 63, 7},
      {"null UTF-8 input", [&](unsigned* n, int* e) { return api_.QEXUTF82Unicode(nullptr, 1, out16, n, e, 1); }, 63, 7},
      {"null output",
       [&](unsigned* n, int* e) { return api_.QEXPhonetic2Iscii("Hindi", "kamal", 5, nullptr, n, e); }, 63, 3},
      {"small buffer",
       [&](unsigned* n, int* e) { return api_.QEXIscii2Unicode("Hindi", iscii.c_str(), 6, out16, n, e, 1); }, 5, 3},
      {"UTF-8 result as long as the capacity",
       [&](unsigned* n, int* e) { return api_.QEXUnicode2UTF8(wide.data(), 3, out8, n, e, 1); }, 9, 5},
  };
  for (const Case& c : cases) {
    unsigned length = c.capacity;
    int error = -1;
    EXPECT_FALSE(c.call(&length, &error)) << c.what;
    EXPECT_EQ(error, c.code) << c.what;
    api_.QEXUnInit();
  }
}

// Code 3 hands back the length needed, and nothing is written; a buffer of
// exactly that length then takes the result and its zero.
TEST_F(ApiTest, SmallBufferGivesTheLengthNeeded) {
  const std::string iscii = Utf16ToIscii(Utf8ToUtf16(HindiProse(2000), 1), 1);
  const std::string fc = IsciiToFc(WithoutEscapes(iscii));
  const U16 wide = IsciiToUtf16(iscii, 1);
  const std::string phonetic = Iscii2Phonetic(iscii);
  struct Case {
    const char* what;
    size_t needed;
    std::function<int(char*, unsigned*, int*)> call;  // into 8-bit or 16-bit room
    size_t unit = 1;
  } cases[] = {
      {"ISCII to font code", fc.size(),
       [&](char* o, unsigned* n, int* e) {
         const std::string plain = WithoutEscapes(iscii);
         return api_.QEXIscii2FCPtr("Hindi", "", plain.c_str(), Count(plain), o, n, e);
       }},
      {"ISCII to UTF-16", wide.size(),
       [&](char* o, unsigned* n, int* e) {
         return api_.QEXIscii2Unicode("Hindi", iscii.c_str(), Count(iscii), reinterpret_cast<QEXWCHAR*>(o), n, e, 1);
       },
       2},
      {"UTF-16 to ISCII", iscii.size(),
       [&](char* o, unsigned* n, int* e) {
         return api_.QEXUnicode2IsciiPtr("Hindi", Terminated(wide).data(), Count(wide), o, n, e, 1);
       }},
      {"ISCII to phonetic", phonetic.size(),
       [&](char* o, unsigned* n, int* e) { return api_.QEXIscii2Phonetic("Hindi", iscii.c_str(), Count(iscii), o, n, e); }},
      {"ISCII to PC-ISCII", iscii.size(),  // byte for byte
       [&](char* o, unsigned* n, int* e) { return api_.QEXISCII2PCISCIIPtr(iscii.c_str(), Count(iscii), o, n, e); }},
      {"language name", 5, [&](char* o, unsigned* n, int* e) { return api_.QEXGetLanguageName(1, o, n, e); }},
  };
  ASSERT_TRUE(api_.QEXCnvApiInit());
  for (const Case& c : cases) {
    std::vector<char> room(c.unit * (c.needed + 1), '\x55');
    unsigned length = static_cast<unsigned>(c.needed - 1);
    int error = -1;
    EXPECT_FALSE(c.call(room.data(), &length, &error)) << c.what;
    EXPECT_EQ(error, QEX_ERROR_BUFFER) << c.what;
    EXPECT_EQ(length, c.needed) << c.what;
    EXPECT_EQ(std::string(room.begin(), room.end()), std::string(room.size(), '\x55')) << c.what << ": written";
    length = static_cast<unsigned>(c.needed);
    EXPECT_TRUE(c.call(room.data(), &length, &error)) << c.what;
    EXPECT_EQ(length, c.needed) << c.what;
  }
}

TEST_F(ApiTest, NullLengthOrErrorFailsAndSetsNothing) {
  char out[16] = "untouched";
  unsigned length = 15;
  int error = -1;
  for (bool twin : {false, true}) {
    auto call = twin ? api_.QEXIscii2FCPtr : api_.QEXIscii2FC;
    EXPECT_FALSE(call("Hindi", "", "\xB3", 1, out, nullptr, &error));
    EXPECT_FALSE(call("Hindi", "", "\xB3", 1, out, &length, nullptr));
    auto html = twin ? api_.QEXIscii2HtmlPtr : api_.QEXIscii2Html;
    EXPECT_FALSE(html("Hindi", "", "\xB3", 1, out, nullptr, &error));
  }
  EXPECT_EQ(error, -1);
  EXPECT_EQ(length, 15u);
  EXPECT_STREQ(out, "untouched");
}

TEST_F(ApiTest, FirstCallWithoutLanguageBindsAllAndHasNoIdForTheEmptyName) {
  char out[16];
  unsigned length = 15;
  int error = -1;
  EXPECT_FALSE(api_.QEXIscii2FC("", "", "\xB3", 1, out, &length, &error));
  EXPECT_EQ(error, QEX_ERROR_LANGUAGE);
  // Bound now: the empty name is an unknown language.
  EXPECT_FALSE(api_.QEXIscii2FC("", "", "\xB3", 1, out, &length, &error));
  EXPECT_EQ(error, QEX_ERROR_BINDING);
}

TEST_F(ApiTest, LanguageQueries) {
  int id = 99, error = -1;
  // Before any binding there is no engine to ask, and nothing binds it here.
  EXPECT_FALSE(api_.QEXGetLanguage("Hindi", &id, &error));
  EXPECT_EQ(error, QEX_ERROR_NONE);
  EXPECT_EQ(id, 99);
  char name[32];
  unsigned length = sizeof name - 1;
  EXPECT_FALSE(api_.QEXGetLanguageName(1, name, &length, &error));
  EXPECT_EQ(error, QEX_ERROR_NONE);

  ASSERT_TRUE(api_.QEXCnvApiInit());
  struct {
    const char* name;
    int result, id, error;
  } names[] = {{"Hindi", 1, 1, 0}, {"english", 1, 0, 0}, {"Klingon", 1, -1, 0}, {"", 0, 99, 7}};
  for (const auto& n : names) {
    id = 99;
    EXPECT_EQ(api_.QEXGetLanguage(n.name, &id, &error), n.result) << n.name;
    EXPECT_EQ(id, n.id) << n.name;
    EXPECT_EQ(error, n.error) << n.name;
  }
  struct {
    int id;
    const char* name;
    int error;
  } ids[] = {{1, "Hindi", 0}, {13, "Arabic", 0}, {14, nullptr, 1}, {15, nullptr, 1}, {-1, nullptr, 1}};
  for (const auto& i : ids) {
    length = sizeof name - 1;
    EXPECT_EQ(api_.QEXGetLanguageName(i.id, name, &length, &error), i.name != nullptr) << i.id;
    EXPECT_EQ(error, i.error) << i.id;
    if (i.name) {
      EXPECT_STREQ(name, i.name);
      EXPECT_EQ(length, std::strlen(i.name));
    }
  }
}

// The glyphs that carry a reph with a sign and no letter: each reads on its
// own, so a long run of one reads as its reading that many times, as a short
// run does (the reph does not travel to the front of the whole run).
TEST_F(ApiTest, LongRunsOfRephGlyphsReadGlyphByGlyph) {
  for (const char glyph : {'\x98', '\x9B', '\xA6', '\xA7', '\xA8'}) {
    const std::string one = FcToIscii(std::string(1, glyph));
    ASSERT_FALSE(one.empty()) << Hex(std::string(1, glyph));
    for (size_t n : {2u, 6u, 300u, 3000u}) {
      std::string expected;
      for (size_t i = 0; i < n; ++i) expected += one;
      EXPECT_EQ(FcToIscii(std::string(n, glyph)), expected) << Hex(std::string(1, glyph)) << " x " << n;
    }
  }
}

TEST_F(ApiTest, UnInitTwiceThenConvertAgain) {
  EXPECT_TRUE(api_.QEXUnInit());
  ASSERT_TRUE(api_.QEXCnvApiInit());
  EXPECT_TRUE(api_.QEXUnInit());
  EXPECT_TRUE(api_.QEXUnInit());
  EXPECT_EQ(Hex(IsciiToFc("\xB3")), Hex(IsciiToFc("\xB3", "HINtarv0")));
}

}  // namespace
