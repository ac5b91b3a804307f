// World geometry: 32-bit float points, sizes and rectangles in device-free
// world units, compared with a tolerance, and the conversion between world
// units and a device's logical units.
//
// The unit state is per module: every library that carries this family (the
// engine, the editor control) has its own copy, set by its own CGInit.
#pragma once

#include "platform/api.h"
#include "platform/gdi.h"

// Two world values closer than this are equal.
constexpr float kWPTolerance = 0.001f;

VORPEL_EXPORT int IsWPEqual(double a, double b);
VORPEL_EXPORT int IsWPGreater(double a, double b);
VORPEL_EXPORT int IsWPLess(double a, double b);
inline int IsWPAtMost(double a, double b) { return !IsWPGreater(a, b); }
inline int IsWPAtLeast(double a, double b) { return !IsWPLess(a, b); }

struct CWPSize;

// A point and a size share their layout and their operators; the plain
// operators compare exactly, without the tolerance.
struct VORPEL_EXPORT CWPPoint {
  float x, y;

  CWPPoint() {}  // left uninitialised, as the system's value types are
  CWPPoint(float px, float py) : x(px), y(py) {}

  void Offset(float dx, float dy) { x += dx, y += dy; }
  CWPPoint& operator+=(const CWPSize& s);
  CWPPoint& operator-=(const CWPSize& s);
  CWPPoint& operator+=(const CWPPoint& p) { return Offset(p.x, p.y), *this; }
  CWPPoint& operator-=(const CWPPoint& p) { return Offset(-p.x, -p.y), *this; }
  CWPPoint operator+(const CWPSize& s) const;
  CWPPoint operator-(const CWPSize& s) const;
  CWPPoint operator+(const CWPPoint& p) const { return CWPPoint(x + p.x, y + p.y); }
  CWPPoint operator-(const CWPPoint& p) const { return CWPPoint(x - p.x, y - p.y); }
  CWPPoint operator-() const { return CWPPoint(-x, -y); }
  bool operator==(const CWPPoint& p) const { return x == p.x && y == p.y; }
  bool operator!=(const CWPPoint& p) const { return !(*this == p); }
};

struct VORPEL_EXPORT CWPSize {
  float cx, cy;

  CWPSize() {}
  CWPSize(float w, float h) : cx(w), cy(h) {}

  void Offset(float dx, float dy) { cx += dx, cy += dy; }
  CWPSize& operator+=(const CWPSize& s) { return Offset(s.cx, s.cy), *this; }
  CWPSize& operator-=(const CWPSize& s) { return Offset(-s.cx, -s.cy), *this; }
  CWPSize operator+(const CWPSize& s) const { return CWPSize(cx + s.cx, cy + s.cy); }
  CWPSize operator-(const CWPSize& s) const { return CWPSize(cx - s.cx, cy - s.cy); }
  CWPSize operator-() const { return CWPSize(-cx, -cy); }
  bool operator==(const CWPSize& s) const { return cx == s.cx && cy == s.cy; }
  bool operator!=(const CWPSize& s) const { return !(*this == s); }
};

inline CWPPoint& CWPPoint::operator+=(const CWPSize& s) { return Offset(s.cx, s.cy), *this; }
inline CWPPoint& CWPPoint::operator-=(const CWPSize& s) { return Offset(-s.cx, -s.cy), *this; }
inline CWPPoint CWPPoint::operator+(const CWPSize& s) const { return CWPPoint(x + s.cx, y + s.cy); }
inline CWPPoint CWPPoint::operator-(const CWPSize& s) const { return CWPPoint(x - s.cx, y - s.cy); }

// Nothing keeps a rectangle normalised; no operation swaps its edges.
struct VORPEL_EXPORT CWPRect {
  float left, top, right, bottom;

