/*
 * Keeps messages posted to HWND_BROADCAST in a mutex-guarded list, which Broadcasts copies out; no
 * window receives them.
 */
#include "platform/messages.h"

#include <mutex>

#include "platform/errors.h"

namespace platform {
namespace {
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
// Never deleted, so the list survives static destruction; callers take Lock() first.
std::vector<Broadcast>& Log() {
  static auto* v = new std::vector<Broadcast>;
  return *v;
}
}  // namespace

std::vector<Broadcast> Broadcasts() {
  std::lock_guard<std::mutex> lock(Lock());
  // The copy is complete before the lock is released.
  return Log();
}

}  // namespace platform

extern "C" BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != HWND_BROADCAST) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(platform::Lock());
  platform::Log().push_back({message, wParam, lParam});
  return TRUE;
}

// Even HWND_BROADCAST fails here, and nothing is logged.
extern "C" LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}
