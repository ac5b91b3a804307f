// frmLesson: the lesson menu of the Inscript, Typewriter and English courses.
// It shows one lesson of the course of LayoutKind at a time, opens the lesson
// in which the user stands, ticks the exercises done, and its Next action
// starts the selected exercise on the screen of its run kind.
//
// What the exercise screens use of it: the entries optLesson(0..6), whose
// Value they set to preselect the next exercise, and the public set-up
// procedures TamLesson1..TamLesson14, TypLesson1..TypLesson12 and
// EngLesson1..EngLesson12, which rebuild the menu for a lesson from the
// progress lines in the program state (call ReadProgressLines first).
#pragma once

#include <cstdint>

#include "exercise_code.h"
#include "lesson_menu.h"

namespace vorpel {

class FrmLesson : public LessonMenu {
 public:
  FrmLesson();

  forms::OptionButton& optLesson(int index) { return Entry(index); }
  forms::Label lblLesson{this, "lblLesson"};
  forms::Label lblLsnSts{this, "lblLsnSts"};
  forms::Label lblLsnHlp{this, "lblLsnHlp"};

  void Form_Load() override;
  void Form_Activate() override;
  void cmdLsnNext_Click() override;
  void cmdCancel_Click() override;

  // The set-up of lesson n (1 to the course's last) of a course.
  void SetUpLesson(int16_t layout, int lesson);
  void TamLesson(int n) { SetUpLesson(0, n); }
  void FitTitle(float size);
  void TypLesson(int n) { SetUpLesson(1, n); }
  void EngLesson(int n) { SetUpLesson(2, n); }
#define VORPEL_LESSON_PROCEDURES(Prefix)                                                                  \
  void Prefix##Lesson1() { Prefix##Lesson(1); }                                                           \
  void Prefix##Lesson2() { Prefix##Lesson(2); }                                                           \
  void Prefix##Lesson3() { Prefix##Lesson(3); }                                                           \
  void Prefix##Lesson4() { Prefix##Lesson(4); }                                                           \
  void Prefix##Lesson5() { Prefix##Lesson(5); }                                                           \
  void Prefix##Lesson6() { Prefix##Lesson(6); }                                                           \
  void Prefix##Lesson7() { Prefix##Lesson(7); }                                                           \
  void Prefix##Lesson8() { Prefix##Lesson(8); }                                                           \
  void Prefix##Lesson9() { Prefix##Lesson(9); }                                                           \
  void Prefix##Lesson10() { Prefix##Lesson(10); }                                                         \
  void Prefix##Lesson11() { Prefix##Lesson(11); }                                                         \
  void Prefix##Lesson12() { Prefix##Lesson(12); }
  VORPEL_LESSON_PROCEDURES(Tam)
  VORPEL_LESSON_PROCEDURES(Typ)
  VORPEL_LESSON_PROCEDURES(Eng)
#undef VORPEL_LESSON_PROCEDURES
  void TamLesson13() { TamLesson(13); }
  void TamLesson14() { TamLesson(14); }

  // The lesson of the course's reached slot (nothing when it lies at or
  // beyond the last bound).
  void ChooseLessonFromProgress();

 protected:
  void Design() override;
  bool IsPreviousCaption(const std::string& caption) const override;
  bool IsNextCaption(const std::string& caption) const override;
  std::vector<int> NextEntries() const override { return {5, 6}; }

 private:
  void ReadProgress();
  void CourseDisplay(bool fromLoad);
  void ButtonTexts();
  void BeforeChooser(const std::string& tag) override;
  // Opens the lesson text of the code, fills the typing screen's template and
  // shows it; a text that cannot be opened is reported and nothing is shown.
  void StartTextDrill(Course course, const std::string& code);
};

FrmLesson& TheLesson();

// The number at the start of a reached-slot text: 0 when it does not begin
// with a digit; the digits before any other character otherwise.
int ReachedNumber(const std::string& reached);

}  // namespace vorpel
