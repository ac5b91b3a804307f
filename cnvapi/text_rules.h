// The text rules of the conversion API that need no engine: taking the ACII
// escapes and control bytes out of ISCII, and finding the pieces of mixed
// text that the phonetic conversions convert.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qex {

// The one rule for ISCII going where there is no room for ACII's markup (the
// display font's code, phonetic Roman text): copies the first n bytes of src
// without the escapes (0xEF and the byte after it; a final 0xEF alone) and
// without the attribute control bytes 0x02, 0x03, 0x0B, 0x1E and 0x1F. Every
// other byte is text and stays: a tab, a line break, SUB (the substitute of a
// character ISCII cannot hold). Returns the bytes written; dst may be src and
// is not terminated.
size_t StripMarkup(const char* src, size_t n, char* dst);
// Whether the first n bytes hold any byte StripMarkup takes out (the escape
// and the attribute control bytes): without one, StripMarkup changes nothing
// and HoldsOtherScript is false.
bool HasMarkup(const char* text, size_t n);

// Whether ISCII text (its first n bytes) holds a character that text of the
// language's own script, its display font's code or its phonetic text, has
// no room for: a letter of another script (a byte above 0xA0 after that
// script's escape; the languages that share a Unicode block share their
// letters), or, in an Indian language, a code page 1252 letter or sign after
// the Roman escape. Written there, it would read back as a letter of the
// language's script. An escape is markup, no character: one with no such
// letter after it holds none.
bool HoldsOtherScript(const char* text, size_t n, int language);
// The languages whose letters ISCII text (its first n bytes) holds after
// their escapes (a byte above 0xA0 read in that language), each once; a
// language named by escapes with no letter after them is not among them.
std::vector<int> LanguagesOfLetters(const char* text, size_t n);

// Whether ISCII text (its first n bytes, read in the language) holds an EXT
// with nothing after it to extend (at the end, or before a blank, a digit, an
// escape): it stands for no character, and every route that reads ISCII as
// characters refuses the text for it, as the Unicode converter does.
bool HoldsLoneExt(const char* text, size_t n, int language);

// Which bytes a phonetic conversion converts: the letters of its source
// script (Roman letters from phonetic text, with the signs the phonetic
// keyboard spells letters with; ISCII bytes above 0xA0 from ISCII) and the
// digits beside them.
enum class PieceSource { kRoman, kIscii };

// The next piece from position from of text[0, length): a longest stretch of
// source letters and digits. An escape (0xEF and the byte after it) is never
// in a piece, whichever class its second byte has. False when there is none.
bool NextPiece(const char* text, size_t length, size_t from, PieceSource source, size_t* start, size_t* size);

// Phonetic text's escape: a backslash before a byte the reader could take
// into a piece (a Roman letter, a digit, "|", "^", "~", ".", "_" or the
// backslash itself) stands for that byte as it is, outside every piece, as
// the underscore stands for nothing. A backslash before any other byte is
// itself.
constexpr unsigned char kPhoneticEscape = '\\';
bool PhoneticEscapable(unsigned char b);

// A stretch of phonetic text as ISCII goes into it: a piece's spelling, bytes
// that pass, or a run of Roman letters that touches no spelling (an English
// word, which passes as it is and is read as the language's letters). source
// is the ISCII the stretch stands for.
struct PhoneticPart {
  enum Kind { kSpelling, kPassing, kEnglish } kind;
  std::string source;
  std::string text;
};

// The parts as ISCII's stretches lie: the pieces (spelt by spell, which
// answers false when a piece has no spelling), the bytes between them, and
// among those the runs of Roman letters that touch no piece. False when a
// piece has no spelling.
template <class Spell>
bool SplitForPhonetic(std::string_view iscii, Spell spell, std::vector<PhoneticPart>& parts);

// The one writer of phonetic text: the parts joined, each passing byte that
// the reader would take into a piece (by the rule NextPiece reads with) given
// with the escape before it.
std::string JoinPhonetic(const std::vector<PhoneticPart>& parts);

// Bytes between the pieces of phonetic text as they read: each escape gives
// the byte after it.
std::string UnescapePhonetic(std::string_view text);

template <class Spell>
bool SplitForPhonetic(std::string_view iscii, Spell spell, std::vector<PhoneticPart>& parts) {
  auto latin = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // The bytes between two pieces (or an end): a run of Roman letters at an
  // edge that touches a piece passes escaped with the bytes around it.
  auto between = [&](size_t from, size_t to, bool pieceBefore, bool pieceAfter) {
    size_t i = from;
    while (i < to) {
      size_t j = i;
      while (j < to && latin(iscii[j])) ++j;
      if (j > i) {
        const bool touches = (i == from && pieceBefore) || (j == to && pieceAfter);
        const std::string run(iscii.substr(i, j - i));
        parts.push_back({touches ? PhoneticPart::kPassing : PhoneticPart::kEnglish, run, run});
        i = j;
        continue;
      }
      while (j < to && !latin(iscii[j])) ++j;
      const std::string bytes(iscii.substr(i, j - i));
      parts.push_back({PhoneticPart::kPassing, bytes, bytes});
      i = j;
    }
  };
  size_t copied = 0, start = 0, size = 0;
  while (NextPiece(iscii.data(), iscii.size(), copied, PieceSource::kIscii, &start, &size)) {
    between(copied, start, copied > 0, true);
    PhoneticPart part{PhoneticPart::kSpelling, std::string(iscii.substr(start, size)), std::string()};
    if (!spell(part.source, part.text)) return false;
    parts.push_back(std::move(part));
    copied = start + size;
  }
  between(copied, iscii.size(), copied > 0, false);
  return true;
}

}  // namespace qex
