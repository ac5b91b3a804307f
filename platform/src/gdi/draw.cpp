// Drawing through a device context: fills, lines, inversions and blits.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gdi/gdi_internal.h"
#include "platform/errors.h"
#include "platform/wnd.h"

namespace platform::gdi {
namespace {

// A cairo context on a DC's target: clipped, not anti-aliased, in device
// coordinates.
class Canvas {
 public:
  explicit Canvas(Dc* d) {
    if (!d || !TargetOf(d, &t_)) return;
    cr_ = cairo_create(t_.surface);
    cairo_scale(cr_, t_.scale, t_.scale);
    int n = cairo_region_num_rectangles(t_.clip);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(t_.clip, i, &r);
      cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr_);
    cairo_translate(cr_, t_.ox, t_.oy);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  }
  ~Canvas() {
    if (cr_) cairo_destroy(cr_);
  }
  cairo_t* cr() const { return cr_; }
  explicit operator bool() const { return cr_ != nullptr; }

 private:
  Target t_;
  cairo_t* cr_ = nullptr;
};

void Color(cairo_t* cr, COLORREF c) { cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0); }

// Rows of an image target, for the operations that combine with what is
// there: op(pixels, from, to, y) for the device columns [from, to) of row y of
// a device rectangle inside the clip, pixels[0] being column from.
template <class Op>
bool ForRows(Dc* d, int l, int t, int r, int b, Op op) {
  Target tg;
  if (!TargetOf(d, &tg)) return true;  // draws nowhere: nothing to do
  if (cairo_surface_get_type(tg.surface) != CAIRO_SURFACE_TYPE_IMAGE) return true;  // a printer page
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  cairo_rectangle_int_t want{l + tg.ox, t + tg.oy, r - l, b - t};
  cairo_region_t* area = cairo_region_copy(tg.clip);
  cairo_region_intersect_rectangle(area, &want);
  cairo_surface_flush(tg.surface);
  unsigned char* data = cairo_image_surface_get_data(tg.surface);
  int stride = cairo_image_surface_get_stride(tg.surface);
  int n = cairo_region_num_rectangles(area);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t rr;
    cairo_region_get_rectangle(area, i, &rr);
    for (int y = rr.y; y < rr.y + rr.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
      op(row + rr.x, rr.x - tg.ox, rr.x + rr.width - tg.ox, y - tg.oy);
    }
  }
  cairo_region_destroy(area);
  cairo_surface_mark_dirty(tg.surface);
  return true;
}

// Pixels of an image target, for the operations that combine with what is
// there: each pixel of a device rectangle inside the clip goes through op.
template <class Op>
bool ForPixels(Dc* d, int l, int t, int r, int b, Op op) {
  return ForRows(d, l, t, r, b, [&](uint32_t* pixels, int from, int to, int y) {
    for (int x = from; x < to; ++x) pixels[x - from] = op(pixels[x - from], x, y) & 0xFFFFFF;
  });
}

bool IsSysColorBrush(HBRUSH b) { return reinterpret_cast<uintptr_t>(b) > 0 && reinterpret_cast<uintptr_t>(b) <= 31; }

// The colour of a brush (a system colour index + 1 is a brush too, as for
// FillRect and window classes); false for a null or hollow brush.
bool BrushColor(HBRUSH h, COLORREF* c) {
  if (IsSysColorBrush(h)) {
    *c = GetSysColor(static_cast<int>(reinterpret_cast<uintptr_t>(h)) - 1);
    return true;
  }
  auto* b = HandleAs<Brush>(h);
  if (!b || b->style == BS_NULL) return false;
  *c = b->color;
  return true;
}

