#include "hook_manager.h"

#include <algorithm>
#include <vector>

#include "common/log_message.h"
#include "dakrove_funcs.h"
#include "window_manager.h"

// The log follows control flow and lengths only: never a key that is typed or
// the text that reaches a window.

namespace {

const char* const kHookManagerSource = "HookManager";

CHookManager* g_manager = nullptr;  // the process's one manager, for the hook procedures

// Hook procedures run only for calls that take a message (HC_ACTION); a peek
// that leaves the message in the queue is passed on untouched, so a key is
// converted once, when it is taken. A call that comes back through
// CallNextHookEx from another of this library's hooks of the same kind (a
// local and a global start in one process) is passed on too.
thread_local int t_inside[3] = {0, 0, 0};
enum HookKind { kKeyboard, kMessage, kMouse };

class Inside {
 public:
  explicit Inside(HookKind kind) : depth_(t_inside[kind]) { ++depth_; }
  ~Inside() { --depth_; }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;
  static bool Nested(HookKind kind) { return t_inside[kind] > 0; }

 private:
  int& depth_;
};

// One procedure of each kind for the local hooks and one for the global ones,
// so that each passes the call on from its own hook.
template <bool Local>
LRESULT KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  return g_manager ? g_manager->KeyboardProc(Local, code, wParam, lParam) : 0;
}
template <bool Local>
LRESULT MessageHook(int code, WPARAM wParam, LPARAM lParam) {
  return g_manager ? g_manager->GetMsgProc(Local, code, wParam, lParam) : 0;
}
template <bool Local>
LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  return g_manager ? g_manager->MouseProc(Local, code, wParam, lParam) : 0;
}

// Removes every hook of a start that is set, even after a removal fails;
// 1 only when all three were set and removed.
int RemoveHooks(HookHandles& hooks) {
  int result = 1;
  for (HHOOK h : {hooks.keyboard, hooks.message, hooks.mouse})
    if (!h || !UnhookWindowsHookEx(h)) result = 0;
  hooks = HookHandles{};
  return result;
}

bool PlausibleShared(const SharedHookState& s) {
  return (s.active == 0 || s.active == 1) && s.toggleKey > 0 && s.toggleKey < 0xFF;
}

}  // namespace

CHookManager::CHookManager(CDakroveFuncs& dakrove) : dakrove_(dakrove) { g_manager = this; }

CHookManager::~CHookManager() {
  if (g_manager == this) g_manager = nullptr;
}

// The switch of the file at the name now: another process may have deleted
// or replaced it, and the processes share again through the one there.
// Values that nothing here stores are left over from a damaged section file:
// the section starts again from its initial contents rather than trust them.
SharedHookState& CHookManager::Shared() {
  SharedHookState& shared = shared_.Use();
  if (shared_.TakeFollowed())
    LOG_TRACE(logger_, kHookManagerSource, __LINE__,
              "\tshared switch file was deleted or replaced: the switch now is that of the file in its place");
  if (shared_.TakeLost())
    LOG_TRACE(logger_, kHookManagerSource, __LINE__,
              "\tshared switch file could not be opened, mapped again or followed: this process does not share "
              "the switch and keeps its own from now on");
  if (!PlausibleShared(shared)) {
    shared = kInitialSharedState;
    shared_.Stored();
  }
  return shared;
}

void CHookManager::Stored() {
  if (!record_.isLocal) shared_.Stored();
}

int& CHookManager::Active() { return record_.isLocal ? record_.active : Shared().active; }

int& CHookManager::ToggleKey() { return record_.isLocal ? record_.toggleKey : Shared().toggleKey; }

// ---- starting and stopping ---------------------------------------------------------

// A stop unloads Dakrove from the process; a later start binds it again, so a
// host can stop and start as often as it likes.
int CHookManager::StartHooks(int local) {
  if (!dakrove_.IsBound()) {
    if (!dakrove_.Init()) return 0;
    dakrove_.SetLogPtr(logger_);
  }
  if (!InstallHook(local)) return 0;
  if (dakrove_.LoadILComp()) return 1;
  UninstallHook(local);
  return 0;
}

int CHookManager::StopHooks(int local) {
  int result = UninstallHook(local);
  dakrove_.UninitKbd();
  return result;
}

int CHookManager::InstallHook(int local) {
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Entering CHookManager::InstallHook");
  DWORD thread = 0;
  if (local) {
    thread = GetCurrentThreadId();
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "CHookManager::InstallHook - Setting local hook");
  }
  record_.isLocal = local ? 1 : 0;
  dakrove_.SetState(local);
  HookHandles& hooks = Own(local);
  // A second start would hook every message twice and convert each key twice.
  if (hooks.Any()) {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::InstallHook - Hooks already set");
    return 1;
  }
  hooks.keyboard = SetWindowsHookExA(WH_KEYBOARD, local ? KeyboardHook<true> : KeyboardHook<false>, module_, thread);
  hooks.message = SetWindowsHookExA(WH_GETMESSAGE, local ? MessageHook<true> : MessageHook<false>, module_, thread);
  hooks.mouse = SetWindowsHookExA(WH_MOUSE, local ? MouseHook<true> : MouseHook<false>, module_, thread);
  if (hooks.keyboard && hooks.message && hooks.mouse) {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::InstallHook - Hooks set successfully");
    return 1;
  }
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::InstallHook - FAILED to set hooks");
  // A start that fails leaves nothing behind: the hooks that were set go again.
  RemoveHooks(hooks);
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Leaving CHookManager::InstallHook");
  return 0;
}

