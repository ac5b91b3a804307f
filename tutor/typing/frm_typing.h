// frmTyping, the typing screen: a template text with the unit to type next
// selected, the typing box, the clock, and in help drills the on-screen
// keyboard and hands. One screen serves lesson practice, timed tests, help
// drills and the special-character and keypad runs; the opener sets the
// program state of the run, fills TxTemplate and shows the screen modally.
#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "screen_keyboard.h"

namespace vorpel {

namespace forms = platform::forms;

struct KeyConversion;

// The per-unit positions of a run: template start and typing-box caret of
// each finished unit. They grow with the run (a long test has many units);
// an entry below 0 is never read or written.
class PositionArray {
 public:
  // False, and nothing written, for an index below 0.
  bool Set(int index, int value);
  // False for an index never written.
  bool Get(int index, int* value) const;
  void Clear() { v_.clear(); }

 private:
  std::vector<int> v_;
};

// The text composer of the English staged path: what the typing box holds
// after a key, and where its caret then stands. Ours inserts the key's
// character at the caret, moves the caret past it and cancels the key.
class TextComposer {
 public:
  virtual ~TextComposer() = default;
  virtual std::string Compose(std::string& text, int16_t& caret, int16_t& keyCode);
  virtual void Caret(int16_t& caret);

 private:
  int16_t caret_ = 0;
};

class FrmTyping : public forms::Form {
 public:
  FrmTyping();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::RichTextBox TxTemplate{this, "TxTemplate"};
  forms::RichTextBox TxEditor{this, "TxEditor"};
  forms::Label LblHeader{this, "LblHeader"};
  forms::Label lblTime{this, "lblTime"};
  forms::Label LblInfo{this, "LblInfo"};
  forms::PictureBox pictPhonetic{this, "pictPhonetic"};
  ScreenKeyboard keyboard{this, &pictPhonetic};
  forms::PictureBox picHand{this, "picHand"};
  HandImages hands{this, &picHand};
  forms::PictureButton cmdNext{this, "cmdNext"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::Timer tmrForward{this, "tmrForward"};
  forms::Timer tmrTimer{this, "tmrTimer"};

  // ---- Form state of a run (lost when the screen unloads) ----
  // The unit path.
  int16_t UnitKeyCount = 0, UnitStart = 0, UnitTypedLength = 0, UnitMatchState = 0;
  int UnitIndex = 0;
  int16_t CharPos = 0;
  // The English check: where the template stood before each key still in the
  // box, and the position a key was last judged wrong at (-1: none).
  std::vector<int> EnglishTrail;
  int EnglishWrongAt = -1;
  std::string UnitLength;
  PositionArray UnitTemplatePos, UnitEditorPos;
  int16_t ReadBackUnit = 0, ReadBackActive = 0, ReadBackStart = 0;
  int16_t BlankOverrun = 0;  // letters typed on where the blank is due
  // Units of the word being typed that ended wrong while the engine may still
  // rewrite them (a conjunct's letters change the glyphs typed before them):
  // each with its index and template start.
  struct OpenWrongUnit {
    int index, templateStart;
  };
  std::vector<OpenWrongUnit> OpenWrongUnits;
  // What became of each unit of the run (by index): counted among the typed
  // units, counted wrong, and the keys typed for it. A unit that Backspace
  // takes back and that is typed again is counted once, and wrong at most
  // once.
  struct UnitRecord {
    bool counted = false, wrong = false, slip = false;  // slip: a wrong key corrected
    int16_t keys = 0;
  };
  // Words of the template the typing has passed, by their start: the errors
  // each counts, judged on what the box shows for it. Blanks where letters
  // were typed on, by their place: where those letters begin in the box.
  std::map<int, int> JudgedWords;
  std::map<int, int> Overruns;
  // The unit path's error count: judged words, the units of the words still
  // open, and letters typed on where a blank was due.
  void RecountErrors();
  int JudgeWord(int wordStart, int wordEnd, bool* overrunTaken);
  std::vector<UnitRecord> UnitRecords;
  UnitRecord& RecordOf(int index);
  int16_t UnitKeys = 0;  // keys typed for the current unit
  // Selects the unit at UnitStart with its allowance of keys.
  void SelectUnitAtStart();
  // Backspace on the unit path: the box loses what the engine takes back,
  // and the unit whose text it reaches is due again.
  void UnitBackspace(const KeyConversion& conv);
  // The trailing stroke the engine wrote last and the box left out: the
  // engine's next replace count takes it in.
  int16_t StrokeLeftOut = 0;
  // Takes back the errors of the word's units that its text now shows right;
  // the index of a unit due again (ended before its text came), or -1.
  int RejudgeOpenUnits(bool wordClosed);
  // The staged path: the step of the unit due (the key the hint shows next),
  // 0 before its first unit, and what each step types.
  int16_t UnitStep = 0;
  std::array<std::string, 5> StepForms;
  // The typewriter hint: the unit hinted, and the keys typed since the hints
  // began reading the template at HintFrom (up to HintTo when they read on
  // past the unit, else -1), and how many keys type what they read.
  int HintUnitStart = -1, HintKeys = 0, HintFrom = -1, HintTo = -1, HintRead = 0;
  std::string HintUnitText;
  // The pointer.
  int16_t MouseDownTextLength = 0;
  std::unique_ptr<TextComposer> TextComposerObject;

  // ---- Handlers ----
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;
  // Back: the Click of cmdCancel; Esc in the typing box.
  void cmdCancel_Click();
  void cmdNext_Click();
  void TxEditor_KeyDown(int16_t& keyCode, int16_t shift);
  void TxEditor_KeyPress(int16_t& keyAscii);
  void tmrForward_Timer();
  void tmrTimer_Timer();
  // Puts the typed text level with the template's selection start: removes
  // what the caret stands beyond it, or appends blanks up to it.
  void AlignTypedText();

  // Whether the keyboard and hands show (a help drill).
  bool HelpDrill() const;
  // The "Graphics folder is not found" notice, shown once while the screen
  // is loaded however many pictures are missing.
  void GraphicsMissing();
  // The layout's next-key hint, in help drills only.
  void Hint();

 protected:
  void Design() override;

 private:
  void RunModeSetUp();
  void SelectFirstUnit();
  void Complete();
  void TimeOut();
  // The checking paths of the key press.
  void EnglishKey(int16_t& keyAscii);
  void ComposerKey(int16_t& keyAscii);
  void HindiUnitKey(int16_t& keyAscii);
  // The unit path's checking of a key, without its hint; false for a
  // control key, which it leaves alone.
  bool CheckHindiUnit(int16_t& keyAscii);
  void StagedKey(int16_t& keyAscii);
  // Whether the key press takes the staged path.
  bool StagedRun() const;
  // The staged path: the unit due starts at its first step; the hint shows
  // the step due and moves on to the next one.
  void BeginStagedUnit();
  void StagedHint();
  void WordCounter();
  int BlanksReached(int position) const;

  bool activated_ = false;  // the run's set-up ran for this load
  int keyTemplateStart_ = -1;  // the template's selection start before the key
  int backspaceFrom_ = -1;     // the same for Backspace, taken at its key down
  bool graphicsNoticeShown_ = false;
};

FrmTyping& TheTyping();

// Words per minute and accuracy as the clocks and the report compute them.
// Conversion to Integer rounds halves to the even neighbour.
int16_t RoundHalfEven(double v);
int16_t AccuracyOf(int32_t typed, int32_t errors);
// "mm:ss" of a clock; minutes beyond 23 show as two or more digits.
std::string ClockText(int minutes, int seconds);

}  // namespace vorpel