struct DeviceRect {
  int l, t, r, b;
};
DeviceRect ToDeviceRect(Dc* d, int l, int t, int r, int b) {
  POINT a = ToDevice(d, l, t), z = ToDevice(d, r, b);
  return {std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
}

void FillDevice(Dc* d, const DeviceRect& r, COLORREF c) {
  if (r.r <= r.l || r.b <= r.t) return;
  Canvas cv(d);
  if (!cv) return;
  Color(cv.cr(), c);
  cairo_rectangle(cv.cr(), r.l, r.t, r.r - r.l, r.b - r.t);
  cairo_fill(cv.cr());
}

// Pen pixels of a line from a to b, end point left out (device coordinates).
std::vector<POINT> LinePixels(POINT a, POINT b) {
  std::vector<POINT> out;
  int dx = std::abs(static_cast<int>(b.x - a.x)), dy = -std::abs(static_cast<int>(b.y - a.y));
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1, err = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    out.push_back({x, y});
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return out;
}

// On/off runs of the cosmetic pen styles, in pixels.
std::vector<int> Dashes(int style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// A pen line between device points.
void DeviceLine(Dc* d, POINT a, POINT b) {
  auto* pen = HandleAs<Pen>(d->st.pen);
  if (!pen || pen->style == PS_NULL || d->st.rop2 == R2_NOP) return;
  int width = pen->width <= 1 ? 1 : std::max(1, static_cast<int>(std::lround(pen->width * std::fabs(ScaleX(d)))));
  if (width > 1) {
    Canvas cv(d);
    if (!cv) return;
    Color(cv.cr(), pen->color);
    cairo_set_line_width(cv.cr(), width);
    cairo_set_line_cap(cv.cr(), CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cv.cr(), a.x + 0.5, a.y + 0.5);
    cairo_line_to(cv.cr(), b.x + 0.5, b.y + 0.5);
    cairo_stroke(cv.cr());
    return;
  }
  std::vector<POINT> px = LinePixels(a, b);
  std::vector<int> dashes = Dashes(pen->style);
  if (!dashes.empty()) {
    std::vector<POINT> on;
    size_t run = 0;
    int left = dashes[0];
    for (const POINT& p : px) {
      if (run % 2 == 0) on.push_back(p);
      if (--left == 0) {
        run = (run + 1) % dashes.size();
        left = dashes[run];
      }
    }
    px.swap(on);
  }
  int rop = d->st.rop2;
  if (rop == R2_NOT || rop == R2_XORPEN) {
    // Combining pens draw each pixel once through its operation.
    uint32_t x = rop == R2_NOT ? 0xFFFFFF : ToPixel(pen->color);
    for (const POINT& p : px)
      ForPixels(d, p.x, p.y, p.x + 1, p.y + 1, [x](uint32_t v, int, int) { return v ^ x; });
    return;
  }
  Canvas cv(d);
  if (!cv) return;
  Color(cv.cr(), rop == R2_BLACK ? 0 : rop == R2_WHITE ? 0xFFFFFF : pen->color);
  if (a.y == b.y || a.x == b.x) {  // one rectangle
    if (px.empty()) return;
    if (dashes.empty()) {
      int l = std::min(px.front().x, px.back().x), t = std::min(px.front().y, px.back().y);
      int r = std::max(px.front().x, px.back().x), bt = std::max(px.front().y, px.back().y);
      cairo_rectangle(cv.cr(), l, t, r - l + 1, bt - t + 1);
      cairo_fill(cv.cr());
      return;
    }
  }
  for (const POINT& p : px) cairo_rectangle(cv.cr(), p.x, p.y, 1, 1);
  cairo_fill(cv.cr());
}

void DrawLine(Dc* d, POINT from, POINT to) { DeviceLine(d, ToDevice(d, from.x, from.y), ToDevice(d, to.x, to.y)); }

// Pixels of a DC's own drawing surface, for reading a blit's source.
struct Source {
  cairo_surface_t* surface = nullptr;
  int ox = 0, oy = 0, w = 0, h = 0;
};
bool SourceOf(Dc* d, Source* s) {
  Target t;
  if (!TargetOf(d, &t) || cairo_surface_get_type(t.surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  s->surface = t.surface;
  s->ox = t.ox;
  s->oy = t.oy;
  s->w = cairo_image_surface_get_width(t.surface);
  s->h = cairo_image_surface_get_height(t.surface);
  return true;
}

bool Blit(HDC dc, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  DeviceRect dr = ToDeviceRect(d, x, y, x + w, y + h);
  switch (rop) {
    case BLACKNESS: FillDevice(d, dr, 0); return TRUE;
    case WHITENESS: FillDevice(d, dr, 0xFFFFFF); return TRUE;
    case DSTINVERT:
      return ForPixels(d, dr.l, dr.t, dr.r, dr.b, [](uint32_t v, int, int) { return v ^ 0xFFFFFF; });
    case PATCOPY:
    case PATINVERT: {
      COLORREF c;
      if (!BrushColor(d->st.brush, &c)) return TRUE;
      if (rop == PATCOPY) {
        FillDevice(d, dr, c);
        return TRUE;
      }
      uint32_t x2 = ToPixel(c);
      return ForPixels(d, dr.l, dr.t, dr.r, dr.b, [x2](uint32_t v, int, int) { return v ^ x2; });
    }
    default: break;
  }
  Dc* s = AsDc(source);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Source src;
  if (!SourceOf(s, &src)) return TRUE;  // nothing to read from
  DeviceRect sr = ToDeviceRect(s, sx, sy, sx + sw, sy + sh);
  int dw = dr.r - dr.l, dh = dr.b - dr.t, swd = sr.r - sr.l, shd = sr.b - sr.t;
  if (dw <= 0 || dh <= 0 || swd <= 0 || shd <= 0) return TRUE;
  Target t;
  if (!TargetOf(d, &t)) return TRUE;
  bool image = cairo_surface_get_type(t.surface) == CAIRO_SURFACE_TYPE_IMAGE;
  if (!image || dw != swd || dh != shd) {
    // Scaled or onto a page: drawn as a copy.
    Canvas cv(d);
    if (!cv) return TRUE;
    cairo_rectangle(cv.cr(), dr.l, dr.t, dw, dh);
    cairo_clip(cv.cr());
    cairo_translate(cv.cr(), dr.l, dr.t);
    cairo_scale(cv.cr(), static_cast<double>(dw) / swd, static_cast<double>(dh) / shd);
    cairo_set_source_surface(cv.cr(), src.surface, -(sr.l + src.ox), -(sr.t + src.oy));
    cairo_pattern_set_filter(cairo_get_source(cv.cr()), CAIRO_FILTER_NEAREST);
    cairo_paint(cv.cr());
    return TRUE;
  }
  // Same size onto an image. The source pixels that exist are columns
  // [xa, xb) and rows [ya, yb) of the rectangle; a destination pixel without
  // one keeps its own. A blit within one surface reads a copy of the source,
  // so that where the two overlap it reads what was there before.
  switch (rop) {
    case SRCCOPY:
    case SRCPAINT:
    case SRCAND:
    case SRCINVERT:
    case NOTSRCCOPY: break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  cairo_surface_flush(src.surface);
  const int sx0 = sr.l + src.ox, sy0 = sr.t + src.oy;
  const int xa = std::clamp(-sx0, 0, dw), xb = std::clamp(src.w - sx0, xa, dw);
  int ya = std::clamp(-sy0, 0, dh), yb = std::clamp(src.h - sy0, ya, dh);
  if (xa == xb) yb = ya;  // no source pixel at all
  // Column xa of the rectangle's row ya, and the distance between its rows.
  const uint32_t* first = nullptr;
  size_t stride = 0;
  std::vector<uint32_t> copy;
  if (yb > ya) {
    stride = static_cast<size_t>(cairo_image_surface_get_stride(src.surface)) / sizeof(uint32_t);
    first = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src.surface)) +
            static_cast<size_t>(sy0 + ya) * stride + (sx0 + xa);
    if (src.surface == t.surface) {
      const size_t cw = static_cast<size_t>(xb - xa);
      copy.resize(cw * static_cast<size_t>(yb - ya));
      for (int yy = ya; yy < yb; ++yy)
        std::memcpy(copy.data() + (yy - ya) * cw, first + (yy - ya) * stride, cw * sizeof(uint32_t));
      first = copy.data();
      stride = cw;
    }
  }
  auto combine = [&](auto f) {
    return ForRows(d, dr.l, dr.t, dr.r, dr.b, [&](uint32_t* px, int from, int to, int y) {
      // The run's columns with a source pixel: [a, b) of the run.
      const int yy = y - dr.t;
      int a = to - from, b = a;
      if (yy >= ya && yy < yb) {
        a = std::clamp(dr.l + xa - from, 0, to - from);
        b = std::clamp(dr.l + xb - from, a, to - from);
      }
      const uint32_t* s = a < b ? first + static_cast<size_t>(yy - ya) * stride + (from + a - dr.l - xa) : nullptr;
      for (int i = 0; i < a; ++i) px[i] &= 0xFFFFFF;
      for (int i = a; i < b; ++i) px[i] = f(px[i], s[i - a]) & 0xFFFFFF;
      for (int i = b; i < to - from; ++i) px[i] &= 0xFFFFFF;
    });
  };
  switch (rop) {
    case SRCCOPY: return combine([](uint32_t, uint32_t s2) { return s2; });
    case SRCPAINT: return combine([](uint32_t v, uint32_t s2) { return v | s2; });
    case SRCAND: return combine([](uint32_t v, uint32_t s2) { return v & s2; });
    case SRCINVERT: return combine([](uint32_t v, uint32_t s2) { return v ^ s2; });
    default: return combine([](uint32_t, uint32_t s2) { return ~s2; });
  }
}

}  // namespace
}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

extern "C" BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->st.pos;
  d->st.pos = {x, y};
  return TRUE;
}

