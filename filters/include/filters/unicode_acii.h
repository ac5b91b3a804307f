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
  // word on its line it is announced as Roman. So after Indian text, at the
  // start of a line, and at the start, where the reader is in its own
  // Indian language.
  bool lookForWord = true;
  // The end of the Indian word the text so far ends in: its last letter (or
  // sign), and the last character that shows nothing where such follow it;
  // empty when the text ends outside one.
  std::u16string wordEnd;
  // Blanks and marks at the end of the last piece whose language the text
  // after them tells, not yet converted.
  std::u16string held;
  // The document's line or paragraph ended between two pieces (what was
  // held converted before it): the piece after the break begins no word,
  // and looks for its word afresh, as text after a line end does.
  void EndLine() {
    wordEnd.clear();
    lookForWord = true;
  }
};

// The ACII of UTF-16 text:
// - ASCII as it is; TAB, CR and LF as they are, any other control character
//   "?" (IsControlNotHeld) but the next line control, which shows nothing;
// - each Indian word (a stretch of Indian letters, with the characters that
//   show nothing among and after them, which the converter reads by the
//   word: after a halant a joiner or any other of them a halant of its kind;
//   led by the dotted circle where INV starts it)
//   through the manager's UC2SC, its language escape in front; the Bengali
//   and Devanagari blocks take the language's own id where language is one
//   of theirs; the letters of a script whose language is not installed are
//   "?", each;
// - every other character that shows nothing (textmarks::ShowsNothing:
//   a joiner outside an Indian word or after a digit, the zero width space,
//   the direction marks, the variation selectors, the soft hyphen, the next
//   line control...) as nothing; it tells no language either;
// - a no-break space, the blanks of other widths and the line and paragraph
//   separators (textmarks::ShownAsBlank) as a blank;
// - English (an ASCII stretch holding a word, a letter of code page 1252)
//   announced as Roman, such a letter as its byte; the blanks and marks
//   before an English word on its line go with it, others stay in the
//   language before them; CR and LF end the line;
// - any other character (one ISCII has not, an emoji, a lone surrogate,
//   U+FFFD) "?" in its place.
// more: the text goes on in a later piece (a page handed over between its
// tags and references): blanks and marks at the end whose language the text
// after them tells are held in the context, and come out with the next
// piece, or with a call with no text and more false when the line or the
// text ends. Each piece then reads as the whole text would.
std::string FromUnicode(CAppLSM* manager, int language, const char16_t* text, size_t length,
                        UnicodeContext& context, bool more = false);

// Text whose characters stand for bytes (the Indian font's code pasted as
// Unicode, phonetic Roman text) as it shows: the characters that show nothing
// (textmarks::ShowsNothing) stand for no byte of it and go in as nothing, the
// line and paragraph separators as a blank, as in every other text.
std::u16string AsShown(const char16_t* text, size_t length);

// A whole text, read from the start.
inline std::string FromUnicode(CAppLSM* manager, int language, const std::u16string& text) {
  UnicodeContext context;
  return FromUnicode(manager, language, text.data(), text.size(), context);
}

}  // namespace acii
