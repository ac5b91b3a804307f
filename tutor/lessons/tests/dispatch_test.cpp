// The Next actions of the three menus: every exercise starts the screen of
// its run kind with the code, flags and text its screen needs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "bytes.h"
#include "data_notice.h"
#include "dakrove_routines.h"
#include "error_box.h"
#include "frm_num_pad.h"
#include "frm_test_option.h"
#include "frm_typing.h"
#include "display_font.h"
#include "hindi_pages.h"
#include "keyprac_texts.h"
#include "lesson_tables.h"
#include "lessons_fixture.h"
#include "platform/forms/text_limits.h"
#include "platform/data_file.h"
#include "practice_guide.h"
#include "script_reader.h"
#include "suite_copy.h"
#include "lsan_suppressions.h"
#include "texts.h"
#include "user_file.h"

namespace vorpel {
namespace {

// What a screen found when it was shown.
struct Shown {
  std::string form, code, gameCode, templateText, helpHeading;
  int helpBodyLeft = 0;
  int16_t keyPanel = 0, sequence = 0, keypadSequence = 0, mainRun = 0, splRun = 0, numRun = 0, keyboardHelp = 0,
          secondPath = 0, drillStep = -1, testMinutes = -1;
  std::string editor, message, latin;
  // The English text of the box: the message box's own (its tool tip, whatever
  // language shows), or the plain error box's description.
  std::string english;
  int selected = -1;  // of the menu behind it
};

class Dispatch : public LessonMenus {
 protected:
  // Records the screen on top and closes it; the menu itself is left alone.
  void CloseScreen(LessonMenu& menu, std::string& code) {
    script_.Do([this, &menu, &code] {
      forms::Form* top = forms::App().ActiveForm();
      if (!top || top == &menu) return;
      Shown s;
      s.form = top->Name();
      s.code = code;
      s.gameCode = GameCodeVariable(App().LayoutKind);
      s.templateText = TheTyping().TxTemplate.Text();
      s.editor = TheTyping().TxEditor.Text();
      if (top == &TheMsgBox()) {
        s.message = TheMsgBox().LblMsg.Caption();
        s.english = TheMsgBox().LblMsg.ToolTipText();
        s.latin = TheMsgBox().LblLatin.Caption();
      }
      if (top == &TheErrorBox()) s.english = TheErrorBox().lblText.Caption();
      s.helpHeading = TheHelp().LblHead.Caption();
      s.helpBodyLeft = TheHelp().LblTamCap.Left();
      s.keyPanel = App().KeyPanelMode;
      s.sequence = App().SequenceMode;
      s.keypadSequence = App().KeypadSequenceMode;
      s.mainRun = App().MainLessonRun;
      s.splRun = App().SplCharRun;
      s.numRun = App().NumPadRun;
      s.keyboardHelp = App().ShowKeyboardHelp;
      s.secondPath = App().SecondCheckPath;
      s.drillStep = App().DrillStep;
      s.testMinutes = App().TestMinutes;
      s.selected = menu.SelectedEntry();
      shown_.push_back(s);
      top->Unload();
    });
  }
  // Presses Next on the entry and records the screens it starts.
  void Start(LessonMenu& menu, std::function<void()> setUp, int entry, std::string& code) {
    script_.Do([this, &menu, setUp, entry] {
      // The screens clear what they used; a fresh start for each exercise.
      TheTyping().Unload();
      App().ShowKeyboardHelp = App().SecondCheckPath = App().KeyPanelMode = kFalse;
      App().SequenceMode = App().KeypadSequenceMode = kFalse;
      App().TestMinutes = App().DrillStep = -1;
      setUp();
      menu.Entry(entry).Value(true);
      menu.cmdLsnNext_Click();
    });
    CloseScreen(menu, code);
    CloseScreen(menu, code);
  }
  // The set-up of an exercise of a course's lesson: its layout chosen and the
  // lesson's options shown.
  template <class Menu>
  static std::function<void()> InLesson(Menu& menu, int16_t layout, int lesson) {
    return [&menu, layout, lesson] {
      App().LayoutKind = layout;
      menu.SetUpLesson(layout, lesson);
    };
  }
  std::vector<Shown> shown_;
};

// The run kinds of the main courses, lesson by lesson: K key practice, T text,
// H and a help page, I Invader, R Keyrobics, "+" selecting the next option.
const std::vector<std::vector<std::string>> kRuns[3] = {
    {{"K", "T", "K", "I", "T"},  {"K", "T", "K", "I", "T"},  {"K", "T", "H1", "T", "I"}, {"K", "R", "K", "T", "I"},
     {"K", "H2", "I", "T", "R"}, {"K", "T", "K", "T", "R"},  {"K", "T", "K", "T", "I"},  {"K", "T", "H3", "T", "I"},
     {"K", "T", "K", "T", "R"},  {"K", "H4", "T", "K", "T"}, {"K", "T", "K", "T", "I"},  {"K", "T", "K", "H5", "T"},
     {"K", "T", "T", "R", "T"},  {"R", "T", "T", "T"}},
    {{"K", "T", "K", "I+", "T"}, {"K", "T", "H5", "T", "I+"}, {"K", "T", "R+", "K", "T"}, {"K", "T", "T", "I+", "T"},
     {"K", "T", "K", "R+", "T"}, {"K", "T", "I+", "K", "T"},  {"K", "T", "I+", "K", "T"}, {"K", "T", "R+", "H6", "T"},
     {"K", "T", "K", "T", "R+"}, {"K", "T", "K", "H7", "T"},  {"K", "T", "T", "R+", "T"}, {"R+", "T", "T", "T"}},
    {{"K", "T", "K", "I", "T"},  {"K", "T", "R", "T", "T"},  {"K", "T", "I", "T", "T"},  {"K", "T", "K", "T", "T"},
     {"K", "T", "R+", "T", "T"}, {"K", "I", "T", "T", "T"},  {"K", "T", "T", "R+", "T"}, {"K", "I", "T", "T", "T"},
     {"K", "R+", "T", "T", "T"}, {"K", "I", "T", "T", "T"},  {"K", "T", "T", "T", "T"},  {"I", "T", "R+", "T"}},
};

// Help pages: heading and body place.
const char* const kHeadings[] = {texts::kHelpHeading1, texts::kHelpHeading2, texts::kHelpHeading3, texts::kHelpHeading4,
                                 texts::kHelpHeading5, pages::kHelpHeading6, pages::kHelpHeading7};
const int kBodyLeft[] = {1170, 1650, 1650, 1050, 1000, 1080, 1080};

TEST_F(Dispatch, CandidateListsHaveTheirCounts) {
  const size_t totals[] = {73, 63, 63};
  for (int16_t layout = 0; layout < 3; ++layout) EXPECT_EQ(lessons::Candidates(layout).size(), totals[layout]);
  for (int16_t layout = 0; layout < 3; ++layout) {
    int exercises = 0, navigation = 0;
    for (const auto& l : lessons::SpecialTable(layout).lessons)
      for (const auto& o : l.options) (o.IsExercise() ? exercises : navigation) += o.entry != lessons::kHidden;
    EXPECT_EQ(exercises, 20) << layout;
    EXPECT_EQ(navigation, 7) << layout;  // next on 5 and 6 (3), previous (3), finish
  }
}

// Words the keys of a main course type (of its shipped first text), one for
// each digit and letter of an exercise code: a fixture text names its code in
// words that the check of what no key types keeps.
std::string CodeInWords(int16_t layout, const std::string& code) {
  static std::vector<std::string> words[3];
  std::vector<std::string>& w = words[layout];
  if (w.empty()) {
    const char* shipped[] = {"/Txt/Ta/T0102.txt", "/Txt/Ty/w0102.txt", "/Txt/En/E0102.txt"};
    std::string text = testsupport::ReadText(std::string(VORPEL_STAGE_DIR) + "/vorpel" + shipped[layout]);
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    std::istringstream in(text);
    for (std::string word; in >> word && w.size() < 12;)
      if (std::find(w.begin(), w.end(), word) == w.end()) w.push_back(word);
  }
  std::string out;
  for (char c : code) {
    const size_t at = c >= '0' && c <= '9' ? static_cast<size_t>(c - '0') : 10 + static_cast<size_t>(c - 'a');
    out += (out.empty() ? "" : " ") + w.at(at);
  }
  return out;
}

TEST_F(Dispatch, EveryMainCourseExerciseStartsItsScreen) {
  const char* folders[] = {"Ta/T", "Ty/w", "En/E"};
  for (int16_t layout = 0; layout < 3; ++layout) {
    FrmLesson& menu = TheLesson();
    std::string& code = CodeVariable(MainCourse(layout));
    struct Expect {
      int lesson, exercise;
      std::string run, code;
    };
    std::vector<Expect> expected;
    for (size_t l = 0; l < kRuns[layout].size(); ++l)
      for (size_t e = 0; e < kRuns[layout][l].size(); ++e) {
        std::string c = (l < 9 ? "0" : "") + std::to_string(l + 1) + (e < 9 ? "0" : "") + std::to_string(e + 1);
        // The codes that do not repeat the caption's numbers.
        if (layout == 0 && c == "0205") c = "0204";
        if (layout == 0 && c == "0502") c = "0502a";
        expected.push_back({static_cast<int>(l) + 1, static_cast<int>(e) + 1, kRuns[layout][l][e], c});
        const std::string named = CodeInWords(layout, c);
        WriteLessonText(std::string(folders[layout]) + c + ".txt", named + " \r\n" + named + "\r\n");
      }
    shown_.clear();
    for (const Expect& x : expected) {
      Start(
          menu, [&menu, layout, x] {
            App().LayoutKind = layout;
            App().InscriptCode = App().TypewriterCode = App().EnglishCode = "before";
            App().InscriptGameCode = App().TypewriterGameCode = App().EnglishGameCode = "";
            menu.SetUpLesson(layout, x.lesson);
          },
          lessons::ExerciseOption(x.lesson, x.exercise), code);
    }
    App().LayoutKind = layout;
    RunModal(menu);
    size_t helps = 0;
    for (const Expect& x : expected) helps += x.run[0] == 'H';
    ASSERT_EQ(shown_.size(), expected.size() + helps) << layout;  // a help drill shows two screens
    size_t i = 0;
    for (const Expect& x : expected) {
      const std::string where = std::to_string(layout) + ": " + x.code;
      const Shown& s = shown_[i++];
      EXPECT_EQ(s.mainRun, kTrue) << where;
      EXPECT_EQ(s.sequence, kFalse) << where;
      const char kind = x.run[0];
      if (kind == 'K') {
        EXPECT_EQ(s.form, "frmKeyPrac") << where;
        EXPECT_EQ(s.code, x.code) << where;
        EXPECT_EQ(s.keyPanel, kTrue) << where;
        EXPECT_EQ(s.drillStep, 0) << where;
      } else if (kind == 'I' || kind == 'R') {
        EXPECT_EQ(s.form, kind == 'I' ? "frmGame" : "frmKeyrobics") << where;
        EXPECT_EQ(s.gameCode, x.code) << where;
        EXPECT_EQ(s.code, "before") << where;  // a game leaves the exercise code
        const int option = lessons::ExerciseOption(x.lesson, x.exercise);
        EXPECT_EQ(s.selected, x.run.size() > 1 ? option + 1 : option) << where;
      } else {
        if (kind == 'H') {
          EXPECT_EQ(s.form, "frmHelp") << where;
          const int page = x.run[1] - '1';
          EXPECT_EQ(s.helpHeading, kHeadings[page]) << where;
          EXPECT_EQ(s.helpBodyLeft, kBodyLeft[page]) << where;
          EXPECT_EQ(s.code, "before") << where;  // set only when the page has closed
        }
        const Shown& t = kind == 'H' ? shown_[i++] : s;
        EXPECT_EQ(t.form, "frmTyping") << where;
        EXPECT_EQ(t.code, x.code) << where;
        EXPECT_EQ(t.templateText, CodeInWords(layout, x.code) + " " + CodeInWords(layout, x.code)) << where;
        EXPECT_EQ(t.editor, "") << where;
        EXPECT_EQ(t.testMinutes, 0) << where;
        EXPECT_EQ(t.keyboardHelp, kind == 'H' ? kTrue : kFalse) << where;
        EXPECT_EQ(t.secondPath, kind == 'H' || layout == kLayoutTypewriter ? kTrue : kFalse) << where;
      }
    }
  }
}

TEST_F(Dispatch, NavigationEntriesMoveBetweenLessons) {
  FrmLesson& menu = TheLesson();
  script_.Do([&] {
    App().LayoutKind = kLayoutEnglish;
    menu.SetUpLesson(kLayoutEnglish, 1);
    menu.optLesson(5).Value(true);
    App().LessonNumber = 7;  // option 5 goes to lesson 2 without counting
    menu.cmdLsnNext_Click();
    EXPECT_EQ(App().LessonNumber, 2);
    EXPECT_EQ(menu.lblLesson.Caption(), "Keys r u");
    menu.optLesson(6).Value(true);
    menu.cmdLsnNext_Click();
    EXPECT_EQ(App().LessonNumber, 3);
    menu.optLesson(0).Value(true);
    menu.cmdLsnNext_Click();
    EXPECT_EQ(App().LessonNumber, 2);
    // A caption of another course starts nothing, and no selection starts nothing.
    menu.optLesson(3).Caption(lessons::MainTable(kLayoutInscript).lessons[1].exercises[2].caption);
    menu.optLesson(3).Value(true);
    App().KeyPanelMode = kTrue;
    menu.cmdLsnNext_Click();
    EXPECT_EQ(forms::App().ActiveForm(), &menu);
    EXPECT_EQ(App().KeyPanelMode, kFalse);  // the flags of every press
    EXPECT_EQ(App().MainLessonRun, kTrue);
  });
  RunModal(menu);
}

TEST_F(Dispatch, MissingTextGivesTheNoticeOnceAndShowsNoTypingScreen) {
  // No Txt folder at all.
  FrmLesson& menu = TheLesson();
  Start(menu, InLesson(menu, kLayoutInscript, 1), 1, App().InscriptCode);
  RunModal(menu);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].form, "MsgBox");
  EXPECT_EQ(shown_[1].form, "FrmMsgBox");
  EXPECT_EQ(shown_[1].message,
            "\x64\x74\xE5\x67\x74\x20\x6C\x74\xE2\x75\x4B\x74\x47\xF2\x74\x20\x58\x74\x6D\x76\x20\x6D\xE8");
  EXPECT_EQ(App().InscriptCode, "0102");
  EXPECT_FALSE(TheTyping().IsLoaded() && TheTyping().Visible());

