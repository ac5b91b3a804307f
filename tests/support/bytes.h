// Byte helpers of the tests: hex dumps for failure messages, and the suite's
// one-byte XOR enciphering written out on its own (the key text's letters,
// lower-cased, XOR-ed together give the byte every byte is XOR-ed with).
#pragma once

#include <cctype>
#include <cstdio>
#include <string>

namespace testsupport {

inline std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
    out += b;
  }
  return out;
}

inline std::string Scramble(const std::string& text, const std::string& keyText) {
  unsigned char key = 0;
  for (size_t i = 0; i < keyText.size(); ++i) {
    auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(keyText[i])));
    key = i == 0 ? c : static_cast<unsigned char>(key ^ c);
  }
  std::string out = text;
  for (char& c : out) c = static_cast<char>(c ^ key);
  return out;
}

}  // namespace testsupport
