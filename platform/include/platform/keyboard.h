// Keyboard state. Without a display there is no live keyboard: the state is
// what the window back end (or a test) last set.
#pragma once
#include <cstdint>

#include "platform/api.h"

typedef int16_t SHORT;

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_SPACE 0x20

extern "C" {
// High bit set while the key is down.
PLATFORM_API SHORT GetAsyncKeyState(int virtualKey);
}

namespace platform {
PLATFORM_API void SetAsyncKeyState(int virtualKey, bool down);
}
