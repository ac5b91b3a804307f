#include "defer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cmd_tokenizer.h"
#include "common/file_helpers.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/process.h"
#include "product.h"
#include "downloader.h"
#include "run_program.h"
#include "updater_app.h"
#include "write_gate.h"

const char kRunOnceKey[] = "\\HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const char kSuiteKey[] = "\\HKEY_LOCAL_MACHINE\\Software\\Tarvo";

namespace {

constexpr DWORD kMaxValueBytes = 2048;

}  // namespace

HKEY ParseRootName(const char* path, CSmartString& rest, bool* named) {
  static const struct {
    const char* name;
    HKEY key;
  } roots[] = {{"Unknown", nullptr},
               {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
               {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
               {"HKEY_USERS", HKEY_USERS},
               {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
               // These roots hold nothing this system keeps.
               {"HKEY_PERFORMANCE_DATA", nullptr},
               {"HKEY_CURRENT_CONFIG", nullptr},
               {"HKEY_DYN_DATA", nullptr}};
  *named = false;
  const char* p = path ? path : "";
  if (*p != '\\') {
    rest = p;
    return nullptr;
  }
  while (*p == '\\') ++p;
  for (const auto& r : roots) {
    size_t n = std::strlen(r.name);
    if (strncasecmp(p, r.name, n) == 0 && (p[n] == '\\' || p[n] == '\0')) {
      *named = true;
      rest = p[n] ? p + n + 1 : "";
      return r.key;
    }
  }
  rest = p;
  return nullptr;
}

LONG CRegistryKey::Open(const char* path, HKEY root, REGSAM access) {
  if (root) Close();
  CSmartString rest;
  bool named = false;
  HKEY parsed = ParseRootName(path, rest, &named);
  if (named) root = parsed;
  m_root = root;
  m_path = rest;
  m_access = access;
  if (!root) return m_lastError = ERROR_INVALID_HANDLE;
  m_lastError = RegOpenKeyExA(root, rest, 0, access, &m_key);
  if (m_lastError != ERROR_SUCCESS) m_key = nullptr;
  return m_lastError;
}

LONG CRegistryKey::Create(const char* name, bool belowOpenKey, REGSAM access, HKEY root) {
  if (!name || !*name) return m_lastError = ERROR_INVALID_PARAMETER;
  HKEY parent = belowOpenKey ? m_key : root;
  CSmartString rest(name);
  bool named = false;
  if (!belowOpenKey) {
    HKEY parsed = ParseRootName(name, rest, &named);
    if (named) parent = parsed;
  }
  if (!parent) return m_lastError = ERROR_INVALID_HANDLE;
  HKEY created = nullptr;
  m_lastError = RegCreateKeyExA(parent, rest, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &created, nullptr);
  if (m_lastError == ERROR_SUCCESS) RegCloseKey(created);
  return m_lastError;
}

void CRegistryKey::Close() {
  if (m_key) RegCloseKey(m_key);
  m_key = nullptr;
}

LONG CRegistryKey::QueryString(const char* name, CSmartString& out) {
  if (!m_key) return m_lastError = ERROR_INVALID_HANDLE;
  if (!name) return m_lastError = ERROR_INVALID_PARAMETER;
  HKEY key = m_key;
  HKEY sub = nullptr;
  const char* value = name;
  if (const char* slash = std::strrchr(name, '\\')) {
    std::string subPath(name, static_cast<size_t>(slash - name));
    m_lastError = RegOpenKeyExA(m_key, subPath.c_str(), 0, KEY_QUERY_VALUE, &sub);
    if (m_lastError != ERROR_SUCCESS) return m_lastError;
    key = sub;
    value = slash + 1;
  }
  char data[kMaxValueBytes + 1] = {};
  DWORD size = kMaxValueBytes, type = 0;
  m_lastError = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  if (sub) RegCloseKey(sub);
  if (m_lastError != ERROR_SUCCESS) return m_lastError;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return m_lastError = 13;  // ERROR_INVALID_DATA
  data[std::min<DWORD>(size, kMaxValueBytes)] = '\0';
  out = data;
  return m_lastError;
}

LONG CRegistryKey::SetString(const char* name, const char* text, DWORD type) {
  if (!m_key) return m_lastError = ERROR_INVALID_HANDLE;
  if (!name || !text) return m_lastError = ERROR_INVALID_PARAMETER;
  HKEY key = m_key;
  HKEY sub = nullptr;
  const char* value = name;
  if (const char* slash = std::strrchr(name, '\\')) {
    std::string subPath(name, static_cast<size_t>(slash - name));
    m_lastError = RegOpenKeyExA(m_key, subPath.c_str(), 0, KEY_SET_VALUE, &sub);
    if (m_lastError != ERROR_SUCCESS) return m_lastError;
    key = sub;
    value = slash + 1;
  }
  DWORD size = static_cast<DWORD>(std::min<size_t>(std::strlen(text) + 1, kMaxValueBytes));
  std::string bytes(text, size - 1);
  bytes += '\0';
  m_lastError = RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), size);
  if (sub) RegCloseKey(sub);
  return m_lastError;
}

CSmartString DeferredCommand() {
  CSmartString self = ProgramPath();
  CSmartString command(platform::QuoteArgument(static_cast<const char*>(self)).c_str());
  command += " ";
  // No password is kept in the registry store: the deferred run asks again.
  // The system starts the entry from its arguments, each written for its
  // splitter.
  if (g_pApp) command += CommandLineOf(CCmdTokenizer(WithoutCredentials(g_pApp->m_szCommandLine)).Tokens()).c_str();
  return command;
}

namespace {

// Opens a key, made with every missing key above it when it is not there: a
// fresh machine has no Software key of its own yet, nor a RunOnce key before
// its first entry.
bool OpenOrMake(CRegistryKey& key, const char* path) {
  if (key.Open(path, nullptr, KEY_ALL_ACCESS) == ERROR_SUCCESS) return true;
  CRegistryKey maker;
  return maker.Create(path, false, KEY_ALL_ACCESS) == ERROR_SUCCESS &&
         key.Open(path, nullptr, KEY_ALL_ACCESS) == ERROR_SUCCESS;
}

// Where a deferred command stands among the numbered entries: still in
// RunOnce (scheduled), only in the mirror (the start took it: this is the
// deferred run), or nowhere, with the first place free for it (a blanked
// mirror, or a new entry after the last).
struct Deferral {
  enum State { kScheduled, kTaken, kFree } state = kFree;
  CSmartString name;
  bool fresh = false;  // kFree: a new entry, not a blanked one
};

Deferral FindDeferral(CRegistryKey& suite, CRegistryKey& runOnce, const CSmartString& command) {
  Deferral place;
  for (int n = 0;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Rovamel%d", n);
    CSmartString pending, mirror;
    bool inRunOnce = runOnce.QueryString(name, pending) == ERROR_SUCCESS;
    bool inSuite = suite.QueryString(name, mirror) == ERROR_SUCCESS;
    if (inRunOnce) {
      if (pending.CompareNoCase(command) == 0) return {Deferral::kScheduled, name, false};
      continue;
    }
    if (!inSuite) return place.name.IsEmpty() ? Deferral{Deferral::kFree, name, true} : place;
    if (mirror.CompareNoCase(command) == 0) return {Deferral::kTaken, name, false};
    if (mirror == " " && place.name.IsEmpty()) place = {Deferral::kFree, name, false};
  }
}

}  // namespace

DWORD DeferCopy(bool* deferredRun) {
  *deferredRun = false;
  CRegistryKey suite, runOnce;
  if (!OpenOrMake(suite, kSuiteKey) || !OpenOrMake(runOnce, kRunOnceKey)) return kRunDeferralFailed;
  CSmartString command = DeferredCommand();
  Deferral entry = FindDeferral(suite, runOnce, command);
  switch (entry.state) {
    case Deferral::kScheduled: return kRunDone;
    case Deferral::kTaken:
      // The start ran this entry: this is the deferred run.
      if (suite.SetString(entry.name, " ") != ERROR_SUCCESS) return kRunDeferralFailed;
      *deferredRun = true;
      return kRunDone;
    case Deferral::kFree:
      if (suite.SetString(entry.name, command) != ERROR_SUCCESS) return kRunDeferralFailed;
      if (runOnce.SetString(entry.name, command) != ERROR_SUCCESS) {
        if (g_pApp) g_pApp->RecordFailure(runOnce.m_lastError, entry.fresh ? kStepRegistryNew : kStepRegistryReused);
        return kRunDeferralFailed;
      }
      return kRunDone;
  }
  return kRunDeferralFailed;
}

DWORD DeferStillWaiting() {
  CRegistryKey suite, runOnce;
  if (suite.Open(kSuiteKey, nullptr, KEY_ALL_ACCESS) != ERROR_SUCCESS) return kRunDone;  // nothing was deferred
  if (!OpenOrMake(runOnce, kRunOnceKey)) return kRunDeferralFailed;
  CSmartString command = DeferredCommand();
  Deferral entry = FindDeferral(suite, runOnce, command);
  if (entry.state != Deferral::kTaken) return kRunDone;
  return runOnce.SetString(entry.name, command) == ERROR_SUCCESS ? kRunDone : kRunDeferralFailed;
}

CSmartString PluginsFolder() {
  CRegistryKey navigator;
  CSmartString version, folder;
  if (navigator.Open("\\HKEY_LOCAL_MACHINE\\Software\\Netscape\\Netscape Navigator", nullptr, KEY_READ) !=
          ERROR_SUCCESS ||
      navigator.QueryString("CurrentVersion", version) != ERROR_SUCCESS || version.IsEmpty())
    return CSmartString();
  CSmartString sub(version);
  sub += "\\Main\\Plugins Directory";
  if (navigator.QueryString(sub, folder) != ERROR_SUCCESS) return CSmartString();
  return folder;
}

int CDeleteFiles::Pass(const char* file, const char* section) {
  CSmartString folder;
  if (std::strcmp(section, "NPDIR") == 0) {
    folder = PluginsFolder();
    if (folder.IsEmpty()) return 1;
  } else if (std::strcmp(section, "WINDIR") == 0) {
    folder = WindowsFolder();
  } else {
    Log("[.....] CDeleteFiles::DeleteFiles(): Could not find the dir for deletion.");
    return 0;
  }
  folder += "\\";
  WriteGate gate;
  int result = 1;
  for (int n = 1;; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "File%d", n);
    CSmartString name = ReadIni(file, section, key);
    if (name.IsEmpty()) break;
    // The list comes from the server: only plain names inside the folder.
    if (!IsPlainName(name)) {
      Log("[.....] CDeleteFiles::DeleteFiles(): '%s' is not a file name, not deleted", static_cast<const char*>(name));
      result = 0;
      continue;
    }
    CSmartString path(folder);
    path += name;
    if (!FileExists(path)) continue;
    // A list deletes what its component put there, nothing else: the file's
    // entry in the component's paths ini names this folder.
    CSmartString recorded = ReadIni(ComponentPathsIni(m_szComponent), m_szComponent, name);
    if (m_szComponent.IsEmpty() || recorded.IsEmpty() || WherePath(recorded) != WherePath(folder)) {
      Log("[.....] CDeleteFiles::DeleteFiles(): '%s' is not a file of this component, not deleted",
          static_cast<const char*>(path));
      result = 0;
      continue;
    }
    if (!GatedDeleteFile(path, &gate)) {
      Log("[.....] CDeleteFiles::DeleteFiles(): ::DeleteFile() failed, could not delete the file '%s'",
          static_cast<const char*>(path));
      result = 0;
    }
  }
  return result;
}

int CDeleteFiles::DeleteFiles(const char* file) {
  int result = Pass(file, "NPDIR");
  if (result) result = Pass(file, "WINDIR");
  return result;
}
