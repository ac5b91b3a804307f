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

// Where the syllables of a word start, as FindSyllable finds them one after
// the other from its first byte: bit i set where one starts at byte i, and bit
// n (the word's end). A walk of FindSyllable waits at every syllable for the
// branches that find its end; this reads the word's bytes once, each through
// a table of the rule's states, with no branch on them. The word is n bytes
// (1 to 31) with no blank or NUL among them, and a blank or NUL after them.
// 0 where a syllable is cut (a sixth dead consonant with more after it): the
// caller walks that word with FindSyllable.
namespace detail {

// The bytes the rule tells apart.
enum : uint8_t {
  kOtherClass,           // ASCII and the bytes of no class: a syllable of their own
  kNuktaClass,           // 0xE9
  kHalantClass,          // 0xE8
  kSignRClass,           // vocalic R's sign, 0xDF: takes a nukta
  kSignClass,            // the other vowel signs
  kCandrabinduClass,     // 0xA1: a nasal sign, and takes a nukta at a syllable's start
  kModifierClass,        // anusvara and visarga
  kDandaClass,           // takes a nukta at a syllable's start
  kExtClass,             // 0xF0
  kDigitClass,           // 0xF1 to 0xFA
  kVowelNuktaClass,      // I, II and vocalic R: take a nukta
  kVowelClass,           // the other vowels
  kConsonantNuktaClass,  // the consonants with a nukta row, but DDA
  kConsonantClass,       // the other consonants, but SA
  kDdaClass,             // 0xBF: takes a nukta, and is the sign EXT names
  kSaClass,              // 0xB8: the other sign EXT names
  kEndClass,             // NUL and the blanks (never inside a word)
  kWordClasses
};

// From the rule's own classes, and the bytes it names.
constexpr uint8_t WordClassOf(int b) {
  const uint8_t k = MakeByteClasses().of[b];
  if (k & kEnd) return kEndClass;
  if (b == kNukta) return kNuktaClass;
  if (b == kHalant) return kHalantClass;
  if (b == kSignVocalicR) return kSignRClass;
  if (k & kVowelSign) return kSignClass;
  if (b == kCandrabindu) return kCandrabinduClass;
  if (k & kModifier) return kModifierClass;
  if (b == kDanda) return kDandaClass;
  if (b == kExt) return kExtClass;
  if (b >= 0xF1 && b <= 0xFA) return kDigitClass;
  if (k & kVowel) return k & kTakesNukta ? kVowelNuktaClass : kVowelClass;
  if (b == kAbbreviation) return kDdaClass;  // a consonant with a nukta row
  if (b == kAnudatta) return kSaClass;       // a consonant without
  if (k & kConsonant) return k & kTakesNukta ? kConsonantNuktaClass : kConsonantClass;
  return kOtherClass;
}

// The states between two bytes of a word.
enum : uint8_t {
  kStart,                // before a word's first byte
  kClosed,               // the syllable takes no more bytes
  kCut,                  // a syllable is cut: left to FindSyllable
  kVowelAlone,           // a vowel that takes a nasal or visarga sign
  kVowelTakingNukta,     // one that takes a nukta too
  kVowelWithNukta,       // that vowel with its nukta
  kAfterExt,             // EXT, which takes the sign it names
  kStrayTakingNukta,     // a danda, candrabindu or vocalic R's sign that begins a syllable
  kAfterSign,            // a consonant's vowel sign
  kAfterSignR,           // a consonant's vocalic R sign
  kAfterSignRNukta,      // that sign with its nukta
  kCluster,              // then five states for each count of dead consonants before
                         // a consonant (0 to 5), in this order:
  kWordStates = kCluster + 5 * 6
};
// In a count's five states: the consonant (one without a nukta row, one with),
// the consonant with its nukta, the consonant dead (after its halant; its
// count one more), and dead with a soft halant (after the halant's nukta).
enum : uint8_t { kConsonantPlain, kConsonantTakingNukta, kConsonantWithNukta, kDead, kDeadSoft };
constexpr uint8_t kStartsSyllable = 0x80;

constexpr bool IsConsonantClass(uint8_t c) {
  return c == kConsonantNuktaClass || c == kConsonantClass || c == kDdaClass || c == kSaClass;
}
constexpr uint8_t ConsonantState(int deadBefore, uint8_t c) {
  const bool nukta = c == kConsonantNuktaClass || c == kDdaClass;
  return static_cast<uint8_t>(kCluster + 5 * deadBefore + (nukta ? kConsonantTakingNukta : kConsonantPlain));
}

// The state after a syllable's first byte.
constexpr uint8_t FirstState(uint8_t c) {
  if (IsConsonantClass(c)) return ConsonantState(0, c);
  if (c == kVowelNuktaClass) return kVowelTakingNukta;
  if (c == kVowelClass) return kVowelAlone;
  if (c == kExtClass) return kAfterExt;
  if (c == kDandaClass || c == kCandrabinduClass || c == kSignRClass) return kStrayTakingNukta;
  return kClosed;  // a digit, any other sign, a byte of no class
}

// The state after a byte of class c in state s, with kStartsSyllable where c
// begins the next syllable.
constexpr uint8_t NextState(uint8_t s, uint8_t c) {
  const uint8_t next = static_cast<uint8_t>(FirstState(c) | kStartsSyllable);
  const uint8_t closed = kClosed;
  const bool modifier = c == kCandrabinduClass || c == kModifierClass;
  switch (s) {
    case kStart: return FirstState(c);
    case kCut: return kCut;
    case kClosed: return next;
    case kVowelAlone:
    case kVowelWithNukta:
    case kAfterSign:
    case kAfterSignRNukta: return modifier ? closed : next;
    case kVowelTakingNukta: return modifier ? closed : c == kNuktaClass ? uint8_t{kVowelWithNukta} : next;
    case kAfterExt: return c == kDdaClass || c == kSaClass ? closed : next;
    case kStrayTakingNukta: return c == kNuktaClass ? closed : next;
    case kAfterSignR: return modifier ? closed : c == kNuktaClass ? uint8_t{kAfterSignRNukta} : next;
    default: break;
  }
  const int count = (s - kCluster) / 5;
  const int place = (s - kCluster) % 5;
  if (place == kDead || place == kDeadSoft) {
    const int dead = count + 1;  // this one among them
    if (place == kDead && c == kHalantClass) return kClosed;  // the explicit halant
    if (place == kDead && c == kNuktaClass) return static_cast<uint8_t>(kCluster + 5 * count + kDeadSoft);
    if (c == kEndClass) return next;
    if (dead == 6) return kCut;
    return IsConsonantClass(c) ? ConsonantState(dead, c) : next;
  }
  // A consonant: its nukta, its halant, or the signs that end the syllable.
  if (place == kConsonantTakingNukta && c == kNuktaClass)
    return static_cast<uint8_t>(kCluster + 5 * count + kConsonantWithNukta);
  if (c == kHalantClass) return static_cast<uint8_t>(kCluster + 5 * count + kDead);
  if (c == kSignRClass) return kAfterSignR;
  if (c == kSignClass) return kAfterSign;
  return modifier ? closed : next;
}

struct WordTables {
  uint8_t classOf[256];
  uint8_t next[kWordStates][kWordClasses];
};
constexpr WordTables MakeWordTables() {
  WordTables t{};
  for (int b = 0; b < 256; ++b) t.classOf[b] = WordClassOf(b);
  for (int s = 0; s < kWordStates; ++s)
    for (int c = 0; c < kWordClasses; ++c) t.next[s][c] = NextState(static_cast<uint8_t>(s), static_cast<uint8_t>(c));
  return t;
}
inline constexpr WordTables kWordTables = MakeWordTables();

}  // namespace detail

inline uint32_t SyllableStarts(const char* word, int n) {
  using namespace detail;
  const auto* t = reinterpret_cast<const uint8_t*>(word);
  uint32_t starts = 1u | uint32_t{1} << n;
  uint8_t state = kStart;
  for (int i = 0; i < n; ++i) {
    const uint8_t e = kWordTables.next[state][kWordTables.classOf[t[i]]];
    starts |= static_cast<uint32_t>(e >> 7) << i;
    state = e & 0x7F;
  }
  return state == kCut ? 0 : starts;
}

}  // namespace devanagari
