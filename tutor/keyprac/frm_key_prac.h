// frmKeyPrac, the key practice screen: five key caps to press in turn
// (key-panel mode) or a short practice text to type (sequence mode, and the
// keypad's sequence box), over an on-screen keyboard or numeric keypad with
// the hands, the finger to use and a completion bar. A lesson menu sets the
// course's code, its run flag and one mode flag and shows the screen
// modally; every key passes a key filter and goes to the guide of the run
// (practice_guide.h); Next moves through an exercise's steps, Back returns.
//
// Decisions made here:
// - The set-up of the screen runs once each time the screen is shown (and on
//   every step of Next), not again when a message box shown over it closes:
//   a notice in the middle of a drill must not put the drill back to its
//   opening captions and its bar to 0.
// - A missing picture shows the "Graphics folder is not found" notice once
//   while the screen is loaded, however many are missing; the image keeps
//   what it showed and the exercise goes on.
// - The key filters also let through a key that the guide takes as right
//   (PracticeGuide::TakesKey), so that a right key is never held back and
//   always clears the count of wrong keys.
// - A new key-panel code on Next starts its drill from the first step and
//   the first cap.
// - A sequence exercise counts the characters typed (SequencePos from 0), so
//   it ends once its last unit has been typed; the bar counts the text's
//   keys, the same way on every guide (guide::TextKeyTaken), so it is full at
//   that key and not before. A full bar ends only a key-panel practice.
// - Every step of an exercise starts from the same state, set where the step
//   is set up (ActivateForm), whether a menu opened the screen, Next moved on
//   to the step or a drill handed over to it: no key typed, no wrong key, no
//   hint left lit, the bar empty.
// - A completed exercise whose code has no completion row still closes the
//   screen, selecting nothing.
#pragma once

#include <cstdint>
#include <string>

#include "mod_num_pic.h"
#include "platform/forms/forms.h"
#include "practice_guide.h"
#include "screen_keyboard.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmKeyPrac : public forms::Form {
 public:
  FrmKeyPrac();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureBox PicBtn{this, "PicBtn"};
  forms::ControlArray<forms::Panel3D> cmdButton{this, "cmdButton", 5};
  forms::RichTextBox txtTyping{this, "txtTyping"};
  forms::RichTextBox txtSequence{this, "txtSequence"};
  forms::RichTextBox txtTyping1{this, "txtTyping1"};
  forms::RichTextBox txtSequence1{this, "txtSequence1"};
  forms::Label lblFingName{this, "lblFingName"};
  forms::PictureBox pictPhonetic{this, "pictPhonetic"};
  ScreenKeyboard keyboard{this, &pictPhonetic};
  forms::PictureBox picNum{this, "picNum"};
  KeypadImages keypad{this, &picNum};
  forms::PictureBox PicHand{this, "PicHand"};
  HandImages hands{this, &PicHand};
  forms::Label LblCapsState{this, "LblCapsState"};
  forms::ProgressBar SSPnlComp{this, "SSPnlComp"};
  forms::Label LblComp{this, "LblComp"};
  forms::Label LblPcnt{this, "LblPcnt"};
  forms::Label Label1{this, "Label1"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::PictureButton cmdNext{this, "cmdNext"};

  // ---- Form variables (lost when the screen unloads) ----
  int16_t FirstUnitLength = 0;  // the first unit selected in the Inscript sequence mode
  int16_t WrongKeyCount = 0;    // consecutive keys that were not the expected one
  int16_t PracticeLength = 0;   // the practice text's length, taken after every key
  int TextKeys = 0;             // the keys that type the practice text
  int KeysTaken = 0;            // of them, the keys typed so far

  // ---- Handlers ----
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;
  // Builds the screen for the run kind, LayoutKind, mode and code.
  void ActivateForm();
  void cmdCancel_Click();  // Back
  void cmdNext_Click();
  void Picture1_KeyDown(int16_t& keyCode, int16_t shift);
  void Picture1_KeyUp(int16_t& keyCode, int16_t shift);
  void Picture1_KeyPress(int16_t& keyAscii);

  // ---- Key filters: True hands the key on ----
  bool AcceptPracticeKey(int16_t keyAscii);
  bool AcceptInscriptKey(int16_t keyAscii);
  bool AcceptTypewriterKey(int16_t keyAscii);

  // ---- For the guides ----
  // The notice of a missing picture, once while the screen is loaded.
  void GraphicsMissing();
  // Counts the loads of the screen: a guide that waited, or ran a drill
  // that closed the screen, sees whether it is still the screen it began on.
  int LoadSerial() const { return loadSerial_; }
  bool StillOpen(int serial) const { return IsLoaded() && serial == loadSerial_; }
  // The guide of the running exercise.
  PracticeGuide& Guide();
  // The practice text of the box counted in the guide's keys, none typed yet.
  void CountTextKeys(const forms::RichTextBox& box);
  // Whether the keys counted are those of the box's text.
  bool Counted(const forms::RichTextBox& box) const { return box.Text() == countedText_; }

 protected:
  void Design() override;

 private:
  void ShowSequenceControls();
  void ShowPanelControls();
  void SetCapsLabel();
  void FocusKeys();
  // Tab (back: Shift+Tab) from the keys or a button to the next of the round
  // of the keys, Back and Next.
  void TabFrom(forms::Control* from, bool back);
  // The expected caption of the filters and whether the key matches it.
  bool Filter(int16_t keyAscii, bool hindiCaptions, bool typewriter);
  void CompleteSequence();
  void CompleteKeypadSequence();
  void LayoutSetUp(bool mainCourse);
  // A practice text just loaded into the box, made one the guide can type to
  // its end: a text the loader could not read (file, loadError; loadTold when
  // the loader has said so), a text too long to practise, control characters
  // and words no keys of the guide type are named in one notice, and what
  // cannot be typed is left out.
  void PreparePracticeText(forms::RichTextBox& box, PracticeGuide& guide, const std::string& file, int loadError,
                           bool loadTold);
  void KeypadSetUp();
  void SetCaps(const char* const* caps, const char* lastCaption);
  // Cap 0 current, with the current-cap picture of the layout.
  void MarkFirstCap(int16_t layout);
  // txtTyping one line of its font high.
  void FitTypingBox();

  int loadSerial_ = 0;
  bool setUp_ = false;  // the set-up ran for this showing
  bool graphicsNoticeShown_ = false;
  std::string countedText_;  // the text TextKeys counts the keys of
};

FrmKeyPrac& TheKeyPrac();

}  // namespace vorpel
