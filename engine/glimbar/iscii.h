// ISCII character classes as the phonetic conversions see them.
#pragma once

#include <string_view>

namespace iscii {

constexpr unsigned char kInherentA = 0xA4;  // the vowel a, which a consonant carries already
constexpr unsigned char kHalant = 0xE8;
constexpr unsigned char kNukta = 0xE9;
constexpr unsigned char kInv = 0xD9;
constexpr unsigned char kSignOffset = 0x35;  // a vowel's sign is its code + 0x35

inline bool IsModifier(unsigned char c) { return c >= 0xA1 && c <= 0xA3; }
inline bool IsVowel(unsigned char c) { return c >= 0xA4 && c <= 0xB2; }
inline bool IsConsonant(unsigned char c) { return c >= 0xB3 && c <= 0xD9; }
inline bool IsVowelSign(unsigned char c) { return c >= 0xDA && c <= 0xE7; }

// The last byte is a consonant, or a consonant is followed by one or two nukta.
inline bool EndsWithConsonant(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s.size() - n < 2 && static_cast<unsigned char>(s[n - 1]) == kNukta) --n;
  return n > 0 && IsConsonant(static_cast<unsigned char>(s[n - 1]));
}

}  // namespace iscii
