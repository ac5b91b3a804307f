#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bytes.h"
#include "engine/devanagari_syllable.h"
#include "engine/syllable_codec.h"
#include "platform/module.h"

namespace {

using testsupport::Hex;

class Hinplox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryA(VORPEL_STAGE_DIR "/suite/qel/Hindi/HINPLOX.DLL");
    ASSERT_NE(module_, nullptr);
    codec_ = platform::GetProc<GetSyllableDisplayCodeProc>(module_, "GetSyllableDisplayCode");
    ASSERT_NE(codec_, nullptr);
  }
  static void TearDownTestSuite() { FreeLibrary(module_); }

  struct Result {
    std::string codes;
    int consumed;
  };
  // Display codes (as hex) and consumed count of the syllable at the front.
  static Result Syllable(const std::string& iscii, int mode = 1) {
    char out[SYLLABLE_DISPLAY_CODE_MAX];
    std::memset(out, 0x7E, sizeof out);
    int consumed = -1, length = -1;
    EXPECT_EQ(codec_(iscii.c_str(), out, &consumed, &length, mode), 1);
    if (length == 0) return {"", consumed};
    EXPECT_EQ(static_cast<int>(std::strlen(out)), length);
    return {Hex(std::string(out, static_cast<size_t>(length))), consumed};
  }

  static HMODULE module_;
  static GetSyllableDisplayCodeProc codec_;
};

HMODULE Hinplox::module_ = nullptr;
GetSyllableDisplayCodeProc Hinplox::codec_ = nullptr;

// ISCII codes used below.
const char* KA = "\xB3";
const char* KHA = "\xB4";
const char* TTA = "\xBD";
const char* TA = "\xC2";
const char* DA = "\xC4";
const char* MA = "\xCC";
const char* RA = "\xCF";
const char* HA = "\xD8";
const char* SSA = "\xD6";
const char* HAL = "\xE8";
const char* NUK = "\xE9";

std::string S(std::initializer_list<const char*> parts) {
  std::string s;
  for (const char* p : parts) s += p;
  return s;
}

