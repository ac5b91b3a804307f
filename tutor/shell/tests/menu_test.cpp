// Start-up, main menu, layout chooser and the page screens, headless, with
// the staged keystroke engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bytes.h"
#include "dakrove_routines.h"
#include "frm_info.h"
#include "frm_layout.h"
#include "frm_tutor.h"
#include "hindi_pages.h"
#include "msg_box.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "program_state.h"
#include "registry_value.h"
#include "shell_open.h"
#include "frm_test_option.h"
#include "stand_ins.h"
#include "temp_root.h"
#include "shell_fixture.h"
#include "tutor_root.h"
#include "texts.h"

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
  Item(tutor.lbrMenu, 0, texts::kMenuHelp);  // no Help_hindi.rtf: nothing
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

TEST_F(Shell, LayoutChooser) {
  struct Case {
    const char* tag;
    int16_t layout;
    int click;  // option clicked, -1 none
    bool ok;
    int16_t wantLayout;
    forms::Form* wantScreen;
  } cases[] = {
      {"LYT", kLayoutInscript, 2, true, kLayoutEnglish, &TheLesson()},
      {"LYT", kLayoutTypewriter, -1, true, kLayoutTypewriter, &TheLesson()},  // the hidden option: unchanged
      {"LSN", kLayoutEnglish, 1, true, kLayoutEnglish, &TheNumPad()},
      {"LSN", kLayoutInscript, 1, false, kLayoutInscript, &TheLesson()},  // Alphabets tested first
  };
  for (auto& c : cases) {
    App().LayoutKind = c.layout;
    App().AlphabetsScheme = kTrue;
    App().NumPadRun = App().SplCharRun = kFalse;
    forms::Script script;
    forms::App().SetInput(&script);
    FrmLayout& layout = TheLayout();
    if (c.click >= 0) script.Click(layout.OptLayout(c.click));
    if (c.ok)
      script.Key(13);
    else
      script.Click(layout.cmdCancel);
    script.Do([&] { EXPECT_TRUE(c.wantScreen->Visible()) << c.tag << c.click; }).Key(27);
    layout.Tag(c.tag);
    layout.Show(forms::vbModal);
    EXPECT_EQ(App().LayoutKind, c.wantLayout) << c.tag << c.click;
    forms::App().SetInput(&script_);
  }
  EXPECT_EQ(App().NumPadRun, kTrue);  // Cancel left the clicked flag with Alphabets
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
