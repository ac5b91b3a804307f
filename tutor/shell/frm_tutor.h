// frmTutor: the main window of the tutor. It starts the program, signs a user
// in on its user panel and then carries the main menu; every other screen is
// shown modally over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hindi_name_box.h"
#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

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

  // Start-up steps 1 to 12; also run again by a confirmed Esc on the main menu.
  void StartUp();
  void Form_Load() override { StartUp(); }
  void Form_Activate() override;
  void Form_Unload() override;
  void Form_KeyDown(int16_t& keyCode, int16_t shift) override;
  void cmdExit_Click();
  void lbrMenu_ItemClick(int group, int item);
  void lbrMenuEng_ItemClick(int group, int item);
  // Keys of the main menu (the menu shown, or the picture box under it).
  void Picture1_KeyDown(int16_t& keyCode, int16_t shift);
  // Gives the menu shown the keys, as hiding the panel's focused control does.
  void FocusPicture();

 protected:
  void Design() override;

 private:
  void PanelKeyDown(int16_t& keyCode, int16_t shift);
  void OpenModal(forms::Form& screen);
  void OpenHelp(const char* document);
  void HindiState();
  void EnglishState();
  void ShowNamesOf(bool hindi, const std::string& limitNote);
  void DeleteUser();
  bool NameBoxHasName() const;
  void SelectWholeName();
  // The user list shows the users' names, not their files' names, in the
  // order of the names.
  void ShowUserNames();
  // The name box's keys with the Hindi option.
  HindiNameBox hindiName_{txtName};
};

FrmTutor& TheTutor();

// AppFolder for the program's file: its folder without a trailing separator
// (a program at the root gives "").
std::string FolderOfProgram(const std::string& programFile);
// The program file the start-up takes its folder from; empty means the
// running executable (tests put their own tutor folder here).
std::string& ProgramFileOverride();

// Every screen of the tutor, for finding one by name.
std::vector<forms::Form*> TutorForms();

// The user's file path for a name (UserFileName in the language's user
// folder), or "" when the name may not name a file: it must be a plain file
// name (none of the characters the panel refuses, no separator, not "." or
// "..").
std::string UserFileFor(const std::string& name, bool hindi);

}  // namespace vorpel
