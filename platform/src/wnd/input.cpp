// Input to the platform's windows (from the SDL2 window or from tests), key
// state, scroll bars, cursors, system colours and metrics, and the default
// window procedure.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "gdi/gdi_internal.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/keystate.h"
#include "platform/paint/paint.h"
#include "platform/window.h"
#include "wnd/wnd_internal.h"

namespace platform::wnd {
namespace {

// The keys and buttons as the input gave them (for repeats and the mouse's
// key flags), and as the queue has delivered them (GetKeyState).
bool g_pressed[256];
// Bit 0x80 means down and bit 0x01 is the toggle. InputKey and InputMouse change g_pressed as soon
// as input arrives, while TookInput changes this table from queued messages, so the two differ
// while input waits in the queue.
BYTE g_logical[256];

POINT g_cursorPos{0, 0};
HCURSOR g_cursor = nullptr;

// The last press that ResolveInput turned into a message, kept to judge whether the next one makes
// a double click. The button field holds the client form of the down message, not a button number.
struct LastClick {
  HWND window = nullptr;
  UINT button = 0;
  uint32_t time = 0;
  POINT pt{0, 0};
  bool wasDouble = false;
};
LastClick g_lastClick;
HWND g_mouseDown = nullptr;  // the window a press of the screen went to

class CursorObject : public Object {
 public:
  int id = 0;
};

// Builds the MK_ flags from g_pressed, so they describe the moment of the input and not what the
// queue has delivered so far.
WPARAM MouseKeys() {
  WPARAM mk = 0;
  if (g_pressed[VK_LBUTTON]) mk |= MK_LBUTTON;
  if (g_pressed[VK_RBUTTON]) mk |= MK_RBUTTON;
  if (g_pressed[VK_MBUTTON]) mk |= MK_MBUTTON;
  if (g_pressed[VK_SHIFT]) mk |= MK_SHIFT;
  if (g_pressed[VK_CONTROL]) mk |= MK_CONTROL;
  return mk;
}

// A window counts as disabled when it or one of its ancestors has WS_DISABLED, so disabling a form
// also stops input to its children.
bool Disabled(Window* w) {
  for (; w; w = w->parent)
    if (w->style & WS_DISABLED) return true;
  return false;
}

// The number of places the thumb can take, as the last page must still fit in the range. With min
// 0, max 99 and page 10 it is 100 - 9 = 91, so positions run from 0 to 90; with page 0 all 100
// remain.
int ScrollPositions(const ScrollBar& b) {
  return b.max - b.min + 1 - (b.page ? static_cast<int>(b.page) - 1 : 0);
}

// The position shares wParam with the code, so just its low 16 bits reach the handler. The handler
// may destroy the window, so callers that go on using it look it up again.
void SendScroll(Window* w, int bar, int code, int pos) {
  Send(w, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

}  // namespace

// Keys that either table holds as down are released through SetAsyncKeyState before the tables are
// cleared, or the asynchronous state would keep them down. The cursor and its position are left
// alone.
void ResetInputState() {
  for (int vk = 0; vk < 256; ++vk) {
    if (g_pressed[vk] || (g_logical[vk] & 0x80)) SetAsyncKeyState(vk, false);
    g_pressed[vk] = false;
    g_logical[vk] = 0;
  }
  SetCapsLock(false);
  g_lastClick = LastClick{};
  g_mouseDown = nullptr;
}

// Applies a queued message to g_logical, so that GetKeyState agrees with the messages taken so far
// and not with keys pressed since.
void TookInput(const MSG& m) {
  auto press = [](int vk, bool down) {
    if (down && !(g_logical[vk] & 0x80)) g_logical[vk] ^= 0x01;  // toggles on each press
    // From 0 a first press gives 0x81 and its release 0x01; a second press gives 0x80 and its
    // release 0. A repeat while the key is down finds 0x80 set and leaves the toggle alone.
    g_logical[vk] = static_cast<BYTE>((g_logical[vk] & 0x01) | (down ? 0x80 : 0));
    SetAsyncKeyState(vk, down);
    if (vk == VK_CAPITAL) SetCapsLock(g_logical[vk] & 0x01);
  };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: press(static_cast<int>(m.wParam & 0xFF), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: press(static_cast<int>(m.wParam & 0xFF), false); break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: press(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: press(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: press(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: press(VK_RBUTTON, false); break;
    default: break;
  }
}

// Drops what is remembered about one window. A leftover g_mouseDown would make Route go on
// claiming moves for a window that no longer takes them, and a leftover click could pair with a
// later press on a reused handle.
void ForgetInputState(HWND h) {
  if (g_mouseDown == h) g_mouseDown = nullptr;
  if (g_lastClick.window == h) g_lastClick = LastClick();
}

// Finds the window under a screen point in two passes: down through visible children to the
// innermost one, then back up while windows answer HTTRANSPARENT. If a whole branch is
// transparent, the search goes on with the next top-level window. It sends messages, so program
// code may run inside it.
Window* HitWindow(int x, int y, int* hit) {
  for (Window* top : TopLevels()) {
    if (!Visible(top)) continue;
    if (x < top->rect.left || x >= top->rect.right || y < top->rect.top || y >= top->rect.bottom) continue;
    Window* w = top;
    while (true) {
      // Child rectangles are measured from the parent's client origin, so the point is converted
      // again at each level. With a client origin at (100, 50), screen point (120, 80) becomes
      // (20, 30).
      POINT o = ScreenOrigin(w, true);
      int cx = x - o.x, cy = y - o.y;
      // A point on the frame or a scroll bar belongs to this window itself, so its children are
      // not searched.
      if (cx < 0 || cy < 0 || cx >= ClientWidth(w) || cy >= ClientHeight(w)) break;
      Window* inner = nullptr;
      for (Window* c : w->children)
        if ((c->style & WS_VISIBLE) && cx >= c->rect.left && cx < c->rect.right && cy >= c->rect.top &&
            cy < c->rect.bottom) {
          inner = c;
          break;
        }
      if (!inner) break;
      w = inner;
    }
    // A window that answers HTTRANSPARENT lets its parent take the point.
    while (w) {
      HWND h = w->handle;
      LRESULT code = Send(w, WM_NCHITTEST, 0, MAKELPARAM(x, y));
      // The handler may have destroyed the window, which would leave w and its parent pointer
      // unusable. The search then ends without setting *hit.
      if (!Find(h)) return nullptr;
      if (code != HTTRANSPARENT) {
        *hit = static_cast<int>(code);
        return w;
      }
      w = w->parent;
    }
  }
  *hit = HTNOWHERE;
  return nullptr;
}

// A press on a scroll bar: an arrow or the track scrolls a step or a page;
// the thumb follows the mouse until the button is released, in a loop of
// its own that takes the mouse messages, as Windows does.
void ScrollBarMouse(Window* w, UINT message, int hit, POINT screen) {
  if (message != WM_NCLBUTTONDOWN && message != WM_NCLBUTTONDBLCLK) return;
  int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  BarGeometry g = BarOf(w, bar);
  if (!g.scrollable) return;
  HWND h = w->handle;
  POINT o = ScreenOrigin(w, false);
  // Distance in pixels from the start of the bar along its length. It uses the window origin and
  // bar rectangle from the moment of the press, so later mouse points are measured on the same
  // scale.
  auto along = [&](POINT p) { return bar == SB_VERT ? p.y - o.y - g.bar.top : p.x - o.x - g.bar.left; };
  int length = bar == SB_VERT ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
  int at = along(screen);
  bool thumb = false;
  int grab = 0;
  if (at < g.arrow) {
    SendScroll(w, bar, SB_LINEUP, 0);
  } else if (at >= length - g.arrow) {
    SendScroll(w, bar, SB_LINEDOWN, 0);
  } else if (at < g.thumbStart) {
    SendScroll(w, bar, SB_PAGEUP, 0);
  } else if (at >= g.thumbStart + g.thumbLength) {
    SendScroll(w, bar, SB_PAGEDOWN, 0);
  } else {
    thumb = true;
    // Remembers where inside the thumb it was grabbed, so that the thumb does not jump to put its
    // start under the mouse.
    grab = at - g.thumbStart;
    w->bars[bar].track = w->bars[bar].pos;
  }
  // The scroll message may have destroyed the window; capture must not be set on a dead handle.
  if (!Find(h)) return;
  // With the capture set, ResolveInput sends moves and the release here even when the mouse has
  // left the bar or the window.
  SetCapture(h);
  MSG m{};
  while (GetMessageA(&m, nullptr, 0, 0)) {
    bool move = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
    bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
    // Messages other than moves and left releases are dispatched as usual, so painting and other
    // windows keep working during the drag. Each may destroy this window, so it is looked up after
    // every dispatch.
    if (!move && !up) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
      if (!Find(h)) return;
      continue;
    }
    if (!(w = Find(h))) return;
    ScrollBar& b = w->bars[bar];
    if (thumb) {
      // The geometry is read afresh, since a scroll handler may have changed the range or page and
      // with them the thumb's length.
      BarGeometry now = BarOf(w, bar);
      int travel = now.trackLength - now.thumbLength;
      int start = std::clamp(along(m.pt) - grab, now.trackStart, now.trackStart + travel);
      int positions = ScrollPositions(b);
      // Maps the thumb's offset to a position, rounded to the nearest by adding half the travel.
      // With min 0, 91 positions and a travel of 60 pixels, offset 20 gives (20 * 90 + 30) / 60 =
      // 30. The product is 64-bit so that a large range does not overflow, and a thumb that fills
      // the track gives min without dividing by zero.
      int pos = travel > 0 ? b.min + static_cast<int>((static_cast<int64_t>(start - now.trackStart) * (positions - 1) +
                                                       travel / 2) / travel)
                           : b.min;
      if (move && pos != b.track) {
        // Stored before sending, so a handler can ask GetScrollInfo for SIF_TRACKPOS and get the
        // full position that the 16-bit message field may have cut.
        b.track = pos;
        SendScroll(w, bar, SB_THUMBTRACK, pos);
      }
      if (up) {
        b.track = pos;
        SendScroll(w, bar, SB_THUMBPOSITION, pos);
      }
    }
    if (up) {
      // The window is looked up again because the SB_THUMBPOSITION handler may have destroyed it.
      if ((w = Find(h))) SendScroll(w, bar, SB_ENDSCROLL, 0);
      break;
    }
  }
  // This inner loop has swallowed the quit message, so it is posted again for the outer message
  // loop to end as well.
  if (m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
  // A handler may have moved the capture elsewhere; it is released here just when this window
  // still holds it.
  if (GetCapture() == h) ReleaseCapture();
}

namespace {

// Chooses between the client and non-client form of a message. Actions not named in the switch,
// including Wheel, give the move message; ResolveInput deals with the wheel before it gets here.
UINT ButtonMessage(Mouse action, bool client) {
  switch (action) {
    case Mouse::LeftDown: return client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
    case Mouse::LeftUp: return client ? WM_LBUTTONUP : WM_NCLBUTTONUP;
    case Mouse::RightDown: return client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN;
    case Mouse::RightUp: return client ? WM_RBUTTONUP : WM_NCRBUTTONUP;
    case Mouse::MiddleDown: return WM_MBUTTONDOWN;
    case Mouse::MiddleUp: return WM_MBUTTONUP;
    default: return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  }
}

bool IsDown(Mouse a) { return a == Mouse::LeftDown || a == Mouse::RightDown || a == Mouse::MiddleDown; }
bool IsUp(Mouse a) { return a == Mouse::LeftUp || a == Mouse::RightUp || a == Mouse::MiddleUp; }
int ButtonKey(Mouse a) {
  return a == Mouse::LeftDown || a == Mouse::LeftUp ? VK_LBUTTON : a == Mouse::RightDown || a == Mouse::RightUp ? VK_RBUTTON : VK_MBUTTON;
}

// The window manager's share of the SDL2 window's input.
bool Route(const window::ScreenInput& in) {
  using K = window::ScreenInput::Kind;
  // Returns true when the platform's windows take the input and false when it is left to others.
  switch (in.kind) {
    case K::KeyDown:
    case K::KeyUp:
      if (!GetActiveWindow()) return false;
      InputKey(in.key, in.kind == K::KeyDown);
      return true;
    case K::Wheel:
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp: {
      int hit = 0;
      // A capture claims all mouse input, and a press that began in one of our windows claims the
      // moves and the release that follow. Otherwise the point must hit a window. A new press is
      // tested by its point even if g_mouseDown is still set.
      bool ours = GetCapture() || (in.kind != K::MouseDown && g_mouseDown) ||
                  HitWindow(in.x, in.y, &hit) != nullptr;
      if (!ours) {
        if (in.kind == K::MouseDown && GetActiveWindow()) SetActiveWindow(nullptr);  // the forms get the keys
        return false;
      }
      Mouse a = Mouse::Move;
      if (in.kind == K::Wheel) a = Mouse::Wheel;
      // Button 2 is the right one and 3 the middle one; other numbers count as left.
      if (in.kind == K::MouseDown) a = in.button == 2 ? Mouse::RightDown : in.button == 3 ? Mouse::MiddleDown : Mouse::LeftDown;
      if (in.kind == K::MouseUp) a = in.button == 2 ? Mouse::RightUp : in.button == 3 ? Mouse::MiddleUp : Mouse::LeftUp;
      InputMouse(a, in.x, in.y, in.wheel);
      return true;
    }
  }
  return false;
}

// The constructor runs during static initialization, so Route is registered without a setup call.
struct RouterRegistration {
  RouterRegistration() { window::SetInputRouter(Route); }
} g_routerRegistration;

}  // namespace

// Queues a key event with the Windows key flags. The old state is read before it is overwritten,
// since a press of a key already down counts as a repeat.
void InputKey(int vk, bool down) {
  vk &= 0xFF;
  bool repeat = down && g_pressed[vk];
  g_pressed[vk] = down;
  UINT scan = MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  bool extended = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
  RawInput in;
  in.key = true;
  in.vk = vk;
  in.down = down;
  // With scan code 0x1E, no Alt and a key that is not extended, the first press gives 0x001E0001,
  // a repeat 0x401E0001 and the release 0xC01E0001. Bit 29 reads g_pressed after the update, so it
  // is set for Alt's own press but clear for its release.
  in.keyFlags = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16) | (extended ? (1L << 24) : 0) |
                (g_pressed[VK_MENU] ? (1L << 29) : 0) | ((repeat || !down) ? (1L << 30) : 0) | (!down ? (1L << 31) : 0);
  in.pt = g_cursorPos;
  QueueRawInput(in);
}

// The key flags are taken after the button state changes, so a press carries its own button's flag
// and a release does not. GetCursorPos sees the new point at once, even while the event waits in
// the queue.
void InputMouse(Mouse action, int x, int y, int wheel) {
  g_cursorPos = {x, y};
  if (IsDown(action)) g_pressed[ButtonKey(action)] = true;
  if (IsUp(action)) g_pressed[ButtonKey(action)] = false;
  RawInput in;
  in.action = action;
  in.pt = {x, y};
  in.wheel = wheel;
  in.keys = MouseKeys();
  QueueRawInput(in);
}

// Turns a raw event into a message. Focus, capture and the window under the point are looked up
// here, not when the event was queued, so they reflect what earlier messages did. Returns false
// when nobody is to get a message, either because there is no target or because a window refused
// or ate the press.
bool ResolveInput(const RawInput& in, MSG* out) {
  if (in.key) {
    // To the focus; without one, to the active window as a system key.
    Window* target = Find(GetFocus());
    bool alt = (in.keyFlags & (1L << 29)) != 0;
    // Alt makes a system key unless Control is down too; GetKeyState is negative for a key that is
    // down.
    bool sys = alt && GetKeyState(VK_CONTROL) >= 0;
    if (!target) {
      target = Find(GetActiveWindow());
      sys = true;
    }
    // Alt and F10 are system keys by themselves. Alt's release comes without bit 29, so the test
    // above would have made it an ordinary key.
    if (in.vk == VK_MENU || in.vk == VK_F10) sys = GetKeyState(VK_CONTROL) >= 0;
    if (!target) return false;
    UINT message = in.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    *out = {target->handle, message, static_cast<WPARAM>(in.vk), in.keyFlags, static_cast<DWORD>(Now()), in.pt};
    return true;
  }
  int x = in.pt.x, y = in.pt.y;
  Mouse action = in.action;
  if (action == Mouse::Wheel) {
    // The wheel goes to the focus window, wherever the mouse is, with the point in screen
    // coordinates.
    Window* f = Find(GetFocus());
    if (!f) return false;
    *out = {f->handle, WM_MOUSEWHEEL, MAKEWPARAM(in.keys, in.wheel), MAKELPARAM(x, y), static_cast<DWORD>(Now()), in.pt};
    return true;
  }
  Window* target = nullptr;
  int hit = HTCLIENT;
  // A captured window is not hit-tested: hit stays HTCLIENT, so it gets client messages, whose
  // coordinates can be negative or past its edges.
  if (HWND cap = GetCapture()) {
    target = Find(cap);
  } else {
    target = HitWindow(x, y, &hit);
  }
  // A release over none of our windows still goes to the window that was pressed, so it can end
  // what the press began.
  if (IsUp(action) && !GetCapture() && g_mouseDown && !target) target = Find(g_mouseDown), hit = HTNOWHERE;
  // Cleared before the early returns below, so that a release which is dropped still ends the
  // press.
  if (IsUp(action)) g_mouseDown = nullptr;
  if (!target) return false;
  HWND h = target->handle;
  // Input to a disabled window is dropped, not handed to its parent.
  if (Disabled(target)) return false;
  bool client = hit == HTCLIENT;
  UINT message = ButtonMessage(action, client);
  // The window chooses the cursor before it gets the move or press. A captured mouse keeps the
  // cursor it has.
  if (!GetCapture() && (action == Mouse::Move || IsDown(action))) {
    Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, message));
    if (!(target = Find(h))) return false;
  }
  if (IsDown(action)) {
    g_mouseDown = h;
    Window* root = Root(target);
    // As on Windows, a press on any window that is not the active one (a
    // child window is never that) asks the window first: controls take the
    // focus or eat the click there. The top-level window becomes active
    // unless the answer says not to.
    if (GetActiveWindow() != h) {
      LRESULT r = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->handle), MAKELPARAM(hit, message));
      if (!Find(h)) return false;
      if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && Find(root->handle) && GetActiveWindow() != root->handle)
        SetActiveWindow(root->handle);
      // The two EAT answers consume the press. The window is looked up again because both the
      // question and the activation can run code that destroys it.
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT || !(target = Find(h))) return false;
    }
    // A second press soon and near enough is a double click, for the
    // classes that ask for them.
    uint32_t now = Now();
    // With a limit of 500 ms, presses at 1000 and 1300 make a double click, and one at 1500 is
    // single again because wasDouble is set. The 4-pixel metric allows 2 pixels each way. Unsigned
    // subtraction keeps the time difference right when the clock wraps.
    bool dbl = client && (target->cls->style & CS_DBLCLKS) && g_lastClick.window == h && g_lastClick.button == message &&
               !g_lastClick.wasDouble && now - g_lastClick.time <= GetDoubleClickTime() &&
               std::abs(x - g_lastClick.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(y - g_lastClick.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) message += 2;  // WM_xBUTTONDBLCLK
    g_lastClick = {h, ButtonMessage(action, true), now, {x, y}, dbl};
  }
  if (client) {
    // Client messages carry the mouse keys and a point relative to the client origin; the
    // non-client ones carry the hit code and the screen point.
    POINT o = ScreenOrigin(target, true);
    *out = {h, message, in.keys, MAKELPARAM(x - o.x, y - o.y), static_cast<DWORD>(Now()), in.pt};
  } else {
    *out = {h, message, static_cast<WPARAM>(hit), MAKELPARAM(x, y), static_cast<DWORD>(Now()), in.pt};
  }
  return true;
}

