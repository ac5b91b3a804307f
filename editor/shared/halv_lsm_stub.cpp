/*
 * Loads the vok library when a manager is asked for, finds its exports by name and passes calls
 * for managers and views through to them. Each manager handed out adds one library reference and
 * one to a shared count, and freeing it takes both back. When the count reaches zero the module
 * slot is cleared, so views have to be freed before the last manager. The rest converts between
 * code page 1252 text and BSTRs.
 */
#include "editor/halv_lsm_stub.h"

#include <vector>

#include "common/log_message.h"
#include "common/reg_ini.h"
#include "engine/app_lsm.h"
#include "engine/clsm.h"
#include "platform/codepage.h"
#include "platform/module.h"

namespace {

// The module slot and the managers that hold a reference of it.
HMODULE g_vok = nullptr;
// Above zero exactly while g_vok is set; Keep raises it and StubFreeAppLSM lowers it.
int g_live = 0;

const char kSource[] = "Common Classes/HalvLSMStub";

// A new manager holds the reference of vok its load took.
void Keep(HMODULE module) {
  g_vok = module;
  ++g_live;
}

}  // namespace

HMODULE HalvLSMStub::LoadLSMLibrary() {
  static const int anchor = 0;
  const CSmartString path = GetComponentPath("VOK", "vok.dll", platform::ModuleFromAddress(&anchor));
  if (path.IsEmpty()) return nullptr;
  return LoadLibraryA(path);
}

CAppLSM* HalvLSMStub::StubGetAppLSMOnlyQel(int language) {
  HMODULE module = LoadLSMLibrary();
  if (!module) return nullptr;
  CAppLSM* manager = nullptr;
  if (auto get = platform::GetProc<GetAppLSMOnlyQelProc>(module, "GetAppLSMOnlyQel")) manager = get(language);
  if (!manager) {
    // No manager will give this reference back, so it is dropped here or vok would stay loaded.
    FreeLibrary(module);
    return nullptr;
  }
  Keep(module);
  return manager;
}

CAppLSM* HalvLSMStub::CreateLSMExLog(ILogMessage* log, int language) {
  HMODULE module = LoadLSMLibrary();
  CAppLSM* manager = nullptr;
  if (!module) {
    LOG_TRACE(log, kSource, __LINE__, "\tHalvLSMStub::CreateLSMExLog-FAILED to load vok dll");
  } else if (auto get = platform::GetProc<GetAppLSMLogOnlyQelProc>(module, "GetAppLSMLogOnlyQel")) {
    manager = get(log, language);
  } else {
    LOG_TRACE(log, kSource, __LINE__, "\tHalvLSMStub::CreateLSMExLog-FAILED to getprocaddress of getapplsmexlog");
  }
  if (!manager) {
    // A failed load or lookup logs its own line and then this one; an export that returns null
    // logs only this one.
    LOG_TRACE(log, kSource, __LINE__, "\tHalvLSMStub::CreateLSMExLog-FAILED did not get pLSM pointer");
    if (module) FreeLibrary(module);
    return nullptr;
  }
  Keep(module);
  return manager;
}

BOOL HalvLSMStub::StubFreeAppLSM(CAppLSM* manager) {
  if (!g_vok || g_live <= 0) return 0;
  if (manager)
    if (auto free = platform::GetProc<FreeAppLSMProc>(g_vok, "FreeAppLSM")) free(manager);
  HMODULE module = g_vok;
  if (--g_live == 0) g_vok = nullptr;
  return FreeLibrary(module);
}

CLSM* HalvLSMStub::StubGetCLSM(CAppLSM* manager, HDC dc, int value) {
  if (!g_vok) return nullptr;
  auto get = platform::GetProc<GetCLSMProc>(g_vok, "GetCLSM");
  if (!get) return nullptr;
  try {
    return get(manager, dc, value);
  } catch (...) {
    return nullptr;
  }
}

int HalvLSMStub::StubFreeCLSM(CLSM* view) {
  // Nothing to free counts as success, even with vok unloaded.
  if (!view) return 1;
  if (!g_vok) return 0;
  auto free = platform::GetProc<FreeCLSMProc>(g_vok, "FreeCLSM");
  if (!free) return 0;
  try {
    free(view);
    return 1;
  } catch (...) {
    return 0;
  }
}

int HalvLSMStub::LiveManagers() { return g_live; }

void to_wide(const char* text, BSTR* out) {
  if (!out) return;
  if (!text) text = "";
  const int units = MultiByteToWideChar(1252, 0, text, -1, nullptr, 0);  // the terminator included
  // For "ab" units is 3: SysAllocStringLen gets 2 and adds room for the terminator itself, so the
  // 3 units written below fit.
  BSTR s = SysAllocStringLen(nullptr, units > 0 ? static_cast<UINT>(units - 1) : 0);
  if (s && units > 1) MultiByteToWideChar(1252, 0, text, -1, s, units);
  *out = s;
}

// A null BSTR leaves out as it was, while an empty one sets it to an empty string.
void to_narrow(BSTR text, CSmartString& out) {
  if (!text) return;
  const int bytes = WideCharToMultiByte(1252, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    out.Empty();
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(bytes) + 1, 0);
  WideCharToMultiByte(1252, 0, text, -1, buffer.data(), bytes, nullptr, nullptr);
  out = buffer.data();
}

void FreeBSTR(BSTR* text) {
  if (!text || !*text) return;
  SysFreeString(*text);
  *text = nullptr;
}
