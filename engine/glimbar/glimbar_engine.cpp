#include "glimbar_engine.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <vector>

#include "common/ini_file.h"
#include "iscii.h"
#include "platform/data_file.h"
#include "platform/files.h"
#include "platform/profile.h"

// The suite's stored key sentence: the key text of the ini scrambler for the
// rule files. It is fixed for the life of the suite: files enciphered under
// another sentence fail the marker test and are not read.
const char kSuiteKeySentence[] = "Every key of the phonetic keyboard has its rule";

namespace {

const char kBasicRules[] = "ptoac.ini";
const char kRuleFile[] = "glimbar.ini";
constexpr int kTableSlots = 499;
constexpr int kCommonSlots = 1237;
constexpr int kMinCommonEntries = 53;
constexpr DWORD kSectionBuffer = 32765;

struct ParsedRule {
  std::string key;
  std::string value;
  int mark;
};

// One entry per line: blanks anywhere are dropped, a line holding ';' is a
// comment, a leading '#' marks the key. A line without '=', with an empty side,
// or with a key or value longer than a table field is dropped on its own (the
// section then counts as not read whole); false when a line was dropped.
bool ParseSection(const char* text, std::vector<ParsedRule>& rules) {
  bool whole = true;
  for (const char* line = text; *line; line += std::strlen(line) + 1) {
    if (std::strchr(line, ';')) continue;
    std::string s;
    for (const char* p = line; *p; ++p)
      if (*p != ' ') s += *p;
    if (s.empty()) continue;
    size_t eq = s.find('=');
    ParsedRule rule{s.substr(0, eq), eq == std::string::npos ? std::string() : s.substr(eq + 1), 0};
    if (!rule.key.empty() && rule.key[0] == '#') {
      rule.key.erase(0, 1);
      rule.mark = 1;
    }
    if (rule.key.empty() || rule.value.empty() || rule.key.size() > CRuleTable::kMaxText ||
        rule.value.size() > CRuleTable::kMaxText) {
      whole = false;
      continue;
    }
    rules.push_back(std::move(rule));
  }
  return whole;
}

enum class SectionLoad { kFailed, kPartly, kWhole };

// A bad line, or a key beyond the table's free slots, is left out alone: the
// other lines of its section stay in use, and the section counts as not read
// whole. A section that is missing, empty or cut, or that gives fewer entries
// than `minEntries`, is not read at all.
SectionLoad LoadSection(const std::string& file, const char* section, CRuleTable& table, int minEntries = 0) {
  std::vector<char> text(kSectionBuffer);
  DWORD n = GetPrivateProfileSectionA(section, text.data(), kSectionBuffer, file.c_str());
  if (n == 0 || n >= kSectionBuffer - 2) return SectionLoad::kFailed;  // missing, empty, or cut
  std::vector<ParsedRule> rules;
  bool whole = ParseSection(text.data(), rules);
  CRuleTable updated = table;
  int inserted = 0;
  for (const ParsedRule& r : rules) {
    if (updated.Insert(r.key, r.value, r.mark))
      ++inserted;
    else
      whole = false;
  }
  if (inserted == 0 || inserted < minEntries) return SectionLoad::kFailed;
  table = std::move(updated);
  return whole ? SectionLoad::kWhole : SectionLoad::kPartly;
}

// [Config] PureConsonants: TRUE in any case switches it on; the key must be there.
bool ReadPureConsonants(const std::string& file, int& pure) {
  std::vector<char> names(4096);
  GetPrivateProfileStringA("Config", nullptr, "", names.data(), static_cast<DWORD>(names.size()), file.c_str());
  bool present = false;
  for (const char* name = names.data(); *name; name += std::strlen(name) + 1)
    if (strcasecmp(name, "PureConsonants") == 0) present = true;
  if (!present) return false;
  char value[MAX_PATH] = {};
  GetPrivateProfileStringA("Config", "PureConsonants", "", value, sizeof value, file.c_str());
  pure = strcasecmp(value, "TRUE") == 0 ? 1 : 0;
  return true;
}

// The plain file to read: the stored one, or a deciphered temporary copy that
// is deleted again once the file has been read.
class CRuleFile {
 public:
  explicit CRuleFile(const std::string& path) {
    CIniScrambler scrambler(kSuiteKeySentence);
    CSmartString out;
    int result = scrambler.DecryptToTemp(path.c_str(), out);
    usable_ = (result & kScrambleContentOk) != 0;  // the marker test passed
    temp_ = usable_ && (result & kScrambleConverted);
    if (usable_) work_ = static_cast<const char*>(out);
  }
  ~CRuleFile() {
    if (temp_) DeleteFileA(work_.c_str());
  }
  CRuleFile(const CRuleFile&) = delete;
  CRuleFile& operator=(const CRuleFile&) = delete;

