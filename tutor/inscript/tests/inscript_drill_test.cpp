// The Inscript drills run by a learner who reads the caps on the screen and
// types the keys they stand for: from the lesson menu, each script to its
// completion, the special-character drills, and a drill with a picture
// missing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "course_knowledge.h"
#include "dakrove_routines.h"
#include "drill_fixture.h"
#include "guide_core.h"
#include "inscript_tables.h"
#include "keyprac_fixture.h"
#include "keyprac_tables.h"
#include "lesson_tables.h"
#include "lsan_suppressions.h"
#include "unit_cut.h"

namespace vorpel {
namespace {

// The completion of each main-course drill: the slot of progress line 4 it
// marks (0 none), the code it goes on with, the menu's option selected and
// its lesson set up again, and whether the next drill follows on the same
// screen (else the sequence part, on the screen shown afresh).
struct LessonEnd {
  const char* code;
  int slot;
  const char* next;
  int option, lesson;
  bool drillFollows;
};
const LessonEnd kLessonEnds[] = {
    {"0101", 1, "0101a", 1, 1, true},
    {"0101a", 2, "0101b", 1, 1, false},
    {"0103", 5, "0103a", 3, 1, false},
    {"0201", 8, "0201a", 2, 2, false},
    {"0203", 11, "0203a", 4, 2, false},
    {"0301", 13, "0301a", 2, 3, false},
    {"0401", 18, "0401a", 2, 4, false},
    {"0403", 21, "0403a", 4, 4, false},
    {"0501", 23, "0501a", 2, 5, false},
    {"0601", 28, "0601a", 2, 6, false},
    {"0603", 31, "0603a", 4, 6, false},
    {"0701", 34, "0701a", 2, 7, false},
    {"0703", 37, "0703a", 4, 7, false},
    {"0801", 40, "0801a", 2, 8, false},
    {"0901", 45, "0901a", 2, 9, false},
    {"0903", 48, "0903a", 4, 9, false},
    {"1001", 52, "1001a", 2, 10, false},
    {"1004", 55, "1004a", 5, 10, false},
    {"1101", 57, "1101a", 2, 11, false},
    {"1103", 61, "1103a", 4, 11, false},
    {"1201", 0, "1201a", 2, 12, false},
    {"1203", 64, "1203a", 4, 12, false},
    {"1301", 0, "1301a", 2, 13, true},
    {"1301a", 0, "1301b", 2, 13, false},
};

struct SpecialEnd {
  const char* code;
  int slot, option, lesson;
};
const SpecialEnd kSpecialEnds[] = {
    {"0101", 1, 1, 1},
    {"0103", 3, 3, 1},
    {"0201", 6, 2, 2},
    {"0203", 8, 4, 2},
    {"0301", 10, 2, 3},
    {"0303", 12, 4, 3},
    {"0401", 15, 2, 4},
    {"0403", 17, 4, 4},
};

class Drills : public DrillTest<KeyPracTest> {
 protected:
  // What the learner does at each step: answers a notice, or types the key
  // of the current cap, or, on the screen shown for a sequence part, goes
  // Back. Returns through the counters what was seen.
  void Learn(int steps, bool special) {
    for (int i = 0; i < steps; ++i)
      script.Do([this, special] {
        if (TheMsgBox().Visible()) {
          if (practice.typed > 0 && practice.noticeAfter == 0) {
            practice.noticeAfter = practice.typed;
            if (practice.typed > practice.taken && screen.SSPnlComp.Value() > practice.bar) ++practice.taken;
          }
          AnswerNotice();
          return;
        }
        if (!screen.Visible()) return;
        if (App().SequenceMode) {
          if (sequenceKeys.empty() || practice.typed >= sequenceKeys.size() || !practice.refused.empty()) {
            sequenceCodes.push_back(App().InscriptCode);
            sequenceText = screen.txtTyping.Text();
            screen.cmdCancel.Press();
            return;
          }
          // The practice text typed key by key: the key before taken when the
          // bar moved on.
          if (practice.typed > practice.taken) {
            if (screen.SSPnlComp.Value() > practice.bar)
              ++practice.taken;
            else
              practice.refused = sequenceKeys.substr(0, practice.typed);
            if (!practice.refused.empty()) return;
          }
          practice.bar = screen.SSPnlComp.Value();
          if (practice.typed == 0) practice.shown = screen.txtTyping.Text();
          if (practice.typed + 1 == sequenceKeys.size()) practice.labelBeforeLast = screen.LblPcnt.Caption();
          TypeKey(static_cast<unsigned char>(sequenceKeys[practice.typed++]));
          return;
        }
        const int cap = guide::WhiteCap(screen);
        ASSERT_GE(cap, 0);
        std::vector<std::string> set;
        for (int i = 0; i <= 3; ++i) set.push_back(screen.cmdButton(i).Visible() ? screen.cmdButton(i).Caption() : "");
        shownSets.emplace(App().DrillStep, set);
        const std::string caption = screen.cmdButton(cap).Caption();
        int16_t key = 0;
        if (caption == "AXTtf L\xD9") key = ' ';
        for (const auto& c : special ? inscripttest::kSpecialCaptions : inscripttest::kLessonCaptions)
          if (caption == c.caption) key = c.key;
        ASSERT_NE(key, 0) << "no key for the cap " << cap << ": " << caption;
        asked.insert(caption == "&&" ? "&" : caption);
        ++askedTimes[caption == "&&" ? "&" : caption];
        if (key != ' ') ++capKeys;
        TypeCapKey(key);
      });
  }
  void WalkToPracticeText(const std::string& code, const std::string& keys);
  void Begin(const std::string& code, bool special) { BeginDrill(kLayoutInscript, code, special); }
  std::string sequenceText;
  std::set<std::string> asked;  // the captions of the caps the learner typed on
  std::map<std::string, int> askedTimes;
  // The captions of caps 0 to 3 of each set shown (empty for a hidden cap),
  // by the drill step that stood when it was typed.
  std::map<int, std::vector<std::string>> shownSets;
  int capKeys = 0;
  // The keys of the practice text the sequence part is typed with (none:
  // the learner goes Back there), and what came of them.
  std::string sequenceKeys;
  struct {
    size_t typed = 0, taken = 0, noticeAfter = 0;
    float bar = 0;
    std::string refused, labelBeforeLast, shown;  // shown: the text before the first key
  } practice;
};

TEST_F(Drills, Drill0101FromTheLessonMenuToItsSequencePart) {
  App().LayoutKind = kLayoutInscript;
  std::vector<std::string> caps0101a;
  script.Do([] {
    TheLesson().SetUpLesson(kLayoutInscript, 1);
    TheLesson().optLesson(0).Value(true);
    TheLesson().cmdLsnNext_Click();
  });
  Learn(106, false);  // 105 keys and the notice
  script.Do([&] {
    // The next drill goes on on the same screen, its step 0 on the caps.
    EXPECT_TRUE(screen.Visible());
    EXPECT_EQ(App().InscriptCode, "0101a");
    EXPECT_EQ(App().DrillStep, 1);
    for (int i = 0; i <= 4; ++i) caps0101a.push_back(screen.cmdButton(i).Caption());
    EXPECT_TRUE(TheLesson().optLesson(1).Value());
    EXPECT_EQ(screen.LblPcnt.Caption(), "0 %");
  });
  Learn(102, false);  // 100 keys, the notice, and Back on the sequence part
  script.Do([] { TheLesson().Unload(); });
  TheLesson().Show(forms::vbModal);

  ASSERT_GE(labels.size(), 105u);
  EXPECT_EQ(labels[10], "9 %");    // after 10 keys
  EXPECT_EQ(labels[100], "95 %");  // after 100
  EXPECT_EQ(labels[104], "99 %");  // after 104
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], "Lesson Completed");
  EXPECT_EQ(labelsAtNotice[0], "100 %");
  EXPECT_EQ(caps0101a, (std::vector<std::string>{"\x88\xE7", "\x88t\xE7", "\x88\xE7", "\x88t\xE7", "AXTtf L\xD9"}));
  EXPECT_EQ(keys, 205);
  EXPECT_EQ(sequenceCodes, std::vector<std::string>{"0101b"});
  EXPECT_FALSE(sequenceText.empty());
  std::string line = Line(4);
  EXPECT_EQ(line.substr(0, 3), "110");
  EXPECT_EQ(line.substr(100), "2");
}

