// frmTestOption: the set-up of a timed test: a test text of the current
// layout and a duration of 1 to 30 minutes; Next opens the typing screen as a
// timed test, and the screen is active again after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmTestOption : public forms::Form {
 public:
  FrmTestOption();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::Label lblTitle{this, "lblTitle"};
  forms::ListBox lstTestExercise{this, "lstTestExercise"};
  forms::Label lblTime{this, "lblTime"};
  forms::TextBox txtTimer{this, "txtTimer"};
  forms::VScrollBar scrollTimer{this, "scrollTimer"};
  forms::Label LblMin{this, "LblMin"};
  forms::Label lblTstHlp{this, "lblTstHlp"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::PictureButton cmdTstNext{this, "cmdTstNext"};

  void Form_Load() override;
  void Form_Activate() override;
  void cmdTstNext_Click();
  void cmdCancel_Click();

 protected:
  void Design() override;

 private:
  bool deletingKey_ = false;
};

FrmTestOption& TheTestOption();

// The test texts of a layout: title and file below AppFolder.
struct TestText {
  std::string title, file;
};
const std::vector<TestText>& TestTexts(int16_t layout);

}  // namespace vorpel
