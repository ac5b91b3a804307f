// The shipped Hindi files of the typing assistant, as staged: every key
// sequence of the key table and of the word list types, on the shipped
// phonetic keyboard, the letter the file says; the layout file parses into the
// map's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "bytes.h"
#include "key_table.h"
#include "common/ini_file.h"
#include "engine/ids.h"
#include "kandrel/language_defaults.h"
#include "layout_file.h"
#include "platform/profile.h"
#include "suite_engine.h"
#include "temp_root.h"

namespace {

const std::string kSuite = std::string(VORPEL_STAGE_DIR) + "/suite";
const std::string kHindi = kSuite + "/qel/Hindi";

class ShippedHindi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine_ = new suiteengine::Engine(kSuite); }
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(engine_->Ready()); }
  static suiteengine::Engine* engine_;
};

suiteengine::Engine* ShippedHindi::engine_ = nullptr;

TEST_F(ShippedHindi, EveryKeySequenceOfTheKeyTableTypesItsLetter) {
  CPhoneticKeyTable table;
  table.Load("HIN", "p", kHindi.c_str());
  EXPECT_TRUE(table.ReadTemporaryCopy()) << "the shipped table is enciphered";
  int entries = 0;
  for (int s = 0; s < CPhoneticKeyTable::kSectionCount; ++s) {
    const auto section = static_cast<CPhoneticKeyTable::Section>(s);
    // A matra is typed after a consonant: k (ISCII 0xB3).
    const std::string before = section == CPhoneticKeyTable::kMatras ? "k" : "";
    const std::string written = section == CPhoneticKeyTable::kMatras ? "\xB3" : "";
    for (const auto& [letter, keys] : table.List(section)) {
      SCOPED_TRACE(before + keys);
      const std::string iscii = engine_->Phonetic(before + keys);
      EXPECT_EQ(testsupport::Hex(iscii), testsupport::Hex(written + letter)) << "through the phonetic library";
      EXPECT_EQ(testsupport::Hex(engine_->Type("Phonetic", before + keys)),
                testsupport::Hex(engine_->ToDisplay(written + letter)))
          << "typed key by key through the keystroke engine";
      ++entries;
    }
  }
  EXPECT_GT(entries, 0);
}

// The Hindi letters of every letter class: all of the classes' letters but
// those of ISCII that Hindi does not write.
TEST_F(ShippedHindi, TheKeyTableHasKeysForEveryHindiLetterOfTheClasses) {
  const std::set<unsigned char> notHindi = {0xAB, 0xAF, 0xC7, 0xCE, 0xD0, 0xD2, 0xD3, 0xE0, 0xE4};
  CPhoneticKeyTable table;
  table.Load("HIN", "p", kHindi.c_str());
  for (int kind = 100; kind <= 143; ++kind)
    for (char letter : CPhoneticKeyTable::ExpandClass(kind)) {
      CSmartString keys;
      const bool hindi = !notHindi.count(static_cast<unsigned char>(letter));
      EXPECT_EQ(table.LookUpKeys(std::string(1, letter).c_str(), keys), hindi ? 1 : 0)
          << testsupport::Hex(std::string(1, letter));
      if (hindi) {
        EXPECT_FALSE(keys.IsEmpty());
      }
    }
}

TEST_F(ShippedHindi, EveryWordListEntryIsWhatItsKeysType) {
  const std::string text = testsupport::ReadText(kHindi + "/HINWLt.txt");
  ASSERT_FALSE(text.empty());
  std::string previous;
  size_t start = 0, lines = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    std::stringstream line(text.substr(start, end - start));
    std::string iscii, keys, display, rest;
    std::getline(line, iscii, '\t');
    std::getline(line, keys, '\t');
    std::getline(line, display, '\t');
    SCOPED_TRACE(keys);
    EXPECT_FALSE(std::getline(line, rest)) << "three fields";
    EXPECT_FALSE(iscii.empty() || keys.empty() || display.empty());
    EXPECT_LT(previous, iscii) << "ascending byte order, each key once";
    EXPECT_EQ(testsupport::Hex(engine_->Phonetic(keys)), testsupport::Hex(iscii));
    EXPECT_EQ(testsupport::Hex(engine_->ToDisplay(iscii)), testsupport::Hex(display));
    previous = iscii;
    start = end + 2;
    ++lines;
  }
  // Every consonant with every matra is there: क to ह with कि to हि among them.
  EXPECT_NE(text.find("\xB3\xDB\t"), std::string::npos);
  EXPECT_NE(text.find("\xD8\xDB\t"), std::string::npos);
  EXPECT_GT(lines, 33u * 12u);
}

