// The four keyboards the tutor teaches, each a folder of key pictures named by
// prefix, cell and state, with legends taken from the layouts themselves: the
// Hindi keyboards typed key by key through the staged keystroke engine, the
// English one from the platform's US key table, the keypad from its own keys.
#pragma once

#include <functional>
#include <string>

#include "suite_engine.h"
#include "keys.h"
#include "style.h"
#include "text.h"

namespace artwork {

struct KeyboardSet {
  std::string name;    // for the contact sheet: "inscript", "typewriter", ...
  std::string folder;  // below the program folder: "Gra/Ta"
  std::string prefix;  // of every picture name: "t"
  bool keypad = false;
  std::function<KeyLegend(const KeyCell&)> legend;

  const std::vector<KeyCell>& Cells() const { return keypad ? KeypadCells() : MainKeyCells(); }
  // "Gra/Ta/t0302e.gif"
  std::string PictureName(const std::string& cell, char state, const char* extension = ".gif") const {
    return folder + "/" + prefix + cell + state + extension;
  }
};

// The legends of a Hindi keyboard of the engine ("Inscript", "Typewriter"):
// each key's character typed alone, without and with Shift, in the HINtarv0
// code; a typewriter key as it reads standing alone (typewriter_drawing.h).
KeyLegend EngineLegend(suiteengine::Engine& engine, const std::string& keyboard, const KeyCell& key);
// The US keyboard's legends: a letter key shows its capital, the others their
// Shift character over the plain one.
KeyLegend UsLegend(const KeyCell& key);
// The keypad's keys print their names.
KeyLegend KeypadLegend(const KeyCell& key);

// Every cell in the five states, the panel pictures (<prefix>01a/b, 03a/b)
// and, for the Inscript keyboard, the bitmap series of the backslash key.
void WriteKeyboard(Output& out, TextPainter& text, const KeyboardSet& set);

// The keyboard as the screens lay it out (the key images' places of the
// key-practice screen), every key in one state.
Image AssembledKeyboard(TextPainter& text, const KeyboardSet& set, char state);

// One sheet with the whole keyboard in each state and the panel pictures.
Image ContactSheet(TextPainter& text, const KeyboardSet& set);

}  // namespace artwork
