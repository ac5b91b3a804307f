// Device-independent bitmaps, bitmap resources and palettes.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "gdi/gdi_internal.h"
#include "platform/errors.h"

namespace platform::gdi {
namespace {

std::mutex& DibLock() {
  static std::mutex m;
  return m;
}
// Keyed by module and id, so two modules may use the same id for different pictures.
std::map<std::pair<HMODULE, int>, Pixels>& DibResources() {
  static auto* m = new std::map<std::pair<HMODULE, int>, Pixels>;
  return *m;
}

// Bytes of one row of a DIB: padded to four.
size_t RowBytes(LONG width, WORD bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

// A negative height is let through, as it marks a top-down DIB. Eight bits are taken only as a
// source, since GetDIBits writes no colour table.
bool Supported(const BITMAPINFO* info, bool reading) {
  if (!info || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0 ||
      info->bmiHeader.biCompression != BI_RGB)
    return false;
  WORD b = info->bmiHeader.biBitCount;
  return b == 24 || b == 32 || (!reading && b == 8);
}

// The colour of DIB pixel (x, y), y counted from the top.
uint32_t DibPixel(const unsigned char* bits, const BITMAPINFO* info, int x, int y) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Bottom-up rows are stored last first: with a height of 3, y = 0 reads stored row 2 and y = 2
  // reads row 0.
  size_t row = static_cast<size_t>(h.biHeight > 0 ? height - 1 - y : y) * RowBytes(h.biWidth, h.biBitCount);
  const unsigned char* p = bits + row + static_cast<size_t>(x) * (h.biBitCount / 8);
  if (h.biBitCount == 8) {
    // An 8-bit pixel is an index, so the colour table must follow the header in the caller's info.
    const RGBQUAD& q = info->bmiColors[*p];
    return (static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
  }
  // DIB bytes run blue, green, red: 0x10, 0x20, 0x30 become 0x302010, the layout of the surface's
  // pixels.
  return (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
}

}  // namespace
}  // namespace platform::gdi

namespace platform {
// Registering an id again replaces its picture; bitmaps already loaded keep their own pixels.
void RegisterBitmapResource(HMODULE module, int id, const Pixels& picture) {
  std::lock_guard<std::mutex> g(gdi::DibLock());
  gdi::DibResources()[{module, id}] = picture;
}
}  // namespace platform

using namespace platform;
using namespace platform::gdi;

// Works in three ways: null bits with a zero bit count describes the bitmap, null bits with a
// format only works out the size, and otherwise scan lines are copied and counted.
extern "C" int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  auto* b = HandleAs<Bitmap>(bitmap);
  if (!AsDc(dc) || !b || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int w = cairo_image_surface_get_width(b->surface), h = cairo_image_surface_get_height(b->surface);
  BITMAPINFOHEADER& hd = info->bmiHeader;
  if (!bits && hd.biBitCount == 0) {
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = 32;
    hd.biCompression = BI_RGB;
    // A 100 by 50 bitmap gives rows of 400 bytes and a size of 20000.
    hd.biSizeImage = static_cast<DWORD>(RowBytes(w, 32) * static_cast<size_t>(h));
    return 1;
  }
  // Nothing is scaled or cropped across, so the width asked for must be the bitmap's own.
  if (!Supported(info, true) || hd.biWidth != w) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LONG height = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  if (!bits) {
    hd.biSizeImage = static_cast<DWORD>(RowBytes(w, hd.biBitCount) * static_cast<size_t>(height));
    return static_cast<int>(height);
  }
  // Cairo may hold drawing back; it must be flushed before the pixels are read directly.
  cairo_surface_flush(b->surface);
  const unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  // Differs from the surface's stride: five 24-bit pixels take 15 bytes, padded to 16.
  size_t rowBytes = RowBytes(w, hd.biBitCount);
  int copied = 0;
  // Scan line numbers count from the bottom of a bottom-up DIB.
  for (UINT line = start; line < start + lines && line < static_cast<UINT>(std::min<LONG>(height, h)); ++line) {
    int y = hd.biHeight > 0 ? static_cast<int>(h - 1 - line) : static_cast<int>(line);
    auto* out = static_cast<unsigned char*>(bits) + static_cast<size_t>(line - start) * rowBytes;
    // Clears the row padding and the fourth byte of 32-bit pixels, which the loop below does not
    // write.
    std::memset(out, 0, rowBytes);
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      unsigned char* p = out + static_cast<size_t>(x) * (hd.biBitCount / 8);
      p[0] = row[x] & 255;
      p[1] = (row[x] >> 8) & 255;
      p[2] = (row[x] >> 16) & 255;
    }
    ++copied;
  }
  return copied;
}

// The DIB and the bitmap may differ in size: they are aligned at the top left, and pixels outside
// their overlap are left alone. The result counts the lines that were written.
extern "C" int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  auto* b = HandleAs<Bitmap>(bitmap);
  if (!b || !bits || !Supported(info, false)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int w = cairo_image_surface_get_width(b->surface), h = cairo_image_surface_get_height(b->surface);
  const BITMAPINFOHEADER& hd = info->bmiHeader;
  LONG height = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  cairo_surface_flush(b->surface);
  unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  size_t rowBytes = RowBytes(hd.biWidth, hd.biBitCount);
  int done = 0;
  // The buffer holds scan lines start .. start + lines - 1, counted from the
  // bottom of a bottom-up DIB.
  for (UINT line = start; line < start + lines && line < static_cast<UINT>(height); ++line) {
    int top = hd.biHeight > 0 ? static_cast<int>(height - 1 - line) : static_cast<int>(line);
    if (top >= h) continue;
    const auto* src = static_cast<const unsigned char*>(bits) + static_cast<size_t>(line - start) * rowBytes;
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(top) * stride);
    for (int x = 0; x < std::min<int>(w, hd.biWidth); ++x) {
      const unsigned char* p = src + static_cast<size_t>(x) * (hd.biBitCount / 8);
      if (hd.biBitCount == 8) {
        const RGBQUAD& q = info->bmiColors[*p];
        row[x] = (static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
      } else {
        row[x] = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
      }
    }
    ++done;
  }
  // Tells cairo that the pixels changed behind its back; otherwise it could go on using what it
  // had cached of them.
  cairo_surface_mark_dirty(b->surface);
  return done;
}

// Converts the whole DIB to a temporary bitmap, whatever part is asked for, and leaves scaling and
// the raster operation to StretchBlt.
extern "C" int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                             const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
  if (!AsDc(dc) || !bits || !Supported(info, false)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LONG w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  // Multiplied in 64 bits so that the product cannot overflow. 8192 by 8192 is exactly the limit
  // and still passes; anything larger draws nothing.
  if (static_cast<int64_t>(w) * h > (1 << 26)) return 0;
  // Through a bitmap of the DIB's pixels and a memory DC.
  HBITMAP tmp = MakeBitmap(w, h);
  auto* b = HandleAs<Bitmap>(tmp);
  cairo_surface_flush(b->surface);
  unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      reinterpret_cast<uint32_t*>(data + static_cast<size_t>(yy) * stride)[xx] =
          DibPixel(static_cast<const unsigned char*>(bits), info, xx, yy);
  cairo_surface_mark_dirty(b->surface);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, tmp);
  // Source rows count from the DIB's bottom when it is bottom-up.
  int top = info->bmiHeader.biHeight > 0 ? static_cast<int>(h) - sy - sh : sy;
  // With a bottom-up DIB 100 high, sy = 10 and sh = 20 give top = 70, so rows 70 to 89 from the
  // top are drawn.
  StretchBlt(dc, x, y, width, height, mem, sx, top, sw, sh, rop);
  // The temporary bitmap is taken out of the DC before either is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(tmp);
  return static_cast<int>(sh);
}

