#include "hands.h"

#include "hand_layout.h"

namespace artwork {

namespace {

constexpr uint32_t kSkin = 0xF1CFAE, kSkinShade = 0xE2B38D, kSkinLine = 0xB98868, kNail = 0xF9E6DC;
constexpr uint32_t kLitTop = 0xFFD27A, kLitBottom = 0xF39C2B, kLitLine = 0xB5651D, kLitNail = 0xFFF3D6;

// How far each finger reaches up from the palm, as a share of the picture.
double Reach(const std::string& code) {
  switch (code[2]) {
    case '1': return 0.62;  // little
    case '2': return 0.82;  // ring
    case '3': return 0.92;  // middle
    case '4': return 0.86;  // index
    default: return 0.55;   // thumb
  }
}

// The outline of a finger standing up from the bottom edge: a capsule with
// the palm's edge under it.
void FingerPath(cairo_t* cr, double x, double w, double top, double bottom) {
  const double r = w / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, bottom);
  cairo_line_to(cr, x, top + r);
  cairo_arc(cr, x + r, top + r, r, M_PI, 2 * M_PI);
  cairo_line_to(cr, x + w, bottom);
  cairo_close_path(cr);
}

}  // namespace

Image DrawFinger(const std::string& code, bool lit, int width, int height) {
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  const bool thumb = code == "r05";
  const double fw = thumb ? 17 : 18, reach = Reach(code) * (height - 2);
  if (thumb) {
    // The right thumb leans towards the left hand, as it rests on the space bar.
    cairo_translate(cr, width / 2.0 + 4, height);
    cairo_rotate(cr, -0.45);
    cairo_translate(cr, -width / 2.0 - 4, -height);
  }
  const double x = (width - fw) / 2, top = height - reach, bottom = height + 2;
  if (lit) {
    // A warm glow round the lit finger.
    for (int i = 3; i >= 1; --i) {
      FingerPath(cr, x - i * 1.3, fw + i * 2.6, top - i * 1.3, bottom);
      SetRgb(cr, 0xFFB840, 0.16);
      cairo_fill(cr);
    }
  }
  FingerPath(cr, x, fw, top, bottom);
  cairo_pattern_t* fill = cairo_pattern_create_linear(x, 0, x + fw, 0);
  AddStop(fill, 0, lit ? kLitTop : kSkin);
  AddStop(fill, 0.75, lit ? kLitTop : kSkin);
  AddStop(fill, 1, lit ? kLitBottom : kSkinShade);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetRgb(cr, lit ? kLitLine : kSkinLine);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The nail, and a crease at each knuckle.
  cairo_save(cr);
  cairo_translate(cr, x + fw / 2, top + fw * 0.55);
  cairo_scale(cr, fw * 0.3, fw * 0.38);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetRgb(cr, lit ? kLitNail : kNail);
  cairo_fill_preserve(cr);
  SetRgb(cr, lit ? kLitLine : kSkinLine, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  SetRgb(cr, lit ? kLitLine : kSkinLine, 0.45);
  for (double at : {0.42, 0.7}) {
    const double y = top + (bottom - top) * at;
    if (y > height - 4) continue;
    cairo_move_to(cr, x + fw * 0.3, y);
    cairo_line_to(cr, x + fw * 0.7, y);
    cairo_stroke(cr);
  }
  return c.Take();
}

Image DrawMarker(int size) {
  // An amber triangle pointing up at the finger.
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, size / 2.0, 1);
  cairo_line_to(cr, size - 1.0, size - 2.0);
  cairo_line_to(cr, 1, size - 2.0);
  cairo_close_path(cr);
  SetRgb(cr, kAccent);
  cairo_fill_preserve(cr);
  SetRgb(cr, 0xB5651D);
  cairo_set_line_width(cr, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  return c.Take();
}

void WriteHands(Output& out) {
  for (const vorpel::FingerPlace& f : vorpel::kFingerPlaces)
    for (bool lit : {true, false})
      out.Gif(std::string("Gra/Na/") + f.picture + (lit ? "" : "a") + ".gif",
              ForGif(DrawFinger(f.picture, lit, f.width / 15, f.height / 15), kPaperTop));
  out.Gif("Gra/Na/Marker.gif", ForGif(DrawMarker(vorpel::kMarkerSize / 15), kPaperTop));
}

Image AssembledHands(const std::string& lit) {
  Canvas c(620, 83);
  cairo_t* cr = c.cr();
  SetRgb(cr, kPaperTop);
  cairo_paint(cr);
  for (const vorpel::FingerPlace& f : vorpel::kFingerPlaces) {
    const bool on = lit == f.picture;
    PaintImage(cr, DrawFinger(f.picture, on, f.width / 15, f.height / 15), f.left / 15.0, f.top / 15.0);
    if (on) PaintImage(cr, DrawMarker(vorpel::kMarkerSize / 15), f.markerLeft / 15.0, f.markerTop / 15.0);
  }
  return c.Take();
}

}  // namespace artwork
