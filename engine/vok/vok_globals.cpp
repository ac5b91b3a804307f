// The exports of vok: the manager factories and the two lookups that need no
// manager.
#include <new>

#include "common/file_helpers.h"
#include "common/log_message.h"
#include "engine/app_lsm.h"
#include "iapp_lsm.h"
#include "lsm_tables.h"
#include "platform/api.h"
#include "platform/module.h"

namespace {

const char* const kSource = "vok";

// Filled by DllMain on process attach, or on first use by GetModuleFolder, and then reused.
HMODULE g_module = nullptr;
// Set by the filtered factories and never cleared: every manager made later in
// the process copies them.
int g_onlyQel = 0;
int g_om = 0;

}  // namespace

CSmartString GetModuleFolder() {
  // The function's own address lies inside this library, so looking it up finds this module even
  // when DllMain has not set the handle.
  if (!g_module) g_module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&GetModuleFolder));
  char path[MAX_PATH] = {};
  CSmartString folder;
  // If the path lookup answers 0, the folder is returned just as it was constructed.
  if (GetModuleFileNameA(g_module, path, sizeof path) > 0) GetFolderFromPath(path, folder);
  return folder;
}

extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE module, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  return TRUE;
}

extern "C" VORPEL_EXPORT CAppLSM* GetAppLSMExLog(ILogMessage* log, int languageId, int preferredVendor) {
  LOG_TRACE(log, kSource, __LINE__, "vok::GetAppLSMExLog::Started");
  // When this allocation yields null, the whole block is skipped and the caller gets null.
  CIAppLSM* manager = new (std::nothrow) CIAppLSM;
  if (manager) {
    LOG_TRACE(log, kSource, __LINE__, "vok::GetAppLSMExLog::pAppLSM created");
    // Init receives only the language id, so the preferred vendor, both filters and the logger
    // must be in the manager before it runs.
    manager->SetPreferredVendor(preferredVendor);
    manager->SetFilters(g_onlyQel, g_om);
    manager->SetLogger(log);
    LOG_TRACE(log, kSource, __LINE__, "vok::GetAppLSMExLog::Initializing AppLSM with Language id = %d", languageId);
    int ok = 0;
    try {
      ok = manager->Init(languageId);
    } catch (const std::bad_alloc&) {
      // Running out of memory inside Init is treated like an ordinary failure, so the exception
      // does not cross the C export and the manager is still deleted below.
      ok = 0;
    }
    if (ok) {
      LOG_TRACE(log, kSource, __LINE__, "vok::GetAppLSMExLog::pAppLSM successfuly initialised");
    } else {
      LOG_TRACE(log, kSource, __LINE__, "vok::GetAppLSMExLog::FAILED pAppLSM could not initialize");
      // A manager that failed to initialise is destroyed here, so a caller holding null has
      // nothing to free.
      delete manager;
      manager = nullptr;
    }
  }
  LOG_TRACE(log, kSource, __LINE__, "vok::GetAppLSMExLog::finished");
  return manager;
}

extern "C" VORPEL_EXPORT CAppLSM* GetAppLSMEx(int languageId, int preferredVendor) {
  return GetAppLSMExLog(nullptr, languageId, preferredVendor);
}

extern "C" VORPEL_EXPORT CAppLSM* GetAppLSMLog(ILogMessage* log, int languageId) {
  return GetAppLSMExLog(log, languageId, 0);
}

// GetAppLSM(3) becomes GetAppLSMLog(nullptr, 3), then GetAppLSMExLog(nullptr, 3, 0).
extern "C" VORPEL_EXPORT CAppLSM* GetAppLSM(int languageId) { return GetAppLSMLog(nullptr, languageId); }

extern "C" VORPEL_EXPORT CAppLSM* GetAppLSMLogOnlyQel(ILogMessage* log, int languageId) {
  // Must be set before forwarding, because GetAppLSMExLog copies the flag into the manager it
  // makes.
  g_onlyQel = 1;
  return GetAppLSMExLog(log, languageId, 0);
}

extern "C" VORPEL_EXPORT CAppLSM* GetAppLSMOnlyQel(int languageId) { return GetAppLSMLogOnlyQel(nullptr, languageId); }

extern "C" VORPEL_EXPORT CAppLSM* GetAppLSMOMLog(ILogMessage* log, int languageId, int preferredVendor) {
  // Leaves g_onlyQel alone: after an OnlyQel factory has run, SetFilters gets (1, 1) here.
  g_om = 1;
  return GetAppLSMExLog(log, languageId, preferredVendor);
}

extern "C" VORPEL_EXPORT CAppLSM* GetAppLSMOM(int languageId, int preferredVendor) {
  return GetAppLSMOMLog(nullptr, languageId, preferredVendor);
}

// Managers come from new in this library, so they are handed back here for deletion; null is
// accepted.
extern "C" VORPEL_EXPORT void FreeAppLSM(CAppLSM* manager) { delete manager; }

extern "C" VORPEL_EXPORT int GetLanguageID(const char* name) { return LanguageIdOf(name); }

extern "C" VORPEL_EXPORT const char* GetLanguageName(int id) { return LanguageNameOf(id); }
