// The static page screens: frmInfo (the welcome page and the course
// introductions) and frmHelp (the help pages before a help drill).
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmInfo : public forms::Form {
 public:
  FrmInfo();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureButton cmdNext{this, "cmdNext"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::Label LblHead{this, "LblHead"};
  forms::Label LblHelpInfo{this, "LblHelpInfo"};
  forms::Image ImgKeyBoard{this, "ImgKeyBoard"};
  forms::Label LblWish{this, "LblWish"};
  forms::ControlArray<forms::Label> lblInfo{this, "lblInfo", 2};

  void Form_Activate() override;
  void Form_KeyDown(int16_t& keyCode, int16_t shift) override;
  void cmdNext_Click();
  void cmdCancel_Click();

 protected:
  void Design() override;
};

class FrmHelp : public forms::Form {
 public:
  FrmHelp();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureButton cmdNext{this, "cmdNext"};
  forms::Label LblHead{this, "LblHead"};
  forms::Label LblTamCap{this, "LblTamCap"};

  void Form_Activate() override;

 protected:
  void Design() override;
};

FrmInfo& TheInfo();
FrmHelp& TheHelp();

// Centres a screen's picture box against the size of the main window.
void CentreOnTutor(forms::PictureBox& box);

// The English course introduction.
extern const char kTouchTypingText[];

}  // namespace vorpel
