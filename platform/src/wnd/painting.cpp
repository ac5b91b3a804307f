// Painting of the platform's windows: their images, visible areas,
// invalidation, WM_PAINT, device contexts, scrolling, frames and the caret,
// and the screen layer over the forms.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "paint/fonts.h"
#include "platform/errors.h"
#include "platform/paint/paint.h"
#include "platform/utf8.h"
#include "wnd/wnd_internal.h"

namespace platform::wnd {
namespace {

// State of the one caret this code keeps for all windows. A null window means there is no caret.
// The hidden field is a count, not a flag: it starts at 1, HideCaret raises it, ShowCaret lowers
// it, and OverlayCaret draws only once it is down to 0. The position is in client coordinates of
// the window.
struct Caret {
  HWND window = nullptr;
  int width = 0, height = 0;
  POINT pos{0, 0};
  int hidden = 1;
};
Caret g_caret;

// Turns edges into cairo's origin and size. Edges that cross give a size of 0 and so an empty
// rectangle, never a negative width: l = 10, r = 4 gives width 0.
cairo_rectangle_int_t R(int l, int t, int r, int b) { return {l, t, std::max(0, r - l), std::max(0, b - t)}; }

// A window's rectangle (or client rectangle) in its root's image.
cairo_rectangle_int_t InRoot(const Window* w, bool client) {
  POINT o = OffsetInRoot(w, client);
  if (client) return R(o.x, o.y, o.x + ClientWidth(w), o.y + ClientHeight(w));
  return R(o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top));
}

// What of a window can be drawn, in its root's image.
cairo_region_t* VisibleInRoot(Window* w, bool whole) {
  // With whole set the region starts from the full window rectangle, frame included; otherwise
  // from the client area. The caller owns the region returned on either path and must destroy it.
  cairo_rectangle_int_t r = InRoot(w, !whole);
  cairo_region_t* rgn = cairo_region_create_rectangle(&r);
  if (!Visible(w)) {
    cairo_region_t* empty = cairo_region_create();
    cairo_region_destroy(rgn);
    return empty;
  }
  // Climbs from the window to its root, cutting the region to each parent's client area. Sibling
  // clipping is tested at each level, so a window overlapping an ancestor hides this one as well,
  // provided that ancestor has WS_CLIPSIBLINGS.
  for (Window* a = w; a->parent; a = a->parent) {
    cairo_rectangle_int_t pc = InRoot(a->parent, true);
    cairo_region_intersect_rectangle(rgn, &pc);
    if (a->style & WS_CLIPSIBLINGS)
      for (Window* s : a->parent->children) {
        // Relies on the child list being ordered topmost first: windows before this one cover it,
        // those after it lie beneath and take nothing away.
        if (s == a) break;  // siblings above come first
        if (!(s->style & WS_VISIBLE)) continue;
        cairo_rectangle_int_t sr = InRoot(s, false);
        cairo_region_subtract_rectangle(rgn, &sr);
      }
  }
  // Without WS_CLIPCHILDREN the children's areas stay in the region, so the parent can draw over
  // them.
  if (w->style & WS_CLIPCHILDREN)
    for (Window* c : w->children)
      if (c->style & WS_VISIBLE) {
        cairo_rectangle_int_t cr = InRoot(c, false);
        cairo_region_subtract_rectangle(rgn, &cr);
      }
  return rgn;
}

// Describes to the gdi code where a window's drawing lands: the root's surface, the origin of the
// window or client area in it, and the visible region. Fails when the handle is unknown or the
// root has no surface yet, and then leaves the output untouched.
bool WindowTarget(HWND h, bool whole, gdi::WindowTarget* out) {
  Window* w = Find(h);
  if (!w) return false;
  Window* root = Root(w);
  if (!root->surface) return false;
  POINT o = OffsetInRoot(w, !whole);
  out->surface = root->surface;
  out->ox = o.x;
  out->oy = o.y;
  out->visible = VisibleInRoot(w, whole);
  // VisibleInRoot answers in root coordinates; shifting by the origin makes the region relative to
  // the window or client corner, to match ox and oy. The region goes out with the target and is
  // not destroyed here.
  cairo_region_translate(out->visible, -o.x, -o.y);
  return true;
}

// The constructor of the global object installs WindowTarget during static initialisation, so no
// explicit setup call is needed for it.
struct TargetRegistration {
  TargetRegistration() { gdi::SetWindowTargetFn(WindowTarget); }
} g_targetRegistration;

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}
void Box(cairo_t* cr, int x, int y, int w, int h, COLORREF c) {
  SetColour(cr, c);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}
// A 3-D edge of one pixel: raised (light top-left) or sunken.
void Edge(cairo_t* cr, int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight) {
  // Nested edges are drawn with sizes reduced by 2, so a very small window or button can reach 0
  // or less here; nothing is drawn then.
  if (w <= 0 || h <= 0) return;
  Box(cr, x, y, w, 1, topLeft);
  Box(cr, x, y, 1, h, topLeft);
  // Drawn after the light sides, so the top-right and bottom-left corner pixels take the
  // bottomRight colour.
  Box(cr, x, y + h - 1, w, 1, bottomRight);
  Box(cr, x + w - 1, y, 1, h, bottomRight);
}

const COLORREF kFace = RGB(192, 192, 192), kLight = RGB(255, 255, 255), kShadow = RGB(128, 128, 128),
               kDark = RGB(64, 64, 64), kBlack = 0;

void Raised(cairo_t* cr, int x, int y, int w, int h) {
  Box(cr, x, y, w, h, kFace);
  Edge(cr, x, y, w, h, kLight, kDark);
  Edge(cr, x + 1, y + 1, w - 2, h - 2, kFace, kShadow);
}

