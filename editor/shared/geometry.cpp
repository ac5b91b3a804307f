/*
 * Compares and combines world rectangles held as floats, and converts between world units, integer
 * logical units and screen pixels. The ordering and rectangle tests build on the tolerance in
 * IsWPEqual, which absorbs small rounding differences. WP2LP and LP2WP scale by the ratio of two
 * file-wide values, so results from before and after a CGInit call that changes the ratio do not
 * match. WP2Pixels ignores that ratio and asks the display for its resolution.
 */
#include "editor/geometry.h"

namespace {
// Set by CGInit; 1440 from the start so that no conversion can divide by zero.
float g_wpPerUnit = 1440.0f;
int g_lpPerUnit = 1440;
}  // namespace

int IsWPEqual(double a, double b) {
  const double d = a - b;
  const double tolerance = kWPTolerance;
  return d > -tolerance && d < tolerance;
}

// Values within the tolerance are neither greater nor less, so for ordinary numbers exactly one of
// equal, greater and less holds.
int IsWPGreater(double a, double b) { return a > b && !IsWPEqual(a, b); }
int IsWPLess(double a, double b) { return a < b && !IsWPEqual(a, b); }

int CWPRect::IsRectEmpty() const { return IsWPEqual(Width(), 0) || IsWPEqual(Height(), 0); }

int CWPRect::IsRectNull() const {
  return IsWPEqual(left, 0) && IsWPEqual(top, 0) && IsWPEqual(right, 0) && IsWPEqual(bottom, 0);
}

int CWPRect::PtInRect(const CWPPoint& p) const {
  return IsWPAtLeast(p.x, left) && IsWPAtMost(p.x, right) && IsWPAtLeast(p.y, top) && IsWPAtMost(p.y, bottom);
}

int CWPRect::EqualRect(const CWPRect& r) const {
  return IsWPEqual(left, r.left) && IsWPEqual(top, r.top) && IsWPEqual(right, r.right) &&
         IsWPEqual(bottom, r.bottom);
}

int CWPRect::IntersectRect(const CWPRect& r) const {
  // Rectangles stacked on one left edge that only touch do not intersect.
  if (left == r.left && (top == r.bottom || r.top == bottom)) return 0;
  // PtInRect counts the edges as inside, so one shared corner is enough here. The stacking test
  // above must therefore come first.
  auto anyCornerIn = [](const CWPRect& in, const CWPRect& of) {
    return in.PtInRect(CWPPoint(of.left, of.top)) || in.PtInRect(CWPPoint(of.right, of.top)) ||
           in.PtInRect(CWPPoint(of.right, of.bottom)) || in.PtInRect(CWPPoint(of.left, of.bottom));
  };
  if (anyCornerIn(*this, r) || anyCornerIn(r, *this)) return 1;
  // One spans the other crosswise.
  const bool thisSpansWidth = IsWPAtMost(left, r.left) && IsWPAtLeast(right, r.right);
  // Needed for a cross, where no corner lies inside the other: this with x 0 to 100, y 40 to 60
  // against r with x 40 to 60, y 0 to 100.
  const bool thisWithinHeight = IsWPAtLeast(top, r.top) && IsWPAtMost(bottom, r.bottom);
  const bool argSpansWidth = IsWPAtMost(r.left, left) && IsWPAtLeast(r.right, right);
  const bool thisSpansHeight = IsWPAtMost(top, r.top) && IsWPAtLeast(bottom, r.bottom);
  return (thisSpansWidth && thisWithinHeight) || (argSpansWidth && thisSpansHeight);
}

// Grows *dst to cover *src; the object it is called on is not read. An all-zero rectangle is not
// skipped and pulls the result to the origin.
void CWPRect::UnionRect(CWPRect* dst, const CWPRect* src) const {
  CWPRect u;
  u.left = IsWPLess(dst->left, src->left) ? dst->left : src->left;
  u.top = IsWPLess(dst->top, src->top) ? dst->top : src->top;
  u.right = IsWPGreater(dst->right, src->right) ? dst->right : src->right;
  u.bottom = IsWPGreater(dst->bottom, src->bottom) ? dst->bottom : src->bottom;
  *dst = u;
}

void CGInit(float wpPerUnit, int lpPerUnit) {
  g_wpPerUnit = wpPerUnit;
  g_lpPerUnit = lpPerUnit;
}

float GetWPPerUnit() { return g_wpPerUnit; }
int GetLPPerUnit() { return g_lpPerUnit; }

// A zero unit from CGInit converts everything to 0 rather than divide by it.
int WP2LP(float w) {
  if (g_wpPerUnit == 0) return 0;
  // The cast cuts toward zero: with units 1440 and 96, 15 gives 1 and 14 gives 0.
  return static_cast<int>(static_cast<double>(g_lpPerUnit) * w / g_wpPerUnit);
}

void LP2WP(const int* in, float* out, int count) {
  for (int i = 0; i < count; ++i)
    out[i] = g_lpPerUnit ? static_cast<float>(static_cast<double>(g_wpPerUnit) * in[i] / g_lpPerUnit) : 0.0f;
}

SIZE WP2LP(const CWPSize& size) { return SIZE{WP2LP(size.cx), WP2LP(size.cy)}; }

CWPSize LP2WP(const SIZE& size) {
  const int in[2] = {size.cx, size.cy};
  float out[2];
  LP2WP(in, out, 2);
  return CWPSize(out[0], out[1]);
}

void LP2WP(const RECT& rect, CWPRect& out) {
  const int in[4] = {rect.left, rect.top, rect.right, rect.bottom};
  // Relies on left, top, right and bottom being consecutive floats in CWPRect, in that order.
  LP2WP(in, &out.left, 4);
}

void WP2Pixels(CWPSize& in, SIZE& out) {
  HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  const int pixelsX = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  const int pixelsY = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) DeleteDC(dc);
  // World units count 1440 to the inch here: at 96 pixels per inch, 730 gives 48.67, cut to 48.
  // Without a display context both results are 0.
  const float k = 1.0f / 1440;  // the float nearest 1/1440
  out.cy = static_cast<LONG>(pixelsY * in.cy * k);
  out.cx = static_cast<LONG>(pixelsX * in.cx * k);
}
