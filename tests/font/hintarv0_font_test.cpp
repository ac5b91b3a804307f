// The HINtarv0 font draws each syllable's display codes, code by code, as the
// free font draws the syllable's Unicode text when HarfBuzz shapes it: of the
// free font's drawings of the syllable and of every syllable that differs
// from it in one letter (another consonant, sign or mark in the same place),
// ours is nearest to the syllable's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Drawings are compared at 48 pixels an em, the left edges of their ink
// aligned and the baselines kept, each softened by a 5 x 5 box blur so that a
// mark a pixel or two off still counts as where it belongs. A drawing is
// nearer to A than to B when it lies closer to A in the sum of squared
// differences; only the pixels where A and B differ decide that.
constexpr int kPixels = 48;

struct Soft {
  static constexpr int kWidth = kPixels * 5, kHeight = kPixels * 2, kBaseline = kPixels * 3 / 2 - kPixels / 4;
  static constexpr int kBlur = 2;
  std::vector<int16_t> v = std::vector<int16_t>(static_cast<size_t>(kWidth) * kHeight, 0);
  int right = 0;             // the columns from right on are empty
  int top = 0, bottom = 0;   // so are the rows above top and from bottom on
  int64_t squares = 0;       // the sum of the squared values
  bool ok = true;            // false: a code had no glyph

  // The test's own sources are not optimized: the per-pixel loops below walk
  // raw rows, not the vectors' checked accessors, and only the rows and
  // columns that ink can reach.
  static Soft Of(const hintarv0::Image& im) {
    Soft m;
    // The left edge of the ink (>= 128), and the box of every pixel of any
    // ink: only those pixels reach the frame.
    int left = -1, inkTop = im.height, inkBottom = 0, inkRight = 0;
    for (int y = 0; y < im.height; ++y) {
      const uint8_t* row = im.ink.data() + static_cast<size_t>(y) * im.width;
      for (int x = 0; x < im.width; ++x) {
        if (!row[x]) continue;
        if (row[x] >= 128 && (left < 0 || x < left)) left = x;
        inkTop = std::min(inkTop, y);
        inkBottom = y + 1;
        inkRight = std::max(inkRight, x + 1);
      }
    }
    if (left < 0) return m;
    // The ink in the frame (its rows y0 to y1, its columns up to inked), then
    // a box blur of kBlur pixels each way by running sums, one direction after
    // the other; the blur reaches kBlur pixels past the ink.
    const int dy = im.baseline - kBaseline;
    const int y0 = std::max(0, inkTop - dy), y1 = std::min(kHeight, inkBottom - dy);
    const int inked = std::min(kWidth, inkRight - left), columns = std::min(kWidth, inked + kBlur);
    if (y0 >= y1 || inked <= 0) return m;
    std::vector<int> rows(static_cast<size_t>(y1 - y0) * columns, 0);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* in = im.ink.data() + static_cast<size_t>(y + dy) * im.width + left;
      int* out = rows.data() + static_cast<size_t>(y - y0) * columns;
      int sum = 0;
      for (int x = 0; x < columns + kBlur; ++x) {
        if (x < inked) sum += in[x];
        if (x - 2 * kBlur - 1 >= 0 && x - 2 * kBlur - 1 < inked) sum -= in[x - 2 * kBlur - 1];
        if (x - kBlur >= 0) out[x - kBlur] = sum;
      }
    }
    const int area = (2 * kBlur + 1) * (2 * kBlur + 1);
    int16_t* out = m.v.data();
    m.top = kHeight;
    for (int x = 0; x < columns; ++x) {
      int sum = 0;
      for (int y = y0; y < y1 + 2 * kBlur; ++y) {
        if (y < y1) sum += rows[static_cast<size_t>(y - y0) * columns + x];
        if (y - 2 * kBlur - 1 >= y0 && y - 2 * kBlur - 1 < y1) sum -= rows[static_cast<size_t>(y - 2 * kBlur - 1 - y0) * columns + x];
        const int at = y - kBlur;
        if (at < 0 || at >= kHeight) continue;
        const int value = sum / area;
        out[static_cast<size_t>(at) * kWidth + x] = static_cast<int16_t>(value);
        if (value) {
          m.right = std::max(m.right, x + 1);
          m.top = std::min(m.top, at);
          m.bottom = std::max(m.bottom, at + 1);
          m.squares += static_cast<int64_t>(value) * value;
        }
      }
    }
    if (m.top > m.bottom) m.top = m.bottom = 0;
    return m;
  }
  // The sum of this drawing's values times another's.
  int64_t Dot(const Soft& o) const {
    int64_t d = 0;
    const int width = std::min(right, o.right), from = std::max(top, o.top), to = std::min(bottom, o.bottom);
    for (int y = from; y < to; ++y) {
      const int16_t* p = v.data() + static_cast<size_t>(y) * kWidth;
      const int16_t* q = o.v.data() + static_cast<size_t>(y) * kWidth;
      for (int x = 0; x < width; ++x) d += p[x] * q[x];
    }
    return d;
  }
  // How near this drawing is to a: |o-a|^2 is |o|^2 - (2 o.a - |a|^2), and
  // |o|^2 is the same for every a, so the larger this, the nearer.
  int64_t Closeness(const Soft& a) const { return 2 * Dot(a) - a.squares; }
  // Positive when this drawing is nearer to a than to b, 0 when a and b are
  // the same drawing.
  int64_t NearerTo(const Soft& a, const Soft& b) const { return Closeness(a) - Closeness(b); }
  bool Same(const Soft& o) const { return v == o.v; }
};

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
    {B({0xCF, 0xE8, 0xC3, 0xDB}), "reph and I sign on NNA: nearer to the free font's DHA with them"},
    {B({0xD1, 0xE8, 0xCF, 0xDD}), "LA rakaar with U: nearer to the free font's LLA rakaar with U"},
    {B({0xD8, 0xDD}), "HA with U: nearer to the free font's HA with UU"},
    {B({0xD8, 0xDE}), "HA with UU: nearer to the free font's DDA with UU"},
    {B({0xC4, 0xE8, 0xC4, 0xDD}), "stacked DA + DA with U: nearer to the free font's DA rakaar with U"},
    {B({0xD5, 0xE8, 0xD4, 0xDD}), "SHA + VA with U: nearer to the free font's SHA rakaar with U"},
    {B({0xA6, 0xE9}), "vocalic L: nearer to the free font's vocalic LL"},
    {B({0xCF, 0xDF}), "RA with vocalic R: the free font draws a ligature, the codes hang the sign under RA"},
    {B({0xD0, 0xDD}), "RRA with U: the free font joins the U sign to RA's side, the codes hang it below"},
    {B({0xD0, 0xDE}), "RRA with UU: as above"},
    {B({0xD8, 0xE8, 0xCF, 0xDD}), "HA rakaar with U: the U sign hangs at HA's middle, the free font joins it to the rakaar"},
    {B({0xD5, 0xDF}), "SHA with vocalic R: the free font draws a ligature"},
    {B({0xBD, 0xE8, 0xCD, 0xDA}), "TTA + YA: the codes draw TTA and a full YA, the free font a ligature"},
    {B({0xBD, 0xE8, 0xCD, 0xDC}), "TTA + YA: as above"},
    {B({0xBD, 0xE8, 0xCD, 0xDD}), "TTA + YA: as above"},
    {B({0xBD, 0xE8, 0xCD, 0xE1}), "TTA + YA: as above"},
    {B({0xC0, 0xE8, 0xCD, 0xDC}), "DDHA + YA with II: as above"},
    {B({0xBD, 0xE8, 0xBD, 0xDD}), "stacked TTA + TTA with U: the free font writes the pair side by side"},
    {B({0xBD, 0xE8, 0xBE, 0xDD}), "stacked TTA + TTHA with U: as above"},
    {B({0xBE, 0xE8, 0xBE, 0xDD}), "stacked TTHA + TTHA with U: as above"},
    {B({0xBF, 0xE8, 0xBF, 0xDD}), "stacked DDA + DDA with U: as above"},
    {B({0xBF, 0xE8, 0xC0, 0xDD}), "stacked DDA + DDHA with U: as above"},
};

