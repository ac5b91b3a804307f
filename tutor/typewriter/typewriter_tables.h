// The typewriter key guide's tables: the characters of the course with their
// keys, Shift keys and fingers; the keys of the keyboard with the codes they
// type; the keyboard of each exercise; the captions the key-panel mode takes
// with each key; the hints and the right keys of the sequence mode; the drill
// scripts and the drills' completions of the main and special-character
// courses.
//
// Captions, finger labels and practice-text units are byte strings in the
// course's own display code (the typewriter code, drawn by the font
// HINtarvTy: each code as what its key types on the engine's typewriter
// keyboard), compared byte for byte. The space cap's caption is HINtarv0
// code, as on the other Hindi courses. A key is named by its cell, rrcc:
// keyboard row 01 (numbers) to 05 (space) and column from 01 at the left;
// both Shift images show 0401.
//
// Decisions kept in the tables:
// - The backslash key (0214) types code D4 unshifted and D5 with Shift in
//   every table: the codes of the character table and of the course's texts.
// - The shifted character of key 0107 goes with the right Shift key, the
//   other hand's, in every mode, as for every other left-hand key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guide_core.h"

namespace vorpel::typewriter {

// A character of the course: its caption (empty for the six shifted
// characters that have no code of their own), the KeyAscii that types it, its
// key, the Shift key shown with it ('L' imgLShift, 'R' imgRShift, 0 none) and
// its finger (l01 left little .. l04 left index, r01 right little .. r04 right
// index, r05 right thumb).
struct Character {
  const char* caption;
  int16_t keyAscii;
  const char* cell;
  char shift;
  const char* finger;
};
// 93 characters and the space cap, in the order the panel hint compares them.
const std::vector<Character>& CharacterTable();

// A key whose characters the learner types, with the KeyAscii it types
// without and with Shift (0: none) and the Shift key lit with its shifted
// character.
struct Key {
  const char* cell;
  int16_t unshifted;
  int16_t shifted;
  char shift;
};
// 50 keys: the four image arrays, Backspace, Enter and the space bar.
const std::vector<Key>& KeyTable();

// The keyboard of the main course: the codes of a row and the keys that turn
// normal there (the rows are cumulative); one code of a row may add a key
// for itself alone.
struct KeyboardRow {
  std::vector<const char*> codes;
  std::vector<const char*> cells;
  const char* onlyCode;  // null for none
  const char* onlyCell;
};
const std::vector<KeyboardRow>& LessonKeyboardTable();
// The keys normal on every keyboard: the home row's eight, Enter, Shift and
// the space bar.
const std::vector<const char*>& BaseNormalCells();
// The 39 keys the special-character course adds to them.
const std::vector<const char*>& SpecialKeyboardCells();

// A right key of the key-panel mode: the key and the caption it is right on,
// compared whole or without the blanks at both ends.
struct PanelKey {
  int16_t keyAscii;
  const char* caption;
  bool trimmed;
  const char* cell;
};
// 90 keys and the space row.
const std::vector<PanelKey>& PanelKeyTable();

// The hint of a unit of the sequence mode: a character typed without Shift
// (key1: the code its key types with Shift), the space, a shifted letter
// (key1, key2: the key's two codes) or a shifted sign (key1: its code).
enum class HintKind : uint8_t { kPlain, kSpace, kShiftLetter, kShiftSymbol };
struct SequenceHint {
  const char* unit;
  const char* cell;
  char shift;
  const char* finger;
  HintKind kind;
  int16_t key1, key2;  // 0: none
};
// 88 units.
const std::vector<SequenceHint>& SequenceHintTable();

// A right key of the sequence mode: the key, the unit it is right on, and the
// key cell that flashes.
struct SequenceKey {
  int16_t keyAscii;
  const char* unit;
  const char* cell;
};
// 91 keys on 47 key cells.
const std::vector<SequenceKey>& SequenceKeyTable();

// The drills of the main course (by TypewriterCode, 20 scripts) and of the
// special-character course (by TypewriterSplCode, 5 scripts; a script of 16
// steps sets no captions at steps 16 to 20).
const guide::DrillCourse& LessonDrills();
const guide::DrillCourse& SpecialDrills();

}  // namespace vorpel::typewriter