void TypeKeys(const std::string& text) {
  for (char ch : text) {
    int vk = 0;
    bool shift = false;
    switch (ch) {
      case '\r': case '\n': vk = VK_RETURN; break;
      case '\b': vk = VK_BACK; break;
      case '\t': vk = VK_TAB; break;
      case '\x1b': vk = VK_ESCAPE; break;
      default: {
        // The low byte is the key and bit 0x100 means Shift. For 'A' the result is 0x141, so key
        // 0x41 is typed with Shift.
        SHORT s = VkKeyScanA(ch);
        if (s == -1) continue;  // no key of the US keyboard types it
        vk = s & 0xFF;
        shift = (s & 0x100) != 0;
      }
    }
    // A Shift that is already held is neither pressed again nor released, so the caller's own
    // Shift outlasts the text.
    bool held = g_pressed[VK_SHIFT];
    if (shift && !held) InputKey(VK_SHIFT, true);
    InputKey(vk, true);
    InputKey(vk, false);
    if (shift && !held) InputKey(VK_SHIFT, false);
  }
}

// The point is in client coordinates. Press and release are queued one after the other, and the
// target is found by hit testing, so a window lying on top gets the click instead.
void Click(HWND window, int x, int y, bool right) {
  POINT p{x, y};
  if (!ClientToScreen(window, &p)) return;
  InputMouse(right ? Mouse::RightDown : Mouse::LeftDown, p.x, p.y);
  InputMouse(right ? Mouse::RightUp : Mouse::LeftUp, p.x, p.y);
}

