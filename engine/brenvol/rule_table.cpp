#include "rule_table.h"

#include <algorithm>

#include "common/log.h"

namespace brenvol {

namespace {

// The leading decimal digits of a text (blanks before them skipped); stops
// growing past `cap`.
size_t LeadingNumber(const std::string& text, size_t cap) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  size_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<size_t>(text[i] - '0');
    if (n > cap) return cap + 1;
  }
  return n;
}

std::string Plain(const CSmartString& s) { return std::string(s, static_cast<size_t>(s.GetLength())); }

}  // namespace

bool CRuleTable::FindTag(const char* name, size_t from, size_t limit, CRuleTag& tag) {
  return file_ && file_->FindTag(name, from, limit, tag);
}

bool CRuleTable::ReadValue(size_t& pos, size_t limit, int row) {
  CRuleTag o;
  std::string text;
  if (!FindTag("O", pos, limit, o) || !file_->ElementText(o, limit, text, pos)) return false;
  CSmartString value = CleanEntry(text, kMaxEntryLength);
  if (value.GetLength() > kMaxEntryLength) return false;
  values_[static_cast<size_t>(row)] = Plain(value);
  return true;
}

bool CRuleTable::Read(const CRuleFile& file, const char* tag) {
  file_ = &file;
  bool ok = false;
  do {
    CRuleTag open, close;
    if (!FindTag(tag, 0, file.GetLength(), open)) break;
    std::string closing = std::string("/") + open.name;
    if (!FindTag(closing.c_str(), open.end, file.GetLength(), close)) break;
    size_t limit = close.start;

    CRuleTag rowsTag;
    if (!FindTag("ROWS", open.end, limit, rowsTag)) {
      LogWrite("No table information in table");
      break;
    }
    std::string rowsText;
    size_t pos = 0;
    if (!file.ElementText(rowsTag, limit, rowsText, pos) || rowsText.empty()) {
      LogWrite("No row information in Direct table tag");
      break;
    }
    // The rows that are really there, counted before the count is believed:
    // a count no file could hold costs nothing.
    size_t present = 0;
    CRuleTag p;
    for (size_t at = pos; FindTag("P", at, limit, p); at = p.end) ++present;
    size_t n = LeadingNumber(rowsText, present);
    if (n == 0) {
      LogWrite("No rows in Direct table tag");
      break;
    }
    if (n != present) break;  // too few rows, or more than the count
    rows_ = static_cast<int>(n);
    keys_.assign(n, std::string());
    values_.assign(n, std::string());

    bool rowsOk = true;
    for (size_t r = 0; r < n && rowsOk; ++r) {
      CRuleTag i;
      std::string keyText;
      if (!FindTag("P", pos, limit, p) || !FindTag("I", p.end, limit, i) || !file.ElementText(i, limit, keyText, pos)) {
        rowsOk = false;
        break;
      }
      CSmartString key = CleanEntry(keyText, kMaxEntryLength);
      if (key.IsEmpty()) continue;  // the row still counts
      if (key.GetLength() > kMaxEntryLength) {
        rowsOk = false;
        break;
      }
      keys_[r] = Plain(key);
      rowsOk = ReadValue(pos, limit, static_cast<int>(r));
    }
    if (!rowsOk) break;
    std::vector<std::pair<std::string, int>> keys;
    for (size_t r = 0; r < n; ++r)
      if (!keys_[r].empty()) keys.emplace_back(std::move(keys_[r]), static_cast<int>(r));
    keys_.clear();
    BuildTrie(keys);
    valueBytes_.clear();
    spans_.assign(n, 0);
    for (size_t r = 0; r < n; ++r) {
      spans_[r] = valueBytes_.size() | static_cast<uint64_t>(values_[r].size()) << 32;
      valueBytes_ += values_[r];
    }
    values_.clear();
    ok = true;
  } while (false);
  file_ = nullptr;
  return ok;
}

// The keys sorted, equal keys kept in row order so that the last row of a key
// is the one that counts; children are laid out together, labels ascending.
void CRuleTable::BuildTrie(std::vector<std::pair<std::string, int>>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  nodes_.assign(1, Node());
  labels_.clear();
  targets_.clear();
  maxKeyLength_ = 0;
  for (const auto& k : keys) maxKeyLength_ = std::max(maxKeyLength_, static_cast<int>(k.first.size()));
  AddChildren(Root(), keys, 0, keys.size(), 0);
  std::fill(std::begin(rootChild_), std::end(rootChild_), -1);
  std::fill(std::begin(byteRow_), std::end(byteRow_), -1);
  const Node& root = nodes_[0];
  for (uint32_t c = 0; c < root.count; ++c) {
    int child = targets_[root.first + c];
    const Node& node = nodes_[static_cast<size_t>(child)];
    rootChild_[labels_[root.first + c]] = child;
    byteRow_[labels_[root.first + c]] = node.row;
  }
}

