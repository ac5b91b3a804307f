// frmLayout: the chooser of the course's keyboard layout (Tag "LYT") or of the
// lesson scheme (Tag "LSN"); it opens the chosen lesson menu itself.
#pragma once

#include <cstdint>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmLayout : public forms::Form {
 public:
  FrmLayout();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::ControlArray<forms::OptionButton> OptLayout{this, "OptLayout", 3};
  forms::PictureButton CmdOk{this, "CmdOk"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::Label LblTamCap{this, "LblTamCap"};

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int16_t& keyCode, int16_t shift) override;
  void OptLayout_Click(int index);
  void CmdOk_Click();
  void cmdCancel_Click();

 protected:
  void Design() override;

 private:
  void KeyDown(int16_t& keyCode);
  int Selected();
};

FrmLayout& TheLayout();

}  // namespace vorpel
