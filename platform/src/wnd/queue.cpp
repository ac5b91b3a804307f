// Message queues, sending and posting, the message loop, timers and hooks.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "clipboard/desktop.h"
#include "platform/errors.h"
#include "platform/forms/form.h"
#include "platform/hooks.h"
#include "platform/keystate.h"
#include "platform/window.h"
#include "wnd/wnd_internal.h"

namespace platform {
namespace {
// Guards BroadcastLog alone. PostMessageA lets it go before it posts, so it is not held together
// with QueueLock.
std::mutex& BroadcastLock() {
  static std::mutex m;
  return m;
}
// Allocated once and not freed, so the log stays usable while other static objects are being
// destroyed. The queue, timer and hook tables below do the same.
std::vector<Broadcast>& BroadcastLog() {
  static auto* v = new std::vector<Broadcast>;
  return *v;
}
}  // namespace

std::vector<Broadcast> Broadcasts() {
  std::lock_guard<std::mutex> lock(BroadcastLock());
  return BroadcastLog();
}
}  // namespace platform

namespace platform::wnd {
namespace {

// An entry starts raw with only in filled. Take turns it into a resolved entry with raw false and
// msg set, and keeps in so that ReturnLastInput can queue the same input again.
struct InputEntry {
  MSG msg{};
  bool raw = false;
  RawInput in;            // raw: the input; else, when resolved, what msg was made from
  bool resolved = false;  // msg was made from in
};

// One per thread id, made on first use by indexing Queues(). Quit is a flag and not a queued
// message, which lets Take hold it back until posted messages and input have nothing to give.
struct Queue {
  std::deque<MSG> posted;
  std::deque<InputEntry> input;
  bool quit = false;
  int quitCode = 0;
};

// due is an absolute time in Now() milliseconds. A null window marks a timer that belongs to a
// thread alone.
struct TimerEntry {
  HWND window;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  uint64_t due;
  DWORD thread;
};

// A thread of 0 means the hook applies on every thread. Hooks are held by shared_ptr so that one
// removed during its own call stays alive until the call returns.
struct Hook {
  int kind;
  HOOKPROC proc;
  DWORD thread;
};

// Guards the queues, timers, hooks and the hook limit. It is not recursive, and hook and window
// procedures may post or set timers, so it must be released before any of them is called.
std::mutex& QueueLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::condition_variable& Posted() {
  static auto* c = new std::condition_variable;
  return *c;
}
std::map<DWORD, Queue>& Queues() {
  static auto* m = new std::map<DWORD, Queue>;
  return *m;
}
std::vector<TimerEntry>& Timers() {
  static auto* v = new std::vector<TimerEntry>;
  return *v;
}
std::vector<std::shared_ptr<Hook>>& Hooks() {
  static auto* v = new std::vector<std::shared_ptr<Hook>>;
  return *v;
}

// Above zero while WaitForWork is inside the toolkit's step. RunPending then leaves messages
// alone, since the waiting GetMessageA is to take them itself.
thread_local int t_inGetMessage = 0;
thread_local int t_inSend = 0;
// The last message PeekMessageA or GetMessageA handed out, even one only peeked at. GetMessageTime
// and GetMessagePos read from it.
thread_local MSG t_last{};
thread_local InputEntry t_lastInput;  // the input message last taken, with what it was made from
UINT_PTR g_nextTimer = 0x7FF0;

// On Linux the first thread's id equals the process id.
bool MainThread() { return syscall(SYS_gettid) == getpid(); }

uint64_t RealMs() {
  static auto start = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// A null window accepts everything, -1 accepts only messages without a window, and any other
// handle accepts that window and its descendants. A range of 0 to 0 means no message filter;
// otherwise both ends are included.
bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
  if (window == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd) return false;
  } else if (window && m.hwnd != window && !IsChild(window, m.hwnd)) {
    return false;
  }
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

// Characters lie inside the key range but are left out, so keyboard hooks run for key messages and
// not for the characters made from them.
bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST && m != WM_CHAR && m != WM_SYSCHAR; }
bool IsMouse(UINT m) { return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= 0x00A9u); }

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);

