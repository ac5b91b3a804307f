// Windows and messages: creation and destruction, the queue and its order,
// timers on the virtual clock, focus and input, painting and scrolling,
// subclassing, and scroll bars worked with the mouse.
#include <cstring>
#include <string>
#include <vector>

#include "platform/hooks.h"
#include "platform/keyboard.h"
#include "wnd_fixture.h"

namespace {

using wndtest::WndTest;
namespace wnd = platform::wnd;

// A window class whose procedure records what it gets.
struct Log {
  std::vector<std::string> lines;
  std::vector<MSG> messages;
};
Log* g_log = nullptr;
LRESULT g_createResult = 0;
LRESULT g_mouseActivate = 0;  // what a window answers WM_MOUSEACTIVATE (0: the default)

std::string Name(UINT m) {
  switch (m) {
    case WM_NCCREATE: return "nccreate";
    case WM_CREATE: return "create";
    case WM_SIZE: return "size";
    case WM_MOVE: return "move";
    case WM_SHOWWINDOW: return "show";
    case WM_DESTROY: return "destroy";
    case WM_NCDESTROY: return "ncdestroy";
    case WM_SETFOCUS: return "setfocus";
    case WM_KILLFOCUS: return "killfocus";
    case WM_ACTIVATE: return "activate";
    case WM_KEYDOWN: return "keydown";
    case WM_KEYUP: return "keyup";
    case WM_CHAR: return "char";
    case WM_TIMER: return "timer";
    case WM_PAINT: return "paint";
    case WM_LBUTTONDOWN: return "ldown";
    case WM_LBUTTONUP: return "lup";
    case WM_LBUTTONDBLCLK: return "ldbl";
    case WM_VSCROLL: return "vscroll";
    case WM_MOUSEACTIVATE: return "mouseactivate";
    case WM_USER: return "user";
    case WM_USER + 1: return "user1";
    default: return "";
  }
}

LRESULT CALLBACK_Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  std::string n = Name(m);
  if (g_log && !n.empty()) {
    char title[32] = {};
    GetWindowTextA(h, title, sizeof title);
    g_log->lines.push_back(std::string(title) + ":" + n);
    g_log->messages.push_back({h, m, w, l, static_cast<DWORD>(GetMessageTime()), {0, 0}});
  }
  if (m == WM_CREATE) return g_createResult;
  if (m == WM_USER) return static_cast<LRESULT>(w + l);
  if (m == WM_MOUSEACTIVATE && g_mouseActivate) return g_mouseActivate;
  return DefWindowProcA(h, m, w, l);
}

