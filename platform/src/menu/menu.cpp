// Popup menus, their tracking loop, and accelerator tables.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/handles.h"
#include "platform/menu.h"
#include "platform/stdctl.h"
#include "platform/window.h"
#include "stdctl/control.h"
#include "wnd/wnd_internal.h"

namespace platform {
namespace {

// One entry of a menu. A submenu entry has popup set and its id is all ones; a command has a null
// popup and its own id.
struct Item {
  UINT flags = 0;
  UINT_PTR id = 0;
  std::string text;
  HMENU popup = nullptr;
};

class Menu : public Object {
 public:
  std::vector<Item> items;
};

class Accelerators : public Object {
 public:
  std::vector<ACCEL> entries;
  bool shared = false;  // a module's table: it stays
};

Menu* AsMenu(HMENU h) { return HandleAs<Menu>(h); }

// State shared by the menu and accelerator functions, guarded by lock. Choices are answers queued
// for menus yet to be shown, shown logs those that were, and tables holds the accelerators
// registered for each module and id.
struct MenuRecord {
  std::mutex lock;
  std::deque<int> choices;
  std::vector<ShownMenu> shown;
  bool interactive = false;
  std::map<std::pair<HMODULE, int>, HACCEL> tables;
};
MenuRecord& MenuState() {
  // Allocated once and not deleted, so it can still be used while static objects are being
  // destroyed at exit.
  static auto* r = new MenuRecord;
  return *r;
}

// The item an id (MF_BYCOMMAND, searched in submenus too) or a position names.
Item* FindItem(Menu* m, UINT item, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    if (index) *index = item;
    return &m->items[item];
  }
  // The search by id goes depth first: a submenu is searched where it stands, before the items
  // after it. Submenu entries and separators do not match an id themselves. Owner receives the
  // menu that directly holds the item, which callers need in order to insert or erase there. The
  // pointer returned is good only until that menu's items change.
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    if (it.popup) {
      if (Item* found = FindItem(AsMenu(it.popup), item, flags, owner, index)) return found;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = m;
      if (index) *index = i;
      return &it;
    }
  }
  return nullptr;
}

Item MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
  Item it;
  // The bits removed here tell the call what to do and do not describe the item, so they must not
  // show up later in GetMenuState.
  it.flags = flags & ~(MF_BYPOSITION | MF_INSERT | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
  if (flags & MF_POPUP) {
    // With MF_POPUP the id argument carries the submenu's handle instead of a command number.
    it.popup = reinterpret_cast<HMENU>(id);
    it.id = static_cast<UINT_PTR>(-1);
  } else {
    it.id = id;
  }
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) it.text = text;
  return it;
}

// ---- The menu window ----------------------------------------------------

constexpr int kPad = 3, kCheck = 16, kSeparator = 8;

// State of one open menu. A single window shows whichever menu is innermost in path, and hot is an
// index into that menu, so it must go back to -1 whenever path changes. A chosen value of 0 means
// nothing was picked.
struct Tracking {
  HMENU menu;
  std::vector<HMENU> path;  // submenus entered, outermost first
  int hot = -1;
  int chosen = 0;
  bool done = false;
  HWND owner;
  HFONT font;
  // The line height comes from the font selected into dc, so callers select the menu's font first;
  // otherwise drawing and hit testing would disagree.
  int ItemHeight(HDC dc) const { return stdctl::LineHeight(dc) + 4; }
  Menu* Current() const { return AsMenu(path.empty() ? menu : path.back()); }
};

// The menus being tracked (nested loops), innermost last, with their windows.
std::vector<std::pair<Tracking*, HWND>>& Tracked() {
  static auto* v = new std::vector<std::pair<Tracking*, HWND>>;
  return *v;
}

// Adds up the heights above an item. With items 17 high, a command, a separator and a command
// start at 3, 20 and 28.
int ItemTop(const Tracking& t, HDC dc, int index) {
  int y = kPad;
  Menu* m = t.Current();
  for (int i = 0; i < index && m && i < static_cast<int>(m->items.size()); ++i)
    y += (m->items[i].flags & MF_SEPARATOR) ? kSeparator : t.ItemHeight(dc);
  return y;
}

