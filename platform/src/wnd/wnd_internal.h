// The window manager's own state, shared by its parts.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/wnd.h"

namespace platform::wnd {

struct Class {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<char> extra;
  bool system = false;
};

struct ScrollBar {
  int min = 0, max = 100, pos = 0, track = 0;
  UINT page = 0;
  bool enabled = true;
};

struct Window {
  HWND handle = nullptr;
  Class* cls = nullptr;
  WNDPROC proc = nullptr;
  std::string text;
  DWORD style = 0, exStyle = 0;
  Window* parent = nullptr;  // null for a top-level window
  Window* owner = nullptr;
  std::vector<Window*> children;  // z-order, topmost first
  RECT rect{};                    // in the parent's client area, or on the screen
  LONG_PTR id = 0, userData = 0;
  HINSTANCE instance = nullptr;
  std::vector<char> extra;
  std::map<std::string, HANDLE> props;
  DWORD thread = 0;
  cairo_surface_t* surface = nullptr;  // top-level windows: the window's image
  cairo_region_t* update = nullptr;    // client coordinates; null: valid
  bool erase = false, internalPaint = false, frameDirty = true;
  ScrollBar bars[2];
  HDC ownDc = nullptr;
  bool destroying = false, created = false;
};

// The live window of a handle, or null.
Window* Find(HWND h);
// The same, or null with ERROR_INVALID_WINDOW_HANDLE set.
Window* Checked(HWND h);
// The top-level windows, topmost first.
std::vector<Window*>& TopLevels();
bool Visible(const Window* w);  // itself and every ancestor
Window* Root(Window* w);

// Geometry: the frame widths of a window, its client rectangle in window
// coordinates, and offsets within its top-level window's image.
struct Frame {
  int left = 0, top = 0, right = 0, bottom = 0;  // edges, caption, scroll bars
  int border = 0, edge = 0, caption = 0;         // parts of the above
  bool vbar = false, hbar = false;
};
Frame FrameOf(const Window* w);
RECT ClientInWindow(const Window* w);
int ClientWidth(const Window* w);
int ClientHeight(const Window* w);
// Where a window's (or its client area's) top-left lies in its root's image.
POINT OffsetInRoot(const Window* w, bool client);
// Screen position of a window's top-left and of its client area's.
POINT ScreenOrigin(const Window* w, bool client);

// Painting.
void InvalidateClient(Window* w, const cairo_region_t* rgn, bool erase, bool children);
void InvalidateAll(Window* w, bool erase);
void RootChanged(Window* root);  // the image must match the window's size
void FreePaintState(Window* w);
// The window under a screen point for mouse input (visible, HTTRANSPARENT
// passes on), and the hit-test code.
Window* HitWindow(int x, int y, int* hit);
// Draws the frame, caption and scroll bars.
void PaintFrame(Window* w);

// Where a scroll bar of a window lies, in window coordinates, and its thumb
// (offsets along the bar).
struct BarGeometry {
  RECT bar{};
  int arrow = 16, trackStart = 0, trackLength = 0, thumbStart = 0, thumbLength = 0;
  bool scrollable = false;
};
BarGeometry BarOf(const Window* w, int which);

// Messages.
LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
// Input as the user gave it. It becomes a window message only when the queue
// reaches it, so the focus, capture and activation that the messages before
// it set decide where it goes, as on Windows.
struct RawInput {
  bool key = false;
  int vk = 0;
  bool down = false;
  LPARAM keyFlags = 0;
  Mouse action = Mouse::Move;
  POINT pt{0, 0};
  int wheel = 0;
  WPARAM keys = 0;  // MK_* at the time of the input
};
void QueueRawInput(const RawInput& in);
// Puts the input message last taken from the thread's queue back in front of
// it, as the user gave it, to go where the state then decides (a press that
// closed a menu goes on to the window under the mouse). False when the last
// message taken was no input of the user's.
bool ReturnLastInput();
// Drops the characters (WM_CHAR, WM_DEADCHAR, WM_SYSCHAR, WM_SYSDEADCHAR)
// waiting in the thread's queue: a loop that took their keys for itself
// leaves nothing typed behind.
void DropPostedCharacters();
// The message the input is now; false when it goes to no window.
bool ResolveInput(const RawInput& in, MSG* out);
void DropMessagesFor(HWND h);
void KillTimersOf(HWND h);
void DestroyCaretOf(HWND h);
void ForgetInputState(HWND h);
void ForgetWindowState(HWND h);
// The thread's key state as of the last key message taken from its queue.
void TookInput(const MSG& m);
// Every key and button up again, no click remembered: a key whose release was
// still queued when the queues were dropped must not stay held.
void ResetInputState();
void ScrollBarMouse(Window* w, UINT message, int hit, POINT screen);
void ResetQueues();
// Registers a class of the standard controls or the dialog manager.
ATOM RegisterSystemClass(const WNDCLASSA& cls);

}  // namespace platform::wnd
