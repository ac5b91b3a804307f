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

#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2

extern "C" {
// High bit set while the key is down.
PLATFORM_API SHORT GetAsyncKeyState(int virtualKey);
// The key that types a character on the US keyboard: the virtual key in the low
// byte, the shift state in the high byte (1 Shift); -1 when no key types it.
PLATFORM_API SHORT VkKeyScanA(char ch);
// US keyboard: virtual key to scan code (0), scan code to virtual key (1),
// virtual key to its unshifted character (2); 0 when there is none.
PLATFORM_API UINT MapVirtualKeyA(UINT code, UINT mapType);
}

namespace platform {
PLATFORM_API void SetAsyncKeyState(int virtualKey, bool down);
// The character a virtual key types on the US keyboard, unshifted or with
// Shift; 0 when it types none (letters answer their capital with Shift).
PLATFORM_API char UsKeyChar(int virtualKey, bool shift);

// The key the window gives for a key of the numeric keypad, named by its key
// with Num Lock on (0x60 to 0x6F): with Num Lock off the digits and the point
// are the moving keys they carry (End, Down, ..., Insert, Delete), unless a
// screen that teaches the keypad holds it for its digits: then the keypad
// types its digits and signs whichever way Num Lock stands. Other keys are
// returned as they are.
PLATFORM_API int KeypadKey(int numLockKey, bool numLock);
// Set while such a screen is up; cleared when it goes.
PLATFORM_API void HoldKeypadForDigits(bool on);
}