// Measures the current menu, which must exist. The width is the widest text plus 56 for the check
// column, arrow and margins, and at least 60: text 100 wide gives 156.
SIZE MenuSize(const Tracking& t) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, t.font);
  Menu* m = t.Current();
  int w = 60, h = 2 * kPad;
  for (const Item& it : m->items) {
    if (it.flags & MF_SEPARATOR) {
      h += kSeparator;
      continue;
    }
    RECT r{0, 0, 0, 0};
    // Measured on a copy with the separator character turned into a space, so the label and its
    // accelerator both count towards the width.
    std::string text = it.text;
    for (char& c : text)
      if (c == '\t' || c == '\b') c = ' ';
    DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    w = std::max(w, static_cast<int>(r.right) + 2 * kCheck + 24);
    h += t.ItemHeight(dc);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {w, h};
}

// Finds the item at a client y, or -1 in the padding above and below. A separator's index can be
// returned too; TakeItem is what refuses it.
int ItemAt(const Tracking& t, HWND h, int y) {
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, t.font);
  Menu* m = t.Current();
  int found = -1;
  for (int i = 0; m && i < static_cast<int>(m->items.size()); ++i) {
    int top = ItemTop(t, dc, i), bottom = top + ((m->items[i].flags & MF_SEPARATOR) ? kSeparator : t.ItemHeight(dc));
    if (y >= top && y < bottom) found = i;
  }
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return found;
}

