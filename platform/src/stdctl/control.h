// What the standard controls share: their state object kept in the window's
// first extra bytes, notices to the parent, colours and fonts, 3-D edges.
#pragma once

#include <string>

#include "platform/stdctl.h"

namespace platform::stdctl {

class Control {
 public:
  explicit Control(HWND h) : hwnd(h) {}
  virtual ~Control() = default;
  virtual LRESULT Handle(UINT m, WPARAM w, LPARAM l) = 0;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
  int Id() const { return GetDlgCtrlID(hwnd); }
  HWND Parent() const { return GetParent(hwnd); }
  // A WM_COMMAND notice to the parent.
  void Notify(int code) const;
  // The brush (and, on the DC, colours) the parent gives for this control.
  HBRUSH Colors(HDC dc, UINT message) const;
  HFONT Font() const { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }
  // Handles WM_SETFONT and WM_GETFONT; false for other messages.
  bool FontMessage(UINT m, WPARAM w, LPARAM l, LRESULT* result);
  // The height of a line in the control's font (at least 1).
  int FontHeight() const;

  HWND hwnd;
  HFONT font = nullptr;
};

template <class T>
T* StateOf(HWND h) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(h, 0));
}

// The window procedure of a control class: the state is made at WM_NCCREATE
// and dropped after WM_NCDESTROY.
template <class T>
LRESULT ControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  T* t = StateOf<T>(h);
  if (m == WM_NCCREATE && !t) {
    t = new T(h);
    SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(t));
  }
  if (!t) return DefWindowProcA(h, m, w, l);
  if (m == WM_NCDESTROY) {
    LRESULT r = t->Handle(m, w, l);
    SetWindowLongPtrA(h, 0, 0);
    delete t;
    return r;
  }
  return t->Handle(m, w, l);
}

void RegisterControl(const char* name, WNDPROC proc, UINT style, LPCSTR cursor);

// Drawing helpers.
void FillColor(HDC dc, const RECT& r, COLORREF c);
// A 3-D edge of two pixels: raised (light top-left) or sunken.
void Edge(HDC dc, RECT r, bool raised);
// A one-pixel edge in two colours.
void Edge1(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// A small filled triangle (0 up, 1 down, 2 left, 3 right) centred in r.
void Arrow(HDC dc, const RECT& r, int direction, COLORREF c);
int LineHeight(HDC dc);

// Item lists shared by list and combo boxes.
struct Item {
  std::string text;
  LPARAM data = 0;
  bool selected = false;
};
// Case-insensitive comparison as the sorted lists use it.
int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

}  // namespace platform::stdctl
