/*
 * Builds the key pictures of a keyboard and the sheets that show them together. A KeyboardSet
 * supplies the cells, the naming scheme and a legend function, for which the three legend builders
 * here provide the content; the drawing itself is left to DrawKey and DrawPanel. WriteKeyboard
 * saves each key in each state, while AssembledKeyboard puts the keys at their screen positions
 * and ContactSheet stacks those assemblies. Positions are in twips, 15 to a pixel, and cell codes
 * link a position to its key. The set's legend function must be filled in before any of these is
 * called.
 */
#include "key_sets.h"

#include <cctype>

#include "typewriter_drawing.h"

namespace artwork {

KeyLegend EngineLegend(suiteengine::Engine& engine, const std::string& keyboard, const KeyCell& key) {
  KeyLegend legend;
  legend.display = true;
  // Named keys have scan 0 and get an empty legend, which lets DrawKey fall back to the key's name
  // and symbol.
  if (!key.scan) return legend;
  for (bool shift : {false, true}) {
    const char c = suiteengine::UsCharacter(key.scan, shift);
    const std::string keys = c ? std::string(1, c) : "";
    (shift ? legend.shifted : legend.plain) = keys.empty()                ? ""
                                              : keyboard == "Typewriter" ? typewriterdrawing::DrawingOf(engine, keys).alone
                                                                         : engine.Type(keyboard, keys);
  }
  return legend;
}

KeyLegend UsLegend(const KeyCell& key) {
  KeyLegend legend;
  if (!key.scan) return legend;
  const char plain = suiteengine::UsCharacter(key.scan, false), shifted = suiteengine::UsCharacter(key.scan, true);
  // The cast matters because std::isalpha is undefined for negative char values. Scan 0x1E gives a
  // centred "A"; scan 0x02 gives "1" with "!" above it.
  if (std::isalpha(static_cast<unsigned char>(plain))) {
    legend.centre = std::string(1, shifted);
  } else {
    if (plain) legend.plain = std::string(1, plain);
    if (shifted) legend.shifted = std::string(1, shifted);
  }
  return legend;
}

KeyLegend KeypadLegend(const KeyCell& key) {
  KeyLegend legend;
  // "7" is centred as a character, while "Num Lock" and "Enter" leave the legend empty, so DrawKey
  // draws them as named keys.
  if (std::string(key.name).size() == 1) legend.centre = key.name;
  return legend;
}

// A bitmap has no transparency: what a picture leaves clear (its rounded
// corners) takes the keyboard's colour instead of black.
static Image Opaque(Image image, uint32_t background) {
  // The top byte is alpha; only wholly clear pixels are replaced. The image is taken by value, so
  // the caller's picture keeps its clear corners.
  for (uint32_t& p : image.pixels)
    if ((p >> 24) == 0) p = 0xFF000000u | background;
  return image;
}

void WriteKeyboard(Output& out, TextPainter& text, const KeyboardSet& set) {
  for (const KeyCell& key : set.Cells()) {
    // The legend doesn't depend on the state, so it is worked out once for each key.
    const KeyLegend legend = set.legend(key);
    for (char state : kKeyStates) {
      const Image picture = DrawKey(text, key, legend, state);
      out.Gif(set.PictureName(key.cell, state), ForGif(picture, kKeyboardBack));
      // The Inscript backslash key has a second series, bitmaps named with
      // the digits 0114, which the main course shows; they look the same.
      if (set.prefix == "t" && std::string(key.cell) == "0214")
        out.Bmp(set.PictureName("0114", state, ".bmp"), Opaque(ForGif(picture, kKeyboardBack), kKeyboardBack));
    }
  }
  // Panel names have two digits where key names have four: with prefix "t", the current space
  // panel is t03b.gif.
  for (bool space : {false, true})
    for (bool current : {false, true})
      out.Gif(set.folder + "/" + set.prefix + (space ? "03" : "01") + (current ? "b" : "a") + ".gif",
              ForGif(DrawPanel(current, space), kKeyboardBack));
}

namespace {

struct Place {
  const char* cell;
  int left, top;  // twips
};

// The key images of the key-practice screen's keyboard box (9300 x 3060
// twips) and keypad box (2940 x 3045); the right Shift, Alt and Ctrl keys show
// the left keys' cells.
std::vector<Place> KeyboardPlaces() {
  std::vector<Place> places;
  const int tops[] = {210, 750, 1290, 1830, 2370};
  for (const KeyCell& key : MainKeyCells()) {
    // A cell code is two digits of row and two of column. "0305" is row 3, column 5, so left =
    // 1198 + 628 * 3 = 3082 and top = 1290. Keys are 600 twips wide, so the step of 628 leaves a
    // gap of 28; the wider named keys have places of their own.
    const int row = (key.cell[1] - '0'), column = (key.cell[2] - '0') * 10 + (key.cell[3] - '0');
    int left = 0;
    switch (row) {
      case 1: left = column == 14 ? 8385 : 210 + 628 * (column - 1); break;
      case 2: left = column == 1 ? 210 : column == 14 ? 8475 : 928 + 628 * (column - 2); break;
      case 3: left = column == 1 ? 210 : column == 13 ? 8115 : 1198 + 628 * (column - 2); break;
      case 4: left = column == 1 ? 210 : 1513 + 628 * (column - 2); break;
      default: left = column == 1 ? 210 : column == 2 ? 956 : 1695; break;
    }
    places.push_back({key.cell, left, tops[row - 1]});
  }
  places.push_back({"0401", 7800, 1830});
  places.push_back({"0502", 7608, 2370});
  places.push_back({"0501", 8355, 2370});
  return places;
}

std::vector<Place> KeypadPlaces() {
  // "+" (0204) and Enter (0404) are 70 pixels, or 1050 twips, tall and reach into the row below,
  // so that row has no fourth key. The 0 key is two columns wide, which puts 0502 at the third
  // column.
  return {{"0101", 210, 180},  {"0102", 840, 180},   {"0103", 1470, 180},  {"0104", 2100, 180},
          {"0201", 210, 720},  {"0202", 840, 720},   {"0203", 1470, 720},  {"0204", 2100, 720},
          {"0301", 210, 1260}, {"0302", 840, 1260},  {"0303", 1470, 1260}, {"0401", 210, 1815},
          {"0402", 840, 1815}, {"0403", 1470, 1815}, {"0404", 2100, 1815}, {"0501", 210, 2355},
          {"0502", 1470, 2355}};
}

}  // namespace

Image AssembledKeyboard(TextPainter& text, const KeyboardSet& set, char state) {
  // These are the screen boxes in pixels: 9300 / 15 = 620 by 3060 / 15 = 204, and for the keypad
  // 196 by 203.
  const int w = set.keypad ? 196 : 620, h = set.keypad ? 203 : 204;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 0, 0, w, h, 8);
  SetRgb(cr, kKeyboardBack);
  cairo_fill(cr);
  // Looping over places rather than cells lets one cell be drawn twice, as for the two Shift keys.
  for (const Place& place : set.keypad ? KeypadPlaces() : KeyboardPlaces())
    for (const KeyCell& key : set.Cells())
      if (std::string(key.cell) == place.cell)
        PaintImage(cr, DrawKey(text, key, set.legend(key), state), place.left / 15.0, place.top / 15.0);
  return c.Take();
}

