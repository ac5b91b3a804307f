// Window classes, windows, their tree, geometry, focus and activation.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/clipboard.h"
#include "platform/errors.h"
#include "platform/paint/paint.h"
#include "text_case.h"
#include "wnd/wnd_internal.h"

#ifndef ERROR_INVALID_INDEX
// These definitions step in only where the headers above do not already provide the code; the
// numbers are the Win32 error values that callers compare GetLastError with.
#define ERROR_INVALID_INDEX 1413L
#endif
#ifndef ERROR_CLASS_ALREADY_EXISTS
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#endif
#ifndef ERROR_CLASS_DOES_NOT_EXIST
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#endif
#ifndef ERROR_CLASS_HAS_WINDOWS
#define ERROR_CLASS_HAS_WINDOWS 1412L
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_TLW_WITH_WSCHILD
#define ERROR_TLW_WITH_WSCHILD 1406L
#endif

namespace platform::stdctl {
void RegisterClasses();
}
namespace platform::dialog {
void RegisterClasses();
}
namespace platform::com {
void RegisterClasses();
}

namespace platform::wnd {

namespace {

// Guards the window map and the class list. It is recursive so that a thread already holding it
// may call Find or FindClass, which lock again. The object is allocated once and not freed, so it
// stays usable while static objects are torn down at exit.
std::recursive_mutex& TableLock() {
  static auto* m = new std::recursive_mutex;
  return *m;
}
// A handle counts as alive exactly as long as it has an entry here: Find looks nowhere else, and
// DestroyWindow erases the entry before it deletes the Window.
std::map<HWND, Window*>& Windows() {
  static auto* m = new std::map<HWND, Window*>;
  return *m;
}
// Holds pointers rather than objects, because each Window keeps a raw pointer to its Class and
// growth of the vector must not move it. Registration order matters: FindClass takes the first
// match of a pass.
std::vector<Class*>& Classes() {
  static auto* v = new std::vector<Class*>;
  return *v;
}

// Kept as handles, not pointers, so that a window destroyed in the meantime shows up as a failed
// Find instead of a dangling pointer.
HWND g_focus = nullptr, g_active = nullptr, g_capture = nullptr;
// Atoms start at 0xC000, where Windows puts atoms of strings, and fit in 16 bits. That lets a
// caller pass one in place of a class name, which IS_INTRESOURCE then recognises.
ATOM g_nextAtom = 0xC000;
// Raised by 4 before use, so the first window gets 0x10004 and the next 0x10008. Values are not
// handed out again, not even after Reset, so a stale handle does not come to name a newer window.
uintptr_t g_nextHandle = 0x10000;
// Counts the top-level windows placed by CW_USEDEFAULT; CreateWindowExA derives their staggered
// position from it.
int g_cascade = 0;

void EnsureSystemClasses();

// A class of the process belongs to the module that registered it, as in
// Windows: two modules may each register a class of one name (two copies of
// one control's code, a library and a program that links it too), and each
// finds and takes back its own. A window asked for with another module's
// instance (or none) gets the first of the name, as callers here pass one
// loosely.
Class* FindClass(LPCSTR name, HINSTANCE instance = nullptr) {
  if (!name) return nullptr;
  // Done before the lock is taken. Registration takes the lock itself in AddClass, so a thread
  // that held it while waiting for another thread's registration to finish would block both.
  EnsureSystemClasses();
  std::lock_guard<std::recursive_mutex> g(TableLock());
  std::string key;
  // An atom is first turned back into its name, and the search then goes by name. Modules that
  // registered the same name share its atom, so the atom alone could not tell whose class is
  // wanted; the passes below decide that by instance.
  if (IS_INTRESOURCE(name)) {  // the atom of a name
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (Class* c : Classes())
      if (c->atom == atom) key = Lower(c->name);
    if (key.empty()) return nullptr;
  } else {
    key = Lower(name);
  }
  // The process's own classes come before the system's of the same name.
  for (Class* c : Classes())
    if (!c->system && c->instance == instance && Lower(c->name) == key) return c;
  // Second pass: no class of this instance has the name, so the earliest registered one of another
  // module serves. UnregisterClassA has to undo this looseness for itself.
  for (Class* c : Classes())
    if (!c->system && Lower(c->name) == key) return c;
  for (Class* c : Classes())
    if (c->system && Lower(c->name) == key) return c;
  return nullptr;
}

// Common end of the three registration routes. Names are unique regardless of case: per module for
// process classes, across modules for system ones, so a process may reuse the name of a system
// class. Returns the atom, or 0 with the last error set and nothing added.
ATOM AddClass(const WNDCLASSEXA& wc, bool system) {
  // The IS_INTRESOURCE test has to come before the look at the first character, since an integer
  // name is no address that could be read.
  if (!wc.lpszClassName || (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName) || !wc.lpfnWndProc ||
      wc.cbWndExtra < 0 || wc.cbClsExtra < 0 || wc.cbWndExtra > 40000 || wc.cbClsExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> g(TableLock());
  // An integer name is stored as text, 32770 becoming "#32770", so that later comparisons deal
  // with strings alone.
  std::string name = IS_INTRESOURCE(wc.lpszClassName)
                         ? "#" + std::to_string(reinterpret_cast<uintptr_t>(wc.lpszClassName))
                         : std::string(wc.lpszClassName);
  for (Class* c : Classes())
    if (c->system == system && (system || c->instance == wc.hInstance) && Lower(c->name) == Lower(name)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  // One name, one atom, whichever module registers a class of it.
  ATOM atom = 0;
  for (Class* c : Classes())
    if (Lower(c->name) == Lower(name)) atom = c->atom;
  auto* c = new Class;
  c->name = name;
  // The counter moves only for a name not yet known. If the first name gets 0xC000 and the second
  // 0xC001, another module registering the first name gets 0xC000 again and the next new name
  // 0xC002.
  c->atom = atom ? atom : g_nextAtom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->wndExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // Only a menu name given as text is copied. For one given by number menuName stays empty, and
  // GetClassInfoExA then reports null.
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) c->menuName = wc.lpszMenuName;
  // Zero-filled bytes that belong to the class, not to a window: every window of the class reaches
  // the same ones through ClassLong.
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  c->system = system;
  Classes().push_back(c);
  return c->atom;
}

void EnsureSystemClasses() {
  // call_once also makes other threads wait until the registration is complete, so none of them
  // searches a half-filled list.
  static std::once_flag once;
  std::call_once(once, [] {
    stdctl::RegisterClasses();
    dialog::RegisterClasses();
    com::RegisterClasses();
  });
}

// Does nothing when the window is not in the list. PlaceOnTop relies on that for a window that was
// just created or has just left its parent.
void RemoveFrom(std::vector<Window*>& v, Window* w) { v.erase(std::remove(v.begin(), v.end(), w), v.end()); }

// Top-level windows: WS_EX_TOPMOST ones stay above the others.
void PlaceOnTop(Window* w) {
  auto& tops = TopLevels();
  RemoveFrom(tops, w);
  // The front of the list is the top of the screen. A topmost window goes to the very front,
  // another one behind the leading topmost ones: with T1, T2, A, B in the list, placing B gives
  // T1, T2, B, A.
  auto at = tops.begin();
  if (!(w->exStyle & WS_EX_TOPMOST))
    while (at != tops.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
  tops.insert(at, w);
}

// Lists a window before its own children and leaves out the starting window. DestroyWindow depends
// on this order, reading it forwards and then backwards. Handles are collected, not pointers,
// because the code run for one entry may destroy another.
void Descendants(Window* w, std::vector<HWND>& out) {
  for (Window* c : w->children) {
    out.push_back(c->handle);
    Descendants(c, out);
  }
}

// A window contains itself, which IsChild has to exclude separately. A null second argument gives
// false, so the result of Find can be passed straight in.
bool Contains(Window* ancestor, Window* w) {
  for (; w; w = w->parent)
    if (w == ancestor) return true;
  return false;
}

void SendActivate(Window* w, WPARAM state, HWND other) {
  if (!w) return;
  // WM_NCACTIVATE is told only on or off, while WM_ACTIVATE carries the exact state and the window
  // on the other side of the change.
  Send(w, WM_NCACTIVATE, state != WA_INACTIVE, 0);
  if (Find(w->handle)) Send(w, WM_ACTIVATE, state, reinterpret_cast<LPARAM>(other));
}

// Another top-level window takes over when the active one goes away: the
// owner when it can, else the topmost shown and enabled one.
void ActivateNext(Window* leaving) {
  Window* next = nullptr;
  if (leaving->owner && Visible(leaving->owner) && !(leaving->owner->style & WS_DISABLED)) next = leaving->owner;
  if (!next)
    for (Window* t : TopLevels())
      if (t != leaving && Visible(t) && !(t->style & WS_DISABLED) && !t->destroying) {
        next = t;
        break;
      }
  if (next) {
    // SetActiveWindow also tells the leaving window that it is inactive and takes the focus out of
    // it, so nothing more is needed on this branch.
    SetActiveWindow(next->handle);
  } else {
    // Cleared before the messages go out, so that a handler asking for the active window already
    // gets null.
    g_active = nullptr;
    SendActivate(leaving, WA_INACTIVE, nullptr);
    if (g_focus && Contains(leaving, Find(g_focus))) SetFocus(nullptr);
  }
}

// Reports a child's creation or destruction up the tree, with the event in the low word and the
// child's id in the high word. WS_EX_NOPARENTNOTIFY on the child stops the report altogether; on
// an ancestor it ends the climb there, after that ancestor has been told.
LRESULT NotifyParents(Window* w, UINT event) {
  if (w->exStyle & WS_EX_NOPARENTNOTIFY) return 0;
  for (Window* p = w->parent; p; p = p->parent) {
    Send(p, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w->id)), reinterpret_cast<LPARAM>(w->handle));
    if (!Find(p->handle) || (p->exStyle & WS_EX_NOPARENTNOTIFY) || !p->parent) break;
  }
  return 0;
}

// Works from the window's present rect and parent, so it has to be called before either changes,
// as SetWindowPos and SetParent do. It has no effect for a top-level window.
void ExposeParent(Window* w) {
  // What a child covered shows its parent (and siblings) again.
  if (!w->parent) return;
  cairo_rectangle_int_t r{w->rect.left, w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  cairo_region_t* rgn = cairo_region_create_rectangle(&r);
  InvalidateClient(w->parent, rgn, true, true);
  cairo_region_destroy(rgn);
}

}  // namespace

// The one test of whether a handle is alive. Code that sends a message has to ask again
// afterwards, since a handler may destroy the window and free the Window behind a pointer obtained
// earlier. It leaves the last error alone.
Window* Find(HWND h) {
  if (!h) return nullptr;
  std::lock_guard<std::recursive_mutex> g(TableLock());
  auto it = Windows().find(h);
  return it == Windows().end() ? nullptr : it->second;
}

// Find for entry points that report a bad handle to their caller through the last error.
Window* Checked(HWND h) {
  Window* w = Find(h);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Ordered from top to bottom and including hidden windows. Topmost windows form the leading group
// as long as placement goes through PlaceOnTop.
std::vector<Window*>& TopLevels() {
  static auto* v = new std::vector<Window*>;
  return *v;
}

// The style bit of a window is not enough: a hidden or minimized ancestor hides it too. Owners do
// not count. A null window would come out as true, so callers check for that first.
bool Visible(const Window* w) {
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) return false;
  return true;
}

Window* Root(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

// Derives the non-client measures from the style bits alone. A thick-framed window with a caption
// and a client edge has border 4, caption 18 and edge 2: its client area starts 6 from the left
// and 24 from the top.
Frame FrameOf(const Window* w) {
  Frame f;
  DWORD s = w->style, x = w->exStyle;
  if (s & WS_THICKFRAME)
    f.border = 4;
  else if ((s & WS_DLGFRAME) || (x & WS_EX_DLGMODALFRAME))
    f.border = 3;
  else if (s & WS_BORDER)
    f.border = 1;
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared;
  // otherwise a plain border would bring a title bar with it. The two edge styles below add up,
  // giving 3 when both are set.
  if ((s & WS_CAPTION) == WS_CAPTION) f.caption = (x & WS_EX_TOOLWINDOW) ? 15 : 18;
  if (x & WS_EX_CLIENTEDGE) f.edge += 2;
  if (x & WS_EX_STATICEDGE) f.edge += 1;
  f.vbar = (s & WS_VSCROLL) != 0;
  f.hbar = (s & WS_HSCROLL) != 0;
  f.left = f.border + f.edge;
  f.top = f.border + f.caption + f.edge;
  f.right = f.border + f.edge + (f.vbar ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  f.bottom = f.border + f.edge + (f.hbar ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  return f;
}

// The client area relative to the window's own top left corner. The max keeps a window smaller
// than its frame from getting a negative size: with 6 on both sides and a width of 5, left and
// right are both 6 and the client width is 0.
RECT ClientInWindow(const Window* w) {
  Frame f = FrameOf(w);
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  RECT r{f.left, f.top, std::max(f.left, width - f.right), std::max(f.top, height - f.bottom)};
  return r;
}

int ClientWidth(const Window* w) {
  RECT r = ClientInWindow(w);
  return r.right - r.left;
}
int ClientHeight(const Window* w) {
  RECT r = ClientInWindow(w);
  return r.bottom - r.top;
}

// A child's rect is relative to its parent's client area, so each level adds the rect and that
// parent's client origin. A child at 10,20 in a root whose client area starts at 4,22 lies at
// 14,42. The root's own place on the screen is left out; ScreenOrigin adds it.
POINT OffsetInRoot(const Window* w, bool client) {
  POINT p{0, 0};
  if (client) {
    RECT c = ClientInWindow(w);
    p = {c.left, c.top};
  }
  for (; w->parent; w = w->parent) {
    RECT c = ClientInWindow(w->parent);
    p.x += w->rect.left + c.left;
    p.y += w->rect.top + c.top;
  }
  return p;
}

// A root at 100,50 turns the offset 14,42 into the screen position 114,92.
POINT ScreenOrigin(const Window* w, bool client) {
  POINT p = OffsetInRoot(w, client);
  const Window* r = w;
  while (r->parent) r = r->parent;
  return {p.x + r->rect.left, p.y + r->rect.top};
}

// The input and paint state that names a window is forgotten with it.
void ForgetWindowState(HWND h) {
  // Sends no messages, as the window is on its way out. It catches what a handler of WM_DESTROY or
  // WM_NCDESTROY may have set again after DestroyWindow moved focus, capture and activation away.
  if (g_focus == h) g_focus = nullptr;
  if (g_capture == h) g_capture = nullptr;
  if (g_active == h) g_active = nullptr;
}

void Reset() {
  // Handles are copied first because DestroyWindow changes the list and takes owned windows along;
  // one that is already gone is simply not found later. Registered classes and the handle and atom
  // counters survive a reset.
  std::vector<HWND> tops;
  for (Window* t : TopLevels()) tops.push_back(t->handle);
  for (HWND h : tops) DestroyWindow(h);
  g_focus = g_active = g_capture = nullptr;
  g_cascade = 0;
  ResetQueues();
  ResetInputState();
}

}  // namespace platform::wnd

using namespace platform;
using namespace platform::wnd;

// The kernel's thread id. CreateWindowExA stores it in the window, and EnumThreadWindows compares
// against it.
extern "C" DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

// ---- Classes ---------------------------------------------------------------

extern "C" ATOM RegisterClassExA(const WNDCLASSEXA* cls) {
  if (!cls || cls->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AddClass(*cls, false);
}

extern "C" ATOM RegisterClassA(const WNDCLASSA* cls) {
  if (!cls) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Filled by position, so the values must keep the field order of WNDCLASSEXA. The older
  // structure has no small icon, hence the null at the end.
  WNDCLASSEXA ex{sizeof(WNDCLASSEXA), cls->style, cls->lpfnWndProc, cls->cbClsExtra, cls->cbWndExtra,
                 cls->hInstance,      cls->hIcon,  cls->hCursor,      cls->hbrBackground, cls->lpszMenuName,
                 cls->lpszClassName,  nullptr};
  return AddClass(ex, false);
}

namespace platform::wnd {
// The classes of the standard controls and of dialogs.
ATOM RegisterSystemClass(const WNDCLASSA& cls) {
  WNDCLASSEXA ex{sizeof(WNDCLASSEXA), cls.style, cls.lpfnWndProc, cls.cbClsExtra, cls.cbWndExtra,
                 cls.hInstance,       cls.hIcon,  cls.hCursor,      cls.hbrBackground, cls.lpszMenuName,
                 cls.lpszClassName,   nullptr};
  // As a system class it is looked up after the process's own classes and cannot be taken back
  // through UnregisterClassA.
  return AddClass(ex, true);
}
}  // namespace platform::wnd

// Takes back the class the module registered under the name, never another
// module's of the same name; without a module named, the one of the name.
extern "C" BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance) {
  Class* c = FindClass(name, instance);
  // FindClass may fall back to another module's class, so the owner is compared once more before
  // anything is removed.
  if (c && instance && c->instance != instance) c = nullptr;
  if (!c || c->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> g(TableLock());
  // A window points directly at its Class, so the class may be deleted only when no window uses
  // it.
  for (auto& [h, w] : Windows())
    if (w->cls == c) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  Classes().erase(std::remove(Classes().begin(), Classes().end(), c), Classes().end());
  delete c;
  return TRUE;
}

extern "C" BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR name, WNDCLASSEXA* out) {
  Class* c = FindClass(name, instance);
  if (!c || !out) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = static_cast<int>(c->extra.size());
  out->cbWndExtra = c->wndExtra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  // Both names point into the Class itself. They stay valid until the class is unregistered, and
  // the caller must not free them.
  out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  out->lpszClassName = c->name.c_str();
  out->hIconSm = nullptr;
  return TRUE;
}

extern "C" BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, WNDCLASSA* out) {
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  if (!out || !GetClassInfoExA(instance, name, &ex)) return FALSE;
  *out = {ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance, ex.hIcon, ex.hCursor,
          ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

// ---- Creation and destruction ------------------------------------------------

extern "C" HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  Class* cls = FindClass(className, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // HWND_MESSAGE passes although no window has that handle: the new window then becomes a
  // top-level one without an owner. Together with WS_CHILD it is refused below, since a child
  // needs a real parent.
  Window* p = parent ? Find(parent) : nullptr;
  if (parent && !p && parent != HWND_MESSAGE) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if ((style & WS_CHILD) && !p) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto* w = new Window;
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style;
  w->exStyle = exStyle;
  if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped windows
  if (exStyle & WS_EX_DLGMODALFRAME) w->exStyle |= WS_EX_WINDOWEDGE;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  w->thread = GetCurrentThreadId();
  // The menu argument has two meanings: for a child it is the control id. For other windows the
  // parent argument names an owner, and the owner is taken at top level: a dialog created with a
  // button as parent belongs to the window that holds the button.
  if (style & WS_CHILD) {
    w->parent = p;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  } else {
    w->owner = p ? Root(p) : nullptr;
    if (x == CW_USEDEFAULT) {
      // The default in x also replaces y. Positions run 40, 60 and so on up to 180, then start at
      // 40 again after eight windows.
      x = y = 40 + 20 * (g_cascade++ % 8);
    }
    if (width == CW_USEDEFAULT) {
      width = 400;
      height = 300;
    }
  }
  width = std::max(0, width);
  height = std::max(0, height);
  w->rect = {x, y, x + width, y + height};
  {
    std::lock_guard<std::recursive_mutex> g(TableLock());
    // The handle is entered before the first message, so that handlers of WM_NCCREATE can already
    // use it. The lock covers just this entry and is not held while window procedures run.
    w->handle = reinterpret_cast<HWND>(g_nextHandle += 4);
    Windows()[w->handle] = w;
  }
  if (w->parent)
    w->parent->children.push_back(w);  // new children go to the bottom: the tab order
  else
    PlaceOnTop(w);
  if (!w->parent) RootChanged(w);
  HWND h = w->handle;
  // Hidden while it is being made; shown at the end when asked.
  bool show = (w->style & WS_VISIBLE) != 0;
  w->style &= ~WS_VISIBLE;

  // Carries the position and size after defaults and clamping, and the style without WS_VISIBLE.
  // The title is not stored in the window here; it reaches the window procedure through this
  // structure.
  CREATESTRUCTA cs{param,     instance,   menu,      parent,   height, width, y, x, static_cast<LONG>(w->style),
                   windowName, className, w->exStyle};
  // Zero from WM_NCCREATE, or -1 from WM_CREATE below, refuses the window. From here on the handle
  // is looked up after each message, because w may be used only while that lookup succeeds.
  if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Find(h)) DestroyWindow(h);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!Find(h) || Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Find(h)) DestroyWindow(h);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!Find(h)) return nullptr;
  // Until this is set, DestroyWindow does not send the parents a destroy notice, so a window
  // refused during creation is not reported to them.
  w->created = true;
  // The first size and position are announced even though nothing has changed, both describing the
  // client area. The move carries its origin: in screen coordinates for a top-level window, in the
  // parent's client coordinates for a child.
  Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
  if (!Find(h)) return nullptr;
  RECT c = ClientInWindow(w);
  Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + c.left, w->rect.top + c.top));
  if (!Find(h)) return nullptr;
  if (w->parent) NotifyParents(w, WM_CREATE);
  if (show && Find(h)) ShowWindow(h, SW_SHOW);
  return Find(h) ? h : nullptr;
}

