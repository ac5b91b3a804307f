// The registry key class of the installation tools, the deferral of a copy to
// the next start (RunOnce) and the deletion lists of a component.
#pragma once

#include "common/smart_string.h"
#include "platform/api.h"
#include "platform/registry.h"

class CRegistryKey {
 public:
  ~CRegistryKey() { Close(); }

  // A path may start with backslashes and a root name ("\HKEY_LOCAL_MACHINE\...").
  LONG Open(const char* path, HKEY root, REGSAM access);
  LONG Create(const char* name, bool belowOpenKey, REGSAM access, HKEY root = nullptr);
  void Close();
  // The caller owns the text.
  LONG QueryString(const char* name, CSmartString& out);
  LONG SetString(const char* name, const char* text, DWORD type = REG_SZ);

  LONG m_lastError = 0;
  HKEY m_root = nullptr;
  CSmartString m_path;
  REGSAM m_access = 0;
  HKEY m_key = nullptr;
};

// Resolves a leading root name; answers the root (null for an unknown or
// unsupported one) and leaves the rest of the path in rest.
HKEY ParseRootName(const char* path, CSmartString& rest, bool* named);

extern const char kRunOnceKey[];
extern const char kSuiteKey[];

// The command a deferred run is started with: the program's full file name
// (quoted) and the run's own command line.
CSmartString DeferredCommand();

// Leaves the run's command in RunOnce (and a copy under the suite's key) so that
// the next start runs the update again. Answers 1 or 0x05000002; *deferredRun
// tells whether this run is the one the start made.
DWORD DeferCopy(bool* deferredRun);
// A run that leaves its copy waiting keeps it scheduled: the deferred run,
// whose RunOnce entry was taken when it was started, puts the entry back beside
// its mirror. Answers kRunDone, or kRunDeferralFailed when it cannot.
DWORD DeferStillWaiting();

// The web browser plug-ins folder, or empty.
CSmartString PluginsFolder();

class CDeleteFiles {
 public:
  // The deletions of one component: only files it installed itself (its paths
  // ini records them in that folder) are ever deleted, each through the
  // write gate.
  explicit CDeleteFiles(const char* component = "") : m_szComponent(component) {}
  // Deletes the files that [NPDIR] and [WINDIR] of the file list, each a plain
  // name inside its folder. 1 or 0.
  int DeleteFiles(const char* file);

 private:
  int Pass(const char* file, const char* section);
  CSmartString m_szComponent;
};
