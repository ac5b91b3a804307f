#include "platform/keyboard.h"

#include <atomic>

namespace {
std::atomic<bool> g_down[256];
}

extern "C" SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return g_down[virtualKey].load() ? static_cast<SHORT>(0x8000) : 0;
}

namespace platform {
void SetAsyncKeyState(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey <= 255) g_down[virtualKey].store(down);
}
}  // namespace platform
