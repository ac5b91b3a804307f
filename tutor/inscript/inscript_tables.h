// The Inscript key guide's tables: the on-screen keyboard's keys with the
// characters and key-panel captions that select them, their fingers and Shift
// keys; the keyboard of each exercise; the units of the sequence mode and
// their hints; the drill scripts of the main and special-character courses.
// Captions and units are byte strings in the HINtarv0 display code, compared
// byte for byte, trailing blanks included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guide_core.h"

namespace vorpel::inscript {

// A key-panel caption of a key. hint: the panel hint knows it; panel: the
// key-panel mode takes the key's character on it.
struct Caption {
  const char* text;
  bool hint;
  bool panel;
};

// A key of the keyboard by its cell (row and position, as its pictures are
// named), with the character codes and captions of its two planes, the finger
// of its unshifted caption, the Shift key of its shifted character ('L'
// imgLShift, 'R' imgRShift, 0 none) and the first main-course exercise that
// shows it normal ("" for none).
struct LayoutKey {
  const char* cell;
  int16_t unshifted;
  std::vector<Caption> unshiftedCaptions;
  int16_t shifted;  // 0 for none
  std::vector<Caption> shiftedCaptions;
  const char* finger;
  char shift;
  const char* first;
};
// The 47 keys of the four image arrays and the space bar.
const std::vector<LayoutKey>& KeyTable();
// The row of a character code (either plane); null for others (Backspace and
// Enter have no row: they are named keys).
const LayoutKey* KeyOfCharacter(int16_t keyAscii);

// The keyboard of the main course: the codes that share a keyboard and the
// cells that become normal there.
struct KeyboardRow {
  std::vector<const char*> codes;
  std::vector<const char*> cells;
};
const std::vector<KeyboardRow>& LessonKeyboardTable();

// The sequence mode's right keys: a character code, the cell that flashes and
// the units on which the code is right.
struct SequenceKey {
  int16_t keyAscii;
  const char* cell;
  std::vector<const char*> units;
};
const std::vector<SequenceKey>& SequenceKeyTable();

// The sequence hint of a unit: the codes that count as the hinted key, the
// cell lit in state e (or a picture of its own), the Shift key lit ('L', 'R',
// 0) and whether the other Shift key is put back to normal first (star), and
// the finger.
struct SequenceHint {
  const char* unit;
  std::vector<int16_t> listed;
  const char* cell;
  const char* picture;  // "" for the cell's picture in state e
  char shift;
  bool star;
  const char* finger;
};
const std::vector<SequenceHint>& SequenceHintTable();

// The drills of the main course (by InscriptCode) and of the
// special-character course (by InscriptSplCode).
const guide::DrillCourse& LessonDrills();
const guide::DrillCourse& SpecialDrills();

}  // namespace vorpel::inscript
