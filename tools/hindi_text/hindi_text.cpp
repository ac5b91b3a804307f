// hindi_text: Hindi written in Unicode (UTF-8) turned into the 8-bit code of
// the HINtarv0 display font by the staged script engine, as the suite itself
// converts: Unicode to ISCII, then ISCII to the font's code. ASCII passes
// unchanged; ASCII digits are what the font draws as Devanagari digits.
//
//   hindi_text <suite folder> --file <in.txt> <out.txt>
//       a whole text file (line ends kept);
//   hindi_text <suite folder> --cpp <in.txt> <out.h> <namespace>
//       sections "[name]" of the source become C++ byte strings
//       "inline constexpr char name[]", their lines joined by CR LF; lines
//       starting with "#" are comments. A section "[name*]" becomes an array
//       "inline constexpr const char* name[]", one string a line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "c_literal.h"
#include "suite_engine.h"

namespace {

// Only ASCII and Devanagari (with the joiners) can be Hindi of the tutor's
// texts; anything else the engine would drop without a word.
bool Convertible(const std::string& utf8, std::string* error) {
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The engine takes text up to its first NUL: the rest would be lost.
    if (c == 0) {
      *error = "a NUL byte at byte " + std::to_string(i);
      return false;
    }
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
    if (!n || i + n > utf8.size()) {
      *error = "not UTF-8 at byte " + std::to_string(i);
      return false;
    }
    unsigned u = n == 1 ? c : n == 2 ? c & 0x1F : c & 0x0F;
    for (int k = 1; k < n; ++k) u = u << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (u >= 0x80 && !(u >= 0x0900 && u <= 0x097F) && u != 0x200C && u != 0x200D) {
      *error = "U+" + std::to_string(u) + " is neither ASCII nor Devanagari";
      return false;
    }
    i += static_cast<size_t>(n);
  }
  return true;
}

// Only a regular file is a text: a folder reads as nothing at all, and a
// device or a pipe may never end (reading /dev/zero spins for ever).
bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}

// Written beside the target and renamed over it; a target that is there and
// not a regular file (a device such as /dev/stdout, a folder) is not replaced.
bool WriteText(const std::string& path, const std::string& text) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !std::filesystem::is_regular_file(path, ec))
    return false;
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    if (!(out << text)) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "hindi_text: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[2] : "";
  if (!((mode == "--file" && argc == 5) || (mode == "--cpp" && argc == 6))) {
    std::fprintf(stderr,
                 "usage: hindi_text <suite folder> --file <in.txt> <out.txt>\n"
                 "       hindi_text <suite folder> --cpp <in.txt> <out.h> <namespace>\n");
    return 2;
  }
  suiteengine::Engine engine(argv[1]);
  if (!engine.Ready()) return Fail(std::string("the Hindi language of the script engine does not start from ") + argv[1]);
  std::string error;
  auto convert = [&](const std::string& utf8, std::string* out) {
    if (!Convertible(utf8, &error)) return false;
    *out = engine.ToDisplay(engine.ToIscii(utf8));
    return true;
  };
  std::vector<std::string> lines;
  if (!ReadLines(argv[3], &lines)) return Fail(std::string(argv[3]) + ": cannot read (not a readable regular file)");
  std::string converted, text;
  if (mode == "--file") {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!convert(lines[i], &converted))
        return Fail(std::string(argv[3]) + ":" + std::to_string(i + 1) + ": " + error);
      text += converted + "\r\n";
    }
    return WriteText(argv[4], text) ? 0 : Fail(std::string(argv[4]) + ": cannot write");
  }
  std::ostringstream out;
  out << "// Made by tools/hindi_text from " << argv[3] << ": do not edit.\n#pragma once\n\nnamespace " << argv[5]
      << " {\n";
  std::string name;
  bool list = false;
  std::vector<std::string> body;
  auto flush = [&] {
    if (name.empty()) return;
    while (!body.empty() && body.back().empty()) body.pop_back();
    if (list) {
      out << "\ninline constexpr const char* " << name << "[] = {\n";
      for (const std::string& b : body) out << "    " << tablesource::Literal(b) << ",\n";
      out << "};\n";
    } else {
      std::string joined;
      for (size_t i = 0; i < body.size(); ++i) joined += (i ? "\r\n" : "") + body[i];
      out << "\ninline constexpr char " << name << "[] = " << tablesource::Literal(joined) << ";\n";
    }
    body.clear();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.empty() && line[0] == '#') continue;
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      flush();
      name = line.substr(1, line.size() - 2);
      list = name.back() == '*';
      if (list) name.pop_back();
      continue;
    }
    if (name.empty()) {
      if (!line.empty()) return Fail(std::string(argv[3]) + ":" + std::to_string(i + 1) + ": text before a section");
      continue;
    }
    if (!convert(line, &converted))
      return Fail(std::string(argv[3]) + ":" + std::to_string(i + 1) + ": " + error);
    body.push_back(converted);
  }
  flush();
  out << "\n}  // namespace " << argv[5] << "\n";
  return WriteText(argv[4], out.str()) ? 0 : Fail(std::string(argv[4]) + ": cannot write");
}
