/*
 * Each exported test hands its inclusive byte range to In, which reads the byte through ByteAt and
 * answers 1 or 0.
 */
#include "iscii_classes.h"

namespace {

// The byte at position, or -1 for a null or empty text.
int ByteAt(const char* text, int position) {
  // -1 lies below every range, so it falls in no class.
  if (!text || !*text || position < 0) return -1;
  // Without the cast, a signed char would turn 0xA4 into -92 and miss its range.
  return static_cast<unsigned char>(text[position]);
}

int In(const char* text, int position, int low, int high) {
  const int b = ByteAt(text, position);
  return b >= low && b <= high ? 1 : 0;
}

}  // namespace

int IsVowel(const char* text, int position) { return In(text, position, 0xA4, 0xB2); }
int IsVowelModifier(const char* text, int position) { return In(text, position, 0xA1, 0xA3); }
int IsConsonant(const char* text, int position) { return In(text, position, 0xB3, 0xD9); }
int IsMatra(const char* text, int position) {
  // The gap from 0xE8 to 0xEA keeps the halant out.
  return In(text, position, 0xDA, 0xE7) | In(text, position, 0xEB, 0xEE);
}
int IsHalant(const char* text, int position) { return In(text, position, 0xE8, 0xE8); }