class EachLessonDrill : public Drills, public ::testing::WithParamInterface<LessonEnd> {};

TEST_P(EachLessonDrill, RunsToItsCompletion) {
  const LessonEnd& e = GetParam();
  // 0101a and 1301a follow 0101 and 1301 on their screen; no menu opens them.
  const std::string code = e.code;
  const bool second = code == "0101a" || code == "1301a";
  Begin(second ? code.substr(0, 4) : code, false);
  if (second) Learn(106, false);
  const int before = second ? 105 : 0;
  Learn(e.drillFollows ? 106 : 107, false);
  script.Do([&] {
    if (screen.IsLoaded()) {
      // The next drill on the same screen.
      EXPECT_TRUE(e.drillFollows);
      EXPECT_EQ(App().InscriptCode, e.next);
      EXPECT_EQ(App().KeyPanelMode, kTrue);
      screen.Unload();
    }
  });
  Open();
  EXPECT_EQ(keys, before + 100 + (second ? 0 : 5));  // a drill after another has no opening set
  ASSERT_EQ(notices.size(), second ? 2u : 1u);
  EXPECT_EQ(notices.back(), "Lesson Completed");
  EXPECT_EQ(App().InscriptCode, e.next);
  if (!e.drillFollows) {
    EXPECT_EQ(sequenceCodes, std::vector<std::string>{e.next});
  }
  EXPECT_EQ(App().LessonNumber, e.lesson);
  EXPECT_TRUE(TheLesson().optLesson(e.option).Value());
  const std::string line = Line(4);
  if (e.slot) {
    EXPECT_EQ(line[static_cast<size_t>(e.slot - 1)], '1');
    EXPECT_EQ(line.substr(100), std::to_string(e.slot));
    EXPECT_EQ(std::count(line.begin(), line.begin() + 100, '1'), second ? 2 : 1);
  } else {
    EXPECT_EQ(line, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, EachLessonDrill, ::testing::ValuesIn(kLessonEnds),
                         [](const auto& info) { return std::string("Code") + info.param.code; });

class EachSpecialDrill : public Drills, public ::testing::WithParamInterface<SpecialEnd> {};

// A drill asks for every character its lesson's menu names for it, on
// every cap that shows one: the opening set (the captions of step 0) and
// steps 0 to 19 are typed.
TEST_P(EachSpecialDrill, RunsToItsCompletion) {
  const SpecialEnd& e = GetParam();
  Begin(e.code, true);
  Learn(400, true);
  Open();
  const int exercise = e.code[3] - '0';
  std::string named;
  for (const lessons::SpecialEntry& o : lessons::SpecialTable(kLayoutInscript).lessons[static_cast<size_t>(e.lesson - 1)].options)
    if (o.entry == lessons::kNewKeys && o.exercise == exercise) named = o.keys;
  ASSERT_FALSE(named.empty());
  const guide::DrillSteps* steps = inscript::SpecialDrills().script(e.code);
  ASSERT_NE(steps, nullptr);
  for (char c : named) {
    if (c == ' ') continue;
    const std::string sign(1, c);
    int shown = 0;
    for (int step = -1; step < 20; ++step)
      for (const char* caption : (*steps)[static_cast<size_t>(step < 0 ? 0 : step)])
        shown += caption && (caption == sign || (sign == "&" && std::string(caption) == "&&"));
    EXPECT_GT(shown, 0) << e.code << " never shows " << sign;
    EXPECT_EQ(askedTimes[sign], shown) << e.code << " asks for " << sign << " on fewer caps than show it";
  }
  // Every cap shown is asked for: the learner typed on as many caps as the
  // sets showed captions on.
  int shownCaps = 0;
  for (const auto& [step, set] : shownSets)
    for (const std::string& caption : set) shownCaps += !caption.empty();
  EXPECT_EQ(shownSets.size(), 21u) << e.code;  // the opening set and steps 0 to 19
  EXPECT_EQ(capKeys, shownCaps) << e.code << " shows caps it does not ask for";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Lesson Completed");
  EXPECT_FALSE(screen.IsLoaded());
  EXPECT_EQ(App().InscriptSplCode, e.code);
  EXPECT_EQ(App().LessonNumber, e.lesson);
  std::string want(100, '0');
  want[static_cast<size_t>(e.slot - 1)] = '1';
  EXPECT_EQ(Line(5), want + std::to_string(e.slot));
  EXPECT_TRUE(TheSplChar().optLesson(e.option).Value());
}

INSTANTIATE_TEST_SUITE_P(Scripts, EachSpecialDrill, ::testing::ValuesIn(kSpecialEnds),
                         [](const auto& info) { return std::string("Code") + info.param.code; });

// Every shipped practice text from its lesson menu: the option of its key
// practice started with Next, the drills before it typed cap by cap, then the
// text typed key by key from its key file. The guide takes every one of its
// keys; the notice comes after the last of them, with the bar full then and
// not before.
class EachPracticeText : public Drills, public ::testing::WithParamInterface<const char*> {};

// The key practice of a practice text, from its lesson menu: its option
// started with Next, the drills before it typed cap by cap, then the text
// typed by the keys given, and the checks above.
void Drills::WalkToPracticeText(const std::string& code, const std::string& keys) {
  sequenceKeys = keys;
  ASSERT_FALSE(sequenceKeys.empty()) << code;
  // The option of the key practice whose drills hand over to the text.
  int lesson = 0, option = -1;
  const auto& lessons = lessons::MainTable(kLayoutInscript).lessons;
  for (size_t l = 0; l < lessons.size(); ++l)
    for (size_t o = 0; o < lessons[l].exercises.size(); ++o)
      if (lessons[l].exercises[o].run == RunKind::kKeyPractice && lessons[l].exercises[o].code == code.substr(0, 4)) {
        lesson = static_cast<int>(l) + 1;
        option = lessons::ExerciseOption(lesson, static_cast<int>(o) + 1);
      }
  ASSERT_GE(option, 0) << code;
  App().LayoutKind = kLayoutInscript;
  script.Do([lesson, option] {
    TheLesson().SetUpLesson(kLayoutInscript, lesson);
    TheLesson().optLesson(option).Value(true);
    TheLesson().cmdLsnNext_Click();
  });
  Learn(static_cast<int>(sequenceKeys.size()) + 400, false);
  script.Do([] { TheLesson().Unload(); });
  TheLesson().Show(forms::vbModal);
  EXPECT_EQ(practice.refused, "") << code << ": refused after " << practice.typed << " keys";
  EXPECT_EQ(practice.noticeAfter, sequenceKeys.size()) << code << ": the notice came after " << practice.noticeAfter
                                                       << " of " << sequenceKeys.size() << " keys";
  EXPECT_EQ(practice.taken, sequenceKeys.size()) << code;
  EXPECT_NE(practice.labelBeforeLast, "100 %") << code;
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), "Lesson Completed") << code;
  EXPECT_TRUE(sequenceCodes.empty()) << code << ": the learner had to go Back";
}

