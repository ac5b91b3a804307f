// vok in the staged suite, with tarvo and Ostel as "vok.ini" names them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ids.h"
#include "vok_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kSuite = std::string(VORPEL_STAGE_DIR) + "/suite/";

class VokSuite : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    for (const char* file : {"vok.so", "vok.ini", "tarvo.so", "qel/brenvol.so", "qel/Hindi/lsm.ini"})
      ASSERT_TRUE(fs::exists(kSuite + file)) << file;
    if (!fs::exists(kSuite + "ostel.so")) GTEST_SKIP() << "ostel.so is not staged";
    ASSERT_TRUE(api_.Load(kSuite + "vok.dll"));
  }
  void TearDown() override {
    if (manager_) api_.FreeAppLSM(manager_);
    api_.Unload();
    TempRoot::TearDown();
  }
  CAppLSM* Hindi() {
    manager_ = api_.GetAppLSMLog(&log_, kLangHindi);
    return manager_;
  }

  voktest::VokApi api_;
  CAppLSM* manager_ = nullptr;
  testsupport::RecordingLog log_;
};

TEST_F(VokSuite, LanguageLookupsNeedNoManager) {
  std::pair<const char*, int> ids[] = {{"Hindi", 1},  {"hindi", 1},     {"HINDI", 1},   {"Hindi ", -1},
                                       {"", -1},      {"English", 0},   {"Arabic", 13}, {"Urdu", -1},
                                       {nullptr, -1}};
  for (auto [name, id] : ids) EXPECT_EQ(api_.GetLanguageID(name), id) << (name ? name : "null");
  EXPECT_STREQ(api_.GetLanguageName(13), "Arabic");
  EXPECT_STREQ(api_.GetLanguageName(0), "English");
  for (int id : {14, -1, kAllLanguages}) EXPECT_EQ(api_.GetLanguageName(id), nullptr) << id;
}

TEST_F(VokSuite, StartsWithTarvoAndOstel) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  for (int l : {kLangHindi, kLangEnglish}) EXPECT_EQ(m->IsLanguageLoaded(l), 1) << l;
  for (int s : {kScriptDevanagari, kScriptEnglish}) EXPECT_EQ(m->IsScriptLoaded(s), 1) << s;
  // Two vendors: tarvo (V0) first, Ostel (V3) last.
  EXPECT_TRUE(log_.Has("CIAppLSM::CreateScript::vendor 0 created script 2"));
  EXPECT_TRUE(log_.Has("CIAppLSM::CreateScript::vendor 1 created script 0"));
  EXPECT_FALSE(log_.Has("asking vendor 2"));
  EXPECT_EQ(m->GetLanguageID("Hindi"), 1);
  EXPECT_STREQ(m->GetLanguageName(kAllLanguages), "");
  EXPECT_STREQ(m->GetLanguageName(kLangHindi), "Hindi");
  EXPECT_STREQ(m->GetDefaultFont(kScriptDevanagari), "HINtarv0");
  const char* english = m->GetDefaultFont(kScriptEnglish);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(m->IsFontOfScript(kScriptEnglish, english), 1);
  EXPECT_EQ(m->GetScriptOfFont("HINtarv0"), kScriptDevanagari);
  EXPECT_EQ(m->IsFontOfScript(kScriptEnglish, "HINtarv0"), 0);  // tarvo leaves the flag at 0
}

TEST_F(VokSuite, HindiIsciiToDisplayCodes) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  char dst[3 * kAppLSMFontCodePerByte + 1] = {};
  m->SC2FC(kScriptDevanagari, "\xB3\xDB\xB3", 3, dst, "HINtarv0");
  EXPECT_EQ(std::string(dst), "\x75\x47\xF2\x47\xF2");
}

TEST_F(VokSuite, InscriptKeyGivesIscii) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  int keyboard = m->GetKeyboardID(kLangHindi, "Inscript");
  EXPECT_EQ(m->IsInscriptKeyboard(kLangHindi, keyboard), 1);
  char out[16] = {};
  int length = 0;
  m->KC2LC(kLangHindi, keyboard, 'K', 1, 0x25, 0, out, &length);
  EXPECT_EQ(std::string(out), "\xB3");
  EXPECT_EQ(length, 1);
}

