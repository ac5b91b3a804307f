// Reading a display font's code back as the halants its shapes draw.
//
// The font draws a halant before a consonant three ways: a conjunct or half
// form (the plain halant), the full form with a visible halant (explicit:
// ISCII's halant twice), the half form where a conjunct would stand (soft:
// halant and nukta). The font's reading (FC2SC) gives the plain halant for
// all three, and puts a reph in front of the whole cluster, where an explicit
// halant may have broken the cluster before the reph's consonant. It reads a
// sign drawn on the font's placeholder (as INV and a sign, or a sign after no
// letter, are drawn) as the sign alone, which after a letter joins it: there
// the sign stands on INV.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qex {

// The display font's drawing of ISCII, a unit at a time as SC2FC walks a
// text: a syllable, a blank, a sign, a letter of ASCII.
class SyllableDrawing {
 public:
  virtual ~SyllableDrawing() = default;
  // The codes of the unit at the front of the zero-terminated, non-empty
  // text; the bytes it takes (at least 1).
  virtual size_t Front(const char* text, bool wordStart, std::string* codes) = 0;
  // The codes of a whole text, as SC2FC gives them.
  virtual std::string Whole(std::string_view text) = 0;
};

// The font's reading `read` of `codes` (`drawn`: the reading as the drawing
// draws it), with each halant before a consonant the one its shape draws and
// a reph behind the explicit halant that broke its cluster, so that it draws
// as `codes`. The text goes a stretch between blanks (where the drawing and
// the reading both start afresh) at a time; a stretch that draws as it was
// read stays, and in another each syllable is drawn, with its halants' ways
// and INV put before a sign where the codes hold the placeholder, beside the
// codes in turn: of the ways that draw every code, the one with the fewest
// rephs moved, then the fewest halants changed and INVs put in. The work grows
// with the text alone, whatever its length between blanks or its number of
// halants. A stretch that no way draws stays as it was read. *redrawn: the
// result as the drawing draws it.
std::string ReadHalantsAsDrawn(SyllableDrawing& drawing, std::string_view codes, std::string_view read,
                               std::string_view drawn, std::string* redrawn);

}  // namespace qex