  bool Usable() const { return usable_; }
  const std::string& Work() const { return work_; }

 private:
  bool usable_ = false;
  bool temp_ = false;
  std::string work_;
};

}  // namespace

CGlimbarEngine::CGlimbarEngine()
    : pureConsonants_(0),
      disabled_(kTableSlots),
      special_(kTableSlots),
      alternative_(kTableSlots),
      autocorrect_(kTableSlots),
      rational_(kTableSlots),
      common_(kCommonSlots),
      loadState_(0) {}

bool CGlimbarEngine::LoadFirstFile(const std::string& path) {
  CRuleFile file(path);
  if (!file.Usable()) return false;
  SectionLoad common = LoadSection(file.Work(), "Common", common_, kMinCommonEntries);
  if (common == SectionLoad::kFailed) return false;
  loadState_ = 1;
  bool rational = LoadSection(file.Work(), "Rational", rational_) == SectionLoad::kWhole;
  return common == SectionLoad::kWhole && rational;
}

bool CGlimbarEngine::LoadSecondFile(const std::string& path) {
  CRuleFile file(path);
  if (!file.Usable()) return false;
  bool ok = true;
  for (auto [section, table] : {std::pair<const char*, CRuleTable*>{"Rational", &rational_}, {"Disabled", &disabled_},
                                {"Special", &special_}, {"Alternative", &alternative_}, {"Autocorrect", &autocorrect_}})
    ok = LoadSection(file.Work(), section, *table) == SectionLoad::kWhole && ok;
  ok = ReadPureConsonants(file.Work(), pureConsonants_) && ok;
  return ok;
}

void CGlimbarEngine::Load(const std::string& folder) {
  loadState_ = 0;
  // Each file is told where it is read, as the one that failed: the load
  // state alone cannot say which it was (the basic rules read in part leave
  // the same state as the other file failing).
  const std::string basic = folder + "\\" + kBasicRules, other = folder + "\\" + kRuleFile;
  bool basicWhole = false;
  try {
    basicWhole = LoadFirstFile(basic);
  } catch (const std::exception&) {
    basicWhole = false;
  }
  if (!basicWhole) platform::TellDataFault(basic, "the phonetic rules are missing or damaged");
  if (loadState_ == 0) {  // without the basic rules nothing converts
    for (CRuleTable* t : {&disabled_, &special_, &alternative_, &autocorrect_, &rational_, &common_}) t->Clear();
    return;
  }
  bool otherWhole = false;
  try {
    otherWhole = LoadSecondFile(other);
  } catch (const std::exception&) {
    otherWhole = false;
  }
  if (!otherWhole) platform::TellDataFault(other, "the phonetic rules are missing or damaged");
  loadState_ = basicWhole && otherWhole ? 2 : 1;
  for (CRuleTable* t : {&disabled_, &special_, &alternative_, &autocorrect_, &rational_, &common_}) t->BuildIndex();
  // No piece longer than the longest key can match, nor a reverse piece
  // longer than the longest value (a Special key is also looked up with "&").
  longestKey_ = 1;
  for (const CRuleTable* t : {&disabled_, &special_, &alternative_, &rational_, &common_})
    longestKey_ = std::max(longestKey_, t->LongestKey());
  longestValue_ = std::max<size_t>({1, special_.LongestValue(), common_.LongestValue()});
}

bool CGlimbarEngine::FromCommon(std::string_view key, std::string& result) const {
  int slot = common_.Lookup(key);
  if (slot < 0) return false;
  result = common_.ValueAt(slot);
  return true;
}

