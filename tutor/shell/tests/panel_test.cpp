// The sign-in panel and the message box, headless, with the staged suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bytes.h"
#include "codec_display.h"
#include "dakrove_routines.h"
#include "engine/syllable_codec.h"
#include "frm_info.h"
#include "frm_tutor.h"
#include "hindi_pages.h"
#include "keyboard_select.h"
#include "keystroke/dakrove_api.h"
#include "msg_box.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "program_state.h"
#include "suite_copy.h"
#include "temp_root.h"
#include "tutor_root.h"
#include "texts.h"
#include "user_file.h"

namespace vorpel {
namespace {

namespace fs = std::filesystem;
using testsupport::Hex;
using testsupport::ReadText;
using testsupport::WriteText;

class Panel : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    tutortest::PrepareTutorRoot(Path("windows"), Path("tutor"));
    ResetProgramState();
    App().AppFolder = Path("tutor");
    App().MenuType = "0";
    forms::App().Reset();
    forms::App().SetInput(&script_);
    ProgramFileOverride() = Path("tutor/vorpel");  // the start-up takes AppFolder from it
    ASSERT_EQ(dakrove::SetLanguage("Hindi"), 1);
    ASSERT_EQ(dakrove::SetKeyboardType("Inscript"), 1);
  }
  void TearDown() override {
    forms::App().Reset();
    dakrove::UninitDakrove();  // gives the manager back before the engine goes
    dakrove::Release();
    ResetProgramState();
    ProgramFileOverride().clear();
    TempRoot::TearDown();
  }
  static std::string Display(const std::string& iscii) { return testsupport::CodecDisplay(iscii); }
  std::vector<std::string> Users(const char* folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(Path(std::string("tutor/User/") + folder)))
      names.push_back(e.path().filename().string());
    return names;
  }
  // Enter signs in with the box's text (a new learner passes the welcome
  // page); the name, the user file and its first line are kept, and the
  // panel shows again, as after Esc on the main menu.
  void SignInKeeping(std::string* user, std::string* userFile, std::string* firstLine) {
    script_.Key(13).Do([] {
      if (TheInfo().Visible()) TheInfo().cmdNext.Press();
    });
    script_.Do([this, user, userFile, firstLine] {
      *user = App().UserName;
      *userFile = App().UserFilePath;
      std::vector<std::string> lines;
      if (ReadTextLines(App().UserFilePath, &lines) && !lines.empty()) *firstLine = lines[0];
      tutor.StartUp();
    });
  }
  // Starts the tutor with the language engine of the suite copy (the
  // keystroke engine the staged one), every notice answered as it comes; once
  // none is left `then` runs (a course choosing its keyboard) and its notices
  // are answered too, and with none left the start screen ends. The notices
  // told, Hindi and English.
  std::vector<std::pair<std::string, std::string>> StartWithEngineOf(const std::string& suite,
                                                                    const std::function<void()>& then = {}) {
    WriteText(Path("windows/tarvoreg.ini"), "[VOK]\r\nvok.dll=" + suite + "/\r\n[DAKROVE]\r\ndakrove.dll=" +
                                                VORPEL_STAGE_DIR "/suite/\r\n[Paths]\r\nLogs=\r\n");
    std::vector<std::pair<std::string, std::string>> told;
    forms::Script script;
    forms::App().SetInput(&script);
    bool thenDone = !then;
    std::function<void()> answer = [&] {
      if (TheMsgBox().Visible()) {
        told.emplace_back(TheMsgBox().LblMsg.Caption(), TheMsgBox().LblMsg.ToolTipText());
        TheMsgBox().CmdRespond(0).Press();
        script.Do(answer);
      } else if (!thenDone) {
        thenDone = true;
        script.Do(answer);  // in line before the notices `then` opens
        then();
      } else {
        tutor.Unload();
      }
    };
    script.Do(answer);
    tutor.Show(forms::vbModal);
    forms::App().SetInput(&script_);
    return told;
  }
  FrmTutor& tutor = TheTutor();
  forms::Script script_;
};