  shown_.clear();
  FrmSplChar& special = TheSplChar();
  Start(special, InLesson(special, kLayoutEnglish, 1), 1, App().EnglishSplCode);
  RunModal(special);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].form, "FrmMsgBox");
  EXPECT_EQ(shown_[0].message, "Text Folder is not found");
}

// What stands at a lesson text's name but is no text the tutor can take is
// told by the failure's description, which names the file and what is wrong
// (it is no missing folder, so no folder notice follows); no typing screen
// opens, and nothing hangs (a FIFO would wait for a writer for ever) or is cut.
TEST_F(Dispatch, ALessonTextThatIsNoTextGivesTheNotice) {
  namespace fs = std::filesystem;
  const std::string text = Path("tutor/Txt/Ta/T0102.txt");
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a folder", [&] { fs::create_directories(text); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(text.c_str(), 0600), 0); }},
      {"NUL bytes", [&] { testsupport::WriteText(text, std::string("abc\0def\r\n", 9)); }},
      // Sparse: no disk is filled.
      {"over the size cap", [&] {
         testsupport::WriteText(text, "abc\r\n");
         fs::resize_file(text, static_cast<uintmax_t>(forms::kMaxTextSize) + 1);
       }},
  };
  FrmLesson& menu = TheLesson();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(Path("tutor/Txt/Ta"));
    fs::remove_all(text);
    c.make();
    shown_.clear();
    Start(menu, InLesson(menu, kLayoutInscript, 1), 1, App().InscriptCode);
    RunModal(menu);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].form, "MsgBox");
    EXPECT_NE(shown_[0].english.find("T0102.txt"), std::string::npos) << shown_[0].english;
    EXPECT_FALSE(TheTyping().IsLoaded() && TheTyping().Visible());
  }
  fs::remove_all(text);
}

