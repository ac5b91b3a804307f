// Draws HINtarv0 display codes (code by code, with the font's advances, as a
// program without shaping draws them) and Unicode text shaped with HarfBuzz,
// into grey images of the same scale, for the font check and screenshots.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp1252.h"

namespace hintarv0 {

// One ink value a pixel; the baseline is at row `baseline`.
struct Image {
  int width = 0, height = 0, baseline = 0;
  std::vector<uint8_t> ink;
  uint8_t at(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0 : ink[y * width + x]; }
};

class Canvas {
 public:
  Canvas(int width, int height, int baseline) {
    image_.width = width;
    image_.height = height;
    image_.baseline = baseline;
    image_.ink.assign(static_cast<size_t>(width) * height, 0);
  }
  // Draws glyph `index` with its origin at (x, baseline - y), in 26.6 pixels.
  bool Draw(FT_Face face, unsigned index, long x26, long y26) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    FT_Vector shift = {x26 & 63, y26 & 63};
    FT_Outline_Translate(&face->glyph->outline, shift.x, shift.y);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    int left = static_cast<int>(x26 >> 6) + face->glyph->bitmap_left;
    int top = image_.baseline - static_cast<int>(y26 >> 6) - face->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) continue;
        uint8_t& p = image_.ink[y * image_.width + x];
        p = std::max(p, bm.buffer[r * bm.pitch + c]);
      }
    return true;
  }
  const Image& image() const { return image_; }

 private:
  Image image_;
};

// Pixel size set on both faces before drawing.
inline void SetSize(FT_Face face, int pixels) { FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)); }

// Draws the codes with HINtarv0, left to right; false when a code has no glyph.
inline bool DrawCodes(FT_Face face, const std::string& codes, int pixels, Image* out, std::string* missing = nullptr) {
  SetSize(face, pixels);
  Canvas canvas(pixels * (static_cast<int>(codes.size()) + 2), pixels * 2, pixels * 3 / 2 - pixels / 4);
  long pen = pixels * 64 / 2;
  bool ok = true;
  for (unsigned char b : codes) {
    // The font is asked through the code page 1252 character of the byte, as the texts are held.
    FT_UInt index = FT_Get_Char_Index(face, platform::cp1252::ToUnit(b));
    if (!index) {
      ok = false;
      if (missing) *missing += static_cast<char>(b);
      continue;
    }
    canvas.Draw(face, index, pen, 0);
    pen += face->glyph->linearHoriAdvance * 64 / 65536;  // unrounded, as the outlines are
  }
  *out = canvas.image();
  return ok;
}

// Draws UTF-8 text shaped by HarfBuzz with the free font.
inline void DrawShaped(FT_Face face, const std::string& utf8, int pixels, Image* out) {
  SetSize(face, pixels);
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING);
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, utf8.c_str(), static_cast<int>(utf8.size()), 0, -1);
  hb_buffer_guess_segment_properties(buf);
  hb_shape(font, buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  Canvas canvas(pixels * (static_cast<int>(n) + 4), pixels * 2, pixels * 3 / 2 - pixels / 4);
  long pen = pixels * 64 / 2;
  for (unsigned i = 0; i < n; ++i) {
    canvas.Draw(face, info[i].codepoint, pen + pos[i].x_offset, pos[i].y_offset);
    pen += pos[i].x_advance;
  }
  hb_buffer_destroy(buf);
  hb_font_destroy(font);
  *out = canvas.image();
}

// The box that holds an image's inked pixels (ink >= 128): columns
// [left, right), rows [top, bottom); left is -1 when nothing is inked.
struct InkBox {
  int left = -1, right = 0, top = 0, bottom = 0;
  static InkBox Of(const Image& im) {
    InkBox box;
    box.left = im.width;
    box.top = im.height;
    for (int y = 0; y < im.height; ++y) {
      const uint8_t* row = im.ink.data() + static_cast<size_t>(y) * im.width;
      for (int x = 0; x < im.width; ++x)
        if (row[x] >= 128) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x + 1);
          box.top = std::min(box.top, y);
          box.bottom = y + 1;
        }
    }
    if (box.right == 0) box = InkBox();
    return box;
  }
};

// Intersection over union of the inked pixels (ink >= 128), after moving the
// second image so that the left edges of the inked areas meet; the baselines
// stay where they are, so a sign drawn too high or too low counts. The
// images' ink boxes may be given, for images compared many times.
inline double Overlap(const Image& a, const InkBox& boxA, const Image& b, const InkBox& boxB) {
  int la = boxA.left, lb = boxB.left;
  if (la < 0 || lb < 0) return la == lb ? 1.0 : 0.0;
  int dx = lb - la, dy = b.baseline - a.baseline;
  long both = 0, either = 0;
  int w = std::max(a.width, b.width), h = std::max(a.height, b.height);
  // Only the pixels of the frame w x h (a's place) in either box can be inked.
  const int x0 = std::max(0, std::min(boxA.left, boxB.left - dx)), x1 = std::min(w, std::max(boxA.right, boxB.right - dx));
  const int y0 = std::max(0, std::min(boxA.top, boxB.top - dy)), y1 = std::min(h, std::max(boxA.bottom, boxB.bottom - dy));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      bool ia = a.at(x, y) >= 128, ib = b.at(x + dx, y + dy) >= 128;
      both += ia && ib;
      either += ia || ib;
    }
  return either ? static_cast<double>(both) / static_cast<double>(either) : 1.0;
}

inline double Overlap(const Image& a, const Image& b) { return Overlap(a, InkBox::Of(a), b, InkBox::Of(b)); }

}  // namespace hintarv0