// Windows of this thread that need painting, parents before children.
HWND NeedsPaint(const std::vector<Window*>& list, DWORD thread, HWND filter) {
  for (Window* w : list) {
    if (!Visible(w)) continue;
    if (w->thread == thread && (!filter || w->handle == filter || IsChild(filter, w->handle))) {
      // With only the frame dirty no WM_PAINT will follow, so the frame is painted here at once. A
      // window that also has an update is left to its WM_PAINT.
      if (w->frameDirty && !w->update && !w->internalPaint) {
        HWND h = w->handle;
        Send(w, WM_NCPAINT, 1, 0);
        // The window procedure may have destroyed the window during Send, so w is not used until
        // Find has confirmed the handle.
        if (Window* again = Find(h)) again->frameDirty = false;
        if (!Find(h)) return nullptr;
      }
      if (w->update || w->internalPaint) return w->handle;
    }
    // Reached even when the parent belongs to another thread or fails the filter, because its
    // children may still qualify. An invisible window was skipped above together with its
    // children.
    if (HWND c = NeedsPaint(w->children, thread, filter)) return c;
  }
  return nullptr;
}

// Tries posted messages, input, quit, paint and timers in that order and returns false when none
// fits; it does not wait. Without PM_REMOVE the message found normally stays, though raw input is
// still resolved and a hook may still discard input.
bool Take(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  DWORD thread = GetCurrentThreadId();
  const bool removing = (remove & PM_REMOVE) != 0;
  // Posted messages first.
  {
    MSG m{};
    bool found = false;
    {
      std::lock_guard<std::mutex> g(QueueLock());
      auto& list = Queues()[thread].posted;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (Matches(*it, window, first, last)) {
          // Copied out under the lock so that the hook below can run without it.
          m = *it;
          if (removing) list.erase(it);
          found = true;
          break;
        }
    }
    if (found) {
      *msg = m;
      // The hook gets the caller's own MSG, so changes it makes are what the caller sees.
      CallHooks(WH_GETMESSAGE, HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
      return true;
    }
  }
  // Then input, strictly in order: raw input becomes its message here.
  while (true) {
    InputEntry e;
    {
      std::lock_guard<std::mutex> g(QueueLock());
      auto& list = Queues()[thread].input;
      if (list.empty()) break;
      e = list.front();
      // A raw entry leaves the queue even on a peek, because its resolved form replaces it below.
      if (e.raw) list.pop_front();
    }
    if (e.raw) {
      MSG made{};
      if (!ResolveInput(e.in, &made)) continue;  // it went to no window
      std::lock_guard<std::mutex> g(QueueLock());
      // Put back at the front to keep its place. The next turn of the loop finds it resolved and
      // applies the filter to it.
      Queues()[thread].input.push_front({made, false, e.in, true});
      continue;
    }
    MSG m = e.msg;
    // Input that fails the filter ends the search instead of being stepped over. If a mouse
    // message is in front and only keys are asked for, a key behind it is not delivered yet.
    if (!Matches(m, window, first, last)) break;
    if (removing) {
      std::lock_guard<std::mutex> g(QueueLock());
      Queues()[thread].input.pop_front();
    }
    if (removing) {
      TookInput(m);
      // Remembered only on removal, as a peeked entry is still in the queue and has nothing to be
      // returned.
      t_lastInput = e;
    }
    int code = removing ? HC_ACTION : HC_NOREMOVE;
    bool eaten = false;
    if (IsKey(m.message)) {
      eaten = CallHooks(WH_KEYBOARD, code, m.wParam, m.lParam) != 0;
    } else if (IsMouse(m.message)) {
      MOUSEHOOKSTRUCT mh{m.pt, m.hwnd, HTCLIENT, 0};
      eaten = CallHooks(WH_MOUSE, code, m.message, reinterpret_cast<LPARAM>(&mh)) != 0;
    }
    if (eaten) {
      // On a peek the entry is still at the front. Without this pop the loop would offer it to the
      // hook again and again.
      if (!removing) {
        std::lock_guard<std::mutex> g(QueueLock());
        Queues()[thread].input.pop_front();
      }
      continue;  // the hook ate it
    }
    *msg = m;
    CallHooks(WH_GETMESSAGE, HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
    return true;
  }
  bool quit = false;
  {
    std::lock_guard<std::mutex> g(QueueLock());
    Queue& q = Queues()[thread];
    // The window and message filters are not applied to quit, so a filtered call can receive it
    // too.
    if (q.quit) {
      *msg = {nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, static_cast<DWORD>(Now()), {0, 0}};
      // A peek leaves the flag set, so the next call reports quit again.
      if (removing) q.quit = false;
      quit = true;
    }
  }
  if (quit) {
    // The message hook sees the quit message too, as it sees any other.
    CallHooks(WH_GETMESSAGE, HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
    return true;
  }
  // WM_PAINT is not stored in a queue but made from window state. Nothing is cleared here, so the
  // same window is reported again until its update and internalPaint are reset elsewhere.
  if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
    if (HWND h = NeedsPaint(TopLevels(), thread, window == reinterpret_cast<HWND>(-1) ? nullptr : window)) {
      *msg = {h, WM_PAINT, 0, 0, static_cast<DWORD>(Now()), {0, 0}};
      CallHooks(WH_GETMESSAGE, HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
      return true;
    }
  }
  if ((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last)) {
    uint64_t now = Now();
    std::unique_lock<std::mutex> g(QueueLock());
    TimerEntry* best = nullptr;
    for (TimerEntry& t : Timers())
      if (t.thread == thread && t.due <= now && (!best || t.due < best->due)) {
        MSG probe{t.window, WM_TIMER, 0, 0, 0, {0, 0}};
        // Timers without a window are passed over whenever a window filter is given, -1 included.
        if (window && !t.window) continue;
        if (t.window && !Matches(probe, window, 0, 0)) continue;
        best = &t;
      }
    if (best) {
      *msg = {best->window, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), {0, 0}};
      // The next tick counts from now and not from the old due time, so missed ticks merge into
      // one. With elapse 100 and due 1000, a tick taken at 1350 sets due to 1450.
      if (removing) best->due = now + best->elapse;
      // best points into Timers() and must not be used after this, since the hook may set or kill
      // timers.
      g.unlock();
      CallHooks(WH_GETMESSAGE, HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
      return true;
    }
  }
  return false;
}

// Returns UINT64_MAX when the thread has no timer. It takes QueueLock itself, so callers must not
// hold it.
uint64_t NextTimerDue(DWORD thread) {
  std::lock_guard<std::mutex> g(QueueLock());
  uint64_t best = UINT64_MAX;
  for (const TimerEntry& t : Timers())
    if (t.thread == thread) best = std::min(best, t.due);
  return best;
}

// Waits until something may have arrived. On the toolkit's thread with an
// input source, one step of its loop (which reads input and lets time pass);
// elsewhere, a real-time wait for a post or the next timer.
void WaitForWork() {
  if (MainThread() && forms::App().Input()) {
    ++t_inGetMessage;
    // The destructor lowers the count even if Step throws; otherwise RunPending would stay blocked
    // on this thread.
    struct Leave {
      ~Leave() { --t_inGetMessage; }
    } leave;
    forms::App().Step();
    return;
  }
  DWORD thread = GetCurrentThreadId();
  uint64_t due = NextTimerDue(thread);
  std::unique_lock<std::mutex> g(QueueLock());
  Queue& q = Queues()[thread];
  // Checked again under the lock, because a post made after Take failed has already sent its
  // notification and would otherwise be slept through.
  if (!q.posted.empty() || !q.input.empty() || q.quit) return;
  if (due == UINT64_MAX && MainThread()) {
    // Nothing can wake this thread but another thread's post: give that a
    // while, then stop rather than hang.
    if (!Posted().wait_for(g, std::chrono::seconds(5), [&] { return !q.posted.empty() || !q.input.empty() || q.quit; }))
      throw forms::InputExhausted();
    return;
  }
  uint64_t now = Now();
  // With a timer due at 1500 and the time 1200 this waits 300 ms; an overdue timer gives 0. With
  // no timer the thread looks again after a second at the latest.
  auto wait = due == UINT64_MAX ? std::chrono::milliseconds(1000)
                                : std::chrono::milliseconds(due > now ? due - now : 0);
  // Needs no condition: after an early wake GetMessageA calls Take again and waits once more if
  // nothing is there.
  Posted().wait_for(g, wait);
}

// Makes the target's queue if it has none yet. All threads share one condition variable, so all
// are woken and each looks at its own queue.
void Post(DWORD thread, const MSG& m) {
  {
    std::lock_guard<std::mutex> g(QueueLock());
    Queues()[thread].posted.push_back(m);
  }
  Posted().notify_all();
  // The window's loop waits for its own events only.
  if (thread != GetCurrentThreadId()) platform::window::Wake();
}

// Lets the toolkit's own loop run these windows' messages and timers when no GetMessageA is
// waiting. Both methods do nothing useful off the main thread.
class LoopClient : public forms::LoopClient {
 public:
  // Handles at most one message per call and returns true only if it dispatched one.
  bool RunPending() override {
    if (!MainThread()) return false;
    desktop::Service();
    if (t_inGetMessage) return false;
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) return false;
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // left for a loop of these windows
      return false;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
    return true;
  }
  // UINT32_MAX stands for no timer, and later due times are cut to it.
  uint32_t NextDue() override {
    if (!MainThread()) return UINT32_MAX;
    uint64_t due = NextTimerDue(GetCurrentThreadId());
    return due > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(due);
  }
};

// Its constructor runs during static initialization, so the client is registered without an
// explicit call.
struct LoopRegistration {
  LoopRegistration() {
    static LoopClient client;
    forms::App().SetLoopClient(&client);
  }
} g_loopRegistration;

// Runs only the first hook from start on that fits the kind and thread; that hook passes the call
// on through CallNextHookEx. With a mouse hook at 0 and keyboard hooks at 1 and 2, a key calls 1,
// whose next call starts at 2. No fit gives 0.
LRESULT CallFrom(size_t start, int kind, int code, WPARAM wParam, LPARAM lParam) {
  std::vector<std::shared_ptr<Hook>> hooks;
  {
    std::lock_guard<std::mutex> g(QueueLock());
    // A copy of the list, so hooks can be added or removed while a procedure runs.
    hooks = Hooks();
  }
  DWORD thread = GetCurrentThreadId();
  for (size_t i = start; i < hooks.size(); ++i) {
    const Hook& h = *hooks[i];
    if (h.kind == kind && (h.thread == 0 || h.thread == thread)) return h.proc(code, wParam, lParam);
  }
  return 0;
}

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam) { return CallFrom(0, kind, code, wParam, lParam); }

}  // namespace