LRESULT MenuWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // Null until Track stores the pointer after creating the window, so messages sent during
  // creation take the default path.
  auto* t = reinterpret_cast<Tracking*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  // Painting fills the whole client area, so erasing first would only flicker.
  if (msg == WM_ERASEBKGND) return 1;
  // A click on the menu leaves the activation and the focus where they are:
  // the window the menu serves keeps its caret and gets the keys after it.
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (msg == MN_GETHMENU) return t ? reinterpret_cast<LRESULT>(t->path.empty() ? t->menu : t->path.back()) : 0;
  if (msg != WM_PAINT || !t) return DefWindowProcA(h, msg, w, l);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT c;
  GetClientRect(h, &c);
  stdctl::FillColor(dc, c, GetSysColor(COLOR_MENU));
  stdctl::Edge(dc, c, true);
  HGDIOBJ old = SelectObject(dc, t->font);
  SetBkMode(dc, TRANSPARENT);
  Menu* m = t->Current();
  for (int i = 0; m && i < static_cast<int>(m->items.size()); ++i) {
    const Item& it = m->items[i];
    int top = ItemTop(*t, dc, i);
    if (it.flags & MF_SEPARATOR) {
      stdctl::FillColor(dc, {kPad + 1, top + 3, c.right - kPad - 1, top + 4}, GetSysColor(COLOR_BTNSHADOW));
      stdctl::FillColor(dc, {kPad + 1, top + 4, c.right - kPad - 1, top + 5}, GetSysColor(COLOR_BTNHIGHLIGHT));
      continue;
    }
    RECT r{kPad, top, c.right - kPad, top + t->ItemHeight(dc)};
    bool grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (i == t->hot) stdctl::FillColor(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, grayed ? GetSysColor(COLOR_GRAYTEXT)
                            : GetSysColor(i == t->hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    if (it.flags & MF_CHECKED) {
      RECT mark{r.left + 2, r.top, r.left + kCheck, r.bottom};
      DrawTextA(dc, "v", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // A tab, or a backspace as older menus write it, sets the accelerator
    // apart at the right edge; neither is drawn.
    size_t tab = it.text.find_first_of("\t\b");
    RECT tr{r.left + kCheck + 4, r.top, r.right - kCheck, r.bottom};
    // Without a separator character tab is npos and substr yields the whole text. "Copy\tCtrl+C"
    // draws "Copy" at the left and "Ctrl+C" at the right of the same rectangle.
    DrawTextA(dc, it.text.substr(0, tab).c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER);
    if (tab != std::string::npos)
      DrawTextA(dc, it.text.substr(tab + 1).c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (it.popup) {
      RECT a{r.right - kCheck, r.top, r.right, r.bottom};
      stdctl::Arrow(dc, a, 3, GetTextColor(dc));
    }
  }
  SelectObject(dc, old);
  EndPaint(h, &ps);
  return 0;
}

void Notify(const Tracking& t, UINT msg, WPARAM w, LPARAM l, UINT flags) {
  // The owner is tested at each call because its handler for an earlier message may have destroyed
  // it.
  if (!(flags & TPM_NONOTIFY) && IsWindow(t.owner)) SendMessageA(t.owner, msg, w, l);
}

void Hot(Tracking& t, HWND h, int index, UINT flags) {
  // Mouse moves within one item stop here, so they cause no repaint and no repeated WM_MENUSELECT.
  if (index == t.hot) return;
  t.hot = index;
  InvalidateRect(h, nullptr, TRUE);
  Menu* m = t.Current();
  if (index >= 0 && m) {
    const Item& it = m->items[index];
    // A submenu has no command id, so WM_MENUSELECT carries its position and the MF_POPUP flag
    // instead. Leaving the items, index -1, clears the highlight without a message.
    Notify(t, WM_MENUSELECT, MAKEWPARAM(it.popup ? index : it.id, it.flags | (it.popup ? MF_POPUP : 0)),
           reinterpret_cast<LPARAM>(t.path.empty() ? t.menu : t.path.back()), flags);
  }
}

void Resize(Tracking& t, HWND h, int x, int y) {
  SIZE s = MenuSize(t);
  // Keeps the menu on the screen: on one 1024 wide, a menu 200 wide asked for at 900 goes to 824.
  // The inner max keeps the upper bound from falling below 0 when the menu is larger than the
  // screen, since clamp needs ordered bounds.
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(s.cx)));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(s.cy)));
  SetWindowPos(h, nullptr, x, y, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(h, nullptr, TRUE);
}

// Takes the item at an index: a command ends the menu, a submenu opens.
void TakeItem(Tracking& t, HWND h, int index, UINT flags) {
  Menu* m = t.Current();
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
  const Item& it = m->items[index];
  if (it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return;
  if (it.popup && AsMenu(it.popup)) {
    t.path.push_back(it.popup);
    t.hot = -1;
    // Sent before Resize measures the submenu, because owners often fill or update a submenu in
    // answer to this message.
    Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(it.popup), MAKELPARAM(index, FALSE), flags);
    RECT r;
    GetWindowRect(h, &r);
    // The submenu takes over the same window, moved by 12 pixels each way; going back in Track
    // moves it by -12.
    Resize(t, h, r.left + 12, r.top + 12);
    return;
  }
  t.chosen = static_cast<int>(it.id);
  t.done = true;
}

// Runs the menu's own message loop until an item is taken or the menu is dismissed, and returns
// the command id or 0. It does not send WM_COMMAND; TrackPopupMenu delivers the result.
int Track(HMENU menu, UINT flags, int x, int y, HWND owner) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = MenuWindowProc;
    wc.style = CS_SAVEBITS;
    wc.lpszClassName = "#32768";
    wnd::RegisterSystemClass(wc);
  });
  Tracking t{menu, {}, -1, 0, false, owner, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))};
  SIZE s = MenuSize(t);
  // The alignment flags say which edge of the menu x and y refer to: right-aligned at 300 with a
  // width of 100, it starts at 200.
  if (flags & TPM_RIGHTALIGN) x -= s.cx;
  else if (flags & TPM_CENTERALIGN) x -= s.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= s.cy;
  else if (flags & TPM_VCENTERALIGN) y -= s.cy / 2;
  HWND h = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y, s.cx, s.cy,
                           owner, nullptr, nullptr, nullptr);
  if (!h) return 0;
  // Releases the capture and destroys the window on each way out. It is declared after t, so t
  // outlives the window that points to it.
  struct Cleanup {
    HWND h;
    ~Cleanup() {
      if (GetCapture() == h) ReleaseCapture();
      if (IsWindow(h)) DestroyWindow(h);
    }
  } cleanup{h};
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&t));
  Tracked().push_back({&t, h});
  // Declared after Cleanup and so run before it: the entry leaves the list while its window still
  // exists.
  struct Untrack {
    Tracking* t;
    ~Untrack() {
      auto& v = Tracked();
      v.erase(std::remove_if(v.begin(), v.end(), [this](const auto& e) { return e.first == t; }), v.end());
    }
  } untrack{&t};
  Resize(t, h, x, y);
  ShowWindow(h, SW_SHOWNA);
  // With the capture held, presses outside the window arrive here as well, with coordinates beyond
  // the client rectangle; that is how the loop notices them.
  SetCapture(h);
  // The menu takes every key and click while it is open. A press outside it
  // closes it and then goes on to where it was pressed, as on the desktop.
  bool passOn = false;
  MSG m{};
  while (!t.done && IsWindow(h)) {
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      // GetMessageA has consumed WM_QUIT, so it is posted again with its exit code for the loop
      // outside this one to end too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    const bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN ||
                       m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDBLCLK ||
                       m.message == WM_NCLBUTTONDOWN || m.message == WM_NCRBUTTONDOWN ||
                       m.message == WM_NCLBUTTONDBLCLK;
    if (m.hwnd != h && (press || (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                        (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMOUSEMOVE + 9))) {
      // The capture went elsewhere: the menu gives way to a press.
      if (press) t.done = passOn = true;
      continue;
    }
    if (m.hwnd == h && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP ||
                        m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || press)) {
      RECT c;
      GetClientRect(h, &c);
      int mx = GET_X_LPARAM(m.lParam), my = GET_Y_LPARAM(m.lParam);
      bool inside = mx >= 0 && my >= 0 && mx < c.right && my < c.bottom;
      int index = inside ? ItemAt(t, h, my) : -1;
      if (m.message == WM_MOUSEMOVE) {
        Hot(t, h, index, flags);
      } else if (m.message == WM_LBUTTONUP || (m.message == WM_RBUTTONUP && (flags & TPM_RIGHTBUTTON))) {
        if (index >= 0) TakeItem(t, h, index, flags);
      } else if (!inside && press) {
        t.done = passOn = true;
      }
      continue;
    }
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      Menu* cur = t.Current();
      int n = cur ? static_cast<int>(cur->items.size()) : 0;
      // Moves the highlight to the next item that is not a separator, wrapping round. With 3 items
      // and nothing hot, down gives (-1+1+6)%3 = 0 and up gives (0-1+6)%3 = 2. Adding n*2 keeps
      // the sum from going negative, and the n tries end the search when the menu holds only
      // separators.
      auto step = [&](int from, int d) {
        for (int k = 1; k <= n; ++k) {
          int i = ((from < 0 ? (d > 0 ? -1 : 0) : from) + d * k + n * 2) % std::max(1, n);
          if (!(cur->items[i].flags & MF_SEPARATOR)) {
            Hot(t, h, i, flags);
            return;
          }
        }
      };
      // The keys that work the menu type nothing: only the others become
      // characters, which pick an item by its mnemonic.
      switch (m.wParam) {
        case VK_DOWN: step(t.hot, 1); break;
        case VK_UP: step(t.hot, -1); break;
        case VK_HOME: step(-1, 1); break;
        case VK_END: step(-1, -1); break;
        case VK_RETURN:
        case VK_RIGHT:
          // Return takes any hot item, while Right acts only on one with a submenu.
          if (t.hot >= 0 && (m.wParam == VK_RETURN || cur->items[t.hot].popup)) TakeItem(t, h, t.hot, flags);
          break;
        case VK_ESCAPE:
        case VK_LEFT:
          // Both keys step back out of a submenu. At the outermost menu Escape closes and Left
          // does nothing.
          if (!t.path.empty()) {
            t.path.pop_back();
            t.hot = -1;
            RECT r;
            GetWindowRect(h, &r);
            Resize(t, h, r.left - 12, r.top - 12);
          } else if (m.wParam == VK_ESCAPE) {
            t.done = true;
          }
          break;
        case VK_MENU:
        case VK_F10: t.done = true; break;
        // Posts the character message that the mnemonic branch below picks up on a later turn.
        default: TranslateMessage(&m); break;
      }
      continue;
    }
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
      Menu* cur = t.Current();
      for (int i = 0; cur && i < static_cast<int>(cur->items.size()); ++i) {
        const std::string& s = cur->items[i].text;
        size_t amp = s.find('&');
        // The letter after the first ampersand is compared without regard to case, so "&Copy"
        // answers to c and C. The first match ends the search, even if TakeItem refuses it for
        // being grayed.
        if (amp != std::string::npos && amp + 1 < s.size() &&
            tolower(static_cast<unsigned char>(s[amp + 1])) == tolower(static_cast<unsigned char>(m.wParam))) {
          TakeItem(t, h, i, flags);
          break;
        }
      }
      continue;
    }
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;  // key releases and the rest
    TranslateMessage(&m);
    // Paints, timers and other messages still go through, so the rest of the program's windows
    // keep working while the menu is open.
    DispatchMessageA(&m);
  }
  // Nothing typed while the menu was open reaches the window after it.
  wnd::DropPostedCharacters();
  if (passOn) wnd::ReturnLastInput();
  return t.chosen;
}

}  // namespace