bool CGlimbarEngine::MatchPiece(std::string_view piece, bool autocorrect, std::string& result) const {
  if (!autocorrect) {
    if (disabled_.Lookup(piece) >= 0) return false;
    std::string withAmp(piece);
    withAmp += '&';
    int slot = special_.Lookup(withAmp);
    if (slot < 0) slot = special_.Lookup(piece);
    if (slot >= 0) {
      result = special_.ValueAt(slot);
      return true;
    }
    if ((slot = alternative_.Lookup(piece)) >= 0) return FromCommon(alternative_.ValueAt(slot), result);
    if ((slot = rational_.Lookup(piece)) >= 0) return FromCommon(rational_.ValueAt(slot), result);
  }
  return FromCommon(piece, result);
}

std::string CGlimbarEngine::ToIscii(std::string_view phonetic) const {
  std::string out;
  if (phonetic.empty()) return out;
  if (int slot = autocorrect_.Lookup(phonetic); slot >= 0) {
    ReadState state;
    Read(autocorrect_.ValueAt(slot), true, state, out);
    return out;
  }
  ReadState state;
  Read(phonetic, false, state, out);
  return out;
}

void CGlimbarEngine::Read(std::string_view source, bool autocorrect, ReadState& st, std::string& out) const {
  using namespace iscii;
  size_t a = 0;
  while (a < source.size()) {
    // The break: it ends the piece before it and writes nothing, so that
    // letters that would otherwise be read together are read apart ("a_i" is
    // the vowels a and i, "k_h" KA and HA joined).
    if (source[a] == kBreak) {
      ++a;
      continue;
    }
    std::string r;
    // No key is longer than the longest one held, so longer pieces need no lookup.
    size_t i = std::min(source.size(), a + longestKey_);
    while (i > a && !MatchPiece(source.substr(a, i - a), autocorrect, r)) --i;
    if (i == a) {
      // A byte without a rule passes through and stands between letters: the
      // consonants on either side of it do not join.
      out += source[a++];
      st.state = kOther;
      st.halantPending = false;
      continue;
    }
    auto first = static_cast<unsigned char>(r[0]);
    if (IsVowel(first)) {
      if (st.halantPending && !out.empty() && static_cast<unsigned char>(out.back()) == kHalant) out.pop_back();
      st.halantPending = false;
      if (st.state == kConsonant) {
        if (first == kInherentA)
          r.clear();
        else
          r[0] = static_cast<char>(first + kSignOffset);
        st.state = kSign;
      } else {
        st.state = kVowel;
      }
      out += r;
    } else if (EndsWithConsonant(r)) {
      if (pureConsonants_) {
        out += r;
        out += static_cast<char>(kHalant);
        st.halantPending = true;
      } else {
        if (st.state == kConsonant) out += static_cast<char>(kHalant);
        out += r;
      }
      st.state = kConsonant;
    } else if (r.size() == 1 && first == kNukta && st.state == kConsonant) {
      // The nukta on the consonant before it: the consonant goes on as one,
      // taking the sign of a vowel after it or joining the next consonant.
      if (pureConsonants_ && st.halantPending && static_cast<unsigned char>(out.back()) == kHalant) {
        out.back() = static_cast<char>(kNukta);
        out += static_cast<char>(kHalant);
      } else {
        out += r;
      }
    } else {
      out += r;
      st.state = kOther;
      st.halantPending = false;
    }
    a = i;
  }
}

const char* CGlimbarEngine::ReverseKey(std::string_view piece) const {
  const char* key = special_.ReverseLookup(piece, false);
  return key ? key : common_.ReverseLookup(piece, false);
}

