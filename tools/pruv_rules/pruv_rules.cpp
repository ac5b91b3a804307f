// pruv_rules <source> <pruv.fff> <pruv.ffr>: writes the two 7-bit ISCII rule
// tables from the spelling list (see the source for its form). Both are plain
// rule files that begin with the rule-file marker.
//
// pruv.fff (7-bit to ISCII), steps D then M:
//   DIRECT   each spelling: a consonant gives the consonant and a halant (with
//            its nukta in between when spelt with it), a vowel the vowel, the
//            sign mark and a vowel the vowel's sign, the separator a marker byte;
//   MREPLACE halant + vowel becomes the vowel's sign (halant + a: nothing, the
//            consonant keeps its inherent vowel); the marker goes.
// pruv.ffr (ISCII to 7-bit), steps M then D:
//   MREPLACE puts the marker byte between two units that need the separator;
//   DIRECT   each unit (a consonant with what follows it) gives its spelling.
// Before writing, every pair of units is sent through both tables as the
// converter would run them; a pair that does not come back unchanged, or whose
// spelling is longer than four letters per ISCII byte, stops the build.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rule_marker.h"

namespace {

constexpr unsigned char kVowelA = 0xA4;
constexpr unsigned char kHalant = 0xE8;
constexpr unsigned char kNukta = 0xE9;
constexpr int kSignOffset = 0x35;
constexpr char kMarker = '\x01';  // the separator inside the tables: no ISCII unit

using Table = std::map<std::string, std::string>;

struct Spelling {
  std::string inherent, separator, signmark, attribute, halant, nukta;
  unsigned char attributeByte = 0;
  std::vector<std::pair<unsigned char, std::string>> vowels, consonants, others;
};

// A unit of ISCII as the reverse table cuts it, and the keys of the forward
// table its spelling is read back with.
struct Unit {
  std::string iscii;
  std::vector<std::string> keys;
  std::string Roman() const {
    std::string r;
    for (const auto& k : keys) r += k;
    return r;
  }
};

std::string Byte(unsigned char b) { return std::string(1, static_cast<char>(b)); }

bool Fail(const std::string& message) {
  std::cerr << "pruv_rules: " << message << "\n";
  return false;
}

bool ReadSpelling(const char* path, Spelling& s) {
  std::ifstream in(path);
  if (!in) return Fail(std::string("cannot read ") + path);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string kind, a, b;
    if (!(words >> kind)) continue;
    words >> a >> b;
    std::string where = std::string(path) + ":" + std::to_string(number) + ": ";
    auto byte = [&](const std::string& hex, unsigned char& out) {
      char* end = nullptr;
      long v = std::strtol(hex.c_str(), &end, 16);
      if (hex.empty() || *end || v < 0x80 || v > 0xFF) return false;
      out = static_cast<unsigned char>(v);
      return true;
    };
    unsigned char code = 0;
    if (kind == "inherent" || kind == "separator" || kind == "signmark") {
      if (a.empty() || !b.empty()) return Fail(where + "one spelling expected");
      (kind == "inherent" ? s.inherent : kind == "separator" ? s.separator : s.signmark) = a;
    } else if (kind == "attribute" || kind == "vowel" || kind == "consonant" || kind == "other" || kind == "halant" ||
               kind == "nukta") {
      if (!byte(a, code) || b.empty()) return Fail(where + "a byte and a spelling expected");
      if (b[0] == 'x') return Fail(where + "a spelling must not begin with x");
      if (kind == "attribute") {
        s.attributeByte = code;
        s.attribute = b;
      } else if (kind == "vowel") {
        s.vowels.emplace_back(code, b);
      } else if (kind == "consonant") {
        s.consonants.emplace_back(code, b);
      } else if (kind == "other") {
        s.others.emplace_back(code, b);
      } else if (kind == "halant") {
        if (code != kHalant) return Fail(where + "the halant is E8");
        s.halant = b;
      } else {
        if (code != kNukta) return Fail(where + "the nukta is E9");
        s.nukta = b;
      }
    } else {
      return Fail(where + "unknown kind " + kind);
    }
  }
  if (s.inherent.empty() || s.separator.empty() || s.signmark.empty() || s.attribute.empty() || s.halant.empty() ||
      s.nukta.empty() || s.vowels.empty() || s.consonants.empty())
    return Fail(std::string(path) + ": incomplete spelling list");
  return true;
}

// ---- the tables --------------------------------------------------------------

