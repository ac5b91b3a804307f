// The HINtarv0 font draws each syllable's display codes, code by code, as the
// free font draws the syllable's Unicode text when HarfBuzz shapes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bytes.h"
#include "engine/syllable_codec.h"
#include "platform/module.h"
#include "raster.h"

namespace {

using testsupport::Hex;

// Inked pixels of the two drawings must overlap at least this much
// (intersection over union, at 48 pixels an em).
constexpr double kThreshold = 0.60;
constexpr int kPixels = 48;

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

void PutUtf8(unsigned u, std::string* out) {
  if (u < 0x80) {
    *out += static_cast<char>(u);
  } else if (u < 0x800) {
    *out += static_cast<char>(0xC0 | (u >> 6));
    *out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (u >> 12));
    *out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// ISCII (Devanagari) to Unicode, by the standard's table.
std::string Unicode(const std::string& iscii) {
  static const std::map<int, unsigned> kOne = [] {
    std::map<int, unsigned> m = {{0xA1, 0x901}, {0xA2, 0x902}, {0xA3, 0x903}, {0xA4, 0x905}, {0xA5, 0x906},
                                 {0xA6, 0x907}, {0xA7, 0x908}, {0xA8, 0x909}, {0xA9, 0x90A}, {0xAA, 0x90B},
                                 {0xAB, 0x90E}, {0xAC, 0x90F}, {0xAD, 0x910}, {0xAE, 0x90D}, {0xAF, 0x912},
                                 {0xB0, 0x913}, {0xB1, 0x914}, {0xB2, 0x911}, {0xCE, 0x95F}, {0xDA, 0x93E},
                                 {0xDB, 0x93F}, {0xDC, 0x940}, {0xDD, 0x941}, {0xDE, 0x942}, {0xDF, 0x943},
                                 {0xE0, 0x946}, {0xE1, 0x947}, {0xE2, 0x948}, {0xE3, 0x945}, {0xE4, 0x94A},
                                 {0xE5, 0x94B}, {0xE6, 0x94C}, {0xE7, 0x949}, {0xE8, 0x94D}, {0xE9, 0x93C},
                                 {0xEA, 0x964}};
    const unsigned consonants[] = {0x915, 0x916, 0x917, 0x918, 0x919, 0x91A, 0x91B, 0x91C, 0x91D, 0x91E,
                                   0x91F, 0x920, 0x921, 0x922, 0x923, 0x924, 0x925, 0x926, 0x927, 0x928,
                                   0x929, 0x92A, 0x92B, 0x92C, 0x92D, 0x92E, 0x92F, 0,     0x930, 0x931,
                                   0x932, 0x933, 0x934, 0x935, 0x936, 0x937, 0x938, 0x939};
    for (int c = 0xB3; c <= 0xD8; ++c)
      if (consonants[c - 0xB3]) m[c] = consonants[c - 0xB3];
    return m;
  }();
  // Pairs with nukta that are letters of their own.
  static const std::map<std::string, unsigned> kTwo = {{B({0xAA, 0xE9}), 0x960}, {B({0xA6, 0xE9}), 0x90C},
                                                       {B({0xA7, 0xE9}), 0x961}, {B({0xDF, 0xE9}), 0x944},
                                                       {B({0xEA, 0xE9}), 0x93D}, {B({0xA1, 0xE9}), 0x950}};
  std::string out;
  for (size_t i = 0; i < iscii.size(); ++i) {
    auto two = kTwo.find(iscii.substr(i, 2));
    if (two != kTwo.end()) {
      PutUtf8(two->second, &out);
      ++i;
      continue;
    }
    auto one = kOne.find(static_cast<unsigned char>(iscii[i]));
    if (one != kOne.end()) PutUtf8(one->second, &out);
  }
  return out;
}

// Syllables the font cannot draw like the free font, with the reason.
const std::map<std::string, const char*> kExceptions = {
    {B({0xBC, 0xE8, 0xCF}), "NYA rakaar: the rakaar mark hangs under the stem, the free font has a joined form"},
    {B({0xBC, 0xE8, 0xCF, 0xDA}), "NYA rakaar: as above"},
    {B({0xBC, 0xE8, 0xCF, 0xDD}), "NYA rakaar with U: as above"},
    {B({0xCF, 0xDF}), "RA with vocalic R: the free font draws a ligature, the codes hang the sign under RA"},
    {B({0xD0, 0xDD}), "RRA with U: the free font joins the U sign to RA's side, the codes hang it below"},
    {B({0xD0, 0xDE}), "RRA with UU: as above"},
    {B({0xD0, 0xE8, 0xCF}), "RRA rakaar: the codes draw RA, reph and nukta"},
    {B({0xD0, 0xE8, 0xCF, 0xDD}), "RRA rakaar with U: as above"},
    {B({0xD8, 0xE8, 0xCF, 0xDD}), "HA rakaar with U: the U sign hangs at HA's middle, the free font joins it to the rakaar"},
    {B({0xD5, 0xDF}), "SHA with vocalic R: the free font draws a ligature"},
    {B({0xBD, 0xE8, 0xCD}), "TTA + YA: the codes draw TTA and a full YA, the free font a ligature"},
    {B({0xBD, 0xE8, 0xCD, 0xDA}), "TTA + YA: as above"},
    {B({0xBD, 0xE8, 0xCD, 0xDB}), "TTA + YA: as above"},
    {B({0xBD, 0xE8, 0xCD, 0xDC}), "TTA + YA: as above"},
    {B({0xBD, 0xE8, 0xCD, 0xDD}), "TTA + YA: as above"},
    {B({0xBD, 0xE8, 0xCD, 0xE1}), "TTA + YA: as above"},
    {B({0xBE, 0xE8, 0xCD, 0xDC}), "TTHA + YA with II: as above"},
    {B({0xC0, 0xE8, 0xCD, 0xDC}), "DDHA + YA with II: as above"},
    {B({0xBD, 0xE8, 0xBD, 0xDD}), "stacked TTA + TTA with U: the free font writes the pair side by side"},
    {B({0xBD, 0xE8, 0xBE, 0xDD}), "stacked TTA + TTHA with U: as above"},
    {B({0xBE, 0xE8, 0xBE, 0xDD}), "stacked TTHA + TTHA with U: as above"},
    {B({0xBF, 0xE8, 0xBF, 0xDD}), "stacked DDA + DDA with U: as above"},
    {B({0xBF, 0xE8, 0xC0, 0xDD}), "stacked DDA + DDHA with U: as above"},
    {B({0xA7, 0xE9}), "vocalic LL: the codes draw LA with the vocalic RR sign"},
};

class HintarvFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    hinplox_ = LoadLibraryA(VORPEL_STAGE_DIR "/suite/qel/Hindi/hinplox.dll");
    ASSERT_TRUE(hinplox_);
    codec_ = platform::GetProc<GetSyllableDisplayCodeProc>(hinplox_, "GetSyllableDisplayCode");
    ASSERT_TRUE(codec_);
    ASSERT_EQ(FT_Init_FreeType(&lib_), 0);
    ASSERT_EQ(FT_New_Face(lib_, VORPEL_STAGE_DIR "/suite/qel/Hindi/HINtarv0.ttf", 0, &ours_), 0);
    ASSERT_EQ(FT_New_Face(lib_, HINTARV0_FREE_FONT, 0, &free_), 0);
  }
  static void TearDownTestSuite() {
    if (ours_) FT_Done_Face(ours_);
    if (free_) FT_Done_Face(free_);
    if (lib_) FT_Done_FreeType(lib_);
    if (hinplox_) FreeLibrary(hinplox_);
  }

