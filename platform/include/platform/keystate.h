// The keyboard state of the 256 virtual keys: the high bit while a key is
// down (as GetAsyncKeyState reports it), the low bit for a toggled key.
// Headless only Caps Lock toggles; the form toolkit toggles it when a Caps
// Lock key is handled.
#pragma once

#include "platform/api.h"

#define VK_CAPITAL 0x14

extern "C" {
PLATFORM_API BOOL GetKeyboardState(BYTE* state);
}

namespace platform {
PLATFORM_API bool CapsLockOn();
PLATFORM_API void SetCapsLock(bool on);
}  // namespace platform
