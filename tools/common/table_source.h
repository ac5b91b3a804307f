// The readable table sources of the build tools: one row a line, fields split
// at blanks, quoted ASCII texts or dotted hex bytes, '#' comments.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tablesource {

// A field is "-" (nothing), a quoted ASCII text ("q", "\"" for a quote, "\\"
// for a backslash), or hex bytes joined by dots (CA.E8.C2).
inline bool ParseField(const std::string& field, std::string* out) {
  out->clear();
  if (field == "-") return true;
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    for (size_t i = 1; i + 1 < field.size(); ++i) {
      char c = field[i];
      if (c == '\\' && i + 2 < field.size()) c = field[++i];
      *out += c;
    }
    return !out->empty();
  }
  std::stringstream parts(field);
  std::string hex;
  while (std::getline(parts, hex, '.')) {
    char* end = nullptr;
    long v = std::strtol(hex.c_str(), &end, 16);
    if (hex.empty() || *end || v <= 0 || v > 255) return false;
    *out += static_cast<char>(v);
  }
  return !out->empty();
}

// Splits a line into fields, keeping quoted texts (which may hold blanks)
// whole; a '#' outside a quoted text starts a comment.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t start = i;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A table source read a row at a time: a row is the fields of a line, blank
// and comment-only lines passed over, a CR before the line's end dropped.
// Fail tells why a row is refused, naming the file and the line.
class RowReader {
 public:
  explicit RowReader(const std::string& path) : path_(path), in_(path) {}
  bool Opened() const { return static_cast<bool>(in_); }
  bool Next(std::vector<std::string>* fields) {
    std::string line;
    while (std::getline(in_, line)) {
      ++number_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      *fields = Fields(line);
      if (!fields->empty()) return true;
    }
    return false;
  }
  // Always 1, the tools' exit code for a refused source.
  int Fail(const std::string& why) const {
    std::cerr << path_ << ":" << number_ << ": " << why << "\n";
    return 1;
  }

 private:
  std::string path_;
  std::ifstream in_;
  int number_ = 0;
};

}  // namespace tablesource