Image ContactSheet(TextPainter& text, const KeyboardSet& set) {
  // Drawn twice the screens' size, so that a reviewer sees every legend.
  const int board_w = set.keypad ? 196 : 620, board_h = set.keypad ? 203 : 204;
  const int margin = 16, label = 70, gap = 14, scale = 2;
  const int w = margin * 2 + label + board_w * scale, h = 60 + 5 * (board_h * scale + gap) + 90;
  // The keypad sheet would be only 494 wide, but the row of panels below ends at 554, hence the
  // minimum of 560.
  Canvas c(std::max(w, 560), h);
  cairo_t* cr = c.cr();
  SetRgb(cr, 0xFFFFFF);
  cairo_paint(cr);
  SetRgb(cr, kInk);
  text.Draw(cr, Weight::Bold, 18, margin, 30, set.name + " keyboard: " + set.folder + "/" + set.prefix + "<cell><state>");
  const char* meaning[] = {"a  dim", "b  normal", "c  typed", "d  pressed", "e  next"};
  double y = 46;
  auto paint = [cr](const Image& image, double x, double y, int scale) {
    cairo_save(cr);
    // Translating before scaling keeps x and y in sheet pixels; only the picture is enlarged.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    PaintImage(cr, image, 0, 0);
    cairo_restore(cr);
  };
  for (int s = 0; s < 5; ++s) {
    SetRgb(cr, kSoftInk);
    // The captions are matched to kKeyStates by index, so both must keep the same order.
    text.Draw(cr, Weight::Regular, 13, margin, y + board_h * scale / 2.0, meaning[s]);
    paint(AssembledKeyboard(text, set, kKeyStates[s]), margin + label, y, scale);
    y += board_h * scale + gap;
  }
  // The panels: a key panel and the space (or Enter) panel, normal and current.
  SetRgb(cr, kSoftInk);
  text.Draw(cr, Weight::Regular, 13, margin, y + 36, "panels");
  double x = margin + label;
  for (bool space : {false, true})
    for (bool current : {false, true}) {
      paint(DrawPanel(current, space), x, y, scale);
      // 62 and 40 are the widths DrawPanel uses and must change with them.
      x += ((space ? 62 : 40) + 10) * scale;
    }
  return c.Take();
}

}  // namespace artwork
