// The ACII byte format: ISCII text in which 0xEF and one attribute byte switch
// bold, italic, underline, the language or the script. After the Roman escape
// (0xEF 0x41), up to the next language escape, the text is English: every
// byte beyond ASCII is the code page 1252 character it stands for.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace acii {

constexpr unsigned char kEscape = 0xEF;
constexpr unsigned char kBold = 0x30;
constexpr unsigned char kItalic = 0x31;
constexpr unsigned char kUnderline = 0x32;
constexpr unsigned char kDefaultLanguage = 0x40;
constexpr unsigned char kRoman = 0x41;
// Control bytes a reader drops, and the one that drops the byte after it too.
constexpr unsigned char kSkipPair = 0x1F;

// The attribute byte of languages 1 to 12 (index = language id); 0 for none.
constexpr unsigned char kLanguageAttribute[13] = {0,    0x42, 0x60, 0x43, 0x44, 0x45, 0x46,
                                                  0x47, 0x48, 0x49, 0x4A, 0x4B, 0x52};

inline unsigned char LanguageAttribute(int language) {
  return language >= 1 && language <= 12 ? kLanguageAttribute[language] : 0;
}

// The language id of a language attribute byte, or -1 when the byte is none.
inline int LanguageOfAttribute(unsigned char attribute) {
  for (int id = 1; id <= 12; ++id)
    if (kLanguageAttribute[id] == attribute) return id;
  return -1;
}

// A byte after the escape that names a language: the reader's own, Roman, or
// one of languages 1 to 12.
inline bool IsLanguageAttribute(unsigned char attribute) {
  return attribute == kDefaultLanguage || attribute == kRoman || LanguageOfAttribute(attribute) >= 0;
}

// The byte an English run holds for a character beyond ASCII, or -1 when it
// can hold none: code page 1252 has no such character (a C1 control is no
// letter, though the page's five empty bytes read back as one), or the byte is
// the escape 0xEF itself (the letter i with diaeresis).
inline int EnglishByte(char32_t c) {
  if (c < 0xA0 || c > 0xFFFF || c == 0xEF) return -1;
  const auto unit = static_cast<char16_t>(c);
  char byte = 0;
  BOOL lost = FALSE;
  if (WideCharToMultiByte(1252, 0, &unit, 1, &byte, 1, nullptr, &lost) != 1 || lost) return -1;
  return static_cast<unsigned char>(byte);
}

inline bool IsDroppedControl(unsigned char c) { return c == 0x02 || c == 0x03 || c == 0x0B || c == 0x1A || c == 0x1E; }

// The document holds TAB and the line ends (CR, LF) and no other control
// character: any other (U+0000 to U+001F, U+007F, U+0080 to U+009F) is a
// character it cannot hold, shown as "?" in its place on every way text comes
// in. Never its byte, which the ACII reader would drop, or with 0x1F drop the
// letter after it too.
inline bool IsControlNotHeld(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || (c >= 0x7F && c < 0xA0);
}

// Text whose bytes are its characters (the Indian font's code, phonetic
// Roman text): each control character the document cannot hold becomes "?".
inline void ControlsAsMarks(std::string& bytes) {
  for (char& b : bytes)
    if (static_cast<unsigned char>(b) < 0x80 && IsControlNotHeld(static_cast<unsigned char>(b))) b = '?';
}

}  // namespace acii