TEST_F(Panel, ANewHindiUserTypesTheNameOnTheInscriptKeys) {
  script_.Click(tutor.OptTamil)
      .Do([&] { EXPECT_EQ(tutor.txtName.Text(), texts::kDefaultHindiName); })
      .Do([&] { tutor.txtName.Text(""); })
      .Click(tutor.txtName)
      .Type("kenk ")  // क ा ल  ि... on the Inscript keys; the blank is never taken
      .Key(13)
      .Do([&] { EXPECT_TRUE(TheInfo().Visible()); })  // the welcome page
      .Do([&] { EXPECT_EQ(TheInfo().Tag(), "INFO"); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  // k क, e ा, n ल, k क: the codes the codec draws for "काल" and "क".
  std::string name = Display("\xB3\xDA\xD1\xB3");
  EXPECT_EQ(Hex(App().UserName), Hex(name));
  auto users = Users("Hindi");
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(Hex(users[0]), Hex(UserFileName(name, true)));
  EXPECT_EQ(Hex(UserNameOfFile(users[0])), Hex(name));
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(App().UserFilePath, &lines));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Name=" + name);
  EXPECT_EQ(App().HindiInterface, kTrue);
}

// The start screen offers the name of the list's first learner, selected:
// a returning learner who types their own name over it, as the screen asks,
// signs in as that learner (no second user, no welcome) with their progress.
TEST_F(Panel, AReturningLearnerTypesTheirNameOverTheOneOfferedAndGetsTheirProgress) {
  const std::string name = Display("\xB3\xDA\xD1\xB3");  // kenk on the Inscript keys
  const std::string flags = std::string(7, '0') + "111" + std::string(90, '0');
  std::string file = "Name=" + name + "\r\nDate Of Created=1/1/2004\r\nTime Of Created=x\r\n" + flags + "10\r\n";
  for (int n = 5; n <= 10; ++n) file += std::string(100, '0') + "\r\n";
  WriteText(Path("tutor/User/Hindi/") + UserFileName(name, true), file);
  std::string offered, selected;
  script_
      .Do([&] {
        offered = tutor.txtName.Text();
        selected = tutor.txtName.SelText();
      })
      .Type("kenk")
      .Key(13)
      .Do([&] { EXPECT_FALSE(TheInfo().IsLoaded()); })  // no welcome page
      .Do([&] { EXPECT_TRUE(tutor.lbrMenu.Visible() && tutor.lbrMenu.HasFocus()); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(Hex(offered), Hex(name));
  EXPECT_EQ(Hex(selected), Hex(name));
  EXPECT_EQ(Hex(App().UserName), Hex(name));
  EXPECT_EQ(Users("Hindi").size(), 1u);
  EXPECT_EQ(App().ProgressLine4, flags + "10");
  EXPECT_EQ(App().ReachedSlot4, "10");
}

// A user file's name is valid UTF-8: a name's bytes from 0x80 stand as the
// character code page 1252 gives each, the ASCII letters of an English name
// as they are, those of a Hindi name as their fullwidth forms. A file named
// an earlier way (the name's own bytes) reads back as those bytes.
TEST(UserFileNames, AreUtf8AndReadBack) {
  struct Case {
    std::string name, file;
    bool hindi;
  } cases[] = {
      {"asha", "asha", false},
      {"Asha", "\xEF\xBC\xA1\xEF\xBD\x93\xEF\xBD\x88\xEF\xBD\x81", true},                  // Ａｓｈａ
      {"\x75\x69\x74\xCD", "\xEF\xBD\x95\xEF\xBD\x89\xEF\xBD\x94\xC3\x8D", true},          // ｕｉｔÍ
      {"\xE7\xF2", "\xC3\xA7\xC3\xB2", false},                                                     // ç ò
      {"\x80\x81\x9F", "\xE2\x82\xAC\xC2\x81\xC5\xB8", true},                                 // € U+0081 Ÿ
      {"12 -", "12 -", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(UserFileName(c.name, c.hindi)), Hex(c.file)) << Hex(c.name);
    EXPECT_EQ(Hex(UserNameOfFile(c.file)), Hex(c.name)) << Hex(c.name);
  }
  // Names of the earlier way: not such UTF-8, so their bytes are the name.
  for (std::string earlier : {"\xCD\x74", "\xE7", "a\xC3", "\xC3\x28"})
    EXPECT_EQ(Hex(UserNameOfFile(earlier)), Hex(earlier));
}

// Every two names of two characters (every byte a learner's name can hold in
// either place): their files are one file here (one name in any ASCII
// letter case, as files are found) exactly when they are one learner; for
// Hindi names, where a letter's two cases are two letters of the font, only
// when the names are the same bytes. Each file reads back as its name.
TEST(UserFileNames, TwoLearnersNeverShareAFile) {
  std::vector<std::string> chars;
  for (int b = 0x20; b <= 0xFF; ++b)
    if (b != 0x7F && !std::strchr("?<.;',>~!#$%^&*+=|\\:/{}[]@`\"", b)) chars.push_back(std::string(1, static_cast<char>(b)));
  std::vector<std::string> names;
  // Each character beside a letter, an ASCII letter's two cases among them.
  for (const std::string& c : chars)
    for (const char* other : {"x", "X"}) {
      names.push_back(c + other);
      names.push_back(other + c);
    }
  const auto lower = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  for (bool hindi : {true, false}) {
    SCOPED_TRACE(hindi ? "Hindi" : "English");
    // One learner: the same bytes (Hindi), the same name in any case (English).
    const auto learner = [&](const std::string& name) { return hindi ? name : lower(name); };
    std::map<std::string, std::string> byFile;  // a file's name without case: the learner it is
    std::set<std::string> learners;
    for (const std::string& name : names) {
      const std::string file = UserFileName(name, hindi);
      ASSERT_EQ(Hex(UserNameOfFile(file)), Hex(name));
      auto [it, fresh] = byFile.emplace(lower(file), learner(name));
      EXPECT_EQ(it->second, learner(name)) << Hex(name);  // one file, one learner
      learners.insert(learner(name));
      EXPECT_TRUE(SameLearner(name, hindi ? name : lower(name), hindi)) << Hex(name);
    }
    EXPECT_EQ(byFile.size(), learners.size());  // one learner, one file
  }
  for (const std::string& c : chars) {
    EXPECT_FALSE(SameLearner("x" + c, "X" + c, true)) << Hex(c);
    EXPECT_TRUE(SameLearner("x" + c, "X" + c, false)) << Hex(c);
  }
}

// A Hindi user whose file was named an earlier way (the name's own bytes;
// its bytes from 0x80 in UTF-8 and its letters as they are) is found: the
// list shows the name, signing in opens the main menu (no welcome page for a
// new user), and the file now has its present name with its progress kept.
TEST_F(Panel, AUserFileNamedTheEarlierWayIsFound) {
  const std::string name = "\x75\x69\x74\xCD";
  for (const std::string& earlier : {name, std::string("\x75\x69\x74\xC3\x8D")}) {
    SCOPED_TRACE(Hex(earlier));
    fs::remove_all(Path("tutor/User/Hindi"));
    fs::create_directories(Path("tutor/User/Hindi"));
    WriteText(Path("tutor/User/Hindi/") + earlier, "Name=" + name + "\r\nDate Of Created=1\r\nTime Of Created=2\r\n" +
                                                       std::string(100, '1') + "5\r\n");
    script_.Click(tutor.OptTamil)
        .Do([&] { EXPECT_EQ(Hex(tutor.txtName.Text()), Hex(name)); })  // the first user of the list
        .Click(tutor.cmdOpenNxt)
        .Do([&] { EXPECT_FALSE(TheInfo().Visible()); })
        .Do([&] { EXPECT_TRUE(tutor.lbrMenu.Visible()); })
        .Do([&] { tutor.Unload(); });
    tutor.Show(forms::vbModal);
    EXPECT_EQ(Users("Hindi"), std::vector<std::string>{UserFileName(name, true)});
    ASSERT_EQ(ReadProgressLines(), 0);
    EXPECT_EQ(App().ReachedSlot4, "5");
  }
}

// The user list shows the learners' names in the order of the names, ASCII
// letters' case ignored (names one case apart in the order of their bytes),
// whichever way each file is named: an English name's file is the name, a
// Hindi name's has its letters fullwidth or (named earlier) as they are.
TEST_F(Panel, TheUserListIsInTheOrderOfTheNames) {
  const auto lower = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
  };
  const auto listed = [&](std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
      return lower(a) != lower(b) ? lower(a) < lower(b) : a < b;
    });
    return names;
  };
  const std::string header = "\r\nDate Of Created=1\r\nTime Of Created=2\r\n";
  const std::vector<std::string> english = {"bob", "Asha", "Carl", "_x", "zed"};
  for (const std::string& n : english) WriteText(Path("tutor/User/English/") + n, "Name=" + n + header);
  // गन, वन (one ASCII letter apart in case), and names about them, some named earlier.
  const std::vector<std::string> hindi = {Display("\xB5\xC6"), Display("\xD4\xC6"), "Zu", "ab\xCD", "Ma", "\xE7x"};
  for (size_t i = 0; i < hindi.size(); ++i)
    WriteText(Path("tutor/User/Hindi/") + (i % 2 ? hindi[i] : UserFileName(hindi[i], true)), "Name=" + hindi[i] + header);
  std::vector<std::string> shownEnglish, shownHindi;
  const auto shown = [&](std::vector<std::string>* into) {
    for (int i = 0; i < tutor.File1.ListCount(); ++i) into->push_back(tutor.File1.List(i));
  };
  script_.Click(tutor.OptEnglish)
      .Do([&] { shown(&shownEnglish); })
      .Click(tutor.OptTamil)
      .Do([&] { shown(&shownHindi); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(shownEnglish, listed(english));
  std::vector<std::string> want = listed(hindi), got = shownHindi;
  for (auto* v : {&want, &got})
    for (std::string& n : *v) n = Hex(n);
  EXPECT_EQ(got, want);
}

// Two Hindi learners whose names differ only in the letter case of their
// font codes (गन and वन: ग and व are one ASCII letter in two cases, as are घ
// and ण, च and ष) are two learners, each typing the name on the Inscript
// keys: the second is a new learner with nothing ticked, and neither's
// progress is shown to or written over by the other, also when the first's
// file was named the earlier way (its letters as they are, which a lookup
// without case would find for the other).
TEST_F(Panel, HindiNamesThatDifferInLetterCaseAreTwoLearners) {
  const std::string gan = Display("\xB5\xC6"), van = Display("\xD4\xC6");  // गन, वन
  ASSERT_NE(Hex(gan), Hex(van));
  ASSERT_TRUE(platform::EqualNoCase(gan, van));
  const std::string header = "\r\nDate Of Created=1\r\nTime Of Created=2\r\n";
  const std::string ganFlags = std::string(4, '0') + "1" + std::string(95, '0');  // slot 5
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "named the earlier way" : "named this way");
    fs::remove_all(Path("tutor/User/Hindi"));
    fs::create_directories(Path("tutor/User/Hindi"));
    WriteText(Path("tutor/User/Hindi/") + (earlier ? gan : UserFileName(gan, true)),
              "Name=" + gan + header + ganFlags + "5\r\n");
    std::string typedVan, typedGan, vanLine4 = "unset", ganLine4;
    bool vanNew = false, ganNew = true;
    auto signIn = [&](const char* keys, std::string* typed, bool* isNew, std::string* line4) {
      script_.Do([&] { tutor.txtName.Text(""); })
          .Click(tutor.txtName)
          .Type(keys)
          .Do([=, this] { *typed = tutor.txtName.Text(); })
          .Key(13)
          .Do([=, this] {
            *isNew = TheInfo().Visible();
            if (*isNew) TheInfo().cmdNext.Press();
          })
          .Do([=, this] { *line4 = App().ProgressLine4; });
    };
    script_.Click(tutor.OptEnglish).Click(tutor.OptTamil);
    signIn("bv", &typedVan, &vanNew, &vanLine4);  // व न
    script_.Do([&] {
      EXPECT_TRUE(MarkProgress(4, 2));
      tutor.StartUp();
    });
    signIn("iv", &typedGan, &ganNew, &ganLine4);  // ग न
    script_.Do([&] { tutor.Unload(); });
    tutor.Show(forms::vbModal);
    EXPECT_EQ(Hex(typedVan), Hex(van));
    EXPECT_EQ(Hex(typedGan), Hex(gan));
    EXPECT_TRUE(vanNew);
    EXPECT_EQ(vanLine4, "");
    EXPECT_FALSE(ganNew);
    EXPECT_EQ(ganLine4, ganFlags + "5");
    // Each file holds its own learner's progress.
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadUserFile(Path("tutor/User/Hindi/") + UserFileName(gan, true), gan, true, &lines));
    EXPECT_EQ(lines.at(3), ganFlags + "5");
    ASSERT_TRUE(ReadUserFile(Path("tutor/User/Hindi/") + UserFileName(van, true), van, true, &lines));
    EXPECT_EQ(lines.at(3), "01" + std::string(98, '0') + "2");
    EXPECT_EQ(Users("Hindi").size(), 2u);
  }
}