// Timer due times are measured on this clock: the toolkit's when it has an input source, else real
// time since the first reading.
uint32_t Now() { return forms::App().Input() ? forms::App().Now() : static_cast<uint32_t>(RealMs()); }

// Calls the procedure directly on the caller's thread, whichever thread owns the window. w is not
// touched after the call, so the procedure may destroy it.
LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // Any message may change what a window shows: the SDL2 window presents
  // the screen again when it next waits.
  if (MainThread()) forms::App().MarkDirty();
  ++t_inSend;
  struct Leave {
    ~Leave() { --t_inSend; }
  } leave;
  return w->proc(w->handle, message, wParam, lParam);
}

// Stored unresolved in the calling thread's queue. Its window is settled only when Take reaches
// it, after the input ahead of it has been dealt with.
void QueueRawInput(const RawInput& in) {
  InputEntry e;
  e.raw = true;
  e.in = in;
  {
    std::lock_guard<std::mutex> g(QueueLock());
    Queues()[GetCurrentThreadId()].input.push_back(e);
  }
  Posted().notify_all();
}

void DropPostedCharacters() {
  std::lock_guard<std::mutex> g(QueueLock());
  auto& posted = Queues()[GetCurrentThreadId()].posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(),
                              [](const MSG& m) {
                                // WM_CHAR, WM_DEADCHAR, WM_SYSCHAR, WM_SYSDEADCHAR
                                return m.message == WM_CHAR || m.message == 0x0103u || m.message == WM_SYSCHAR ||
                                       m.message == 0x0107u;
                              }),
               posted.end());
}

