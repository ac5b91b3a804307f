// This build has no window back end (SDL2 or the painter's libraries were
// missing at configure time).
#include "platform/window.h"
#include "window/sound_player.h"

namespace platform::window {
bool Open(std::string* error) {
  if (error) *error = "this build has no window back end (SDL2, cairo, gdk-pixbuf or fontconfig was missing)";
  return false;
}
void Close() {}
bool IsOpen() { return false; }
void Present() {}
bool PlayWave(const std::string&, DWORD) { return false; }
}  // namespace platform::window
