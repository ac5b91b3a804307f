// Rules about marks in text that the script engine's converters and the
// conversion API both apply, so that every route reads a text alike.
#pragma once

namespace textmarks {

// ISCII's EXT byte: with the byte after it, a sign that has no byte of its
// own. ISCII extends two bytes so: 0xB8 (the stress sign anudatta) and 0xBF
// (the abbreviation sign). Before anything else (the end of the text, any
// other letter or sign, a blank, a digit, an escape, another EXT) it extends
// nothing and stands for no character; the letter after it is itself.
constexpr unsigned char kIsciiExt = 0xF0;
inline bool ExtExtends(unsigned char next) { return next == 0xB8 || next == 0xBF; }

// INV (0xD9), ISCII's consonant that is not drawn, has no character of its
// own in Unicode. Among a word's letters the zero width joiner stands for it,
// as in ICU's ISCII converter; where INV starts a word (at the start, after a
// blank, a mark, a Latin letter), where a joiner would join nothing and the
// display font draws INV as the dotted circle a sign shown alone stands on,
// the dotted circle U+25CC stands for it. A word goes on after a letter or
// sign of an Indian script, and through the characters that show nothing
// after one (InWordAfter); a digit or a danda ends it, as a browser shows
// nothing for a joiner after one (and INV after one is drawn alone, on its
// dotted circle).
constexpr unsigned char kIsciiInv = 0xD9;
constexpr unsigned kDottedCircle = 0x25CC;
inline bool IndianLetter(unsigned v) {
  const unsigned offset = v & 0x7F;  // within the script's block: its digits are 0x66 to 0x6F
  return v >= 0x0900 && v < 0x0D80 && !(offset >= 0x66 && offset <= 0x6F) && v != 0x0964 && v != 0x0965;
}
// Whether a word goes on after the character v written last in UTF-16 from
// ISCII: an Indian letter, the joiners (written only inside a word), or the
// dotted circle of INV.
inline bool InWordAfter(unsigned v) { return IndianLetter(v) || v == 0x200C || v == 0x200D || v == kDottedCircle; }

// A byte-order mark in front of UTF-16 tells the order of its bytes, whatever
// the caller said: lead is the first unit as read in the order asked for.
// True when it is a mark; swap then turns when the mark reads reversed.
inline bool ReadByteOrderMark(unsigned short lead, bool& swap) {
  if (lead == 0xFFFE) swap = !swap;
  return lead == 0xFEFF || lead == 0xFFFE;
}

}  // namespace textmarks
