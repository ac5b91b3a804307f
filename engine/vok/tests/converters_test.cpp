// The manager's ISCII, UTF-16, UTF-8 and PC-ISCII converters, through a manager
// made by the exports of a copy of vok.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include "devanagari.h"
#include "engine/default_ignorable.h"
#include "engine/ids.h"
#include "engine/text_marks.h"
#include "temp_root.h"
#include "vok_fixture.h"

namespace {

using Units = std::vector<unsigned short>;
using Bytes = std::string;

constexpr unsigned short kGuard = 0xCCCC;

class Converters : public voktest::VokFolder {
 protected:
  void SetUp() override {
    VokFolder::SetUp();
    TwoVendors();
    m_ = Make(kLangHindi);
    ASSERT_NE(m_, nullptr);
  }

  struct ToUnicode {
    Units units;
    int result;
    int length;
    int changed;
  };
  ToUnicode SC2UC(const Bytes& src, int language, int swap = 0, int room = 64) {
    std::vector<unsigned short> dst(static_cast<size_t>(room) + 1, kGuard);
    ToUnicode r{{}, -1, -1, -1};
    r.result = m_->SC2UCEx(src.data(), 0, static_cast<int>(src.size()) - 1, dst.data(), room, &r.length, &r.changed,
                           swap, language);
    EXPECT_EQ(dst[static_cast<size_t>(room)], kGuard) << "written past the capacity";
    for (int i = 0; i < room && dst[static_cast<size_t>(i)]; ++i) r.units.push_back(dst[static_cast<size_t>(i)]);
    return r;
  }
  struct ToIscii {
    Bytes bytes;
    int result;
    int length;
  };
  ToIscii UC2SC(const Units& src, int bengali, int devanagari, int swap = 0, int room = 64) {
    std::vector<char> dst(static_cast<size_t>(room) + 1, '\x7E');
    ToIscii r{{}, -1, -1};
    r.result = m_->UC2SC(src.data(), 0, static_cast<int>(src.size()) - 1, dst.data(), room, &r.length, swap, bengali,
                         devanagari);
    EXPECT_EQ(dst[static_cast<size_t>(room)], '\x7E') << "written past the capacity";
    if (r.length >= 0 && r.length < room) r.bytes.assign(dst.data(), static_cast<size_t>(r.length));
    return r;
  }

  CAppLSM* m_ = nullptr;
};

std::string Hex(const Bytes& b) {
  std::string out;
  char part[4];
  for (unsigned char c : b) {
    std::snprintf(part, sizeof part, "%02X ", c);
    out += part;
  }
  return out;
}

TEST_F(Converters, IsciiToUnicode) {
  struct Case {
    Bytes src;
    int language;
    Units expected;
    int result;
    int changed;
  } cases[] = {
      {"\xB3\xE8\xB3", kLangHindi, {0x0915, 0x094D, 0x0915}, 1, 0},
      {"\xB3\xE8\xB3", kLangTamil, {0x0B95, 0x0BCD, 0x0B95}, 1, 0},
      {"\xEF\x43\xB3", kLangHindi, {0x0995}, 1, 0},           // script switch to Bengali
      {"\xA1\xE9", kLangPunjabi, {0x0A74}, 1, 0},             // special row
      {"\xA1\xE9", kLangHindi, {0x0950}, 1, 0},               // pair of the table
      {"\x80", kLangEnglish, {0x20AC}, 1, 0},                 // code page 1252
      // A byte ISCII does not define costs itself: U+FFFD in its place.
      {"\x81", kLangEnglish, {0xFFFD}, 1, 0},                 // undefined in code page 1252
      {"\xB3\xFF\xB4", kLangHindi, {0x0915, 0xFFFD, 0x0916}, 1, 0},
      {"\xEB\xA3", kLangPunjabi, {0xFFFD, 0x003A}, 1, 1},     // and the text is still repaired
      {Bytes("\xB3\x00", 2), kLangHindi, {0x0915, 0xFFFD}, 1, 0},
      // INV, the consonant not drawn, is the zero width joiner among a word's
      // letters; where it starts a word the dotted circle it is drawn as
      // there (a joiner would join nothing).
      {"\xB3\xD9\xB4", kLangHindi, {0x0915, 0x200D, 0x0916}, 1, 0},
      {"\xB3\xE8\xD9", kLangHindi, {0x0915, 0x094D, 0x200D}, 1, 0},
      {"\xD9\xB3", kLangHindi, {0x25CC, 0x0915}, 1, 0},
      {"a \xD9\xDB a\xD9", kLangHindi, {'a', ' ', 0x25CC, 0x093F, ' ', 'a', 0x25CC}, 1, 0},
      {"\xD9\xD9\xEF\x42\xD9", kLangHindi, {0x25CC, 0x200D, 0x200D}, 1, 0},
      {"\xB3\xE8\xE8\xD9 \xEF\x41\xD9", kLangHindi, {0x0915, 0x094D, 0x200C, 0x200D, ' ', 0x00D9}, 1, 0},
      // Halant twice is the explicit halant, halant and nukta the soft one.
      {"\xB3\xE8\xE8\xB7", kLangHindi, {0x0915, 0x094D, 0x200C, 0x0919}, 1, 0},
      {"\xB3\xE8\xE9\xB7", kLangHindi, {0x0915, 0x094D, 0x200D, 0x0919}, 1, 0},
      {"\xE8\xE8\xE8", kLangHindi, {0x094D, 0x200C, 0x094D}, 1, 0},
      {"\xB3\xE8\xE8", kLangTamil, {0x0B95, 0x0BCD, 0x200C}, 1, 0},
      {"\xE8\xE8", kLangEnglish, {0x00E8, 0x00E8}, 1, 0},     // letters of code page 1252
      {"\xA3", kLangPunjabi, {0x003A}, 1, 1},                 // U+0A03 repaired
      {"\xCD", kLangBengali, {0x09DF}, 1, 0},                 // Bengali special rows
      {"\xCE", kLangBengali, {0x09AF}, 1, 0},
      {"\xCF", kLangAssamese, {0x09F0}, 1, 0},
      {"\xB3\xE9", kLangHindi, {0x0958}, 1, 0},               // nukta pair
      {"9 \xEA", kLangHindi, {'9', ' ', 0x0964}, 1, 0},       // ASCII stays, danda
      // ISCII's digits are the script's digits.
      {"\xF1\xF2\xFA", kLangHindi, {0x0966, 0x0967, 0x096F}, 1, 0},
      {"\xF6", kLangBengali, {0x09EB}, 1, 0},
      {"\xF1", kLangTamil, {0x0BE6}, 1, 0},                   // Tamil's zero too
      {"\xF1", kLangEnglish, {0x00F1}, 1, 0},
      {Bytes("\xEF\x00\x80", 3), kLangHindi, {0x20AC}, 1, 0},           // switch to English
      {"\xEF\x30\xB3", kLangHindi, {0x0915}, 1, 0},           // an attribute escape is dropped
      {"\xEF\x30\xEF\x43\xB3", kLangHindi, {0x0995}, 1, 0},   // escapes one after another
      // Roman text is English, and 0x40 returns to the language asked for.
      {"\xEF\x41\xE9t\xE9", kLangHindi, {0x00E9, 't', 0x00E9}, 1, 0},
      {"\xEF\x43\xB3\xEF\x40\xB3", kLangHindi, {0x0995, 0x0915}, 1, 0},
      {"\xEF\x41\x80\xEF\x40\xB3", kLangMarathi, {0x20AC, 0x0915}, 1, 0},
      // EXT and the short A, in Devanagari only; an EXT sign the script has
      // not costs both its bytes; an EXT before a letter it does not extend
      // stands for nothing, and the letter is itself.
      {"\xF0\xBF\xF0\xB8\xA4\xE0", kLangHindi, {0x0970, 0x0952, 0x0904}, 1, 0},
      {"\xF0\xBF", kLangSanskrit, {0x0970}, 1, 0},
      {"\xF0\xB7\xB3", kLangHindi, {0x0919, 0x0915}, 0, 0},
      {"\xF0\xBF", kLangBengali, {0xFFFD, 0xFFFD}, 1, 0},
      {"\xA4\xE0", kLangBengali, {0x0985, 0x09C7}, 1, 1},    // Bengali's E sign, repaired
      {"\xB3\xEF", kLangHindi, {0x0915}, 1, 0},               // a cut escape ends the text
      {"\xA6\xE9", kLangEnglish, {0x00A6, 0x00E9}, 1, 0},     // English pairs are two letters
      {"a\xB3", 13, {'a', 0xFFFD}, 1, 0},                     // an id without a script index
      {"\xB3\xE8\xB3", kLangMarathi, {0x0915, 0x094D, 0x0915}, 1, 0},
      {"\xB3", kLangGujarati, {0x0A95}, 1, 0},
      {"\xB3", kLangOriya, {0x0B15}, 1, 0},
      {"\xB3", kLangTelugu, {0x0C15}, 1, 0},
      {"\xB3", kLangKannada, {0x0C95}, 1, 0},
      {"\xB3", kLangMalayalam, {0x0D15}, 1, 0},
      {"\xB4", kLangTamil, {0x0B95}, 1, 1},                   // KHA repaired to KA in Tamil
  };
  for (const Case& c : cases) {
    ToUnicode r = SC2UC(c.src, c.language);
    EXPECT_EQ(r.units, c.expected) << Hex(c.src) << " language " << c.language;
    EXPECT_EQ(r.result, c.result) << Hex(c.src);
    EXPECT_EQ(r.changed, c.changed) << Hex(c.src);
    EXPECT_EQ(r.length, static_cast<int>(c.expected.size())) << Hex(c.src);
  }
  // SC2UC is SC2UCEx without the flag.
  unsigned short dst[8];
  int length = -1;
  EXPECT_EQ(m_->SC2UC("\xA3", 0, 0, dst, 8, &length, 0, kLangPunjabi), 1);
  EXPECT_EQ(dst[0], 0x003A);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(m_->SC2UC("\xB3", 0, -1, dst, 8, &length, 0, kLangHindi), 0);  // empty range
  EXPECT_EQ(length, 0);
}

// EXT extends the two bytes of its signs (textmarks::ExtExtends). Before
// anything else (the end of the text, another letter or sign, a blank, a
// digit, an escape) it has nothing to extend and stands for no character: it
// is left out, what is around it converts as it would without it (the letter
// after it is itself), and the result says that not every byte converted.
// Before a byte it extends the two are one code, the sign's, or two U+FFFD
// where the script has no such sign.
TEST_F(Converters, ExtWithNothingToExtend) {
  struct Case {
    const char* what;
    Bytes src;
    int language;
    Units expected;
    int result;
  } cases[] = {
      {"a lone EXT", "\xF0", kLangHindi, {}, 0},
      {"a letter and EXT", "\xB3\xF0", kLangHindi, {0x0915}, 0},
      {"a letter and EXT in Bengali", "\xB3\xF0", kLangBengali, {0x0995}, 0},
      {"a letter and EXT, no script", "\xB3\xF0", 13, {0xFFFD}, 0},
      {"two EXTs at the end", "\xB3\xF0\xF0", kLangHindi, {0x0915}, 0},
      {"EXT, a blank and a letter", "\xB3\xF0 \xB4", kLangHindi, {0x0915, ' ', 0x0916}, 0},
      {"EXT before a digit", "\xF0\xF1", kLangHindi, {0x0966}, 0},
      {"EXT before an escape", "\xF0\xEF\x43\xB3", kLangHindi, {0x0995}, 0},
      {"EXT before ASCII", "\xF0" "a", kLangHindi, {'a'}, 0},
      {"EXT at the start, a sign after it", "\xF0\xBF\xB3", kLangHindi, {0x0970, 0x0915}, 1},
      {"EXT at the start, a letter byte after it", "\xF0\xB3", kLangHindi, {0x0915}, 0},
      {"EXT before a sign it does not extend", "\xB3\xF0\xDA", kLangHindi, {0x0915, 0x093E}, 0},
      {"EXT and a byte no script defines", "\xB3\xF0\xFF", kLangHindi, {0x0915, 0xFFFD}, 0},
      {"a sign of EXT the script has not, at the end", "\xB3\xF0\xBF", kLangTamil, {0x0B95, 0xFFFD, 0xFFFD}, 1},
      {"EXT in English is a letter", "\xB3\xF0", kLangEnglish, {0x00B3, 0x00F0}, 1},
      {"a cut escape after EXT", "\xB3\xF0\xEF", kLangHindi, {0x0915}, 0},
  };
  for (const Case& c : cases) {
    ToUnicode r = SC2UC(c.src, c.language);
    EXPECT_EQ(r.units, c.expected) << c.what;
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.length, static_cast<int>(c.expected.size())) << c.what;
    // Nothing left out but the EXT itself: the bytes without it convert to the same units.
    Bytes without;
    for (size_t i = 0; i < c.src.size(); ++i)
      if (!(c.src[i] == '\xF0' && c.language != kLangEnglish &&
            !(i + 1 < c.src.size() && textmarks::ExtExtends(static_cast<unsigned char>(c.src[i + 1])))))
        without += c.src[i];
    if (c.result == 0 && !without.empty()) {
      EXPECT_EQ(SC2UC(without, c.language).units, c.expected) << c.what;
    }
  }
  // Every byte after EXT, in a language of each kind of script: the signs
  // it extends are one character (U+FFFD for both bytes where the script
  // has not the sign); before any other byte the EXT is left out, the text
  // reads as the byte alone does, and is not whole.
  int pairs = 0;
  for (int language : {kLangHindi, kLangMarathi, kLangBengali, kLangTamil}) {
    for (int b = 1; b < 256; ++b) {
      const Bytes pair = {'\xF0', static_cast<char>(b)};
      const ToUnicode r = SC2UC(pair, language);
      const std::string what = Hex(pair) + " in language " + std::to_string(language);
      ++pairs;
      if (!textmarks::ExtExtends(static_cast<unsigned char>(b))) {
        const ToUnicode alone = SC2UC(Bytes(1, static_cast<char>(b)), language);
        if (b == 0xEF) continue;  // the escape's half, cut off: no text at all
        EXPECT_EQ(r.units, alone.units) << what;
        EXPECT_EQ(r.result, 0) << what;
        continue;
      }
      EXPECT_EQ(r.result, 1) << what;
      if (language == kLangHindi || language == kLangMarathi)
        EXPECT_EQ(r.units.size(), 1u) << what;
      else
        EXPECT_EQ(r.units, (Units{0xFFFD, 0xFFFD})) << what;
    }
  }
  EXPECT_EQ(pairs, 4 * 255);
}

