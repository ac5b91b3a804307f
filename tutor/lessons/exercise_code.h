// Exercise codes and the run kinds the lesson menus start: one module that the
// menus and every exercise screen use. An ExerciseCode is a short text, "" for
// no exercise, else four digits (lesson and exercise, each with a leading zero)
// with an optional "a" or "b" for the later parts of a key-practice exercise.
// Codes are copied, compared whole and joined into file names; they are never
// taken apart or computed, so "0101" and "0101a" are different exercises.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

struct LeftOutOfText;

// The courses whose exercises have codes and lesson texts.
enum class Course : uint8_t {
  kInscript,
  kTypewriter,
  kEnglish,
  kInscriptSpecial,
  kTypewriterSpecial,
  kEnglishSpecial,
  kNumPad,
};

// What a menu starts for an exercise.
enum class RunKind : uint8_t { kKeyPractice, kText, kHelp, kInvader, kKeyrobics };

// Whether text is a code of that form ("" included: the empty code).
bool IsExerciseCode(const std::string& text);

// The main course of a LayoutKind (0, 1, 2) and its special-character course.
Course MainCourse(int16_t layout);
Course SpecialCourse(int16_t layout);

// The program-state variable that holds a course's exercise code, and the game
// code of a layout (InscriptGameCode, TypewriterGameCode, EnglishGameCode).
std::string& CodeVariable(Course course);
std::string& GameCodeVariable(int16_t layout);

// AppFolder\Txt\<folder>\<prefix><code>.txt, "\Txt\Ta\T0204.txt" for example.
// The keypad's texts start "Num"; its key-practice sequence box reads "num"
// files (KeypadTextFile).
std::string LessonTextFile(Course course, const std::string& code);
std::string KeypadTextFile(const std::string& code);
// The relative part of the same names: "Ta/T0204.txt".
std::string LessonTextName(Course course, const std::string& code);

// Reads a lesson text line by line and inserts each line at the insertion
// point of the box (the typing screen's template), so the lines join without
// separators. The file's errors are run-time errors: 53 when it is missing, 76
// when its folder is; nothing is inserted when the file cannot be opened.
void LoadLessonText(const std::string& path, platform::forms::TextControl& box);
// The same from the open file number n to its end: every screen that shows a
// lesson text joins its lines here. read, when given, gets each line as it is
// inserted, so that a caller that goes on after a failure knows what came.
void InsertLessonLines(int n, platform::forms::TextControl& box, std::string* read = nullptr);

// The notice of a missing lesson text: the English words as each menu writes
// them ("Text folder is not found" on the main lesson menu, "Text Folder is not
// found" on the special-character and keypad menus).
void ShowTextFolderNotice(const std::string& englishText);

// Whether a run-time error number means that a lesson text is not there: the
// file missing (53) or its folder (76). Something there that is no text the
// opener takes (75: a folder or FIFO of its name, a file over the cap, NUL
// bytes) is not a missing folder: its description names the file and the fault.
bool IsMissingText(int errorNumber);

// Tells a text that could not be loaded for an exercise or test: a missing
// text by the folder notice in the menu's words, a text that is there but no
// text by its failure's description (which names the file).
void TellTextFault(int errorNumber, const std::string& description, const std::string& folderNotice);

// Whether a loaded text leaves nothing to type: empty, or blanks, tabs and
// line ends only. Every exercise, test and key practice asks this one rule.
bool NothingToType(const std::string& text);
// How a notice says what such a text holds ("holds no text", "holds only
// blanks"), and the Hindi notice that goes with it.
std::string NothingToTypeWhy(const std::string& text);
const char* NothingToTypeHindi(const std::string& text);
// The notice of such a text, naming its file (under the Hindi text too); the
// exercise or test is then not started (nor graded, nor ticked).
void ShowNothingToType(const std::string& path, const std::string& text);

// What no key of the course types in a loaded exercise or test text (the
// key practice's check, by the guide of guideKind, a GuideKind) is left out
// of the box and told, naming the file, as the key practice tells it. False
// when nothing is left to type: the exercise or test is then not started.
bool LeaveOutUntypeable(const std::string& path, int guideKind, platform::forms::TextControl& box);
// The check by itself: what no key of the course types is left out of text
// and named in out (the signs of the Inscript special-character course, which
// the typing screen types with keys of their own, included). Whether any was.
bool LeaveOutUntypeable(std::string& text, int guideKind, LeftOutOfText& out);

}  // namespace vorpel
