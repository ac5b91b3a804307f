// "msctls_updown32" (the spin buttons with their buddy) and
// "msctls_progress32".
#include <algorithm>
#include <cstdlib>
#include <string>

#include "stdctl/control.h"

namespace platform::stdctl {
namespace {

// Properties set on the buddy window: the first holds the up-down's handle, the second the window
// procedure that BuddyHook replaced.
constexpr char kUpDownProp[] = "platform.updown", kOldProcProp[] = "platform.updown.proc";

// Holds a position within a range and moves it one unit per click or arrow key. With
// UDS_SETBUDDYINT the buddy's text mirrors the position: ReadBuddy takes in what the user typed
// before a step or a query, and ShowInBuddy writes the result back. The parent hears of changes
// through WM_NOTIFY and scroll messages.
class UpDown : public Control {
 public:
  using Control::Control;

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_CREATE:
        // The automatic buddy is the window just before this one in the Z order, usually the
        // sibling created right before it.
        if (Style() & UDS_AUTOBUDDY) SetBuddy(GetWindow(hwnd, GW_HWNDPREV));
        return 0;
      // Gives the buddy its own procedure back, since it may outlive this window.
      case WM_DESTROY: SetBuddy(nullptr); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        RECT c;
        GetClientRect(hwnd, &c);
        bool horz = (Style() & UDS_HORZ) != 0;
        // Up (or right) moves towards the upper end of the range.
        pressed_ = horz ? (GET_X_LPARAM(l) >= c.right / 2 ? 1 : 2) : (GET_Y_LPARAM(l) < c.bottom / 2 ? 1 : 2);
        // With the mouse captured, the button-up arrives here even if the pointer has left the
        // control.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        Step(pressed_ == 1 ? 1 : -1);
        return 0;
      }
      case WM_LBUTTONUP:
        // ReleaseCapture sends WM_CAPTURECHANGED at once, which clears pressed_ too, so the test
        // has to come before it. If the capture was lost earlier, pressed_ is already 0 and no
        // SB_ENDSCROLL goes out.
        if (pressed_) {
          pressed_ = 0;
          ReleaseCapture();
          InvalidateRect(hwnd, nullptr, TRUE);
          Scroll(SB_ENDSCROLL);
        }
        return 0;
      case WM_CAPTURECHANGED: pressed_ = 0; InvalidateRect(hwnd, nullptr, TRUE); return 0;
      // The upper end is in the low word and the lower in the high word, both signed: 0xFFFB0064
      // means -5 to 100.
      case UDM_SETRANGE: upper_ = static_cast<short>(LOWORD(l)); lower_ = static_cast<short>(HIWORD(l)); Clamp(); return 0;
      case UDM_SETRANGE32: lower_ = static_cast<int>(w); upper_ = static_cast<int>(l); Clamp(); return 0;
      case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_));
      case UDM_GETRANGE32:
        if (w) *reinterpret_cast<int*>(w) = lower_;
        if (l) *reinterpret_cast<int*>(l) = upper_;
        return 0;
      case UDM_SETPOS:
      case UDM_SETPOS32: {
        int previous = pos_;
        // The 16-bit form sign-extends its low word, so 0xFFFF sets -1.
        pos_ = m == UDM_SETPOS ? static_cast<short>(LOWORD(l)) : static_cast<int>(l);
        Clamp();
        ShowInBuddy();
        return m == UDM_SETPOS ? static_cast<short>(previous) : previous;
      }
      case UDM_GETPOS:
      case UDM_GETPOS32: {
        // Reading the buddy first makes typed text count. If it holds no usable number, pos_ keeps
        // its last value and the error flag is returned with it.
        bool error = !ReadBuddy();
        if (m == UDM_GETPOS32) {
          if (l) *reinterpret_cast<BOOL*>(l) = error;
          return pos_;
        }
        return MAKELONG(static_cast<WORD>(pos_), error ? 1 : 0);
      }
      case UDM_SETBUDDY: {
        HWND previous = buddy_;
        SetBuddy(reinterpret_cast<HWND>(w));
        return reinterpret_cast<LRESULT>(previous);
      }
      case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(buddy_);
      case UDM_SETBASE: {
        int previous = base_;
        // Any other base is refused with 0 and changes nothing.
        if (w != 10 && w != 16) return 0;
        base_ = static_cast<int>(w);
        ShowInBuddy();
        return previous;
      }
      case UDM_GETBASE: return base_;
      case UDM_SETACCEL:
      case UDM_GETACCEL: return TRUE;
      default: return DefWindowProcA(hwnd, m, w, l);
    }
  }

  // The buddy's arrow keys work the control when UDS_ARROWKEYS asks for it.
  static LRESULT BuddyHook(HWND h, UINT m, WPARAM w, LPARAM l) {
    // As a plain window procedure this has no object, so it finds its up-down through the
    // properties on the buddy.
    auto old = reinterpret_cast<WNDPROC>(GetPropA(h, kOldProcProp));
    HWND owner = static_cast<HWND>(GetPropA(h, kUpDownProp));
    if (m == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN) && owner && IsWindow(owner)) {
      if (UpDown* u = StateOf<UpDown>(owner)) {
        u->Step(w == VK_UP ? 1 : -1);
        // A key press is a complete step, so the end of scrolling is reported at once instead of
        // on a button release.
        u->Scroll(SB_ENDSCROLL);
        return 0;
      }
    }
    // Asking for the arrows keeps a dialog from using them to move the focus.
    if (m == WM_GETDLGCODE && old) return CallWindowProcA(old, h, m, w, l) | DLGC_WANTARROWS;
    return old ? CallWindowProcA(old, h, m, w, l) : DefWindowProcA(h, m, w, l);
  }

 private:
  void Clamp() {
    // The range may run backwards, as the default 100 to 0 does, while std::clamp requires its low
    // bound not to exceed the high one.
    int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    pos_ = std::clamp(pos_, lo, hi);
  }

  // Lets go of the old buddy before taking the new one; null, or a handle that is no longer a
  // window, just detaches.
  void SetBuddy(HWND b) {
    // The property must still name this control, so a buddy that another up-down has since hooked
    // is left alone.
    if (buddy_ && IsWindow(buddy_) && GetPropA(buddy_, kUpDownProp) == hwnd) {
      // The saved procedure is read from the property, so this must precede the removals below.
      SetWindowLongPtrA(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(buddy_, kOldProcProp)));
      RemovePropA(buddy_, kUpDownProp);
      RemovePropA(buddy_, kOldProcProp);
    }
    buddy_ = b && IsWindow(b) ? b : nullptr;
    if (!buddy_) return;
    if (Style() & UDS_ARROWKEYS) {
      SetPropA(buddy_, kUpDownProp, hwnd);
      SetPropA(buddy_, kOldProcProp,
               reinterpret_cast<HANDLE>(SetWindowLongPtrA(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyHook))));
    }
    // Aligned: the buddy gives up the control's width and the control sits
    // at its edge, as tall as it.
    if (Style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
      RECT b2, me;
      GetWindowRect(buddy_, &b2);
      GetWindowRect(hwnd, &me);
      HWND parent = GetParent(hwnd);
      // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's
      // client coordinates.
      POINT tl{b2.left, b2.top};
      ScreenToClient(parent, &tl);
      int width = me.right - me.left, height = b2.bottom - b2.top;
      // A buddy 100 wide and a control 16 wide leave the buddy 84, with a right-aligned control
      // starting 84 pixels in.
      int bw = std::max(0, static_cast<int>(b2.right - b2.left) - width);
      if (Style() & UDS_ALIGNRIGHT) {
        MoveWindow(buddy_, tl.x, tl.y, bw, height, TRUE);
        MoveWindow(hwnd, tl.x + bw, tl.y, width, height, TRUE);
      } else {
        MoveWindow(hwnd, tl.x, tl.y, width, height, TRUE);
        MoveWindow(buddy_, tl.x + width, tl.y, bw, height, TRUE);
      }
    }
  }

  std::string Format(int v) const {
    if (base_ == 16) {
      char b[16];
      // Hexadecimal shows the bit pattern, so 31 becomes 0x1F and -1 becomes 0xFFFFFFFF.
      snprintf(b, sizeof b, "0x%X", static_cast<unsigned>(v));
      return b;
    }
    // Widened before abs because the smallest int has no positive counterpart. Commas then go in
    // from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567.
    std::string digits = std::to_string(std::abs(static_cast<long long>(v)));
    if (!(Style() & UDS_NOTHOUSANDS))
      for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return (v < 0 ? "-" : "") + digits;
  }

  void ShowInBuddy() {
    if (buddy_ && (Style() & UDS_SETBUDDYINT)) SetWindowTextA(buddy_, Format(pos_).c_str());
  }

  // The buddy's number, when it holds one.
  bool ReadBuddy() {
    // With no buddy to mirror, pos_ itself is the answer, and that counts as success.
    if (!buddy_ || !(Style() & UDS_SETBUDDYINT)) return true;
    char text[64];
    GetWindowTextA(buddy_, text, sizeof text);
    std::string s;
    // Dropping commas and spaces lets text written by Format be read back: 1,234 becomes 1234.
    for (char* p = text; *p; ++p)
      if (*p != ',' && *p != ' ') s += *p;
    if (s.empty()) return false;
    char* end = nullptr;
    // In base 16 strtol accepts the 0x prefix that Format writes.
    long v = strtol(s.c_str(), &end, base_ == 16 ? 16 : 10);
    // The number must use up the whole text, so "12a" is refused.
    if (!end || *end) return false;
    int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    // A number outside the range is refused, not clamped, and pos_ stays as it was.
    if (v < lo || v > hi) return false;
    pos_ = static_cast<int>(v);
    return true;
  }

  // Direction 1 moves towards upper_, whichever end is larger: with the range 100 to 0, stepping
  // up from 5 gives 4.
  void Step(int direction) {
    ReadBuddy();
    int delta = upper_ >= lower_ ? direction : -direction;
    int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    int to = pos_ + delta;
    // With a range of 0 to 10, stepping up from 10 gives 11, which becomes 0 with UDS_WRAP and
    // stays at 10 without it.
    if (to > hi) to = (Style() & UDS_WRAP) ? lo : hi;
    if (to < lo) to = (Style() & UDS_WRAP) ? hi : lo;
    HWND parent = GetParent(hwnd);
    NMUPDOWN nm{{hwnd, static_cast<UINT_PTR>(Id()), UDN_DELTAPOS}, pos_, to - pos_};
    // The parent is asked before anything changes, and a nonzero answer cancels the step.
    if (parent && SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&nm))) return;
    if (to == pos_) return;
    pos_ = to;
    // The buddy is updated before the scroll message, so a parent that reads its text while
    // handling that message sees the new number.
    ShowInBuddy();
    Scroll(SB_THUMBPOSITION);
  }

  // The position travels in the high word, so just its low 16 bits reach the parent. The window
  // handle in lParam tells this apart from the parent's own scroll bars.
  void Scroll(int code) {
    HWND parent = GetParent(hwnd);
    if (parent)
      SendMessageA(parent, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, pos_),
                   reinterpret_cast<LPARAM>(hwnd));
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    bool horz = (Style() & UDS_HORZ) != 0;
    // The halves split where the hit test in Handle does, so the drawn button matches the clicked
    // one: at height 17 the first covers rows 0 to 7, the second 8 to 16.
    RECT a = horz ? RECT{c.left, c.top, c.right / 2, c.bottom} : RECT{c.left, c.top, c.right, c.bottom / 2};
    RECT b = horz ? RECT{c.right / 2, c.top, c.right, c.bottom} : RECT{c.left, c.bottom / 2, c.right, c.bottom};
    COLORREF arrow = IsWindowEnabled(hwnd) ? 0 : GetSysColor(COLOR_GRAYTEXT);
    for (int i = 0; i < 2; ++i) {
      RECT r = i == 0 ? a : b;
      // pressed_ is 1 for up or right and 2 for down or left, so a horizontal control's first half
      // is number 2.
      bool down = (horz ? (i == 0 ? 2 : 1) : (i == 0 ? 1 : 2)) == pressed_;
      FillColor(dc, r, GetSysColor(COLOR_BTNFACE));
      if (down)
        Edge1(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
      else
        Edge(dc, r, true);
      Arrow(dc, r, horz ? (i == 0 ? 2 : 3) : (i == 0 ? 0 : 1), arrow);
    }
    EndPaint(hwnd, &ps);
  }

  int lower_ = 100, upper_ = 0, pos_ = 0, base_ = 10, pressed_ = 0;
  HWND buddy_ = nullptr;
};

