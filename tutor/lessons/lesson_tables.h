// The lesson tables of the three lesson menus, shared by each menu's set-up
// procedures and its Next action, so that both use one caption for an entry:
// the main courses (titles, entries with their runs, codes and the progress
// flags that tick them), the special-character courses and the keypad course.
// Hindi texts are byte strings in the HINtarv0 display code; each caption is
// marked with its kind, so that the font it is drawn in can be chosen by it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exercise_code.h"

namespace vorpel::lessons {

// How a caption is coded: the HINtarv0 display code or plain English text.
enum class TextCode : uint8_t { kHindi, kEnglish };

// ---- Main courses -------------------------------------------------------------

struct Exercise {
  RunKind run;
  std::string code;         // the ExerciseCode it runs as
  int help = 0;             // help page of a help drill
  bool plus = false;        // a game that selects the option after it first
  std::vector<int> flags;   // progress slots that must all be "1" to tick it; none: never ticked
  std::string name{};       // the caption after its numbering, "Word drill"
  TextCode nameCode = TextCode::kHindi;
  std::string caption{};    // "L.E " and the name
};

struct Lesson {
  std::string title;
  TextCode titleCode = TextCode::kHindi;
  std::vector<Exercise> exercises;  // five, or four in the last lesson
};

struct MainCourseTable {
  int16_t layout = 0;
  int progressLine = 0;        // 4, 6 or 8
  TextCode navigationCode;     // of the previous, next, finish and status texts
  std::string previous, next, finish;
  std::string statusSuffix;    // the status line is the lesson number and this
  std::vector<Lesson> lessons;
  std::vector<int> bounds;     // ChooseLessonFromProgress: upper bound of each lesson's slots
  std::string Status(int lesson) const { return std::to_string(lesson) + statusSuffix; }
  int LastLesson() const { return static_cast<int>(lessons.size()); }
};

// Layout 0, 1 or 2; any other value gives the Inscript course.
const MainCourseTable& MainTable(int16_t layout);

// The option that shows exercise e (1 to 5) of lesson l.
inline int ExerciseOption(int lesson, int exercise) { return lesson == 1 ? exercise - 1 : exercise; }

// A candidate of the Next action: an option index, its caption and its action.
struct Candidate {
  enum Action : uint8_t { kExercise, kFinish, kNextFromFirst, kNext, kPrevious };
  Action action;
  int option;
  std::string caption;
  int lesson = 0;                       // of an exercise
  const Exercise* exercise = nullptr;
};
// In the order the Next action walks them: lesson by lesson, each lesson's
// exercises in order, then finish, next lesson from lesson 1, next lesson,
// previous lesson.
const std::vector<Candidate>& Candidates(int16_t layout);

// Whether the course ticks an entry of these flags on this progress line: a
// flag beyond the end of the line counts as not done.
bool Ticked(const std::vector<int>& flags, const std::string& progressLine);

// ---- Special-character courses -------------------------------------------------

enum Entry : uint8_t {
  kNewKeys, kWordDrill, kSentenceDrill, kParagraphDrill, kInvaderGame, kKeyrobicsGame,  // exercises
  kNext, kPrevious, kFinish, kHidden,                                                     // the others
};

struct SpecialEntry {
  Entry entry;
  std::string keys{};  // of a new-keys exercise
  int exercise = 0;    // 1 to 5
  int flag = 0;        // progress slot; 0 none
  std::string caption{};
  bool IsExercise() const { return entry <= kKeyrobicsGame; }
};

struct SpecialLesson {
  std::string titleKeys;
  std::vector<SpecialEntry> options;  // seven
  std::string title{}, status{};
};

struct SpecialGame {
  int lesson, option, select;  // the option selected before the game starts
  std::string code;
  RunKind run;
};

struct SpecialCourseTable {
  int16_t layout = 0;
  int progressLine = 0;          // 5, 7 or 9
  TextCode code;                 // of every Hindi caption of the course
  std::vector<SpecialLesson> lessons;
  std::vector<int> bounds;       // reached slot below bounds[n-1] opens lesson n
  std::vector<SpecialGame> games;
  std::string previous, next, finish;
};

const SpecialCourseTable& SpecialTable(int16_t layout);

// ---- Keypad course -------------------------------------------------------------

enum class PadRun : uint8_t { kNone, kKeyPanel, kKeypadSequence, kSequence, kGame, kText, kNext, kPrevious, kFinish };

struct PadEntry {
  PadRun run = PadRun::kNone;   // kNone: a hidden option
  std::string code;             // NumPadCode, or the game's lesson digit
  int flag = 0;                 // progress slot of line 10; 0 none
  std::string hindi, english;   // captions
};

struct PadLesson {
  std::vector<PadEntry> options;  // nine
  std::string hindiStatus, englishStatus;
};

const std::vector<PadLesson>& PadTable();
// ReachedSlot10 below bounds[n-1] opens lesson n.
extern const int kPadBounds[3];

// ---- Texts every menu shows -----------------------------------------------------

extern const char kHelpTextHindi[];       // the load-time help of the lesson and keypad menus
extern const char kHelpTextEnglish[];
extern const char kChangeLayoutHindi[];
extern const char kChangeLessonHindi[];
// The Hindi previous and next-lesson captions (the typewriter course's too),
// which the highlighting of the main menu and the keypad menu recognise.
extern const char kPreviousLessonHindi[];
extern const char kNextLessonHindi[];
extern const char kFinishHindi[];

// The font a caption of that code is drawn in (the shell's choice of display
// font by the kind of Hindi text).
const char* FontOf(TextCode code);

// ---- Texts written for this program (generated with the lesson texts) -----------

// Titles and exercise names of the lessons whose Hindi the course leaves to
// us, in the display code; the names follow "L.E ". Empty where the course
// gives its own.
struct WrittenLesson {
  const char* title;
  const char* names[5];
};
extern const WrittenLesson kInscriptWritten[14];
extern const WrittenLesson kTypewriterWritten[12];

}  // namespace vorpel::lessons