// A small filled triangle pointing in a direction (0 up, 1 down, 2 left, 3 right).
void Arrow(cairo_t* cr, int x, int y, int size, int dir, COLORREF c) {
  // Half the base is a quarter of the size, at least 2. For size 16, a is 4 and the centre is 8 in
  // from the corner: the up arrow has its base from x + 4 to x + 13 at y + 10 and its tip at x +
  // 8.5, y + 5.
  double cx = x + size / 2.0, cy = y + size / 2.0, a = std::max(2, size / 4);
  SetColour(cr, c);
  switch (dir) {
    case 0: cairo_move_to(cr, cx - a, cy + a / 2); cairo_line_to(cr, cx + a + 1, cy + a / 2); cairo_line_to(cr, cx + 0.5, cy - a / 2 - 1); break;
    case 1: cairo_move_to(cr, cx - a, cy - a / 2); cairo_line_to(cr, cx + a + 1, cy - a / 2); cairo_line_to(cr, cx + 0.5, cy + a / 2 + 1); break;
    case 2: cairo_move_to(cr, cx + a / 2, cy - a); cairo_line_to(cr, cx + a / 2, cy + a + 1); cairo_line_to(cr, cx - a / 2 - 1, cy + 0.5); break;
    default: cairo_move_to(cr, cx - a / 2, cy - a); cairo_line_to(cr, cx - a / 2, cy + a + 1); cairo_line_to(cr, cx + a / 2 + 1, cy + 0.5); break;
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

// Works out a scroll bar's layout from the window's current size and scroll values. The bar
// rectangle is in window coordinates, just outside the client area; arrow, track and thumb values
// are distances along the bar from its start.
BarGeometry BarOf(const Window* w, int which) {
  BarGeometry g;
  Frame f = FrameOf(w);
  RECT c = ClientInWindow(w);
  bool vertical = which == SB_VERT;
  int size = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
  if (vertical)
    g.bar = {c.right, c.top, c.right + size, c.bottom};
  else
    g.bar = {c.left, c.bottom, c.right, c.bottom + size};
  int length = vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
  // On a short bar the arrows shrink to half the length each, so they cannot overlap, and hardly
  // any track is left.
  g.arrow = std::min(size, length / 2);
  g.trackStart = g.arrow;
  g.trackLength = std::max(0, length - 2 * g.arrow);
  const ScrollBar& b = w->bars[which];
  int range = b.max - b.min + 1;
  // The number of places the position can take: the last page must still fit in the range. With
  // min 0, max 99 and page 10 the range is 100 and there are 91 positions, 0 to 90.
  int positions = range - (b.page ? static_cast<int>(b.page) - 1 : 0);
  g.scrollable = b.enabled && b.max > b.min && positions > 1;
  // A bar with nothing to scroll, or with under 8 pixels of track, returns before any thumb is
  // computed; PaintFrame draws a thumb only for a nonzero length.
  if (!g.scrollable || g.trackLength < 8) return g;
  // The thumb takes the page's share of the track, at least 8 pixels. On a track of 200, page 10
  // in a range of 100 gives 20, while page 10 in a range of 1000 gives 2 and is raised to 8. The
  // 64-bit product keeps large ranges from overflowing.
  g.thumbLength = b.page ? std::max(8, static_cast<int>(static_cast<int64_t>(g.trackLength) * b.page / range))
                         : std::min(size, g.trackLength);
  g.thumbLength = std::min(g.thumbLength, g.trackLength);
  int travel = g.trackLength - g.thumbLength;
  // A position outside the reachable places is drawn at the nearest end, which keeps the thumb on
  // the track; the stored position is not changed.
  int pos = std::clamp(b.pos, b.min, b.min + positions - 1);
  // Spreads the positions over the free travel. With a track of 200 starting at 16, a thumb of 20
  // and 91 positions, position 45 gives 16 + 180 * 45 / 90 = 106. The last position puts the thumb
  // exactly against the far arrow.
  g.thumbStart = g.trackStart + (positions > 1 ? static_cast<int>(static_cast<int64_t>(travel) * (pos - b.min) / (positions - 1)) : 0);
  (void)f;
  return g;
}

// Draws the border, caption, client edge and scroll bars straight into the root's surface. The
// clip is the visible part of the window minus its client area, so the fills below may cover the
// whole window without harming client pixels.
void PaintFrame(Window* w) {
  Window* root = Root(w);
  if (!root->surface || !Visible(w)) return;
  Frame f = FrameOf(w);
  cairo_region_t* area = VisibleInRoot(w, true);
  cairo_rectangle_int_t client = InRoot(w, true);
  cairo_region_subtract_rectangle(area, &client);
  if (cairo_region_is_empty(area)) {
    cairo_region_destroy(area);
    return;
  }
  cairo_t* cr = cairo_create(root->surface);
  int n = cairo_region_num_rectangles(area);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(area, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  // The clip must be set before the translation below, because the region's rectangles are in root
  // coordinates while the drawing that follows is in window coordinates.
  cairo_clip(cr);
  cairo_region_destroy(area);
  POINT o = OffsetInRoot(w, false);
  cairo_translate(cr, o.x, o.y);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  int W = w->rect.right - w->rect.left, H = w->rect.bottom - w->rect.top;
  int x = 0, y = 0;
  if (f.border == 1) {
    Edge(cr, 0, 0, W, H, kBlack, kBlack);
  } else if (f.border >= 3) {
    // Fills the entire window rectangle; only the frame part changes, since the client area is
    // outside the clip.
    Box(cr, 0, 0, W, H, kFace);
    Edge(cr, 0, 0, W, H, kFace, kDark);
    Edge(cr, 1, 1, W - 2, H - 2, kLight, kShadow);
  }
  // From here x and y mark the inner corner of what has been drawn so far. y moves down past the
  // caption later, while x keeps the border width and also serves as the bottom margin.
  x = y = f.border;
  if (f.caption) {
    // Activity is judged by the root, so a child window with a caption is shown active whenever
    // its root is the active window.
    bool active = GetActiveWindow() == root->handle;
    Box(cr, x, y, W - 2 * x, f.caption - 1, active ? RGB(0, 0, 128) : kShadow);
    Box(cr, x, y + f.caption - 1, W - 2 * x, 1, kFace);
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // Keeps a long title out of the last 20 pixels, where the close button goes. The limit sits
    // inside the save and restore pair, so it ends with the text while the frame clip stays.
    cairo_rectangle(cr, x, y, W - 2 * x - 20, f.caption - 1);
    cairo_clip(cr);
    cairo_set_font_face(cr, paint::FaceFor("MS Sans Serif", true));
    cairo_set_font_size(cr, 11);
    SetColour(cr, active ? kLight : kFace);
    cairo_move_to(cr, x + 4, y + f.caption - 6);
    std::string utf8;
    // Each byte of the title is taken as the code point of the same value and encoded, because
    // cairo_show_text expects UTF-8: byte 0xE9 becomes the two bytes of U+00E9.
    for (unsigned char c : w->text) platform::utf8::Append(utf8, c);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
    if (w->style & WS_SYSMENU) {
      // The button is sized from the caption and sits flush against the right border: a caption of
      // 19 gives s = 14 and a button 16 wide and 13 high.
      int s = f.caption - 5, bx = W - x - s - 2, by = y + 2;
      Raised(cr, bx, by, s + 2, s - 1);
      SetColour(cr, kBlack);
      cairo_set_line_width(cr, 1.5);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
      cairo_move_to(cr, bx + 4, by + 3);
      cairo_line_to(cr, bx + s - 2, by + s - 5);
      cairo_move_to(cr, bx + s - 2, by + 3);
      cairo_line_to(cr, bx + 4, by + s - 5);
      cairo_stroke(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    y += f.caption;
  }
  if (f.edge) {
    int bw = W - 2 * x, bh = H - y - x;
    if (w->exStyle & WS_EX_CLIENTEDGE) {
      Edge(cr, x, y, bw, bh, kShadow, kLight);
      Edge(cr, x + 1, y + 1, bw - 2, bh - 2, kDark, kFace);
    } else {
      Edge(cr, x, y, bw, bh, kShadow, kLight);
    }
  }
  for (int which : {SB_VERT, SB_HORZ}) {
    if (which == SB_VERT ? !f.vbar : !f.hbar) continue;
    BarGeometry g = BarOf(w, which);
    RECT b = g.bar;
    int bw = b.right - b.left, bh = b.bottom - b.top;
    Box(cr, b.left, b.top, bw, bh, RGB(224, 224, 224));
    bool vertical = which == SB_VERT;
    COLORREF arrow = g.scrollable ? kBlack : kShadow;
    if (vertical) {
      Raised(cr, b.left, b.top, bw, g.arrow);
      Arrow(cr, b.left, b.top, std::min(bw, g.arrow), 0, arrow);
      Raised(cr, b.left, b.bottom - g.arrow, bw, g.arrow);
      Arrow(cr, b.left, b.bottom - g.arrow, std::min(bw, g.arrow), 1, arrow);
      if (g.thumbLength) Raised(cr, b.left, b.top + g.thumbStart, bw, g.thumbLength);
    } else {
      Raised(cr, b.left, b.top, g.arrow, bh);
      Arrow(cr, b.left, b.top, std::min(bh, g.arrow), 2, arrow);
      Raised(cr, b.right - g.arrow, b.top, g.arrow, bh);
      Arrow(cr, b.right - g.arrow, b.top, std::min(bh, g.arrow), 3, arrow);
      if (g.thumbLength) Raised(cr, b.left + g.thumbStart, b.top, g.thumbLength, bh);
    }
  }
  // The square where both bars end belongs to neither of them and lies outside the client area, so
  // it is filled here.
  if (f.vbar && f.hbar) {
    RECT c = ClientInWindow(w);
    Box(cr, c.right, c.bottom, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL), kFace);
  }
  cairo_destroy(cr);
  cairo_surface_mark_dirty(root->surface);
}

// Adds a region, in client coordinates, to what the window must repaint; null means the whole
// client area. The caller keeps its region. An invisible window collects nothing, and neither do
// its children through this call.
void InvalidateClient(Window* w, const cairo_region_t* rgn, bool erase, bool children) {
  if (!Visible(w)) return;
  cairo_rectangle_int_t all = R(0, 0, ClientWidth(w), ClientHeight(w));
  cairo_region_t* add = rgn ? cairo_region_copy(rgn) : cairo_region_create_rectangle(&all);
  // Trimming to the client area first means that a rectangle wholly outside it creates no update
  // region and so causes no WM_PAINT.
  cairo_region_intersect_rectangle(add, &all);
  if (!cairo_region_is_empty(add)) {
    if (!w->update) w->update = cairo_region_create();
    cairo_region_union(w->update, add);
    // Once requested, erasing stays pending even if later calls do not ask for it, until
    // BeginPaint takes it or RedrawWindow cancels it.
    w->erase = w->erase || erase;
  }
  // A parent with WS_CLIPCHILDREN does not paint over its children, so they are left alone here;
  // InvalidateAll and RedrawWindow reach them separately when asked.
  if (children && !(w->style & WS_CLIPCHILDREN))
    for (Window* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      cairo_rectangle_int_t cr = R(c->rect.left, c->rect.top, c->rect.right, c->rect.bottom);
      cairo_region_t* part = cairo_region_copy(add);
      cairo_region_intersect_rectangle(part, &cr);
      if (!cairo_region_is_empty(part)) {
        c->frameDirty = true;
        RECT ci = ClientInWindow(c);
        // Moves the part from the parent's client coordinates to the child's. For a child at 10,
        // 20 whose client area starts 2, 2 inside it, the shift is -12, -22, so the parent's point
        // 15, 30 becomes 3, 8. Anything over the child's frame falls outside its client area and
        // is trimmed in the recursive call.
        cairo_region_translate(part, -(c->rect.left + ci.left), -(c->rect.top + ci.top));
        InvalidateClient(c, part, erase, true);
      }
      cairo_region_destroy(part);
    }
  cairo_region_destroy(add);
}

// Marks the frame as well as the client area. InvalidateClient stops at a parent with
// WS_CLIPCHILDREN, so in that case the visible children are invalidated one by one here.
void InvalidateAll(Window* w, bool erase) {
  w->frameDirty = true;
  InvalidateClient(w, nullptr, erase, true);
  if (w->style & WS_CLIPCHILDREN)
    for (Window* c : w->children)
      if (c->style & WS_VISIBLE) InvalidateAll(c, erase);
}

// Gives the root a surface matching its current size; to be called after the size changes. An
// unchanged size keeps the surface and triggers no repaint. The minimum of 1 keeps a surface in
// place even for a window of zero size.
void RootChanged(Window* root) {
  int width = std::max(1, static_cast<int>(root->rect.right - root->rect.left));
  int height = std::max(1, static_cast<int>(root->rect.bottom - root->rect.top));
  if (root->surface && cairo_image_surface_get_width(root->surface) == width &&
      cairo_image_surface_get_height(root->surface) == height)
    return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  SetColour(cr, kFace);
  // The face colour shows in the strips a growing window gains until they are painted; the old
  // image is copied over it at the top left, so the contents do not flash meanwhile.
  cairo_paint(cr);
  if (root->surface) {
    cairo_set_source_surface(cr, root->surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(root->surface);
  }
  cairo_destroy(cr);
  root->surface = s;
  InvalidateAll(root, true);
}

// Frees the surface, the pending update region and the private device context. Each pointer is
// cleared, so a second call does nothing.
void FreePaintState(Window* w) {
  if (w->surface) cairo_surface_destroy(w->surface);
  w->surface = nullptr;
  if (w->update) cairo_region_destroy(w->update);
  w->update = nullptr;
  if (w->ownDc) gdi::FreeDc(gdi::AsDc(w->ownDc));
  w->ownDc = nullptr;
}

void DestroyCaretOf(HWND h) {
  if (g_caret.window == h) g_caret = Caret();
}

// The caret inverts its rectangle in a copy of the pixels shown.
void OverlayCaret(uint32_t* pixels, int width, int height, int stride, Window* root, int dx, int dy) {
  // dx and dy lead from root coordinates to the buffer, and stride counts pixels, not bytes. Only
  // the caller's copy is changed, so moving or hiding the caret never needs the surface underneath
  // restored.
  Window* w = Find(g_caret.window);
  if (!w || g_caret.hidden > 0 || Root(w) != root || !Visible(w)) return;
  cairo_region_t* vis = VisibleInRoot(w, false);
  POINT o = OffsetInRoot(w, true);
  cairo_rectangle_int_t cr = R(o.x + g_caret.pos.x, o.y + g_caret.pos.y, o.x + g_caret.pos.x + g_caret.width,
                               o.y + g_caret.pos.y + g_caret.height);
  // Cutting the visible region to the caret's rectangle keeps the caret off covering windows and
  // inside the client area.
  cairo_region_intersect_rectangle(vis, &cr);
  int n = cairo_region_num_rectangles(vis);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(vis, i, &r);
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) {
        int px = x + dx, py = y + dy;
        // Inverts the colour bits and leaves the alpha byte: 0xFFFFFFFF becomes 0xFF000000.
        if (px >= 0 && py >= 0 && px < width && py < height) pixels[static_cast<size_t>(py) * stride + px] ^= 0xFFFFFF;
      }
  }
  cairo_region_destroy(vis);
}

namespace {

// Sets the alpha of n pixels that were just copied in whole (a copy the
// address sanitizer checks as one range): a pixel at a time under the
// sanitizer, this is most of a drawing of the screen. (The copies are
// memcpy, not std::copy: the sanitizer's memmove moves a byte at a time.)
__attribute__((no_sanitize_address)) void MakeOpaque(uint32_t* pixels, size_t n) {
  // The top byte of a CAIRO_FORMAT_RGB24 pixel carries no meaning, so it is set for use as alpha:
  // 0x00C0C0C0 becomes 0xFFC0C0C0.
  for (size_t i = 0; i < n; ++i) pixels[i] |= 0xFF000000u;
}

// A window's pixels as shown into p, whose storage is kept: a row at a time
// from its root's surface (black past the surface's edge), the caret on top.
void SnapshotInto(HWND window, Pixels& p) {
  // Set first so that an unknown window or a missing surface leaves a size of 0 by 0, which
  // ScreenLayer checks for.
  p.width = p.height = 0;
  Window* w = Find(window);
  Window* root = w ? Root(w) : nullptr;
  if (!root || !root->surface) {
    p.pixels.clear();
    return;
  }
  POINT o = OffsetInRoot(w, false);
  p.width = std::max(0, static_cast<int>(w->rect.right - w->rect.left));
  p.height = std::max(0, static_cast<int>(w->rect.bottom - w->rect.top));
  // Every pixel is written below: what the storage held is not cleared first.
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  // Cairo may hold drawing back; the flush is required before its pixel memory is read directly.
  cairo_surface_flush(root->surface);
  const unsigned char* data = cairo_image_surface_get_data(root->surface);
  int stride = cairo_image_surface_get_stride(root->surface);
  int sw = cairo_image_surface_get_width(root->surface), sh = cairo_image_surface_get_height(root->surface);
  // The columns that lie on the surface.
  const int from = std::clamp(-static_cast<int>(o.x), 0, p.width), to = std::clamp(sw - static_cast<int>(o.x), from, p.width);
  for (int y = 0; y < p.height; ++y) {
    uint32_t* out = p.pixels.data() + static_cast<size_t>(y) * p.width;
    const int sy = o.y + y;
    if (sy < 0 || sy >= sh) {
      std::fill(out, out + p.width, 0xFF000000u);
      continue;
    }
    const uint32_t* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(sy) * stride) + o.x;
    // Example: a window 50 wide at o.x = -5 on a surface 40 wide has from = 5 and to = 45, so 5
    // black pixels, 40 copied ones and 5 more black ones make up the row.
    std::fill(out, out + from, 0xFF000000u);
    std::memcpy(out + from, in + from, sizeof(uint32_t) * static_cast<size_t>(to - from));
    MakeOpaque(out + from, static_cast<size_t>(to - from));
    std::fill(out + to, out + p.width, 0xFF000000u);
  }
  OverlayCaret(p.pixels.data(), p.width, p.height, p.width, root, -o.x, -o.y);
}

// The windows on the forms' screen, bottom first, the caret on top, each
// pixel of the screen taken from the window pixel under it at the scale. The
// screen is drawn whenever anything changed: the window's pixels and the
// columns' sources are kept from one drawing to the next, so that a drawing
// costs no allocation of a window's size, and no division a pixel.
void ScreenLayer(paint::Image& screen, double scale) {
  // Written as a negated test so that NaN also falls back to 1, along with zero and negative
  // scales.
  if (!(scale > 0)) scale = 1;
  // These buffers are shared by all calls, so two drawings must not overlap in time.
  static Pixels p;
  static std::vector<int> columns;
  auto& tops = TopLevels();
  // The list has the topmost window first; walking it backwards lets upper windows overwrite lower
  // ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = *it;
    if (!Visible(w) || !w->surface) continue;
    SnapshotInto(w->handle, p);
    if (p.width <= 0 || p.height <= 0) continue;
    // Both edges are rounded the same way, so windows that touch still touch after scaling: at 1.5
    // a right edge of 21 and a neighbour's left edge of 21 both land on 31.
    int x0 = static_cast<int>(std::floor(w->rect.left * scale)), y0 = static_cast<int>(std::floor(w->rect.top * scale));
    int x1 = static_cast<int>(std::floor(w->rect.right * scale)), y1 = static_cast<int>(std::floor(w->rect.bottom * scale));
    const int from = std::max(0, x0), to = std::min(screen.width, x1);
    if (from >= to) continue;
    // At the window's own size (the scale 1 of a display of the screen's
    // size) a row of the screen is a run of the window's row.
    if (scale == 1 && x1 - x0 == p.width && y1 - y0 == p.height) {
      for (int y = std::max(0, y0); y < std::min(screen.height, y1); ++y) {
        const uint32_t* in = p.pixels.data() + static_cast<size_t>(y - y0) * p.width;
        std::memcpy(screen.pixels.data() + static_cast<size_t>(y) * screen.width + from, in + (from - x0),
                    sizeof(uint32_t) * static_cast<size_t>(to - from));
      }
      continue;
    }
    columns.resize(static_cast<size_t>(to - from));
    // Maps each screen column back to a window column once for all rows. At scale 2 with x0 = 20,
    // column 23 reads window column 1. The minimum keeps the index within the row.
    for (int x = from; x < to; ++x) columns[static_cast<size_t>(x - from)] = std::min(p.width - 1, static_cast<int>((x - x0) / scale));
    for (int y = std::max(0, y0); y < std::min(screen.height, y1); ++y) {
      int sy = std::min(p.height - 1, static_cast<int>((y - y0) / scale));
      const uint32_t* in = p.pixels.data() + static_cast<size_t>(sy) * p.width;
      uint32_t* out = screen.pixels.data() + static_cast<size_t>(y) * screen.width;
      for (int x = from; x < to; ++x) out[x] = in[columns[static_cast<size_t>(x - from)]];
    }
  }
}

struct LayerRegistration {
  LayerRegistration() { paint::SetScreenLayer(ScreenLayer); }
} g_paintLayer;

cairo_region_t* ClientRegion(Window* w, const RECT* rect) {
  cairo_rectangle_int_t r = rect ? R(rect->left, rect->top, rect->right, rect->bottom) : R(0, 0, ClientWidth(w), ClientHeight(w));
  return cairo_region_create_rectangle(&r);
}

// Sends the pending paint messages at once, parent before children. A handler may destroy the
// window, so it is looked up again by handle after each message and the stale pointer is not used.
void PaintNow(Window* w, bool children) {
  HWND h = w->handle;
  if (!Visible(w)) return;
  if (w->frameDirty) {
    // Cleared before sending, so a request made by the handler itself is not lost.
    w->frameDirty = false;
    Send(w, WM_NCPAINT, 1, 0);
    if (!Find(h)) return;
  }
  if (w->update || w->internalPaint) {
    Send(w, WM_PAINT, 0, 0);
    if (!Find(h)) return;
  }
  if (!children) return;
  // Handlers may add, remove or reorder children, so handles are collected first and each one is
  // looked up again when its turn comes.
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND k : kids)
    if (Window* c = Find(k)) PaintNow(c, true);
}

// A class with CS_OWNDC gets one client context per window, made on first use and kept until
// FreePaintState. Other requests, and those for the whole window, get a new context that ReleaseDC
// must free.
HDC WindowDc(Window* w, bool whole) {
  if ((w->cls->style & CS_OWNDC) && !whole) {
    if (!gdi::AsDc(w->ownDc)) {
      gdi::Dc* d = gdi::NewDc(gdi::Dc::kWindow);
      d->window = w->handle;
      d->ownDc = true;
      w->ownDc = d;
    }
    return w->ownDc;
  }
  gdi::Dc* d = gdi::NewDc(gdi::Dc::kWindow);
  d->window = w->handle;
  d->wholeWindow = whole;
  return d;
}

}  // namespace

