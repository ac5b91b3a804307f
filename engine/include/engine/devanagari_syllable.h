// Where the Devanagari codec's syllable ends, found without drawing it.
//
// HINPLOX parses the syllable at the front of a text into its parts and draws
// them; the number of bytes it consumes follows from the rule below, which a
// caller can run first to know which bytes a syllable's codes depend on (tarvo
// keeps the codes of the syllables it has seen, keyed by those bytes). The
// codec's parser stays the reference: a test holds the two equal over every
// short sequence of the byte classes and over the shipped texts.
//
// The rule, over the bytes before the first blank (0x09 to 0x0D, 0x20) or NUL,
// at most SYLLABLE_SOURCE_MAX of them (the codec reads no further):
//   - nothing there (a blank, the NUL), an ISCII digit (0xF1 to 0xFA), or a
//     byte that begins no syllable: one byte;
//   - EXT (0xF0) and the sign it names (0xBF, 0xB8), drawn as one: two bytes;
//   - an independent vowel, with a nasal or visarga sign after it; or I, II or
//     vocalic R with a nukta, and a nasal or visarga sign after that;
//   - up to six dead consonants (a consonant, its nukta if it takes one, the
//     halant, then a second halant or a nukta), the syllable ending after one
//     that nothing follows or that has the second halant; then a live
//     consonant with its nukta, a vowel sign (vocalic R's with a nukta) and a
//     nasal or visarga sign. A sixth dead consonant that more text follows
//     cuts the syllable back to the first one: that syllable is drawn as a
//     half form, so its codes depend on the text after it too (`cut`);
//   - otherwise a stray sign: danda or candrabindu with a nukta, vocalic R's
//     sign with a nukta (two bytes), any other sign alone.
#pragma once

#include <cstdint>

#include "engine/syllable_codec.h"

namespace devanagari {

inline bool IsBlank(uint8_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

struct SyllableBounds {
  int length;  // bytes the codec consumes, at least 1
  bool cut;    // cut back to its first dead consonant: the codes depend on more than these bytes
};

namespace detail {

enum : uint8_t { kEnd = 1, kConsonant = 2, kTakesNukta = 4, kVowel = 8, kModifier = 16, kVowelSign = 32 };
constexpr uint8_t kHalant = 0xE8, kNukta = 0xE9, kDanda = 0xEA, kCandrabindu = 0xA1, kSignVocalicR = 0xDF,
                  kExt = 0xF0, kAbbreviation = 0xBF, kAnudatta = 0xB8;

// The classes of every byte at once: one look-up per byte read.
struct ByteClasses {
  uint8_t of[256];
};
constexpr ByteClasses MakeByteClasses() {
  ByteClasses t{};
  for (int b = 0; b < 256; ++b) {
    uint8_t k = 0;
    if (b == 0 || b == 0x20 || (b >= 0x09 && b <= 0x0D)) k |= kEnd;  // the window ends
    if (b >= 0xB3 && b <= 0xD9) k |= kConsonant;
    if (b >= 0xA4 && b <= 0xB2) k |= kVowel;
    // The consonants with a nukta row, and the vowels I, II and vocalic R.
    if (b == 0xB3 || b == 0xB4 || b == 0xB5 || b == 0xBA || b == 0xBF || b == 0xC0 || b == 0xC9 || b == 0xA6 ||
        b == 0xA7 || b == 0xAA)
      k |= kTakesNukta;
    if (b >= 0xA1 && b <= 0xA3) k |= kModifier;
    if ((b >= 0xDA && b <= 0xE7) || (b >= 0xEB && b <= 0xEE)) k |= kVowelSign;
    t.of[b] = static_cast<uint8_t>(k);
  }
  return t;
}
inline constexpr ByteClasses kByteClasses = MakeByteClasses();

}  // namespace detail

// The syllable at the front of the NUL-terminated text. Reads no byte after
// the first blank or NUL, and none past the 25th: no syllable reaches
// SYLLABLE_SOURCE_MAX, so that limit never cuts one.
inline SyllableBounds FindSyllable(const char* source) {
  using namespace detail;
  const auto* t = reinterpret_cast<const uint8_t*>(source);
  auto classOf = [](uint8_t b) { return kByteClasses.of[b]; };
  const uint8_t first = t[0];
  uint8_t k = classOf(first);
  if (!(k & kConsonant)) {
    if (k & kEnd || (first >= 0xF1 && first <= 0xFA)) return {1, false};  // nothing, or a digit
    const uint8_t next = t[1];
    if (k & kVowel) {
      if (classOf(next) & kModifier) return {2, false};
      if (next == kNukta && (k & kTakesNukta)) return {classOf(t[2]) & kModifier ? 3 : 2, false};
      return {1, false};
    }
    if (first == kExt) return {next == kAbbreviation || next == kAnudatta ? 2 : 1, false};
    // A stray sign, or no syllable.
    bool withNukta = next == kNukta && (first == kDanda || first == kCandrabindu || first == kSignVocalicR);
    return {withNukta ? 2 : 1, false};
  }
  // t[i] is a consonant; k its classes.
  constexpr int kMostDead = 6;
  int i = 0, dead = 0, firstEnd = 0;
  for (;;) {
    int j = i + 1;  // the byte after the consonant, with its nukta
    uint8_t next = t[j];
    if (next == kNukta && (k & kTakesNukta)) next = t[++j];
    if (next != kHalant) {
      // The live consonant ends the syllable, with its signs.
      int end = j - 1;
      const uint8_t n = classOf(next);
      if (n & kVowelSign) {
        ++end;
        if (next == kSignVocalicR && t[end + 1] == kNukta) ++end;
        if (classOf(t[end + 1]) & kModifier) ++end;
      } else if (n & kModifier) {
        ++end;
      }
      return {end + 1, false};
    }
    // A dead consonant: j is its halant.
    uint8_t after = t[j + 1];
    if (after == kHalant) return {j + 2, false};  // the explicit halant ends the syllable
    if (after == kNukta) after = t[++j + 1];     // soft halant
    if (++dead == 1) firstEnd = j;
    k = classOf(after);
    if (k & kEnd) return {j + 1, false};
    if (dead == kMostDead) return {firstEnd + 1, true};
    if (!(k & kConsonant)) return {j + 1, false};
    i = j + 1;
  }
}

}  // namespace devanagari