// Tears down a window with everything it owns or contains. State is moved away and WM_DESTROY sent
// while the whole tree still exists; after that each window is unlinked and freed, children before
// parents.
extern "C" BOOL DestroyWindow(HWND window) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  // A handler may call this again for the same window during teardown. The call then succeeds at
  // once instead of freeing the window twice.
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned windows go first.
  std::vector<HWND> owned;
  for (Window* t : TopLevels())
    if (t->owner == w) owned.push_back(t->handle);
  for (HWND o : owned) DestroyWindow(o);
  if (w->parent && w->created) NotifyParents(w, WM_DESTROY);
  // Read before the style bit is cleared, since Visible looks at that very bit.
  bool wasVisible = Visible(w);
  if (w->style & WS_VISIBLE) {
    w->style &= ~WS_VISIBLE;
    if (wasVisible) ExposeParent(w);
  }
  ClipboardOwnerDestroyed(window);
  // For a window W with children A and B, where A holds A1, the list is W, A, A1, B. WM_DESTROY
  // goes out in that order and WM_NCDESTROY in the reverse one: B, A1, A, W.
  std::vector<HWND> all{window};
  Descendants(w, all);
  // The activation, the focus and the capture leave the window first.
  if (g_active == window) ActivateNext(w);
  if (g_focus && Contains(w, Find(g_focus))) SetFocus(nullptr);
  if (g_capture && Contains(w, Find(g_capture))) ReleaseCapture();
  // WM_DESTROY parent first, WM_NCDESTROY children first.
  for (HWND h : all)
    if (Window* x = Find(h)) {
      // Marks children too, so that a handler destroying one of them gets the early return and the
      // window stays for the second loop. A child destroyed by an earlier handler is no longer
      // found and is skipped.
      x->destroying = true;
      Send(x, WM_DESTROY, 0, 0);
    }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Window* x = Find(*it);
    if (!x) continue;
    Send(x, WM_NCDESTROY, 0, 0);
    KillTimersOf(*it);
    DestroyCaretOf(*it);
    DropMessagesFor(*it);
    ForgetInputState(*it);
    ForgetWindowState(*it);
    {
      // Erased before the delete below, so that from here on Find no longer returns the pointer.
      std::lock_guard<std::recursive_mutex> g(TableLock());
      Windows().erase(*it);
    }
    // The parent pointer still holds here, because the reverse order frees a parent after its
    // children.
    if (x->parent)
      RemoveFrom(x->parent->children, x);
    else
      RemoveFrom(TopLevels(), x);
    // Clears the link in windows still owned by this one, such as one given this owner by a
    // handler after the owned windows were collected. Their owner pointer would otherwise dangle.
    for (Window* t : TopLevels())
      if (t->owner == x) t->owner = nullptr;
    FreePaintState(x);
    delete x;
  }
  return TRUE;
}

