// The one rule the typing screen judges by: what the typing box shows is cut
// into units (English: characters; Hindi: the display units the template is
// selected by), words being separated by blanks, and lined up with the
// template's units by the fewest edits. Every unit typed wrong, left out or
// typed too many (a blank among them) is one edit, so a slip costs one error
// wherever it falls and never puts the words after it out of step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <unordered_set>
#include <string>
#include <string_view>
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
// taken with the unit it ends, as is the candra drawn over an AA sign (the
// two codes of the candra O sign, which one key types).
std::vector<TextUnit> SplitUnits(const std::string& text, bool english);
// The same units by where each starts alone (each ends where the next
// starts, the last at the text's end): a long text's units held in four
// bytes each.
std::vector<int> SplitUnitStarts(const std::string& text, bool english);
// The same again, after the text changed from a place on: the units found
// without looking there stand, the rest are split afresh. Answers how many
// stand.
size_t SplitUnitsAgain(const std::string& text, bool english, std::vector<TextUnit>& units, size_t changedFrom);

// Where a Hindi text does not cut into whole units: a unit that ends inside
// the longer unit of the display table beginning where it begins, read with
// the units after it in its word (trailing codes passed over). Each place is
// that unit and the one after it; none where the text cuts whole. The typing
// screen selects and checks a text by these units, so the lesson texts hold
// no word cut apart.
std::vector<std::pair<TextUnit, TextUnit>> UnitsCutApart(const std::string& text);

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
// a band around the place the row before reached, and the path through them
// is walked back only until it meets the path of the key before (from there
// on it is the same), so that a key costs what it changed, not the length of
// the text typed.
class TypingAlignment {
 public:
  enum class Mark : unsigned char { kRight, kWrong, kOpen };
  struct Result {
    int cost = 0;        // units typed wrong, left out or too many
    int closedCost = 0;  // the same for the words a blank has closed
    int due = 0;         // the template unit to type next
    int passed = 0;      // template units the typing has passed
    int extra = 0;       // typed units that stand for none of the template's
    // The slips made so far, the word being typed taken as far as it goes:
    // a key that adds to it is a slip where it was typed.
    int typingCost = 0;
    // Of those, the slips of the word being typed: a word before read
    // afresh may add to typingCost, which is no slip of the key that made
    // it so read.
    int typingOwn = 0;
    // The first typed unit whose mark, template unit or left-out mark may
    // differ from the alignment before: those before it stand.
    size_t changedFrom = 0;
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
  // letter's, count: typed for another key, they are one slip). What is read
  // is kept for later templates until the letters are given again.
  // iSignTypedFirst: the I sign's key is typed before the letters it is
  // drawn after, and the engine hangs it on whichever letter comes.
  void ReadLetters(std::function<LetterReadings(const std::string&)> letters, std::vector<std::string> keys = {},
                   bool iSignTypedFirst = false);
  // The template's units; a new template starts afresh.
  void Template(const std::vector<TextUnit>& units);
  // The same of a text cut at the units' starts (SplitUnitStarts), with a
  // blank after its last unit where closingBlank says so. The template is
  // held as each unit's number among the distinct units it has (a long
  // text's units are mostly the same few), and what is read of a unit or a
  // place is kept by that number or only near where the typing stands.
  void Template(std::string_view text, const std::vector<int>& starts, bool closingBlank = false);
  // Template unit j, and the blanks among the first j.
  const std::string& TemplateUnit(size_t j) const { return distinct_[templateIds_[j]]; }
  size_t TemplateSize() const { return templateIds_.size(); }
  int BlanksBefore(size_t j) const { return templateBlanks_[j]; }
  // Lines up the typed units. The last one (or the last two) is open when
  // the word it is in is still being typed and it is on its way to its
  // template unit: it then counts no error, and that template unit stays
  // due. unchanged: how many of the first units the caller knows to be those
  // of the call before (the rest are compared).
  Result Align(const std::vector<TextUnit>& typed, bool lastMayBeOpen, bool english, size_t unchanged = 0);
  // Of the last alignment, one for each typed unit: its mark, and the
  // template unit it stands for (-1: none, a unit too many).
  const std::vector<Mark>& Marks() const { return marks_; }
  const std::vector<int>& Aligned() const { return aligned_; }
  // Whether template units were left out just before typed unit k (k the
  // number of units: after the last).
  bool LeftOutBefore(size_t k) const { return k < arrive_.size() && arrive_[k] > leave_[k]; }
  // What those cost: the keys left out.
  int LeftOutCostBefore(size_t k) const;
  // Whether units were left out before any typed unit from `from` to `to`.
  bool LeftOutWithin(size_t from, size_t to) const;
  // The first typed unit of the word typed unit k is in, or that it closes
  // (a blank: the word before it); k the number of units: the last word.
  size_t WordStart(size_t k) const;
  // The template unit due after the first k typed units (-1: none known).
  int DueAfter(size_t k) const { return k < leave_.size() ? leave_[k] : -1; }

