// modTn99Pic, the Inscript key guide of the key practice screen: the
// keyboard of each exercise with its keys dim or normal, the key-panel drills
// with the finger, Shift key and next key of each cap, the sequence mode with
// its hints, the typed-key display with its clicks, and the drills of the
// main and special-character courses (inscript_tables.h), run by the guides'
// shared core (guide_core.h).
//
// Decisions made here:
// - The words of the course's texts are cut into the units their keys type
//   (a table made at build time by typing the words' keys): most are one key,
//   a letter drawn before a key typed earlier (the I sign, a reph, a conjunct)
//   is one unit with it, typed key by key while it stays selected. A wrong key
//   lights the key the unit waits for, with the Shift that key is typed with.
// - Elsewhere a right key of the sequence mode is the key the unit's row names; a unit
//   that has no such row (a sign the hint still knows) takes the key its hint
//   names, so that no practice text stops the learner. A character that no
//   unit rule recognises is typed as a unit of its own, and an empty
//   selection takes no key.
// - SequencePos counts the characters typed: the exercise ends when its last
//   unit has been typed. The bar holds at "99 %" while text is left.
// - The key-panel mode's early end at "100 %" runs the drill of the course
//   that is running.
#pragma once

#include <cstdint>

#include "practice_guide.h"

namespace vorpel {

class FrmKeyPrac;

namespace modTn99Pic {

void SetupLessonKeyboard(FrmKeyPrac& s);
void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii);
void ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii);
void ShowPanelHint(FrmKeyPrac& s);
void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void NextSequenceUnit(FrmKeyPrac& s);
void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii);
// Whether a key is right for a unit of the sequence mode.
bool IsSequenceKey(const std::string& unit, int16_t keyAscii);
void RunLessonDrill(FrmKeyPrac& s);
void RunSpecialDrill(FrmKeyPrac& s);

}  // namespace modTn99Pic

}  // namespace vorpel
