// frmDummy, the one-second pause. The screens the shell and the lesson menus
// open are built in other parts of the tutor: frmTyping (tutor/typing),
// frmKeyPrac (tutor/keyprac), frmGame and frmKeyrobics (tutor/games).
//
// How the menus start them (all shown modally; the menu does nothing more
// when the screen has closed):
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

#include "frm_key_prac.h"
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

FrmDummy& TheDummy();

}  // namespace vorpel
