// What the real-window demos of the suite's COM servers share: the script's
// requests arriving as signals, the window opened at the display's size, a
// server registered in the machine root the session chose, places and
// screenshots told on standard output, and an editor's message loop.
#pragma once

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/com/control.h"
#include "platform/forms/forms.h"
#include "platform/module.h"
#include "platform/paint/paint.h"
#include "platform/window.h"

namespace testsupport {

// SIGUSR1 asks for a screenshot, SIGRTMIN+1 for word that the input sent
// before it has been handled ("settled": a script's wait that needs no
// picture), SIGUSR2 for the state, SIGTERM for the end.
struct DemoRequests {
  std::atomic<bool> shot{false}, settle{false}, state{false}, end{false};
  std::string shotPath;
};

inline DemoRequests& Requests() {
  static DemoRequests requests;
  return requests;
}

inline void WatchRequests(const std::string& shotPath) {
  Requests().shotPath = shotPath;
  // (Settling first: a script that sees screenshots taken sees it taken.)
  signal(SIGRTMIN + 1, [](int) { Requests().settle = true; });
  signal(SIGUSR1, [](int) { Requests().shot = true; });
  signal(SIGUSR2, [](int) { Requests().state = true; });
  signal(SIGTERM, [](int) { Requests().end = true; });
}

// The screenshot, when one was asked for: "screenshot PATH written|failed",
// and "settled" when that was asked for. Each waits until the input that came
// before it has been handled, so that it shows the keys and clicks sent
// before it was asked for.
inline void ShootIfAsked() {
  if ((!Requests().shot && !Requests().settle) || platform::window::InputWaiting()) return;
  if (Requests().settle.exchange(false)) {
    std::printf("settled\n");
    std::fflush(stdout);
  }
  if (!Requests().shot) return;
  Requests().shot = false;
  const bool ok = platform::paint::Screenshot(Requests().shotPath);
  std::printf("screenshot %s %s\n", Requests().shotPath.c_str(), ok ? "written" : "failed");
  std::fflush(stdout);
}

// True once, when the state was asked for; like a screenshot it waits until
// the input that came before the request has been handled.
inline bool TakeStateRequest() {
  if (!Requests().state || platform::window::InputWaiting()) return false;
  Requests().state = false;
  return true;
}

// A frame's timer tick: the screenshot, the state (by printState) and the
// end (the frame destroyed) asked for.
inline void AnswerRequests(HWND frame, void (*printState)()) {
  ShootIfAsked();
  if (TakeStateRequest()) printState();
  if (Requests().end.exchange(false)) DestroyWindow(frame);
}

// A window's place on the screen: "rect NAME x y width height".
inline void PrintRect(const char* name, HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  std::printf("rect %s %ld %ld %ld %ld\n", name, static_cast<long>(r.left), static_cast<long>(r.top),
              static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
}

// The window on the display, its screen the display's size so that screen
// pixels are display pixels; false (with the reason on standard error)
// without a display.
inline bool OpenDemoWindow() {
  platform::forms::SetScreenSize(640 * platform::forms::kTwipsPerPixel, 480 * platform::forms::kTwipsPerPixel);
  std::string error;
  if (platform::window::Open(&error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

// The server registers itself in the machine root the session chose.
inline bool RegisterServerAt(const char* path) {
  HMODULE server = LoadLibraryA(path);
  auto reg = server ? platform::GetProc<DllRegisterServerProc>(server, "DllRegisterServer") : nullptr;
  const bool ok = reg && SUCCEEDED(reg());
  if (server) FreeLibrary(server);
  return ok;
}

// The in-place window of the control an AtlAxWin host holds.
inline HWND HostedWindow(HWND host) {
  IUnknown* u = nullptr;
  HWND window = nullptr;
  if (AtlAxGetControl(host, &u) != S_OK) return nullptr;
  IOleInPlaceObject* o = nullptr;
  if (SUCCEEDED(u->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&o)))) {
    o->GetWindow(&window);
    o->Release();
  }
  u->Release();
  return window;
}

// A frame of the display's size at its top left, in the dialog colour.
inline HWND CreateDemoFrame(const char* className, const char* title, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  RegisterClassA(&wc);
  return CreateWindowExA(0, className, title, WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                         nullptr);
}

// Messages until the frame quits, each key offered to the editor first.
template <class Editor>
void RunEditorMessages(Editor& editor) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (editor.PreTranslateKey(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace testsupport
