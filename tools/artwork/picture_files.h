// The picture files the tutor loads, written from pixels we drew: GIF89a with
// its own palette and LZW, 24-bit BMP, a Windows cursor, and JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

// Pixels as 0xAARRGGBB, not premultiplied, row by row from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Valid() const {
    return width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
           pixels.size() == static_cast<size_t>(width) * height;
  }
};

// A GIF89a of the image: at most 256 colours chosen by median cut (exact when the
// image has no more), pixels under half alpha transparent. Empty for a bad image.
std::string EncodeGif(const Image& image);

// A bottom-up 24-bit BMP; alpha is dropped. Empty for a bad image.
std::string EncodeBmp(const Image& image);

// A one-image Windows cursor (ICO container of type 2) with 32-bit pixels and an
// AND mask, the hot spot in its directory entry. Empty for a bad image, a side
// over 256 or a hot spot outside it.
std::string EncodeCur(const Image& image, int hot_x, int hot_y);

// A one-image Windows icon of the same form (type 1, one plane, 32 bits per
// pixel). Empty for a bad image or a side over 256.
std::string EncodeIco(const Image& image);

// A JPEG through gdk-pixbuf; false with a message in *error on failure.
bool WriteJpeg(const Image& image, const std::string& path, int quality, std::string* error);

// Writes bytes through a temporary file and a rename, so a failed run leaves no
// half-written picture.
bool WriteFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace artwork
