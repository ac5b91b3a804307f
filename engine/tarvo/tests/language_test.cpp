#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "engine/ids.h"
#include "engine/vendor.h"
#include "platform/keyboard.h"
#include "platform/module.h"
#include "recording_log.h"
#include "temp_root.h"

namespace {

using testsupport::RecordingLog;
using testsupport::WriteText;
namespace fs = std::filesystem;

// A layout file of the given planes where entry n of plane p is "<p><n>".
std::string Layout(int planes) {
  std::string table(static_cast<size_t>(planes) * 54 * 10, '\0');
  for (int p = 0; p < planes; ++p) {
    for (int n = 0; n < 54; ++n) {
      std::string e = std::string(1, static_cast<char>('a' + p)) + std::to_string(n);
      table.replace(static_cast<size_t>((p * 54 + n) * 10), e.size(), e);
    }
  }
  return table;
}

class Language : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    fs::create_directories(Path("suite/qel/Hindi"));
    fs::copy_file(TARVO_SO, Path("suite/tarvo.so"));
    fs::copy_file(FAKE_BRENVOL, Path("suite/qel/BRENVOL.so"));
    WriteText(Path("suite/qel/Hindi/two.bin"), Layout(2));
    WriteText(Path("suite/qel/Hindi/three.bin"), Layout(3));
    WriteText(Path("suite/qel/Hindi/short.bin"), std::string(1000, 'x'));
    WriteText(Path("suite/qel/Hindi/tw.rul"), "rules");
  }
  void TearDown() override {
    platform::SetAsyncKeyState(VK_CONTROL, false);
    platform::SetAsyncKeyState(VK_SPACE, false);
    if (language_) destroy_(language_);
    if (tarvo_) FreeLibrary(tarvo_);
    TempRoot::TearDown();
  }
  CLanguage* Make(const std::string& keyboards) {
    WriteText(Path("suite/qel/Hindi/lsm.ini"), std::string(kIniMarker) + "\r\n[KEYBOARDS]\r\n" + keyboards);
    tarvo_ = LoadLibraryA(Path("suite/tarvo.dll").c_str());
    EXPECT_NE(tarvo_, nullptr);
    auto create = platform::GetProc<CreateLanguageProc>(tarvo_, "CreateLanguage");
    destroy_ = platform::GetProc<DestroyLanguageProc>(tarvo_, "DestroyLanguage");
    language_ = create(&log_, kLangHindi);
    return language_;
  }
  std::string Key(CLanguage* l, int keyboard, int keyCode, int scan, int shift, unsigned repeat = 1) {
    char out[256];
    int length = -1;
    l->KC2LC(keyboard, keyCode, repeat, scan, shift, out, &length);
    EXPECT_EQ(length, static_cast<int>(std::strlen(out)));
    return out;
  }

  HMODULE tarvo_ = nullptr;
  DestroyLanguageProc destroy_ = nullptr;
  CLanguage* language_ = nullptr;
  RecordingLog log_;
};

int Collect(const char* name, int id, void* context) {
  auto* seen = static_cast<std::vector<std::string>*>(context);
  seen->push_back(std::string(name) + "=" + std::to_string(id));
  return seen->size() < 100;
}

int StopAtOnce(const char*, int, void* context) {
  ++*static_cast<int*>(context);
  return 0;
}

