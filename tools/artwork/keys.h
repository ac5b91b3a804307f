// The key pictures of the on-screen keyboards and keypad: every key cell in the
// five key states, with the legends of the layout being learned, and the
// pictures of the key panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_files.h"
#include "text.h"

namespace artwork {

// The key states, as the last letter of a key picture's name: a not yet
// introduced (dim), b normal, c just typed (a wrong key), d pressed (the right
// key going down), e the next key to press.
constexpr char kKeyStates[] = {'a', 'b', 'c', 'd', 'e'};

// A key of a keyboard picture: its cell (row and column, two digits each), the
// US scan code of its character key (0 for a named key), its size in pixels
// (the twips of the screens' key images over 15), and a named key's name.
struct KeyCell {
  const char* cell;
  int scan;
  int width, height;
  const char* name;
};

// The 55 cells of the main keyboard, row by row from the left: the same for
// the Inscript, typewriter and English keyboards.
const std::vector<KeyCell>& MainKeyCells();
// The 17 keys of the numeric keypad.
const std::vector<KeyCell>& KeypadCells();

// What a key shows: one centred legend, or the Shift character over the plain
// one. Legends are in the HINtarv0 display code (display true) or Latin text.
struct KeyLegend {
  bool display = false;
  std::string centre;
  std::string plain;
  std::string shifted;
};

// Where a legend is drawn on a key: the text's left end, baseline and size.
struct LegendPlace {
  double x, baseline, size;
};
LegendPlace CentrePlace(TextPainter& text, const KeyCell& key, const KeyLegend& legend);
LegendPlace PlainPlace(TextPainter& text, const KeyCell& key, const KeyLegend& legend);
LegendPlace ShiftedPlace(TextPainter& text, const KeyCell& key, const KeyLegend& legend);

// The colour under the keyboard's keys: the bitmap pictures, which have no
// transparency, carry it in their corners.
constexpr uint32_t kKeyboardBack = 0xDCE6E9;

// One key in one state, transparent round its corners.
Image DrawKey(TextPainter& text, const KeyCell& key, const KeyLegend& legend, char state);

// A key panel of the key-practice screen: normal ('a': done or waiting, black
// caption) or current ('b': white caption); space is the wider fifth panel.
Image DrawPanel(bool current, bool space);

}  // namespace artwork
