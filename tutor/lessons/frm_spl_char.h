// frmSplChar: the menu of the special-character course of LayoutKind, four
// lessons of up to five exercises. Its Next action starts the selected
// exercise: key practice, a text drill on the typing screen or a game.
//
// What the exercise screens use of it: optLesson(0..6), whose Value they set
// to preselect the next exercise, and the public set-up procedures
// TamSplLesson1..4, TypSplLesson1..4 and EngSplLesson1..4.
#pragma once

#include <cstdint>

#include "lesson_menu.h"

namespace vorpel {

class FrmSplChar : public LessonMenu {
 public:
  FrmSplChar();

  forms::OptionButton& optLesson(int index) { return Entry(index); }
  forms::Label lblLesson{this, "lblLesson"};
  forms::Label lblLsnHlp{this, "lblLsnHlp"};
  forms::Label lblLsnSts{this, "lblLsnSts"};

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;
  void cmdLsnNext_Click() override;
  void cmdCancel_Click() override;

  void SetUpLesson(int16_t layout, int lesson);
  void TamSplLesson1() { SetUpLesson(0, 1); }
  void TamSplLesson2() { SetUpLesson(0, 2); }
  void TamSplLesson3() { SetUpLesson(0, 3); }
  void TamSplLesson4() { SetUpLesson(0, 4); }
  void TypSplLesson1() { SetUpLesson(1, 1); }
  void TypSplLesson2() { SetUpLesson(1, 2); }
  void TypSplLesson3() { SetUpLesson(1, 3); }
  void TypSplLesson4() { SetUpLesson(1, 4); }
  void EngSplLesson1() { SetUpLesson(2, 1); }
  void EngSplLesson2() { SetUpLesson(2, 2); }
  void EngSplLesson3() { SetUpLesson(2, 3); }
  void EngSplLesson4() { SetUpLesson(2, 4); }
  void ChooseLessonFromProgress();

 protected:
  void Design() override;
  bool IsPreviousCaption(const std::string& caption) const override;
  bool IsNextCaption(const std::string& caption) const override;
  std::vector<int> NextEntries() const override { return {5, 6}; }
  void BeforeChooser(const std::string& tag) override;
};

FrmSplChar& TheSplChar();

}  // namespace vorpel
