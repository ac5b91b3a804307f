// The typing box's key down (caret keys, Enter, clipboard keys, the clock's
// start, Backspace over units of several codes), the end of an exercise and
// the Next button, with the rows that mark progress and preselect the menus.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "codec_display.h"
#include "course_tables.h"
#include "frm_lesson.h"
#include "frm_num_pad.h"
#include "frm_spl_char.h"
#include "lesson_tables.h"
#include "typing_fixture.h"
#include "typing_texts.h"
#include "user_file.h"

namespace vorpel {
namespace {

class EditingKeys : public TypingTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    ASSERT_TRUE(CreateUserFile(App().UserFilePath, "asha"));
  }
  void TearDown() override {
    for (forms::Form* f : std::initializer_list<forms::Form*>{&TheLesson(), &TheSplChar(), &TheNumPad()}) f->Unload();
    TypingTest::TearDown();
  }
  // A user file with every progress line, none marked.
  void WriteFullUserFile() {
    std::string text = "Name=asha\r\nDate Of Created=1/1/2026\r\nTime Of Created=10:00:00\r\n";
    for (int n = 4; n <= 10; ++n) text += std::string(100, '0') + "\r\n";
    testsupport::WriteText(App().UserFilePath, text);
  }
  // The progress lines of the user file (4 to 10), "" where absent.
  std::map<int, std::string> Progress() {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextLines(App().UserFilePath, &lines));
    std::map<int, std::string> out;
    for (int n = 4; n <= 10; ++n) out[n] = n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : "";
    return out;
  }
  // The selected option of each menu: 'L' frmLesson, 'S' frmSplChar, 'N'
  // frmNumPad, with its index; only loaded menus count.
  static std::vector<std::string> Selected() {
    std::vector<std::string> out;
    auto scan = [&](char menu, forms::Form& form, auto option, int count) {
      if (!form.IsLoaded()) return;
      for (int i = 0; i < count; ++i)
        if (option(i).Value()) out.push_back(std::string(1, menu) + std::to_string(i));
    };
    scan('L', TheLesson(), [](int i) -> forms::OptionButton& { return TheLesson().optLesson(i); }, 7);
    scan('S', TheSplChar(), [](int i) -> forms::OptionButton& { return TheSplChar().optLesson(i); }, 7);
    scan('N', TheNumPad(), [](int i) -> forms::OptionButton& { return TheNumPad().optNumLesn(i); }, 9);
    return out;
  }
};

// Key codes as the key-down handler leaves them, and whether they start the
// practice clock.
TEST_F(EditingKeys, KeysSwallowedPassedAndStartingTheClock) {
  struct Case {
    int16_t key, shift, after;
    bool clock;
  } cases[] = {
      {33, 0, 0, false},  {34, 0, 0, false},  {35, 0, 0, false},  {36, 0, 0, false},   // Page Up/Down, End, Home
      {37, 0, 0, false},  {38, 0, 0, false},  {39, 0, 0, false},  {40, 0, 0, false},   // arrows
      {9, 0, 0, false},                                                                // Tab
      {13, 0, 32, true},                                                               // Enter as Space
      {8, 0, 8, true},                                                                 // Backspace
      {'V', 2, 0, true},  {'A', 2, 0, true},  {'C', 2, 0, true},  {'X', 2, 0, true},   // clipboard keys
      {'V', 3, 'V', true},                                                             // Ctrl+Shift+V is not one
      {46, 0, 46, false}, {16, 0, 16, false}, {112, 0, 112, false}, {45, 0, 45, false},  // Delete, Shift, F1, Insert
      {'K', 0, 'K', true}, {'K', 1, 'K', true},
  };
  App().LayoutKind = kLayoutEnglish;
  App().AlphabetsScheme = kTrue;
  std::vector<int16_t> after;
  std::vector<bool> clocks;
  bool composeCleared = false;
  script.Do([&] {
    for (const Case& c : cases) {
      typing.tmrForward.Enabled(false);
      typing.TxTemplate.SelStart(3);
      App().TypewriterComposeState.ComposeArmed = kTrue;
      int16_t k = c.key;
      typing.TxEditor_KeyDown(k, c.shift);
      after.push_back(k);
      clocks.push_back(typing.tmrForward.Enabled());
      if (c.key == 46) composeCleared = App().TypewriterComposeState.ComposeArmed == kFalse;
    }
    typing.Unload();
  });
  Open("abcdefgh");
  ASSERT_EQ(after.size(), std::size(cases));
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i], cases[i].after) << cases[i].key << "/" << cases[i].shift;
    EXPECT_EQ(clocks[i], cases[i].clock) << cases[i].key << "/" << cases[i].shift;
  }
  EXPECT_TRUE(composeCleared);

  // Enter typed reaches the box as a blank; in a timed test the first key
  // starts the count-down clock.
  std::string typed;
  bool countDown = false;
  App().AlphabetsScheme = kFalse;
  App().TestClockMode = kTrue;
  script.Key(13).Do([&] {
    typed = typing.TxEditor.Text();
    countDown = typing.tmrTimer.Enabled();
    typing.Unload();
  });
  Open("a b", 1);
  EXPECT_EQ(typed, " ");
  EXPECT_TRUE(countDown);
}

