#include "text_keys.h"

#include <algorithm>
#include <memory>

#include "dakrove_routines.h"
#include "display_units.h"
#include "platform/forms/form.h"
#include "script_reader.h"
#include "unit_cut.h"

namespace vorpel::inscript {

namespace {

bool Separates(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// What each key of the Inscript keyboard types, read for the time a text
// is read.
class Reader {
 public:
  Reader() : keys_(reader_.Keys("Inscript")) {}

  // The keys that type a word of display code: the fewest, a key of several
  // codes (a conjunct's) only where taught; "" when some code has no key.
  std::string KeysOf(const std::string& word, const std::set<char>& taught) {
    if (keys_.empty() || word.empty()) return "";
    const std::string codes = reader_.Iscii(word);
    if (codes.empty()) return "";
    const size_t n = codes.size();
    // fewest[i]: fewest keys typing codes i.. (-1: none); how[i]: which of
    // the keyboard's keys types the first of them.
    std::vector<int32_t> fewest(n + 1, -1);
    std::vector<uint16_t> how(n + 1);
    fewest[n] = 0;
    for (size_t i = n; i-- > 0;)
      for (size_t k = 0; k < keys_.size(); ++k) {
        const std::string& out = keys_[k].first;
        if (out.size() > 1 && !taught.count(keys_[k].second)) continue;
        if (codes.compare(i, out.size(), out) != 0 || fewest[i + out.size()] < 0) continue;
        const int32_t count = fewest[i + out.size()] + 1;
        if (fewest[i] < 0 || count < fewest[i]) {
          fewest[i] = count;
          how[i] = static_cast<uint16_t>(k);
        }
      }
    if (fewest[0] < 0) return "";
    std::string keys;
    keys.reserve(static_cast<size_t>(fewest[0]));
    for (size_t i = 0; i < n; i += keys_[how[i]].first.size()) keys += keys_[how[i]].second;
    return keys;
  }

 private:
  ScriptReader reader_;
  std::vector<std::pair<std::string, char>> keys_;  // codes typed, key
};

std::string TypeInscript(const std::string& keys) {
  std::string drawn;
  // The engine may not be there; the word is then read as display units.
  platform::forms::Trap([&] {
    if (!dakrove::SetLanguage("Hindi") || !dakrove::SetKeyboardType("Inscript")) return;
    drawn = inscriptunits::TypeThrough(
        {dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize, dakrove::GetGlyphWord, dakrove::ClearBuffers}, keys);
  });
  platform::forms::Err().Clear();
  return drawn;
}

}  // namespace

TextCut CutText(const std::string& text, const std::set<char>& taught) {
  TextCut cut;
  std::unique_ptr<Reader> reader;
  inscriptunits::Cutter cutter(TypeInscript);
  for (size_t at = 0; at < text.size();) {
    if (Separates(text[at])) {
      const bool blank = text[at] == ' ';
      cut.units.push_back({static_cast<int>(at), 1, static_cast<uint8_t>(blank ? 1 : 0), false,
                           static_cast<uint32_t>(cut.keys.size())});
      if (blank) cut.keys += ' ';
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !Separates(text[end])) ++end;
    const std::string word = text.substr(at, end - at);
    if (!reader) reader = std::make_unique<Reader>();
    std::vector<inscriptunits::Unit> units;
    const std::string keys = reader->KeysOf(word, taught);
    if (!keys.empty()) {
      units = cutter.Cut(word, keys);
      // Keys that draw the word and no runs of it: the word is one unit. A
      // word too long to weigh is never one unit (nor typed whole to ask).
      if (units.empty() && keys.size() <= inscriptunits::kMaxWeighedKeys && cutter.Type(keys) == word)
        units.push_back({static_cast<uint16_t>(word.size()), static_cast<uint16_t>(keys.size())});
    }
    if (!units.empty()) {
      size_t offset = at, key = 0;
      for (const inscriptunits::Unit& u : units) {
        const bool sign = offset > at && cutter.Type(keys.substr(key, 1)).find('\x88') != std::string::npos;
        cut.units.push_back({static_cast<int>(offset), static_cast<int16_t>(u.length), static_cast<uint8_t>(u.keyCount),
                             sign, static_cast<uint32_t>(cut.keys.size() + key)});
        offset += u.length;
        key += u.keyCount;
      }
      cut.keys += keys;
    } else {
      // Read as display units, a character no unit rule knows as one.
      for (size_t offset = at; offset < end;) {
        int16_t n = GlyphUnitLength(text, static_cast<int>(offset) + 1);
        if (n <= 0) n = 1;
        n = static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(n), end - offset));
        cut.units.push_back({static_cast<int>(offset), n, 0, false, static_cast<uint32_t>(cut.keys.size())});
        offset += static_cast<size_t>(n);
      }
    }
    at = end;
  }
  return cut;
}

}  // namespace vorpel::inscript
