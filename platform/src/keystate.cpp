/*
 * Fills the 256-byte keyboard state from the held keys, and keeps the Caps Lock toggle separately
 * because a held flag cannot express it.
 */
#include "platform/keystate.h"

#include <atomic>

#include "platform/keyboard.h"

namespace {
std::atomic<bool> g_caps{false};
}

extern "C" BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  for (int vk = 0; vk < 256; ++vk) state[vk] = (GetAsyncKeyState(vk) & 0x8000) ? 0x80 : 0;
  if (g_caps.load()) state[VK_CAPITAL] |= 0x01;
  return TRUE;
}

namespace platform {
bool CapsLockOn() { return g_caps.load(); }
void SetCapsLock(bool on) { g_caps.store(on); }
}  // namespace platform