// Backspace in practice steps the template back and removes the rest of a
// unit held as several codes; p is the template position after the step.
TEST_F(EditingKeys, BackspaceRemovesTheRestOfAUnit) {
  struct Case {
    const char* name;
    std::string templ;
    int selStart;  // before the key
    std::string typed;
    bool timed;
    std::string typedAfter;
    int selAfter;
  } cases[] = {
      {"rule 1", "\xAAZ\xA3", 3, "abcd", false, "ab", 2},
      {"rule 1, caret at 1", "\xAAZ\xA3", 3, "a", false, "a", 2},
      {"rule 1 on 0xF7", "\xABZ\xF7", 3, "abcd", false, "ab", 2},
      {"rule 2", "Q\xA3", 2, "xQ", false, "x", 1},
      {"rule 2, other character", "Q\xA3", 2, "xR", false, "xR", 1},
      {"rule 3", "\xACz", 2, "xy", false, "x", 1},
      {"rule 4", "\xE5\xF7", 2, "xy", false, "x", 1},
      {"at 0, read at 0", "\xAAz", 0, "ab", false, "a", 0},
      {"none", "abc", 2, "ab", false, "ab", 1},
      {"timed test", "\xACzz", 2, "xy", true, "xy", 2},
  };
  for (const Case& c : cases) {
    std::string typed;
    int sel = -1;
    App().LayoutKind = kLayoutInscript;
    App().TestClockMode = c.timed ? kTrue : kFalse;
    script.Do([&] {
      typing.TxEditor.Text(c.typed);
      typing.TxEditor.SelStart(static_cast<int>(c.typed.size()));
      typing.TxTemplate.SelStart(c.selStart);
      int16_t k = 8;
      typing.TxEditor_KeyDown(k, 0);
      typed = typing.TxEditor.Text();
      sel = typing.TxTemplate.SelStart();
      typing.Unload();
    });
    Open(c.templ, c.timed ? 1 : 0);
    EXPECT_EQ(typed, c.typedAfter) << c.name;
    EXPECT_EQ(sel, c.selAfter) << c.name;
  }
}

