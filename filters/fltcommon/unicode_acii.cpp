#include "filters/unicode_acii.h"

#include <cctype>
#include <vector>

#include "engine/app_lsm.h"
#include "filters/acii_format.h"

namespace acii {
namespace {

bool IsJoiner(char16_t u) { return u == 0x200C || u == 0x200D; }

// A no-break space, and the blanks of other widths (en, em, thin, hair, the
// ideographic space...): the document has one blank.
bool IsBlank(char16_t u) {
  return u == 0xA0 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F || u == 0x3000;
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
// and the joiner after it where it ends in joiners; empty: none): converted
// together with it, as one text, and its own bytes taken off again, so that a
// piece that goes on a word reads as the whole word would (a joiner after a
// halant is one the converter writes, elsewhere it is not). The language
// escape in front is kept.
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
// and its last joiner when joiners follow that letter. The converter reads a
// joiner by the character before it only, and once a joiner has come, by
// none: these two say all it needs.
std::u16string WordEnd(const std::u16string& before, const char16_t* units, size_t n) {
  std::u16string end = before;
  for (size_t k = 0; k < n; ++k) {
    if (!IsJoiner(units[k])) end.assign(1, units[k]);
    else if (!end.empty()) end = std::u16string(1, end[0]) + units[k];
  }
  return end;
}

}  // namespace

std::string FromUnicode(CAppLSM* manager, int language, const char16_t* text, size_t length,
                        UnicodeContext& context, bool english) {
  std::string out;
  if (!text || length == 0) return out;
  out.reserve(length);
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

  bool roman = false;  // the reader is in English, announced in this piece
  auto announce = [&] {
    if (!roman) out += "\xEF\x41";
    roman = true;
    context.lookForWord = false;
  };
  for (size_t i = 0; i < length;) {
    const char16_t u = text[i];
    const bool goesOn = i == 0 && !context.wordEnd.empty();  // this piece goes on an Indian word
    if (letter(u) || (IsJoiner(u) && goesOn)) {
      size_t j = i;
      while (j < length && (letter(text[j]) || IsJoiner(text[j]))) ++j;
      const std::u16string before = goesOn ? context.wordEnd : std::u16string();
      if (!ConvertAfter(manager, bengali, devanagari, before, text + i, j - i, out)) {
        // One at a time: what converts goes in, each other letter becomes
        // "?"; a joiner the script cannot write only joins, and is left out.
        std::u16string end = before;
        for (size_t k = i; k < j; ++k) {
          if (!ConvertAfter(manager, bengali, devanagari, end, text + k, 1, out) && !IsJoiner(text[k])) out += '?';
          end = WordEnd(end, text + k, 1);
        }
      }
      context.wordEnd = WordEnd(before, text + i, j - i);
      context.lookForWord = true;
      roman = false;
      i = j;
      continue;
    }
    context.wordEnd.clear();
    if (IsJoiner(u) || IsInvisible(u)) {
      ++i;  // joins nothing here, or shows nothing
      continue;
    }
    if (u < 0x80 || IsBlank(u)) {
      // English words take the blanks and marks before them along, as does
      // text the source marks English: the stretch is announced as Roman.
      // Marks between Indian words stay Indian.
      if (context.lookForWord) {
        bool word = english && i == 0;
        for (size_t j = i; j < length && !word && !letter(text[j]); ++j)
          word = text[j] < 0x80 ? std::isalnum(text[j]) != 0 : EnglishByte(text[j]) > 0xA0;
        if (word) announce();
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
    // A pair of surrogates is one character.
    const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    out += '?';
    i += pair ? 2 : 1;
  }
  return out;
}

}  // namespace acii
