// Start-up, main menu, layout chooser and the page screens, headless, with
// the staged keystroke engine.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bytes.h"
#include "dakrove_routines.h"
#include "frm_info.h"
#include "frm_layout.h"
#include "frm_tutor.h"
#include "hindi_pages.h"
#include "msg_box.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/utf8.h"
#include "program_state.h"
#include "registry_value.h"
#include "shell_open.h"
#include "frm_test_option.h"
#include "stand_ins.h"
#include "temp_root.h"
#include "shell_fixture.h"
#include "tutor_root.h"
#include "texts.h"
#include "user_file.h"

namespace vorpel {
namespace {

namespace fs = std::filesystem;
using testsupport::WriteText;

TEST(KeyPath, JoinsAndFoldsSeparators) {
  struct Case {
    const char *a, *b, *c, *want;
  } cases[] = {
      {"SOFTWARE", "ZTOPW1.0", "Menu", "SOFTWARE\\ZTOPW1.0\\Menu"},
      {"SOFTWARE\\", "", "\\Menu", "SOFTWARE\\Menu"},
      {"a//b", "c\\\\\\d", "", "a\\b\\c\\d"},
      {"", "", "", ""},
  };
  for (auto& c : cases) EXPECT_EQ(BuildKeyPath(c.a, c.b, c.c), c.want) << c.a;
}

TEST(ProgramFolder, HasNoTrailingSeparator) {
  EXPECT_EQ(FolderOfProgram("/opt/vorpel/vorpel"), "/opt/vorpel");
  EXPECT_EQ(FolderOfProgram("/vorpel"), "");  // at the root: paths are "" + "/Gra/..."
}

TEST_F(Shell, StartUpReadsTheSettingAndRegistersTheFontsInOrder) {
  script_.Do([&] {
    EXPECT_TRUE(tutor.pnlOpen.Visible());
    EXPECT_TRUE(tutor.cmdExit.Visible());
    EXPECT_FALSE(tutor.lbrMenu.Visible());
    EXPECT_FALSE(tutor.lbrMenuEng.Visible());
    EXPECT_EQ(Marks(tutor.lbrMenu), "10");
    EXPECT_EQ(Marks(tutor.lbrMenuEng), "00");
    EXPECT_EQ(tutor.txtName.Text(), "");  // an empty user folder leaves the name box empty
    EXPECT_EQ(tutor.Picture1.Left(), (forms::kScreenWidth - 9600) / 2);
    EXPECT_EQ(tutor.Label1.Caption(), texts::kRegisterPrompt);
  });
  script_.Do([&] { tutor.Unload(); });
  Run();
  EXPECT_EQ(App().AppFolder, Path("tutor"));
  EXPECT_EQ(App().MenuType, "0");
  EXPECT_EQ(App().HindiInterface, kTrue);
  std::vector<std::string> want;
  for (const char* f : {"ZR3.ttf", "ZR34.ttf", "ZR39.ttf", "ZR23.ttf"}) want.push_back(Path("windows/Fonts/") + f);
  auto fonts = platform::FontResources();  // the keystroke engine's language adds its own after them
  ASSERT_GE(fonts.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(fonts.begin(), fonts.begin() + 4), want);
}

TEST_F(Shell, MenuTypeOneMakesTheHindiInterfacesBoxesEnglish) {
  SetMenuType("1");
  script_.Click(tutor.OptTamil)
      .Key(27)
      .Do([&] { EXPECT_EQ(TheMsgBox().LblMsg.Caption(), "Wish to exit from Typing Tutor?"); })
      .Click(TheMsgBox().cmdCancel)
      .Do([&] { EXPECT_TRUE(tutor.Visible()); })
      .Key(27)
      .Click(TheMsgBox().CmdRespond(0));
  Run();
  EXPECT_EQ(App().MenuType, "1");
  EXPECT_TRUE(forms::App().Ended());
}

TEST_F(Shell, BlankMenuTypeCountsAsZero) {
  SetMenuType("  ");
  script_.Do([&] { tutor.Unload(); });
  Run();
  EXPECT_EQ(App().MenuType, "0");
}

TEST_F(Shell, EnglishMenuItemsAndTheirScreens) {
  WriteText(Path("tutor/Help_English.rtf"), "{\\rtf1}");
  SignInEnglish();
  script_.Do([&] {
    EXPECT_TRUE(tutor.lbrMenuEng.Visible());
    EXPECT_FALSE(tutor.lbrMenu.Visible());
  });
  struct Case {
    const char* item;
    forms::Form* screen;
  } cases[] = {{" Test", &TheTestOption()}, {" Numbers", &TheNumPad()}, {" Special Characters", &TheSplChar()}};
  for (auto& c : cases) {
    Item(tutor.lbrMenuEng, c.item[1] == 'T' ? 0 : 2, c.item);
    script_.Do([&] {
      EXPECT_TRUE(c.screen->Visible()) << c.item;
      EXPECT_FALSE(tutor.lbrMenuEng.Visible());
      EXPECT_FALSE(tutor.cmdExit.Visible());
    });
    Close(c.screen);
    script_.Do([&] {
      EXPECT_TRUE(tutor.lbrMenuEng.Visible()) << c.item;
      EXPECT_FALSE(tutor.lbrMenu.Visible());
      EXPECT_TRUE(tutor.cmdExit.Visible());
    });
  }
  // The layout items: " Hindi Inscript" drops " Special Characters", " English" brings it back, once.
  Item(tutor.lbrMenuEng, 1, " Hindi Inscript");
  Item(tutor.lbrMenuEng, 1, " Hindi Inscript");
  script_.Do([&] {
    EXPECT_EQ(tutor.lbrMenuEng.GroupAt(2).items.size(), 1u);
    EXPECT_EQ(App().LayoutKind, kLayoutInscript);
    EXPECT_EQ(Marks(tutor.lbrMenuEng), "10");
  });
  Item(tutor.lbrMenuEng, 1, " English");
  Item(tutor.lbrMenuEng, 1, " English");
  script_.Do([&] {
    EXPECT_EQ(tutor.lbrMenuEng.GroupAt(2).items.size(), 2u);
    EXPECT_EQ(tutor.lbrMenuEng.GroupAt(2).items[1].caption, " Special Characters");
    EXPECT_EQ(Marks(tutor.lbrMenuEng), "01");
    EXPECT_EQ(App().ReselectLesson, kTrue);  // the lesson menu opened next clears it
  });
  Item(tutor.lbrMenuEng, 0, " Help");
  // Lessons: the English introduction, then Next opens the lesson menu.
  Item(tutor.lbrMenuEng, 0, " Lessons");
  script_.Do([&] {
    EXPECT_EQ(TheInfo().Tag(), "ENGINFO");
    EXPECT_EQ(TheInfo().LblHead.Caption(), "Touch Type Basics");
    EXPECT_EQ(TheInfo().LblHelpInfo.Caption(), kTouchTypingText);
  });
  script_.Click(TheInfo().cmdNext).Do([&] { EXPECT_TRUE(TheLesson().Visible()); }).Key(27);
  script_.Do([&] { tutor.Unload(); });
  Run();
  EXPECT_EQ(opened_, std::vector<std::string>{Path("tutor/Help_English.rtf")});
}

// The shipped help documents open; where the desktop has no program for them
// a notice says so (in English here: the English menu).
TEST_F(Shell, HelpWithoutAProgramToOpenItGivesANotice) {
  WriteText(Path("tutor/Help_English.rtf"), "{\\rtf1}");
  DocumentRecorder() = nullptr;
  const char* path = getenv("PATH");
  std::string saved = path ? path : "";
  setenv("PATH", Path("empty").c_str(), 1);  // no xdg-open to be found
  std::string notice;
  SignInEnglish();
  Item(tutor.lbrMenuEng, 0, " Help");
  script_.Do([&] {
    notice = TheMsgBox().Visible() ? TheMsgBox().LblMsg.Caption() : "";
    TheMsgBox().CmdRespond(0).Press();
  });
  script_.Do([&] { tutor.Unload(); });
  Run();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(notice, "No program was found to open the help");
}

TEST_F(Shell, HindiMenuLayoutItemsSwitchTheEngineLanguage) {
  WriteText(Path("tutor/User/Hindi/abc"), "Name=abc\r\n");
  script_.Click(tutor.cmdOpenNxt).Do([&] { EXPECT_TRUE(tutor.lbrMenu.Visible()); });
  Item(tutor.lbrMenu, 1, texts::kMenuEnglish);
  script_.Do([&] {
    EXPECT_EQ(App().LayoutKind, kLayoutEnglish);
    EXPECT_EQ(Marks(tutor.lbrMenu), "01");
    EXPECT_TRUE(tutor.lbrMenu.Visible());
  });
  // No Help_hindi.rtf in this root: the missing document is told by name
  // (in English, the layout chosen being English) and nothing is opened.
  Item(tutor.lbrMenu, 0, texts::kMenuHelp);
  script_.Do([&] {
    ASSERT_TRUE(TheMsgBox().Visible());
    std::string told = TheMsgBox().LblMsg.Caption();
    EXPECT_NE(told.find(Path("tutor/Help_hindi.rtf")), std::string::npos) << told;
    EXPECT_EQ(told, TheMsgBox().LblMsg.ToolTipText());
    TheMsgBox().CmdRespond(0).Press();
  });
  script_.Do([&] { EXPECT_TRUE(opened_.empty()); });
  Item(tutor.lbrMenu, 0, texts::kMenuLessons);
  script_.Do([&] { EXPECT_EQ(TheInfo().Tag(), "ENGINFO"); })
      .Click(TheInfo().cmdCancel)
      .Do([&] { EXPECT_TRUE(tutor.lbrMenu.Visible()); });
  Item(tutor.lbrMenu, 1, texts::kMenuInscript);
  script_.Do([&] { tutor.Unload(); });
  Run();
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(App().LayoutKind, kLayoutInscript);
  EXPECT_EQ(Marks(tutor.lbrMenu), "10");
}

TEST_F(Shell, ControlKeysOnThePictureBox) {
  SignInEnglish();
  struct Case {
    char key;
    int16_t layout;
    const char* marks;  // of both bars
  } cases[] = {{'E', kLayoutEnglish, "01"}, {'F', kLayoutTypewriter, "01"}, {'D', kLayoutInscript, "10"}};
  for (auto& c : cases) {
    script_.Key(c.key, forms::kCtrlMask | forms::kShiftMask).Do([&] {
      EXPECT_EQ(App().LayoutKind, c.layout) << c.key;
      EXPECT_EQ(Marks(tutor.lbrMenu), c.marks) << c.key;
      EXPECT_EQ(Marks(tutor.lbrMenuEng), c.marks) << c.key;
    });
  }
  struct Screen {
    char key;
    forms::Form* screen;
  } screens[] = {{'L', &TheLesson()}, {'T', &TheTestOption()}, {'N', &TheNumPad()}, {'S', &TheSplChar()}};
  for (auto& s : screens) {
    script_.Key(s.key, forms::kCtrlMask).Do([&] {
      EXPECT_TRUE(s.screen->Visible()) << s.key;
      EXPECT_FALSE(tutor.lbrMenuEng.Visible());
    });
    Close(s.screen);
  }
  script_.Key('H', forms::kCtrlMask).Do([&] { EXPECT_TRUE(tutor.lbrMenuEng.Visible()); });
  script_.Do([&] { tutor.Unload(); });
  Run();
  EXPECT_EQ(App().FromTestScreen, kTrue);
}

// The menu that shows has the keys: Down and Up move its current item (on
// into the next group), Enter chooses it, Esc on the screen it opened comes
// back to it with the keys, and its control keys work from it.
TEST_F(Shell, TheMenuHasTheKeysAndItsArrowsAndEnterChoose) {
  SignInEnglish();
  script_.Do([&] { EXPECT_TRUE(tutor.lbrMenuEng.HasFocus()); })
      .Key(40)
      .Key(13)
      .Do([&] { EXPECT_TRUE(TheTestOption().Visible()); })
      .Key(27)  // the options' Cancel
      .Do([&] {
        EXPECT_FALSE(TheTestOption().IsLoaded());
        EXPECT_TRUE(tutor.lbrMenuEng.Visible() && tutor.lbrMenuEng.HasFocus());
      })
      // Down past Help opens the layout group: its second item is English.
      .Key(40).Key(40).Key(40).Key(40)
      .Key(13)
      .Do([&] {
        EXPECT_EQ(tutor.lbrMenuEng.CurrentGroup(), 1);
        EXPECT_EQ(App().LayoutKind, kLayoutEnglish);
        EXPECT_EQ(Marks(tutor.lbrMenuEng), "01");
      })
      .Key(38)
      .Type(" ")
      .Do([&] { EXPECT_EQ(App().LayoutKind, kLayoutInscript); })
      .Key('T', forms::kCtrlMask)
      .Do([&] { EXPECT_TRUE(TheTestOption().Visible()); });
  Close(&TheTestOption());
  script_.Do([&] { tutor.Unload(); });
  Run();
}

// The test's minutes box, the other one-line box a learner types into,
// selects with Shift and the caret keys like the name box: a digit typed
// replaces the selection, Delete takes it.
TEST_F(Shell, TheMinutesBoxSelectsWithShiftAndTheCaretKeys) {
  SignInEnglish();
  std::vector<std::string> texts;
  auto look = [&] { script_.Do([&] { texts.push_back(TheTestOption().txtTimer.Text()); }); };
  script_.Key('T', forms::kCtrlMask).Click(TheTestOption().txtTimer).Key(35).Key(36, forms::kShiftMask).Type("2");
  look();  // [0] the selected "30" replaced
  script_.Type("5");
  look();  // [1]
  script_.Key(37, forms::kShiftMask).Type("0");
  look();  // [2] the 5 selected and replaced
  script_.Key(36).Key(35, forms::kShiftMask).Key(46);
  look();  // [3] all selected and deleted
  Close(&TheTestOption());
  script_.Do([&] { tutor.Unload(); });
  Run();
  EXPECT_EQ(texts, (std::vector<std::string>{"2", "25", "20", ""}));
}

TEST_F(Shell, EscOnTheMenuCancelKeepsItOkReturnsToTheHindiPanel) {
  SignInEnglish();
  script_.Key(27)
      .Do([&] { EXPECT_EQ(TheMsgBox().LblMsg.Caption(), "Wish to exit from the Session?"); })
      .Click(TheMsgBox().cmdCancel)
      .Do([&] { EXPECT_TRUE(tutor.lbrMenuEng.Visible()); })
      .Key(27)
      .Click(TheMsgBox().CmdRespond(0))
      .Do([&] {
        EXPECT_TRUE(tutor.OptTamil.Value());
        EXPECT_TRUE(tutor.pnlOpen.Visible());
        EXPECT_FALSE(tutor.lbrMenuEng.Visible());
        EXPECT_EQ(App().HindiInterface, kTrue);
        EXPECT_EQ(App().LayoutKind, kLayoutInscript);
      })
      .Click(tutor.cmdExit);
  Run();
  EXPECT_TRUE(forms::App().Ended());
  EXPECT_FALSE(TheInfo().IsLoaded());
}

TEST_F(Shell, AltF4EndsAtOnce) {
  script_.Click(tutor.txtName).Key(115, forms::kAltMask);
  Run();
  EXPECT_TRUE(forms::App().Ended());
}

// OK (Enter), Cancel, and Alt+F4, which is Cancel here: the chooser closes
// and the menu the flags name opens, the program goes on.
TEST_F(Shell, LayoutChooser) {
  enum class Close { kOk, kCancel, kAltF4 };
  struct Case {
    const char* tag;
    int16_t layout;
    bool alphabets;
    int click;  // option clicked, -1 none
    Close close;
    int16_t wantLayout;
    forms::Form* wantScreen;
  } cases[] = {
      {"LYT", kLayoutInscript, true, 2, Close::kOk, kLayoutEnglish, &TheLesson()},
      {"LYT", kLayoutTypewriter, true, -1, Close::kOk, kLayoutTypewriter, &TheLesson()},  // the hidden option: unchanged
      {"LSN", kLayoutEnglish, true, 1, Close::kOk, kLayoutEnglish, &TheNumPad()},
      {"LSN", kLayoutInscript, true, 1, Close::kCancel, kLayoutInscript, &TheLesson()},  // Alphabets tested first
      {"LSN", kLayoutInscript, true, 1, Close::kAltF4, kLayoutInscript, &TheLesson()},
      {"LYT", kLayoutInscript, true, 2, Close::kAltF4, kLayoutInscript, &TheLesson()},  // nothing chosen
      {"LSN", kLayoutEnglish, false, -1, Close::kAltF4, kLayoutEnglish, &TheNumPad()},
      {"LYT", kLayoutEnglish, false, 0, Close::kAltF4, kLayoutEnglish, &TheNumPad()},
  };
  for (auto& c : cases) {
    App().LayoutKind = c.layout;
    App().AlphabetsScheme = c.alphabets ? kTrue : kFalse;
    App().NumPadRun = c.alphabets ? kFalse : kTrue;
    App().SplCharRun = kFalse;
    forms::Script script;
    forms::App().SetInput(&script);
    FrmLayout& layout = TheLayout();
    if (c.click >= 0) script.Click(layout.OptLayout(c.click));
    switch (c.close) {
      case Close::kOk: script.Key(13); break;
      case Close::kCancel: script.Click(layout.cmdCancel); break;
      case Close::kAltF4: script.Key(115, forms::kAltMask); break;
    }
    bool shown = false, chooserGone = false;
    script.Do([&] {
      shown = c.wantScreen->Visible();
      chooserGone = !layout.IsLoaded();
      c.wantScreen->Unload();  // back where the chooser was opened from
    });
    layout.Tag(c.tag);
    layout.Show(forms::vbModal);
    EXPECT_TRUE(shown) << c.tag << c.click;
    EXPECT_TRUE(chooserGone) << c.tag << c.click;
    EXPECT_FALSE(forms::App().Ended()) << c.tag << c.click;
    EXPECT_EQ(App().LayoutKind, c.wantLayout) << c.tag << c.click;
    // Cancel leaves the clicked flag set beside Alphabets.
    if (c.close == Close::kCancel) {
      EXPECT_EQ(App().NumPadRun, kTrue);
    }
    forms::App().SetInput(&script_);
  }
}

// User files that are not what the tutor writes, through the real sign-in
// (the name offered by the list, Enter) and the lesson menu: a file read where
// it can be (any line ends, mixed too; UTF-16 or UTF-8 with its mark) shows
// its ticks as it holds them, without a word; a file that is no user file
// (binary, cut before its name, UTF-16 without its mark, lines no user file
// has, more lines than it has, larger than it can be, a link) is told, set
// aside whole, and a new one begun. Either way the next progress saved leaves a file the tutor
// writes, its first line the learner's name.
TEST_F(Shell, DamagedUserFilesAreReadWhereTheyCanBeAndOtherwiseToldAndSetAside) {
  // Exercises 1.2 (slot 4) and 1.3 (slots 5 and 6) done, slot 6 reached last,
  // in the Inscript and the English lessons: both menus tick entries 1 and 2.
  const std::string flags = "0001110" + std::string(93, '0');
  auto file = [&](const std::string& name, const std::string& end) {
    std::string text = "Name=" + name + end + "Date Of Created=1/1/2004" + end + "Time Of Created=x" + end;
    for (int n = 4; n <= 10; ++n) text += (n == 4 || n == 8 ? flags + "6" : std::string(100, '0')) + end;
    return text;
  };
  auto utf16 = [](const std::string& text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) {
      WCHAR w = 0;
      MultiByteToWideChar(1252, 0, &c, 1, &w, 1);
      const char lo = static_cast<char>(w & 0xFF), hi = static_cast<char>(w >> 8);
      out += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
  };
  auto utf8 = [](const std::string& text) {
    std::string out = "\xEF\xBB\xBF";
    for (char c : text) {
      WCHAR w = 0;
      MultiByteToWideChar(1252, 0, &c, 1, &w, 1);
      if (w < 0x80) {
        out += static_cast<char>(w);
      } else if (w < 0x800) {
        out += static_cast<char>(0xC0 | (w >> 6));
        out += static_cast<char>(0x80 | (w & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (w >> 12));
        out += static_cast<char>(0x80 | ((w >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (w & 0x3F));
      }
    }
    return out;
  };
  std::mt19937 random(87);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  const std::string hindi = "\x75\x69\x74\xCD\x74\x55\x74\x7A";  // the panel's default name, bytes from 0x80
  // Every line end there is, by turns, in one file.
  auto mixed = [&](const std::string& name) {
    const std::string ends[] = {"\r\n", "\n", "\r", "\n\r"};
    std::string text = file(name, "\n"), out;
    size_t n = 0;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      out += text.substr(at, end - at) + ends[n++ % 4];
    return out;
  };
  std::string junk = "Name=Junk\r\n";
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>(' ' + random() % 95);
  std::string prose = "Name=Prose\r\nDate Of Created=1/1/2004\r\nTime Of Created=x\r\n";
  for (const char* line : {"Dear diary,", "today I typed.", "Tomorrow more."}) prose += std::string(line) + "\r\n";
  std::string longer = file("Eleven", "\r\n");
  longer += std::string(100, '0') + "\r\n";
  std::string endless = file("Endless", "\r\n");
  for (int i = 0; i < 2000000; ++i) endless += "\r\n";
  struct Case {
    const char* what;
    std::string name;
    bool hindi;
    std::string bytes;
    bool read;            // read as a user file (else told and set aside)
    const char* ticked;   // the lesson menu's ticks
    std::string linkTo = "";  // the file is a link to this one, which holds the bytes
    bool hardLink = false;    // that link is a hard link
    const char* toldOf = "could not be read";  // what the notice of a file set aside says
  };
  // What an editor leaves behind in a user file, read as the format allows:
  // blanks or a tab after a progress line's slot number, a last line of
  // blanks, a file of a line end alone. Damage stays refused.
  auto edited = [&](const std::string& name, const std::string& after, const std::string& tail) {
    std::string text = file(name, "\r\n");
    const size_t at = text.find(flags + "6") + flags.size() + 1;
    return text.insert(at, after) + tail;
  };
  // A blank put into the first progress line at a column, or over it.
  auto blankAt = [&](const std::string& name, size_t column, bool over) {
    std::string text = file(name, "\r\n");
    const size_t at = text.find(flags + "6") + column;
    return over ? text.replace(at, 1, " ") : text.insert(at, " ");
  };
  const std::vector<Case> cases = {
      {"CR LF, as the tutor writes", "Crlf", false, file("Crlf", "\r\n"), true, "0110000"},
      {"LF only", "Lf", false, file("Lf", "\n"), true, "0110000"},
      {"CR only", "Cr", false, file("Cr", "\r"), true, "0110000"},
      {"UTF-16 with its mark", "Utf", false, utf16(file("Utf", "\r\n"), true), true, "0110000"},
      {"UTF-16, big-endian", "Big", false, utf16(file("Big", "\r\n"), false), true, "0110000"},
      {"UTF-8 with its mark", "Eight", false, utf8(file("Eight", "\r\n")), true, "0110000"},
      {"a Hindi name in UTF-16", hindi, true, utf16(file(hindi, "\r\n"), true), true, "0110000"},
      {"empty", "Empty", false, "", true, "0000000"},
      {"a cut line", "Cut", false, file("Cut", "\r\n").substr(0, file("Cut", "\r\n").rfind("0001110") + 5), true,
       "0100000"},
      {"random bytes", "Noise", false, noise, false, "0000000"},
      {"cut before its name", "Nam", false, "Nam", false, "0000000"},
      {"UTF-16 without its mark", "Bare", false, utf16(file("Bare", "\r\n"), true).substr(2), false, "0000000"},
      {"LF CR", "Lfcr", false, file("Lfcr", "\n\r"), true, "0110000"},
      {"LF CR, Hindi", hindi, true, file(hindi, "\n\r"), true, "0110000"},
      {"line ends mixed", "Mixed", false, mixed("Mixed"), true, "0110000"},
      {"4 KB of printable junk after the name", "Junk", false, junk, false, "0000000"},
      {"lines that are no progress lines", "Prose", false, prose, false, "0000000"},
      {"an eleventh line", "Eleven", false, longer, false, "0000000"},
      {"two million empty lines more", "Endless", false, endless, false, "0000000"},
      {"a link to another learner's file", "Linked", false, file("Other", "\r\n"), false, "0000000", "elsewhere/Other"},
      {"blanks after the slot number", "Blanks", false, edited("Blanks", "   ", ""), true, "0110000"},
      {"a tab after the slot number", "Tab", false, edited("Tab", "\t", ""), true, "0110000"},
      {"a blank and a tab after it, Hindi", hindi, true, edited(hindi, " \t", ""), true, "0110000"},
      {"a last line of blanks", "Last", false, edited("Last", "", "    "), true, "0110000"},
      {"a last line of blanks and a tab, ended", "Ended", false, edited("Ended", "", " \t \r\n"), true, "0110000"},
      {"a line end alone", "Blank", false, "\r\n", true, "0000000"},
      {"a line of blanks alone", "Space", false, " \n", true, "0000000"},
      {"the name in other letter cases", "Cases", false, file("CASES", "\r\n"), true, "0110000"},
      // Saved by an editor as UTF-8 without its mark: the name's bytes from
      // 0x80 are two bytes each.
      {"UTF-8 without its mark, Hindi", hindi, true, utf8(file(hindi, "\r\n")).substr(3), true, "0110000"},
      {"UTF-8 without its mark", "Jos\xE9", false, utf8(file("Jos\xE9", "\r\n")).substr(3), true, "0110000"},
      {"a blank inside the flags", "Inside", false, blankAt("Inside", 3, true), false, "0000000"},
      {"a blank before the flags", "Before", false, blankAt("Before", 0, false), false, "0000000"},
      {"a blank before the slot number", "Split", false, blankAt("Split", 100, false), false, "0000000"},
      {"a letter after the slot number", "Letter", false, edited("Letter", "x", ""), false, "0000000"},
      {"a last line of blanks and a letter", "Tail", false, edited("Tail", "", "  x"), false, "0000000"},
      {"a hard link to another learner's file", "Hard", false, file("Other", "\r\n"), false, "0000000", "elsewhere/Other",
       true, "another learner"},
      {"a copy of another learner's file", "Copy", false, file("Other", "\r\n"), false, "0000000", "", false,
       "another learner"},
      // A Hindi name's letters in another case are other letters of the font:
      // another learner's name.
      {"a Hindi name with its letters in another case", "\x58\x74\xCD", true, file("\x78\x54\xCD", "\r\n"), false,
       "0000000", "", false, "another learner"},
  };
  struct Seen {
    SignedIn signedIn;
    std::string user, text;
    bool marked = false;
    std::vector<std::string> after;
  };
  std::vector<Seen> seen(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Seen* s = &seen[i];
    const std::string path = Path(std::string("tutor/User/") + (c.hindi ? "Hindi/" : "English/")) + UserFileName(c.name, c.hindi);
    // The learner's file is the only one of the folder when the panel shows it.
    script_.Do([this, path, c] {
      for (const char* folder : {"tutor/User/Hindi", "tutor/User/English"})
        for (auto& e : fs::directory_iterator(Path(folder)))
          if (e.path().extension() != ".unreadable") fs::remove_all(e.path());
      if (c.linkTo.empty()) {
        WriteText(path, c.bytes);
      } else {
        fs::create_directories(fs::path(Path(c.linkTo)).parent_path());
        WriteText(Path(c.linkTo), c.bytes);
        if (c.hardLink)
          fs::create_hard_link(Path(c.linkTo), path);
        else
          fs::create_symlink(Path(c.linkTo), path);
      }
    });
    SignInOnThePanel(c.hindi, &s->signedIn);
    script_.Do([] { TheLesson().Unload(); })  // back on the main menu
        .Do([&, s, path, c] {
          s->user = App().UserName;
          s->marked = MarkProgress(c.hindi ? 4 : 8, 1);
          ReadTextLines(path, &s->after);
          s->text = testsupport::ReadText(path);
          tutor.StartUp();
        });
  }
  script_.Do([&] { tutor.Unload(); });
  Run();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Seen& s = seen[i];
    SCOPED_TRACE(c.what);
    const std::string path = Path(std::string("tutor/User/") + (c.hindi ? "Hindi/" : "English/")) + UserFileName(c.name, c.hindi);
    EXPECT_EQ(testsupport::Hex(s.signedIn.offered), testsupport::Hex(c.name));
    EXPECT_EQ(testsupport::Hex(s.user), testsupport::Hex(c.name));
    EXPECT_EQ(s.signedIn.told.empty(), c.read) << s.signedIn.told;
    if (!c.read) {
      EXPECT_NE(s.signedIn.told.find(c.toldOf), std::string::npos) << s.signedIn.told;
    }
    EXPECT_NE(s.signedIn.menu.find(std::string("ticked=") + c.ticked), std::string::npos) << s.signedIn.menu;
    // Set aside whole, or nothing set aside.
    EXPECT_EQ(fs::exists(path + ".unreadable"), !c.read);
    if (!c.read) {
      EXPECT_EQ(testsupport::ReadText(path + ".unreadable"), c.bytes);
    }
    // A link is set aside as a link; what it led to is left as it was.
    if (!c.linkTo.empty()) {
      EXPECT_EQ(fs::is_symlink(path + ".unreadable"), !c.hardLink);
      EXPECT_EQ(testsupport::ReadText(Path(c.linkTo)), c.bytes);
    }
    // The next progress: the file as the tutor writes it, the name first.
    EXPECT_TRUE(s.marked);
    const size_t line = c.hindi ? 4 : 8;
    ASSERT_GE(s.after.size(), line);
    EXPECT_EQ(s.after[line - 1].substr(0, 1), "1");
    EXPECT_TRUE(platform::EqualNoCase(s.after[0], "Name=" + c.name)) << testsupport::Hex(s.after[0]);
    EXPECT_EQ(s.after[1].rfind("Date Of Created=", 0), 0u);
    EXPECT_EQ(s.after[2].rfind("Time Of Created=", 0), 0u);
    const std::string& text = s.text;
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : text, "\r\n");
  }
}

// A learner's file that an editor opened and saved again reads as the
// learner's whichever way the editor read its bytes: as code page 1252 or as
// Latin-1 (where a byte from 0x80 to 0x9F is the character of that number,
// which code page 1252 has none of: ऋ, 0x9F in the Hindi font, is U+009F),
// saved as UTF-8 with or without its mark, or as UTF-16. Every byte from 0x80
// to 0x9F stands in a Hindi name's first place (where ऋतु has ऋ), each file
// saved as UTF-8 without its mark, each reading; ऋतु itself in every form.
// The learner signs in on the panel that offers the file's name and finds
// the exercises the file ticks, with nothing set aside.
TEST_F(Shell, ALearnersFileSavedAgainFromEitherReadingOfItsBytesIsTheLearners) {
  const std::string ritu = "\x9F\xF1Tt\xE4";  // ऋतु
  const std::string flags = "0001110" + std::string(93, '0');
  auto file = [&](const std::string& name) {
    std::string text = "Name=" + name + "\r\nDate Of Created=1/1/2004\r\nTime Of Created=x\r\n";
    for (int n = 4; n <= 10; ++n) text += (n == 4 ? flags + "6" : std::string(100, '0')) + "\r\n";
    return text;
  };
  enum Form { kUtf8, kUtf8Marked, kUtf16 };
  // The text as the editor saves it, each byte read as latin1 says.
  auto saved = [](const std::string& text, bool latin1, Form form) {
    std::u32string read;
    for (char c : text) {
      WCHAR w = static_cast<unsigned char>(c);
      if (!latin1) MultiByteToWideChar(1252, 0, &c, 1, &w, 1);
      read += static_cast<char32_t>(w);
    }
    std::string out = form == kUtf8Marked ? "\xEF\xBB\xBF" : form == kUtf16 ? "\xFF\xFE" : "";
    for (char32_t cp : read) {
      if (form == kUtf16)
        out += {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
      else
        platform::utf8::Append(out, cp);
    }
    return out;
  };
  struct Case {
    std::string name, bytes;
  };
  std::vector<Case> cases;
  for (int b = 0x80; b <= 0x9F; ++b)
    for (bool latin1 : {false, true}) {
      const std::string name = static_cast<char>(b) + ritu.substr(1);
      cases.push_back({name, saved(file(name), latin1, kUtf8)});
    }
  for (bool latin1 : {false, true})
    for (Form form : {kUtf8, kUtf8Marked, kUtf16}) cases.push_back({ritu, saved(file(ritu), latin1, form)});
  std::vector<SignedIn> seen(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SignedIn* s = &seen[i];
    script_.Do([this, c] {
      for (auto& e : fs::directory_iterator(Path("tutor/User/Hindi"))) fs::remove_all(e.path());
      WriteText(Path("tutor/User/Hindi/") + UserFileName(c.name, true), c.bytes);
    });
    SignInOnThePanel(true, s);
    script_.Do([&] {
      TheLesson().Unload();
      tutor.StartUp();
    });
  }
  script_.Do([&] { tutor.Unload(); });
  Run();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testsupport::Hex(cases[i].name) + " saved as " + testsupport::Hex(cases[i].bytes.substr(0, 12)));
    EXPECT_EQ(testsupport::Hex(seen[i].offered), testsupport::Hex(cases[i].name));
    EXPECT_EQ(seen[i].told, "");
    EXPECT_NE(seen[i].menu.find("ticked=0110000"), std::string::npos) << seen[i].menu;
  }
}

// A returning learner's lesson menu selects the first exercise of the lesson
// that is not yet ticked, whichever way it is opened (the main menu's keys, its
// Lessons item and the information page), in a new run of the tutor and in the
// same run after the learner left a menu with another entry selected.
TEST_F(Shell, AReturningLearnersMenuSelectsTheFirstExerciseNotTicked) {
  // Inscript lesson 1: entries 0 to 4 are exercises 1.1 (slots 1 to 3), 1.2
  // (4), 1.3 (5, 6), 1.4 (no slot), 1.5 (7). The flags, the slot reached, and
  // the entry that must be selected.
  struct Case {
    const char* flags;
    const char* reached;
    int entry;
  } cases[] = {
      {"0001", "4", 0},      // 1.2 done: 1.1 is the first not done
      {"1111", "4", 2},      // 1.1 and 1.2 done
      {"111111", "6", 3},    // to 1.3
      {"1110001", "7", 1},   // 1.1 and 1.5
      {"", "", 0},           // nothing done
  };
  std::vector<std::string> seen;
  auto menu = [&] { script_.Do([&] { seen.push_back(TheLesson().Describe()); }); };
  auto leave = [&](int selectFirst) {
    // The learner picks another entry, leaves the menu, ends the session.
    script_.Do([&, selectFirst] {
      TheLesson().optLesson(selectFirst).Value(true);
      TheLesson().Unload();
      tutor.StartUp();
    });
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string name = "Learner" + std::to_string(i);
    std::string line = std::string(c.flags) + std::string(100 - std::strlen(c.flags), '0') + c.reached;
    std::string text = "Name=" + name + "\r\nDate Of Created=1\r\nTime Of Created=2\r\n" + line + "\r\n";
    WriteText(Path("tutor/User/Hindi/") + name, text);
    for (int pass = 0; pass < 2; ++pass) {
      // By the keys of the main menu.
      script_.Do([&] { tutor.txtName.Text(""); }).Click(tutor.txtName).Do([&, name] { tutor.txtName.Text(name); });
      script_.Key(13).Key('L', forms::kCtrlMask);
      menu();
      leave(4);
      // By the Lessons item and the information page.
      script_.Do([&, name] { tutor.txtName.Text(name); }).Key(13);
      Item(tutor.lbrMenu, 0, texts::kMenuLessons);
      script_.Click(TheInfo().cmdNext);
      menu();
      leave(pass == 0 ? 1 : 3);
    }
    // A new run of the tutor for the next learner.
    script_.Do([&] {
      TheLesson().Unload();
      ResetProgramState();
      ProgramFileOverride() = Path("tutor/vorpel");
      tutor.StartUp();
    });
  }
  script_.Do([&] { tutor.Unload(); });
  Run();
  ASSERT_EQ(seen.size(), 4 * std::size(cases));
  for (size_t k = 0; k < seen.size(); ++k)
    EXPECT_NE(seen[k].find("lesson=1 selected=" + std::to_string(cases[k / 4].entry) + " "), std::string::npos)
        << k << ": " << seen[k];
}

TEST_F(Shell, HelpPagesShowOnceAndClose) {
  struct Case {
    const char* tag;
    const char* heading;
    int left;
  } cases[] = {{"1", texts::kHelpHeading1, 2900}, {"6", pages::kHelpHeading6, 1100}};
  for (auto& c : cases) {
    FrmHelp& help = TheHelp();
    script_.Do([&] {
      EXPECT_EQ(help.LblHead.Caption(), c.heading);
      EXPECT_EQ(help.LblHead.Left(), c.left);
      EXPECT_EQ(help.LblHead.Top(), 360);
      EXPECT_EQ(help.Tag(), "");
    });
    script_.Key(27);
    help.Tag(c.tag);
    help.Show(forms::vbModal);
    EXPECT_FALSE(help.IsLoaded()) << c.tag;
  }
}

}  // namespace
}  // namespace vorpel
