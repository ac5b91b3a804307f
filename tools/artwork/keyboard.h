// A picture of the keyboard's main block, 480 x 180: number row, three letter
// rows and the space bar, each keycap with the labels a layout gives it.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "text.h"

namespace artwork {

constexpr int kKeyboardWidth = 480;
constexpr int kKeyboardHeight = 180;

// A key of the US block: its scan code and the characters the US keyboard
// prints on it (0 for the named keys: Tab, Shift, the space bar...).
struct PhysicalKey {
  int scan;
  char plain;
  char shifted;
  double units;  // width in key widths
  const char* name;
};

// What a layout prints on a keycap: one centred label, or the Shift label over
// the plain one.
struct KeyLabels {
  std::string centre;
  std::string shifted;
  std::string plain;
};

using LabelsFor = std::function<KeyLabels(const PhysicalKey&)>;

// Draws the block with its top-left corner at (x, y); the eight home keys are
// tinted and F and J carry their bumps.
void DrawKeyboard(cairo_t* cr, TextPainter& text, double x, double y, const LabelsFor& labels);

// The US layout's own labels: letters alone, Shift over plain on the rest.
KeyLabels UsLabels(const PhysicalKey& key);

}  // namespace artwork
