#include "cmd_tokenizer.h"

CSmartString CCmdTokenizer::GetToken(int n) const {
  if (n < 1) return CSmartString();
  CSmartString rest(line_);
  rest.TrimRight();
  for (int i = 1; i < n; ++i) {
    if (rest.IsEmpty()) return CSmartString();
    NextToken(rest);
  }
  if (rest.IsEmpty()) return CSmartString();
  return NextToken(rest);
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
