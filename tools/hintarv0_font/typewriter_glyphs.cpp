// typewriter_glyphs <suite folder> <typewriter_codes.src> <out.map>
//                   [<typewriter keyboard source> <out keys map>]:
// what each display code of the typewriter course is to draw, as HINtarv0
// codes: its keys typed on the suite's typewriter keyboard through the staged
// keystroke engine, drawn as a typewriter prints them (typewriter_drawing.h).
// One line a code: "CODE IN-A-WORD [ALONE]" (HINtarv0 codes, hex, dotted),
// ALONE where the code standing alone draws otherwise. A code whose keys type
// nothing visible or a half letter the engine never draws fails the build.
//
// With the keyboard's source it also writes what runs of keys draw, for the
// typing screen's hints, which read a unit of HINtarv0 text back as the keys
// that type it: every key and every run of keys the keyboard's [DIRECT] table
// names, typed alone, and every two of them typed one after the other where
// the pair draws otherwise than its parts side by side (a rakaar, a nukta or a
// reph joins the letter before it; a consonant completes a half letter; the I
// sign typed before a letter is drawn in front of it), and every letter, the
// halant key and a letter typed one after the other where the engine draws a
// conjunct of its own; never a run that types a half letter before RA's key.
// One line a run:
// "KEYS HINTARV0-CODES" (both hex, dotted), after one line "KEY -" for each
// key that types a half letter.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "suite_engine.h"
#include "table_source.h"
#include "typewriter_code.h"
#include "typewriter_drawing.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char hex[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, i ? ".%02X" : "%02X", static_cast<unsigned char>(bytes[i]));
    out += hex;
  }
  return out;
}

bool Write(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary);
    if (!(out << text)) {
      std::fprintf(stderr, "typewriter_glyphs: %s: cannot write\n", path.c_str());
      return false;
    }
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// The letters of a drawing: without the placeholder a sign typed alone is
// drawn on, and without the trailing codes that only carry width.
std::string Letters(const std::string& drawn) {
  std::string out;
  for (char c : drawn) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b != 0x88 && !(b >= 0xF0 && b <= 0xFE)) out += c;
  }
  return out;
}

// The runs of keys of the keyboard's [DIRECT] table and every printable key.
// halant: the key that types the halant alone; consonants: the runs that
// type a consonant (with its nukta or not, the nukta's key after it too).
bool Runs(const std::string& source, std::vector<std::string>* runs, std::string* halfRuns, std::string* halant,
          std::set<std::string>* consonants) {
  std::ifstream in(source);
  if (!in) return false;
  std::set<std::string> seen;
  std::string nukta;
  auto add = [&](const std::string& keys) {
    if (!keys.empty() && seen.insert(keys).second) runs->push_back(keys);
  };
  for (int c = 0x21; c < 0x7F; ++c) add(std::string(1, static_cast<char>(c)));
  bool direct = false;
  for (std::string line; std::getline(in, line);) {
    const auto f = tablesource::Fields(line);
    if (f.size() == 1 && f[0].front() == '[') direct = f[0] == "[DIRECT]";
    std::string keys, iscii;
    if (!direct || f.size() != 2 || !tablesource::ParseField(f[0], &keys) || !tablesource::ParseField(f[1], &iscii))
      continue;
    add(keys);
    // A key whose letter ends in the halant types a half letter.
    if (keys.size() == 1 && iscii.size() >= 2 && iscii.back() == '\xE8') *halfRuns += keys;
    if (iscii == "\xE8") *halant = keys;
    if (iscii == "\xE9") nukta = keys;
    const auto first = iscii.empty() ? 0 : static_cast<unsigned char>(iscii[0]);
    if (first >= 0xB3 && first <= 0xD8 && (iscii.size() == 1 || iscii == iscii.substr(0, 1) + "\xE9")) consonants->insert(keys);
  }
  // A consonant with the nukta typed after it is one too.
  if (!nukta.empty()) {
    const std::set<std::string> plain = *consonants;
    for (const std::string& c : plain) consonants->insert(c + nukta);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr,
                 "usage: typewriter_glyphs <suite folder> <codes source> <out.map>"
                 " [<keyboard source> <out keys map>]\n");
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
    const typewriterdrawing::KeyDrawing drawing = typewriterdrawing::DrawingOf(engine, keys);
    if (drawing.inWord.empty()) {
      std::fprintf(stderr, "typewriter_glyphs: %s: the keys of %s %s\n", argv[2], Hex(std::string(1, code)).c_str(),
                   drawing.alone.empty() ? "type nothing" : "type a half letter whose half form the engine never draws");
      return 1;
    }
    map += Hex(std::string(1, code)) + " " + Hex(drawing.inWord);
    if (drawing.alone != drawing.inWord) map += " " + Hex(drawing.alone);
    map += "\n";
  }
  if (!Write(argv[3], map)) return 1;
  if (argc == 4) return 0;

  std::vector<std::string> runs;
  std::string halves, halant;
  std::set<std::string> consonants;
  if (!Runs(argv[4], &runs, &halves, &halant, &consonants)) {
    std::fprintf(stderr, "typewriter_glyphs: %s: cannot read\n", argv[4]);
    return 1;
  }
  std::vector<std::string> drawn(runs.size());
  std::vector<std::pair<std::string, std::string>> lines;
  std::set<std::string> written;
  // What each key types alone: no run of the map types a half letter before
  // RA's key (the hints never ask for one; the rakar key types the conjunct).
  typewriterdrawing::KeysTypedAlone typedAlone(engine);
  auto line = [&](const std::string& keys, const std::string& typed) {
    if (typewriterdrawing::HalfLetterBeforeRaAt(keys, typedAlone) != std::string::npos) return;
    if (written.insert(keys).second) lines.push_back({keys, typed});
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    drawn[i] = engine.Type("Typewriter", runs[i]);
    if (!Letters(drawn[i]).empty()) line(runs[i], drawn[i]);
  }
  for (size_t a = 0; a < runs.size(); ++a) {
    if (Letters(drawn[a]).empty()) continue;
    for (size_t b = 0; b < runs.size(); ++b) {
      if (Letters(drawn[b]).empty()) continue;
      const std::string typed = engine.Type("Typewriter", runs[a] + runs[b]);
      if (!typed.empty() && Letters(typed) != Letters(drawn[a] + drawn[b])) line(runs[a] + runs[b], typed);
    }
  }
  // A letter with no half letter's key is joined to the letter after it
  // with the halant key between them: where the engine draws the two as a
  // conjunct of its own (द्द), the three runs are a run of the map.
  if (!halant.empty())
    for (const std::string& a : consonants) {
      const std::string half = engine.Type("Typewriter", a + halant);
      if (Letters(half) != Letters(engine.Type("Typewriter", a)) + "\xE1") continue;  // the letter with the halant's mark
      for (const std::string& b : consonants) {
        const std::string typed = engine.Type("Typewriter", a + halant + b);
        if (!typed.empty() && Letters(typed) != Letters(half + engine.Type("Typewriter", b))) line(a + halant + b, typed);
      }
    }
  // The keys of half letters head the map, drawn as nothing: "KEY -".
  std::string keysMap;
  for (char half : halves) keysMap += Hex(std::string(1, half)) + " -\n";
  for (const auto& [keys, typed] : lines) keysMap += Hex(keys) + " " + Hex(typed) + "\n";
  return Write(argv[5], keysMap) ? 0 : 1;
}
