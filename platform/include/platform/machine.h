// The machine: one folder stands for the system drive ($TARVO_ROOT, by default
// root/ beside the folder of libplatform.so); the Windows folder lies in it.
#pragma once
#include <string>
#include "platform/api.h"

#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};

extern "C" {
// Both return the length written (without the terminator), or the size needed
// (with it) when the buffer is too small, as Windows does.
PLATFORM_API UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
PLATFORM_API UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
PLATFORM_API DWORD GetTempPathA(DWORD size, LPSTR buffer);
// Makes a unique empty file "<path>/<prefix, 3 letters><hex>.tmp" when unique is
// 0 and returns its number; writes the name into tempFileName (MAX_PATH bytes).
PLATFORM_API UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName);
PLATFORM_API BOOL GetVersionExA(OSVERSIONINFOA* info);
PLATFORM_API DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
PLATFORM_API BOOL SetCurrentDirectoryA(LPCSTR path);
}

namespace platform {
// The machine root without a trailing '/'; it is the system drive.
PLATFORM_API std::string MachineRoot();
// $TARVO_ROOT/windows
PLATFORM_API std::string WindowsFolder();
}  // namespace platform
