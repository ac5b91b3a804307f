// The suite's language manager for Hindi, loaded beside the keystroke engine
// for as long as a screen reads display code back as the script's code.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/module.h"

class CAppLSM;

namespace vorpel {

class ScriptReader {
 public:
  ScriptReader();
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // The script code (ISCII) of a piece of HINtarv0 display code; "" where
  // the manager is not there or reads nothing.
  // A sign with no letter before it is weighed by drawing the letters around
  // it, within `reach` bytes either side, with and without the letter of no
  // sound it was typed on; in a word of no more than `reach` bytes, the whole
  // word. A syllable is drawn from its own codes, so the answer is the same,
  // and a long word costs its length, not its length squared.
  static constexpr size_t kSignReach = 48;
  // The longest word whose letters are drawn whole before they are walked.
  static constexpr size_t kWholeWord = 64;
  std::string Iscii(const std::string& displayCodes, size_t reach = kSignReach) const;
  // The same as the box shows it: where it draws a virama apart that the
  // letters read back would join into a conjunct (typed twice, or the
  // rakaar key after it), the virama twice, the script's code for it: the
  // first virama between two letters whose doubling draws the codes. Only
  // the viramas near where the letters' drawing first differs from the codes
  // are tried, each drawn with the units around it alone (a unit of the
  // drawing reads a few bytes), so that a long word costs its length.
  // draws, where given: whether the letters given draw the codes (known on
  // the way, so that a caller need not draw them again).
  std::string ShownLetters(const std::string& displayCodes, bool* draws = nullptr) const;
  // What each key of a keyboard of the language types, in the script's
  // code, with the key's character; none where the keyboard is not there.
  std::vector<std::pair<std::string, char>> Keys(const char* keyboard) const;
  // On a keyboard of rules, the runs of two or three keys that type other
  // letters than their keys' letters one after another (a half letter and
  // the stem make the full letter): each run's letters, and its keys'
  // letters in the order typed. None on a keyboard without rules.
  std::vector<std::pair<std::string, std::string>> KeyRuns(const char* keyboard) const;
  // The HINtarv0 display code of a piece of script code.
  std::string Display(const std::string& iscii) const;

 private:
  struct Key {
    std::string typed;    // the key's character, as the keyboard gives it
    std::string letters;  // in the script's code
    char key = 0;
  };
  // The letters with INV before each sign they hold that is drawn alone.
  std::string WithNoLetters(const std::string& letters, size_t reach) const;
  // The drawing of script code unit by unit, as SC2FC walks it: where each
  // unit begins in the letters and in the drawing.
  // (Four bytes a place: a long word is walked once, and its every unit's
  // places are written to memory the walk takes anew.)
  struct Walked {
    std::string codes;
    std::vector<uint32_t> from, at;
  };
  Walked Walk(const std::string& iscii) const;
  // One unit drawn from the NUL-ended source (wordStart: it begins a word),
  // appended to codes; the bytes it took (at least one).
  size_t DrawUnit(const char* source, bool wordStart, std::string& codes) const;
  bool IsBlank(char c) const;
  // Whether the letters with a second virama at `virama` draw the codes
  // (the walk being theirs as they are, whose last `same` codes are the
  // codes' own).
  bool DrawnApartAt(const std::string& letters, const Walked& walk, size_t same, size_t virama,
                    const std::string& displayCodes) const;
  mutable signed char blank_[256];  // IsBlankChar of each byte (-1: not asked yet)
  // rules: whether the keyboard runs its keys through rules.
  std::vector<Key> ReadKeys(const char* keyboard, int* id, bool* rules) const;
  std::string Script(int id, const std::string& typed) const;
  mutable std::map<std::string, std::vector<std::pair<std::string, std::string>>> keyRuns_;  // by keyboard

  HMODULE vok_ = nullptr;
  CAppLSM* manager_ = nullptr;
  void (*free_)(CAppLSM*) = nullptr;
};

// Whether a syllable begins with the letter at i of a text in the script's
// code. The candrabindu, the anusvara and the visarga join whatever stands
// before them; a vowel sign, a virama or a nukta joins a consonant (with its
// nukta) and stands alone after anything else; a consonant after a virama
// joins the consonant before it, unless the virama was typed twice.
bool BeginsSyllable(const std::string& letters, size_t i);

// Where the whole syllables of a text in HINtarv0 display code end (with
// their signs, however the font orders their codes), as byte counts, the
// text's size last; empty when the text does not read back as the script's
// letters that draw it. Of the ends before the last, only those within the
// first upTo codes are given (so a long text costs its length, not its
// length squared).
std::vector<size_t> SyllableEnds(const std::string& displayCodes, size_t upTo = std::string::npos);

}  // namespace vorpel
