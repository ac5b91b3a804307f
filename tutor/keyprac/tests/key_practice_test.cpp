// The key practice screen with recording guides: its set-up for each run
// kind, mode and layout, the key filters, the keystroke dispatch and the
// completion of sequence exercises, Next and Back.
#include <malloc.h>

#include <filesystem>
#include <set>

#include "display_font.h"
#include "exercise_code.h"
#include "display_units.h"
#include "platform/keystate.h"
#include "platform/paint/paint.h"
#include "keyprac_fixture.h"
#include "keyprac_texts.h"
#include "lsan_suppressions.h"
#include "tiny_picture.h"

namespace vorpel {
namespace {

enum Runs { kMain, kSpecial, kKeypad };
enum Mode { kPanels = 1, kSequence = 2, kKeypadBox = 4 };

class KeyPractice : public KeyPracTest {
 protected:
  void SetUp() override {
    KeyPracTest::SetUp();
    for (int kind = 0; kind <= 3; ++kind) SetPracticeGuide(kind, &guides[kind]);
  }
  // The program state a menu leaves before it shows the screen.
  void Start(Runs run, int16_t layout, int modes, const std::string& code) {
    ProgramState& app = App();
    app.LayoutKind = layout;
    app.MainLessonRun = run == kMain ? kTrue : kFalse;
    app.SplCharRun = run == kSpecial ? kTrue : kFalse;
    app.NumPadRun = run == kKeypad ? kTrue : kFalse;
    app.KeyPanelMode = modes & kPanels ? kTrue : kFalse;
    app.SequenceMode = modes & kSequence ? kTrue : kFalse;
    app.KeypadSequenceMode = modes & kKeypadBox ? kTrue : kFalse;
    app.DrillStep = 0;
    Course course = run == kMain ? MainCourse(layout) : run == kSpecial ? SpecialCourse(layout) : Course::kNumPad;
    CodeVariable(course) = code;
  }
  std::string Caps() {
    std::string caps;
    for (int i = 0; i <= 4; ++i) caps += screen.cmdButton(i).Caption() + (i < 4 ? "|" : "");
    return caps;
  }
  RecordingPracticeGuide guides[4];
};

// ---- Set-up ----

// The Hindi notice of what is left out of a text names each thing so that it
// reads: a tab by its name, and the words by their count with its noun in
// every course (never a bare number that would read as a word of the text,
// nor a word drawn in a font that may have no glyph for its codes or would
// draw its Latin letters as others); the Latin line names each word by its
// codes. Control characters of a kind are named once, with their count where
// there are more than one.
TEST_F(KeyPractice, TheHindiLeftOutNoticeNamesWordsByTheirCount) {
  const std::string tab = keyprac_texts::kTabName, control = keyprac_texts::kControlSignName,
                    words = keyprac_texts::kWordsName;
  struct Case {
    int16_t layout;
    std::vector<std::string> signs;
    size_t words;
    std::string names;
  } cases[] = {
      {kLayoutInscript, {tab}, 1, tab + ", 1 " + words},
      {kLayoutTypewriter, {tab}, 1, tab + ", 1 " + words},
      {kLayoutInscript, {control, tab, control, control}, 2, "3 " + control + ", " + tab + ", 2 " + words},
      {kLayoutInscript, {tab, tab}, 0, "2 " + tab},
      {kLayoutEnglish, {}, 3, "3 " + words},
  };
  for (const Case& c : cases) {
    LeftOutOfText out;
    out.named = {"<09>", "\"x\""};
    out.signsDrawn = c.signs;
    out.words = c.words;
    App().LayoutKind = c.layout;
    const LeftOutNoticeText notice = LeftOutNotice("practice text Txt/a.txt", "Txt/a.txt", out, false);
    EXPECT_EQ(notice.hindi, std::string(keyprac_texts::kPracticeWordsLeftOut) + " " + c.names) << c.layout;
    EXPECT_EQ(notice.latin, "Txt/a.txt: <09>, \"x\"") << c.layout;
  }
}

TEST_F(KeyPractice, EachRunKindModeAndLayoutIsSetUp) {
  const std::string typewriterCaps = DisplayFontFor(HindiText::kTypewriterKeyCaption);
  struct Row {
    Runs run;
    int16_t layout;
    int modes;
    const char* code;
    int guide;            // whose calls are expected
    const char* calls;    // "setup hint" or "setup"
    bool keypad;          // the keypad box shows, not the keyboard
    const char* shown;    // "caps", "typing", "sequence" or "" (nothing of them)
    std::string caps;     // "c0|c1|c2|c3|c4"
    std::string capFont;  // caps 0 to 3, then the fifth cap
    float capSize, lastSize;
    std::string labelFont;
    float labelSize;
  } rows[] = {
      {kMain, 0, kPanels, "0101", 0, "setup hint", false, "caps",
       "\x88t\xE7|\x88\xE7|\x88\xE1|u\x88|AXTtf L\xD9", "HINTARV0", 14, 12, "HINTARV0", 14},
      {kMain, 1, kPanels, "0101", 1, "setup hint", false, "caps", "\xF2|\xF7|\xF9|\xE8|AXTtf L\xD9",
       typewriterCaps, 14, 12, "HINTARV0", 12},
      {kMain, 2, kPanels, "1101a", 2, "setup hint", false, "caps", "s|3|l|0|Space", "MS Sans Serif", 12, 12,
       "MS Sans Serif", 12},
      {kSpecial, 0, kPanels, "0101", 0, "setup hint", false, "caps", "\xED|;|;|\xED|AXTtf L\xD9", "HINTARV0", 14, 12,
       "HINTARV0", 14},
      {kSpecial, 2, kPanels, "0403", 2, "setup hint", false, "caps", "d|#|#|d|Space", "MS Sans Serif", 12, 12,
       "MS Sans Serif", 12},
      // A special-character lesson has no sequence part: the keyboard only.
      {kSpecial, 0, kSequence, "0101", 0, "setup", false, "", "||||", "", 0, 0, "", 0},
      {kKeypad, 0, kPanels, "0101", 3, "setup hint", true, "caps", "4|7|4|7|qtit\xE7jt", "HINTARV0", 14, 14,
       "HINTARV0", 14},
      {kKeypad, 2, kPanels, "0203", 3, "setup hint", true, "caps", "5|8|/|8|Enter", "MS Sans Serif", 10, 10,
       "MS Sans Serif", 10},
      // Several modes: the keypad takes key panels, then its box, then
      // sequence; a main lesson sequence before key panels.
      {kKeypad, 1, kPanels | kKeypadBox | kSequence, "0103", 3, "setup hint", true, "caps", "1|4|2|5|qtit\xE7jt",
       "HINTARV0", 14, 14, "HINTARV0", 14},
      {kKeypad, 2, kKeypadBox | kSequence, "0102", 3, "setup", true, "sequence", "||||", "", 0, 0, "", 0},
      {kKeypad, 0, kSequence, "0105", 3, "setup", true, "typing", "||||", "", 0, 0, "", 0},
      {kMain, 0, kSequence | kPanels, "0101b", 0, "setup", false, "typing", "||||", "", 0, 0, "", 0},
      // A code without captions keeps what the caps show; cap 0 is still
      // marked and the hint still runs.
      {kMain, 0, kPanels, "0102", 0, "setup hint", false, "caps", "||||AXTtf L\xD9", "HINTARV0", 14, 12, "HINTARV0",
       14},
  };
  for (const Row& r : rows) {
    const std::string where = std::string(r.code) + " run " + std::to_string(r.run) + " layout " +
                              std::to_string(r.layout) + " modes " + std::to_string(r.modes);
    for (auto& g : guides) g.calls.clear();
    Start(r.run, r.layout, r.modes, r.code);
    script.Do([&] {
      EXPECT_TRUE(screen.Visible()) << where;
      std::string calls;
      for (const std::string& c : guides[r.guide].calls) calls += (calls.empty() ? "" : " ") + c;
      EXPECT_EQ(calls, r.calls) << where;
      EXPECT_EQ(screen.picNum.Visible(), r.keypad) << where;
      EXPECT_EQ(screen.pictPhonetic.Visible(), !r.keypad) << where;
      const std::string shown = r.shown;
      if (shown == "caps") {
        for (int i = 0; i <= 4; ++i) EXPECT_TRUE(screen.cmdButton(i).Visible()) << where;
        EXPECT_TRUE(screen.lblFingName.Visible()) << where;
        EXPECT_FALSE(screen.txtTyping.Visible()) << where;
        EXPECT_FALSE(screen.txtSequence.Visible()) << where;
        EXPECT_EQ(Caps(), r.caps) << where;
        EXPECT_EQ(screen.cmdButton(0).FontName(), r.capFont) << where;
        EXPECT_EQ(screen.cmdButton(0).FontSize(), r.capSize) << where;
        EXPECT_EQ(screen.cmdButton(4).FontSize(), r.lastSize) << where;
        EXPECT_EQ(screen.lblFingName.FontName(), r.labelFont) << where;
        EXPECT_EQ(screen.lblFingName.FontSize(), r.labelSize) << where;
        // Cap 0 is the current cap: white, with the current cap's picture.
        EXPECT_EQ(screen.cmdButton(0).ForeColor(), forms::Rgb(255, 255, 255)) << where;
        // Each layout's own current cap, the one its drills mark later caps with.
        const char* const current[] = {"t01b.gif", "w01b.gif", "e01b.gif"};
        EXPECT_EQ(Shown(screen.cmdButton(0).PanelPicture()), r.keypad ? "e01b.gif" : current[r.layout]) << where;
      } else if (shown == "typing") {
        EXPECT_TRUE(screen.txtTyping.Visible()) << where;
        EXPECT_FALSE(screen.txtSequence.Visible()) << where;
        EXPECT_FALSE(screen.cmdButton(0).Visible()) << where;
        EXPECT_FALSE(screen.txtTyping.Text().empty()) << where;
        EXPECT_EQ(screen.txtTyping.SelStart(), 0) << where;
        // One line of the text shows, and no part of the next: inside its
        // 2-pixel edge the box is one line of its font high.
        const int line = platform::paint::TextHeight(screen.txtTyping.FontName(), screen.txtTyping.FontSize(),
                                                     screen.txtTyping.FontBold(), "x", 1000);
        EXPECT_EQ(screen.txtTyping.Height() / forms::kTwipsPerPixel - 4, line) << where;
      } else if (shown == "sequence") {
        EXPECT_TRUE(screen.txtSequence.Visible()) << where;
        EXPECT_FALSE(screen.txtTyping.Visible()) << where;
        EXPECT_EQ(screen.txtSequence.FontName(), "Times New Roman") << where;
        EXPECT_EQ(screen.txtSequence.FontSize(), 12) << where;
        EXPECT_EQ(screen.txtSequence.Height(), 600) << where;
        EXPECT_EQ(screen.txtSequence.Width(), 4500) << where;
        EXPECT_EQ(screen.txtSequence.SelStart(), 0) << where;
        EXPECT_EQ(screen.txtSequence.SelLength(), 1) << where;
        EXPECT_EQ(screen.TextKeys, static_cast<int>(screen.txtSequence.Text().size())) << where;
      } else {
        EXPECT_EQ(screen.txtTyping.Text(), "") << where;
      }
      EXPECT_EQ(App().SequencePos, 0) << where;
      EXPECT_EQ(screen.LblPcnt.Caption(), "0 %") << where;
      screen.Unload();
    });
    Open();
  }
}

TEST_F(KeyPractice, SequenceModeSelectsTheFirstUnitOfTheHindiText) {
  Start(kMain, 0, kSequence, "0101b");
  script.Do([&] {
    const std::string& text = screen.txtTyping.Text();
    ASSERT_FALSE(text.empty());
    const int16_t first = GlyphUnitLength(text, 1);
    EXPECT_EQ(screen.FirstUnitLength, first);
    EXPECT_EQ(screen.txtTyping.SelLength(), first);
    EXPECT_EQ(screen.txtTyping.FontName(), "HINTARV0");
    EXPECT_EQ(screen.TextKeys, static_cast<int>(text.size()));  // the guide's count: a key a character
    screen.Unload();
  });
  Open();
}

// The bar counts the same keys of a text whichever way the text is entered:
// by Next from the drill before it, after keys and a wrong one in that drill,
// or opened by the menu.
TEST_F(KeyPractice, TheTextIsCountedAlikeWhicheverWayItIsEntered) {
  struct Entered {
    int keys, taken, wrong, sequencePos;
    std::string label;
  };
  auto entered = [&] {
    return Entered{screen.TextKeys, screen.KeysTaken, screen.WrongKeyCount, App().SequencePos,
                   screen.LblPcnt.Caption()};
  };
  Entered byNext, opened;
  Start(kMain, 0, kPanels, "1101");
  script.Type("``").Do([&] {
    screen.cmdNext_Click();  // on to 1101a in sequence mode
    ASSERT_EQ(App().InscriptCode, "1101a");
    byNext = entered();
    screen.Unload();
  });
  Open();
  Start(kMain, 0, kSequence, "1101a");
  script.Do([&] {
    opened = entered();
    screen.Unload();
  });
  Open();
  EXPECT_GT(opened.keys, 0);
  for (const Entered& e : {byNext, opened}) {
    EXPECT_EQ(e.keys, opened.keys);
    EXPECT_EQ(e.taken, 0);
    EXPECT_EQ(e.wrong, 0);
    EXPECT_EQ(e.sequencePos, 0);
    EXPECT_EQ(e.label, "0 %");
  }
}

TEST_F(KeyPractice, CapsLockLabelInTheEnglishLayoutOnly) {
  for (int16_t layout : {kLayoutEnglish, kLayoutInscript}) {
    Start(kMain, layout, kPanels, "0101");
    script.Do([&] {
      EXPECT_EQ(screen.LblCapsState.Caption(), layout == kLayoutEnglish ? "Caps Off" : "") << layout;
    })
        .Key(VK_CAPITAL)
        .Do([&] {
          EXPECT_EQ(screen.LblCapsState.Caption(), layout == kLayoutEnglish ? "Caps On" : "") << layout;
          screen.Unload();
        })
        .Key(VK_CAPITAL);  // off again, for the next round
    Open();
    script.Do([] {});
  }
}

// ---- Key filters ----

TEST_F(KeyPractice, FiltersPassFiveWrongKeysAndSwallowTheRest) {
  Start(kMain, 0, kPanels, "0101");  // cap 0 "ˆtç" stands for a
  script.Type("qqqqqqq")
      .Do([&] {
        // Five reached the guide, the sixth and seventh were swallowed.
        EXPECT_EQ(guides[0].calls.size(), 2u + 5 * 2);
        EXPECT_EQ(guides[0].calls[2], "panel 113");
        EXPECT_EQ(screen.WrongKeyCount, 7);
      })
      .Type("a")  // the expected key always passes and clears the count
      .Type("q")
      .Do([&] {
        EXPECT_EQ(guides[0].calls[guides[0].calls.size() - 4], "panel 97");
        EXPECT_EQ(guides[0].calls[guides[0].calls.size() - 2], "panel 113");
        EXPECT_EQ(screen.WrongKeyCount, 1);
        screen.Unload();
      });
  Open();
}

TEST_F(KeyPractice, FilterCaptionsStandForTheirKeys) {
  struct Case {
    int filter;  // 0 Inscript, 1 typewriter, 2 practice
    std::string caption;
    int16_t key;
    bool expected;
  } cases[] = {
      {0, "\x88\xE5 ", 't', true},       // with its trailing blank
      {0, "\x88\xE5", 't', true},        // and without
      {0, "Ov", 'r', true},              // two captions of one key
      {0, "\x88v", 'r', true},
      {0, "AXTtf L\xD9", ' ', true},     // the space caption
      {0, "Space", ' ', false},
      {2, "Space", ' ', true},
      {2, "AXTtf L\xD9", ' ', false},
      {0, "qtit\xE7jt", 13, true},       // Enter, Hindi and English
      {0, "Enter", 13, true},
      {2, "qtit\xE7jt", 13, false},
      {1, " ", ' ', true},               // the typewriter's blank caption
      {1, "\xEB", '"', true},            // the double quote
      {0, "4", '4', true},               // keypad caps stand for themselves
      {0, "+", '+', true},
      {0, "\xED", '\xED', false},        // on no key: no key matches it
      {0, "Gt\xF2x", 'G', false},        // in no pair and longer than a key
      {2, "a", 'A', false},              // case counts
  };
  Start(kMain, 0, kPanels, "0101");
  script.Do([&] {
    for (const Case& c : cases) {
      screen.cmdButton(0).Caption(c.caption);
      screen.WrongKeyCount = 0;
      const bool pass = c.filter == 0   ? screen.AcceptInscriptKey(c.key)
                        : c.filter == 1 ? screen.AcceptTypewriterKey(c.key)
                                        : screen.AcceptPracticeKey(c.key);
      EXPECT_TRUE(pass) << c.caption;  // a first wrong key passes too
      EXPECT_EQ(screen.WrongKeyCount, c.expected ? 0 : 1) << c.filter << " " << c.caption << " " << c.key;
    }
    screen.Unload();
  });
  Open();
}

TEST_F(KeyPractice, WithNoCurrentCapTheHindiFiltersMarkCapZero) {
  Start(kMain, 0, kPanels, "0101");
  script.Do([&] {
    auto noWhiteCap = [&] {
      for (int i = 0; i <= 4; ++i) screen.cmdButton(i).ForeColor(0);
      screen.cmdButton(0).PanelPicture(forms::Picture());
      screen.WrongKeyCount = 0;
    };
    noWhiteCap();
    screen.AcceptInscriptKey('a');  // the empty caption: no key matches
    EXPECT_EQ(screen.WrongKeyCount, 1);
    EXPECT_EQ(screen.cmdButton(0).ForeColor(), forms::Rgb(255, 255, 255));
    EXPECT_EQ(Shown(screen.cmdButton(0).PanelPicture()), "t01b.gif");
    noWhiteCap();
    screen.AcceptTypewriterKey('A');  // the typewriter pairs the empty caption with A
    EXPECT_EQ(screen.WrongKeyCount, 0);
    EXPECT_EQ(Shown(screen.cmdButton(0).PanelPicture()), "w01b.gif");
    noWhiteCap();
    screen.AcceptPracticeKey('a');
    EXPECT_EQ(screen.WrongKeyCount, 1);
    EXPECT_EQ(screen.cmdButton(0).ForeColor(), 0u);  // marks nothing
    screen.Unload();
  });
  Open();
}

// A key that the guide takes as right passes and clears the count, though
// the filter's own table pairs the caption with another key.
TEST_F(KeyPractice, AKeyTheGuideTakesIsNeverHeldBack) {
  struct Taking : RecordingPracticeGuide {
    bool TakesKey(FrmKeyPrac&, int16_t key) override { return key == 'Q'; }
  } taking;
  SetPracticeGuide(0, &taking);
  Start(kMain, 0, kPanels, "0101");
  script.Type("zzzzzQ").Do([&] {
    EXPECT_EQ(screen.WrongKeyCount, 0);
    EXPECT_EQ(taking.calls.back(), "hint");
    EXPECT_EQ(taking.calls[taking.calls.size() - 2], "panel 81");
    screen.Unload();
  });
  Open();
}

// ---- Keystrokes ----

TEST_F(KeyPractice, DispatchByModeRunAndLayout) {
  struct Row {
    Runs run;
    int16_t layout;
    int modes;
    int guide;
    const char* code;
    const char* after;  // the guide's calls after the set-up, for the key "a"
  } rows[] = {
      {kMain, 0, kPanels, 0, "0101", "panel 97 hint"},
      {kSpecial, 1, kPanels, 1, "0101", "panel 97 hint"},
      {kMain, 2, kPanels, 2, "0101", "panel 97 hint"},
      {kKeypad, 1, kPanels, 3, "0101", "panel 97 hint"},
      {kKeypad, 2, kPanels, 3, "0101", "panel 97 hint"},
      {kMain, 2, kSequence, 2, "0101b", "sequence 97"},
      {kKeypad, 0, kSequence, 3, "0105", "sequence 97"},
      {kSpecial, 0, kSequence, 0, "0101", ""},  // no sequence part: nothing
  };
  for (const Row& r : rows) {
    for (auto& g : guides) g.calls.clear();
    Start(r.run, r.layout, r.modes, r.code);
    script.Key(9)  // Tab never reaches a guide: it goes to Back, and Shift+Tab back to the keys
        .Key(9, forms::kShiftMask)
        .Type("a")
        .Do([&] {
          std::string calls;
          const auto& c = guides[r.guide].calls;
          const size_t setup = (r.modes & kPanels) ? 2 : 1;
          for (size_t i = setup; i < c.size(); ++i) calls += (calls.empty() ? "" : " ") + c[i];
          EXPECT_EQ(calls, r.after) << r.code << " run " << r.run << " layout " << r.layout;
          screen.Unload();
        });
    Open();
  }
}

// A guide for the completion tests: its first key finishes the practice
// text, as a learner typing it to the end would.
struct Finishing : RecordingPracticeGuide {
  void SequenceKeyPress(FrmKeyPrac& s, int16_t& k) override {
    RecordingPracticeGuide::SequenceKeyPress(s, k);
    App().SequencePos = static_cast<int16_t>(s.txtTyping.Text().size());
  }
};

TEST_F(KeyPractice, SequenceCompletionsMarkTheirSlotsAndSelectTheNextEntry) {
  Finishing finishing[4];
  for (int kind = 0; kind <= 3; ++kind) SetPracticeGuide(kind, &finishing[kind]);
  struct Row {
    Runs run;
    int16_t layout;
    const char* code;
    int line;
    std::vector<int> slots;  // marked, the last one the reached slot
    int option;              // selected on the run's menu
    int lesson;              // set up again (the menu's lesson number), 0 none
  } rows[] = {
      {kMain, 0, "0101b", 4, {3}, 1, 1},
      {kMain, 0, "0703a", 4, {37}, 4, 7},  // the slot the menu ticks 0703 from
      {kMain, 0, "1101a", 4, {58, 59}, 2, 11},
      {kMain, 0, "1301b", 4, {79}, 2, 13},  // the slot the menu ticks 1301 from
      {kMain, 1, "0304a", 6, {65}, 5, 3},
      {kMain, 2, "1101b", 8, {57}, 2, 11},
      {kKeypad, 2, "0205", 10, {11}, 6, 2},
      {kKeypad, 0, "0105", 10, {5}, 5, 1},
  };
  for (const Row& r : rows) {
    const std::string where = r.code + std::string(" layout ") + std::to_string(r.layout);
    ASSERT_TRUE(CreateUserFile(App().UserFilePath, "asha"));
    Start(r.run, r.layout, kSequence, r.code);
    std::string notice;
    script.Do([] {
      App().LessonNumber = 0;
      TheNumPad().NumPadLesson = 0;
      TheNumPad().Unload();
    });
    script.Type("x");
    AnswerBox(&notice);
    Open();
    {
      EXPECT_EQ(notice, "Lesson Completed") << where;
      EXPECT_FALSE(screen.IsLoaded()) << where;
      const std::string line = Line(r.line);
      std::string expected(100, '0');
      for (int s : r.slots) expected[static_cast<size_t>(s - 1)] = '1';
      if (!r.slots.empty()) expected += std::to_string(r.slots.back());
      EXPECT_EQ(line.empty() ? std::string(100, '0') : line, expected) << where;
      if (r.run == kMain) {
        EXPECT_TRUE(TheLesson().optLesson(r.option).Value()) << where;
        EXPECT_EQ(App().LessonNumber, r.lesson) << where;
        EXPECT_EQ(App().MainLessonRun, kFalse) << where;
      } else {
        EXPECT_TRUE(TheNumPad().optNumLesn(r.option).Value()) << where;
        EXPECT_EQ(TheNumPad().NumPadLesson, r.lesson) << where;
      }
    }
    for (forms::Form* f : {static_cast<forms::Form*>(&TheLesson()), static_cast<forms::Form*>(&TheNumPad())})
      f->Unload();
  }
}

TEST_F(KeyPractice, AnExerciseWithoutACompletionRowStillClosesTheScreen) {
  Finishing finishing;
  SetPracticeGuide(0, &finishing);
  Start(kMain, 0, kSequence, "0101b");
  script.Do([&] { CodeVariable(Course::kInscript) = "9999"; }).Type("x");
  AnswerBox();
  Open();
  EXPECT_FALSE(screen.IsLoaded());
  EXPECT_EQ(Line(4), "");  // nothing marked
}

TEST_F(KeyPractice, AFullBarEndsAKeyPanelPracticeAtTheNextKeyWhateverItIs) {
  Start(kSpecial, 1, kPanels, "0201");
  std::string notice;
  script.Do([&] {
    // Just below 100 with the label at 100 %: not yet.
    screen.SSPnlComp.Value(99.99f);
    screen.LblPcnt.Caption("100 %");
  })
      .Type("a")
      .Do([&] {
        EXPECT_TRUE(screen.IsLoaded());
        EXPECT_EQ(guides[1].calls.back(), "hint");
        screen.SSPnlComp.Value(100);
        guides[1].calls.clear();
      })
      .Type("z");
  AnswerBox(&notice);
  Open();
  EXPECT_EQ(notice, "Lesson Completed");
  EXPECT_TRUE(guides[1].calls.empty());  // the key itself was not handled
  EXPECT_FALSE(screen.IsLoaded());
  EXPECT_TRUE(TheSplChar().optLesson(2).Value());
  EXPECT_EQ(Line(7), "");  // a special-character completion marks nothing
}

TEST_F(KeyPractice, EmptyPracticeTexts) {
  // The sequence mode never completes on an empty text.
  Start(kMain, 2, kSequence, "0202");  // no practice text for this code
  script.Type("ab").Do([&] {
    EXPECT_TRUE(screen.IsLoaded());
    screen.Unload();
  });
  Open();
  // Nor does the keypad box: a key typed on an empty text is no exercise
  // done, and marks no progress; Back leaves it.
  std::filesystem::remove(Path("tutor/Txt/Nu/num0104.txt"));
  testsupport::WriteText(Path("tutor/Txt/Nu/num0104.txt"), "");
  Start(kKeypad, 0, kKeypadBox, "0104");
  bool stayed = false, told = false;
  script.Do([&] {
    // The learner is told there is nothing to type.
    told = TheMsgBox().Visible() && TheMsgBox().LblMsg.ToolTipText().find("holds no text") != std::string::npos;
    if (TheMsgBox().Visible()) TheMsgBox().CmdRespond(0).Press();
  });
  script.Type("1").Do([&] {
    stayed = screen.IsLoaded() && !TheMsgBox().Visible();
    screen.cmdCancel.Press();
  });
  Open();
  EXPECT_TRUE(told);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Line(10).find('1'), std::string::npos);  // no slot of line 10 marked
}

// ---- Next and Back ----

TEST_F(KeyPractice, NextWalksAnExerciseAndSelectsTheNextEntry) {
  Start(kMain, 0, kPanels, "0101");
  script.Do([&] {
    App().DrillStep = 7;
    App().CurrentPanel = 3;
    App().ProgressChanged = kTrue;  // the screen's load clears it
    screen.SSPnlComp.Value(40);
    screen.LblPcnt.Caption("40 %");
    screen.cmdNext_Click();
    EXPECT_EQ(App().InscriptCode, "0101a");
    EXPECT_EQ(App().KeyPanelMode, kTrue);
    EXPECT_EQ(App().SequenceMode, kFalse);
    EXPECT_EQ(App().ReselectLesson, kTrue);
    EXPECT_EQ(App().ProgressChanged, kFalse);
    EXPECT_EQ(Caps(), "\x88\xE7|\x88t\xE7|\x88\xE7|\x88t\xE7|AXTtf L\xD9");
    // The new drill starts from its first step and cap.
    EXPECT_EQ(App().DrillStep, 0);
    EXPECT_EQ(App().CurrentPanel, 0);
    EXPECT_EQ(screen.SSPnlComp.Value(), 0);
    EXPECT_EQ(screen.LblPcnt.Caption(), "0 %");
    screen.cmdNext_Click();
    EXPECT_EQ(App().InscriptCode, "0101b");
    EXPECT_EQ(App().SequenceMode, kTrue);
    EXPECT_EQ(App().KeyPanelMode, kFalse);
    EXPECT_TRUE(screen.txtTyping.Visible());
    EXPECT_FALSE(screen.txtTyping.Text().empty());
    screen.cmdNext_Click();
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_TRUE(TheLesson().optLesson(1).Value());
  });
  Open();
  // The typewriter's 0304 selects entry 5 and goes on to 0304a; its two last
  // steps that had no way on select an entry and close.
  Start(kMain, 1, kPanels, "0304");
  script.Do([&] {
    screen.cmdNext_Click();
    EXPECT_TRUE(TheLesson().optLesson(5).Value());
    EXPECT_EQ(App().TypewriterCode, "0304a");
    EXPECT_TRUE(screen.IsLoaded());
    App().TypewriterCode = "1103a";
    screen.cmdNext_Click();
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_TRUE(TheLesson().optLesson(4).Value());
  });
  Open();
}

TEST_F(KeyPractice, NextInTheKeypadAndSpecialCourses) {
  Start(kKeypad, 0, kPanels, "0203");
  script.Do([&] {
    App().ProgressChanged = kTrue;
    screen.cmdNext_Click();
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_TRUE(TheNumPad().optNumLesn(4).Value());
    EXPECT_EQ(App().ProgressChanged, kFalse);
    EXPECT_EQ(App().ReselectLesson, kFalse);
  });
  Open();
  Start(kSpecial, 1, kPanels, "0401");
  script.Do([&] {
    TheSplChar().Load();  // its load sets flags of its own
    App().ProgressChanged = kTrue;
    App().ReselectLesson = kFalse;
    screen.cmdNext_Click();
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_TRUE(TheSplChar().optLesson(2).Value());
    EXPECT_EQ(App().ProgressChanged, kTrue);  // both left as they were
    EXPECT_EQ(App().ReselectLesson, kFalse);
  });
  Open();
  // A code with no next step only empties the bar.
  Start(kSpecial, 1, kPanels, "0203");
  script.Do([&] {
    screen.SSPnlComp.Value(20);
    screen.cmdNext_Click();
    EXPECT_TRUE(screen.IsLoaded());
    EXPECT_EQ(screen.SSPnlComp.Value(), 0);
    screen.Unload();
  });
  Open();
}

TEST_F(KeyPractice, BackClearsTheModesAndOneRunFlag) {
  Start(kKeypad, 0, kPanels, "0101");
  App().SplCharRun = kTrue;
  App().MainLessonRun = kFalse;
  script.Do([] { App().ProgressChanged = kTrue; }).Click(screen.cmdCancel).Do([&] {
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_EQ(App().KeyPanelMode, kFalse);
    EXPECT_EQ(App().NumPadRun, kFalse);
    EXPECT_EQ(App().SplCharRun, kTrue);
    EXPECT_EQ(App().ReselectLesson, kTrue);
    EXPECT_EQ(App().CurrentPanel, 0);
  });
  Open();
}

// Tab and Shift+Tab go round the keys, Back and Next, as on every screen with
// buttons; a click on the pictures gives the keys back.
TEST_F(KeyPractice, TabGoesRoundTheKeysBackAndNextAndAltF4EndsAtOnce) {
  Start(kMain, 0, kPanels, "0101");
  forms::Control* const round[] = {&screen.Picture1, &screen.cmdCancel, &screen.cmdNext};
  for (int step = 1; step <= 3; ++step)
    script.Key(9).Do([&, step] { EXPECT_TRUE(round[step % 3]->HasFocus()) << "Tab " << step; });
  for (int step = 1; step <= 3; ++step)
    script.Key(9, forms::kShiftMask).Do([&, step] {
      EXPECT_TRUE(round[(3 - step) % 3]->HasFocus()) << "Shift+Tab " << step;
    });
  script.Key(9)
      .Click(screen.PicHand)
      .Do([&] { EXPECT_TRUE(screen.Picture1.HasFocus()); })
      .Key(115, forms::kAltMask);
  Open();
  EXPECT_TRUE(forms::App().Ended());
  EXPECT_EQ(App().KeyPanelMode, kTrue);  // no unload handler ran
}

// Enter presses the button Tab brought the focus to: Next moves on to the
// next drill, Back leaves the screen.
TEST_F(KeyPractice, EnterPressesTheButtonTabReached) {
  Start(kMain, 0, kPanels, "0101");
  script.Key(9).Key(9).Key(13).Do([&] {
    EXPECT_TRUE(screen.IsLoaded());
    EXPECT_EQ(App().InscriptCode, "0101a");
    EXPECT_TRUE(screen.Picture1.HasFocus());  // the keys again, for the new drill
  });
  script.Key(9).Key(13).Do([&] { EXPECT_FALSE(screen.IsLoaded()); });
  Open();
}

// A drill that Next opens starts from its own first cap: the cap the drill
// before stood on is current no longer, and every other cap waits.
TEST_F(KeyPractice, NextOpensTheDrillOnItsFirstCapAlone) {
  Start(kMain, 0, kPanels, "0101");
  script.Do([&] {
    // The first drill stands on its third cap.
    guide::MarkCap(screen, 0, guide::CapPicture({"Ta", "t"}, false, false), false);
    guide::MarkCap(screen, 2, guide::CapPicture({"Ta", "t"}, false, true), true);
    App().CurrentPanel = 2;
  });
  script.Click(screen.cmdNext).Do([&] {
    ASSERT_EQ(App().InscriptCode, "0101a");
    for (int i = 0; i <= 4; ++i) {
      const bool current = i == 0;
      EXPECT_EQ(screen.cmdButton(i).ForeColor(), current ? forms::Rgb(255, 255, 255) : 0u) << "cap " << i;
      EXPECT_EQ(Shown(screen.cmdButton(i).PanelPicture()), std::string("t0") + (i == 4 ? "3" : "1") +
                                                                   (current ? "b" : "a") + ".gif")
          << "cap " << i;
    }
    screen.Unload();
  });
  Open();
}

// Key practice 1.1 of each course with every picture of its keyboard's folder
// (Gra/En, Gra/Ta, Gra/Ty) made a GIF of 128 x 128 pixels of one colour: each
// within the bounds of a picture and small as a file, together far past what
// the painter may hold (its bound set to 256 KB here, a small stand-in for the
// program's). Painted at the scales a window draws at, the painter holds no
// more than its bound, the memory the painting keeps grows by no more than
// that and the painted screen, and every key shows its picture.
class KeyPracticePictures : public KeyPracTest {};

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes allocated and not yet freed, as the allocator counts them.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST_F(KeyPracticePictures, EachKeyboardsPicturesAreHeldWithinTheBoundTogether) {
  namespace fs = std::filesystem;
  namespace paint = platform::paint;
  constexpr unsigned kColour = 0x2060A0;
  constexpr int kSide = 128;
  constexpr size_t kBound = size_t{256} << 10;
  const std::string gif = testsupport::SolidGif(kSide, kSide, kColour);
  TheTutor().Load();
  const struct {
    int16_t layout;
    const char* folder;
  } courses[] = {{kLayoutEnglish, "Gra/En"}, {kLayoutInscript, "Gra/Ta"}, {kLayoutTypewriter, "Gra/Ty"}};
  for (const auto& course : courses) {
    SCOPED_TRACE(course.folder);
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(Path("tutor/") + course.folder))
      if (e.path().extension() == ".gif") testsupport::WriteText(e.path().string(), gif), ++pictures;
    EXPECT_GT(pictures, 200);
    ProgramState& app = App();
    app.LayoutKind = course.layout;
    app.MainLessonRun = kTrue;
    app.KeyPanelMode = kTrue;
    app.SequenceMode = kFalse;
    app.DrillStep = 0;
    CodeVariable(MainCourse(course.layout)) = "0101";
    paint::SetPictureBytesBound(0);
    paint::SetPictureBytesBound(kBound);
    script.Do([&] {
      // The key pictures the screen shows, each of its own file (a key whose
      // picture is a bitmap, the Inscript backslash, keeps it).
      std::set<std::string> shown;
      for (const std::string& cell : ScreenKeyboard::Codes())
        for (forms::Image* im : screen.keyboard.Images(cell)) shown.insert(im->ImagePicture().Path());
      shown.erase("");
      EXPECT_GT(shown.size() * kSide * kSide * 4, 8 * kBound);
      for (double scale : {1.0, 1.28, 2.0}) {
        SCOPED_TRACE(scale);
        const size_t before = AllocatedBytes();
        const paint::Image im = paint::PaintScreen(scale);
        const size_t after = AllocatedBytes();
        EXPECT_LE(paint::PictureBytesHeld(), kBound);
        EXPECT_LE(after, before + kBound + im.pixels.size() * sizeof(uint32_t) + (size_t{1} << 20));
        int keys = 0, drawn = 0;
        for (const std::string& cell : ScreenKeyboard::Codes())
          for (forms::Image* image : screen.keyboard.Images(cell)) {
            const std::string& path = image->ImagePicture().Path();
            if (!image->Visible() || path.size() < 4 || path.substr(path.size() - 4) != ".gif") continue;
            const paint::Rect r = paint::ScreenRect(*image);
            ++keys;
            drawn += (im.At(static_cast<int>((r.x + 2) * scale), static_cast<int>((r.y + 2) * scale)) & 0xFFFFFF) ==
                     kColour;
          }
        EXPECT_GT(keys, 40);
        EXPECT_EQ(drawn, keys);
      }
      screen.Unload();
    });
    Open();
  }
  paint::SetPictureBytesBound(paint::kDefaultPictureBytesBound);
}

}  // namespace
}  // namespace vorpel
