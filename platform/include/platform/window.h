// The window back end: one borderless, maximised desktop window that shows
// the form stack as the painter draws it and feeds the form toolkit with the
// keys and mouse actions of the user, on the real clock.
#pragma once

#include <functional>
#include <string>

#include "platform/api.h"

namespace platform::window {

// Opens the window on the display, full screen, and makes it the input source
// of the form toolkit (App().SetInput). False, with the reason in *error, when
// there is no display or this build has no window back end. The toolkit's
// screen becomes the 640 x 480 of the screens' design; it is drawn as large as
// the window allows without distorting it, centred on black. F11 switches
// between full screen and a window; the window manager may resize it.
PLATFORM_API bool Open(std::string* error = nullptr);
// Closes the window; the toolkit has no input source afterwards.
PLATFORM_API void Close();
PLATFORM_API bool IsOpen();
// Shows the current form stack now (the window does so by itself while it
// waits for input, whenever something changed).
PLATFORM_API void Present();

// What the window's close button (or the window manager's close, or the end
// signal that SDL turns into it) does, at whatever screen or question the
// program stands; it runs as an event of the toolkit. Without one, the
// active one of the platform's top-level windows (wnd.h) is sent WM_CLOSE,
// as the desktop sends it, and with none the program ends (End(), which
// RunProgram of program.h takes).
PLATFORM_API void SetCloseHandler(std::function<void()> handler);

PLATFORM_API void SetFullScreen(bool on);
PLATFORM_API bool FullScreen();

// Between the window's coordinates (what the mouse reports) and the toolkit
// screen's pixels. A window point off the drawn screen gives false.
PLATFORM_API bool WindowToScreen(int wx, int wy, int* x, int* y);
PLATFORM_API void ScreenToWindow(int x, int y, int* wx, int* wy);

// Input for another facility's windows (the platform's own windows, wnd.h):
// each key and mouse action, in screen pixels, is offered to the router
// before the forms see it; answering true keeps it from them.
struct ScreenInput {
  enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Wheel };
  Kind kind = Kind::KeyDown;
  int key = 0;          // virtual key
  int x = 0, y = 0;     // screen pixels
  int button = 1;       // 1 left, 2 right, 3 middle
  int wheel = 0;        // multiples of 120, away from the user positive
};
using InputRouter = bool (*)(const ScreenInput& input);
PLATFORM_API void SetInputRouter(InputRouter router);
// Called first when the window closes (the clipboard's desktop connection
// closes with it).
PLATFORM_API void SetCloseListener(void (*listener)());

// Ends the window's wait for input at once, so that a request made meanwhile
// (by a signal, or a message posted from another thread) is served without
// the window waking up on its own to look. Safe in a signal handler.
PLATFORM_API void Wake();
// True while input has arrived that the toolkit has not taken yet: a request
// that should see the user's last keys and clicks handled waits until this is
// false.
PLATFORM_API bool InputWaiting();
// True while the toolkit's loop waits for its next event, not while a
// handler is still running (pausing inside it, or handling pending events):
// the screen is then as the handlers left it.
PLATFORM_API bool LoopWaiting();
// Names the question the program waits on (a dialog or message box it holds
// modal) in the window's title, "<caption> - Vorpel", as the desktop lists a
// window by its caption; an empty caption names none (the title is "Vorpel").
// Answers the caption it replaces, for a question asked over another to put
// back. Without the window, or on another thread than the one that opened it,
// nothing changes and the caption is answered back.
PLATFORM_API std::string NameQuestion(const std::string& caption);
// Watches the window's loop (for tests and traces): called with "wake" each
// time its wait for input ends and with "repaint" each time it draws the
// screen. Nothing happens in either while nothing changes.
PLATFORM_API void SetLoopObserver(void (*observer)(const char* what));

}  // namespace platform::window