struct Tables {
  Table forwardDirect, forwardReplace, reverseDirect, reverseReplace;
  std::vector<Unit> units;
  std::vector<bool> live;  // a consonant unit without sign, halant or nukta after it
};

bool Add(Table& t, const std::string& key, const std::string& value) {
  auto [it, fresh] = t.emplace(key, value);
  return fresh || it->second == value;
}

// The attribute bytes that are written after ATR: printable ASCII.
bool IsAttributeByte(int b) { return b >= 0x21 && b <= 0x7E; }

// In 7-bit text the byte after a 'z' belongs to its word, so no spelling may
// end in 'z': the separator after the word would be read into it. The
// attribute byte 'z' is therefore spelt as a nameless escape; its plain
// spelling (ATR's, 'z', 'z') is still read, as 7-bit text written before
// holds it before a letter.
constexpr unsigned char kPairMark = 'z';
bool SpeltAfterPairMark(int b) { return IsAttributeByte(b) && b != kPairMark; }

// The bytes after ATR that the tables spell as a nameless escape: all but
// the attribute bytes spelt after the pair mark, the tables' own marker (01),
// and the blanks Brenvol cuts words at (the text's converter cuts its runs
// there too).
bool IsNamelessEscapeByte(int b) {
  return b > 0x01 && b <= 0xFF && !SpeltAfterPairMark(b) && b != ' ' && !(b >= 0x09 && b <= 0x0D);
}

// An ATR byte with a byte after it that names no attribute (a blank, a
// control, an ISCII byte) is kept with that byte: the attribute's spelling,
// 'q' and the byte's two hex digits as the letters a to p, so that 7-bit text
// stays ASCII and the byte is not read as a unit or a separator of its own.
// An ATR byte at the text's end is its spelling alone.
std::string NamelessEscape(const Spelling& s, int b) {
  return s.attribute + "q" + static_cast<char>('a' + (b >> 4)) + static_cast<char>('a' + (b & 15));
}

bool BuildUnits(const Spelling& s, Tables& t) {
  auto unit = [&](const std::string& iscii, std::vector<std::string> keys, bool live = false) {
    t.units.push_back({iscii, std::move(keys)});
    t.live.push_back(live);
  };
  std::vector<std::pair<unsigned char, std::string>> signs;
  for (const auto& [v, roman] : s.vowels)
    if (v != kVowelA) signs.emplace_back(static_cast<unsigned char>(v + kSignOffset), roman);

  for (const auto& [c, roman] : s.consonants) {
    for (int nukta = 0; nukta < 2; ++nukta) {
      std::string base = Byte(c) + (nukta ? Byte(kNukta) : "");
      std::string spelt = roman + (nukta ? s.nukta : "");
      unit(base, {spelt, s.inherent}, true);
      unit(base + Byte(kHalant), {spelt});
      for (const auto& [sign, v] : signs) unit(base + Byte(sign), {spelt, v});
    }
  }
  for (const auto& [v, roman] : s.vowels) unit(Byte(v), {roman});
  for (const auto& [sign, v] : signs) unit(Byte(sign), {s.signmark + v});
  for (const auto& [b, roman] : s.others) unit(Byte(b), {roman});
  unit(Byte(kHalant), {s.halant});
  unit(Byte(kNukta), {s.nukta});
  for (int b = 0; b < 0x80; ++b)
    if (SpeltAfterPairMark(b))
      unit(Byte(s.attributeByte) + Byte(static_cast<unsigned char>(b)),
           {s.attribute + Byte(kPairMark) + Byte(static_cast<unsigned char>(b))});
  for (int b = 0; b < 0x100; ++b)
    if (IsNamelessEscapeByte(b))
      unit(Byte(s.attributeByte) + Byte(static_cast<unsigned char>(b)), {NamelessEscape(s, b)});
  unit(Byte(s.attributeByte), {s.attribute});

  // Forward: each key read back on its own.
  auto& fd = t.forwardDirect;
  bool ok = true;
  for (const auto& [c, roman] : s.consonants) {
    ok &= Add(fd, roman, Byte(c) + Byte(kHalant));
    ok &= Add(fd, roman + s.nukta, Byte(c) + Byte(kNukta) + Byte(kHalant));
  }
  for (const auto& [v, roman] : s.vowels) ok &= Add(fd, roman, Byte(v));
  for (const auto& [sign, v] : signs) ok &= Add(fd, s.signmark + v, Byte(sign));
  for (const auto& [b, roman] : s.others) ok &= Add(fd, roman, Byte(b));
  ok &= Add(fd, s.halant, Byte(kHalant));
  ok &= Add(fd, s.nukta, Byte(kNukta));
  ok &= Add(fd, s.separator, std::string(1, kMarker));
  for (int b = 0; b < 0x80; ++b)
    if (IsAttributeByte(b))
      ok &= Add(fd, s.attribute + Byte(kPairMark) + Byte(static_cast<unsigned char>(b)),
                Byte(s.attributeByte) + Byte(static_cast<unsigned char>(b)));
  for (int b = 0; b < 0x100; ++b)
    if (IsNamelessEscapeByte(b))
      ok &= Add(fd, NamelessEscape(s, b), Byte(s.attributeByte) + Byte(static_cast<unsigned char>(b)));
  ok &= Add(fd, s.attribute, Byte(s.attributeByte));
  if (!ok) return Fail("two units share one spelling");
  for (const auto& [v, roman] : s.vowels)
    t.forwardReplace[Byte(kHalant) + Byte(v)] = v == kVowelA ? "" : Byte(static_cast<unsigned char>(v + kSignOffset));
  t.forwardReplace[std::string(1, kMarker)] = "";

  // Reverse: each unit gives its spelling.
  for (const auto& u : t.units)
    if (!Add(t.reverseDirect, u.iscii, u.Roman())) return Fail("one unit spelt twice");
  t.reverseDirect[std::string(1, kMarker)] = s.separator;
  return true;
}

