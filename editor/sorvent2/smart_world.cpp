/*
 * Keeps a window, an off-screen bitmap and the system caret in step with one scroll origin and one
 * zoom. World positions become logical units relative to the origin, and the mapping set on a DC
 * turns those into pixels, so scrolling changes the origin while zooming changes the unit extent.
 * Initialize has to run first, because it sets the scroll range, client area and steps that the
 * other methods read. A line goes through PrepareArea, the caller's drawing, then ShowArea onto a
 * DC set up by PrepareDC. Scroll commands shift the window's pixels through ScrollWindowBy and
 * then store the origin.
 */
#include "smart_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int Truncate(double v) { return static_cast<int>(v); }

// The bar position of an origin: trunc(origin / (world size / scroll range)).
int BarPosition(float origin, float size, float range) {
  // An empty world or a zero range puts the thumb at 0 instead of dividing by zero. With size
  // 63360 and range 31680 one bar step is 2 world units, so origin 14400 gives position 7200.
  if (size <= 0 || range <= 0) return 0;
  return Truncate(origin / (size / range));
}

// SetWindowPos takes a child's position in its parent's client coordinates, so the screen
// rectangle is converted before the distance is added. Returning TRUE keeps the enumeration going.
BOOL MoveChild(HWND child, LPARAM data) {
  const POINT* by = reinterpret_cast<const POINT*>(data);
  RECT r;
  GetWindowRect(child, &r);
  POINT p{r.left, r.top};
  ScreenToClient(GetParent(child), &p);
  SetWindowPos(child, nullptr, p.x + by->x, p.y + by->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

}  // namespace

// The drawing DC is borrowed but still used here to deselect the bitmap, so it must outlive this
// object unless ReleaseDrawing has already run.
CSmartWorld::~CSmartWorld() { ReleaseDrawing(); }

int CSmartWorld::UnitExtent() const { return zoom_ > 0 ? GetLPPerUnit() * 100 / zoom_ : GetLPPerUnit(); }

int CSmartWorld::LogicalToDeviceX(int logical) {
  const int b = UnitExtent();
  // The product is taken in 64 bits so that it cannot overflow before the division. At 96 dpi and
  // zoom 150 the extent is 960, so 1440 logical units become 96 * 1440 / 960 = 144 pixels.
  return b ? static_cast<int>(static_cast<int64_t>(GetHorzResolution()) * logical / b) : 0;
}

int CSmartWorld::LogicalToDeviceY(int logical) {
  const int b = UnitExtent();
  return b ? static_cast<int>(static_cast<int64_t>(GetVertResolution()) * logical / b) : 0;
}

void CSmartWorld::MapDrawing(int x, int y) {
  const int b = UnitExtent();
  drawing_->SetMapMode(MM_ANISOTROPIC);
  drawing_->SetViewportOrgEx(0, 0);
  drawing_->SetViewportExtEx(GetHorzResolution(), GetVertResolution());
  drawing_->SetWindowExtEx(b, b);
  drawing_->SetWindowOrgEx(x, y);
}

CNonMFCDC* CSmartWorld::PrepareArea(const CWPRect& area) {
  const RECT lr = WorldToLogical(area);
  // The mapping must be set before LPtoDP: with the rectangle's top-left at device (0, 0), its
  // converted bottom-right corner is the bitmap size in pixels.
  MapDrawing(lr.left, lr.top);
  POINT size{lr.right, lr.bottom};
  drawing_->LPtoDP(&size, 1);
  // A rectangle thinner than a pixel still gets a bitmap of at least 1 by 1.
  size.x = std::max<LONG>(size.x, 1);
  size.y = std::max<LONG>(size.y, 1);
  if (!bitmap_ || size.x != bitmapSize_.cx || size.y != bitmapSize_.cy) {
    if (bitmap_) {
      // GDI does not delete a bitmap that is selected into a DC, so the DC's former object goes
      // back first. The next SelectObject then returns that same object for replaced_.
      drawing_->SelectObject(replaced_);
      DeleteObject(bitmap_);
    }
    HDC screen = GetDC(nullptr);
    // Compatible with the screen, because a memory DC that still holds its initial bitmap would
    // yield a monochrome one.
    bitmap_ = CreateCompatibleBitmap(screen, size.x, size.y);
    ReleaseDC(nullptr, screen);
    replaced_ = drawing_->SelectObject(bitmap_);
    bitmapSize_ = {size.x, size.y};
  }
  prepared_ = lr;
  return drawing_;
}

void CSmartWorld::ShowArea(CNonMFCDC* target) {
  // Both DCs take the same logical coordinates, so the target needs PrepareDC's mapping at the
  // zoom PrepareArea used. A scroll or zoom between the two calls would put the copy in the wrong
  // place.
  target->BitBlt(prepared_.left, prepared_.top, prepared_.right - prepared_.left, prepared_.bottom - prepared_.top,
                 drawing_, prepared_.left, prepared_.top, SRCCOPY);
}

void CSmartWorld::CreatePlaceCaret() {
  CreateCaret();
  PlaceCaret();
}

void CSmartWorld::ShowSystemCaret() {
  if (window_) ::ShowCaret(*window_);
}

void CSmartWorld::HideSystemCaret() {
  if (window_) ::HideCaret(*window_);
}

void CSmartWorld::OnScrollBarCommand(int bar, int code, int thumb) {
  const bool horizontal = bar == 0;
  const float size = horizontal ? worldSize_.cx : worldSize_.cy;
  if (!(horizontal ? horzScroll_ : vertScroll_) || size <= 0) return;
  const float line = horizontal ? lineStep_.cx : lineStep_.cy;
  const float page = horizontal ? pageStep_.cx : pageStep_.cy;
  const float from = horizontal ? origin_.x : origin_.y;
  float to = from;
  switch (code) {
    case SB_LINEUP: to -= line; break;
    case SB_LINEDOWN: to += line; break;
    case SB_PAGEUP: to -= page; break;
    case SB_PAGEDOWN: to += page; break;
    case SB_THUMBPOSITION:
      // Inverse of BarPosition, then rounded down to a whole line step. With size 63360, range
      // 31680 and a line step of 285, thumb 1000 gives 2000 and then 7 * 285 = 1995.
      to = scrollRange_ > 0 ? static_cast<float>(thumb) * size / scrollRange_ : 0;
      if (line > 0) to = std::floor(to / line) * line;
      break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = size; break;
    // Other codes, SB_THUMBTRACK among them, leave the origin alone, so dragging the thumb scrolls
    // only once it is released.
    default: return;
  }
  to = std::clamp(to, 0.0f, size);
  if (to == from) return;
  // The content moves against the origin: going down from 0 to 285 shifts the pixels by -285 world
  // units.
  ScrollWindowBy(horizontal ? CWPPoint(from - to, 0) : CWPPoint(0, from - to));
  (horizontal ? origin_.x : origin_.y) = to;
  if (window_) {
    SetScrollPos(*window_, horizontal ? SB_HORZ : SB_VERT, BarPosition(to, size, scrollRange_), TRUE);
    UpdateWindow(*window_);
  }
}

BOOL CSmartWorld::ScrollWindowBy(const CWPPoint& distance) {
  const int dx = horzScroll_ ? LogicalToDeviceX(WP2LP(distance.x)) : 0;
  const int dy = vertScroll_ ? LogicalToDeviceY(WP2LP(distance.y)) : 0;
  // A distance below one pixel on both axes counts as no move, and ScrollTo then keeps the old
  // origin so that it matches what is on screen.
  if (dx == 0 && dy == 0) return FALSE;
  // TRUE without a window lets ScrollTo store an origin before the window exists.
  if (!window_ || !*window_) return TRUE;
  if (IsWindowVisible(*window_)) {
    ::ScrollWindow(*window_, dx, dy, &client_, &client_);
  } else {
    // A hidden window has no pixels to move; its child windows move instead.
    POINT by{dx, dy};
    EnumChildWindows(*window_, MoveChild, reinterpret_cast<LPARAM>(&by));
  }
  return TRUE;
}

void CSmartWorld::ScrollTo(float x, float y, BOOL redraw) {
  // An axis that does not scroll is held at 0. The upper limit is the world size itself, not the
  // world size less the visible part.
  x = (!horzScroll_ || x < 0) ? 0 : std::min(x, worldSize_.cx);
  y = (!vertScroll_ || y < 0) ? 0 : std::min(y, worldSize_.cy);
  const CWPPoint from = origin_;
  if (ScrollWindowBy(CWPPoint(from.x - x, from.y - y))) {
    origin_ = CWPPoint(x, y);
    if (window_ && *window_) {
      if (std::fabs(from.x - x) > kWPTolerance && hbarShown_)
        SetScrollPos(*window_, SB_HORZ, BarPosition(x, worldSize_.cx, scrollRange_), TRUE);
      if (std::fabs(from.y - y) > kWPTolerance && vbarShown_)
        SetScrollPos(*window_, SB_VERT, BarPosition(y, worldSize_.cy, scrollRange_), TRUE);
    }
  }
  if (redraw && window_ && *window_) UpdateWindow(*window_);
}

void CSmartWorld::ScrollToOnAxes(const CWPPoint& point, BOOL redraw) {
  ScrollTo(horzScroll_ ? point.x : 0, vertScroll_ ? point.y : 0, redraw);
}

void CSmartWorld::ScrollBySteps(float dx, float dy, BOOL redraw) {
  // Always one step further than the whole steps the distance covers.
  auto steps = [](float d, float step) {
    // A line step can be 0 after ComputeSteps rounds it to whole pixels, so the distance is then
    // used as it is. With step 285, a distance of 300 becomes 570 and -100 becomes -285.
    if (std::fabs(d) <= kWPTolerance || step <= 0) return d;
    return std::copysign(step * (std::trunc(std::fabs(d) / step) + 1), d);
  };
  const float x = horzScroll_ ? origin_.x + steps(dx, lineStep_.cx) : 0;
  const float y = vertScroll_ ? origin_.y + steps(dy, lineStep_.cy) : 0;
  ScrollTo(x, y, redraw);
}

void CSmartWorld::ScrollByStepsOnAxes(const CWPPoint& distance, BOOL redraw) {
  ScrollBySteps(horzScroll_ ? distance.x : 0, vertScroll_ ? distance.y : 0, redraw);
}

void CSmartWorld::CenterOn(const CWPPoint& point) {
  const CWPSize visible = GetVisibleSize();
  // Near the world's top or left edge the result goes negative and ScrollTo holds it at 0, so the
  // point is then off centre.
  ScrollTo(point.x - visible.cx / 2, point.y - visible.cy / 2, TRUE);
}

void CSmartWorld::PageDown() {
  if (vertScroll_) OnScrollBarCommand(1, SB_PAGEDOWN, 0);
}

void CSmartWorld::PageUp() {
  if (vertScroll_) OnScrollBarCommand(1, SB_PAGEUP, 0);
}

void CSmartWorld::Initialize(HWND* window, CNonMFCDC* drawing, int zoom, const CWPSize& worldSize,
                             const CWPPoint& origin, int leftMargin, int topMargin, int rightMargin, int bottomMargin,
                             BOOL hbarShown, BOOL vbarShown, BOOL vertScroll, BOOL horzScroll) {
  HDC screen = GetDC(nullptr);
  resX_ = GetDeviceCaps(screen, LOGPIXELSX);
  resY_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // The address of the handle is kept, not the handle, so the window may be created later; hence
  // the double test of window_ and *window_ elsewhere.
  window_ = window;
  drawing_ = drawing;
  zoom_ = zoom > 0 ? zoom : 100;
  worldSize_ = worldSize;
  origin_ = origin;
  margin_[0] = leftMargin, margin_[1] = topMargin, margin_[2] = rightMargin, margin_[3] = bottomMargin;
  hbarShown_ = hbarShown;
  vbarShown_ = vbarShown;
  vertScroll_ = vertScroll;
  horzScroll_ = horzScroll;
  const int l = GetLPPerUnit();
  // The largest multiple of the unit that fits 16 signed bits: 32767 / 1440 = 22, and 22 * 1440 =
  // 31680.
  scrollRange_ = l > 0 ? static_cast<float>(32767 / l * l) : 0;
  initialised_ = 1;
  // This order matters: the steps come from the visible size, which needs the client area,
  // margins, zoom and resolution set above.
  UpdateClientArea();
  ComputeSteps();
  if (window_ && *window_) {
    UpdateScrollBars();
    if (hbarShown_) SetScrollPos(*window_, SB_HORZ, BarPosition(origin_.x, worldSize_.cx, scrollRange_), TRUE);
    if (vbarShown_) SetScrollPos(*window_, SB_VERT, BarPosition(origin_.y, worldSize_.cy, scrollRange_), TRUE);
    InvalidateRect(*window_, nullptr, TRUE);
  }
}

void CSmartWorld::ZoomToFit(const CWPSize& size) {
  const int l = GetLPPerUnit();
  const double w = GetWPPerUnit();
  const int width = client_.right - client_.left, height = client_.bottom - client_.top;
  const int rx = GetHorzResolution(), ry = GetVertResolution();
  int zx = INT32_MAX, zy = INT32_MAX;
  // The zoom at which the width just fills the client area: 960 pixels at 96 dpi for a size of
  // 2880 give 960 * 100 * 1440 / (96 * 2880) = 500. A size of zero or less sets no limit on its
  // axis.
  if (size.cx > 0 && rx > 0) zx = Truncate(width * 100.0 * w / (rx * static_cast<double>(size.cx)));
  if (size.cy > 0 && ry > 0) zy = Truncate(height * 100.0 * w / (ry * static_cast<double>(size.cy)));
  const int lowest = scrollRange_ > 0 ? Truncate(l * 100.0 / scrollRange_) : 1;
  // Above this zoom a pixel would be smaller than one logical unit; for 1440 units at 96 dpi the
  // limit is 1500.
  const int highest = std::min(rx > 0 ? l * 100 / rx : INT32_MAX, ry > 0 ? l * 100 / ry : INT32_MAX);
  zoom_ = std::clamp(std::min(zx, zy), std::max(lowest, 1), std::max(highest, 1));
  ComputeSteps();
}

void CSmartWorld::SetZoom(int percent) {
  // Only the zoom and steps change here; repainting and placing the caret again are left to the
  // caller.
  if (percent <= 0 || percent == zoom_) return;
  zoom_ = percent;
  ComputeSteps();
}

void CSmartWorld::PrepareDC(CNonMFCDC* dc) {
  const int b = UnitExtent();
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetViewportOrgEx(margin_[0], margin_[1]);
  dc->SetViewportExtEx(GetHorzResolution(), GetVertResolution());
  dc->SetWindowExtEx(b, b);
  // The window origin stays at 0 because WorldToLogical has already subtracted the scroll origin.
  dc->SetWindowOrgEx(0, 0);
  // SelectClipRgn works on a copy of the region, so the previous one can be deleted even if a DC
  // was clipped with it. The region is in device units, as client_ is.
  if (clip_) DeleteObject(clip_);
  clip_ = CreateRectRgnIndirect(&client_);
  dc->SelectClipRgn(clip_);
}

int CSmartWorld::GetVertResolution() { return resY_; }
int CSmartWorld::GetHorzResolution() { return resX_; }

CWPSize CSmartWorld::GetVisibleSize() {
  const int b = UnitExtent();
  const int rx = GetHorzResolution(), ry = GetVertResolution();
  // Inverse of LogicalToDeviceX: 960 pixels at 96 dpi show 14400 units at zoom 100 and 7200 at
  // zoom 200.
  const SIZE logical{rx > 0 ? static_cast<LONG>(static_cast<int64_t>(client_.right - client_.left) * b / rx) : 0,
                     ry > 0 ? static_cast<LONG>(static_cast<int64_t>(client_.bottom - client_.top) * b / ry) : 0};
  return LP2WP(logical);
}

void CSmartWorld::UpdateClientArea() {
  RECT r{0, 0, 0, 0};
  if (window_ && *window_) ::GetClientRect(*window_, &r);
  // A margin is applied only if some area remains. In a client 100 pixels wide with a left margin
  // of 10, a right margin of 95 is ignored, since 5 lies left of 10.
  if (margin_[0] < r.right) r.left = margin_[0];
  if (margin_[1] < r.bottom) r.top = margin_[1];
  if (r.right - margin_[2] > r.left) r.right -= margin_[2];
  if (r.bottom - margin_[3] > r.top) r.bottom -= margin_[3];
  client_ = r;
}

void CSmartWorld::ComputeSteps() {
  const CWPSize visible = GetVisibleSize();
  const float w = GetWPPerUnit();
  const int b = UnitExtent();
  // Nine tenths of the view, so that a strip of the old page stays visible after paging.
  pageStep_ = CWPSize(0.9f * visible.cx, 0.9f * visible.cy);
  lineStep_ = CWPSize(0.5f * w, 0.2f * w);
  if (pageStep_.cx < b) pageStep_.cx = static_cast<float>(b);
  if (pageStep_.cy < b) pageStep_.cy = static_cast<float>(b);
  // Whole device pixels: a multiple of one pixel in logical units per axis.
  auto whole = [](float step, int pixel) {
    // Whole-pixel steps keep repeated scrolling free of rounding drift. At zoom 100 and 96 dpi a
    // pixel is 15 units, so 288 becomes 285; at zoom 5 it is 300 units and 288 becomes 0.
    return pixel > 0 ? static_cast<float>(static_cast<int>(step) / pixel * pixel) : step;
  };
  const int px = GetHorzResolution() > 0 ? b / GetHorzResolution() : 0;
  const int py = GetVertResolution() > 0 ? b / GetVertResolution() : 0;
  pageStep_ = CWPSize(whole(pageStep_.cx, px), whole(pageStep_.cy, py));
  lineStep_ = CWPSize(whole(lineStep_.cx, px), whole(lineStep_.cy, py));
}

void CSmartWorld::UpdateScrollBars() {
  // Showing a bar can resize the client area and send WM_SIZE during the call; busy_ makes a
  // nested call return at once.
  if (busy_ || !window_ || !*window_) return;
  busy_ = 1;
  const int range = static_cast<int>(scrollRange_);
  if (hbarShown_) {
    ShowScrollBar(*window_, SB_HORZ, TRUE);
    SetScrollRange(*window_, SB_HORZ, 0, range, TRUE);
  }
  if (vbarShown_) {
    ShowScrollBar(*window_, SB_VERT, TRUE);
    SetScrollRange(*window_, SB_VERT, 0, range, TRUE);
  }
  busy_ = 0;
}

void CSmartWorld::CreateCaret() {
  if (!window_ || !*window_) return;
  const SIZE logical = WP2LP(caretSize_);
  ::CreateCaret(*window_, nullptr, LogicalToDeviceX(logical.cx), LogicalToDeviceY(logical.cy));
}

void CSmartWorld::PlaceCaret() {
  if (!window_ || !*window_) return;
  // The position goes through PrepareDC's mapping because SetCaretPos wants client pixels with the
  // margins included; LogicalToDeviceX alone would leave them out.
  POINT p = WorldToLogical(caretPos_);
  CNonMFCClientDC dc(window_);
  PrepareDC(&dc);
  dc.LPtoDP(&p, 1);
  ::SetCaretPos(p.x, p.y);
}

void CSmartWorld::SetCaretPosition(const CWPPoint& pos) {
  // An unchanged world position returns early, so after a scroll or zoom the caret has to be moved
  // with PlaceCaret or CreatePlaceCaret.
  if (pos == caretPos_) return;
  caretPos_ = pos;
  if (CaretWanted()) PlaceCaret();
}

void CSmartWorld::SetCaretSize(const CWPSize& size) {
  if (size == caretSize_) return;
  caretSize_ = size;
  // The system caret cannot be resized, so a new one is created and then placed.
  if (CaretWanted()) CreatePlaceCaret();
}

POINT CSmartWorld::WorldToLogical(const CWPPoint& point) const {
  const float range = scrollRange_;
  // With a range of 31680, a point 40000 units past the origin maps to 31680, and LogicalToWorld
  // cannot bring it back. Before Initialize the range is 0 and all points map to 0.
  const float dx = std::clamp(point.x - origin_.x, -range, range);
  const float dy = std::clamp(point.y - origin_.y, -range, range);
  return POINT{WP2LP(dx), WP2LP(dy)};
}

CWPPoint CSmartWorld::LogicalToWorld(POINT point) const {
  const int in[2] = {point.x, point.y};
  float out[2];
  LP2WP(in, out, 2);
  return CWPPoint(out[0] + origin_.x, out[1] + origin_.y);
}

RECT CSmartWorld::WorldToLogical(const CWPRect& rect) const {
  const POINT a = WorldToLogical(rect.TopLeft()), b = WorldToLogical(rect.BottomRight());
  return RECT{a.x, a.y, b.x, b.y};
}

CWPRect CSmartWorld::LogicalToWorld(const RECT& rect) const {
  return CWPRect(LogicalToWorld(POINT{rect.left, rect.top}), LogicalToWorld(POINT{rect.right, rect.bottom}));
}

CWPRect CSmartWorld::VisibleWorldRect() { return CWPRect(origin_, GetVisibleSize()); }

void CSmartWorld::ReleaseDrawing() {
  if (bitmap_) {
    // Deselect before deleting, as in PrepareArea. Clearing the fields makes a second call
    // harmless and lets PrepareArea build a new bitmap.
    if (drawing_ && replaced_) drawing_->SelectObject(replaced_);
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
    replaced_ = nullptr;
    bitmapSize_ = {0, 0};
  }
  if (clip_) {
    DeleteObject(clip_);
    clip_ = nullptr;
  }
}
