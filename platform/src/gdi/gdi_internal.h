// What the window manager and the printer share with the device contexts.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/messages.h"

namespace platform::gdi {

class GdiObject : public Object {
 public:
  virtual DWORD Type() const = 0;
  int uses = 0;           // selections in DCs (saved states included)
  bool doomed = false;    // DeleteObject came while it was selected
  bool stock = false;
};

class Pen : public GdiObject {
 public:
  DWORD Type() const override { return OBJ_PEN; }
  int style = PS_SOLID, width = 1;
  COLORREF color = 0;
};

class Brush : public GdiObject {
 public:
  DWORD Type() const override { return OBJ_BRUSH; }
  UINT style = BS_SOLID;
  COLORREF color = 0xFFFFFF;
  int hatch = 0;
};

class Font : public GdiObject {
 public:
  DWORD Type() const override { return OBJ_FONT; }
  LOGFONTA lf{};
};

class Bitmap : public GdiObject {
 public:
  ~Bitmap() override;
  DWORD Type() const override { return OBJ_BITMAP; }
  cairo_surface_t* surface = nullptr;  // RGB24 image
  HDC selectedInto = nullptr;
};

class Palette : public GdiObject {
 public:
  DWORD Type() const override { return OBJ_PAL; }
  std::vector<PALETTEENTRY> entries;
};

class Region : public GdiObject {
 public:
  ~Region() override;
  DWORD Type() const override { return OBJ_REGION; }
  cairo_region_t* rgn = nullptr;
};

// Where a window DC draws, asked afresh for every operation because the
// window may have moved, been resized or destroyed since.
struct WindowTarget {
  cairo_surface_t* surface = nullptr;  // the top-level window's image; null: draw nothing
  int ox = 0, oy = 0;                  // device (0, 0) in the surface
  cairo_region_t* visible = nullptr;   // device coordinates, owned by the caller of the hook
};
using WindowTargetFn = bool (*)(HWND window, bool wholeWindow, WindowTarget* out);
void SetWindowTargetFn(WindowTargetFn fn);

struct State {
  int mapMode = MM_TEXT;
  POINT wOrg{0, 0}, vOrg{0, 0};
  SIZE wExt{1, 1}, vExt{1, 1};
  COLORREF text = 0, bk = 0xFFFFFF;
  int bkMode = OPAQUE, rop2 = R2_COPYPEN;
  UINT align = TA_LEFT | TA_TOP;
  HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr, bitmap = nullptr;
  POINT pos{0, 0};
  cairo_region_t* clip = nullptr;  // device coordinates; null: none
};

class Dc : public Object {
 public:
  enum Kind { kInfo, kScreen, kWindow, kMemory, kPrinter };
  ~Dc() override;
  Kind kind = kInfo;
  // Window DCs.
  HWND window = nullptr;
  bool wholeWindow = false;           // GetWindowDC: the frame too
  cairo_region_t* paintClip = nullptr;  // BeginPaint's update region, device coordinates
  bool ownDc = false;                 // a CS_OWNDC window's DC: ReleaseDC keeps it
  // Printer DCs: the page being drawn (a PDF surface in points), and the
  // device's size and resolution.
  cairo_surface_t* page = nullptr;
  int dpiX = 96, dpiY = 96, width = 800, height = 600;
  int physWidth = 0, physHeight = 0, offsetX = 0, offsetY = 0;
  State st;
  std::vector<State> saved;
  HPALETTE palette = nullptr;
};

Dc* AsDc(HDC dc);
// The DC of a handle, or null with ERROR_INVALID_HANDLE set.
Dc* DcOrFail(HDC dc);
// A new bitmap of the given size (black).
HBITMAP MakeBitmap(int width, int height);
// A DC of the given kind with the default objects selected.
Dc* NewDc(Dc::Kind kind);
// Releases a DC's selections and deletes it.
void FreeDc(Dc* dc);
// The surface a DC draws into now and where its device origin lies there;
// false when it draws nowhere (an information DC, a destroyed window).
struct Target {
  cairo_surface_t* surface = nullptr;
  int ox = 0, oy = 0;
  double scale = 1;                 // device pixels to surface units (printer pages)
  cairo_region_t* clip = nullptr;   // surface coordinates, owned by Target
  ~Target();
};
bool TargetOf(Dc* dc, Target* out);

// Logical to device and back, rounded as GDI does.
POINT ToDevice(const Dc* dc, int x, int y);
POINT ToLogical(const Dc* dc, int x, int y);
// Device pixels per logical unit on each axis (signed).
double ScaleX(const Dc* dc);
double ScaleY(const Dc* dc);

// COLORREF to cairo's pixel and back.
inline uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline COLORREF FromPixel(uint32_t p) { return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255); }

// The default GUI font's LOGFONT ("MS Sans Serif", 8 points at the screen's
// resolution), used by dialogs and controls.
LOGFONTA DefaultGuiFont();

}  // namespace platform::gdi
