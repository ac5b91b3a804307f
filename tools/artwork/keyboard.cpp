/*
 * Draws a whole keyboard in one picture from a fixed table of physical keys. DrawKeyboard walks
 * the table row by row, placing each key by the widths of those before it, and asks the caller's
 * label function what to print on keys that have no name. UsLabels is one such function, taking
 * its labels from the characters in the table.
 */
#include "keyboard.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "drawing.h"

namespace artwork {
namespace {

using Row = std::vector<PhysicalKey>;

// Each entry holds scan code, plain and shifted character, width and name. The widths in a row
// must add up to 15, or the row won't fill the case: the third is 1.75 + 11 + 2.25. Keys without
// characters need a name, and the space bar's is "" rather than null, so it counts as named but
// prints nothing.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {{0x29, '`', '~', 1, nullptr}, {0x02, '1', '!', 1, nullptr}, {0x03, '2', '@', 1, nullptr},
       {0x04, '3', '#', 1, nullptr}, {0x05, '4', '$', 1, nullptr}, {0x06, '5', '%', 1, nullptr},
       {0x07, '6', '^', 1, nullptr}, {0x08, '7', '&', 1, nullptr}, {0x09, '8', '*', 1, nullptr},
       {0x0A, '9', '(', 1, nullptr}, {0x0B, '0', ')', 1, nullptr}, {0x0C, '-', '_', 1, nullptr},
       {0x0D, '=', '+', 1, nullptr}, {0x0E, 0, 0, 2, "Backspace"}},
      {{0x0F, 0, 0, 1.5, "Tab"},     {0x10, 'q', 'Q', 1, nullptr}, {0x11, 'w', 'W', 1, nullptr},
       {0x12, 'e', 'E', 1, nullptr}, {0x13, 'r', 'R', 1, nullptr}, {0x14, 't', 'T', 1, nullptr},
       {0x15, 'y', 'Y', 1, nullptr}, {0x16, 'u', 'U', 1, nullptr}, {0x17, 'i', 'I', 1, nullptr},
       {0x18, 'o', 'O', 1, nullptr}, {0x19, 'p', 'P', 1, nullptr}, {0x1A, '[', '{', 1, nullptr},
       {0x1B, ']', '}', 1, nullptr}, {0x2B, '\\', '|', 1.5, nullptr}},
      {{0x3A, 0, 0, 1.75, "Caps Lock"}, {0x1E, 'a', 'A', 1, nullptr}, {0x1F, 's', 'S', 1, nullptr},
       {0x20, 'd', 'D', 1, nullptr},    {0x21, 'f', 'F', 1, nullptr}, {0x22, 'g', 'G', 1, nullptr},
       {0x23, 'h', 'H', 1, nullptr},    {0x24, 'j', 'J', 1, nullptr}, {0x25, 'k', 'K', 1, nullptr},
       {0x26, 'l', 'L', 1, nullptr},    {0x27, ';', ':', 1, nullptr}, {0x28, '\'', '"', 1, nullptr},
       {0x1C, 0, 0, 2.25, "Enter"}},
      {{0x2A, 0, 0, 2.25, "Shift"},  {0x2C, 'z', 'Z', 1, nullptr}, {0x2D, 'x', 'X', 1, nullptr},
       {0x2E, 'c', 'C', 1, nullptr}, {0x2F, 'v', 'V', 1, nullptr}, {0x30, 'b', 'B', 1, nullptr},
       {0x31, 'n', 'N', 1, nullptr}, {0x32, 'm', 'M', 1, nullptr}, {0x33, ',', '<', 1, nullptr},
       {0x34, '.', '>', 1, nullptr}, {0x35, '/', '?', 1, nullptr}, {0x36, 0, 0, 2.75, "Shift"}},
      {{0x1D, 0, 0, 1.5, "Ctrl"},
       {0x38, 0, 0, 1.5, "Alt"},
       {0x39, 0, 0, 9, ""},
       {0x38, 0, 0, 1.5, "Alt"},
       {0x1D, 0, 0, 1.5, "Ctrl"}},
  };
  return rows;
}

// Two ranges because G and H (0x22 and 0x23) lie between the hands and aren't home keys.
bool IsHomeKey(int scan) { return (scan >= 0x1E && scan <= 0x21) || (scan >= 0x24 && scan <= 0x27); }

}  // namespace

