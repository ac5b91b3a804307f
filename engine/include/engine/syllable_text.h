// SC2FC's walk over a text: the display codes of a whole ISCII text, one unit
// (a syllable, a blank, a letter) at a time, appended to a zero-terminated
// buffer. One walk serves both converters of a text: the manager's, which asks
// the script object's SC2FCSyllable for each unit, and a vendor's own run
// export (SC2FCTextProc in engine/vendor.h), which steps through its syllables
// without crossing the vendor interface; so the room, word-start and advance
// rules cannot drift apart.
#pragma once

#include <cstddef>
#include <cstring>

#include "engine/app_lsm.h"
#include "engine/vendor.h"

namespace syllable_text {

// The room a unit is converted into, terminator included.
constexpr int kUnitRoom = 256;

// The walk of Convert (below), from `pos` on: 0, or where a walk of the same text began
// a unit (a text whose bytes up to the ones that unit's conversion reads are
// the same). The codes go to `out`, which holds `room` bytes for them (the
// room of the whole text less the codes of the units before pos) and a
// terminator more; the walk answers how many it wrote. began(pos, written)
// is told where each unit that `unit` converts begins, and how many codes
// stand before it in `out`.
template <class IsBlank, class Unit, class Run, class Began>
size_t Walk(const char* text, int length, int pos, char* out, size_t room, IsBlank isBlank, Unit unit, Run run,
            Began began) {
  size_t end = 0;
  const size_t limit = room;
  char buffer[kUnitRoom];
  out[0] = '\0';
  while (pos < length) {
    if (limit - end >= static_cast<size_t>(kUnitRoom)) {
      int taken = 0;
      end += run(text + pos, out + end, limit - end, &taken);
      out[end] = '\0';
      pos += taken;
      if (pos >= length) break;
    }
    const int wordStart = pos == 0 || isBlank(text[pos - 1]) || text[pos - 1] == '\t' || text[pos] == '\t';
    const bool direct = limit - end >= static_cast<size_t>(kUnitRoom);
    char* at = direct ? out + end : buffer;
    at[0] = '\0';
    int consumed = 0;
    began(pos, end);
    const size_t n = unit(text + pos, at, &consumed, wordStart, direct);
    if (!direct) {
      if (end + n > limit) break;  // the caller's room is spent
      std::memcpy(out + end, buffer, n);
    }
    end += n;
    out[end] = '\0';
    pos += consumed > 0 ? consumed : 1;  // always move on, whatever the unit reports
  }
  return end;
}

// Walks `length` bytes of `text` (NUL-terminated at text[length]) and appends
// their codes to the zero-terminated text in `dst`, which holds room for
// kAppLSMFontCodePerByte bytes per source byte and a terminator more.
//
// isBlank(c): the script object's blank test. unit(source, out, &consumed,
// wordStart, direct) converts the unit at the front of `source` into `out`
// (kUnitRoom bytes) and answers the length of its codes, at most
// kUnitRoom - 1. While the caller's room holds a whole unit buffer, `out` lies
// straight behind dst's text (`direct`); near the end of the room it is a
// buffer of the walk, copied when it fits, and the walk stops at the first
// unit that does not. A unit may consume more than one syllable only while
// `direct`: near the end of the room the walk goes one syllable at a time.
//
// run(source, out, room, &consumed), where given, converts the units at the
// front of `source` it can take at once straight into `out` (room bytes, at
// least kUnitRoom) and answers the length of their codes; it takes a unit
// only as `unit` would take it with `direct`, and only while a unit's room is
// left before it. The walk goes on with `unit` where it stops.
template <class IsBlank, class Unit, class Run>
void Convert(const char* text, int length, char* dst, IsBlank isBlank, Unit unit, Run run) {
  Walk(text, length, 0, dst + std::strlen(dst), static_cast<size_t>(length) * kAppLSMFontCodePerByte, isBlank, unit,
       run, [](int, size_t) {});
}

template <class IsBlank, class Unit>
void Convert(const char* text, int length, char* dst, IsBlank isBlank, Unit unit) {
  Convert(text, length, dst, isBlank, unit, [](const char*, char*, size_t, int*) { return size_t{0}; });
}

// The length of a unit's codes: read up to their terminator, never past the
// unit's room, whatever the converter wrote.
inline size_t CodesLength(const char* out) {
  size_t n = 0;
  while (n < kUnitRoom - 1 && out[n]) ++n;
  return n;
}

// SC2FC one unit at a time through the object's SC2FCSyllable: the manager's
// way for every vendor without a run export of its own, and the reference for
// those with one.
inline void BySyllable(CScript& object, const char* text, int length, char* dst, const char* font) {
  // The object's IsBlankChar of each byte value, asked once in a call (-1: not yet).
  signed char blank[256];
  std::memset(blank, -1, sizeof blank);
  auto isBlank = [&](char c) {
    signed char& b = blank[static_cast<unsigned char>(c)];
    if (b < 0) b = object.IsBlankChar(c) ? 1 : 0;
    return b != 0;
  };
  Convert(text, length, dst, isBlank, [&](const char* source, char* out, int* consumed, int wordStart, bool) {
    int produced = 0;
    int flag = 0;
    object.SC2FCSyllable(source, out, consumed, &produced, &flag, wordStart, font);
    return CodesLength(out);
  });
}

}  // namespace syllable_text
