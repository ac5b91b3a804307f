// The typewriter course's display fonts draw each code of the course's
// character table as the character its key types on the suite's typewriter
// keyboard, typed through the staged keystroke engine and drawn in HINtarv0
// as a typewriter prints it: HINtarvTy in a word (a sign without the dotted
// circle it stands on alone, a half letter as its half form, a nasal mark
// where no sign before it reaches), HINtarvTyKey standing alone on its key
// panel (a half letter with its halant mark). The texts drawn in the first
// are the engine's drawings of their reading copies but for the forms a
// typewriter prints otherwise, each by name, and a nasal mark printed apart
// from the sign before it only where its pixels stand apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bytes.h"
#include "mark_ink.h"
#include "suite_engine.h"
#include "raster.h"
#include "typewriter_drawing.h"

namespace {

using testsupport::Hex;

constexpr double kThreshold = 0.60;
constexpr int kPixels = 48;

// The character table of the typewriter course: each display code with the
// KeyAscii that types it (the rows with a code; the empty captions have none).
const std::pair<int, char> kCharacterTable[] = {
    {0xF2, 'a'},  {0xAA, 'b'}, {0xE0, 'c'},  {0xF9, 'd'}, {0xEF, 'e'}, {0xE8, 'f'}, {0xF0, 'g'}, {0xA3, 'h'},
    {0xAC, 'i'},  {0xEE, 'j'}, {0xF1, 'k'},  {0xEC, 'l'}, {0xDC, 'm'}, {0xAB, 'n'}, {0xAE, 'o'}, {0xA4, 'p'},
    {0xB5, 'q'},  {0xEA, 'r'}, {0xF7, 's'},  {0xF5, 't'}, {0xF3, 'u'}, {0xE2, 'v'}, {0xF8, 'w'}, {0xE5, 'x'},
    {0xF4, 'y'},  {0xED, 'z'}, {0xE7, '`'},  {0x30, '0'}, {0x31, '1'}, {0x32, '2'}, {0x33, '3'}, {0x34, '4'},
    {0x35, '5'},  {0x36, '6'}, {0x37, '7'},  {0x38, '8'}, {0x39, '9'}, {0xE9, '\''}, {0xA2, ';'}, {0xFD, ']'},
    {0xDE, ','},  {0x2C, '.'}, {0x2E, '/'},  {0xD4, '\\'}, {0x3D, '='}, {0x2F, '-'}, {0xFE, 'B'}, {0xE1, 'C'},
    {0xC2, 'D'},  {0xB8, 'E'}, {0xB0, 'F'},  {0xBF, 'G'}, {0xF6, 'H'}, {0xE4, 'I'}, {0xB6, 'J'}, {0xBA, 'K'},
    {0xB4, 'L'},  {0xDD, 'M'}, {0xC5, 'N'},  {0xAF, 'O'}, {0xA6, 'P'}, {0xB2, 'R'}, {0xC0, 'S'}, {0xC3, 'T'},
    {0xBC, 'U'},  {0xE3, 'V'}, {0xC1, 'W'},  {0xE6, 'X'}, {0xBD, 'Y'}, {0xFB, 'Z'}, {0x2A, '~'}, {0x29, ')'},
    {0xFA, '!'},  {0x22, '@'}, {0x25, '#'},  {0xFC, '$'}, {0xA7, '%'}, {0xA8, '^'}, {0x27, '*'}, {0x28, '('},
    {0xEB, '"'},  {0xDF, '<'}, {0x3F, '>'},  {0x2D, '?'}, {0xD5, '|'}, {0x2B, '+'}, {0xFF, '_'},
};

class TypewriterFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_ = new suiteengine::Engine(VORPEL_STAGE_DIR "/suite");
    ASSERT_EQ(FT_Init_FreeType(&lib_), 0);
    ASSERT_EQ(FT_New_Face(lib_, VORPEL_STAGE_DIR "/suite/qel/Hindi/HINtarvTy.ttf", 0, &typewriter_), 0);
    ASSERT_EQ(FT_New_Face(lib_, VORPEL_STAGE_DIR "/root/windows/Fonts/ZR23.ttf", 0, &keys_), 0);
    ASSERT_EQ(FT_New_Face(lib_, VORPEL_STAGE_DIR "/suite/qel/Hindi/HINtarv0.ttf", 0, &hintarv0_), 0);
  }
  static void TearDownTestSuite() {
    if (typewriter_) FT_Done_Face(typewriter_);
    if (keys_) FT_Done_Face(keys_);
    if (hintarv0_) FT_Done_Face(hintarv0_);
    if (lib_) FT_Done_FreeType(lib_);
    delete engine_;
  }
  static std::string Type(const std::string& keys) { return engine_->Type("Typewriter", keys); }

  static hintarv0::Image Draw(FT_Face face, const std::string& codes) {
    hintarv0::Image image;
    std::string missing;
    EXPECT_TRUE(hintarv0::DrawCodes(face, codes, kPixels, &image, &missing)) << "no glyph for " << Hex(missing);
    return image;
  }
  static int Ink(const hintarv0::Image& image) {
    int ink = 0;
    for (uint8_t v : image.ink) ink += v > 128;
    return ink;
  }

  // Whether each nasal mark of a word in the typewriter code stands apart
  // where the typewriter font draws the word (the rule: mark_ink.h): "" or
  // what is wrong. The word without a mark keeps its length (a blank after
  // it), so that it is drawn on the same canvas.
  static std::string NasalsApart(const std::string& codes, int pixels) {
    auto grid = [pixels](const std::string& text) {
      hintarv0::Image image;
      EXPECT_TRUE(hintarv0::DrawCodes(typewriter_, text, pixels, &image));
      return testsupport::InkGrid{image.width, image.height, image.ink};
    };
    std::string faults;
    for (size_t at = 0; at < codes.size(); ++at) {
      const char code = codes[at];
      if (code != CodeOfKey('a') && code != CodeOfKey('!')) continue;  // the anusvara's and candrabindu's keys
      const long alone = testsupport::InkAdded(grid(std::string(" ") + code), grid("  "));
      std::string without = codes;
      without.erase(at, 1);
      const std::string fault = testsupport::MarkApart(grid(codes), grid(without + " "), alone);
      if (!fault.empty()) faults += "code " + std::to_string(at + 1) + ": " + fault + "; ";
    }
    return faults;
  }
  static char CodeOfKey(char key) {
    for (const auto& [code, k] : kCharacterTable)
      if (k == key) return static_cast<char>(code);
    return 0;
  }
  // The sizes a text is checked at: the practice box's 14 points on the
  // 96-dot screen, and the font check's own size.
  static constexpr int kTextPixels[] = {19, kPixels};

  static suiteengine::Engine* engine_;
  static FT_Library lib_;
  static FT_Face typewriter_, keys_, hintarv0_;
};

