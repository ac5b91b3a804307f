// The English key guide's tables: every character of the QWERTY keyboard with
// its key, its key-panel caption, its finger and whether it is typed with
// Shift; the keys each exercise of the main course has introduced; and the
// drill scripts of the main and special-character courses.
//
// The tables are written out in english_data.cpp from the course's tables
// (a script read them and checked their counts: 97 characters, 50 of them
// unshifted and 47 shifted; 55 key cells; 13 rows of exercise codes; 15 main
// and 8 special drills of 21 steps of four captions each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guide_core.h"

namespace vorpel::english {

// One character: the key cell it is typed on (row and column, as the
// pictures "e<cell><state>.gif" are named), its code, the caption a key
// panel carries for it ("&&" for the ampersand, "Space" for the space bar,
// "" for Backspace and Enter, which no panel carries), whether it is the
// Shift position of its key, and its finger ("" for none: Backspace, Enter
// and the tilde).
struct EnglishKey {
  const char* cell;
  int16_t character;
  const char* caption;
  bool shifted;
  const char* finger;
};
// The 97 characters.
const std::vector<EnglishKey>& KeyTable();
// By the whole caption, exactly; null for no row (Backspace and Enter are
// never found by caption).
const EnglishKey* KeyOfCaption(const std::string& caption);
// By character code; null for no row.
const EnglishKey* KeyOfCharacter(int16_t character);
// The other character of the same key (a for A, ! for 1); null for keys
// that carry one character.
const EnglishKey* Partner(const EnglishKey& key);
// The finger's name, with "Shift + " before it for a shifted character; ""
// for a character without a finger.
std::string Label(const EnglishKey& key);
// The Shift key a shifted character is typed with: the other hand's, 'R'
// (imgRShift) for the left hand's keys, the tilde included, and 'L'
// (imgLShift) for the right hand's; 0 for an unshifted character.
char ShiftSide(const EnglishKey& key);
// Whether a cell is one of the 47 character keys (the four image rows).
bool IsCharacterCell(const std::string& cell);

// The main course's keyboards: the first row holds the keys shown normal in
// every exercise (the home row, Enter, both Shift keys and the space bar);
// each further row lists the exercise codes whose keyboard it completes and
// the key cells it adds, in the order of their introduction.
struct IntroductionRow {
  std::vector<const char*> codes;
  std::vector<const char*> cells;
};
const std::vector<IntroductionRow>& IntroductionTable();

// A drill script by its exercise code: 21 steps of the captions of panels 0
// to 3 (panel 4 is "Space" throughout).
struct Script {
  const char* code;
  guide::DrillSteps steps;
};
const std::vector<Script>& LessonScripts();
const std::vector<Script>& SpecialScripts();

// The drills of the main course (by EnglishCode, progress line 8) and of
// the special-character course (by EnglishSplCode, progress line 9).
const guide::DrillCourse& LessonDrills();
const guide::DrillCourse& SpecialDrills();

}  // namespace vorpel::english