// Gives the resource number the current cursor was loaded with in LoadCursorA, or 0 when there is
// no valid cursor.
int CursorShape() {
  auto* c = HandleAs<CursorObject>(g_cursor);
  return c ? c->id : 0;
}

}  // namespace platform::wnd

using namespace platform;
using namespace platform::wnd;

// The result is negative while the key is down and odd while it is toggled on. Codes outside 0 to
// 255 count as up.
extern "C" SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return static_cast<SHORT>(((g_logical[vk] & 0x80) ? 0x8000 : 0) | (g_logical[vk] & 0x01));
}

// Expects 256 bytes and keeps the down and toggle bits of each. g_pressed is not changed, so
// repeats and mouse flags still follow the real input.
extern "C" BOOL SetKeyboardState(const BYTE* state) {
  if (!state) return FALSE;
  for (int vk = 0; vk < 256; ++vk) {
    g_logical[vk] = state[vk] & 0x81;
    SetAsyncKeyState(vk, (state[vk] & 0x80) != 0);
  }
  SetCapsLock(state[VK_CAPITAL] & 0x01);
  return TRUE;
}

// The table is indexed by the COLOR_ constants, so its order matters: COLOR_WINDOW is 5 and gives
// white, COLOR_BTNFACE is 15 and gives (192, 192, 192). An unknown index gives 0, which is also
// black.
extern "C" DWORD GetSysColor(int index) {
  static const COLORREF kColors[] = {
      RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225)};
  if (index < 0 || index >= static_cast<int>(sizeof kColors / sizeof kColors[0])) return 0;
  return kColors[index];
}