class Windows : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    g_log = &log;
    g_createResult = 0;
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = CALLBACK_Proc;
      wc.lpszClassName = "Recorder";
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.cbWndExtra = 16;
      ASSERT_TRUE(RegisterClassA(&wc));
      wc.style = CS_DBLCLKS;
      wc.lpszClassName = "DoubleClicks";
      ASSERT_TRUE(RegisterClassA(&wc));
      registered = true;
    }
  }
  void TearDown() override {
    WndTest::TearDown();
    g_log = nullptr;
  }
  HWND Top(const char* title, DWORD style = WS_POPUP | WS_VISIBLE, int w = 200, int h = 150) {
    return CreateWindowExA(0, "Recorder", title, style, 10, 10, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  HWND Child(HWND parent, const char* title, int x, int y, int w, int h, const char* cls = "Recorder",
             DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowExA(0, cls, title, style, x, y, w, h, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
  }
  // The codes of the WM_VSCROLL messages since the last look, each thumb
  // code followed by its position.
  std::vector<int> Scrolls() {
    std::vector<int> out;
    for (const MSG& m : log.messages)
      if (m.message == WM_VSCROLL) {
        out.push_back(LOWORD(m.wParam));
        if (LOWORD(m.wParam) == SB_THUMBTRACK || LOWORD(m.wParam) == SB_THUMBPOSITION) out.push_back(HIWORD(m.wParam));
      }
    Take();
    return out;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log.lines);
    log.messages.clear();
    return out;
  }
  Log log;
};

using Lines = std::vector<std::string>;

TEST_F(Windows, CreationAndDestructionSendTheirMessagesInOrder) {
  HWND top = Top("top", WS_POPUP);
  HWND child = Child(top, "kid", 1, 2, 30, 40);
  EXPECT_EQ(Take(), (Lines{":nccreate", "top:create", "top:size", "top:move", ":nccreate", "kid:create",
                           "kid:size", "kid:move", "kid:show"}));
  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(Take(), (Lines{"top:show", "top:activate", "top:setfocus"}));
  EXPECT_EQ(GetFocus(), top);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  RECT r;
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 40);
  DestroyWindow(top);
  EXPECT_EQ(Take(),
            (Lines{"top:activate", "top:killfocus", "top:destroy", "kid:destroy", "kid:ncdestroy", "top:ncdestroy"}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(SendMessageA(top, WM_USER, 1, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, ACreationThatFailsLeavesNoWindow) {
  g_createResult = -1;
  EXPECT_EQ(Top("no"), nullptr);
  EXPECT_EQ(Take(), (Lines{":nccreate", "no:create", "no:destroy", "no:ncdestroy"}));
  g_createResult = 0;
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// A class belongs to the module that registered it: a second module may
// register one of the same name, each window is made of its own module's,
// and a module that takes its class back (as a library does when it is
// unloaded) leaves the other module's in place.
TEST_F(Windows, EachModuleKeepsItsOwnClassOfAName) {
  static const auto proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_USER ? 1000 : DefWindowProcA(h, m, w, l);
  };
  static const auto otherProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_USER ? 2000 : DefWindowProcA(h, m, w, l);
  };
  const auto program = reinterpret_cast<HINSTANCE>(0x51);
  const auto library = reinterpret_cast<HINSTANCE>(0x52);
  WNDCLASSA wc{};
  wc.lpszClassName = "SharedName";
  wc.lpfnWndProc = proc;
  wc.hInstance = program;
  ASSERT_TRUE(RegisterClassA(&wc));
  EXPECT_FALSE(RegisterClassA(&wc));  // the same module twice
  wc.lpfnWndProc = otherProc;
  wc.hInstance = library;
  ASSERT_TRUE(RegisterClassA(&wc));
  auto make = [](HINSTANCE module) {
    const char* title = module == reinterpret_cast<HINSTANCE>(0x51) ? "mine" : "theirs";
    return CreateWindowExA(0, "SharedName", title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, module, nullptr);
  };
  HWND mine = make(program), theirs = make(library);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(SendMessageA(mine, WM_USER, 0, 0), 1000);
  EXPECT_EQ(SendMessageA(theirs, WM_USER, 0, 0), 2000);
  // A search by the class's name finds the windows of either.
  EXPECT_EQ(FindWindowA("SharedName", "mine"), mine);
  EXPECT_EQ(FindWindowA("SharedName", "theirs"), theirs);
  DestroyWindow(theirs);
  ASSERT_TRUE(UnregisterClassA("SharedName", library));
  EXPECT_FALSE(UnregisterClassA("SharedName", library));
  HWND again = make(program);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(SendMessageA(again, WM_USER, 0, 0), 1000);
  WNDCLASSA info{};
  EXPECT_TRUE(GetClassInfoA(program, "SharedName", &info));
  DestroyWindow(mine);
  DestroyWindow(again);
  EXPECT_TRUE(UnregisterClassA("SharedName", program));
  EXPECT_EQ(make(program), nullptr);
}

TEST_F(Windows, TheQueueDeliversPostedThenInputThenPaintThenTimers) {
  HWND w = Top("w");
  wnd::PumpMessages();
  Take();
  EXPECT_EQ(SendMessageA(w, WM_USER, 2, 3), 5);  // at once, with the answer
  EXPECT_EQ(Take(), (Lines{"w:user"}));
  SetTimer(w, 1, 10, nullptr);
  wnd::InputKey('A', true);
  PostMessageA(w, WM_USER + 1, 0, 0);
  InvalidateRect(w, nullptr, FALSE);
  script.Wait(10);
  MSG m;
  std::vector<UINT> order;
  while (order.size() < 4 && GetMessageA(&m, nullptr, 0, 0)) {
    order.push_back(m.message);
    DispatchMessageA(&m);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
  KillTimer(w, 1);
  PostQuitMessage(3);
  PostMessageA(w, WM_USER + 1, 0, 0);
  EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));  // posted messages before the quit
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 3u);
  // Nothing left and no input: the loop stops instead of waiting for ever.
  EXPECT_THROW(GetMessageA(&m, nullptr, 0, 0), platform::forms::InputExhausted);
}

TEST_F(Windows, TimersTickOnTheVirtualClock) {
  HWND w = Top("t");
  wnd::PumpMessages();
  Take();
  uint32_t start = wnd::Now();
  SetTimer(w, 2, 25, nullptr);
  script.Wait(110);
  MSG m;
  std::vector<DWORD> ticks;
  while (ticks.size() < 4 && GetMessageA(&m, nullptr, 0, 0)) {
    if (m.message == WM_TIMER) ticks.push_back(m.time - start);
    DispatchMessageA(&m);
  }
  EXPECT_EQ(ticks, (std::vector<DWORD>{25, 50, 75, 100}));
  EXPECT_TRUE(KillTimer(w, 2));
  EXPECT_FALSE(KillTimer(w, 2));
  // A timer without a window gets an id of its own and calls its procedure.
  static int calls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  EXPECT_NE(id, 0u);
  script.Wait(10);
  GetMessageA(&m, nullptr, 0, 0);
  DispatchMessageA(&m);
  EXPECT_EQ(calls, 1);
  KillTimer(nullptr, id);
}

// A reset forgets the keys held: Ctrl pressed, its release still queued when
// the queues went, must not turn the next program's letters into control keys.
TEST_F(Windows, AResetLeavesNoKeyHeld) {
  HWND top = Top("top");
  HWND a = Child(top, "a", 0, 0, 50, 20);
  wnd::PumpMessages();
  SetFocus(a);
  wnd::InputKey(VK_CONTROL, true);
  wnd::InputKey(VK_CAPITAL, true);
  wnd::PumpMessages();
  wnd::InputKey(VK_CONTROL, false);  // never taken from the queue
  ASSERT_LT(GetKeyState(VK_CONTROL), 0);
  wnd::Reset();
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  top = Top("top");
  a = Child(top, "a", 0, 0, 50, 20);
  wnd::PumpMessages();
  SetFocus(a);
  Take();
  wnd::TypeKeys("y");
  wnd::PumpMessages();
  std::string chars;
  for (const MSG& m : log.messages)
    if (m.message == WM_CHAR) chars += static_cast<char>(m.wParam);
  EXPECT_EQ(chars, "y");
}

TEST_F(Windows, KeysGoToTheFocusAndTranslateToCharacters) {
  HWND top = Top("top");
  HWND a = Child(top, "a", 0, 0, 50, 20);
  wnd::PumpMessages();
  SetFocus(a);
  Take();
  wnd::TypeKeys("xY1!\r");
  wnd::PumpMessages();
  std::string chars;
  for (const MSG& m : log.messages)
    if (m.message == WM_CHAR) {
      EXPECT_EQ(m.hwnd, a);
      chars += static_cast<char>(m.wParam);
    }
  EXPECT_EQ(chars, "xY1!\r");
  // Caps Lock types capitals, and Shift with it small letters.
  Take();
  wnd::InputKey(VK_CAPITAL, true);
  wnd::InputKey(VK_CAPITAL, false);
  wnd::TypeKeys("aB");
  wnd::PumpMessages();
  chars.clear();
  for (const MSG& m : log.messages)
    if (m.message == WM_CHAR) chars += static_cast<char>(m.wParam);
  EXPECT_EQ(chars, "Ab");
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  // Ctrl+C is the control character 3.
  Take();
  wnd::InputKey(VK_CONTROL, true);
  wnd::TypeKeys("c");
  wnd::InputKey(VK_CONTROL, false);
  wnd::PumpMessages();
  ASSERT_FALSE(log.messages.empty());
  bool found = false;
  for (const MSG& m : log.messages)
    if (m.message == WM_CHAR) found = m.wParam == 3;
  EXPECT_TRUE(found);
}

TEST_F(Windows, MouseActivatesFocusesAndDoubleClicksOnlyWhereAsked) {
  HWND top = Top("top");
  HWND plain = Child(top, "plain", 0, 0, 50, 50);
  HWND dbl = Child(top, "twice", 60, 0, 50, 50, "DoubleClicks");
  wnd::PumpMessages();
  Take();
  for (HWND h : {plain, dbl}) {
    wnd::Click(h, 5, 5);
    wnd::Click(h, 5, 5);
  }
  wnd::PumpMessages();
  Lines mouse;
  for (const std::string& l : Take())
    if (l.find("down") != std::string::npos || l.find("dbl") != std::string::npos) mouse.push_back(l);
  EXPECT_EQ(mouse, (Lines{"plain:ldown", "plain:ldown", "twice:ldown", "twice:ldbl"}));
  // After the time, a second press is a new click.
  wnd::Click(dbl, 5, 5);
  script.Wait(600);
  script.Do([] {});
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  platform::forms::App().Step();
  platform::forms::App().Step();
  wnd::Click(dbl, 5, 5);
  wnd::PumpMessages();
  int doubles = 0;
  for (const std::string& l : Take()) doubles += l == "twice:ldbl";
  EXPECT_EQ(doubles, 0);
  // The capture takes the mouse wherever it is.
  SetCapture(plain);
  wnd::InputMouse(wnd::Mouse::LeftDown, 150, 100);
  wnd::PumpMessages();
  ASSERT_FALSE(log.messages.empty());
  EXPECT_EQ(log.messages.back().hwnd, plain);
  EXPECT_EQ(GET_X_LPARAM(log.messages.back().lParam), 150 - 10);
  ReleaseCapture();
}

// Every press on a child window asks it, also while its top-level window is
// active; an answer that eats the click keeps the press from it.
TEST_F(Windows, APressOnAChildAsksItFirst) {
  HWND top = Top("top");
  HWND kid = Child(top, "kid", 0, 0, 50, 50);
  wnd::PumpMessages();
  ASSERT_EQ(GetActiveWindow(), top);
  Take();
  wnd::Click(kid, 5, 5);
  wnd::PumpMessages();
  Lines presses;
  for (const std::string& l : Take())
    if (l.find("mouseactivate") != std::string::npos || l.find("ldown") != std::string::npos) presses.push_back(l);
  EXPECT_EQ(presses, (Lines{"kid:mouseactivate", "top:mouseactivate", "kid:ldown"}));
  g_mouseActivate = MA_ACTIVATEANDEAT;
  wnd::Click(kid, 5, 5);
  wnd::PumpMessages();
  g_mouseActivate = 0;
  presses.clear();
  for (const std::string& l : Take())
    if (l.find("mouseactivate") != std::string::npos || l.find("ldown") != std::string::npos) presses.push_back(l);
  EXPECT_EQ(presses, (Lines{"kid:mouseactivate"}));
  EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(Windows, PaintingErasesValidatesAndClipsChildren) {
  HWND top = Top("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 80);
  HWND kid = Child(top, "kid", 10, 10, 20, 20);
  wnd::PumpMessages();
  platform::Pixels p = wnd::Snapshot(top);
  EXPECT_EQ(p.At(5, 5) & 0xFFFFFF, 0xFFFFFFu);  // erased with the class brush
  // Drawing in the parent does not reach the child when the parent clips it.
  HDC dc = GetDC(top);
  RECT all{0, 0, 100, 80};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(top, dc);
  p = wnd::Snapshot(top);
  EXPECT_EQ(p.At(5, 5) & 0xFFFFFF, 0u);
  EXPECT_EQ(p.At(15, 15) & 0xFFFFFF, 0xFFFFFFu);
  // An invalid part comes back as one WM_PAINT with its rectangle, and
  // nothing more once painted.
  Take();
  RECT part{0, 0, 8, 8};
  InvalidateRect(top, &part, TRUE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
  EXPECT_EQ(update.right, 8);
  EXPECT_EQ(wnd::PumpMessages(), 1);
  EXPECT_EQ(Take(), (Lines{"top:paint"}));
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
  p = wnd::Snapshot(top);
  EXPECT_EQ(p.At(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(p.At(9, 9) & 0xFFFFFF, 0u);
  (void)kid;
}

TEST_F(Windows, ScrollingMovesPixelsAndInvalidatesWhatIsUncovered) {
  HWND w = Top("s", WS_POPUP | WS_VISIBLE, 40, 30);
  wnd::PumpMessages();
  HDC dc = GetDC(w);
  for (int y = 0; y < 30; ++y) {
    RECT row{0, y, 40, y + 1};
    HBRUSH b = CreateSolidBrush(RGB(y * 8, 0, 0));
    FillRect(dc, &row, b);
    DeleteObject(b);
  }
  ReleaseDC(w, dc);
  RECT uncovered;
  EXPECT_EQ(ScrollWindowEx(w, 0, -10, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE), SIMPLEREGION);
  platform::Pixels p = wnd::Snapshot(w);
  EXPECT_EQ(p.At(3, 0) & 0xFFFFFF, static_cast<uint32_t>((10 * 8) << 16));
  EXPECT_EQ(p.At(3, 19) & 0xFFFFFF, static_cast<uint32_t>((29 * 8) << 16));
  EXPECT_EQ(uncovered.top, 20);
  EXPECT_EQ(uncovered.bottom, 30);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.top, 20);
}

LRESULT SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(h, 8));
  if (m == WM_USER) return 100 + CallWindowProcA(old, h, m, w, l);
  return CallWindowProcA(old, h, m, w, l);
}

TEST_F(Windows, LongsSubclassingAndRegisteredMessages) {
  HWND w = Top("l");
  LONG_PTR old = SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
  SetWindowLongPtrA(w, 8, old);  // the class's extra bytes keep the old procedure
  EXPECT_EQ(SendMessageA(w, WM_USER, 1, 1), 102);
  EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), 0);  // a procedure does not fit 32 bits
  EXPECT_EQ(SetWindowLongA(w, GWL_USERDATA, 11022001), 0);
  EXPECT_EQ(GetWindowLongA(w, GWL_USERDATA), 11022001);
  EXPECT_EQ(GetWindowLongA(w, 16), 0);  // past the extra bytes
  SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) | WS_BORDER);
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_BORDER);
  UINT a = RegisterWindowMessageA("WM_ISILHALVIK");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("wm_isilhalvik"), a);
  EXPECT_NE(RegisterWindowMessageA("Another"), a);
  char cls[16];
  EXPECT_EQ(GetClassNameA(w, cls, sizeof cls), 8);
  EXPECT_STREQ(cls, "Recorder");
}