// The converter's longest-match steps, for checking the tables. A table's
// keys are looked up by their first byte, the longest first: the key the
// converter takes at a place is the longest one the text holds there.
class Matcher {
 public:
  explicit Matcher(const Table& table) {
    for (const auto& entry : table)
      if (!entry.first.empty()) byFirst_[static_cast<unsigned char>(entry.first[0])].push_back(&entry);
    for (auto& keys : byFirst_)
      std::stable_sort(keys.begin(), keys.end(),
                       [](const Entry* a, const Entry* b) { return a->first.size() > b->first.size(); });
  }
  // The entry of the longest key that text holds at pos, or none.
  const Table::value_type* Longest(const std::string& text, size_t pos) const {
    for (const Entry* entry : byFirst_[static_cast<unsigned char>(text[pos])])
      if (HoldsAt(text, pos, entry->first)) return entry;
    return nullptr;
  }

 private:
  using Entry = Table::value_type;
  // Byte by byte: the keys are a few bytes long, and their first byte is
  // the bucket's.
  static bool HoldsAt(const std::string& text, size_t pos, const std::string& key) {
    if (key.size() > text.size() - pos) return false;
    for (size_t i = 1; i < key.size(); ++i)
      if (text[pos + i] != key[i]) return false;
    return true;
  }
  std::array<std::vector<const Entry*>, 256> byFirst_;
};

std::string Direct(const Matcher& table, const std::string& text) {
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    if (const auto* entry = table.Longest(text, pos)) {
      out += entry->second;
      pos += entry->first.size();
    } else {
      out += text[pos++];
    }
  }
  return out;
}

std::string Replace(const Matcher& table, std::string text) {
  for (size_t pos = 0; pos < text.size();) {
    if (const auto* entry = table.Longest(text, pos))
      text.replace(pos, entry->first.size(), entry->second);
    else
      ++pos;
  }
  return text;
}

struct Converter {
  explicit Converter(const Tables& t)
      : fd(t.forwardDirect), fr(t.forwardReplace), rd(t.reverseDirect), rr(t.reverseReplace) {}
  Matcher fd, fr, rd, rr;
  std::string ToRoman(const std::string& iscii) const { return Direct(rd, Replace(rr, iscii)); }
  std::string ToIscii(const std::string& roman) const { return Replace(fr, Direct(fd, roman)); }
};

// What may not follow the spelling of a unit: a forward key that starts where
// one of its keys starts and runs on past its end, leaves these letters over.
std::vector<std::string> Overhangs(const Tables& t, const Unit& a) {
  std::vector<std::string> rests;
  std::string tail;
  for (size_t k = a.keys.size(); k-- > 0;) {
    tail = a.keys[k] + tail;
    for (const auto& [key, value] : t.forwardDirect)
      if (key.size() > tail.size() && key.compare(0, tail.size(), tail) == 0) rests.push_back(key.substr(tail.size()));
  }
  return rests;
}

// Whether the spelling of b, after a unit with these overhangs, would be read
// together with it.
bool Clash(const std::vector<std::string>& rests, const std::string& rb) {
  for (const auto& rest : rests) {
    size_t n = std::min(rest.size(), rb.size());
    if (rest.compare(0, n, rb, 0, n) == 0) return true;
  }
  return false;
}