suiteengine::Engine* TypewriterFont::engine_ = nullptr;
FT_Library TypewriterFont::lib_ = nullptr;
FT_Face TypewriterFont::typewriter_ = nullptr;
FT_Face TypewriterFont::keys_ = nullptr;
FT_Face TypewriterFont::hintarv0_ = nullptr;

TEST_F(TypewriterFont, EveryCodeDrawsWhatItsKeyTypes) {
  static_assert(std::size(kCharacterTable) == 87);
  // What every key of the table types, drawn in HINtarv0.
  std::vector<std::string> codes;
  std::vector<hintarv0::Image> typed;
  std::vector<hintarv0::InkBox> typedBoxes;
  for (const auto& [code, key] : kCharacterTable) {
    codes.push_back(Type(std::string(1, key)));
    // A sign typed alone stands on the dotted circle (HINtarv0's 88); its code
    // draws the sign alone, so that it composes with its letter in a word.
    std::string drawn = typewriterdrawing::DrawingOf(*engine_, std::string(1, key)).inWord;
    if (drawn.size() > 1) std::erase(drawn, '\x88');
    typed.push_back(Draw(hintarv0_, drawn.empty() ? codes.back() : drawn));
    typedBoxes.push_back(hintarv0::InkBox::Of(typed.back()));
  }
  std::string failures;
  for (size_t i = 0; i < std::size(kCharacterTable); ++i) {
    const auto& [code, key] = kCharacterTable[i];
    const hintarv0::Image glyph = Draw(typewriter_, std::string(1, static_cast<char>(code)));
    const std::string where = Hex(std::string(1, static_cast<char>(code))) + " (key " + key + ")";
    if (Ink(glyph) == 0) {
      failures += where + ": draws nothing\n";
      continue;
    }
    // Its own key's drawing is the nearest one, and near enough; keys that type
    // the same character count as one.
    const hintarv0::InkBox glyphBox = hintarv0::InkBox::Of(glyph);
    const double own = hintarv0::Overlap(typed[i], typedBoxes[i], glyph, glyphBox);
    if (own < kThreshold) failures += where + ": overlap " + std::to_string(own) + "\n";
    for (size_t j = 0; j < typed.size(); ++j) {
      const double other = hintarv0::Overlap(typed[j], typedBoxes[j], glyph, glyphBox);
      if (other > own && codes[j] != codes[i])
        failures += where + ": nearer to key " + kCharacterTable[j].second + "\n";
    }
  }
  EXPECT_EQ(failures, "");
}

