// The dialog manager, message boxes, menus, accelerators, printing and the
// clipboard's delayed rendering, worked as the components work them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/menu.h"
#include "platform/paint/paint.h"
#include "platform/print.h"
#include "platform/stdctl.h"
#include "temp_root.h"
#include "wnd_fixture.h"

namespace {

using wndtest::WndTest;
namespace wnd = platform::wnd;

// A dialog of each kind of control, as a property page lays them out.
DialogTemplate Form() {
  DialogTemplate t;
  t.caption = "Settings";
  t.style |= DS_CENTER;
  t.cx = 200;
  t.cy = 120;
  t.items = {
      {"STATIC", "&Name:", 100, WS_VISIBLE | SS_LEFT, 0, 7, 9, 30, 8, ""},
      {"EDIT", "", 101, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 40, 7, 80, 12, ""},
      {"LISTBOX", "", 102, WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 0, 7, 25, 80, 50, ""},
      {"COMBOBOX", "", 103, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 100, 25, 80, 60, ""},
      {"BUTTON", "&Check", 104, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 100, 45, 60, 10, ""},
      {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 90, 100, 50, 14, ""},
      {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 0, 143, 100, 50, 14, ""},
  };
  return t;
}

struct Result {
  std::string name, item, language;
  bool checked = false;
};

INT_PTR FormProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    SetWindowLongPtrA(h, DWLP_USER, l);
    for (const char* s : {"one", "two", "three"}) SendDlgItemMessageA(h, 102, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const char* s : {"Hindi", "English"}) SendDlgItemMessageA(h, 103, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageA(h, 103, CB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
    auto* r = reinterpret_cast<Result*>(GetWindowLongPtrA(h, DWLP_USER));
    char text[64];
    GetDlgItemTextA(h, 101, text, sizeof text);
    r->name = text;
    int sel = static_cast<int>(SendDlgItemMessageA(h, 102, LB_GETCURSEL, 0, 0));
    if (sel >= 0) {
      SendDlgItemMessageA(h, 102, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text));
      r->item = text;
    }
    GetDlgItemTextA(h, 103, text, sizeof text);
    r->language = text;
    r->checked = IsDlgButtonChecked(h, 104) == BST_CHECKED;
    EndDialog(h, LOWORD(w));
    return TRUE;
  }
  return FALSE;
}

using Dialogs = WndTest;

TEST_F(Dialogs, KeysWorkAModalDialog) {
  // The name box has the focus first; Tab goes on to the list, Down picks
  // its first entry, Tab and Down the combo's next, Alt+C the check box,
  // Enter the default button.
  script.Do([] {
    wnd::TypeKeys("Asha\t");
    wnd::InputKey(VK_DOWN, true);
    wnd::InputKey(VK_DOWN, false);
    wnd::TypeKeys("\t");
    wnd::InputKey(VK_DOWN, true);
    wnd::InputKey(VK_DOWN, false);
    wnd::InputKey(VK_MENU, true);
    wnd::TypeKeys("c");
    wnd::InputKey(VK_MENU, false);
    wnd::TypeKeys("\r");
  });
  Result r;
  DialogTemplate t = Form();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, FormProc, reinterpret_cast<LPARAM>(&r)), IDOK);
  EXPECT_EQ(r.name, "Asha");
  EXPECT_EQ(r.item, "one");
  EXPECT_EQ(r.language, "English");  // the second, after Hindi
  EXPECT_TRUE(r.checked);
  // Esc is Cancel.
  script.Do([] { wnd::TypeKeys("\x1b"); });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, FormProc, reinterpret_cast<LPARAM>(&r)), IDCANCEL);
}

