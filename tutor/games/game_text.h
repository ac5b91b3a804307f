// How the games show their texts (an Invader text falling or landed, a
// Keyrobics key in its cell): one rule for both games and every layout.
//
//   English: a face whose l, I and 1 (and O and 0) differ at a glance, since
//   a text stands alone, with no word round it to tell them apart; the sans
//   faces draw l and I as the same bar.
//   Inscript: the HINtarv0 code as it is, in HINtarv0; a sign the pool gives
//   alone stands on the dotted circle the code gives it, and a text that
//   begins with a mark (a sign the face draws over the glyph before it) gets
//   the dotted circle before it, so that the mark is not drawn out of its box.
//   Typewriter: each code as the course draws its key (as HINtarv0 draws
//   what the key types; a key standing alone, a Keyrobics key, as it reads
//   alone), in HINtarv0, where a sign with no letter of its word to carry it
//   stands on its dotted circle, as large as a letter, where the typewriter
//   face would draw a mark of a few pixels. A code without such a drawing
//   (a byte of no code of the course) keeps the typewriter face.
#pragma once

#include <cstdint>
#include <string>

namespace vorpel {

// The English face of the games' texts and keys.
inline constexpr const char kEnglishGameFace[] = "DejaVu Sans Mono";

struct ShownGameText {
  std::string text;  // the bytes to draw
  std::string face;
};

// A game text (as the pools and the key composition hold it) as the games
// draw it on the layout.
ShownGameText ShowGameText(int16_t layout, const std::string& text);

// The points a game key is drawn at (the text as drawn), from the game's size
// for its keys: a lone dot or comma twice as large, so that it reads as a key
// and not as a speck of a few pixels.
float GameKeyPoints(const std::string& text, float points);

// Whether the HINtarv0 face draws the code as a mark: over or under the
// glyph before it, with no advance of its own (its glyph source,
// data/fonts/hintarv0_glyphs.src, gives them the kind "mark").
bool IsHintarv0Mark(unsigned char code);

}  // namespace vorpel
