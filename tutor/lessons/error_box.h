// The plain message box of a failed lesson start: the failure's description,
// an OK button and the program's title.
#pragma once

#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

class FrmErrorBox : public platform::forms::Form {
 public:
  FrmErrorBox();
  platform::forms::Label lblText{this, "lblText"};
  platform::forms::PictureButton cmdOk{this, "cmdOk"};

 protected:
  void Design() override;
};

FrmErrorBox& TheErrorBox();

// Shows the box modally with the description; returns when OK (also Enter or
// Esc) closes it.
void ShowErrorBox(const std::string& description);

}  // namespace vorpel
