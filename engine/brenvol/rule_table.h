// One rule table: the rows of one table tag of a rule file. A later row with
// the same key replaces the earlier one. Keys are found through a trie built
// once the table is read, so that finding the longest key at a place costs one
// step per byte of that key, whatever the keys (the chained hash table of the
// file format would let keys that share one chain make every lookup slow).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rule_file.h"

namespace brenvol {

// Keys and values longer than this are refused: the table fails to read. Real
// tables hold glyph and letter sequences of a few bytes.
constexpr int kMaxEntryLength = 1024;

class CRuleTable {
 public:
  CRuleTable() {
    for (int b = 0; b < 256; ++b) rootChild_[b] = byteRow_[b] = -1;
  }
  virtual ~CRuleTable() = default;
  CRuleTable(const CRuleTable&) = delete;
  CRuleTable& operator=(const CRuleTable&) = delete;

  // Finds a tag by name from a reading position, through the file reader.
  virtual bool FindTag(const char* name, size_t from, size_t limit, CRuleTag& tag);
  // Reads the value of one row (the next O element) into the row.
  virtual bool ReadValue(size_t& pos, size_t limit, int row);

  // Builds the table from the element named `tag` of the file. The row count
  // must match the rows that are there; it is checked before anything is
  // allocated for the rows.
  bool Read(const CRuleFile& file, const char* tag);

  int GetRowCount() const { return rows_; }
  int GetMaxKeyLength() const { return maxKeyLength_; }
  std::string_view GetValue(int row) const { return GetValues().Of(row); }
  // The values lie in one block; once BuildShortKeys has run, kValueSlack
  // bytes can be read after the last, so that a short value can be copied as
  // a block of that size.
  static constexpr size_t kValueSlack = 16;

  // The trie, walked one byte at a time from Root(): Next answers the node
  // after one more byte (-1: no key goes on so), RowOf the row whose key ends
  // at a node (-1: none).
  static constexpr int Root() { return 0; }
  int Next(int node, unsigned char b) const {
    if (node == Root()) return rootChild_[b];
    const Node& n = nodes_[static_cast<size_t>(node)];
    const unsigned char* begin = labels_.data() + n.first;
    const unsigned char* end = begin + n.count;
    const unsigned char* at = begin;
    if (n.count <= 8) {
      while (at < end && *at < b) ++at;
    } else {
      at = LowerBound(begin, end, b);
    }
    return at < end && *at == b ? targets_[n.first + static_cast<size_t>(at - begin)] : -1;
  }
  int RowOf(int node) const { return nodes_[static_cast<size_t>(node)].row; }

  // The longest key that is a prefix of the `avail` bytes at `text`: its length
  // (0: none) and its row.
  int Longest(const unsigned char* text, size_t avail, int& row) const {
    row = -1;
    int length = 0;
    size_t limit = avail < static_cast<size_t>(maxKeyLength_) ? avail : static_cast<size_t>(maxKeyLength_);
    int node = Root();
    for (size_t k = 0; k < limit; ++k) {
      node = Next(node, text[k]);
      if (node < 0) break;
      int r = RowOf(node);
      if (r >= 0) {
        row = r;
        length = static_cast<int>(k + 1);
      }
    }
    return length;
  }
  // Makes the byte rows, the slack after the values and the look-ups of
  // ShortKeys, once the table is read (step D's table).
  void BuildShortKeys();
  // Step D's look-up for keys of up to three bytes, as plain pointers that a
  // loop can hold while it writes the output (which could be any memory to
  // the compiler). Answer gives the longest key of up to three bytes at text,
  // of which `avail` (at least two) can be read, and the byte after them too
  // (a NUL past the end): row << 2 | length. Where none matches, the length
  // is 1 and the row is ByteRow of the first byte, whose value is that byte.
  // The length is 0 where a longer key may match: Longest decides there. It
  // needs nothing but the text, so a caller can work it out ahead for many
  // places.
  //
  // The second and third bytes are taken by their class: bytes that are the
  // second (third) byte of no key share class 0, the others have one each,
  // so the tables hold the columns the keys use and stay near the processor.
  struct ShortKeys {
    const uint32_t* pairs;         // [first byte * seconds + second's class]: row << 2 | length, or block << 2 | 3
    const uint32_t* triples;       // blocks of `thirds` by the third byte's class: row << 2 | length
    const uint16_t* secondClass;   // by byte
    const uint16_t* thirdClass;    // by byte
    uint32_t seconds;
    uint32_t Answer(const unsigned char* text, size_t avail) const {
      // One look-up of both bytes gives both answers, without a branch: the
      // lengths 1 and 2 are both common.
      uint32_t pair = pairs[text[0] * seconds + secondClass[text[1]]];
      if ((pair & 3) == 3) pair = avail > 2 ? triples[(pair >> 2) + thirdClass[text[2]]] : 0;
      return pair;
    }
  };
  ShortKeys GetShortKeys() const {
    return {pairs_.empty() ? nullptr : pairs_.data(), triples_.data(), secondClass_, thirdClass_, seconds_};
  }
  // A value as a pointer and length, from one block of all values.
  struct Values {
    const char* bytes;
    const uint64_t* spans;  // offset | length << 32
    std::string_view Of(int row) const {
      uint64_t span = spans[row];
      return std::string_view(bytes + static_cast<uint32_t>(span), static_cast<size_t>(span >> 32));
    }
  };
  Values GetValues() const { return {valueBytes_.data(), spans_.data()}; }
  // The row, after the file's rows, whose value is the byte itself.
  int ByteRow(unsigned char b) const { return rows_ + b; }
  // Whether some key begins with the byte.
  bool Starts(unsigned char b) const { return rootChild_[b] >= 0; }
  // The row of exactly these bytes, or -1.
  int Find(const unsigned char* bytes, size_t length) const;
  // The row of a one-byte key, or -1.
  int OfByte(unsigned char b) const { return byteRow_[b]; }

 private:
  struct Node {
    int row = -1;
    uint32_t first = 0;  // children: labels_/targets_[first, first + count), labels ascending
    uint32_t count = 0;
  };
  static const unsigned char* LowerBound(const unsigned char* begin, const unsigned char* end, unsigned char b);
  void BuildTrie(std::vector<std::pair<std::string, int>>& keys);
  void AddChildren(int node, std::vector<std::pair<std::string, int>>& keys, size_t lo, size_t hi, size_t depth);

  const CRuleFile* file_ = nullptr;  // only while reading
  int rows_ = 0;
  std::vector<std::string> keys_;    // by row, while reading; empty keys take no part
  std::vector<std::string> values_;  // by row, while reading
  std::string valueBytes_;           // the values, one after another, and the slack
  std::vector<uint64_t> spans_;      // by row, then the byte rows: offset | length << 32
  std::vector<uint32_t> pairs_;    // ShortKeys' tables: 256 KB at most,
  std::vector<uint32_t> triples_;  // and up to 1 KB for each two bytes that begin a longer key, 1 MB at most
  uint16_t secondClass_[256] = {}, thirdClass_[256] = {};
  uint32_t seconds_ = 0, thirds_ = 0;
  int maxKeyLength_ = 0;
  std::vector<Node> nodes_;
  std::vector<unsigned char> labels_;
  std::vector<int> targets_;
  int rootChild_[256];  // -1: no key begins with the byte
  int byteRow_[256];
};

}  // namespace brenvol
