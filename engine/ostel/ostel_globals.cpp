// The exports of Ostel, the vendor library of English, and its folders.
#include <memory>

#include "common/file_helpers.h"
#include "common/log_message.h"
#include "engine/ids.h"
#include "engine/vendor.h"
#include "eng_language.h"
#include "eng_script.h"
#include "eng_spell_check.h"
#include "ostel.h"
#include "platform/api.h"
#include "platform/module.h"

namespace {
const char* const kSource = "Ostel_Globals";
}

// The function's own address picks out the module it was linked into, so the path is the library's
// and not the host program's. If the system gives no path the folder stays empty, and the two
// folders built on it become the relative "eng/" and "Eng/".
CSmartString OstelModuleFolder() {
  char path[MAX_PATH] = {};
  CSmartString folder;
  HMODULE self = platform::ModuleFromAddress(reinterpret_cast<const void*>(&OstelModuleFolder));
  if (GetModuleFileNameA(self, path, sizeof path) > 0) GetFolderFromPath(path, folder);
  return folder;
}

CSmartString OstelDataFolder() {
  CSmartString folder = OstelModuleFolder();
  folder += "eng/";
  return folder;
}

CSmartString OstelSpellFolder() {
  CSmartString folder = OstelModuleFolder();
  folder += "Eng/";
  return folder;
}

// The unique_ptr owns the script until the end: a failed Init destroys it there, and release()
// then hands out null. On success the caller owns the object and gives it back through
// DestroyEngScript or DestroyScript.
extern "C" VORPEL_EXPORT CEngScript* CreateEngScript(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngScript started");
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngScript creating CEngScript class");
  auto script = std::make_unique<CEngScript>();
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngScript initializing CEngScript class");
  if (!script->Init(log, folder)) {
    LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngScript FAILED could not initialize CEngScript class");
    script.reset();
  }
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngScript finished");
  return script.release();
}

// Freed here so that new and delete run in the same library; null is accepted and does nothing.
extern "C" VORPEL_EXPORT void DestroyEngScript(CEngScript* script) { delete script; }

extern "C" VORPEL_EXPORT CScript* CreateScript(ILogMessage* log, int id) {
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateScript started");
  if (id != kScriptEnglish) {
    LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateScript the id passed was not english");
    return nullptr;
  }
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateScript::calling CreateEngScript");
  return CreateEngScript(log, OstelDataFolder());
}

// Deleting through the base is sound because CScript's destructor is virtual, as CEngScript's
// override of it shows.
extern "C" VORPEL_EXPORT void DestroyScript(CScript* script) { delete script; }

extern "C" VORPEL_EXPORT CEngLanguage* CreateEngLanguage(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngLanguage started");
  auto language = std::make_unique<CEngLanguage>();
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngLanguage initializing pLanguage");
  if (!language->Init(log, folder)) {
    LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngLanguage FAILED could not initialize pLanguage");
    language.reset();
  }
  // Logged after a failed Init too, and the tests expect that; the null return is what tells
  // failure.
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateEngLanguage finished successfully");
  return language.release();
}

extern "C" VORPEL_EXPORT void DestroyEngLanguage(CEngLanguage* language) { delete language; }

extern "C" VORPEL_EXPORT CLanguage* CreateLanguage(ILogMessage* log, int id) {
  // A foreign id is turned down before the first log line, unlike in CreateScript, which logs its
  // refusal.
  if (id != kLangEnglish) return nullptr;
  LOG_TRACE(log, kSource, __LINE__, "Ostel::CreateLanguage creating english language");
  return CreateEngLanguage(log, OstelDataFolder());
}

extern "C" VORPEL_EXPORT void DestroyLanguage(CLanguage* language) { delete language; }

// Any language id is accepted: the manager asks only for the languages Ostel made.
extern "C" VORPEL_EXPORT CEngSpellCheck* CreateEngSpellCheck(int languageId) {
  // Construction touches no file: the spell library is loaded by the first Load or CheckWords, so
  // a missing library shows up there and not as a null checker.
  return new CEngSpellCheck(languageId);
}

extern "C" VORPEL_EXPORT void DestroyEngSpellCheck(CEngSpellCheck* checker) { delete checker; }

extern "C" VORPEL_EXPORT CSpellCheck* CreateSpellCheck(int languageId) { return CreateEngSpellCheck(languageId); }

extern "C" VORPEL_EXPORT void DestroySpellCheck(CSpellCheck* checker) { delete checker; }