extern "C" BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

extern "C" BOOL IsWindowVisible(HWND window) {
  Window* w = Find(window);
  return w && Visible(w);
}

extern "C" BOOL IsWindowEnabled(HWND window) {
  Window* w = Find(window);
  return w && !(w->style & WS_DISABLED);
}

// True at any depth, but not for a window and itself.
extern "C" BOOL IsChild(HWND parent, HWND window) {
  Window* p = Find(parent);
  Window* w = Find(window);
  return p && w && w != p && Contains(p, w);
}

extern "C" BOOL IsIconic(HWND window) {
  Window* w = Find(window);
  return w && (w->style & WS_MINIMIZE);
}

extern "C" HWND GetParent(HWND window) {
  Window* w = Checked(window);
  if (!w) return nullptr;
  // The style decides, not the parent pointer: without WS_CHILD the answer is the owner, even if
  // SetParent has put the window under a parent.
  if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
  return w->owner ? w->owner->handle : nullptr;
}

extern "C" HWND SetParent(HWND window, HWND parent) {
  Window* w = Checked(window);
  Window* p = parent ? Checked(parent) : nullptr;
  // Refusing a parent that lies inside the window itself keeps the tree free of cycles; with one,
  // loops that climb the parents, such as Root, would not end.
  if (!w || (parent && !p) || (p && Contains(w, p))) return nullptr;
  HWND previous = w->parent ? w->parent->handle : nullptr;
  bool visible = Visible(w);
  // Uses the old parent, so it has to run before the window is taken out.
  if (visible) ExposeParent(w);
  if (w->parent)
    RemoveFrom(w->parent->children, w);
  else
    RemoveFrom(TopLevels(), w);
  if (!w->parent) FreePaintState(w);
  w->parent = p;
  if (p) {
    // Enters at the front, which is the top, unlike a newly created child, which goes to the
    // bottom. The style bits are left as they are.
    p->children.insert(p->children.begin(), w);
  } else {
    PlaceOnTop(w);
    RootChanged(w);
  }
  InvalidateAll(w, true);
  // A window that was top-level reports the desktop handle, so null is left to mean failure.
  return previous ? previous : GetDesktopWindow();
}