// Codes of the games' key composition draw what their key sequences compose.
TEST_F(TypewriterFont, ComposedCodesDrawWhatTheirKeysCompose) {
  const std::pair<int, const char*> composed[] = {
      {'S', "cp&"}, {0xC8, "q}"}, {0xC6, "{\""}, {0x8C, ";a"}, {0xC7, ":L"}, {'J', "pa"}, {0xB9, "[g"}};
  for (const auto& [code, keys] : composed) {
    SCOPED_TRACE(keys);
    const hintarv0::Image glyph = Draw(typewriter_, std::string(1, static_cast<char>(code)));
    ASSERT_GT(Ink(glyph), 0);
    EXPECT_GE(hintarv0::Overlap(Draw(hintarv0_, Type(keys)), glyph), kThreshold);
  }
}

// The marks the anusvara's and the candrabindu's keys print in a word are
// HINtarv0's anusvara and candrabindu moved: each code's glyph is the free
// font's glyph of the engine's mark, at another place (where it stands is
// the tutor's pixel checks' concern: typewriter_marks_test.cpp).
TEST_F(TypewriterFont, NasalMarksAreTheEnginesMarksMoved) {
  struct Part {
    FT_Int glyph = -1, x = 0, y = 0;
  };
  auto partOf = [](unsigned char code) {
    Part p;
    const FT_UInt index = FT_Get_Char_Index(hintarv0_, 0xF000 + code);
    if (!index || FT_Load_Glyph(hintarv0_, index, FT_LOAD_NO_RECURSE | FT_LOAD_NO_SCALE) != 0) return p;
    const FT_GlyphSlot slot = hintarv0_->glyph;
    FT_UInt flags = 0;
    FT_Matrix transform{};
    if (slot->format != FT_GLYPH_FORMAT_COMPOSITE || slot->num_subglyphs != 1 ||
        FT_Get_SubGlyph_Info(slot, 0, &p.glyph, &flags, &p.x, &p.y, &transform) != 0)
      p.glyph = -1;
    return p;
  };
  const std::pair<std::string, unsigned char> marks[] = {{typewriterdrawing::kNasalDot, 0xE2},
                                                         {typewriterdrawing::kCandrabindu, 0xEE}};
  for (const auto& [printed, engines] : marks) {
    SCOPED_TRACE(Hex(printed));
    ASSERT_EQ(printed.size(), 1u);
    const Part ours = partOf(static_cast<unsigned char>(printed[0])), theirs = partOf(engines);
    ASSERT_GE(theirs.glyph, 0) << "the engine's mark is no glyph of the free font's";
    EXPECT_EQ(ours.glyph, theirs.glyph);
    EXPECT_NE(std::make_pair(ours.x, ours.y), std::make_pair(theirs.x, theirs.y)) << "not moved";
  }
}

// A blank is a blank, with the width of HINtarv0's.
TEST_F(TypewriterFont, TheSpaceIsBlank) {
  hintarv0::Image blank = Draw(typewriter_, " ");
  EXPECT_EQ(Ink(blank), 0);
}

