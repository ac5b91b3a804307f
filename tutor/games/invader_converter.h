// The Invader game's keystroke converter on the Inscript layout: the
// KeyPress handler of frmGame's hidden TxEditor. Each key becomes a glyph
// word through the keystroke engine; the word is placed in TxEditor by the
// display unit the player is expected to type (the selected unit of the
// hidden TxTemplate) and by how many keys of a unit of several keys came
// before, since the glyph a key adds does not always come last. An undo
// stack lets Backspace take typed units back. The game copies TxEditor into
// its typing box after every key.
//
// The converter talks to the display units of the typing screen through
// UnitKinds: the unit measure (GlyphUnitLength) and the eight kinds of units
// that take several keys, named A to H here, with the shared key counter of
// the unit and the flag that says the caller is moving on to the next unit.
#pragma once

#include <cstdint>
#include <string>

namespace vorpel {

class FrmGame;

class UnitKinds {
 public:
  virtual ~UnitKinds() = default;
  // The length (1 to 4) of the display unit at the 1-based position, with
  // the measure's effect on the kinds.
  virtual int16_t Measure(const std::string& text, int position) = 0;
  // Kind 'A' to 'H'.
  virtual bool Flag(char kind) const = 0;
  virtual void ClearFlags() = 0;
  virtual int16_t& UnitStep() = 0;
  virtual int16_t& UnitAdvancing() = 0;
};

// The typing screen's display units; tests put their own in place (null
// gives the typing screen's back).
UnitKinds& CurrentUnitKinds();
void SetUnitKinds(UnitKinds* kinds);

// The length of the first display unit of a text (0 for an empty text),
// with its effect on the kinds, as the games measure their targets.
int16_t FirstUnitLength(const std::string& text);

// One key of the typing box, as the game's key routing hands it on; the
// converted text is left in game.TxEditor. Printable keys are cancelled
// (keyAscii 0); Backspace and other control keys are left as they are.
void InvaderConvertKey(FrmGame& game, int16_t& keyAscii);

// Ends the keystroke engine's word (a blank typed to it), so that the next
// key starts a new one; nothing when the engine cannot be bound.
void EndEngineWord();

// A new falling text: the undo stack, the key count, the stage texts and,
// on the Inscript layout, the keystroke engine's word start afresh (the
// typing box starts empty then, so nothing earlier can be taken back).
void ResetInvaderConverter();

}  // namespace vorpel