TEST_F(ShippedHindi, TheLayoutFileParses) {
  CLayoutModel model;
  ASSERT_EQ(model.LoadFile((kHindi + "/HINpstch.cfg").c_str()), 1);
  EXPECT_EQ(model.rows.size(), 6u);
  for (const CLayoutRow& row : model.rows) EXPECT_FALSE(row.groups.empty());
}

// A host presents Hindi from the shipped lsm.ini, read as hosts read it: every
// key of the language section is there, the files it names are installed, and
// what it says agrees with the rest of the shipped data.
TEST(ShippedLanguageDefaults, HindiInitialisesFromTheStagedLsmIni) {
  CINIFile lsm;
  ASSERT_TRUE(lsm.OpenFile(kHindi.c_str(), "lsm.ini"));
  const std::string lsmFile(lsm.GetFileName());
  CLanguageDefaults d;
  CSmartString noFontList;
  ASSERT_EQ(d.Init(kHindi.c_str(), "Hindi", lsm, noFontList), 1);
  lsm.Close();

  CSmartString text;
  d.GetLangname(text);
  EXPECT_STREQ(text, "Hindi");
  EXPECT_EQ(d.GetLangID(), kLangHindi);
  // The keyboard id is the default keyboard's place in the language's list.
  short keyboard = -1;
  d.GetKeyboard(keyboard);
  char line[256] = {};
  std::string key = "K";  // appended, not "K" + ...: g++ 12 warns of that concatenation (a false report)
  key += std::to_string(keyboard);
  GetPrivateProfileStringA("KEYBOARDS", key.c_str(), "", line, sizeof line, lsmFile.c_str());
  std::stringstream fields(line);
  std::string category, name;
  std::getline(fields, category, ',');
  std::getline(fields, name, ',');
  EXPECT_EQ(name, d.GetDefaultKeyboard()) << "keyboard " << keyboard;
  EXPECT_STREQ(d.GetSCName(), "Devanagari");
  EXPECT_EQ(d.LangSupportsDigits(), 1) << "Devanagari has digits of its own (ISCII 0xF1 to 0xFA)";
  // Sizes are sizes, and the language button shows ISCII letters.
  for (void (CLanguageDefaults::*get)(short&) const :
       {&CLanguageDefaults::GetEditfontsize, &CLanguageDefaults::GetDisplayfontsize,
        &CLanguageDefaults::GetKbdhelpilfontsize, &CLanguageDefaults::GetKbdhelpheight,
        &CLanguageDefaults::GetKbdhelpwidth}) {
    short size = 0;
    (d.*get)(size);
    EXPECT_GT(size, 0);
  }
  d.GetButtoncharoflang(text);
  ASSERT_FALSE(text.IsEmpty());
  for (const char* c = text; *c; ++c) EXPECT_GE(static_cast<unsigned char>(*c), 0xA1);
  // The phonetic help picture is installed: a bitmap of the keyboard help's
  // size.
  d.GetPhonetichelpbmp(text);
  std::ifstream picture(kHindi + "/" + std::string(text), std::ios::binary);
  char header[26] = {};
  ASSERT_TRUE(picture.read(header, sizeof header)) << text;
  EXPECT_EQ(std::string(header, 2), "BM");
  int32_t size[2] = {};
  std::memcpy(size, header + 18, sizeof size);
  short width = 0, height = 0;
  d.GetKbdhelpwidth(width);
  d.GetKbdhelpheight(height);
  EXPECT_EQ(size[0], width);
  EXPECT_EQ(size[1], height);
  // The typing examples are the staged file, one letter a line beginning
  // with the letter.
  CSmartString examples;
  d.GetTypingExamples(examples);
  ASSERT_FALSE(examples.IsEmpty());
  EXPECT_GE(static_cast<unsigned char>(examples[0]), 0xA1);
}

}  // namespace