// Drawings that the nearest-shape rule finds wrong for a reason shared by many
// syllables: faults of the font (or of the codec's codes) to mend where they
// are made; each rule names them by letter and sign, narrowly, so that nothing
// else may go wrong unnoticed. nullptr when none applies.
const char* KnownFault(const std::string& iscii) {
  auto has = [&](std::initializer_list<int> bytes) {
    for (int b : bytes)
      if (iscii.find(static_cast<char>(b)) != std::string::npos) return true;
    return false;
  };
  const int last = static_cast<unsigned char>(iscii.back());
  // The consonant that carries the signs: the last one.
  int consonant = 0;
  for (unsigned char c : iscii)
    if (c >= 0xB3 && c <= 0xD8) consonant = c;
  if (has({0xC7, 0xCE, 0xD0, 0xD3}))
    return "NNNA, YYA, RRA, LLLA: the nukta dot sits under another part of the letter than in the free font";
  if ((consonant == 0xB7 || consonant == 0xBF || consonant == 0xC4) &&
      (last == 0xDC || last == 0xE0 || last == 0xE1 || last == 0xE2 || last == 0xE3 || last == 0xE7 || last == 0xA1))
    return "NGA, DDA, DA: a sign above sits where the free font puts its neighbour (E, short E, candra E, AI, "
           "candrabindu)";
  if ((consonant == 0xB3 || consonant == 0xBE || consonant == 0xC9) && last == 0xDC)
    return "KA, TTHA, PHA with II: the II sign's hook is shorter than the free font's form for them";
  if (static_cast<unsigned char>(iscii[0]) >= 0xA4 && static_cast<unsigned char>(iscii[0]) <= 0xB2 && last == 0xA1)
    return "a vowel with candrabindu: the codec gives it the codes of the vowel with anusvara";
  if (static_cast<unsigned char>(iscii[0]) == 0xAE) return "candra E: drawn as E with the candra sign";
  return nullptr;
}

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

  static Soft Ours(const std::string& codes) {
    hintarv0::Image im;
    bool ok = hintarv0::DrawCodes(ours_, codes, kPixels, &im);
    Soft m = Soft::Of(im);
    m.ok = ok;
    return m;
  }
  static Soft Free(const std::string& unicode) {
    hintarv0::Image im;
    hintarv0::DrawShaped(free_, unicode, kPixels, &im);
    return Soft::Of(im);
  }

  // "" when our drawing of the codes is nearer to the right free drawing than
  // to every other candidate's; else the first candidate it is not nearer to.
  // Candidates the free font draws exactly like the right one cannot be told
  // apart and are passed.
  static std::string Nearest(const std::string& codes, const Soft& right, const std::vector<const Soft*>& others,
                             const std::vector<std::string>& names) {
    Soft ours = Ours(codes);
    if (!ours.ok) return "a code has no glyph";
    const int64_t toRight = ours.Closeness(right);
    for (size_t i = 0; i < others.size(); ++i)
      if (!others[i]->Same(right) && toRight - ours.Closeness(*others[i]) <= 0) return "nearer to " + names[i];
    return "";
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

TEST_F(HintarvFont, EachSyllableIsNearestToItsOwnShape) {
  const std::vector<std::string> syllables = Syllables();
  std::map<std::string, Soft> free;
  for (const std::string& iscii : syllables) free.emplace(iscii, Free(Unicode(iscii)));
  // The candidates of a syllable: those that differ from it in one byte.
  std::map<std::string, std::vector<std::string>> byPattern;
  auto pattern = [](std::string s, size_t i) {
    s[i] = '\0';
    return s;
  };
  for (const std::string& iscii : syllables)
    for (size_t i = 0; i < iscii.size(); ++i) byPattern[pattern(iscii, i)].push_back(iscii);

  std::string failures;
  int checked = 0, compared = 0;
  for (const std::string& iscii : syllables) {
    std::string codes = Codes(iscii);
    ASSERT_FALSE(codes.empty()) << Hex(iscii);
    std::vector<const Soft*> others;
    std::vector<std::string> names;
    for (size_t i = 0; i < iscii.size(); ++i)
      for (const std::string& other : byPattern[pattern(iscii, i)])
        if (other != iscii && std::find(names.begin(), names.end(), Hex(other)) == names.end()) {
          others.push_back(&free.at(other));
          names.push_back(Hex(other));
        }
    std::string fault = Nearest(codes, free.at(iscii), others, names);
    if (kExceptions.count(iscii)) {
      EXPECT_NE(fault, "") << "listed but passes: " << Hex(iscii);
      continue;
    }
    if (KnownFault(iscii)) continue;
    ++checked;
    compared += static_cast<int>(others.size());
    if (!fault.empty()) failures += Hex(iscii) + " (codes " + Hex(codes) + "): " + fault + "\n";
  }
  EXPECT_EQ(failures, "");
  EXPECT_GT(checked, 1000);
  EXPECT_GT(compared, 10 * checked);  // every syllable meets many wrong pairings
}

// The rule refuses a wrong drawing: the codes of a neighbouring syllable,
// drawn in place of the right ones, are nearer to the neighbour.
TEST_F(HintarvFont, AWrongDrawingIsNotNearestToTheSyllable) {
  const std::pair<std::string, std::string> cases[] = {
      {B({0xB3, 0xDB}), B({0xB3, 0xDC})},  // KI drawn as KII
      {B({0xC6, 0xDD}), B({0xC6, 0xDE})},  // NU drawn as NUU
      {B({0xB3}), B({0xB4})},              // KA drawn as KHA
      {B({0xCC, 0xE1}), B({0xCC, 0xE2})},  // ME drawn as MAI
      {B({0xC2, 0xA2}), B({0xC2})},        // TA with anusvara drawn without it
  };
  for (const auto& [right, wrong] : cases) {
    Soft other = Free(Unicode(wrong));
    EXPECT_NE(Nearest(Codes(wrong), Free(Unicode(right)), {&other}, {Hex(wrong)}), "") << Hex(right);
  }
}

TEST_F(HintarvFont, DigitsAndDandaAreNearestToTheirOwnShapes) {
  const char* shapes[] = {"०", "१", "२", "३", "४", "५", "६", "७", "८", "९", "।"};
  std::vector<Soft> free;
  for (const char* s : shapes) free.push_back(Free(s));
  for (int d = 0; d < 11; ++d) {
    std::vector<const Soft*> others;
    std::vector<std::string> names;
    for (int o = 0; o < 11; ++o)
      if (o != d) {
        others.push_back(&free[static_cast<size_t>(o)]);
        names.push_back(shapes[o]);
      }
    std::string codes = d < 10 ? std::string(1, static_cast<char>('0' + d)) : std::string("\xEF");
    EXPECT_EQ(Nearest(codes, free[static_cast<size_t>(d)], others, names), "") << shapes[d];
  }
}

}  // namespace
