// The Inscript key guide on the key practice screen: the keyboard of each
// exercise, the key pictures of wrong and restored keys, the panel and
// sequence hints, and the sequence mode.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "course_knowledge.h"
#include "dakrove_routines.h"
#include "frm_typing.h"
#include "guide_core.h"
#include "keyprac_fixture.h"
#include "lsan_suppressions.h"
#include "mod_tn99_pic.h"
#include "text_keys.h"
#include "unit_cut.h"

namespace vorpel {
namespace {

using inscripttest::kHints;
using inscripttest::kKeyboards;

class Inscript : public KeyPracTest {
 protected:
  // The screen as a menu opens it for an Inscript exercise.
  void Start(bool panels, const std::string& code, bool special = false) {
    ProgramState& app = App();
    app.LayoutKind = kLayoutInscript;
    app.MainLessonRun = special ? kFalse : kTrue;
    app.SplCharRun = special ? kTrue : kFalse;
    app.KeyPanelMode = panels ? kTrue : kFalse;
    app.SequenceMode = panels ? kFalse : kTrue;
    app.DrillStep = 0;
    (special ? app.InscriptSplCode : app.InscriptCode) = code;
  }
  ProgramState::HintFlags& Flags() { return App().SequenceHintFlags; }
};

// ---- The keyboard of each exercise ----

TEST_F(Inscript, EveryExerciseShowsTheKeysItHasIntroduced) {
  const std::set<std::string> alwaysNormal = {"0302", "0303", "0304", "0305", "0308", "0309",
                                              "0310", "0311", "0313", "0401", "0503"};
  // The keyboard expected for the row of a code: -1 the base state.
  auto expected = [&](int row, const std::string& code) {
    std::map<std::string, std::string> pictures;
    for (const std::string& cell : ScreenKeyboard::Codes())
      pictures[cell] = "t" + cell + (alwaysNormal.count(cell) ? "b" : "a") + ".gif";
    pictures["0214"] = "t0114a.bmp";
    for (int r = 0; r <= row; ++r)
      for (const char* cell : kKeyboards[static_cast<size_t>(r)].cells)
        pictures[cell] = std::string("t") + cell + (std::string(cell) == "0214" ? "" : "b.gif");
    if (row == 13) pictures["0113"] = "t0113a.gif";
    pictures["0214"] = row >= 13 ? "t0114b.bmp" : "t0114a.bmp";
    if (code == "0801") pictures["0305"] = "t0305d.gif";
    return pictures;
  };
  Start(true, "0101");
  script.Do([&] {
    auto check = [&](const std::map<std::string, std::string>& want, const std::string& where) {
      for (const auto& [cell, picture] : want) EXPECT_EQ(Key(cell), picture) << where << " " << cell;
    };
    for (size_t row = 0; row < kKeyboards.size(); ++row)
      for (const char* code : kKeyboards[row].codes) {
        App().InscriptCode = code;
        modTn99Pic::SetupLessonKeyboard(screen);
        check(expected(static_cast<int>(row), code), code);
      }
    // Codes of no row, "0801a", and both flags set: the main course's keyboards.
    for (const char* code : {"1101b", "0102", "0801a"}) {
      App().InscriptCode = code;
      modTn99Pic::SetupLessonKeyboard(screen);
      check(expected(std::string(code) == "0801a" ? 10 : -1, code), code);
    }
    App().SplCharRun = kTrue;
    App().InscriptCode = "0203";
    modTn99Pic::SetupLessonKeyboard(screen);
    check(expected(2, "0203"), "both flags");
    // The special-character keyboard: every key normal but eight images.
    App().MainLessonRun = kFalse;
    modTn99Pic::SetupLessonKeyboard(screen);
    for (const std::string& cell : ScreenKeyboard::Codes()) {
      const bool dim = cell == "0101" || cell == "0114" || cell == "0201" || cell == "0301" || cell == "0501" ||
                       cell == "0502";
      EXPECT_EQ(Key(cell), "t" + cell + (dim ? "a" : "b") + ".gif") << "special " << cell;
    }
    screen.Unload();
  });
  Open();
}

// The typing screen's keyboard in an Inscript help drill: every key normal.
TEST_F(Inscript, TheTypingScreenShowsEveryKeyNormal) {
  App().LayoutKind = kLayoutInscript;
  App().ShowKeyboardHelp = kTrue;
  FrmTyping& typing = TheTyping();
  typing.Load();
  for (const std::string& cell : ScreenKeyboard::Codes()) {
    const std::string want = "t" + cell + "b.gif";  // Backspace t0114b.gif, 0214 its .gif series
    for (forms::Image* im : typing.keyboard.Images(cell)) EXPECT_EQ(Shown(im->ImagePicture()), want) << cell;
  }
  typing.Unload();
}

// ---- Wrong keys and their restore ----

TEST_F(Inscript, RestoredKeysRestInTheirOwnStates) {
  struct Case {
    const char* code;
    bool main, special;
    int16_t key;
    const char* cell;
    const char* picture;  // "" when the key's picture does not change
  } cases[] = {
      {"0103a", true, false, 'r', "0205", "t0205a.gif"},
      {"0201", true, false, 'R', "0205", "t0205b.gif"},   // the shifted character restores the same key
      {"0103A", true, false, 'r', "0205", "t0205b.gif"},  // case counts
      {"1101", true, false, '5', "0106", "t0106b.gif"},   // restore order, not the set-up
      {"1001a", true, false, '5', "0106", "t0106a.gif"},
      {"0101", true, false, 'a', "0302", "t0302b.gif"},   // always normal
      {"0101", true, false, 13, "0313", "t0313b.gif"},
      {"1301", true, false, '`', "0101", "t0101a.gif"},   // always dim
      {"1301", true, false, 8, "0114", "t0114a.gif"},
      {"0101", false, true, '-', "0112", "t0112b.gif"},   // by the course that runs
      {"0101", true, true, '-', "0112", "t0112a.gif"},
      {"0101", false, false, '-', "0112", ""},
      {"0101", true, false, '\\', "0214", "t0114a.bmp"},
      {"0101", false, true, '|', "0214", "t0114b.bmp"},
  };
  Start(true, "0101");
  script.Do([&] {
    for (const Case& c : cases) {
      App().InscriptCode = c.code;
      App().MainLessonRun = c.main ? kTrue : kFalse;
      App().SplCharRun = c.special ? kTrue : kFalse;
      for (forms::Image* im : screen.keyboard.Images(c.cell)) im->ImagePicture(forms::Picture());
      screen.keyboard.imgLShift.ImagePicture(forms::Picture());
      modTn99Pic::RestoreKeyPicture(screen, c.key);
      EXPECT_EQ(Key(c.cell), c.picture) << c.code << " " << c.key;
      EXPECT_EQ(LeftShift(), "t0401b.gif") << c.code << " " << c.key;
    }
    // Nothing typed yet: only the Shift keys, unless the hint lit one.
    screen.keyboard.imgRShift.ImagePicture(forms::Picture());
    Flags().ShiftHinted = kTrue;
    modTn99Pic::RestoreKeyPicture(screen, 0);
    EXPECT_EQ(RightShift(), "");
    Flags().ShiftHinted = kFalse;
    modTn99Pic::RestoreKeyPicture(screen, 0);
    EXPECT_EQ(RightShift(), "t0401b.gif");
    screen.Unload();
  });
  Open();
}

TEST_F(Inscript, TypedKeysShowWithTheirShiftKeyAndClick) {
  App().SoundOn = kTrue;
  Start(true, "0101");
  script.Do([&] {
    ProgramState& app = App();
    Sounds();
    modTn99Pic::ShowTypedKey(screen, 'K');  // a right-hand key: the left Shift
    EXPECT_EQ(Key("0309"), "t0309c.gif");
    EXPECT_EQ(LeftShift(), "t0401c.gif");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Start.wav"}));
    app.LastKey = 'K';
    modTn99Pic::ShowTypedKey(screen, '$');  // restores K and both Shift keys, lights the right one
    EXPECT_EQ(Key("0309"), "t0309b.gif");
    EXPECT_EQ(LeftShift(), "t0401b.gif");
    EXPECT_EQ(RightShift(), "t0401c.gif");
    EXPECT_EQ(Key("0105"), "t0105c.gif");
    Sounds();
    app.LastKey = '$';
    modTn99Pic::ShowTypedKey(screen, ' ');  // Space: Return.wav, no Start.wav
    EXPECT_EQ(Key("0503"), "t0503c.gif");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Return.wav"}));
    modTn99Pic::ShowTypedKey(screen, '|');
    EXPECT_EQ(Key("0214"), "t0114c.bmp");
    modTn99Pic::ShowTypedKey(screen, 8);
    EXPECT_EQ(Key("0114"), "t0114c.gif");
    Sounds();
    // A code of no group: nothing shown or played, the Shift flags cleared.
    Flags().LeftShiftHinted = Flags().RightShiftHinted = kTrue;
    modTn99Pic::ShowTypedKey(screen, 27);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Flags().LeftShiftHinted, kFalse);
    EXPECT_EQ(Flags().RightShiftHinted, kFalse);
    // A shifted key the hint shows: in state e; its Shift side kept when hinted.
    Flags().TypedKeyIsHintKey = kTrue;
    Flags().ShiftHinted = Flags().LeftShiftHinted = kTrue;
    screen.keyboard.imgLShift.ImagePicture(forms::Picture());
    modTn99Pic::ShowTypedKey(screen, 'P');
    EXPECT_EQ(Key("0211"), "t0211e.gif");
    EXPECT_EQ(LeftShift(), "");
    // With the last key one the hint names, a lower-case letter still restores
    // it, any other character does not.
    Flags().LastKeyIsHintKey = kTrue;
    app.LastKey = 'K';
    screen.keyboard.CmdPhoneRow2(7).ImagePicture(forms::Picture());
    modTn99Pic::ShowTypedKey(screen, '1');
    EXPECT_EQ(Key("0309"), "");
    modTn99Pic::ShowTypedKey(screen, 'q');
    EXPECT_EQ(Key("0309"), "t0309b.gif");
    screen.Unload();
  });
  Open();
}

// ---- The panel hint ----

TEST_F(Inscript, PanelHintsShowFingerKeyAndShift) {
  const std::string shift = "G\xF2gt btVgt + ";
  auto label = [](const char* finger) { return std::string(guide::FingerOf(finger)->hindi); };
  struct Case {
    std::string caption;
    const char* cell;
    const char* picture;
    char shift;
    const char* finger;
    bool shifted;
  } cases[] = {
      {"\x88t\xE7", "0302", "t0302e.gif", 0, "l01", false},
      {"AXTtf L\xD9", "0503", "t0503e.gif", 0, "r05", false},
      {"At\xE7", "0302", "t0302e.gif", 'R', "l01", true},
      {"B", "0305", "t0305e.gif", 'R', "l04", true},
      {"f\xE1", "0105", "t0105e.gif", 'R', "l03", true},
      {"ot", "0107", "t0107e.gif", 'L', "r01", true},      // not the 6 key's finger
      {"\x88\xE1" "f", "0104", "t0104e.gif", 'R', "l03", true},
      {"At\xE9", "0214", "t0114e.bmp", 'L', "r03", true},
      {"\x88t\xE9", "0214", "t0214e.gif", 0, "r01", false},
      {"kt", "0409", "t0409e.gif", 'L', "r03", true},
      {"\xEF", "0410", "t0410e.gif", 'L', "r02", true},
      {"", "0308", "t0308e.gif", 'L', "r04", true},         // the empty caption is J's
      {"\x88\xE5 ", "0206", "t0206e.gif", 0, "l04", false},
      {"V", "0210", "t0210e.gif", 0, "r02", false},
  };
  Start(true, "0101");
  script.Do([&] {
    for (const Case& c : cases) {
      modTn99Pic::SetupLessonKeyboard(screen);
      App().CurrentPanel = 1;
      screen.cmdButton(1).Caption(c.caption);
      modTn99Pic::ShowPanelHint(screen);
      EXPECT_EQ(App().CurrentPanel, 1) << c.caption;
      EXPECT_EQ(Key(c.cell), c.picture) << c.caption;
      EXPECT_EQ(LeftShift(), c.shift == 'L' ? "t0401e.gif" : "t0401b.gif") << c.caption;
      EXPECT_EQ(RightShift(), c.shift == 'R' ? "t0401e.gif" : "t0401b.gif") << c.caption;
      EXPECT_EQ(LitFingers(), c.finger) << c.caption;
      EXPECT_EQ(screen.lblFingName.Caption(), (c.shifted ? shift : "") + label(c.finger)) << c.caption;
    }
    // Captions with no hint are passed over: "ˆå" without its blank, "v", "Ü".
    for (const char* none : {"\x88\xE5", "v", "\xDC"}) {
      screen.cmdButton(1).Caption(none);
      screen.cmdButton(2).Caption("At\xE7");
      App().CurrentPanel = 1;
      modTn99Pic::ShowPanelHint(screen);
      EXPECT_EQ(App().CurrentPanel, 2) << none;
      EXPECT_EQ(guide::WhiteCap(screen), 2) << none;  // the cap to type is the current one
    }
    // Nothing from the current cap on has a hint: no finger lit, the label kept.
    for (int i = 2; i <= 4; ++i) screen.cmdButton(i).Caption("\xDC");
    screen.lblFingName.Caption("kept");
    App().CurrentPanel = 7;  // taken as 0
    screen.cmdButton(0).Caption("\xDC");
    screen.cmdButton(1).Caption("\xDC");
    modTn99Pic::ShowPanelHint(screen);
    EXPECT_EQ(App().CurrentPanel, 5);
    EXPECT_EQ(LitFingers(), "");
    EXPECT_EQ(screen.lblFingName.Caption(), "kept");
    screen.Unload();
  });
  Open();
}

// Every caption of the drills is hinted on the key the learner types for it.
TEST_F(Inscript, EveryDrillCaptionIsHintedOnItsKey) {
  Start(true, "0101");
  script.Do([&] {
    for (const auto& [caption, key] : inscripttest::kLessonCaptions) {
      App().CurrentPanel = 0;
      screen.cmdButton(0).Caption(caption);
      for (const std::string& cell : ScreenKeyboard::Codes())
        for (forms::Image* im : screen.keyboard.Images(cell)) im->ImagePicture(forms::Picture());
      modTn99Pic::ShowPanelHint(screen);
      EXPECT_EQ(App().CurrentPanel, 0) << caption;
      // The key that a right key flashes is the key the hint lit.
      std::string lit;
      for (const std::string& cell : ScreenKeyboard::Codes())
        if (cell != "0401" && !Key(cell).empty()) lit = cell;
      ASSERT_FALSE(lit.empty()) << caption;
      EXPECT_TRUE(PracticeGuideFor(kInscriptGuide).TakesKey(screen, key)) << caption;
      App().LastKey = 0;
      int16_t k = key;
      modTn99Pic::PanelKeyPress(screen, k);
      EXPECT_EQ(App().CurrentPanel, 1) << caption;
      EXPECT_EQ(Key(lit).substr(5, 1) == "b" || Key(lit).substr(5, 1) == "", true) << caption << " " << Key(lit);
      screen.cmdButton(1).ForeColor(0);
    }
    screen.Unload();
  });
  Open();
}

// ---- The sequence hint ----

TEST_F(Inscript, SequenceHintsOfEveryUnit) {
  Start(false, "0101b");
  script.Do([&] {
    for (const inscripttest::Hint& h : kHints) {
      modTn99Pic::SetupLessonKeyboard(screen);
      guide::ResetPracticeHands(screen);
      screen.txtTyping.Text(std::string("~") + h.unit + "~");
      screen.txtTyping.SelStart(1);
      screen.txtTyping.SelLength(static_cast<int>(std::string(h.unit).size()));
      App().LastKey = 0;
      // A key of no group: the hint alone shows.
      modTn99Pic::ShowSequenceHint(screen, 27);
      const std::string want = *h.picture ? h.picture : std::string("t") + h.cell + "e.gif";
      EXPECT_EQ(Key(h.cell), want) << h.unit;
      EXPECT_EQ(LeftShift(), h.shift == 'L' ? "t0401e.gif" : "t0401b.gif") << h.unit;
      EXPECT_EQ(RightShift(), h.shift == 'R' ? "t0401e.gif" : "t0401b.gif") << h.unit;
      EXPECT_EQ(LitFingers(), h.finger) << h.unit;
      EXPECT_EQ(Flags().ShiftHinted, h.shift ? kTrue : kFalse) << h.unit;
      EXPECT_EQ(App().LastKey, 0) << h.unit;  // nothing shown as typed: nothing to put back
      EXPECT_EQ(screen.lblFingName.Caption(), "") << h.unit;  // no finger name in this mode
    }
    screen.Unload();
  });
  Open();
}

TEST_F(Inscript, SequenceHintFlagsGuardTheHint) {
  Start(false, "0101b");
  script.Do([&] {
    auto select = [&](const std::string& unit) {
      screen.txtTyping.Text(unit);
      screen.txtTyping.SelStart(0);
      screen.txtTyping.SelLength(static_cast<int>(unit.size()));
    };
    modTn99Pic::SetupLessonKeyboard(screen);
    // On "1" the listed key is !: typed, it shows in state e, with the right
    // Shift typed (c).
    select("1");
    App().LastKey = 0;
    modTn99Pic::ShowSequenceHint(screen, '!');
    EXPECT_EQ(Key("0102"), "t0102e.gif");
    EXPECT_EQ(RightShift(), "t0401c.gif");
    EXPECT_EQ(Flags().TypedKeyIsHintKey, kTrue);
    // Again on the same unit: the last key is a listed one.
    modTn99Pic::ShowSequenceHint(screen, 'x');
    EXPECT_EQ(Flags().LastKeyIsHintKey, kTrue);
    // A shifted right-hand unit keeps the left Shift lit though the typed key
    // is a shifted right-hand character.
    select("Nt");
    modTn99Pic::ShowSequenceHint(screen, '>');
    EXPECT_EQ(LeftShift(), "t0401e.gif");
    EXPECT_EQ(Key("0410"), "t0410c.gif");
    // The vertical bar on its own unit: hinted, not shown as typed.
    select("|");
    App().LastKey = 'x';
    modTn99Pic::ShowSequenceHint(screen, '|');
    EXPECT_EQ(Key("0214"), "t0214e.gif");
    EXPECT_EQ(App().LastKey, 'x');
    // An empty selection or a unit with no row: only the typed key.
    select("\xE6");
    guide::ResetPracticeHands(screen);
    modTn99Pic::ShowSequenceHint(screen, 'q');
    EXPECT_EQ(LitFingers(), "");
    EXPECT_EQ(App().LastKey, 'q');
    screen.Unload();
  });
  Open();
}

// ---- The sequence mode ----

TEST_F(Inscript, SequenceModeTypesUnitByUnitToTheLastOne) {
  Start(false, "0101b");
  std::string notice;
  script.Do([&] {
    // "ˆtç" (a), "Gò" (k), a blank, "J" typed with Shift+I... a text of our own.
    screen.txtTyping.Text("\x88t\xE7G\xF2 Jt");
    screen.txtTyping.SelStart(0);
    screen.txtTyping.SelLength(3);
    App().SequencePos = 0;
  })
      .Type("k")  // wrong: the hint of "ˆtç"
      .Do([&] {
        EXPECT_EQ(Key("0302"), "t0302e.gif");
        EXPECT_EQ(Key("0309"), "t0309c.gif");
        EXPECT_EQ(screen.txtTyping.SelStart(), 0);
      })
      .Type("a")
      .Do([&] {
        EXPECT_EQ(screen.txtTyping.SelStart(), 3);
        EXPECT_EQ(screen.txtTyping.SelLength(), 2);  // "Gò"
        EXPECT_EQ(App().SequencePos, 3);             // characters typed
        EXPECT_EQ(Key("0302"), "t0302b.gif");        // flashed back to normal
        EXPECT_EQ(Key("0309"), "t0309b.gif");        // the wrong key restored
        EXPECT_EQ(screen.txtTyping.CharColor(0), forms::Rgb(255, 231, 179));
        EXPECT_EQ(screen.LblPcnt.Caption(), "25 %");  // one of the text's four keys
      })
      .Type("k ")
      .Do([&] {
        EXPECT_EQ(screen.txtTyping.SelText(), "Jt");
        EXPECT_TRUE(screen.IsLoaded());  // the last unit is still to type
        EXPECT_EQ(screen.LblPcnt.Caption(), "75 %");  // full only at the last key
      })
      .Type("I");
  AnswerBox(&notice);
  Open();
  EXPECT_EQ(notice, "Lesson Completed");
  const std::string line = Line(4);
  EXPECT_EQ(line.substr(0, 3), "001");  // 0101b marks slot 3
}

// A syllable of two units (को: the consonant's key, then the O sign's): once
// the consonant is typed, only the sign is selected, and the consonant stays
// in sight until the sign is typed too.
TEST_F(Inscript, ALetterTypedStaysInSightWhileASignOfItsSyllableIsDue) {
  ASSERT_TRUE(dakrove::SetLanguage("Hindi") && dakrove::SetKeyboardType("Inscript"));
  const inscriptunits::KeystrokeRoutines engine{dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize,
                                                dakrove::GetGlyphWord, dakrove::ClearBuffers};
  const std::string ko = inscriptunits::TypeThrough(engine, "ka");
  ASSERT_FALSE(ko.empty());
  Start(false, "0101b");
  const forms::OLE_COLOR typed = forms::Rgb(255, 231, 179);
  script.Do([&] {
    screen.txtTyping.Text(ko + " " + ko);
    App().SequencePos = 0;
    screen.txtTyping.SelStart(0);
    screen.txtTyping.SelLength(PracticeGuideFor(kInscriptGuide).SequenceUnitAt(screen.txtTyping.Text(), 0));
  })
      .Type("k")
      .Do([&] {
        const int sign = screen.txtTyping.SelStart();
        EXPECT_GT(sign, 0);                                  // the consonant is typed
        EXPECT_EQ(sign + screen.txtTyping.SelLength(), static_cast<int>(ko.size()));  // the sign is due
        for (int i = 0; i < sign; ++i) EXPECT_NE(screen.txtTyping.CharColor(i), typed) << i;
      })
      .Type("a")
      .Do([&] {
        for (size_t i = 0; i < ko.size(); ++i) EXPECT_EQ(screen.txtTyping.CharColor(static_cast<int>(i)), typed) << i;
        screen.Unload();
      });
  Open();
}

// The gate and the judge agree: a key the sequence mode takes is never held
// back, and clears the count of wrong keys.
TEST_F(Inscript, TheKeyFilterPassesEveryKeyTheSequenceModeTakes) {
  Start(false, "0101b");
  script.Do([&] {
    for (const inscripttest::SequenceKey& k : inscripttest::kSequenceKeys)
      for (const char* unit : k.units) {
        if (!*unit) continue;  // an empty selection takes no key
        screen.txtTyping.Text(unit);
        screen.txtTyping.SelStart(0);
        screen.txtTyping.SelLength(static_cast<int>(std::string(unit).size()));
        screen.WrongKeyCount = 9;
        EXPECT_TRUE(screen.AcceptInscriptKey(k.key)) << unit;
        EXPECT_EQ(screen.WrongKeyCount, 0) << unit << " " << k.key;
      }
    // The signs the hint knows and no row of the mode: the hint's key is right.
    for (const char* unit : {"!", "-", "=", "Ov", "\xEC", "\xF2"}) {
      screen.txtTyping.Text(unit);
      screen.txtTyping.SelStart(0);
      screen.txtTyping.SelLength(static_cast<int>(std::string(unit).size()));
      bool any = false;
      for (const inscripttest::Hint& h : kHints)
        if (std::string(h.unit) == unit)
          for (int16_t key : h.listed) any |= modTn99Pic::IsSequenceKey(unit, key);
      EXPECT_TRUE(any) << unit;
    }
    EXPECT_FALSE(modTn99Pic::IsSequenceKey("", 'J'));
    screen.Unload();
  });
  Open();
}

// The key practices with a sequence part: their practice texts.
const char* const kPracticeCodes[] = {"0101b", "0103a", "0201a", "0203a", "0301a", "0401a", "0403a", "0501a",
                                      "0601a", "0603a", "0701a", "0703a", "0801a", "0901a", "0903a", "1001a",
                                      "1004a", "1101a", "1103a", "1201a", "1203a", "1301b"};

// Every shipped practice text of the course, typed as a learner who follows
// the hints: a wrong key first, then the key the hint lights (with Shift when
// a Shift key is lit). Each text runs to its completion, the hint lighting
// one key every time.
TEST_F(Inscript, EveryShippedSequenceTextIsTypedOnTheKeysItsHintsLight) {
  for (const char* code : kPracticeCodes) {
    Start(false, code);
    Walk w;
    WalkByHints('t', w, '`', '=', 3000);
    Open();
    EXPECT_EQ(w.stuck, "") << code;
    EXPECT_EQ(w.notice, "Lesson Completed") << code << " after " << w.keys << " keys";
    EXPECT_FALSE(w.text.empty()) << code;
    EXPECT_FALSE(screen.IsLoaded()) << code;
    if (screen.IsLoaded()) screen.Unload();
  }
}

// What a learner who types a text key by key saw: the notice, after how many
// keys, how many of them the guide took (the bar moved on), and the label
// before the last key.
struct KeyRun {
  std::string keys, notice, labelBeforeLast, refused;
  size_t typed = 0, taken = 0, noticeAfter = 0;
};

// Types the keys one by one, each in a step of its own, and records what
// happened.
void TypeByKeys(Inscript& t, FrmKeyPrac& screen, forms::Script& script, std::shared_ptr<KeyRun> run);

// Every shipped practice text typed by the keys that type it (its key file),
// as a learner who knows the keyboard types what the text shows: the guide
// takes every one of the keys, the bar is full at the last of them and not
// before, and the notice comes then.
TEST_F(Inscript, EveryShippedSequenceTextTakesEveryKeyThatTypesIt) {
  for (const char* code : kPracticeCodes) {
    std::ifstream in(std::string(TUTOR_DATA) + "/Txt-keys/Ta/T" + code + ".txt", std::ios::binary);
    std::string keys;
    for (char c; in.get(c);)
      if (c != '\r' && c != '\n') keys += c;
    ASSERT_FALSE(keys.empty()) << code;
    Start(false, code);
    auto run = std::make_shared<KeyRun>();
    run->keys = keys;
    TypeByKeys(*this, screen, script, run);
    Open();
    EXPECT_EQ(run->refused, "") << code << ": refused after " << run->typed << " keys";
    EXPECT_EQ(run->notice, "Lesson Completed") << code;
    EXPECT_EQ(run->noticeAfter, keys.size()) << code << ": the notice came after " << run->noticeAfter << " of "
                                             << keys.size() << " keys";
    EXPECT_EQ(run->taken, keys.size()) << code;
    EXPECT_NE(run->labelBeforeLast, "100 %") << code;
    if (screen.IsLoaded()) screen.Unload();
  }
}

void TypeByKeys(Inscript&, FrmKeyPrac& screen, forms::Script& script, std::shared_ptr<KeyRun> run) {
  auto bar = std::make_shared<float>(0.0f);
  for (size_t i = 0; i <= run->keys.size() + 1; ++i)
    script.Do([&screen, run, bar, i] {
      if (!run->notice.empty()) return;
      if (TheMsgBox().Visible()) {
        run->notice = TheMsgBox().LblMsg.ToolTipText();
        run->noticeAfter = run->typed;
        if (run->typed > 0 && screen.SSPnlComp.Value() > *bar) ++run->taken;  // the last key
        TheMsgBox().CmdRespond(0).Press();
        return;
      }
      if (!screen.Visible() || !run->refused.empty()) return;
      // The key typed in the step before: taken when the bar moved on.
      if (run->typed > 0 && run->taken < run->typed) {
        if (screen.SSPnlComp.Value() > *bar)
          ++run->taken;
        else
          run->refused = run->keys.substr(0, run->typed);
      }
      *bar = screen.SSPnlComp.Value();
      if (i >= run->keys.size() || !run->refused.empty()) {
        screen.Unload();  // stopped short: no notice came
        return;
      }
      if (i + 1 == run->keys.size()) run->labelBeforeLast = screen.LblPcnt.Caption();
      ++run->typed;
      TypeKey(static_cast<unsigned char>(run->keys[i]));
    });
}

}  // namespace
}  // namespace vorpel

