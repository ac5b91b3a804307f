// "BUTTON": push buttons, check boxes, three-state boxes, radio buttons and
// group boxes.
#include "stdctl/control.h"

namespace platform::stdctl {
namespace {

// A mouse press, the space key and BM_CLICK meet in two helpers: Press keeps the pushed look, and
// Click changes the check and tells the parent. The kind of button is read from the window style
// on each use, so a BM_SETSTYLE takes effect at once.
class Button : public Control {
 public:
  using Control::Control;

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    LRESULT r;
    if (FontMessage(m, w, l, &r)) return r;
    switch (m) {
      // The dialog code has a second reader here: CheckInGroup asks its siblings for it and clears
      // those that answer with DLGC_RADIOBUTTON.
      case WM_GETDLGCODE: {
        switch (Type()) {
          case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
          case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
          case BS_RADIOBUTTON:
          case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
          case BS_GROUPBOX: return DLGC_STATIC;
          default: return DLGC_BUTTON;
        }
      }
      case WM_SETTEXT:
        r = DefWindowProcA(hwnd, m, w, l);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
      case WM_ENABLE:
        if (!w && (Style() & BS_NOTIFY)) Notify(BN_DISABLE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_NCHITTEST:
        // HTTRANSPARENT lets the mouse through to the windows under the group box, so the controls
        // inside its frame still get their clicks.
        return Type() == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcA(hwnd, m, w, l);
      case WM_LBUTTONDBLCLK:
        // Other buttons fall through and take the second press as an ordinary one, so two quick
        // clicks on an automatic check box toggle it twice.
        if ((Style() & BS_NOTIFY) || Radio()) {
          Notify(BN_DOUBLECLICKED);
          return 0;
        }
        [[fallthrough]];
      case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // With the capture, moves and the release still arrive here when the pointer has left the
        // button; without it a release outside would go unseen and tracking_ would stay set.
        SetCapture(hwnd);
        tracking_ = true;
        Press(true);
        return 0;
      case WM_MOUSEMOVE:
        if (tracking_) {
          RECT c;
          GetClientRect(hwnd, &c);
          // The macros keep the sign, so a pointer left of or above the button is negative and
          // counts as outside. The right and bottom edges are outside too: at a width of 75, x =
          // 74 presses and x = 75 does not.
          int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
          Press(x >= 0 && y >= 0 && x < c.right && y < c.bottom);
        }
        return 0;
      case WM_LBUTTONUP:
        if (tracking_) {
          // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler
          // then finds nothing to cancel. The pushed state is saved before Press(false) wipes it,
          // so a release outside the button ends in no click.
          tracking_ = false;
          bool was = pushed_;
          ReleaseCapture();
          Press(false);
          if (was) Click();
        }
        return 0;
      case WM_CAPTURECHANGED:
        if (tracking_) {
          tracking_ = false;
          Press(false);
        }
        return 0;
      case WM_KEYDOWN:
        if (w == VK_SPACE) Press(true);
        return 0;
      case WM_KEYUP:
        if (w == VK_SPACE && pushed_) {
          Press(false);
          Click();
        }
        return 0;
      case WM_CHAR: return 0;
      case WM_SETFOCUS:
        focused_ = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (Style() & BS_NOTIFY) Notify(BN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        focused_ = false;
        // Losing the focus with the space key held calls off the press: a later WM_KEYUP finds
        // pushed_ false and does not click.
        if (pushed_) Press(false);
        InvalidateRect(hwnd, nullptr, TRUE);
        if (Style() & BS_NOTIFY) Notify(BN_KILLFOCUS);
        return 0;
      case BM_GETCHECK: return Checkable() ? check_ : 0;
      case BM_SETCHECK: {
        if (!Checkable()) return 0;
        int v = static_cast<int>(w);
        // Only three-state boxes keep the indeterminate state.
        if (v == BST_INDETERMINATE && Type() != BS_3STATE && Type() != BS_AUTO3STATE) v = BST_CHECKED;
        // Together with the line above, 2 on a plain check box becomes 1, while a value such as 7
        // becomes 0 on any type.
        if (v != BST_UNCHECKED && v != BST_CHECKED && v != BST_INDETERMINATE) v = BST_UNCHECKED;
        if (v != check_) {
          check_ = v;
          InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
      }
      case BM_GETSTATE:
        return (Checkable() ? check_ : 0) | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0);
      case BM_SETSTATE:
        Press(w != 0);
        return 0;
      case BM_SETSTYLE:
        // Only the low 16 bits, which belong to the button class, are replaced. The high word with
        // WS_CHILD, WS_VISIBLE or WS_GROUP stays as it was.
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((Style() & ~0xFFFFu) | (w & 0xFFFF)));
        if (l) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case BM_CLICK:
        if (IsWindowEnabled(hwnd)) {
          Press(true);
          Press(false);
          Click();
        }
        return 0;
      default: return DefWindowProcA(hwnd, m, w, l);
    }
  }