  static constexpr int kBand = 48;
  // How far above the least cost of its row a block of syllables may start
  // and still be read: a block takes part in the path of the typing only
  // there, unless a stretch of the text this long was left out or typed too
  // many just before it.
  static constexpr int kBlockReach = 12;
  // How many of a word's last units (being typed) are judged by their
  // letters: past them a long word is lined up unit by unit.
  static constexpr size_t kOpenWordUnits = 48;

 private:
  struct Row {
    int lo = 0;  // the template index of the first cell
    std::vector<int> cost;
    // The template index of the row's least cost: the furthest on a tie,
    // among those (if any) where the blanks passed are the blanks typed.
    int best = 0;
    int centre = 0;  // where the next row's band is centred
    int blanks = 0;  // the blanks among the typed units
    // Where a unit is a character: of the paths of the least cost to each
    // cell, the fewest cells where the blanks typed are not the blanks
    // passed (the words out of step), to choose among readings that cost
    // as few.
    std::vector<int> astray;
  };
  int At(const Row& r, int j) const;
  // Where a Hindi typing of n units stands: where its words stand in step
  // (WordsInStep), but for the text's end where the words typed reach it word
  // for word. The least cost may stand short of the end by taking blanks
  // typed as slips (a Space inside a word), the rest of the text still to
  // come and free: चर कर typed च र, each word's key at their meeting left
  // out, reads as चर with a Space inside, one slip, with कर due. Where the
  // blanks typed are the text's and the text's last unit stands for a unit
  // typed, reading each blank as the end of its word costs no more than the
  // least cost and those blanks as slips, and the text is typed through:
  // each word's slips count in it, and the run ends.
  int TextEndReached(size_t n) const;
  // Where a typing of n units stands: the place of the least cost
  // (Row::best), but where that takes blanks typed as slips (a blank
  // typed for a letter, the word and the next due), the furthest of the
  // least cost where the blanks typed are the template's, if that costs no
  // more than the least cost and those blanks as slips. A blank typed ends
  // its word: flasks typed flas and a blank is two keys left out then, not
  // a blank typed for K (one slip) until the next word shows the two. A
  // Space inside a word with more of it to come still reads as one slip.
  int WordsInStep(size_t n) const;
  // The blanks the least cost of a row takes as slips (typed, not passed),
  // and whether its typing may stand at place j in step with the template's
  // words: the blanks typed are those passed there, and that costs no more
  // than the least cost and those blanks as slips.
  int BlanksAsSlips(const Row& r) const;
  bool InStepWithin(const Row& r, int j) const;
  static int AstrayAt(const Row& r, int j);
  static bool OnTheWay(const std::string& typed, const std::string& want);
  // The syllables before a place, the nearest first: where each begins,
  // what it draws and its letters in their order; none when the place is
  // inside a syllable of the template.
  static constexpr int kBlockSyllables = 4;
  using Letters = std::string;
  struct Syllables {
    int n = 0;
    int at[kBlockSyllables] = {};
    // (Each drawn string is held once, so two are the same when their
    // addresses are: DrawnOf.)
    const std::string* drawn[kBlockSyllables] = {};
    const LetterReadings* letters[kBlockSyllables] = {};  // of the syllables up to each, read together
  };
  void ReadTemplateSyllables();
  Syllables TypedBefore(size_t i) const;
  Syllables ReadTypedBefore(size_t i) const;
  Syllables TemplateBefore(int j) const;
  Syllables ReadTemplateBefore(int j) const;
  // What a piece of display code draws, held once for each drawing.
  const std::string& DrawnOf(const std::string& codes) const;
  const LetterReadings& LettersOf(const std::string& codes) const;
  // The letters of typed unit u and of template unit j, read once a unit.
  const LetterReadings& TypedLetters(size_t u) const;
  const LetterReadings& TemplateLetters(size_t j) const;
  // The slips between the letters typed and the template's.
  // prefix: against the first letters of theirs, those after not counted.
  int LetterSlips(const Letters& mine, const Letters& theirs, bool prefix = false) const;
  // The slips made so far where the word being typed begins at typed unit
  // from: those of the words before, and the word's letters against the
  // template's that follow them.
  // own: the word's part of it (of the fewest, the least).
  int OpenWordSlips(size_t from, int* own) const;
  // The same over every reading of each side, the fewest.
  int ReadingSlips(const LetterReadings& mine, const LetterReadings& theirs) const;
  // The slips a block of the a typed syllables before a place stands for
  // against the b template syllables before another; 0: no block.
  int BlockCost(const Syllables& typed, int a, const Syllables& want, int b) const;
  // Calls f(s, t, cost) for each block of the typed units from s up to i
  // against the template units from t up to j, until f answers true; a
  // block is worked out only where worth(s, t) says that it may count (a
  // block costs one slip at least).
  template <typename W, typename F>
  void ForEachBlock(const Syllables& typed, size_t i, int j, W worth, F f) const {
    const Syllables& want = TemplateBefore(j);
    for (int a = 0; a <= typed.n; ++a)
      for (int b = 0; b <= want.n; ++b) {
        // Syllables too many or left out stand alone, unless their letters
        // tell the keys they took.
        if ((a == 0 && b == 0) || (!letters_ && ((a == 0 && b != 1) || (b == 0 && a != 1)))) continue;
        const size_t s = a == 0 ? i : static_cast<size_t>(typed.at[a - 1]);
        const int t = b == 0 ? j : want.at[b - 1];
        if (!worth(s, t)) continue;
        const int cost = BlockCost(typed, a, want, b);
        if (cost > 0 && f(s, t, cost)) return;
      }
  }