// A lesson text with nothing to type (empty, or line ends only) is told by
// its name and the exercise is not started: one key would otherwise complete,
// grade and tick it.
TEST_F(Dispatch, ALessonTextWithNothingToTypeIsToldAndNotStarted) {
  const std::string text = Path("tutor/Txt/Ta/T0102.txt");
  FrmLesson& menu = TheLesson();
  for (const char* contents : {"", "\r\n", "\r\n\r\n\r\n", "\n\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(contents)));
    WriteLessonText("Ta/T0102.txt", contents);
    shown_.clear();
    Start(menu, InLesson(menu, kLayoutInscript, 1), 1, App().InscriptCode);
    RunModal(menu);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].form, "FrmMsgBox");
    // Inscript shows the Hindi text; the English one names the file.
    EXPECT_EQ(shown_[0].message, pages::kNothingToType);
    EXPECT_NE(shown_[0].english.find("T0102.txt"), std::string::npos) << shown_[0].english;
    EXPECT_NE(shown_[0].english.find("nothing to type"), std::string::npos) << shown_[0].english;
    EXPECT_FALSE(TheTyping().IsLoaded() && TheTyping().Visible());
  }
}

// A text of blanks, tabs and line ends alone has nothing to type, at every
// way into an exercise: told by its name in words that say so (under the
// Hindi notice too), not started, and so never graded nor ticked.
TEST_F(Dispatch, ATextOfBlanksIsToldAndNotStartedAtEveryWayIn) {
  const char* const blanks[] = {"   ", "  \r\n  \r\n", "\t\t\r\n", " \t \n\r "};
  struct Way {
    const char* what;
    const char* file;
    std::function<void(const char* contents)> run;
  };
  FrmLesson& lesson = TheLesson();
  FrmSplChar& special = TheSplChar();
  FrmNumPad& pad = TheNumPad();
  const Way ways[] = {
      {"an Inscript lesson", "Ta/T0102.txt",
       [&](const char*) {
         Start(lesson, InLesson(lesson, kLayoutInscript, 1), 1, App().InscriptCode);
         RunModal(lesson);
       }},
      {"an English lesson", "En/E0102.txt",
       [&](const char*) {
         Start(lesson, InLesson(lesson, kLayoutEnglish, 1), 1, App().EnglishCode);
         RunModal(lesson);
       }},
      {"a special-character drill", "Sp/ST0102.txt",
       [&](const char*) {
         Start(special, InLesson(special, kLayoutInscript, 1), 1, App().InscriptSplCode);
         RunModal(special);
       }},
      {"a keypad text", "Nu/Num0107.txt",
       [&](const char*) {
         Start(pad, [&pad] { pad.SetUpLesson(1, false); }, 6, App().NumPadCode);
         RunModal(pad);
       }},
  };
  std::vector<std::string> before;
  ASSERT_TRUE(ReadTextLines(App().UserFilePath, &before) || !std::filesystem::exists(App().UserFilePath));
  for (const Way& way : ways) {
    for (const char* contents : blanks) {
      SCOPED_TRACE(std::string(way.what) + ", " + testing::PrintToString(std::string(contents)));
      WriteLessonText(way.file, contents);
      shown_.clear();
      way.run(contents);
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].form, "FrmMsgBox");
      const std::string name = std::filesystem::path(way.file).filename().string();
      EXPECT_NE(shown_[0].english.find(name), std::string::npos) << shown_[0].english;
      EXPECT_NE(shown_[0].english.find("holds only blanks: there is nothing to type"), std::string::npos)
          << shown_[0].english;
      // The Hindi notice is the one of blanks, its file named under it.
      if (App().LayoutKind != kLayoutEnglish) {
        EXPECT_EQ(shown_[0].message, pages::kOnlyBlanksToType);
        EXPECT_NE(shown_[0].latin.find(name), std::string::npos) << shown_[0].latin;
      }
      EXPECT_FALSE(TheTyping().IsLoaded() && TheTyping().Visible());
    }
  }
  std::vector<std::string> after;
  ReadTextLines(App().UserFilePath, &after);
  EXPECT_EQ(after, before);  // no tick
}

