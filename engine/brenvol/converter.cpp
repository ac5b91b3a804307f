#include "converter.h"

#include <algorithm>
#include <cstring>

#include "iscii_class.h"

namespace brenvol {

namespace {

using C = CIsciiClass;

const char kHalant = static_cast<char>(C::kHalant);
const char kInv = static_cast<char>(C::kInv);

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The start of the last consonant cluster before index i (a consonant, with
// the consonants joined to it by halant in front), or 0 when there is none.
size_t ClusterStartBefore(const std::string& t, size_t i) {
  size_t j = i;
  // The signs of one syllable (its nasals and one vowel sign) with no letter
  // before them to carry them are a cluster of their own: a key that moves
  // does not pass them to reach the syllables before (which would also make
  // each of a run of such syllables cost the whole run).
  while (j > 0 && C::IsNasal(t[j - 1])) --j;
  if (j > 0 && C::IsVowelSign(t[j - 1])) --j;
  if (j < i && j > 0 && !C::IsConsonant(t[j - 1]) && !C::IsNukta(t[j - 1])) return j;
  j = i;
  while (j > 0 && !C::IsConsonant(t[j - 1])) --j;
  if (j == 0) return 0;
  size_t s = j - 1;  // the consonant
  while (s >= 2 && C::IsHalant(t[s - 1])) {
    size_t k = s - 2;
    if (C::IsNukta(t[k])) {
      if (k == 0) break;
      --k;
    }
    if (!C::IsConsonant(t[k])) break;
    s = k;
  }
  return s;
}

}  // namespace

// ---- the linked text ---------------------------------------------------------------

void CConverter::Linked::Load(const std::string& text, size_t from) {
  size_t n = text.size() - from;
  byte_.assign(Bytes(text) + from, Bytes(text) + text.size());
  loaded_ = n;
  nextGap_.assign(n, 0);
  prevGap_.assign(n, 0);
  head_ = n ? 0 : kEnd;
  tail_ = n ? static_cast<int>(n - 1) : kEnd;
  if (n) SetNext(tail_, kEnd);
  size_ = n;
}

void CConverter::Linked::Store(std::string& text, size_t from) const {
  text.resize(from + size_);
  char* out = text.data() + from;
  // Run by run of nodes that follow one another in the array; the last node
  // of the list never leads to the next in the array.
  for (int k = head_; k != kEnd; k = Next(k)) {
    int first = k;
    while (nextGap_[static_cast<size_t>(k)] == 0) ++k;
    size_t n = static_cast<size_t>(k - first + 1);
    std::memcpy(out, byte_.data() + first, n);
    out += n;
  }
}

// Makes `after` follow `before` (kEnd: the list begins or ends there).
void CConverter::Linked::Join(int before, int after) {
  if (before == kEnd)
    head_ = after;
  else
    SetNext(before, after);
  if (after == kEnd)
    tail_ = before;
  else
    SetPrev(after, before);
}

int CConverter::Linked::Erase(int node, int n) {
  for (; n > 0 && node != kEnd; --n) {
    int after = Next(node);
    Join(Prev(node), after);
    --size_;
    node = after;
  }
  return node;
}

int CConverter::Linked::InsertBefore(int at, std::string_view bytes) {
  int first = kEnd;
  for (char c : bytes) {
    int node = static_cast<int>(byte_.size());
    byte_.push_back(static_cast<unsigned char>(c));
    nextGap_.push_back(0);
    prevGap_.push_back(0);
    Join(at == kEnd ? tail_ : Prev(at), node);
    Join(node, at);
    ++size_;
    if (first == kEnd) first = node;
  }
  return first;
}

int CConverter::Linked::Longest(const CRuleTable* table, int node, bool freeOnly, int& row) const {
  row = -1;
  if (!table) return 0;
  int length = 0, trie = CRuleTable::Root();
  for (int k = 0; node != kEnd && k < table->GetMaxKeyLength(); ++k, node = Next(node)) {
    if (freeOnly && Moved(node)) break;
    trie = table->Next(trie, Byte(node));
    if (trie < 0) break;
    if (table->RowOf(trie) >= 0) {
      row = table->RowOf(trie);
      length = k + 1;
    }
  }
  return length;
}

int CConverter::Linked::Advance(int node, int n) const {
  for (; n > 0 && node != kEnd; --n) node = Next(node);
  return node;
}

// ---- steps -------------------------------------------------------------------------

size_t CConverter::FirstStart(const CRuleTable* table, const std::string& text) {
  size_t k = 0;
  while (k < text.size() && !table->Starts(static_cast<unsigned char>(text[k]))) ++k;
  return k;
}

int CConverter::Longest(const CRuleTable* table, const std::string& text, size_t pos, size_t avail, int& row) {
  row = -1;
  if (!table || pos >= text.size()) return 0;
  return table->Longest(Bytes(text) + pos, std::min(avail, text.size() - pos), row);
}

bool CConverter::Work(const char* word, size_t length, size_t room, const WordCache::Probe& probe) {
  input_.assign(word, length);
  output_.clear();
  limit_ = room + length + kGrowthAllowance;
  peak_ = 0;
  work_ = 0;
  workLimit_ = kWorkPerByte * (length + 1) + kWorkAllowance;
  const CSmartString& steps = engine_->GetSteps();
  bool ok = true;
  for (int i = 0; i < steps.GetLength() && ok; ++i) {
    switch (steps[i]) {
      case 'N':
        NullFilter();
        break;
      case 'G':
        ok = GlyphReorder();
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
        ok = VowelsToSigns();
        break;
      case 'a':
      case 'b':
        ok = DeadConsonants();
        break;
      case 'X':
        DoubleHalant();
        break;
      case 'A':
        ok = SignReorder();
        break;
      default:
        break;  // not a step
    }
  }
  if (!ok || output_.size() > room) return false;
  result_ = output_;
  // It fits any room that holds the result and keeps every working text
  // within the limit.
  size_t need = std::max(output_.size(), peak_ > length + kGrowthAllowance ? peak_ - length - kGrowthAllowance : 0);
  if (need <= UINT32_MAX) words_.Store(probe, output_, static_cast<uint32_t>(need));
  return true;
}

// N: codes of the null filter are deleted; after a deletion the same position
// is tried again, which is where the bytes after the deleted key start.
void CConverter::NullFilter() {
  const CRuleTable* table = engine_->nullFilter_;
  if (!table) return;
  if (table->GetMaxKeyLength() == 1) {
    // One-byte keys only (the usual table of codes to drop): a filter in
    // place, every byte written and the kept ones counted.
    char* text = input_.data();
    const size_t n = input_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
      const char c = text[i];
      text[kept] = c;
      kept += !table->Starts(static_cast<unsigned char>(c));
    }
    input_.resize(kept);
    return;
  }
  scratch_.clear();
  int row;
  for (size_t pos = 0; pos < input_.size();) {
    int n = Longest(table, input_, pos, input_.size(), row);
    if (n > 0)
      pos += static_cast<size_t>(n);
    else
      scratch_ += input_[pos++];
  }
  input_.swap(scratch_);
}

// G: key, middle, pattern become key, pattern, middle. The last occurrence of a
// pattern is sought over the rest of the word, which the work limit bounds.
bool CConverter::GlyphReorder() {
  std::string& t = input_;
  const CRuleTable* keys = engine_->glyphReorder_;
  size_t pos = 0;
  while (pos < t.size()) {
    bool moved = false;
    size_t room = t.size() - pos >= 2 ? t.size() - pos - 2 : 0;
    while (room >= 1 && !moved) {
      int row;
      int n = Longest(keys, t, pos, room, row);
      if (n == 0) break;
      room = static_cast<size_t>(n - 1);  // shorter keys at the same position next
      std::string_view patterns = keys->GetValue(row);
      for (size_t from = 0; !moved && from <= patterns.size();) {
        size_t comma = std::min(patterns.find(',', from), patterns.size());
        std::string_view pattern = patterns.substr(from, comma - from);
        from = comma + 1;
        if (pattern.empty()) continue;
        size_t after = pos + static_cast<size_t>(n);
        if (!Charge(t.size() - after + 1)) return false;
        size_t q = t.rfind(pattern);
        if (q == std::string::npos || q <= after) continue;  // none, or an empty middle
        if (engine_->Lookup(engine_->glyphReorderMid_, t.data() + after, static_cast<int>(q - after)) < 0) continue;
        std::string middle = t.substr(after, q - after);
        t.replace(after, middle.size() + pattern.size(), std::string(pattern) + middle);
        pos += static_cast<size_t>(n) + pattern.size();
        moved = true;
      }
    }
    if (!moved) ++pos;
  }
  return true;
}

// m: after a one-byte key, the run of following bytes equal to the first byte
// of its value is deleted.
void CConverter::RepeatMatra() {
  const CRuleTable* table = engine_->repeatMatra_;
  const std::string& t = input_;
  scratch_.clear();
  for (size_t i = 0; i < t.size();) {
    scratch_ += t[i];
    int row = table ? table->OfByte(static_cast<unsigned char>(t[i])) : -1;
    ++i;
    if (row < 0 || table->GetValue(row).empty()) continue;
    char repeat = table->GetValue(row)[0];
    while (i < t.size() && t[i] == repeat) ++i;
  }
  input_.swap(scratch_);
}

// i: an INV between a halant and a further byte goes; the neighbours are those
// of the word as it stood before the step.
void CConverter::DropInv() {
  const std::string& t = input_;
  scratch_.clear();
  for (size_t k = 0; k < t.size(); ++k) {
    bool drop = t[k] == kInv && k > 0 && C::IsHalant(t[k - 1]) && k + 1 < t.size() && t[k + 1] != '\0' &&
                !CSmartString::isspace(t[k + 1]);
    if (!drop) scratch_ += t[k];
  }
  input_.swap(scratch_);
}

// The longest key at text, or the byte itself, where the short keys leave it
// open: row << 32 | length. Out of step D's loop, which it would crowd.
uint64_t CConverter::KeyAt(const CRuleTable* table, const unsigned char* text, size_t avail) {
  int row;
  int length = table->Longest(text, avail, row);
  if (length == 0) {
    row = table->ByteRow(text[0]);
    length = 1;
  }
  return static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32 | static_cast<uint32_t>(length);
}

char* CConverter::GrowOutput(size_t size) {
  output_.resize(std::max(size, 2 * output_.size()));
  return output_.data();
}

// D: the longest key at each position gives its value; other bytes are copied.
// The output's length is held to the limit after each byte that begins a key,
// as the text grows.
bool CConverter::Direct() {
  const CRuleTable* table = engine_->direct_;
  const std::string& t = input_;
  if (!table) {
    output_ += t;
    return !TooLong(output_);
  }
  const unsigned char* in = Bytes(t);  // t's NUL follows its last byte
  const size_t n = t.size();
  const size_t limit = limit_;
  const CRuleTable::ShortKeys keys = table->GetShortKeys();
  const CRuleTable::Values values = table->GetValues();
  constexpr size_t kBlock = CRuleTable::kValueSlack;
  // The output grows ahead of the writes, with a block of room after them: a
  // short value goes in as one copy of the block's size.
  size_t at = output_.size();
  output_.resize(at + 2 * n + kBlock);
  char* base = output_.data();
  size_t room = output_.size() - kBlock;
  size_t checked = 0;
  // The short keys' answers at every place of a span (row << 2 | length;
  // length 0: Longest decides) are worked out before the walk through it:
  // they do not wait on one another, and each step of the walk then waits
  // for one read of them instead of two or three reads in a row.
  constexpr size_t kSpan = 256;
  uint32_t ahead[kSpan];
  size_t spanStart = 0, spanEnd = 0;  // places in [spanStart, spanEnd) have their answer
  for (size_t pos = 0; pos < n;) {
    uint32_t answer = 0;
    if (keys.pairs && pos + 1 < n) {
      if (pos >= spanEnd) {
        spanStart = pos;
        spanEnd = std::min(n - 1, pos + kSpan);  // places with a byte after them
        for (size_t i = spanStart; i < spanEnd; ++i) ahead[i - spanStart] = keys.Answer(in + i, n - i);
      }
      answer = ahead[pos - spanStart];
    }
    int row = static_cast<int>(answer >> 2);
    size_t length = answer & 3;
    if (length == 0) {
      const uint64_t key = KeyAt(table, in + pos, n - pos);
      row = static_cast<int>(key >> 32);
      length = static_cast<uint32_t>(key);
    }
    const std::string_view value = values.Of(row);
    if (value.size() > room - at) {
      base = GrowOutput(at + value.size() + kBlock);
      room = output_.size() - kBlock;
    }
    if (value.size() <= kBlock)
      std::memcpy(base + at, value.data(), kBlock);
    else
      std::memcpy(base + at, value.data(), value.size());
    at += value.size();
    const bool key = table->Starts(in[pos]);
    checked = key ? at : checked;
    if (at > limit && key) return false;
    pos += length;
  }
  output_.resize(at);
  Over(checked);  // the length at the last byte that began a key
  return true;
}

// E: a one-byte key moves, as its value, to the front of the consonant cluster
// before it. The scan goes on with the byte that followed the key: what was
// put in is not looked at again, so a value that is itself a key cannot move
// forever. The text is rebuilt as it is scanned: a value goes into what has
// been built, at most a cluster and its signs back (the work limit bounds
// texts where it is more).
bool CConverter::PrePseudo() {
  std::string& t = Current();
  const CRuleTable* table = engine_->prePseudo_;
  if (!table) return true;
  auto nextKey = [table, &t](size_t i) {
    while (i < t.size() && table->OfByte(static_cast<unsigned char>(t[i])) < 0) ++i;
    return i;
  };
  size_t i = nextKey(0);
  if (i == t.size()) return true;  // nothing to move
  scratch_.assign(t, 0, i);
  while (i < t.size()) {
    std::string_view value = table->GetValue(table->OfByte(static_cast<unsigned char>(t[i])));
    size_t at = ClusterStartBefore(scratch_, scratch_.size());
    if (!Charge(scratch_.size() - at + value.size() + 1)) return false;
    scratch_.insert(at, value);
    if (TooLong(scratch_)) return false;
    size_t next = nextKey(++i);
    scratch_.append(t, i, next - i);  // the codes up to the next key, as they are
    i = next;
  }
  t.swap(scratch_);
  return true;
}

// P: a key moves, as its value, behind the next consonant that is not followed
// by halant; with none to follow, the value stays in place behind an INV. The
// same position is tried again; moved codes are not taken again.
bool CConverter::Pseudo() {
  const CRuleTable* table = engine_->pseudo_;
  std::string& t = Current();
  if (!table) return true;
  const size_t from = FirstStart(table, t);
  if (from == t.size()) return true;  // no key here
  linked_.Load(t, from);
  int pos = linked_.First();
  while ((pos = linked_.NextStart(pos, table)) != Linked::kEnd) {  // most codes begin no key
    int row;
    int n = linked_.Longest(table, pos, true, row);
    if (n == 0) {
      pos = linked_.Next(pos);
      continue;
    }
    std::string_view value = table->GetValue(row);
    int after = linked_.Erase(pos, n);
    // The insertion point: after the first live consonant (with its nukta).
    int at = Linked::kEnd;
    bool found = false;
    uint64_t scanned = 0;
    for (int j = after; j != Linked::kEnd;) {
      ++scanned;
      if (!C::IsConsonant(static_cast<char>(linked_.Byte(j)))) {
        j = linked_.Next(j);
        continue;
      }
      int k = linked_.Next(j);
      if (k != Linked::kEnd && C::IsNukta(static_cast<char>(linked_.Byte(k)))) k = linked_.Next(k);
      if (k == Linked::kEnd || !C::IsHalant(static_cast<char>(linked_.Byte(k)))) {
        at = k;
        found = true;
        break;
      }
      j = linked_.Next(k);  // a dead consonant: the cluster goes on
    }
    if (!Charge(scanned + value.size() + 1)) return false;
    if (found) {
      linked_.InsertBefore(at, value);
      pos = after;
    } else {
      pos = linked_.InsertBefore(after, std::string_view(&kInv, 1));
      linked_.InsertBefore(after, value);
    }
    if (Over(from + linked_.Size())) return false;
  }
  linked_.Store(t, from);
  return true;
}

// R: a key moves, as its value, past the half-form glyphs that follow it and
// behind the full-form glyph after them; when the next glyph is neither, the
// value goes right there. Half forms up to the end of the text put it at the
// end. Moved codes are not taken again.
bool CConverter::PseudoReorder() {
  const CRuleTable* keys = engine_->glyphPseudoReorder_;
  const CRuleTable* half = engine_->halfConsConjGlyph_;
  const CRuleTable* full = engine_->fullConsConjGlyph_;
  std::string& t = Current();
  if (!keys) return true;
  const size_t from = FirstStart(keys, t);
  if (from == t.size()) return true;  // no key here
  linked_.Load(t, from);
  int pos = linked_.First();
  while (pos != Linked::kEnd) {
    int row, skip;
    int n = linked_.Longest(keys, pos, true, row);
    if (n == 0) {
      pos = linked_.Next(pos);
      continue;
    }
    std::string_view value = keys->GetValue(row);
    int after = linked_.Erase(pos, n);
    int q = after;
    uint64_t scanned = 0;
    while (int h = linked_.Longest(half, q, false, skip)) {
      q = linked_.Advance(q, h);
      scanned += static_cast<uint64_t>(h);
    }
    q = linked_.Advance(q, linked_.Longest(full, q, false, skip));
    if (!Charge(scanned + value.size() + 1)) return false;
    int first = linked_.InsertBefore(q, value);
    pos = q == after ? first : after;
    if (Over(from + linked_.Size())) return false;
  }
  linked_.Store(t, from);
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
  // Up to the first byte a key begins with, the text stays as it is.
  size_t first = 0;
  while (first < t.size() && !table->Starts(static_cast<unsigned char>(t[first]))) ++first;
  if (first == t.size()) return true;
  std::string done(t, 0, first), pending, window;
  size_t next = first, streak = 0, longestRest = 0;
  auto consume = [&](size_t n) {
    size_t fromPending = std::min(n, pending.size());
    pending.resize(pending.size() - fromPending);
    next += n - fromPending;
  };
  while (!pending.empty() || next < t.size()) {
    // The bytes no key begins with go as they are, a run at a time.
    if (pending.empty() && !table->Starts(static_cast<unsigned char>(t[next]))) {
      size_t end = next + 1;
      while (end < t.size() && !table->Starts(static_cast<unsigned char>(t[end]))) ++end;
      done.append(t, next, end - next);
      next = end;
      streak = longestRest = 0;
      continue;
    }
    window.clear();
    for (size_t k = pending.size(); k > 0 && window.size() < longestKey; --k) window += pending[k - 1];
    for (size_t k = next; k < t.size() && window.size() < longestKey; ++k) window += t[k];
    if (window.empty()) window += pending.empty() ? t[next] : pending.back();
    int row;
    int n = Longest(table, window, 0, window.size(), row);
    if (n == 0) {
      done += window[0];
      consume(1);
      streak = longestRest = 0;
      continue;
    }
    longestRest = std::max(longestRest, pending.size() + t.size() - next);
    if (++streak > rows + 4 * (longestRest + 1)) return false;
    consume(static_cast<size_t>(n));
    std::string_view value = table->GetValue(row);
    if (!Charge(value.size() + 1)) return false;
    for (size_t k = value.size(); k > 0; --k) pending += value[k - 1];
    if (Over(done.size() + pending.size() + t.size() - next)) return false;
  }
  t.swap(done);
  return true;
}

// T: ^ and a vowel become the vowel's sign; a run of one repeated consonant
// is joined in pairs by halant.
bool CConverter::PairsAndRepeats() {
  std::string& t = Current();
  scratch_.clear();
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    bool next = i + 1 < t.size();
    if (c == '^' && next && C::IsVowel(t[i + 1]) && static_cast<unsigned char>(t[i + 1]) != C::kVowelA) {
      scratch_ += static_cast<char>(static_cast<unsigned char>(t[++i]) + C::kSignOffset);
    } else if (C::IsConsonant(c) && next && t[i + 1] == c) {
      scratch_ += {c, kHalant, c};
      ++i;
    } else {
      scratch_ += c;
    }
  }
  t.swap(scratch_);
  return !TooLong(t);
}