  // The codes of a text that is one syllable.
  static std::string Codes(const std::string& iscii) {
    char codes[SYLLABLE_DISPLAY_CODE_MAX] = {};
    int consumed = 0, length = 0;
    codec_(iscii.c_str(), codes, &consumed, &length, 1);
    EXPECT_EQ(consumed, static_cast<int>(iscii.size())) << Hex(iscii) << " is not one syllable";
    return std::string(codes, static_cast<size_t>(std::max(length, 0)));
  }

  // The overlap, or a negative value when a code has no glyph.
  static double Compare(const std::string& codes, const std::string& unicode) {
    hintarv0::Image a, b;
    if (!hintarv0::DrawCodes(ours_, codes, kPixels, &a)) return -1;
    hintarv0::DrawShaped(free_, unicode, kPixels, &b);
    return hintarv0::Overlap(b, a);
  }

  static HMODULE hinplox_;
  static GetSyllableDisplayCodeProc codec_;
  static FT_Library lib_;
  static FT_Face ours_, free_;
};

HMODULE HintarvFont::hinplox_ = nullptr;
GetSyllableDisplayCodeProc HintarvFont::codec_ = nullptr;
FT_Library HintarvFont::lib_ = nullptr;
FT_Face HintarvFont::ours_ = nullptr;
FT_Face HintarvFont::free_ = nullptr;

