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
#include "script_reader.h"
#include "typing_alignment.h"

namespace vorpel {

namespace forms = platform::forms;

struct KeyConversion;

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
  // The unit due: where it starts in the template and its length (decimal
  // text); CharPos is the same start.
  int16_t UnitStart = 0;
  std::string UnitLength;
  int16_t CharPos = 0;
  // Keys typed since the unit due became due.
  int16_t UnitKeys = 0;
  // Keys Backspace took back that were slips where they were typed: each
  // stays one error.
  int SlipsCorrected = 0;
  // Judges what the box shows against the template after a key (its
  // character; Backspace 8, none 0; boxBefore: the box's length before it):
  // errors, units, colours and marks, the unit due (typing_alignment.h).
  void Judge(char key, int boxBefore);
  void ResetJudging();
  // Lets go of what the screen read of the engine's keyboard (its reader of
  // the display code and the letters the alignment took from it), which it
  // otherwise keeps from run to run; the next run reads them again.
  void ForgetKeyboardLetters();
  // The staged path: the step of the unit due (the key the hint shows next),
  // 0 before its first unit, and what each step types.
  int16_t UnitStep = 0;
  std::array<std::string, 5> StepForms;
  // The template word the typewriter hints read (where it starts; -1: the
  // word of the unit due) and the keys typed for it (blanks apart).
  int HintWord = -1, WordKeys = 0;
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
  void ResumeWord();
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
  // The characters Backspace's key down removed before the caret (the rest
  // of a unit held as several codes): the engine, taking the key back, counts
  // them among those its word replaces.
  int backspaceRemoved_ = 0;
  bool graphicsNoticeShown_ = false;
  // Sets the judging up for the template: its units, its blanks, the
  // alignment (and the letters of the course's keyboard, read once a
  // keyboard).
  void JudgeTemplate(bool english);
  // Colours and marks the typed units from the one given on.
  void PaintUnits(size_t from);

  // The judging's state: whether it is set up for the template, the
  // template's units and blanks (before each place), the alignment kept from
  // key to key, the box's units as last judged, and of each key typed that is
  // still in the box: the key, the box's length before it, the first place
  // it wrote and whether it was a slip there. Where keys Backspace took back
  // as slips were typed: those places stay marked.
  bool templateJudged_ = false;
  bool judgedEnglish_ = false;
  std::string judgedKeyboard_;
  // The template's units by where each starts (their codes are the
  // alignment's), and where the last ends.
  std::vector<int> unitStarts_;
  size_t judgedLength_ = 0;
  size_t UnitEnd(size_t k) const { return k + 1 < unitStarts_.size() ? static_cast<size_t>(unitStarts_[k + 1]) : judgedLength_; }
  size_t templateLastWord_ = 0;  // the first unit of the template's last word
  TypingAlignment alignment_;
  std::unique_ptr<ScriptReader> scriptReader_;  // the letters of the display code
  std::vector<TextUnit> typedUnits_;
  std::string judgedBox_;          // what the box showed when last judged
  int lastCost_ = 0;               // the alignment's cost after the last key
  int lastOwn_ = 0;                // of it, the word being typed's (TypingAlignment::Result::typingOwn)
  size_t sameAsTemplate_ = 0;      // how far the box is the template's text
  std::string keysTyped_;
  std::vector<int> boxBefore_, keyAt_;
  std::vector<bool> keySlip_;
  // The keys Backspace took back as slips, sorted by the place each was
  // typed: the key where a unit is a character (0: another course's key, or
  // its place is gone) and whether it counts.
  struct Corrected {
    int at = 0;
    char key = 0;
    bool counts = true;
  };
  std::vector<Corrected> corrected_;
};

FrmTyping& TheTyping();

// Words per minute and accuracy as the clocks and the report compute them.
// Conversion to Integer rounds halves to the even neighbour.
int16_t RoundHalfEven(double v);
int16_t AccuracyOf(int32_t typed, int32_t errors);
// "mm:ss" of a clock; minutes beyond 23 show as two or more digits.
std::string ClockText(int minutes, int seconds);

}  // namespace vorpel