extern "C" BOOL LineTo(HDC dc, int x, int y) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  DrawLine(d, d->st.pos, {x, y});
  d->st.pos = {x, y};
  return TRUE;
}

extern "C" BOOL Polyline(HDC dc, const POINT* points, int count) {
  Dc* d = DcOrFail(dc);
  if (!d || !points || count < 2) return FALSE;
  for (int i = 1; i < count; ++i) DrawLine(d, points[i - 1], points[i]);
  return TRUE;
}

extern "C" BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  DeviceRect r = ToDeviceRect(d, left, top, right, bottom);
  auto* pen = HandleAs<Pen>(d->st.pen);
  bool outline = pen && pen->style != PS_NULL;
  COLORREF c;
  if (BrushColor(d->st.brush, &c)) {
    // Without an outline the figure is one pixel smaller on the right and bottom.
    FillDevice(d, outline ? r : DeviceRect{r.l, r.t, r.r - 1, r.b - 1}, c);
  }
  if (outline && r.r - r.l >= 1 && r.b - r.t >= 1) {
    // The outline runs along the inside of the rectangle.
    POINT pts[5] = {{r.l, r.t}, {r.r - 1, r.t}, {r.r - 1, r.b - 1}, {r.l, r.b - 1}, {r.l, r.t}};
    for (int i = 1; i < 5; ++i) DeviceLine(d, pts[i - 1], pts[i]);
    if (r.r - r.l == 1 || r.b - r.t == 1) DeviceLine(d, {r.r - 1, r.b - 1}, {r.r, r.b});
  }
  return TRUE;
}