// A whole lesson exercise: the last unit typed shows the notice, the next
// key ends the exercise: message, progress slot, the next option of the
// lesson menu, the report, the screen closed and the codes cleared.
TEST_F(EditingKeys, ALessonTypedToItsEndIsMarkedAndReported) {
  ProgramState& app = App();
  app.LayoutKind = kLayoutInscript;
  app.InscriptCode = "0202";
  app.MainLessonRun = app.AlphabetsScheme = kTrue;
  app.EnglishCode = "0302";
  app.NumPadCode = "0107";
  WriteFullUserFile();
  const std::string kamal = testsupport::CodecDisplay("\xB3\xCC\xD1");
  std::string notice, noticeFont, message, typed;
  bool noticeShown = false, reported = false, typingAfterReport = false;
  script.Type("kcn").Do([&] {
    noticeShown = typing.LblInfo.Visible();
    notice = typing.LblInfo.Caption();
    noticeFont = typing.LblInfo.FontName();
    typed = typing.TxEditor.Text();
  });
  script.Key(39);  // any key, an arrow too, ends the exercise
  AnswerBox(&message);
  script.Do([&] {
    reported = TheReport().Visible();
    typingAfterReport = typing.IsLoaded();
    TheReport().cmdOk.Press();
  });
  Open(kamal);
  EXPECT_EQ(typed, kamal);
  EXPECT_TRUE(noticeShown);
  EXPECT_EQ(notice, typing_texts::kPressAnyKey);
  EXPECT_EQ(noticeFont, "HINTARV0");
  EXPECT_EQ(message, "Lesson Completed");
  EXPECT_TRUE(reported);
  EXPECT_TRUE(typingAfterReport);  // the report first, then the screen closes
  EXPECT_FALSE(typing.IsLoaded());
  auto progress = Progress();
  EXPECT_EQ(progress[4], std::string(9, '0') + "1" + std::string(90, '0') + "10");
  EXPECT_EQ(progress[8], std::string(100, '0'));
  EXPECT_EQ(Selected(), std::vector<std::string>{"L3"});
  EXPECT_EQ(app.InscriptCode, "");
  EXPECT_EQ(app.EnglishCode, "");
  EXPECT_EQ(app.NumPadCode, "0107");
  EXPECT_EQ(app.MainLessonRun, kFalse);
  EXPECT_EQ(app.AlphabetsScheme, kFalse);
  EXPECT_EQ(app.ReselectLesson, kTrue);
  EXPECT_EQ(app.ErrorUnits, 0);
  EXPECT_EQ(app.Accuracy, 100);
}

// The completion rows across the courses, each ended on an empty template
// by its first key.
TEST_F(EditingKeys, CompletionMarksTheRowOfTheCourse) {
  struct Case {
    const char* name;
    int16_t layout;
    bool mainRun, splRun, numRun;
    std::string mainCode, splCode, numCode;
    std::vector<std::pair<int, int>> marked;  // line, slot
    std::vector<std::string> selected;
  } cases[] = {
      {"Inscript 0202", kLayoutInscript, true, false, false, "0202", "", "", {{4, 10}}, {"L3"}},
      {"Inscript 0204 selects 6", kLayoutInscript, true, false, false, "0204", "", "", {{4, 12}}, {"L6"}},
      {"keypad only", kLayoutInscript, true, true, true, "0202", "0102", "0107", {{10, 6}}, {"N7"}},
      {"typewriter special 0205", kLayoutTypewriter, false, true, false, "", "0205", "", {{7, 9}}, {"S6"}},
      {"lesson and special", kLayoutInscript, true, true, false, "0202", "0102", "", {{4, 10}, {5, 2}}, {"L3", "S2"}},
      {"English lesson without a row", kLayoutEnglish, true, false, false, "0103", "", "", {}, {}},
  };
  for (const Case& c : cases) {
    WriteFullUserFile();
    const auto before = Progress();
    ProgramState& app = App();
    app.LayoutKind = c.layout;
    app.MainLessonRun = c.mainRun ? kTrue : kFalse;
    app.SplCharRun = c.splRun ? kTrue : kFalse;
    app.NumPadRun = c.numRun ? kTrue : kFalse;
    CodeVariable(MainCourse(c.layout)) = c.mainCode;
    CodeVariable(SpecialCourse(c.layout)) = c.splCode;
    app.NumPadCode = c.numCode;
    std::string message;
    bool reported = false;
    script.Key('x');
    AnswerBox(&message);
    script.Do([&] {
      reported = TheReport().Visible();
      TheReport().cmdOk.Press();
    });
    Open("");
    EXPECT_EQ(message, "Lesson Completed") << c.name;
    EXPECT_TRUE(reported) << c.name;
    EXPECT_FALSE(typing.IsLoaded()) << c.name;
    EXPECT_EQ(app.Accuracy, 0) << c.name;  // nothing typed
    auto expected = before;
    for (auto [line, slot] : c.marked) {
      std::string& l = expected[line];
      l = l.substr(0, 100);
      l[static_cast<size_t>(slot - 1)] = '1';
      l += std::to_string(slot);
    }
    EXPECT_EQ(Progress(), expected) << c.name;
    EXPECT_EQ(Selected(), c.selected) << c.name;
    // The special and keypad codes stay; the run flags of those kinds too.
    EXPECT_EQ(CodeVariable(SpecialCourse(c.layout)), c.splCode) << c.name;
    EXPECT_EQ(app.NumPadRun, c.numRun ? kTrue : kFalse) << c.name;
    for (forms::Form* f : std::initializer_list<forms::Form*>{&TheLesson(), &TheSplChar(), &TheNumPad()}) f->Unload();
  }
}