// The bytes EXT extends are the second bytes of the converter's EXT rows.
TEST_F(Converters, ExtExtendsTheSignsOfItsRows) {
  for (int b = 0; b < 256; ++b) {
    const Bytes pair = {'\xF0', static_cast<char>(b)};
    const ToUnicode r = SC2UC(pair, kLangHindi);
    const bool sign = r.result == 1 && r.units.size() == 1 && r.units[0] != 0xFFFD;
    EXPECT_EQ(sign, textmarks::ExtExtends(static_cast<unsigned char>(b))) << Hex(pair);
  }
}

// The table of the characters that show nothing is Unicode's
// Default_Ignorable_Code_Point as ICU has it, every code point, and holds
// the count it says.
TEST(DefaultIgnorable, IsIcusPropertyAtEveryCodePoint) {
  size_t count = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const bool icu = u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    ASSERT_EQ(textmarks::DefaultIgnorable(static_cast<char32_t>(c)), icu) << std::hex << c;
    count += icu;
  }
  EXPECT_EQ(count, textmarks::kDefaultIgnorableCount);
}

TEST_F(Converters, SwappedUnits) {
  ToUnicode r = SC2UC("\xB3\xA3", kLangPunjabi, 1);
  EXPECT_EQ(r.units, (Units{0x150A, 0x3A00}));  // KA and ':' after repair, big-endian
  EXPECT_EQ(r.changed, 1);
  ToIscii back = UC2SC({0x1509, 0x4100}, kLangBengali, kLangHindi, 1);
  EXPECT_EQ(Hex(back.bytes), Hex("\xEF\x42\xB3\x41"));
}

