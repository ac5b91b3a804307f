// Unicode text in the document's form (ACII): the one conversion every way
// text comes into the editor goes through (its Unicode property, a paste of
// text or HTML, an imported page), so that one character gives the same
// document wherever it comes from.
#pragma once

#include <cstddef>
#include <string>

class CAppLSM;

namespace acii {

// Where a text handed over in pieces (a page, one piece between two tags or
// references) stands when the next piece comes.
struct UnicodeContext {
  // An ASCII stretch here is still to be looked at: when it holds an English
  // word it is announced as Roman. So after Indian text, and at the start,
  // where the reader is in its own Indian language.
  bool lookForWord = true;
  // The end of the Indian word the text so far ends in: its last letter (or
  // sign), and its last joiner where joiners follow that; empty when the
  // text ends outside one.
  std::u16string wordEnd;
};

// The ACII of UTF-16 text:
// - ASCII as it is; TAB, CR and LF as they are, any other control character
//   "?" (IsControlNotHeld);
// - each stretch of Indian letters (with the joiners inside its words)
//   through the manager's UC2SC, its language escape in front; the Bengali
//   and Devanagari blocks take the language's own id where language is one
//   of theirs; the letters of a script whose language is not installed are
//   "?", each;
// - a joiner outside an Indian word, and the characters that show nothing
//   (IsInvisible), as nothing;
// - a no-break space and the blanks of other widths as a blank;
// - English (an ASCII stretch holding a word, a letter of code page 1252)
//   announced as Roman, such a letter as its byte;
// - any other character (one ISCII has not, an emoji, a lone surrogate,
//   U+FFFD) "?" in its place.
// english: the source marks this piece English (its blanks and marks at the
// start after Indian text are English too).
std::string FromUnicode(CAppLSM* manager, int language, const char16_t* text, size_t length,
                        UnicodeContext& context, bool english = false);

// A whole text, read from the start.
inline std::string FromUnicode(CAppLSM* manager, int language, const std::u16string& text) {
  UnicodeContext context;
  return FromUnicode(manager, language, text.data(), text.size(), context);
}

}  // namespace acii
