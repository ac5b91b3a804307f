// frmNumPad: the menu of the numeric-keypad course, under every LayoutKind:
// three lessons of up to seven exercises on nine entries, captions in English
// when LayoutKind is 2 and in the display font otherwise. Its Next action
// starts key practice in one of three modes, a keypad text on the typing
// screen or the Invader game.
//
// What the exercise screens use of it: optNumLesn(0..8), whose Value they set
// to preselect the next exercise, and the public set-up procedures Lesson1..3
// (Hindi captions) and LessonEng1..3 (English captions).
#pragma once

#include <cstdint>

#include "lesson_menu.h"

namespace vorpel {

class FrmNumPad : public LessonMenu {
 public:
  FrmNumPad();

  forms::OptionButton& optNumLesn(int index) { return Entry(index); }
  forms::Label lblNumSts{this, "lblNumSts"};
  forms::Label lblNumHlp{this, "lblNumHlp"};
  // The lesson on show, 1 to 3.
  int16_t NumPadLesson = 0;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;
  void cmdLsnNext_Click() override;
  void cmdCancel_Click() override;

  void SetUpLesson(int lesson, bool english);
  void Lesson1() { SetUpLesson(1, false); }
  void Lesson2() { SetUpLesson(2, false); }
  void Lesson3() { SetUpLesson(3, false); }
  void LessonEng1() { SetUpLesson(1, true); }
  void LessonEng2() { SetUpLesson(2, true); }
  void LessonEng3() { SetUpLesson(3, true); }
  void ChooseLessonFromProgress();

 protected:
  void Design() override;
  bool IsPreviousCaption(const std::string& caption) const override;
  bool IsNextCaption(const std::string& caption) const override;
  std::vector<int> NextEntries() const override { return {7, 8}; }
  void BeforeChooser(const std::string& tag) override;
};

FrmNumPad& TheNumPad();

}  // namespace vorpel
