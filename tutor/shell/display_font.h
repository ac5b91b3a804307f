// Which display font draws a Hindi text of the tutor. Hindi texts are 8-bit
// codes of a display font, and the typewriter course has a code of its own:
// its key captions, key-practice texts, lesson captions and the game texts
// it composes from keys are in the typewriter code, which the companion fonts
// draw (each code as the character its key types on the typewriter keyboard,
// as a typewriter prints it): HINtarvTy a code in a word, HINtarvTyKey a key
// standing alone on its panel, where a half letter keeps its halant mark;
// every other Hindi text is in the HINtarv0 code.
// The screens ask here with the kind of text they draw, never by looking at
// the bytes: the two codes share byte values.
#pragma once

#include <array>

namespace vorpel {

inline constexpr const char kHintarv0Font[] = "HINtarv0";
inline constexpr const char kTypewriterFont[] = "HINtarvTy";
inline constexpr const char kTypewriterKeyFont[] = "HINtarvTyKey";

enum class HindiText {
  // HINtarv0 code: captions, labels, messages, menus (the lesson menus of
  // every course too), information and help pages (their headings too), the
  // space and Enter caps and the finger names of every course, the texts of
  // the typing screen and of timed tests (checked through the keystroke
  // engine), and the Inscript game texts.
  kInterface,
  // Typewriter code:
  kTypewriterKeyCaption,     // key panels 0 to 3 of the typewriter course
  kTypewriterPracticeText,   // its key-practice (sequence) texts
  kTypewriterComposedText,   // what the typewriter key composition types in the games
};

// The face name to give the control that draws the text.
const char* DisplayFontFor(HindiText kind);

// The codes a face draws, asked of the font the screens draw it with: a code
// it has no glyph for shows as an empty box. Where the font answers for no
// code at all (it cannot be asked), every code.
std::array<bool, 256> CodesDrawn(const char* face);

}  // namespace vorpel