bool CanFollow(const Tables& t, size_t a, const Unit& b) {
  // A consonant is cut together with the sign, halant or nukta after it.
  if (!t.live[a]) return true;
  auto first = static_cast<unsigned char>(b.iscii[0]);
  bool sign = first >= 0xDA && first <= 0xE7;
  bool nukta = first == kNukta && t.units[a].iscii.size() == 1;
  return !(sign || first == kHalant || nukta);
}

bool BuildSeparators(const Spelling& s, Tables& t) {
  // A halant and a vowel: the forward table would join them into a sign.
  for (const auto& [v, roman] : s.vowels)
    t.reverseReplace[Byte(kHalant) + Byte(v)] = Byte(kHalant) + std::string(1, kMarker) + Byte(v);
  for (size_t a = 0; a < t.units.size(); ++a) {
    std::vector<std::string> rests = Overhangs(t, t.units[a]);
    if (rests.empty()) continue;
    for (const auto& b : t.units) {
      if (!CanFollow(t, a, b) || !Clash(rests, b.Roman())) continue;
      const std::string& ia = t.units[a].iscii;
      t.reverseReplace[ia + b.iscii[0]] = ia + std::string(1, kMarker) + b.iscii[0];
    }
  }
  return true;
}

bool Check(const Tables& t) {
  for (const auto& u : t.units)
    if (!u.Roman().empty() && u.Roman().back() == static_cast<char>(kPairMark))
      return Fail("the spelling " + u.Roman() + " ends in the pair mark: a separator after it would join its word");
  Converter c(t);
  // The unit that follows matters to the one before only through its first
  // byte and as many of its first letters as a key can run on past a unit:
  // one unit of each such kind stands for all.
  size_t reach = 1;
  for (const auto& a : t.units)
    for (const auto& rest : Overhangs(t, a)) reach = std::max(reach, rest.size());
  std::vector<const Unit*> followers;
  std::map<std::string, bool> seen;
  for (const auto& b : t.units)
    if (seen.emplace(b.iscii.substr(0, 1) + "|" + b.Roman().substr(0, reach), true).second) followers.push_back(&b);
  for (size_t a = 0; a < t.units.size(); ++a) {
    std::vector<std::string> pairs{t.units[a].iscii};
    for (const Unit* b : followers)
      if (CanFollow(t, a, *b)) pairs.push_back(t.units[a].iscii + b->iscii);
    for (const auto& iscii : pairs) {
      std::string roman = c.ToRoman(iscii);
      if (c.ToIscii(roman) != iscii || roman.size() > 4 * iscii.size()) {
        std::string hex;
        for (unsigned char ch : iscii) {
          char buf[4];
          std::snprintf(buf, sizeof buf, "%02X ", ch);
          hex += buf;
        }
        return Fail("the units " + hex + "do not come back from " + roman);
      }
    }
  }
  return true;
}

// ---- writing -----------------------------------------------------------------

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

void WriteTable(std::ostream& out, const char* tag, const Table& table) {
  out << "<" << tag << ">\n<ROWS>" << table.size() << "</ROWS>\n";
  for (const auto& [key, value] : table) out << "<P><I>" << Escape(key) << "</I><O>" << Escape(value) << "</O></P>\n";
  out << "</" << tag << ">\n";
}

bool WriteRuleFile(const char* path, const char* steps, const char* first, const Table& a, const char* second,
                   const Table& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << kRuleMarker << "<!-- generated by pruv_rules from pruv.src -->\n<HEAD>\n<STEPS>" << steps << "</STEPS>\n";
  WriteTable(out, first, a);
  WriteTable(out, second, b);
  out << "</HEAD>\n";
  out.close();
  if (!out) return Fail(std::string("cannot write ") + path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pruv_rules <source> <pruv.fff> <pruv.ffr>\n";
    return 2;
  }
  Spelling spelling;
  Tables tables;
  if (!ReadSpelling(argv[1], spelling) || !BuildUnits(spelling, tables) || !BuildSeparators(spelling, tables) ||
      !Check(tables))
    return 1;
  if (!WriteRuleFile(argv[2], "DM", "DIRECT", tables.forwardDirect, "MREPLACE", tables.forwardReplace) ||
      !WriteRuleFile(argv[3], "MD", "MREPLACE", tables.reverseReplace, "DIRECT", tables.reverseDirect)) {
    std::remove(argv[2]);
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