Pixels Snapshot(HWND window) {
  Pixels p;
  SnapshotInto(window, p);
  return p;
}

}  // namespace platform::wnd

using namespace platform;
using namespace platform::wnd;

extern "C" BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    // A null window invalidates every top-level window; the rectangle is ignored then.
    for (Window* t : TopLevels()) InvalidateAll(t, erase);
    return TRUE;
  }
  Window* w = Checked(window);
  if (!w) return FALSE;
  cairo_region_t* r = ClientRegion(w, rect);
  InvalidateClient(w, r, erase, true);
  cairo_region_destroy(r);
  return TRUE;
}

extern "C" BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  auto* g = HandleAs<gdi::Region>(region);
  // A region handle that yields no region means the whole client area. The region stays with its
  // handle, since InvalidateClient works on a copy.
  InvalidateClient(w, g ? g->rgn : nullptr, erase, true);
  return TRUE;
}

extern "C" BOOL ValidateRect(HWND window, const RECT* rect) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  // Dropped even when only a part of the window is validated.
  w->internalPaint = false;
  if (!w->update) return TRUE;
  if (!rect) {
    cairo_region_destroy(w->update);
    w->update = nullptr;
    return TRUE;
  }
  cairo_rectangle_int_t r = R(rect->left, rect->top, rect->right, rect->bottom);
  cairo_region_subtract_rectangle(w->update, &r);
  // An empty region is replaced by null because PaintNow and GetUpdateRect test the pointer, not
  // the contents.
  if (cairo_region_is_empty(w->update)) {
    cairo_region_destroy(w->update);
    w->update = nullptr;
  }
  return TRUE;
}