// Each brush is made on first use and then shared by all callers, under a lock so that two threads
// do not make it twice. The limit of 25 must match the number of colours in GetSysColor.
extern "C" HBRUSH GetSysColorBrush(int index) {
  static std::mutex m;
  static HBRUSH brushes[32] = {};
  if (index < 0 || index >= 25) return nullptr;
  std::lock_guard<std::mutex> g(m);
  if (!brushes[index]) {
    auto* b = new gdi::Brush;
    b->color = GetSysColor(index);
    b->stock = true;
    brushes[index] = RegisterHandle(b);
  }
  return brushes[index];
}

// The screen size comes from the painter and the rest are fixed pixel sizes. ResolveInput uses the
// double-click sizes from here. An unlisted index gives 0.
extern "C" int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return paint::ScreenPixelsX();
    case SM_CYSCREEN: return paint::ScreenPixelsY();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 18;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case 11: case 12: case 13: case 14: return 32;  // icon and cursor sizes
    case 15: return 19;                              // menu bar
    default: return 0;
  }
}

// ---- Scroll bars -----------------------------------------------------------

namespace {
// Showing or hiding a bar changes the client area, so the window is repainted and told its new
// size. The early return when nothing changes also stops a WM_SIZE handler that sets the same
// scroll data from recursing without end.
void ApplyVisibility(Window* w, int bar, bool show) {
  DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (((w->style & bit) != 0) == show) return;
  HWND h = w->handle;
  w->style = show ? (w->style | bit) : (w->style & ~bit);
  InvalidateAll(w, true);
  Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
  (void)h;
}
}  // namespace