  CWPRect() {}
  CWPRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  CWPRect(const CWPPoint& topLeft, const CWPPoint& bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
  CWPRect(const CWPPoint& p, const CWPSize& s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}

  CWPPoint& TopLeft() { return *reinterpret_cast<CWPPoint*>(&left); }
  CWPPoint& BottomRight() { return *reinterpret_cast<CWPPoint*>(&right); }
  const CWPPoint& TopLeft() const { return *reinterpret_cast<const CWPPoint*>(&left); }
  const CWPPoint& BottomRight() const { return *reinterpret_cast<const CWPPoint*>(&right); }

  void CopyRect(const CWPRect* r) { *this = *r; }
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  CWPSize Size() const { return CWPSize(Width(), Height()); }
  CWPPoint CenterPoint() const { return CWPPoint((left + right) * 0.5f, (top + bottom) * 0.5f); }
  void SetRect(float l, float t, float r, float b) { left = l, top = t, right = r, bottom = b; }
  // Collapses onto the bottom-right corner; the rectangle is not zeroed.
  void SetRectEmpty() { left = right, top = bottom; }
  void InflateRect(float cx, float cy) { left -= cx, right += cx, top -= cy, bottom += cy; }
  void InflateRect(const CWPSize& s) { InflateRect(s.cx, s.cy); }
  void OffsetRect(float dx, float dy) { left += dx, right += dx, top += dy, bottom += dy; }
  void OffsetRect(const CWPPoint& p) { OffsetRect(p.x, p.y); }
  void OffsetRect(const CWPSize& s) { OffsetRect(s.cx, s.cy); }
  CWPRect& operator+=(const CWPPoint& p) { return OffsetRect(p), *this; }
  CWPRect& operator-=(const CWPPoint& p) { return OffsetRect(-p.x, -p.y), *this; }
  CWPRect operator+(const CWPPoint& p) const { return CWPRect(*this) += p; }
  CWPRect operator-(const CWPPoint& p) const { return CWPRect(*this) -= p; }

  // Under the tolerance.
  int IsRectEmpty() const;  // a negative width or height is not empty
  int IsRectNull() const;
  int PtInRect(const CWPPoint& p) const;  // the edges are inside
  int EqualRect(const CWPRect& r) const;
  bool operator==(const CWPRect& r) const { return EqualRect(r) != 0; }
  bool operator!=(const CWPRect& r) const { return !EqualRect(r); }
  // A predicate only: computes no intersection and changes nothing.
  int IntersectRect(const CWPRect& r) const;
  // Writes the union of *dst and *src into *dst; within the tolerance the edge
  // of src wins. The rectangle it is called on takes no part.
  void UnionRect(CWPRect* dst, const CWPRect* src) const;
  CWPRect& operator|=(const CWPRect& r) { return UnionRect(this, &r), *this; }
  CWPRect operator|(const CWPRect& r) const { return CWPRect(*this) |= r; }
};

// Units. Both values start at 1440 (a world unit is 1/1440 inch, one logical
// unit per world unit), so a conversion before CGInit divides by no zero.
VORPEL_EXPORT void CGInit(float wpPerUnit, int lpPerUnit);
VORPEL_EXPORT float GetWPPerUnit();
VORPEL_EXPORT int GetLPPerUnit();
// lpPerUnit * w / wpPerUnit, truncated toward zero.
VORPEL_EXPORT int WP2LP(float w);
VORPEL_EXPORT SIZE WP2LP(const CWPSize& size);
// out[i] = wpPerUnit * in[i] / lpPerUnit for i < count.
VORPEL_EXPORT void LP2WP(const int* in, float* out, int count);
VORPEL_EXPORT CWPSize LP2WP(const SIZE& size);
VORPEL_EXPORT void LP2WP(const RECT& rect, CWPRect& out);
// A world size as display pixels, by the display's logical pixels per inch;
// the unit state takes no part: world sizes here are 1/1440 inch.
VORPEL_EXPORT void WP2Pixels(CWPSize& in, SIZE& out);