// Queues the last removed input again in raw form, ahead of the rest, so Take resolves it afresh.
// The record is cleared, so a second call without new input returns false.
bool ReturnLastInput() {
  if (!t_lastInput.resolved) return false;
  InputEntry e;
  e.raw = true;
  e.in = t_lastInput.in;
  t_lastInput = InputEntry();
  {
    std::lock_guard<std::mutex> g(QueueLock());
    Queues()[GetCurrentThreadId()].input.push_front(e);
  }
  Posted().notify_all();
  return true;
}

// Covers the queues of all threads. Raw input stays, since it has no window until it is resolved.
void DropMessagesFor(HWND h) {
  std::lock_guard<std::mutex> g(QueueLock());
  for (auto& [thread, q] : Queues()) {
    auto gone = [h](const MSG& m) { return m.hwnd == h; };
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
    q.input.erase(std::remove_if(q.input.begin(), q.input.end(),
                                 [h](const InputEntry& e) { return !e.raw && e.msg.hwnd == h; }),
                  q.input.end());
  }
}

void KillTimersOf(HWND h) {
  std::lock_guard<std::mutex> g(QueueLock());
  auto& t = Timers();
  t.erase(std::remove_if(t.begin(), t.end(), [h](const TimerEntry& e) { return e.window == h; }), t.end());
}

