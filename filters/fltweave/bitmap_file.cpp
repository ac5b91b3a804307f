#include "bitmap_file.h"

#include "platform/gdi.h"

namespace {

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

int BitmapFileDepth(int planes, int bitsPerPixel) {
  int bits = planes * bitsPerPixel;
  if (bits <= 1) return 1;
  return bits <= 24 ? 24 : 32;
}

std::string BitmapFileBytes(int width, int height, int bits, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || (bits != 1 && bits != 24 && bits != 32) || width > 65535 || height > 65535 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return {};
  uint32_t rowBytes = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
  uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
  uint32_t paletteEntries = bits == 1 ? 2 : 0;
  uint32_t offset = 14 + 40 + 4 * paletteEntries;
  std::string f;
  f.reserve(offset + imageSize);
  f += "BM";
  Put32(f, offset + imageSize);
  Put16(f, 0);
  Put16(f, 0);
  Put32(f, offset);
  Put32(f, 40);
  Put32(f, static_cast<uint32_t>(width));
  Put32(f, static_cast<uint32_t>(height));
  Put16(f, 1);
  Put16(f, static_cast<unsigned>(bits));
  Put32(f, 0);  // uncompressed
  Put32(f, imageSize);
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, paletteEntries);
  Put32(f, 0);
  if (bits == 1) {
    Put32(f, 0x00000000);
    Put32(f, 0x00FFFFFF);
  }
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    const uint32_t* p = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (bits == 1) {
      row.assign(rowBytes, '\0');
      for (int x = 0; x < width; ++x)
        if ((p[x] & 0xFFFFFF) == 0xFFFFFF) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    } else {
      for (int x = 0; x < width; ++x) {
        row += static_cast<char>(p[x] & 0xFF);
        row += static_cast<char>((p[x] >> 8) & 0xFF);
        row += static_cast<char>((p[x] >> 16) & 0xFF);
        if (bits == 32) row += '\0';
      }
      row.resize(rowBytes, '\0');
    }
    f += row;
  }
  return f;
}

std::string BitmapFileOf(HANDLE bitmap) {
  BITMAP bm{};
  if (!bitmap || GetObjectA(bitmap, sizeof bm, &bm) != static_cast<int>(sizeof bm)) return {};
  platform::Pixels px = platform::BitmapPixels(bitmap);
  if (px.width != bm.bmWidth || px.height != bm.bmHeight) return {};
  return BitmapFileBytes(px.width, px.height, BitmapFileDepth(bm.bmPlanes, bm.bmBitsPixel), px.pixels);
}
