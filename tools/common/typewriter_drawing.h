// How the typewriter course draws what a key of its keyboard types, in
// HINtarv0 codes: the one rule behind the course's fonts (its texts and its
// key panels), its key legends and the captions and game keys that name its
// keys.
//
// In a word, a typewriter prints each key beside what the keys before it
// printed, and the keys after it complete it:
//   - a half letter's key prints the letter's half form, as HINtarv0 draws
//     the letter inside a conjunct (क् as its half form, ण् without its stem):
//     the stem key after it makes the full letter (ण with . and k), a letter
//     after it the conjunct (ण्ड), but RA after it stands full beside the
//     half form, so the course types no half letter before RA;
//   - the rakar key prints its mark under the letter before it (HINtarv0's
//     rakar mark), where the engine joins the two into a form of its own;
//   - the reph key prints the reph over the letter before it (र्ड; ई as इ
//     with the reph): the course types it after the syllable it heads;
//   - the anusvara key prints its dot at one place, wherever the keys
//     before it left the pen: where no sign before it reaches (HINtarv0's
//     typewriter dot, 80), for the engine draws it beside a bare letter (E2)
//     but joins it to the E, AI, O, AU or long I sign before it (में), and
//     E2 after such a sign runs into its stroke or loop; the candrabindu
//     key prints its sign short of the pen (8E), where EE reaches into the
//     sign after it (माँ));
//   - every other key prints what the engine draws for it typed alone.
// Standing alone (on its key panel, on its legend, in a caption that names
// keys), a key must read by itself: a half letter keeps its halant mark (घ्,
// where its half form alone reads as the digit ६); the reph key still draws
// the reph; every other key draws as in a word.
// A sign is drawn on the dotted circle (88) it stands on alone; a font or a
// text that sets it beside a letter leaves the circle out.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "suite_engine.h"

namespace typewriterdrawing {

// HINtarv0's codes the typewriter prints as marks of their own.
inline constexpr char kPlaceholder = '\x88';
inline const std::string kRephMark = "\x88\xE3";
inline const std::string kRakarMark = "\x88\xE0";
inline const std::string kNasalDot = "\x80";
inline const std::string kCandrabindu = "\x8E";

// The half form of a drawing that ends in a stem letter's halant form (the
// letter's half form, the stem, the halant mark), or "" for any other: how a
// drawing of the engine is read back as the half form the course draws.
inline std::string HalfForm(const std::string& typed) {
  if (typed.size() < 3 || typed.compare(typed.size() - 2, 2, "\x74\xE1") != 0) return "";
  const std::string half = typed.substr(0, typed.size() - 2);
  // A sign typed alone on the placeholder is no letter.
  return half.back() == kPlaceholder ? std::string() : half;
}

// The reph key types RA with the halant mark (and the width after RA) when
// typed alone.
inline bool IsReph(const std::string& typed) { return typed == "\x66\xE1" || typed == "\x66\xE1\xFA"; }

struct KeyDrawing {
  std::string inWord;  // beside the keys typed before and after it
  std::string alone;   // standing alone
};

// A half letter (a letter with the halant, typed with its half letter's key
// or with the halant key after it) typed before RA prints its half form
// beside a full RA, two letters a reader takes apart (प्र as प् र, क्र read
// as "कर"): a typewriter types RA after a letter with the rakar key, whose
// mark goes under the letter. before: the ISCII the keys before type, after:
// what the keys after them type.
inline bool HalfLetterBeforeRa(const std::string& before, const std::string& after) {
  return !before.empty() && before.back() == '\xE8' && !after.empty() && after.front() == '\xCF';
}

// Where in the keys a key that types a half letter is followed by a key that
// types RA (HalfLetterBeforeRa), or npos. alone(key): the ISCII the key types
// alone.
template <class Alone>
size_t HalfLetterBeforeRaAt(const std::string& keys, Alone&& alone) {
  std::string before;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string typed = alone(keys[i]);
    if (i > 0 && HalfLetterBeforeRa(before, typed)) return i - 1;
    before = std::move(typed);
  }
  return std::string::npos;
}

// What each key of the engine's typewriter keyboard types alone (ISCII),
// each key asked of the engine once.
class KeysTypedAlone {
 public:
  explicit KeysTypedAlone(suiteengine::Engine& engine) : engine_(engine) {}
  const std::string& operator()(char key) {
    auto it = typed_.find(key);
    if (it == typed_.end())
      it = typed_.emplace(key, engine_.DisplayToIscii(engine_.Type("Typewriter", std::string(1, key)))).first;
    return it->second;
  }

 private:
  suiteengine::Engine& engine_;
  std::map<char, std::string> typed_;
};

// The same, each key typed alone on the engine's typewriter keyboard.
inline size_t HalfLetterBeforeRaAt(suiteengine::Engine& engine, const std::string& keys) {
  return HalfLetterBeforeRaAt(keys, KeysTypedAlone(engine));
}

// The key on the typewriter keyboard whose letter (म) joins no letter before
// it into a form of its own: typed after a half letter's key, it shows the
// half form the engine draws inside a conjunct.
inline constexpr char kPlainLetterKey = 'e';

// The drawings of the keys (one key, or the run of keys a code of the course
// composes) on the engine's typewriter keyboard; both "" when the keys type
// nothing, inWord "" for a half letter whose half form the engine does not
// show.
inline KeyDrawing DrawingOf(suiteengine::Engine& engine, const std::string& keys) {
  const std::string typed = engine.Type("Typewriter", keys);
  if (typed.empty()) return {};
  if (IsReph(typed)) return {kRephMark, kRephMark};
  const std::string iscii = engine.DisplayToIscii(typed);
  if (iscii == "\xE8\xCF") return {kRakarMark, typed};
  if (iscii == "\xA2") return {kNasalDot, typed};
  if (iscii == "\xA1") return {kCandrabindu, typed};
  const auto first = iscii.empty() ? 0 : static_cast<unsigned char>(iscii[0]);
  const bool halfLetter = iscii.size() >= 2 && iscii.back() == '\xE8' && first >= 0xB3 && first <= 0xD8;
  if (halfLetter) {
    const std::string letter = engine.Type("Typewriter", std::string(1, kPlainLetterKey));
    const std::string joined = engine.Type("Typewriter", keys + kPlainLetterKey);
    if (letter.empty() || joined.size() <= letter.size() ||
        joined.compare(joined.size() - letter.size(), letter.size(), letter) != 0)
      return {"", typed};
    return {joined.substr(0, joined.size() - letter.size()), typed};
  }
  return {typed, typed};
}

}  // namespace typewriterdrawing
