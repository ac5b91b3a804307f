// The key practice screen's tables: the opening captions of the key caps, the
// steps of the Next button, the completions of the sequence exercises, and
// the two tables that turn a Hindi caption into the key it stands for. Texts
// are byte strings; Hindi captions are in the display font's code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exercise_code.h"

namespace vorpel::keyprac {

// The captions caps 0 to 3 show when a key-panel exercise opens.
struct OpeningCaptions {
  const char* code;
  const char* caps[4];
};
// The row of a course's code; null when the course has none for it.
const OpeningCaptions* FindOpening(Course course, const std::string& code);

// What Next does on a step of a main-course exercise.
enum class NextAction : uint8_t {
  kKeyPanels,          // on to the next code in key-panel mode
  kSequence,           // on to the next code in sequence mode
  kOption,             // select the menu's option and close the screen
  kOptionThenSequence  // select the option, then on to the next code in sequence mode
};
struct NextStep {
  const char* code;
  NextAction action;
  const char* next;  // the new code, "" for kOption
  int option;        // of frmLesson's optLesson, 0 when none is selected
};
const NextStep* FindNextStep(int16_t layout, const std::string& code);
// The keypad menu's option Next selects for a keypad code, and the special
// menu's for a special-character code of the layout; -1 for none.
int KeypadNextOption(const std::string& code);
int SpecialNextOption(int16_t layout, const std::string& code);

// The end of an exercise on the screen: the slot its progress line marks (0:
// none), the option selected on its menu and the lesson the menu shows again
// (0: none).
struct Completion {
  const char* code;
  int slot;
  int option;
  int lesson;
  int earlierSlot = 0;  // a slot marked before slot, 0 for none
};
const Completion* FindMainCompletion(int16_t layout, const std::string& code);
const Completion* FindKeypadCompletion(const std::string& code);          // sequence mode, 0105 and 0205
const Completion* FindKeypadSequenceCompletion(const std::string& code);  // the keypad box
const Completion* FindSpecialCompletion(int16_t layout, const std::string& code);
// Every main-course row of a layout, for tests.
const std::vector<Completion>& MainCompletions(int16_t layout);

// Caption to key (each a one-character text, or "" for the empty key of the
// typewriter's capital A row); a caption in no pair stands for itself.
struct CaptionKey {
  const char* caption;
  const char* key;
};
const std::vector<CaptionKey>& InscriptKeyTable();
const std::vector<CaptionKey>& TypewriterKeyTable();
// The key a caption stands for through a table.
std::string KeyOfCaption(const std::vector<CaptionKey>& table, const std::string& caption);

}  // namespace vorpel::keyprac
