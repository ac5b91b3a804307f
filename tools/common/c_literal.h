// Bytes written into generated C++ source: every byte as a \xHH escape, so
// that display codes and UTF-8 alike survive any source encoding.
#pragma once

#include <cstdio>
#include <string>

namespace tablesource {

// The escapes alone, for use inside a literal or a character constant.
inline std::string HexEscaped(const std::string& bytes) {
  std::string out;
  char part[8];
  for (unsigned char c : bytes) {
    std::snprintf(part, sizeof part, "\\x%02X", c);
    out += part;
  }
  return out;
}

// A whole string literal, quotes included.
inline std::string Literal(const std::string& bytes) { return "\"" + HexEscaped(bytes) + "\""; }

}  // namespace tablesource
