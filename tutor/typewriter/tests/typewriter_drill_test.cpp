// The typewriter drills run by a learner who reads the caps on the screen and
// types the keys they stand for: 0101 from the lesson menu through 0101a to
// the end of its sequence part, each main-course and special-character drill
// to its completion, and a drill with a picture missing.
#include <algorithm>
#include <filesystem>

#include "drill_fixture.h"
#include "guide_core.h"
#include "typewriter_tables.h"
#include "lsan_suppressions.h"
#include "typewriter_fixture.h"

namespace vorpel {
namespace {

// The completion of each main-course drill: the slot of progress line 6, the
// code the course goes on with, the option selected and the lesson set up
// again, and how it goes on.
enum class Then { kDrill, kSequence, kMenu };
struct LessonEnd {
  const char* code;
  int slot;
  const char* next;
  int option, lesson;
  Then then;
};
const LessonEnd kLessonEnds[] = {
    {"0101", 1, "0101a", 1, 1, Then::kDrill},      {"0101a", 2, "0101b", 1, 1, Then::kSequence},
    {"0103", 5, "0103a", 3, 1, Then::kSequence},   {"0201", 8, "0201a", 2, 2, Then::kSequence},
    {"0301", 13, "0301a", 2, 3, Then::kSequence},  {"0304", 16, "0304a", 5, 3, Then::kSequence},
    {"0401", 18, "0401a", 2, 4, Then::kSequence},  {"0501", 23, "0501a", 2, 5, Then::kSequence},
    {"0503", 26, "0503a", 4, 5, Then::kSequence},  {"0601", 28, "0601a", 2, 6, Then::kSequence},
    {"0604", 31, "0604a", 5, 6, Then::kSequence},  {"0701", 34, "0701a", 2, 7, Then::kSequence},
    {"0704", 37, "0704", 5, 7, Then::kMenu},       {"0801", 39, "0801a", 2, 8, Then::kSequence},
    {"0901", 44, "0901a", 2, 9, Then::kSequence},  {"0903", 47, "0903a", 4, 9, Then::kSequence},
    {"1001", 50, "1001a", 2, 10, Then::kSequence}, {"1003", 53, "1003", 4, 10, Then::kMenu},
    {"1101", 56, "1101a", 2, 11, Then::kDrill},    {"1101a", 57, "1101b", 2, 11, Then::kSequence},
};

struct SpecialEnd {
  const char* code;
  int slot, option, lesson;
};
const SpecialEnd kSpecialEnds[] = {
    {"0101", 1, 1, 1}, {"0103", 3, 3, 1}, {"0201", 6, 2, 2}, {"0301", 10, 2, 3}, {"0401", 14, 2, 4},
};

class Drills : public DrillTest<TypewriterTest> {
 protected:
  // What the learner does at each step: answers a notice; types the key of
  // the current cap; on a sequence part types the key of the selected unit,
  // or goes Back when typeSequence is off.
  void Learn(int steps, bool typeSequence = false) {
    for (int i = 0; i < steps; ++i)
      script.Do([this, typeSequence] {
        if (AnswerNotice()) return;
        if (!screen.Visible()) return;
        if (App().SequenceMode) {
          if (sequenceCodes.empty() || sequenceCodes.back() != App().TypewriterCode)
            sequenceCodes.push_back(App().TypewriterCode);
          if (!typeSequence) {
            screen.cmdCancel.Press();
            return;
          }
          const std::string unit = screen.txtTyping.SelText();
          ASSERT_EQ(unit.size(), 1u);
          auto it = KeyOfCode().find(static_cast<unsigned char>(unit[0]));
          ASSERT_NE(it, KeyOfCode().end()) << "no key for the unit " << unit;
          ++sequenceKeys;
          TypeKey(it->second);
          return;
        }
        const int cap = guide::WhiteCap(screen);
        ASSERT_GE(cap, 0);
        const std::string caption = screen.cmdButton(cap).Caption();
        const int16_t key = KeyOfCaption(caption);
        ASSERT_NE(key, 0) << "no key for the cap " << cap << ": " << caption;
        TypeCapKey(key);
      });
  }
  int sequenceKeys = 0;
};

TEST_F(Drills, Drill0101FromTheLessonMenuToTheEndOfItsSequencePart) {
  std::vector<std::string> caps0101a;
  std::string line0101;
  script.Do([] {
    App().LayoutKind = kLayoutTypewriter;  // the menu loads with the signed-in user's layout
    TheLesson().SetUpLesson(kLayoutTypewriter, 1);
    TheLesson().optLesson(0).Value(true);
    TheLesson().cmdLsnNext_Click();
  });
  Learn(106);  // the opening set and 20 steps, and the notice
  script.Do([&] {
    // The next drill goes on on the same screen, its step 0 on the caps.
    EXPECT_TRUE(screen.Visible());
    EXPECT_EQ(App().TypewriterCode, "0101a");
    EXPECT_EQ(App().DrillStep, 1);
    for (int i = 0; i <= 4; ++i) caps0101a.push_back(screen.cmdButton(i).Caption());
    EXPECT_TRUE(TheLesson().optLesson(1).Value());
    EXPECT_EQ(screen.LblPcnt.Caption(), "0 %");
    line0101 = Line(6);
  });
  Learn(1000, true);  // 20 steps, the notice, the sequence part and its notice
  script.Do([] {
    EXPECT_TRUE(TheLesson().optLesson(1).Value());
    TheLesson().Unload();
  });
  TheLesson().Show(forms::vbModal);

  ASSERT_GE(labels.size(), 105u);
  EXPECT_EQ(labels[10], "9 %");  // after 10 keys
  EXPECT_EQ(labels[104], "99 %");
  EXPECT_EQ(keys, 205);
  EXPECT_EQ(line0101.substr(0, 3), "100");
  EXPECT_EQ(line0101.substr(100), "1");
  EXPECT_EQ(caps0101a, (std::vector<std::string>{"\xF7", "\xF2", "\xF7", "\xF2", "AXTtf L\xD9"}));
  EXPECT_EQ(notices, std::vector<std::string>(3, "Lesson Completed"));
  EXPECT_EQ(labelsAtNotice[0], "100 %");
  EXPECT_EQ(sequenceCodes, std::vector<std::string>{"0101b"});
  EXPECT_GT(sequenceKeys, 10);
  const std::string line = Line(6);
  EXPECT_EQ(line.substr(0, 4), "1110");
  EXPECT_EQ(line.substr(100), "3");
}

class EachLessonDrill : public Drills, public ::testing::WithParamInterface<LessonEnd> {};

TEST_P(EachLessonDrill, RunsToItsCompletion) {
  const LessonEnd& e = GetParam();
  // 0101a and 1101a follow 0101 and 1101 on their screen; no menu opens them.
  const std::string code = e.code;
  const bool second = code == "0101a" || code == "1101a";
  Start(true, second ? code.substr(0, 4) : code);
  if (second) Learn(106);
  Learn(e.then == Then::kSequence ? 107 : 106);
  script.Do([&] {
    if (screen.IsLoaded()) {
      // The next drill on the same screen.
      EXPECT_EQ(e.then, Then::kDrill);
      EXPECT_EQ(App().KeyPanelMode, kTrue);
      EXPECT_EQ(App().DrillStep, 1);
      screen.Unload();
    }
  });
  Open();
  EXPECT_EQ(keys, second ? 205 : 105);  // a drill after another has no opening set
  ASSERT_EQ(notices.size(), second ? 2u : 1u);
  EXPECT_EQ(notices.back(), "Lesson Completed");
  EXPECT_EQ(App().TypewriterCode, e.next);
  EXPECT_EQ(sequenceCodes,
            e.then == Then::kSequence ? std::vector<std::string>{e.next} : std::vector<std::string>{});
  EXPECT_EQ(App().LessonNumber, e.lesson);
  EXPECT_TRUE(TheLesson().optLesson(e.option).Value());
  const std::string line = Line(6);
  EXPECT_EQ(line[static_cast<size_t>(e.slot - 1)], '1');
  EXPECT_EQ(line.substr(100), std::to_string(e.slot));
  EXPECT_EQ(std::count(line.begin(), line.begin() + 100, '1'), second ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EachLessonDrill, ::testing::ValuesIn(kLessonEnds),
                         [](const auto& info) { return std::string("Code") + info.param.code; });

class EachSpecialDrill : public Drills, public ::testing::WithParamInterface<SpecialEnd> {};

TEST_P(EachSpecialDrill, RunsToItsCompletion) {
  const SpecialEnd& e = GetParam();
  Start(true, e.code, true);
  App().TypewriterCode = "0101";  // a main-course code left behind changes nothing
  Learn(110);
  Open();
  EXPECT_EQ(keys, 105);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Lesson Completed");
  EXPECT_FALSE(screen.IsLoaded());
  EXPECT_EQ(App().TypewriterSplCode, e.code);
  EXPECT_EQ(App().LessonNumber, e.lesson);
  std::string want(100, '0');
  want[static_cast<size_t>(e.slot - 1)] = '1';
  EXPECT_EQ(Line(7), want + std::to_string(e.slot));
  const std::string main = Line(6);
  EXPECT_EQ(std::count(main.begin(), main.end(), '1'), 0);
  EXPECT_TRUE(TheSplChar().optLesson(e.option).Value());
}

INSTANTIATE_TEST_SUITE_P(Scripts, EachSpecialDrill, ::testing::ValuesIn(kSpecialEnds),
                         [](const auto& info) { return std::string("Code") + info.param.code; });

// The end of a special-character drill: notice, progress mark and the
// screen closed, then the option ticked and the menu set up again, 0103
// ticking only after the set-up; the bar as the last key left it.
TEST_F(Drills, SpecialDrillsEndInTheirOrder) {
  const std::pair<const char*, std::vector<std::string>> orders[] = {
      {"0101", {"tick 1", "lesson 1"}}, {"0103", {"lesson 1", "tick 3"}}, {"0401", {"tick 2", "lesson 4"}}};
  for (const auto& [code, order] : orders) {
    std::vector<std::string> calls;
    guide::DrillCourse course = typewriter::SpecialDrills();
    course.selectOption = [&](int option) {
      EXPECT_FALSE(screen.IsLoaded());
      calls.push_back("tick " + std::to_string(option));
    };
    course.showLesson = [&](int lesson) { calls.push_back("lesson " + std::to_string(lesson)); };
    Start(true, code, true);
    script.Do([&] {
      App().DrillStep = 20;
      guide::SetProgress(screen, 42);
      guide::RunDrill(screen, course);
    });
    std::string atNotice;
    script.Do([&] {
      atNotice = screen.LblPcnt.Caption();
      EXPECT_TRUE(TheMsgBox().Visible());
      TheMsgBox().CmdRespond(0).Press();
    });
    Open();
    EXPECT_EQ(calls, order) << code;
    EXPECT_EQ(App().DrillStep, 0);
    EXPECT_EQ(atNotice, "42 %") << code;
  }
}

// With one key picture missing the learner sees one notice, and the drill
// goes on to its end.
TEST_F(Drills, AMissingPictureBringsOneNoticeAndTheDrillGoesOn) {
  std::filesystem::remove(Path("tutor/Gra/Ty/w0503d.gif"));  // the space bar pressed
  Start(true, "0704");
  Learn(108);
  Open();
  EXPECT_EQ(keys, 105);
  EXPECT_EQ(notices, (std::vector<std::string>{"Graphics folder is not found", "Lesson Completed"}));
  EXPECT_EQ(Line(6).substr(36, 1), "1");
}

}  // namespace
}  // namespace vorpel