extern "C" BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  cairo_rectangle_int_t e{0, 0, 0, 0};
  // Reports the bounding box, which may include areas that need no painting. With nothing pending
  // the rectangle is all zeros and the result is false.
  if (w->update) cairo_region_get_extents(w->update, &e);
  if (rect) *rect = {e.x, e.y, e.x + e.width, e.y + e.height};
  return w->update != nullptr;
}

extern "C" HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* w = Checked(window);
  if (!w || !paint) return nullptr;
  std::memset(paint, 0, sizeof *paint);
  // Remembers whether the hide succeeded. It fails when the caret is not this window's, and
  // EndPaint must then not show it, or the hide count would go out of balance.
  paint->rgbReserved[0] = HideCaret(window) ? 1 : 0;
  if (w->frameDirty) {
    w->frameDirty = false;
    Send(w, WM_NCPAINT, 1, 0);
    if (!Find(window)) return nullptr;
  }
  // The update region itself passes to the device context as its paint clip. The window's pointer
  // is cleared before any erasing, so whatever is invalidated during painting starts a new region
  // for the next WM_PAINT.
  cairo_region_t* region = w->update ? w->update : cairo_region_create();
  w->update = nullptr;
  w->internalPaint = false;
  bool erase = w->erase;
  w->erase = false;
  HDC dc = WindowDc(w, false);
  if (gdi::Dc* d = gdi::AsDc(dc)) {
    // A kept context can still hold the clip of an earlier BeginPaint that had no EndPaint.
    if (d->paintClip) cairo_region_destroy(d->paintClip);
    d->paintClip = region;
  } else {
    cairo_region_destroy(region);
  }
  cairo_rectangle_int_t e{0, 0, 0, 0};
  if (gdi::Dc* d = gdi::AsDc(dc)) cairo_region_get_extents(d->paintClip, &e);
  paint->rcPaint = {e.x, e.y, e.x + e.width, e.y + e.height};
  paint->hdc = dc;
  // True only if erasing was due and the WM_ERASEBKGND handler returned 0, which tells the painter
  // to fill the background itself.
  paint->fErase = erase ? (Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0) : FALSE;
  return dc;
}