extern "C" HWND GetWindow(HWND window, UINT relation) {
  Window* w = Checked(window);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (relation == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  // The list runs from top to bottom, so next means the one below: in A, B, C the next of B is C
  // and the previous is A. It holds at least the window itself, so front and back exist.
  std::vector<Window*>& siblings = w->parent ? w->parent->children : TopLevels();
  auto it = std::find(siblings.begin(), siblings.end(), w);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    case GW_HWNDNEXT: return it + 1 < siblings.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return it > siblings.begin() ? (*(it - 1))->handle : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

extern "C" HWND GetTopWindow(HWND window) {
  if (!window) return TopLevels().empty() ? nullptr : TopLevels().front()->handle;
  Window* w = Checked(window);
  return w && !w->children.empty() ? w->children.front()->handle : nullptr;
}

extern "C" HWND GetAncestor(HWND window, UINT kind) {
  Window* w = Checked(window);
  if (!w) return nullptr;
  switch (kind) {
    case GA_PARENT: return w->parent ? w->parent->handle : GetDesktopWindow();
    case GA_ROOT: return Root(w)->handle;
    case GA_ROOTOWNER: {
      // Climbs in turns, to the root and then to its owner: from a button in a dialog owned by a
      // main window it arrives at the main window.
      Window* r = Root(w);
      while (r->owner) r = Root(r->owner);
      return r->handle;
    }
    default: return nullptr;
  }
}

extern "C" HWND GetDesktopWindow() {
  // The screen itself is no window of ours: a fixed handle that names it.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010));
}

extern "C" BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  std::vector<HWND> all;
  if (parent) {
    Window* p = Checked(parent);
    if (!p) return FALSE;
    Descendants(p, all);
  } else {
    for (Window* t : TopLevels()) all.push_back(t->handle);
  }
  // Works on a copy of the handles, as the callback may create or destroy windows; those gone by
  // their turn are skipped. A callback that returns false ends the walk, but the result is still
  // TRUE.
  for (HWND h : all)
    if (Find(h) && !proc(h, data)) break;
  return TRUE;
}

extern "C" BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  std::vector<HWND> all;
  for (Window* t : TopLevels()) all.push_back(t->handle);
  for (HWND h : all)
    if (Find(h) && !proc(h, data)) break;
  return TRUE;
}

