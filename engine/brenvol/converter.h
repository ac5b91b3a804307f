// CConverter: runs the steps of one engine over one word at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables.h"

namespace brenvol {

// What one word may cost. Its working texts may hold the room its result has,
// its own length and kGrowthAllowance bytes more; its steps may move or scan
// kWorkPerByte bytes per byte of the word, and kWorkAllowance more. Rules that
// take a word further fail it: that bounds the time and memory any rule file
// can make a call take (real tables stay far below both).
constexpr size_t kGrowthAllowance = 4096;
constexpr uint64_t kWorkPerByte = 256;
constexpr uint64_t kWorkAllowance = 1 << 16;

class CConverter {
 public:
  explicit CConverter(const CTables* engine) : engine_(engine) {}

  // The word's result, built by the engine's steps, in Result(). False when
  // the result would take more than `room` bytes, or the rules take the word
  // past its limits.
  bool ConvertWord(const char* word, size_t length, size_t room);
  const std::string& Result() const { return output_; }

 private:
  std::string& Current() { return output_.empty() ? input_ : output_; }
  bool TooLong(const std::string& text) const { return text.size() > limit_; }
  bool Charge(uint64_t n) {
    work_ += n;
    return work_ <= workLimit_;
  }
  // Length of the longest key of the table at text[pos], at most `avail`
  // bytes long (0: none); its row goes to row.
  static int Longest(const CRuleTable* table, const std::string& text, size_t pos, size_t avail, int& row);

  void NullFilter();
  bool GlyphReorder();
  void RepeatMatra();
  void DropInv();
  bool Direct();
  bool PrePseudo();
  bool Pseudo();
  bool PseudoReorder();
  bool Replace();
  bool PairsAndRepeats();
  bool VowelsToSigns();
  bool DeadConsonants();
  void DoubleHalant();
  bool SignReorder();

  // The text of the steps that move codes far along the word (P, R): a list,
  // so that taking a code out and putting one in costs no more than the code.
  // Codes put in are flagged: the step that moved them does not take them again.
  class Linked {
   public:
    static constexpr int kEnd = -1;
    void Load(const std::string& text);
    void Store(std::string& text) const;
    int First() const { return head_; }
    int Next(int node) const { return next_[static_cast<size_t>(node)]; }
    unsigned char Byte(int node) const { return byte_[static_cast<size_t>(node)]; }
    bool Moved(int node) const { return moved_[static_cast<size_t>(node)] != 0; }
    size_t Size() const { return size_; }
    // Takes out `n` codes from `node` on; answers the node after them.
    int Erase(int node, int n);
    // Puts the bytes in, flagged, before `at` (kEnd: at the end); answers the
    // first node put in.
    int InsertBefore(int at, std::string_view bytes);
    // The longest key of the table at `node`, over unflagged codes only when
    // `freeOnly`; its length and row.
    int Longest(const CRuleTable* table, int node, bool freeOnly, int& row) const;
    int Advance(int node, int n) const;

   private:
    std::vector<unsigned char> byte_;
    std::vector<char> moved_;
    std::vector<int> next_, prev_;
    int head_ = kEnd, tail_ = kEnd;
    size_t size_ = 0;
  };

  const CTables* engine_;
  // The word's input and output text, and room for a step to rebuild one.
  std::string input_;
  std::string output_;
  std::string scratch_;
  Linked linked_;
  size_t limit_ = 0;
  uint64_t work_ = 0;
  uint64_t workLimit_ = 0;
};

}  // namespace brenvol
