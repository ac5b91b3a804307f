// CConverter: runs the steps of one engine over one word. It holds the engine
// for the duration of one call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/smart_string.h"
#include "tables.h"

namespace brenvol {

class CConverter {
 public:
  explicit CConverter(const CTables* engine) : engine_(engine) {}

  // The word's result, built by the engine's steps. False when the rules do not
  // settle or make the text grow past its limit (see kGrowthPerByte).
  bool ConvertWord(const char* word, int length, std::string& result);

 private:
  std::string& Current() { return output_.empty() ? input_ : output_; }
  bool TooLong(const std::string& text) const { return text.size() > limit_; }

  // Length of the longest key of the table that starts at pos and is at most
  // maxLength bytes long (0: none); its slot goes to slot.
  int Longest(const CRuleTable* table, const std::string& text, int pos, int maxLength, int& slot);

  void NullFilter();
  void GlyphReorder();
  void RepeatMatra();
  void DropInv();
  bool Direct();
  bool PrePseudo();
  bool Pseudo();
  bool PseudoReorder();
  bool Replace();
  bool PairsAndRepeats();
  void VowelsToSigns();
  bool DeadConsonants();
  void DoubleHalant();
  void SignReorder();

  const CTables* engine_;
  // The word's input and output text. They are worked on as std::string, which
  // grows by doubling: a long word stays linear.
  std::string input_;
  std::string output_;
  size_t limit_ = 0;
  std::vector<uint32_t> hashes_;
};

// A word's working text may grow to this many bytes per byte of the word, plus
// kGrowthAllowance; rules that take it further fail the conversion.
constexpr int kGrowthPerByte = 64;
constexpr int kGrowthAllowance = 65536;

}  // namespace brenvol