// Choices are used in order, one for each menu that TrackPopupMenu shows. Queuing 0 stands for
// closing the menu without a pick.
void QueueMenuChoice(int command) {
  MenuRecord& r = MenuState();
  std::lock_guard<std::mutex> g(r.lock);
  r.choices.push_back(command);
}

void SetMenusInteractive(bool on) {
  MenuRecord& r = MenuState();
  std::lock_guard<std::mutex> g(r.lock);
  r.interactive = on;
}

std::vector<ShownMenu> MenusShown() {
  MenuRecord& r = MenuState();
  std::lock_guard<std::mutex> g(r.lock);
  return r.shown;
}

// Accelerator tables are left alone: they belong to module registrations, not to the menus shown.
void ClearMenus() {
  MenuRecord& r = MenuState();
  std::lock_guard<std::mutex> g(r.lock);
  r.choices.clear();
  r.shown.clear();
  r.interactive = false;
}

void RegisterAcceleratorTable(HMODULE module, int id, const std::vector<ACCEL>& entries) {
  MenuRecord& r = MenuState();
  std::lock_guard<std::mutex> g(r.lock);
  auto* a = new Accelerators;
  a->entries = entries;
  a->shared = true;
  auto& slot = r.tables[{module, id}];
  // Registering the same module and id again replaces the table. The old one is closed directly
  // because DestroyAcceleratorTable leaves shared tables in place.
  if (auto* old = HandleAs<Accelerators>(slot)) CloseHandle(old);
  slot = RegisterHandle(a);
}

}  // namespace platform

