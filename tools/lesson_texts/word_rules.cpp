/*
 * Judges words by three separate tests: a lookup in a list of unfit words, a count of the places
 * that write a Hindi word, and a check that its display code cuts into units. Reading the list
 * expands it into a map from each inflected form to its entry, so a query scans the starred stems
 * and then does one map lookup. The place counts grow with each AddPlace, so the sources must be
 * added before HindiVerdict is asked, or it turns words down for want of places.
 */
#include "word_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include "typing_alignment.h"

namespace lessontexts {

namespace {

// The first byte decides: in UTF-8 each byte of a character beyond ASCII is 0x80 or more.
bool Hindi(const std::string& word) { return !word.empty() && static_cast<unsigned char>(word[0]) >= 0x80; }

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool Vowel(char c) { return std::string("aeiou").find(c) != std::string::npos; }

std::vector<std::string> EnglishForms(const std::string& e) {
  // The plural and the verb forms; not -er, -est or -y, which would take
  // butter for butt and cocky for cock: such forms are entries of their own.
  std::vector<std::string> out = {e};
  // Endings go on without asking whether the result is a word: "bake" also gives "bakeed", which
  // merely fills the map.
  for (const char* s : {"s", "es", "ed", "ing", "ings"}) out.push_back(e + s);
  // No length is tested, only the last two letters: "run" gives "running", and "open" gives
  // "openning" beside "opening". An empty entry has last 0 and passes none of the tests below.
  const char last = e.empty() ? 0 : e.back();
  // A short word doubles its last consonant (cum, cummed).
  if (e.size() >= 2 && !Vowel(last) && last != 'y' && last != 'w' && last != 'x' && Vowel(e[e.size() - 2]))
    for (const char* s : {"ed", "ing", "ings"}) out.push_back(e + last + s);
  if (last == 'e') {
    out.push_back(e + "d");
    for (const char* s : {"ing", "ings"}) out.push_back(e.substr(0, e.size() - 1) + s);
  }
  // An adjective or noun in -y: its comparisons and plural (sexier, sexiest).
  if (last == 'y')
    for (const char* s : {"ies", "ied", "ier", "iest"}) out.push_back(e.substr(0, e.size() - 1) + s);
  return out;
}

// The vowel signs a Hindi stem drops before its endings.
const char* const kStemEnds[] = {"\u093E", "\u0940", "\u0947", "\u094B"};
// Noun, adjective and verb endings: -ा, -े, -ी, -ों, -ें, -ियाँ, -ियों, -ना,
// -ता, -कर, ...
const char* const kHindiEndings[] = {
    "\u093E", "\u0947", "\u0940", "\u094B", "\u094B\u0902", "\u0947\u0902", "\u0940\u0902", "\u093F\u092F\u093E\u0901",
    "\u093F\u092F\u093E\u0902", "\u093F\u092F\u094B\u0902", "\u093E\u090F\u0901", "\u093E\u090F\u0902",
    "\u093E\u0913\u0902", "\u0913\u0902", "\u090F\u0901", "\u090F\u0902", "\u0928\u093E", "\u0928\u0947", "\u0928\u0940",
    "\u0924\u093E", "\u0924\u0947", "\u0924\u0940", "\u092F\u093E", "\u092F\u0947", "\u0908", "\u090F", "\u0915\u0930"};

std::vector<std::string> HindiForms(const std::string& e) {
  std::vector<std::string> out = {e};
  std::string stem = e;
  // At most one sign is dropped, and never the whole word: साला gives the stem साल. The bare stem
  // is not added to the forms, so साल itself is not taken for साला.
  for (const char* end : kStemEnds)
    if (EndsWith(stem, end) && stem.size() > std::string(end).size()) {
      stem.resize(stem.size() - std::string(end).size());
      break;
    }
  for (const char* end : kHindiEndings) {
    out.push_back(stem + end);
    // Some endings follow the full word: जा loses its sign for the stem ज, but जाना is जा with
    // -ना.
    if (stem != e) out.push_back(e + end);
  }
  return out;
}

std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values; in the default C locale
  // it leaves the bytes of Devanagari as they are.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The code points of a UTF-8 string.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length and each further byte adds six bits: E0 A4 95 becomes 0,
    // 0x24, then 0x915. A sequence cut off by the end of the string yields what was read.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + k < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(v);
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string Encode(const std::vector<char32_t>& cps) {
  std::string out;
  for (char32_t v : cps) {
    if (v < 0x80) {
      out += static_cast<char>(v);
    } else if (v < 0x800) {
      out += static_cast<char>(0xC0 | (v >> 6));
      out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (v >> 12));
      out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (v & 0x3F));
    }
  }
  return out;
}