TEST_F(VokSuite, HindiDisplayCodesBackToIscii) {
  bool ruleFile = false;
  for (const auto& entry : fs::directory_iterator(kSuite + "qel/Hindi"))
    if (entry.path().extension() == ".rul") ruleFile = true;
  if (!ruleFile) GTEST_SKIP() << "no rule file in qel/Hindi yet";
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  char out[64] = {};
  m->FC2SC(kScriptDevanagari, "\x75\x47\xF2\x47\xF2", 5, out, sizeof out, "HINtarv0");
  EXPECT_EQ(std::string(out), "\xB3\xDB\xB3");
}

// Managers made and freed over and over leave nothing behind: the sanitizers
// report any leak when the test ends, and the vendors are unloaded each time.
TEST_F(VokSuite, ManagersComeAndGoWithoutLeaks) {
  for (int i = 0; i < 8; ++i) {
    CAppLSM* m = api_.GetAppLSM(i % 2 ? kAllLanguages : kLangHindi);
    ASSERT_NE(m, nullptr) << i;
    EXPECT_NE(GetModuleHandleA((kSuite + "tarvo.so").c_str()), nullptr);
    api_.FreeAppLSM(m);
    EXPECT_EQ(GetModuleHandleA((kSuite + "tarvo.so").c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleA((kSuite + "ostel.so").c_str()), nullptr);
  }
}

// The keyboard names of a language, in id order.
std::vector<std::string> KeyboardNames(CAppLSM* m, int language) {
  std::vector<std::string> names;
  m->EnumKeyboards(
      language,
      [](const char* name, int, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(name ? name : "");
        return 1;
      },
      &names);
  return names;
}

// Keyboard 1, the keyboard of the initial settings that a program selecting no
// keyboard types with, is the language's default keyboard, Inscript.
TEST_F(VokSuite, KeyboardOneOfTheShippedHindiIsInscript) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->GetKeyboardName(kLangHindi, 1), "Inscript");
  // The phonetic library named in the shipped lsm.ini lies inside the suite, so
  // all three keyboards are there.
  EXPECT_EQ(KeyboardNames(m, kLangHindi), (std::vector<std::string>{"Phonetic", "Inscript", "Typewriter"}));
}

// A copy of the suite that a test may change, with vok loaded from it.
class CopiedSuite : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    if (!fs::exists(kSuite + "ostel.so") || !fs::exists(kSuite + "glimbar.so")) GTEST_SKIP() << "suite not staged";
    suite_ = testsupport::CopyStagedSuite(Root());
  }
  void TearDown() override {
    if (manager_) api_.FreeAppLSM(manager_);
    api_.Unload();
    TempRoot::TearDown();
  }
  CAppLSM* Start(int language) {
    if (!api_.module && !api_.Load(suite_ + "vok.dll")) return nullptr;
    manager_ = api_.GetAppLSMLog(&log_, language);
    return manager_;
  }
  std::string suite_;
  voktest::VokApi api_;
  CAppLSM* manager_ = nullptr;
  testsupport::RecordingLog log_;
};

// A damaged English keyboard file takes English down, not Hindi.
TEST_F(CopiedSuite, ABrokenEnglishKeyboardLosesEnglishOnly) {
  std::string bin = suite_ + "eng/enqwk.bin";
  ASSERT_TRUE(fs::exists(bin));
  fs::resize_file(bin, fs::file_size(bin) / 2);
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->IsLanguageLoaded(kLangHindi), 1);
  EXPECT_EQ(m->IsLanguageLoaded(kLangEnglish), 0);
  api_.FreeAppLSM(manager_);
  manager_ = nullptr;
  EXPECT_EQ(Start(kLangEnglish), nullptr);  // asked for English itself: no manager
}

// A phonetic library path of lsm.ini that climbs out of the suite is refused:
// the library is never loaded, and the keyboard is dropped.
TEST_F(CopiedSuite, APhoneticLibraryOutsideTheSuiteIsRefused) {
  std::string outside = Root() + "/probe.so";
  fs::copy_file(suite_ + "glimbar.so", outside);
  std::string ini = testsupport::ReadText(suite_ + "qel/Hindi/lsm.ini");
  size_t at = ini.find("..\\..\\glimbar.so");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, std::strlen("..\\..\\glimbar.so"), "..\\..\\..\\probe.so");
  testsupport::WriteText(suite_ + "qel/Hindi/lsm.ini", ini);
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(KeyboardNames(m, kLangHindi), (std::vector<std::string>{"Inscript", "Typewriter"}));
  EXPECT_EQ(GetModuleHandleA(outside.c_str()), nullptr);
  EXPECT_TRUE(log_.Has("lies outside the suite"));
}

}  // namespace