extern "C" BOOL EnumThreadWindows(DWORD thread, WNDENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  std::vector<HWND> all;
  for (Window* t : TopLevels())
    if (t->thread == thread) all.push_back(t->handle);
  for (HWND h : all)
    if (Find(h) && !proc(h, data)) break;
  // Tells whether the thread had windows at all, not whether the callback stopped early.
  return !all.empty();
}

extern "C" HWND FindWindowExA(HWND parent, HWND after, LPCSTR className, LPCSTR windowName) {
  // Looks at one level only: the direct children of the parent, or the top-level windows without
  // one.
  std::vector<Window*>* list = &TopLevels();
  if (parent) {
    Window* p = Checked(parent);
    if (!p) return nullptr;
    list = &p->children;
  }
  Class* cls = className ? FindClass(className) : nullptr;
  if (className && !cls) return nullptr;
  // A class is named, whichever module's class of the name a window is of.
  const std::string key = cls ? Lower(cls->name) : std::string();
  // With a window to start after, nothing matches until that one has been passed. If it is not in
  // this list, the result is null.
  bool started = after == nullptr;
  for (Window* w : *list) {
    if (!started) {
      started = w->handle == after;
      continue;
    }
    if (cls && Lower(w->cls->name) != key) continue;
    // The title is read from the stored text without a message and compared regardless of case. A
    // null title matches every window.
    if (windowName && Lower(w->text) != Lower(windowName)) continue;
    return w->handle;
  }
  return nullptr;
}

extern "C" HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

extern "C" int GetClassNameA(HWND window, LPSTR name, int size) {
  Window* w = Checked(window);
  if (!w || !name || size <= 0) return 0;
  // One byte is kept for the terminator: a buffer of 5 receives "Butt" from "Button", and the
  // result is 4.
  size_t n = std::min(w->cls->name.size(), static_cast<size_t>(size - 1));
  std::memcpy(name, w->cls->name.data(), n);
  name[n] = 0;
  return static_cast<int>(n);
}