// The language's rule file that reads display code back as letters
// (hintarv0.rul), zero-filled: Inscript exercise 1.2 is told once, naming that
// file; its intact words are not also told as words no key types. (One damage
// a run: the engine keeps what it built of the language for the process.)
TEST_F(Dispatch, ADamagedConverterRuleFileIsTheOneNotice) {
  const std::string text = testsupport::ReadText(VORPEL_STAGE_DIR "/vorpel/Txt/Ta/T0102.txt");
  ASSERT_FALSE(testsupport::ReadText(VORPEL_STAGE_DIR "/suite/qel/Hindi/hintarv0.rul").empty());
  ASSERT_FALSE(text.empty());
  InstallDataNotice();
  dakrove::UninitDakrove();
  platform::ForgetToldDataFaults();
  const std::string suite = Path("suite-damaged-rules");
  testsupport::UseSuiteWithZeroFilledFile(suite, "qel/Hindi/hintarv0.rul", Path("windows/tarvoreg.ini"));
  WriteLessonText("Ta/T0102.txt", text);
  FrmLesson& menu = TheLesson();
  std::vector<std::string> notices;  // the English texts of the boxes, in order
  std::function<void()> answer = [&] {
    if (TheMsgBox().Visible()) {
      notices.push_back(TheMsgBox().LblMsg.ToolTipText());
      TheMsgBox().CmdRespond(0).Press();
      script_.Do(answer);
      return;
    }
    if (TheTyping().IsLoaded() && TheTyping().Visible()) {
      TheTyping().Unload();
      script_.Do(answer);
      return;
    }
    menu.Unload();
  };
  script_.Do([&] {
    TheTyping().Unload();
    App().LayoutKind = kLayoutInscript;
    menu.SetUpLesson(kLayoutInscript, 1);
    menu.Entry(1).Value(true);
    menu.cmdLsnNext_Click();
  });
  script_.Do(answer);
  RunModal(menu);
  platform::SetDataFaultTeller({});
  std::string all;
  for (const std::string& t : notices) all += t + "\n";
  EXPECT_EQ(all.find("no keys type"), std::string::npos) << all;
  ASSERT_EQ(notices.size(), 1u) << all;
  EXPECT_NE(notices[0].find(suite + "/qel/Hindi/hintarv0.rul"), std::string::npos) << notices[0];
}

