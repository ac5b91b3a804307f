// The rows that end an exercise of the typing screen: the completion table
// (progress line and slot to mark, and the option of the course's menu that
// comes next) and the Next table (the option only), by course and code.
#pragma once

#include <string>

#include "exercise_code.h"

namespace vorpel {

struct CompletionRow {
  Course course;
  const char* code;
  int slot;    // on the course's progress line
  int option;  // of the course's menu
};

struct NextRow {
  Course course;
  const char* code;
  int option;
};

// The row of a course's code, or null.
const CompletionRow* FindCompletionRow(Course course, const std::string& code);
const NextRow* FindNextRow(Course course, const std::string& code);

// The progress line of a course: 4 Inscript, 5 its special characters, 6
// Typewriter, 7, 8 English, 9, 10 the keypad.
int ProgressLineOf(Course course);

// Sets Value True on option n of the course's menu (optLesson of frmLesson or
// frmSplChar, optNumLesn of frmNumPad), which loads the menu hidden when it is
// not loaded.
void SelectMenuOption(Course course, int option);

extern const CompletionRow kCompletionRows[];
extern const int kCompletionRowCount;
extern const NextRow kNextRows[];
extern const int kNextRowCount;

}  // namespace vorpel