// A progress file that cannot be read, in a user folder of another letter
// case (as copied from another system): told, set aside beside itself, and a
// new file begun in its place; the learner signs in.
TEST_F(Panel, AnUnreadableFileInAFolderOfAnotherLetterCaseIsSetAside) {
  fs::rename(Path("tutor/User"), Path("tutor/user"));
  fs::rename(Path("tutor/user/English"), Path("tutor/user/english"));
  const std::string junk("\x01\x02 no user file\r\n", 16);
  WriteText(Path("tutor/user/english/ASHA"), junk);
  std::string told;
  bool menu = false;
  script_.Click(tutor.OptEnglish)
      .Do([&] { tutor.txtName.Text("Asha"); })
      .Click(tutor.cmdOpenNxt)
      .Do([&] {
        if (!TheMsgBox().Visible()) return;
        told = TheMsgBox().LblMsg.ToolTipText();
        TheMsgBox().CmdRespond(0).Press();
      })
      .Do([&] {
        menu = tutor.lbrMenuEng.Visible();
        tutor.Unload();
      });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(told, "Your progress file could not be read. You start afresh, and your progress is saved from now on.");
  EXPECT_TRUE(menu);
  EXPECT_EQ(ReadText(Path("tutor/user/english/ASHA.unreadable")), junk);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(Path("tutor/user/english/ASHA"), &lines));
  EXPECT_EQ(lines.at(0), "Name=Asha");
}

// The keystroke engine's word as it holds it now.
std::string EngineWord() {
  HMODULE dakrove = LoadLibraryA("dakrove.dll");
  auto get = platform::GetProc<GetFontcodeBufferProc>(dakrove, "GetFontcodeBuffer");
  char buffer[128] = {};
  if (get) get(buffer, sizeof buffer);
  FreeLibrary(dakrove);
  return buffer;
}

// Inscript keys and the language codes the national layout gives them.
std::string Iscii(const std::string& keys) {
  static const std::map<char, char> kCodes = {{'k', '\xB3'}, {'f', '\xDB'}, {'d', '\xE8'}, {'e', '\xDA'},
                                              {'n', '\xD1'}, {'m', '\xD7'}, {'l', '\xC2'}, {'j', '\xCF'},
                                              {'x', '\xA2'}, {'s', '\xE1'}, {'v', '\xC6'}, {'r', '\xDC'}};
  std::string codes;
  for (char k : keys) codes += kCodes.at(k);
  return codes;
}

// Backspace in a Hindi name goes through the keystroke engine like every other
// key: at every place of a name (conjuncts, a vowel sign drawn before its
// letter, a reph), the box shows exactly the engine's word, which is the word
// of the letters left, whole syllables; the user file is named after it.
TEST_F(Panel, BackspaceAtEveryPlaceOfANameKeepsTheBoxTheEnginesWord) {
  const std::vector<std::string> names = {"kfk", "kdk", "mdlfj", "jdkx", "vsmdlf"};
  struct Seen {
    std::string keys, box, engine;
  };
  std::vector<Seen> seen;
  auto look = [&](const std::string& keys) {
    script_.Do([&, keys] { seen.push_back({keys, tutor.txtName.Text(), EngineWord()}); });
  };
  script_.Click(tutor.OptTamil);
  for (const std::string& name : names) {
    // The name cut after every letter, and a Backspace there.
    for (size_t k = 1; k <= name.size(); ++k) {
      script_.Do([&] { tutor.txtName.Text(""); }).Click(tutor.txtName).Type(name.substr(0, k)).Type("\b");
      look(name.substr(0, k - 1));
    }
    // The whole name taken back letter by letter.
    script_.Do([&] { tutor.txtName.Text(""); }).Click(tutor.txtName).Type(name);
    for (size_t k = name.size(); k > 0; --k) {
      script_.Type("\b");
      look(name.substr(0, k - 1));
    }
  }
  // A name signed in after a Backspace.
  script_.Do([&] { tutor.txtName.Text(""); })
      .Click(tutor.txtName)
      .Type("mdlfjk\b")
      .Key(13)
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  ASSERT_EQ(seen.size(), 2 * (3 + 3 + 5 + 4 + 6u));
  for (const Seen& s : seen) {
    EXPECT_EQ(Hex(s.box), Hex(Display(Iscii(s.keys)))) << s.keys;
    EXPECT_EQ(Hex(s.engine), Hex(s.box)) << s.keys;
  }
  const std::string name = Display(Iscii("mdlfj"));
  EXPECT_EQ(Hex(App().UserName), Hex(name));
  EXPECT_EQ(Users("Hindi"), std::vector<std::string>{UserFileName(name, true)});
}

// A name given as its syllables, each as the Inscript keys that type it.
using Syllables = std::vector<std::string>;

std::string Joined(const Syllables& s, size_t from = 0, size_t to = std::string::npos) {
  std::string keys;
  for (size_t k = from; k < s.size() && k < to; ++k) keys += s[k];
  return keys;
}