// V: a consonant takes the vowel after it as its sign; the inherent a goes.
bool CConverter::VowelsToSigns() {
  std::string& t = Current();
  scratch_.clear();
  for (size_t i = 0; i < t.size(); ++i) {
    scratch_ += t[i];
    if (!C::IsConsonant(t[i]) || i + 1 >= t.size() || !C::IsVowel(t[i + 1])) continue;
    auto v = static_cast<unsigned char>(t[++i]);
    if (v != C::kVowelA) scratch_ += static_cast<char>(v + C::kSignOffset);
  }
  t.swap(scratch_);
  return true;
}

// a, b: 0x80 before a consonant doubles it, the first one dead; elsewhere it
// is a halant.
bool CConverter::DeadConsonants() {
  std::string& t = Current();
  scratch_.clear();
  for (size_t i = 0; i < t.size(); ++i) {
    if (static_cast<unsigned char>(t[i]) != 0x80)
      scratch_ += t[i];
    else if (i + 1 < t.size() && C::IsConsonant(t[i + 1]))
      scratch_ += {t[i + 1], kHalant};  // the consonant itself follows
    else
      scratch_ += kHalant;
  }
  t.swap(scratch_);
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
// belong to it: the scan of the next stretch starts after them. Every move
// stays inside its stretch, so the stretches are rebuilt one at a time.
bool CConverter::SignReorder() {
  std::string& t = Current();
  scratch_.clear();
  std::string s;
  size_t start = 0;
  while (start < t.size()) {
    size_t e = start;
    while (e < t.size() && C::ClassOf(t[e]) != 'c') ++e;
    size_t land = e + 1;  // the stretch goes on to here: its consonant and nukta
    if (land < t.size() && C::IsNukta(t[land])) ++land;
    land = std::min(land, t.size());
    s.assign(t, start, land - start);
    size_t end = e - start;  // pairs are examined before this
    size_t p = 0;
    while (p + 1 < end) {
      char x = C::ClassOf(s[p]), y = C::ClassOf(s[p + 1]);
      size_t from = 0;
      bool move = true;
      if (x == 'm' && y == 'h')
        from = p;
      else if (x == 'h' && (y == 'm' || y == 'd'))
        from = p + 1;
      else if (x == 'd' && (y == 'h' || y == 'm' || y == 'd'))
        from = p;
      else
        move = false;
      if (!move) {
        ++p;
        continue;
      }
      char b = s[from];
      bool toSign = false;  // a nasal sign goes right after the last vowel sign behind it
      size_t to = 0;
      if (C::ClassOf(b) == 'd')
        for (size_t k = from + 1; k < end; ++k)
          if (C::ClassOf(s[k]) == 'm') {
            to = k;
            toSign = true;
          }
      if (!Charge(s.size() - from + end)) return false;
      s.erase(from, 1);
      if (toSign) {
        s.insert(to, 1, b);
      } else {
        --end;  // out of the stretch: behind its consonant (and nukta), or at the end of the text
        s.push_back(b);
      }
      // the same position is examined again
    }
    scratch_ += s;
    start = land;
  }
  t.swap(scratch_);
  return true;
}

}  // namespace brenvol
