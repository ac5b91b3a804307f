// The lesson menus' own machine: which lesson a reached slot opens, the ticks
// of the progress flags, the highlighting and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include "bytes.h"
#include "frm_layout.h"
#include "frm_typing.h"
#include "guide_core.h"
#include "lesson_tables.h"
#include "lessons_fixture.h"
#include "mod_num_pic.h"
#include "platform/paint/paint.h"
#include "suite_engine.h"
#include "typewriter_code.h"

namespace vorpel {
namespace {

// Change Layout and Cancel, round after round, as a learner may click them:
// each screen opens the next from the loop that stays, so no round leaves a
// loop running under the next. Over 3,000 rounds the menu runs at the
// modal-loop depth of the first round, and from the first round the chooser
// opened it on (the second) to the last, at one stack address.
TEST_F(LessonMenus, ChangeLayoutAndCancelRoundAfterRoundKeepTheStackDepth) {
  constexpr int kRounds = 3000;
  App().LayoutKind = kLayoutEnglish;
  App().AlphabetsScheme = kTrue;
  FrmLesson& menu = TheLesson();
  FrmLayout& chooser = TheLayout();
  std::vector<int> depths;
  std::vector<uintptr_t> stack;
  auto probe = [&] {
    volatile char here = 0;
    depths.push_back(forms::App().LoopDepth());
    stack.push_back(reinterpret_cast<uintptr_t>(&here));
  };
  for (int round = 0; round < kRounds; ++round) script_.Do(probe).Click(menu.CmdChngLyt).Click(chooser.cmdCancel);
  script_.Do(probe);
  RunModal(menu);
  ASSERT_EQ(depths.size(), static_cast<size_t>(kRounds + 1));
  EXPECT_EQ(depths.front(), 1);
  EXPECT_EQ(std::count(depths.begin(), depths.end(), depths.front()), kRounds + 1);
  EXPECT_EQ(std::count(stack.begin() + 1, stack.end(), stack[1]), kRounds) << "from " << stack[1] << " to " << stack.back();
  EXPECT_EQ(forms::App().LoopDepth(), 0);
  EXPECT_FALSE(menu.IsLoaded());
  EXPECT_FALSE(chooser.IsLoaded());
  EXPECT_EQ(script_.Remaining(), 0u);
}

TEST_F(LessonMenus, ReachedSlotOpensItsLesson) {
  // A slot at or past the last bound (a file of a later version, or damaged)
  // opens the last lesson: a menu is never left without its lesson. A slot
  // after the lesson ranges that an exercise is ticked from opens the lesson
  // of that exercise (Inscript 3.2 from 72, 13.1 from 79).
  struct Case {
    int16_t layout;
    const char* reached;
    int lesson;
  } cases[] = {
      {kLayoutInscript, "", 1},    {kLayoutInscript, "7", 1},    {kLayoutInscript, "8", 2},
      {kLayoutInscript, "12", 2},  {kLayoutInscript, "13", 3},   {kLayoutInscript, "63", 12},
      {kLayoutInscript, "66", 13}, {kLayoutInscript, "69", 14},  {kLayoutInscript, "71", 14},
      {kLayoutInscript, "72", 3},   {kLayoutInscript, "79", 13},  {kLayoutInscript, "80", 14},
      {kLayoutInscript, "x5", 1},   {kLayoutInscript, "9abc", 2},
      {kLayoutTypewriter, "64", 12}, {kLayoutTypewriter, "65", 3}, {kLayoutTypewriter, "66", 5},
      {kLayoutTypewriter, "67", 12},  {kLayoutTypewriter, "38", 7}, {kLayoutTypewriter, "39", 8},
      {kLayoutEnglish, "24", 4},   {kLayoutEnglish, "25", 5},    {kLayoutEnglish, "63", 12},
      {kLayoutEnglish, "64", 12}, {kLayoutEnglish, "99999", 12},
  };
  FrmLesson& menu = TheLesson();
  menu.Load();
  for (const Case& c : cases) {
    App().LayoutKind = c.layout;
    App().LessonNumber = 0;
    App().ReselectLesson = kTrue;
    *App().ReachedSlot(c.layout == kLayoutInscript ? 4 : c.layout == kLayoutTypewriter ? 6 : 8) = c.reached;
    menu.ChooseLessonFromProgress();
    EXPECT_EQ(App().LessonNumber, c.lesson) << c.layout << " " << c.reached;
    // The lesson set up clears the request.
    EXPECT_EQ(App().ReselectLesson, kFalse) << c.layout << " " << c.reached;
  }
}

TEST_F(LessonMenus, TicksFollowTheProgressFlags) {
  FrmLesson& menu = TheLesson();
  menu.Load();
  struct Case {
    int16_t layout;
    int lesson, entry;
    std::string line;
    bool ticked;
  } cases[] = {
      {kLayoutInscript, 1, 0, Line({1, 2, 3}), true},
      {kLayoutInscript, 1, 0, Line({1, 2}), false},
      {kLayoutInscript, 1, 3, Line({1, 2, 3, 4, 5, 6, 7}), false},  // the game has no flag
      {kLayoutTypewriter, 3, 4, Line({16, 65}), true},
      {kLayoutTypewriter, 3, 4, Line({16}), false},
      {kLayoutEnglish, 4, 3, Line({21, 22}), true},
      {kLayoutInscript, 2, 1, std::string(8, '1'), false},  // flags 8 and 9: 9 lies beyond the line
      {kLayoutInscript, 14, 4, Line({71}), true},
  };
  for (const Case& c : cases) {
    *App().ProgressLine(c.layout == kLayoutInscript ? 4 : c.layout == kLayoutTypewriter ? 6 : 8) = c.line;
    menu.SetUpLesson(c.layout, c.lesson);
    forms::OptionButton& entry = menu.optLesson(c.entry);
    EXPECT_EQ(entry.Tag(), c.ticked ? "1" : "") << c.layout << " " << c.lesson << "." << c.entry;
    EXPECT_EQ(PictureName(entry), c.ticked ? "Finish.ico" : "High0.ico") << c.layout << " " << c.lesson;
  }
}

// With every exercise of a course done, each lesson shown after another
// ticks its own exercises only: the previous-lesson, next and finish entries
// (which were exercises of the lesson shown before) carry no tick.
TEST_F(LessonMenus, OnlyTheExercisesOfTheLessonShownCarryTicks) {
  FrmLesson& menu = TheLesson();
  FrmSplChar& special = TheSplChar();
  menu.Load();
  special.Load();
  auto navigation = [](const std::string& caption, const std::string& previous, const std::string& next,
                       const std::string& finish) {
    return caption == previous || caption == next || caption == finish;
  };
  for (int16_t layout : {kLayoutInscript, kLayoutTypewriter, kLayoutEnglish}) {
    *App().ProgressLine(layout == kLayoutInscript ? 4 : layout == kLayoutTypewriter ? 6 : 8) = std::string(100, '1');
    *App().ProgressLine(layout == kLayoutInscript ? 5 : layout == kLayoutTypewriter ? 7 : 9) = std::string(100, '1');
    const auto& course = lessons::MainTable(layout);
    for (int n = 1; n <= course.LastLesson(); ++n) {
      menu.SetUpLesson(layout, n);
      for (int k = 0; k < menu.EntryCount(); ++k) {
        const std::string caption = menu.optLesson(k).Caption();
        if (navigation(caption, course.previous, course.next, course.finish)) {
          EXPECT_EQ(menu.optLesson(k).Tag(), "") << layout << " lesson " << n << " entry " << k;
        }
      }
    }
    const auto& spl = lessons::SpecialTable(layout);
    for (int n = 1; n <= 4; ++n) {
      special.SetUpLesson(layout, n);
      for (int k = 0; k < special.EntryCount(); ++k) {
        const std::string caption = special.optLesson(k).Caption();
        if (navigation(caption, spl.previous, spl.next, spl.finish)) {
          EXPECT_EQ(special.optLesson(k).Tag(), "") << layout << " special lesson " << n << " entry " << k;
        }
      }
    }
  }
}

TEST_F(LessonMenus, FreshUserSeesLessonOneUnticked) {
  App().ReselectLesson = kTrue;
  FrmLesson& menu = TheLesson();
  script_.Do([&] {
    EXPECT_EQ(App().LessonNumber, 1);
    EXPECT_EQ(menu.lblNum.Caption(), "1");
    EXPECT_EQ(menu.lblLsnSts.Caption(), "1\x2F\x31\x34\x20\x59\x74\x74\x50");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(menu.optLesson(k).Tag(), "");
    // The menu opens on the first exercise, highlighted; the others plain.
    EXPECT_TRUE(menu.optLesson(0).Value());
    EXPECT_EQ(PictureName(menu.optLesson(0)), "high1.ico");
    for (int k = 1; k < 5; ++k) EXPECT_EQ(PictureName(menu.optLesson(k)), "High0.ico") << k;
    EXPECT_EQ(menu.optLesson(5).Caption(), lessons::kNextLessonHindi);
    EXPECT_EQ(PictureName(menu.optLesson(5)), "Next0.ico");
    EXPECT_FALSE(menu.optLesson(6).Visible());
  });
  // Selecting an entry highlights it alone.
  script_.Click(menu.optLesson(2)).Do([&] {
    EXPECT_EQ(PictureName(menu.optLesson(2)), "high1.ico");
    EXPECT_EQ(menu.optLesson(2).BackColor(), LessonMenu::kSelectedColour);
    EXPECT_EQ(menu.optLesson(0).BackColor(), LessonMenu::kEntryColour);
    EXPECT_EQ(PictureName(menu.optLesson(0)), "High0.ico");
  });
  RunModal(menu);
}

// A learner without a mouse: from the moment a menu shows, and after a click
// has put the focus on an entry, the arrows move the selection by one visible
// entry (the hidden ones are passed over, the ends stop it), Home and End go
// to the first and last visible entry, Enter starts the selected entry and Esc
// goes back to the main menu. Each menu: its key, the entry it must stand on
// after it (-1 for a closed menu).
TEST_F(LessonMenus, KeysAloneChooseAndStartAnExercise) {
  constexpr int16_t kDown = 40, kUp = 38, kHome = 36, kEnd = 35, kRight = 39, kLeft = 37;
  struct Step {
    int16_t key;
    int entry;
  };
  struct Case {
    const char* what;
    LessonMenu* menu;
    int opening;          // the entry selected when the menu shows
    std::vector<Step> steps;
  } cases[] = {
      // Lesson 1 of 14: entries 0..5 visible, 6 hidden.
      {"lesson menu", &TheLesson(), 0,
       {{kDown, 1}, {kDown, 2}, {kUp, 1}, {kEnd, 5}, {kDown, 5}, {kHome, 0}, {kUp, 0}, {kRight, 1}, {kLeft, 0}}},
      // Lesson 1 of 4: as the lesson menu.
      {"special characters", &TheSplChar(), 0, {{kEnd, 5}, {kDown, 5}, {kUp, 4}, {kHome, 0}}},
      // Keypad lesson 1: entries 0..7 visible, 8 hidden.
      {"keypad", &TheNumPad(), 0, {{kEnd, 7}, {kDown, 7}, {kHome, 0}, {kDown, 1}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    App().ReselectLesson = kTrue;
    LessonMenu& menu = *c.menu;
    script_.Do([&] { EXPECT_EQ(menu.SelectedEntry(), c.opening); });
    for (const Step& s : c.steps) script_.Key(s.key).Do([&menu, s] { EXPECT_EQ(menu.SelectedEntry(), s.entry) << s.key; });
    // After a click the focus is on the entry, and the arrows still work.
    script_.Click(menu.Entry(2)).Do([&] { EXPECT_TRUE(menu.Entry(2).HasFocus()); });
    script_.Key(kDown).Do([&] {
      EXPECT_EQ(menu.SelectedEntry(), 3);
      EXPECT_EQ(menu.Entry(3).BackColor(), LessonMenu::kSelectedColour);
    });
    // Esc: back to the main menu.
    script_.Key(27);
    menu.Show(forms::vbModal);
    EXPECT_FALSE(menu.IsLoaded());
  }
  // Enter starts the selected entry, whatever has the focus: exercise 1.2, a
  // text drill, on the typing screen.
  WriteLessonText("Ta/T0102.txt", testsupport::ReadText(std::string(TUTOR_DATA) + "/Txt/Ta/T0102.txt"));
  App().ReselectLesson = kTrue;
  bool typing = false;
  script_.Key(kDown).Key(13).Do([&] {
    typing = TheTyping().Visible();
    TheTyping().Unload();
  });
  RunModal(TheLesson());
  EXPECT_TRUE(typing);
  EXPECT_EQ(App().InscriptCode, "0102");
}

TEST_F(LessonMenus, ProgressInTheUserFileIsTickedWhenTheMenuOpens) {
  // As after a restart: the menu reads the file, opens the lesson of the slot
  // marked last and ticks what is done there.
  WriteUser({Line({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "10")});
  App().ReselectLesson = kTrue;
  FrmLesson& menu = TheLesson();
  script_.Do([&] {
    EXPECT_EQ(App().LessonNumber, 2);
    EXPECT_EQ(menu.optLesson(1).Tag(), "1");  // 2.1: flags 8 and 9
    EXPECT_EQ(menu.optLesson(2).Tag(), "1");  // 2.2: flag 10
    EXPECT_EQ(menu.optLesson(3).Tag(), "");
    EXPECT_EQ(PictureName(menu.optLesson(1)), "Finish.ico");
  });
  RunModal(menu);
}

TEST_F(LessonMenus, LastLessonMovesACarriedNextSelectionToFinish) {
  FrmLesson& menu = TheLesson();
  menu.Load();
  App().LayoutKind = kLayoutEnglish;
  menu.SetUpLesson(kLayoutEnglish, 11);
  menu.optLesson(6).Value(true);
  menu.SetUpLesson(kLayoutEnglish, 12);
  EXPECT_TRUE(menu.optLesson(5).Value());
  EXPECT_EQ(menu.optLesson(5).Caption(), "Finish Course");
  // English lesson 2 moves a selection carried on option 5 to the next-lesson entry.
  menu.SetUpLesson(kLayoutEnglish, 1);
  menu.optLesson(5).Value(true);
  menu.SetUpLesson(kLayoutEnglish, 2);
  EXPECT_TRUE(menu.optLesson(6).Value());
}

TEST_F(LessonMenus, SpecialCharacterMenuOpensTheLessonOfItsSlot) {
  struct Case {
    int16_t layout;
    const char* reached;
    int lesson;
  } cases[] = {
      {kLayoutInscript, "", 1},    {kLayoutInscript, "5", 1},    {kLayoutInscript, "6", 2},
      {kLayoutInscript, "9", 2},   {kLayoutInscript, "10", 3},   {kLayoutInscript, "14", 3},
      {kLayoutInscript, "15", 4},  {kLayoutInscript, "19", 4},   {kLayoutInscript, "20", 4},
      {kLayoutTypewriter, "9", 2}, {kLayoutTypewriter, "10", 3}, {kLayoutTypewriter, "14", 4},
      {kLayoutTypewriter, "19", 4}, {kLayoutEnglish, "10", 2},   {kLayoutEnglish, "11", 3},
      {kLayoutEnglish, "15", 4},
  };
  FrmSplChar& menu = TheSplChar();
  menu.Load();
  for (const Case& c : cases) {
    App().LayoutKind = c.layout;
    App().LessonNumber = 0;
    *App().ReachedSlot(c.layout == kLayoutInscript ? 5 : c.layout == kLayoutTypewriter ? 7 : 9) = c.reached;
    menu.ChooseLessonFromProgress();
    EXPECT_EQ(App().LessonNumber, c.lesson) << c.layout << " " << c.reached;
  }
  // English captions as the course gives them (the Hindi ones: below).
  menu.SetUpLesson(kLayoutEnglish, 2);
  EXPECT_EQ(menu.lblLesson.Caption(), "Keys ' + - =");
  EXPECT_EQ(menu.optLesson(1).Caption(), "2.1 Newkeys ' \"");
  menu.SetUpLesson(kLayoutEnglish, 1);
  EXPECT_EQ(menu.lblLsnSts.Caption(), "1/4 Lesson");
  // Flags: the English lesson-3 paragraph drill from flag 14, lesson 4's first exercise from 15.
  App().ProgressLine9 = Line({14, 15});
  menu.SetUpLesson(kLayoutEnglish, 3);
  EXPECT_EQ(menu.optLesson(5).Tag(), "1");
  EXPECT_EQ(menu.optLesson(4).Tag(), "");  // the game
  menu.SetUpLesson(kLayoutEnglish, 4);
  EXPECT_EQ(menu.optLesson(1).Tag(), "1");
  // In lesson 2 a selection arriving on option 5 moves to the next-lesson option.
  menu.SetUpLesson(kLayoutInscript, 1);
  menu.optLesson(5).Value(true);
  menu.SetUpLesson(kLayoutInscript, 2);
  EXPECT_TRUE(menu.optLesson(6).Value());
}

TEST_F(LessonMenus, KeypadMenuLessonsAndItsHiddenOptions) {
  struct Case {
    const char* reached;
    int lesson;
  } cases[] = {{"", 1}, {"0", 1}, {"6", 1}, {"7", 2}, {"12", 2}, {"13", 3}, {"15", 3}, {"16", 3}, {"250", 3}};
  FrmNumPad& menu = TheNumPad();
  menu.Load();
  for (const Case& c : cases) {
    menu.NumPadLesson = 0;
    App().ReachedSlot10 = c.reached;
    menu.ChooseLessonFromProgress();
    EXPECT_EQ(menu.NumPadLesson, c.lesson) << c.reached;
  }
  menu.SetUpLesson(1, false);
  EXPECT_EQ(menu.optNumLesn(0).Caption(), "\x31\x2E\x31\x20\x6C\x74\xE2\x48\x65\x74\x74\x20\x34\x20\x2D\x20\x39");
  EXPECT_FALSE(menu.optNumLesn(8).Visible());
  // On exercise 2.7 as lesson 2 is set up, the selection moves to the next-lesson option.
  menu.optNumLesn(7).Value(true);
  menu.SetUpLesson(2, true);
  EXPECT_TRUE(menu.optNumLesn(8).Value());
  EXPECT_EQ(menu.optNumLesn(7).Caption(), "2.7  Paragraph drill");
  EXPECT_EQ(menu.lblNumSts.Caption(), "Lesson 2 of 3");
  // On the hidden option 8 as lesson 3 is set up, it moves to the finish option.
  menu.SetUpLesson(3, true);
  EXPECT_FALSE(menu.optNumLesn(8).Visible());
  EXPECT_TRUE(menu.optNumLesn(5).Value());
  EXPECT_EQ(menu.optNumLesn(5).Caption(), "Finish Course");
  App().ProgressLine10 = Line({13, 15});
  menu.SetUpLesson(3, false);
  EXPECT_EQ(menu.optNumLesn(1).Tag(), "1");
  EXPECT_EQ(menu.optNumLesn(4).Tag(), "1");
  EXPECT_EQ(menu.optNumLesn(2).Tag(), "");
  EXPECT_EQ(menu.lblNumSts.Caption(), "\x33\x2F\x33\x20\x66\x74\x20\x59\x74\x74\x50");
}

}  // namespace
}  // namespace vorpel

namespace vorpel {
namespace {

TEST(MenuPictures, EveryPictureTheMenusLoadIsStagedAndDecodes) {
  namespace paint = platform::paint;
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  const std::string pi = std::string(VORPEL_STAGE_DIR) + "/vorpel/Gra/Pi/";
  struct Case {
    const char* name;
    int width, height;
  } cases[] = {{"TamLsn.bmp", 640, 480},  {"TypLsn.gif", 640, 480}, {"EngLsn.gif", 640, 480},
               {"SplTam.gif", 640, 480},  {"SplTyp.gif", 640, 480}, {"SplEng.gif", 640, 480},
               {"Num.jpg", 640, 480},     {"Numbers.gif", 640, 480}, {"High0.ico", 20, 20},
               {"high1.ico", 20, 20},     {"High1.ico", 20, 20},     {"Finish.ico", 20, 20},
               {"prev0.ico", 20, 20},     {"prev1.ico", 20, 20},     {"Next0.ico", 20, 20},
               {"Next1.ico", 20, 20},     {"next1.ico", 20, 20},     {"Next0.gif", 28, 28},
               {"Next1.gif", 28, 28},     {"cancel0.gif", 28, 28},   {"cancel1.gif", 28, 28}};
  for (const Case& c : cases) {
    forms::Picture picture;
    ASSERT_EQ(forms::Trap([&] { picture = forms::LoadPicture(pi + c.name); }), 0) << c.name;
    paint::Image im = paint::DecodePicture(picture);
    EXPECT_EQ(im.width, c.width) << c.name;
    EXPECT_EQ(im.height, c.height) << c.name;
  }
}

}  // namespace
}  // namespace vorpel

namespace vorpel {
namespace {

// The Hindi captions of the Inscript and typewriter special-character menus
// say their words in Hindi: the bytes are those that HINtarv0 draws for the
// Unicode words (turned into its code by the script engine, as the suite
// converts), around the ASCII numbering and keys; and the menu draws them in
// HINtarv0.
// Keys of the typewriter course that a caption names, each standing alone, as
// the engine draws what its keys type: a half letter with its halant mark, a
// sign on its dotted circle, so that each reads by itself.
std::string KeysNamed(suiteengine::Engine& engine, const std::string& typewriterCodes) {
  typewritercode::Codes codes;
  std::string error;
  EXPECT_TRUE(typewritercode::Read(TYPEWRITER_CODES_SOURCE, &codes, &error)) << error;
  std::string out;
  for (char c : typewriterCodes) {
    if (c == ' ') {
      out += c;
      continue;
    }
    std::string drawn;
    for (const auto& [code, keysOfCode] : codes.typed)
      if (code == c) {
        drawn = engine.Type("Typewriter", keysOfCode);
        break;
      }
    EXPECT_FALSE(drawn.empty()) << "no code " << static_cast<int>(static_cast<unsigned char>(c));
    out += drawn;
  }
  return out;
}

TEST_F(LessonMenus, SpecialCharacterCaptionsAreHindiWordsDrawnInHintarv0) {
  suiteengine::Engine engine(VORPEL_STAGE_DIR "/suite");
  ASSERT_TRUE(engine.Ready());
  auto hindi = [&engine](const std::string& utf8) { return engine.ToDisplay(engine.ToIscii(utf8)); };
  const std::string keys = hindi("चाबीयां"), lesson = hindi("पाठ");
  ASSERT_FALSE(keys.empty());
  auto typed = [&](const std::string& typewriterCodes) { return KeysNamed(engine, typewriterCodes); };
  FrmSplChar& menu = TheSplChar();
  menu.Load();
  for (int16_t layout : {kLayoutInscript, kLayoutTypewriter}) {
    App().LayoutKind = layout;
    App().ReselectLesson = kTrue;
    menu.Form_Activate();
    EXPECT_EQ(menu.lblLesson.FontName(), "HINtarv0") << layout;
    EXPECT_EQ(menu.optLesson(0).FontName(), "HINtarv0") << layout;
    EXPECT_EQ(menu.lblLsnSts.FontName(), "HINtarv0") << layout;
    EXPECT_EQ(menu.lblLsnHlp.FontName(), "HINtarv0") << layout;
  }
  struct Case {
    int16_t layout;
    int lesson, option;
    std::string caption;
  } cases[] = {
      {kLayoutInscript, 1, 0, "1.1 " + hindi("नई चाबीयां") + " ; :"},
      {kLayoutInscript, 1, 1, "1.2 " + hindi("शब्दों का अभ्यास")},
      {kLayoutInscript, 1, 4, "1.5 " + hindi("वाक्य अभ्यास")},
      // The moves say what the main lesson menu's say, in its bytes.
      {kLayoutInscript, 1, 5, lessons::kNextLessonHindi},
      {kLayoutInscript, 2, 0, lessons::kPreviousLessonHindi},
      {kLayoutInscript, 2, 5, "2.5 " + hindi("हमलावर खेल")},
      {kLayoutInscript, 4, 5, "4.5 " + hindi("परिच्छेद अभ्यास")},
      {kLayoutInscript, 4, 6, lessons::kFinishHindi},
      {kLayoutTypewriter, 4, 6, lessons::kFinishHindi},
      {kLayoutTypewriter, 1, 0, "1.1 " + hindi("नई चाबीयां") + " " + typed("* \" %")},
      // The keys its drill practises (D4, D5), which no other byte draws.
      {kLayoutTypewriter, 1, 2, "1.3 " + hindi("नई चाबीयां") + " " + typed("\xD4 \xD5")},
      {kLayoutTypewriter, 2, 1, "2.1 " + hindi("नई चाबीयां") + " " + typed("( )")},
      {kLayoutTypewriter, 3, 1, "3.1 " + hindi("नई चाबीयां") + " " + typed("/ + =")},
      {kLayoutTypewriter, 3, 3, "3.3 " + hindi("कीरोबिक्स खेल")},
      {kLayoutTypewriter, 4, 4, "4.4 " + hindi("परिच्छेद अभ्यास")},
  };
  for (const Case& c : cases) {
    App().LayoutKind = c.layout;
    menu.SetUpLesson(c.layout, c.lesson);
    EXPECT_EQ(menu.optLesson(c.option).Caption(), c.caption) << c.layout << " " << c.lesson << "." << c.option;
  }
  App().LayoutKind = kLayoutInscript;
  menu.SetUpLesson(kLayoutInscript, 1);
  EXPECT_EQ(menu.lblLesson.Caption(), ": ; ? / " + keys);
  EXPECT_EQ(menu.lblLsnSts.Caption(), "1/4 " + lesson);
  App().LayoutKind = kLayoutTypewriter;
  menu.SetUpLesson(kLayoutTypewriter, 3);
  EXPECT_EQ(menu.lblLesson.Caption(), typed("/ = +") + " " + keys);
  EXPECT_EQ(menu.lblLsnSts.Caption(), "3/4 " + lesson);
  menu.SetUpLesson(kLayoutTypewriter, 1);
  EXPECT_EQ(menu.lblLesson.Caption(), typed("* \" %  \xD5 \xD4") + " " + keys);
}

}  // namespace
}  // namespace vorpel

namespace vorpel {
namespace {

// The HINtarv0 codes that draw a letter's half form, which the stem or the
// letter after it completes (the font's glyph source, kind "half").
std::set<unsigned char> HalfForms() {
  std::ifstream in(HINTARV0_GLYPHS);
  std::set<unsigned char> halves;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string code, kind;
    if (line.empty() || line[0] == '#') continue;
    if (fields >> code >> kind && kind == "half") halves.insert(static_cast<unsigned char>(std::stoi(code, nullptr, 16)));
  }
  return halves;
}

// A key that a menu of the typewriter course names stands alone between
// blanks, and must read by itself: no word of any caption of either menu, as
// the menu draws it, ends in a half form, which alone reads as another
// character (half घ as the digit ६, half श as २).
TEST_F(LessonMenus, NoTypewriterCaptionLeavesAHalfFormAlone) {
  const std::set<unsigned char> halves = HalfForms();
  ASSERT_GT(halves.size(), 20u);
  int words = 0;
  auto check = [&](const std::string& caption, const std::string& where) {
    std::istringstream in(caption);
    for (std::string word; in >> word; ++words)
      EXPECT_EQ(halves.count(static_cast<unsigned char>(word.back())), 0u) << where << ": " << testsupport::Hex(word);
  };
  auto menu = [&](auto& form, int lessons, const std::string& name) {
    form.Load();
    form.Form_Activate();
    for (int lesson = 1; lesson <= lessons; ++lesson) {
      form.SetUpLesson(kLayoutTypewriter, lesson);
      const std::string where = name + " " + std::to_string(lesson);
      check(form.lblLesson.Caption(), where);
      for (int k = 0; k < 7; ++k) check(form.optLesson(k).Caption(), where);
    }
  };
  App().LayoutKind = kLayoutTypewriter;
  App().ReselectLesson = kTrue;
  menu(TheLesson(), 12, "lesson");
  menu(TheSplChar(), 4, "special lesson");
  EXPECT_GT(words, 100);
}

// The typewriter lesson menu's own captions (lessons 1 and 10, the status
// word, the moves) are Hindi words in HINtarv0, made from the Unicode words
// as the suite converts; its keys (typed by r u and ' " `) are named each
// standing alone; the moves are the Inscript course's captions, and
// everything is drawn in HINtarv0.
TEST_F(LessonMenus, TypewriterLessonCaptionsAreHindiWordsDrawnInHintarv0) {
  suiteengine::Engine engine(VORPEL_STAGE_DIR "/suite");
  ASSERT_TRUE(engine.Ready());
  auto hindi = [&engine](const std::string& utf8) { return engine.ToDisplay(engine.ToIscii(utf8)); };
  auto drawn = [&engine](const char* codes) { return KeysNamed(engine, codes); };
  const std::string ru = drawn("\xEA \xF3");
  ASSERT_NE(ru, "\xEA \xF3");  // the codes are drawn as other bytes
  App().LayoutKind = kLayoutTypewriter;
  App().ReselectLesson = kTrue;
  FrmLesson& menu = TheLesson();
  menu.Load();
  menu.Form_Activate();
  menu.SetUpLesson(kLayoutTypewriter, 1);
  EXPECT_EQ(menu.lblLesson.Caption(), hindi("बीच की पंक्ति, ") + ru + " " + hindi("चाबीयां"));
  EXPECT_EQ(menu.lblLsnSts.Caption(), "1/12 " + hindi("पाठ"));
  for (const auto* label : {&menu.lblLesson, &menu.lblLsnSts}) EXPECT_EQ(label->FontName(), "HINtarv0");
  struct Case {
    int lesson, option;
    std::string caption;
  } cases[] = {
      {1, 0, "1.1 " + hindi("मूल शिक्षा, बीच की पंक्ति")},
      {1, 1, "1.2 " + hindi("शब्दों का अभ्यास")},
      {1, 2, "1.3 " + hindi("नई चाबीयां ") + ru},
      {1, 3, "1.4 " + hindi("हमलावर खेल")},
      {1, 5, lessons::kNextLessonHindi},
      {10, 0, lessons::kPreviousLessonHindi},
      {10, 1, "10.1 " + hindi("नई चाबीयां ") + drawn("\xE9 \xEB \xE7")},
      {10, 2, "10.2 " + hindi("वाक्य अभ्यास")},
      {10, 3, "10.3 " + hindi("शिफ्ट चाबीयां")},
      {10, 4, "10.4 " + hindi("संयुक्ताक्षर")},
      {10, 6, lessons::kNextLessonHindi},
      {12, 5, lessons::kFinishHindi},
  };
  for (const Case& c : cases) {
    menu.SetUpLesson(kLayoutTypewriter, c.lesson);
    EXPECT_EQ(menu.optLesson(c.option).Caption(), c.caption) << c.lesson << "." << c.option;
    EXPECT_EQ(menu.optLesson(c.option).FontName(), "HINtarv0") << c.lesson << "." << c.option;
  }
  for (int k = 0; k < 7; ++k) menu.optLesson(k).Value(false);
  menu.SetUpLesson(kLayoutTypewriter, 10);
  EXPECT_EQ(menu.lblLsnSts.Caption(), "10/12 " + hindi("पाठ"));
  // With nothing selected, the set-up's picture of the previous-lesson entry
  // stays (the course's moves are not given the Inscript ones' pictures).
  EXPECT_EQ(PictureName(menu.optLesson(0)), "prev1.ico");
}

// The finger labels of the key practice screens write the middle finger's
// name with the word "की" (of), as the suite writes the Unicode word, and
// never "कि": the label of the Hindi courses and that of each keypad key.
TEST(FingerLabels, TheMiddleFingersNameWritesKii) {
  suiteengine::Engine engine(VORPEL_STAGE_DIR "/suite");
  ASSERT_TRUE(engine.Ready());
  auto hindi = [&engine](const std::string& utf8) { return engine.ToDisplay(engine.ToIscii(utf8)); };
  const std::string kii = hindi("की"), ki = hindi("कि");
  ASSERT_FALSE(kii.empty());
  ASSERT_NE(kii, ki);
  auto words = [](const std::string& label) {
    std::vector<std::string> out;
    std::istringstream in(label);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  std::vector<std::string> labels;
  for (const char* finger : {"l03", "r03"}) labels.push_back(guide::FingerOf(finger)->hindi);
  for (const KeypadKey& k : KeypadKeyTable())
    if (std::string(k.finger) == "r03") labels.push_back(k.hindi);
  ASSERT_EQ(labels.size(), 6u);
  for (const std::string& label : labels) {
    const std::vector<std::string> w = words(label);
    EXPECT_EQ(std::count(w.begin(), w.end(), kii), 1) << label;
    EXPECT_EQ(std::count(w.begin(), w.end(), ki), 0) << label;
  }
}

}  // namespace
}  // namespace vorpel