 private:
  int Type() const { return static_cast<int>(Style() & BS_TYPEMASK); }
  bool Radio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
  bool Checkable() const {
    int t = Type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE || Radio();
  }

  // The early return keeps mouse moves inside the button from repainting it or sending BN_HILITE
  // again and again.
  void Press(bool on) {
    if (on == pushed_) return;
    pushed_ = on;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (Style() & BS_NOTIFY) Notify(on ? BN_HILITE : BN_UNHILITE);
  }

  // Only the automatic types change their own check; for BS_CHECKBOX, BS_3STATE and BS_RADIOBUTTON
  // that is left to whoever gets BN_CLICKED. The handle is copied first because the messages sent
  // here may destroy the window, and then no BN_CLICKED follows.
  void Click() {
    HWND self = hwnd;
    switch (Type()) {
      case BS_AUTOCHECKBOX: SendMessageA(hwnd, BM_SETCHECK, check_ ? BST_UNCHECKED : BST_CHECKED, 0); break;
      // Steps unchecked, checked, indeterminate and back: 0, 1, 2, 0.
      case BS_AUTO3STATE: SendMessageA(hwnd, BM_SETCHECK, (check_ + 1) % 3, 0); break;
      case BS_AUTORADIOBUTTON: CheckInGroup(); break;
      default: break;
    }
    if (IsWindow(self)) Notify(BN_CLICKED);
  }

  // The automatic radio button is checked and the others of its group (up to
  // the next WS_GROUP) are cleared.
  void CheckInGroup() {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    HWND first = hwnd;
    // Walks back to the window that starts the group, or to the first sibling. With siblings A
    // (WS_GROUP), B, C and D (WS_GROUP), a click on C goes back to A; the loop below then clears A
    // and B, passes over C and stops at D.
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
      HWND prev = GetWindow(first, GW_HWNDPREV);
      if (!prev) break;
      first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
      if (h != first && (GetWindowLongA(h, GWL_STYLE) & WS_GROUP)) break;
      // A group may also hold controls that are no radio buttons, and BM_SETCHECK is meant for
      // buttons only, so the dialog code is asked first.
      if ((SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) && h != hwnd)
        SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
  }