// What no key of the course types in an exercise text (control bytes, bytes
// 0x80-0x9F, a UTF-8 byte-order mark, letters the course has no key for,
// codes the display font has no glyph for) is told by the key practice's
// check: one notice naming the file and what was left out; the typing screen
// then opens on the rest of the text, or not at all when nothing is left to
// type, which the notice says in Hindi as in English. The English keys type
// printing ASCII only, the keypad's its digits and signs; the typewriter's
// the letters of its keyboard, read back from the display code.
TEST_F(Dispatch, WhatNoKeyOfTheCourseTypesIsToldAndLeftOut) {
  // A line of a shipped Hindi text: the letters its keys type.
  auto firstLine = [](const std::string& file) {
    std::string line = testsupport::ReadText(std::string(TUTOR_DATA) + "/Txt/" + file);
    line = line.substr(0, line.find('\r'));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  };
  const std::string hindi = firstLine("Ta/T0102.txt");
  ASSERT_FALSE(hindi.empty());
  std::vector<std::string> tw;
  std::istringstream typewriter(firstLine("Ty/w0102.txt"));
  for (std::string word; typewriter >> word;) tw.push_back(word);
  ASSERT_GE(tw.size(), 4u);
  // RRA, a letter the typewriter keyboard has no key for.
  const std::string rra = ScriptReader().Display("\xD0");
  ASSERT_FALSE(rra.empty());
  struct Case {
    const char* what;
    int16_t layout;  // -1: the keypad's menu
    const char* file;
    std::string contents;
    std::vector<std::string> named;  // in the notice's English text
    std::string kept;                // the typing screen's text; "" none opens
    size_t words;                    // the words left out, which the Hindi notice counts
  } cases[] = {
      {"a control byte", kLayoutEnglish, "En/E0102.txt", "abc \x01" "def \r\nghi \x1B\r\n", {"<01>", "<1B>"}, "abc def ghi", 0},
      {"a byte of 0x80-0x9F", kLayoutEnglish, "En/E0102.txt", "caf\x85 is \x9Fopen\r\n",
       {"\"caf<85>\"", "\"<9F>open\""}, "is", 2},
      {"a UTF-8 byte-order mark", kLayoutEnglish, "En/E0102.txt", "\xEF\xBB\xBFHello world\r\n",
       {"\"<EF><BB><BF>Hello\""}, "world", 1},
      {"nothing a key types", kLayoutEnglish, "En/E0102.txt", "\x80\x81 \x9F\r\n\x02\r\n", {"<02>", "\"<80><81>\""}, "", 2},
      {"a UTF-8 byte-order mark in a Hindi lesson", kLayoutInscript, "Ta/T0102.txt",
       "\xEF\xBB\xBF" "\x01 " + hindi + "\r\n", {"<EF><BB><BF>", "<01>"}, hindi, 1},
      {"Latin letters in a Hindi lesson", kLayoutInscript, "Ta/T0102.txt", hindi + " Hello\r\n", {"\"Hello\""}, hindi, 1},
      {"letters on the keypad", -1, "Nu/Num0107.txt", "12 ab 34\r\n", {"\"ab\""}, "12 34", 1},
      {"nothing left of a Hindi lesson", kLayoutInscript, "Ta/T0102.txt", "Hello \xA0\xA0\r\n",
       {"\"Hello\"", "\"<A0><A0>\""}, "", 2},
      {"codes the display font has no glyph for in a typewriter lesson", kLayoutTypewriter, "Ty/w0102.txt",
       tw[0] + "\xA0 " + tw[1] + " \xA0" + tw[2] + " " + tw[3] + "\r\n", {"<A0>\"", "\"<A0>"}, tw[1] + " " + tw[3], 2},
      {"a letter no typewriter key types", kLayoutTypewriter, "Ty/w0102.txt", tw[0] + rra + " " + tw[1] + "\r\n",
       {"\""}, tw[1], 1},
      {"nothing the typewriter types", kLayoutTypewriter, "Ty/w0102.txt", "\xA0 " + rra + "\r\n", {"\"<A0>\""}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLessonText(c.file, c.contents);
    shown_.clear();
    if (c.layout < 0) {
      FrmNumPad& menu = TheNumPad();
      Start(menu, [&menu] { menu.SetUpLesson(1, false); }, 6, App().NumPadCode);
      RunModal(menu);
    } else {
      FrmLesson& menu = TheLesson();
      const int16_t layout = c.layout;
      Start(menu, [&menu, layout] {
        App().LayoutKind = layout;
        menu.SetUpLesson(layout, 1);
      }, 1, CodeVariable(MainCourse(layout)));
      RunModal(menu);
    }
    ASSERT_EQ(shown_.size(), c.kept.empty() ? 1u : 2u);
    EXPECT_EQ(shown_[0].form, "FrmMsgBox");
    const std::string name = std::filesystem::path(c.file).filename().string();
    EXPECT_NE(shown_[0].english.find(name), std::string::npos) << shown_[0].english;
    EXPECT_NE(shown_[0].english.find("no keys type"), std::string::npos) << shown_[0].english;
    for (const std::string& n : c.named) EXPECT_NE(shown_[0].english.find(n), std::string::npos) << n << " in " << shown_[0].english;
    // The Hindi notice counts the words left out, and holds nothing its font
    // draws as an empty box.
    const std::string& hindiNotice = shown_[0].message;
    if (hindiNotice.rfind(keyprac_texts::kPracticeWordsLeftOut, 0) == 0) {
      const std::string count = " " + std::to_string(c.words) + " " + keyprac_texts::kWordsName;
      EXPECT_EQ(hindiNotice.find(count) != std::string::npos, c.words > 0) << hindiNotice;
      const std::array<bool, 256> drawn = CodesDrawn(DisplayFontFor(HindiText::kInterface));
      EXPECT_TRUE(std::all_of(hindiNotice.begin(), hindiNotice.end(), [&](char k) { return drawn[static_cast<unsigned char>(k)]; }))
          << testsupport::Hex(hindiNotice);
    }
    if (c.kept.empty()) {
      EXPECT_NE(shown_[0].english.find("Nothing is left to type"), std::string::npos) << shown_[0].english;
      if (c.layout == kLayoutInscript || c.layout == kLayoutTypewriter) {
        const std::string nothing = pages::kNothingLeftToType;
        EXPECT_EQ(shown_[0].message.substr(shown_[0].message.size() - std::min(shown_[0].message.size(), nothing.size())),
                  nothing);
      }
      EXPECT_FALSE(TheTyping().IsLoaded() && TheTyping().Visible());
    } else {
      EXPECT_EQ(shown_[1].form, "frmTyping");
      EXPECT_EQ(shown_[1].templateText, c.kept);
    }
  }
}

// The shipped exercise and test texts are typed whole: the check leaves
// nothing of any of them out, by the guide of its course.
TEST_F(Dispatch, EveryShippedTextIsTypedWhole) {
  const std::string stage = std::string(VORPEL_STAGE_DIR) + "/vorpel";
  struct Text {
    std::string path;
    int guide;
    bool special;
  };
  std::vector<Text> texts;
  for (int16_t layout = 0; layout < 3; ++layout) {
    for (const lessons::Candidate& c : lessons::Candidates(layout))
      if (c.exercise && c.exercise->run == RunKind::kText)
        texts.push_back({stage + "/Txt/" + LessonTextName(MainCourse(layout), c.exercise->code), layout, false});
    const lessons::SpecialCourseTable& special = lessons::SpecialTable(layout);
    for (size_t l = 0; l < special.lessons.size(); ++l)
      for (const lessons::SpecialEntry& o : special.lessons[l].options)
        if (o.entry == lessons::kWordDrill || o.entry == lessons::kSentenceDrill || o.entry == lessons::kParagraphDrill)
          texts.push_back({stage + "/Txt/" +
                               LessonTextName(SpecialCourse(layout),
                                              "0" + std::to_string(l + 1) + "0" + std::to_string(o.exercise)),
                           layout, true});
    for (const TestText& t : TestTexts(layout)) texts.push_back({stage + t.file, layout, false});
  }
  for (const lessons::PadLesson& l : lessons::PadTable())
    for (const lessons::PadEntry& o : l.options)
      if (o.run == lessons::PadRun::kText)
        texts.push_back({stage + "/Txt/" + LessonTextName(Course::kNumPad, o.code), kKeypadGuide, false});
  EXPECT_GE(texts.size(), 130u);
  for (const Text& t : texts) {
    App().LayoutKind = static_cast<int16_t>(t.guide == kKeypadGuide ? kLayoutEnglish : t.guide);
    App().SplCharRun = t.special ? kTrue : kFalse;
    std::string text = forms::ReadJoinedLines(t.path);
    LeftOutOfText out;
    EXPECT_FALSE(LeaveOutUntypeable(text, t.guide, out)) << t.path << ": " << (out.named.empty() ? "" : out.named[0]);
  }
  App().SplCharRun = kFalse;
}

TEST_F(Dispatch, SpecialCharacterExercises) {
  const std::string inscript = CodeInWords(kLayoutInscript, "0"), inscript2 = CodeInWords(kLayoutInscript, "1");
  const std::string typewriter = CodeInWords(kLayoutTypewriter, "0");
  WriteLessonText("Sp/ST0102.txt", inscript + " \r\n" + inscript2 + "\r\n");
  WriteLessonText("Sp/SW0205.txt", typewriter + "\r\n");
  FrmSplChar& menu = TheSplChar();
  auto in = [&](int16_t layout, int lesson) { return InLesson(menu, layout, lesson); };
  std::string none;
  Start(menu, in(kLayoutInscript, 1), 1, App().InscriptSplCode);      // 1.2 word drill
  Start(menu, in(kLayoutInscript, 1), 0, App().InscriptSplCode);      // 1.1 new keys
  Start(menu, in(kLayoutInscript, 2), 5, App().InscriptSplCode);      // 2.5 Invader
  Start(menu, in(kLayoutTypewriter, 2), 5, App().TypewriterSplCode);  // 2.5 paragraph
  Start(menu, in(kLayoutTypewriter, 2), 3, App().TypewriterSplCode);  // 2.3 Invader
  Start(menu, in(kLayoutTypewriter, 3), 3, App().TypewriterSplCode);  // 3.3 Keyrobics
  Start(menu, in(kLayoutEnglish, 3), 4, App().EnglishSplCode);        // 3.4 Invader
  RunModal(menu);
  ASSERT_EQ(shown_.size(), 7u);
  EXPECT_EQ(shown_[0].form, "frmTyping");
  EXPECT_EQ(shown_[0].code, "0102");
  EXPECT_EQ(shown_[0].templateText, inscript + " " + inscript2);
  EXPECT_EQ(shown_[0].testMinutes, 0);
  EXPECT_EQ(shown_[0].splRun, kTrue);
  EXPECT_EQ(shown_[1].form, "frmKeyPrac");
  EXPECT_EQ(shown_[1].code, "0101");
  EXPECT_EQ(shown_[1].keyPanel, kTrue);
  EXPECT_EQ(shown_[1].drillStep, 0);
  struct Game {
    size_t at;
    const char* form;
    const char* code;
    int selected;
  } games[] = {{2, "frmGame", "0205", 6}, {4, "frmGame", "0205", 6}, {5, "frmKeyrobics", "0303", 4},
               {6, "frmGame", "0205", 6}};
  for (const Game& g : games) {
    EXPECT_EQ(shown_[g.at].form, g.form) << g.at;
    EXPECT_EQ(shown_[g.at].gameCode, g.code) << g.at;
    EXPECT_EQ(shown_[g.at].selected, g.selected) << g.at;
  }
  EXPECT_EQ(shown_[3].form, "frmTyping");
  EXPECT_EQ(shown_[3].code, "0205");
  EXPECT_EQ(shown_[3].templateText, typewriter);
}

TEST_F(Dispatch, KeypadExercisesInBothLanguages) {
  WriteLessonText("Nu/Num0107.txt", "1 2 3\r\n");
  WriteLessonText("Nu/num0102.txt", "12 3\r\n");  // the keypad box of 1.2
  WriteLessonText("Nu/Num0205.txt", "4 5\r\n");   // the practice line of 2.5
  FrmNumPad& menu = TheNumPad();
  auto in = [&](int lesson, bool english) { return [&menu, lesson, english] { menu.SetUpLesson(lesson, english); }; };
  Start(menu, in(1, false), 0, App().NumPadCode);  // 1.1 key panel
  Start(menu, in(1, true), 1, App().NumPadCode);   // 1.2 keypad sequence
  Start(menu, in(2, false), 5, App().NumPadCode);  // 2.5 sequence
  Start(menu, in(2, true), 6, App().NumPadCode);   // 2.6 Invader
  Start(menu, in(1, false), 6, App().NumPadCode);  // 1.7 paragraph text
  RunModal(menu);
  ASSERT_EQ(shown_.size(), 5u);
  const char* forms_[] = {"frmKeyPrac", "frmKeyPrac", "frmKeyPrac", "frmGame", "frmTyping"};
  const char* codes[] = {"0101", "0102", "0205", "", "0107"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(shown_[i].form, forms_[i]) << i;
    EXPECT_EQ(shown_[i].numRun, kTrue) << i;
    if (i != 3) {
      EXPECT_EQ(shown_[i].code, codes[i]) << i;
    }
  }
  EXPECT_EQ(shown_[0].keyPanel, kTrue);
  EXPECT_EQ(shown_[0].drillStep, 0);
  EXPECT_EQ(shown_[1].keypadSequence, kTrue);
  EXPECT_EQ(shown_[2].sequence, kTrue);
  EXPECT_EQ(App().InscriptGameCode, "2");
  EXPECT_EQ(App().TypewriterGameCode, "2");
  EXPECT_EQ(App().EnglishGameCode, "2");
  EXPECT_EQ(shown_[4].templateText, "1 2 3");
  EXPECT_EQ(shown_[4].testMinutes, 0);
}

}  // namespace
}  // namespace vorpel

