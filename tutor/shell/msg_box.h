// The tutor's only message box: FrmMsgBox and ShowMessage.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmMsgBox : public forms::Form {
 public:
  FrmMsgBox();

  forms::Label LblMsg{this, "LblMsg"};
  forms::Image ImgIcon{this, "ImgIcon"};
  forms::Label LblBorder{this, "LblBorder"};
  // A line in a Latin font under a Hindi message, for what the Hindi font
  // cannot draw (a file's name, codes); hidden when there is none.
  forms::Label LblLatin{this, "LblLatin"};
  forms::ControlArray<forms::PictureButton> CmdRespond{this, "CmdRespond", 1};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  // The hidden icon pictures of the codes 16, 32, 48 and 64.
  forms::ControlArray<forms::Image> IconRep{this, "IconRep", 1};

  void Message(const std::string& text);
  void IconType(int16_t code);
  void BtnOption(int16_t code);
  // Sizes the message label to its text and places the buttons under it.
  void FitMessage();
  int16_t PressedBtn() const { return pressed_; }

  void CmdRespond_Click(int index);
  void cmdCancel_Click();
  void Form_Load() override;
  void Form_KeyDown(int16_t& keyCode, int16_t shift) override;

 protected:
  void Design() override;

 private:
  int16_t pressed_ = 7;
};

FrmMsgBox& TheMsgBox();

// Makes a word-wrapped label as tall as its text needs in its width (its
// lines wrapped, a long file name broken where the line fills), never less
// than least (twips); answers the label's new bottom.
int FitLabelToText(forms::Label& label, int least);

// Shows the Hindi or the English text by LayoutKind and MenuType and returns
// the button pressed: 6 OK, 7 Cancel or the second of three, 2 the third. A box
// closed without a button answers 7.
// latinLine: shown under the Hindi text in a Latin font (the English text
// says it already).
int16_t ShowMessage(const std::string& hindiText, const std::string& englishText, int16_t iconType,
                    int16_t buttons, const std::string& latinLine = "");

}  // namespace vorpel