  void FillRow(size_t i, const std::string& codes, bool open, bool english);
  // What typed unit u too many, template unit j left out and typed unit u
  // typed for template unit j cost (u and j: their places).
  int ExtraCost(size_t u) const;
  int MissingCost(size_t j) const;
  int ForCost(size_t u, size_t j) const;
  // Where typed unit i - 1 lines up free with template unit j - 1, the two
  // the same as drawn: the row and template place the run of same units it
  // ends starts from, or none. Where the syllable of either reads only whole
  // (ReadApart), the run is the syllable so far, the same unit by unit on
  // both sides from where both begin: a unit alone tells nothing of the keys
  // it took (ओ is drawn as अ with the E sign's mark, मे as MA with the same
  // mark), so the same mark after other letters is no key typed right.
  std::optional<std::pair<size_t, int>> SameFrom(size_t i, int j) const;
  // Whether the units [from, to) of a run, read one by one, have the
  // letters they have read together: where they have not (a reph drawn after
  // the letter it is typed before, RRA drawn as RA and the nukta), a unit
  // alone tells nothing of the keys it took, and only its syllable whole is
  // weighed against the other side (BlockCost).
  // (unit(k): the string of unit k.)
  template <typename U>
  bool ReadApart(U unit, size_t from, size_t to) const;
  bool unitLetters_ = false;                // units are costed by their letters
  std::vector<bool> templateApart_;        // by template unit: its syllable reads apart
  std::vector<bool> typedApart_;           // by typed unit: its syllable so far reads apart

