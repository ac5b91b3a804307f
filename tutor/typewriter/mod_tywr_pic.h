// modTywrPic, the typewriter key guide of the key practice screen: the
// keyboard of each exercise with its keys dim or normal, the key-panel drills
// with the finger, Shift key and next key of each cap, the sequence mode with
// its hints, the typed-key display with its clicks, and the drills of the
// main and special-character courses (typewriter_tables.h), run by the
// guides' shared core (guide_core.h).
//
// Decisions made here:
// - A key put back to rest shows the state the keyboard's set-up gives it for
//   the exercise that runs: dim keys stay dim and normal keys normal, also in
//   the special-character course whatever main-course code was left behind.
// - The sequence mode's bar holds at "99 %" while text is left, so that it
//   never ends the exercise before its last unit.
// - An empty selection of the sequence mode shows no hint.
#pragma once

#include <cstdint>
#include <string>

#include "practice_guide.h"

namespace vorpel {

class FrmKeyPrac;

namespace modTywrPic {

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
void RunLessonDrill(FrmKeyPrac& s);
void RunSpecialDrill(FrmKeyPrac& s);

}  // namespace modTywrPic

}  // namespace vorpel