// Hooks, the hook limit and the timer id counter are kept.
void ResetQueues() {
  std::lock_guard<std::mutex> g(QueueLock());
  Queues().clear();
  Timers().clear();
}

// Dispatches until Take finds nothing and returns the number dispatched, not counting quit.
int PumpMessages() {
  int n = 0;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // Taking WM_QUIT cleared the flag, so it is set again for an outer loop to see.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
    ++n;
  }
  return n;
}

}  // namespace platform::wnd

using namespace platform;
using namespace platform::wnd;

extern "C" LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    // Handles are gathered first because a procedure may create or destroy windows during the
    // loop; Find then skips those that are gone.
    std::vector<HWND> tops;
    for (Window* t : TopLevels()) tops.push_back(t->handle);
    for (HWND h : tops)
      if (Window* w = Find(h)) Send(w, message, wParam, lParam);
    return 0;
  }
  Window* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return Send(w, message, wParam, lParam);
}

extern "C" BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    {
      std::lock_guard<std::mutex> lock(BroadcastLock());
      // Logged once per broadcast, however many windows receive it.
      BroadcastLog().push_back({message, wParam, lParam});
    }
    for (Window* t : TopLevels())
      Post(t->thread, {t->handle, message, wParam, lParam, static_cast<DWORD>(Now()), {0, 0}});
    return TRUE;
  }
  if (!window) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
  Window* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Post(w->thread, {window, message, wParam, lParam, static_cast<DWORD>(Now()), {0, 0}});
  return TRUE;
}

extern "C" BOOL PostThreadMessageA(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam) {
  Post(thread, {nullptr, message, wParam, lParam, static_cast<DWORD>(Now()), {0, 0}});
  return TRUE;
}

// Only a flag and one code are kept, so a second call before quit is taken replaces the first
// code.
extern "C" void PostQuitMessage(int exitCode) {
  {
    std::lock_guard<std::mutex> g(QueueLock());
    Queue& q = Queues()[GetCurrentThreadId()];
    q.quit = true;
    q.quitCode = exitCode;
  }
  Posted().notify_all();
}

