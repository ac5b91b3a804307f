// The phonetic key table: for each letter the keyboard map shows, the keys
// that type it on the phonetic keyboard. It lies enciphered in the language
// data folder as the language code, "p" for the phonetic keyboard, and
// "Stch.ini" ("HINpStch.ini"), with four sections of "letter=keys" lines,
// the letter in ISCII: VOWELS, VOWELMODIFIER, CONSONANTS and MATRAS.
//
// The layout file names letter classes (V1, C5, M3, ...) rather than
// letters; ExpandClass gives each class's ISCII letters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/smart_string.h"

// Keys and values longer than this are not taken: such a line stores nothing.
constexpr size_t kKeyTableFieldMax = 7;

class CPhoneticKeyTable {
 public:
  enum Section { kVowels, kVowelModifier, kConsonants, kMatras, kSectionCount };
  using Entry = std::pair<std::string, std::string>;

  // Reads folder\<code><prefix>Stch.ini (plain or enciphered). A missing folder
  // or file, or one that fails the scrambler's check, leaves the table empty;
  // the result is always 1.
  int Load(const char* code, const char* prefix, const char* folder);
  // 1 and the keys when the letter (ISCII) is in the list its first byte's
  // class chooses, else 0.
  int LookUpKeys(const char* letter, CSmartString& keys) const;
  // Appends the entries of one section's lines (as a section read gives them,
  // each zero-terminated, the list ending in an empty one).
  void ReadSection(Section section, const char* lines);

  const std::vector<Entry>& List(Section section) const { return lists_[section]; }
  // Whether the last Load read a deciphered temporary copy.
  bool ReadTemporaryCopy() const { return temporary_; }

  static const char* SectionName(Section section);
  // The ISCII letters of a letter class (kinds 100 to 143), in table order;
  // empty for a class without letters or an unknown kind.
  static std::string ExpandClass(int kind);

 private:
  std::vector<Entry> lists_[kSectionCount];
  bool temporary_ = false;
};
