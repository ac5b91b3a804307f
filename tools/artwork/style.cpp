/*
 * Supplies the shared backgrounds, cards, keycaps and buttons of the tutor's pictures, and the
 * writer that puts finished files under one root folder. A picture starts as a Canvas, the helpers
 * paint on its cairo context in back-to-front order, and Take() hands over an Image. Those Images
 * hold straight alpha while cairo works in premultiplied alpha, so PaintImage converts on the way
 * back in. ForGif settles partial transparency before encoding, and Output then creates the folder
 * and writes the bytes. The helpers build on the context's current path, so callers should leave
 * it empty between calls.
 */
#include "style.h"

#include <filesystem>
#include <system_error>

namespace artwork {

Canvas::Canvas(int w, int h)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {}

// The context holds its own reference to the surface, so the pixels are freed only once both are
// released.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The gradient pads beyond its ends, so everything above from_y is plain `top`. MainScreen passes
// 60 and kMainTop, which leaves a flat strip where a button painted on kMainTop blends in.
void Paper(cairo_t* cr, double from_y, uint32_t top) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, from_y, 0, kScreenHeight);
  AddStop(p, 0, top);
  AddStop(p, 1, kPaperBottom);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void Circle(cairo_t* cr, double x, double y, double r, uint32_t rgb, double alpha) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetRgb(cr, rgb, alpha);
  cairo_fill(cr);
}

void Card(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  // The shadow is three faint layers, widest first, that overlap and so darken towards the card.
  // Layer i reaches i - 1 pixels past each side and i + 1 below: 2 and 4 for i = 3, but 0 and 2
  // for i = 1.
  for (int i = 3; i >= 1; --i) {
    RoundedRect(cr, x - i + 1, y - i + 3, w + 2 * i - 2, h + 2 * i - 2, 12 + i);
    SetRgb(cr, 0x3A5A62, 0.05);
    cairo_fill(cr);
  }
  RoundedRect(cr, x, y, w, h, 12);
  SetRgb(cr, 0xFFFFFF, alpha);
  cairo_fill_preserve(cr);
  SetRgb(cr, kLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void KeycapRow(cairo_t* cr, double x, double y, int count, double size, const std::vector<int>& tinted) {
  for (int i = 0; i < count; ++i) {
    bool tint = false;
    for (int t : tinted) tint = tint || t == i;
    // The pitch is 7/6 of the key size, so keys of 30 stand 35 apart. BlankKeyboard repeats this
    // factor for its plate and row spacing, and the two must change together.
    double kx = x + i * (size + size / 6);
    RoundedRect(cr, kx, y, size, size, size / 6);
    SetRgb(cr, tint ? 0x86B7AE : 0xA7B6BE);
    cairo_fill(cr);
    // The face is inset more at the bottom than at the top, so the darker base shows as the key's
    // front edge.
    RoundedRect(cr, kx + size / 10, y + size / 14, size - size / 5, size - size / 4, size / 8);
    SetRgb(cr, tint ? 0xD7EFE9 : 0xF7F9FA);
    cairo_fill(cr);
  }
}

void BlankKeyboard(cairo_t* cr, double x, double y, double unit) {
  RoundedRect(cr, x - unit / 3, y - unit / 3, 12 * unit * 7 / 6 + unit / 2, 4 * unit * 7 / 6 + unit / 2, unit / 2);
  SetRgb(cr, kTeal, 0.16);
  cairo_fill(cr);
  KeycapRow(cr, x, y, 12, unit, {});
  KeycapRow(cr, x + unit * 0.4, y + unit * 7 / 6, 11, unit, {});
  KeycapRow(cr, x + unit * 0.7, y + 2 * unit * 7 / 6, 11, unit, {0, 1, 2, 3, 6, 7, 8, 9});
  KeycapRow(cr, x + unit * 1.1, y + 3 * unit * 7 / 6, 10, unit, {});
}

void AccentBar(cairo_t* cr, double x, double y, double w) {
  SetRgb(cr, kAccent);
  RoundedRect(cr, x, y, w, 5, 2.5);
  cairo_fill(cr);
}

void PaintImage(cairo_t* cr, const Image& image, double x, double y) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int row = 0; row < image.height; ++row)
    for (int col = 0; col < image.width; ++col) {
      const uint32_t p = image.At(col, row), a = p >> 24;
      // Scales a channel by alpha, rounding to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride)[col] =
          a << 24 | pre((p >> 16) & 0xFF) << 16 | pre((p >> 8) & 0xFF) << 8 | pre(p & 0xFF);
    }
  // Cairo must be told that the pixels were written behind its back before it draws from the
  // surface.
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

// ---- Buttons -------------------------------------------------------------------

namespace {

void DrawSymbol(cairo_t* cr, Symbol symbol) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (symbol) {
    case Symbol::Next:
    case Symbol::Back: {
      // Back is Next mirrored about x = 14: the arrow's tip falls at 20.5 for d = 1 and at 7.5 for
      // d = -1.
      const double d = symbol == Symbol::Next ? 1 : -1;
      cairo_move_to(cr, 14 - 6.5 * d, 14);
      cairo_line_to(cr, 14 + 6 * d, 14);
      cairo_move_to(cr, 14 + 1 * d, 8.5);
      cairo_line_to(cr, 14 + 6.5 * d, 14);
      cairo_line_to(cr, 14 + 1 * d, 19.5);
      break;
    }
    case Symbol::Tick:
      cairo_move_to(cr, 8.2, 14.5);
      cairo_line_to(cr, 12.2, 18.8);
      cairo_line_to(cr, 19.8, 9.2);
      break;
    case Symbol::Cross:
      cairo_move_to(cr, 9.5, 9.5);
      cairo_line_to(cr, 18.5, 18.5);
      cairo_move_to(cr, 18.5, 9.5);
      cairo_line_to(cr, 9.5, 18.5);
      break;
  }
  cairo_stroke(cr);
}

}  // namespace