extern "C" int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  Window* w = Checked(window);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  ScrollBar& b = w->bars[bar];
  if (info->fMask & SIF_RANGE) {
    b.min = info->nMin;
    b.max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) b.page = info->nPage;
  int range = b.max - b.min + 1;
  // A page larger than the range is cut to it, which leaves one position. With 0 to 4 and page 10,
  // the page becomes 5 and the position can only be 0.
  if (b.page > static_cast<UINT>(range)) b.page = static_cast<UINT>(range);
  if (info->fMask & SIF_POS) b.pos = info->nPos;
  // The position is clamped after range and page are settled, even if the caller did not set it.
  // With 0 to 99 and page 10, a request for 95 becomes 90.
  b.pos = std::clamp(b.pos, b.min, std::max(b.min, b.min + ScrollPositions(b) - 1));
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    bool scrollable = b.max > b.min && ScrollPositions(b) > 1;
    // With SIF_DISABLENOSCROLL a bar that has nothing to scroll stays in place but disabled;
    // without it the bar disappears and comes back when there is something to scroll.
    if (info->fMask & SIF_DISABLENOSCROLL)
      b.enabled = scrollable;
    else
      ApplyVisibility(w, bar, scrollable);
  }
  if (redraw) w->frameDirty = true;
  return b.pos;
}