extern "C" BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  if (gdi::Dc* d = gdi::AsDc(paint->hdc)) {
    // The clip has to go before the release: a CS_OWNDC context survives ReleaseDC and would
    // otherwise go on limiting later drawing.
    if (d->paintClip) cairo_region_destroy(d->paintClip);
    d->paintClip = nullptr;
  }
  ReleaseDC(window, paint->hdc);
  if (paint->rgbReserved[0]) ShowCaret(window);
  return TRUE;
}

extern "C" BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  if (!window) {
    // Redrawing at once can run handlers that change the list of top-level windows, so the handles
    // are copied before the loop.
    std::vector<HWND> tops;
    for (Window* t : TopLevels()) tops.push_back(t->handle);
    for (HWND h : tops) RedrawWindow(h, nullptr, nullptr, flags);
    return TRUE;
  }
  Window* w = Checked(window);
  if (!w) return FALSE;
  // Governs only the immediate painting at the end; invalidation below makes its own choice from
  // the flags.
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  auto* g = HandleAs<gdi::Region>(region);
  // A region takes precedence over the rectangle. Either way r is a private copy, so it can be
  // destroyed at the end without touching the caller's.
  cairo_region_t* r = g ? cairo_region_copy(g->rgn) : ClientRegion(w, rect);
  if (flags & RDW_INVALIDATE) {
    InvalidateClient(w, r, (flags & RDW_ERASE) != 0, !(flags & RDW_NOCHILDREN));
    // InvalidateClient skips the children of such a parent, so they are marked here, each in full
    // rather than just where r overlaps it.
    if ((flags & RDW_ALLCHILDREN) && (w->style & WS_CLIPCHILDREN))
      for (Window* c : w->children) InvalidateAll(c, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) w->frameDirty = true;
  }
  if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  if (flags & RDW_VALIDATE) {
    if (w->update) {
      cairo_region_subtract(w->update, r);
      if (cairo_region_is_empty(w->update)) {
        cairo_region_destroy(w->update);
        w->update = nullptr;
      }
    }
    if (flags & RDW_NOFRAME) w->frameDirty = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    if (flags & RDW_NOERASE) w->erase = false;
  }
  cairo_region_destroy(r);
  // RDW_ERASENOW is handled like RDW_UPDATENOW: WM_PAINT goes out too, not just the erasing.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(w, children);
  return TRUE;
}

