// modTn99Pic, the Inscript key guide of the key practice screen: the
// keyboard of each exercise with its keys dim or normal, the key-panel drills
// with the finger, Shift key and next key of each cap, the sequence mode with
// its hints, the typed-key display with its clicks, and the drills of the
// main and special-character courses (inscript_tables.h), run by the guides'
// shared core (guide_core.h).
//
// Decisions made here:
// - A practice text is cut into the units its keys type when it is loaded
//   (text_keys.h, unit_cut.h): most are one key; a letter drawn before a key
//   typed earlier (the I sign, a reph, a conjunct) is one unit with it, typed
//   key by key while it stays selected. A wrong key lights the key the unit
//   waits for, with the Shift that key is typed with. What is typed is drawn
//   in the box's background colour a whole display unit at a time, so a
//   letter typed stays in sight while a sign of its unit is due.
// - Elsewhere a right key of the sequence mode is the key the unit's row names; a unit
//   that has no such row (a sign the hint still knows) takes the key its hint
//   names, so that no practice text stops the learner. A character that no
//   unit rule recognises is typed as a unit of its own, and an empty
//   selection takes no key.
// - The bar counts the keys of the text: full at the last of them, and the
//   exercise ends there, with every key taken.
// - A cap whose caption the hint shows no key for is hidden: a drill asks
//   for every cap it shows.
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
// False when the keyboard has no such key (nothing shown).
bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii);
void ShowPanelHint(FrmKeyPrac& s);
void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void NextSequenceUnit(FrmKeyPrac& s);
void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii);
// Whether a key is right for a unit of the sequence mode.
bool IsSequenceKey(const std::string& unit, int16_t keyAscii);
// Whether some key (a character code of 1 to 255) is right for the unit.
bool AnyKeyTypes(const std::string& unit);
void RunLessonDrill(FrmKeyPrac& s);
void RunSpecialDrill(FrmKeyPrac& s);
// Drops the cut of the sequence text, which is kept while the same text is
// typed; the next cut asks the keystroke engine again.
void ForgetTextCut();

}  // namespace modTn99Pic

}  // namespace vorpel
