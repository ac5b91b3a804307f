/*
 * Wraps a GDI device context and font in objects that release them. Most calls go straight to GDI
 * with the held handle, and the setters for origins and extents return the previous value instead
 * of a success flag. The base deletes its context only if it owns it; the client variant borrows
 * one from a window and gives it back. CHalvDC also swaps in a font of its own and restores the
 * earlier one before the context goes.
 */
#include "editor/nonmfc_dc.h"

CNonMFCDC::~CNonMFCDC() {
  if (dc_ && owns_) ::DeleteDC(dc_);
}

HGDIOBJ CNonMFCDC::SelectStockObject(int index) { return ::SelectObject(dc_, ::GetStockObject(index)); }
HGDIOBJ CNonMFCDC::SelectObject(HGDIOBJ object) { return ::SelectObject(dc_, object); }
COLORREF CNonMFCDC::SetBkColor(COLORREF color) { return ::SetBkColor(dc_, color); }
COLORREF CNonMFCDC::SetTextColor(COLORREF color) { return ::SetTextColor(dc_, color); }
int CNonMFCDC::SetMapMode(int mode) { return ::SetMapMode(dc_, mode); }

POINT CNonMFCDC::SetViewportOrgEx(int x, int y) {
  // Stays 0,0 if the call fails, so a failure looks the same as an earlier origin of 0,0.
  POINT previous{0, 0};
  ::SetViewportOrgEx(dc_, x, y, &previous);
  return previous;
}

SIZE CNonMFCDC::SetViewportExtEx(int cx, int cy) {
  SIZE previous{0, 0};
  ::SetViewportExtEx(dc_, cx, cy, &previous);
  return previous;
}

SIZE CNonMFCDC::SetWindowExtEx(int cx, int cy) {
  SIZE previous{0, 0};
  ::SetWindowExtEx(dc_, cx, cy, &previous);
  return previous;
}

BOOL CNonMFCDC::TextOutA(int x, int y, LPCSTR text, int count) { return ::TextOutA(dc_, x, y, text, count); }
int CNonMFCDC::DrawTextA(LPCSTR text, int count, RECT* rect, UINT format) {
  return ::DrawTextA(dc_, text, count, rect, format);
}
int CNonMFCDC::Escape(int code, int inSize, LPCSTR in, void* out) { return ::Escape(dc_, code, inSize, in, out); }

BOOL CNonMFCDC::DeleteDC() {
  HDC dc = dc_;
  // Cleared so that the destructor does not delete the context again; a second call returns FALSE.
  dc_ = nullptr;
  return dc ? ::DeleteDC(dc) : FALSE;
}

int CNonMFCDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(dc_, index); }
BOOL CNonMFCDC::DPtoLP(POINT* points, int count) const { return ::DPtoLP(dc_, points, count); }
// A RECT has the layout of two POINTs, left-top and right-bottom, so it converts as an array of 2.
BOOL CNonMFCDC::DPtoLP(RECT* rect) const { return ::DPtoLP(dc_, reinterpret_cast<POINT*>(rect), 2); }
BOOL CNonMFCDC::LPtoDP(POINT* points, int count) const { return ::LPtoDP(dc_, points, count); }
BOOL CNonMFCDC::LPtoDP(RECT* rect) const { return ::LPtoDP(dc_, reinterpret_cast<POINT*>(rect), 2); }
BOOL CNonMFCDC::GetTextMetricsA(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(dc_, metrics); }
BOOL CNonMFCDC::GetCharWidthA(UINT first, UINT last, int* widths) const {
  return ::GetCharWidthA(dc_, first, last, widths);
}

// Opaque text output with no characters paints just the rectangle in the background colour. That
// colour stays set on the context afterwards.
void CNonMFCDC::FillSolidRect(const RECT* rect, COLORREF color) {
  ::SetBkColor(dc_, color);
  ::ExtTextOutA(dc_, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

int CNonMFCDC::SelectClipRgn(HRGN region) { return ::SelectClipRgn(dc_, region); }
int CNonMFCDC::SaveDC() { return ::SaveDC(dc_); }
BOOL CNonMFCDC::RestoreDC(int level) { return ::RestoreDC(dc_, level); }

POINT CNonMFCDC::MoveToEx(int x, int y) {
  POINT previous{0, 0};
  ::MoveToEx(dc_, x, y, &previous);
  return previous;
}

BOOL CNonMFCDC::LineTo(int x, int y) { return ::LineTo(dc_, x, y); }
BOOL CNonMFCDC::ExtTextOutA(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  return ::ExtTextOutA(dc_, x, y, options, rect, text, count, dx);
}
BOOL CNonMFCDC::InvertRect(const RECT* rect) { return ::InvertRect(dc_, rect); }
BOOL CNonMFCDC::BitBlt(int x, int y, int width, int height, const CNonMFCDC* source, int sx, int sy, DWORD rop) {
  // A null source is for raster operations that read none, such as PATCOPY.
  return ::BitBlt(dc_, x, y, width, height, source ? source->dc_ : nullptr, sx, sy, rop);
}

POINT CNonMFCDC::SetWindowOrgEx(int x, int y) {
  POINT previous{0, 0};
  ::SetWindowOrgEx(dc_, x, y, &previous);
  return previous;
}

// The base is given no handle and does not own the one set here. A null pointer or a null window
// yields the screen's context.
CNonMFCClientDC::CNonMFCClientDC(const HWND* window) : CNonMFCDC(nullptr) {
  window_ = window ? *window : nullptr;
  dc_ = ::GetDC(window_);
}

CNonMFCClientDC::~CNonMFCClientDC() {
  // ReleaseDC needs the window the context was taken from, which is why window_ is kept.
  if (dc_) ::ReleaseDC(window_, dc_);
  dc_ = nullptr;  // the base leaves a borrowed DC alone anyway
}

CNonMFCFont::~CNonMFCFont() { DeleteObject(); }

BOOL CNonMFCFont::CreateFontIndirectA(const LOGFONTA* font) {
  // Drops the font from an earlier call, so one object can be reused without leaking handles.
  DeleteObject();
  font_ = ::CreateFontIndirectA(font);
  return font_ != nullptr;
}

BOOL CNonMFCFont::DeleteObject() {
  // Having no font counts as success.
  if (!font_) return 1;
  HFONT font = font_;
  font_ = nullptr;
  return ::DeleteObject(font);
}

CHalvDC::CHalvDC() : CNonMFCDC() { dc_ = ::CreateCompatibleDC(nullptr); }

CHalvDC::~CHalvDC() {
  // GDI does not delete a font that is still selected, so the earlier font goes back first. The
  // base destructor deals with the context only after this one.
  if (replaced_) ::SelectObject(dc_, replaced_);
  delete font_;
}

// Returns the font the context had before any of ours: a second call gives the same stock font as
// the first, because that font is selected again before ours is deleted and remade.
HGDIOBJ CHalvDC::SelectDisplayFont(int flag, const LOGFONTA& font) {
  if (font_ && font_->GetSafeHandle()) {
    ::SelectObject(dc_, replaced_);
    font_->DeleteObject();
  } else if (!font_) {
    font_ = new CNonMFCFont;
  }
  font_->CreateFontIndirectA(&font);
  replaced_ = ::SelectObject(dc_, font_->GetSafeHandle());
  selected_ = flag;
  return replaced_;
}