// What one edit at the caret place p (between syllables p-1 and p) must
// leave, by the rules of a desktop text box that edits in whole syllables:
// a key goes in at the caret and the engine composes the word round it;
// Backspace and Delete take the one letter (key) before or after the caret;
// a syllable selected with Shift and an arrow is replaced by the key typed or
// taken by Delete.
enum class Edit { kInsert, kBackspace, kDelete, kReplace, kSelectDelete };
struct EditCase {
  Edit edit;
  const char* name;
};
const EditCase kEdits[] = {{Edit::kInsert, "a key inserted"},
                           {Edit::kBackspace, "Backspace"},
                           {Edit::kDelete, "Delete"},
                           {Edit::kReplace, "a selection replaced"},
                           {Edit::kSelectDelete, "a selection deleted"}};

// The keys of the name after the edit at p, or nothing when the edit has no
// letter to act on there.
std::optional<std::string> Edited(const Syllables& s, size_t p, Edit edit, const std::string& key) {
  const std::string before = Joined(s, 0, p), after = Joined(s, p);
  switch (edit) {
    case Edit::kInsert:
      return before + key + after;
    case Edit::kBackspace:
      if (p == 0) return std::nullopt;
      return before.substr(0, before.size() - 1) + after;
    case Edit::kDelete:
      if (p == s.size()) return std::nullopt;
      return before + after.substr(1);
    case Edit::kReplace:
      if (p == s.size()) return std::nullopt;
      return before + key + Joined(s, p + 1);
    case Edit::kSelectDelete:
      if (p == 0) return std::nullopt;
      return Joined(s, 0, p - 1) + after;
  }
  return std::nullopt;
}

// Every place of Hindi names (conjuncts, the reph, the I sign drawn before its
// letter, signs after it), each edit there: the caret keys step by syllables
// (Home and Right p times put the caret after the pth), and after the edit the
// box shows the name's letters as the engine composes them, the engine's word
// is the box's text, and signing in with Enter names the learner and the user
// file by exactly that text. A second key goes in where the first went.
TEST_F(Panel, AHindiNameEditsInWholeSyllablesAtEveryPlace) {
  const std::vector<Syllables> names = {
      {"kf", "k"},          // कि क: the I sign drawn before its letter
      {"kdkf", "e"},        // क्कि ा: a conjunct with the I sign; a sign alone
      {"k", "jdk"},         // क र्क: the reph drawn over the letter after it
      {"jdkf", "n"},        // र्कि ल
      {"vs", "mdlf", "j"},  // ने स्ति र
      {"ke", "n", "kx"},    // का ल कं
  };
  struct Seen {
    std::string what, expected;
    int caret = -1, wantCaret = -1;
    std::string box, engine, user, userFile, firstLine;
  };
  std::vector<Seen> seen;
  auto signIn = [&](Seen* s) { SignInKeeping(&s->user, &s->userFile, &s->firstLine); };
  script_.Click(tutor.OptTamil);
  seen.reserve(200);
  for (const Syllables& name : names) {
    for (size_t p = 0; p <= name.size(); ++p) {
      for (const EditCase& e : kEdits) {
        for (const std::string& key : std::vector<std::string>{"k", "ke"}) {
          if (key == "ke" && e.edit != Edit::kInsert) continue;
          const std::optional<std::string> expected = Edited(name, p, e.edit, key);
          if (!expected) continue;
          Seen& added = seen.emplace_back();
          added.what = Joined(name) + " at " + std::to_string(p) + ": " + e.name + " " + key;
          added.expected = *expected;
          Seen* s = &added;
          s->wantCaret = static_cast<int>(Display(Iscii(Joined(name, 0, p))).size());
          script_.Do([&] { tutor.txtName.Text(""); }).Click(tutor.txtName).Type(Joined(name)).Key(36);
          for (size_t k = 0; k < p; ++k) script_.Key(39);
          script_.Do([&, s] { s->caret = tutor.txtName.SelStart(); });
          switch (e.edit) {
            case Edit::kInsert: script_.Type(key); break;
            case Edit::kBackspace: script_.Type("\b"); break;
            case Edit::kDelete: script_.Key(46); break;
            case Edit::kReplace: script_.Key(39, forms::kShiftMask).Type(key); break;
            case Edit::kSelectDelete: script_.Key(37, forms::kShiftMask).Key(46); break;
          }
          script_.Do([&, s] {
            s->box = tutor.txtName.Text();
            s->engine = EngineWord();
          });
          if (!expected->empty()) signIn(s);
        }
      }
    }
  }
  script_.Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  ASSERT_EQ(seen.size(), 96u);  // every case the table gives
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.what);
    const std::string name = Display(Iscii(s.expected));
    EXPECT_EQ(s.caret, s.wantCaret);
    EXPECT_EQ(Hex(s.box), Hex(name));
    EXPECT_EQ(Hex(s.engine), Hex(s.box));
    if (s.expected.empty()) continue;
    EXPECT_EQ(Hex(s.user), Hex(s.box));
    EXPECT_EQ(s.userFile, UserFileFor(s.box, true));
    EXPECT_EQ(Hex(s.firstLine), Hex("Name=" + s.box));
  }
}

// The same edits in the English box, at every place of English names: each
// character is a place, and the box and the user file agree at every step.
TEST_F(Panel, AnEnglishNameEditsAtEveryPlace) {
  const std::vector<std::string> names = {"Ravi", "Asha Rani", "Jo"};
  struct Seen {
    std::string what, expected, box, user, userFile, firstLine;
  };
  std::vector<Seen> seen;
  seen.reserve(100);
  script_.Click(tutor.OptEnglish);
  for (const std::string& name : names) {
    Syllables letters;
    for (char c : name) letters.emplace_back(1, c);
    for (size_t p = 0; p <= name.size(); ++p) {
      for (const EditCase& e : kEdits) {
        const std::optional<std::string> expected = Edited(letters, p, e.edit, "x");
        if (!expected) continue;
        Seen& added = seen.emplace_back();
        added.what = name + " at " + std::to_string(p) + ": " + e.name;
        added.expected = *expected;
        Seen* s = &added;
        script_.Do([&] { tutor.txtName.Text(""); }).Click(tutor.txtName).Type(name).Key(36);
        for (size_t k = 0; k < p; ++k) script_.Key(39);
        switch (e.edit) {
          case Edit::kInsert: script_.Type("x"); break;
          case Edit::kBackspace: script_.Type("\b"); break;
          case Edit::kDelete: script_.Key(46); break;
          case Edit::kReplace: script_.Key(39, forms::kShiftMask).Type("x"); break;
          case Edit::kSelectDelete: script_.Key(37, forms::kShiftMask).Key(46); break;
        }
        script_.Do([&, s] { s->box = tutor.txtName.Text(); });
        SignInKeeping(&s->user, &s->userFile, &s->firstLine);
        script_.Click(tutor.OptEnglish);
      }
    }
  }
  // End, Shift+Home, Delete: the whole name goes.
  std::string emptied = "unset";
  script_.Do([&] { tutor.txtName.Text(""); })
      .Click(tutor.txtName)
      .Type("Ravi")
      .Key(35)
      .Key(36, forms::kShiftMask)
      .Key(46)
      .Do([&] { emptied = tutor.txtName.Text(); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(emptied, "");
  ASSERT_GT(seen.size(), 50u);
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.box, s.expected);
    const std::string trimmed = s.expected.substr(s.expected.find_first_not_of(' '));
    EXPECT_EQ(s.user, trimmed.substr(0, trimmed.find_last_not_of(' ') + 1));
    EXPECT_EQ(s.userFile, UserFileFor(s.user, false));
    EXPECT_EQ(s.firstLine, "Name=" + s.user);
  }
}