extern "C" int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT, UINT lines,
                                 const void* bits, const BITMAPINFO* info, UINT usage) {
  // Source and destination have the same size, so nothing is scaled.
  int drawn = StretchDIBits(dc, x, y, static_cast<int>(width), static_cast<int>(height), sx, sy,
                            static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY);
  // StretchDIBits returns the source height, so zero means failure or a height of zero. On success
  // the caller gets back its own line count.
  return drawn ? static_cast<int>(lines) : 0;
}

extern "C" HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
  // Only integer ids are supported: they fit in the low 16 bits of the pointer, and a value above
  // that is a real string address.
  if (!name || (reinterpret_cast<uintptr_t>(name) >> 16) != 0) return nullptr;
  Pixels p;
  {
    std::lock_guard<std::mutex> g(DibLock());
    auto it = DibResources().find({module, static_cast<int>(reinterpret_cast<uintptr_t>(name))});
    if (it == DibResources().end()) {
      SetLastError(1814L);  // ERROR_RESOURCE_NAME_NOT_FOUND
      return nullptr;
    }
    // Copied under the lock, so the bitmap can be built after it is released even if the id is
    // registered again meanwhile.
    p = it->second;
  }
  // The loops below read width times height pixels, so a picture with fewer is refused.
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() < static_cast<size_t>(p.width) * p.height) return nullptr;
  HBITMAP h = MakeBitmap(p.width, p.height);
  auto* b = HandleAs<Bitmap>(h);
  cairo_surface_flush(b->surface);
  unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] = p.At(x, y) & 0xFFFFFF;
  cairo_surface_mark_dirty(b->surface);
  return h;
}

extern "C" HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* p = new Palette;
  // The entries are copied, so the caller may free its structure afterwards; it must really hold
  // palNumEntries of them.
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return RegisterHandle(p);
}

extern "C" HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  Dc* d = AsDc(dc);
  if (!d || !HandleAs<Palette>(palette)) return nullptr;
  // The first selection reports the stock palette, so that null is left to mean a bad handle and
  // the caller has something to select back.
  HPALETTE previous = d->palette ? d->palette : GetStockObject(DEFAULT_PALETTE);
  d->palette = palette;
  return previous;
}

// No colours are mapped, so a valid DC reports zero entries changed; an invalid one gives all bits
// set, the GDI error value.
extern "C" UINT RealizePalette(HDC dc) { return AsDc(dc) ? 0 : static_cast<UINT>(-1); }
