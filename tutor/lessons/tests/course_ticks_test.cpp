// Every exercise of every course finished from its lesson menu as a learner
// does it: the option is chosen and started with Next, the exercise is typed
// on its screens to its end (the caps of a drill, the practice text of its
// sequence part, the lesson text of the typing screen, each by the keys that
// type it, from the shipped texts and their key files), and back on the menu
// exactly that option has become ticked, no other. Games have no end to
// finish and are left out; they must never be ticked by another exercise.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "course_keys.h"
#include "course_knowledge.h"
#include "exercise_code.h"
#include "frm_info.h"
#include "frm_report.h"
#include "frm_typing.h"
#include "hindi_pages.h"
#include "guide_core.h"
#include "keyprac_fixture.h"
#include "keyprac_texts.h"
#include "lesson_tables.h"
#include "typewriter_fixture.h"

namespace vorpel {
namespace {

using coursekeys::KeyOfCap;
using coursekeys::KeysOf;
using coursekeys::PracticeFile;

// Queues the keys of a text as the keyboard sends them, after what is in line.
void TypeAll(const std::string& keys) {
  forms::Script s;
  s.Type(keys);
  std::vector<forms::InputEvent> events;
  while (forms::InputEvent* e = s.Peek()) {
    events.push_back(*e);
    s.Pop();
  }
  forms::App().QueueKeys(std::move(events));
}

// The menu's option and what it is: a menu shows options 0 to 6 (8 on the
// keypad menu) of a lesson.
struct Option {
  int lesson, option;
  std::string caption;
  bool game;
};

class CourseTicks : public KeyPracTest {
 protected:
  void SetUp() override {
    KeyPracTest::SetUp();
    namespace fs = std::filesystem;
    const std::string stage = std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/Sp";
    fs::create_directories(Path("tutor/Txt/Sp"));
    fs::copy(stage, Path("tutor/Txt/Sp"), fs::copy_options::recursive);
  }

  // What the learner does now: answers a notice, closes a help page or the
  // report, types the key of the lit cap of a drill, or the whole text of a
  // sequence part or of the typing screen (once each), and the key after it
  // that ends a typing-screen lesson.
  void Act(Course course) {
    forms::Form* top = forms::App().ActiveForm();
    if (TheMsgBox().Visible()) {
      notices_.push_back({TheMsgBox().LblMsg.ToolTipText(), TheMsgBox().LblMsg.Caption()});
      TheMsgBox().CmdRespond(0).Press();
    } else if (top == &TheReport()) {
      TheReport().cmdOk_Click();
    } else if (top == &TheHelp()) {
      TheHelp().cmdNext.Press();
    } else if (top == &TheTyping()) {
      if (typed_ == &TheTyping()) return;
      typed_ = &TheTyping();
      typingShown_ = true;
      TypeAll((typingKeys_.empty() ? KeysOf(LessonTextName(course, CodeVariable(course))) : typingKeys_) + " ");
    } else if (top == &screen) {
      ProgramState& app = App();
      if (app.KeyPanelMode) {
        const int cap = guide::WhiteCap(screen);
        if (cap < 0) return;
        TypeAll(KeyOfCap(screen.cmdButton(cap).Caption()));
      } else if (app.SequenceMode || app.KeypadSequenceMode) {
        const std::string code = CodeVariable(course);
        if (code == sequenceTyped_) {
          // Where the keys of the text went another way than the guide, the
          // learner follows the key it lights, a wrong key first each time
          // (its picture then rests, and the lit key shows clear of it).
          if (app.NumPadRun) return;
          hintNext_ = !hintNext_;
          TypeAll(hintNext_ ? "`" : LitKey());
          return;
        }
        sequenceTyped_ = code;
        if (app.NumPadRun) {
          // The keypad's texts: a blank is typed with Enter.
          std::string keys = app.KeypadSequenceMode ? screen.txtSequence.Text() : screen.txtTyping.Text();
          for (char& c : keys)
            if (c == ' ') c = '\r';
          TypeAll(keys);
        } else {
          TypeAll(KeysOf(PracticeFile(course, code)));
        }
      }
    }
  }

