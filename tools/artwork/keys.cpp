#include "keys.h"

#include <algorithm>

#include "style.h"

namespace artwork {

const std::vector<KeyCell>& MainKeyCells() {
  // Key images are 600 x 510 twips; the named keys keep their widths.
  static const std::vector<KeyCell> cells = [] {
    std::vector<KeyCell> v;
    const char* row1[] = {"0101", "0102", "0103", "0104", "0105", "0106", "0107",
                          "0108", "0109", "0110", "0111", "0112", "0113"};
    const int scan1[] = {0x29, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D};
    for (int i = 0; i < 13; ++i) v.push_back({row1[i], scan1[i], 40, 34, nullptr});
    v.push_back({"0114", 0, 46, 34, "Backspace"});
    v.push_back({"0201", 0, 46, 34, "Tab"});
    const char* row2[] = {"0202", "0203", "0204", "0205", "0206", "0207", "0208",
                          "0209", "0210", "0211", "0212", "0213", "0214"};
    const int scan2[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x2B};
    for (int i = 0; i < 13; ++i) v.push_back({row2[i], scan2[i], 40, 34, nullptr});
    v.push_back({"0301", 0, 64, 34, "Caps Lock"});
    const char* row3[] = {"0302", "0303", "0304", "0305", "0306", "0307", "0308", "0309", "0310", "0311", "0312"};
    for (int i = 0; i < 11; ++i) v.push_back({row3[i], 0x1E + i, 40, 34, nullptr});
    v.push_back({"0313", 0, 64, 34, "Enter"});
    v.push_back({"0401", 0, 85, 34, "Shift"});
    const char* row4[] = {"0402", "0403", "0404", "0405", "0406", "0407", "0408", "0409", "0410", "0411"};
    for (int i = 0; i < 10; ++i) v.push_back({row4[i], 0x2C + i, 40, 34, nullptr});
    v.push_back({"0501", 0, 48, 34, "Ctrl"});
    v.push_back({"0502", 0, 48, 34, "Alt"});
    v.push_back({"0503", 0, 392, 34, "Space"});
    return v;
  }();
  return cells;
}

const std::vector<KeyCell>& KeypadCells() {
  // The keypad's keys print their own characters; + and Enter are two rows
  // tall and 0 two columns wide.
  static const std::vector<KeyCell> cells = {
      {"0101", 0, 40, 34, "Num Lock"}, {"0102", 0, 40, 34, "/"}, {"0103", 0, 40, 34, "*"},
      {"0104", 0, 40, 34, "-"},        {"0201", 0, 40, 34, "7"}, {"0202", 0, 40, 34, "8"},
      {"0203", 0, 40, 34, "9"},        {"0204", 0, 40, 70, "+"}, {"0301", 0, 40, 34, "4"},
      {"0302", 0, 40, 34, "5"},        {"0303", 0, 40, 34, "6"}, {"0401", 0, 40, 34, "1"},
      {"0402", 0, 40, 34, "2"},        {"0403", 0, 40, 34, "3"}, {"0404", 0, 40, 70, "Enter"},
      {"0501", 0, 82, 34, "0"},        {"0502", 0, 40, 34, "."},
  };
  return cells;
}

namespace {

struct Look {
  uint32_t rim, face_top, face_bottom;
  uint32_t ink, shift_ink;
  double rim_width;  // the frame drawn inside the rim
  double sink;       // how far the face goes down (pressed)
};

// The eight home keys wear a tint in their normal state, as the tutor's other
// keyboard pictures do.
bool IsHomeCell(const std::string& cell) {
  return cell == "0302" || cell == "0303" || cell == "0304" || cell == "0305" || cell == "0308" ||
         cell == "0309" || cell == "0310" || cell == "0311";
}

Look LookOf(char state, bool home) {
  switch (state) {
    case 'a':  // dim: flat and faded, the legends still faintly there
      return {0xCDD4D9, 0xF0F2F4, 0xE6E9EC, 0xA3ADB5, 0xAAB5BF, 0, 0};
    case 'c':  // a wrong key just typed: red
      return {0xC0392B, 0xFDE4E0, 0xF5B4AB, 0x6B1A12, 0x8E2A1F, 1.2, 0};
    case 'd':  // the right key going down: teal, sunk
      return {0x2A7178, 0xC4E9E2, 0x93D0C4, 0x0D3B40, 0x1D5A60, 1.2, 1.5};
    case 'e':  // the next key: warm amber with a strong frame
      return {0xD9822B, 0xFFF2D9, 0xFFD27E, 0x4A2F00, 0x7A4A05, 2.2, 0};
    default:  // normal
      return home ? Look{0x8FB9B0, 0xE8F6F2, 0xC9E6DE, 0x1C2630, 0x2E5E86, 0, 0}
                  : Look{0xA9B4BC, 0xFBFCFD, 0xE6EAEE, 0x1C2630, 0x2E5E86, 0, 0};
  }
}

double Width(TextPainter& text, const KeyLegend& legend, const std::string& s, double size) {
  return legend.display ? text.CodesWidth(size, s) : text.Width(Weight::Regular, size, s);
}

// The size at which s fits the room, from the wanted size down.
double Fit(TextPainter& text, const KeyLegend& legend, const std::string& s, double size, double room) {
  while (size > 6 && Width(text, legend, s, size) > room) size -= 0.5;
  return size;
}

void DrawText(cairo_t* cr, TextPainter& text, const KeyLegend& legend, const std::string& s, const LegendPlace& at) {
  if (legend.display)
    text.DrawCodes(cr, at.size, at.x, at.baseline, s);
  else
    text.Draw(cr, Weight::Regular, at.size, at.x, at.baseline, s);
}

// The symbols of the named keys, drawn as lines so they stay crisp.
void NamedKeySymbol(cairo_t* cr, TextPainter& text, const KeyCell& key, uint32_t ink) {
  const std::string name = key.name;
  const double w = key.width, h = key.height;
  SetRgb(cr, ink);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (name == "Backspace") {
    cairo_move_to(cr, w - 9, 11);
    cairo_line_to(cr, 9, 11);
    cairo_move_to(cr, 13, 7.5);
    cairo_line_to(cr, 9, 11);
    cairo_line_to(cr, 13, 14.5);
    cairo_stroke(cr);
  } else if (name == "Tab") {
    cairo_move_to(cr, 8, 9);
    cairo_line_to(cr, 20, 9);
    cairo_move_to(cr, 17, 6);
    cairo_line_to(cr, 20, 9);
    cairo_line_to(cr, 17, 12);
    cairo_move_to(cr, 21.5, 5.5);
    cairo_line_to(cr, 21.5, 12.5);
    cairo_stroke(cr);
  } else if (name == "Enter") {
    cairo_move_to(cr, w - 10, 6);
    cairo_line_to(cr, w - 10, 13);
    cairo_line_to(cr, w - 24, 13);
    cairo_move_to(cr, w - 21, 10);
    cairo_line_to(cr, w - 24, 13);
    cairo_line_to(cr, w - 21, 16);
    cairo_stroke(cr);
  } else if (name == "Shift") {
    cairo_move_to(cr, 12, 5.5);
    cairo_line_to(cr, 17.5, 11);
    cairo_line_to(cr, 14.5, 11);
    cairo_line_to(cr, 14.5, 15);
    cairo_line_to(cr, 9.5, 15);
    cairo_line_to(cr, 9.5, 11);
    cairo_line_to(cr, 6.5, 11);
    cairo_close_path(cr);
    cairo_stroke(cr);
  }
  if (name == "Space") return;
  // The name itself along the bottom, left-aligned as on a real keyboard; a
  // name too long for a narrow key takes two lines.
  const std::string shown = name == "Backspace" ? "Back" : name;
  double size = shown.size() > 5 ? 7.5 : 8.5;
  const size_t blank = shown.find(' ');
  if (text.Width(Weight::Regular, size, shown) > w - 9 && blank != std::string::npos) {
    text.Draw(cr, Weight::Regular, size, 5, h - 15, shown.substr(0, blank));
    text.Draw(cr, Weight::Regular, size, 5, h - 7, shown.substr(blank + 1));
    return;
  }
  text.Draw(cr, Weight::Regular, size, 6, h - 7, shown);
}

}  // namespace

LegendPlace CentrePlace(TextPainter& text, const KeyCell& key, const KeyLegend& legend) {
  const double room = key.width - 8;
  const double size = Fit(text, legend, legend.centre, legend.centre.size() > 2 ? 9 : 15, room);
  const double w = Width(text, legend, legend.centre, size);
  return {(key.width - w) / 2, key.height / 2.0 + size * 0.36, size};
}

LegendPlace PlainPlace(TextPainter& text, const KeyCell& key, const KeyLegend& legend) {
  // The plain character, larger, in the lower half; Devanagari hangs below its
  // headline, so its baseline sits higher.
  const double size = Fit(text, legend, legend.plain, legend.display ? 15 : 12, key.width - 6);
  const double w = Width(text, legend, legend.plain, size);
  return {(key.width - w) / 2, legend.display ? key.height - 10.5 : key.height - 7.0, size};
}

LegendPlace ShiftedPlace(TextPainter& text, const KeyCell& key, const KeyLegend& legend) {
  const double size = Fit(text, legend, legend.shifted, legend.display ? 11 : 10, key.width - 14);
  const double w = Width(text, legend, legend.shifted, size);
  return {key.width - 5 - w, legend.display ? 11.5 : 12.0, size};
}

Image DrawKey(TextPainter& text, const KeyCell& key, const KeyLegend& legend, char state) {
  Canvas c(key.width, key.height);
  cairo_t* cr = c.cr();
  const Look look = LookOf(state, IsHomeCell(key.cell) && key.scan != 0);
  const double w = key.width, h = key.height;
  // The rim, then the face inset from it; the bottom rim is thicker, except
  // when the key is down.
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4.5);
  SetRgb(cr, look.rim);
  cairo_fill(cr);
  const double bottom = look.sink > 0 ? 1.5 : 3.5;
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 1 + look.sink, 0, h - bottom);
  AddStop(face, 0, look.face_top);
  AddStop(face, 1, look.face_bottom);
  const double inset = 1.5 + look.rim_width * 0.5;
  RoundedRect(cr, inset, inset - 0.5 + look.sink, w - 2 * inset, h - inset - bottom + 0.5 - look.sink, 3.5);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  if (look.rim_width > 0) {
    RoundedRect(cr, 1, 1, w - 2, h - 2, 4);
    SetRgb(cr, look.rim);
    cairo_set_line_width(cr, look.rim_width);
    cairo_stroke(cr);
  }
  // The bumps under the index fingers.
  if (std::string(key.cell) == "0305" || std::string(key.cell) == "0308") {
    SetRgb(cr, look.ink, 0.45);
    cairo_rectangle(cr, w / 2 - 4, h - bottom - 3.2, 8, 1.3);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 0, look.sink);
  if (key.name && std::string(key.name).size() > 1 && key.scan == 0 && legend.centre.empty()) {
    NamedKeySymbol(cr, text, key, look.ink);
  } else if (!legend.centre.empty()) {
    SetRgb(cr, look.ink);
    DrawText(cr, text, legend, legend.centre, CentrePlace(text, key, legend));
  } else {
    if (!legend.shifted.empty()) {
      SetRgb(cr, look.shift_ink);
      DrawText(cr, text, legend, legend.shifted, ShiftedPlace(text, key, legend));
    }
    if (!legend.plain.empty()) {
      SetRgb(cr, look.ink);
      DrawText(cr, text, legend, legend.plain, PlainPlace(text, key, legend));
    }
  }
  cairo_restore(cr);
  return c.Take();
}

Image DrawPanel(bool current, bool space) {
  const int w = space ? 62 : 40, h = 34;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // A current panel is dark, for its white caption; the others are light, for
  // a black one.
  const uint32_t rim = current ? 0x1F5F66 : 0xA9B4BC;
  const uint32_t top = current ? 0x3F9AA1 : 0xFFFFFF;
  const uint32_t bottom = current ? 0x23737A : 0xE3E9ED;
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 5);
  SetRgb(cr, rim);
  cairo_fill(cr);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 1.5, 0, h - 3);
  AddStop(face, 0, top);
  AddStop(face, 1, bottom);
  RoundedRect(cr, 1.8, 1.5, w - 3.6, h - 4.5, 4);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  if (current) {
    // A thin amber line along the top marks the panel to type now.
    SetRgb(cr, kAccent);
    RoundedRect(cr, 6, 2.2, w - 12, 2, 1);
    cairo_fill(cr);
  }
  return c.Take();
}

}  // namespace artwork