// keys[lo, hi) share their first `depth` bytes, and all are longer than that.
void CRuleTable::AddChildren(int node, std::vector<std::pair<std::string, int>>& keys, size_t lo, size_t hi,
                             size_t depth) {
  std::vector<std::pair<size_t, size_t>> groups;  // runs with the same byte at depth
  for (size_t i = lo; i < hi;) {
    size_t j = i + 1;
    while (j < hi && keys[j].first[depth] == keys[i].first[depth]) ++j;
    groups.emplace_back(i, j);
    i = j;
  }
  size_t first = labels_.size();
  nodes_[static_cast<size_t>(node)].first = static_cast<uint32_t>(first);
  nodes_[static_cast<size_t>(node)].count = static_cast<uint32_t>(groups.size());
  for (const auto& g : groups) {
    labels_.push_back(static_cast<unsigned char>(keys[g.first].first[depth]));
    targets_.push_back(-1);
  }
  for (size_t k = 0; k < groups.size(); ++k) {
    auto [i, j] = groups[k];
    int child = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    targets_[first + k] = child;
    // Keys that end here: the last of them (in row order) gives the row.
    while (i < j && keys[i].first.size() == depth + 1) nodes_[static_cast<size_t>(child)].row = keys[i++].second;
    if (i < j) AddChildren(child, keys, i, j, depth + 1);
  }
}

void CRuleTable::BuildShortKeys() {
  if (spans_.size() > static_cast<size_t>(rows_)) return;  // the byte rows are there: built already
  for (int b = 0; b < 256; ++b) {
    spans_.push_back(valueBytes_.size() | uint64_t{1} << 32);
    valueBytes_ += static_cast<char>(b);
  }
  valueBytes_.append(kValueSlack, '\0');
  // By both bytes: the two-byte key, else the one-byte key, else the first
  // byte itself; where longer keys go on from the two bytes, a block of the
  // same by the third byte, and length 0 where keys go on from three.
  pairs_.clear();
  triples_.clear();
  if (rows_ + 256 >= (1 << 29)) return;  // rows past what an entry holds: Longest alone
  // The classes of the bytes found second and third in keys.
  bool isSecond[256] = {}, isThird[256] = {};
  const Node& root = nodes_[0];
  for (uint32_t c = 0; c < root.count; ++c) {
    const Node& first = nodes_[static_cast<size_t>(targets_[root.first + c])];
    for (uint32_t d = 0; d < first.count; ++d) {
      isSecond[labels_[first.first + d]] = true;
      const Node& two = nodes_[static_cast<size_t>(targets_[first.first + d])];
      for (uint32_t e = 0; e < two.count; ++e) isThird[labels_[two.first + e]] = true;
    }
  }
  seconds_ = thirds_ = 1;
  for (int b = 0; b < 256; ++b) {
    secondClass_[b] = isSecond[b] ? static_cast<uint16_t>(seconds_++) : 0;
    thirdClass_[b] = isThird[b] ? static_cast<uint16_t>(thirds_++) : 0;
  }
  auto answer = [](int row, uint32_t length) { return static_cast<uint32_t>(row) << 2 | length; };
  constexpr size_t kMostTriples = 256 * 1024;  // 1 MB of blocks at most
  pairs_.assign(256 * size_t{seconds_}, 0);
  for (unsigned b = 0; b < 256; ++b) {
    int child = rootChild_[b];
    const Node* node = child >= 0 ? &nodes_[static_cast<size_t>(child)] : nullptr;
    const uint32_t one = answer(node && node->row >= 0 ? node->row : ByteRow(static_cast<unsigned char>(b)), 1);
    uint32_t* row = &pairs_[b * size_t{seconds_}];
    std::fill(row, row + seconds_, one);
    for (uint32_t c = 0; node && c < node->count; ++c) {
      const Node& second = nodes_[static_cast<size_t>(targets_[node->first + c])];
      uint32_t& pair = row[secondClass_[labels_[node->first + c]]];
      const uint32_t two = second.row >= 0 ? answer(second.row, 2) : one;
      if (second.count == 0 || triples_.size() >= kMostTriples) {
        pair = second.count == 0 ? two : 0;  // past the room for blocks, Longest decides
        continue;
      }
      pair = static_cast<uint32_t>(triples_.size()) << 2 | 3;
      triples_.insert(triples_.end(), thirds_, two);
      for (uint32_t d = 0; d < second.count; ++d) {
        const Node& third = nodes_[static_cast<size_t>(targets_[second.first + d])];
        triples_[(pair >> 2) + thirdClass_[labels_[second.first + d]]] = third.count > 0 ? 0 : answer(third.row, 3);
      }
    }
  }
}

const unsigned char* CRuleTable::LowerBound(const unsigned char* begin, const unsigned char* end, unsigned char b) {
  return std::lower_bound(begin, end, b);
}

int CRuleTable::Find(const unsigned char* bytes, size_t length) const {
  if (!bytes || length == 0 || length > static_cast<size_t>(maxKeyLength_)) return -1;
  int node = Root();
  for (size_t k = 0; k < length && node >= 0; ++k) node = Next(node, bytes[k]);
  return node > 0 ? RowOf(node) : -1;
}

}  // namespace brenvol