extern "C" BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  DeviceRect r = ToDeviceRect(d, left, top, right, bottom);
  if (r.r - r.l < 1 || r.b - r.t < 1) return TRUE;
  Canvas cv(d);
  if (!cv) return TRUE;
  auto path = [&](double inset) {
    cairo_save(cv.cr());
    cairo_translate(cv.cr(), (r.l + r.r) / 2.0, (r.t + r.b) / 2.0);
    cairo_scale(cv.cr(), std::max(0.5, (r.r - r.l) / 2.0 - inset), std::max(0.5, (r.b - r.t) / 2.0 - inset));
    cairo_arc(cv.cr(), 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cv.cr());
  };
  COLORREF c;
  if (BrushColor(d->st.brush, &c)) {
    Color(cv.cr(), c);
    path(0);
    cairo_fill(cv.cr());
  }
  auto* pen = HandleAs<Pen>(d->st.pen);
  if (pen && pen->style != PS_NULL) {
    Color(cv.cr(), pen->color);
    cairo_set_line_width(cv.cr(), 1);
    path(0.5);
    cairo_stroke(cv.cr());
  }
  return TRUE;
}

extern "C" int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Dc* d = DcOrFail(dc);
  if (!d || !rect) return 0;
  COLORREF c;
  if (!BrushColor(brush, &c)) return IsSysColorBrush(brush) || HandleAs<Brush>(brush) ? 1 : 0;
  FillDevice(d, ToDeviceRect(d, rect->left, rect->top, rect->right, rect->bottom), c);
  return 1;
}

