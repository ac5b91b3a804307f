// The units of an Inscript practice text as the sequence mode types them,
// found when the text is loaded: each word is read back through the suite's
// engine (the display code to the script code, each code to the key that
// types it on the Inscript keyboard), its keys are typed through the
// keystroke engine to check that they draw the word, and the word is cut by
// the units' rule (unit_cut.h). So any text the tutor is given, shipped or
// replaced, is typed key by key, without a table made beforehand.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorpel::inscript {

struct TextUnit {
  int start = 0;  // 0-based offset in the text
  int16_t length = 0;
  uint8_t keyCount = 0;  // none: a blank or a character read no other way
  // A sign of the letter before it (its first key typed alone is drawn on
  // the dotted circle): a vowel sign, the halant, a nukta.
  bool sign = false;
  uint32_t keysAt = 0;  // where its keys stand in the cut's keys
};

// The text cut into units, blanks and line ends included, in order, and the
// keys that type them, one unit's after another's: a few bytes a unit, so
// that the cut of a text holds a small multiple of it.
struct TextCut {
  std::vector<TextUnit> units;
  std::string keys;
  std::string_view KeysOf(const TextUnit& u) const { return std::string_view(keys).substr(u.keysAt, u.keyCount); }
};

// taught: the keys the exercise has shown; a conjunct's own key is typed
// only where it is among them (else its letters are typed one key each). A
// word that the engine cannot read, or whose keys do not draw it, is cut
// into its display units with no keys (judged by the sequence table).
TextCut CutText(const std::string& text, const std::set<char>& taught);

}  // namespace vorpel::inscript