  // The key the sequence hint lights (with Shift when a Shift key is lit),
  // "" for none or more than one.
  std::string LitKey() {
    const char prefix = App().LayoutKind == kLayoutEnglish ? 'e' : App().LayoutKind == kLayoutTypewriter ? 'w' : 't';
    const std::string shiftLit = std::string(1, prefix) + "0401e.gif";
    const bool shift = LeftShift() == shiftLit || RightShift() == shiftLit;
    std::string lit;
    for (const std::string& cell : ScreenKeyboard::Codes()) {
      if (cell == "0401" || screen.keyboard.Images(cell).empty()) continue;
      const std::string picture = Key(cell);
      if (picture == std::string(1, prefix) + cell + "e.gif" || picture == std::string(1, prefix) + "0114e.bmp")
        if (int16_t key = UsKey(cell, shift)) lit += static_cast<char>(key);
    }
    return lit.size() == 1 ? lit : "";
  }

  // Starts the option and lets the learner finish it: each act is one event
  // of the script, and a step budget ends a run that went wrong.
  void Finish(LessonMenu& menu, std::function<void()> setUp, int option, Course course, int budget) {
    script.Do([this, &menu, setUp, option] {
      hintNext_ = false;
      typed_ = nullptr;
      sequenceTyped_.clear();
      setUp();
      menu.Entry(option).Value(true);
      menu.cmdLsnNext.Press();
    });
    for (int i = 0; i < budget; ++i)
      script.Do([this, &menu, course] {
        if (forms::App().ActiveForm() != &menu) Act(course);
      });
  }