// A letter of a Devanagari word: the block but for the danda, the double
// danda and the digits.
bool DevanagariLetter(char32_t v) { return v >= 0x0900 && v <= 0x097F && !(v >= 0x0964 && v <= 0x096F); }

}  // namespace

std::vector<std::string> FormsOf(const std::string& entry) {
  return Hindi(entry) ? HindiForms(entry) : EnglishForms(entry);
}

bool UnfitWords::Read(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  // Cleared only once the file is open, so a failed Read keeps the former list.
  entries_.clear();
  stems_.clear();
  forms_.clear();
  for (std::string line; std::getline(in, line);) {
    // Must go before the test for "*", which looks at the last character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.back() == '*') {
      line.pop_back();
      // A lone "*" would leave an empty stem, which every word begins with.
      if (!line.empty()) stems_.push_back(Lower(line));
    } else {
      entries_.push_back(Lower(line));
      // emplace keeps the first entry when two share a form, so EntryOf names the one earlier in
      // the file.
      for (const std::string& form : FormsOf(entries_.back())) forms_.emplace(form, entries_.back());
    }
  }
  return true;
}

std::string UnfitWords::EntryOf(const std::string& word) const {
  const std::string w = Lower(word);
  // Stems come before forms; a word shorter than the stem compares unequal.
  for (const std::string& stem : stems_)
    if (w.compare(0, stem.size(), stem) == 0) return stem + "*";
  auto it = forms_.find(w);
  return it == forms_.end() ? "" : it->second;
}

void Attestations::AddPlace(const std::string& text) {
  const std::vector<char32_t> cps = Decode(text);
  // Sets, so that a word repeated within one place counts once; the counts are of places, not of
  // occurrences.
  std::set<std::string> words, pieces;
  for (size_t i = 0; i < cps.size();) {
    if (!DevanagariLetter(cps[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < cps.size() && DevanagariLetter(cps[end])) ++end;
    const std::string run = Encode(std::vector<char32_t>(cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end)));
    // A piece of an abbreviation: after a full stop, or before one that a
    // letter follows ("कि.मी.", "आई.ए.एस"); a word before a sentence's
    // full stop is a word.
    const bool piece = (i > 0 && cps[i - 1] == '.') ||
                       (end + 1 < cps.size() && cps[end] == '.' && DevanagariLetter(cps[end + 1]));
    (piece ? pieces : words).insert(run);
    i = end;
  }
  for (const std::string& w : words) ++places_[w];
  for (const std::string& w : pieces) ++abbreviations_[w];
}

int Attestations::Places(const std::string& word) const {
  // find, not [], which would add an entry for each word asked about.
  auto it = places_.find(word);
  return it == places_.end() ? 0 : it->second;
}

int Attestations::AbbreviationPlaces(const std::string& word) const {
  auto it = abbreviations_.find(word);
  return it == abbreviations_.end() ? 0 : it->second;
}

std::string HindiVerdict(const std::string& word, bool known, const Attestations& sources) {
  if (!known) return "not in the Hindi spelling list";
  const int places = sources.Places(word);
  // Must precede the plain test for zero, which would hide this reason.
  if (places == 0 && sources.AbbreviationPlaces(word) > 0) return "the second sources write it only in abbreviations";
  if (places == 0) return "no second source writes it";
  // Zero is already dealt with, so places is 1 here; the wording holds only while kLeastPlaces is
  // 2.
  if (places < kLeastPlaces) return "the second sources write it in one place only";
  constexpr int kTwinRatio = 10;
  // A word in ten places or more is accepted without looking for a twin.
  if (places < kTwinRatio) {
    static const std::pair<char32_t, char32_t> kLengths[] = {
        {0x0907, 0x0908}, {0x0908, 0x0907}, {0x0909, 0x090A}, {0x090A, 0x0909},
        {0x093F, 0x0940}, {0x0940, 0x093F}, {0x0941, 0x0942}, {0x0942, 0x0941}};
    std::vector<char32_t> cps = Decode(word);
    // Changes one vowel at a time, so a twin differing in two lengths is not found.
    for (size_t i = 0; i < cps.size(); ++i)
      for (const auto& [from, to] : kLengths) {
        if (cps[i] != from) continue;
        std::vector<char32_t> twin = cps;
        twin[i] = to;
        const std::string other = Encode(twin);
        const int otherPlaces = sources.Places(other);
        // With the word in 3 places, a twin in 30 rejects it and one in 29 does not.
        if (otherPlaces >= kTwinRatio * places)
          return "a slip of " + other + ", which the second sources write in " + std::to_string(otherPlaces) +
                 " places to its " + std::to_string(places);
      }
  }
  return "";
}

// Takes the display code, whereas HindiVerdict takes UTF-8.
bool CutsIntoWholeUnits(const std::string& display) { return vorpel::UnitsCutApart(display).empty(); }

}  // namespace lessontexts
