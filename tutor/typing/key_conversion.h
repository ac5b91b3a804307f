// The key conversion step of the typing box's Hindi paths: a typed character
// goes through the keystroke engine as the key that types it on the US
// keyboard; the box itself inserts nothing for it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

struct KeyConversion {
  int taken = 0;   // 1: the engine took the key
  int16_t v = 0;   // VkKeyScanA of the character: key code and shift state
  std::string word;
  int replace = 0;  // characters before the caret the word replaces
};

// Cancels the key (sets it to 0) and hands it to the engine.
KeyConversion ConvertKey(int16_t& keyAscii);
// The engine's glyph word and replace count, after a taken key.
void ReadGlyphWord(KeyConversion& c);

// Small helpers the Hindi paths share.
namespace unit_text {
namespace forms = platform::forms;
constexpr forms::OLE_COLOR kRed = 255, kBlack = 0;
inline bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
inline bool StartsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
inline bool OneOf(const std::string& s, std::initializer_list<const char*> set) {
  for (const char* m : set)
    if (s == m) return true;
  return false;
}
inline bool ByteIn(unsigned char b, std::initializer_list<int> set) {
  for (int m : set)
    if (b == m) return true;
  return false;
}
// Up to n characters of s from index from; nothing where s is shorter, as a
// template unit at the end of the text can be empty.
inline std::string Mid(const std::string& s, size_t from, size_t n = std::string::npos) {
  return from < s.size() ? s.substr(from, n) : std::string();
}
// A unit length kept as decimal text, as a number.
inline int Value(const std::string& decimal) { return std::atoi(decimal.c_str()); }
}  // namespace unit_text

}  // namespace vorpel
