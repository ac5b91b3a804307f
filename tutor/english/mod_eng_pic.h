// modEngPic, the English key guide of the key practice screen: the keyboard
// of each exercise with its keys dim or normal, the key-panel drills with
// the finger, the Shift key of the other hand and the next key of each
// panel, the sequence mode with its hints, the typed-key display with its
// clicks, and the drills of the main and special-character courses
// (english_tables.h), run by the guides' shared core (guide_core.h).
//
// Decisions made here:
// - A key goes back to rest in the state the exercise's keyboard shows it
//   in, so that no key changes between dim and normal because it was typed
//   wrongly: one rule serves the keyboard's set-up and the restore of a key.
// - Comma and full stop are hinted with the fingers that type them, right
//   middle and right ring, in the sequence mode as on the key panels.
// - The tilde is hinted in the sequence mode by its key (the grave accent
//   key) and the right Shift key; no finger is lit, as it has none.
// - The sequence hint's flags describe the hint standing in the sequence
//   mode: the keyboard's set-up of an exercise clears them, so a key-panel
//   drill never inherits them.
// - SequencePos counts the characters typed: the exercise ends when its last
//   character has been typed. The bar holds at "99 %" while text is left.
#pragma once

#include <cstdint>
#include <string>

#include "practice_guide.h"

namespace vorpel {

class FrmKeyPrac;

namespace modEngPic {

void SetupLessonKeyboard(FrmKeyPrac& s);
void SetupFullKeyboard(FrmKeyPrac& s);
void RestoreKeyPicture(FrmKeyPrac& s, int16_t key);
// False when the keyboard has no such key (nothing shown).
bool ShowTypedKey(FrmKeyPrac& s, int16_t ch);
void ShowPanelHint(FrmKeyPrac& s);
void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void NextSequenceUnit(FrmKeyPrac& s);
void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii);
// Whether a key is right for the selected unit of the sequence mode.
bool IsSequenceKey(const std::string& unit, int16_t keyAscii);
void RunLessonDrill(FrmKeyPrac& s);
void RunSpecialDrill(FrmKeyPrac& s);

}  // namespace modEngPic

}  // namespace vorpel
