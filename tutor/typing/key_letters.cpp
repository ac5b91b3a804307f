#include "key_letters.h"

#include <algorithm>
#include <iterator>

namespace vorpel {

namespace {

constexpr char kVirama = '\xE8', kNukta = '\xE9', kISign = '\xDB', kRa = '\xCF';
// The reph typed after its syllable: one key's, written as one code of no
// letter of the script, so that its RA and virama are never read as parts of
// other keys (RA typed after the syllable, the virama and RA of the rakaar
// key), which draw otherwise.
constexpr char kRephAfter = '\x02';
// A key that parts the keys of a run, drawing nothing itself: a code of no
// letter of the script either.
constexpr char kParted = '\x03';

// The consonants, and the invisible one a sign typed alone stands on.
bool IsConsonant(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0xB3 && b <= 0xD9;
}

// What follows the letters of a syllable: the vowel signs, the nasal signs
// and the visarga, the virama that ends a word's half letter, the nukta.
bool IsSign(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0xDA && b <= 0xE9) || (b >= 0xA1 && b <= 0xA3);
}

// The typewriter's order: in each syllable the I sign first, then the
// letters and the vowel signs, then the reph, then the nasal signs and the
// visarga; or the reph first of all. The I sign key waits for a letter, so
// where an I sign was typed may be earlier than it is drawn (early): one
// drawn alone (on no letter) before the syllable before it, since the
// engine hangs only one I sign on a letter and draws a second typed there
// after it; one on a letter before the signs and vowels drawn alone just
// before it, typed while it waited.
std::string InKeyOrder(const std::string& s, bool rephFirst, bool early) {
  auto isNasal = [](char c) { return static_cast<unsigned char>(c) >= 0xA1 && static_cast<unsigned char>(c) <= 0xA3; };
  const std::string kReph = {kRa, kVirama};
  constexpr char kNoLetter = '\xD9';
  std::string out;
  // Where in out the syllable before starts, and the signs drawn alone just
  // before.
  size_t last = std::string::npos, alone = std::string::npos;
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    if (!IsConsonant(s[i])) {
      // A letter of no consonant (a vowel, a sign with no letter to go on)
      // is drawn alone: an I sign typed before it waited past it.
      if (s[i] == ' ') alone = std::string::npos;
      else if (alone == std::string::npos) alone = out.size();
      out += s[i++];
      last = std::string::npos;
      continue;
    }
    const size_t start = out.size();
    const bool reph = s.compare(i, 2, kReph) == 0 && i + 2 < n && IsConsonant(s[i + 2]);
    if (reph) i += 2;
    const size_t letters = i++;
    const bool onNoLetter = s[letters] == kNoLetter;
    if (i < n && s[i] == kNukta) ++i;
    while (i + 1 < n && s[i] == kVirama && IsConsonant(s[i + 1])) {
      i += 2;
      if (i < n && s[i] == kNukta) ++i;
    }
    const size_t signs = i;
    while (i < n && IsSign(s[i])) ++i;
    std::string vowels = s.substr(signs, i - signs), nasals;
    while (!vowels.empty() && isNasal(vowels.back())) {
      nasals.insert(nasals.begin(), vowels.back());
      vowels.pop_back();
    }
    if (reph && rephFirst) out += kReph;
    if (const size_t iSign = vowels.find(kISign); iSign != std::string::npos) {
      const size_t at = !early ? std::string::npos : onNoLetter ? last : alone;
      if (at != std::string::npos) out.insert(at, 1, kISign);
      else out += kISign;
      vowels.erase(iSign, 1);
    }
    out.append(s, letters, signs - letters);
    out += vowels;
    if (reph && !rephFirst) out += kRephAfter;
    out += nasals;
    last = start;
    if (!onNoLetter) alone = std::string::npos;
    else if (alone == std::string::npos) alone = start;
  }
  return out;
}

// The engine draws the candrabindu as the bindu over a vowel or vowel sign
// that reaches above the line, and it reads back as the bindu: there the
// bindu may have been typed as the candrabindu.
std::string CandrabinduTyped(const std::string& s) {
  constexpr char kBindu = '\xA2', kCandrabindu = '\xA1';
  static const std::string kAbove = "\xA7\xAD\xAE\xAF\xB0\xB1\xB2\xDB\xDC\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7";
  std::string out = s;
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i] == kBindu && kAbove.find(out[i - 1]) != std::string::npos) out[i] = kCandrabindu;
  return out;
}

}  // namespace

