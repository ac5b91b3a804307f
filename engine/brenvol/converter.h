// CConverter: runs the steps of one engine over one word at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables.h"
#include "word_cache.h"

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

  // The word's probe of the cache, and a request for the memory its look-up
  // reads, made ahead of ConvertWord (see WordCache::Prepare): a caller that
  // knows the words to come asks for their memory before it waits for any.
  void Prepare(const char* word, size_t length, bool readable, WordCache::Probe& probe) const {
    WordCache::Prepare(word, length, readable, probe);
    words_.Prefetch(probe.hash);
  }
  // The word's result, built by the engine's steps, in Result() until the
  // next word. False when the result would take more than `room` bytes, or
  // the rules take the word past its limits.
  //
  // The steps give a word the same result every time, and the least room it
  // needs follows from the sizes its working texts reached: words converted
  // before are kept with both, and a word kept answers without its steps when
  // the room is enough.
  bool ConvertWord(const char* word, size_t length, size_t room, const WordCache::Probe& probe) {
    if (const WordCache::Entry* kept = words_.Find(probe); kept && room >= kept->tag) {
      result_ = kept->Value();
      return true;
    }
    return Work(word, length, room, probe);
  }
  std::string_view Result() const { return result_; }

 private:
  // The steps over a word the cache does not answer.
  [[gnu::noinline]] bool Work(const char* word, size_t length, size_t room, const WordCache::Probe& probe);
  std::string& Current() { return output_.empty() ? input_ : output_; }
  // Whether a working text of this size is past the word's limit; the largest
  // size asked about is kept.
  bool Over(size_t size) {
    if (size > peak_) peak_ = size;
    return size > limit_;
  }
  bool TooLong(const std::string& text) { return Over(text.size()); }
  bool Charge(uint64_t n) {
    work_ += n;
    return work_ <= workLimit_;
  }
  // Length of the longest key of the table at text[pos], at most `avail`
  // bytes long (0: none); its row goes to row.
  static int Longest(const CRuleTable* table, const std::string& text, size_t pos, size_t avail, int& row);
  // Where the first key of the table begins in the text (its size: nowhere).
  static size_t FirstStart(const CRuleTable* table, const std::string& text);
  [[gnu::noinline]] static uint64_t KeyAt(const CRuleTable* table, const unsigned char* text, size_t avail);
  // Makes the output at least `size` bytes long (twice as long at least);
  // answers where it lies now.
  [[gnu::noinline]] char* GrowOutput(size_t size);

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
  // Links are kept as distances from the next node in the array, so that the
  // text loads as zeros.
  class Linked {
   public:
    static constexpr int kEnd = -1;
    // The text from `from` on: no step changes what lies before its first key.
    void Load(const std::string& text, size_t from);
    void Store(std::string& text, size_t from) const;
    int First() const { return head_; }
    // Most nodes are followed by the next in the array: that way is taken
    // without waiting for the gap to be read.
    int Next(int node) const {
      const int gap = nextGap_[static_cast<size_t>(node)];
      if (__builtin_expect(gap == 0, 1)) return node + 1;
      return node + 1 + gap;
    }
    unsigned char Byte(int node) const { return byte_[static_cast<size_t>(node)]; }
    // Codes put in lie after the loaded ones in the array.
    bool Moved(int node) const { return static_cast<size_t>(node) >= loaded_; }
    // The first node from `node` on (in the list's order) whose code begins a
    // key of the table, or kEnd. Along nodes that follow one another in the
    // array, no step waits for a link to be read.
    int NextStart(int node, const CRuleTable* table) const {
      while (node != kEnd) {
        auto k = static_cast<size_t>(node);
        while (!table->Starts(byte_[k]) && nextGap_[k] == 0) ++k;
        if (table->Starts(byte_[k])) return static_cast<int>(k);
        node = Next(static_cast<int>(k));
      }
      return kEnd;
    }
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
    int Prev(int node) const { return node - 1 - prevGap_[static_cast<size_t>(node)]; }
    void SetNext(int node, int next) { nextGap_[static_cast<size_t>(node)] = next - node - 1; }
    void SetPrev(int node, int prev) { prevGap_[static_cast<size_t>(node)] = node - 1 - prev; }
    void Join(int before, int after);

    std::vector<unsigned char> byte_;
    std::vector<int> nextGap_, prevGap_;
    int head_ = kEnd, tail_ = kEnd;
    size_t size_ = 0;
    size_t loaded_ = 0;
  };

  const CTables* engine_;
  // The word's input and output text, and room for a step to rebuild one.
  std::string input_;
  std::string output_;
  std::string scratch_;
  Linked linked_;
  size_t limit_ = 0;
  size_t peak_ = 0;
  std::string_view result_;
  // Words converted before, tagged with the room they need.
  WordCache words_;
  uint64_t work_ = 0;
  uint64_t workLimit_ = 0;
};

}  // namespace brenvol
