#include "text_rules.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/ids.h"
#include "engine/text_marks.h"
#include "filters/acii_format.h"

namespace qex {

size_t StripMarkup(const char* src, size_t n, char* dst) {
  size_t out = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(src[i]);
    if (b == 0xEF) {
      ++i;
      continue;
    }
    if (b == 0x02 || b == 0x03 || b == 0x0B || b == 0x1E || b == 0x1F) continue;
    dst[out++] = src[i];
  }
  return out;
}

bool HasMarkup(const char* text, size_t n) {
  for (unsigned char b : {0xEF, 0x02, 0x03, 0x0B, 0x1E, 0x1F})
    if (std::memchr(text, b, n)) return true;
  return false;
}

namespace {

// The Unicode block of a language's letters; 0 for English and unknown ids.
unsigned BlockOf(int language) {
  switch (language) {
    case kLangHindi:
    case kLangMarathi:
    case kLangSanskrit: return 0x0900;
    case kLangBengali:
    case kLangAssamese: return 0x0980;
    case kLangPunjabi: return 0x0A00;
    case kLangGujarati: return 0x0A80;
    case kLangOriya: return 0x0B00;
    case kLangTamil: return 0x0B80;
    case kLangTelugu: return 0x0C00;
    case kLangKannada: return 0x0C80;
    case kLangMalayalam: return 0x0D00;
    default: return 0;
  }
}

}  // namespace

namespace {

// Where a reader in the language stands: in English (after the Roman
// escape), or in a language whose letters are of another block than the
// language's own (after that language's escape); named: the language the
// last escape named (0 where the reader is back in its own, or in English).
struct Reading {
  bool roman;
  bool foreign;
  int named;
};

// Walks ISCII as a reader in the language does: each escape switches where
// the reader is and is no character itself, and each byte of text goes to
// visit with where the reader is there and the byte after it (-1 at the
// end). Stops when visit returns true.
template <class Visit>
bool Walk(const char* text, size_t n, int language, Visit visit) {
  const unsigned own = BlockOf(language);
  Reading at{own == 0, false, 0};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = bytes[i];
    if (b == acii::kEscape) {
      if (i + 1 >= n) break;
      const unsigned char attribute = bytes[++i];
      if (attribute == acii::kRoman) {
        at = {true, false, 0};
      } else if (attribute == acii::kDefaultLanguage) {
        at = {own == 0, false, 0};
      } else if (const int named = acii::LanguageOfAttribute(attribute); named > 0) {
        at = {false, BlockOf(named) != own, named};
      }
      continue;
    }
    if (visit(b, at, i + 1 < n ? static_cast<int>(bytes[i + 1]) : -1)) return true;
  }
  return false;
}

}  // namespace

bool HoldsOtherScript(const char* text, size_t n, int language) {
  const bool indian = BlockOf(language) != 0;
  return Walk(text, n, language, [indian](unsigned char b, Reading at, int) {
    return (at.roman && indian && b >= 0x80) || (at.foreign && b > 0xA0);
  });
}

std::vector<int> LanguagesOfLetters(const char* text, size_t n) {
  std::vector<int> languages;
  Walk(text, n, kLangEnglish, [&languages](unsigned char b, Reading at, int) {
    if (at.named > 0 && b > 0xA0 && std::find(languages.begin(), languages.end(), at.named) == languages.end())
      languages.push_back(at.named);
    return false;
  });
  return languages;
}

bool HoldsLoneExt(const char* text, size_t n, int language) {
  if (!std::memchr(text, textmarks::kIsciiExt, n)) return false;  // most text has no EXT at all
  return Walk(text, n, language, [](unsigned char b, Reading at, int next) {
    return !at.roman && b == textmarks::kIsciiExt && !(next >= 0 && textmarks::ExtExtends(static_cast<unsigned char>(next)));
  });
}