namespace vorpel {
namespace {

TEST(LessonTextFiles, EveryTextTheMenusNameIsStaged) {
  namespace fs = std::filesystem;
  const std::string txt = std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/";
  std::set<std::string> names;
  for (int16_t layout = 0; layout < 3; ++layout) {
    for (const lessons::Candidate& c : lessons::Candidates(layout))
      if (c.exercise && (c.exercise->run == RunKind::kText || c.exercise->run == RunKind::kHelp))
        names.insert(LessonTextName(MainCourse(layout), c.exercise->code));
    const lessons::SpecialCourseTable& special = lessons::SpecialTable(layout);
    for (size_t l = 0; l < special.lessons.size(); ++l)
      for (const lessons::SpecialEntry& o : special.lessons[l].options)
        if (o.entry == lessons::kWordDrill || o.entry == lessons::kSentenceDrill || o.entry == lessons::kParagraphDrill)
          names.insert(LessonTextName(SpecialCourse(layout), "0" + std::to_string(l + 1) + "0" + std::to_string(o.exercise)));
  }
  for (const lessons::PadLesson& l : lessons::PadTable())
    for (const lessons::PadEntry& o : l.options)
      if (o.run == lessons::PadRun::kText) names.insert(LessonTextName(Course::kNumPad, o.code));
  // 28 + 5, 27 + 3, 35 texts of the main courses; 11, 13, 11 special; 5 keypad.
  EXPECT_EQ(names.size(), 33u + 30u + 35u + 35u + 5u);
  for (const std::string& name : names) EXPECT_TRUE(fs::exists(txt + name)) << name;
  EXPECT_TRUE(names.count("Ta/T0204.txt") && names.count("Ta/T0502a.txt") && names.count("Nu/Num0107.txt"));
}

}  // namespace
}  // namespace vorpel