const ButtonKind kNextButton{"next", Symbol::Next, 0x48A7AF, 0x2A7178};
// Back and Cancel lead to the same place: the screen before.
const ButtonKind kBackButton{"Back", Symbol::Back, 0x8A9BA6, 0x5A6B76};
const ButtonKind kCancelButton{"cancel", Symbol::Back, 0x8A9BA6, 0x5A6B76};
const ButtonKind kOkButton{"ok", Symbol::Tick, 0x5DB278, 0x33804D};

// A null background leaves the corners transparent, as the GIF buttons need; the BMP Exit button
// passes a colour to fill them.
Image DrawButton(Symbol symbol, uint32_t light, uint32_t dark, bool lit, const uint32_t* background) {
  Canvas c(28, 28);
  cairo_t* cr = c.cr();
  if (background) {
    SetRgb(cr, *background);
    cairo_paint(cr);
  }
  if (lit) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(14, 14, 10.5, 14, 14, 14);
    AddStop(glow, 0, 0xFFC04D, 1.0);
    AddStop(glow, 1, 0xFFC04D, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 14, 14, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  // The lit disc is smaller so that the glow, fading out between radius 10.5 and 14, shows round
  // it.
  const double r = lit ? 11.2 : 12.5;
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 14 - r, 0, 14 + r);
  auto brighten = [lit](uint32_t rgb) {
    if (!lit) return rgb;
    uint32_t out = 0;
    // Moves each channel a quarter of the way to white: 72 becomes 72 + 183 / 4 = 117.
    for (int s = 16; s >= 0; s -= 8) out = (out << 8) | (((rgb >> s) & 0xFF) + (255 - ((rgb >> s) & 0xFF)) / 4);
    return out;
  };
  AddStop(body, 0, brighten(light));
  AddStop(body, 1, brighten(dark));
  cairo_arc(cr, 14, 14, r, 0, 2 * M_PI);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  SetRgb(cr, dark, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A highlight across the upper half.
  cairo_save(cr);
  cairo_scale(cr, 1, 0.55);
  // The centre is divided by 0.55 to cancel the scale. The path keeps its flattened shape after
  // the restore, so the fill is an ellipse.
  cairo_arc(cr, 14, (14 - r * 0.45) / 0.55, r * 0.72, 0, 2 * M_PI);
  cairo_restore(cr);
  SetRgb(cr, 0xFFFFFF, 0.18);
  cairo_fill(cr);
  DrawSymbol(cr, symbol);
  return c.Take();
}

// ---- Files ---------------------------------------------------------------------

Image ForGif(const Image& image, uint32_t background) {
  Image out = image;
  for (uint32_t& p : out.pixels) {
    const uint32_t a = p >> 24;
    // GIF pixels are either clear or opaque: alpha below 96 becomes clear, the rest is blended
    // over `background` and made opaque.
    if (a < 96) {
      p = 0;
      continue;
    }
    uint32_t rgb = 0;
    for (int s = 16; s >= 0; s -= 8) {
      uint32_t fg = (p >> s) & 0xFF, bg = (background >> s) & 0xFF;
      rgb = (rgb << 8) | ((fg * a + bg * (255 - a) + 127) / 255);
    }
    p = 0xFF000000 | rgb;
  }
  return out;
}

void Output::Bytes(const std::string& name, const std::string& bytes) {
  if (!ok()) return;
  const std::filesystem::path path = std::filesystem::path(root_) / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Fail(path.parent_path().string() + ": " + ec.message());
    return;
  }
  if (bytes.empty()) {
    Fail(name + ": nothing to write");
    return;
  }
  std::string error;
  if (!WriteFile(path.string(), bytes, &error)) Fail(error);
}

void Output::Gif(const std::string& name, const Image& image) { Bytes(name, EncodeGif(image)); }

void Output::Bmp(const std::string& name, const Image& image) { Bytes(name, EncodeBmp(image)); }

// WriteJpeg writes to the path itself, so this cannot pass through Bytes and creates the folder on
// its own.
void Output::Jpeg(const std::string& name, const Image& image, int quality) {
  if (!ok()) return;
  const std::filesystem::path path = std::filesystem::path(root_) / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (ec)
    Fail(path.parent_path().string() + ": " + ec.message());
  else if (!WriteJpeg(image, path.string(), quality, &error))
    Fail(error);
}

}  // namespace artwork