// Next: the run kind of the exercise decides the row; no message, no report,
// no progress.
TEST_F(EditingKeys, NextSelectsTheNextOptionAndCloses) {
  struct Case {
    const char* name;
    int16_t layout;
    bool mainRun, testRun, numRun, splRun;
    std::string mainCode, splCode, numCode;
    std::vector<std::string> selected;
    bool closes;
  } cases[] = {
      {"Inscript 0204 selects 5", kLayoutInscript, true, false, false, false, "0204", "", "", {"L5"}, true},
      {"timed test", kLayoutEnglish, false, true, false, false, "0202", "", "", {}, true},
      {"keypad", kLayoutInscript, false, false, true, true, "", "0102", "0301", {"N2"}, true},
      {"English special", kLayoutEnglish, false, false, false, true, "", "0304", "", {"S5"}, true},
      {"lesson before the others", kLayoutTypewriter, true, true, true, true, "0503", "0102", "0107", {"L4"}, true},
      // A code without a row: the run flag is cleared and the screen closes.
      {"Inscript 0405", kLayoutInscript, true, false, false, false, "0405", "", "", {}, true},
      {"no run", kLayoutInscript, false, false, false, false, "0202", "", "", {}, false},
  };
  for (const Case& c : cases) {
    const auto before = Progress();
    ProgramState& app = App();
    app.LayoutKind = c.layout;
    app.MainLessonRun = c.mainRun ? kTrue : kFalse;
    app.TestRun = c.testRun ? kTrue : kFalse;
    app.NumPadRun = c.numRun ? kTrue : kFalse;
    app.SplCharRun = c.splRun ? kTrue : kFalse;
    CodeVariable(MainCourse(c.layout)) = c.mainCode;
    CodeVariable(SpecialCourse(c.layout)) = c.splCode;
    app.NumPadCode = c.numCode;
    bool open = false;
    script.Do([&] {
      App().ShowKeyboardHelp = App().ProgressChanged = kTrue;
      App().Accuracy = 77;
      typing.cmdNext.Press();
      open = typing.IsLoaded() && typing.Visible();
      if (open) typing.Unload();
    });
    Open("abc");
    EXPECT_EQ(open, !c.closes) << c.name;
    EXPECT_EQ(Selected(), c.selected) << c.name;
    EXPECT_EQ(Progress(), before) << c.name;
    EXPECT_EQ(app.Accuracy, 77) << c.name;
    EXPECT_EQ(app.ShowKeyboardHelp, kFalse) << c.name;
    EXPECT_EQ(app.ProgressChanged, kFalse) << c.name;
    EXPECT_EQ(CodeVariable(MainCourse(c.layout)), c.mainCode) << c.name;  // codes stay
    for (forms::Form* f : std::initializer_list<forms::Form*>{&TheLesson(), &TheSplChar(), &TheNumPad()}) f->Unload();
  }
}

