// Module loading. A name such as "BRENVOL.DLL" names the built object
// "brenvol.so" in that folder: ".dll" becomes ".so" and letters are matched
// without case; a name without an extension gets ".so". A bare name is looked for
// among the loaded modules, then in the folder of the module that calls, the
// program's folder, the system folder and the Windows folder, and last in the
// current folder, except for the names of the suite's own libraries, which are
// never taken from the current folder.
//
// A library may export DllMain (module, reason, reserved): it is called with
// DLL_PROCESS_ATTACH at its first load (returning 0 refuses the load) and with
// DLL_PROCESS_DETACH at its last FreeLibrary.
#pragma once
#include <string>

#include "platform/api.h"

#define DLL_PROCESS_DETACH 0u
#define DLL_PROCESS_ATTACH 1u
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DLL_INIT_FAILED 1114L

typedef BOOL (*DllMainProc)(HMODULE module, DWORD reason, void* reserved);
typedef void (*FARPROC)();

extern "C" {
PLATFORM_API HMODULE LoadLibraryA(LPCSTR name);
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// Only the module's own exports are found, not those of the libraries it uses.
PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// A null module names the program.
PLATFORM_API DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
PLATFORM_API HMODULE GetModuleHandleA(LPCSTR name);
}

namespace platform {
// The module that holds an address of its code or data, registered on first use
// when it was not loaded through LoadLibraryA: how a library finds itself.
PLATFORM_API HMODULE ModuleFromAddress(const void* address);

// The file LoadLibraryA takes for a name with its folder ("suite/TARVO.DLL"
// is "suite/tarvo.so"), found as every file is; "" when there is none there:
// how a library's file is named to a user.
PLATFORM_API std::string ModuleFilePath(const char* name);

// Binds an export by name to a typed function pointer.
template <class F>
F GetProc(HMODULE module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}
}  // namespace platform
