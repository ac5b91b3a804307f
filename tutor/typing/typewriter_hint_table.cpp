// typewriter_hint_table MAP CODES OUT.h: the tables the typing screen's
// typewriter hints read a template unit with: what each typewriter code draws
// in HINtarv0 (MAP, one line a code "CODE HEX.HEX..", made by
// tools/hintarv0_font from the code's keys typed on the engine's typewriter
// keyboard; "-" for none) and the keys that type each code (CODES,
// data/fonts/typewriter_codes.src).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "typewriter_code.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char b[8];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "\\x%02X", c);
    out += b;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: typewriter_hint_table MAP|- CODES OUT.h\n");
    return 2;
  }
  std::string glyphs, keys, error;
  if (std::string(argv[1]) != "-") {
    std::ifstream map(argv[1]);
    if (!map) {
      std::fprintf(stderr, "typewriter_hint_table: %s: cannot read\n", argv[1]);
      return 1;
    }
    std::string line;
    while (std::getline(map, line)) {
      std::string code, drawn;
      if (line.size() < 4 || line[2] != ' ' || !tablesource::ParseField(line.substr(0, 2), &code) ||
          !tablesource::ParseField(line.substr(3), &drawn)) {
        std::fprintf(stderr, "typewriter_hint_table: %s: not a code and its drawing: %s\n", argv[1], line.c_str());
        return 1;
      }
      glyphs += "    {'" + Hex(code) + "', \"" + Hex(drawn) + "\"},\n";
    }
  }
  typewritercode::Codes codes;
  if (!typewritercode::Read(argv[2], &codes, &error)) {
    std::fprintf(stderr, "typewriter_hint_table: %s\n", error.c_str());
    return 1;
  }
  for (const auto& [code, typed] : codes.typed) keys += "    {'" + Hex(std::string(1, code)) + "', \"" + Hex(typed) + "\"},\n";
  const std::string out = std::string(argv[3]), temporary = out + ".tmp";
  {
    std::ofstream header(temporary);
    header << "// Made by typewriter_hint_table from the typewriter code map and keys.\n#pragma once\n\n"
              "namespace vorpel::typing_hints {\n\nstruct TypewriterGlyph {\n  char code;\n"
              "  const char* bytes;  // what the code draws in HINtarv0, or the keys that type it\n};\n"
              "inline constexpr TypewriterGlyph kTypewriterGlyphs[] = {\n"
           << glyphs << "    {0, \"\"},  // the end\n};\ninline constexpr TypewriterGlyph kTypewriterCodeKeys[] = {\n"
           << keys << "    {0, \"\"},  // the end\n};\n\n}  // namespace vorpel::typing_hints\n";
    if (!header) {
      std::fprintf(stderr, "typewriter_hint_table: %s: cannot write\n", temporary.c_str());
      return 1;
    }
  }
  return std::rename(temporary.c_str(), out.c_str()) == 0 ? 0 : 1;
}