// What a code's glyph draws, as the HINtarv0 codes whose glyphs it is made of
// (the typewriter font's glyphs are HINtarv0's glyphs placed one after the
// other): a blank for the space, "" for a code without a glyph.
std::string GlyphCodes(FT_Face typewriter, FT_Face hintarv0, unsigned char code) {
  if (code == ' ') return " ";
  static std::map<std::string, char> codeOfName;
  if (codeOfName.empty())
    for (int b = 1; b < 256; ++b)
      if (FT_UInt index = FT_Get_Char_Index(hintarv0, 0xF000 + b)) {
        char name[64] = {};
        if (FT_Get_Glyph_Name(hintarv0, index, name, sizeof name) == 0) codeOfName.emplace(name, static_cast<char>(b));
      }
  const FT_UInt index = FT_Get_Char_Index(typewriter, 0xF000 + code);
  if (!index || FT_Load_Glyph(typewriter, index, FT_LOAD_NO_RECURSE | FT_LOAD_NO_SCALE) != 0) return "";
  const FT_GlyphSlot slot = typewriter->glyph;
  if (slot->format != FT_GLYPH_FORMAT_COMPOSITE) return "";
  std::string out;
  for (FT_UInt i = 0; i < slot->num_subglyphs; ++i) {
    FT_Int part = 0, arg1 = 0, arg2 = 0;
    FT_UInt flags = 0;
    FT_Matrix transform{};
    char name[64] = {};
    if (FT_Get_SubGlyph_Info(slot, i, &part, &flags, &arg1, &arg2, &transform) != 0 ||
        FT_Get_Glyph_Name(typewriter, static_cast<FT_UInt>(part), name, sizeof name) != 0)
      return "";
    const auto it = codeOfName.find(name);
    if (it == codeOfName.end()) return "";
    out += it->second;
  }
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The reading copies of a course's texts, by file, in the Unicode copy written
// beside the texts: its texts of the kind, or of every other kind.
std::map<std::string, std::string> ReadingCopies(const std::string& course, const std::string& kind, bool ofKind) {
  std::ifstream in(TUTOR_DATA "/Txt-unicode/" + course + ".txt");
  std::map<std::string, std::string> copies;
  std::string* copy = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("== ", 0) == 0) {
      const size_t end = line.find(' ', 3);
      const bool wanted = (line.find("(" + kind + ")") != std::string::npos) == ofKind;
      copy = wanted ? &copies[line.substr(3, end - 3)] : nullptr;
    } else if (copy) {
      *copy += line + "\n";
    }
  }
  return copies;
}

// A staged text's bytes, its lines joined by blanks.
std::string StagedText(const std::string& file) {
  std::ifstream in(VORPEL_STAGE_DIR "/vorpel/Txt/" + file, std::ios::binary);
  std::string codes;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    codes += line + " ";
  }
  return in.eof() ? codes : std::string();
}

std::string WithoutPlaceholders(std::string drawn) {
  if (drawn.size() > 1) std::erase(drawn, '\x88');
  return drawn;
}

// Where a typewriter prints a word otherwise than the engine draws it: the
// forms the engine joins from several keys, which the typewriter prints key
// by key, each as it prints in a word. By name:
enum Form {
  kHalantKey,      // the halant key's visible halant between two letters (द्‌य for द्य)
  kHalfForm,       // a half letter's half form beside the letter after it (त्‍त for त्त, प्‍र for प्र)
  kRakarMark,      // the rakar key's mark under the letter before it, for the engine's rakar form (प्र, द्र)
  kRephMark,       // the reph key's mark, for the engine's vowel sign drawn with the reph (सर्दी)
  kISignLength,    // the I sign key's one length, for the engine's long I sign over a cluster
  kSignAfterWidth,  // a sign printed where its key prints, past the whole width of a letter without a stem
                    // (के: the engine hangs it before the width that follows the letter's mark point)
  kNasalApart,     // the nasal (dot or candrabindu) printed where its key prints it, for the engine's mark on
                   // the letter or its one glyph of the sign and the nasal (में): only where it stands apart
  kForms
};
const char* const kFormNames[kForms] = {"the halant key",      "a half form", "the rakar mark",
                                        "the reph mark",       "the I sign's length",
                                        "a sign past a letter's width", "the nasal where its key prints it"};

struct Replacement {
  std::string engine, typewriter;
  Form form;
  size_t keys;  // of the run it comes from
};

