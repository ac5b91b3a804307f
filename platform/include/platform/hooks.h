// Message hooks over the platform's own windows and message queues.
//
// Supported: WH_KEYBOARD (key messages about to be taken from a queue: wParam
// the virtual key, lParam the key flags; a nonzero answer throws the message
// away), WH_GETMESSAGE (every message GetMessageA/PeekMessageA returns;
// lParam points at the MSG, which the hook may change) and WH_MOUSE (mouse
// messages about to be taken; lParam a MOUSEHOOKSTRUCT; nonzero throws the
// message away). code is HC_ACTION when the message is removed, HC_NOREMOVE
// when it is only peeked. The newest hook is called first and CallNextHookEx
// passes on to the next one.
//
// A hook with thread id 0 covers every thread of the process (it needs a
// module, ERROR_HOOK_NEEDS_HMOD otherwise); a thread id covers that thread.
// Hooking another process is not possible on this platform: a thread id
// that is not one of this process's threads is refused. Other hook kinds are
// refused with ERROR_INVALID_HOOK_FILTER.
#pragma once

#include "platform/wnd.h"

typedef void* HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_MOUSE 7
#define WH_KEYBOARD_LL 13
#define WH_MOUSE_LL 14
#define HC_ACTION 0
#define HC_NOREMOVE 3

#ifndef ERROR_INVALID_HOOK_HANDLE
#define ERROR_INVALID_HOOK_HANDLE 1404L
#endif
#ifndef ERROR_INVALID_HOOK_FILTER
#define ERROR_INVALID_HOOK_FILTER 1426L
#endif
#ifndef ERROR_INVALID_FILTER_PROC
#define ERROR_INVALID_FILTER_PROC 1427L
#endif
#ifndef ERROR_HOOK_NEEDS_HMOD
#define ERROR_HOOK_NEEDS_HMOD 1428L
#endif

struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
};

extern "C" {
PLATFORM_API HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread);
PLATFORM_API BOOL UnhookWindowsHookEx(HHOOK hook);
PLATFORM_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
}

namespace platform {
// Hooks set now (tests check that a failed start left none behind).
PLATFORM_API int HookCount();
// Tests: at most count hooks can be set at once, as when the system runs short;
// SetWindowsHookExA then fails with ERROR_NOT_ENOUGH_MEMORY. A negative count
// lifts the limit.
PLATFORM_API void LimitHooks(int count);
}  // namespace platform
