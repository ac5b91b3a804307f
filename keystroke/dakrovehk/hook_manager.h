// The hook manager: the keyboard, message and mouse hooks of Dakrovehk, the
// toggle key and the active flag, kept for the process (a local start) or in
// the "DKVShare" section that every process loading Dakrovehk shares.
#pragma once

#include "platform/hooks.h"
#include "platform/shared_section.h"

class CDakroveFuncs;
class ILogMessage;

// Scroll Lock.
constexpr int kDefaultToggleKey = 0x91;

struct HookHandles {
  HHOOK keyboard = nullptr;
  HHOOK message = nullptr;
  HHOOK mouse = nullptr;
  bool Any() const { return keyboard || message || mouse; }
};

// The process's own record, in use while isLocal is set.
struct HookRecord {
  HookHandles hooks;
  int active = 0;
  int toggleKey = kDefaultToggleKey;
  int isLocal = 0;
};

// The "DKVShare" section. A hook on this platform covers only threads of the
// process that set it, so the handles of a global start stay with that process
// (another process could neither call nor remove them); what processes share
// is whether conversion is on and the toggle key.
struct SharedHookState {
  int active;
  int toggleKey;
};
constexpr SharedHookState kInitialSharedState = {0, kDefaultToggleKey};
constexpr const char kSharedHookStateName[] = "DKVShare";

class CHookManager {
 public:
  explicit CHookManager(CDakroveFuncs& dakrove);
  ~CHookManager();
  CHookManager(const CHookManager&) = delete;
  CHookManager& operator=(const CHookManager&) = delete;

  void SetModule(HMODULE module) { module_ = module; }
  void SetLogger(ILogMessage* logger) { logger_ = logger; }

  // Behind UStart/StartGlobal and UStop/StopGlobal.
  int StartHooks(int local);
  int StopHooks(int local);
  // Removes every hook this process still has set, without further effects:
  // the library is leaving the process and the hooks would call into it.
  void RemoveAllHooks();

  int Activate();
  int Deactivate();
  int IsActive();
  int SetToggleKey(int virtualKey);

  // local: called through a hook of a local start, else of a global one.
  LRESULT KeyboardProc(bool local, int code, WPARAM virtualKey, LPARAM keyFlags);
  LRESULT GetMsgProc(bool local, int code, WPARAM removed, LPARAM message);
  LRESULT MouseProc(bool local, int code, WPARAM mouseMessage, LPARAM data);

 private:
  int InstallHook(int local);
  int UninstallHook(int local);
  void ToggleHook();
  // The active flag and toggle key in use: the process's own while isLocal,
  // else the shared ones.
  int& Active();
  int& ToggleKey();
  // The hooks of a local or of a global start.
  HookHandles& Own(int local) { return local ? record_.hooks : globalHooks_; }
  SharedHookState& Shared();
  // After a write of the switch or toggle key: shared ones are kept with
  // their file, which a cut then cannot take.
  void Stored();

  CDakroveFuncs& dakrove_;
  HMODULE module_ = nullptr;
  ILogMessage* logger_ = nullptr;
  HookRecord record_;
  HookHandles globalHooks_;
  platform::SectionHolder<SharedHookState> shared_{kSharedHookStateName, kInitialSharedState};
};
