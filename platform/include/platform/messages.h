// Window messages. Until windows exist, only broadcasts are delivered: they are
// recorded so that their effect can be checked.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/api.h"

typedef void* HWND;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<uintptr_t>(0xFFFF)))
#define WM_FONTCHANGE 0x001D
#define ERROR_INVALID_WINDOW_HANDLE 1400L

extern "C" {
PLATFORM_API BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

namespace platform {
struct Broadcast {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Messages posted to every top-level window since the process started.
PLATFORM_API std::vector<Broadcast> Broadcasts();
}  // namespace platform