  // WM_ERASEBKGND erases nothing, so each of the three looks (group frame, push button, box with a
  // label) has to fill the whole client area before it draws.
  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    int type = Type();
    bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (Style() & BS_PUSHLIKE);
    HBRUSH brush = Colors(dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    char text[512];
    GetWindowTextA(hwnd, text, sizeof text);
    bool enabled = IsWindowEnabled(hwnd);
    if (type == BS_GROUPBOX && !(Style() & BS_PUSHLIKE)) {
      FillRect(dc, &c, brush);
      int h = LineHeight(dc);
      // The frame starts half a text line down so that it runs through the middle of the caption:
      // a line height of 16 puts its top at 8.
      RECT frame{c.left, c.top + h / 2, c.right, c.bottom};
      Edge1(dc, frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
      Edge1(dc, {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT),
            GetSysColor(COLOR_BTNSHADOW));
      if (*text) {
        RECT t{c.left + 8, c.top, c.right - 8, c.top + h};
        // DT_CALCRECT draws nothing and shrinks t to the caption's size. Filling that, widened by
        // 2 pixels on both sides, cuts the gap in the frame where the caption goes.
        DrawTextA(dc, text, -1, &t, DT_CALCRECT | DT_SINGLELINE);
        t.left -= 2;
        t.right += 2;
        FillRect(dc, &t, brush);
        t.left += 2;
        if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, text, -1, &t, DT_SINGLELINE);
      }
    } else if (push) {
      // A check box or radio button with BS_PUSHLIKE stays down for as long as it is checked.
      bool down = pushed_ || ((Style() & BS_PUSHLIKE) && check_);
      FillRect(dc, &c, brush);
      RECT r = c;
      if (type == BS_DEFPUSHBUTTON || (focused_ && !Checkable())) {
        Edge1(dc, r, 0, 0);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      }
      if (Style() & BS_FLAT)
        Edge1(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
      else if (down)
        Edge1(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
      else
        Edge(dc, r, true);
      RECT t{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      if (down) OffsetText(&t);
      Text(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
      if (focused_) {
        RECT f{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        DrawFocusRect(dc, &f);
      }
    } else {
      FillRect(dc, &c, brush);
      const int box = 13;
      bool left = !(Style() & BS_LEFTTEXT);
      int top = (c.bottom - box) / 2;
      RECT b = left ? RECT{c.left, top, c.left + box, top + box} : RECT{c.right - box, top, c.right, top + box};
      if (Radio()) {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HBRUSH fill = CreateSolidBrush(GetSysColor(pushed_ || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        SelectObject(dc, shadow);
        Ellipse(dc, b.left, b.top, b.right - 1, b.bottom - 1);
        if (check_) {
          SelectObject(dc, GetStockObject(BLACK_BRUSH));
          SelectObject(dc, GetStockObject(NULL_PEN));
          Ellipse(dc, b.left + 4, b.top + 4, b.right - 4, b.bottom - 4);
        }
        // The old pen and brush go back in first, since GDI objects must not be deleted while they
        // are selected into a device context.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
        DeleteObject(shadow);
      } else {
        FillColor(dc, b, GetSysColor(pushed_ || check_ == BST_INDETERMINATE || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
        Edge(dc, b, false);
        if (check_) {
          COLORREF mark = check_ == BST_INDETERMINATE || !enabled ? GetSysColor(COLOR_GRAYTEXT) : 0;
          // A tick of three pixels' thickness.
          int x = b.left + 3, y = b.top + 5;
          for (int i = 0; i < 7; ++i) {
            // The offsets run 0, 1, 2, 1, 0, -1, -2: the tick falls for three columns and rises
            // for four.
            int dy = i < 3 ? i : 4 - i;
            FillColor(dc, {x + i, y + dy, x + i + 1, y + dy + 3}, mark);
          }
        }
      }
      RECT t = left ? RECT{b.right + 4, c.top, c.right, c.bottom} : RECT{c.left, c.top, b.left - 4, c.bottom};
      UINT fmt = (Style() & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
      Text(dc, text, t, fmt, enabled);
      if (focused_ && *text) {
        RECT f = t;
        DrawTextA(dc, text, -1, &f, DT_CALCRECT | DT_SINGLELINE);
        int h = f.bottom - f.top;
        // The measured rectangle still lies at the top, so it is centred by hand with a pixel to
        // spare on each side: text 16 high in a client area of 20 gives a top of 1 and a bottom of
        // 19.
        f.top = (c.bottom - h) / 2 - 1;
        f.bottom = f.top + h + 2;
        f.left -= 1;
        f.right += 1;
        DrawFocusRect(dc, &f);
      }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  static void OffsetText(RECT* t) {
    t->left += 1;
    t->top += 1;
    t->right += 1;
    t->bottom += 1;
  }

  static void Text(HDC dc, const char* text, RECT r, UINT fmt, bool enabled) {
    if (!enabled) {
      // Disabled text is drawn twice, a light copy one pixel down and right and the gray one over
      // it, which makes it look engraved.
      RECT shadow{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextA(dc, text, -1, &shadow, fmt);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextA(dc, text, -1, &r, fmt);
  }

  int check_ = BST_UNCHECKED;
  // tracking_ lasts from the mouse press to the release or the loss of the capture, while pushed_
  // goes on and off in between as the pointer enters and leaves.
  bool pushed_ = false, focused_ = false, tracking_ = false;
};

}  // namespace

LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Button>(h, m, w, l); }

}  // namespace platform::stdctl