extern "C" BOOL UpdateWindow(HWND window) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  PaintNow(w, true);
  return TRUE;
}

extern "C" HDC GetDC(HWND window) {
  if (!window) return gdi::NewDc(gdi::Dc::kScreen);
  Window* w = Checked(window);
  return w ? WindowDc(w, false) : nullptr;
}

extern "C" HDC GetWindowDC(HWND window) {
  if (!window) return gdi::NewDc(gdi::Dc::kScreen);
  Window* w = Checked(window);
  return w ? WindowDc(w, true) : nullptr;
}

// A private context stays alive and counts as released. Window and screen contexts are freed; any
// other kind is left alone and gives 0.
extern "C" int ReleaseDC(HWND, HDC dc) {
  gdi::Dc* d = gdi::AsDc(dc);
  if (!d) return 0;
  if (d->ownDc) return 1;
  if (d->kind == gdi::Dc::kWindow || d->kind == gdi::Dc::kScreen) {
    gdi::FreeDc(d);
    return 1;
  }
  return 0;
}

// Moves client pixels within the root's surface, along with the pending update region, optionally
// the children, and the caret. It then works out the area the move left without valid pixels. All
// regions are in client coordinates, and the return value gives the complexity of that uncovered
// area.
extern "C" int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                              RECT* updateRect, UINT flags) {
  Window* w = Checked(window);
  if (!w) return ERROR;
  cairo_rectangle_int_t all = R(0, 0, ClientWidth(w), ClientHeight(w));
  cairo_region_t* area = cairo_region_create_rectangle(&all);
  if (scroll) {
    cairo_rectangle_int_t s = R(scroll->left, scroll->top, scroll->right, scroll->bottom);
    cairo_region_intersect_rectangle(area, &s);
  }
  if (clip) {
    cairo_rectangle_int_t c = R(clip->left, clip->top, clip->right, clip->bottom);
    cairo_region_intersect_rectangle(area, &c);
  }
  // The pixels that can move: visible both where they are and where they go.
  cairo_region_t* visible = VisibleInRoot(w, false);
  POINT o = OffsetInRoot(w, true);
  cairo_region_translate(visible, -o.x, -o.y);
  cairo_region_t* src = cairo_region_copy(area);
  cairo_region_intersect(src, visible);
  // With a client 100 wide and dx = -10, the source spans 0 to 100, the shifted region -10 to 90,
  // and the cut leaves 0 to 90 as destination; 90 to 100 is then uncovered.
  cairo_region_t* dst = cairo_region_copy(src);
  cairo_region_translate(dst, dx, dy);
  cairo_region_intersect(dst, area);
  cairo_region_intersect(dst, visible);
  Window* root = Root(w);
  if (root->surface && (dx || dy) && !cairo_region_is_empty(dst)) {
    cairo_surface_flush(root->surface);
    unsigned char* data = cairo_image_surface_get_data(root->surface);
    int stride = cairo_image_surface_get_stride(root->surface);
    int sw = cairo_image_surface_get_width(root->surface), sh = cairo_image_surface_get_height(root->surface);
    // Source and destination usually overlap, so pixels are read from a full copy; reading the
    // live surface could pick up pixels already overwritten.
    std::vector<uint32_t> copy(static_cast<size_t>(sw) * sh);
    for (int y = 0; y < sh; ++y)
      std::memcpy(&copy[static_cast<size_t>(y) * sw], data + static_cast<size_t>(y) * stride, sw * 4);
    int n = cairo_region_num_rectangles(dst);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(dst, i, &r);
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
          // tx, ty is where a pixel lands in the root and fx, fy is where it comes from.
          int tx = x + o.x, ty = y + o.y, fx = tx - dx, fy = ty - dy;
          if (tx < 0 || ty < 0 || tx >= sw || ty >= sh || fx < 0 || fy < 0 || fx >= sw || fy >= sh) continue;
          reinterpret_cast<uint32_t*>(data + static_cast<size_t>(ty) * stride)[tx] = copy[static_cast<size_t>(fy) * sw + fx];
        }
    }
    cairo_surface_mark_dirty(root->surface);
  }
  // What was waiting to be painted moves with the pixels.
  if (w->update) {
    // Only the part inside the scrolled area moves, and what is shifted out of that area is
    // dropped. Pending areas elsewhere in the window stay where they are.
    cairo_region_t* moving = cairo_region_copy(w->update);
    cairo_region_intersect(moving, area);
    cairo_region_subtract(w->update, moving);
    cairo_region_translate(moving, dx, dy);
    cairo_region_intersect(moving, area);
    cairo_region_union(w->update, moving);
    cairo_region_destroy(moving);
  }
  // What no moved pixel filled. That includes places whose source was hidden behind another
  // window, not just the strip along the edge.
  cairo_region_t* uncovered = cairo_region_copy(area);
  cairo_region_subtract(uncovered, dst);
  cairo_region_intersect(uncovered, visible);
  if (flags & SW_INVALIDATE) InvalidateClient(w, uncovered, (flags & SW_ERASE) != 0, true);
  // The caller's region handle stays the same; its contents are replaced by a copy.
  if (auto* g = HandleAs<gdi::Region>(update)) {
    cairo_region_destroy(g->rgn);
    g->rgn = cairo_region_copy(uncovered);
  }
  cairo_rectangle_int_t e;
  cairo_region_get_extents(uncovered, &e);
  if (updateRect) *updateRect = {e.x, e.y, e.x + e.width, e.y + e.height};
  int kind = cairo_region_is_empty(uncovered) ? NULLREGION : cairo_region_num_rectangles(uncovered) == 1 ? SIMPLEREGION : COMPLEXREGION;
  if (flags & SW_SCROLLCHILDREN) {
    // SetWindowPos may lead to changes in the child list, so the handles are collected beforehand.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) {
      Window* c = Find(k);
      if (!c) continue;
      cairo_rectangle_int_t cr = R(c->rect.left, c->rect.top, c->rect.right, c->rect.bottom);
      // Children entirely outside the area stay put only when a scroll rectangle was given;
      // without one they all move.
      if (scroll && cairo_region_contains_rectangle(area, &cr) == CAIRO_REGION_OVERLAP_OUT) continue;
      SetWindowPos(k, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (g_caret.window == window) {
    // A width or height of 0 counts as 1, since an empty rectangle would never be found to overlap
    // the area.
    cairo_rectangle_int_t cr = R(g_caret.pos.x, g_caret.pos.y, g_caret.pos.x + std::max(1, g_caret.width),
                                 g_caret.pos.y + std::max(1, g_caret.height));
    if (cairo_region_contains_rectangle(area, &cr) != CAIRO_REGION_OVERLAP_OUT) {
      g_caret.pos.x += dx;
      g_caret.pos.y += dy;
    }
  }
  for (cairo_region_t* r : {area, visible, src, dst, uncovered}) cairo_region_destroy(r);
  return kind;
}

extern "C" BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip) {
  // Without a rectangle the children move along with the contents; with one they stay.
  return ScrollWindowEx(window, dx, dy, rect, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (rect ? 0u : SW_SCROLLCHILDREN)) != ERROR;
}