TEST_F(Dialogs, DialogUnitsAndItems) {
  Result r;
  DialogTemplate t = Form();
  HWND d = CreateDialogIndirectParamA(nullptr, &t, nullptr, FormProc, reinterpret_cast<LPARAM>(&r));
  ASSERT_NE(d, nullptr);
  RECT box{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(d, &box));
  int bx = box.right, by = box.bottom;  // the base units of the dialog font
  EXPECT_GT(bx, 3);
  EXPECT_GT(by, 8);
  RECT client, edit;
  GetClientRect(d, &client);
  EXPECT_EQ(client.right, MulDiv(200, bx, 4));
  EXPECT_EQ(client.bottom, MulDiv(120, by, 8));
  GetWindowRect(GetDlgItem(d, 101), &edit);
  POINT o{0, 0};
  ClientToScreen(d, &o);
  EXPECT_EQ(edit.left - o.x, MulDiv(40, bx, 4));
  EXPECT_EQ(edit.right - edit.left, MulDiv(80, bx, 4));
  EXPECT_EQ(GetDlgItem(d, 999), nullptr);
  EXPECT_TRUE(SetDlgItemInt(d, 101, static_cast<UINT>(-42), TRUE));
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(d, 101, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  SetDlgItemTextA(d, 101, "4x");
  GetDlgItemInt(d, 101, &ok, FALSE);
  EXPECT_FALSE(ok);
  // Tab order: the edit, then the list; the label is passed over.
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, 101), FALSE), GetDlgItem(d, 102));
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, 101), TRUE), GetDlgItem(d, IDCANCEL));
  EXPECT_EQ(LOWORD(SendMessageA(d, DM_GETDEFID, 0, 0)), IDOK);
  DestroyWindow(d);
}

TEST_F(Dialogs, MessageBoxesShowAndAreAnswered) {
  platform::SetMessageBoxesInteractive(true);
  // The user sees the box, moves to "No" and presses Enter.
  testsupport::TempDir dir;
  script.Do([&] {
    platform::paint::SavePng(platform::paint::PaintScreen(), dir / "box.png");
    wnd::TypeKeys("\t\r");
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Continue saving file?", "Export Document", MB_YESNO | MB_ICONQUESTION), IDNO);
  // Esc answers Cancel, or OK when OK is the only button.
  script.Do([] { wnd::TypeKeys("\x1b"); });
  EXPECT_EQ(MessageBoxA(nullptr, "Lost", "IL Edit", MB_OK | MB_ICONERROR), IDOK);
  script.Do([] { wnd::TypeKeys("\x1b"); });
  EXPECT_EQ(MessageBoxA(nullptr, "Again?", "Rovamel", MB_RETRYCANCEL), IDCANCEL);
  // A mnemonic answers too.
  script.Do([] { wnd::TypeKeys("y"); });
  EXPECT_EQ(MessageBoxA(nullptr, "Overwrite?", nullptr, MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(platform::MessageBoxesShown().size(), 4u);
  // The box was on the screen (the picture is kept as the test's output).
  ASSERT_TRUE(std::filesystem::exists(dir / "box.png"));
  std::filesystem::copy_file(dir / "box.png", std::filesystem::temp_directory_path() / "vorpel-message-box.png",
                             std::filesystem::copy_options::overwrite_existing);
}

// A dialog whose procedure takes no Esc and no close: only its own button
// ends it.
INT_PTR OnlyItsButtonProc(HWND h, UINT m, WPARAM w, LPARAM) {
  if (m == WM_COMMAND && LOWORD(w) == IDOK) EndDialog(h, IDOK);
  return m == WM_COMMAND || m == WM_CLOSE;
}

// The process's cancel, given while a modal loop waits, ends it as its
// Cancel: a dialog with IDCANCEL, whatever its procedure makes of Esc; a
// message box of every style with its Cancel, or where it has none its No,
// its Abort, or its only button. A cancel given before a loop leaves it to
// the user; a lasting one ends every loop before it waits, until it is
// taken back.
TEST_F(Dialogs, TheProcessCancelEndsAModalLoopAsItsCancel) {
  platform::SetMessageBoxesInteractive(true);
  for (UINT style : {MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL,
                     MB_CANCELTRYCONTINUE}) {
    std::vector<int> buttons = platform::MessageBoxButtons(style);
    auto has = [&](int b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
    int expected = has(IDCANCEL) ? IDCANCEL : has(IDNO) ? IDNO : has(IDABORT) ? IDABORT : buttons.front();
    script.Do([] { platform::CancelModalLoops(false); });
    EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Rovamel", style | MB_DEFBUTTON2), expected) << style;
    EXPECT_EQ(platform::MessageBoxCancel(style), expected) << style;
  }
  DialogTemplate t = Form();
  t.items.push_back({"BUTTON", "Go", IDOK, WS_VISIBLE | WS_TABSTOP, 0, 7, 100, 50, 14, ""});
  t.items.erase(t.items.begin() + 5, t.items.begin() + 7);  // no OK or Cancel of its own
  script.Do([] { platform::CancelModalLoops(false); });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, OnlyItsButtonProc, 0), IDCANCEL);
  // Given before: the next loop is the user's.
  script.Do([] { wnd::TypeKeys("\r"); });
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Rovamel", MB_RETRYCANCEL), IDRETRY);
  // Lasting: nobody is asked until it is taken back.
  platform::CancelModalLoops(true);
  script.Do([] { wnd::TypeKeys("\r"); });
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Rovamel", MB_RETRYCANCEL), IDCANCEL);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, OnlyItsButtonProc, 0), IDCANCEL);
  EXPECT_EQ(script.Remaining(), 1u);
  platform::ResumeModalLoops();
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Rovamel", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(script.Remaining(), 0u);
}

LRESULT CommandsProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* log = reinterpret_cast<std::vector<int>*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (m == WM_COMMAND && log) log->push_back(static_cast<int>(w));
  return DefWindowProcA(h, m, w, l);
}

// A backspace in an item's text sets the accelerator apart at the right edge,
// as a tab does: the menu shown is the same, with no mark drawn for it.
TEST_F(Dialogs, ABackspaceSetsTheAcceleratorApartAsATabDoes) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "MenuOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "MenuOwner", "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
  platform::SetMenusInteractive(true);
  auto shown = [&](const char* text) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 5003, text);
    platform::Pixels pixels;
    script.Do([&] {
      pixels = wnd::Snapshot(FindWindowA("#32768", nullptr));
      wnd::TypeKeys("\x1b");
    });
    TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr);
    DestroyMenu(menu);
    return pixels;
  };
  const platform::Pixels tab = shown("Cut\tCtrl+X"), backspace = shown("Cut\bCtrl+X"), plain = shown("Cut");
  ASSERT_GT(tab.width, 0);
  EXPECT_EQ(backspace.width, tab.width);
  EXPECT_EQ(backspace.height, tab.height);
  EXPECT_TRUE(backspace.pixels == tab.pixels);
  EXPECT_FALSE(plain.pixels == tab.pixels) << "the accelerator is drawn";
  platform::SetMenusInteractive(false);
  platform::ClearMenus();
  DestroyWindow(owner);
}

