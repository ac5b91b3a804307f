// The typing screen: what loading and activation set up, Back, the typed text
// aligned with the template, the two clocks and the end of a timed test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frm_test_option.h"
#include "key_guide.h"
#include "lsan_suppressions.h"
#include "suite_copy.h"
#include "typing_fixture.h"
#include "typing_texts.h"

namespace vorpel {
namespace {

using Screen = TypingTest;

TEST_F(Screen, ActivationSelectsTheFirstUnitAndSetsTheRunUp) {
  struct Case {
    std::string text;
    int16_t layout, minutes;
    int selLength;
    std::string templateUnit;
    std::string header;
  } cases[] = {
      // "Gò" "dt" "gt": a unit of two codes.
      {"\x47\xF2\x64\x74\x67\x74", kLayoutInscript, 0, 2, "\x47\xF2", typing_texts::kPracticeHeader},
      // A prefix glyph with the unit after it; the hinted unit is the prefix
      // alone.
      {"\xA3\x47\xF2\x20", kLayoutInscript, 0, 3, "\xA3", typing_texts::kPracticeHeader},
      {"\x78\x54\x74", kLayoutInscript, 3, 3, "\x78\x54\x74", typing_texts::kTestHeader},
      // A code that begins no unit is one character.
      {"\x62\x20", kLayoutTypewriter, 0, 1, "\x62", typing_texts::kPracticeHeader},
      {"abc", kLayoutEnglish, 0, 1, "a", "Lesson Practice"},
      {"abc", kLayoutEnglish, 2, 1, "a", "Typing Test"},
      {"", kLayoutInscript, 0, 0, "", typing_texts::kPracticeHeader},
  };
  for (const Case& c : cases) {
    App().LayoutKind = c.layout;
    App().WordCount = App().ErrorUnits = App().TypedUnits = 9;
    App().Accuracy = 50;
    App().SpeedText = "7";
    struct Seen {
      int selStart = -1, selLength = -1;
      std::string unit, header, headerFont, time;
      bool timeShown = false, test = false;
      int16_t clockMinutes = 0, clockSeconds = 0;
    } seen;
    script.Do([&] {
      seen.selStart = typing.TxTemplate.SelStart();
      seen.selLength = typing.TxTemplate.SelLength();
      seen.unit = App().TemplateUnit;
      seen.header = typing.LblHeader.Caption();
      seen.headerFont = typing.LblHeader.FontName();
      seen.timeShown = typing.lblTime.Visible();
      seen.test = App().TestClockMode != 0;
      seen.clockMinutes = App().ClockMinutes;
      seen.clockSeconds = App().ClockSeconds;
      typing.Unload();
    });
    Open(c.text, c.minutes);
    EXPECT_EQ(seen.selStart, 0) << c.text;
    EXPECT_EQ(seen.selLength, c.selLength) << c.text;
    EXPECT_EQ(seen.unit, c.templateUnit) << c.text;
    EXPECT_EQ(seen.header, c.header) << c.text;
    EXPECT_EQ(seen.timeShown, c.minutes > 0) << c.text;
    EXPECT_EQ(seen.test, c.minutes > 0) << c.text;
    EXPECT_EQ(seen.clockMinutes, c.minutes) << c.text;
    EXPECT_EQ(seen.clockSeconds, c.minutes > 0 ? 0 : -1) << c.text;
    // The counters of a run start together.
    EXPECT_EQ(App().WordCount, 0);
    EXPECT_EQ(App().ErrorUnits, 0);
    EXPECT_EQ(App().TypedUnits, 0);
    EXPECT_EQ(App().SpeedText, "0");
    EXPECT_EQ(App().Accuracy, 0);
  }
}

// A timed English test: the template black in Microsoft Sans Serif 10, the
// typed text in the same face and size (the boxes equally wide, so that the
// lines break alike), the header in Times New Roman.
TEST_F(Screen, EnglishTestFonts) {
  App().LayoutKind = kLayoutEnglish;
  std::string templateFont, editorFont, headerFont;
  float templateSize = 0, editorSize = 0;
  int templateWidth = 0, editorWidth = 0;
  forms::OLE_COLOR colour = 1;
  script.Do([&] {
    templateFont = typing.TxTemplate.FontName();
    templateSize = typing.TxTemplate.FontSize();
    editorSize = typing.TxEditor.FontSize();
    templateWidth = typing.TxTemplate.Width();
    editorWidth = typing.TxEditor.Width();
    editorFont = typing.TxEditor.FontName();
    headerFont = typing.LblHeader.FontName();
    colour = typing.TxTemplate.CharColor(0);
    typing.Unload();
  });
  Open("the text", 1);
  EXPECT_EQ(templateFont, "Microsoft Sans Serif");
  EXPECT_EQ(templateSize, 10);
  EXPECT_EQ(editorFont, templateFont);
  EXPECT_EQ(editorSize, templateSize);
  EXPECT_EQ(editorWidth, templateWidth);
  EXPECT_EQ(headerFont, "Times New Roman");
  EXPECT_EQ(colour, 0u);
}

// A help drill shows the keyboard and hands and asks the layout's guide to
// set its keyboard up and to hint; a lesson without help shows neither.
TEST_F(Screen, HelpDrillsUseTheLayoutsKeyGuide) {
  RecordingKeyGuide guide;
  SetTypingKeyGuide(kLayoutInscript, &guide);
  App().LayoutKind = kLayoutInscript;
  App().ShowKeyboardHelp = kTrue;
  bool keyboard = false, hands = false;
  script.Do([&] {
    keyboard = typing.pictPhonetic.Visible();
    hands = typing.picHand.Visible();
  });
  script.Type("k").Key(27);
  Open("\x47\xF2\x64\x74");
  SetTypingKeyGuide(kLayoutInscript, nullptr);
  EXPECT_TRUE(keyboard);
  EXPECT_TRUE(hands);
  // Set up and hinted at loading (nothing selected yet), hinted at the
  // activation and after the key.
  EXPECT_EQ(guide.calls, (std::vector<std::string>{"setup", "hint ", "hint \x47\xF2", "hint \x64\x74"}));

  RecordingKeyGuide none;
  SetTypingKeyGuide(kLayoutInscript, &none);
  App().ShowKeyboardHelp = kFalse;
  script.Do([&] {
    keyboard = typing.pictPhonetic.Visible();
    typing.Unload();
  });
  Open("\x47\xF2");
  SetTypingKeyGuide(kLayoutInscript, nullptr);
  EXPECT_FALSE(keyboard);
  EXPECT_TRUE(none.calls.empty());
}

TEST_F(Screen, BackClearsOneRunFlagAndReleasesTheEngine) {
  struct Case {
    bool test, special, numpad;
    bool testAfter, specialAfter, numpadAfter;
  } cases[] = {
      {true, true, true, false, true, true},
      {false, true, true, false, false, true},
      {false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    App().MainLessonRun = App().ShowKeyboardHelp = kTrue;
    App().TestRun = c.test ? kTrue : kFalse;
    App().SplCharRun = c.special ? kTrue : kFalse;
    App().NumPadRun = c.numpad ? kTrue : kFalse;
    AnswerBox();  // no keyboard pictures in this folder: the notice
    script.Click(typing.cmdCancel);
    Open("\x47\xF2");
    EXPECT_FALSE(typing.IsLoaded());
    EXPECT_EQ(App().MainLessonRun, kFalse);
    EXPECT_EQ(App().ShowKeyboardHelp, kFalse);
    EXPECT_EQ(App().TestRun != 0, c.testAfter);
    EXPECT_EQ(App().SplCharRun != 0, c.specialAfter);
    EXPECT_EQ(App().NumPadRun != 0, c.numpadAfter);
    // The engine was given back: nothing is left to release.
    EXPECT_EQ(dakrove::UninitDakrove(), 0);
  }
}

// A course whose keyboard cannot be loaded (the typewriter's layout file
// damaged) is told when its screen opens, naming the file and what to do, and
// its keys then type nothing, never the letters of another keyboard.
TEST_F(Screen, AKeyboardThatCannotBeLoadedIsToldAndTypesNoOtherLayout) {
  testsupport::MakeSuiteCopy(Path("suite"), {"qel/Hindi/roman.bin"});
  testsupport::WriteText(Path("windows/tarvoreg.ini"), "[VOK]\r\nvok.dll=" + Path("suite") +
                                                           "/\r\n[DAKROVE]\r\ndakrove.dll=" VORPEL_STAGE_DIR
                                                           "/suite/\r\n[Paths]\r\nLogs=\r\n");
  App().LayoutKind = kLayoutTypewriter;
  std::string told, typed = "unset";
  AnswerBox(&told);
  script.Type("kf").Do([&] {
    typed = typing.TxEditor.Text();
    typing.Unload();
  });
  Open("\x47\xF2");
  EXPECT_NE(told.find("The Typewriter keyboard cannot be used"), std::string::npos) << told;
  EXPECT_NE(told.find(Path("suite") + "/qel/Hindi/roman.bin"), std::string::npos) << told;
  EXPECT_NE(told.find("Install Vorpel again"), std::string::npos) << told;
  EXPECT_EQ(typed, "");  // not Inscript's क, the keyboard the engine still had
}

TEST_F(Screen, TypedTextIsAlignedWithTheTemplate) {
  struct Case {
    std::string typed;
    int caret, templateStart;
    std::string after;
  } cases[] = {
      {"abcdef", 6, 3, "abc"},    // three characters past: removed
      {"abc", 3, 5, "abc  "},     // two short: two blanks
      {"abc", 3, 3, "abc"},
      {"abcdef", 4, 2, "abef"},   // removed before the caret
  };
  for (const Case& c : cases) {
    typing.TxTemplate.Text("0123456789");
    typing.TxEditor.Text(c.typed);
    typing.TxEditor.SelStart(c.caret);
    typing.TxTemplate.SelStart(c.templateStart);
    typing.AlignTypedText();
    EXPECT_EQ(typing.TxEditor.Text(), c.after) << c.typed << " " << c.caret;
  }
  typing.Unload();
}

// The count-up clock shows the time that passed and the speed of the words
// so far; the accuracy follows the counters.
TEST_F(Screen, CountUpClockAndSpeed) {
  App().LayoutKind = kLayoutEnglish;
  std::vector<std::string> shown, speed;
  auto look = [&] {
    shown.push_back(typing.lblTime.Caption());
    speed.push_back(App().SpeedText);
  };
  script.Do([&] { typing.tmrForward.Enabled(true); })
      .Wait(1000).Do(look)                                  // 00:01, no word: "0"
      .Wait(1000).Wait(1000).Do([] { App().WordCount = 6; })
      .Wait(1000).Do(look)                                  // 6 words at 4 s: 90, not a minute more
      .Wait(1000).Do(look)
      .Do([&] { typing.Unload(); });
  Open("some text");
  EXPECT_EQ(shown, (std::vector<std::string>{"00:01", "00:04", "00:05"}));
  EXPECT_EQ(speed, (std::vector<std::string>{"0", "90", "72"}));

  // 30 words at 01:15: 24; one word at 24 seconds: 2.5 gives 2.
  shown.clear();
  speed.clear();
  script.Do([&] { typing.tmrForward.Enabled(true); })
      .Wait(23000).Do([] { App().WordCount = 1; })
      .Wait(1000).Do(look)
      .Wait(50000).Do([] { App().WordCount = 30; })
      .Wait(1000).Do(look)
      .Do([&] { typing.Unload(); });
  Open("some text");
  EXPECT_EQ(shown, (std::vector<std::string>{"00:24", "01:15"}));
  EXPECT_EQ(speed, (std::vector<std::string>{"2", "24"}));
}

TEST_F(Screen, CountUpAccuracy) {
  App().LayoutKind = kLayoutEnglish;
  std::vector<int16_t> accuracy;
  script.Do([&] { typing.tmrForward.Enabled(true); })
      .Wait(1000).Do([&] { accuracy.push_back(App().Accuracy); })  // empty box: 0
      .Do([&] {
        typing.TxEditor.Text("typed");
        App().TypedUnits = 8;
        App().ErrorUnits = -1;  // by its absolute value
      })
      .Wait(1000).Do([&] { accuracy.push_back(App().Accuracy); })
      .Do([&] { App().ErrorUnits = 3; })
      .Wait(1000).Do([&] { accuracy.push_back(App().Accuracy); })
      .Do([&] { App().TypedUnits = 0; })
      .Wait(1000).Do([&] {
        accuracy.push_back(App().Accuracy);  // text but no unit: kept
        typing.Unload();
      });
  Open("text");
  EXPECT_EQ(accuracy, (std::vector<int16_t>{0, 88, 62, 62}));
}

// A timed test counts down and ends on its last tick: typing stops, "Time
// expired", the report, and the test options screen again.
TEST_F(Screen, CountDownEndsTheTest) {
  App().LayoutKind = kLayoutEnglish;
  App().TestRun = kTrue;
  std::vector<std::string> shown;
  std::string notice;
  bool reportShown = false;
  script.Do([&] { typing.tmrTimer.Enabled(true); })
      .Wait(1000).Do([&] { shown.push_back(typing.lblTime.Caption()); })
      .Wait(58000).Do([&] {
        shown.push_back(typing.lblTime.Caption());
        typing.TxEditor.Text("typed");
        App().TypedUnits = 8;
        App().ErrorUnits = 1;
        App().WordCount = 20;
      })
      .Wait(1000);
  AnswerBox(&notice);
  script.Do([&] {
    reportShown = TheReport().Visible();
    TheReport().cmdOk.Press();
  });
  script.Do([&] { TheTestOption().cmdCancel.Press(); });
  Open("a test text", 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"00:59", "00:01"}));
  EXPECT_EQ(notice, "Time expired");
  EXPECT_TRUE(reportShown);
  EXPECT_FALSE(typing.IsLoaded());
  EXPECT_EQ(App().Accuracy, 88);