TEST_P(EachPracticeText, TakesEveryKeyBeforeItsNotice) {
  const std::string code = GetParam();
  std::ifstream in(std::string(TUTOR_DATA) + "/Txt-keys/Ta/T" + code + ".txt", std::ios::binary);
  std::string keys;
  for (char c; in.get(c);)
    if (c != '\r' && c != '\n') keys += c;
  WalkToPracticeText(code, keys);
}

INSTANTIATE_TEST_SUITE_P(Texts, EachPracticeText,
                         ::testing::Values("0101b", "0103a", "0201a", "0203a", "0301a", "0401a", "0403a", "0501a",
                                           "0601a", "0603a", "0701a", "0703a", "0801a", "0901a", "0903a", "1001a",
                                           "1004a", "1101a", "1103a", "1201a", "1203a", "1301b"),
                         [](const auto& info) { return std::string("T") + info.param; });

// A text the tutor was never built with, put in place of the practice text
// of 0101b in the test's copy of the program folder: the guide reads it when
// the drills hand over to it and takes every key that types it, to the
// notice. Its words hold conjuncts, a reph, a nukta and the I sign after a
// cluster of seven keys.
TEST_F(Drills, ATextOfItsOwnIsTypedToItsEndFromTheLessonMenu) {
  // क्षमा धर्म ज़रूर स्त्र्यि प्रकृति, as the Inscript keys type them.
  const std::string keys = "kd<ce Ojdc p]jtj mdldjd/f hdjk=lf";
  ASSERT_TRUE(dakrove::SetLanguage("Hindi") && dakrove::SetKeyboardType("Inscript"));
  const std::string text = inscriptunits::TypeThrough(
      {dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize, dakrove::GetGlyphWord, dakrove::ClearBuffers}, keys);
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(std::count(text.begin(), text.end(), ' '), 4);
  // Lines as a text file holds them.
  const size_t cut = text.find(' ', 12) + 1;
  {
    std::ofstream out(Path("tutor/Txt/Ta/T0101b.txt"), std::ios::binary | std::ios::trunc);
    out << text.substr(0, cut) << "\r\n" << text.substr(cut) << "\r\n";
  }
  WalkToPracticeText("0101b", keys);
  EXPECT_EQ(practice.shown, text);
}

