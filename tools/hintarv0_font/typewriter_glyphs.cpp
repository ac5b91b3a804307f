// typewriter_glyphs <suite folder> <typewriter_codes.src> <out.map>: what each
// display code of the typewriter course is to draw, as HINtarv0 codes: its keys
// typed on the suite's typewriter keyboard through the staged keystroke
// engine. One line a code: "CODE HINTARV0-CODES" (hex, dotted). A code whose
// keys type nothing visible fails the build.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine_keys.h"
#include "table_source.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: typewriter_glyphs <suite folder> <codes source> <out.map>\n");
    return 2;
  }
  enginekeys::EngineKeyboard keyboard;
  std::string error;
  if (!keyboard.Open(argv[1], "Typewriter", &error)) {
    std::fprintf(stderr, "typewriter_glyphs: %s\n", error.c_str());
    return 1;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::fprintf(stderr, "typewriter_glyphs: %s: cannot read\n", argv[2]);
    return 1;
  }
  std::string map, line;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto fields = tablesource::Fields(line);
    if (fields.empty()) continue;
    std::string code, keys;
    if (fields.size() != 2 || !tablesource::ParseField(fields[0], &code) || code.size() != 1 ||
        !tablesource::ParseField(fields[1], &keys)) {
      std::fprintf(stderr, "typewriter_glyphs: %s:%d: not a code and its keys\n", argv[2], number);
      return 1;
    }
    // The space bar is not a key the engine takes: a blank stays a blank.
    const std::string typed = keys == " " ? " " : keyboard.Type(keys);
    if (typed.empty()) {
      std::fprintf(stderr, "typewriter_glyphs: %s:%d: the keys type nothing\n", argv[2], number);
      return 1;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(code[0]));
    map += hex;
    for (size_t i = 0; i < typed.size(); ++i) {
      std::snprintf(hex, sizeof hex, i ? ".%02X" : "%02X", static_cast<unsigned char>(typed[i]));
      map += hex;
    }
    map += "\n";
  }
  const std::string temporary = std::string(argv[3]) + ".tmp";
  {
    std::ofstream out(temporary);
    if (!(out << map)) {
      std::fprintf(stderr, "typewriter_glyphs: %s: cannot write\n", argv[3]);
      return 1;
    }
  }
  return std::rename(temporary.c_str(), argv[3]) == 0 ? 0 : 1;
}