// Every hook is removed even when one removal fails, so none is left behind.
int CHookManager::UninstallHook(int local) {
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Entering CHookManager::UninstallHook");
  HookHandles& hooks = Own(local);
  int result = RemoveHooks(hooks);
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::UninstallHook - Result of Unhooking=%d", result);
  if (local) {
    record_ = HookRecord{};
  } else {
    Shared() = kInitialSharedState;
  }
  if (!dakrove_.IsBound())
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::UninstallHook - FAILED - Dakrove dll is in invalid state.");
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Leaving CHookManager::UninstallHook");
  return result;
}

void CHookManager::RemoveAllHooks() {
  RemoveHooks(record_.hooks);
  RemoveHooks(globalHooks_);
}

// ---- the host's switches -----------------------------------------------------------

// Both answer what they did, whichever record is in use.
int CHookManager::Activate() {
  Active() = 1;
  Stored();
  return 1;
}

int CHookManager::Deactivate() {
  Active() = 0;
  Stored();
  return 0;
}

int CHookManager::IsActive() { return Active(); }

// A virtual-key code is 1 to 254; anything else is refused and changes nothing.
int CHookManager::SetToggleKey(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 0xFF) return 0;
  ToggleKey() = virtualKey;
  Stored();
  return virtualKey;
}

void CHookManager::ToggleHook() {
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Entering CHookManager::ToggleHook");
  int& active = Active();
  if (active) {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tHook is active. Toggling it to inactive");
    active = 0;
  } else {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tHook is inactive. Toggling it to active");
    active = 1;
  }
  Stored();
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Leaving CHookManager::ToggleHook");
}

// ---- hook procedures ---------------------------------------------------------------

LRESULT CHookManager::KeyboardProc(bool local, int code, WPARAM virtualKey, LPARAM keyFlags) {
  HHOOK self = Own(local).keyboard;
  if (code != HC_ACTION || Inside::Nested(kKeyboard)) return CallNextHookEx(self, code, virtualKey, keyFlags);
  Inside inside(kKeyboard);
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Entering CHookManager::KeyboardProc");
  const int vk = static_cast<int>(virtualKey);
  const int flags = static_cast<int>(keyFlags);
  const bool press = (static_cast<unsigned>(flags) & 0x80000000u) == 0;
  if (press && vk == ToggleKey()) {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::KeyboardProc - Dakrove is being toggled. Toggle key=%d", vk);
    ToggleHook();
  }
  CWindowManager window(logger_);
  window.GetFocusWindow();
  if (window.IsEditableWindow()) {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::KeyboardProc - Active window is editable");
    if (Active()) {
      LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::KeyboardProc - Hook is active");
      if (dakrove_.ConvertKeystroke(vk, flags)) {
        LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::KeyboardProc - ConvertKeystroke returned true");
        int size = std::max(dakrove_.GetFCBuffSize(), 0);
        std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
        int count = 0;
        if (!dakrove_.GetFCForCurrWord(text.data(), &count)) {
          text[0] = '\0';
          count = 0;
        }
        window.DeliverText(text.data(), count);
        LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::KeyboardProc - Eating up the message");
        return 1;
      }
      LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::KeyboardProc - ConvertKeystroke returned false");
    }
  }
  LOG_TRACE(logger_, kHookManagerSource, __LINE__, "Leaving CHookManager::KeyboardProc");
  return CallNextHookEx(self, code, virtualKey, keyFlags);
}

LRESULT CHookManager::GetMsgProc(bool local, int code, WPARAM removed, LPARAM message) {
  HHOOK self = Own(local).message;
  if (code != HC_ACTION || Inside::Nested(kMessage)) return CallNextHookEx(self, code, removed, message);
  Inside inside(kMessage);
  const auto* msg = reinterpret_cast<const MSG*>(message);
  if ((removed & PM_REMOVE) && msg && msg->message == WM_QUIT) {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::GetMsgProc - wm_quit received for window %lu",
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(msg->hwnd)));
    if (dakrove_.IsBound())
      dakrove_.UninitKbd();
    else
      LOG_TRACE(logger_, kHookManagerSource, __LINE__,
                "\tCHookManager::GetMsgProc - FAILED - Dakrove dll is in invalid state. Not calling uninit on "
                "dakrove dll");
  }
  return CallNextHookEx(self, code, removed, message);
}

LRESULT CHookManager::MouseProc(bool local, int code, WPARAM mouseMessage, LPARAM data) {
  HHOOK self = Own(local).mouse;
  if (code != HC_ACTION || Inside::Nested(kMouse)) return CallNextHookEx(self, code, mouseMessage, data);
  Inside inside(kMouse);
  if (mouseMessage >= WM_LBUTTONDOWN && mouseMessage <= WM_LBUTTONDBLCLK) {
    LOG_TRACE(logger_, kHookManagerSource, __LINE__, "\tCHookManager::MouseProc - Mouse clicked. Clearing buffers");
    dakrove_.ClearBuffers();
  }
  return CallNextHookEx(self, code, mouseMessage, data);
}
