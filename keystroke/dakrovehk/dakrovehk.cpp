// Dakrovehk's exports and its entry point. The library stays in a process only
// where it can bind Dakrove; its hooks then hand the keys of editable focus
// windows to Dakrove and deliver the glyph codes that come back.
#include <type_traits>

#include "common/log_message.h"
#include "dakrove_funcs.h"
#include "hook_manager.h"
#include "keystroke/dakrovehk_api.h"
#include "platform/module.h"

namespace {

CDakroveFuncs g_dakrove;
CHookManager g_hooks(g_dakrove);
ILogMessage* g_log = nullptr;  // made at attach, destroyed at detach

BOOL Attach(HMODULE module) {
  // One log file per process: the hooks may run in several programs at once.
  g_log = new CLogMessage("dhk", 1);
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  g_log->Log("dakrovehk", __LINE__, "dakrovehk dll is being loaded by %s.\r\n \r\n", program);
  g_dakrove.SetLogger(g_log);
  if (!g_dakrove.Init()) {
    g_log->Log("dakrovehk", __LINE__, "DAKROVE dll FAILED to load");
    g_dakrove.SetLogger(nullptr);
    delete g_log;
    g_log = nullptr;
    return FALSE;
  }
  g_hooks.SetLogger(g_log);
  g_dakrove.SetLogPtr(g_log);
  g_hooks.SetModule(module);
  return TRUE;
}

void Detach() {
  try {
    // Hooks a host left set would call into this library after it is gone.
    g_hooks.RemoveAllHooks();
    if (g_dakrove.IsBound()) {
      LOG_TRACE(g_log, "dakrovehk", __LINE__, "DllMain - DLL_PROCESS_DETACH - Uninit dakrove dll");
      g_dakrove.UninitKbd();
    } else {
      LOG_TRACE(g_log, "dakrovehk", __LINE__,
                "EXCEPTION - DllMain - DLL_PROCESS_DETACH - dakrove dll in invalid state without UnInit() call.");
    }
  } catch (...) {
  }
  g_hooks.SetLogger(nullptr);
  g_dakrove.SetLogger(nullptr);
  delete g_log;
  g_log = nullptr;
}

}  // namespace

extern "C" {

VORPEL_EXPORT BOOL DllMain(HMODULE module, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) return Attach(module);
  if (reason == DLL_PROCESS_DETACH) Detach();
  return TRUE;
}

VORPEL_EXPORT int UStart() { return g_hooks.StartHooks(1); }

VORPEL_EXPORT int UStop() { return g_hooks.StopHooks(1); }

VORPEL_EXPORT int Activate() { return g_hooks.Activate(); }

VORPEL_EXPORT int Deactivate() { return g_hooks.Deactivate(); }

VORPEL_EXPORT int SetLanguage(const char* language) { return g_dakrove.SetLanguage(language); }

VORPEL_EXPORT int SetKeyboardType(const char* keyboard) { return g_dakrove.SetKbd(keyboard); }

VORPEL_EXPORT int GetAllLanguages(char* buffer, int size, int* needed) {
  return g_dakrove.GetAllLanguages(buffer, size, needed);
}

VORPEL_EXPORT int GetKeyboards(const char* language, char* buffer, int size, int* needed) {
  return g_dakrove.GetKeyboards(language, buffer, size, needed);
}

VORPEL_EXPORT int IsActive() { return g_hooks.IsActive(); }

VORPEL_EXPORT int SetFont(const char* font) { return g_dakrove.SetFont(font); }

VORPEL_EXPORT int SetToggleKey(int virtualKey) { return g_hooks.SetToggleKey(virtualKey); }

VORPEL_EXPORT int StartGlobal() { return g_hooks.StartHooks(0); }

VORPEL_EXPORT int StopGlobal() { return g_hooks.StopHooks(0); }

}  // extern "C"

// The exports keep the signatures their hosts bind.
static_assert(std::is_same_v<decltype(&UStart), UStartProc>);
static_assert(std::is_same_v<decltype(&UStop), UStopProc>);
static_assert(std::is_same_v<decltype(&Activate), ActivateProc>);
static_assert(std::is_same_v<decltype(&Deactivate), DeactivateProc>);
static_assert(std::is_same_v<decltype(&SetLanguage), HookSetLanguageProc>);
static_assert(std::is_same_v<decltype(&SetKeyboardType), HookSetKeyboardTypeProc>);
static_assert(std::is_same_v<decltype(&GetAllLanguages), HookGetAllLanguagesProc>);
static_assert(std::is_same_v<decltype(&GetKeyboards), HookGetKeyboardsProc>);
static_assert(std::is_same_v<decltype(&IsActive), IsActiveProc>);
static_assert(std::is_same_v<decltype(&SetFont), HookSetFontProc>);
static_assert(std::is_same_v<decltype(&SetToggleKey), SetToggleKeyProc>);
static_assert(std::is_same_v<decltype(&StartGlobal), StartGlobalProc>);
static_assert(std::is_same_v<decltype(&StopGlobal), StopGlobalProc>);