extern "C" BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  Window* w = Checked(window);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  const ScrollBar& b = w->bars[bar];
  // Fields whose mask bit is missing keep the caller's values. The track position is the one last
  // set by dragging the thumb.
  if (info->fMask & SIF_RANGE) {
    info->nMin = b.min;
    info->nMax = b.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = b.page;
  if (info->fMask & SIF_POS) info->nPos = b.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b.track;
  return TRUE;
}

extern "C" int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  Window* w = Checked(window);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  // Read before the change, since SetScrollInfo returns the new, clamped position and not the old
  // one.
  int previous = w->bars[bar].pos;
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(window, bar, &si, redraw);
  return previous;
}

extern "C" int GetScrollPos(HWND window, int bar) {
  Window* w = Checked(window);
  return w && (bar == SB_HORZ || bar == SB_VERT) ? w->bars[bar].pos : 0;
}

extern "C" BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  // Going through SetScrollInfo also pulls the current position into the new range and may show or
  // hide the bar.
  SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
  return Checked(window) && SetScrollInfo(window, bar, &si, redraw) >= min;
}

extern "C" BOOL GetScrollRange(HWND window, int bar, int* min, int* max) {
  Window* w = Checked(window);
  if (!w || !min || !max || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  *min = w->bars[bar].min;
  *max = w->bars[bar].max;
  return TRUE;
}

extern "C" BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  if (bar == SB_VERT || bar == SB_BOTH) ApplyVisibility(w, SB_VERT, show);
  // Changing the vertical bar sends WM_SIZE, whose handler may destroy the window, so it is looked
  // up before the second bar is touched.
  if ((bar == SB_HORZ || bar == SB_BOTH) && Find(window)) ApplyVisibility(w, SB_HORZ, show);
  return TRUE;
}

