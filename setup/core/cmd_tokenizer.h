// CCmdTokenizer: positional arguments of one command-line string. A token is a
// run of characters up to the next blank, or everything between a double quote
// and the next one (quotes dropped). Only the blank separates tokens; white
// space at either end of a token is trimmed.
#pragma once

#include <string>
#include <vector>

#include "common/smart_string.h"

class CCmdTokenizer {
 public:
  // The line is split once, in one pass: a line of thousands of tokens costs
  // no more per token than a short one.
  explicit CCmdTokenizer(const CSmartString& line);

  // The n-th token, counting from 1; empty when there are fewer, or n < 1.
  CSmartString GetToken(int n) const;
  // Every token, in order, up to the first empty one.
  std::vector<std::string> All() const;
  // Takes the first token off the front of rest.
  static CSmartString NextToken(CSmartString& rest);

 private:
  std::vector<CSmartString> tokens_;
};
