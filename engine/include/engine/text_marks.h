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

// A byte-order mark in front of UTF-16 tells the order of its bytes, whatever
// the caller said: lead is the first unit as read in the order asked for.
// True when it is a mark; swap then turns when the mark reads reversed.
inline bool ReadByteOrderMark(unsigned short lead, bool& swap) {
  if (lead == 0xFFFE) swap = !swap;
  return lead == 0xFEFF || lead == 0xFFFE;
}

}  // namespace textmarks