extern "C" int GetWindowTextA(HWND window, LPSTR text, int size) {
  if (!text || size <= 0) return 0;
  // Emptied up front, so the caller has a valid string even if the handle is bad. The text itself
  // is asked for by message, which lets a window procedure supply its own.
  text[0] = 0;
  Window* w = Checked(window);
  if (!w) return 0;
  return static_cast<int>(Send(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

extern "C" int GetWindowTextLengthA(HWND window) {
  Window* w = Checked(window);
  return w ? static_cast<int>(Send(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

extern "C" BOOL SetWindowTextA(HWND window, LPCSTR text) {
  Window* w = Checked(window);
  return w ? static_cast<BOOL>(Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

extern "C" int GetDlgCtrlID(HWND window) {
  Window* w = Checked(window);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

extern "C" DWORD GetWindowThreadProcessId(HWND window, DWORD* process) {
  Window* w = Checked(window);
  if (!w) return 0;
  // Windows in the table were created in this process, so its id is the answer for each of them.
  if (process) *process = static_cast<DWORD>(getpid());
  return w->thread;
}

// ---- Longs -----------------------------------------------------------------

namespace {

// Finds the place of a value in the extra bytes; index is a byte offset and the whole value must
// fit. With 8 bytes, a 4-byte value may start at 4 but not at 5. Negative indexes are rejected
// before the cast, which would turn them into huge numbers. The output pointer is set only on
// success.
bool ExtraSlot(std::vector<char>& extra, int index, size_t size, char** at) {
  if (index < 0 || static_cast<size_t>(index) + size > extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  *at = extra.data() + index;
  return true;
}

// The size matters only for the extra bytes; the named fields come back whole, and the 32-bit
// callers cut them down.
LONG_PTR GetLong(Window* w, int index, size_t size) {
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(w->handle));
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    default: {
      char* at;
      if (!ExtraSlot(w->extra, index, size, &at)) return 0;
      if (size == 4) {
        LONG v;
        // Copied rather than read through a cast pointer, because the offset need not be aligned.
        std::memcpy(&v, at, 4);
        return v;
      }
      LONG_PTR v;
      std::memcpy(&v, at, sizeof v);
      return v;
    }
  }
}

LONG_PTR SetLong(Window* w, int index, LONG_PTR value, size_t size) {
  LONG_PTR previous = GetLong(w, index, size);
  // Zero can be a genuine previous value, so the last error is cleared to let the caller tell it
  // from a failure. It must come after GetLong; for a bad index ExtraSlot below sets the error
  // again.
  SetLastError(ERROR_SUCCESS);
  switch (index) {
    case GWL_WNDPROC:
      if (!value) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT:
      // Changes the owner, not the place in the tree. For a child the value is ignored, and an
      // unknown handle leaves the window without an owner.
      if (!(w->style & WS_CHILD)) {
        Window* o = Find(reinterpret_cast<HWND>(value));
        w->owner = o ? Root(o) : nullptr;
      }
      break;
    case GWL_ID: w->id = value; break;
    case GWL_STYLE: {
      DWORD old = w->style;
      // Visibility changes only through ShowWindow.
      w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (old & WS_VISIBLE);
      break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_USERDATA: w->userData = value; break;
    default: {
      char* at;
      if (!ExtraSlot(w->extra, index, size, &at)) return 0;
      if (size == 4) {
        LONG v = static_cast<LONG>(value);
        std::memcpy(at, &v, 4);
      } else {
        std::memcpy(at, &value, sizeof value);
      }
    }
  }
  return previous;
}

}  // namespace

extern "C" LONG GetWindowLongA(HWND window, int index) {
  Window* w = Checked(window);
  if (!w) return 0;
  if (index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT) {
    SetLastError(ERROR_INVALID_INDEX);  // pointers do not fit: the Ptr forms hold them
    return 0;
  }
  return static_cast<LONG>(GetLong(w, index, 4));
}

extern "C" LONG SetWindowLongA(HWND window, int index, LONG value) {
  Window* w = Checked(window);
  if (!w) return 0;
  if (index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<LONG>(SetLong(w, index, value, 4));
}

extern "C" LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  Window* w = Checked(window);
  return w ? GetLong(w, index, sizeof(LONG_PTR)) : 0;
}

extern "C" LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  Window* w = Checked(window);
  return w ? SetLong(w, index, value, sizeof(LONG_PTR)) : 0;
}

namespace {
// Reads and, if asked, writes in one step, returning the earlier value. The Class is shared, so a
// change reaches all its windows, except for the procedure: each window copied that at creation,
// so a new one applies to windows created later.
ULONG_PTR ClassLong(Window* w, int index, bool set, LONG_PTR value, size_t size) {
  Class* c = w->cls;
  ULONG_PTR previous = 0;
  switch (index) {
    case GCL_HBRBACKGROUND:
      previous = reinterpret_cast<ULONG_PTR>(c->background);
      if (set) c->background = reinterpret_cast<HBRUSH>(value);
      return previous;
    case GCL_HCURSOR:
      previous = reinterpret_cast<ULONG_PTR>(c->cursor);
      if (set) c->cursor = reinterpret_cast<HCURSOR>(value);
      return previous;
    case GCL_HICON:
      previous = reinterpret_cast<ULONG_PTR>(c->icon);
      if (set) c->icon = reinterpret_cast<HICON>(value);
      return previous;
    case GCL_STYLE:
      previous = c->style;
      if (set) c->style = static_cast<UINT>(value);
      return previous;
    case GCL_WNDPROC:
      previous = reinterpret_cast<ULONG_PTR>(c->proc);
      if (set && value) c->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    // The two sizes are read-only, because the storage was laid out from them at registration and
    // creation.
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wndExtra);
    case GCL_CBCLSEXTRA: return c->extra.size();
    default: {
      char* at;
      if (!ExtraSlot(c->extra, index, size, &at)) return 0;
      std::memcpy(&previous, at, size);
      if (set) std::memcpy(at, &value, size);
      return previous;
    }
  }
}
}  // namespace

extern "C" DWORD GetClassLongA(HWND window, int index) {
  Window* w = Checked(window);
  if (!w) return 0;
  if (index == GCL_WNDPROC || index == GCL_HBRBACKGROUND || index == GCL_HCURSOR || index == GCL_HICON) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<DWORD>(ClassLong(w, index, false, 0, 4));
}

extern "C" DWORD SetClassLongA(HWND window, int index, LONG value) {
  Window* w = Checked(window);
  if (!w) return 0;
  if (index == GCL_WNDPROC || index == GCL_HBRBACKGROUND || index == GCL_HCURSOR || index == GCL_HICON) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<DWORD>(ClassLong(w, index, true, value, 4));
}

extern "C" ULONG_PTR GetClassLongPtrA(HWND window, int index) {
  Window* w = Checked(window);
  return w ? ClassLong(w, index, false, 0, sizeof(LONG_PTR)) : 0;
}

extern "C" ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
  Window* w = Checked(window);
  return w ? ClassLong(w, index, true, value, sizeof(LONG_PTR)) : 0;
}

extern "C" BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
  Window* w = Checked(window);
  if (!w || !name) return FALSE;
  // Text names ignore case, and an integer name becomes "#" and its number. The set, get and
  // remove calls must build the key in the same way, or an entry could not be found again. The
  // handle is stored as given and is not freed with the window.
  w->props[IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : Lower(name)] = data;
  return TRUE;
}

extern "C" HANDLE GetPropA(HWND window, LPCSTR name) {
  Window* w = Find(window);
  if (!w || !name) return nullptr;
  auto it = w->props.find(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : Lower(name));
  return it == w->props.end() ? nullptr : it->second;
}

extern "C" HANDLE RemovePropA(HWND window, LPCSTR name) {
  Window* w = Find(window);
  if (!w || !name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : Lower(name);
  auto it = w->props.find(key);
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  // The entry is gone but the handle itself is untouched; releasing what it names remains the
  // caller's business.
  return h;
}

// ---- Showing, enabling, placing ------------------------------------------------

extern "C" BOOL ShowWindow(HWND window, int command) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  // This is the window's own bit, and the return value reports it. An ancestor may still keep the
  // window off the screen.
  bool was = (w->style & WS_VISIBLE) != 0;
  // The minimizing commands are carried out as hiding: the window leaves the screen without
  // WS_MINIMIZE being set.
  if (command == SW_HIDE || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE ||
      command == SW_SHOWMINIMIZED) {
    if (!was) return FALSE;
    Send(w, WM_SHOWWINDOW, FALSE, 0);
    if (!Find(window)) return TRUE;
    // Has to be read before the bit goes. Only a window that was really on screen uncovers
    // something of its parent.
    bool visible = Visible(w);
    w->style &= ~WS_VISIBLE;
    if (visible) ExposeParent(w);
    Window* focus = Find(g_focus);
    if (focus && Contains(w, focus)) {
      // The focus leaves a hidden window: to its parent for a child.
      if (w->parent)
        SetFocus(w->parent->handle);
      else
        SetFocus(nullptr);
    }
    if (g_active == window) ActivateNext(w);
    return TRUE;
  }
  // Maximizing sets the rect to the whole screen; the earlier position is not stored here.
  if (command == SW_MAXIMIZE && !w->parent)
    SetWindowPos(window, nullptr, 0, 0, paint::ScreenPixelsX(), paint::ScreenPixelsY(), SWP_NOZORDER | SWP_NOACTIVATE);
  w->style &= ~WS_MINIMIZE;
  if (!was) {
    Send(w, WM_SHOWWINDOW, TRUE, 0);
    if (!Find(window)) return FALSE;
    // Set after WM_SHOWWINDOW, so the handler still runs with the window hidden.
    w->style |= WS_VISIBLE;
    w->frameDirty = true;
    InvalidateAll(w, true);
  }
  bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
  // Only top-level windows are activated, and a disabled one is shown without it.
  if (!w->parent && activate && !(w->style & WS_DISABLED)) SetActiveWindow(window);
  return was;
}

extern "C" BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent while the window is still enabled, giving it the chance to end a drag or similar mode.
    // The handler may destroy it, hence the lookup that follows.
    Send(w, WM_CANCELMODE, 0, 0);
    if (!Find(window)) return FALSE;
    w->style |= WS_DISABLED;
    if (g_focus && Contains(w, Find(g_focus))) SetFocus(nullptr);
    Send(w, WM_ENABLE, FALSE, 0);
  }
  // Reports the state before the call: disabling an enabled window returns FALSE.
  return wasDisabled;
}

extern "C" BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
  Window* w = Checked(window);
  if (!w) return FALSE;
  RECT old = w->rect;
  RECT r = old;
  if (!(flags & SWP_NOMOVE)) {
    // Shifts the far edges by the same distance, so the size stays: moving a rect from 10..110 to
    // x 30 gives 30..130. Left and top must be overwritten last, as the distance is computed from
    // them.
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(0, width);
    r.bottom = r.top + std::max(0, height);
  }
  bool moved = r.left != old.left || r.top != old.top;
  bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
  bool visible = Visible(w);
  // Must precede the new rect, because the area to repaint in the parent is the old one.
  if ((moved || sized) && visible && !(flags & SWP_NOREDRAW)) ExposeParent(w);
  w->rect = r;
  if (!(flags & SWP_NOZORDER)) {
    std::vector<Window*>& siblings = w->parent ? w->parent->children : TopLevels();
    // The bit is changed first, since PlaceOnTop reads it to choose the group the window goes
    // into.
    if (after == HWND_TOPMOST && !w->parent) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST && !w->parent) w->exStyle &= ~WS_EX_TOPMOST;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
      if (w->parent) {
        RemoveFrom(siblings, w);
        siblings.insert(siblings.begin(), w);
      } else {
        PlaceOnTop(w);
      }
    } else if (after == HWND_BOTTOM) {
      RemoveFrom(siblings, w);
      siblings.push_back(w);
    } else if (Window* a = Find(after); a && a != w && a->parent == w->parent) {
      RemoveFrom(siblings, w);
      // The window lands directly below the given one. The position is searched after the removal,
      // which shifts the entries: moving A after C in A, B, C first leaves B, C and then gives B,
      // C, A.
      siblings.insert(std::find(siblings.begin(), siblings.end(), a) + 1, w);
    }
    if (visible) InvalidateAll(w, true);
  }
  if (flags & SWP_FRAMECHANGED) w->frameDirty = true;
  if (!w->parent && sized) RootChanged(w);
  if ((moved || sized || (flags & SWP_FRAMECHANGED)) && !(flags & SWP_NOREDRAW)) InvalidateAll(w, true);
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  if (!Find(window)) return TRUE;
  // Messages wait until rect, order and visibility are settled, so handlers see the final state. A
  // frame change counts as a resize, because it can alter the client area while the outer size
  // stays the same.
  if (sized || (flags & SWP_FRAMECHANGED))
    Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
  if (moved && Find(window)) {
    RECT c = ClientInWindow(w);
    Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + c.left, w->rect.top + c.top));
  }
  if (!(flags & SWP_NOACTIVATE) && !w->parent && Find(window) && Visible(w) && !(flags & SWP_NOZORDER))
    SetActiveWindow(window);
  return TRUE;
}