// A word drawn by the engine (want) is the word drawn by the typewriter
// (drawn) where each difference is one of the replacements; the forms used,
// or false.
bool Explained(const std::string& want, const std::string& drawn, const std::vector<Replacement>& replacements,
               std::set<Form>* forms) {
  std::map<std::pair<size_t, size_t>, bool> tried;
  std::vector<Form> path;
  std::function<bool(size_t, size_t)> from = [&](size_t i, size_t j) {
    if (i == want.size() && j == drawn.size()) return true;
    if (auto t = tried.find({i, j}); t != tried.end()) return t->second;
    bool ok = i < want.size() && j < drawn.size() && want[i] == drawn[j] && from(i + 1, j + 1);
    for (size_t r = 0; !ok && r < replacements.size(); ++r) {
      const Replacement& x = replacements[r];
      if (want.compare(i, x.engine.size(), x.engine) == 0 && drawn.compare(j, x.typewriter.size(), x.typewriter) == 0 &&
          from(i + x.engine.size(), j + x.typewriter.size())) {
        path.push_back(x.form);
        ok = true;
      }
    }
    return tried[{i, j}] = ok;
  };
  const bool ok = from(0, 0);
  forms->insert(path.begin(), path.end());
  return ok;
}

// What each key of the character table prints in a word, by this test's
// reading of a typewriter, from what the engine draws: a half letter's key
// the half form the engine draws for its letter before another letter; the
// rakar key the mark the engine puts under a letter it makes no form of its
// own with (ट्र); the reph key the reph the engine puts over इ for ई; the
// anusvara and candrabindu keys their marks where the typewriter prints them
// (the mark the engine draws, moved: NasalMarksAreTheEnginesMarksMoved);
// every other key what the engine draws for it alone, a sign without the
// dotted circle.
class Printed {
 public:
  explicit Printed(suiteengine::Engine& engine) : engine_(engine) {
    const std::string tta = Type("V"), rakarOnTta = Type("Vz"), i = Type("b"), ii = Type("bZ");
    EXPECT_EQ(rakarOnTta.size(), tta.size() + 1);
    EXPECT_EQ(ii.compare(0, i.size(), i), 0);
    for (const auto& [code, key] : kCharacterTable) {
      const std::string typed = Type(std::string(1, key)), iscii = engine.DisplayToIscii(typed);
      std::string printed = WithoutPlaceholders(typed);
      if (iscii == "\xE8\xCF") {
        for (size_t at = 0; at < rakarOnTta.size(); ++at)
          if (rakarOnTta.compare(0, at, tta, 0, at) == 0 && rakarOnTta.compare(at + 1, std::string::npos, tta, at) == 0)
            printed = rakarOnTta.substr(at, 1);
      } else if (key == 'Z') {
        printed = ii.substr(i.size());
      } else if (iscii == "\xA2" || iscii == "\xA1") {
        printed = iscii == "\xA2" ? typewriterdrawing::kNasalDot : typewriterdrawing::kCandrabindu;
      } else if (iscii.size() > 1 && iscii.back() == '\xE8') {
        const std::string ma = Type("e"), joined = Type(std::string(1, key) + "e");
        EXPECT_EQ(joined.compare(joined.size() - ma.size(), ma.size(), ma), 0) << key;
        printed = joined.substr(0, joined.size() - ma.size());
      }
      of_[key] = printed;
      keyOfCode_[static_cast<char>(code)] = key;
    }
  }
  std::string Type(const std::string& keys) const { return engine_.Type("Typewriter", keys); }
  char KeyOf(char code) const {
    const auto k = keyOfCode_.find(code);
    return k == keyOfCode_.end() ? 0 : k->second;
  }
  std::string Of(const std::string& keys) const {
    std::string out;
    for (char k : keys) out += of_.at(k);
    return out;
  }
  // A key of a sign drawn after its letter (on the dotted circle before it
  // when typed alone), but the rakar's, which makes a form with its letter.
  bool IsSign(char key) const {
    const std::string typed = Type(std::string(1, key));
    return !typed.empty() && typed[0] == '\x88' && engine_.DisplayToIscii(typed) != "\xE8\xCF";
  }
  bool IsHalfLetter(char key) const {
    const std::string iscii = engine_.DisplayToIscii(Type(std::string(1, key)));
    return iscii.size() > 1 && iscii.back() == '\xE8' && key != 'Z';
  }
  bool IsLetter(char key) const {
    const std::string iscii = engine_.DisplayToIscii(Type(std::string(1, key)));
    return iscii.size() == 1 && static_cast<unsigned char>(iscii[0]) >= 0xB3 && static_cast<unsigned char>(iscii[0]) <= 0xD8;
  }