// A piece put into the box that the keyboard's keys do not type again (here
// display codes no key makes) is kept whole: the caret stands only at its
// edges, keys typed after it make a word of their own, and Backspace and
// Delete take it whole.
TEST_F(Panel, APieceNoKeyTypesIsKeptWhole) {
  const std::string piece = "\x9A\x9B\x9C";
  std::vector<std::string> boxes;
  std::vector<int> carets;
  auto look = [&] {
    script_.Do([&] {
      boxes.push_back(tutor.txtName.Text());
      carets.push_back(tutor.txtName.SelStart());
    });
  };
  script_.Click(tutor.OptTamil).Do([&] { tutor.txtName.Text(piece); }).Click(tutor.txtName).Key(36).Key(39);
  look();  // [0] Right from the start: past the whole piece
  script_.Type("kf");
  look();  // [1] the piece, then कि
  script_.Type("\b\b");
  look();  // [2] the piece
  script_.Type("\b");
  look();  // [3] nothing: it went whole
  script_.Do([&] { tutor.txtName.Text(piece); }).Key(35).Type("k").Key(36).Key(46);
  look();  // [4] Delete at the start took the piece whole
  script_.Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(carets[0], 3);
  EXPECT_EQ(Hex(boxes[1]), Hex(piece + Display(Iscii("kf"))));
  EXPECT_EQ(Hex(boxes[2]), Hex(piece));
  EXPECT_EQ(boxes[3], "");
  EXPECT_EQ(Hex(boxes[4]), Hex(Display(Iscii("k"))));
}