TEST_F(Hinplox, Segmentation) {
  struct Case {
    const char* what;
    std::string text;
    int consumed;
  } cases[] = {
      {"KA alone", S({KA}), 1},
      {"KA halant SSA AA", S({KA, HAL, SSA, "\xDA"}), 4},
      {"dead KA at the end", S({KA, HAL}), 2},
      {"dead KA before a blank", S({KA, HAL, " ", KA}), 2},
      {"explicit halant ends the syllable", S({KA, HAL, HAL, KA}), 3},
      {"seven consonants cut back to the first", S({KA, HAL, KA, HAL, KA, HAL, KA, HAL, KA, HAL, KA, HAL, KA}), 2},
      {"five dead and a live one", S({KA, HAL, KA, HAL, KA, HAL, KA, HAL, KA, HAL, KA}), 11},
      {"six dead at the end of the text", S({KA, HAL, KA, HAL, KA, HAL, KA, HAL, KA, HAL, KA, HAL}), 12},
      {"MA takes no nukta", S({MA, NUK}), 1},
      {"vocalic R sign with nukta", S({KA, "\xDF", NUK}), 3},
      {"I with nukta and anusvara", S({"\xA6", NUK, "\xA2"}), 3},
      {"vowel with a sign after it", S({"\xA4", "\xDA"}), 1},
      {"danda with nukta", S({"\xEA", NUK}), 2},
      {"soft halant", S({KA, HAL, NUK, KA}), 4},
      {"consonant, sign, nasal", S({KA, "\xDA", "\xA2"}), 3},
      {"leading blank", " \xB3", 1},
      {"Latin letter", "a", 1},
      {"empty", "", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Syllable(c.text).consumed, c.consumed) << c.what;
}

TEST_F(Hinplox, DisplayCodes) {
  struct Case {
    const char* what;
    std::string text;
    const char* codes;
  } cases[] = {
      {"KA", S({KA}), "47 F2"},
      {"KA AA", S({KA, "\xDA"}), "47 F2 74"},
      {"KA I", S({KA, "\xDB"}), "75 47 F2"},
      {"KA U", S({KA, "\xDD"}), "47 E4 F2"},
      {"KA halant at the end", S({KA, HAL}), "47 E1 F2"},
      {"RA U", S({RA, "\xDD"}), "72 FB"},
      {"HA vocalic R", S({HA, "\xDF"}), "C4 FE"},
      // Not LA and the sign: those are the codes of the vowel vocalic L.
      {"LA vocalic R", S({"\xD1", "\xDF"}), "D4"},
      {"vocalic L", S({"\xA6", NUK}), "67 74 E6"},
      {"KA halant SSA", S({KA, HAL, SSA}), "C7 74"},
      {"KA halant RA", S({KA, HAL, RA}), "6E F2"},
      {"TTA halant RA U", S({TTA, HAL, RA, "\xDD"}), "4F 91 F5"},
      {"RA halant KA", S({RA, HAL, KA}), "47 E3 F2"},
      {"RA halant KA I", S({RA, HAL, KA, "\xDB"}), "78 47 F2"},
      {"II with anusvara", "\xA7\xA2", "42 AB"},
      {"UU", "\xA9", "44 F0"},
      {"UU with visarga", "\xA9\xA3", "44 F0 85"},
      {"stray halant", S({HAL}), "88 E1"},
      {"stray I sign", "\xDB", "75 88"},
      {"danda", "\xEA", "EF"},
      {"danda with nukta", "\xEA\xE9", "B1"},
      {"candrabindu with nukta", "\xA1\xE9", "89"},
      {"KA halant TA", S({KA, HAL, TA}), "C6 F2"},
      // Further paths of the rules.
      {"KHA halant KA: half form", S({KHA, HAL, KA}), "48 47 F2"},
      {"TTA halant KA: no half form", S({TTA, HAL, KA}), "4F E1 F5 47 F2"},
      {"KA nukta halant KA: nukta half form", S({KA, NUK, HAL, KA}), "84 47 F2"},
      {"KA nukta halant RA: rakaar with nukta mark", S({KA, NUK, HAL, RA}), "6E 87 F2"},
      // DDA and DDHA keep their nukta with RA below (else they draw as ड्र, ढ्र),
      // and so does LLLA, which is LLA with the nukta mark.
      {"DDA nukta halant RA: rakaar with nukta mark", S({"\xBF", NUK, HAL, RA}), "51 E0 87 F7"},
      {"DDHA nukta halant RA AA", S({"\xC0", NUK, HAL, RA, "\xDA"}), "52 E0 87 F8 74"},
      {"DDA nukta halant RA U: nukta form, U with the rakaar mark", S({"\xBF", NUK, HAL, RA, "\xDD"}), "D9 91 F6"},
      {"LLLA halant RA", S({"\xD3", HAL, RA}), "68 E0 87 FD"},
      {"KA halant halant: explicit", S({KA, HAL, HAL}), "47 E1 F2"},
      {"KA halant halant KA: explicit, not final", S({KA, HAL, HAL, KA}), "47 E1 F2"},
      {"RA halant KA E with anusvara", S({RA, HAL, KA, "\xE1", "\xA2"}), "47 A7 F2"},
      {"RA halant KA with anusvara: reph with nasal", S({RA, HAL, KA, "\xA2"}), "47 AB F2"},
      {"DA halant MA", S({DA, HAL, MA}), "B0"},
      {"KA halant INV: explicit half form", S({KA, HAL, "\xD9"}), "46"},
      {"stray AA sign", "\xDA", "88 74"},
      {"stray anusvara", "\xA2", "88 E2"},
      {"stray nukta", "\xE9", "88 87"},
      {"KA visarga", S({KA, "\xA3"}), "47 F2 85"},
      {"KA anusvara", S({KA, "\xA2"}), "47 E2 F2"},
      {"sign with no table row", S({KA, "\xEC"}), "47 F2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Syllable(c.text).codes, c.codes) << c.what;
}

TEST_F(Hinplox, ModeDoesNotChangeTheOutput) {
  for (const std::string& t : {S({KA}), S({RA, HAL, KA, "\xDB"}), std::string("\xA9\xA3")})
    EXPECT_EQ(Syllable(t, 0).codes, Syllable(t, 1).codes);
}

// Plain and nukta forms of every consonant, with their trailing codes:
// code, full, trailing, nukta full, nukta trailing.
struct ConsonantForms {
  unsigned char code;
  const char* full;
  const char* trailing;
  const char* nuktaFull;
  const char* nuktaTrailing;
};
const ConsonantForms kForms[] = {
    {0xB3, "47", "F2", "DB", "F2"},
    {0xB4, "48 74", "", "DC 74", ""},
    {0xB5, "49 74", "", "DD 74", ""},
    {0xB6, "4A 74", "", "", ""},
    {0xB7, "82", "F3", "", ""},
    {0xB8, "4B 74", "", "", ""},
    {0xB9, "4C", "F4", "", ""},
    {0xBA, "4D 74", "", "DE 74", ""},
    {0xBB, "4E 74", "", "", ""},
    {0xBC, "83 74", "", "", ""},
    {0xBD, "4F", "F5", "", ""},
    {0xBE, "50", "F6", "", ""},
    {0xBF, "51", "F7", "D9", "F6"},
    {0xC0, "52", "F8", "DA", "F7"},
    {0xC1, "53 74", "", "", ""},
    {0xC2, "54 74", "", "", ""},
    {0xC3, "55 74", "", "", ""},
    {0xC4, "56", "F9", "", ""},
    {0xC5, "57 74", "", "", ""},
    {0xC6, "58 74", "", "", ""},
    {0xC7, "58 74 87", "", "", ""},
    {0xC8, "59 74", "", "", ""},
    {0xC9, "61", "F2", "DF", "F2"},
    {0xCA, "62 74", "", "", ""},
    {0xCB, "63 74", "", "", ""},
    {0xCC, "64 74", "", "", ""},
    {0xCD, "65 74", "", "", ""},
    {0xCE, "65 74 87", "", "", ""},
    {0xCF, "66", "FA", "", ""},
    {0xD0, "66 87", "FA", "", ""},
    {0xD1, "67 74", "", "", ""},
    {0xD2, "68", "FD", "", ""},
    {0xD3, "68 87", "FD", "", ""},
    {0xD4, "69 74", "", "", ""},
    {0xD5, "6A 74", "", "", ""},
    {0xD6, "6B 74", "", "", ""},
    {0xD7, "6C 74", "", "", ""},
    {0xD8, "6D", "FE", "", ""},
    {0xD9, "88", "", "", ""},
};

// The expected codes of one live consonant (with nukta when it has a nukta form)
// with a vowel sign and a nasal or visarga sign, written from the tables and the
// rules for a syllable of one element.
std::string Expected(const ConsonantForms& f, bool nukta, unsigned char sign, unsigned char modifier) {
  std::string full = nukta ? f.nuktaFull : f.full;
  std::string pending = nukta ? f.nuktaTrailing : f.trailing;
  std::string out;
  bool nasal = modifier == 0xA1 || modifier == 0xA2;
  bool nasalDone = false;
  auto flush = [&] {
    if (!out.empty() && !pending.empty()) out += " ";
    out += pending;
    pending.clear();
  };
  auto add = [&](const std::string& codes) {
    if (codes.empty()) return;
    if (!out.empty()) out += " ";
    out += codes;
  };
  struct Lig {
    unsigned char c, s;
    const char *codes, *trailing;
  } ligs[] = {{0xCF, 0xDD, "72", "FB"}, {0xCF, 0xDE, "73", "FC"}, {0xD8, 0xDF, "C4", "FE"}, {0xC4, 0xDF, "C5", "FE"},
              {0xD1, 0xDF, "D4", ""}};
  for (auto& l : ligs) {
    if (l.c == f.code && l.s == sign) {
      add(l.codes);
      pending = l.trailing;
      if (modifier == 0xA3) flush();
      if (modifier) add(modifier == 0xA1 ? "EE" : modifier == 0xA2 ? "E2" : "85");
      flush();
      return out;
    }
  }
  add(full);
  // Top and right signs: plain and with-nasal columns, and whether they follow the trailing code.
  struct Top {
    unsigned char s;
    const char *plain, *withNasal;
    bool flushFirst;
  } tops[] = {{0xDC, "76", "79", true},     {0xE0, "95", "96", false},    {0xE1, "E7", "EA", false},
              {0xE2, "E8", "EC", false},    {0xE3, "E9", "99", false},    {0xE4, "74 95", "74 96", true},
              {0xE5, "74 E7", "74 EA", true}, {0xE6, "74 E8", "74 EC", true}, {0xE7, "74 E9", "74 99", true}};
  if (sign == 0xDB) {
    flush();
    out = std::string(nasal ? "77" : "75") + " " + out;
    nasalDone = nasal;
  } else if (sign == 0xDD || sign == 0xDE) {
    bool stacked = nukta && (f.code == 0xBF || f.code == 0xC0);
    add(sign == 0xDD ? (stacked ? "A9" : "E4") : (stacked ? "AA" : "E5"));
  } else if (sign == 0xDA) {
    flush();
    add("74");
  } else if (sign == 0xDF) {
    add("E6");
  } else if (sign == 0xEB) {
    add("AC");
  } else {
    for (auto& t : tops) {
      if (t.s == sign) {
        if (t.flushFirst) flush();
        add(nasal ? t.withNasal : t.plain);
        nasalDone = nasal;
      }
    }
  }
  if (!nasalDone && modifier) {
    if (modifier == 0xA3) flush();
    add(modifier == 0xA1 ? "EE" : modifier == 0xA2 ? "E2" : "85");
  }
  flush();
  return out;
}

TEST_F(Hinplox, EveryConsonantWithEveryVowelSign) {
  std::vector<unsigned char> signs = {0};
  for (int s = 0xDA; s <= 0xE7; ++s) signs.push_back(static_cast<unsigned char>(s));
  signs.push_back(0xEB);  // typed as vocalic R sign and nukta
  int checked = 0;
  for (const auto& f : kForms) {
    for (bool nukta : {false, true}) {
      if (nukta && !*f.nuktaFull) continue;
      for (unsigned char sign : signs) {
        for (unsigned char modifier : {0, 0xA2, 0xA1, 0xA3}) {
          std::string text(1, static_cast<char>(f.code));
          if (nukta) text += NUK;
          if (sign == 0xEB)
            text += "\xDF\xE9";
          else if (sign)
            text += static_cast<char>(sign);
          if (modifier) text += static_cast<char>(modifier);
          Result r = Syllable(text);
          EXPECT_EQ(r.consumed, static_cast<int>(text.size())) << Hex(text);
          EXPECT_EQ(r.codes, Expected(f, nukta, sign, modifier)) << Hex(text);
          ++checked;
        }
      }
      // With halant at the end: full form, halant mark, trailing code.
      std::string dead(1, static_cast<char>(f.code));
      if (nukta) dead += NUK;
      dead += HAL;
      std::string full = nukta ? f.nuktaFull : f.full;
      std::string trailing = nukta ? f.nuktaTrailing : f.trailing;
      EXPECT_EQ(Syllable(dead).codes, full + " E1" + (trailing.empty() ? "" : " " + trailing)) << Hex(dead);
    }
  }
  EXPECT_EQ(checked, (39 + 7) * 16 * 4);
}

TEST_F(Hinplox, BadInputStaysInBounds) {
  char out[SYLLABLE_DISPLAY_CODE_MAX];
  int consumed = 0, length = 0;
  EXPECT_EQ(codec_(nullptr, out, &consumed, &length, 1), 0);
  EXPECT_EQ(codec_("\xB3", nullptr, &consumed, &length, 1), 0);
  EXPECT_EQ(codec_("\xB3", out, nullptr, &length, 1), 0);
  EXPECT_EQ(codec_("\xB3", out, &consumed, nullptr, 1), 0);

  // Nothing found: output untouched, nothing written, one byte consumed.
  for (const char* t : {"", "\xFF", "\x80", "z", "\t"}) {
    std::memset(out, 'x', sizeof out);
    consumed = length = -1;
    EXPECT_EQ(codec_(t, out, &consumed, &length, 1), 1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(out[0], 'x');
  }
  // The ISCII digits draw as the ASCII digits, which the font shows as
  // Devanagari digits; its codes at F1 to FA draw nothing.
  for (int d = 0; d < 10; ++d) {
    std::string digits = {static_cast<char>(0xF1 + d), static_cast<char>(0xF1 + (d + 1) % 10)};
    EXPECT_EQ(Syllable(digits).codes, Hex(std::string(1, static_cast<char>('0' + d))));
    EXPECT_EQ(Syllable(digits).consumed, 1);
  }
  // A run of halants: one stray halant at a time.
  EXPECT_EQ(Syllable("\xE8\xE8\xE8").codes, "88 E1");
  EXPECT_EQ(Syllable("\xE8\xE8\xE8").consumed, 1);

  // A text with no terminator: the codec reads no further than its stated limit.
  std::vector<char> unterminated(SYLLABLE_SOURCE_MAX);
  for (size_t k = 0; k < unterminated.size(); ++k) unterminated[k] = (k % 2) ? '\xE8' : '\xB3';
  EXPECT_EQ(codec_(unterminated.data(), out, &consumed, &length, 1), 1);
  EXPECT_EQ(consumed, 2);  // cut back to the first dead consonant
}

TEST_F(Hinplox, OutputNeverExceedsTheStatedMaximum) {
  // Random ISCII syllables, weighted to long clusters with signs.
  std::mt19937 rng(12345);
  const std::vector<unsigned char> pool = {0xB3, 0xB4, 0xBD, 0xBF, 0xC0, 0xC7, 0xCF, 0xD2, 0xD9, 0xE8, 0xE8,
                                           0xE8, 0xE9, 0xDB, 0xDD, 0xE5, 0xA1, 0xA2, 0xA3, 0xA6, 0xEA};
  int longest = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    int len = 1 + static_cast<int>(rng() % 30);
    for (int k = 0; k < len; ++k) text += static_cast<char>(pool[rng() % pool.size()]);
    char out[SYLLABLE_DISPLAY_CODE_MAX + 16];
    std::memset(out, 0x7E, sizeof out);
    int consumed = 0, length = 0;
    codec_(text.c_str(), out, &consumed, &length, 1);
    ASSERT_LT(length, SYLLABLE_DISPLAY_CODE_MAX) << Hex(text);
    ASSERT_GE(consumed, 1);
    ASSERT_LE(consumed, static_cast<int>(text.size()));
    for (int k = length + 1; k < static_cast<int>(sizeof out); ++k) ASSERT_EQ(out[k], 0x7E) << Hex(text);
    longest = std::max(longest, length);
  }
  EXPECT_GT(longest, 10);
}

}  // namespace

namespace {

// The syllable rule that callers run before the codec finds the bytes the
// codec consumes, and those bytes alone give the codec's codes: followed by
// nothing they give the same codes and are consumed whole. (The cut syllable
// is the one exception, and the rule says so.) Every text of up to four bytes
// over the byte classes, then longer random ones, weighted to the clusters.
TEST_F(Hinplox, TheSyllableRuleFindsWhatTheCodecConsumes) {
  const std::vector<unsigned char> classes = {
      ' ',  0x0B, 'A',  '.',  0xF1, 0xA4, 0xA6, 0xAA, 0xB3, 0xCC, 0xCF, 0xD9, 0xC0,
      0xA1, 0xA2, 0xDA, 0xDB, 0xDF, 0xE8, 0xE9, 0xEA, 0x80, 0xEF, 0xFF, 0xF0, 0xB8};
  int cut = 0, checked = 0;
  auto check = [&](const std::string& text) {
    devanagari::SyllableBounds b = devanagari::FindSyllable(text.c_str());
    Result whole = Syllable(text);
    ASSERT_EQ(b.length, whole.consumed) << Hex(text);
    ++checked;
    if (b.cut) {
      ++cut;
      return;
    }
    Result alone = Syllable(text.substr(0, static_cast<size_t>(b.length)));
    ASSERT_EQ(alone.consumed, b.length) << Hex(text);
    ASSERT_EQ(alone.codes, whole.codes) << Hex(text);
  };
  std::string text;
  for (size_t n = 1; n <= 4; ++n) {
    std::vector<size_t> at(n, 0);
    for (;;) {
      text.clear();
      for (size_t k : at) text += static_cast<char>(classes[k]);
      check(text);
      if (HasFatalFailure()) return;
      size_t k = 0;
      while (k < n && ++at[k] == classes.size()) at[k++] = 0;
      if (k == n) break;
    }
  }
  // Longer texts: dead consonants (some with nukta, soft or explicit halant),
  // long runs of them too, among the other classes.
  std::mt19937 rng(2024);
  const std::vector<unsigned char> consonants = {0xB3, 0xB4, 0xBF, 0xC0, 0xC9, 0xCC, 0xCF, 0xD8, 0xD9};
  for (int i = 0; i < 40000; ++i) {
    text.clear();
    int pieces = 2 + static_cast<int>(rng() % 10);
    for (int k = 0; k < pieces; ++k) {
      if (rng() % 10 < 6) {
        text += static_cast<char>(consonants[rng() % consonants.size()]);
        if (rng() % 4 == 0) text += '\xE9';
        text += '\xE8';
        if (rng() % 8 == 0) text += rng() % 2 ? '\xE8' : '\xE9';
      } else {
        text += static_cast<char>(classes[rng() % classes.size()]);
      }
    }
    check(text);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(cut, 0);
  const int n = static_cast<int>(classes.size());
  EXPECT_EQ(checked, n + n * n + n * n * n + n * n * n * n + 40000);
}

// The starts of a word's syllables, found at once, are where the rule walked
// from the word's first byte starts them; a word where it cuts a syllable is
// answered 0. Every word of up to five bytes over the byte classes (a byte of
// each class the rule tells apart), then longer random words up to 31 bytes,
// weighted to clusters, with bytes of every value.
TEST(SyllableStarts, AreWhereTheRuleWalkedFromTheFirstByteStartsThem) {
  const std::vector<unsigned char> classes = {'A',  0x80, 0xF1, 0xA4, 0xA6, 0xB3, 0xCC, 0xBF, 0xB8,
                                              0xA1, 0xA2, 0xDA, 0xDF, 0xE8, 0xE9, 0xEA, 0xF0};
  int cut = 0, whole = 0;
  auto check = [&](const std::string& word) {
    const int n = static_cast<int>(word.size());
    uint32_t walked = 1u << n;
    bool anyCut = false;
    for (int at = 0; at < n;) {
      const devanagari::SyllableBounds b = devanagari::FindSyllable(word.c_str() + at);
      ASSERT_GE(b.length, 1);
      walked |= 1u << at;
      anyCut = anyCut || b.cut;
      at += b.length;
    }
    const uint32_t found = devanagari::SyllableStarts(word.c_str(), n);
    ASSERT_EQ(found, anyCut ? 0u : walked) << Hex(word);
    ++(anyCut ? cut : whole);
  };
  std::string word;
  for (size_t n = 1; n <= 5; ++n) {
    std::vector<size_t> at(n, 0);
    for (;;) {
      word.clear();
      for (size_t k : at) word += static_cast<char>(classes[k]);
      check(word);
      if (HasFatalFailure()) return;
      size_t k = 0;
      while (k < n && ++at[k] == classes.size()) at[k++] = 0;
      if (k == n) break;
    }
  }
  std::mt19937 rng(96);
  const std::vector<unsigned char> consonants = {0xB3, 0xB4, 0xBF, 0xB8, 0xC0, 0xC9, 0xCC, 0xCF, 0xD8, 0xD9};
  for (int i = 0; i < 200000; ++i) {
    word.clear();
    const size_t most = 1 + rng() % 31;
    while (word.size() < most) {
      const unsigned pick = rng() % 10;
      if (pick < 5) {  // a dead consonant, its nukta, and a soft or explicit halant
        word += static_cast<char>(consonants[rng() % consonants.size()]);
        if (rng() % 4 == 0) word += '\xE9';
        word += '\xE8';
        if (rng() % 6 == 0) word += rng() % 2 ? '\xE8' : '\xE9';
      } else if (pick < 8) {  // any byte but a blank or NUL
        unsigned char b = 0;
        while (devanagari::IsBlank(b) || b == 0) b = static_cast<unsigned char>(rng());
        word += static_cast<char>(b);
      } else {
        word += static_cast<char>(classes[rng() % classes.size()]);
      }
    }
    word.resize(most);
    check(word);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(cut, 1000);
  EXPECT_GT(whole, 100000);
}

}  // namespace
