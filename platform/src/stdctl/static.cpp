// "STATIC": text, rectangles, frames and etched lines.
#include "stdctl/control.h"

namespace platform::stdctl {
namespace {

// Keeps no state of its own beyond Control's: the window style and text are read afresh at each
// paint, so a change needs only an invalidation.
class Static : public Control {
 public:
  using Control::Control;

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    LRESULT r;
    if (FontMessage(m, w, l, &r)) return r;
    switch (m) {
      case WM_GETDLGCODE: return DLGC_STATIC;
      // HTTRANSPARENT passes the mouse on to the window beneath, so a label without SS_NOTIFY
      // doesn't swallow clicks.
      case WM_NCHITTEST: return (Style() & SS_NOTIFY) ? DefWindowProcA(hwnd, m, w, l) : HTTRANSPARENT;
      case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY) Notify(STN_CLICKED);
        return 0;
      case WM_LBUTTONDBLCLK:
        if (Style() & SS_NOTIFY) Notify(STN_DBLCLK);
        return 0;
      case WM_SETTEXT:
      case WM_ENABLE:
        // The default procedure stores the new text or state first, so the repaint that follows
        // shows it.
        r = DefWindowProcA(hwnd, m, w, l);
        InvalidateRect(hwnd, nullptr, TRUE);
        return m == WM_SETTEXT ? TRUE : r;
      // Claims the erase to avoid flicker. The rectangle and text styles fill the client area in
      // Paint, while frames and etched lines touch just their own pixels.
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      default: return DefWindowProcA(hwnd, m, w, l);
    }
  }

 private:
  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    // The low style bits hold one type number, not separate flags, so they are masked out and
    // compared whole.
    DWORD type = Style() & SS_TYPEMASK;
    switch (type) {
      case SS_BLACKRECT: FillColor(dc, c, GetSysColor(COLOR_WINDOWFRAME)); break;
      case SS_GRAYRECT: FillColor(dc, c, GetSysColor(COLOR_BTNSHADOW)); break;
      case SS_WHITERECT: FillColor(dc, c, GetSysColor(COLOR_WINDOW)); break;
      case SS_BLACKFRAME: Edge1(dc, c, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)); break;
      case SS_GRAYFRAME: Edge1(dc, c, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)); break;
      case SS_WHITEFRAME: Edge1(dc, c, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)); break;
      case SS_ETCHEDHORZ:
        FillColor(dc, {c.left, c.top, c.right, c.top + 1}, GetSysColor(COLOR_BTNSHADOW));
        FillColor(dc, {c.left, c.top + 1, c.right, c.top + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
        break;
      case SS_ETCHEDVERT:
        FillColor(dc, {c.left, c.top, c.left + 1, c.bottom}, GetSysColor(COLOR_BTNSHADOW));
        FillColor(dc, {c.left + 1, c.top, c.left + 2, c.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
        break;
      // Two nested rings with their colours swapped look like a groove cut into the surface.
      case SS_ETCHEDFRAME:
        Edge1(dc, c, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        Edge1(dc, {c.left + 1, c.top + 1, c.right - 1, c.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT),
              GetSysColor(COLOR_BTNSHADOW));
        break;
      default: {
        HBRUSH brush = Colors(dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &c, brush);
        RECT t = c;
        if (Style() & SS_SUNKEN) {
          Edge1(dc, c, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
          t = {c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
        }
        char text[4096];
        // Text longer than 4095 bytes is cut to fit the buffer with its terminator.
        GetWindowTextA(hwnd, text, sizeof text);
        HGDIOBJ oldFont = SelectObject(dc, Font());
        SetBkMode(dc, TRANSPARENT);
        // This comes after Colors, so the grey of a disabled control overrides a text colour set
        // by the parent.
        if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        // Unless SS_NOPREFIX is set, DrawTextA takes an ampersand as the mark for underlining the
        // next character.
        UINT fmt = (Style() & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        if (type == SS_CENTER) fmt |= DT_CENTER | DT_WORDBREAK;
        else if (type == SS_RIGHT) fmt |= DT_RIGHT | DT_WORDBREAK;
        else if (type == SS_LEFT) fmt |= DT_WORDBREAK;
        else fmt |= DT_SINGLELINE | DT_EXPANDTABS;
        // DT_VCENTER works only together with DT_SINGLELINE, so centring vertically gives up word
        // wrapping.
        if (Style() & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        DrawTextA(dc, text, -1, &t, fmt);
        SelectObject(dc, oldFont);
      }
    }
    EndPaint(hwnd, &ps);
  }
};

}  // namespace

LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Static>(h, m, w, l); }

}  // namespace platform::stdctl