// With one key picture missing the learner sees one notice, and the drill
// goes on to its end.
TEST_F(Drills, AMissingPictureBringsOneNoticeAndTheDrillGoesOn) {
  std::filesystem::remove(Path("tutor/Gra/Ta/t0302d.gif"));  // the a key pressed
  Begin("0103", false);
  Learn(108, false);
  Open();
  EXPECT_EQ(keys, 105);
  EXPECT_EQ(notices, (std::vector<std::string>{"Graphics folder is not found", "Lesson Completed"}));
  EXPECT_EQ(Line(4).substr(0, 5), "00001");
}

// Every slot the Inscript key practice marks is one the lesson menu ticks
// the same exercise from, and the exercise is ticked once all its parts are
// done.
TEST_F(Drills, TheSlotsMarkedAreThoseTheMenuTicks) {
  const auto& course = lessons::MainTable(kLayoutInscript);
  std::map<int, std::string> owner;  // slot -> the code of the exercise it ticks
  for (const auto& lesson : course.lessons)
    for (const auto& x : lesson.exercises)
      for (int f : x.flags) owner[f] = x.code;
  std::map<std::string, std::vector<int>> marked;  // exercise code -> slots its parts mark
  for (const LessonEnd& e : kLessonEnds)
    if (e.slot) marked[std::string(e.code).substr(0, 4)].push_back(e.slot);
  for (const auto& c : keyprac::MainCompletions(kLayoutInscript)) {
    if (c.earlierSlot) marked[std::string(c.code).substr(0, 4)].push_back(c.earlierSlot);
    if (c.slot) marked[std::string(c.code).substr(0, 4)].push_back(c.slot);
  }
  for (const auto& [code, slots] : marked) {
    for (int s : slots) EXPECT_EQ(owner[s], code) << "slot " << s;
    std::string line(100, '0');
    for (int s : slots) line[static_cast<size_t>(s - 1)] = '1';
    for (const auto& lesson : course.lessons)
      for (const auto& x : lesson.exercises)
        if (x.code == code && x.run == RunKind::kKeyPractice) {
          EXPECT_TRUE(lessons::Ticked(x.flags, line)) << code;
        }
  }
}

}  // namespace
}  // namespace vorpel
