#include "cmd_tokenizer.h"

#include <string>

namespace {

bool Space(char c) { return CSmartString::isspace(c) != 0; }

// The token that starts at pos (no white space there), up to end: its text,
// and where the line goes on after it. A quoted token ends at the first quote
// that is not doubled; without one, the rest of the line is the token as
// written, opening quote included.
std::string TakeToken(const std::string& s, size_t pos, size_t end, size_t* next) {
  if (s[pos] != '"') {
    size_t stop = s.find(' ', pos);
    if (stop == std::string::npos || stop > end) stop = end;
    *next = stop;
    return s.substr(pos, stop - pos);
  }
  std::string token;
  for (size_t i = pos + 1; i < end; ++i) {
    if (s[i] != '"') {
      token += s[i];
    } else if (i + 1 < end && s[i + 1] == '"') {
      token += '"';
      ++i;
    } else {
      *next = i + 1;
      return token;
    }
  }
  *next = end;
  return s.substr(pos, end - pos);
}

}  // namespace

CCmdTokenizer::CCmdTokenizer(const CSmartString& line) {
  std::string s(static_cast<const char*>(line));
  size_t end = s.size();
  while (end > 0 && Space(s[end - 1])) --end;
  size_t pos = 0;
  for (;;) {
    while (pos < end && Space(s[pos])) ++pos;
    if (pos >= end) break;
    size_t next = end;
    tokens_.emplace_back(TakeToken(s, pos, end, &next).c_str());
    spans_.push_back({pos, next});
    pos = next;
  }
}

CSmartString CCmdTokenizer::GetToken(int n) const {
  if (n < 1 || static_cast<size_t>(n) > tokens_.size()) return CSmartString();
  return tokens_[static_cast<size_t>(n) - 1];
}

CSmartString CCmdTokenizer::NextToken(CSmartString& rest) {
  rest.TrimLeft();
  rest.TrimRight();
  if (rest.IsEmpty()) return CSmartString();
  std::string s(static_cast<const char*>(rest));
  size_t next = s.size();
  CSmartString token(TakeToken(s, 0, s.size(), &next).c_str());
  rest = CSmartString(s.substr(next).c_str());
  return token;
}

std::vector<std::string> CCmdTokenizer::All() const {
  std::vector<std::string> out;
  for (const CSmartString& token : tokens_) {
    if (token.IsEmpty()) break;
    out.push_back(std::string(token));
  }
  return out;
}

std::vector<std::string> CCmdTokenizer::Tokens() const {
  std::vector<std::string> out;
  for (const CSmartString& token : tokens_) out.push_back(std::string(token));
  return out;
}

std::string CCmdTokenizer::Quote(const std::string& text, bool quoted) {
  // Plain is what a run up to the next blank gives back: no blank, no quote
  // to open it, no white space that trimming would take.
  if (!quoted && !text.empty() && text.find(' ') == std::string::npos && text[0] != '"' && !Space(text.front()) &&
      !Space(text.back()))
    return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string CCmdTokenizer::Join(const std::vector<std::string>& texts) {
  std::string line;
  for (const std::string& text : texts) {
    if (!line.empty()) line += ' ';
    line += Quote(text);
  }
  return line;
}
