// The screens between the main menu and a game: frmGameOption, where the
// player chooses the Invader or the Keyrobics game, and frmGameLevel, which
// shows the chosen game's picture and starts it. The choice screen stays
// loaded under the start screen and the game, so the choice survives a game.
#pragma once

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmGameOption : public forms::Form {
 public:
  FrmGameOption();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::OptionButton optInvader{this, "optInvader"};
  forms::OptionButton optKeyRobics{this, "optKeyRobics"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::PictureButton cmdNext{this, "cmdNext"};

  void Form_Activate() override;
  void Form_KeyPress(int16_t& keyAscii) override;
  void cmdNext_Click();
  void cmdCancel_Click();

 protected:
  void Design() override;
};

class FrmGameLevel : public forms::Form {
 public:
  FrmGameLevel();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::PictureButton cmdStart{this, "cmdStart"};

  void Form_Load() override;
  void Form_KeyPress(int16_t& keyAscii) override;
  void cmdStart_Click();
  void cmdCancel_Click();

 protected:
  void Design() override;
};

FrmGameOption& TheGameOption();
FrmGameLevel& TheGameLevel();

}  // namespace vorpel