TEST_F(Windows, ScrollBarsShowThemselvesAndAnswerTheMouse) {
  HWND w = Top("bar", WS_POPUP | WS_VISIBLE, 120, 100);
  wnd::PumpMessages();
  RECT before;
  GetClientRect(w, &before);
  SetScrollRange(w, SB_VERT, 0, 100, TRUE);
  RECT after;
  GetClientRect(w, &after);
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
  SetScrollPos(w, SB_VERT, 40, TRUE);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 40);
  Take();
  // The screen: window at (10, 10), bar at the right, 16 pixels wide.
  int x = 10 + 120 - 8;
  const struct {
    int y;
    int code;
  } kClicks[] = {{10 + 4, SB_LINEUP}, {10 + 100 - 4, SB_LINEDOWN}, {10 + 20, SB_PAGEUP}, {10 + 70, SB_PAGEDOWN}};
  for (const auto& c : kClicks) {
    wnd::InputMouse(wnd::Mouse::LeftDown, x, c.y);
    wnd::InputMouse(wnd::Mouse::LeftUp, x, c.y);
    wnd::PumpMessages();
    EXPECT_EQ(Scrolls(), (std::vector<int>{c.code, SB_ENDSCROLL})) << c.y;
  }
  // Dragging the thumb to the bottom tracks, then ends at the last position.
  int thumb = 10 + 16 + (100 - 32 - 16) * 40 / 100 + 8;
  // The scroll bar's own loop takes the mouse while the button is down:
  // the user moves on only once the press has been handled.
  wnd::InputMouse(wnd::Mouse::LeftDown, x, thumb);
  script.Do([x] {
    wnd::InputMouse(wnd::Mouse::Move, x, 10 + 100);
    wnd::InputMouse(wnd::Mouse::LeftUp, x, 10 + 100);
  });
  wnd::PumpMessages();
  EXPECT_EQ(Scrolls(), (std::vector<int>{SB_THUMBTRACK, 100, SB_THUMBPOSITION, 100, SB_ENDSCROLL}));
  // An empty range hides the bar again.
  SetScrollRange(w, SB_VERT, 0, 0, TRUE);
  GetClientRect(w, &after);
  EXPECT_EQ(after.right, before.right);
}