extern "C" BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  // A bar is turned off by ESB_DISABLE_BOTH; other values turn it on.
  for (int b : {SB_HORZ, SB_VERT})
    if (static_cast<int>(bar) == b || bar == SB_BOTH) w->bars[b].enabled = arrows != ESB_DISABLE_BOTH;
  w->frameDirty = true;
  return TRUE;
}

// ---- Cursors ---------------------------------------------------------------

extern "C" HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  if (!name || !IS_INTRESOURCE(name)) {
    SetLastError(1814L);  // ERROR_RESOURCE_NAME_NOT_FOUND: no named pictures here
    return nullptr;
  }
  static std::mutex m;
  static auto* cursors = new std::map<int, HCURSOR>;
  int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
  std::lock_guard<std::mutex> g(m);
  auto it = cursors->find(id);
  // The same number gives the same handle each time, so callers share one cursor object.
  if (it != cursors->end()) return it->second;
  auto* c = new CursorObject;
  c->id = id;
  HCURSOR h = RegisterHandle(c);
  (*cursors)[id] = h;
  return h;
}

// Just records the handle; CursorShape and GetCursor read it back.
extern "C" HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_cursor;
  g_cursor = cursor;
  return previous;
}

extern "C" HCURSOR GetCursor() { return g_cursor; }
// Frees nothing, because LoadCursorA hands the same object to other callers; it reports whether
// the handle is a cursor.
extern "C" BOOL DestroyCursor(HCURSOR cursor) { return HandleAs<CursorObject>(cursor) != nullptr; }

