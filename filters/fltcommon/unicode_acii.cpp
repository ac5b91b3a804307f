#include "filters/unicode_acii.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/app_lsm.h"
#include "engine/default_ignorable.h"
#include "engine/text_marks.h"
#include "filters/acii_format.h"

namespace acii {
namespace {

// The longest stretch of blanks and marks held back for the piece after it
// to tell its language: a longer one (no line of text) is read where it
// stands, as one before a line's end.
constexpr size_t kMostHeld = 64 * 1024;

// The units of the character at text[i]: a pair of surrogates is one.
size_t UnitsAt(const char16_t* text, size_t length, size_t i) {
  return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF
             ? 2
             : 1;
}

// Whether the character at text[i] shows nothing (a joiner among them).
bool ShowsNothingAt(const char16_t* text, size_t length, size_t i) {
  const char32_t c = UnitsAt(text, length, i) == 2
                         ? 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00)
                         : text[i];
  return textmarks::ShowsNothing(c);
}

// A no-break space, the blanks of other widths (en, em, thin, hair, the
// ideographic space...), and the line and paragraph separators a browser
// draws as a blank: the document has one blank.
bool IsBlank(char16_t u) {
  return u == 0xA0 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F || u == 0x3000 ||
         textmarks::ShownAsBlank(u);
}

// UC2SC of units, appended; false when the manager cannot convert them all.
// The run holds no U+001A: SUB is the converter's stand-in for a letter ISCII
// has not, which a reader would drop; a zero would end the text.
bool Convert(CAppLSM* manager, int bengali, int devanagari, const char16_t* units, size_t n, std::string& out) {
  if (!manager || n == 0) return n == 0;
  const int capacity = 4 * static_cast<int>(n) + 4;
  std::vector<char> bytes(static_cast<size_t>(capacity) + 1, 0);
  int written = 0;
  const int ok = manager->UC2SC(reinterpret_cast<const unsigned short*>(units), 0, static_cast<int>(n) - 1,
                                bytes.data(), capacity, &written, 0, bengali, devanagari);
  if (!ok || written < 0 || written > capacity) return false;
  for (int i = 0; i < written; ++i) {
    const char c = bytes[static_cast<size_t>(i)];
    if (c) out += c == '\x1A' ? '?' : c;
  }
  return true;
}

// UC2SC of units that go on a word whose end was before (its last letter,
// and the character after it where it ends in characters that show nothing;
// empty: none): converted
// together with it, as one text, and its own bytes taken off again, so that a
// piece that goes on a word reads as the whole word would (a joiner after a
// halant is a halant the converter writes, elsewhere it is not). The
// language escape in front is kept.
bool ConvertAfter(CAppLSM* manager, int bengali, int devanagari, const std::u16string& before, const char16_t* units,
                  size_t n, std::string& out) {
  if (before.empty()) return Convert(manager, bengali, devanagari, units, n, out);
  std::u16string whole = before;
  whole.append(units, n);
  std::string alone, both;
  if (!Convert(manager, bengali, devanagari, before.data(), before.size(), alone) ||
      !Convert(manager, bengali, devanagari, whole.data(), whole.size(), both) || both.compare(0, alone.size(), alone) != 0)
    return Convert(manager, bengali, devanagari, units, n, out);
  std::string rest = both.substr(alone.size());
  if (!rest.empty() && static_cast<unsigned char>(rest[0]) != kEscape && alone.size() >= 2 &&
      static_cast<unsigned char>(alone[0]) == kEscape)
    rest.insert(0, alone, 0, 2);
  out += rest;
  return true;
}

// The end of a word that goes on with the units after it: its last letter,
// and the last character that shows nothing when such follow that letter.
// The converter reads such a character by the letter before it only, and
// once one has come, by none: these two say all it needs.
std::u16string WordEnd(const std::u16string& before, const char16_t* units, size_t n) {
  std::u16string end = before;
  for (size_t k = 0; k < n;) {
    const size_t size = UnitsAt(units, n, k);
    if (!ShowsNothingAt(units, n, k)) end.assign(units + k, size);
    else if (!end.empty()) end = std::u16string(1, end[0]) + std::u16string(units + k, size);
    k += size;
  }
  return end;
}

}  // namespace

