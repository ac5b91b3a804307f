// typewriter_hint_table MAP KEYSMAP CODES OUT.h: the tables the typing
// screen's typewriter hints read a template unit with: what each typewriter
// code draws in HINtarv0 (MAP, one line a code "CODE HEX.HEX.. [HEX.HEX..]",
// in a word and, where it differs, standing alone, made by
// tools/hintarv0_font from the code's keys typed on the engine's typewriter
// keyboard; "-" for none), what the keyboard's keys and runs of keys draw
// (KEYSMAP, one line a run "KEYS HEX.HEX..", made by the same tool, after a
// line "KEY -" for each key that types a half letter; "-" for none) and the keys that type each code (CODES,
// data/fonts/typewriter_codes.src).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "c_literal.h"
#include "typewriter_code.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: typewriter_hint_table MAP|- KEYSMAP|- CODES OUT.h\n");
    return 2;
  }
  std::string glyphs, runs, keys, error;
  // Lines "HEX.. HEX..": a code (or run of keys) and what it draws; a code's
  // line may add what it draws standing alone.
  std::string halves;
  auto read = [&halves](const char* path, bool oneCode, std::string* rows) {
    if (std::string(path) == "-") return true;
    std::ifstream map(path);
    if (!map) {
      std::fprintf(stderr, "typewriter_hint_table: %s: cannot read\n", path);
      return false;
    }
    for (std::string line; std::getline(map, line);) {
      const size_t blank = line.find(' ');
      std::string what, drawn;
      if (!oneCode && line.size() == blank + 2 && line[blank + 1] == '-' &&
          tablesource::ParseField(line.substr(0, blank), &what) && what.size() == 1) {
        halves += tablesource::HexEscaped(what);
        continue;
      }
      const size_t second = oneCode && blank != std::string::npos ? line.find(' ', blank + 1) : std::string::npos;
      std::string alone;
      if (blank == std::string::npos || !tablesource::ParseField(line.substr(0, blank), &what) ||
          !tablesource::ParseField(line.substr(blank + 1, second - blank - 1), &drawn) || what.empty() ||
          (oneCode && what.size() != 1) ||
          (second != std::string::npos && !tablesource::ParseField(line.substr(second + 1), &alone))) {
        std::fprintf(stderr, "typewriter_hint_table: %s: not a code and its drawing: %s\n", path, line.c_str());
        return false;
      }
      if (alone.empty()) alone = drawn;
      *rows += oneCode ? "    {'" + tablesource::HexEscaped(what) + "', \"" + tablesource::HexEscaped(drawn) + "\", \"" +
                             tablesource::HexEscaped(alone) + "\"},\n"
                       : "    {\"" + tablesource::HexEscaped(what) + "\", \"" + tablesource::HexEscaped(drawn) + "\"},\n";
    }
    return true;
  };
  if (!read(argv[1], true, &glyphs) || !read(argv[2], false, &runs)) return 1;
  typewritercode::Codes codes;
  if (!typewritercode::Read(argv[3], &codes, &error)) {
    std::fprintf(stderr, "typewriter_hint_table: %s\n", error.c_str());
    return 1;
  }
  for (const auto& [code, typed] : codes.typed)
    keys += "    {'" + tablesource::HexEscaped(std::string(1, code)) + "', \"" + tablesource::HexEscaped(typed) + "\"},\n";
  const std::string out = std::string(argv[4]), temporary = out + ".tmp";
  {
    std::ofstream header(temporary);
    header << "// Made by typewriter_hint_table from the typewriter code map and keys.\n#pragma once\n\n"
              "namespace vorpel::typing_hints {\n\nstruct TypewriterGlyph {\n  char code;\n"
              "  const char* bytes;  // what the code draws in HINtarv0 in a word\n"
              "  const char* alone;  // and standing alone\n};\n"
              "inline constexpr TypewriterGlyph kTypewriterGlyphs[] = {\n"
           << glyphs << "    {0, \"\", \"\"},  // the end\n};\n"
              "struct TypewriterCodeKeys {\n  char code;\n  const char* keys;  // the keys that type it\n};\n"
              "inline constexpr TypewriterCodeKeys kTypewriterCodeKeys[] = {\n"
           << keys << "    {0, \"\"},  // the end\n};\n"
              "struct TypewriterRun {\n"
              "  const char* keys;   // keys of the typewriter keyboard, as the US keyboard prints them\n"
              "  const char* bytes;  // what they draw in HINtarv0\n};\n"
              "inline constexpr TypewriterRun kTypewriterRuns[] = {\n"
           << runs << "    {nullptr, nullptr},  // the end\n};\n"
           << "// The keys that type a half letter.\ninline constexpr const char* kTypewriterHalfKeys = \"" << halves
           << "\";\n\n}  // namespace vorpel::typing_hints\n";
    if (!header) {
      std::fprintf(stderr, "typewriter_hint_table: %s: cannot write\n", temporary.c_str());
      return 1;
    }
  }
  return std::rename(temporary.c_str(), out.c_str()) == 0 ? 0 : 1;
}