  // The replacements the runs of a word's keys allow: the engine's drawing of
  // a run of the named kind, and what the typewriter prints for its keys,
  // without what the two share at either end.
  std::vector<Replacement> Of(const std::string& keys, size_t at) const {
    std::vector<Replacement> out;
    auto run = [&](size_t from, size_t to, Form form) {
      if (to > keys.size()) return;
      const std::string part = keys.substr(from, to - from);
      std::string e = Type(part), t = Of(part);
      if (e.empty() || e == t) return;
      size_t head = 0, tail = 0;
      while (head + 1 < e.size() && head + 1 < t.size() && e[head] == t[head]) ++head;
      while (tail + 1 < e.size() - head && tail + 1 < t.size() - head && e[e.size() - 1 - tail] == t[t.size() - 1 - tail])
        ++tail;
      out.push_back({e.substr(head, e.size() - head - tail), t.substr(head, t.size() - head - tail), form, to - from});
    };
    // Each run also with the signs typed after it, which the engine may
    // join to its form.
    auto runs = [&](size_t from, size_t to, Form form) {
      for (size_t end = to; end <= keys.size(); ++end) {
        run(from, end, form);
        if (end == keys.size() || !IsSign(keys[end])) break;
      }
    };
    const char key = keys[at];
    if (key == '`')
      for (size_t back = 1; back <= 2 && back <= at; ++back)
        for (size_t ahead = 2; ahead <= 3; ++ahead) runs(at - back, at + ahead, kHalantKey);
    if (IsHalfLetter(key)) {
      size_t end = at + 1;
      while (end < keys.size() && IsHalfLetter(keys[end])) ++end;
      runs(at, end + 1, kHalfForm);
    }
    for (size_t back = 1; back <= 3 && back <= at; ++back) {
      if (key == 'z') runs(at - back, at + 1, kRakarMark);
      if (key == 'Z') runs(at - back, at + 1, kRephMark);
    }
    if (key == 'f')
      for (size_t ahead = 2; ahead <= 4; ++ahead) runs(at, at + ahead, kISignLength);
    // The signs on a letter (one key or two), told by what differs: the same
    // glyphs in another order, or other glyphs.
    if (IsSign(key) && at > 0 && !IsSign(keys[at - 1]))
      for (size_t back = 1; back <= 2 && back <= at; ++back) {
        const size_t first = out.size();
        runs(at - back, at + 1, kSignAfterWidth);
        for (size_t r = first; r < out.size(); ++r) {
          std::string e = out[r].engine, t = out[r].typewriter;
          std::sort(e.begin(), e.end());
          std::sort(t.begin(), t.end());
          if (e != t) out[r].form = kNasalApart;
        }
      }
    return out;
  }

 private:
  suiteengine::Engine& engine_;
  std::map<char, std::string> of_;
  std::map<char, char> keyOfCode_;
};

// Every code of the character table in both fonts: in a word as the test's
// reading of a typewriter prints its key (Printed), standing alone as the
// engine draws the key typed alone, so that a half letter keeps its halant
// mark (घ्, not the half form that reads as the digit ६), but the reph key,
// which draws the reph; a sign without the dotted circle in both.
TEST_F(TypewriterFont, EveryKeyIsDrawnAsItPrintsInAWordAndReadsAlone) {
  const Printed printed(*engine_);
  for (const auto& [code, key] : kCharacterTable) {
    SCOPED_TRACE(std::string("key ") + key);
    const std::string keys(1, key);
    EXPECT_EQ(Hex(GlyphCodes(typewriter_, hintarv0_, static_cast<unsigned char>(code))), Hex(printed.Of(keys)));
    const std::string alone = key == 'Z' ? printed.Of(keys) : WithoutPlaceholders(Type(keys));
    EXPECT_EQ(Hex(GlyphCodes(keys_, hintarv0_, static_cast<unsigned char>(code))), Hex(alone));
  }
}