std::vector<std::string>* g_hookLog = nullptr;
HHOOK g_first = nullptr, g_second = nullptr;
LRESULT FirstHook(int code, WPARAM w, LPARAM l) {
  g_hookLog->push_back("first " + std::to_string(code) + " " + std::string(1, static_cast<char>(w)));
  if (w == 'Q') return 1;  // eaten
  return CallNextHookEx(g_first, code, w, l);
}
LRESULT SecondHook(int code, WPARAM w, LPARAM l) {
  g_hookLog->push_back("second " + std::string(1, static_cast<char>(w)));
  return CallNextHookEx(g_second, code, w, l);
}

TEST_F(Windows, KeyboardHooksSeeAndMayEatKeys) {
  HWND w = Top("h");
  wnd::PumpMessages();
  std::vector<std::string> hooks;
  g_hookLog = &hooks;
  int before = platform::HookCount();
  g_second = SetWindowsHookExA(WH_KEYBOARD, SecondHook, nullptr, GetCurrentThreadId());
  g_first = SetWindowsHookExA(WH_KEYBOARD, FirstHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(g_first && g_second);
  Take();
  wnd::InputKey('Q', true);
  wnd::InputKey('W', true);
  wnd::PumpMessages();
  EXPECT_EQ(hooks, (std::vector<std::string>{"first 0 Q", "first 0 W", "second W"}));
  Lines got = Take();
  EXPECT_EQ(got, (Lines{"h:keydown", "h:char"}));  // only W came through
  EXPECT_TRUE(UnhookWindowsHookEx(g_first));
  EXPECT_TRUE(UnhookWindowsHookEx(g_second));
  EXPECT_FALSE(UnhookWindowsHookEx(g_second));
  EXPECT_EQ(platform::HookCount(), before);
  // A process-wide hook needs its module; another process cannot be hooked;
  // kinds other than keyboard, message and mouse are refused.
  EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD, FirstHook, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOOK_NEEDS_HMOD));
  EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD, FirstHook, nullptr, 1), nullptr);
  EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD_LL, FirstHook, reinterpret_cast<HINSTANCE>(1), 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_FILTER));
  g_hookLog = nullptr;
  (void)w;
}