extern "C" BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

extern "C" BOOL BringWindowToTop(HWND window) {
  // SWP_NOACTIVATE is left out on purpose of the rules in SetWindowPos: a visible top-level window
  // is activated as well as raised.
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

extern "C" BOOL GetWindowRect(HWND window, RECT* rect) {
  Window* w = Checked(window);
  if (!w || !rect) return FALSE;
  // A child's rect is relative to its parent, so the screen position is computed and only the size
  // is taken from the rect.
  POINT o = ScreenOrigin(w, false);
  *rect = {o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

extern "C" BOOL GetClientRect(HWND window, RECT* rect) {
  Window* w = Checked(window);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, ClientWidth(w), ClientHeight(w)};
  return TRUE;
}

extern "C" BOOL ClientToScreen(HWND window, POINT* point) {
  Window* w = Checked(window);
  if (!w || !point) return FALSE;
  POINT o = ScreenOrigin(w, true);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

extern "C" BOOL ScreenToClient(HWND window, POINT* point) {
  Window* w = Checked(window);
  if (!w || !point) return FALSE;
  POINT o = ScreenOrigin(w, true);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

extern "C" int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Window* w = Checked(from);
    if (!w) return 0;
    a = ScreenOrigin(w, true);
  }
  if (to) {
    Window* w = Checked(to);
    if (!w) return 0;
    b = ScreenOrigin(w, true);
  }
  // A null window stands for the screen with origin 0,0. From a client origin of 114,92 to one of
  // 100,50 the points shift by 14,42. The same offset is returned in two 16-bit halves, so a
  // result of 0 can mean either no shift or a bad handle.
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

extern "C" HWND WindowFromPoint(POINT point) {
  int hit = 0;
  Window* w = HitWindow(point.x, point.y, &hit);
  return w ? w->handle : nullptr;
}

extern "C" HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Window* p = Checked(parent);
  if (!p) return nullptr;
  if (point.x < 0 || point.y < 0 || point.x >= ClientWidth(p) || point.y >= ClientHeight(p)) return nullptr;
  // Tests direct children from the top down, so the uppermost of overlapping ones wins. Disabled
  // children count too. Where no child lies under a point inside the client area, the parent
  // itself is the answer.
  for (Window* c : p->children)
    if ((c->style & WS_VISIBLE) && point.x >= c->rect.left && point.x < c->rect.right && point.y >= c->rect.top &&
        point.y < c->rect.bottom)
      return c->handle;
  return parent;
}

extern "C" BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  // A stand-alone Window that is not entered in any table, since FrameOf reads just the two
  // styles. With a thick frame and a caption, 0,0,200,100 grows to -4,-22,204,104. The menu
  // argument is ignored, so no row is added for one.
  Window probe;
  probe.style = style;
  probe.exStyle = exStyle;
  Frame f = FrameOf(&probe);
  rect->left -= f.left;
  rect->top -= f.top;
  rect->right += f.right;
  rect->bottom += f.bottom;
  return TRUE;
}

// ---- Focus, activation, capture --------------------------------------------------

extern "C" HWND SetFocus(HWND window) {
  HWND previous = g_focus;
  if (!window) {
    // Changed before the message, so that a handler calling GetFocus already sees the new state.
    g_focus = nullptr;
    if (Window* old = Find(previous)) Send(old, WM_KILLFOCUS, 0, 0);
    return previous;
  }
  Window* w = Checked(window);
  if (!w) return nullptr;
  // A disabled or minimized ancestor refuses the focus just as the window itself would.
  for (Window* a = w; a; a = a->parent)
    if (a->style & (WS_DISABLED | WS_MINIMIZE)) return nullptr;
  if (window == previous) return previous;
  Window* root = Root(w);
  if (g_active != root->handle) {
    SetActiveWindow(root->handle);
    if (!Find(window)) return nullptr;
    // Activation runs handlers that may have moved the focus, so the earlier holder is read again;
    // it may even be this window already.
    previous = g_focus;
    if (window == previous) return previous;
  }
  g_focus = window;
  if (Window* old = Find(previous)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The handler of WM_KILLFOCUS may have sent the focus elsewhere or destroyed the window. In that
  // case the gain is not announced.
  if (g_focus == window && Find(window)) Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

extern "C" HWND GetFocus() { return Find(g_focus) ? g_focus : nullptr; }

extern "C" HWND SetActiveWindow(HWND window) {
  Window* w = window ? Checked(window) : nullptr;
  if (window && !w) return nullptr;
  // A child stands for its top-level window, as activation exists only at that level.
  if (w) w = Root(w);
  HWND previous = g_active;
  if (w && w->handle == previous) return previous;
  Window* old = Find(previous);
  // Switched before any message goes out, so handlers on both sides already see the new active
  // window. The old one is told first, then the new one is raised and told.
  g_active = w ? w->handle : nullptr;
  if (old) SendActivate(old, WA_INACTIVE, w ? w->handle : nullptr);
  // The focus leaves a window that is no longer active.
  if (g_focus && (!w || !Contains(w, Find(g_focus)))) {
    HWND f = g_focus;
    g_focus = nullptr;
    if (Window* fw = Find(f)) Send(fw, WM_KILLFOCUS, 0, 0);
  }
  if (w && Find(w->handle)) {
    PlaceOnTop(w);
    SendActivate(w, WA_ACTIVE, previous);
  }
  return previous;
}

extern "C" HWND GetActiveWindow() { return Find(g_active) ? g_active : nullptr; }
// SetActiveWindow returns null both on failure and when no window was active before; the
// comparison with g_active picks out the second case as success.
extern "C" BOOL SetForegroundWindow(HWND window) { return SetActiveWindow(window) != nullptr || g_active == window; }
extern "C" HWND GetForegroundWindow() { return GetActiveWindow(); }

extern "C" HWND SetCapture(HWND window) {
  HWND previous = g_capture;
  // A null or dead handle leaves the present capture in place; giving it up is the task of
  // ReleaseCapture.
  if (!Find(window)) return nullptr;
  g_capture = window;
  if (previous && previous != window)
    if (Window* old = Find(previous)) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

extern "C" BOOL ReleaseCapture() {
  HWND previous = g_capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
  // release and the two do not loop.
  g_capture = nullptr;
  if (Window* old = Find(previous)) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

extern "C" HWND GetCapture() { return Find(g_capture) ? g_capture : nullptr; }
