// How a word of an Inscript practice text is cut into the units a learner
// types: the finest runs of its bytes that runs of its keys type, in the same
// order. Each run of keys typed alone through the keystroke engine must draw
// the same letters as its bytes (the dotted circle a sign is drawn on when
// typed alone, and the codes that only carry width, aside). Most units are
// one key; a letter drawn in front of what is typed before it (the I sign, a
// reph) or a conjunct drawn as one shape makes one unit with it, however many
// keys that takes. The key practice's guide cuts the texts it loads by this
// rule, and the lesson text tool checks with it that every practice text it
// writes cuts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace inscriptunits {

// A unit: so many bytes of the word, typed by so many of its keys, after
// those of the units before it (at most kMaxWeighedKeys keys, and the bytes
// they draw).
struct Unit {
  uint16_t length;
  uint16_t keyCount;
};

// Types keys (the characters the US keyboard prints on them) on the Inscript
// keyboard and gives the display code drawn, "" when a key is refused.
using TypeKeys = std::function<std::string(const std::string& keys)>;

// The keystroke engine's routines that type a key and give the word drawn.
struct KeystrokeRoutines {
  int (*convert)(int virtualKey, int keyFlags);
  int (*wordSize)();
  int (*word)(char* buffer, int* count);
  int (*clear)();
};
// Types the keys through the engine (language and keyboard already chosen),
// as the typing screen does, Shift held for a key that the US keyboard types
// with it: a blank ends a word and goes into the text as itself. "" when a
// key is refused. The engine's buffers are cleared before, and after unless
// the engine is to go on in the last word typed.
std::string TypeThrough(const KeystrokeRoutines& engine, const std::string& keys, bool keepWord = false);

// Bytes that draw no letter of their own: the dotted circle and the codes
// that only carry width.
bool Letterless(unsigned char b);

// A unit is at most this many keys: a syllable with a reph, three
// consonants joined by halants, a nukta, a vowel sign and a nasal takes
// eleven. Bounding the runs keeps the cost of a word in step with its length.
constexpr size_t kMaxUnitKeys = 16;
// A word of more keys than this is cut unit by unit, each the shortest run
// that draws the letters that come next, in place of weighing every cut: the
// cost stays that of typing the word a few times over, however long it is.
constexpr size_t kMaxWeighedKeys = 64;

class Cutter {
 public:
  explicit Cutter(TypeKeys type) : type_(std::move(type)) {}
  // The finest cut of a word (display code) into units typed by consecutive
  // runs of its keys, each of at most kMaxUnitKeys keys; empty when the keys
  // do not type the word, or when no runs of them draw runs of its letters.
  std::vector<Unit> Cut(const std::string& word, const std::string& keys);
  // The display code the keys type (remembered for runs of at most
  // kMaxWeighedKeys keys, and at most kRemembered of them: a text of many
  // different runs costs no more memory than one of few).
  std::string Type(const std::string& keys);
  static constexpr size_t kRemembered = 1 << 14;

 private:
  std::string LettersOf(const std::string& run);
  // Where the letters of keys [i, j) end when they are the word's from byte
  // b on (with the letterless bytes after them), npos when they are not.
  size_t MatchRun(const std::string& word, const std::string& keys, size_t i, size_t j, size_t b);
  std::vector<Unit> CutShortestFirst(const std::string& word, const std::string& keys);
  TypeKeys type_;
  std::map<std::string, std::string> typed_, letters_;
};

}  // namespace inscriptunits
