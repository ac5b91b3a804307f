// frmDummy, the one-second pause, and the screens the shell and the lesson
// menus open that other parts of the tutor build (typing, key practice,
// games; the game screens are in tutor/games). Until those exist, each is a
// plain screen with a Cancel button (also Esc) that records how it was opened
// and closes as its own screen will.
//
// How the menus start them, which the real screens take over unchanged (all
// shown modally; the menu does nothing more when the screen has closed):
// - frmKeyPrac: the course's code (InscriptCode, TypewriterCode, EnglishCode,
//   the special-character codes or NumPadCode), the course flag (MainLessonRun,
//   SplCharRun or NumPadRun) and one mode flag: KeyPanelMode with DrillStep 0,
//   SequenceMode, or KeypadSequenceMode (keypad menu only).
// - frmTyping: the lesson text inserted line by line at the selection of
//   TxTemplate (the first write loads the screen; the lines join without
//   separators), TestMinutes 0, the course's code and flag. The main lesson
//   menu also empties TxEditor and sets SecondCheckPath (False for Inscript and
//   English texts, True for Typewriter texts and help drills) and, for a help
//   drill, ShowKeyboardHelp True after the help page.
// - frmGame and frmKeyrobics (tutor/games): the layout's game code (InscriptGameCode,
//   TypewriterGameCode, EnglishGameCode; the keypad menu sets all three to its
//   lesson digit); a "+" game of the main menu first selects the next entry.
#pragma once

#include <functional>
#include <string>

#include "frm_lesson.h"
#include "frm_num_pad.h"
#include "frm_spl_char.h"
#include "game_screens.h"
#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmDummy : public forms::Form {
 public:
  FrmDummy() : Form("frmDummy") {}
  void Form_Load() override;
  void Form_Activate() override;

 protected:
  void Design() override;
};

class StandIn : public forms::Form {
 public:
  explicit StandIn(std::string name);

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};

  int opened = 0;          // times shown since the counters were cleared
  std::string openedTag;   // the Tag it was last shown with
  int16_t openedLayout = 0;  // LayoutKind when it was last shown
  // What the screen does on loading, and on closing besides unloading itself.
  std::function<void()> onLoad, onClose;

  void Form_Load() override {
    fresh_ = true;
    if (onLoad) onLoad();
  }
  void Form_Activate() override;
  void cmdCancel_Click();

 protected:
  void Design() override;

 private:
  bool fresh_ = false;
};

FrmDummy& TheDummy();
StandIn& TheKeyPrac();

// Every stand-in, for tests that clear their counters.
void ClearStandInRecords();

}  // namespace vorpel
