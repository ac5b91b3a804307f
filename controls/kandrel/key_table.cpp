/*
 * Loads the key tables that tell which keys type a letter, and looks letters up in them. Load has
 * the language's file deciphered, reads its four sections one by one and passes each to
 * ReadSection, which adds the entries to that section's list. LookUpKeys then picks the list by
 * the class of the letter, so it finds nothing until Load has filled the lists. ExpandClass stands
 * apart and works from a fixed table.
 */
#include "key_table.h"

#include <cstring>

#include "common/ini_file.h"
#include "iscii_classes.h"
#include "key_sentence.h"
#include "layout_file.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

// The size of the buffer one section is read into.
constexpr DWORD kSectionBuffer = 32765;

// The letters of the classes V1 to V8, C1 to C20, M1 to M10, VM and S1 to S5
// (kinds 100 to 143).
const char* const kClassLetters[] = {
    "\xA4\xA5", "\xA6\xA7", "\xA8\xA9", "\xAA", "\xAB\xAC\xAD", "\xAE\xAF", "\xB0\xB1\xB2", "",           // V1-V8
    "\xB3\xB4", "\xB5\xB6", "\xB7",     "\xB8\xB9", "\xBA\xBB\xBC", "\xBD\xBE", "\xBF\xC0", "\xC1",    // C1-C8
    "\xC2\xC3", "\xC4\xC5", "\xC6\xC7", "\xC8\xC9", "\xCA\xCB",     "\xCC",     "\xCD\xCE", "\xCF\xD0",  // C9-C16
    "\xD1\xD2\xD3", "\xD4", "\xD5\xD6\xD7", "\xD8",                                                    // C17-C20
    "\xDA", "\xDB\xDC", "\xDD\xDE\xDF", "\xE0\xE1\xE2", "\xE3", "\xE4\xE5\xE6", "\xE7", "", "", "",     // M1-M10
    "\xA1\xA2\xA3",                                                                                    // VM
    "", "", "", "", "",                                                                                // S1-S5
};
static_assert(sizeof(kClassLetters) / sizeof(kClassLetters[0]) == 44, "one entry per class kind 100 to 143");

}  // namespace

const char* CPhoneticKeyTable::SectionName(Section section) {
  static const char* const names[kSectionCount] = {"VOWELS", "VOWELMODIFIER", "CONSONANTS", "MATRAS"};
  return names[section];
}

// Kind 100 is the first entry: 108 gives index 8, the letters B3 and B4 of C1. A kind outside 100
// to 143 gives an empty string, as do the classes without letters.
std::string CPhoneticKeyTable::ExpandClass(int kind) {
  if (kind < 100 || kind > 143) return std::string();
  return kClassLetters[kind - 100];
}

void CPhoneticKeyTable::ReadSection(Section section, const char* lines) {
  // The section comes as strings that each end in a null, with an empty string after the last, so
  // stepping over one null reaches the next line.
  for (const char* line = lines; *line; line += std::strlen(line) + 1) {
    std::string text;
    for (const char* p = line; *p; ++p)
      if (*p != ' ' && *p != '\t') text += *p;
    if (text.find(';') != std::string::npos) continue;  // a comment, wherever the ';' stands
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
      if (text.empty()) continue;
      return;  // a line that is no entry ends the section
    }
    // A second '=' makes it unclear where the key ends, so the line is skipped.
    if (text.find('=', equals + 1) != std::string::npos) continue;
    std::string key = text.substr(0, equals), value = text.substr(equals + 1);
    if (key.empty() || key.size() > kKeyTableFieldMax || value.size() > kKeyTableFieldMax) continue;
    lists_[section].emplace_back(std::move(key), std::move(value));
  }
}

int CPhoneticKeyTable::Load(const char* code, const char* prefix, const char* folder) {
  // Emptied first, so a load that finds no file leaves no entries of an earlier language behind.
  for (auto& list : lists_) list.clear();
  temporary_ = false;
  if (!folder || !*folder) return 1;
  const std::string path = KandrelDataPath(folder, code, prefix, "Stch.ini");
  CIniScrambler scrambler(kKandrelKeySentence);
  CSmartString work;
  const int result = scrambler.DecryptToTemp(path.c_str(), work);
  if (!(result & 0x100) && !(result & 0x400)) return 1;
  temporary_ = (result & kScrambleConverted) != 0;
  std::vector<char> buffer(kSectionBuffer);
  for (int s = 0; s < kSectionCount; ++s) {
    const Section section = static_cast<Section>(s);
    const DWORD got = GetPrivateProfileSectionA(SectionName(section), buffer.data(), kSectionBuffer, work);
    if (got == 0 || got == kSectionBuffer - 2) continue;  // empty, or cut short by the buffer
    ReadSection(section, buffer.data());
  }
  // Only a file made by the conversion is deleted, and only after the last section has been read
  // from it.
  if (temporary_) DeleteFileA(work);
  return 1;
}

// The first byte picks the section, but the whole text has to equal an entry's key. With duplicate
// keys the first entry wins, and on 0 the caller's keys stay unchanged.
int CPhoneticKeyTable::LookUpKeys(const char* letter, CSmartString& keys) const {
  Section section;
  if (IsVowel(letter, 0))
    section = kVowels;
  else if (IsConsonant(letter, 0))
    section = kConsonants;
  else if (IsMatra(letter, 0))
    section = kMatras;
  else if (IsVowelModifier(letter, 0))
    section = kVowelModifier;
  else
    return 0;
  for (const Entry& entry : lists_[section])
    if (entry.first == letter) {
      keys = entry.second.c_str();
      return 1;
    }
  return 0;
}