namespace {

// The classes are tested in this order: Latin, ISCII, digit, other.
bool Converts(unsigned char b, PieceSource source) {
  const bool latin = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  if (latin) return source == PieceSource::kRoman;
  if (b > 0xA0) return source == PieceSource::kIscii;
  return b >= '0' && b <= '9';
}

bool LetterOrDigit(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'); }

// The phonetic keyboard spells a few letters with signs: the danda "|" (and
// "||"), "^", "~" and "." before a letter (".D" for the nukta letter, ".N"
// for candrabindu), "^" before a digit (the script's digits), and the
// underscore between two letters, which keeps them apart. They belong to the
// piece, else the ISCII conversion's own phonetic text would not read back.
// An underscore never starts a piece: with no letter of the piece before it
// there is nothing for it to keep apart.
bool ConvertsAt(const unsigned char* bytes, size_t length, size_t at, PieceSource source, bool starts) {
  const unsigned char b = bytes[at];
  if (b == 0xEF) return false;
  if (source == PieceSource::kRoman) {
    if (b == '|') return true;
    if ((b == '^' || b == '~' || b == '.') && at + 1 < length) {
      const unsigned char next = bytes[at + 1];
      if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z')) return true;
      if (b == '^' && next >= '0' && next <= '9') return true;
    }
    if (b == '_' && !starts && at > 0 && at + 1 < length) {
      const unsigned char before = bytes[at - 1], next = bytes[at + 1];
      if ((LetterOrDigit(before) || before == '|') &&
          (LetterOrDigit(next) || next == '|' || next == '^' || next == '~' || next == '.'))
        return true;
    }
  }
  return Converts(b, source);
}

// The bytes that go together outside any piece: an ACII escape (0xEF and the
// byte after it), and in phonetic text the escape and the byte it gives.
size_t PairAt(const unsigned char* bytes, size_t length, size_t at, PieceSource source) {
  if (bytes[at] == 0xEF) return 2;
  if (source == PieceSource::kRoman && bytes[at] == kPhoneticEscape && at + 1 < length &&
      PhoneticEscapable(bytes[at + 1]))
    return 2;
  return 1;
}

}  // namespace

bool NextPiece(const char* text, size_t length, size_t from, PieceSource source, size_t* start, size_t* size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t p = from;
  while (p < length && !ConvertsAt(bytes, length, p, source, true)) p += PairAt(bytes, length, p, source);
  if (p >= length) return false;
  size_t end = p;
  while (end < length && ConvertsAt(bytes, length, end, source, end == p)) ++end;
  *start = p;
  *size = end - p;
  return true;
}

bool PhoneticEscapable(unsigned char b) {
  return LetterOrDigit(b) || b == '|' || b == '^' || b == '~' || b == '.' || b == '_' || b == kPhoneticEscape;
}

std::string JoinPhonetic(const std::vector<PhoneticPart>& parts) {
  std::string out;
  unsigned char before = 0;  // the byte written last, 0 where none or escaped (it joins nothing)
  for (size_t k = 0; k < parts.size(); ++k) {
    const PhoneticPart& part = parts[k];
    if (part.kind != PhoneticPart::kPassing) {
      out += part.text;
      if (!part.text.empty()) before = static_cast<unsigned char>(part.text.back());
      continue;
    }
    for (size_t i = 0; i < part.text.size(); ++i) {
      const auto b = static_cast<unsigned char>(part.text[i]);
      unsigned char next = 0;
      if (i + 1 < part.text.size())
        next = static_cast<unsigned char>(part.text[i + 1]);
      else
        for (size_t j = k + 1; j < parts.size() && !next; ++j)
          if (!parts[j].text.empty()) next = static_cast<unsigned char>(parts[j].text[0]);
      bool escape;
      if (LetterOrDigit(b)) {
        escape = true;  // a Roman letter that touches a spelling would join it
      } else if (b == kPhoneticEscape) {
        escape = PhoneticEscapable(next);
      } else if (PhoneticEscapable(b)) {
        // What the reader does with the byte between these neighbours, were
        // the one before it part of a piece.
        const unsigned char window[3] = {before, b, next};
        escape = ConvertsAt(window, next ? 3 : 2, 1, PieceSource::kRoman, false);
      } else {
        escape = false;
      }
      if (escape) out += static_cast<char>(kPhoneticEscape);
      out += static_cast<char>(b);
      before = escape ? 0 : b;
    }
  }
  return out;
}

std::string UnescapePhonetic(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size(); ++i) {
    if (PairAt(bytes, text.size(), i, PieceSource::kRoman) == 2 && i + 1 < text.size()) {
      if (bytes[i] == 0xEF) out += text[i];  // markup passes as it is
      ++i;
    }
    out += text[i];
  }
  return out;
}

}  // namespace qex
