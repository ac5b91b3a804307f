// This build has no window back end (SDL2 or the painter's libraries were
// missing at configure time).
#include "platform/window.h"
#include "window/sound_player.h"

namespace platform::window {
// Every call here answers as if no window had been opened: Open fails and fills the caller's
// string if there is one, setters drop what they are given, queries return fixed values, and
// sounds neither play nor decode.
bool Open(std::string* error) {
  if (error) *error = "this build has no window back end (SDL2, cairo, gdk-pixbuf or fontconfig was missing)";
  return false;
}
void Close() {}
bool IsOpen() { return false; }
void Present() {}
void SetCloseHandler(std::function<void()>) {}
void SetFullScreen(bool) {}
bool FullScreen() { return false; }
// Returns false and leaves both output values untouched, so a caller must test the result before
// reading them.
bool WindowToScreen(int, int, int*, int*) { return false; }
void ScreenToWindow(int x, int y, int* wx, int* wy) {
  *wx = x;
  *wy = y;
}
void SetInputRouter(InputRouter) {}
void SetCloseListener(void (*)()) {}
void Wake() {}
bool InputWaiting() { return false; }
bool LoopWaiting() { return true; }
void SetLoopObserver(void (*)(const char*)) {}
std::string NameQuestion(const std::string&) { return std::string(); }
bool PlayWave(const std::string&, DWORD) { return false; }
DecodedWave DecodeWave(const std::string&) { return {}; }
}  // namespace platform::window
