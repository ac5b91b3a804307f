// frmGame: the Invader game. One text at a time falls down one of four
// columns, a row per tick of InvadTimer; the player types it before it
// lands. A hit scores 10 and the next text starts at the top; a text that
// lands stays printed in red and raises its column's floor by a row. Four
// landed texts fill a column; when all four are full the game is over and
// the score goes into the Invader top-ten table.
//
// Keys become text the way the layout types: through the game's keystroke
// converter on the Inscript layout, through the typewriter key composition
// on the typewriter layout, as typed on the English layout and in keypad runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmGame : public forms::Form {
 public:
  FrmGame();

  // The box that takes the keys lies below the field; it has the focus.
  forms::TextBox txtChar{this, "txtChar"};
  forms::PictureButton cmdExit{this, "cmdExit"};
  forms::Timer InvadTimer{this, "InvadTimer"};
  forms::RichTextBox TxEditor{this, "TxEditor"};
  forms::RichTextBox TxTemplate{this, "TxTemplate"};
  forms::Label LblPoints{this, "LblPoints"};
  forms::Label LblText{this, "LblText"};
  // What is printed on the field: the landed texts in red, each with the
  // white point set where its print starts.
  forms::ControlArray<forms::Label> LblLanded{this, "LblLanded", 1};
  // The white point set where a landed text is printed: a ground the text
  // lies on (it is set first), not a label over the text's first letter.
  forms::ControlArray<forms::PictureBox> LblPoint{this, "LblPoint", 1};

  // Game state.
  int32_t GameScore = 0;
  int16_t InvaderActive = 0;  // a text is falling
  int16_t TypingOpen = 1;     // typed text is judged
  int16_t InvaderRow = 3;
  std::array<int16_t, 4> ColumnFloor{20, 20, 20, 20};
  std::array<int16_t, 4> ColumnLanded{0, 0, 0, 0};
  int16_t InvaderColumn = 0, LastColumn = 0;
  std::string InvaderText, TypedText;
  int16_t InvaderLength = 0;
  int16_t InvaderX = 0, InvaderY = 0;
  std::vector<std::string> InvaderPool;
  // The landing spots, as (x, y) in field units.
  std::vector<std::pair<int, int>> CmbList;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;
  void InvadTimer_Timer();
  void txtChar_KeyPress(int16_t& keyAscii);
  void txtChar_KeyDown(int16_t& keyCode, int16_t shift);
  void txtChar_Change();
  void cmdExit_Click();
  // Enters GameScore into the Invader top-ten table and shows it.
  void SaveInvaderScore();

  // The game's field: one field unit is 10 twips, so the field's places
  // (x 120 to 813, y 90 to 600, each plus a text's size) fill the window.
  static constexpr int kTwipsPerUnit = 10;

 protected:
  void Design() override;

 private:
  void NextText();
  void Place();
  void Miss();
  void Hit();
  void GameOver();
  void ShowScore();
  void FocusBox();
  // The composition state of the converter and the keys of the text that
  // falls now; a new text starts afresh.
  void StartConverter();
};

FrmGame& TheGame();

// The Hindi and English game-over messages of both games, with the score.
std::string GameOverHindi(int32_t score);
std::string GameOverEnglish(int32_t score);

}  // namespace vorpel