std::vector<CGlimbarEngine::Unit> CGlimbarEngine::Units(std::string_view iscii) const {
  using namespace iscii;
  std::vector<Unit> units;
  size_t a = 0;
  while (a < iscii.size()) {
    // No value is longer than the longest one held, so longer pieces need no lookup.
    size_t b = std::min(iscii.size(), a + longestValue_);
    const char* key = nullptr;
    char byte[2] = {};
    for (;;) {
      std::string_view piece = iscii.substr(a, b - a);
      key = ReverseKey(piece);
      auto c = static_cast<unsigned char>(piece[0]);
      if (!key && piece.size() == 1 && c >= kInv && c <= 0xE7) {
        char vowel = static_cast<char>(c - kSignOffset);  // INV reads as the vowel a
        key = ReverseKey(std::string_view(&vowel, 1));
      }
      if (key) break;
      if (b - a > 1) {
        --b;
        continue;
      }
      byte[0] = piece[0];
      key = byte;
      break;
    }
    Unit unit;
    unit.begin = a;
    unit.end = b;
    unit.consonant = EndsWithConsonant(iscii.substr(a, b - a));
    const char* spelling = alternative_.ReverseLookup(key, true);
    if (!spelling) spelling = rational_.ReverseLookup(key, true);
    unit.spellings.push_back(spelling ? spelling : key);
    if (key != byte) {
      auto add = [&unit](const std::string& k) {
        if (std::find(unit.spellings.begin(), unit.spellings.end(), k) == unit.spellings.end())
          unit.spellings.push_back(k);
      };
      add(key);
      for (const char* k : rational_.KeysOf(key)) add(k);
      for (const char* k : alternative_.KeysOf(key)) add(k);
      // Where no spelling reads back, the byte itself does: ISCII inside
      // phonetic text passes unchanged.
      if (b - a == 1) unit.raw = true;
    }
    units.push_back(std::move(unit));
    a = b;
  }
  return units;
}

// The spelling the keyboard's tables give: each piece by its key (a marked
// alternative or rational spelling first), the inherent vowel between two
// consonants; then a lone x (the halant, which the consonants around it take
// on their own) is left out.
std::string CGlimbarEngine::PlainSpelling(const std::vector<Unit>& units) const {
  std::string out;
  bool previousConsonant = false;
  for (const Unit& unit : units) {
    if (previousConsonant && unit.consonant) out += 'a';
    out += unit.spellings.front();
    previousConsonant = unit.consonant;
  }
  if (pureConsonants_ && previousConsonant) out += 'a';

  // A lone x is an explicit halant in the phonetic text and is dropped; a
  // doubled xx stays. Without PureConsonants a final x stays, because there it
  // keeps the last consonant dead.
  auto isX = [](char c) { return c == 'x' || c == 'X'; };
  std::string result;
  for (size_t i = 0; i < out.size(); ++i) {
    if (!isX(out[i])) {
      result += out[i];
    } else if (i + 1 < out.size() && isX(out[i + 1])) {
      result += out[i];
      result += out[++i];
    } else if (!pureConsonants_ && i + 1 == out.size()) {
      result += out[i];
    }
  }
  return result;
}

