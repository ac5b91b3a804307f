// Which code the typewriter course's lesson texts and the captions written
// here for it hold: decided in this one place.
//
// The texts typed on the typing screen hold the HINtarv0 display code that
// the keystroke engine gives for the typewriter keyboard's keys, the code the
// typing screen checks a typed key against through Dakrove; so such a text is
// the same bytes as the Inscript text of the same Hindi. The key practice's
// sequence texts (the "practice" texts, w0101b.txt and the like) are checked
// on the key-practice screen one character at a time against the course's
// character table, each character the code of the key to press: they hold
// the typewriter code, each key's code from that table (the [KEYS] of
// data/fonts/typewriter_codes.src), which the font HINtarvTy draws as what
// the key types. The captions that the course was given in its own typewriter
// code stay in that code; the menus mark them so that their font is chosen by
// their kind.
#pragma once

#include <string>

#include "suite_engine.h"
#include "typewriter_code.h"

namespace lessontexts {

inline const char* TypewriterCodeName() { return "the HINtarv0 display code of the engine's typewriter keyboard"; }

inline std::string TypewriterText(suiteengine::Engine& engine, const std::string& iscii) { return engine.ToDisplay(iscii); }

// Whether a text of the plan holds the typewriter code.
inline bool HoldsTypewriterCode(const std::string& course, const std::string& kind) {
  return course == "Typewriter" && kind == "practice";
}

// The typewriter code of the keys: blanks and line ends stay; false when a
// key has no code (the character table leaves it out), which such a text
// cannot ask for.
inline bool TypewriterKeysText(const typewritercode::Codes& codes, const std::string& keys, std::string* text) {
  text->clear();
  for (char k : keys) {
    auto it = codes.ofKey.find(k);
    if (k == '\r' || k == '\n')
      *text += k;
    else if (it != codes.ofKey.end())
      *text += it->second;
    else
      return false;
  }
  return true;
}

inline std::string TypewriterCaption(suiteengine::Engine& engine, const char* utf8) {
  return engine.ToDisplay(engine.ToIscii(utf8));
}

// Writes through a temporary file and a rename.
bool WriteTextFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace lessontexts