TEST_F(Dialogs, PopupMenusAndAccelerators) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = CommandsProc;
  wc.lpszClassName = "Commands";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "Commands", "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr, nullptr,
                               nullptr);
  std::vector<int> commands;
  SetWindowLongPtrA(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&commands));
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 5003, "Cu&t\tCtrl+X");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 5004, "&Copy\tCtrl+C");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 5005, "&Paste\tCtrl+V");
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 3), 5005u);
  EXPECT_EQ(GetMenuState(menu, 5004, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // A queued choice arrives as a posted WM_COMMAND.
  platform::QueueMenuChoice(5005);
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 50, 50, 0, owner, nullptr));
  EXPECT_TRUE(commands.empty());
  wnd::PumpMessages();
  EXPECT_EQ(commands, (std::vector<int>{5005}));
  // The user works the shown menu: Down past the grayed item and the
  // separator is still a walk over items; Enter on a grayed one does nothing,
  // the mnemonic takes "Paste".
  platform::SetMenusInteractive(true);
  script.Do([] {
    wnd::InputKey(VK_DOWN, true);
    wnd::InputKey(VK_DOWN, true);
    wnd::TypeKeys("\r");
    wnd::TypeKeys("p");
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 5005);
  script.Do([] { wnd::TypeKeys("\x1b"); });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 0);
  auto shown = platform::MenusShown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].items[0], "Cu&t\tCtrl+X");
  EXPECT_EQ(shown[2].chosen, 0);
  DestroyMenu(menu);
  platform::ClearMenus();

  // Accelerators: Ctrl+C and F5 as virtual keys, with the modifiers asked for.
  ACCEL table[] = {{FVIRTKEY | FCONTROL, 'C', 5004}, {FVIRTKEY, VK_F1 + 4, 5001}};
  HACCEL accel = CreateAcceleratorTableA(table, 2);
  EXPECT_EQ(CopyAcceleratorTableA(accel, nullptr, 0), 2);
  commands.clear();
  const struct {
    int vk;
    bool ctrl;
    bool want;
  } kKeys[] = {{'C', true, true}, {'C', false, false}, {VK_F1 + 4, false, true}, {VK_F1 + 4, true, false}};
  for (const auto& k : kKeys) {
    if (k.ctrl) wnd::InputKey(VK_CONTROL, true);
    wnd::InputKey(k.vk, true);
    MSG m;
    int translated = 0;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
      if (m.message == WM_KEYDOWN && m.wParam == static_cast<WPARAM>(k.vk)) translated = TranslateAcceleratorA(owner, accel, &m);
    EXPECT_EQ(translated != 0, k.want) << k.vk << " " << k.ctrl;
    wnd::InputKey(k.vk, false);
    if (k.ctrl) wnd::InputKey(VK_CONTROL, false);
    wnd::PumpMessages();
  }
  EXPECT_EQ(commands, (std::vector<int>{MAKEWPARAM(5004, 1), MAKEWPARAM(5001, 1)}));
  DestroyAcceleratorTable(accel);
  platform::RegisterAcceleratorTable(nullptr, 5000, {{FVIRTKEY | FCONTROL, 'A', 5006}});
  EXPECT_EQ(CopyAcceleratorTableA(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(5000)), nullptr, 0), 1);
}

