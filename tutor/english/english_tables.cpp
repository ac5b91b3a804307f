/*
 * Finds rows of the shared key table by caption, character or key cell, and derives from a row the
 * finger text and Shift side that the hints show. The lookups return pointers into the table
 * itself, and Partner relies on that because it tells rows apart by address. The two course
 * functions bundle a list of drills with callbacks for script, current code and lesson form, which
 * guide::RunDrill receives.
 */
#include "english_tables.h"

#include "frm_lesson.h"
#include "frm_spl_char.h"
#include "program_state.h"

namespace vorpel::english {

const EnglishKey* KeyOfCaption(const std::string& caption) {
  // Backspace and Enter have an empty caption in the table, so without this test an empty caption
  // would match one of them.
  if (caption.empty()) return nullptr;
  for (const EnglishKey& k : KeyTable())
    if (caption == k.caption) return &k;
  return nullptr;
}

const EnglishKey* KeyOfCharacter(int16_t character) {
  for (const EnglishKey& k : KeyTable())
    if (k.character == character) return &k;
  return nullptr;
}

const EnglishKey* Partner(const EnglishKey& key) {
  // The address test skips the row passed in, so key must be a row of KeyTable() itself; with a
  // copy, the scan could return the key's own row.
  for (const EnglishKey& k : KeyTable())
    if (&k != &key && std::string(k.cell) == key.cell) return &k;
  return nullptr;
}

std::string Label(const EnglishKey& key) {
  const guide::Finger* finger = guide::FingerOf(key.finger);
  if (!finger) return "";
  return std::string(key.shifted ? "Shift + " : "") + finger->english;
}

char ShiftSide(const EnglishKey& key) {
  if (!key.shifted) return 0;
  // An empty finger name starts with its terminating zero, so the tilde falls to 'R' without a
  // test of its own.
  return key.finger[0] == 'r' ? 'L' : 'R';
}

bool IsCharacterCell(const std::string& cell) {
  if (cell.size() != 4) return false;
  // Both halves must be digits, as std::stoi throws on other text. "0214" gives row 2, column 14
  // and passes; "0401" fails because row 4 starts at column 2.
  const int row = std::stoi(cell.substr(0, 2)), col = std::stoi(cell.substr(2));
  switch (row) {
    case 1: return col >= 1 && col <= 13;
    case 2: return col >= 2 && col <= 14;
    case 3: return col >= 2 && col <= 12;
    case 4: return col >= 2 && col <= 11;
    default: return false;
  }
}

namespace {

const guide::DrillSteps* Find(const std::vector<Script>& scripts, const std::string& code) {
  for (const Script& s : scripts)
    if (code == s.code) return &s.steps;
  return nullptr;
}

using guide::Handover;

}  // namespace

// Built once, on the first call. 0101 and 1101 hand over to a second drill, so their next codes,
// 0101a and 1101a, need rows of their own here; the other rows go on to a sequence.
const guide::DrillCourse& LessonDrills() {
  // Code, caps and finger name shown after each step, slot of line 8, next
  // code, option, lesson, caps at the notice, how the course goes on.
  static const guide::DrillCourse course{
      {
          {"0101", true, 1, "0101a", 1, 1, false, Handover::kDrill},
          {"0101a", true, 2, "0101b", 1, 1, false, Handover::kSequence},
          {"0103", true, 5, "0103a", 4, 1, false, Handover::kSequence},
          {"0201", true, 8, "0201a", 2, 2, false, Handover::kSequence},
          {"0301", true, 13, "0301a", 2, 3, false, Handover::kSequence},
          {"0401", true, 18, "0401a", 2, 4, false, Handover::kSequence},
          {"0403", true, 21, "0403a", 4, 4, false, Handover::kSequence},
          {"0501", true, 25, "0501a", 2, 5, false, Handover::kSequence},
          {"0601", true, 30, "0601a", 2, 6, false, Handover::kSequence},
          {"0701", true, 35, "0701a", 2, 7, false, Handover::kSequence},
          {"0801", true, 40, "0801a", 2, 8, false, Handover::kSequence},
          {"0901", true, 45, "0901a", 2, 9, false, Handover::kSequence},
          {"1001", true, 50, "1001a", 2, 10, false, Handover::kSequence},
          {"1101", true, 55, "1101a", 2, 11, false, Handover::kDrill},
          {"1101a", true, 56, "1101b", 2, 11, false, Handover::kSequence},
      },
      [](const std::string& code) { return Find(LessonScripts(), code); },
      []() -> std::string& { return App().EnglishCode; },
      8,
      [] { return std::string("Space"); },
      [](int option) { TheLesson().optLesson(option).Value(true); },
      [](int lesson) { TheLesson().SetUpLesson(kLayoutEnglish, lesson); },
  };
  return course;
}

// Codes such as 0101 also occur in the main course, so this one searches its own scripts and uses
// its own current code, EnglishSplCode.
const guide::DrillCourse& SpecialDrills() {
  // As above, on line 9; the first lesson's two drills leave the bar as the
  // drill left it.
  static const guide::DrillCourse course{
      {
          {"0101", false, 1, "", 1, 1, false, Handover::kClose, false, false},
          {"0103", false, 3, "", 3, 1, false, Handover::kClose, false, false},
          {"0201", false, 6, "", 2, 2, false, Handover::kClose},
          {"0203", false, 8, "", 4, 2, false, Handover::kClose},
          {"0301", false, 11, "", 2, 3, false, Handover::kClose},
          {"0303", false, 13, "", 4, 3, false, Handover::kClose},
          {"0401", false, 15, "", 2, 4, false, Handover::kClose},
          {"0403", false, 17, "", 4, 4, false, Handover::kClose},
      },
      [](const std::string& code) { return Find(SpecialScripts(), code); },
      []() -> std::string& { return App().EnglishSplCode; },
      9,
      [] { return std::string("Space"); },
      [](int option) { TheSplChar().optLesson(option).Value(true); },
      [](int lesson) { TheSplChar().SetUpLesson(kLayoutEnglish, lesson); },
  };
  return course;
}

}  // namespace vorpel::english
