// A library that refuses to load at process attach.
#include "platform/api.h"
#include "platform/module.h"

extern "C" VORPEL_EXPORT int ModTestRefused() { return 1; }

extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE, DWORD reason, void*) { return reason != DLL_PROCESS_ATTACH; }