KeyLabels UsLabels(const PhysicalKey& key) {
  KeyLabels labels;
  // Named keys have 0 here and get empty labels.
  if (!key.plain) return labels;
  if (std::isalpha(static_cast<unsigned char>(key.plain)))
    labels.centre = std::string(1, key.shifted);
  else
    labels = {"", std::string(1, key.shifted), std::string(1, key.plain)};
  return labels;
}

// labels must hold a callable function; it is called once for each unnamed key. A one-unit key
// takes 476 / 15, about 31.7 pixels across, and 176 / 5 = 35.2 down, including the gap.
void DrawKeyboard(cairo_t* cr, TextPainter& text, double x, double y, const LabelsFor& labels) {
  // Every row is 15 key widths long inside a 2-pixel margin.
  const double unit = (kKeyboardWidth - 4) / 15.0, row_height = (kKeyboardHeight - 4) / 5.0, gap = 2.5;
  cairo_save(cr);
  // The case of the keyboard.
  RoundedRect(cr, x, y, kKeyboardWidth, kKeyboardHeight, 8);
  SetRgb(cr, 0x4A5A66);
  cairo_fill(cr);
  const auto& rows = Rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    double kx = x + 2, ky = y + r * row_height + 2;
    for (const PhysicalKey& key : rows[r]) {
      const double w = key.units * unit;
      // Half the gap goes on each side of the cap, so neighbouring caps stand 2.5 pixels apart.
      const double cx = kx + gap / 2, cy = ky + gap / 2, cw = w - gap, ch = row_height - gap;
      const bool home = IsHomeKey(key.scan);
      // The keycap: a darker rim and a lighter top face.
      RoundedRect(cr, cx, cy, cw, ch, 4);
      SetRgb(cr, home ? 0x8FB9B0 : 0xA9B4BC);
      cairo_fill(cr);
      cairo_pattern_t* face = cairo_pattern_create_linear(0, cy, 0, cy + ch);
      AddStop(face, 0, home ? 0xE4F4EF : 0xFBFCFD);
      AddStop(face, 1, home ? 0xC9E6DE : 0xE6EAEE);
      // The face leaves 1 pixel of rim at the top but 3 at the bottom, which makes the cap look
      // raised. The rim has to be filled first, as the face is painted over it.
      RoundedRect(cr, cx + 1.5, cy + 1, cw - 3, ch - 4, 3);
      cairo_set_source(cr, face);
      cairo_fill(cr);
      // Cairo patterns are reference counted and the context holds its own reference, so this one
      // is released for each key.
      cairo_pattern_destroy(face);
      if (key.scan == 0x21 || key.scan == 0x24) {  // the bumps under the index fingers
        SetRgb(cr, 0x5F7F78);
        // The bump starts 2.6 pixels above the cap's lower edge, just below the face, so it sits
        // on the rim.
        cairo_rectangle(cr, cx + cw / 2 - 4, cy + ch - 2.6, 8, 1.4);
        cairo_fill(cr);
      }
      // Tests the pointer, not the text, so the space bar comes this way too and never reaches
      // labels.
      if (key.name) {
        SetRgb(cr, 0x56636D);
        text.Draw(cr, Weight::Regular, 9, cx + 5, cy + ch - 7, key.name);
      } else {
        KeyLabels l = labels(key);
        // A centred label takes precedence; shifted and plain are then ignored.
        if (!l.centre.empty()) {
          SetRgb(cr, 0x1C2630);
          text.DrawCentred(cr, Weight::Bold, 14, cx + cw / 2, cy + ch / 2 + 5, l.centre);
        } else {
          // Shift's label over the plain one, each in its own colour.
          // Devanagari reads small beside Latin at one size.
          auto size = [](const std::string& s) { return static_cast<unsigned char>(s[0]) >= 0x80 ? 13.0 : 12.0; };
          SetRgb(cr, 0x2E5E86);
          text.DrawCentred(cr, Weight::Regular, size(l.shifted), cx + cw / 2, cy + 13, l.shifted);
          SetRgb(cr, 0x1C2630);
          text.DrawCentred(cr, Weight::Regular, size(l.plain), cx + cw / 2, cy + ch - 6, l.plain);
        }
      }
      // Advances by the full width, gap included, so that rounding the cap's size can't shift
      // later keys.
      kx += w;
    }
  }
  cairo_restore(cr);
}

}  // namespace artwork