// How the two tables stand to each other: the same option for every code
// both hold, but Inscript lesson 0204; the codes only one of them holds.
TEST(CourseTables, CompletionAndNextAgree) {
  std::map<std::pair<Course, std::string>, int> completion, next;
  for (int i = 0; i < kCompletionRowCount; ++i)
    completion[{kCompletionRows[i].course, kCompletionRows[i].code}] = kCompletionRows[i].option;
  for (int i = 0; i < kNextRowCount; ++i) next[{kNextRows[i].course, kNextRows[i].code}] = kNextRows[i].option;
  EXPECT_EQ(completion.size(), static_cast<size_t>(kCompletionRowCount));  // no code twice
  EXPECT_EQ(next.size(), static_cast<size_t>(kNextRowCount));
  std::set<std::string> onlyNext, onlyCompletion, differ;
  auto name = [](const std::pair<Course, std::string>& k) { return std::to_string(static_cast<int>(k.first)) + k.second; };
  for (auto& [k, option] : next) {
    auto it = completion.find(k);
    if (it == completion.end())
      onlyNext.insert(name(k));
    else if (it->second != option)
      differ.insert(name(k));
  }
  for (auto& [k, option] : completion)
    if (!next.count(k)) onlyCompletion.insert(name(k));
  const std::string I = "0", T = "1", E = "2", ES = "5";
  EXPECT_EQ(differ, std::set<std::string>{I + "0204"});
  // The Inscript texts 0803, 1003, 1104 and 1205 are finished on the typing
  // screen too, and mark their slots there, selecting what Next selects.
  EXPECT_EQ(onlyNext, (std::set<std::string>{T + "0304", T + "0503", T + "0704", T + "0905", E + "1203", ES + "0304"}));
  EXPECT_EQ(onlyCompletion,
            (std::set<std::string>{I + "0405", I + "0703a", I + "1001", T + "0604a", T + "0903a", ES + "0203",
                                   ES + "0303", ES + "0403"}));
  // The irregular rows hold as written.
  EXPECT_EQ(FindCompletionRow(Course::kInscript, "0503")->slot, 26);
  EXPECT_EQ(FindCompletionRow(Course::kInscript, "0504")->slot, 26);
  EXPECT_EQ(FindCompletionRow(Course::kInscript, "0403")->slot, 20);
  EXPECT_EQ(FindCompletionRow(Course::kInscript, "0705")->slot, 40);
  EXPECT_EQ(FindCompletionRow(Course::kNumPad, "0304")->slot, 15);
  EXPECT_EQ(ProgressLineOf(Course::kNumPad), 10);
  EXPECT_EQ(ProgressLineOf(Course::kTypewriterSpecial), 7);
}

// The last Inscript lessons, whose ticks the lesson menu takes from what the
// typing screen records: every text and help drill of lessons 12 to 14 that
// has a completion row marks the slot its menu entry is ticked from and
// selects the entry after it; a drill without a row (12.5) is never ticked.
// The row of 1203 meets a key drill there, which the key practice ends (its
// second part records slot 64, the slot the menu ticks 12.3 from).
TEST(CourseTables, TheLastInscriptLessonsTickWhatTheTypingScreenMarks) {
  const lessons::MainCourseTable& menu = lessons::MainTable(kLayoutInscript);
  int drills = 0;
  for (int lesson = 12; lesson <= 14; ++lesson) {
    const std::vector<lessons::Exercise>& exercises = menu.lessons[static_cast<size_t>(lesson - 1)].exercises;
    for (size_t e = 0; e < exercises.size(); ++e) {
      const lessons::Exercise& x = exercises[e];
      const CompletionRow* row = FindCompletionRow(Course::kInscript, x.code);
      if (x.run != RunKind::kText && x.run != RunKind::kHelp) {
        EXPECT_TRUE(!row || x.code == "1203") << x.code;
        continue;
      }
      ++drills;
      if (!row) {
        EXPECT_TRUE(x.flags.empty()) << x.code;
        continue;
      }
      EXPECT_EQ(x.flags, std::vector<int>{row->slot}) << x.code;
      EXPECT_EQ(row->option, lessons::ExerciseOption(lesson, static_cast<int>(e) + 1) + 1) << x.code;
    }
  }
  EXPECT_EQ(drills, 9);
  EXPECT_EQ(menu.lessons[11].exercises[2].flags, std::vector<int>{64});
}

}  // namespace
}  // namespace vorpel