std::vector<UINT>* g_taken = nullptr;
HHOOK g_messageHook = nullptr;
LRESULT MessageHook(int code, WPARAM removed, LPARAM l) {
  if (removed & PM_REMOVE) g_taken->push_back(reinterpret_cast<const MSG*>(l)->message);
  return CallNextHookEx(g_messageHook, code, removed, l);
}

// The message hook sees the quit message that ends a loop, as it sees any
// other taken message; a peek that leaves it is reported as not removed.
TEST_F(Windows, MessageHookSeesTheQuitMessage) {
  std::vector<UINT> taken;
  g_taken = &taken;
  g_messageHook = SetWindowsHookExA(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_messageHook, nullptr);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(taken, (std::vector<UINT>{WM_USER, WM_QUIT}));
  EXPECT_TRUE(UnhookWindowsHookEx(g_messageHook));
  g_taken = nullptr;
}

// When hooks run short a further one is refused until some are removed.
TEST_F(Windows, HooksCanRunShort) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(1);
  int before = platform::HookCount();
  platform::LimitHooks(before + 1);
  HHOOK one = SetWindowsHookExA(WH_MOUSE, SecondHook, module, 0);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD, SecondHook, module, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_TRUE(UnhookWindowsHookEx(one));
  HHOOK again = SetWindowsHookExA(WH_KEYBOARD, SecondHook, module, 0);
  EXPECT_NE(again, nullptr);
  platform::LimitHooks(-1);
  HHOOK more = SetWindowsHookExA(WH_MOUSE, SecondHook, module, 0);
  EXPECT_NE(more, nullptr);
  UnhookWindowsHookEx(again);
  UnhookWindowsHookEx(more);
  EXPECT_EQ(platform::HookCount(), before);
}

}  // namespace