using namespace platform;

extern "C" HMENU CreateMenu() { return RegisterHandle(new Menu); }
extern "C" HMENU CreatePopupMenu() { return RegisterHandle(new Menu); }
extern "C" BOOL IsMenu(HMENU menu) { return AsMenu(menu) != nullptr; }

extern "C" BOOL DestroyMenu(HMENU menu) {
  Menu* m = AsMenu(menu);
  if (!m) return FALSE;
  // The submenu handles are copied out first, since the menu's items must not be read once its
  // handle is closed.
  std::vector<HMENU> subs;
  for (const Item& it : m->items)
    if (it.popup) subs.push_back(it.popup);
  CloseHandle(menu);
  for (HMENU s : subs) DestroyMenu(s);
  return TRUE;
}

extern "C" BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* m = AsMenu(menu);
  if (!m || ((flags & MF_POPUP) && !AsMenu(reinterpret_cast<HMENU>(id)))) return FALSE;
  m->items.push_back(MakeItem(flags, id, text));
  return TRUE;
}

extern "C" BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* m = AsMenu(menu);
  if (!m || ((flags & MF_POPUP) && !AsMenu(reinterpret_cast<HMENU>(id)))) return FALSE;
  Menu* owner = m;
  size_t index = m->items.size();
  // A position at or past the end skips the search and appends: with 3 items, both 3 and
  // 0xFFFFFFFF give index 3. An id may be found inside a submenu, and owner then makes the new
  // item go there.
  if (!(flags & MF_BYPOSITION) || position < m->items.size())
    if (!FindItem(m, position, flags & MF_BYPOSITION, &owner, &index) && !(flags & MF_BYPOSITION)) {
      owner = m;
      index = m->items.size();  // no such command: appended, as Windows does
    }
  owner->items.insert(owner->items.begin() + static_cast<long>(index), MakeItem(flags, id, text));
  return TRUE;
}