std::vector<std::string> Syllables() {
  std::vector<std::string> out;
  const int nukta[] = {0xB3, 0xB4, 0xB5, 0xBA, 0xBF, 0xC0, 0xC9};
  std::vector<int> signs = {0};
  for (int s = 0xDA; s <= 0xE7; ++s) signs.push_back(s);
  for (int c = 0xB3; c <= 0xD8; ++c) {
    bool hasNukta = std::find(std::begin(nukta), std::end(nukta), c) != std::end(nukta);
    for (bool n : {false, true}) {
      if (n && !hasNukta) continue;
      std::string base = B({c});
      if (n) base += '\xE9';
      for (int s : signs) out.push_back(s ? base + static_cast<char>(s) : base);
      out.push_back(base + "\xE8");
      for (int m : {0xA1, 0xA2, 0xA3}) out.push_back(base + static_cast<char>(m));
      out.push_back(base + "\xE1\xA2");  // a top sign with nasal
    }
    if (c == 0xCF) continue;
    out.push_back(B({0xCF, 0xE8, c}));              // reph
    out.push_back(B({0xCF, 0xE8, c, 0xA2}));        // reph with nasal
    out.push_back(B({0xCF, 0xE8, c, 0xDB}));        // reph with the I sign
    out.push_back(B({0xCF, 0xE8, c, 0xDC}));        // reph with the II sign
    out.push_back(B({0xCF, 0xE8, c, 0xE1}));        // reph with the E sign
    out.push_back(B({c, 0xE8, 0xCF}));              // rakaar
    out.push_back(B({c, 0xE8, 0xCF, 0xDA}));
    out.push_back(B({c, 0xE8, 0xCF, 0xDD}));
  }
  // The conjuncts of the tables, and clusters of half forms.
  const int pairs[][2] = {{0xB3, 0xC2}, {0xB3, 0xD6}, {0xBA, 0xBC}, {0xBD, 0xCD}, {0xBE, 0xCD}, {0xBF, 0xCD},
                          {0xC0, 0xCD}, {0xBD, 0xBD}, {0xBD, 0xBE}, {0xBE, 0xBE}, {0xBF, 0xBF}, {0xBF, 0xC0},
                          {0xC2, 0xC2}, {0xC4, 0xC4}, {0xC4, 0xC5}, {0xC4, 0xCC}, {0xC4, 0xCD}, {0xC4, 0xD4},
                          {0xC6, 0xC6}, {0xD5, 0xD4}, {0xD8, 0xCC}, {0xD8, 0xCD}, {0xD7, 0xC2}, {0xC6, 0xC4},
                          {0xC8, 0xCD}, {0xB3, 0xCD}, {0xD7, 0xBD}, {0xD7, 0xC8}, {0xCC, 0xCD}};
  for (auto& p : pairs) {
    for (int s : {0, 0xDA, 0xDB, 0xDC, 0xDD, 0xE1}) {
      std::string t = B({p[0], 0xE8, p[1]});
      out.push_back(s ? t + static_cast<char>(s) : t);
    }
  }
  for (int v = 0xA4; v <= 0xB2; ++v)
    for (int m : {0, 0xA1, 0xA2, 0xA3}) out.push_back(m ? B({v, m}) : B({v}));
  for (int v : {0xA6, 0xA7, 0xAA}) out.push_back(B({v, 0xE9}));
  out.push_back(B({0xEA}));
  out.push_back(B({0xEA, 0xE9}));
  out.push_back(B({0xA1, 0xE9}));
  return out;
}

TEST_F(HintarvFont, SyllablesLookAsTheFreeFontShapesThem) {
  std::string failures;
  int checked = 0;
  for (const std::string& iscii : Syllables()) {
    std::string codes = Codes(iscii);
    ASSERT_FALSE(codes.empty()) << Hex(iscii);
    double overlap = Compare(codes, Unicode(iscii));
    auto exception = kExceptions.find(iscii);
    char line[160];
    if (exception != kExceptions.end()) {
      EXPECT_LT(overlap, kThreshold) << "listed but passes: " << Hex(iscii);
      continue;
    }
    ++checked;
    if (overlap >= kThreshold) continue;
    if (overlap < 0)
      std::snprintf(line, sizeof line, "a code has no glyph");
    else
      std::snprintf(line, sizeof line, "overlap %.2f", overlap);
    failures += Hex(iscii) + " (codes " + Hex(codes) + "): " + line + "\n";
  }
  EXPECT_EQ(failures, "");
  EXPECT_GT(checked, 1000);
}

TEST_F(HintarvFont, DigitsAndDanda) {
  const char* digits[] = {"०", "१", "२", "३", "४", "५", "६", "७", "८", "९"};
  for (int d = 0; d < 10; ++d)
    EXPECT_GE(Compare(std::string(1, static_cast<char>('0' + d)), digits[d]), kThreshold) << d;
  EXPECT_GE(Compare("\xEF", "।"), kThreshold);
}

}  // namespace