namespace vorpel {
namespace {

// The words left out of a practice text as untypeable: those with a unit
// whose keys the text does not give and for which no key (a code of 1 to 255)
// is right in the sequence mode. Every shipped practice text, with Latin and
// other words of no key's among its own, over and over (a long lesson of
// such words is read in one pass).
TEST_F(Inscript, UntypeableWordsAreThoseWithAUnitNoKeyTypes) {
  std::string text;
  const std::vector<std::string> strangers = {"Latin", "words", "\xAA\xAB", "mixed\xB3", "#", "~~", "\x7F"};
  size_t stranger = 0;
  while (text.size() < 150000)
    for (const char* code : kPracticeCodes) {
      std::ifstream in(std::string(TUTOR_DATA) + "/Txt/Ta/T" + code + ".txt", std::ios::binary);
      for (std::string word; in >> word;) {
        text += word + ' ';
        if (text.size() % 5 == 0) text += strangers[stranger++ % strangers.size()] + ' ';
      }
    }
  Start(false, "0101b");
  // The rule, unit by unit: a unit of no keys is typed when some key is right
  // for it (asked once per unit met).
  std::map<std::string, bool> typedUnit;
  auto someKey = [&](const std::string& unit) {
    auto [it, added] = typedUnit.try_emplace(unit, false);
    for (int16_t key = 1; added && key < 256 && !it->second; ++key) it->second = modTn99Pic::IsSequenceKey(unit, key);
    return it->second;
  };
  std::vector<std::pair<int, int>> expected;
  int start = -1, end = 0;
  bool typed = true;
  for (const inscript::TextUnit& u : inscript::CutText(text, {}).units) {
    if (text[static_cast<size_t>(u.start)] == ' ') {
      if (start >= 0 && !typed) expected.emplace_back(start, end);
      start = -1, typed = true;
      continue;
    }
    if (start < 0) start = u.start;
    end = u.start + u.length;
    if (u.keyCount == 0 && !someKey(text.substr(static_cast<size_t>(u.start), static_cast<size_t>(u.length))))
      typed = false;
  }
  if (start >= 0 && !typed) expected.emplace_back(start, end);
  EXPECT_GT(expected.size(), size_t{1000});
  EXPECT_EQ(InscriptPracticeGuide().UntypeableWords(text), expected);
}

}  // namespace
}  // namespace vorpel