  // Two minutes: 01:00 on tick 60, 00:59 on tick 61; 20 words at 01:00 are 20
  // words a minute.
  shown.clear();
  script.Do([&] { typing.tmrTimer.Enabled(true); })
      .Wait(59000).Do([] { App().WordCount = 20; })
      .Wait(1000).Do([&] {
        shown.push_back(typing.lblTime.Caption());
        shown.push_back(App().SpeedText);
      })
      .Wait(1000).Do([&] {
        shown.push_back(typing.lblTime.Caption());
        typing.Unload();
      });
  Open("a test text", 2);
  EXPECT_EQ(shown, (std::vector<std::string>{"01:00", "20", "00:59"}));
}

TEST_F(Screen, TimeOutAccuracy) {
  struct Case {
    std::string typed;
    int32_t typedUnits, errors;
    int16_t accuracy;
  } cases[] = {{"", 0, 0, 0}, {"x", 8, 1, 88}, {"x", 8, 3, 62}};
  App().LayoutKind = kLayoutEnglish;
  for (const Case& c : cases) {
    script.Do([&] {
      typing.TxEditor.Text(c.typed);
      App().TypedUnits = c.typedUnits;
      App().ErrorUnits = c.errors;
      typing.tmrTimer.Enabled(true);
    });
    script.Wait(60000);
    AnswerBox();
    script.Do([&] { TheReport().cmdOk.Press(); });
    script.Do([&] { TheTestOption().cmdCancel.Press(); });
    Open("text", 1);
    EXPECT_EQ(App().Accuracy, c.accuracy) << c.typed << " " << c.errors;
  }
}

TEST(ClockText, TwoDigitsEachAlsoPastTwentyFourMinutes) {
  EXPECT_EQ(ClockText(3, 7), "03:07");
  EXPECT_EQ(ClockText(0, 0), "00:00");
  EXPECT_EQ(ClockText(29, 59), "29:59");
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(87.5), 88);
  EXPECT_EQ(RoundHalfEven(62.5), 62);
}

}  // namespace
}  // namespace vorpel