// A keyboard's id is the number of its line; a refused line leaves a hole,
// so the keyboards after it keep the ids a program knows them by.
TEST_F(Language, KeyboardIdsAreTheirLineNumbers) {
  CLanguage* l = Make("K0=DL,Inscript,two.bin\r\nK1=DL,Broken,short.bin\r\nK2=dl,Typing,three.bin,tw.rul\r\n"
                      "K4=DL,Unread,two.bin\r\n");
  ASSERT_NE(l, nullptr);
  EXPECT_STREQ(l->GetKeyboardName(7), "Inscript");  // an unknown id at start: the first keyboard
  std::vector<std::string> seen;
  EXPECT_EQ(l->EnumKeyboards(Collect, &seen), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Inscript=0", "Typing=2"}));  // K1 refused, K3 missing ends the list
  EXPECT_TRUE(log_.Has("CTARVOKeyboard::ReadBinFile FAILED Could not read File = "));
  EXPECT_EQ(l->GetKeyboardType(0), 0);
  EXPECT_EQ(l->GetKeyboardType(2), 2);  // "dl" is not "DL": a typewriter keyboard
  EXPECT_EQ(l->NeedsLC2SC(2), 1);
  EXPECT_EQ(l->GetKeyboardID("INSCRIPT"), 0);
  EXPECT_EQ(l->GetKeyboardID("typing"), 2);
  EXPECT_EQ(l->GetKeyboardID("Nothing"), 0);
  EXPECT_EQ(l->IsKeyboardValid(2), 1);
  EXPECT_EQ(l->IsKeyboardValid(1), 0);  // the hole
  EXPECT_EQ(l->IsKeyboardValid(7), 0);
  EXPECT_STREQ(l->GetKeyboardName(2), "Typing");
  EXPECT_STREQ(l->GetKeyboardName(7), "Typing");  // later: the keyboard found last
  EXPECT_EQ(l->GetKeyboardByType(1), nullptr);
  EXPECT_NE(l->GetKeyboardByType(2), nullptr);
  int calls = 0;
  EXPECT_EQ(l->EnumKeyboards(StopAtOnce, &calls), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_STREQ(l->GetDefaultKeyboardName(), "Inscript");
  EXPECT_STREQ(l->GetLanguageName(), "Hindi");
  EXPECT_EQ(l->GetLanguageID(), kLangHindi);
  EXPECT_EQ(l->GetLanguageScript(), kScriptDevanagari);
  EXPECT_STREQ(l->GetLanguageData(), "\xD8\xDB\xA2\xC4\xDC");
  EXPECT_EQ(l->GetLanguageOptionFor('A'), 1);
  EXPECT_EQ(l->IsSameChar('a', 'a', 0), 1);
  EXPECT_EQ(l->IsSameChar('a', 'A', 0), 0);
}

TEST_F(Language, NoValidKeyboardFailsTheLanguage) {
  EXPECT_EQ(Make("K0=DL,Broken,short.bin\r\nK1=XX,NoRules,two.bin,missing.rul\r\n"), nullptr);
  EXPECT_TRUE(log_.Has("tarvo::CILLanguage::LoadKeyboards FAILED, could not find a sinle kbd"));
  EXPECT_TRUE(log_.Has("tarvo::CreateLanguage FAILED Init returned false"));
}

// A FIFO named like a layout file is no layout: the language starts without
// that keyboard instead of waiting for a writer.
TEST_F(Language, AFifoNamedLikeALayoutIsNoKeyboard) {
  ASSERT_EQ(mkfifo(Path("suite/qel/Hindi/inscript.bin").c_str(), 0600), 0);
  CLanguage* l = Make("K0=DL,Inscript,inscript.bin\r\nK1=DL,Two,two.bin\r\n");
  ASSERT_NE(l, nullptr);
  std::vector<std::string> seen;
  l->EnumKeyboards(Collect, &seen);
  EXPECT_EQ(seen, std::vector<std::string>{"Two=1"});
  // Keyboard 0 is a hole, not the first keyboard under another id.
  EXPECT_EQ(l->IsKeyboardValid(0), 0);
  EXPECT_EQ(l->IsKeyboardValid(1), 1);
  EXPECT_EQ(l->GetKeyboardID("Two"), 1);
}

// A key index of any int has no entry outside the table, and no sum of it
// overflows.
TEST_F(Language, KeyboardStepOutsideTheTableGivesNothing) {
  CLanguage* l = Make("K0=DL,Two,two.bin\r\n");
  ASSERT_NE(l, nullptr);
  for (int index : {INT_MAX, INT_MAX - 1, -1, INT_MIN, 162}) {
    char out[64] = "junk";
    int length = -1;
    for (int shift : {0, 1}) {
      EXPECT_EQ(l->KeyboardStep(0, index, 1, shift, out, &length), 0) << index;
      EXPECT_STREQ(out, "") << index;
      EXPECT_EQ(length, 0) << index;
    }
  }
}

TEST_F(Language, KeyLookup) {
  CLanguage* l = Make("K0=DL,Two,two.bin\r\nK1=DL,Three,three.bin\r\n");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Key(l, 0, 'Q', 0x10, 0), "a16");
  EXPECT_EQ(Key(l, 0, 'Q', 0x10, 1), "b16");
  EXPECT_EQ(Key(l, 0, 'Q', 0x10, 0, 3), "a16a16a16");
  EXPECT_EQ(Key(l, 0, 9, 0x0F, 0, 3), "\t\t\t");
  EXPECT_EQ(Key(l, 0, 13, 0x1C, 0), "");
  EXPECT_EQ(Key(l, 0, 8, 0x0E, 0), "");
  EXPECT_EQ(Key(l, 0, 32, 0x39, 0, 2), "  ");
  EXPECT_EQ(Key(l, 0, 'A', 0x38, 0), "");      // Alt
  EXPECT_EQ(Key(l, 0, 0x60, 0x52, 0), "a11");  // keypad 0: the 0 key
  EXPECT_EQ(Key(l, 0, 0x6B, 0x4E, 0), "b13");  // keypad +: Shift and the equals key
  EXPECT_EQ(Key(l, 0, 0x6A, 0x37, 0), "b9");   // keypad *: Shift and the 8 key
  EXPECT_EQ(Key(l, 0, 'Q', 0x110, 0), "a16");  // flag bits above the low byte are ignored

  platform::SetAsyncKeyState(VK_CONTROL, true);
  platform::SetAsyncKeyState(VK_SPACE, true);
  EXPECT_EQ(Key(l, 0, 'Q', 0x10, 0), "a16");  // two planes: no Ctrl+Space plane
  EXPECT_EQ(Key(l, 1, 'Q', 0x10, 1), "c16");  // three planes: plane 2, Shift ignored
  EXPECT_EQ(Key(l, 1, 32, 0x39, 0), "");      // the Space key itself gives nothing

  char out[64];
  int length = 0;
  EXPECT_EQ(l->KeyboardStep(1, 5, 2, 0, out, &length), 4);
  EXPECT_STREQ(out, "c5c5");
  platform::SetAsyncKeyState(VK_CONTROL, false);
  EXPECT_EQ(l->KeyboardStep(1, 5, 3, 1, out, &length), 6);
  EXPECT_STREQ(out, "b5b5b5");
  EXPECT_EQ(l->KeyboardStep(1, 160, 1, 1, out, &length), 0);  // past the table
}

TEST_F(Language, TypewriterConvertsThroughItsTable) {
  CLanguage* l = Make("K0=TW,Typewriter,two.bin,tw.rul\r\n");
  ASSERT_NE(l, nullptr);
  char out[64];
  EXPECT_EQ(l->LC2SC(0, "abc", out), 1);
  EXPECT_STREQ(out, "tw.rul(abc)");
  EXPECT_EQ(l->LC2SC(0, "ab", out), 1);  // four bytes per input byte at most
  EXPECT_STREQ(out, "tw.rul(a");
}

}  // namespace
