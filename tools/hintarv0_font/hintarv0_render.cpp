// hintarv0_render: draws a HINtarv0 byte string to a PNG picture, black on
// white, code by code as a program without shaping draws it.
//
//   hintarv0_render FONT.ttf HEXBYTES OUT.png [PIXELS]
//   hintarv0_render FONT.ttf @FILE OUT.png [PIXELS]   (the bytes of FILE)
//
// HEXBYTES is the text in hexadecimal, spaces allowed ("41 59 74 58 74 74").
// PIXELS is the em size (default 64). Used for screenshots of typed Hindi, e.g.
// a sentence typed through Dakrove and saved as its glyph word.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "raster.h"

namespace {

bool ParseHex(const std::string& text, std::string* out) {
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != ',') digits += c;
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    char* end = nullptr;
    std::string pair = digits.substr(i, 2);
    long v = std::strtol(pair.c_str(), &end, 16);
    if (*end) return false;
    *out += static_cast<char>(v);
  }
  return true;
}

// Writes 8-bit grey rows. Kept apart from the cropping: libpng reports its
// errors by longjmp, so nothing here changes after the setjmp.
bool WriteGrey(const char* path, int w, int h, const std::vector<png_byte>& pixels) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, pixels.data() + static_cast<size_t>(y) * w);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool WritePng(const hintarv0::Image& im, const char* path) {
  // Crop to the ink with a margin, so the picture holds just the text.
  int x0 = im.width, x1 = -1, y0 = im.height, y1 = -1;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      if (im.at(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) x0 = y0 = 0, x1 = y1 = 0;
  const int m = 8;
  const int w = x1 - x0 + 1 + 2 * m, h = y1 - y0 + 1 + 2 * m;
  std::vector<png_byte> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<size_t>(y) * w + x] = static_cast<png_byte>(255 - im.at(x0 - m + x, y0 - m + y));
  return WriteGrey(path, w, h, pixels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FONT.ttf HEXBYTES|@FILE OUT.png [PIXELS]\n", argv[0]);
    return 2;
  }
  std::string codes, arg = argv[2];
  if (!arg.empty() && arg[0] == '@') {
    std::ifstream in(arg.substr(1), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", arg.c_str() + 1);
      return 1;
    }
    codes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else if (!ParseHex(arg, &codes)) {
    std::fprintf(stderr, "not hexadecimal bytes: %s\n", argv[2]);
    return 2;
  }
  int pixels = argc > 4 ? std::atoi(argv[4]) : 64;
  if (pixels < 8 || pixels > 512) pixels = 64;
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face)) {
    std::fprintf(stderr, "cannot open font %s\n", argv[1]);
    return 1;
  }
  hintarv0::Image im;
  std::string missing;
  if (!hintarv0::DrawCodes(face, codes, pixels, &im, &missing))
    std::fprintf(stderr, "codes without a glyph: %zu\n", missing.size());
  bool ok = WritePng(im, argv[3]);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", argv[3]);
  return ok ? 0 : 1;
}
