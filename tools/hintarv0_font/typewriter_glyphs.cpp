// typewriter_glyphs <suite folder> <typewriter_codes.src> <out.map>: what each
// display code of the typewriter course is to draw, as HINtarv0 codes: its keys
// typed on the suite's typewriter keyboard through the staged keystroke
// engine. One line a code: "CODE HINTARV0-CODES" (hex, dotted). A code whose
// keys type nothing visible fails the build.
#include <cstdio>
#include <fstream>
#include <string>

#include "suite_engine.h"
#include "typewriter_code.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: typewriter_glyphs <suite folder> <codes source> <out.map>\n");
    return 2;
  }
  suiteengine::Engine engine(argv[1]);
  std::string error;
  typewritercode::Codes codes;
  if (!typewritercode::Read(argv[2], &codes, &error)) {
    std::fprintf(stderr, "typewriter_glyphs: %s\n", error.c_str());
    return 1;
  }
  std::string map;
  for (const auto& [code, keys] : codes.typed) {
    const std::string typed = engine.Type("Typewriter", keys);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(code));
    if (typed.empty()) {
      std::fprintf(stderr, "typewriter_glyphs: %s: the keys of %s type nothing\n", argv[2], hex);
      return 1;
    }
    map += hex;
    map += ' ';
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
