// The English drills run by a learner who reads the panels on the screen and
// types the keys they show: from the lesson menu through a drill, the next
// drill and the sequence part; every drill of both courses to its completion.
#include <algorithm>
#include <set>

#include "drill_fixture.h"
#include "guide_core.h"
#include "keyprac_fixture.h"
#include "lesson_tables.h"
#include "lsan_suppressions.h"
#include "platform/paint/paint.h"

namespace vorpel {
namespace {

// The completion of each main-course drill: the slot of progress line 8, the
// code it goes on with, the lesson menu's option and lesson, and whether the
// next drill follows on the same screen (else the sequence part).
struct LessonEnd {
  const char* code;
  int slot;
  const char* next;
  int option, lesson;
  bool drillFollows;
};
const LessonEnd kLessonEnds[] = {
    {"0101", 1, "0101a", 1, 1, true},   {"0101a", 2, "0101b", 1, 1, false}, {"0103", 5, "0103a", 4, 1, false},
    {"0201", 8, "0201a", 2, 2, false},  {"0301", 13, "0301a", 2, 3, false}, {"0401", 18, "0401a", 2, 4, false},
    {"0403", 21, "0403a", 4, 4, false}, {"0501", 25, "0501a", 2, 5, false}, {"0601", 30, "0601a", 2, 6, false},
    {"0701", 35, "0701a", 2, 7, false}, {"0801", 40, "0801a", 2, 8, false}, {"0901", 45, "0901a", 2, 9, false},
    {"1001", 50, "1001a", 2, 10, false}, {"1101", 55, "1101a", 2, 11, true}, {"1101a", 56, "1101b", 2, 11, false},
};

// The special-character drills: slot of line 9, option, lesson, and whether
// the bar shows 100 at the notice.
struct SpecialEnd {
  const char* code;
  int slot, option, lesson;
  bool bar;
};
const SpecialEnd kSpecialEnds[] = {
    {"0101", 1, 1, 1, false}, {"0103", 3, 3, 1, false}, {"0201", 6, 2, 2, true}, {"0203", 8, 4, 2, true},
    {"0301", 11, 2, 3, true}, {"0303", 13, 4, 3, true}, {"0401", 15, 2, 4, true}, {"0403", 17, 4, 4, true},
};

class Drills : public DrillTest<KeyPracTest> {
 protected:
  // What the learner does at each step: answers a notice, types the key of
  // the current panel, or on a sequence part types its text (typeText) or
  // goes Back.
  void Learn(int steps, bool typeText = false) {
    for (int i = 0; i < steps; ++i)
      script.Do([this, typeText] {
        if (AnswerNotice()) return;
        if (!screen.Visible()) return;
        if (App().SequenceMode) {
          if (sequenceCodes.empty() || sequenceCodes.back() != App().EnglishCode) {
            sequenceCodes.push_back(App().EnglishCode);
            sequenceLength = static_cast<int>(screen.txtTyping.Text().size());
          }
          if (!typeText) {
            screen.cmdCancel.Press();
            return;
          }
          const std::string unit = screen.txtTyping.SelText();
          ASSERT_EQ(unit.size(), 1u);
          ++sequenceKeys;
          TypeKey(unit[0]);
          return;
        }
        const int cap = guide::WhiteCap(screen);
        ASSERT_GE(cap, 0);
        const std::string caption = screen.cmdButton(cap).Caption();
        ASSERT_TRUE(screen.cmdButton(cap).Visible());
        if (cap == 0) sets.push_back(Caps());
        const std::string key = caption == "Space" ? " " : caption == "&&" ? "&" : caption;
        ASSERT_EQ(key.size(), 1u) << caption;
        asked.insert(key[0]);
        TypeCapKey(key[0]);
      });
  }
  std::string Caps() {
    std::string caps;
    for (int i = 0; i <= 3; ++i) caps += screen.cmdButton(i).Caption() == "&&" ? "&" : screen.cmdButton(i).Caption();
    return caps;
  }
  // The main window is there before any menu, as in the program; its load
  // sets the Hindi layout, which the English course then replaces.
  void English() {
    TheTutor().Load();
    App().LayoutKind = kLayoutEnglish;
  }
  void Begin(const std::string& code, bool special) {
    English();
    BeginDrill(kLayoutEnglish, code, special);
  }
  std::vector<std::string> sets;
  int sequenceKeys = 0, sequenceLength = 0;
  std::set<char> asked;  // the keys of the caps the learner typed on
};

// Lesson 1.1 from the menu: drill 0101 (its opening set and 20 steps), drill
// 0101a on the same screen, and the typing drill 0101b to its last character.
TEST_F(Drills, Lesson1FromTheMenuThroughBothDrillsAndItsTypingPart) {
  English();
  std::vector<std::string> labelsOf0101;
  std::string caps0101a;
  std::string line8AfterFirst;
  script.Do([] {
    TheLesson().SetUpLesson(kLayoutEnglish, 1);
    TheLesson().optLesson(0).Value(true);
    TheLesson().cmdLsnNext_Click();
  });
  Learn(105);
  script.Do([&] {
    // The last space of drill 0101 brings its completion notice.
    EXPECT_TRUE(TheMsgBox().Visible());
    EXPECT_EQ(screen.SSPnlComp.Value(), 100.0f);
    EXPECT_EQ(screen.LblPcnt.Caption(), "100 %");
    EXPECT_FALSE(screen.cmdButton(0).Visible());
    EXPECT_FALSE(screen.lblFingName.Visible());
    labelsOf0101 = labels;
  });
  Learn(1);
  script.Do([&] {
    // Slot 1 is marked, and drill 0101a goes on on the same screen with its
    // step 0 on the panels and the bar at 0.
    line8AfterFirst = Line(8);
    EXPECT_TRUE(screen.Visible());
    EXPECT_EQ(App().EnglishCode, "0101a");
    EXPECT_EQ(App().DrillStep, 1);
    caps0101a = Caps() + screen.cmdButton(4).Caption();
    EXPECT_TRUE(screen.cmdButton(0).Visible());
    EXPECT_TRUE(screen.lblFingName.Visible());
    EXPECT_EQ(screen.LblPcnt.Caption(), "0 %");
    EXPECT_EQ(App().LessonNumber, 1);
    EXPECT_TRUE(TheLesson().optLesson(1).Value());
  });
  Learn(101);  // 100 keys and the notice
  Learn(2000, true);  // the typing part, and its notice
  bool option1 = false;
  script.Do([&] {
    option1 = TheLesson().optLesson(1).Value();
    TheLesson().Unload();
  });
  TheLesson().Show(forms::vbModal);

  // 0101: the opening set of the screen, then steps 0 to 19.
  ASSERT_GE(sets.size(), 21u);
  EXPECT_EQ(sets[0], "asdf");
  EXPECT_EQ(sets[1], "asdf");  // step 0
  EXPECT_EQ(sets[2], "jkl;");  // step 1
  EXPECT_EQ(sets[20], "jkl;");  // step 19
  // The bar steps 0.95 a key: its label before each key, from "0 %" up.
  ASSERT_EQ(labelsOf0101.size(), 105u);
  EXPECT_EQ(labelsOf0101[0], "0 %");
  EXPECT_EQ(labelsOf0101[1], "1 %");
  EXPECT_EQ(labelsOf0101[3], "3 %");   // 2.85
  EXPECT_EQ(labelsOf0101[10], "9 %");  // ten steps of 0.95 kept in single precision: 9.4999
  EXPECT_EQ(labelsOf0101[100], "95 %");
  EXPECT_EQ(labelsOf0101[104], "99 %");  // 98.8; the last key brings 99.75, "100 %"
  EXPECT_EQ(line8AfterFirst.substr(0, 3), "100");
  EXPECT_EQ(line8AfterFirst.substr(100), "1");
  EXPECT_EQ(caps0101a, "sdfdSpace");
  // 0101a: steps 0 to 19, 100 keys; then the typing part of E0101.txt.
  EXPECT_EQ(keys, 205);
  EXPECT_EQ(sequenceCodes, std::vector<std::string>{"0101b"});
  EXPECT_EQ(sequenceKeys, sequenceLength);  // every character of the text, to its last
  ASSERT_EQ(notices.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(notices[i], "Lesson Completed");
    EXPECT_EQ(labelsAtNotice[i], "100 %");
  }
  const std::string line = Line(8);
  EXPECT_EQ(line.substr(0, 4), "1110");
  EXPECT_EQ(line.substr(100), "3");
  EXPECT_EQ(App().LessonNumber, 1);
  EXPECT_TRUE(option1);
  EXPECT_FALSE(screen.IsLoaded());
}

class EachLessonDrill : public Drills, public ::testing::WithParamInterface<LessonEnd> {};

TEST_P(EachLessonDrill, RunsToItsCompletion) {
  const LessonEnd& e = GetParam();
  // 0101a and 1101a follow 0101 and 1101 on their screen; no menu opens them.
  const std::string code = e.code;
  const bool second = code == "0101a" || code == "1101a";
  Begin(second ? code.substr(0, 4) : code, false);
  if (second) Learn(106);
  Learn(e.drillFollows ? 106 : 107);
  script.Do([&] {
    if (screen.IsLoaded()) {
      // The next drill on the same screen.
      EXPECT_TRUE(e.drillFollows);
      EXPECT_EQ(App().EnglishCode, e.next);
      EXPECT_EQ(App().KeyPanelMode, kTrue);
      screen.Unload();
    }
  });
  Open();
  EXPECT_EQ(keys, (second ? 105 : 0) + 100 + (second ? 0 : 5));  // a drill after another has no opening set
  ASSERT_EQ(notices.size(), second ? 2u : 1u);
  EXPECT_EQ(notices.back(), "Lesson Completed");
  EXPECT_EQ(App().EnglishCode, e.next);
  if (!e.drillFollows) {
    EXPECT_EQ(sequenceCodes, std::vector<std::string>{e.next});
  }
  EXPECT_EQ(App().LessonNumber, e.lesson);
  EXPECT_TRUE(TheLesson().optLesson(e.option).Value());
  const std::string line = Line(8);
  EXPECT_EQ(line[static_cast<size_t>(e.slot - 1)], '1');
  EXPECT_EQ(line.substr(100), std::to_string(e.slot));
  EXPECT_EQ(std::count(line.begin(), line.begin() + 100, '1'), second ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EachLessonDrill, ::testing::ValuesIn(kLessonEnds),
                         [](const auto& info) { return std::string("Code") + info.param.code; });

class EachSpecialDrill : public Drills, public ::testing::WithParamInterface<SpecialEnd> {};

TEST_P(EachSpecialDrill, RunsToItsCompletion) {
  const SpecialEnd& e = GetParam();
  Begin(e.code, true);
  TheSplChar().SetUpLesson(kLayoutEnglish, e.lesson);
  Learn(107);
  Open();
  EXPECT_EQ(keys, 105);
  // Each sign its menu names for it is asked for.
  std::string named;
  for (const lessons::SpecialEntry& o : lessons::SpecialTable(kLayoutEnglish).lessons[static_cast<size_t>(e.lesson - 1)].options)
    if (o.entry == lessons::kNewKeys && o.exercise == e.code[3] - '0') named = o.keys;
  ASSERT_FALSE(named.empty());
  for (char c : named)
    if (c != ' ') {
      EXPECT_TRUE(asked.count(c)) << e.code << " never asks for " << c;
    }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Lesson Completed");
  // The bar's last value is 99.75, shown "100 %" with or without the full bar.
  EXPECT_EQ(labelsAtNotice[0], "100 %");
  EXPECT_FALSE(screen.IsLoaded());
  EXPECT_TRUE(sequenceCodes.empty());
  EXPECT_EQ(App().EnglishSplCode, e.code);
  EXPECT_EQ(App().LessonNumber, e.lesson);
  EXPECT_TRUE(TheSplChar().optLesson(e.option).Value());
  std::string want(100, '0');
  want[static_cast<size_t>(e.slot - 1)] = '1';
  EXPECT_EQ(Line(9), want + std::to_string(e.slot));
}

INSTANTIATE_TEST_SUITE_P(Scripts, EachSpecialDrill, ::testing::ValuesIn(kSpecialEnds),
                         [](const auto& info) { return std::string("Code") + info.param.code; });

// The bar at the notice: full where the drill fills it, as typed where not.
TEST_F(Drills, SpecialDrillsFillTheBarOnlyWhereTheyShowIt) {
  for (const SpecialEnd& e : {kSpecialEnds[0], kSpecialEnds[3]}) {
    notices.clear();
    float atNotice = -1;
    Begin(e.code, true);
    Learn(105);
    script.Do([&] {
      atNotice = screen.SSPnlComp.Value();
      TheMsgBox().CmdRespond(0).Press();
    });
    Open();
    if (e.bar) {
      EXPECT_EQ(atNotice, 100.0f) << e.code;
    } else {
      EXPECT_NEAR(atNotice, 99.75f, 0.01f) << e.code;
    }
    EXPECT_FALSE(screen.IsLoaded());
  }
}

// A cap that asks for the ampersand holds it doubled, "&&", which on the
// screen stands for one ampersand, as in the captions of buttons: the cap
// drawn with "&&" is the cap drawn with "&", and not the one drawn with two.
TEST_F(Drills, AnAmpersandCapShowsOneAmpersand) {
  namespace paint = platform::paint;
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  Begin("0303", true);
  int checked = -1;
  auto capImage = [this](int cap, const std::string& caption) {
    const std::string was = screen.cmdButton(cap).Caption();
    screen.cmdButton(cap).Caption(caption);
    const paint::Image screenImage = paint::PaintScreen();
    screen.cmdButton(cap).Caption(was);
    const paint::Rect r = paint::ScreenRect(screen.cmdButton(cap));
    std::vector<uint32_t> pixels;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) pixels.push_back(screenImage.At(x, y) & 0xFFFFFF);
    return pixels;
  };
  for (int i = 0; i < 400; ++i)
    script.Do([&] {
      if (checked >= 0 || !screen.Visible()) return;
      if (TheMsgBox().Visible()) {
        TheMsgBox().CmdRespond(0).Press();
        return;
      }
      for (int cap = 0; cap <= 3; ++cap)
        if (screen.cmdButton(cap).Visible() && screen.cmdButton(cap).Caption() == "&&") {
          checked = cap;
          const auto shown = capImage(cap, "&&");
          EXPECT_EQ(shown, capImage(cap, "&")) << "cap " << cap;
          EXPECT_NE(shown, capImage(cap, "&&&&")) << "cap " << cap;
          EXPECT_NE(shown, capImage(cap, "")) << "cap " << cap;
          if (const char* shots = std::getenv("SHOTS")) paint::Screenshot(std::string(shots) + "/english-ampersand-cap.png");
          return;
        }
      const int cap = guide::WhiteCap(screen);
      ASSERT_GE(cap, 0);
      const std::string caption = screen.cmdButton(cap).Caption();
      TypeKey(caption == "Space" ? ' ' : caption[0]);
    });
  script.Do([this] { screen.Unload(); });
  Open();
  EXPECT_GE(checked, 0) << "no cap of drill 0303 asked for the ampersand";
}

}  // namespace
}  // namespace vorpel