// Replaces the whole item, so a check mark or grayed state is lost unless the new flags repeat it.
// A submenu that was attached is detached, not destroyed.
extern "C" BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  Item* it = FindItem(AsMenu(menu), position, flags & MF_BYPOSITION);
  if (!it) return FALSE;
  *it = MakeItem(flags, id, text);
  return TRUE;
}

namespace {
BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy) {
  Menu* owner = nullptr;
  size_t index = 0;
  if (!FindItem(AsMenu(menu), position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
  // Read before the erase, which invalidates the item. DeleteMenu destroys the submenu as well;
  // after RemoveMenu it lives on and the caller must destroy it.
  HMENU sub = owner->items[index].popup;
  owner->items.erase(owner->items.begin() + static_cast<long>(index));
  if (destroy && sub) DestroyMenu(sub);
  return TRUE;
}
}  // namespace

extern "C" BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
extern "C" BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

extern "C" BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Item* it = FindItem(AsMenu(menu), item, flags & MF_BYPOSITION);
  // -1 marks a missing item, because 0 is a real answer: the item was enabled. Flags with neither
  // bit set enable it.
  if (!it) return -1;
  UINT previous = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

extern "C" DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Item* it = FindItem(AsMenu(menu), item, flags & MF_BYPOSITION);
  if (!it) return static_cast<DWORD>(-1);
  DWORD previous = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

extern "C" UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Item* it = FindItem(AsMenu(menu), item, flags & MF_BYPOSITION);
  if (!it) return static_cast<UINT>(-1);
  if (it->popup) {
    Menu* sub = AsMenu(it->popup);
    // A submenu entry packs its item count above the low byte: 3 items and no other flags give
    // 0x310. It can only be reached by position, as FindItem does not match submenus by id.
    return (static_cast<UINT>(sub ? sub->items.size() : 0) << 8) | (it->flags & 0xFF) | MF_POPUP;
  }
  return it->flags;
}

extern "C" int GetMenuItemCount(HMENU menu) {
  Menu* m = AsMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

extern "C" UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = AsMenu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
  const Item& it = m->items[static_cast<size_t>(position)];
  return it.popup ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

extern "C" HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = AsMenu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
  return m->items[static_cast<size_t>(position)].popup;
}

