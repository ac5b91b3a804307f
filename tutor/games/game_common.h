// Small helpers the game screens share.
#pragma once

#include <string>

#include "display_font.h"
#include "platform/forms/forms.h"
#include "platform/sound.h"
#include "program_state.h"

namespace vorpel {

// The dark blue of the games' score captions and status bar, as their
// pictures have it.
constexpr platform::forms::OLE_COLOR kGameDarkBlue = platform::forms::Rgb(0, 51, 102);

// The text without leading and trailing blanks.
inline std::string TrimBlanks(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The letters of an Inscript game text: without the dotted circle a sign may
// be shown on and without the codes that only give a letter its width (the
// engine's RA and signs carry them), so that a text is judged by what it
// reads.
inline std::string InscriptLetters(const std::string& s) {
  std::string out;
  for (char c : s) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b != 0x88 && !(b >= 0xF0 && b <= 0xFE)) out += c;
  }
  return out;
}

// A sound of the program's folder, played to its end when sound is on; one
// that cannot be played is passed over.
inline void PlayGameSound(const char* file) {
  if (App().SoundOn) PlaySoundA((App().AppFolder + "/" + file).c_str(), nullptr, SND_SYNC | SND_FILENAME);
}

// The face of the keys and texts of the games on the current layout: the
// English face, HINtarv0, or the typewriter code's own font.
inline const char* GameTextFont(const char* englishFace) {
  switch (App().LayoutKind) {
    case kLayoutEnglish: return englishFace;
    case kLayoutTypewriter: return DisplayFontFor(HindiText::kTypewriterComposedText);
    default: return "HINTARV0";
  }
}

}  // namespace vorpel
