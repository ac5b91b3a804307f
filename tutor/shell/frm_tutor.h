// frmTutor: the main window of the tutor. Its user panel signs a user in by
// name; the rest of the window (menus, start-up) builds on it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

// The welcome and information page; it records how it was opened.
class FrmInfo : public forms::Form {
 public:
  FrmInfo() : Form("frmInfo") {}
  int shown = 0;
  std::string openedWith;  // the Tag it was shown with
  void Form_Activate() override;
};

class FrmTutor : public forms::Form {
 public:
  FrmTutor();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::Panel3D pnlOpen{this, "pnlOpen"};
  forms::OptionButton OptTamil{this, "OptTamil"};
  forms::OptionButton OptEnglish{this, "OptEnglish"};
  forms::Label Label1{this, "Label1"};
  forms::TextBox txtName{this, "txtName"};
  forms::FileListBox File1{this, "File1"};
  forms::CheckBox ChkSound{this, "ChkSound"};
  forms::PictureButton cmdOpenNxt{this, "cmdOpenNxt"};
  forms::PictureButton cmdExit{this, "cmdExit"};
  forms::ListBar lbrMenu{this, "lbrMenu"};
  forms::ListBar lbrMenuEng{this, "lbrMenuEng"};

  void OptTamil_Click();
  void OptEnglish_Click();
  void txtName_KeyPress(int16_t& keyAscii);
  void File1_Click();
  void File1_DblClick();
  void File1_KeyPress(int16_t& keyAscii);
  void File1_KeyDown(int16_t& keyCode, int16_t shift);
  void Picture1_KeyPress(int16_t& keyAscii);
  void cmdOpenNxt_Click();

 protected:
  void Design() override;

 private:
  void HindiState();
  void EnglishState();
  void DeleteUser();
  bool NameBoxHasName() const;
};

FrmTutor& TheTutor();
FrmInfo& TheInfo();

// The user's file path for a name, or "" when the name may not name a file:
// it must be a plain file name (none of the characters the panel refuses, no
// separator, not "." or "..").
std::string UserFileFor(const std::string& name, bool hindi);

}  // namespace vorpel