TEST_F(Converters, UnicodeToIscii) {
  struct Case {
    Units src;
    int bengali, devanagari;
    Bytes expected;
    int result;
  } cases[] = {
      {{0x0915}, kLangBengali, kLangMarathi, "\xEF\x60\xB3", 1},
      {{0x0915, 0x0916}, kLangBengali, kLangMarathi, "\xEF\x60\xB3\xB4", 1},
      {{0x0041}, kLangBengali, kLangHindi, "A", 1},
      {{0x20AC}, kLangBengali, kLangHindi, "\xEF\x41\x80", 1},  // code page 1252 after the Roman escape
      {{0x0100}, kLangBengali, kLangHindi, "\x1A", 1},          // SUB for what ISCII cannot hold
      {{0x0966}, kLangBengali, kLangHindi, "\xEF\x42\xF1", 1},    // the script's digits are ISCII's
      {{0x09EF, '9'}, kLangBengali, kLangHindi, "\xEF\x43\xFA" "9", 1},
      {{0x0970, 0x0952, 0x0904}, kLangBengali, kLangMarathi, "\xEF\x60\xF0\xBF\xF0\xB8\xA4\xE0", 1},
      {{0x0995}, kLangBengali, kLangHindi, "\xEF\x43\xB3", 1},
      {{0x0995}, kLangAssamese, kLangHindi, "\xEF\x46\xB3", 1},
      {{0x09AF}, kLangBengali, kLangHindi, "\xEF\x43\xCE", 1},  // the special row answers first
      {{0x0A74}, kLangBengali, kLangHindi, "\xEF\x4B\xA1\xE9", 1},
      {{0x0B95, 0x0915}, kLangBengali, kLangSanskrit, "\xEF\x44\xB3\xEF\x52\xB3", 1},
      {{0x0900}, kLangBengali, kLangHindi, "\x1A", 1},            // offset 0
      {{0x0915}, kLangBengali, kLangEnglish, "\x1A", 1},          // English index: no mapping
      {{0x0915}, kLangBengali, 99, "\x1A", 1},                    // no index at all
      {{0x0958, 0x0964}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE9\xEA", 1},
      // Latin-1 beyond ASCII is English: its bytes alone would read as
      // letters of the script. The no-break space is 0xA0 in every script;
      // a C1 control has no byte in code page 1252.
      {{'c', 'a', 'f', 0x00E9}, kLangBengali, kLangHindi, "caf\xEF\x41\xE9", 1},
      {{0x00E9, 0x0915, 0x00E9, 0x00FF}, kLangBengali, kLangHindi, "\xEF\x41\xE9\xEF\x42\xB3\xEF\x41\xE9\xFF", 1},
      {{0x00A0, 0x0915, 0x00A0}, kLangBengali, kLangHindi, "\xA0\xEF\x42\xB3\xA0", 1},
      {{0x0080}, kLangBengali, kLangHindi, "\x1A", 1},
      {{'n', 'a', 0x00EF, 'f'}, kLangBengali, kLangHindi, "na\x1A" "f", 1},  // its byte is the escape
      {{0x00FF}, kLangBengali, kLangHindi, "\xEF\x41\xFF", 1},
      {{0xD83D, 0xDE00, 'a'}, kLangBengali, kLangHindi, "\x1A" "a", 1},   // a pair is one character
      {{0xDE00, 0xD83D}, kLangBengali, kLangHindi, "\x1A\x1A", 1},      // lone surrogates
      // Joiners after a halant are the explicit and the soft halant; a zero
      // width joiner elsewhere is INV, a non-joiner elsewhere nothing.
      {{0x0915, 0x094D, 0x200C, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE8\xE8\xD6", 1},
      {{0x0915, 0x094D, 0x200D, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE8\xE9\xD6", 1},
      {{0x0915, 0x200D, 0x200C, 0x0916}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xD9\xB4", 1},
      {{0x0995, 0x09CD, 0x200C}, kLangBengali, kLangHindi, "\xEF\x43\xB3\xE8\xE8", 1},
      // Outside an Indian word (after a Latin letter, an emoji, a blank, at
      // the start) a joiner joins nothing and is left out.
      {{0x00E8, 0x200D, 'x'}, kLangBengali, kLangHindi, "\xEF\x41\xE8x", 1},
      {{0x00E8, 0x200D, 0x200D, 0x0915}, kLangBengali, kLangHindi, "\xEF\x41\xE8\xEF\x42\xB3", 1},
      {{'a', 0x200D, 'b', 0x200C}, kLangBengali, kLangHindi, "ab", 1},
      {{0xD83D, 0xDC69, 0x200D, 0xD83D, 0xDCBB}, kLangBengali, kLangHindi, "\x1A\x1A", 1},
      {{0x200D, 0x0915, ' ', 0x200D}, kLangBengali, kLangHindi, "\xEF\x42\xB3 ", 1},
      // The dotted circle where a word starts is INV, in the script of the
      // letter after it; after a letter it is no letter ISCII holds.
      {{0x25CC, 0x093F, ' ', 0x25CC}, kLangBengali, kLangHindi, "\xEF\x42\xD9\xDB \xD9", 1},
      {{'a', 0x25CC, 0x09BF}, kLangBengali, kLangHindi, "a\xEF\x43\xD9\xDB", 1},
      {{0x25CC}, kLangBengali, kLangMarathi, "\xEF\x60\xD9", 1},
      {{0x0915, 0x25CC}, kLangBengali, kLangHindi, "\xEF\x42\xB3\x1A", 1},
      {{0x25CC, 0x200D, 0x0915}, kLangBengali, kLangHindi, "\xEF\x42\xD9\xD9\xB3", 1},
      // Among a word's letters the other characters that show nothing are
      // left out, and ZWJ is INV after them too; after a halant each is the
      // explicit halant, as a browser draws the halant visible there.
      {{0x0939, 0x00AD, 0x0928}, kLangBengali, kLangHindi, "\xEF\x42\xD8\xC6", 1},
      {{0x0915, 0x200B, 0x200D, 0x0916}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xD9\xB4", 1},
      {{0x0915, 0x094D, 0x200B, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE8\xE8\xD6", 1},
      {{0x0915, 0x094D, 0x2060, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE8\xE8\xD6", 1},
      {{0x0915, 0x094D, 0xFE0F, 0x200B, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE8\xE8\xD6", 1},
      {{0x0915, 0x094D, 0xDB40, 0xDC41, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE8\xE8\xD6", 1},
      // As a browser shows them: the line and paragraph separators a blank
      // each, the next line control nothing (after a halant the halant
      // shows, the explicit halant), a joiner after a digit or a danda
      // nothing.
      {{0x0915, 0x2028, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3 \xD6", 1},
      {{'a', 0x2029, 0x2029, 'b', 0x2028}, kLangBengali, kLangHindi, "a  b ", 1},
      {{0x0915, 0x0085, 0x0937, 'a', 0x0085, 'b'}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xD6" "ab", 1},
      {{0x0915, 0x094D, 0x0085, 0x0937}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xE8\xE8\xD6", 1},
      {{0x0967, 0x0968, 0x200D, 0x0969}, kLangBengali, kLangHindi, "\xEF\x42\xF2\xF3\xF4", 1},
      {{0x0A67, 0x200D, 0x0A15}, kLangBengali, kLangHindi, "\xEF\x4B\xF2\xB3", 1},
      {{0x0915, 0x0964, 0x200D, 0x0965, 0x200D}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xEA\xEA\xEA", 1},
      {{0x0967, 0x0915, 0x200D, 0x0916}, kLangBengali, kLangHindi, "\xEF\x42\xF2\xB3\xD9\xB4", 1},
      // A byte-order mark in front tells the order and is no text; characters
      // that change no text are left out.
      {{0xFEFF, 0x0915}, kLangBengali, kLangHindi, "\xEF\x42\xB3", 1},
      {{0xFFFE, 0x1509}, kLangBengali, kLangHindi, "\xEF\x42\xB3", 1},
      {{0xFEFF}, kLangBengali, kLangHindi, "", 1},
      {{0x0915, 0xFEFF, 0x200B, 0xFE0F, 0x0916}, kLangBengali, kLangHindi, "\xEF\x42\xB3\xB4", 1},
      {{0xDB40, 0xDC41, 'a'}, kLangBengali, kLangHindi, "a", 1},          // a tag character
  };
  for (const Case& c : cases) {
    ToIscii r = UC2SC(c.src, c.bengali, c.devanagari);
    EXPECT_EQ(Hex(r.bytes), Hex(c.expected)) << std::hex << c.src[0];
    EXPECT_EQ(r.result, c.result) << std::hex << c.src[0];
  }
}

// ISCII as ICU's ISCII converter reads and writes it (Devanagari, with its
// substitutes): ISCII's digits, halant twice and halant with nukta, INV, bytes
// ISCII does not define, joiners and byte-order marks in UTF-16, characters
// ISCII cannot hold, the no-break space. The texts leave out where the two
// differ on purpose: the bytes 0x80 to 0x9F and 0 (ICU passes them through;
// they are no ISCII), code page 1252's letters and signs, which ICU writes as
// SUB and the converter after the Roman escape, an EXT before a byte it does
// not extend (ICU: two U+FFFD, the letter lost), a zero width joiner
// outside an Indian word (ICU: INV, a letter that is not there), and INV where
// it starts a word (ICU: a zero width joiner, which joins nothing there; the
// converter the dotted circle INV is drawn as).
TEST_F(Converters, AgreeWithIcu) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* iscii = ucnv_open("ISCII,version=0", &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  UConverter* utf16 = ucnv_open("UTF-16", &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

  const Bytes isciiTexts[] = {
      "\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA",
      "\xCC\xDA\xC2 \xF2\xF1\xF2\xF6",
      "\xB3\xE8\xE8\xD6 \xB3\xE8\xE9\xD6 \xE8\xE8\xE8",
      "\xB3\xE8\xD9 \xB3\xD9\xDB",
      "\xB3\xFF\xB4\xEB\xEC\xED\xEE",
      "\xC6\xCF\xDA\xCC\xA2 \xA1\xE9 \xEA\xE9 \xEA\xEA \xB3\xE9\xDB",
      "\xF0\xBF\xB3\xF0\xB8 \xA4\xE0\xA4\xDA",
      "\xB3\xA0\xB4 \xA0",
  };
  for (const Bytes& text : isciiTexts) {
    std::vector<UChar> icu(text.size() * 3 + 1);
    status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(iscii, icu.data(), static_cast<int32_t>(icu.size()), text.data(),
                              static_cast<int32_t>(text.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    ToUnicode ours = SC2UC(text, kLangHindi);
    EXPECT_EQ(ours.result, 1) << Hex(text);
    EXPECT_EQ(ours.units, Units(icu.begin(), icu.begin() + n)) << Hex(text);
  }

  // UTF-16 as bytes in either order, with or without a byte-order mark: ICU
  // reads them as UTF-16, the converter as units with no swap asked.
  const std::u16string unicodeTexts[] = {
      u"\u0915\u094D\u200C\u0937\u093F\u0924\u093F\u091C",
      u"\u0915\u094D\u200D\u0937 \u0930\u094D\u200D\u092F",
      u"ab\u200Cc \u0915\u200D\u200C\u0916",
      u"\u0915\u0100\U0001F600\u0916\uFEFF\u200B\uFE0F\u0917\u00A0\u0918",
      u"\u0938\u0902\u0935\u093E\u0926 \u2015 \u0964",
      u"\u0968\u0966\u0968\u096A \u0970\u0952\u0904 2024",
  };
  for (const std::u16string& text : unicodeTexts) {
    for (bool bigEndian : {false, true}) {
      for (bool mark : {false, true}) {
        Bytes bytes;
        auto put = [&](char16_t u) {
          char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
          bytes += bigEndian ? Bytes{hi, lo} : Bytes{lo, hi};
        };
        if (mark) put(0xFEFF);
        for (char16_t u : text) put(u);
        if (!mark && !bigEndian) continue;  // ICU reads UTF-16 with no mark as big-endian
        std::vector<UChar> read(bytes.size());
        status = U_ZERO_ERROR;
        int32_t units = ucnv_toUChars(utf16, read.data(), static_cast<int32_t>(read.size()), bytes.data(),
                                      static_cast<int32_t>(bytes.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        std::vector<char> icu(static_cast<size_t>(units) * 4 + 8);
        status = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(iscii, icu.data(), static_cast<int32_t>(icu.size()), read.data(), units, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        Units raw(bytes.size() / 2);
        std::memcpy(raw.data(), bytes.data(), bytes.size());
        // Units as they lie in memory; the swap flag says they are the other way.
        const bool native = (std::endian::native == std::endian::big) == bigEndian;
        ToIscii ours = UC2SC(raw, kLangBengali, kLangHindi, mark || native ? 0 : 1);
        EXPECT_EQ(ours.result, 1);
        EXPECT_EQ(Hex(ours.bytes), Hex(Bytes(icu.data(), static_cast<size_t>(n))))
            << "big-endian " << bigEndian << ", mark " << mark << ", first unit " << std::hex << static_cast<int>(text[0]);
      }
    }
  }
  ucnv_close(utf16);
  ucnv_close(iscii);
}

// Long texts take the converter's quick paths (eight bytes at a time, a
// byte alone): random Devanagari ISCII, rich in the bytes that pair with the
// one before them (nukta, danda, the short E sign, the signs after EXT, a
// second halant), still reads as ICU reads it, in rooms that hold it and in
// rooms that do not.
TEST_F(Converters, LongRandomIsciiAgreesWithIcu) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* iscii = ucnv_open("ISCII,version=0", &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::mt19937 random(85);
  // Plain letters, signs and marks, and the units whose bytes pair.
  const char* const plain[] = {"\xB3", "\xB4", "\xC6", "\xCC", "\xCF", "\xD7", "\xDA", "\xDB", "\xE1", "\xA2", " ", "a"};
  const char* const rare[] = {"\xE8", "\xB3\xE9", "\xBF\xE9", "\xEA", "\xEA\xEA", "\xEA\xE9", "\xA4\xE0", "\xF0\xBF",
                              "\xF0\xB8", "\xB3\xE8\xE8\xD6", "\xB3\xE8\xE9\xD6", "\xF1", "\xFA", "\xBF", "\xB8",
                              "\xE0", "\xA4", "\xC6\xE8\xCF", "."};
  for (int round = 0; round < 300; ++round) {
    Bytes text;
    const size_t n = 8 + random() % 120;
    for (size_t i = 0; i < n; ++i)
      text += random() % 4 ? plain[random() % std::size(plain)] : rare[random() % std::size(rare)];
    std::vector<UChar> icu(text.size() * 3 + 1);
    status = U_ZERO_ERROR;
    ucnv_reset(iscii);
    const int32_t count = ucnv_toUChars(iscii, icu.data(), static_cast<int32_t>(icu.size()), text.data(),
                                        static_cast<int32_t>(text.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    const Units expected(icu.begin(), icu.begin() + count);
    const int room = 2 * static_cast<int>(text.size()) + 8;
    ToUnicode ours = SC2UC(text, kLangHindi, 0, room);
    EXPECT_EQ(ours.units, expected) << Hex(text);
    ToUnicode swapped = SC2UC(text, kLangHindi, 1, room);
    for (unsigned short& u : swapped.units) u = static_cast<unsigned short>(u << 8 | u >> 8);
    EXPECT_EQ(swapped.units, expected) << Hex(text);
    // A room of exactly the units and the zero, whatever the bytes.
    ToUnicode exact = SC2UC(text, kLangHindi, 0, count + 1);
    EXPECT_EQ(exact.units, expected) << Hex(text);
  }
  ucnv_close(iscii);
}

// The same for long random UTF-16: Devanagari between ASCII, the joiners
// after a halant and elsewhere, other scripts' letters, characters ISCII has
// not; in either byte order, in rooms that hold it and in rooms that do not.
// The danda, U+0900 and a lone joiner come after a letter: at the start of a
// text, after another script and after an explicit halant ICU puts the
// script escape elsewhere or reads the joiner otherwise.
TEST_F(Converters, LongRandomUtf16AgreesWithIcu) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* iscii = ucnv_open("ISCII,version=0", &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::mt19937 random(2085);
  const std::u16string plain = u"\u0915\u0916\u0928\u092E\u0930\u0938\u093E\u093F\u0940\u0947\u0902 a.";
  const std::u16string rare[] = {u"\u094D",       u"\u0915\u094D\u200C", u"\u0915\u094D\u200D", u"\u0915\u200D",
                                 u"\u0958",       u"\u0929",             u"\u0966\u096F",        u"\u0915\u0964\u0965",
                                 u"\u0995\u09BE", u"\u0B95",             u"\u0100",              u"\U0001F600",
                                 u"\u0970\u0952", u"\u0904",             u"\u0915\u0900",              u"\u00A0"};
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const size_t n = 8 + random() % 120;
    for (size_t i = 0; i < n; ++i)
      text += random() % 4 ? std::u16string(1, plain[random() % plain.size()]) : rare[random() % std::size(rare)];
    std::vector<char> icu(text.size() * 4 + 8);
    status = U_ZERO_ERROR;
    ucnv_reset(iscii);
    const int32_t count = ucnv_fromUChars(iscii, icu.data(), static_cast<int32_t>(icu.size()),
                                          reinterpret_cast<const UChar*>(text.data()),
                                          static_cast<int32_t>(text.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    const Bytes expected(icu.data(), static_cast<size_t>(count));
    const Units units(text.begin(), text.end());
    Units swapped = units;
    for (unsigned short& u : swapped) u = static_cast<unsigned short>(u << 8 | u >> 8);
    const int room = 4 * static_cast<int>(units.size()) + 8;
    EXPECT_EQ(Hex(UC2SC(units, kLangBengali, kLangHindi, 0, room).bytes), Hex(expected));
    EXPECT_EQ(Hex(UC2SC(swapped, kLangBengali, kLangHindi, 1, room).bytes), Hex(expected));
    EXPECT_EQ(Hex(UC2SC(units, kLangBengali, kLangHindi, 0, count + 1).bytes), Hex(expected));
  }
  ucnv_close(iscii);
}

// Nothing past the capacity; the count tells the room needed.
TEST_F(Converters, CapacityIsHonoured) {
  ToUnicode small = SC2UC("\xB3\xE8\xB3", kLangHindi, 0, 3);
  EXPECT_EQ(small.result, 0);
  EXPECT_EQ(small.length, 3);
  EXPECT_TRUE(small.units.empty());
  ToUnicode exact = SC2UC("\xB3\xE8\xB3", kLangHindi, 0, 4);
  EXPECT_EQ(exact.result, 1);
  EXPECT_EQ(exact.units.size(), 3u);
  // The repair may lengthen the text beyond one unit per byte.
  ToUnicode grown = SC2UC("\xAA", kLangPunjabi, 0, 2);  // U+0A0B becomes two units
  EXPECT_EQ(grown.result, 0);
  EXPECT_EQ(grown.length, 2);
  int length = -1;
  EXPECT_EQ(m_->SC2UC("\xB3\xB4", 0, 1, nullptr, 0, &length, 0, kLangHindi), 0);
  EXPECT_EQ(length, 2);

  ToIscii tight = UC2SC({0x0915}, kLangBengali, kLangMarathi, 0, 3);
  EXPECT_EQ(tight.result, 0);
  EXPECT_EQ(tight.length, 3);
  ToIscii enough = UC2SC({0x0915}, kLangBengali, kLangMarathi, 0, 4);
  EXPECT_EQ(enough.result, 1);
  EXPECT_EQ(Hex(enough.bytes), Hex("\xEF\x60\xB3"));
}

TEST_F(Converters, Utf8ToUtf16) {
  struct Case {
    Bytes src;
    int room;
    Units expected;
    int result;
    int consumed;
  } cases[] = {
      {"\xF0\x9F\x98\x80", 8, {0xD83D, 0xDE00}, 0, 4},
      {"a\xC3", 8, {'a'}, 1, 1},                      // a well-formed sequence cut by the range
      {"\xE0\xA4", 8, {}, 1, 0},
      {"\xE0\xA4\x95", 8, {0x0915}, 0, 3},
      {"\xF4\x8F\xBF\xBF", 8, {0xDBFF, 0xDFFF}, 0, 4},  // U+10FFFF
      // Overlong forms are never read as the shorter character.
      {"\xC0\xAF", 8, {0xFFFD, 0xFFFD}, 0, 2},
      {"\xC0\x80", 8, {0xFFFD, 0xFFFD}, 0, 2},
      {"\xE0\x80\xAF", 8, {0xFFFD, 0xFFFD, 0xFFFD}, 0, 3},
      {"\xF0\x80\x80\xAF", 8, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, 0, 4},
      // Surrogates and values past U+10FFFF.
      {"\xED\xA0\xBD", 8, {0xFFFD, 0xFFFD, 0xFFFD}, 0, 3},
      {"\xF4\x90\x80\x80", 8, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, 0, 4},
      {"\xF8\x88\x80\x80\x80", 8, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, 0, 5},
      // A broken sequence takes only its own bytes: what broke it starts afresh.
      {"\xC3\x41", 8, {0xFFFD, 'A'}, 0, 2},
      {"\xE0\xA4\x41", 8, {0xFFFD, 'A'}, 0, 3},
      {"\xE0\xA4\xE0\xA4\x95", 8, {0xFFFD, 0x0915}, 0, 5},
      {"\x80", 8, {0xFFFD}, 0, 1},                      // a stray continuation byte
      {"abc", 3, {'a', 'b'}, 2, 2},                   // room for dstSize - 1 units
      {"\xF0\x9F\x98\x80", 2, {}, 2, 0},              // a pair needs both places
      {"", 8, {}, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<unsigned short> dst(static_cast<size_t>(c.room) + 1, kGuard);
    int count = -1, consumed = -1;
    int result = m_->UTF82UC(c.src.data(), 0, static_cast<int>(c.src.size()) - 1, dst.data(), c.room, &count,
                             &consumed);
    EXPECT_EQ(result, c.result) << Hex(c.src);
    EXPECT_EQ(Units(dst.begin(), dst.begin() + count), c.expected) << Hex(c.src);
    EXPECT_EQ(consumed, c.consumed) << Hex(c.src);
    if (count >= 0 && count <= c.room) {
      EXPECT_EQ(dst[static_cast<size_t>(count)], kGuard) << "not terminated";
    }
    EXPECT_EQ(dst[static_cast<size_t>(c.room)], kGuard);
  }
}

TEST_F(Converters, Utf16ToUtf8) {
  struct Case {
    Units src;
    int room;
    Bytes expected;
    int result;
  } cases[] = {
      {{0xD83D, 0xDE00}, 8, "\xF0\x9F\x98\x80", 0},
      {{0xD83D}, 8, "\xEF\xBF\xBD", 0},       // a lone surrogate has no UTF-8 form
      {{0xDE00, 0xD83D}, 8, "\xEF\xBF\xBD\xEF\xBF\xBD", 0},
      {{0x0915, 'a', 0x00E9}, 8, "\xE0\xA4\x95" "a\xC3\xA9", 0},
      {{'a', 'b', 'c'}, 3, "ab", 2},
      {{0x0915}, 3, "", 2},
  };
  for (const Case& c : cases) {
    std::vector<char> dst(static_cast<size_t>(c.room) + 1, '\x7E');
    int length = -1;
    int result = m_->UC2UTF8(c.src.data(), 0, static_cast<int>(c.src.size()) - 1, dst.data(), c.room, &length);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Hex(Bytes(dst.data(), static_cast<size_t>(length))), Hex(c.expected));
    EXPECT_EQ(dst[static_cast<size_t>(c.room)], '\x7E');
  }
  // The pair is whole only when its low half lies in the range.
  Units pair = {0xD83D, 0xDE00};
  char dst[8] = {};
  int length = 0;
  EXPECT_EQ(m_->UC2UTF8(pair.data(), 0, 1, dst, 8, &length), 0);
  EXPECT_EQ(Bytes(dst, static_cast<size_t>(length)), "\xF0\x9F\x98\x80");
  EXPECT_EQ(m_->UC2UTF8(pair.data(), 0, 0, dst, 8, &length), 0);
  EXPECT_EQ(Bytes(dst, static_cast<size_t>(length)), "\xEF\xBF\xBD");
}

// Whatever the bytes, the UTF-16 that comes out is well formed (no unpaired
// surrogate), every byte is accounted for, and it goes to UTF-8 and back
// unchanged.
TEST_F(Converters, Utf8FromAnyBytesIsWellFormed) {
  std::mt19937 random(15);
  const unsigned char pool[] = {0x41, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE4,
                                0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF, 0xA4, 0x95, 0x8F, 0x90};
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes;
    for (size_t i = 0, n = 1 + random() % 12; i < n; ++i) bytes += static_cast<char>(pool[random() % sizeof pool]);
    int last = static_cast<int>(bytes.size()) - 1;
    Units units(bytes.size() * 2 + 1);
    int count = 0, consumed = 0;
    int result = m_->UTF82UC(bytes.data(), 0, last, units.data(), static_cast<int>(units.size()), &count, &consumed);
    ASSERT_NE(result, 2);
    // Only a well-formed start of a sequence may be left over.
    EXPECT_EQ(consumed == static_cast<int>(bytes.size()), result == 0) << Hex(bytes);
    EXPECT_LE(bytes.size() - static_cast<size_t>(consumed), 3u) << Hex(bytes);
    units.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < units.size(); ++i) {
      unsigned short u = units[i];
      if (u >= 0xD800 && u <= 0xDBFF) {
        ASSERT_LT(i + 1, units.size()) << Hex(bytes);
        EXPECT_TRUE(units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) << Hex(bytes);
        ++i;
      } else {
        EXPECT_FALSE(u >= 0xDC00 && u <= 0xDFFF) << Hex(bytes);
      }
    }
    if (units.empty()) continue;
    std::vector<char> utf8(units.size() * 4 + 1);
    int length = 0;
    ASSERT_EQ(m_->UC2UTF8(units.data(), 0, count - 1, utf8.data(), static_cast<int>(utf8.size()), &length), 0);
    Units again(units.size() + 1);
    int count2 = 0;
    ASSERT_EQ(m_->UTF82UC(utf8.data(), 0, length - 1, again.data(), static_cast<int>(again.size()), &count2,
                          &consumed), 0);
    again.resize(static_cast<size_t>(count2));
    EXPECT_EQ(again, units) << Hex(bytes);
  }
}

// UTF-16 to UTF-8 against the rule written out here one character at a time:
// one to four bytes a code point, a surrogate that is no half of a pair as
// U+FFFD. Random texts of every kind of character (ASCII, two and three
// bytes, Devanagari, pairs and lone halves), at every room from none to
// enough: a result that does not fit is the longest whole prefix, with 2.
TEST_F(Converters, Utf16ToUtf8FollowsTheRule) {
  auto encode = [](const Units& units, size_t from, std::string* out) {
    uint32_t cp = units[from];
    size_t used = 1;
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      if (cp <= 0xDBFF && from + 1 < units.size() && units[from + 1] >= 0xDC00 && units[from + 1] <= 0xDFFF)
        cp = 0x10000 + ((cp - 0xD800) << 10) + (units[from + 1] - 0xDC00u), used = 2;
      else
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
      *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      *out += static_cast<char>(0xC0 | cp >> 6), *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *out += static_cast<char>(0xE0 | cp >> 12), *out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | cp >> 18), *out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      *out += static_cast<char>(0x80 | (cp >> 6 & 0x3F)), *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return used;
  };
  std::mt19937 random(816);
  const unsigned short kEdges[] = {0x20, 0x41, 0x7F, 0x80, 0x7FF, 0x800, 0x0915, 0x094D, 0xD7FF,
                                   0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
  for (int round = 0; round < 3000; ++round) {
    Units units(1 + random() % 70);
    for (auto& u : units) {
      const unsigned kind = random() % 4;
      u = static_cast<unsigned short>(kind == 0   ? kEdges[random() % std::size(kEdges)]
                                      : kind == 1 ? 0x0900 + random() % 0x80
                                      : kind == 2 ? 0x20 + random() % 0x5F
                                                  : random() & 0xFFFF);
    }
    std::string whole;
    std::vector<size_t> ends;  // the result's length after each character
    for (size_t i = 0; i < units.size();) {
      i += encode(units, i, &whole);
      ends.push_back(whole.size());
    }
    const int rooms[] = {1, 2, 4, 7, static_cast<int>(whole.size()), static_cast<int>(whole.size()) + 1,
                         static_cast<int>(whole.size()) + 16, static_cast<int>(4 * units.size() + 1)};
    for (int room : rooms) {
      if (room < 1) continue;
      auto dst = std::make_unique<char[]>(static_cast<size_t>(room));
      int length = -1;
      const int result = m_->UC2UTF8(units.data(), 0, static_cast<int>(units.size()) - 1, dst.get(), room, &length);
      const bool fits = whole.size() + 1 <= static_cast<size_t>(room);
      size_t expected = whole.size();
      if (!fits) {
        expected = 0;
        for (size_t end : ends)
          if (end + 1 <= static_cast<size_t>(room)) expected = end;
      }
      ASSERT_EQ(result, fits ? 0 : 2) << round << " room " << room;
      ASSERT_EQ(length, static_cast<int>(expected)) << round << " room " << room;
      ASSERT_EQ(std::string(dst.get(), static_cast<size_t>(length)), whole.substr(0, expected)) << round;
    }
  }
}

// The rules of the UTF-8 decoder, worked out here one byte at a time: a lead
// byte asks for its continuation bytes (C2..DF one, E0..EF two, F0..F4
// three; the first of them within A0..BF after E0, 80..9F after ED, 90..BF
// after F0, 80..8F after F4); a sequence that is broken gives one U+FFFD for
// its bytes so far and the byte that broke it starts afresh; one that the
// range cuts is left (result 1); a character that does not fit the room
// stops the conversion (result 2).
struct Decoded {
  Units units;
  int result, consumed;
};
Decoded DecodeStrictly(const Bytes& s, size_t room) {
  Decoded r{{}, 0, 0};
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : b < 0xC2 ? -1 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF5 ? 3 : -1;
    uint32_t c = extra < 0 ? 0xFFFD : extra == 0 ? b : b & (0x3F >> extra);
    size_t good = 1;
    bool cut = false;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= s.size()) {
        cut = true;
        break;
      }
      auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      unsigned low = 0x80, high = 0xBF;
      if (k == 1 && b == 0xE0) low = 0xA0;
      if (k == 1 && b == 0xED) high = 0x9F;
      if (k == 1 && b == 0xF0) low = 0x90;
      if (k == 1 && b == 0xF4) high = 0x8F;
      if (t < low || t > high) {
        c = 0xFFFD;
        break;
      }
      c = c << 6 | (t & 0x3F);
      ++good;
    }
    if (cut) {
      r.result = 1;
      break;
    }
    size_t need = c > 0xFFFF ? 2 : 1;
    if (r.units.size() + need > room) {
      r.result = 2;
      break;
    }
    if (need == 2) {
      r.units.push_back(static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10)));
      r.units.push_back(static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      r.units.push_back(static_cast<unsigned short>(c));
    }
    i += good;
  }
  r.consumed = static_cast<int>(i);
  return r;
}

// Long texts, as the converter takes them in blocks: runs of ASCII and of
// Indian letters with every other kind of character and every kind of broken
// sequence among them, at every place of a block, converted into rooms of
// every size. The units are those the rules give, and nothing is written
// after them.
TEST_F(Converters, LongUtf8TextsFollowTheRules) {
  std::mt19937 random(8);
  const char* pieces[] = {
      "a", " ", "Hindi text ", "\xE0\xA4\x95", "\xE0\xA4\xBF", "\xE0\xA5\x8D", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7",
      "\xC3\xA9", "\xDF\xBF", "\xE2\x80\x94", "\xEF\xBF\xBD", "\xED\x9F\xBF", "\xEE\x80\x80",
      "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
      // Broken: overlong, surrogates, past U+10FFFF, cut short, stray, bad leads.
      "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
      "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xFF",
      "\xC3", "\xE0\xA4", "\xF0\x9F\x98", "\x80", "\xBF\xBF", "\xE0\xA4\x41", "\xE0\xE0\xA4\x95"};
  for (int round = 0; round < 300; ++round) {
    Bytes text;
    size_t size = 40 + random() % 400;
    while (text.size() < size) {
      // Mostly well-formed runs, so that whole blocks go the fast way too.
      int kind = static_cast<int>(random() % 10);
      const char* piece = kind < 4 ? pieces[3 + random() % 4] : kind < 7 ? pieces[random() % 3] : pieces[random() % std::size(pieces)];
      text += piece;
    }
    int last = static_cast<int>(text.size()) - 1;
    size_t full = text.size() + 1;
    for (size_t room : {full, full / 2, size_t{17}, size_t{3} + random() % full}) {
      SCOPED_TRACE(Hex(text) + " room " + std::to_string(room));
      Decoded expected = DecodeStrictly(text, room - 1);
      std::vector<unsigned short> dst(room + 1, kGuard);
      int count = -1, consumed = -1;
      int result = m_->UTF82UC(text.data(), 0, last, dst.data(), static_cast<int>(room), &count, &consumed);
      ASSERT_EQ(result, expected.result);
      ASSERT_EQ(consumed, expected.consumed);
      ASSERT_EQ(Units(dst.begin(), dst.begin() + count), expected.units);
      for (size_t k = static_cast<size_t>(count); k < dst.size(); ++k) ASSERT_EQ(dst[k], kGuard) << k;
    }
  }
}

// PC-ISCII keeps ISCII's letters where the DOS code pages leave room for
// them; every byte, the ISCII digits and code page 1252 after the Roman escape
// among them, goes there and back unchanged.
TEST_F(Converters, PcIscii) {
  auto toPc = [&](unsigned b) {
    char src[2] = {static_cast<char>(b), 0}, out[2] = {1, 1};
    m_->ISCII2PCISCII(src, out);
    EXPECT_EQ(out[1], 0);
    return static_cast<unsigned char>(out[0]);
  };
  auto toIscii = [&](unsigned b) {
    char src[2] = {static_cast<char>(b), 0}, out[2] = {1, 1};
    EXPECT_EQ(m_->PCISCII2ISCII(src, out), out);
    EXPECT_EQ(out[1], 0);
    return static_cast<unsigned char>(out[0]);
  };
  // The layout: ASCII as it is, A1..D0 at 80..AF, D1..DF at E1..EF, E0..EA
  // at F1..FB, the escape at E0, EXT in place.
  for (unsigned b = 1; b < 0x80; ++b) EXPECT_EQ(toPc(b), b);
  for (unsigned b = 0xA1; b <= 0xD0; ++b) EXPECT_EQ(toPc(b), b - 0x21) << std::hex << b;
  for (unsigned b = 0xD1; b <= 0xDF; ++b) EXPECT_EQ(toPc(b), b + 0x10) << std::hex << b;
  for (unsigned b = 0xE0; b <= 0xEA; ++b) EXPECT_EQ(toPc(b), b + 0x11) << std::hex << b;
  EXPECT_EQ(toPc(0xEF), 0xE0);
  EXPECT_EQ(toPc(0xF0), 0xF0);
  // Each map is the other's inverse over every byte.
  std::set<unsigned> images;
  for (unsigned b = 1; b < 256; ++b) {
    images.insert(toPc(b));
    EXPECT_EQ(toIscii(toPc(b)), b) << std::hex << b;
    EXPECT_EQ(toPc(toIscii(b)), b) << std::hex << b;
  }
  EXPECT_EQ(images.size(), 255u);
  // Whole texts in place: the digits, the escapes, a code page 1252 letter.
  char text[] = "\xEF\x42\xF3\xF1\xF3\xF5 \xB3\xE8\xD6\xEF\x41\x80\xE9\xA0";
  const std::string before = text;
  m_->ISCII2PCISCII(text, text);
  EXPECT_EQ(std::strlen(text), before.size());
  EXPECT_EQ(std::count(text, text + before.size(), ' '), 1);  // no byte became a blank
  m_->PCISCII2ISCII(text, text);
  EXPECT_EQ(Hex(text), Hex(before));
}

// UTF-8 of the test text decoded by hand, independently of the converters.
Units DecodeUtf8(const std::string& s) {
  Units out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else {
      out.push_back(static_cast<unsigned short>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
      i += 3;
    }
  }
  return out;
}

const char kHindi[] =
    "भारत एक विशाल देश है। इसकी राजधानी नई दिल्ली है, और यहाँ 28 राज्य हैं। "
    "हिन्दी भाषा देवनागरी लिपि में लिखी जाती है; क्षत्रिय, ज्ञान और श्रम जैसे संयुक्ताक्षर "
    "भी इसमें हैं। ऋषि ने कहा: शान्तिः। "
    "\u0921\u093C \u0922\u093C \u0915\u093C \u0916\u093C \u0917\u093C \u091C\u093C "
    "\u092B\u093C \u095F \u0911\u092B\u093C\u093F\u0938 \u090D \u090E \u0912";

TEST_F(Converters, HindiRoundTrips) {
  Bytes iscii = testsupport::ToIscii(kHindi);
  Units unicode = DecodeUtf8(kHindi);
  // ISCII -> UTF-16 -> ISCII.
  std::vector<unsigned short> wide(3 * iscii.size() + 1);
  int length = 0;
  ASSERT_EQ(m_->SC2UC(iscii.data(), 0, static_cast<int>(iscii.size()) - 1, wide.data(),
                      static_cast<int>(wide.size()), &length, 0, kLangHindi),
            1);
  Units got(wide.begin(), wide.begin() + length);
  // Nukta letters come back precomposed where Unicode has them.
  Units expectedWide;
  for (size_t i = 0; i < unicode.size(); ++i) {
    unsigned short u = unicode[i];
    if (i + 1 < unicode.size() && unicode[i + 1] == 0x093C) {
      static const std::pair<unsigned short, unsigned short> kComposed[] = {
          {0x0915, 0x0958}, {0x0916, 0x0959}, {0x0917, 0x095A}, {0x091C, 0x095B},
          {0x0921, 0x095C}, {0x0922, 0x095D}, {0x092B, 0x095E}};
      bool done = false;
      for (auto [base, composed] : kComposed) {
        if (u == base) {
          expectedWide.push_back(composed);
          ++i;
          done = true;
        }
      }
      if (done) continue;
    }
    expectedWide.push_back(u);
  }
  EXPECT_EQ(got, expectedWide);
  std::vector<char> back(4 * static_cast<size_t>(length) + 1);
  int backLength = 0;
  ASSERT_EQ(m_->UC2SC(got.data(), 0, length - 1, back.data(), static_cast<int>(back.size()), &backLength, 0,
                      kLangBengali, kLangHindi),
            1);
  EXPECT_EQ(Hex(Bytes(back.data(), static_cast<size_t>(backLength))), Hex("\xEF\x42" + iscii));

  // UTF-16 -> UTF-8 -> UTF-16.
  std::vector<char> utf8(4 * got.size() + 1);
  int utf8Length = 0;
  ASSERT_EQ(m_->UC2UTF8(got.data(), 0, length - 1, utf8.data(), static_cast<int>(utf8.size()), &utf8Length), 0);
  std::vector<unsigned short> again(got.size() + 1);
  int count = 0, consumed = 0;
  ASSERT_EQ(m_->UTF82UC(utf8.data(), 0, utf8Length - 1, again.data(), static_cast<int>(again.size()), &count,
                        &consumed),
            0);
  EXPECT_EQ(Units(again.begin(), again.begin() + count), got);
  EXPECT_EQ(consumed, utf8Length);
}

// Every code point of the Devanagari block, and the digits of every script,
// as ICU's ISCII converter writes and reads them: the same bytes after the
// script escape, read back as ICU reads them; what ICU keeps comes back, and
// what ISCII cannot hold is SUB in its place, never nothing.
TEST_F(Converters, EveryDevanagariCodePointAsIcuHasIt) {
  struct Block {
    unsigned short base;
    int version;  // ICU's ISCII version of the block
    int language;
  };
  const Block blocks[] = {{0x0900, 0, kLangHindi},   {0x0980, 1, kLangBengali}, {0x0A00, 2, kLangPunjabi},
                          {0x0A80, 3, kLangGujarati}, {0x0B00, 4, kLangOriya},   {0x0B80, 5, kLangTamil},
                          {0x0C00, 6, kLangTelugu},  {0x0C80, 7, kLangKannada}, {0x0D00, 8, kLangMalayalam}};
  // ICU's bytes without the script escapes it writes (it writes the danda,
  // which all scripts share, without one).
  auto withoutEscapes = [](const Bytes& b) {
    Bytes out;
    for (size_t i = 0; i < b.size(); ++i) {
      if (static_cast<unsigned char>(b[i]) == 0xEF) {
        ++i;
        continue;
      }
      out += b[i];
    }
    return out;
  };
  int kept = 0;
  for (const Block& block : blocks) {
    char name[32];
    std::snprintf(name, sizeof name, "ISCII,version=%d", block.version);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* icu = ucnv_open(name, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    for (unsigned offset = 0; offset < 0x80; ++offset) {
      const bool digit = offset >= 0x66 && offset <= 0x6F;
      if (block.base != 0x0900 && !digit) continue;
      const UChar v = static_cast<UChar>(block.base + offset);
      char icuBytes[16];
      status = U_ZERO_ERROR;
      ucnv_reset(icu);
      const int32_t n = ucnv_fromUChars(icu, icuBytes, sizeof icuBytes, &v, 1, &status);
      ASSERT_TRUE(U_SUCCESS(status)) << std::hex << static_cast<int>(v);
      const Bytes written = withoutEscapes(Bytes(icuBytes, static_cast<size_t>(n)));
      UChar icuBack[8];
      status = U_ZERO_ERROR;
      ucnv_reset(icu);
      const int32_t m = ucnv_toUChars(icu, icuBack, 8, icuBytes, n, &status);
      ASSERT_TRUE(U_SUCCESS(status)) << std::hex << static_cast<int>(v);

      ToIscii ours = UC2SC({v}, kLangBengali, kLangHindi);
      EXPECT_EQ(ours.result, 1) << std::hex << static_cast<int>(v);
      EXPECT_EQ(Hex(withoutEscapes(ours.bytes)), Hex(written)) << std::hex << static_cast<int>(v);
      ToUnicode back = SC2UC(ours.bytes, block.language);
      EXPECT_EQ(back.result, 1) << std::hex << static_cast<int>(v);
      EXPECT_EQ(back.units, Units(icuBack, icuBack + m)) << std::hex << static_cast<int>(v);
      if (written == "\x1A") continue;
      ++kept;
      // What ICU keeps comes back whole, also when ICU's own bytes are read.
      EXPECT_EQ(back.units, Units{v}) << std::hex << static_cast<int>(v);
      EXPECT_EQ(SC2UC(Bytes(icuBytes, static_cast<size_t>(n)), block.language).units, Units{v}) << std::hex << static_cast<int>(v);
    }
    ucnv_close(icu);
  }
  // The 99 code points of the table (the Devanagari digits among them), the
  // three ISCII writes as pairs of its own, and the digits of the eight other
  // scripts.
  EXPECT_EQ(kept, 99 + 3 + 8 * 10);
}

// Random input with small and large outputs: nothing is written past the
// capacity (the buffers are exactly that large, so the sanitizer sees any
// overrun) and nothing crashes.
TEST_F(Converters, RandomInput) {
  std::mt19937 random(2024);
  auto byte = [&] { return static_cast<char>(random() & 0xFF); };
  for (int round = 0; round < 400; ++round) {
    size_t n = 1 + random() % 48;
    Bytes bytes;
    for (size_t i = 0; i < n; ++i) bytes += byte();
    if (round % 3 == 0)
      for (auto& c : bytes)
        if ((random() & 3) == 0) c = '\xEF';
    Units units;
    for (size_t i = 0; i < n; ++i)
      units.push_back(static_cast<unsigned short>(round % 2 ? 0x0900 + random() % 0x500 : random() & 0xFFFF));
    int language = static_cast<int>(random() % 16) - 1;
    for (int room : {1, 2, 3, 5, static_cast<int>(n), static_cast<int>(4 * n + 1)}) {
      auto wide = std::make_unique<unsigned short[]>(static_cast<size_t>(room));
      auto narrow = std::make_unique<char[]>(static_cast<size_t>(room));
      int length = 0, changed = 0, consumed = 0;
      int last = static_cast<int>(n) - 1;
      m_->SC2UC(bytes.data(), 0, last, wide.get(), room, &length, round & 1, language);
      m_->SC2UCEx(bytes.data(), 0, last, wide.get(), room, &length, &changed, 0, language);
      m_->UC2SC(units.data(), 0, last, narrow.get(), room, &length, round & 1, language, language);
      m_->UTF82UC(bytes.data(), 0, last, wide.get(), room, &length, &consumed);
      EXPECT_LE(length, room - 1);
      m_->UC2UTF8(units.data(), 0, last, narrow.get(), room, &length);
      EXPECT_LE(length, room - 1);
    }
    Bytes text = bytes;
    for (auto& c : text)
      if (!c) c = 'a';
    std::vector<char> out(text.size() + 1);
    m_->PCISCII2ISCII(text.c_str(), out.data());
    m_->ISCII2PCISCII(text.c_str(), out.data());
    EXPECT_EQ(std::strlen(out.data()), text.size());
  }
}

// UTF-16 to ISCII takes runs of ASCII and of Devanagari text eight units at a
// time when the room is known to suffice, and one unit at a time when it is
// not: both give the same bytes for every text, in either byte order, wherever
// the range starts and wherever a run, a character the eight-unit steps do not
// take, or the end falls. Fixed-seed texts made of runs of every kind, and the
// benchmark's Hindi and mixed texts; where ICU writes the same characters
// (ASCII and the common letters), ICU's bytes.
TEST_F(Converters, RunsAndSingleUnitsAgree) {
  // The bytes of src[start..] with a room of `room` bytes (the zero byte
  // included); nothing may be written past it.
  struct Converted {
    Bytes bytes;
    int result;
    int length;
  };
  auto convert = [&](const Units& src, int start, int swap, int room) {
    std::vector<char> dst(static_cast<size_t>(room) + 1, '\x7E');
    Converted r{{}, -1, -1};
    r.result = m_->UC2SC(src.data(), start, static_cast<int>(src.size()) - 1, dst.data(), room, &r.length, swap,
                         kLangBengali, kLangHindi);
    EXPECT_EQ(dst[static_cast<size_t>(room)], '\x7E') << "written past the capacity";
    if (r.result == 1) r.bytes.assign(dst.data(), static_cast<size_t>(r.length));
    return r;
  };
  auto swapped = [](Units units) {
    for (unsigned short& u : units) u = static_cast<unsigned short>(u << 8 | u >> 8);
    return units;
  };
  // Where two conversions part, and the bytes around it.
  auto same = [](const Bytes& got, const Bytes& expected) -> testing::AssertionResult {
    if (got == expected) return testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    const size_t from = at < 8 ? 0 : at - 8;
    return testing::AssertionFailure() << "they part at byte " << at << ": " << Hex(got.substr(from, 24)) << "against "
                                       << Hex(expected.substr(from, 24));
  };
  // The same bytes with ample room (eight units at a time) and with the room
  // the text needs and no more (one unit at a time), in both byte orders.
  auto agree = [&](const Units& text, int start, const std::string& what) {
    const int n = static_cast<int>(text.size()) - start;
    const Converted ample = convert(text, start, 0, 4 * n + 9);
    ASSERT_EQ(ample.result, 1) << what;
    const Converted tight = convert(text, start, 0, ample.length + 1);
    EXPECT_EQ(tight.result, 1) << what;
    EXPECT_TRUE(same(tight.bytes, ample.bytes)) << what;
    const Units other = swapped(text);
    EXPECT_TRUE(same(convert(other, start, 1, 4 * n + 9).bytes, ample.bytes)) << what << " (swapped)";
    EXPECT_TRUE(same(convert(other, start, 1, ample.length + 1).bytes, ample.bytes)) << what << " (swapped)";
  };

  std::mt19937 random(9604);
  const Units common = {0x0915, 0x0916, 0x0928, 0x092E, 0x0930, 0x0938, 0x093E, 0x093F,
                        0x0940, 0x0947, 0x0902, 0x094D, 0x0958, 0x095E, 0x0020};
  const Units asciiLetters = {'a', 'b', 'e', 'T', 'z', '0', '7', ' ', '.', ',', '(', ')', '-', '\n'};
  const std::vector<Units> others = {{0x200C},         {0x200D},         {0x094D, 0x200C}, {0x094D, 0x200D},
                                     {0x2014},         {0x201C, 0x201D}, {0x2122},         {0x0152},
                                     {0x00A0},         {0x00E9},         {0x0995, 0x09BE}, {0x0B95},
                                     {0xD83D, 0xDE00}, {0xDC00},         {0xFEFF},         {0x0000},
                                     {0x0980},         {0x097F},         {0x0080},         {0x200B},
                                     {0x0A15},         {0x0900},         {0x0964}};
  for (int round = 0; round < 300; ++round) {
    const size_t prefix = static_cast<size_t>(round % 9);  // units before the range, never read
    Units text(prefix, 0x0915);
    const size_t size = prefix + 1 + random() % 300;
    while (text.size() < size) {
      const size_t length = 1 + random() % 40;
      switch (random() % 5) {
        case 0:  // ASCII, a control now and then
          for (size_t i = 0; i < length; ++i)
            text.push_back(random() % 16 ? static_cast<unsigned short>(0x20 + random() % 0x5F)
                                         : static_cast<unsigned short>(1 + random() % 0x1F));
          break;
        case 1:  // common Devanagari letters and blanks
          for (size_t i = 0; i < length; ++i) text.push_back(common[random() % common.size()]);
          break;
        case 2:  // any code point of the Devanagari block, ISCII's or not
          for (size_t i = 0; i < length % 12 + 1; ++i)
            text.push_back(static_cast<unsigned short>(0x0900 + random() % 0x80));
          break;
        case 3:  // Devanagari and ASCII between each other
          for (size_t i = 0; i < length; ++i)
            text.push_back(random() % 2 ? common[random() % common.size()]
                                        : asciiLetters[random() % asciiLetters.size()]);
          break;
        default: {
          const Units& o = others[random() % others.size()];
          text.insert(text.end(), o.begin(), o.end());
        }
      }
    }
    agree(text, static_cast<int>(prefix), "round " + std::to_string(round));
  }

  for (const char* name : {"hindi", "mixed"}) {
    const std::string utf8 = testsupport::ReadText(std::string(BENCH_TEXT_DIR) + "/" + name + ".txt");
    ASSERT_FALSE(utf8.empty()) << name;
    Units text(utf8.size());
    int32_t count = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), &count, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    text.resize(static_cast<size_t>(count));
    for (int start : {0, 1, 3, 7}) agree(text, start, std::string(name) + " from " + std::to_string(start));
  }

  // Long runs of ASCII and of the common letters (a halant always before a
  // letter), as ICU writes them; within one line (after a line break ICU
  // announces the script again).
  UErrorCode opened = U_ZERO_ERROR;
  UConverter* iscii = ucnv_open("ISCII,version=0", &opened);
  ASSERT_TRUE(U_SUCCESS(opened)) << u_errorName(opened);
  for (int round = 0; round < 200; ++round) {
    Units text = {0x0915};
    const size_t size = 1 + random() % 400;
    while (text.size() < size) {
      const size_t length = 1 + random() % 40;
      const bool devanagari = random() % 2;
      for (size_t i = 0; i < length; ++i) {
        if (!devanagari) {
          const unsigned short c = asciiLetters[random() % asciiLetters.size()];
          text.push_back(c == '\n' ? ' ' : c);
          continue;
        }
        const unsigned short letter = common[random() % common.size()];
        text.push_back(letter);
        if (letter == 0x094D) text.push_back(0x0915);
      }
    }
    std::vector<char> icu(text.size() * 4 + 8);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(iscii);
    const int32_t count = ucnv_fromUChars(iscii, icu.data(), static_cast<int32_t>(icu.size()),
                                          reinterpret_cast<const UChar*>(text.data()),
                                          static_cast<int32_t>(text.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    const Converted ours = convert(text, 0, 0, 4 * static_cast<int>(text.size()) + 9);
    EXPECT_EQ(Hex(ours.bytes), Hex(Bytes(icu.data(), static_cast<size_t>(count)))) << "round " << round;
  }
  ucnv_close(iscii);
}

}  // namespace
