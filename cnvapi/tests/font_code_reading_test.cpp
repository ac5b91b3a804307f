// Reading font code back as the halants its shapes draw, with the staged
// engine's drawing counted: the units drawn grow with the text alone, however
// long its stretches between blanks and however many halants they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "font_code_reading.h"
#include "hindi_dictionary.h"
#include "platform/module.h"

namespace {

const std::string kSuite = std::string(VORPEL_STAGE_DIR) + "/suite/";

// The staged engine's Hindi drawing, each unit drawn counted: a syllable
// drawn alone, or a byte of a text drawn whole.
class CountedDrawing : public qex::SyllableDrawing {
 public:
  CountedDrawing(CAppLSM* m, int script, const char* face) : m_(m), script_(script), face_(face) {}
  size_t Front(const char* text, bool wordStart, std::string* codes) override {
    ++units;
    char out[kAppLSMSyllableOutputSize] = {};
    int consumed = 0, length = 0, flag = 0;
    m_->SC2FCSyllable(script_, text, out, &consumed, &length, &flag, face_, wordStart ? 1 : 0);
    codes->assign(out, strnlen(out, sizeof out));
    return consumed > 0 ? static_cast<size_t>(consumed) : 1;
  }
  std::string Whole(std::string_view text) override {
    units += text.size();
    return Draw(text);
  }
  std::string Draw(std::string_view text) {
    if (text.empty()) return std::string();
    std::string codes(kAppLSMFontCodePerByte * text.size() + 1, '\0');
    m_->SC2FC(script_, std::string(text).c_str(), static_cast<int>(text.size()), codes.data(), face_);
    codes.resize(strnlen(codes.data(), codes.size()));
    return codes;
  }
  size_t units = 0;

 private:
  CAppLSM* m_;
  int script_;
  const char* face_;
};

class FontCodeReading : public ::testing::Test {
 protected:
  void SetUp() override {
    vok_ = LoadLibraryA((kSuite + "vok.dll").c_str());
    ASSERT_NE(vok_, nullptr);
    auto get = platform::GetProc<GetAppLSMProc>(vok_, "GetAppLSM");
    free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
    ASSERT_TRUE(get && free_);
    m_ = get(kLangHindi);
    ASSERT_NE(m_, nullptr);
    script_ = m_->GetLanguageScript(kLangHindi);
  }
  void TearDown() override {
    if (m_) free_(m_);
    if (vok_) FreeLibrary(vok_);
  }

  std::string Iscii(const std::string& utf8) {
    std::vector<unsigned short> units(utf8.size() + 1);
    int count = 0, consumed = 0;
    m_->UTF82UC(utf8.data(), 0, static_cast<int>(utf8.size()) - 1, units.data(), static_cast<int>(units.size()),
                &count, &consumed);
    std::string iscii(4 * static_cast<size_t>(count) + 1, '\0');
    int length = 0;
    m_->UC2SC(units.data(), 0, count - 1, iscii.data(), static_cast<int>(iscii.size()), &length, 0, kLangBengali,
              kLangHindi);
    iscii.resize(static_cast<size_t>(length));
    return iscii;
  }
  std::string Read(const std::string& codes) {
    std::string read(4 * codes.size() + 1, '\0');
    m_->FC2SC(script_, codes.c_str(), static_cast<int>(codes.size()), read.data(), static_cast<int>(read.size()),
              m_->GetDefaultFont(script_));
    read.resize(strnlen(read.data(), read.size()));
    return read;
  }
  // The units drawn per byte of the codes read back; *drawsAsGiven: whether
  // what was read draws as the codes.
  double UnitsPerByte(const std::string& codes, bool* drawsAsGiven) {
    CountedDrawing drawing(m_, script_, m_->GetDefaultFont(script_));
    const std::string reading = Read(codes);
    std::string redrawn;
    const std::string read = qex::ReadHalantsAsDrawn(drawing, codes, reading, drawing.Whole(reading), &redrawn);
    const double units = static_cast<double>(drawing.units);
    *drawsAsGiven = drawing.Draw(read) == codes;
    EXPECT_EQ(redrawn, drawing.Draw(read));
    return units / static_cast<double>(codes.size());
  }
  CountedDrawing Drawing() { return CountedDrawing(m_, script_, m_->GetDefaultFont(script_)); }

  HMODULE vok_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  CAppLSM* m_ = nullptr;
  int script_ = 0;
};

std::string Joined(const std::vector<std::string>& words, size_t n, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < n && i < words.size(); ++i) out += (i ? separator : "") + words[i];
  return out;
}

// The rule: the units drawn per byte of a large text are no more than a
// quarter over those of a small one of the same kind (a reading whose work
// grew faster than the text would draw the large text's syllables again and
// again), and what a text of words written by the drawing reads back as
// draws as it was given.
TEST_F(FontCodeReading, WorkGrowsWithTheTextAlone) {
  const std::vector<std::string> dictionary = testsupport::HindiDictionaryWords();
  if (dictionary.empty()) GTEST_SKIP() << testsupport::kNoHindiDictionary;
  std::vector<std::string> led = dictionary;
  led.insert(led.begin(), "क्\u200Cष");  // an explicit halant the first word's reading has to find
  const std::vector<std::string> reph(1600, "र्क्\u200Cष");
  std::mt19937 random(115);
  std::string noise;
  while (noise.size() < 16384) noise += static_cast<char>(0x21 + random() % (0x100 - 0x21));
  CountedDrawing drawing = Drawing();
  struct Kind {
    const char* what;
    std::string small, large;
    bool words;
  };
  const Kind kinds[] = {
      {"dictionary, a word a line", drawing.Draw(Iscii(Joined(led, 1000, "\n"))),
       drawing.Draw(Iscii(Joined(led, 16000, "\n"))), true},
      {"dictionary, joined by commas", drawing.Draw(Iscii(Joined(led, 1000, ","))),
       drawing.Draw(Iscii(Joined(led, 16000, ","))), true},
      {"a reph before an explicit halant, a line each", drawing.Draw(Iscii(Joined(reph, 100, "\n"))),
       drawing.Draw(Iscii(Joined(reph, 1600, "\n"))), true},
      {"a reph before an explicit halant, joined by commas", drawing.Draw(Iscii(Joined(reph, 100, ","))),
       drawing.Draw(Iscii(Joined(reph, 1600, ","))), true},
      {"random codes with no blank", noise.substr(0, 1024), noise, false},
  };
  for (const Kind& kind : kinds) {
    bool smallDraws = false, largeDraws = false;
    const double small = UnitsPerByte(kind.small, &smallDraws);
    const double large = UnitsPerByte(kind.large, &largeDraws);
    std::printf("%s: %zu and %zu bytes, %.2f and %.2f units drawn a byte\n", kind.what, kind.small.size(),
                kind.large.size(), small, large);
    EXPECT_LE(large, 1.25 * small) << kind.what;
    if (kind.words) {
      EXPECT_TRUE(smallDraws) << kind.what;
      EXPECT_TRUE(largeDraws) << kind.what;
    }
  }
}

}  // namespace