KeyLetters::KeyLetters(const std::vector<std::string>& keys, std::vector<std::pair<std::string, std::string>> runs)
    : rules_(true), keys_(keys) {
  std::erase_if(runs, [](const auto& run) { return run.first == run.second; });
  std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  // A letter a key types alone is written as that key types it; as the run,
  // only in another reading.
  std::copy_if(runs.begin(), runs.end(), std::back_inserter(runs_),
               [&](const auto& run) { return std::find(keys.begin(), keys.end(), run.first) == keys.end(); });
  asRuns_ = std::move(runs);
  // The letters of each run's last key: the longest tail of its keys' letters
  // that one key types, or one letter.
  for (const auto& run : asRuns_) {
    const std::string& keyed = run.second;
    size_t last = 1;
    for (size_t n = keyed.empty() ? 0 : keyed.size() - 1; n > 1; --n)
      if (std::find(keys_.begin(), keys_.end(), keyed.substr(keyed.size() - n)) != keys_.end()) {
        last = n;
        break;
      }
    runsLastKey_.push_back(last);
  }
}

std::string KeyLetters::Of(const std::string& letters) const { return Keyed(letters, false, false, false); }

std::vector<std::string> KeyLetters::KeyForms(const std::string& letters) const {
  std::vector<std::string> out{Of(letters)};
  // The reph key: RA and the virama where no letter follows, the reph's own
  // code after the syllable it goes on.
  if (rules_ && letters == std::string{kRa, kVirama}) out.push_back(std::string(1, kRephAfter));
  return out;
}

std::string KeyLetters::RephFirst(const std::string& letters) const { return Keyed(letters, true, false, false); }

std::vector<std::string> KeyLetters::Readings(const std::string& letters) const {
  std::vector<std::string> out;
  for (const std::string& read : {letters, CandrabinduTyped(letters)})
    for (bool asRuns : {false, true})
      for (bool early : {false, true})
        for (bool rephFirst : {false, true})
          if (std::string r = Keyed(read, rephFirst, asRuns, early); std::find(out.begin(), out.end(), r) == out.end())
            out.push_back(std::move(r));
  return out;
}

std::string KeyLetters::Keyed(const std::string& letters, bool rephFirst, bool asRuns, bool early) const {
  if (!rules_) return letters;
  const std::string s = InKeyOrder(letters, rephFirst, early);
  const auto& runs = asRuns ? asRuns_ : runs_;
  std::string out;
  std::vector<bool> literal;  // by letter of out: not a run's keys
  for (size_t i = 0; i < s.size();) {
    const auto run = std::find_if(runs.begin(), runs.end(), [&](const auto& r) {
      if (s.compare(i, r.first.size(), r.first) != 0) return false;
      // A consonant that goes on as a half letter is not the full letter
      // the run types; with the nukta it is (the nukta's key follows the
      // run), unless a key types the letter with its nukta.
      const size_t next = i + r.first.size();
      if (!IsConsonant(r.first.back()) || next >= s.size()) return true;
      if (s[next] == kVirama) return false;
      return s[next] != kNukta || asRuns || std::find(keys_.begin(), keys_.end(), r.first + kNukta) == keys_.end();
    });
    if (run == runs.end()) {
      out += s[i++];
      literal.push_back(true);
    } else {
      out += run->second;
      literal.insert(literal.end(), run->second.size(), false);
      i += run->first.size();
    }
  }
  // Letters that are a run's keys' letters as they stand (the half KSSA and
  // the AA sign drawn apart on its placeholder) were not typed as that run,
  // which would have drawn the run's letter: a key between its keys parted
  // them, though it drew nothing (the nukta after the virama). It is a key
  // of its own, before the run's last key.
  for (size_t r = 0; r < asRuns_.size(); ++r) {
    const std::string& keys = asRuns_[r].second;
    const size_t last = runsLastKey_[r];
    for (size_t at = out.find(keys); at != std::string::npos; at = out.find(keys, at + 1)) {
      if (!std::all_of(literal.begin() + static_cast<long>(at), literal.begin() + static_cast<long>(at + keys.size()),
                       [](bool b) { return b; }))
        continue;
      const size_t parted = at + keys.size() - last;
      out.insert(parted, 1, kParted);
      literal.insert(literal.begin() + static_cast<long>(parted), false);
    }
  }
  return out;
}

}  // namespace vorpel
