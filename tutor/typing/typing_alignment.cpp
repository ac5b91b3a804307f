#include "typing_alignment.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "display_units.h"

namespace vorpel {

namespace {

constexpr int kFar = INT_MAX / 4;  // a cell outside the band

// Prefix glyphs: drawn before the unit after them and checked with it.
bool IsPrefixGlyph(unsigned char c) { return c == 0x9A || c == 0xA3 || c == 0xA4 || c == 0x78 || c == 0xA5; }

// The letters the font draws joined with the RA sign below them (the rakaar
// forms), and the code of each plain letter: the letter is typed whole first,
// then the virama and RA join it.
constexpr std::pair<unsigned char, unsigned char> kRakaar[] = {
    {0x6E, 0x47}, {0xB2, 0x48}, {0xC0, 0x49}, {0xB3, 0x4A}, {0xB4, 0x4B}, {0xB5, 0x4D}, {0xB6, 0x4E}, {0x6F, 0x54},
    {0xB7, 0x55}, {0x70, 0x56}, {0xB8, 0x57}, {0xB9, 0x58}, {0x71, 0x59}, {0xC2, 0x61}, {0x8A, 0x62}, {0x8C, 0x63},
    {0x9C, 0x64}, {0xBA, 0x65}, {0xBB, 0x69}, {0xC3, 0x6A}, {0xC1, 0x6C}, {0xBC, 0x6D}};

// Codes drawn with the letter before them: the vowel signs in their forms
// (with the nasal or the reph), the nasal signs and the visarga, the nukta,
// the virama, the reph, the rakaar mark, the YA drawn after the letters
// without a stem (joined to them by a virama) and the trailing codes.
bool JoinsLetterBefore(unsigned char c) {
  static const std::string kJoining =
      "\x74\x76\x79\x7A\xA6\x95\x96\x97\x98\xE7\xEA\xEB\xA7\xE8\xEC\xED\xA8\xE9\x99\xA1\x9B\xA9\x93\x91"
      "\xE4\xAA\x94\x92\xE5\xE6\xAC\x87\xE1\xEE\xE2\x85\xAB\xE3\xE0\xD7";
  return c == 0xF2 || IsTrailingCode(c) || kJoining.find(static_cast<char>(c)) != std::string::npos;
}

// The half forms of the letters and conjuncts (a letter without its stem,
// joined to the letter after it), with the nukta where they carry it.
bool IsHalfForm(const std::string& unit) {
  static const char* const kHalves[] = {
      "\x46", "\x48", "\x49", "\x4A", "\x4B", "\x4D", "\x4E", "\x53", "\x54", "\x55", "\x57", "\x58", "\x58\x87",
      "\x59", "\x5A", "\x62", "\x63", "\x64", "\x65", "\x65\x87", "\x67", "\x69", "\x6A", "\x6B", "\x6C", "\x6F",
      "\x71", "\x83", "\x84", "\x86", "\x8A", "\x8C", "\x9C", "\xAE", "\xB2", "\xB3", "\xB4", "\xB5", "\xB6",
      "\xB7", "\xB8", "\xB9", "\xB9\x87", "\xBA", "\xBA\x87", "\xBB", "\xC0", "\xC1", "\xC3", "\xC7", "\xCA",
      "\xCF", "\xD0", "\xD2", "\xD5", "\xD5\x87", "\xD8", "\xD9\xE1", "\xDA\xE1", "\xDC", "\xDD", "\xDE"};
  const std::string u = WithoutTrailingCodes(unit);
  return std::any_of(std::begin(kHalves), std::end(kHalves), [&](const char* h) { return u == h; });
}

// A unit as it is drawn: a sign typed alone stands on a placeholder, which
// is no part of what was typed.
std::string Drawn(const std::string& unit) {
  std::string out;
  for (char c : unit)
    if (static_cast<unsigned char>(c) != 0x88) out += c;
  return out;
}

// The placeholder a sign typed alone is drawn on is read as a letter of no
// sound.
bool NoLetter(char c) { return c == '\xD9'; }

}  // namespace

namespace {

// Splits the text from place i on, after the units already in out: out
// answers whether it holds any and the codes of its last (which ends at i),
// takes a unit (Add) and lengthens its last by a code (Lengthen).
template <class Out>
void SplitFrom(const std::string& s, bool english, Out& out, size_t i) {
  const size_t n = s.size();
  while (i < n) {
    size_t len = 1;
    if (!english && s[i] != ' ') {
      // The table's unit, the trailing codes among its codes with it.
      size_t end = 0;
      if (IsPrefixGlyph(static_cast<unsigned char>(s[i])) && i + 1 < n && s[i + 1] != ' ')
        len = FindDisplayUnitAcrossTrailing(s, i + 1, &end) ? end - i : 2;
      else if (FindDisplayUnitAcrossTrailing(s, i, &end))
        len = end - i;
      len = std::min(len, n - i);
      while (i + len < n && IsTrailingCode(static_cast<unsigned char>(s[i + len]))) ++len;
      // A lone trailing stroke ends the unit before it; the candra over
      // the AA sign is the candra O sign, one key's, drawn in two codes.
      if (len == 1 && !out.Empty() &&
          ((s[i] == '\xF2' && out.Last(i) != " ") || (s[i] == '\xE9' && out.Last(i) == "t"))) {
        out.Lengthen(s[i]);
        ++i;
        continue;
      }
    }
    out.Add(i, len);
    i += len;
  }
}

struct UnitsOut {
  const std::string& s;
  std::vector<TextUnit>& units;
  bool Empty() const { return units.empty(); }
  std::string_view Last(size_t) const { return units.back().codes; }
  void Add(size_t i, size_t len) { units.push_back({static_cast<int>(i), static_cast<int>(len), s.substr(i, len)}); }
  void Lengthen(char c) {
    units.back().codes += c;
    ++units.back().length;
  }
};

struct StartsOut {
  const std::string& s;
  std::vector<int>& starts;
  bool Empty() const { return starts.empty(); }
  std::string_view Last(size_t end) const {
    return std::string_view(s).substr(static_cast<size_t>(starts.back()), end - static_cast<size_t>(starts.back()));
  }
  void Add(size_t i, size_t) { starts.push_back(static_cast<int>(i)); }
  void Lengthen(char) {}
};

// How far past a unit's end the splitting may look to find it: a unit of
// the table has four codes at most, with a few trailing codes among them.
constexpr int kSplitReach = 12;

}  // namespace

std::vector<TextUnit> SplitUnits(const std::string& s, bool english) {
  std::vector<TextUnit> units;
  UnitsOut out{s, units};
  SplitFrom(s, english, out, 0);
  return units;
}

std::vector<int> SplitUnitStarts(const std::string& s, bool english) {
  std::vector<int> starts;
  StartsOut out{s, starts};
  SplitFrom(s, english, out, 0);
  starts.shrink_to_fit();
  return starts;
}

size_t SplitUnitsAgain(const std::string& s, bool english, std::vector<TextUnit>& units, size_t changedFrom) {
  // The units found without looking at the changed place stand; the last of
  // them only while no lone trailing stroke after it lengthens it.
  const int reach = english ? 0 : kSplitReach;
  const size_t keep = static_cast<size_t>(
      std::partition_point(units.begin(), units.end(),
                           [&](const TextUnit& u) { return static_cast<size_t>(u.start + u.length + reach) < changedFrom; }) -
      units.begin());
  units.resize(keep);
  const int lastLength = keep == 0 ? 0 : units.back().length;
  UnitsOut out{s, units};
  SplitFrom(s, english, out, keep == 0 ? 0 : static_cast<size_t>(units[keep - 1].start + lastLength));
  return keep > 0 && units[keep - 1].length != lastLength ? keep - 1 : keep;
}

std::vector<std::pair<TextUnit, TextUnit>> UnitsCutApart(const std::string& text) {
  const std::vector<TextUnit> units = SplitUnits(text, false);
  std::vector<std::pair<TextUnit, TextUnit>> cut;
  for (size_t k = 0; k + 1 < units.size(); ++k) {
    const std::string own = WithoutTrailingCodes(units[k].codes);
    std::string both = own;  // with the units after it in its word
    for (size_t j = k + 1; j < units.size() && j < k + 4 && units[j].codes != " "; ++j)
      both += WithoutTrailingCodes(units[j].codes);
    const DisplayUnit* u = FindDisplayUnit(both, 0);
    if (u && u->length > own.size()) cut.emplace_back(units[k], units[k + 1]);
  }
  return cut;
}

bool OnTheWayTo(const std::string& typed, const std::string& unit) {
  for (size_t k = 0; k < typed.size(); ++k) {
    const auto b = static_cast<unsigned char>(typed[k]);
    if (b == ' ' || b == 't' || b == 0xE1 || b == 0xF2 || IsTrailingCode(b) || unit.find(typed[k]) != std::string::npos)
      continue;
    // The virama's own form, not a sign written alone.
    if (b == 0x88 && k + 1 < typed.size() && static_cast<unsigned char>(typed[k + 1]) == 0xE1) continue;
    bool plain = false;
    for (const auto& [rakaar, letter] : kRakaar)
      if (b == letter && unit.find(static_cast<char>(rakaar)) != std::string::npos) plain = true;
    if (!plain) return false;
  }
  return true;
}

bool StartsSyllable(const std::string* before, const std::string& unit) {
  if (unit.empty() || unit == " " || !before || *before == " ") return true;
  // A sign typed alone is drawn on a placeholder; after a letter it is a
  // sign of that letter typed where the engine could not join it.
  if (JoinsLetterBefore(static_cast<unsigned char>(unit[0])) ||
      (static_cast<unsigned char>(unit[0]) == 0x88 && unit.size() > 1))
    return false;
  // A letter drawn with the virama on it (the font has no half form for it
  // there: TA, or RA after the rakaar) is a half letter as well.
  const std::string b = WithoutTrailingCodes(*before);
  const bool viramaOn = !b.empty() && static_cast<unsigned char>(b.back()) == 0xE1 && static_cast<unsigned char>(b[0]) != 0x88;
  return !IsHalfForm(*before) && !viramaOn;
}

bool Same(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Compared as drawn, the placeholders passed over; at least one code each.
  auto drawnAt = [](const std::string& s, size_t k) {
    while (k < s.size() && static_cast<unsigned char>(s[k]) == 0x88) ++k;
    return k;
  };
  size_t x = drawnAt(a, 0), y = drawnAt(b, 0);
  if (x == a.size() || y == b.size()) return false;
  while (x < a.size() && y < b.size() && a[x] == b[y]) x = drawnAt(a, x + 1), y = drawnAt(b, y + 1);
  return x == a.size() && y == b.size();
}

bool ISignToCome(const std::string& typed, const std::string& unit) {
  // The I sign's forms by the marks on them: 1 the anusvara, 2 the reph.
  auto marks = [](char c) {
    switch (static_cast<unsigned char>(c)) {
      case 0x75: return 0;
      case 0x77: return 1;
      case 0x78: return 2;
      case 0xA2: return 3;
      default: return -1;
    }
  };
  if (unit.empty() || marks(unit[0]) < 0) return false;
  // The I sign not typed yet, or typed with fewer of its marks.
  if (typed == unit.substr(1)) return true;
  const int have = typed.empty() ? -1 : marks(typed[0]), want = marks(unit[0]);
  return have >= 0 && have != want && (have & want) == have && typed.compare(1, std::string::npos, unit, 1) == 0;
}

void TypingAlignment::ReadLetters(std::function<LetterReadings(const std::string&)> letters, std::vector<std::string> keys,
                                  bool iSignTypedFirst) {
  letters_ = std::move(letters);
  iSignTypedFirst_ = iSignTypedFirst;
  readingSlips_.clear();
  lettersOf_.clear();
  typedLetters_.assign(typedLetters_.size(), nullptr);
  typedBefore_.clear();
  idLetters_.assign(distinct_.size(), nullptr);
  idMissingCost_.assign(distinct_.size(), -1);
  for (std::vector<std::string>& ending : severalLetterKeys_) ending.clear();
  singleLetterKeys_.clear();
  for (std::string& k : keys) {
    std::erase_if(k, NoLetter);
    if (k.size() == 1) singleLetterKeys_ += k;
    else if (k.size() > 1) severalLetterKeys_[static_cast<unsigned char>(k.back())].push_back(std::move(k));
  }
  ReadTemplateSyllables();
}

// Which syllables of the template read only whole, once a template.
void TypingAlignment::ReadTemplateSyllables() {
  for (KnownBefore& k : templateBefore_) k.j = -1;
  const size_t m = templateIds_.size();
  templateApart_.assign(m, true);
  if (!letters_) return;
  auto unit = [&](size_t k) -> const std::string& { return TemplateUnit(k); };
  for (size_t k = m, end = k; k-- > 0;) {
    if (!templateStarts_[k]) continue;
    if (!ReadApart(unit, k, end)) std::fill(templateApart_.begin() + static_cast<long>(k), templateApart_.begin() + static_cast<long>(end), false);
    end = k;
  }
}

template <typename U>
bool TypingAlignment::ReadApart(U unit, size_t from, size_t to) const {
  if (to - from < 2) return true;
  std::string codes, apart;
  for (size_t u = from; u < to; ++u) {
    codes += unit(u);
    apart += LettersOf(unit(u)).keys;
  }
  return LettersOf(codes).keys == apart;
}

void TypingAlignment::Template(const std::vector<TextUnit>& units) {
  std::string text;
  std::vector<int> starts;
  starts.reserve(units.size());
  for (const TextUnit& u : units) {
    starts.push_back(static_cast<int>(text.size()));
    text += u.codes;
  }
  Template(text, starts);
}

void TypingAlignment::Template(std::string_view text, const std::vector<int>& starts, bool closingBlank) {
  // What was read stays for the next template (a lesson typed again reads
  // the same syllables), within a bound: a long session of new texts and
  // slips must not grow it without end.
  if (lettersOf_.size() > 200000 || readingSlips_.size() > 2000000) {
    readingSlips_.clear();
    lettersOf_.clear();
    drawnOf_.clear();
    drawings_.clear();
  }
  templateIds_.clear();
  distinct_.clear();
  idOf_.clear();
  templateStarts_.clear();
  const size_t m = starts.size() + (closingBlank ? 1 : 0);
  templateIds_.reserve(m);
  templateStarts_.reserve(m);
  templateBlanks_.assign(1, 0);
  templateBlanks_.reserve(m + 1);
  const std::string* before = nullptr;
  for (size_t k = 0; k < m; ++k) {
    std::string_view codes = " ";
    if (k < starts.size()) {
      const size_t from = static_cast<size_t>(starts[k]);
      const size_t to = k + 1 < starts.size() ? static_cast<size_t>(starts[k + 1]) : text.size();
      codes = text.substr(from, to - from);
    }
    auto [at, added] = idOf_.try_emplace(std::string(codes), static_cast<uint32_t>(distinct_.size()));
    if (added) distinct_.push_back(at->first);
    templateIds_.push_back(at->second);
    const std::string& unit = distinct_[at->second];
    templateStarts_.push_back(StartsSyllable(before, unit));
    templateBlanks_.push_back(templateBlanks_.back() + (unit == " "));
    before = &unit;
  }
  idLetters_.assign(distinct_.size(), nullptr);
  idMissingCost_.assign(distinct_.size(), -1);
  ReadTemplateSyllables();
  typed_.clear();
  typedLetters_.clear();
  typedBefore_.clear();
  typedApart_.clear();
  rows_.clear();
  lastOpen_ = false;
  arrive_.clear();
  leave_.clear();
  marks_.clear();
  aligned_.clear();
  extraBefore_.assign(1, 0);
  leftOutsBefore_.assign(1, 0);
  typedBlanks_.clear();
  pathRows_ = 0;
}

const std::string& TypingAlignment::DrawnOf(const std::string& codes) const {
  auto [at, added] = drawnOf_.try_emplace(codes);
  if (added) at->second = &*drawings_.insert(Drawn(codes)).first;
  return *at->second;
}

// The letters of a piece of display code in their order: the codes of its
// script text, one for each letter and sign; a blank is one of its own.
const TypingAlignment::LetterReadings& TypingAlignment::LettersOf(const std::string& codes) const {
  auto [at, added] = lettersOf_.try_emplace(codes);
  if (!added) return at->second;
  LetterReadings& r = at->second;
  if (codes == " ") r.keys = codes;
  else if (letters_) r = letters_(codes);
  std::erase_if(r.keys, NoLetter);
  for (std::string& other : r.others) std::erase_if(other, NoLetter);
  std::erase_if(r.others, [&](const std::string& other) { return other == r.keys; });
  return r;
}

const TypingAlignment::LetterReadings& TypingAlignment::TypedLetters(size_t u) const {
  const LetterReadings*& known = typedLetters_[u];
  if (!known) known = &LettersOf(typed_[u]);
  return *known;
}

const TypingAlignment::LetterReadings& TypingAlignment::TemplateLetters(size_t j) const {
  const LetterReadings*& known = idLetters_[templateIds_[j]];
  if (!known) known = &LettersOf(TemplateUnit(j));
  return *known;
}

// The syllables before a place, the nearest first: a blank is one, and a
// block holds one at most.
TypingAlignment::Syllables TypingAlignment::TypedBefore(size_t i) const {
  if (typedBefore_.size() <= i) typedBefore_.resize(i + 1);
  std::optional<Syllables>& known = typedBefore_[i];
  if (!known) known = ReadTypedBefore(i);
  return *known;
}

TypingAlignment::Syllables TypingAlignment::ReadTypedBefore(size_t i) const {
  Syllables out;
  bool blank = false;
  std::string block;
  for (size_t k = i, end = i; k-- > 0 && out.n < kBlockSyllables;) {
    if (typed_[k] == " ") {
      if (blank) break;
      blank = true;
    } else if (!StartsSyllable(k > 0 ? &typed_[k - 1] : nullptr, typed_[k])) {
      continue;
    }
    std::string codes;
    for (size_t u = k; u < end; ++u) codes += typed_[u];
    block.insert(0, codes);
    out.at[out.n] = static_cast<int>(k);
    out.drawn[out.n] = &DrawnOf(codes);
    out.letters[out.n++] = &LettersOf(block);
    end = k;
  }
  return out;
}

// The same of the template, before a place that ends a syllable; read once
// while the typing stays near it.
TypingAlignment::Syllables TypingAlignment::TemplateBefore(int j) const {
  KnownBefore& known = templateBefore_[static_cast<size_t>(j) % kKnownBefore];
  if (known.j != j) {
    known.syllables = ReadTemplateBefore(j);
    known.j = j;
  }
  return known.syllables;
}

TypingAlignment::Syllables TypingAlignment::ReadTemplateBefore(int j) const {
  Syllables out;
  if (j < static_cast<int>(templateIds_.size()) && !templateStarts_[static_cast<size_t>(j)]) return out;
  bool blank = false;
  std::string block;
  for (size_t k = static_cast<size_t>(j), end = k; k-- > 0 && out.n < kBlockSyllables;) {
    if (!templateStarts_[k]) continue;
    if (TemplateUnit(k) == " ") {
      if (blank) break;
      blank = true;
    }
    std::string codes;
    for (size_t u = k; u < end; ++u) codes += TemplateUnit(u);
    block.insert(0, codes);
    out.at[out.n] = static_cast<int>(k);
    out.drawn[out.n] = &DrawnOf(codes);
    out.letters[out.n++] = &LettersOf(block);
    end = k;
  }
  return out;
}

// One Hindi key can change the shape of the letters around it: a virama
// typed or left out joins two letters into a conjunct or parts them, a letter
// typed for a sign makes a syllable of its own, and the engine draws the
// signs of a letter typed wrong in other places. So slips are counted by the
// syllables (a letter with the half letters before it and its signs) a block
// of them stands for:
// - A syllable typed right, with as many syllables before it in the block on
//   both sides or as many after it, is no part of a slip: it lines up alone.
// - Letters do not cross a blank both sides have: each word counts alone.
// - Any other block, syllables too many or left out among them, is as many
//   slips as it takes keys to turn the letters of one side into the other's,
//   in the order they are typed (LetterSlips), and one at least where the
//   same letters are drawn otherwise.
// - Without the letters, one syllable typed for another, or for two, or two
//   for one, no blank among them, is one slip, and so is a syllable too many
//   or left out; no other block is.
int TypingAlignment::BlockCost(const Syllables& typed, int a, const Syllables& want, int b) const {
  // (The I sign drawn before its letter stands for no syllable of its own:
  // it goes with whichever letter the keys after it bring.)
  auto iSignAlone = [](const std::string& drawn) {
    return drawn.size() == 1 && std::string_view("\x75\x77\x78\xA2").find(drawn[0]) != std::string_view::npos;
  };
  auto isBlank = [](const std::string* drawn) { return drawn->size() == 1 && (*drawn)[0] == ' '; };
  bool typedBlank = false, wantBlank = false;
  for (int x = 0; x < a; ++x) {
    typedBlank |= isBlank(typed.drawn[x]);
    for (int y = 0; y < b; ++y)
      if (typed.drawn[x] == want.drawn[y] && (x == y || a - x == b - y) && !iSignAlone(*typed.drawn[x])) return 0;
  }
  for (int y = 0; y < b; ++y) wantBlank |= isBlank(want.drawn[y]);
  if (typedBlank && wantBlank) return 0;
  const bool blank = typedBlank || wantBlank;
  const bool alone = a == 0 || b == 0;
  if (!letters_) return alone || (a + b <= 3 && !blank) ? 1 : 0;
  // The letters of each side's block, read together, in each reading.
  static const LetterReadings kNone;
  const LetterReadings& mineRead = a > 0 ? *typed.letters[a - 1] : kNone;
  const LetterReadings& theirRead = b > 0 ? *want.letters[b - 1] : kNone;
  const Letters &mine = mineRead.keys, &theirs = theirRead.keys;
  // A blank with nothing beside it is no block: the blank lines up alone.
  if (!alone && (mine.size() <= static_cast<size_t>(blank) || theirs.size() <= static_cast<size_t>(blank))) return 0;
  const int slips = ReadingSlips(mineRead, theirRead);
  if (slips > 0) return slips;
  // The same letters drawn otherwise (the rakaar key typed after a virama
  // parts the conjunct, and reads back as the same letters): a key made the
  // difference. Drawn the same, there is none to see.
  std::string mineDrawn, theirDrawn;
  for (int x = a; x-- > 0;) mineDrawn += *typed.drawn[x];
  for (int y = b; y-- > 0;) theirDrawn += *want.drawn[y];
  return mineDrawn == theirDrawn ? 0 : 1;
}

int TypingAlignment::ReadingSlips(const LetterReadings& mine, const LetterReadings& theirs) const {
  if (const int* known = readingSlips_.Find(&mine, &theirs)) return *known;
  int slips = LetterSlips(mine.keys, theirs.keys);
  for (const Letters& other : mine.others) slips = std::min(slips, LetterSlips(other, theirs.keys));
  for (const Letters& other : theirs.others) slips = std::min(slips, LetterSlips(mine.keys, other));
  readingSlips_.Add(&mine, &theirs, slips);
  return slips;
}

size_t TypingAlignment::ReadingSlipsTable::Slot(const LetterReadings* mine, const LetterReadings* theirs) const {
  const auto x = reinterpret_cast<std::uintptr_t>(mine), y = reinterpret_cast<std::uintptr_t>(theirs);
  const std::uint64_t h = (x * 0x9E3779B97F4A7C15ull) ^ (y * 0xC2B2AE3D27D4EB4Full);
  const size_t mask = entries_.size() - 1;
  for (size_t k = static_cast<size_t>(h ^ (h >> 29)) & mask;; k = (k + 1) & mask)
    if (!entries_[k].mine || (entries_[k].mine == mine && entries_[k].theirs == theirs)) return k;
}

const int* TypingAlignment::ReadingSlipsTable::Find(const LetterReadings* mine, const LetterReadings* theirs) const {
  if (entries_.empty()) return nullptr;
  const Entry& e = entries_[Slot(mine, theirs)];
  return e.mine ? &e.slips : nullptr;
}

void TypingAlignment::ReadingSlipsTable::Add(const LetterReadings* mine, const LetterReadings* theirs, int slips) {
  // Kept at most half full, so that a place is found a few steps on.
  if (2 * (used_ + 1) > entries_.size()) {
    std::vector<Entry> old(std::max<size_t>(1u << 12, 2 * entries_.size()));
    old.swap(entries_);
    for (const Entry& e : old)
      if (e.mine) entries_[Slot(e.mine, e.theirs)] = e;
  }
  Entry& e = entries_[Slot(mine, theirs)];
  if (!e.mine) ++used_;
  e = {mine, theirs, slips};
}

void TypingAlignment::ReadingSlipsTable::clear() {
  entries_.clear();
  used_ = 0;
}

// The fewest slips that turn the letters typed into the template's, in
// their order: a letter typed wrong, left out or too many is one, and so are
// the letters of a key that types several, in the place of a letter or of
// another such key's, or left out or too many together; and so is a key that
// ends in the virama typed for a letter with the nukta (the nukta vanishes
// after it). A half letter typed with two keys (the letter, the virama) is
// two: left out, both keys slipped, for no key types the two together and
// the engine draws a virama typed alone on its placeholder. The letters are in the order
// their keys are typed (the typewriter's I sign before the letters it is
// drawn after), so a sign on another letter than its own is a slip too
// (but for the typewriter's I sign, see below).
int TypingAlignment::LetterSlips(const Letters& mine, const Letters& theirs, bool prefix) const {
  // (Worked out afresh at each call: ReadingSlips keeps what it answers by
  // the two readings, and the same two runs of letters under other readings
  // come too seldom for a table by the letters to pay for its entries.)
  constexpr char kVirama = '\xE8', kNukta = '\xE9';
  // The lengths of the runs that end at each place of a run of letters and
  // are one key's (a letter, or a key's several letters), bit n for n.
  // A letter no key types alone that a key's several letters hold there is
  // that key's, not a key of its own; so is the typewriter's virama held by
  // a half letter's key (its key typed after the letter draws the half
  // letter alone, but not the full letter with the stem after it).
  auto ends = [&](const Letters& letters, std::vector<unsigned>& out) {
    out.assign(letters.size() + 1, 0);
    std::vector<bool>& covered = scratch_.covered;
    covered.assign(letters.size(), false);
    for (size_t end = 1; end <= letters.size(); ++end)
      for (const std::string& key : severalLetterKeys_[static_cast<unsigned char>(letters[end - 1])])
        if (key.size() <= end && key.size() < 32 && std::equal(key.begin(), key.end(), letters.begin() + static_cast<long>(end - key.size()))) {
          out[end] |= 1u << key.size();
          std::fill(covered.begin() + static_cast<long>(end - key.size()), covered.begin() + static_cast<long>(end), true);
        }
    for (size_t end = 1; end <= letters.size(); ++end)
      if (singleLetterKeys_.empty() || !covered[end - 1] ||
          (singleLetterKeys_.find(letters[end - 1]) != std::string::npos && !(iSignTypedFirst_ && letters[end - 1] == kVirama)))
        out[end] |= 1u << 1;
  };
  auto IsLetter = [](char c) { return static_cast<unsigned char>(c) >= 0xB3 && static_cast<unsigned char>(c) <= 0xD8; };
  std::vector<unsigned>&mineEnds = scratch_.mineEnds, &theirEnds = scratch_.theirEnds;
  std::vector<int>& d = scratch_.d;
  auto inOrder = [&](const Letters& x, const Letters& y) {
    ends(x, mineEnds);
    ends(y, theirEnds);
    const size_t width = y.size() + 1;
    d.assign((x.size() + 1) * width, kFar);
    d[0] = 0;
    auto each = [](unsigned lengths, auto f) {
      for (unsigned bits = lengths; bits != 0; bits &= bits - 1) f(static_cast<size_t>(std::countr_zero(bits)));
    };
    for (size_t u = 0; u <= x.size(); ++u)
      for (size_t v = 0; v <= y.size(); ++v) {
        int& here = d[u * width + v];
        if (u > 0 && v > 0 && x[u - 1] == y[v - 1]) here = std::min(here, d[(u - 1) * width + v - 1]);
        if (u > 0 && x[u - 1] == '\x01') here = std::min(here, d[(u - 1) * width + v]);
        if (v > 0 && y[v - 1] == '\x01') here = std::min(here, d[u * width + v - 1]);
        each(mineEnds[u], [&](size_t p) {
          here = std::min(here, d[(u - p) * width + v] + 1);  // too many
          each(theirEnds[v], [&](size_t q) { here = std::min(here, d[(u - p) * width + v - q] + 1); });  // for another
        });
        each(theirEnds[v], [&](size_t q) { here = std::min(here, d[u * width + v - q] + 1); });  // left out
        // A key that ends in the virama typed for a letter with the nukta:
        // the nukta typed after it has nothing to take it and vanishes.
        if (u > 0 && v > 1 && x[u - 1] == kVirama && y[v - 1] == kNukta && IsLetter(y[v - 2]))
          each(mineEnds[u], [&](size_t p) { here = std::min(here, d[(u - p) * width + v - 2] + 1); });
        // So a nukta due after a virama typed is drawn the same whether its
        // key was typed or not: it costs nothing there (the typewriter's
        // half KHA key typed with the nukta's key, the stem between them
        // left out, is the stem's key alone).
        if (u > 0 && v > 0 && x[u - 1] == kVirama && y[v - 1] == kNukta) here = std::min(here, d[u * width + v - 1]);
      }
    if (!prefix) return d[x.size() * width + y.size()];
    return *std::min_element(d.begin() + static_cast<long>(x.size() * width), d.end());
  };
  int slips = inOrder(mine, theirs);
  // Where the I sign is typed before the letters it is drawn after (the
  // typewriter), the engine hangs it on whichever letter comes: it may also
  // be counted apart, by number, each leaving a mark either side passes over
  // free, so that the letters on either side of it do not make one key's.
  constexpr char kISign = '\xDB', kApart = '\x01';
  if (iSignTypedFirst_ && !prefix && (mine.find(kISign) != Letters::npos || theirs.find(kISign) != Letters::npos)) {
    int mineSigns = 0, theirSigns = 0;
    auto apart = [&](const Letters& letters, int& signs) {
      Letters out = letters;
      for (char& c : out)
        if (c == kISign) {
          c = kApart;
          ++signs;
        }
      return out;
    };
    const Letters x = apart(mine, mineSigns), y = apart(theirs, theirSigns);
    slips = std::min(slips, inOrder(x, y) + std::abs(mineSigns - theirSigns));
  }
  return slips;
}

// A Hindi word being typed is not judged unit by unit (the engine reshapes
// its letters as keys come: a RA typed before the letter its reph goes on),
// but by its letters, in the order typed, against the first letters of the
// template from where the words before it reached: its own word and the
// next (a blank left out is one slip, not every letter after it).
int TypingAlignment::OpenWordSlips(size_t from, int* own) const {
  // Of a long word, only its last syllables are judged by their letters (a
  // key reshapes no more than those); the units before them are lined up
  // unit by unit, as a closed word's are. A key in a long word so costs what
  // it does in a short one, where judging all its letters against the
  // template's cost the word's length squared.
  if (typed_.size() - from > kOpenWordUnits) {
    const size_t last = typed_.size() - kOpenWordUnits;
    size_t at = last;
    while (at > from && last - at < kOpenWordUnits && !StartsSyllable(&typed_[at - 1], typed_[at])) --at;
    from = at > from && StartsSyllable(&typed_[at - 1], typed_[at]) ? at : last;
  }
  const Row& closed = rows_[from];
  std::string mine;
  for (size_t k = from; k < typed_.size(); ++k) mine += typed_[k];
  const int least = At(closed, closed.best);
  *own = 0;
  if (mine.empty()) return least;
  const LetterReadings& typed = LettersOf(mine);
  // The words before lined up as far as the least cost reaches, and as far
  // as the starts of the two words after that place at what the words
  // before cost there (a blank typed for a letter, a letter taken for the
  // one left out of the word before, may line them up short of where the
  // blank typed before this word closed them).
  size_t start = static_cast<size_t>(closed.best);
  int total = INT_MAX;
  for (int pass = 0; pass < 3; ++pass) {
    const int before = At(closed, static_cast<int>(start));
    if (before <= total) {  // (a tie may leave the word fewer slips of its own)
      std::string theirs;
      int blanks = 0;
      // (As far as letters that many could be typed for, in a long word.)
      for (size_t u = start; u < templateIds_.size() && u - start < 4 * kOpenWordUnits; ++u) {
        if (TemplateUnit(u) == " " && ++blanks == 2) break;
        theirs += TemplateUnit(u);
      }
      const LetterReadings& want = LettersOf(theirs);
      int slips = LetterSlips(typed.keys, want.keys, true);
      for (const Letters& other : typed.others) slips = std::min(slips, LetterSlips(other, want.keys, true));
      for (const Letters& other : want.others) slips = std::min(slips, LetterSlips(typed.keys, other, true));
      if (before + slips < total) *own = slips;
      else if (before + slips == total) *own = std::min(*own, slips);
      total = std::min(total, before + slips);
    }
    while (start < templateIds_.size() && TemplateUnit(start) != " ") ++start;
    if (++start > templateIds_.size()) break;
  }
  return total;
}

bool TypingAlignment::OnTheWay(const std::string& typed, const std::string& want) {
  return want != " " && typed.find(' ') == std::string::npos && OnTheWayTo(typed, want);
}

int TypingAlignment::BlanksAsSlips(const Row& r) const { return r.blanks - templateBlanks_[static_cast<size_t>(r.best)]; }

bool TypingAlignment::InStepWithin(const Row& r, int j) const {
  const int c = At(r, j);
  return templateBlanks_[static_cast<size_t>(j)] == r.blanks && c < kFar && c <= At(r, r.best) + BlanksAsSlips(r);
}

int TypingAlignment::WordsInStep(size_t n) const {
  const Row& last = rows_[n];
  if (BlanksAsSlips(last) <= 0) return last.best;
  // (Not the text's end: its last word typed short is due, not left out,
  // unless TextEndReached finds it typed through.)
  const int m = static_cast<int>(templateIds_.size());
  int at = last.best;
  for (int j = last.lo, c = kFar; j < last.lo + static_cast<int>(last.cost.size()) && j < m; ++j)
    if (InStepWithin(last, j) && At(last, j) <= c) c = At(last, at = j);
  return at;
}

int TypingAlignment::TextEndReached(size_t n) const {
  const Row& last = rows_[n];
  const int m = static_cast<int>(templateIds_.size());
  if (m < 2 || TemplateUnit(templateIds_.size() - 1) != " " || last.best >= m - 1 || BlanksAsSlips(last) <= 0) return WordsInStep(n);
  // The text's last unit stands for a unit typed, not left out.
  auto lastTyped = [&](const Row& r) {
    const int c = At(r, m - 1);
    return c < kFar && c != At(r, m - 2) + MissingCost(static_cast<size_t>(m - 2));
  };
  // The blank typed after the text's last word, standing for its closing blank.
  if (n >= 1 && typed_[n - 1] == " " && InStepWithin(last, m) && At(last, m) == At(rows_[n - 1], m - 1) && lastTyped(rows_[n - 1])) return m;
  if (InStepWithin(last, m - 1) && lastTyped(last)) return m - 1;
  return WordsInStep(n);
}

int TypingAlignment::At(const Row& r, int j) const {
  const int k = j - r.lo;
  return k >= 0 && k < static_cast<int>(r.cost.size()) ? r.cost[static_cast<size_t>(k)] : kFar;
}

int TypingAlignment::AstrayAt(const Row& r, int j) {
  const int k = j - r.lo;
  return k >= 0 && k < static_cast<int>(r.astray.size()) ? r.astray[static_cast<size_t>(k)] : kFar;
}

// A unit typed too many, left out or typed for another is one slip, or as
// many as the keys its letters take (a syllable of three keys left out is
// three keys slipped; two keys typed wrong within one unit are two).
int TypingAlignment::ExtraCost(size_t u) const {
  static const LetterReadings kNone;
  if (!unitLetters_) return 1;
  if (!typedApart_[u]) return kFar;
  return std::max(1, ReadingSlips(TypedLetters(u), kNone));
}

size_t TypingAlignment::WordStart(size_t k) const {
  const auto blank = std::lower_bound(typedBlanks_.begin(), typedBlanks_.end(), k);
  return blank == typedBlanks_.begin() ? 0 : *(blank - 1) + 1;
}

bool TypingAlignment::LeftOutWithin(size_t from, size_t to) const {
  to = std::min(to + 1, leftOutsBefore_.size() - 1);
  return from < to && leftOutsBefore_[to] > leftOutsBefore_[from];
}

int TypingAlignment::LeftOutCostBefore(size_t k) const {
  if (!LeftOutBefore(k)) return 0;
  int cost = 0;
  for (int j = std::max(leave_[k], 0); j < arrive_[k] && j < static_cast<int>(templateIds_.size()); ++j)
    cost += MissingCost(static_cast<size_t>(j));
  return cost;
}

int TypingAlignment::MissingCost(size_t j) const {
  static const LetterReadings kNone;
  if (!unitLetters_) return 1;
  if (!templateApart_[j]) return kFar;
  int& known = idMissingCost_[templateIds_[j]];
  if (known < 0) known = std::max(1, ReadingSlips(kNone, TemplateLetters(j)));
  return known;
}

int TypingAlignment::ForCost(size_t u, size_t j) const {
  if (!unitLetters_) return 1;
  if (!typedApart_[u] || !templateApart_[j]) return kFar;
  return std::max(1, ReadingSlips(TypedLetters(u), TemplateLetters(j)));
}

std::optional<std::pair<size_t, int>> TypingAlignment::SameFrom(size_t i, int j) const {
  size_t s = i - 1;
  auto t = static_cast<size_t>(j - 1);
  if (!unitLetters_ || (typedApart_[s] && templateApart_[t])) return std::pair{s, static_cast<int>(t)};
  for (;;) {
    const bool typedStarts = StartsSyllable(s > 0 ? &typed_[s - 1] : nullptr, typed_[s]);
    if (typedStarts != templateStarts_[t]) return std::nullopt;
    if (typedStarts) return std::pair{s, static_cast<int>(t)};
    if (s == 0 || t == 0) return std::nullopt;
    --s, --t;
    if (!Same(typed_[s], TemplateUnit(t))) return std::nullopt;
  }
}

// Row i from row i - 1: the cost of lining up the first i typed units with
// the first j template units, for the j of the band. The last row may take
// its unit, or its last two units (a letter and the virama or sign that
// will still change it), as on their way to one template unit, at no cost.
void TypingAlignment::FillRow(size_t i, const std::string& codes, bool open, bool english) {
  const Row& prev = rows_[i - 1];
  const int m = static_cast<int>(templateIds_.size());
  // (A row given up before lends its tables: a key works out a row or two
  // afresh, and their cells fill the same room as the rows they replace.)
  Row row;
  if (!spareRows_.empty()) {
    row = std::move(spareRows_.back());
    spareRows_.pop_back();
    row.astray.clear();
  }
  row.lo = std::max(0, prev.centre + 1 - kBand);
  row.best = 0;
  const int hi = std::min(m, prev.centre + 1 + kBand);
  row.cost.assign(static_cast<size_t>(hi - row.lo + 1), kFar);
  int bestCost = kFar, least = row.lo;
  row.blanks = prev.blanks + (codes == " ");
  // A Hindi row's least cost may be reached as well where the typing stays
  // word for word with the template as further on, where letters stand for
  // blanks: a burst of wrong keys before a blank may cost as much typed too
  // many as typed for the blank and the next word. The typing stands where
  // the blanks typed stand for the template's (the box shows the words
  // apart), not past a word it has not begun.
  bool bestInStep = false;
  const Syllables typedSyllables = english ? Syllables() : TypedBefore(i);
  // Whether the unit's syllable, as far as it is typed, reads apart.
  bool apart = true;
  if (unitLetters_) {
    size_t s = i - 1;
    while (s > 0 && !StartsSyllable(&typed_[s - 1], typed_[s])) --s;
    apart = (s == i - 1 || typedApart_[i - 2]) && ReadApart([&](size_t k) -> const std::string& { return typed_[k]; }, s, i);
  }
  typedApart_.resize(i - 1);
  typedApart_.push_back(apart);
  const int extra = ExtraCost(i - 1);
  // The unit with the one before it, which may be on its way to a template
  // unit together.
  const bool twoOpen = open && !english && i >= 2 && typed_[i - 2] != " " && codes != " ";
  const std::string lastTwo = twoOpen ? typed_[i - 2] + codes : std::string();
  for (int j = row.lo; j <= hi; ++j) {
    int c = At(prev, j) + extra;  // a unit too many
    if (j > 0) {
      const std::string& want = TemplateUnit(static_cast<size_t>(j - 1));
      const int diagonal = At(prev, j - 1);
      // The same as drawn, typed right (with its syllable so far, where
      // that reads only whole).
      const auto same = Same(codes, want) ? SameFrom(i, j) : std::nullopt;
      if (same) c = std::min(c, At(rows_[same->first], same->second));
      else if (open && !english && OnTheWay(codes, want)) c = std::min(c, diagonal);
      else if (diagonal + 1 < c) c = std::min(c, diagonal + ForCost(i - 1, static_cast<size_t>(j - 1)));
      if (twoOpen && OnTheWay(lastTwo, want)) c = std::min(c, At(rows_[i - 2], j - 1));
    }
    if (j > row.lo) {  // a template unit left out
      const int left = row.cost[static_cast<size_t>(j - 1 - row.lo)];
      if (left + 1 < c) c = std::min(c, left + MissingCost(static_cast<size_t>(j - 1)));
    }
    if (!english) {
      auto before = [&](size_t s, int t) {
        return s == i ? (t >= row.lo ? row.cost[static_cast<size_t>(t - row.lo)] : kFar) : At(rows_[s], t);
      };
      // A block is read where it may lower the cell, and only from a place
      // near the best of its row: the path of the typing runs there, and
      // reading every block of the band would cost the most of each key.
      auto worth = [&](size_t s, int t) {
        const int b = before(s, t);
        const Row& from = s == i ? prev : rows_[s];
        return b + 1 < c && b <= At(from, from.best) + kBlockReach;
      };
      ForEachBlock(
          typedSyllables, i, j, worth,
          [&](size_t s, int t, int cost) {
            c = std::min(c, before(s, t) + cost);
            return false;
          });
    }
    c = std::min(c, kFar);
    row.cost[static_cast<size_t>(j - row.lo)] = c;
    if (c < bestCost) least = j;
    const bool inStep = english || templateBlanks_[static_cast<size_t>(j)] == row.blanks;
    if (c < bestCost || (c == bestCost && (inStep || !bestInStep))) {
      bestCost = c;
      row.best = j;
      bestInStep = inStep;
    }
  }
  if (english) {
    // Each cell comes the furthest in step from the cells its least cost
    // comes from: a unit too many, the same or another typed for the
    // template's, a template unit left out (each one edit but the same).
    row.astray.assign(row.cost.size(), kFar);
    for (int j = row.lo; j <= hi; ++j) {
      const int c = row.cost[static_cast<size_t>(j - row.lo)];
      int a = kFar;
      auto from = [&](const Row& r, int t, int edits) {
        if (At(r, t) + edits == c) a = std::min(a, AstrayAt(r, t));
      };
      from(prev, j, 1);
      if (j > 0) from(prev, j - 1, Same(codes, TemplateUnit(static_cast<size_t>(j - 1))) ? 0 : 1);
      if (j > row.lo) from(row, j - 1, 1);
      row.astray[static_cast<size_t>(j - row.lo)] = std::min(kFar, a + (row.blanks != templateBlanks_[static_cast<size_t>(j)]));
    }
  }
  // The band follows the diagonal as far as the least cost lets it: ties
  // between reading a slip one way or another must not carry it away.
  row.centre = std::clamp(prev.centre + 1, least, row.best);
  rows_.resize(i);
  rows_.push_back(std::move(row));
}

TypingAlignment::Result TypingAlignment::Align(const std::vector<TextUnit>& typed, bool lastMayBeOpen, bool english,
                                               size_t unchanged) {
  const size_t n = typed.size();
  const int m = static_cast<int>(templateIds_.size());
  unitLetters_ = !english && letters_;
  if (rows_.empty()) {
    Row first;
    first.lo = 0;
    for (int j = 0, c = 0; j <= std::min(m, kBand); c = std::min(kFar, c + (j < m ? MissingCost(static_cast<size_t>(j)) : 0)), ++j)
      first.cost.push_back(c);
    for (size_t j = 0; j < first.cost.size(); ++j)
      first.astray.push_back(j == 0 ? 0 : first.astray.back() + (templateBlanks_[j] != 0));
    first.best = 0;
    rows_.push_back(std::move(first));
  }
  // The rows of the units that did not change stand.
  size_t same = std::min({unchanged, n, typed_.size()});
  while (same < n && same < typed_.size() && typed[same].codes == typed_[same]) ++same;
  size_t from = same + 1;
  if (lastOpen_) from = std::min(from, typed_.size());
  if (lastMayBeOpen) from = std::min(from, n);
  from = std::max<size_t>(from, 1);
  while (rows_.size() > from) {
    if (spareRows_.size() < kSpareRows) spareRows_.push_back(std::move(rows_.back()));
    rows_.pop_back();
  }
  typed_.resize(std::min(typed_.size(), from - 1));
  while (!typedBlanks_.empty() && typedBlanks_.back() >= typed_.size()) typedBlanks_.pop_back();
  typedLetters_.resize(typed_.size());
  typedBefore_.resize(std::min(typedBefore_.size(), typed_.size() + 1));
  for (size_t i = from; i <= n; ++i) {
    if (typed[i - 1].codes == " ") typedBlanks_.push_back(i - 1);
    typed_.push_back(typed[i - 1].codes);
    typedLetters_.push_back(nullptr);
    FillRow(i, typed[i - 1].codes, lastMayBeOpen && i == n, english);
  }
  lastOpen_ = lastMayBeOpen && n > 0;

  Result r;
  const Row& last = rows_[n];
  const int standsAt = english ? WordsInStep(n) : TextEndReached(n);
  r.cost = At(last, standsAt);
  // What the words closed by a blank cost, the last word left aside.
  const size_t closed = WordStart(n);
  r.closedCost = At(rows_[closed], rows_[closed].best);
  r.typingOwn = r.cost - r.closedCost;
  r.typingCost = lastOpen_ && !english && letters_ && closed < n ? OpenWordSlips(closed, &r.typingOwn) : r.cost;
  // The path is walked back from the end until it meets the path of the
  // alignment before in a row that stands and was not its last (the last
  // row's unit may have been open): from there on it is that path.
  const size_t meet = std::min({from, pathRows_, n});
  marks_.resize(n, Mark::kRight);
  aligned_.resize(n, -1);
  arrive_.resize(n + 1, -1);
  leave_.resize(n + 1, -1);
  int oldArrive = -1, oldLeave = -1;
  // Comes to row k at template place j; the rows passed by are left out.
  auto enter = [&](int k, int j, int passedFrom) {
    for (int p = k + 1; p < passedFrom; ++p) arrive_[static_cast<size_t>(p)] = leave_[static_cast<size_t>(p)] = -1;
    oldArrive = arrive_[static_cast<size_t>(k)];
    oldLeave = leave_[static_cast<size_t>(k)];
    arrive_[static_cast<size_t>(k)] = j;
    leave_[static_cast<size_t>(k)] = -1;
  };
  // Where the typing stands: the furthest place the least cost reaches (a
  // wrong key moves on), or where the words typed stand in step with the
  // template's (WordsInStep, TextEndReached).
  int i = static_cast<int>(n), j = standsAt;
  enter(i, j, i + 1);
  r.due = j;
  const bool open = lastOpen_ && !english;
  // Leaves row i for row k at template place t.
  auto step = [&](int k, int t) {
    leave_[static_cast<size_t>(i)] = j;
    const int passedFrom = i;
    i = k, j = t;
    enter(i, j, passedFrom);
  };
  while (i > 0) {
    if (static_cast<size_t>(i) < meet && oldArrive >= 0 && oldLeave <= j && j <= oldArrive) {
      leave_[static_cast<size_t>(i)] = oldLeave;
      break;
    }
    const size_t u = static_cast<size_t>(i - 1);
    const std::string& codes = typed_[u];
    const int here = At(rows_[static_cast<size_t>(i)], j);
    const bool lastRow = i == static_cast<int>(n);
    // Of two blanks together, the second is the one too many.
    if (codes == " " && i >= 2 && typed_[u - 1] == " " && At(rows_[u], j) + ExtraCost(u) == here) {
      marks_[u] = Mark::kWrong;
      aligned_[u] = -1;
      step(i - 1, j);
      continue;
    }
    // A blank stands for a blank where the count lets it: a letter left out
    // before the blank typed, or one typed too many before the blank due,
    // not a blank and a letter typed for each other.
    if (j > 0 && (codes == " ") != (TemplateUnit(static_cast<size_t>(j - 1)) == " ")) {
      if (codes == " " && At(rows_[static_cast<size_t>(i)], j - 1) + MissingCost(static_cast<size_t>(j - 1)) == here) {
        --j;
        continue;
      }
      if (codes != " " && At(rows_[u], j) + ExtraCost(u) == here) {
        marks_[u] = Mark::kWrong;
        aligned_[u] = -1;
        step(i - 1, j);
        continue;
      }
    }
    // Where a unit is a character, of the readings that cost as few (the
    // unit typed for the template's, too many, or a template unit left out)
    // the one taken comes from the place the furthest in step with the
    // template's words (Row::astray): a slip shows in the word typed wrong,
    // not in a word before it read otherwise at the same cost (62 20 typed
    // 62 62 after other slips is no 62 typed a word early and 20 left out).
    int fromRow = i - 1, fromPlace = j - 1;  // the place taken (a Hindi unit: the first that costs as few)
    if (english) {
      int fewest = kFar;
      auto offer = [&](int s, int t, int edits) {
        const int a = t >= 0 && At(rows_[static_cast<size_t>(s)], t) + edits == here ? AstrayAt(rows_[static_cast<size_t>(s)], t) : kFar;
        if (a < fewest) {
          fewest = a;
          fromRow = s;
          fromPlace = t;
        }
      };
      offer(i - 1, j - 1, j > 0 && Same(codes, TemplateUnit(static_cast<size_t>(j - 1))) ? 0 : 1);
      offer(i - 1, j, 1);
      offer(i, j - 1, 1);
    }
    auto takes = [&](size_t s, int t) { return !english || (static_cast<int>(s) == fromRow && t == fromPlace); };
    if (j > 0) {
      const std::string& want = TemplateUnit(static_cast<size_t>(j - 1));
      const auto same = Same(codes, want) ? SameFrom(static_cast<size_t>(i), j) : std::nullopt;
      const bool onTheWay = !same && open && lastRow && OnTheWay(codes, want);
      if (same && At(rows_[same->first], same->second) == here && takes(same->first, same->second)) {
        // The run of same units, each typed right.
        while (i > static_cast<int>(same->first)) {
          marks_[static_cast<size_t>(i - 1)] = Mark::kRight;
          aligned_[static_cast<size_t>(i - 1)] = j - 1;
          step(i - 1, j - 1);
        }
        continue;
      }
      if (!same && At(rows_[u], j - 1) + (onTheWay ? 0 : ForCost(u, static_cast<size_t>(j - 1))) == here && takes(u, j - 1)) {
        marks_[u] = onTheWay ? Mark::kOpen : Mark::kWrong;
        aligned_[u] = j - 1;
        if (onTheWay) r.due = j - 1;
        step(i - 1, j - 1);
        continue;
      }
      if (open && lastRow && i >= 2 && typed_[u - 1] != " " && codes != " " && OnTheWay(typed_[u - 1] + codes, want) &&
          At(rows_[u - 1], j - 1) == here) {
        marks_[u] = marks_[u - 1] = Mark::kOpen;
        aligned_[u] = aligned_[u - 1] = j - 1;
        r.due = j - 1;
        step(i - 2, j - 1);
        continue;
      }
    }
    if (At(rows_[u], j) + ExtraCost(u) == here && takes(u, j)) {
      marks_[u] = Mark::kWrong;
      aligned_[u] = -1;
      step(i - 1, j);
      continue;
    }
    bool block = false;
    if (!english)
      ForEachBlock(
          TypedBefore(static_cast<size_t>(i)), static_cast<size_t>(i), j,
          [&](size_t s, int t) { return At(rows_[s], t) + 1 <= here; },
          [&](size_t s, int t, int cost) {
            if (At(rows_[s], t) + cost != here) return false;
            for (size_t k = s; k < static_cast<size_t>(i); ++k) {
              marks_[k] = Mark::kWrong;
              aligned_[k] = t == j ? -1 : j - 1;
            }
            if (s == static_cast<size_t>(i)) j = t;  // syllables left out: the row goes on
            else step(static_cast<int>(s), t);
            return block = true;
          });
    if (block) continue;
    --j;  // a template unit left out
  }
  if (i == 0) leave_[0] = 0;  // the template units before the first typed one are left out
  // The words a blank has closed cost what the path makes of them, as their
  // marks show it: the least cost of their last row may read them otherwise
  // (a blank typed for a letter, where the word being typed after it puts
  // the letters left out before the blank).
  if (closed < n && arrive_[closed] >= 0) r.closedCost = At(rows_[closed], arrive_[closed]);
  // The units from the row the walk stopped at were gone over afresh.
  const size_t fresh = static_cast<size_t>(i);
  extraBefore_.resize(n + 1);
  for (size_t k = fresh; k < n; ++k) extraBefore_[k + 1] = extraBefore_[k] + (aligned_[k] < 0);
  leftOutsBefore_.resize(n + 2);
  for (size_t k = fresh; k <= n; ++k) leftOutsBefore_[k + 1] = leftOutsBefore_[k] + LeftOutBefore(k);
  r.extra = extraBefore_[n];
  r.changedFrom = fresh;
  pathRows_ = n;
  // In a word still being typed, the unit due is the one after the last
  // unit typed right: what follows it may still be changing.
  // (Looked for from the word's end: a long word's keys look at its last
  // units.)
  if (open && closed < n) {
    int due = -1;
    for (size_t k = n; k-- > closed && due < 0;)
      if (marks_[k] == Mark::kRight) due = aligned_[k] + 1;
    for (size_t k = closed; k < n && due < 0; ++k)
      if (aligned_[k] >= 0) due = aligned_[k];
    if (due >= 0) r.due = std::min(r.due, due);
  }
  r.passed = r.due;
  return r;
}

}  // namespace vorpel
