// glimbar_ini <source> <ini>: writes the phonetic keyboard's rule file from its
// readable source. The ini file begins with the suite's ini marker, its lines
// end in CR LF, and it stays plain (not enciphered).
//
// Source form, line by line:
// - "//" starts a comment that runs to the end of the line; a line that holds
//   only a comment or blanks is left out.
// - "\xHH" (two hex digits) stands for the byte 0xHH, "\\" for a backslash;
//   any other backslash is an error. ISCII bytes are written this way so that
//   the source stays 7-bit text.
// - Everything else is copied as it stands, trailing blanks dropped.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/ini_file.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ConvertLine(const std::string& line, std::string& out, std::string& error) {
  out.clear();
  std::string text = line;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (size_t comment = text.find("//"); comment != std::string::npos) text.erase(comment);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      int byte = HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]);
      if (byte == 0) {
        error = "a zero byte cannot stand in an ini file";
        return false;
      }
      out += static_cast<char>(byte);
      i += 3;
    } else {
      error = "a backslash must begin \\xHH or \\\\";
      return false;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: glimbar_ini <source> <ini>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::string ini = std::string(kIniMarker) + "\r\n";
  std::string line, converted, error;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!ConvertLine(line, converted, error)) {
      std::cerr << argv[1] << ":" << number << ": " << error << "\n";
      return 1;
    }
    if (!converted.empty()) ini += converted + "\r\n";
  }
  // Through a temporary file, so that a failed run leaves no half-written ini.
  std::string target = argv[2];
  std::string temp = target + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << ini) || !out.flush()) {
      std::cerr << temp << ": cannot be written\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::cerr << target << ": " << ec.message() << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
