#include "converter.h"

#include <algorithm>

#include "iscii_class.h"

namespace brenvol {

namespace {

using C = CIsciiClass;

const char kHalant = static_cast<char>(C::kHalant);
const char kInv = static_cast<char>(C::kInv);

int Length(const std::string& s) { return static_cast<int>(s.size()); }
std::string Str(const CSmartString& s) { return std::string(s, static_cast<size_t>(s.GetLength())); }
size_t At(int i) { return static_cast<size_t>(i); }

// The start of the last consonant cluster before index i (a consonant, with
// the consonants joined to it by halant in front), or 0 when there is none.
int ClusterStartBefore(const std::string& t, int i) {
  int j = i - 1;
  while (j >= 0 && !C::IsConsonant(t[At(j)])) --j;
  if (j < 0) return 0;
  int s = j;
  while (s >= 1 && C::IsHalant(t[At(s - 1)])) {
    int k = s - 2;
    if (k >= 0 && C::IsNukta(t[At(k)])) --k;
    if (k < 0 || !C::IsConsonant(t[At(k)])) break;
    s = k;
  }
  return s;
}

// Text whose bytes are flagged once a step has moved them there, so that the
// same step never takes them again (a moved code may itself be a key).
struct MarkedText {
  std::string& text;
  std::vector<char> moved;
  explicit MarkedText(std::string& t) : text(t), moved(t.size(), 0) {}
  int Free(int pos) const {  // unmoved bytes from pos on
    size_t n = 0;
    while (At(pos) + n < text.size() && !moved[At(pos) + n]) ++n;
    return static_cast<int>(n);
  }
  void Delete(int pos, int n) {
    text.erase(At(pos), At(n));
    moved.erase(moved.begin() + pos, moved.begin() + pos + n);
  }
  void Insert(int pos, const std::string& bytes) {
    text.insert(At(pos), bytes);
    moved.insert(moved.begin() + pos, bytes.size(), 1);
  }
};

}  // namespace

int CConverter::Longest(const CRuleTable* table, const std::string& text, int pos, int maxLength, int& slot) {
  slot = -1;
  if (!table) return 0;
  int n = std::min({maxLength, table->GetMaxKeyLength(), Length(text) - pos});
  if (n <= 0) return 0;
  const char* at = text.data() + pos;
  // Hashes of every prefix in one pass, then the longest one first.
  hashes_.resize(At(n) + 1);
  hashes_[0] = 0;
  for (int k = 0; k < n; ++k) hashes_[At(k) + 1] = hashes_[At(k)] * 37u + static_cast<unsigned char>(at[k]);
  for (int len = n; len >= 1; --len) {
    int s = table->LookupHashed(hashes_[At(len)], at, len);
    if (s >= 0) {
      slot = s;
      return len;
    }
  }
  return 0;
}

bool CConverter::ConvertWord(const char* word, int length, std::string& result) {
  input_.assign(word, At(length));
  output_.clear();
  limit_ = At(length) * kGrowthPerByte + kGrowthAllowance;
  const CSmartString& steps = engine_->GetSteps();
  bool ok = true;
  for (int i = 0; i < steps.GetLength() && ok; ++i) {
    switch (steps[i]) {
      case 'N':
        NullFilter();
        break;
      case 'G':
        GlyphReorder();
        break;
      case 'm':
        RepeatMatra();
        break;
      case 'i':
        DropInv();
        break;
      case 'D':
        ok = Direct();
        break;
      case 'E':
        ok = PrePseudo();
        break;
      case 'P':
        ok = Pseudo();
        break;
      case 'R':
        ok = PseudoReorder();
        break;
      case 'M':
        ok = Replace();
        break;
      case 'T':
        ok = PairsAndRepeats();
        break;
      case 'V':
        VowelsToSigns();
        break;
      case 'a':
      case 'b':
        ok = DeadConsonants();
        break;
      case 'X':
        DoubleHalant();
        break;
      case 'A':
        SignReorder();
        break;
      default:
        break;  // not a step
    }
  }
  result = output_;
  return ok;
}

// N: codes of the null filter are deleted; after a deletion the same position
// is tried again. (Texts are rebuilt rather than edited in place, so that a long
// word costs linear time.)
void CConverter::NullFilter() {
  const std::string& t = input_;
  std::string kept;
  int pos = 0, slot;
  while (pos < Length(t)) {
    int n = Longest(engine_->nullFilter_, t, pos, Length(t), slot);
    if (n > 0)
      pos += n;
    else
      kept += t[At(pos++)];
  }
  input_ = kept;
}

// G: key, middle, pattern become key, pattern, middle.
void CConverter::GlyphReorder() {
  std::string& t = input_;
  const CRuleTable* keys = engine_->glyphReorder_;
  int pos = 0;
  while (pos < Length(t)) {
    bool moved = false;
    for (int room = Length(t) - pos - 2; room >= 1 && !moved;) {
      int slot;
      int n = Longest(keys, t, pos, room, slot);
      if (n == 0) break;
      room = n - 1;  // shorter keys at the same position next
      std::string patterns = Str(keys->GetValue(slot));
      for (size_t from = 0; !moved && from <= patterns.size();) {
        size_t comma = std::min(patterns.find(',', from), patterns.size());
        std::string pattern = patterns.substr(from, comma - from);
        from = comma + 1;
        if (pattern.empty()) continue;
        size_t after = At(pos + n);
        size_t q = t.rfind(pattern);
        if (q == std::string::npos || q <= after) continue;  // none, or an empty middle
        if (engine_->Lookup(engine_->glyphReorderMid_, t.data() + after, static_cast<int>(q - after)) < 0) continue;
        std::string middle = t.substr(after, q - after);
        t.replace(after, middle.size() + pattern.size(), pattern + middle);
        pos += n + Length(pattern);
        moved = true;
      }
    }
    if (!moved) ++pos;
  }
}

// m: after a one-byte key, the run of following bytes equal to the first byte
// of its value is deleted.
void CConverter::RepeatMatra() {
  const std::string& t = input_;
  std::string kept;
  for (size_t i = 0; i < t.size();) {
    kept += t[i];
    int slot = engine_->Lookup(engine_->repeatMatra_, t.data() + i, 1);
    ++i;
    if (slot < 0 || engine_->repeatMatra_->GetValue(slot).IsEmpty()) continue;
    char repeat = engine_->repeatMatra_->GetValue(slot)[0];
    while (i < t.size() && t[i] == repeat) ++i;
  }
  input_ = kept;
}

// i: an INV between a halant and a further byte goes; the neighbours are those
// of the word as it stood before the step.
void CConverter::DropInv() {
  const std::string& t = input_;
  std::string kept;
  for (size_t k = 0; k < t.size(); ++k) {
    bool drop = t[k] == kInv && k > 0 && C::IsHalant(t[k - 1]) && k + 1 < t.size() && t[k + 1] != '\0' &&
                !CSmartString::isspace(t[k + 1]);
    if (!drop) kept += t[k];
  }
  input_ = kept;
}

// D: the longest key at each position gives its value; other bytes are copied.
bool CConverter::Direct() {
  const std::string& t = input_;
  int pos = 0, slot;
  while (pos < Length(t)) {
    int n = Longest(engine_->direct_, t, pos, Length(t), slot);
    if (n > 0) {
      const CSmartString& value = engine_->direct_->GetValue(slot);
      output_.append(value, At(value.GetLength()));
      pos += n;
    } else {
      output_ += t[At(pos)];
      ++pos;
    }
    if (TooLong(output_)) return false;
  }
  return true;
}

// E: a one-byte key moves, as its value, to the front of the consonant cluster
// before it. The scan goes on with the byte that followed the key: what was
// inserted or shifted is not looked at again, so a value that is itself a key
// cannot move forever.
bool CConverter::PrePseudo() {
  std::string& t = Current();
  const CRuleTable* table = engine_->prePseudo_;
  int i = 0;
  while (i < Length(t)) {
    int slot = engine_->Lookup(table, t.data() + i, 1);
    if (slot < 0) {
      ++i;
      continue;
    }
    std::string value = Str(table->GetValue(slot));
    t.erase(At(i), 1);
    t.insert(At(ClusterStartBefore(t, i)), value);
    i += Length(value);
    if (TooLong(t)) return false;
  }
  return true;
}

// P: a key moves, as its value, behind the next consonant that is not followed
// by halant; with none to follow, the value stays in place behind an INV. The
// same position is tried again; moved bytes are not taken again.
bool CConverter::Pseudo() {
  MarkedText m(Current());
  std::string& t = m.text;
  int pos = 0;
  while (pos < Length(t)) {
    int slot;
    int n = Longest(engine_->pseudo_, t, pos, m.Free(pos), slot);
    if (n == 0) {
      ++pos;
      continue;
    }
    std::string value = Str(engine_->pseudo_->GetValue(slot));
    m.Delete(pos, n);
    int at = -1;
    for (int j = pos; j < Length(t); ++j) {
      if (!C::IsConsonant(t[At(j)])) continue;
      int k = j + 1;
      if (k < Length(t) && C::IsNukta(t[At(k)])) ++k;
      if (k >= Length(t) || !C::IsHalant(t[At(k)])) {
        at = k;
        break;
      }
      j = k;  // a dead consonant: the cluster goes on
    }
    if (at >= 0)
      m.Insert(at, value);
    else
      m.Insert(pos, kInv + value);
    if (TooLong(t)) return false;
  }
  return true;
}

// R: a key moves, as its value, past the half-form glyphs that follow it and
// behind the full-form glyph after them; when the next glyph is neither, the
// value goes right there. Half forms up to the end of the text put it at the
// end. Moved bytes are not taken again.
bool CConverter::PseudoReorder() {
  MarkedText m(Current());
  std::string& t = m.text;
  const CRuleTable* half = engine_->halfConsConjGlyph_;
  const CRuleTable* full = engine_->fullConsConjGlyph_;
  int pos = 0;
  while (pos < Length(t)) {
    int slot;
    int n = Longest(engine_->glyphPseudoReorder_, t, pos, m.Free(pos), slot);
    if (n == 0) {
      ++pos;
      continue;
    }
    std::string value = Str(engine_->glyphPseudoReorder_->GetValue(slot));
    m.Delete(pos, n);
    int q = pos, s;
    while (int h = Longest(half, t, q, Length(t), s)) q += h;
    q += Longest(full, t, q, Length(t), s);
    m.Insert(q, value);
    if (TooLong(t)) return false;
  }
  return true;
}

// M: the longest key at a position is replaced by its value and the position
// is tried again. Rules that never settle at one position (a -> b -> a) are
// stopped: more replacements in a row than the table has rows plus four per
// byte of the longest text seen behind the position fail the conversion.
bool CConverter::Replace() {
  std::string& t = Current();
  const CRuleTable* table = engine_->mReplace_;
  if (!table) return true;
  const size_t rows = static_cast<size_t>(table->GetRowCount());
  const size_t longestKey = static_cast<size_t>(table->GetMaxKeyLength());
  // What is still to scan: the values put in at the position (kept last byte
  // first, so that putting one in front is an append), then t from `next`.
  std::string done, pending, window;
  size_t next = 0, streak = 0, longestRest = 0;
  auto consume = [&](size_t n) {
    size_t fromPending = std::min(n, pending.size());
    pending.resize(pending.size() - fromPending);
    next += n - fromPending;
  };
  while (!pending.empty() || next < t.size()) {
    window.clear();
    for (size_t k = pending.size(); k > 0 && window.size() < longestKey; --k) window += pending[k - 1];
    for (size_t k = next; k < t.size() && window.size() < longestKey; ++k) window += t[k];
    if (window.empty()) window += pending.empty() ? t[next] : pending.back();
    int slot;
    int n = Longest(table, window, 0, Length(window), slot);
    if (n == 0) {
      done += window[0];
      consume(1);
      streak = longestRest = 0;
      continue;
    }
    longestRest = std::max(longestRest, pending.size() + t.size() - next);
    if (++streak > rows + 4 * (longestRest + 1)) return false;
    consume(At(n));
    const CSmartString& value = table->GetValue(slot);
    for (int k = value.GetLength(); k > 0; --k) pending += value[k - 1];
    if (done.size() + pending.size() + t.size() - next > limit_) return false;
  }
  t = done;
  return true;
}

// T: ^ and a vowel become the vowel's sign; a run of one repeated consonant
// is joined in pairs by halant.
bool CConverter::PairsAndRepeats() {
  std::string& t = Current();
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    bool next = i + 1 < t.size();
    if (c == '^' && next && C::IsVowel(t[i + 1]) && static_cast<unsigned char>(t[i + 1]) != C::kVowelA) {
      out += static_cast<char>(static_cast<unsigned char>(t[++i]) + C::kSignOffset);
    } else if (C::IsConsonant(c) && next && t[i + 1] == c) {
      out += {c, kHalant, c};
      ++i;
    } else {
      out += c;
    }
  }
  t = out;
  return !TooLong(t);
}

