// The text rules of the conversion API that need no engine: taking the ACII
// escapes and control bytes out of ISCII, and finding the pieces of mixed
// text that the phonetic conversions convert.
#pragma once

#include <cstddef>

namespace qex {

// Copies zero-terminated ACII text without its escapes (0xEF and the byte
// after it; a final 0xEF alone) and without the control bytes 0x02, 0x03,
// 0x09, 0x0B, 0x1E and 0x1F. dst may be src; the result is zero-terminated.
void RemoveAttrsFromAciiString(const char* src, char* dst);

// Copies the first n bytes of src without the escapes (0xEF and the byte
// after it; a final 0xEF alone), for the outputs that have no room for them:
// the display font's code and phonetic Roman text. Returns the bytes written;
// dst may be src and is not terminated.
size_t RemoveEscapes(const char* src, size_t n, char* dst);

// Which bytes a phonetic conversion converts: the letters of its source
// script (Roman letters from phonetic text, with the signs the phonetic
// keyboard spells letters with; ISCII bytes above 0xA0 from ISCII) and the
// digits beside them.
enum class PieceSource { kRoman, kIscii };

// The next piece from position from of text[0, length): a longest stretch of
// source letters and digits. An escape (0xEF and the byte after it) is never
// in a piece, whichever class its second byte has. False when there is none.
bool NextPiece(const char* text, size_t length, size_t from, PieceSource source, size_t* start, size_t* size);

}  // namespace qex
