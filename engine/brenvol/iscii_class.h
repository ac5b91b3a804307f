// ISCII character classes as the conversion steps see them (one byte each).
#pragma once

namespace brenvol {

class CIsciiClass {
 public:
  static constexpr unsigned char kVowelA = 0xA4;  // the inherent a: it has no sign
  static constexpr unsigned char kInv = 0xD9;
  static constexpr unsigned char kHalant = 0xE8;
  static constexpr unsigned char kNukta = 0xE9;
  static constexpr int kSignOffset = 53;  // a vowel's sign is its code + 53

  static bool IsVowel(char c) { return In(c, 0xA4, 0xB2); }
  // INV counts as a consonant: it carries signs like one.
  static bool IsConsonant(char c) { return In(c, 0xB3, 0xD9); }
  static bool IsVowelSign(char c) { return In(c, 0xDA, 0xE7); }
  static bool IsNasal(char c) { return In(c, 0xA1, 0xA3); }
  static bool IsHalant(char c) { return static_cast<unsigned char>(c) == kHalant; }
  static bool IsNukta(char c) { return static_cast<unsigned char>(c) == kNukta; }

  // Class letters of sign reordering: c consonant or vowel, m vowel sign,
  // n nukta, h halant, d nasal or visarga sign, o anything else.
  static char ClassOf(char c) {
    if (IsConsonant(c) || IsVowel(c)) return 'c';
    if (IsVowelSign(c)) return 'm';
    if (IsNukta(c)) return 'n';
    if (IsHalant(c)) return 'h';
    if (IsNasal(c)) return 'd';
    return 'o';
  }

 private:
  static bool In(char c, int low, int high) {
    auto b = static_cast<unsigned char>(c);
    return b >= low && b <= high;
  }
};

}  // namespace brenvol