std::string FromUnicode(CAppLSM* manager, int language, const char16_t* text, size_t length,
                        UnicodeContext& context, bool more) {
  std::string out;
  const int bengali = language == 6 ? 6 : 3;
  const int devanagari = language == 2 || language == 12 ? language : 1;
  // The letters of a script whose language is not installed are characters
  // the document cannot hold, never the letters of the same ISCII bytes in
  // another script. Each block's language: Devanagari's is installed with the
  // editor's; then Bengali (or Assamese), Gurmukhi, Gujarati, Oriya, Tamil,
  // Telugu, Kannada and Malayalam.
  static const int kBlockLanguage[] = {0, 0, 11, 10, 7, 4, 5, 8, 9};
  bool installed[9] = {true};
  for (int block = 1; block < 9; ++block)
    installed[block] = manager && manager->IsLanguageLoaded(block == 1 ? bengali : kBlockLanguage[block]) != 0;
  auto letter = [&installed](char16_t u) { return u >= 0x0900 && u < 0x0D80 && installed[(u - 0x0900) / 0x80]; };
  // An Indian word starts at a letter, or at the dotted circle of INV.
  auto indian = [&letter](char16_t u) { return letter(u) || u == textmarks::kDottedCircle; };
  // What tells the language of the blanks and marks before it: an Indian
  // word, an English word's letter or digit, a line's end. A character that
  // shows nothing (the soft hyphen, a letter of code page 1252 as well) tells
  // nothing.
  auto tells = [&indian](char16_t u) {
    return indian(u) || u == '\r' || u == '\n' ||
           (u < 0x80 ? std::isalnum(u) != 0 : !textmarks::ShowsNothing(u) && EnglishByte(u) > 0xA0);
  };
  // Blanks and marks held back from the piece before read on with this one;
  // while a piece tells nothing either, it only goes on the stretch held.
  std::u16string joined;
  if (!context.held.empty()) {
    if (more && text && std::none_of(text, text + length, tells) && context.held.size() + length <= kMostHeld) {
      context.held.append(text, length);
      return out;
    }
    joined = std::move(context.held);
    context.held.clear();
    if (text) joined.append(text, length);
    text = joined.data();
    length = joined.size();
  }
  if (!text || length == 0) return out;
  out.reserve(length);

  bool roman = false;  // the reader is in English, announced in this piece
  auto announce = [&] {
    if (!roman) out += "\xEF\x41";
    roman = true;
    context.lookForWord = false;
  };
  for (size_t i = 0; i < length;) {
    const char16_t u = text[i];
    const bool goesOn = i == 0 && !context.wordEnd.empty();  // this piece goes on an Indian word
    // An Indian word: its letters and the characters that show nothing among
    // and after them, which the converter reads by the word they stand in;
    // the dotted circle where a word starts is its INV.
    // (Where the text before ends in a digit or a danda, no word goes on.)
    const bool inv = u == textmarks::kDottedCircle &&
                     (context.wordEnd.empty() || !textmarks::IndianLetter(context.wordEnd[0]));
    if (letter(u) || inv || (goesOn && ShowsNothingAt(text, length, i))) {
      size_t j = inv ? i + 1 : i;
      while (j < length && (letter(text[j]) || ShowsNothingAt(text, length, j))) j += UnitsAt(text, length, j);
      const std::u16string before = goesOn && !inv ? context.wordEnd : std::u16string();
      if (!ConvertAfter(manager, bengali, devanagari, before, text + i, j - i, out)) {
        // One at a time: what converts goes in, each other letter becomes
        // "?"; a character that shows nothing and that the script cannot
        // write is left out.
        std::u16string end = before;
        for (size_t k = i; k < j;) {
          const size_t size = UnitsAt(text, length, k);
          if (!ConvertAfter(manager, bengali, devanagari, end, text + k, size, out) &&
              !ShowsNothingAt(text, length, k))
            out += '?';
          end = WordEnd(end, text + k, size);
          k += size;
        }
      }
      context.wordEnd = WordEnd(before, text + i, j - i);
      context.lookForWord = true;
      roman = false;
      i = j;
      continue;
    }
    context.wordEnd.clear();
    if (ShowsNothingAt(text, length, i)) {
      i += UnitsAt(text, length, i);  // joins nothing here, and shows nothing
      continue;
    }
    if (u < 0x80 || IsBlank(u)) {
      if (u == '\r' || u == '\n') {
        // A line ends the stretch: the next line looks for its word afresh.
        out += static_cast<char>(u);
        context.lookForWord = true;
        ++i;
        continue;
      }
      // English words take the blanks and marks before them on their line
      // along: the stretch is announced as Roman. Marks before an Indian
      // word or a line's end stay in the language before them. Where the
      // piece ends before either, the next piece tells: the stretch is held
      // back for it.
      if (context.lookForWord) {
        size_t j = i;
        while (j < length && !tells(text[j])) ++j;
        if (j == length && more && length - i <= kMostHeld) {
          context.held.assign(text + i, length - i);
          return out;
        }
        if (j < length && !indian(text[j]) && text[j] != '\r' && text[j] != '\n') announce();
        context.lookForWord = false;
      }
      out += IsBlank(u) ? ' ' : IsControlNotHeld(u) ? '?' : static_cast<char>(u);
      ++i;
      continue;
    }
    // A letter of code page 1252 is English, and goes in as its byte.
    if (const int byte = EnglishByte(u); byte > 0) {
      announce();
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    out += '?';
    i += UnitsAt(text, length, i);
  }
  return out;
}

std::u16string AsShown(const char16_t* text, size_t length) {
  std::u16string out;
  if (!text) return out;
  out.reserve(length);
  for (size_t i = 0; i < length;) {
    const size_t size = UnitsAt(text, length, i);
    if (textmarks::ShownAsBlank(text[i])) out += u' ';
    else if (!ShowsNothingAt(text, length, i)) out.append(text + i, size);
    i += size;
  }
  return out;
}

}  // namespace acii