// What reaches the windows a popup menu serves, while and after it is worked:
// keys, characters, button presses and releases, context menus.
struct Heard {
  HWND window;
  UINT message;
  WPARAM w;
  LPARAM l;
};
std::vector<Heard>* g_heard = nullptr;

LRESULT ListenerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  const bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEMOVE);
  if (g_heard && (input || m == WM_CONTEXTMENU || m == WM_COMMAND)) g_heard->push_back({h, m, w, l});
  if (m == WM_CONTEXTMENU) return 0;  // the window's own menu: heard, not passed to the frame
  return DefWindowProcA(h, m, w, l);
}

// A frame with an editing child that has the focus, and a menu for it:
// "Cu&t", "&Copy", a separator, "&Paste".
class PopupMenus : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = ListenerProc;
    wc.lpszClassName = "Listener";
    RegisterClassA(&wc);
    frame = CreateWindowExA(0, "Listener", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    edit = CreateWindowExA(0, "Listener", "", WS_CHILD | WS_VISIBLE, 10, 10, 380, 280, frame, nullptr, nullptr, nullptr);
    SetFocus(edit);
    wnd::PumpMessages();
    ASSERT_EQ(GetActiveWindow(), frame);
    menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 5003, "Cu&t\tCtrl+X");
    AppendMenuA(menu, MF_STRING, 5004, "&Copy\tCtrl+C");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 5005, "&Paste\tCtrl+V");
    platform::SetMenusInteractive(true);
    g_heard = &heard;
  }
  void TearDown() override {
    g_heard = nullptr;
    DestroyMenu(menu);
    platform::SetMenusInteractive(false);
    platform::ClearMenus();
    WndTest::TearDown();
  }
  // The menu worked by what the script gives it, at (50, 50) over the child;
  // what it chose. Whatever the menu left in the queue is handled after it.
  int Track() {
    heard.clear();
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 50, 50, 0, edit, nullptr);
    wnd::PumpMessages();
    return chosen;
  }
  std::vector<UINT> HeardBy(HWND window) const {
    std::vector<UINT> out;
    for (const Heard& h : heard)
      if (h.window == window) out.push_back(h.message);
    return out;
  }
  // After the menu the child has the focus, its frame stays active, and the
  // next key reaches the child as its character.
  void ExpectTheNextKeyWorks() {
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetActiveWindow(), frame);
    heard.clear();
    wnd::TypeKeys("x");
    wnd::PumpMessages();
    bool typed = false;
    for (const Heard& h : heard) typed = typed || (h.window == edit && h.message == WM_CHAR && h.w == 'x');
    EXPECT_TRUE(typed) << "x did not reach the child";
  }
  HWND frame = nullptr, edit = nullptr;
  HMENU menu = nullptr;
  std::vector<Heard> heard;
};

