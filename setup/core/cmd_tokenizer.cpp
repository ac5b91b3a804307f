#include "cmd_tokenizer.h"

#include <string>

CCmdTokenizer::CCmdTokenizer(const CSmartString& line) {
  // The same tokens NextToken takes off one after the other, found by position.
  std::string s(static_cast<const char*>(line));
  size_t end = s.size();
  while (end > 0 && CSmartString::isspace(s[end - 1])) --end;
  size_t pos = 0;
  for (;;) {
    while (pos < end && CSmartString::isspace(s[pos])) ++pos;
    if (pos >= end) break;
    size_t stop = s.find(s[pos] == '"' ? '"' : ' ', pos + 1);
    if (stop == std::string::npos || stop >= end) {
      tokens_.emplace_back(s.substr(pos, end - pos).c_str());  // an open quote keeps its quote
      break;
    }
    if (s[pos] == '"') {
      tokens_.emplace_back(s.substr(pos + 1, stop - pos - 1).c_str());
      pos = stop + 1;
    } else {
      tokens_.emplace_back(s.substr(pos, stop - pos).c_str());
      pos = stop;
    }
  }
}

CSmartString CCmdTokenizer::GetToken(int n) const {
  if (n < 1 || static_cast<size_t>(n) > tokens_.size()) return CSmartString();
  return tokens_[static_cast<size_t>(n) - 1];
}

CSmartString CCmdTokenizer::NextToken(CSmartString& rest) {
  rest.TrimLeft();
  rest.TrimRight();
  CSmartString token;
  if (rest.IsEmpty()) return token;
  int p = 0;
  if (rest[0] == '"') {
    CSmartString remainder = rest.Mid(1);
    if (remainder.Find("\"", p, 1)) {
      token = remainder.Left(p);
      rest = remainder.Mid(p + 1);
    } else {
      token = rest;
      rest.Empty();
    }
    return token;
  }
  if (rest.Find(" ", p, 1)) {
    token = rest.Left(p);
    rest = rest.Mid(p);
  } else {
    token = rest;
    rest.Empty();
  }
  return token;
}

std::vector<std::string> CCmdTokenizer::All() const {
  std::vector<std::string> out;
  for (int n = 1;; ++n) {
    CSmartString token = GetToken(n);
    if (token.IsEmpty()) return out;
    out.push_back(std::string(token));
  }
}
