/*
 * Registers the standard control classes and holds the helpers their window procedures share.
 * RegisterClasses pairs each class name with a procedure, and RegisterControl turns the pair into
 * a class record. The Control methods here talk to the parent window, keep the font and measure
 * it. The painting helpers build on one another: Edge draws two Edge1 rings, and Edge1 and Arrow
 * are made of FillColor rectangles.
 */
#include <algorithm>
#include <cstring>

#include "stdctl/control.h"
#include "wnd/wnd_internal.h"

namespace platform::stdctl {

LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT RichEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);

void RegisterControl(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, cursor);
  wc.lpszClassName = name;
  wnd::RegisterSystemClass(wc);
}

void RegisterClasses() {
  RegisterControl("BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  RegisterControl("STATIC", StaticProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  RegisterControl("EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
  RegisterControl("RichEdit20A", RichEditProc, CS_DBLCLKS, IDC_IBEAM);
  RegisterControl("LISTBOX", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  RegisterControl("COMBOBOX", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  // Without CS_DBLCLKS a quick second press arrives as another WM_LBUTTONDOWN instead of a
  // double-click message.
  RegisterControl("msctls_updown32", UpDownProc, 0, IDC_ARROW);
  RegisterControl("msctls_progress32", ProgressProc, 0, IDC_ARROW);
}

// The notification is sent, not posted, so the parent has finished handling it when this returns.
// Without a parent it is dropped.
void Control::Notify(int code) const {
  HWND parent = Parent();
  if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(hwnd));
}

// The parent chooses the brush and may also set the text colours in dc while it handles the
// message, so call this before drawing text. No parent, or a zero answer, falls back to the
// default procedure. The caller must not delete the brush.
HBRUSH Control::Colors(HDC dc, UINT message) const {
  HWND parent = Parent();
  LRESULT r = parent ? SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd))
                     : 0;
  if (!r) r = DefWindowProcA(hwnd, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  return reinterpret_cast<HBRUSH>(r);
}

// Returns true when the message was a font message, and writes *result only then.
bool Control::FontMessage(UINT m, WPARAM w, LPARAM l, LRESULT* result) {
  if (m == WM_SETFONT) {
    font = reinterpret_cast<HFONT>(w);
    if (LOWORD(l)) InvalidateRect(hwnd, nullptr, TRUE);
    *result = 0;
    return true;
  }
  if (m == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(font);
    return true;
  }
  return false;
}

void FillColor(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The bottom and right lines are drawn last, so they own the top-right and bottom-left corners. A
// rectangle one pixel wide ends up wholly in bottomRight.
void Edge1(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  FillColor(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
  FillColor(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
  FillColor(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  FillColor(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void Edge(HDC dc, RECT r, bool raised) {
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_3DLIGHT),
           shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  if (raised) {
    Edge1(dc, r, face, dark);
    Edge1(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, light, shadow);
  } else {
    Edge1(dc, r, shadow, light);
    Edge1(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, dark, face);
  }
}

// Directions are 0 up, 1 down, 2 left and anything else right. The triangle is stacked from
// one-pixel strips: a 16 by 16 rectangle gives size 4, with strips 1, 3, 5 and 7 pixels long.
void Arrow(HDC dc, const RECT& r, int direction, COLORREF c) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int size = std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 4);
  for (int i = 0; i < size; ++i) {
    RECT line;
    switch (direction) {
      case 0: line = {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}; break;
      case 1: line = {cx - (size - 1 - i), cy - size / 2 + i, cx + (size - 1 - i) + 1, cy - size / 2 + i + 1}; break;
      case 2: line = {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}; break;
      default: line = {cx - size / 2 + i, cy - (size - 1 - i), cx - size / 2 + i + 1, cy + (size - 1 - i) + 1}; break;
    }
    FillColor(dc, line, c);
  }
}

int Control::FontHeight() const {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, Font());
  int h = LineHeight(dc);
  // The old font goes back before the DC is released, so the control's font isn't left selected in
  // it.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return std::max(1, h);
}

// Measures whichever font is selected in dc, so select the wanted one first.
int LineHeight(HDC dc) {
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  return tm.tmHeight;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The unsigned char casts matter because tolower is undefined for negative values other than
    // EOF, which bytes above 127 could become.
    int x = tolower(static_cast<unsigned char>(a[i])), y = tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When one string begins the other, the shorter sorts first: "ab" against "ABC" gives -1.
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace platform::stdctl

extern "C" void InitCommonControls() {}
extern "C" BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return TRUE; }