// Draws the position as a bar. Changes to position or range go through Set, which clamps and
// repaints.
class Progress : public Control {
 public:
  using Control::Control;
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    // Taken before a case can move the bar, because several messages return the old position.
    int previous = pos_;
    switch (m) {
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case PBM_SETRANGE: {
        LRESULT old = MAKELONG(static_cast<WORD>(min_), static_cast<WORD>(max_));
        min_ = LOWORD(l);
        max_ = HIWORD(l);
        Set(pos_);
        return old;
      }
      case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(static_cast<WORD>(min_), static_cast<WORD>(max_));
        min_ = static_cast<int>(w);
        max_ = static_cast<int>(l);
        Set(pos_);
        return old;
      }
      case PBM_GETRANGE: return w ? min_ : max_;
      case PBM_SETPOS: Set(static_cast<int>(w)); return previous;
      case PBM_DELTAPOS: Set(pos_ + static_cast<int>(w)); return previous;
      case PBM_SETSTEP: {
        int old = step_;
        step_ = static_cast<int>(w);
        return old;
      }
      // Passing the end wraps and carries the excess: in 0 to 100 with step 10, 95 goes to 5.
      // Landing exactly on 100 doesn't wrap.
      case PBM_STEPIT: Set(pos_ + step_ > max_ ? min_ + (pos_ + step_ - max_) : pos_ + step_); return previous;
      case PBM_GETPOS: return pos_;
      case PBM_SETBKCOLOR:
      case PBM_SETBARCOLOR: {
        COLORREF& c = m == PBM_SETBKCOLOR ? back_ : bar_;
        LRESULT old = c;
        c = static_cast<COLORREF>(l);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
      }
      default: return DefWindowProcA(hwnd, m, w, l);
    }
  }

 private:
  void Set(int p) {
    pos_ = std::clamp(p, std::min(min_, max_), std::max(min_, max_));
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    FillColor(dc, c, back_ == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : back_);
    Edge1(dc, c, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    // At least 1, so an empty range doesn't divide by zero.
    int span = std::max(1, max_ - min_);
    // The product is 64-bit so large ranges don't overflow. Two pixels are left free at each side:
    // a client width of 204 at 25 of 100 gives 50.
    int w = static_cast<int>((static_cast<int64_t>(c.right - 4) * (pos_ - min_)) / span);
    // A smooth bar is one block as long as the position.
    int block = GetWindowLongA(hwnd, GWL_STYLE) & PBS_SMOOTH ? w : std::max(4, static_cast<int>(c.bottom - 4) * 2 / 3);
    COLORREF bar = bar_ == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : bar_;
    // Blocks are two pixels apart and the last is cut at w: with w 50 and block 10 they start at
    // 0, 12, 24, 36 and 48, the last 2 wide.
    for (int x = 0; x < w; x += block + 2) FillColor(dc, {2 + x, 2, 2 + std::min(w, x + block), c.bottom - 2}, bar);
    EndPaint(hwnd, &ps);
  }
  int min_ = 0, max_ = 100, pos_ = 0, step_ = 10;
  COLORREF back_ = CLR_DEFAULT, bar_ = CLR_DEFAULT;
};

}  // namespace

LRESULT UpDownProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<UpDown>(h, m, w, l); }
LRESULT ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Progress>(h, m, w, l); }

}  // namespace platform::stdctl