// The name box holds 20 bytes of the display code: a unit that does not fit
// is refused whole (never cut inside its bytes), nothing more is taken until
// something of the name goes, and the keystroke engine is taken back to the
// word the box shows, so that a Backspace then takes the last letter as shown
// and the next key goes on from there.
TEST_F(Panel, TheNameLimitRefusesAUnitWhole) {
  // k e n k: KA, the AA sign, LA, KA, again and again; one word.
  const std::string keys = "kenkkenkkenkkenkkenkkenk";
  std::string fits;  // the most keys whose word fits
  for (size_t k = 1; k <= keys.size() && Display(Iscii(keys.substr(0, k))).size() <= 20; ++k)
    fits = keys.substr(0, k);
  ASSERT_LT(fits.size(), keys.size());
  std::string atLimit, afterBackspace, afterKey, engine;
  script_.Click(tutor.OptTamil)
      .Do([&] { tutor.txtName.Text(""); })
      .Click(tutor.txtName)
      .Type(keys)
      .Do([&] { atLimit = tutor.txtName.Text(); })
      .Type("\b")
      .Do([&] { afterBackspace = tutor.txtName.Text(); })
      .Type("k")
      .Do([&] { afterKey = tutor.txtName.Text(); })
      .Do([&] { engine = EngineWord(); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(Hex(atLimit), Hex(Display(Iscii(fits))));
  const std::string left = fits.substr(0, fits.size() - 1);
  EXPECT_EQ(Hex(afterBackspace), Hex(Display(Iscii(left))));
  const std::string next = Display(Iscii(left + "k"));
  EXPECT_EQ(Hex(afterKey), Hex(next.size() <= 20 ? next : Display(Iscii(left))));
  EXPECT_EQ(Hex(engine), Hex(afterKey));
}

// A box at its limit refuses a key at every place of the name, keeps the
// name as it was (and the engine's word with it), and says so under itself
// in the interface's language; a name from the user list goes into the box
// whole, whatever its length, and signs in that learner.
TEST_F(Panel, TheLimitIsToldAtEveryPlaceAndNeverCutsAListedName) {
  // KA, the AA sign, LA, KA over and over: one word, as long as it fits.
  const std::string keys = "kenkkenkkenkkenkkenkkenk";
  std::string full;
  for (size_t k = 1; k <= keys.size() && Display(Iscii(keys.substr(0, k))).size() <= 20; ++k) full = keys.substr(0, k);
  const std::string english = "abcdefghijklmnopqrst";
  const std::string longName = "abcdefghijklmnopqrstuvwxyz";
  struct Seen {
    std::string box, engine, note;
    bool told = false;
  };
  std::vector<Seen> hindi, latin;
  auto look = [&](std::vector<Seen>* into) {
    script_.Do([&, into] {
      into->push_back({tutor.txtName.Text(), EngineWord(), tutor.txtName.LimitNote(),
                       forms::App().NoteControl() == &tutor.txtName});
    });
  };
  script_.Click(tutor.OptTamil).Do([&] { tutor.txtName.Text(""); }).Click(tutor.txtName).Type(full);
  const size_t hindiPlaces = Display(Iscii(full)).size();
  for (size_t p = 0; p < hindiPlaces; ++p) {
    script_.Key(36);
    for (size_t k = 0; k < p; ++k) script_.Key(39);
    script_.Type("k");
    look(&hindi);
  }
  script_.Click(tutor.OptEnglish).Do([&] { tutor.txtName.Text(""); }).Click(tutor.txtName).Type(english);
  for (size_t p = 0; p <= english.size(); ++p) {
    script_.Key(36);
    for (size_t k = 0; k < p; ++k) script_.Key(39);
    script_.Type("x");
    look(&latin);
  }
  std::string listed;
  script_.Do([&] {
    WriteText(Path("tutor/User/English/") + longName, "Name=" + longName + "\r\nDate Of Created=1\r\nTime Of Created=2\r\n");
  });
  script_.Click(tutor.OptTamil).Click(tutor.OptEnglish).Do([&] { listed = tutor.txtName.Text(); }).Key(13);
  script_.Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  ASSERT_EQ(hindi.size(), hindiPlaces);
  for (size_t p = 0; p < hindi.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Hex(hindi[p].box), Hex(Display(Iscii(full))));
    EXPECT_EQ(Hex(hindi[p].engine), Hex(hindi[p].box));
    EXPECT_TRUE(hindi[p].told);
    EXPECT_EQ(Hex(hindi[p].note), Hex(pages::kNameFull));
  }
  ASSERT_EQ(latin.size(), english.size() + 1);
  for (size_t p = 0; p < latin.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(latin[p].box, english);
    EXPECT_TRUE(latin[p].told);
    EXPECT_NE(latin[p].note.find("20"), std::string::npos) << latin[p].note;
  }
  EXPECT_EQ(listed, longName);
  EXPECT_EQ(App().UserName, longName);
  EXPECT_FALSE(TheInfo().IsLoaded());  // the listed learner, not a new one
  EXPECT_EQ(Users("English"), std::vector<std::string>{longName});
}

// With the Inscript layout file damaged, the start-up tells the learner which
// file it is and what to do, and the Hindi name box then types nothing, never
// the letters of another of the language's keyboards.
TEST_F(Panel, AnInscriptLayoutThatCannotBeLoadedIsToldAndTypesNothing) {
  dakrove::UninitDakrove();  // bound again below, to the damaged copy
  testsupport::MakeSuiteCopy(Path("suite"), {"qel/Hindi/inscript.bin"});
  WriteText(Path("windows/tarvoreg.ini"), "[VOK]\r\nvok.dll=" + Path("suite") + "/\r\n[DAKROVE]\r\ndakrove.dll=" +
                                              VORPEL_STAGE_DIR "/suite/\r\n[Paths]\r\nLogs=\r\n");
  std::string hindi, english, typed = "unset";
  script_
      .Do([&] {
        hindi = TheMsgBox().Visible() ? TheMsgBox().LblMsg.Caption() : "";
        english = TheMsgBox().LblMsg.ToolTipText();
      })
      .Click(TheMsgBox().CmdRespond(0))
      .Click(tutor.OptTamil)
      .Do([&] { tutor.txtName.Text(""); })
      .Click(tutor.txtName)
      .Type("kfj;")
      .Do([&] { typed = tutor.txtName.Text(); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(Hex(hindi), Hex(pages::kInscriptKeyboardRefused));
  EXPECT_NE(english.find(Path("suite") + "/qel/Hindi/inscript.bin"), std::string::npos) << english;
  EXPECT_NE(english.find("Install Vorpel again"), std::string::npos) << english;
  EXPECT_EQ(Hex(typed), "");
}

// A damaged installation ini pair is the file the start-up names: a NUL in the
// line that gives the language engine's folder cuts the folder, and the pair's
// file, not the intact keyboard file, is told. A folder without the engine
// names the engine; a NUL after the whole folder harms nothing.
TEST_F(Panel, ADamagedIniPairIsNamedAsTheFileAtFault) {
  const std::string suite = VORPEL_STAGE_DIR "/suite/";
  fs::create_directories(Path("empty"));
  struct Case {
    const char* what;
    std::string vokValue;
    std::string named;  // in the English text; "" for no notice
    const char* hindi;
  };
  const std::string ini = Path("windows/tarvoreg.ini");
  const Case cases[] = {
      {"a NUL inside the folder", suite.substr(0, 6) + std::string(1, '\0') + suite.substr(6), ini,
       pages::kInstallationFileDamaged},
      {"a NUL before the last separator", suite.substr(0, suite.size() - 1) + std::string(1, '\0') + "/", ini,
       pages::kInstallationFileDamaged},
      // A value that is no absolute folder means the engine's own folder,
      // where the installation keeps the manager too.
      {"bytes that are no folder", "\x01\x02garbage", "", ""},
      {"a folder without the engine", Path("empty") + "/", Path("empty") + "/vok.dll",
       pages::kInstallationFileDamaged},
      {"a NUL after the whole folder", suite + std::string(1, '\0') + "junk", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dakrove::UninitDakrove();  // bound again by the start-up, through the pair as it is now
    WriteText(ini, "[VOK]\r\nvok.dll=" + c.vokValue + "\r\n[DAKROVE]\r\ndakrove.dll=" + suite +
                       "\r\n[Paths]\r\nLogs=\r\n");
    std::string hindi, english;
    forms::Script script;
    forms::App().SetInput(&script);
    script.Do([&] {
      if (!TheMsgBox().Visible()) return;
      hindi = TheMsgBox().LblMsg.Caption();
      english = TheMsgBox().LblMsg.ToolTipText();
      TheMsgBox().CmdRespond(0).Press();
    });
    script.Do([&] { tutor.Unload(); });
    tutor.Show(forms::vbModal);
    if (c.named.empty()) {
      EXPECT_EQ(english, "");
      continue;
    }
    EXPECT_EQ(Hex(hindi), Hex(c.hindi));
    EXPECT_NE(english.find(c.named + " is missing"), std::string::npos) << english;
    EXPECT_EQ(english.find("inscript.bin"), std::string::npos) << english;
  }
  forms::App().SetInput(&script_);
}

// The language engine's list of the libraries that give it languages
// (vok.ini beside it), zero-filled, empty or a link to a file without end,
// with a letter of the name of the library of Hindi (V0) or of English (V3)
// changed, at every place of both names, or with V0 naming another library
// of the suite (English's, or one that is no vendor): Hindi does not load,
// and the one notice names that list, never the intact keyboard file; it
// comes within the deadline of the script. A library the list names that is
// there but does not load is named itself.
TEST_F(Panel, ADamagedVendorListIsNamedAsTheFileAtFault) {
  const std::string intact = testsupport::ReadText(VORPEL_STAGE_DIR "/suite/vok.ini");
  ASSERT_FALSE(intact.empty());
  struct Case {
    std::string what;
    std::function<void(const std::string& suite)> damage;
    size_t notices;  // a file that cannot be read at all is also told as the ini reader meets it
    std::string named = "vok.ini";
  };
  std::vector<Case> cases = {
      {"zero-filled", [&](const std::string& s) { WriteText(s + "/vok.ini", std::string(intact.size(), '\0')); }, 1},
      {"empty", [](const std::string& s) { WriteText(s + "/vok.ini", ""); }, 1},
      {"a link to /proc/self/pagemap",
       [](const std::string& s) {
         fs::remove(s + "/vok.ini");
         fs::create_symlink("/proc/self/pagemap", s + "/vok.ini");
       },
       2},
      {"tarvo.so zero-filled",
       [](const std::string& s) { WriteText(s + "/tarvo.so", std::string(fs::file_size(s + "/tarvo.so"), '\0')); }, 1,
       "tarvo.so"},
  };
  // V0, the library of Hindi, naming each other library of the suite's folder:
  // English's (a vendor that makes no Hindi) or one that is no vendor at all;
  // each intact, so the list is at fault.
  for (const auto& e : fs::directory_iterator(VORPEL_STAGE_DIR "/suite")) {
    const std::string library = e.path().stem().string();
    if (e.path().extension() != ".so" || library == "tarvo") continue;
    std::string changed = intact;
    const size_t at = changed.find("V0=") + 3;
    changed.replace(at, changed.find_first_of("\r\n", at) - at, library);
    cases.push_back({"V0=" + library, [changed](const std::string& s) { WriteText(s + "/vok.ini", changed); }, 1});
  }
  // Each letter of the two names in turn, changed to another letter (not the
  // same one in another case, which names the same file): a fixed-seed choice.
  std::mt19937 random(117);
  for (const char* key : {"V0=", "V3="}) {
    const size_t at = intact.find(key) + 3, end = intact.find_first_of("\r\n", at);
    ASSERT_NE(at, std::string::npos + 3);
    for (size_t k = at; k < end; ++k) {
      std::string changed = intact;
      char letter;
      do letter = static_cast<char>('a' + random() % 26);
      while (std::tolower(static_cast<unsigned char>(changed[k])) == letter);
      changed[k] = letter;
      cases.push_back({key + changed.substr(at, end - at),
                       [changed](const std::string& s) { WriteText(s + "/vok.ini", changed); }, 1});
    }
  }
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dakrove::UninitDakrove();
    const std::string suite = Path("suite" + std::to_string(n++));
    testsupport::MakeSuiteCopy(suite, {"vok.ini"});
    WriteText(suite + "/vok.ini", intact);
    c.damage(suite);
    const std::vector<std::pair<std::string, std::string>> told = StartWithEngineOf(suite);  // Hindi, English
    ASSERT_EQ(told.size(), c.notices) << (told.empty() ? "" : told[0].second);
    for (const auto& [hindi, english] : told) {
      EXPECT_NE(english.find(suite + "/" + c.named), std::string::npos) << english;
      EXPECT_EQ(english.find("inscript.bin"), std::string::npos) << english;
    }
    EXPECT_EQ(Hex(told.back().first), Hex(pages::kInstallationFileDamaged));
    EXPECT_NE(told.back().second.find(suite + "/" + c.named + " is missing"), std::string::npos) << told.back().second;
  }
}

// A keyboard line of the Hindi language's lsm.ini that is well formed but
// names what the keyboard cannot be made of: a kind that needs a file the
// line does not name (any kind but DL and DLCP types through a rule table,
// DLCP through a library), or a file of another kind (a rule table, a
// library, the list itself) where the layout table, the library or the rule
// table is due. Each file named is intact: the keyboard's refusal names
// lsm.ini, whose line is at fault, and no notice names the file it names.
TEST_F(Panel, AKeyboardLineThatNamesWhatCannotBeLoadedIsNamedAsTheFileAtFault) {
  const std::string intact = testsupport::ReadText(VORPEL_STAGE_DIR "/suite/qel/Hindi/lsm.ini");
  const auto lineOf = [&](const char* key) {
    const size_t at = intact.find(key), end = intact.find_first_of("\r\n", at);
    return std::make_pair(at, end);
  };
  struct Case {
    std::string what;
    const char* keyboard;
    std::string lsm;
  };
  std::vector<Case> cases;
  const auto withLine = [&](const char* key, const std::string& line) {
    const auto [at, end] = lineOf(key);
    return intact.substr(0, at) + key + line + intact.substr(end);
  };
  // Inscript (K1=DL,Inscript,inscript.bin): every other kind, and each other
  // file of the language's folder where its layout is due.
  for (const char* kind : {"DX", "TW", "DLCP", "dl", "D L"})
    cases.push_back({std::string("K1 kind ") + kind, "Inscript", withLine("K1=", std::string(kind) + ",Inscript,inscript.bin")});
  for (const auto& e : fs::directory_iterator(VORPEL_STAGE_DIR "/suite/qel/Hindi")) {
    const std::string file = e.path().filename().string();
    if (e.path().extension() == ".bin") continue;
    cases.push_back({"K1 layout " + file, "Inscript", withLine("K1=", "DL,Inscript," + file)});
  }
  cases.push_back({"K1 layout ..\\..\\glimbar.so", "Inscript", withLine("K1=", "DL,Inscript,..\\..\\glimbar.so")});
  // The typewriter (K2=TW,Typewriter,roman.bin,typewriter.rul): no rule
  // table, or a layout table or a library in its place.
  for (const char* other : {"", "inscript.bin", "hinplox.so", "..\\..\\glimbar.so"})
    cases.push_back({std::string("K2 rule table ") + other, "Typewriter",
                     withLine("K2=", std::string("TW,Typewriter,roman.bin,") + other)});
  // The phonetic keyboard's line asking for a rule table where its library is due.
  cases.push_back({"K0 library typewriter.rul", "Phonetic", withLine("K0=", "DLCP,Phonetic,roman.bin,typewriter.rul")});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dakrove::UninitDakrove();
    const std::string suite = Path("suite" + std::to_string(n++));
    testsupport::MakeSuiteCopy(suite, {"qel/Hindi/lsm.ini"});
    WriteText(suite + "/qel/Hindi/lsm.ini", c.lsm);
    // The keyboard of the case chosen as a course chooses it (Inscript is
    // chosen at the start).
    const std::string keyboard = c.keyboard;
    const std::vector<std::pair<std::string, std::string>> told = StartWithEngineOf(suite, [keyboard] {
      if (keyboard != "Inscript") SelectKeyboard(keyboard.c_str());
    });
    // The refusal names lsm.ini; a notice the engine's reading of a file in
    // the wrong place gave before it names lsm.ini too, and none another file.
    const std::string lsm = suite + "/qel/Hindi/lsm.ini";
    int refusals = 0;
    for (const auto& [hindi, english] : told) {
      refusals += english.find(std::string("The ") + c.keyboard + " keyboard cannot be used: its file " + lsm +
                               " is missing") != std::string::npos;
      size_t named = 0, files = 0;
      for (size_t at = english.find(lsm); at != std::string::npos; at = english.find(lsm, at + 1)) ++named;
      for (size_t at = english.find(suite + "/"); at != std::string::npos; at = english.find(suite + "/", at + 1)) ++files;
      EXPECT_TRUE(named > 0 && named == files) << english;
    }
    EXPECT_EQ(refusals, 1);
  }
}

TEST_F(Panel, EnglishUsersAndTheNameRules) {
  script_.Click(tutor.OptEnglish)
      .Do([&] { EXPECT_EQ(tutor.txtName.Text(), "Student"); })
      .Do([&] { tutor.txtName.Text(""); })
      .Click(tutor.txtName)
      .Type("abcdefghijklmnopqrstuvwxyz")  // the box holds 20 characters
      .Do([&] { EXPECT_EQ(tutor.txtName.Text(), "abcdefghijklmnopqrst"); })
      .Do([&] { tutor.txtName.Text("  "); })
      .Click(tutor.cmdOpenNxt)  // blanks only: "Enter your name"
      .Do([&] { EXPECT_EQ(TheMsgBox().LblMsg.Caption(), "Enter your name"); })
      .Click(TheMsgBox().CmdRespond(0))
      .Do([&] { tutor.txtName.Text("ab.c"); })
      .Click(tutor.cmdOpenNxt)  // a refused character
      .Do([&] { EXPECT_EQ(TheMsgBox().LblMsg.Caption(), "Enter a valid name"); })
      .Click(TheMsgBox().CmdRespond(0))
      .Do([&] { EXPECT_EQ(tutor.txtName.Text(), ""); })
      .Click(tutor.txtName)
      .Type(" Ravi ")
      .Key(13)  // Enter signs in, as Next does
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(App().UserName, "Ravi");
  EXPECT_EQ(Users("English"), std::vector<std::string>{"Ravi"});
  EXPECT_EQ(App().LayoutKind, kLayoutEnglish);
}

// Enter in the user list signs in the learner chosen there and does nothing
// more: the main menu, which has the keys then, does not take the same Enter.
TEST_F(Panel, EnterInTheUserListSignsInAndNothingMore) {
  WriteText(Path("tutor/User/English/Asha"), "Name=Asha\r\nDate Of Created=1/1/2004\r\nTime Of Created=x\r\n");
  bool menu = false, info = true;
  script_.Click(tutor.OptEnglish)
      .Click(tutor.File1)
      .Key(13)
      .Do([&] {
        menu = tutor.lbrMenuEng.Visible() && tutor.lbrMenuEng.HasFocus();
        info = TheInfo().IsLoaded();
      })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_TRUE(menu);
  EXPECT_FALSE(info);
  EXPECT_EQ(App().UserName, "Asha");
}

TEST_F(Panel, AnExistingUserSignsInWithoutRewritingTheFile) {
  WriteText(Path("tutor/User/English/Asha"), "Name=Asha\r\nDate Of Created=1/1/2004\r\nTime Of Created=x\r\n");
  auto before = fs::last_write_time(Path("tutor/User/English/Asha"));
  script_.Click(tutor.OptEnglish)
      .Do([&] { EXPECT_EQ(tutor.txtName.Text(), "Asha"); })  // the first user of the list
      .Click(tutor.cmdOpenNxt)
      .Do([&] { EXPECT_FALSE(TheInfo().IsLoaded()); })  // no welcome page
      .Do([&] { EXPECT_TRUE(tutor.lbrMenuEng.Visible()); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(App().UserFilePath, Path("tutor/User/English/Asha"));
  EXPECT_EQ(fs::last_write_time(Path("tutor/User/English/Asha")), before);
}

// A learner whose file cannot be read (here a folder of the name) is told,
// starts with empty progress (never the previous learner's, still in memory)
// and has a new file, so that progress is saved; what stood there is kept
// aside untouched.
TEST_F(Panel, AUserWhoseFileCannotBeReadIsToldAndStartsAfresh) {
  fs::create_directories(Path("tutor/User/English/Asha/inside"));
  for (int n = 4; n <= 10; ++n) {
    *App().ProgressLine(n) = std::string(100, '1') + "7";
    *App().ReachedSlot(n) = "7";
  }
  std::string told;
  script_.Click(tutor.OptEnglish)
      .Do([&] { tutor.txtName.Text("Asha"); })
      .Click(tutor.cmdOpenNxt)
      .Do([&] { told = TheMsgBox().Visible() ? TheMsgBox().LblMsg.Caption() : ""; })
      .Click(TheMsgBox().CmdRespond(0))
      .Do([&] { EXPECT_TRUE(tutor.lbrMenuEng.Visible()); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
  for (int n = 4; n <= 10; ++n) EXPECT_EQ(*App().ProgressLine(n), "") << n;
  EXPECT_TRUE(fs::is_directory(Path("tutor/User/English/Asha.unreadable/inside")));
  ASSERT_TRUE(MarkProgress(8, 3));
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(Path("tutor/User/English/Asha"), &lines));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Name=Asha");
  EXPECT_EQ(lines[7], "001" + std::string(97, '0') + "3");
}

TEST_F(Panel, DeletingACraftedNameTouchesNothingOutsideTheUserFolder) {
  WriteText(Path("tutor/User/x"), "keep");
  WriteText(Path("tutor/User/English/Bob"), "Name=Bob\r\n");
  script_.Click(tutor.OptEnglish)
      .Do([&] { tutor.txtName.Text("..\\x"); })
      .Click(tutor.File1)
      .Do([&] { tutor.txtName.Text("..\\x"); })
      .Key(46)
      .Click(TheMsgBox().CmdRespond(0))
      .Do([&] { tutor.txtName.Text("Bob"); })
      .Click(tutor.File1)
      .Key(46)
      .Click(TheMsgBox().cmdCancel)  // not confirmed: kept
      .Do([&] { EXPECT_TRUE(fs::exists(Path("tutor/User/English/Bob"))); })
      .Click(tutor.File1)
      .Key(46)
      .Click(TheMsgBox().CmdRespond(0))
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(ReadText(Path("tutor/User/x")), "keep");
  EXPECT_FALSE(fs::exists(Path("tutor/User/English/Bob")));
  EXPECT_EQ(UserFileFor("..", false), "");
  EXPECT_EQ(UserFileFor("a/b", true), "");
  EXPECT_EQ(UserFileFor("..\\x", true), "");
}

TEST_F(Panel, MessageBoxAnswersAndLanguage) {
  struct Case {
    int16_t layout;
    const char* menuType;
    int16_t buttons;
    int press;  // 0 OK, 1 the second of three, 2 the third, 3 Cancel
    int16_t answer;
    bool english;
  } cases[] = {
      {kLayoutInscript, "0", 6, 0, 6, false}, {kLayoutInscript, "0", 4, 3, 7, false},
      {kLayoutEnglish, "0", 4, 0, 6, true},   {kLayoutInscript, "1", 3, 1, 7, true},
      {kLayoutInscript, "x", 3, 2, 2, false}, {kLayoutTypewriter, "01", 6, 0, 6, true},
  };
  for (const auto& c : cases) {
    App().LayoutKind = c.layout;
    App().MenuType = c.menuType;
    FrmMsgBox& box = TheMsgBox();
    std::string caption, tip, font;
    bool cancelShown = false;
    script_.Do([&] {
      caption = box.LblMsg.Caption();
      tip = box.LblMsg.ToolTipText();
      font = box.LblMsg.FontName();
      cancelShown = box.cmdCancel.Visible();
      if (c.press == 3)
        box.cmdCancel.Press();
      else
        box.CmdRespond(c.press).Press();
    });
    EXPECT_EQ(ShowMessage("\x58\x74", "Text", 64, c.buttons), c.answer) << c.menuType << " " << c.buttons;
    EXPECT_EQ(caption, c.english ? "Text" : "\x58\x74");
    EXPECT_EQ(tip, "Text");
    EXPECT_EQ(font, c.english ? "Arial" : "HINTARV0");
    EXPECT_EQ(cancelShown, c.buttons == 4);
  }
  // Closed without a button: Cancel, not the answer before.
  script_.Do([&] { TheMsgBox().Unload(); });
  EXPECT_EQ(ShowMessage("a", "b", 36, 4), 7);
}

// Escape answers as a standard message box does: Cancel on a box with a
// Cancel button (the third button of three is its Cancel), OK on a box with
// OK alone, which a learner without a mouse must still be able to close.
TEST_F(Panel, EscapeClosesEveryMessageBox) {
  const struct {
    int16_t buttons, answer;
  } cases[] = {{6, 6}, {4, 7}, {3, 2}, {6, 6}};
  for (const auto& c : cases) {
    script_.Key(27);
    EXPECT_EQ(ShowMessage("\x58\x74", "Text", 64, c.buttons), c.answer) << c.buttons;
  }
}

// The three-button form: the second and third buttons carry Hindi captions
// in the Hindi face and no picture of OK's. A message of several lines gets
// a label as tall as its text, with the buttons below it inside the box.
TEST_F(Panel, MessageBoxFitsItsButtonsAndMessage) {
  App().LayoutKind = kLayoutEnglish;
  FrmMsgBox& box = TheMsgBox();
  struct Seen {
    int labelTop = 0, labelHeight = 0, buttonsTop = 0, boxHeight = 0;
  };
  auto look = [&](Seen* s) {
    script_.Do([&box, s] {
      s->labelTop = box.LblMsg.Top();
      s->labelHeight = box.LblMsg.Height();
      s->buttonsTop = box.CmdRespond(0).Top();
      s->boxHeight = box.Height();
      box.CmdRespond(0).Press();
    });
  };
  Seen one, three;
  look(&one);
  ShowMessage("x", "Short.", 64, 6);
  look(&three);
  ShowMessage("x",
              "A message long enough to need three lines or more in the box, so that its label must grow "
              "downwards and push the buttons and the bottom edge of the box along with it.",
              64, 6);
  EXPECT_GE(one.buttonsTop, one.labelTop + one.labelHeight);
  EXPECT_GT(three.labelHeight, one.labelHeight);
  EXPECT_GE(three.buttonsTop, three.labelTop + three.labelHeight);
  EXPECT_GE(three.boxHeight, three.buttonsTop + box.CmdRespond(0).Height());

  App().LayoutKind = kLayoutInscript;
  std::vector<std::string> fonts, pictures;
  script_.Do([&] {
    for (int i = 1; i <= 2; ++i) {
      fonts.push_back(box.CmdRespond(i).FontName());
      pictures.push_back(box.CmdRespond(i).ButtonPicture().Path());
    }
    box.CmdRespond(2).Press();
  });
  EXPECT_EQ(ShowMessage("\x58\x74", "Text", 32, 3), 2);
  EXPECT_EQ(fonts, (std::vector<std::string>{"HINTARV0", "HINTARV0"}));
  EXPECT_EQ(pictures, (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace vorpel