// Rule: while the menu is open it takes every key; a key that works the menu
// (arrows, Home, End, Enter, Escape, Alt, F10) and a mnemonic type nothing,
// before the menu closes or after.
TEST_F(PopupMenus, AnOpenMenuTakesEveryKeyAndLeavesNothingTyped) {
  const struct {
    const char* name;
    std::vector<int> keys;
    int chosen;
  } kCases[] = {
      {"Down, Down, Enter", {VK_DOWN, VK_DOWN, VK_RETURN}, 5004},
      {"Escape", {VK_ESCAPE}, 0},
      {"Up from no item wraps to the last", {VK_UP, VK_RETURN}, 5005},
      {"End, then Home", {VK_END, VK_HOME, VK_RETURN}, 5003},
      {"Right and Left on no submenu", {VK_DOWN, VK_RIGHT, VK_LEFT, VK_RETURN}, 5003},
      {"a mnemonic", {'P'}, 5005},
      {"a letter of no item, then Escape", {'Z', VK_ESCAPE}, 0},
      {"Alt", {VK_MENU}, 0},
      {"F10", {VK_F10}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    script.Do([&c] {
      for (int k : c.keys) {
        wnd::InputKey(k, true);
        wnd::InputKey(k, false);
      }
    });
    EXPECT_EQ(Track(), c.chosen);
    for (const Heard& h : heard)
      EXPECT_TRUE(h.message == WM_KEYUP || h.message == WM_SYSKEYUP)
          << "message " << h.message << " (" << h.w << ") reached a window";
    ExpectTheNextKeyWorks();
  }
}

// Rule: a click on an item chooses it and leaves the activation, the focus
// (and so the caret) where they were; the click reaches no other window.
TEST_F(PopupMenus, AClickedItemLeavesTheFocusWhereItWas) {
  script.Do([this] {
    RECT r{};
    ASSERT_TRUE(GetMenuItemRect(nullptr, menu, 1, &r));
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    wnd::InputMouse(platform::wnd::Mouse::Move, x, y);
    wnd::InputMouse(platform::wnd::Mouse::LeftDown, x, y);
    wnd::InputMouse(platform::wnd::Mouse::LeftUp, x, y);
  });
  EXPECT_EQ(Track(), 5004);
  EXPECT_TRUE(heard.empty());
  RECT r{};
  EXPECT_FALSE(GetMenuItemRect(nullptr, menu, 1, &r)) << "the menu is still shown";
  ExpectTheNextKeyWorks();
}

// Rule: a press outside the menu closes it and then goes on to the window
// under it, as on the desktop: a left press reaches the child at its point,
// a right press there brings up the child's own context menu.
TEST_F(PopupMenus, APressOutsideClosesTheMenuAndGoesOn) {
  const struct {
    const char* name;
    platform::wnd::Mouse down, up;
    std::vector<UINT> heard;
  } kCases[] = {
      {"left", platform::wnd::Mouse::LeftDown, platform::wnd::Mouse::LeftUp, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {"right", platform::wnd::Mouse::RightDown, platform::wnd::Mouse::RightUp,
       {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    script.Do([&c] {
      wnd::InputMouse(platform::wnd::Mouse::Move, 300, 200);
      wnd::InputMouse(c.down, 300, 200);
      wnd::InputMouse(c.up, 300, 200);
    });
    EXPECT_EQ(Track(), 0);
    EXPECT_EQ(HeardBy(edit), c.heard);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].l, MAKELPARAM(290, 190)) << "the press at its place in the child";
    ExpectTheNextKeyWorks();
  }
}

// Rule: Shift+F10 and the Menu key (once released) ask for the context menu
// at no point, (-1, -1); F10 alone does not.
TEST_F(PopupMenus, ShiftF10AndTheMenuKeyAskForTheContextMenu) {
  const LPARAM kNoPoint = static_cast<LPARAM>(MAKELPARAM(-1, -1));
  auto press = [](std::vector<std::pair<int, bool>> keys) {
    for (auto [k, down] : keys) wnd::InputKey(k, down);
    wnd::PumpMessages();
  };
  auto menus = [this] {
    std::vector<LPARAM> points;
    for (const Heard& h : heard)
      if (h.message == WM_CONTEXTMENU && h.window == edit) points.push_back(h.l);
    heard.clear();
    return points;
  };
  press({{VK_SHIFT, true}, {VK_F10, true}, {VK_F10, false}, {VK_SHIFT, false}});
  EXPECT_EQ(menus(), std::vector<LPARAM>{kNoPoint});
  press({{VK_F10, true}, {VK_F10, false}});
  EXPECT_TRUE(menus().empty());
  press({{VK_APPS, true}});
  EXPECT_TRUE(menus().empty()) << "the menu comes when the key is released";
  press({{VK_APPS, false}});
  EXPECT_EQ(menus(), std::vector<LPARAM>{kNoPoint});
}

int CountPages(const std::string& path) {
  const std::string pdf = testsupport::ReadText(path);
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

class Printing : public testsupport::TempRoot {};

TEST_F(Printing, AJobOfThreePagesIsAThreePagePdf) {
  platform::PrinterSettings printer;
  printer.dpi = 600;
  printer.paperWidth = 8.5;
  printer.paperHeight = 11;
  platform::SetPrinter(printer);
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDC | PD_NOSELECTION;
  ASSERT_TRUE(PrintDlgA(&pd));
  HDC dc = pd.hDC;
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 6600);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 150);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4800);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  static int aborts = 0;
  SetAbortProc(dc, [](HDC, int) -> BOOL {
    ++aborts;
    return TRUE;
  });
  DOCINFOA doc{sizeof doc, "ildoc", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  HFONT font = CreateFontA(-MulDiv(12, 600, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(dc, font);
  for (int page = 1; page <= 3; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    std::string text = "Page " + std::to_string(page);
    TextOutA(dc, 300, 300, text.c_str(), static_cast<int>(text.size()));
    Rectangle(dc, 0, 0, 4800, 6300);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DeleteDC(dc);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
  EXPECT_EQ(aborts, 3);
  ASSERT_FALSE(platform::PrintedFiles().empty());
  std::string file = platform::PrintedFiles().back();
  EXPECT_EQ(file.find(Root()), 0u);
  EXPECT_NE(file.find("ildoc"), std::string::npos);
  EXPECT_EQ(CountPages(file), 3);
}

TEST_F(Printing, CancelAndAbort) {
  platform::PrinterSettings printer;
  printer.cancel = true;
  platform::SetPrinter(printer);
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDC;
  EXPECT_FALSE(PrintDlgA(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // a cancel, not an error
  pd.lStructSize = 3;
  EXPECT_FALSE(PrintDlgA(&pd));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  platform::SetPrinter({});
  // A document's name cannot lead its file out of the printer's folder.
  HDC dc = platform::CreatePrinterDC(false);
  DOCINFOA doc{sizeof doc, "../../x", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  StartPage(dc);
  EndPage(dc);
  EndDoc(dc);
  std::string file = platform::PrintedFiles().back();
  EXPECT_EQ(file.find(Root() + "/printer/"), 0u) << file;
  EXPECT_EQ(file.find('/', Root().size() + 9), std::string::npos) << file;
  std::filesystem::remove(file);
  // FALSE from the abort procedure ends the document and drops its file.
  SetAbortProc(dc, [](HDC, int) -> BOOL { return FALSE; });
  ASSERT_GT(StartDocA(dc, &doc), 0);
  StartPage(dc);
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  DeleteDC(dc);
  for (const auto& e : std::filesystem::recursive_directory_iterator(Root()))
    EXPECT_NE(e.path().extension(), ".pdf") << e.path();
}

LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_RENDERFORMAT || m == WM_RENDERALLFORMATS) {
    auto* renders = reinterpret_cast<int*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    ++*renders;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
    memcpy(GlobalLock(block), "later", 6);
    GlobalUnlock(block);
    SetClipboardData(m == WM_RENDERFORMAT ? static_cast<UINT>(w) : CF_TEXT, block);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(Dialogs, DelayedRenderingAsksTheOwner) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "ClipOwner";
  RegisterClassA(&wc);
  int renders = 0;
  HWND owner = CreateWindowExA(0, "ClipOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrA(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&renders));
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, nullptr);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE h = GetClipboardData(CF_TEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "later");
  GlobalUnlock(h);
  EXPECT_EQ(GetClipboardData(CF_TEXT), h);  // rendered once
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, nullptr);
  CloseClipboard();
  // The owner renders everything before it goes.
  DestroyWindow(owner);
  EXPECT_EQ(renders, 2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_NE(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  CloseClipboard();
}

}  // namespace