  // The template: each unit's number in distinct_, whose strings stay in
  // place (a deque) while the template is read.
  std::vector<uint32_t> templateIds_;
  std::deque<std::string> distinct_;
  std::unordered_map<std::string, uint32_t> idOf_;
  std::vector<int> templateBlanks_ = {0};  // the blanks among the first j template units
  std::vector<bool> templateStarts_;  // whether each template unit begins a syllable
  // By distinct unit: its letters (null: not read yet) and what it costs
  // left out (-1: not read yet).
  mutable std::vector<const LetterReadings*> idLetters_;
  mutable std::vector<int> idMissingCost_;
  // The syllables before a place, read near where the typing stands: a few
  // places kept, each in the slot of its place's number modulo their count.
  struct KnownBefore {
    int j = -1;
    Syllables syllables;
  };
  static constexpr size_t kKnownBefore = 512;
  mutable std::vector<KnownBefore> templateBefore_ = std::vector<KnownBefore>(kKnownBefore);
  std::function<LetterReadings(const std::string&)> letters_;
  // (The tables below hold their entries in place as they grow: pointers
  // into them stay good until they are cleared.)
  mutable std::unordered_map<std::string, const std::string*> drawnOf_;  // by display code, into drawings_
  mutable std::unordered_set<std::string> drawings_;
  // By typed and template unit, into lettersOf_ (null: not read yet).
  mutable std::vector<const LetterReadings*> typedLetters_;
  mutable std::unordered_map<std::string, LetterReadings> lettersOf_;
  // The slips between two readings (kept in lettersOf_), by their places: a
  // table of its own, looked up for most cells of every row.
  class ReadingSlipsTable {
   public:
    const int* Find(const LetterReadings* mine, const LetterReadings* theirs) const;
    void Add(const LetterReadings* mine, const LetterReadings* theirs, int slips);
    size_t size() const { return used_; }
    void clear();

   private:
    struct Entry {
      const LetterReadings* mine = nullptr;
      const LetterReadings* theirs = nullptr;
      int slips = 0;
    };
    size_t Slot(const LetterReadings* mine, const LetterReadings* theirs) const;
    std::vector<Entry> entries_;  // a power of two of them, or none
    size_t used_ = 0;
  };
  mutable ReadingSlipsTable readingSlips_;
  // The syllables before each place of the typed units, read once a place
  // (a place stands as long as the units before it do).
  mutable std::vector<std::optional<Syllables>> typedBefore_;
  // The letters of each key that types several, in their order, by the last
  // of them (a key's letters end a run only where it does).
  std::vector<std::vector<std::string>> severalLetterKeys_ = std::vector<std::vector<std::string>>(256);
  std::string singleLetterKeys_;                // the letters keys type alone
  bool iSignTypedFirst_ = false;
  struct Scratch {
    std::vector<unsigned> mineEnds, theirEnds;
    std::vector<int> d;
    std::vector<bool> covered;
  };
  mutable Scratch scratch_;  // LetterSlips's tables, kept from call to call
  std::vector<std::string> typed_;  // the units the rows were worked out for
  std::vector<Row> rows_;           // row i: the first i typed units
  // Rows given up (their units changed), kept for their tables' room.
  static constexpr size_t kSpareRows = 4;
  std::vector<Row> spareRows_;
  bool lastOpen_ = false;           // the last row let its unit be open
  // The path of the last alignment: the template place at which it came to
  // each row and the one from which it left it (-1: it passed the row by),
  // and what it made of each typed unit; extraBefore_[k]: the units too
  // many among the first k.
  std::vector<int> arrive_, leave_;
  std::vector<Mark> marks_;
  std::vector<int> aligned_;
  std::vector<int> extraBefore_{0};
  // leftOutsBefore_[k]: the typed units among the first k before which
  // units were left out; typedBlanks_: the places of the blanks typed.
  std::vector<int> leftOutsBefore_{0};
  std::vector<size_t> typedBlanks_;
  size_t pathRows_ = 0;  // the number of typed units the path was walked for
};

}  // namespace vorpel
