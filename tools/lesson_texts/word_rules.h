// Which words a lesson text may take: not a word of the list of unfit words
// in any of its forms, and, for a Hindi word, one a reader knows. Shared by
// the tool and its --check.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lessontexts {

// The words no lesson may teach (data/tutor/unfit_words.txt), UTF-8. An
// entry stands for its inflections too: an English entry for its plural,
// its verb forms and its comparisons ("wank": wanks, wanked, wanking,
// wanker; "sexy": sexier, sexiest), a Hindi entry for its noun, adjective
// and verb endings on its stem ("साला": साले, सालों, साली). An entry ending
// in "*" stands for every word it begins.
class UnfitWords {
 public:
  // False with a message when the file cannot be read.
  bool Read(const std::string& path, std::string* error);
  // The entry the word is a form of (compared in lower case), "" when none.
  std::string EntryOf(const std::string& word) const;
  size_t size() const { return entries_.size() + stems_.size(); }

 private:
  std::vector<std::string> entries_, stems_;
  std::map<std::string, std::string> forms_;  // every form of every entry, and its entry
};

// The English and Hindi inflections of an entry that EntryOf takes for it.
std::vector<std::string> FormsOf(const std::string& entry);

// Where the second sources (the English-Hindi dictionary and the Hindi
// prose) write each Hindi word: the lines of the dictionary and the messages
// of the prose that hold it as a word, and those that hold it only as a
// piece of an abbreviation (a run of letters with a full stop against it,
// "कि.मी.").
class Attestations {
 public:
  // Adds the runs of Devanagari letters of one place (a dictionary line, a
  // message).
  void AddPlace(const std::string& text);
  int Places(const std::string& word) const;
  int AbbreviationPlaces(const std::string& word) const;

 private:
  std::map<std::string, int> places_, abbreviations_;
};

// Why a Hindi word (UTF-8) is no word a reader knows, "" when it is one:
// the spelling list must know it (known), the second sources must write it
// in two places at least, and the same word with one vowel's length changed
// (इ and ई, उ and ऊ, and their signs) must not be written ten times as often
// where the word itself stands in fewer than ten places: that is a slip of
// the other (उपर of ऊपर).
std::string HindiVerdict(const std::string& word, bool known, const Attestations& sources);

// Whether a Hindi word as a text holds it (the display code) cuts into the
// units the typing screen selects and checks it by, whole
// (vorpel::UnitsCutApart): a word cut apart is never drawn into a text.
bool CutsIntoWholeUnits(const std::string& display);

// The least number of places of the second sources that a Hindi word must
// stand in.
constexpr int kLeastPlaces = 2;

}  // namespace lessontexts