extern "C" BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  if (Take(msg, window, first, last, remove)) {
    t_last = *msg;
    return TRUE;
  }
  return FALSE;
}

// Returns -1 on a bad argument, 0 for WM_QUIT and 1 otherwise, so a loop that tests only for
// nonzero would go on after an error.
extern "C" BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (window && window != reinterpret_cast<HWND>(-1) && !Find(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  while (!Take(msg, window, first, last, PM_REMOVE)) WaitForWork();
  t_last = *msg;
  return msg->message != WM_QUIT;
}

extern "C" BOOL WaitMessage() {
  MSG m;
  // Peeks into a local MSG, so the message stays for the caller's next call and t_last is
  // unchanged.
  if (!Take(&m, nullptr, 0, 0, PM_NOREMOVE)) WaitForWork();
  return TRUE;
}

namespace {
// The character a key types on the US layout, 0 for none.
int KeyChar(int vk) {
  bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  // Ctrl alone gives control codes: 'C' is 0x43, which yields 3. With Alt held as well, the normal
  // character is used.
  if (ctrl && !alt) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    switch (vk) {
      case 0xDB: return 27;
      case 0xDC: return 28;
      case 0xDD: return 29;
      case VK_RETURN: return 10;
      case VK_BACK: return 127;
      case VK_SPACE: return ' ';
      default: return 0;
    }
  }
  // The keypad types digits only with NumLock on; 0x65 then gives '5'.
  if (vk >= 0x60 && vk <= 0x69) return (GetKeyState(VK_NUMLOCK) & 1) ? '0' + (vk - 0x60) : 0;
  char c = UsKeyChar(vk, shift);
  // Caps Lock reverses Shift for letters only, so Shift with Caps Lock types lower case.
  if (c && vk >= 'A' && vk <= 'Z' && CapsLockOn()) c = UsKeyChar(vk, !shift);
  return static_cast<unsigned char>(c);
}
}  // namespace

extern "C" BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  int ch = KeyChar(static_cast<int>(msg->wParam));
  // TRUE means a key-down message was seen, not that a character was posted.
  if (!ch) return TRUE;
  UINT message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  DWORD thread = GetCurrentThreadId();
  if (Window* w = Find(msg->hwnd)) thread = w->thread;
  {
    // Before anything else posted: the character follows its key at once.
    std::lock_guard<std::mutex> g(QueueLock());
    // Goes to the front of the window's own thread. If another message was already posted, the
    // character still comes before it.
    Queues()[thread].posted.push_front(
        {msg->hwnd, message, static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
  }
  Posted().notify_all();
  return TRUE;
}

extern "C" LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // Take puts the timer's procedure in lParam. When there is one it is called in place of the
  // window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, Now());
    return 0;
  }
  // The window may have been destroyed since the message was taken; the message is then dropped.
  Window* w = Find(msg->hwnd);
  if (!w) return 0;
  return Send(w, msg->message, msg->wParam, msg->lParam);
}

extern "C" LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

extern "C" UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex m;
  static auto* names = new std::map<std::string, UINT>;
  std::string key = name;
  // Lower-cased so that names differing only in case share one id.
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> g(m);
  auto it = names->find(key);
  if (it != names->end()) return it->second;
  // Names are not removed, so the count gives a fresh id: the first is 0xC000, the next 0xC001.
  UINT id = 0xC000u + static_cast<UINT>(names->size());
  (*names)[key] = id;
  return id;
}

extern "C" LONG GetMessageTime() { return static_cast<LONG>(t_last.time); }
extern "C" DWORD GetMessagePos() {
  // x goes in the low word and y in the high word: (10, 20) gives 0x0014000A.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(t_last.pt.x), static_cast<WORD>(t_last.pt.y)));
}
extern "C" BOOL InSendMessage() { return FALSE; }  // every send runs on the caller's thread

