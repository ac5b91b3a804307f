// frmKeyrobics: the Keyrobics game. One key at a time shows in red in a
// random free cell of a grid of 12 rows and 14 columns, and the player types
// it. A right key scores a point; a wrong key, or a key left untyped until
// KeyTimer fires, counts a miss. The clock starts with the first key; it
// runs faster as the score grows. At 25 misses the next tick ends the game
// and the score goes into the Keyrobics top-ten table.
//
// Each typed key is judged once, against the key on show when it was typed,
// and exactly one new key follows it with the timer's interval started
// again. The box is emptied by the screen itself without that counting as
// typing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmKeyrobics : public forms::Form {
 public:
  FrmKeyrobics();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::Grid fbkey{this, "fbkey"};
  forms::TextBox txtKey{this, "txtKey"};
  forms::PictureBox Picture2{this, "Picture2"};
  forms::Label lblScore{this, "lblScore"};
  forms::TextBox txtScore{this, "txtScore"};
  forms::Label lblMiss{this, "lblMiss"};
  forms::TextBox txtMiss{this, "txtMiss"};
  forms::Timer KeyTimer{this, "KeyTimer"};
  forms::PictureButton ExitButton{this, "ExitButton"};

  int32_t GameScore = 0;
  int32_t MissCount = 0;
  std::string TargetKey;
  int TargetRow = 0, TargetColumn = 0;
  std::string TypedText;
  std::vector<std::string> KeyrobicsPool;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;
  void KeyTimer_Timer();
  void txtKey_KeyDown(int16_t& keyCode, int16_t shift);
  void txtKey_KeyPress(int16_t& keyAscii);
  void txtKey_Change();
  void ExitButton_Click();
  // Paints the blocked cells.
  void BuildKeyGrid();
  // Clears the key on show and shows a new key in a free cell.
  void NextKeyrobicsKey();
  // Stops the clock, closes the screen, enters GameScore into the Keyrobics
  // top-ten table and shows it.
  void SaveKeyrobicsScore();

  static constexpr int kMaxMisses = 25;

 protected:
  void Design() override;

 private:
  void Judge();
  void LeaveGame();
  void GameOver();
  // Empties txtKey without judging the change.
  void ClearBox();
  void FocusBox();
  void ShowMisses();
  bool judging_ = false;
};

FrmKeyrobics& TheKeyrobics();

}  // namespace vorpel