// ---- Caret -----------------------------------------------------------------

extern "C" BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  // Replaces any existing caret, even one belonging to another window.
  g_caret = Caret();
  g_caret.window = window;
  int bw = 0, bh = 0;
  // In Win32 the value 1 asks for a grey caret and is not a real handle, so it must not be passed
  // to GetObjectA.
  if (bitmap && reinterpret_cast<uintptr_t>(bitmap) > 1) {
    BITMAP bm{};
    if (GetObjectA(bitmap, sizeof bm, &bm)) {
      bw = bm.bmWidth;
      bh = bm.bmHeight;
    }
  }
  // The bitmap's size wins, then the size given, then the system border width for a 0. The bitmap
  // supplies only its size; OverlayCaret always draws by inverting.
  g_caret.width = bw ? bw : width ? width : GetSystemMetrics(SM_CXBORDER);
  g_caret.height = bh ? bh : height ? height : GetSystemMetrics(SM_CYBORDER);
  g_caret.hidden = 1;  // created hidden
  return TRUE;
}

extern "C" BOOL DestroyCaret() {
  if (!g_caret.window) return FALSE;
  g_caret = Caret();
  return TRUE;
}

extern "C" BOOL ShowCaret(HWND window) {
  // Refuses at 0, so the count cannot go negative: two hides always need two shows. A null window
  // stands for whichever window has the caret.
  if (!g_caret.window || (window && window != g_caret.window) || g_caret.hidden == 0) return FALSE;
  --g_caret.hidden;
  return TRUE;
}

extern "C" BOOL HideCaret(HWND window) {
  if (!g_caret.window || (window && window != g_caret.window)) return FALSE;
  ++g_caret.hidden;
  return TRUE;
}

extern "C" BOOL SetCaretPos(int x, int y) {
  if (!g_caret.window) return FALSE;
  // Only stores the position; the caret appears there the next time OverlayCaret runs, and nothing
  // is invalidated.
  g_caret.pos = {x, y};
  return TRUE;
}

extern "C" BOOL GetCaretPos(POINT* point) {
  if (!point || !g_caret.window) return FALSE;
  *point = g_caret.pos;
  return TRUE;
}

// In milliseconds, as Win32 defines it. The drawing of the caret here does not blink by itself.
extern "C" UINT GetCaretBlinkTime() { return 530; }