extern "C" UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  Window* w = window ? Find(window) : nullptr;
  if (window && !w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Raises short periods to 10 ms, so an elapse of 0 cannot make a timer that is always due.
  elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
  DWORD thread = w ? w->thread : GetCurrentThreadId();
  uint64_t due = static_cast<uint64_t>(Now()) + elapse;
  std::lock_guard<std::mutex> g(QueueLock());
  auto& timers = Timers();
  for (TimerEntry& t : timers)
    if (t.window == window && t.id == id && (window || t.thread == thread)) {
      t.elapse = elapse;
      t.proc = proc;
      t.due = due;
      return window ? id : t.id;
    }
  // Without a window an id that matched nothing is ignored and a new one given, so the caller must
  // keep the returned value to kill the timer.
  if (!window) id = ++g_nextTimer;
  timers.push_back({window, id, elapse, proc, due, thread});
  // Wakes waiting threads so that they work out their next due time with the new timer.
  Posted().notify_all();
  return id;
}

// Take makes WM_TIMER from the entry when asked, so erasing the entry leaves no tick from it
// waiting in a queue.
extern "C" BOOL KillTimer(HWND window, UINT_PTR id) {
  std::lock_guard<std::mutex> g(QueueLock());
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end(); ++it)
    if (it->window == window && it->id == id) {
      timers.erase(it);
      return TRUE;
    }
  return FALSE;
}

extern "C" UINT GetDoubleClickTime() { return 500; }

// ---- Hooks -----------------------------------------------------------------

namespace {
int g_hookLimit = -1;  // hooks that may be set at once; -1: no limit
}  // namespace

extern "C" HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread) {
  if (kind != WH_KEYBOARD && kind != WH_GETMESSAGE && kind != WH_MOUSE) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  // A hook for all threads must name a module; one for a single thread need not.
  if (thread == 0 && !module) {
    SetLastError(ERROR_HOOK_NEEDS_HMOD);
    return nullptr;
  }
  if (thread != 0 && access(("/proc/self/task/" + std::to_string(thread)).c_str(), F_OK) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);  // no thread of this process
    return nullptr;
  }
  auto h = std::make_shared<Hook>(Hook{kind, proc, thread});
  std::lock_guard<std::mutex> g(QueueLock());
  // The limit counts hooks of all kinds together.
  if (g_hookLimit >= 0 && static_cast<int>(Hooks().size()) >= g_hookLimit) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The newest goes first, so it runs before older hooks and decides whether they are called.
  Hooks().insert(Hooks().begin(), h);
  // The handle is the hook's address. The list keeps ownership, and the caller gives the handle
  // back to UnhookWindowsHookEx.
  return h.get();
}

extern "C" BOOL UnhookWindowsHookEx(HHOOK hook) {
  std::lock_guard<std::mutex> g(QueueLock());
  auto& hooks = Hooks();
  for (auto it = hooks.begin(); it != hooks.end(); ++it)
    if (it->get() == hook) {
      hooks.erase(it);
      return TRUE;
    }
  SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return FALSE;
}

extern "C" LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  size_t index = 0;
  int kind = -1;
  {
    std::lock_guard<std::mutex> g(QueueLock());
    auto& hooks = Hooks();
    for (size_t i = 0; i < hooks.size(); ++i)
      if (hooks[i].get() == hook) {
        index = i + 1;
        kind = hooks[i]->kind;
        break;
      }
  }
  // kind is still -1 if the handle is not in the list, for example when a hook removed itself
  // before passing the call on. The chain then ends with 0.
  if (kind < 0) return 0;
  return CallFrom(index, kind, code, wParam, lParam);
}

namespace platform {
int HookCount() {
  std::lock_guard<std::mutex> g(wnd::QueueLock());
  return static_cast<int>(wnd::Hooks().size());
}

// Any negative count lifts the limit, and 0 refuses every new hook. Hooks already set stay, even
// above the new limit.
void LimitHooks(int count) {
  std::lock_guard<std::mutex> g(wnd::QueueLock());
  g_hookLimit = count < 0 ? -1 : count;
}
}  // namespace platform