extern "C" BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = g_cursorPos;
  return TRUE;
}

// Moves the recorded position without queuing a mouse move.
extern "C" BOOL SetCursorPos(int x, int y) {
  g_cursorPos = {x, y};
  return TRUE;
}

// ---- The default window procedure ----------------------------------------------

extern "C" LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The name may be a resource number instead of a pointer, which must not be read as text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: return 0;
    case WM_NCHITTEST: {
      POINT o = ScreenOrigin(w, false);
      int x = GET_X_LPARAM(lParam) - o.x, y = GET_Y_LPARAM(lParam) - o.y;
      int W = w->rect.right - w->rect.left, H = w->rect.bottom - w->rect.top;
      if (x < 0 || y < 0 || x >= W || y >= H) return HTNOWHERE;
      RECT c = ClientInWindow(w);
      if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return HTCLIENT;
      Frame f = FrameOf(w);
      // The corner where two scroll bars meet lies outside both tests and ends up as HTBORDER.
      if (f.vbar && x >= c.right && y >= c.top && y < c.bottom) return HTVSCROLL;
      if (f.hbar && y >= c.bottom && x >= c.left && x < c.right) return HTHSCROLL;
      if (f.caption && y >= f.border && y < f.border + f.caption) {
        // With a width of 200, a border of 3 and a caption of 18, the close box starts at x = 181.
        if ((w->style & WS_SYSMENU) && x >= W - f.border - f.caption + 2) return HTCLOSE;
        return HTCAPTION;
      }
      return HTBORDER;
    }
    case WM_NCPAINT: PaintFrame(w); return 0;
    case WM_NCACTIVATE: w->frameDirty = true; return TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        ScrollBarMouse(w, message, static_cast<int>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_NCLBUTTONUP:
      // Closing waits for the release over the box; the press alone does nothing here.
      if (wParam == HTCLOSE) Send(Root(w), WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCSTR>(lParam);
      w->text = text ? text : "";
      if (FrameOf(w).caption) w->frameDirty = true;
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<LPSTR>(lParam);
      if (!out || wParam == 0) return 0;
      // wParam counts the terminating zero. With room for 5, "Window" is copied as "Wind" and 4 is
      // returned.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
      std::memcpy(out, w->text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = w->cls->background;
      // Returning 0 tells the sender that the background was not erased.
      if (!b) return 0;
      RECT r{0, 0, ClientWidth(w), ClientHeight(w)};
      FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      return 1;
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved on Windows, so they are masked off
      // before comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) Send(w, WM_CLOSE, 0, 0);
      return 0;
    // The keyboard's ways to the context menu, at no point (-1, -1): Shift+F10
    // (F10 comes as a system key) and the Menu key once it is released, so
    // that its release does not reach the menu.
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1L << 29))) Send(Root(w), WM_SYSCOMMAND, SC_CLOSE, 0);
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_MENU) >= 0)
        Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(-1, -1));
      return 0;
    case WM_KEYUP:
      if (wParam == VK_APPS) Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(-1, -1));
      return 0;
    case WM_SETCURSOR:
      // The parent is asked first and can settle the cursor by answering TRUE; through its own
      // default handling the question climbs to the top-level window.
      if (w->parent && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return FALSE;
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A nonzero answer from the parent decides, so a form can refuse activation for a click on
        // its child.
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(window);
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_RBUTTONUP brings client coordinates, while WM_CONTEXTMENU wants screen ones.
      ClientToScreen(window, &p);
      Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Unhandled menus and wheel turns climb from child to parent until a window handles them or
      // the top is reached.
      if (w->parent && (w->style & WS_CHILD)) return Send(w->parent, message, wParam, lParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Edit and list boxes get the window colour and the other controls the button face. Text
      // background and returned brush use the same colour, so no patches show behind the text.
      bool window3d = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(window3d ? COLOR_WINDOW : COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(window3d ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_CANCELMODE:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_GETDLGCODE:
    case WM_GETFONT:
    case WM_SETFONT:
    case WM_SHOWWINDOW:
    default:
      return 0;
  }
}
