// Which code the typewriter course's lesson texts and the captions written
// here for it hold: decided in this one place.
//
// They hold the HINtarv0 display code that the keystroke engine gives for the
// typewriter keyboard's keys, the code the typing screen checks a typed key
// against through Dakrove; so a text of the typewriter course is the same
// bytes as the Inscript text of the same Hindi. The captions that the course
// was given in its own typewriter code stay in that code; the menus mark them
// so that their font is chosen by their kind. To hold the typewriter code
// instead, change TypewriterText and TypewriterCaption (and the name).
#pragma once

#include <string>

#include "suite_engine.h"

namespace lessontexts {

inline const char* TypewriterCodeName() { return "the HINtarv0 display code of the engine's typewriter keyboard"; }

inline std::string TypewriterText(suiteengine::Engine& engine, const std::string& iscii) { return engine.ToDisplay(iscii); }

inline std::string TypewriterCaption(suiteengine::Engine& engine, const char* utf8) {
  return engine.ToDisplay(engine.ToIscii(utf8));
}

// Writes through a temporary file and a rename.
bool WriteTextFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace lessontexts