  const forms::Form* typed_ = nullptr;
  std::string sequenceTyped_;
  bool hintNext_ = false;
  // The keys typed on the typing screen where they are not the shipped
  // text's, the notices answered (English, Hindi) and whether the typing
  // screen was shown.
  std::string typingKeys_;
  std::vector<std::pair<std::string, std::string>> notices_;
  bool typingShown_ = false;
};

// The ticked exercise options of every lesson of a menu, each as
// "lesson.option caption".
std::set<std::string> Ticked(LessonMenu& menu, int lessons, const std::function<void(int)>& setUp, int options) {
  std::set<std::string> ticked;
  for (int l = 1; l <= lessons; ++l) {
    setUp(l);
    for (int o = 0; o < options; ++o) {
      forms::OptionButton& entry = menu.Entry(o);
      // Exercise captions begin with their number; the moves never do.
      const bool exercise = !entry.Caption().empty() && std::isdigit(static_cast<unsigned char>(entry.Caption()[0]));
      if (entry.Visible() && exercise && entry.Tag() == "1")
        ticked.insert(std::to_string(l) + "." + std::to_string(o) + " " + entry.Caption());
    }
  }
  return ticked;
}

// A typewriter lesson text damaged as a copy through another code page
// leaves it (no-break spaces, 0xA0, which the display font draws no glyph
// for, stuck to every third word): those words are told in one notice and
// left out, and the learner types the rest, a wrong key mended with
// Backspace on the way, to its end: the lesson is completed and its option
// ticked. A copy whose every word is so damaged opens no exercise: the
// notice says in Hindi too that nothing is left to type, and the Spaces and
// Enter a learner would then try tick nothing.
TEST_F(CourseTicks, ADamagedTypewriterLessonLeavesOutWhatNoKeyTypes) {
  TheTutor().Load();
  App().LayoutKind = kLayoutTypewriter;
  LessonMenu& menu = TheLesson();
  auto setUp = [](int lesson) { TheLesson().SetUpLesson(kLayoutTypewriter, lesson); };
  std::vector<std::string> words, keys;
  {
    std::istringstream text(forms::ReadJoinedLines(std::string(TUTOR_DATA) + "/Txt/Ty/w0102.txt"));
    for (std::string w; text >> w;) words.push_back(w);
    std::istringstream typed(KeysOf("Ty/w0102.txt"));
    for (std::string k; typed >> k;) keys.push_back(k);
  }
  ASSERT_EQ(words.size(), keys.size());
  ASSERT_GT(words.size(), 6u);
  const int option = lessons::ExerciseOption(1, 2);
  for (const bool everyWord : {true, false}) {
    SCOPED_TRACE(everyWord ? "every word damaged" : "every third word damaged");
    std::string damaged, kept;
    size_t left = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      const bool hit = everyWord || i % 3 == 1;
      damaged += (i ? " " : "") + words[i] + (hit ? "\xA0" : "");
      if (hit) {
        ++left;
        continue;
      }
      // A wrong key after the first word kept, taken back at once.
      kept += (kept.empty() ? "" : " ") + keys[i] + (kept.empty() ? "q\b" : "");
    }
    testsupport::WriteText(Path("tutor/Txt/Ty/w0102.txt"), damaged + "\r\n");
    typingKeys_ = kept;
    notices_.clear();
    typingShown_ = false;
    std::set<std::string> before, after;
    script.Do([&] { before = Ticked(menu, 1, setUp, 7); });
    Finish(menu, [setUp] { setUp(1); }, option, Course::kTypewriter, 200);
    script.Do([&] {
      after = Ticked(menu, 1, setUp, 7);
      menu.Unload();
    });
    menu.Show(forms::vbModal);
    ASSERT_FALSE(notices_.empty());
    const auto& [english, hindi] = notices_[0];
    EXPECT_NE(english.find("w0102.txt"), std::string::npos) << english;
    EXPECT_NE(english.find("no keys type"), std::string::npos) << english;
    EXPECT_NE(english.find("(+" + std::to_string(left - 5) + ")"), std::string::npos) << english;
    const std::string nothing = pages::kNothingLeftToType;
    const bool endsNothing = hindi.size() >= nothing.size() && hindi.compare(hindi.size() - nothing.size(), nothing.size(), nothing) == 0;
    EXPECT_EQ(endsNothing, everyWord) << hindi;
    EXPECT_EQ(english.find("Nothing is left to type") != std::string::npos, everyWord) << english;
    EXPECT_EQ(typingShown_, !everyWord);
    std::set<std::string> added;
    for (const std::string& t : after)
      if (!before.count(t)) added.insert(t);
    if (everyWord) {
      EXPECT_EQ(notices_.size(), 1u);
      EXPECT_TRUE(added.empty());
    } else {
      ASSERT_EQ(notices_.size(), 2u);
      EXPECT_EQ(notices_[1].first, "Lesson Completed");
      EXPECT_EQ(added.size(), 1u);
    }
  }
}

// Walks every option of a menu in course order: each finished exercise adds
// exactly its own option to the ticked ones.
struct MenuWalk {
  std::string name;
  Course course;
  std::vector<Option> options;
  int lessons, perLesson;
  int16_t layout;
};

std::vector<MenuWalk> Walks() {
  std::vector<MenuWalk> walks;
  for (int16_t layout = 0; layout < 3; ++layout) {
    const auto& main = lessons::MainTable(layout);
    MenuWalk w{"main" + std::to_string(layout), MainCourse(layout), {}, main.LastLesson(), 7, layout};
    for (int l = 1; l <= main.LastLesson(); ++l) {
      const auto& xs = main.lessons[static_cast<size_t>(l - 1)].exercises;
      for (size_t e = 0; e < xs.size(); ++e)
        w.options.push_back({l, lessons::ExerciseOption(l, static_cast<int>(e) + 1), xs[e].caption,
                             xs[e].run == RunKind::kInvader || xs[e].run == RunKind::kKeyrobics});
    }
    walks.push_back(w);
    const auto& special = lessons::SpecialTable(layout);
    MenuWalk s{"special" + std::to_string(layout), SpecialCourse(layout), {}, 4, 7, layout};
    for (int l = 1; l <= 4; ++l) {
      const auto& os = special.lessons[static_cast<size_t>(l - 1)].options;
      for (size_t o = 0; o < os.size(); ++o)
        if (os[o].IsExercise())
          s.options.push_back({l, static_cast<int>(o), os[o].caption,
                               os[o].entry == lessons::kInvaderGame || os[o].entry == lessons::kKeyrobicsGame});
    }
    walks.push_back(s);
  }
  MenuWalk pad{"keypad", Course::kNumPad, {}, 3, 9, kLayoutInscript};
  const auto& table = lessons::PadTable();
  for (int l = 1; l <= 3; ++l) {
    const auto& os = table[static_cast<size_t>(l - 1)].options;
    for (size_t o = 0; o < os.size(); ++o) {
      const lessons::PadRun r = os[o].run;
      if (r == lessons::PadRun::kKeyPanel || r == lessons::PadRun::kKeypadSequence ||
          r == lessons::PadRun::kSequence || r == lessons::PadRun::kText || r == lessons::PadRun::kGame)
        pad.options.push_back({l, static_cast<int>(o), os[o].hindi, r == lessons::PadRun::kGame});
    }
  }
  walks.push_back(pad);
  return walks;
}

class EachMenu : public CourseTicks, public ::testing::WithParamInterface<MenuWalk> {};

TEST_P(EachMenu, FinishingEachExerciseTicksItsOptionAndNoOther) {
  const MenuWalk& w = GetParam();
  // The main window is there before any menu, as in the program; its load
  // sets the Hindi layout, which the course then replaces.
  TheTutor().Load();
  App().LayoutKind = w.layout;
  const bool main = w.name.rfind("main", 0) == 0, pad = w.course == Course::kNumPad;
  LessonMenu& menu = pad ? static_cast<LessonMenu&>(TheNumPad())
                         : main ? static_cast<LessonMenu&>(TheLesson()) : static_cast<LessonMenu&>(TheSplChar());
  auto setUp = [&w, main, pad](int lesson) {
    if (pad) TheNumPad().SetUpLesson(lesson, false);
    else if (main) TheLesson().SetUpLesson(w.layout, lesson);
    else TheSplChar().SetUpLesson(w.layout, lesson);
  };
  std::set<std::string> before;
  script.Do([&] { before = Ticked(menu, w.lessons, setUp, w.perLesson); });
  int finished = 0;
  for (const Option& o : w.options) {
    if (o.game) continue;
    ++finished;
    Finish(menu, [setUp, o] { setUp(o.lesson); }, o.option, w.course, 1000);
    script.Do([&, o] {
      const std::string name = std::to_string(o.lesson) + "." + std::to_string(o.option) + " " + o.caption;
      const bool onMenu = forms::App().ActiveForm() == &menu;
      const std::set<std::string> after = Ticked(menu, w.lessons, setUp, w.perLesson);
      std::string added, lost;
      for (const std::string& t : after)
        if (!before.count(t)) added += " [" + t + "]";
      for (const std::string& t : before)
        if (!after.count(t)) lost += " [" + t + "]";
      EXPECT_TRUE(onMenu && added == " [" + name + "]" && lost.empty())
          << w.name << " option " << name << (onMenu ? "" : ": did not end on its menu") << "; newly ticked:" << added
          << (lost.empty() ? "" : "; unticked:" + lost);
      before = after;
    });
  }
  script.Do([&] { menu.Unload(); });
  menu.Show(forms::vbModal);
  EXPECT_GT(finished, 10);
  EXPECT_EQ(script.Remaining(), 0u);
}

void PrintTo(const MenuWalk& w, std::ostream* out) { *out << w.name; }

// One suite a menu, so that the menus are walked side by side.
std::vector<MenuWalk> WalkNamed(const std::string& name) {
  std::vector<MenuWalk> walks = Walks();
  std::erase_if(walks, [&](const MenuWalk& w) { return w.name != name; });
  return walks;
}
std::string WalkName(const ::testing::TestParamInfo<MenuWalk>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Main0, EachMenu, ::testing::ValuesIn(WalkNamed("main0")), WalkName);
INSTANTIATE_TEST_SUITE_P(Main1, EachMenu, ::testing::ValuesIn(WalkNamed("main1")), WalkName);
INSTANTIATE_TEST_SUITE_P(Main2, EachMenu, ::testing::ValuesIn(WalkNamed("main2")), WalkName);
INSTANTIATE_TEST_SUITE_P(Special0, EachMenu, ::testing::ValuesIn(WalkNamed("special0")), WalkName);
INSTANTIATE_TEST_SUITE_P(Special1, EachMenu, ::testing::ValuesIn(WalkNamed("special1")), WalkName);
INSTANTIATE_TEST_SUITE_P(Special2, EachMenu, ::testing::ValuesIn(WalkNamed("special2")), WalkName);
INSTANTIATE_TEST_SUITE_P(Keypad, EachMenu, ::testing::ValuesIn(WalkNamed("keypad")), WalkName);

// Every menu the walks know is walked by one of the suites above.
TEST(EachMenuSuites, CoverEveryWalk) {
  size_t covered = 0;
  for (const char* name : {"main0", "main1", "main2", "special0", "special1", "special2", "keypad"})
    covered += WalkNamed(name).size();
  EXPECT_EQ(covered, Walks().size());
}

}  // namespace
}  // namespace vorpel