extern "C" int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
  Item* it = FindItem(AsMenu(menu), item, flags & MF_BYPOSITION);
  if (!it) return 0;
  // Without a usable buffer the full length is returned. Otherwise the text is cut to fit with its
  // terminator: "Paste" with size 4 gives "Pas" and returns 3.
  if (!text || size <= 0) return static_cast<int>(it->text.size());
  size_t n = std::min(it->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(text, it->text.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

// Gets its answer from the queue if one waits there, else from the live loop when menus are
// interactive or a window is open. Failing both, the menu counts as dismissed with 0.
extern "C" BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  Menu* m = AsMenu(menu);
  if (!m || (owner && !IsWindow(owner))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ShownMenu shown{owner, {}, 0};
  for (const Item& it : m->items) shown.items.push_back(it.text);
  MenuRecord& r = MenuState();
  bool queued = false, ask = false;
  {
    // The lock is held just for this block. The messages sent and the loop below run window
    // procedures, which may call back into functions that take the same lock and would then
    // deadlock.
    std::lock_guard<std::mutex> g(r.lock);
    if (!r.choices.empty()) {
      shown.chosen = r.choices.front();
      r.choices.pop_front();
      queued = true;
    } else {
      ask = r.interactive || window::IsOpen();
    }
  }
  bool notify = !(flags & TPM_NONOTIFY) && owner;
  if (notify) {
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    if (IsWindow(owner)) SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
  }
  if (!queued && ask) shown.chosen = Track(menu, flags, x, y, owner);
  // A queued choice must name an enabled command of the menu.
  if (queued && shown.chosen) {
    // Checked after WM_INITMENUPOPUP, when the owner has had its chance to enable or gray items.
    Item* it = FindItem(m, static_cast<UINT>(shown.chosen), MF_BYCOMMAND);
    if (!it || (it->flags & (MF_GRAYED | MF_DISABLED))) shown.chosen = 0;
  }
  if (notify && IsWindow(owner)) SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
  {
    std::lock_guard<std::mutex> g(r.lock);
    r.shown.push_back(shown);
  }
  if (flags & TPM_RETURNCMD) return shown.chosen;
  // Posted, not sent, so the owner handles the command after this call has returned.
  if (shown.chosen && owner && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(shown.chosen, 0), 0);
  return TRUE;
}

extern "C" BOOL GetMenuItemRect(HWND, HMENU menu, UINT item, RECT* rect) {
  if (!rect) return FALSE;
  for (const auto& [t, h] : Tracked()) {
    Menu* m = t->Current();
    // Matches only the menu its window is showing now; a parent whose submenu is open has no
    // rectangle to give.
    if ((t->path.empty() ? t->menu : t->path.back()) != menu || !m || item >= m->items.size() || !IsWindow(h))
      continue;
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, t->font);
    const int top = ItemTop(*t, dc, static_cast<int>(item));
    const int height = (m->items[item].flags & MF_SEPARATOR) ? kSeparator : t->ItemHeight(dc);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    RECT w;
    GetWindowRect(h, &w);
    *rect = {w.left + kPad, w.top + top, w.right - kPad, w.top + top + height};
    return TRUE;
  }
  return FALSE;
}

extern "C" HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* a = new Accelerators;
  a->entries.assign(entries, entries + count);
  return RegisterHandle(a);
}

extern "C" BOOL DestroyAcceleratorTable(HACCEL table) {
  auto* a = HandleAs<Accelerators>(table);
  if (!a) return FALSE;
  if (a->shared) return TRUE;  // a module's table lasts as long as the module's registration
  return CloseHandle(table);
}

extern "C" int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int count) {
  auto* a = HandleAs<Accelerators>(table);
  if (!a) return 0;
  if (!out) return static_cast<int>(a->entries.size());
  int n = std::min(count, static_cast<int>(a->entries.size()));
  for (int i = 0; i < n; ++i) out[i] = a->entries[static_cast<size_t>(i)];
  return n;
}

extern "C" HACCEL LoadAcceleratorsA(HINSTANCE module, LPCSTR name) {
  // Tables are registered under numbers, so a name given as a string finds nothing.
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  MenuRecord& r = MenuState();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.tables.find({module, static_cast<int>(reinterpret_cast<uintptr_t>(name))});
  return it == r.tables.end() ? nullptr : it->second;
}

extern "C" int TranslateAcceleratorA(HWND window, HACCEL table, const MSG* msg) {
  auto* a = HandleAs<Accelerators>(table);
  if (!a || !msg || !IsWindow(window)) return 0;
  bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyDown && !character) return 0;
  // WM_SYSKEYDOWN counts as Alt held even when the key state does not say so.
  BYTE mods = static_cast<BYTE>((GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0) |
                                (GetKeyState(VK_MENU) < 0 || msg->message == WM_SYSKEYDOWN ? FALT : 0));
  for (const ACCEL& e : a->entries) {
    bool match = false;
    // Virtual-key entries need exactly their modifiers, so Ctrl+S does not fire on Ctrl+Shift+S.
    // Character entries compare only Alt, because Shift and Ctrl have already shaped the
    // character.
    if (e.fVirt & FVIRTKEY)
      match = keyDown && e.key == (msg->wParam & 0xFFFF) && (e.fVirt & (FSHIFT | FCONTROL | FALT)) == mods;
    else
      match = character && e.key == (msg->wParam & 0xFFFF) && ((e.fVirt & FALT) != 0) == ((mods & FALT) != 0);
    if (match) {
      // The 1 in the high word tells the window that an accelerator, not a menu, gave the command.
      // It is sent, so the command has been handled when 1 is returned.
      SendMessageA(window, WM_COMMAND, MAKEWPARAM(e.cmd, 1), 0);
      return 1;
    }
  }
  return 0;
}
