/*
 * Produces the Devanagari labels of keyboard keys. Inscript labels are found by scan code in an
 * included table. Typewriter labels take two steps: ReadTypewriterKeys parses a rule source into a
 * map from typed character to UTF-8 text, passing the output column through IsciiToUtf8, and
 * TypewriterLabels then looks up a key's two characters in that map. The caller owns the map and
 * has to fill it first, because with an empty one the keys show their own characters.
 */
#include "layouts.h"

#include <fstream>
#include <iterator>

#include "inscript_unicode.h"
#include "table_source.h"

namespace artwork {
namespace {

// The Devanagari code points of ISCII 0xA1..0xFA, from the two code charts;
// 0 where ISCII has no letter.
constexpr unsigned short kDevanagari[] = {
    0x0901, 0x0902, 0x0903, 0x0905, 0x0906, 0x0907, 0x0908, 0x0909, 0x090A, 0x090B,  // A1..AA
    0x090E, 0x090F, 0x0910, 0x090D, 0x0912, 0x0913, 0x0914, 0x0911, 0x0915, 0x0916,  // AB..B4
    0x0917, 0x0918, 0x0919, 0x091A, 0x091B, 0x091C, 0x091D, 0x091E, 0x091F, 0x0920,  // B5..BE
    0x0921, 0x0922, 0x0923, 0x0924, 0x0925, 0x0926, 0x0927, 0x0928, 0x0929, 0x092A,  // BF..C8
    0x092B, 0x092C, 0x092D, 0x092E, 0x092F, 0x095F, 0x0930, 0x0931, 0x0932, 0x0933,  // C9..D2
    0x0934, 0x0935, 0x0936, 0x0937, 0x0938, 0x0939, 0, 0x093E, 0x093F, 0x0940,  // D3..DC
    0x0941, 0x0942, 0x0943, 0x0946, 0x0947, 0x0948, 0x0945, 0x094A, 0x094B, 0x094C,  // DD..E6
    0x0949, 0x094D, 0x093C, 0x0964, 0, 0, 0, 0, 0, 0,  // E7..F0
    0x0966, 0x0967, 0x0968, 0x0969, 0x096A, 0x096B, 0x096C, 0x096D, 0x096E, 0x096F,  // F1..FA
};
// The table is indexed by the byte minus 0xA1, so a missing or extra entry would shift the letters
// after it.
static_assert(std::size(kDevanagari) == 0xFA - 0xA1 + 1);

// Handles code points up to 0xFFFF, in one to three bytes: 0x0915 becomes E0 A4 95.
void AppendUtf8(unsigned cp, std::string* out) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Byte 0xB3 picks entry 18, which is 0x0915. On failure utf8 keeps what was converted before the
// bad byte. It is cleared before reading starts, so it must not be the same string as iscii.
bool IsciiToUtf8(const std::string& iscii, std::string* utf8) {
  utf8->clear();
  for (char ch : iscii) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      *utf8 += ch;
    } else if (c == 0xFF) {
      AppendUtf8(0x0930, utf8);
      AppendUtf8(0x094D, utf8);
    } else if (c >= 0xA1 && c <= 0xFA && kDevanagari[c - 0xA1]) {
      AppendUtf8(kDevanagari[c - 0xA1], utf8);
    } else {
      return false;
    }
  }
  return true;
}

bool ReadTypewriterKeys(const std::string& path, std::map<char, std::string>* keys, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot open";
    return false;
  }
  keys->clear();
  std::string line, section;
  for (int number = 1; std::getline(in, line); ++number) {
    auto fields = tablesource::Fields(line);
    if (fields.empty()) continue;
    if (fields[0].front() == '[') {
      section = fields[0];
      continue;
    }
    if (section != "[DIRECT]") continue;
    std::string typed, output, text;
    if (fields.size() != 2 || !tablesource::ParseField(fields[0], &typed) ||
        !tablesource::ParseField(fields[1], &output) || !IsciiToUtf8(output, &text)) {
      *error = path + ":" + std::to_string(number) + ": not a key and its ISCII output";
      return false;
    }
    // Rows that type a longer sequence must still parse but are not kept. If a key is repeated,
    // its last row wins.
    if (typed.size() == 1) (*keys)[typed[0]] = text;
  }
  if (keys->empty()) {
    *error = path + ": no [DIRECT] keys";
    return false;
  }
  return true;
}

KeyLabels InscriptLabels(const PhysicalKey& key) {
  for (const auto& k : inscript_unicode::kKeys)
    if (k.scan == key.scan) return {"", k.shifted, k.plain};
  return {};
}

KeyLabels TypewriterLabels(const std::map<char, std::string>& keys, const PhysicalKey& key) {
  // A zero plain character marks a key that types nothing, which gets default labels.
  if (!key.plain) return {};
  auto label = [&keys](char c) {
    auto it = keys.find(c);
    return it != keys.end() ? it->second : std::string(1, c);
  };
  return {"", label(key.shifted), label(key.plain)};
}

}  // namespace artwork
