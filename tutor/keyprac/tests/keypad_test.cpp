// The numeric keypad's guide and drills on the key practice screen, with the
// staged pictures and sounds, started from the real keypad menu.
#include <filesystem>
#include <map>

#include "guide_core.h"
#include "platform/keyboard.h"
#include "keyprac_fixture.h"
#include "lsan_suppressions.h"

namespace vorpel {
namespace {

// The drill of 0101 as a learner sees it: the opening set and the 20 steps
// typed before the completion, four keys and Enter each.
const char* const kDrill0101[] = {"4747", "5858", "6969", "8596", "7485", "9674", "8558",
                                  "6996", "9658", "4796", "5869", "7445", "8567", "7485",
                                  "8596", "4468", "8559", "6967", "4849", "9985", "4849"};

class Keypad : public KeyPracTest {
 protected:
  // The keypad menu shown modally at lesson 1 (Hindi captions, or English),
  // with its entry started by Next; the script must close the menu.
  void FromMenu(int entry, bool english = false) {
    App().LayoutKind = english ? kLayoutEnglish : kLayoutInscript;
    script.Do([entry, english] {
      TheNumPad().SetUpLesson(1, english);
      TheNumPad().optNumLesn(entry).Value(true);
      TheNumPad().cmdLsnNext_Click();
    });
  }
  // Opens the screen as the menu does, without the menu.
  void Start(int modes, const std::string& code, int16_t layout = kLayoutInscript) {
    ProgramState& app = App();
    app.LayoutKind = layout;
    app.NumPadRun = kTrue;
    app.KeyPanelMode = modes == 1 ? kTrue : kFalse;
    app.SequenceMode = modes == 2 ? kTrue : kFalse;
    app.KeypadSequenceMode = modes == 4 ? kTrue : kFalse;
    app.NumPadCode = code;
    app.DrillStep = 0;
  }
  std::string KeyShown(char key) {
    const KeypadKey* k = key == '\r' ? KeypadKeyOf(13) : KeypadKeyOf(static_cast<unsigned char>(key));
    return Shown(screen.keypad.Image(*k).ImagePicture());
  }
  // The learner types the key the current cap asks for.
  static std::string KeyForCap(const std::string& caption) {
    return caption == "Enter" || caption == "qtit\xE7jt" ? "~" : caption;
  }
  int WhiteCap() { return guide::WhiteCap(screen); }
};

TEST_F(Keypad, Drill0101RunsToItsCompletionFromTheMenu) {
  FromMenu(0);
  std::vector<std::string> sets;  // the captions of caps 0 to 3 at each set's start
  std::vector<std::string> labels;
  std::string notice, labelAtNotice;
  for (int key = 1; key <= 105; ++key) {
    script.Do([&, key] {
      ASSERT_TRUE(screen.Visible());
      const int cap = WhiteCap();
      ASSERT_GE(cap, 0) << "key " << key;
      if (cap == 0) {
        std::string set;
        for (int i = 0; i < 4; ++i) set += screen.cmdButton(i).Caption();
        sets.push_back(set);
        EXPECT_EQ(screen.cmdButton(4).Caption(), "qtit\xE7jt");
      }
      forms::SendKeys(KeyForCap(screen.cmdButton(cap).Caption()));
    });
    if (key < 105) script.Do([&] { labels.push_back(screen.LblPcnt.Caption()); });
  }
  script.Do([&] {
    notice = TheMsgBox().LblMsg.ToolTipText();
    labelAtNotice = screen.LblPcnt.Caption();
    TheMsgBox().CmdRespond(0).Press();
  });
  script.Do([&] {
    EXPECT_EQ(forms::App().ActiveForm(), &TheNumPad());
    EXPECT_TRUE(TheNumPad().optNumLesn(1).Value());   // 1.2 is next
    EXPECT_EQ(TheNumPad().optNumLesn(0).Tag(), "1");  // 1.1 ticked
    TheNumPad().Unload();
  });
  TheNumPad().Show(forms::vbModal);

  ASSERT_EQ(sets.size(), 21u);
  for (size_t i = 0; i < 21; ++i) EXPECT_EQ(sets[i], kDrill0101[i]) << "set " << i;
  ASSERT_EQ(labels.size(), 104u);
  EXPECT_EQ(labels[9], "9 %");    // 10 keys
  EXPECT_EQ(labels[99], "95 %");  // 100 keys
  EXPECT_EQ(labels[103], "99 %");
  EXPECT_EQ(notice, "Lesson Completed");
  EXPECT_EQ(labelAtNotice, "100 %");
  std::string line = Line(10);
  EXPECT_EQ(line, "1" + std::string(99, '0') + "1");
  EXPECT_EQ(App().DrillStep, 0);
  EXPECT_FALSE(screen.IsLoaded());
}

// The learner's progress file replaced while the drill runs, by a file that
// names another learner or by junk: the drill ends with "Lesson Completed",
// its tick cannot be kept, and the learner is told so right after; the file
// in its place stays as it is, and the menu shows the exercise unticked.
TEST_F(Keypad, ProgressThatCannotBeSavedIsTold) {
  const std::string replacements[] = {"Name=ravi\r\nDate Of Created=1\r\nTime Of Created=2\r\n",
                                      std::string("\x01\x02 junk \xFF\r\n", 11)};
  for (const std::string& replacement : replacements) {
    SCOPED_TRACE(replacement.substr(0, 8));
    App().UserName = "asha";
    ASSERT_TRUE(CreateUserFile(App().UserFilePath, "asha"));
    FromMenu(0);
    script.Do([&] { testsupport::WriteText(App().UserFilePath, replacement); });
    for (int key = 1; key <= 105; ++key)
      script.Do([&] {
        const int cap = WhiteCap();
        if (!screen.Visible() || cap < 0) return;
        forms::SendKeys(KeyForCap(screen.cmdButton(cap).Caption()));
      });
    std::vector<std::string> notices;
    for (int box = 0; box < 2; ++box)
      script.Do([&] {
        if (!TheMsgBox().Visible()) return;
        notices.push_back(TheMsgBox().LblMsg.ToolTipText());
        TheMsgBox().CmdRespond(0).Press();
      });
    std::string ticked;
    script.Do([&] {
      EXPECT_EQ(forms::App().ActiveForm(), &TheNumPad());
      ticked = TheNumPad().optNumLesn(0).Tag();
      TheNumPad().Unload();
    });
    TheNumPad().Show(forms::vbModal);
    EXPECT_EQ(notices, (std::vector<std::string>{"Lesson Completed",
                                                 "Your progress could not be saved, so this exercise is not ticked."}));
    EXPECT_NE(ticked, "1");
    EXPECT_EQ(testsupport::ReadText(App().UserFilePath), replacement);
  }
}

TEST_F(Keypad, TheKeypadBoxOf0102RunsToItsCompletion) {
  FromMenu(1, true);
  std::string notice;
  size_t length = 0;
  int typed = 0;
  for (int i = 0; i < 200; ++i)
    script.Do([&] {
      if (TheMsgBox().Visible()) {
        notice = TheMsgBox().LblMsg.ToolTipText();
        TheMsgBox().CmdRespond(0).Press();
        return;
      }
      if (!screen.Visible()) return;
      if (length == 0) length = screen.txtSequence.Text().size();
      // A blank of the text is typed with Enter.
      const std::string selected = screen.txtSequence.SelText();
      forms::SendKeys(selected == " " ? "~" : selected);
      ++typed;
    });
  script.Do([&] {
    EXPECT_TRUE(TheNumPad().optNumLesn(2).Value());
    TheNumPad().Unload();
  });
  TheNumPad().Show(forms::vbModal);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(static_cast<size_t>(typed), length);
  EXPECT_EQ(notice, "Lesson Completed");
  std::string line = Line(10);
  EXPECT_EQ(line.substr(0, 4), "0100");
  EXPECT_EQ(line.substr(100), "2");
}

TEST_F(Keypad, TypedKeysClickOnlyWithSoundOn) {
  for (int16_t sound : {kTrue, kFalse}) {
    platform::ClearPlayedSounds();
    App().SoundOn = sound;
    Start(1, "0101");  // cap 0 asks for 4
    script.Type("\r7q").Do([&] {
      std::vector<std::string> played;
      for (const auto& p : platform::PlayedSounds()) played.push_back(p.sound.substr(p.sound.find_last_of('/') + 1));
      if (sound)
        EXPECT_EQ(played, (std::vector<std::string>{"Return.wav", "Start.wav"}));  // a letter is no keypad key
      else
        EXPECT_TRUE(played.empty());
      EXPECT_EQ(KeyShown('7'), "n0201c.gif");
      EXPECT_EQ(KeyShown('\r'), "n0404b.gif");  // put back when 7 came
      EXPECT_EQ(App().LastKey, '7');  // the letter showed nothing: 7 is the key to put back
      EXPECT_EQ(App().CurrentPanel, 0);
      screen.Unload();
    });
    Open();
  }
}

// A wrong key stays shown as typed until the next right key puts it back to
// rest, whatever came between: a key the keypad has not (Backspace, a
// letter) shows nothing and leaves the wrong key the one to put back. Drill
// 0101's first cap asks for 4; 5 is wrong.
TEST_F(Keypad, AWrongKeyIsPutBackAtTheNextRightKeyWhateverCameBetween) {
  struct Case {
    const char* what;
    std::vector<int16_t> between;  // keys after the wrong 5
  } cases[] = {{"nothing", {}}, {"Backspace", {8}}, {"Backspace twice and a letter", {8, 8, 'q'}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(1, "0101");
    script.Type("5");
    script.Do([&] { EXPECT_EQ(KeyShown('5'), "n0302c.gif"); });
    for (int16_t k : c.between) script.Key(k);
    script.Do([&] { EXPECT_EQ(KeyShown('5'), "n0302c.gif"); });  // still the key typed last
    script.Type("4").Do([&] {
      EXPECT_EQ(App().CurrentPanel, 1);
      EXPECT_EQ(KeyShown('5'), "n0302b.gif");
    });
    // The rest of the set and the next: the 5 stays at rest.
    script.Type("747\r5").Do([&] {
      EXPECT_EQ(KeyShown('5'), "n0302b.gif");
      EXPECT_EQ(App().CurrentPanel, 1);
      screen.Unload();
    });
    Open();
  }
}

// Every key rests in the picture the set-up gives it, in every exercise.
TEST_F(Keypad, KeysRestAsTheSetUpShowsThem) {
  Start(1, "0101");
  script.Do([&] {
    const std::string a = "0123+./*-", b = "456789\r";
    for (const char* code : {"0101", "0102", "0103", "0104", "0105", "0201", "0202", "0203", "0204", "0205"}) {
      App().NumPadCode = code;
      modNumPic::SetupLessonKeyboard(screen);
      std::map<char, std::string> setUp;
      for (char k : a + b) setUp[k] = KeyShown(k);
      for (char k : a + b) {
        modNumPic::ShowTypedKey(screen, k == '\r' ? 13 : k);
        modNumPic::RestoreKeyPicture(screen, k == '\r' ? 13 : k);
        EXPECT_EQ(KeyShown(k), setUp[k]) << code << " " << k;
      }
    }
    // In 0101 the keys still to come are dim; in 0203 every key is normal.
    App().NumPadCode = "0101";
    modNumPic::SetupLessonKeyboard(screen);
    for (char k : a) EXPECT_EQ(KeyShown(k)[5], 'a') << k;
    for (char k : b) EXPECT_EQ(KeyShown(k)[5], 'b') << k;
    EXPECT_EQ(Shown(screen.keypad.cmdNumKey1(1).ImagePicture()), "n0101b.gif");  // Num Lock
    App().NumPadCode = "0203";
    modNumPic::SetupLessonKeyboard(screen);
    for (char k : a + b) EXPECT_EQ(KeyShown(k)[5], 'b') << k;
    screen.Unload();
  });
  Open();
}

TEST_F(Keypad, PanelHintsNameAndLightTheFinger) {
  struct Case {
    int16_t layout;
    std::string caption;
    const char* label;
    const char* key;     // the picture lit in state e
    const char* finger;  // the finger image lit
  } cases[] = {
      {0, "0", "Vtett\xE2 A\xE2It\xE4Pt", "n0501e.gif", "r05"},
      {1, "2", "Vtety btvKt G\xF2v C\xE2Itgtv", "n0402e.gif", "r03"},
      {2, "2", "Right Middle Finger", "n0402e.gif", "r03"},
      {2, "Enter", "Right Little Finger", "n0404e.gif", "r01"},
      {0, "qtit\xE7jt", "Vtety Lt\xE7Ov C\xE2Itgtv", "n0404e.gif", "r01"},
  };
  Start(1, "0203");
  script.Do([&] {
    for (const Case& c : cases) {
      App().LayoutKind = c.layout;
      App().CurrentPanel = 2;
      screen.cmdButton(2).Caption(c.caption);
      PracticeGuideFor(kKeypadGuide).ShowPanelHint(screen);
      EXPECT_EQ(screen.lblFingName.Caption(), c.label) << c.caption;
      const KeypadKey* k = KeypadKeyOfCaption(c.caption);
      ASSERT_NE(k, nullptr);
      EXPECT_EQ(Shown(screen.keypad.Image(*k).ImagePicture()), c.key) << c.caption;
      for (const std::string& f : HandImages::Codes()) {
        EXPECT_EQ(Shown(screen.hands.Finger(f)->ImagePicture()), f + (f == c.finger ? ".gif" : "a.gif")) << f;
        EXPECT_EQ(screen.hands.Marker(f)->Visible(), f == c.finger) << f;
      }
      if (c.layout != kLayoutEnglish) {
        EXPECT_EQ(screen.lblFingName.FontName(), "HINTARV0");
      }
    }
    // A cap with no key is passed over, to the Enter cap, which becomes the
    // current cap.
    App().LayoutKind = kLayoutInscript;
    App().CurrentPanel = 3;
    screen.cmdButton(3).Caption("");
    PracticeGuideFor(kKeypadGuide).ShowPanelHint(screen);
    EXPECT_EQ(App().CurrentPanel, 4);
    EXPECT_EQ(KeyShown('\r'), "n0404e.gif");
    EXPECT_EQ(WhiteCap(), 4);
    EXPECT_EQ(Shown(screen.cmdButton(4).PanelPicture()), "n03b.gif");
    screen.Unload();
  });
  Open();
}

// The bar counts the keys of the practice text: the share typed, halves to
// even, "99 %" for a share that would read 100 while text is left, and full
// only with the selection past the last character.
TEST_F(Keypad, TheBarCountsTheTextsKeys) {
  struct Case {
    int keys, taken;  // the text's keys, and those typed before the key
    float value;
    const char* label;
  } cases[] = {
      {4, 0, 25, "25 %"},       {8, 4, 62.5f, "62 %"},    {8, 2, 37.5f, "38 %"},
      {250, 248, 99.6f, "99 %"}, {1000, 998, 99.9f, "99 %"}, {4, 3, 100, "100 %"},
      {1, 0, 100, "100 %"},
  };
  Start(2, "0105");
  script.Do([&] {
    for (forms::RichTextBox* box : {&screen.txtTyping, &screen.txtSequence})
      for (const Case& c : cases) {
        box->Text(std::string(static_cast<size_t>(c.keys), '4'));
        screen.CountTextKeys(*box);
        screen.KeysTaken = c.taken;
        box->SelStart(c.taken + 1);  // the key moved the selection on
        guide::TextKeyTaken(screen, *box);
        EXPECT_FLOAT_EQ(screen.SSPnlComp.Value(), c.value) << c.taken << " of " << c.keys;
        EXPECT_EQ(screen.LblPcnt.Caption(), c.label) << c.taken << " of " << c.keys;
      }
    screen.Unload();
  });
  Open();
}

TEST_F(Keypad, SequenceModeTakesEnterForABlank) {
  Start(2, "0105");
  script.Do([&] {
    // A short text of our own, with a blank to type with Enter.
    screen.txtTyping.Text("4 5");
    screen.txtTyping.SelStart(0);
    screen.txtTyping.SelLength(1);
  })
      .Type("4 ")  // the space bar on a blank is a wrong key
      .Do([&] {
        EXPECT_EQ(screen.txtTyping.SelStart(), 1);
        EXPECT_EQ(KeyShown('\r'), "n0404e.gif");  // Enter hinted
        EXPECT_TRUE(screen.hands.Marker("r01")->Visible());
        EXPECT_EQ(App().LastKey, 0);  // nothing shown as typed, nothing to put back
        EXPECT_EQ(screen.txtTyping.CharColor(0), forms::Rgb(255, 231, 179));
      })
      .Type("\r")
      .Do([&] {
        EXPECT_EQ(screen.txtTyping.SelStart(), 2);
        EXPECT_EQ(App().SequencePos, 2);
        EXPECT_EQ(screen.LblPcnt.Caption(), "67 %");  // two of the text's three keys
        screen.Unload();
      });
  Open();
}

// A missing picture: one notice while the screen is loaded; the finger name
// is shown and the exercise goes on.
TEST_F(Keypad, AMissingPictureBringsOneNotice) {
  std::filesystem::remove(Path("tutor/Gra/Nu/n0403e.gif"));
  Start(1, "0103");  // caps 1 4 2 5
  int notices = 0;
  auto answer = [&] {
    script.Do([&] {
      if (TheMsgBox().Visible()) {
        ++notices;
        EXPECT_EQ(TheMsgBox().LblMsg.ToolTipText(), "Graphics folder is not found");
        TheMsgBox().CmdRespond(0).Press();
      }
    });
  };
  script.Do([&] {
    screen.cmdButton(1).Caption("3");
    screen.cmdButton(3).Caption("3");
  });
  script.Type("1");  // the hint of 3 comes next
  answer();
  script.Type("3").Type("2").Do([&] {
    EXPECT_EQ(App().CurrentPanel, 3);
    EXPECT_EQ(screen.lblFingName.Caption(), "Vtety A\xE2It\xE5Pvittgtv C\xE2Itgtv");
    EXPECT_TRUE(screen.hands.Marker("r02")->Visible());
    screen.Unload();
  });
  Open();
  EXPECT_EQ(notices, 1);
}

// Keys typed while a key is being shown are handled after it, in order; the
// pauses take their time on the clock.
TEST_F(Keypad, KeysDuringAPauseWaitForTheirTurn) {
  Start(1, "0101");  // 4 7 4 7
  script.Type("47").Do([&] {
    EXPECT_EQ(App().CurrentPanel, 2);
    EXPECT_EQ(screen.LblPcnt.Caption(), "2 %");
    EXPECT_EQ(forms::App().Now(), 2 * (2 * guide::kKeyPauseMs + guide::kFlashMs));
    screen.Unload();
  });
  Open();
}

// Every shipped text of the keypad box, typed by a learner who follows the
// hints (a wrong key, then the keypad key lit), runs to its completion.
TEST_F(Keypad, EveryShippedTextIsTypedOnTheKeysItsHintsLight) {
  const std::string keys = "0123456789+-*/.\r";
  for (const auto& [modes, code] : {std::pair{4, "0102"}, {4, "0104"}, {4, "0202"}, {4, "0204"}}) {
    Start(modes, code);
    std::string notice, stuck, text;
    bool wrongNext = true;
    for (int i = 0; i < 2000; ++i)
      script.Do([&, modes] {
        if (TheMsgBox().Visible()) {
          notice = TheMsgBox().LblMsg.ToolTipText();
          TheMsgBox().CmdRespond(0).Press();
          return;
        }
        if (!screen.Visible() || !stuck.empty()) return;
        forms::RichTextBox& box = modes == 4 ? screen.txtSequence : screen.txtTyping;
        if (text.empty()) text = box.Text();
        if (wrongNext) {
          wrongNext = false;
          TypeKey('x');
          return;
        }
        wrongNext = true;
        std::string lit;
        for (char k : keys)
          if (KeyShown(k).find("e.gif") != std::string::npos) lit += k;
        if (lit.size() != 1) {
          stuck = "at " + std::to_string(box.SelStart()) + " \"" + box.SelText() + "\": lit \"" + lit + "\"";
          screen.cmdCancel.Press();
          return;
        }
        TypeKey(static_cast<unsigned char>(lit[0]));
      });
    Open();
    EXPECT_EQ(stuck, "") << code;
    EXPECT_EQ(notice, "Lesson Completed") << code;
    EXPECT_FALSE(text.empty()) << code;
    if (screen.IsLoaded()) screen.Unload();
  }
}

// While a keypad drill or the keypad box is up, the keypad's keys are its
// digits whichever way Num Lock stands, as on the typing screen; a drill of a
// main course, and the screen gone, leave them to Num Lock.
TEST_F(Keypad, TheKeypadIsHeldForItsDigitsWhileItsExercisesAreUp) {
  struct Case {
    bool keypad;
    int modes;
  } cases[] = {{true, 1}, {true, 4}, {false, 1}};
  for (const Case& c : cases) {
    Start(c.modes, c.modes == 1 ? "0101" : "0102");
    App().NumPadRun = c.keypad ? kTrue : kFalse;
    App().MainLessonRun = c.keypad ? kFalse : kTrue;
    App().InscriptCode = "0101";
    script.Do([&] {
      for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(platform::KeypadKey(0x60 + digit, false) == 0x60 + digit, c.keypad)
            << "digit " << digit << " modes " << c.modes;
      EXPECT_EQ(platform::KeypadKey(0x6E, false) == 0x6E, c.keypad);
      screen.Unload();
      EXPECT_EQ(platform::KeypadKey(0x68, false), 38) << "8 with Num Lock off is Up again";
    });
    Open();
  }
}

}  // namespace
}  // namespace vorpel
