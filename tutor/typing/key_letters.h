// The letters of a piece of Hindi (the script's code) in the form and order
// a keyboard's keys type them, so that the typing screen can count a slip as
// the keys it took. On the Inscript keyboard that is the letters as they
// stand. On the typewriter, whose keys follow rules, it is not:
// - the I sign is typed before the letters it is drawn after, and the reph
//   after the syllable it is drawn on (written there as the one code 0x02,
//   the reph key's: its RA and virama are parts of no other key's letters);
// - some letters are typed by a run of keys whose letters, one after
//   another, read otherwise (a half letter and the stem make the full
//   letter, the AA sign and the E sign the O sign); such a letter is written
//   as the run's keys' letters, where no key types it alone; where a key
//   does (KA has its own key, and the half KA key with the stem types it
//   too), the run is another reading; and where the letters stand as a
//   run's keys' letters (drawn apart), a key that parted them is written
//   between them as the code 0x03.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorpel {

class KeyLetters {
 public:
  // Letters as they stand.
  KeyLetters() = default;
  // A keyboard of rules: the letters each key types, and the runs of keys
  // that type other letters than theirs (each run's letters, and its keys'
  // letters in the order typed).
  KeyLetters(const std::vector<std::string>& keys, std::vector<std::pair<std::string, std::string>> runs);

  std::string Of(const std::string& letters) const;
  // The forms a key's letters take in those readings: Of them, and for the
  // typewriter's reph key also the reph's own code.
  std::vector<std::string> KeyForms(const std::string& letters) const;
  // The same with each reph before its letters: typed there too, the engine
  // draws it on the letters after it all the same.
  std::string RephFirst(const std::string& letters) const;
  // Every reading the engine draws the same, Of first, each once: the reph
  // typed first or last, the letters of their own keys typed as runs, an I
  // sign typed before it is drawn (alone, after the syllable it was typed
  // before; or on a letter, after signs drawn alone typed while it waited),
  // the candrabindu that is drawn as the bindu over a sign above the line.
  // On any keyboard.
  std::vector<std::string> Readings(const std::string& letters) const;

 private:
  std::string Keyed(const std::string& letters, bool rephFirst, bool asRuns, bool early) const;
  bool rules_ = false;
  std::vector<std::string> keys_;  // the letters each key types
  std::vector<std::pair<std::string, std::string>> runs_;  // the longest first
  std::vector<std::pair<std::string, std::string>> asRuns_;  // every run, letters of their own keys too
  std::vector<size_t> runsLastKey_;  // by run of asRuns_: the letters its last key types
};

}  // namespace vorpel
