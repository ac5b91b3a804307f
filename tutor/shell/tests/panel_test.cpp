// The sign-in panel and the message box, headless, with the staged suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bytes.h"
#include "codec_display.h"
#include "dakrove_routines.h"
#include "engine/syllable_codec.h"
#include "frm_info.h"
#include "frm_tutor.h"
#include "hindi_pages.h"
#include "keystroke/dakrove_api.h"
#include "msg_box.h"
#include "platform/module.h"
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
  EXPECT_EQ(Hex(users[0]), Hex(UserFileName(name)));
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
  WriteText(Path("tutor/User/Hindi/") + UserFileName(name), file);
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

// A user file's name is valid UTF-8: a name's bytes below 0x80 stand as they
// are, each byte from 0x80 as the character code page 1252 gives it. A file
// named the earlier way (the name's own bytes) reads back as those bytes.
TEST(UserFileNames, AreUtf8AndReadBack) {
  struct Case {
    std::string name, file;
  } cases[] = {
      {"asha", "asha"},
      {"\x75\x69\x74\xCD\x74\x55\x74\x7A", "\x75\x69\x74\xC3\x8D\x74\x55\x74\x7A"},  // Í
      {"\xE7\xF2", "\xC3\xA7\xC3\xB2"},                                                     // ç ò
      {"\x80\x81\x9F", "\xE2\x82\xAC\xC2\x81\xC5\xB8"},                                 // € U+0081 Ÿ
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(UserFileName(c.name)), Hex(c.file)) << Hex(c.name);
    EXPECT_EQ(Hex(UserNameOfFile(c.file)), Hex(c.name)) << Hex(c.name);
  }
  // Names of the earlier way: not such UTF-8, so their bytes are the name.
  for (std::string earlier : {"\xCD\x74", "\xE7", "a\xC3", "\xC3\x28"})
    EXPECT_EQ(Hex(UserNameOfFile(earlier)), Hex(earlier));
}

// A Hindi user whose file was named the earlier way is found: the list shows
// the name, signing in opens the main menu (no welcome page for a new user),
// and the file now has its UTF-8 name with its progress kept.
TEST_F(Panel, AUserFileNamedTheEarlierWayIsFound) {
  const std::string name = "\x75\x69\x74\xCD";
  WriteText(Path("tutor/User/Hindi/") + name, "Name=" + name + "\r\nDate Of Created=1\r\nTime Of Created=2\r\n" +
                                                    std::string(100, '1') + "5\r\n");
  script_.Click(tutor.OptTamil)
      .Do([&] { EXPECT_EQ(Hex(tutor.txtName.Text()), Hex(name)); })  // the first user of the list
      .Click(tutor.cmdOpenNxt)
      .Do([&] { EXPECT_FALSE(TheInfo().IsLoaded()); })
      .Do([&] { EXPECT_TRUE(tutor.lbrMenu.Visible()); })
      .Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  EXPECT_EQ(Users("Hindi"), std::vector<std::string>{UserFileName(name)});
  ASSERT_EQ(ReadProgressLines(), 0);
  EXPECT_EQ(App().ReachedSlot4, "5");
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
  EXPECT_EQ(Users("Hindi"), std::vector<std::string>{UserFileName(name)});
}

// Where the engine holds no word of the name (a name put into the box, a key
// that ends the engine's word, a moved caret), Backspace and Delete take the
// box's text in whole pieces, never a part of a syllable; a blank, which never
// enters a name, does not end the word.
TEST_F(Panel, WithoutTheEnginesWordANameGoesInWholePieces) {
  const std::string prefilled = texts::kDefaultHindiName;
  std::vector<std::string> boxes;
  auto look = [&] { script_.Do([&] { boxes.push_back(tutor.txtName.Text()); }); };
  script_.Click(tutor.OptTamil)
      .Do([&] { tutor.txtName.Text(prefilled); })
      .Click(tutor.txtName)
      .Key(35)  // End: after the name put in
      .Type("kf");
  look();  // [0] the name and कि
  script_.Type("\b");
  look();  // [1] the name and क
  script_.Type("\b");
  look();  // [2] the name
  script_.Type("\b");
  look();  // [3] nothing: the name went whole
  script_.Type("kdk ");  // क्क, then a blank that is not taken and ends nothing
  look();                // [4]
  script_.Type("\b");
  look();  // [5] क्
  script_.Type("k\xE9");  // the word goes on; then a character of no key ends it
  look();                 // [6] क्क
  script_.Type("\b");
  look();  // [7] nothing: the word the engine let go went whole
  script_.Type("kfk").Key(36).Key(39);  // Home, then Right: the caret inside the word
  script_.Type("\b");
  look();  // [8] nothing: the caret stood in the word, which went whole
  script_.Do([&] { tutor.txtName.Text(prefilled); }).Key(35).Type("kf").Key(36).Key(46);
  look();  // [9] Delete at the start took the whole name put in
  script_.Do([&] { tutor.Unload(); });
  tutor.Show(forms::vbModal);
  ASSERT_EQ(boxes.size(), 10u);
  EXPECT_EQ(Hex(boxes[0]), Hex(prefilled + Display(Iscii("kf"))));
  EXPECT_EQ(Hex(boxes[1]), Hex(prefilled + Display(Iscii("k"))));
  EXPECT_EQ(Hex(boxes[2]), Hex(prefilled));
  EXPECT_EQ(boxes[3], "");
  EXPECT_EQ(Hex(boxes[4]), Hex(Display(Iscii("kdk"))));
  EXPECT_EQ(Hex(boxes[5]), Hex(Display(Iscii("kd"))));
  EXPECT_EQ(Hex(boxes[6]), Hex(Display(Iscii("kdk"))));
  EXPECT_EQ(boxes[7], "");
  EXPECT_EQ(boxes[8], "");
  EXPECT_EQ(Hex(boxes[9]), Hex(Display(Iscii("kf"))));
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
