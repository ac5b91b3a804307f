// The typewriter course's display font HINtarvTy draws each code of the
// course's character table as the character its key types on the suite's
// typewriter keyboard: the key typed through the staged keystroke engine and
// drawn in HINtarv0 (a sign without the dotted circle it stands on alone, a
// half letter without its stem, as a typewriter prints it) is the nearest
// drawing to the code's glyph.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bytes.h"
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
    ASSERT_EQ(FT_New_Face(lib_, VORPEL_STAGE_DIR "/suite/qel/Hindi/HINtarv0.ttf", 0, &hintarv0_), 0);
  }
  static void TearDownTestSuite() {
    if (typewriter_) FT_Done_Face(typewriter_);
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

  static suiteengine::Engine* engine_;
  static FT_Library lib_;
  static FT_Face typewriter_, hintarv0_;
};

suiteengine::Engine* TypewriterFont::engine_ = nullptr;
FT_Library TypewriterFont::lib_ = nullptr;
FT_Face TypewriterFont::typewriter_ = nullptr;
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
    std::string drawn = typewriterdrawing::Drawing(codes.back());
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

// The reading copies of a Hindi course's key-practice texts, by file: the
// texts of kind "practice" in the Unicode copy written beside the texts.
std::map<std::string, std::string> PracticeReadingCopies(const std::string& course) {
  std::ifstream in(TUTOR_DATA "/Txt-unicode/" + course + ".txt");
  std::map<std::string, std::string> copies;
  std::string* copy = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("== ", 0) == 0) {
      const size_t end = line.find(' ', 3);
      copy = line.find("(practice)") != std::string::npos ? &copies[line.substr(3, end - 3)] : nullptr;
    } else if (copy) {
      *copy += line + "\n";
    }
  }
  return copies;
}

// Every key-practice (sequence) text of the two Hindi courses, drawn as its
// box draws it (the file's lines joined; each typewriter code drawn by its
// glyph of the typewriter font, the Inscript texts' HINtarv0 codes as they
// stand) and read back through the suite's engine, gives the words of its
// reading copy, word for word: a typewriter half letter's key and the stem
// key after it read as the one letter the typewriter prints (कारण, not
// कारण्ा), the reph key as the reph over its letter (बोर्ड, not बोडर्).
TEST_F(TypewriterFont, EveryPracticeTextReadsAsItsReadingCopy) {
  const struct {
    const char* course;
    size_t texts;
    bool typewriterCode;
  } courses[] = {{"Typewriter", 17, true}, {"Inscript", 22, false}};
  for (const auto& course : courses) {
    SCOPED_TRACE(course.course);
    const auto copies = PracticeReadingCopies(course.course);
    ASSERT_EQ(copies.size(), course.texts);
    int differing = 0, words = 0;
    for (const auto& [file, copy] : copies) {
      SCOPED_TRACE(file);
      std::ifstream in(VORPEL_STAGE_DIR "/vorpel/Txt/" + file, std::ios::binary);
      ASSERT_TRUE(in) << "not staged";
      std::string codes;
      for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        codes += line;
      }
      std::string drawn = course.typewriterCode ? "" : codes;
      if (course.typewriterCode)
        for (unsigned char c : codes) {
          const std::string glyph = GlyphCodes(typewriter_, hintarv0_, c);
          ASSERT_FALSE(glyph.empty()) << "code " << Hex(std::string(1, static_cast<char>(c))) << " has no glyph";
          drawn += glyph;
        }
      const std::vector<std::string> read = Words(engine_->ToUtf8(engine_->DisplayToIscii(drawn)));
      const std::vector<std::string> want = Words(copy);
      ASSERT_EQ(read.size(), want.size());
      for (size_t w = 0; w < want.size(); ++w) {
        EXPECT_EQ(read[w], want[w]) << "word " << w + 1;
        differing += read[w] != want[w];
      }
      words += static_cast<int>(want.size());
    }
    EXPECT_EQ(differing, 0) << "of " << words << " words";
    std::printf("%s: %d of %d words of %zu practice texts differ\n", course.course, differing, words, copies.size());
  }
}

}  // namespace