// Every text of the typewriter course, drawn as its box draws it, against the
// engine's own HINtarv0 drawing of its reading copy, word by word: a key
// practice text (typewriter code) by the glyphs of the typewriter font, its
// keys printed one by one; a text of the typing screen (HINtarv0 code, typed
// through the engine) as it stands. A word drawn otherwise than the engine
// draws it differs only by the forms a typewriter prints differently, each by
// name, and the engine types the key practice word's keys as its reading
// copy. So do the Inscript key practice texts, with no forms allowed.
TEST_F(TypewriterFont, EveryTextIsDrawnAsTheEngineDrawsItsReadingCopy) {
  const Printed printed(*engine_);
  const struct {
    const char* course;
    bool practice;  // the key practice texts, or the others
    bool typewriterCode;
  } texts[] = {{"Typewriter", true, true},
               {"Typewriter", false, false},
               {"TypewriterSpecial", false, false},
               {"Inscript", true, false}};
  for (const auto& course : texts) {
    const char* kind = course.practice ? "key practice" : "typing screen";
    SCOPED_TRACE(std::string(course.course) + " " + kind);
    const auto copies = ReadingCopies(course.course, "practice", course.practice);
    ASSERT_FALSE(copies.empty());
    int words = 0, differing = 0;
    std::map<Form, int> byForm;
    std::string differingWords;
    for (const auto& [file, copy] : copies) {
      SCOPED_TRACE(file);
      const std::string codes = StagedText(file);
      ASSERT_FALSE(codes.empty()) << "not staged";
      const std::vector<std::string> staged = Words(codes), want = Words(copy);
      ASSERT_EQ(staged.size(), want.size());
      for (size_t w = 0; w < want.size(); ++w) {
        const std::string engineDrawn = engine_->ToDisplay(engine_->ToIscii(want[w]));
        std::string drawn = course.typewriterCode ? "" : staged[w], keys;
        std::vector<Replacement> replacements;
        if (course.typewriterCode) {
          for (unsigned char c : staged[w]) {
            const std::string glyph = GlyphCodes(typewriter_, hintarv0_, c);
            ASSERT_FALSE(glyph.empty()) << "code " << Hex(std::string(1, static_cast<char>(c))) << " has no glyph";
            drawn += glyph;
            keys += printed.KeyOf(static_cast<char>(c));
          }
          EXPECT_EQ(Hex(printed.Type(keys)), Hex(engineDrawn)) << "the keys of word " << w + 1 << " (" << want[w] << ")";
          for (size_t at = 0; at < keys.size(); ++at)
            for (Replacement& r : printed.Of(keys, at)) replacements.push_back(std::move(r));
          // A difference is named by the shortest run that shows it.
          std::stable_sort(replacements.begin(), replacements.end(),
                           [](const Replacement& a, const Replacement& b) { return a.keys < b.keys; });
        }
        ++words;
        if (drawn == engineDrawn) continue;
        ++differing;
        std::set<Form> forms;
        EXPECT_TRUE(Explained(engineDrawn, drawn, replacements, &forms))
            << "word " << w + 1 << " (" << want[w] << ") drawn " << Hex(drawn) << ", the engine draws " << Hex(engineDrawn);
        // A nasal printed apart from the sign before it reads only where its
        // ink stands apart from the sign's.
        if (forms.count(kNasalApart)) {
          for (int pixels : kTextPixels)
            EXPECT_EQ(NasalsApart(staged[w], pixels), "") << "word " << w + 1 << " (" << want[w] << ") at " << pixels
                                                         << " pixels an em";
        }
        std::string named;
        for (Form f : forms) {
          ++byForm[f];
          named += std::string(named.empty() ? "" : ", ") + kFormNames[f];
        }
        differingWords += "  " + file + " " + want[w] + ": " + named + "\n";
      }
    }
    if (!course.typewriterCode) {
      EXPECT_EQ(differing, 0) << differingWords;
    }
    std::printf("%s %s texts: %d of %d words drawn otherwise than the engine draws them\n%s", course.course, kind,
                differing, words, differingWords.c_str());
    for (const auto& [form, count] : byForm) std::printf("  %s: %d words\n", kFormNames[form], count);
  }
}

}  // namespace