// V: a consonant takes the vowel after it as its sign; the inherent a goes.
void CConverter::VowelsToSigns() {
  std::string& t = Current();
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    out += t[i];
    if (!C::IsConsonant(t[i]) || i + 1 >= t.size() || !C::IsVowel(t[i + 1])) continue;
    auto v = static_cast<unsigned char>(t[++i]);
    if (v != C::kVowelA) out += static_cast<char>(v + C::kSignOffset);
  }
  t = out;
}

// a, b: 0x80 before a consonant doubles it, the first one dead; elsewhere it
// is a halant.
bool CConverter::DeadConsonants() {
  std::string& t = Current();
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (static_cast<unsigned char>(t[i]) != 0x80)
      out += t[i];
    else if (i + 1 < t.size() && C::IsConsonant(t[i + 1]))
      out += {t[i + 1], kHalant};  // the consonant itself follows
    else
      out += kHalant;
  }
  t = out;
  return !TooLong(t);
}

// X: of two halants at the end of the output one remains.
void CConverter::DoubleHalant() {
  size_t n = output_.size();
  if (n >= 2 && C::IsHalant(output_[n - 1]) && C::IsHalant(output_[n - 2])) output_.pop_back();
}

// A: signs that stand before their consonant move behind it. The text goes
// stretch by stretch, each ending at a consonant or vowel (with its nukta).
// Moved bytes land behind that consonant, after those moved there before, and
// belong to it: the scan of the next stretch starts after them.
void CConverter::SignReorder() {
  std::string& t = Current();
  int start = 0;
  while (start < Length(t)) {
    int e = start;
    while (e < Length(t) && C::ClassOf(t[At(e)]) != 'c') ++e;
    bool ended = e < Length(t);
    int land = e + 1;  // where the next byte moved out of the stretch goes
    if (ended && land < Length(t) && C::IsNukta(t[At(land)])) ++land;
    int end = e;  // pairs are examined before this
    int p = start;
    while (p + 1 < end) {
      char x = C::ClassOf(t[At(p)]), y = C::ClassOf(t[At(p + 1)]);
      int from = -1;
      if (x == 'm' && y == 'h')
        from = p;
      else if (x == 'h' && (y == 'm' || y == 'd'))
        from = p + 1;
      else if (x == 'd' && (y == 'h' || y == 'm' || y == 'd'))
        from = p;
      if (from < 0) {
        ++p;
        continue;
      }
      char b = t[At(from)];
      int to = -1;  // a nasal sign goes right after the last vowel sign behind it
      if (C::ClassOf(b) == 'd')
        for (int k = from + 1; k < end; ++k)
          if (C::ClassOf(t[At(k)]) == 'm') to = k;
      t.erase(At(from), 1);
      if (to >= 0) {
        t.insert(At(to), 1, b);
      } else {
        --end;  // out of the stretch: behind its consonant, or at the end of the text
        t.insert(ended ? At(land - 1) : t.size(), 1, b);
      }
      // the same position is examined again
    }
    if (!ended) break;
    start = land;
  }
}

}  // namespace brenvol
