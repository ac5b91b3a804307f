// CCmdTokenizer: positional arguments of one command-line string. A token is a
// run of characters up to the next blank, or everything between a double quote
// and the closing one (quotes dropped), where a quote doubled inside stands for
// one quote. Only the blank separates tokens; white space at either end of a
// token is trimmed. Quote writes any text as a token that comes back as it is:
// the programs' own command lines are joined by it, so that an argument
// reaches the program exactly as given, a quote or a blank in it included.
#pragma once

#include <string>
#include <utility>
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
  // Every token, in order, empty ones included.
  std::vector<std::string> Tokens() const;
  // Where each token stands in the line: its first character and the one
  // after its last, quotes included.
  const std::vector<std::pair<size_t, size_t>>& Spans() const { return spans_; }
  // Takes the first token off the front of rest.
  static CSmartString NextToken(CSmartString& rest);

  // The text written as one token that gives it back (quoted where it must
  // be, or always when quoted is true).
  static std::string Quote(const std::string& text, bool quoted = false);
  // Texts written as tokens of one line, in order.
  static std::string Join(const std::vector<std::string>& texts);

 private:
  std::vector<CSmartString> tokens_;
  std::vector<std::pair<size_t, size_t>> spans_;
};