extern "C" int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Dc* d = DcOrFail(dc);
  if (!d || !rect) return 0;
  COLORREF c;
  if (!BrushColor(brush, &c)) return 0;
  DeviceRect r = ToDeviceRect(d, rect->left, rect->top, rect->right, rect->bottom);
  if (r.r <= r.l || r.b <= r.t) return 1;
  FillDevice(d, {r.l, r.t, r.r, r.t + 1}, c);
  FillDevice(d, {r.l, r.b - 1, r.r, r.b}, c);
  FillDevice(d, {r.l, r.t, r.l + 1, r.b}, c);
  FillDevice(d, {r.r - 1, r.t, r.r, r.b}, c);
  return 1;
}

extern "C" BOOL InvertRect(HDC dc, const RECT* rect) {
  Dc* d = DcOrFail(dc);
  if (!d || !rect) return FALSE;
  DeviceRect r = ToDeviceRect(d, rect->left, rect->top, rect->right, rect->bottom);
  return ForPixels(d, r.l, r.t, r.r, r.b, [](uint32_t v, int, int) { return v ^ 0xFFFFFF; });
}

extern "C" BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  Dc* d = DcOrFail(dc);
  if (!d || !rect) return FALSE;
  DeviceRect r = ToDeviceRect(d, rect->left, rect->top, rect->right, rect->bottom);
  if (r.r <= r.l || r.b <= r.t) return TRUE;
  // Every other pixel of the frame, each once (the corners too), so that a
  // second call takes it away again.
  return ForPixels(d, r.l, r.t, r.r, r.b, [&r](uint32_t v, int x, int y) {
    bool edge = x == r.l || x == r.r - 1 || y == r.t || y == r.b - 1;
    return edge && ((x + y) & 1) == 0 ? v ^ 0xFFFFFF : v;
  });
}

extern "C" BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Blit(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

extern "C" BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
  return Blit(dc, x, y, width, height, source, sx, sy, width, height, rop);
}

extern "C" BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                           DWORD rop) {
  return Blit(dc, x, y, width, height, source, sx, sy, sw, sh, rop);
}

extern "C" COLORREF GetPixel(HDC dc, int x, int y) {
  Dc* d = DcOrFail(dc);
  if (!d) return CLR_INVALID;
  POINT p = ToDevice(d, x, y);
  COLORREF out = CLR_INVALID;
  Target t;
  if (!TargetOf(d, &t) || cairo_surface_get_type(t.surface) != CAIRO_SURFACE_TYPE_IMAGE) return CLR_INVALID;
  if (!cairo_region_contains_point(t.clip, p.x + t.ox, p.y + t.oy)) return CLR_INVALID;
  cairo_surface_flush(t.surface);
  const unsigned char* data = cairo_image_surface_get_data(t.surface);
  int stride = cairo_image_surface_get_stride(t.surface);
  out = FromPixel(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(p.y + t.oy) * stride)[p.x + t.ox]);
  return out;
}

extern "C" COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Dc* d = DcOrFail(dc);
  if (!d) return CLR_INVALID;
  POINT p = ToDevice(d, x, y);
  uint32_t px = ToPixel(color);
  ForPixels(d, p.x, p.y, p.x + 1, p.y + 1, [px](uint32_t, int, int) { return px; });
  return color & 0xFFFFFF;
}