// A spelling the reader reads back as the units' ISCII, found unit by unit:
// each unit's spellings, after nothing, the inherent vowel (which ends a
// consonant, so that a vowel after it stands alone), the break, or both; the
// byte itself last. A halant may go unwritten where the consonants around it
// join by themselves. What is read so far is checked after each unit; a unit
// written as nothing is checked with the one after it. A long text goes in
// stretches with a break between them (none with PureConsonants, where a
// halant the reader puts after a consonant may go again before a vowel),
// each read on from where the one before left the reader, so that the work
// grows with the text, not with its square; a stretch whose plain spelling
// reads back keeps it.
bool CGlimbarEngine::Search(std::string_view iscii, const std::vector<Unit>& units, std::string& spelling) const {
  const size_t stretch = pureConsonants_ ? units.size() : 24;
  const bool single = units.size() <= stretch;
  std::string done;  // the spelling of the stretches found
  ReadState doneState;
  std::string doneIscii;  // what done reads as: iscii up to the stretch
  // Whether text, read on from the stretches done, reads as iscii up to end.
  // The reader looks back at the byte it wrote last (the nukta after a
  // consonant), and no further: that byte is its context.
  auto readsAs = [&](const std::string& text, size_t end, bool whole) {
    if (single && whole) return ToIscii(text) == iscii.substr(0, end);
    const size_t keep = doneIscii.empty() ? 0 : doneIscii.size() - 1;
    std::string read = doneIscii.substr(keep);
    ReadState state = doneState;
    Read(text, false, state, read);
    const std::string_view want = iscii.substr(keep, end - keep);
    if (read == want) return true;
    // Until the last unit, a halant still pending (PureConsonants) may go
    // again before a vowel.
    return !whole && pureConsonants_ && read.size() == want.size() + 1 && read.compare(0, want.size(), want) == 0 &&
           static_cast<unsigned char>(read.back()) == iscii::kHalant;
  };
  for (size_t from = 0; from < units.size(); from += stretch) {
    const size_t to = std::min(units.size(), from + stretch);
    std::string found;
    if (!single) {
      const std::string plain =
          PlainSpelling(std::vector<Unit>(units.begin() + static_cast<std::ptrdiff_t>(from),
                                          units.begin() + static_cast<std::ptrdiff_t>(to)));
      if (readsAs(plain, units[to - 1].end, to == units.size())) found = plain;
    }
    if (found.empty()) {
      // Depth-first, with a budget: a text no spelling reads back fails.
      size_t budget = 64 * (to - from) + 256;
      std::vector<std::string> chosen(to - from);
      std::function<bool(size_t)> place = [&](size_t k) -> bool {
        if (k == to) return true;
        const Unit& unit = units[k];
        static const char* const kJoiners[] = {"", "a", "_", "a_"};
        std::vector<std::string> options;
        const bool halant =
            unit.end - unit.begin == 1 && static_cast<unsigned char>(iscii[unit.begin]) == iscii::kHalant;
        for (const char* joiner : kJoiners) {
          if (k == 0 && *joiner) continue;  // nothing before the first unit to join or end
          if (halant && !*joiner) options.push_back("");
          for (const std::string& s : unit.spellings) options.push_back(joiner + s);
          if (pureConsonants_ && unit.consonant)
            for (const std::string& s : unit.spellings) options.push_back(joiner + s + "a");
        }
        if (unit.raw) options.push_back(std::string(1, iscii[unit.begin]));
        for (const std::string& option : options) {
          if (budget == 0) return false;
          --budget;
          chosen[k - from] = option;
          if (!option.empty() || k + 1 == to) {
            std::string text;
            for (size_t j = from; j <= k; ++j) text += chosen[j - from];
            if (!readsAs(text, unit.end, k + 1 == units.size())) continue;
          }
          if (place(k + 1)) return true;
        }
        return false;
      };
      if (!place(from)) return false;
      for (const std::string& c : chosen) found += c;
    }
    if (!single) Read(found, false, doneState, doneIscii);
    // A byte with no spelling (INV, a byte the reader passes) keeps the
    // stretches apart by itself; a break beside it would stand between no
    // letters, where phonetic text reads it as the byte it is.
    const bool passedByte =
        from && (static_cast<unsigned char>(done.back()) >= 0x80 || static_cast<unsigned char>(found.front()) >= 0x80);
    if (from && !passedByte) done += kBreak;
    done += found;
  }
  if (ToIscii(done) != iscii) return false;
  spelling = std::move(done);
  return true;
}

std::string CGlimbarEngine::ToPhonetic(std::string_view iscii, int& last) const {
  // Blanks (and every byte below 0x80 that no key holds) stand between words
  // whose spellings do not touch: each word is spelt on its own.
  std::string result;
  size_t a = 0;
  bool ok = true;
  while (a < iscii.size() && ok) {
    size_t b = a;
    while (b < iscii.size() && iscii[b] != ' ') ++b;
    if (b > a) {
      const std::string_view word = iscii.substr(a, b - a);
      const std::vector<Unit> units = Units(word);
      std::string spelling = PlainSpelling(units);
      if (ToIscii(spelling) != word) ok = Search(word, units, spelling);
      result += spelling;
    }
    if (b < iscii.size()) result += iscii[b];
    a = b + 1;
  }
  // No spelling reads back: nothing, rather than another text.
  if (!ok) result.clear();
  last = pureConsonants_ || result.empty() ? 0 : static_cast<unsigned char>(result.back());
  return result;
}
