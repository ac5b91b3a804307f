#include "game_choice.h"

#include "display_font.h"
#include "frm_game.h"
#include "frm_keyrobics.h"
#include "main_menu.h"
#include "picture_button.h"
#include "program_state.h"
#include "stand_ins.h"

namespace vorpel {

namespace {

// The designed captions of the two options in the Hindi code: the games'
// names, "Invader" and "Keyrobics", written in Devanagari.
constexpr const char kInvaderCaption[] = "\x42\x58\x74\x69\x74\xE7\x51\xF7\x66\xFA";
constexpr const char kKeyrobicsCaption[] = "\x47\xF2\x76\x66\xFA\x74\xE7\x75\x62\x74\x46\x6C\x74";
// The white card of the choice pictures that the options lie on.
constexpr forms::OLE_COLOR kCardWhite = forms::Rgb(251, 253, 252);

}  // namespace

// ---- frmGameOption -----------------------------------------------------------

FrmGameOption::FrmGameOption() : Form("frmGameOption") {
  cmdNext.Click = [this] { cmdNext_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  WirePictureButton(cmdNext, "Next0.gif", "Next1.gif", true);
  WirePictureButton(cmdCancel, "cancel0.gif", "cancel1.gif", true);
}

void FrmGameOption::Design() {
  Width(9570);
  Height(7170);
  BorderStyle(1);
  Centred(true);
  KeyPreview(true);
  Picture1.Move(-30, -30, 10140, 7200);
  Picture1.BorderStyle(0);
  optInvader.Move(5925, 2880, 2235, 660);
  optKeyRobics.Move(5925, 3525, 2295, 510);
  for (forms::OptionButton* o : {&optInvader, &optKeyRobics}) {
    o->FontName(kHintarv0Font);
    o->FontSize(14);
    o->BackColor(kCardWhite);
  }
  optInvader.Caption(kInvaderCaption);
  optKeyRobics.Caption(kKeyrobicsCaption);
  // The first game is chosen when the screen opens, so Start always has a
  // game to start.
  optInvader.Value(true);
  cmdCancel.Move(8400, 6400, 420, 420);
  cmdCancel.ToolTipText("Cancel");
  cmdCancel.Cancel(true);  // Esc goes back, as the button does
  cmdNext.Move(8900, 6400, 420, 420);
  cmdNext.ToolTipText("Next");
}

void FrmGameOption::Form_Activate() {
  const bool english = App().LayoutKind == kLayoutEnglish;
  Picture1.BoxPicture(PiPicture(english ? "GameEng.gif" : "GameOpt.jpg"));
  for (forms::OptionButton* o : {&optInvader, &optKeyRobics}) o->FontName(english ? "Arial" : "HINTARV0");
  if (english) {
    optInvader.Caption("Invader");
    optKeyRobics.Caption("Keyrobics");
  }
  ShowNormalPictures(*this);
  // The chosen game has the keys: the arrow keys choose the other.
  forms::OptionButton& chosen = optKeyRobics.Value() ? optKeyRobics : optInvader;
  forms::Trap([&] { chosen.SetFocus(); });
  forms::Err().Clear();
}

void FrmGameOption::Form_KeyPress(int16_t& keyAscii) {
  if (keyAscii != 13) return;
  keyAscii = 0;
  cmdNext_Click();
}

void FrmGameOption::cmdNext_Click() { TheGameLevel().Show(forms::vbModal); }

void FrmGameOption::cmdCancel_Click() {
  Unload();
  ShowMainMenu();
  TheDummy().Show(forms::vbModal);
}

FrmGameOption& TheGameOption() {
  static FrmGameOption& screen = *new FrmGameOption;
  return screen;
}

// ---- frmGameLevel ------------------------------------------------------------

FrmGameLevel::FrmGameLevel() : Form("frmGameLevel") {
  cmdStart.Click = [this] { cmdStart_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  WirePictureButton(cmdStart, "next0.gif", "next1.gif", true);
  WirePictureButton(cmdCancel, "cancel0.gif", "cancel1.gif", true);
}

void FrmGameLevel::Design() {
  Width(9600);
  Height(7200);
  BorderStyle(0);
  Centred(true);
  KeyPreview(true);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  cmdCancel.Move(8400, 6405, 420, 420);
  cmdCancel.ToolTipText("Cancel");
  cmdCancel.Cancel(true);  // Esc goes back, as the button does
  cmdStart.Move(8900, 6400, 420, 420);
  cmdStart.ToolTipText("Next");
  for (forms::Control* c : {static_cast<forms::Control*>(&cmdCancel), static_cast<forms::Control*>(&cmdStart)})
    c->Container(&Picture1);
}

void FrmGameLevel::Form_Load() {
  const bool english = App().LayoutKind == kLayoutEnglish;
  FrmGameOption& choice = TheGameOption();
  if (choice.optInvader.Value())
    Picture1.BoxPicture(PiPicture(english ? "InvEng.gif" : "Invader.jpg"));
  else if (choice.optKeyRobics.Value())
    Picture1.BoxPicture(PiPicture(english ? "KeyEng.gif" : "Keyrobic.jpg"));
  ShowNormalPictures(*this);
}

void FrmGameLevel::Form_KeyPress(int16_t& keyAscii) {
  if (keyAscii != 13) return;
  keyAscii = 0;
  cmdStart_Click();
}

void FrmGameLevel::cmdStart_Click() {
  Unload();
  FrmGameOption& choice = TheGameOption();
  forms::Form* game = choice.optInvader.Value()     ? static_cast<forms::Form*>(&TheGame())
                      : choice.optKeyRobics.Value() ? static_cast<forms::Form*>(&TheKeyrobics())
                                                    : nullptr;
  // Only a game that starts makes its close lead back here.
  if (!game) return;
  App().GameMenuRun = kTrue;
  game->Show(forms::vbModal);
}

void FrmGameLevel::cmdCancel_Click() { Unload(); }

FrmGameLevel& TheGameLevel() {
  static FrmGameLevel& screen = *new FrmGameLevel;
  return screen;
}

}  // namespace vorpel
