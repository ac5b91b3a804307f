#include "text_rules.h"

namespace qex {

size_t StripMarkup(const char* src, size_t n, char* dst) {
  size_t out = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(src[i]);
    if (b == 0xEF) {
      ++i;
      continue;
    }
    if (b == 0x02 || b == 0x03 || b == 0x0B || b == 0x1E || b == 0x1F) continue;
    dst[out++] = src[i];
  }
  return out;
}

namespace {

// The classes are tested in this order: Latin, ISCII, digit, other.
bool Converts(unsigned char b, PieceSource source) {
  const bool latin = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  if (latin) return source == PieceSource::kRoman;
  if (b > 0xA0) return source == PieceSource::kIscii;
  return b >= '0' && b <= '9';
}

// The phonetic keyboard spells a few letters with signs: the danda "|" (and
// "||"), and "^", "~" and "." before a letter (".D" for the nukta letter,
// ".N" for candrabindu). They belong to the piece, else the ISCII conversion's
// own phonetic text would not read back.
bool ConvertsAt(const unsigned char* bytes, size_t length, size_t at, PieceSource source) {
  const unsigned char b = bytes[at];
  if (b == 0xEF) return false;
  if (source == PieceSource::kRoman) {
    if (b == '|') return true;
    if ((b == '^' || b == '~' || b == '.') && at + 1 < length) {
      const unsigned char next = bytes[at + 1];
      if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z')) return true;
    }
  }
  return Converts(b, source);
}

}  // namespace

bool NextPiece(const char* text, size_t length, size_t from, PieceSource source, size_t* start, size_t* size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t p = from;
  while (p < length && !ConvertsAt(bytes, length, p, source)) p += bytes[p] == 0xEF ? 2 : 1;
  if (p >= length) return false;
  size_t end = p;
  while (end < length && ConvertsAt(bytes, length, end, source)) ++end;
  *start = p;
  *size = end - p;
  return true;
}

}  // namespace qex
