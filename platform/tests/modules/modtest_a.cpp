// A tiny library for the module-loading tests: it records attach and detach in
// the file named by $MODTEST_MARK.
#include <cstdio>
#include <cstdlib>

#include "platform/api.h"
#include "platform/module.h"

namespace {
void Mark(const char* what) {
  if (const char* path = std::getenv("MODTEST_MARK")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fputs(what, f);
      std::fclose(f);
    }
  }
}
}  // namespace

extern "C" VORPEL_EXPORT int ModTestAnswer() { return 42; }

// Not exported: hidden like everything a deliverable does not mark.
extern "C" int ModTestHidden() { return 7; }

extern "C" VORPEL_EXPORT const char* ModTestSelfPath() {
  static char path[MAX_PATH];
  GetModuleFileNameA(platform::ModuleFromAddress(reinterpret_cast<const void*>(&ModTestAnswer)), path, sizeof path);
  return path;
}

// The handle the library finds for itself while it is being loaded.
const HMODULE g_handleAtLoad = platform::ModuleFromAddress(reinterpret_cast<const void*>(&ModTestAnswer));
extern "C" VORPEL_EXPORT HMODULE ModTestHandleAtLoad() { return g_handleAtLoad; }

// Loads a library by the name given, as code of this library: for the search
// that starts in the caller's own folder.
extern "C" VORPEL_EXPORT HMODULE ModTestLoad(const char* name) { return LoadLibraryA(name); }

extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE, DWORD reason, void*) {
  Mark(reason == DLL_PROCESS_ATTACH ? "attach;" : "detach;");
  return TRUE;
}
