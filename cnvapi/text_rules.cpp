#include "text_rules.h"

namespace qex {

void RemoveAttrsFromAciiString(const char* src, char* dst) {
  const auto* p = reinterpret_cast<const unsigned char*>(src);
  char* out = dst;
  while (*p) {
    const unsigned char b = *p++;
    if (b == 0xEF) {
      if (!*p) break;  // an escape cut off at the end
      ++p;
      continue;
    }
    if (b == 0x02 || b == 0x03 || b == 0x09 || b == 0x0B || b == 0x1E || b == 0x1F) continue;
    *out++ = static_cast<char>(b);
  }
  *out = '\0';
}

namespace {

// The classes are tested in this order: Latin, ISCII, digit, other.
bool Converts(unsigned char b, PieceSource source) {
  const bool latin = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  if (latin) return source == PieceSource::kRoman;
  if (b > 0xA0) return source == PieceSource::kIscii;
  return b >= '0' && b <= '9';
}

}  // namespace

bool NextPiece(const char* text, size_t length, size_t from, PieceSource source, size_t* start, size_t* size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t p = from;
  while (p < length && !Converts(bytes[p], source)) ++p;
  if (p >= length) return false;
  size_t end = p;
  while (end < length && Converts(bytes[end], source)) ++end;
  *start = p;
  *size = end - p;
  return true;
}

}  // namespace qex
