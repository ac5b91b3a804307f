// The key composition of the games' text boxes, for keyboards whose glyphs
// the keystroke engine does not make: the typewriter layout in the
// HINtarv0 code (ComposeTypewriterKey) and a Tamil keyboard for boxes in a
// Tamil font whose name begins with "TAM" (ComposeTamFontKey). Both keep
// their state in App().TypewriterComposeState, for the whole run.
//
// Where a key sequence combines with the glyph typed before, the routine
// sends one Backspace to the box and waits until the box has handled it:
// the Backspace passes through the box's own key handlers (and so through
// the routine again, with SyntheticKey True) and deletes the character
// before the caret. It is sent only to the box the key came from, and only
// while that box has the focus; it never reaches another control.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

// One key of a typewriter-layout box: returns the text to insert at the
// caret, and leaves in keyAscii what the box itself is still to type: 0, the
// key unchanged, or a replacement code (212, 213, 251 or 254).
std::string ComposeTypewriterKey(int16_t& keyAscii, platform::forms::TextControl& box);

// The key-press step of a typewriter-layout box: the composed text goes in
// at the caret; keyAscii is left for the box.
void TypeTypewriterKey(platform::forms::TextControl& box, int16_t& keyAscii);

// One key of a Tamil-font box: writes the glyphs into the box itself and
// returns the code the box is still to type (0 for none). A box whose font
// name does not begin with "TAM" (in any case) gets every key back
// unchanged. keyAscii is set to 0 where the routine took the key.
int16_t ComposeTamFontKey(platform::forms::TextControl& box, int16_t& keyAscii);

// Clears the members the game screens clear on their navigation keys and
// clicks: the dead key and its pending flag, the repeat key and the caret
// prefix.
void ClearComposeKeys();

}  // namespace vorpel
