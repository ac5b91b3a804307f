// Small cairo helpers shared by the pictures.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "picture_files.h"

namespace artwork {

// Colours are 0xRRGGBB, each channel scaled to cairo's 0 to 1: 0x80 gives 128 / 255, about 0.5.
// The top byte is ignored, so opacity is passed separately.
inline double Red(uint32_t rgb) { return ((rgb >> 16) & 0xFF) / 255.0; }
inline double Green(uint32_t rgb) { return ((rgb >> 8) & 0xFF) / 255.0; }
inline double Blue(uint32_t rgb) { return (rgb & 0xFF) / 255.0; }

inline void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, Red(rgb), Green(rgb), Blue(rgb), alpha);
}

inline void AddStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha = 1) {
  cairo_pattern_add_color_stop_rgba(p, offset, Red(rgb), Green(rgb), Blue(rgb), alpha);
}

// Only lays the path; the caller fills or strokes it. Cairo joins the four corner arcs with the
// straight sides. r should be at most half the shorter side, or the corners overlap.
inline void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without this a line would run from the current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The surface's pixels, taken out of cairo's premultiplied form.
inline Image ToImage(cairo_surface_t* s) {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(s);
  Image im;
  im.width = cairo_image_surface_get_width(s);
  im.height = cairo_image_surface_get_height(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Rows may be padded, so each is found by its stride in bytes, not by the width.
  const int stride = cairo_image_surface_get_stride(s);
  im.pixels.resize(static_cast<size_t>(im.width) * im.height);
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
      uint32_t a = p >> 24;
      // Undoes the multiplication by alpha, rounding to nearest: with a = 128, c = 64 gives (16320
      // + 64) / 128 = 128. Zero alpha would divide by zero, so it gives 0.
      auto un = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
      im.pixels[static_cast<size_t>(y) * im.width + x] =
          (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  return im;
}

}  // namespace artwork
