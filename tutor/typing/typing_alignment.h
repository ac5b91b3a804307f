// The one rule the typing screen judges by: what the typing box shows is cut
// into units (English: characters; Hindi: the display units the template is
// selected by), words being separated by blanks, and lined up with the
// template's units by the fewest edits. Every unit typed wrong, left out or
// typed too many (a blank among them) is one edit, so a slip costs one error
// wherever it falls and never puts the words after it out of step.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorpel {

struct TextUnit {
  int start = 0, length = 0;  // characters of the text
  std::string codes;
};

// The units of a text. English: one per character. Hindi: the display unit
// found at each place (a code that begins none is a unit of its own), with
// the trailing codes that close its letters (those among its codes too), a
// prefix glyph taken with the unit after it, and a lone trailing stroke
// taken with the unit it ends.
std::vector<TextUnit> SplitUnits(const std::string& text, bool english);

// Whether the text typed so far for a Hindi unit can still become it: it
// holds no letter or sign the unit has not (a letter typed whole before it
// turns half, a rakaar letter typed plain, the virama and stems between are
// steps on the way).
bool OnTheWayTo(const std::string& typed, const std::string& unit);

// Whether a Hindi unit begins a syllable (a letter with the half letters
// before it and its signs) after the unit before it (null: none).
bool StartsSyllable(const std::string* before, const std::string& unit);

// Whether two Hindi units are the same as drawn (a sign typed alone stands on
// a placeholder).
bool Same(const std::string& a, const std::string& b);

// Whether what is typed for a template unit may still become it through the
// keys of its word after the letters its I sign is drawn before: the I sign
// itself (nothing typed for the unit yet, on the Inscript keyboard), or the
// marks (the reph, the anusvara) the typewriter's keys put on the I sign
// after those letters (the unit typed differs only in the I sign's form).
bool ISignToCome(const std::string& typed, const std::string& unit);

// The alignment of the typed units with the template's, kept from key to
// key: only the rows of the units that changed are worked out again, each in
// a band around the place the row before reached.
class TypingAlignment {
 public:
  enum class Mark : unsigned char { kRight, kWrong, kOpen };
  struct Result {
    int cost = 0;           // units typed wrong, left out or too many
    int closedCost = 0;     // the same for the words a blank has closed
    int due = 0;            // the template unit to type next
    int passed = 0;         // template units the typing has passed
    int extra = 0;          // typed units that stand for none of the template's
    std::vector<Mark> marks;  // one per typed unit
    std::vector<int> aligned;  // the template unit each stands for (-1: none)
  };
  // The letters of a piece of Hindi display code (the script's codes) as
  // its keys type them, and as they may also be typed otherwise, in another
  // order or by other keys, that the engine draws the same.
  struct LetterReadings {
    std::string keys;
    std::vector<std::string> others;
  };
  // What the letters of a piece of display code are, to count the slips in
  // syllables a key has reshaped; without it such a block counts as one slip
  // by the number of syllables alone. keys: the letters of each key of the
  // keyboard (those that type more than one, as a conjunct's or a half
  // letter's, count: typed for another key, they are one slip).
  void ReadLetters(std::function<LetterReadings(const std::string&)> letters, std::vector<std::string> keys = {});
  // The template's units; a new template starts afresh.
  void Template(const std::vector<TextUnit>& units);
  // Lines up the typed units. The last one (or the last two) is open when
  // the word it is in is still being typed and it is on its way to its
  // template unit: it then counts no error, and that template unit stays
  // due.
  Result Align(const std::vector<TextUnit>& typed, bool lastMayBeOpen, bool english);

  static constexpr int kBand = 48;

 private:
  struct Row {
    int lo = 0;  // the template index of the first cell
    std::vector<int> cost;
    int best = 0;    // the template index of the row's least cost (the furthest on a tie)
    int centre = 0;  // where the next row's band is centred
  };
  int At(const Row& r, int j) const;
  static bool OnTheWay(const std::string& typed, const std::string& want);
  // The syllables before a place, the nearest first: where each begins,
  // what it draws and its letters in their order; none when the place is
  // inside a syllable of the template.
  static constexpr int kBlockSyllables = 4;
  using Letters = std::string;
  struct Syllables {
    int n = 0;
    int at[kBlockSyllables] = {};
    const std::string* drawn[kBlockSyllables] = {};
    const LetterReadings* letters[kBlockSyllables] = {};  // of the syllables up to each, read together
  };
  void ReadTemplateSyllables();
  Syllables TypedBefore(size_t i) const;
  Syllables TemplateBefore(int j) const;
  Syllables ReadTemplateBefore(int j) const;
  const std::string& DrawnOf(const std::string& codes) const;
  const LetterReadings& LettersOf(const std::string& codes) const;
  // The slips between the letters typed and the template's.
  int LetterSlips(const Letters& mine, const Letters& theirs) const;
  // The slips a block of the a typed syllables before a place stands for
  // against the b template syllables before another; 0: no block.
  int BlockCost(const Syllables& typed, int a, const Syllables& want, int b) const;
  // Calls f(s, t, cost) for each block of the typed units from s up to i
  // against the template units from t up to j, until f answers true.
  template <typename F>
  void ForEachBlock(const Syllables& typed, size_t i, int j, F f) const {
    const Syllables want = TemplateBefore(j);
    for (int a = 0; a <= typed.n; ++a)
      for (int b = 0; b <= want.n; ++b) {
        // Syllables too many or left out stand alone, unless their letters
        // tell the keys they took.
        if ((a == 0 && b == 0) || (!letters_ && ((a == 0 && b != 1) || (b == 0 && a != 1)))) continue;
        const int cost = BlockCost(typed, a, want, b);
        if (cost > 0 && f(a == 0 ? i : static_cast<size_t>(typed.at[a - 1]), b == 0 ? j : want.at[b - 1], cost)) return;
      }
  }

  void FillRow(size_t i, const std::string& codes, bool open, bool english);

  std::vector<std::string> template_;
  std::vector<bool> templateStarts_;  // whether each template unit begins a syllable
  struct Syllable {
    const std::string* drawn = nullptr;
    std::string codes;
  };
  std::vector<Syllable> templateSyllables_;  // at each unit that begins one
  mutable std::vector<std::optional<Syllables>> templateBefore_;  // by place
  std::function<LetterReadings(const std::string&)> letters_;
  mutable std::map<std::string, std::string> drawnOf_;  // by display code
  mutable std::map<std::string, LetterReadings> lettersOf_;
  mutable std::unordered_map<std::string, int> letterSlips_;  // by the two runs of letters
  std::vector<std::string> severalLetterKeys_;  // the letters of each, in their order
  std::vector<std::string> typed_;  // the units the rows were worked out for
  std::vector<Row> rows_;           // row i: the first i typed units
  bool lastOpen_ = false;           // the last row let its unit be open
};

}  // namespace vorpel
