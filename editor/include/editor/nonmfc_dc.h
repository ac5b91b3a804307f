// Thin wrappers of device contexts and fonts, without an application
// framework: the editor control draws through them, and so do the controls
// that draw text cells (the typing assistant's grids and tips). Every method
// calls the GDI function of the same purpose on the wrapped handle and returns
// its result.
//
// Ownership: a wrapper made from a handle borrows it; the default CNonMFCDC
// owns the DC it is later given (owns = 1) and deletes it. A client DC is
// released to its window, never deleted.
#pragma once

#include "platform/gdi.h"
#include "platform/wnd.h"

class CNonMFCDC {
 public:
  CNonMFCDC() = default;
  explicit CNonMFCDC(HDC dc) : owns_(0), dc_(dc) {}
  CNonMFCDC(const CNonMFCDC&) = delete;
  CNonMFCDC& operator=(const CNonMFCDC&) = delete;
  virtual ~CNonMFCDC();

  // Virtual operations, in this order.
  virtual HGDIOBJ SelectStockObject(int index);
  virtual HGDIOBJ SelectObject(HGDIOBJ object);
  virtual COLORREF SetBkColor(COLORREF color);
  virtual COLORREF SetTextColor(COLORREF color);
  virtual int SetMapMode(int mode);
  virtual POINT SetViewportOrgEx(int x, int y);
  virtual SIZE SetViewportExtEx(int cx, int cy);
  virtual SIZE SetWindowExtEx(int cx, int cy);
  virtual BOOL TextOutA(int x, int y, LPCSTR text, int count);
  virtual int DrawTextA(LPCSTR text, int count, RECT* rect, UINT format);
  virtual int Escape(int code, int inSize, LPCSTR in, void* out);

  // Forgets the handle, then deletes it.
  BOOL DeleteDC();
  int GetDeviceCaps(int index) const;
  BOOL DPtoLP(POINT* points, int count = 1) const;
  BOOL DPtoLP(RECT* rect) const;
  BOOL LPtoDP(POINT* points, int count = 1) const;
  BOOL LPtoDP(RECT* rect) const;
  BOOL GetTextMetricsA(TEXTMETRICA* metrics) const;
  BOOL GetCharWidthA(UINT first, UINT last, int* widths) const;
  // Sets the background colour and writes an empty opaque text over rect.
  void FillSolidRect(const RECT* rect, COLORREF color);
  int SelectClipRgn(HRGN region);
  int SaveDC();
  BOOL RestoreDC(int level);
  POINT MoveToEx(int x, int y);
  BOOL LineTo(int x, int y);
  BOOL ExtTextOutA(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);
  BOOL InvertRect(const RECT* rect);
  BOOL BitBlt(int x, int y, int width, int height, const CNonMFCDC* source, int sx, int sy, DWORD rop);
  POINT SetWindowOrgEx(int x, int y);

  HDC GetSafeHdc() const { return dc_; }
  // Takes a handle to own (owns stays as constructed).
  void Attach(HDC dc) { dc_ = dc; }
  BOOL Owns() const { return owns_; }

 protected:
  BOOL owns_ = 1;
  HDC dc_ = nullptr;
};

// The client-area DC of a window; a null pointer or null handle gives the
// screen DC. Released to the window, not deleted.
class CNonMFCClientDC : public CNonMFCDC {
 public:
  explicit CNonMFCClientDC(const HWND* window);
  ~CNonMFCClientDC() override;

 private:
  HWND window_ = nullptr;
};

class CNonMFCFont {
 public:
  CNonMFCFont() = default;
  CNonMFCFont(const CNonMFCFont&) = delete;
  CNonMFCFont& operator=(const CNonMFCFont&) = delete;
  virtual ~CNonMFCFont();

  // Nonzero when the font was made.
  BOOL CreateFontIndirectA(const LOGFONTA* font);
  // Forgets and deletes the font; 1 when there is none.
  BOOL DeleteObject();
  HFONT GetSafeHandle() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

// A DC that keeps at most one display font of its own selected: which record
// it came from (-1 none), the object it replaced and the font. Made by
// default it is a memory DC compatible with the screen, owned; over a
// borrowed DC (a printer's) it leaves that DC to its owner.
class CHalvDC : public CNonMFCDC {
 public:
  CHalvDC();
  explicit CHalvDC(HDC borrowed) : CNonMFCDC(borrowed) {}
  ~CHalvDC() override;

  // Selects a font made from font (the record's description, its face name
  // included) and remembers flag as the record it came from. The font this
  // wrapper selected before is deselected and deleted first. Answers the
  // object the new font replaced.
  HGDIOBJ SelectDisplayFont(int flag, const LOGFONTA& font);
  int SelectedFlag() const { return selected_; }

 private:
  int selected_ = -1;
  HGDIOBJ replaced_ = nullptr;
  CNonMFCFont* font_ = nullptr;
};
