// The standard controls, worked by messages, keys and clicks as the user and
// the components work them, with the notices their parents rely on.
#include <cstring>
#include <string>
#include <vector>

#include "platform/stdctl.h"
#include "wnd_fixture.h"

namespace {

using wndtest::WndTest;
namespace wnd = platform::wnd;

// One WM_COMMAND as the parent saw it; equality lets a test compare a whole sequence of notices,
// order included.
struct Notice {
  int id, code;
  bool operator==(const Notice& o) const { return id == o.id && code == o.code; }
};
// The window procedure is a plain function without access to the fixture, so the running test
// lends it its vectors through these pointers. They are null between tests, and HostProc then
// records nothing.
std::vector<Notice>* g_notices = nullptr;
std::vector<std::pair<int, int>>* g_scrolls = nullptr;

// Records what the controls tell their parent and still passes every message on to the default
// procedure, so recording does not change the outcome.
LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && g_notices) g_notices->push_back({LOWORD(w), HIWORD(w)});
  // The low word is the scroll code and the high word the position. The position is read as a
  // signed 16-bit value, so one above 32767 would come out negative.
  if ((m == WM_VSCROLL || m == WM_HSCROLL) && g_scrolls) g_scrolls->push_back({LOWORD(w), static_cast<short>(HIWORD(w))});
  return DefWindowProcA(h, m, w, l);
}

class Controls : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    // A fixture object is made anew for each test, but a window class stays registered for the
    // process, so the flag must be static.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = "Host";
      wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      RegisterClassA(&wc);
      registered = true;
    }
    // Set before the host window is made, so that the recorder is ready for the first message it
    // can get.
    g_notices = &notices;
    g_scrolls = &scrolls;
    host = CreateWindowExA(0, "Host", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The base class is torn down first, while the vectors are still lent, so a notice sent during
    // it has somewhere to go. The pointers must then be cleared, because the vectors die with the
    // fixture.
    WndTest::TearDown();
    g_notices = nullptr;
    g_scrolls = nullptr;
  }
  // Makes a visible child of the host. For a child window the menu argument carries the control's
  // id, which comes back as Notice::id in WM_COMMAND.
  HWND Make(const char* cls, DWORD style, int id, const char* text = "", int x = 10, int y = 10, int w = 120,
            int h = 24) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    // One stock font for every control, since the tests work out click positions from item
    // heights.
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return c;
  }
  // Hands over the notices gathered so far and leaves the record empty, so each expectation covers
  // only what happened since the last call. Tests also call it just to drop the notices of their
  // own setup.
  std::vector<Notice> Take() {
    std::vector<Notice> out;
    out.swap(notices);
    return out;
  }
  HWND host;
  std::vector<Notice> notices;
  std::vector<std::pair<int, int>> scrolls;
};

using Notices = std::vector<Notice>;

// Each case lists the check state after every click, so the length of the list is also the number
// of clicks and of BN_CLICKED notices: BS_AUTO3STATE is clicked four times, goes 1, 2, 0, 1 and
// must notify four times.
TEST_F(Controls, ButtonsCycleTheirStatesOnClicks) {
  const struct {
    DWORD style;
    std::vector<int> states;  // BM_GETCHECK after each click
  } kCases[] = {
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0, 1}},
      {BS_CHECKBOX, {0, 0}},  // the parent checks a plain check box itself
      {BS_PUSHBUTTON, {0}},
  };
  for (const auto& c : kCases) {
    HWND b = Make("BUTTON", c.style | WS_TABSTOP, 5, "Check");
    wnd::PumpMessages();
    Take();
    for (size_t i = 0; i < c.states.size(); ++i) {
      wnd::Click(b, 5, 5);
      wnd::PumpMessages();
      EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.states[i]) << c.style << " click " << i;
    }
    EXPECT_EQ(Take(), Notices(c.states.size(), {5, BN_CLICKED})) << c.style;
    DestroyWindow(b);
  }
  // A two-state box keeps no indeterminate state.
  HWND two = Make("BUTTON", BS_AUTOCHECKBOX, 6);
  // The indeterminate value 2 is kept as 1, so the Space below has a checked box to clear.
  SendMessageA(two, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessageA(two, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Space clicks the focused button.
  SetFocus(two);
  wnd::TypeKeys(" ");
  wnd::PumpMessages();
  EXPECT_EQ(SendMessageA(two, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// A press on a button is taken back by dragging off it before the release:
// released outside it, it clicks nothing; dragged off and back, it clicks.
// The same for a check box, whose state changes only with a click.
TEST_F(Controls, AButtonPressDraggedOffItClicksNothing) {
  for (DWORD style : {static_cast<DWORD>(BS_PUSHBUTTON), static_cast<DWORD>(BS_AUTOCHECKBOX)}) {
    HWND b = Make("BUTTON", style | WS_TABSTOP, 7, "Press");
    wnd::PumpMessages();
    Take();
    // Both points are in the button's client area terms. The button is 24 high, so y = 92 lies
    // well below it; InputMouse takes screen coordinates, hence the conversion.
    POINT in{20, 12}, out{20, 12 + 80};
    ClientToScreen(b, &in);
    ClientToScreen(b, &out);
    wnd::InputMouse(wnd::Mouse::LeftDown, in.x, in.y);
    wnd::InputMouse(wnd::Mouse::Move, out.x, out.y);
    wnd::InputMouse(wnd::Mouse::LeftUp, out.x, out.y);
    wnd::PumpMessages();
    EXPECT_EQ(Take(), Notices{}) << style;
    // A check box that had changed on the press instead of the click would show 1 here.
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 0) << style;
    wnd::InputMouse(wnd::Mouse::LeftDown, in.x, in.y);
    wnd::InputMouse(wnd::Mouse::Move, out.x, out.y);
    wnd::InputMouse(wnd::Mouse::Move, in.x, in.y);
    wnd::InputMouse(wnd::Mouse::LeftUp, in.x, in.y);
    wnd::PumpMessages();
    EXPECT_EQ(Take(), (Notices{{7, BN_CLICKED}})) << style;
    DestroyWindow(b);
  }
}

TEST_F(Controls, OnlyNotifyButtonsReportMoreThanClicks) {
  HWND plain = Make("BUTTON", BS_PUSHBUTTON, 1, "Plain", 10, 10);
  HWND notify = Make("BUTTON", BS_PUSHBUTTON | BS_NOTIFY, 2, "Notify", 10, 40);
  wnd::PumpMessages();
  // The plain button starts with the focus, so the click on the other one has to move it and
  // BN_SETFOCUS can be seen.
  SetFocus(plain);
  Take();
  wnd::Click(plain, 5, 5);
  wnd::Click(notify, 5, 5);
  wnd::PumpMessages();
  // The plain button loses the focus in this sequence too, yet reports only its click. The
  // notifying one reports focus, press, release and click, in that order.
  EXPECT_EQ(Take(), (Notices{{1, BN_CLICKED}, {2, BN_SETFOCUS}, {2, BN_HILITE}, {2, BN_UNHILITE}, {2, BN_CLICKED}}));
  EnableWindow(notify, FALSE);
  // Disabling the focused button takes the focus from it first, so BN_KILLFOCUS comes before
  // BN_DISABLE. Both are sent directly, so they are there without pumping.
  EXPECT_EQ(Take(), (Notices{{2, BN_KILLFOCUS}, {2, BN_DISABLE}}));
}

// A group runs from one WS_GROUP control up to the next, in creation order: A and B form one, C
// starts another. A and C begin checked; the click on B must clear A and leave C alone.
TEST_F(Controls, AutomaticRadioButtonsClearTheirGroup) {
  HWND a = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 1, "A", 10, 10);
  HWND b = Make("BUTTON", BS_AUTORADIOBUTTON, 2, "B", 10, 40);
  HWND c = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 3, "C", 10, 70);  // another group
  SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
  wnd::Click(b, 5, 5);
  wnd::PumpMessages();
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), 1);
}

TEST_F(Controls, SingleSelectionListAnswersAsWindows) {
  // LBS_NOINTEGRALHEIGHT keeps the height as given instead of trimming it to whole rows.
  HWND l = Make("LISTBOX", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 9, "", 10, 10, 120, 60);
  const char* names[] = {"marathi", "Hindi", "bengali", "Assamese"};
  for (const char* n : names) SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
  char text[32];
  const char* sorted[] = {"Assamese", "bengali", "Hindi", "marathi"};  // case ignored
  for (int i = 0; i < 4; ++i) {
    SendMessageA(l, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, sorted[i]);
  }
  // The rows are a script, not independent cases: each works on the state the earlier ones left,
  // so their order matters. "Hindi" is selected at 2, the insertion at 1 pushes it to 3
  // (LB_INSERTSTRING does not sort, even in a sorted list), and deleting that row returns the 4
  // items left. Clearing the selection with -1 returns LB_ERR although it succeeds, as the row
  // after it confirms.
  const struct {
    const char* what;
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT want;
  } kCases[] = {
      {"count", LB_GETCOUNT, 0, 0, 4},
      {"no selection yet", LB_GETCURSEL, 0, 0, LB_ERR},
      {"select", LB_SETCURSEL, 2, 0, 2},
      {"selected", LB_GETCURSEL, 0, 0, 2},
      {"selected item", LB_GETSEL, 2, 0, 1},
      {"other item", LB_GETSEL, 1, 0, 0},
      {"bad index", LB_GETSEL, 9, 0, LB_ERR},
      {"multiple-selection count", LB_GETSELCOUNT, 0, 0, LB_ERR},
      {"multiple-selection items", LB_GETSELITEMS, 4, 0, LB_ERR},
      {"multiple-selection set", LB_SETSEL, TRUE, 1, LB_ERR},
      {"prefix, no case", LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("HIN"), 2},
      {"prefix after the last wraps", LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("a"), 0},
      {"exact", LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("hin"), LB_ERR},
      {"insert at an index", LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz"), 1},
      {"insert past the end", LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x"), LB_ERR},
      {"the selection moved with its item", LB_GETCURSEL, 0, 0, 3},
      {"item data", LB_SETITEMDATA, 3, 0x1234, TRUE},
      {"item data back", LB_GETITEMDATA, 3, 0, 0x1234},
      {"item data of no item", LB_GETITEMDATA, 9, 0, LB_ERR},
      {"delete", LB_DELETESTRING, 1, 0, 4},
      {"clear the selection", LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},
      {"cleared", LB_GETCURSEL, 0, 0, LB_ERR},
  };
  for (const auto& c : kCases) EXPECT_EQ(SendMessageA(l, c.msg, c.w, c.l), c.want) << c.what;
  // The user's choice: a click and the arrow keys, each noticed.
  wnd::PumpMessages();
  Take();
  int h = static_cast<int>(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0));
  // One and a half item heights down is the middle of row 1. The click selects it and the Down key
  // moves on to 2, which gives the two LBN_SELCHANGE notices after the one for the focus.
  wnd::Click(l, 5, h + h / 2);
  wnd::TypeKeys("");
  wnd::InputKey(VK_DOWN, true);
  wnd::InputKey(VK_DOWN, false);
  wnd::PumpMessages();
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Take(), (Notices{{9, LBN_SETFOCUS}, {9, LBN_SELCHANGE}, {9, LBN_SELCHANGE}}));
}

TEST_F(Controls, MultipleAndExtendedSelection) {
  HWND multi = Make("LISTBOX", LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT, 1, "", 10, 10, 120, 200);
  HWND ext = Make("LISTBOX", LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 2, "", 140, 10, 120, 200);
  for (HWND l : {multi, ext})
    for (const char* s : {"a", "b", "c", "d", "e"}) SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // LB_SETCURSEL is for single-selection lists only; LB_SETSEL and the range messages do the work
  // here.
  EXPECT_EQ(SendMessageA(multi, LB_SETCURSEL, 1, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(multi, LB_SELITEMRANGEEX, 1, 3), LB_OKAY);
  EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 3);
  // Items 1 to 3 are selected at this point. A first index above the last deselects the range,
  // here 2 and 3, and leaves only item 1.
  EXPECT_EQ(SendMessageA(multi, LB_SELITEMRANGEEX, 3, 2), LB_OKAY);  // reversed: cleared
  int items[5] = {};
  EXPECT_EQ(SendMessageA(multi, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(items)), 1);
  EXPECT_EQ(items[0], 1);
  // An index of -1 means every item.
  EXPECT_EQ(SendMessageA(multi, LB_SETSEL, TRUE, -1), LB_OKAY);
  EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 5);
  // Clicks toggle a multiple-selection list; Shift and Ctrl work an
  // extended one.
  int h = static_cast<int>(SendMessageA(multi, LB_GETITEMHEIGHT, 0, 0));
  // All items of this list are selected, so the click on row 0 turns it off. In the extended list
  // the plain click selects 0 and sets the anchor, Shift extends to 2, and Ctrl adds 4 without
  // dropping the rest.
  wnd::Click(multi, 5, h / 2);
  wnd::Click(ext, 5, h / 2);
  wnd::InputKey(VK_SHIFT, true);
  wnd::Click(ext, 5, 2 * h + h / 2);
  wnd::InputKey(VK_SHIFT, false);
  wnd::InputKey(VK_CONTROL, true);
  wnd::Click(ext, 5, 4 * h + h / 2);
  wnd::InputKey(VK_CONTROL, false);
  wnd::PumpMessages();
  EXPECT_EQ(SendMessageA(multi, LB_GETSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageA(ext, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(items)), 4);
  EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{0, 1, 2, 4}));
}

TEST_F(Controls, EditsTypeSelectAndNotify) {
  HWND e = Make("EDIT", ES_AUTOHSCROLL | WS_BORDER, 3);
  SetFocus(e);
  wnd::PumpMessages();
  Take();
  // Eight keys: "Ram" is typed, two backspaces leave "R", and "avi" completes "Ravi". Each
  // backspace changes the text as well, so it counts in the notices below.
  wnd::TypeKeys("Ram\b\bavi");
  wnd::PumpMessages();
  char text[64];
  GetWindowTextA(e, text, sizeof text);
  EXPECT_STREQ(text, "Ravi");
  int changes = 0, updates = 0;
  for (const Notice& n : Take()) {
    changes += n.code == EN_CHANGE;
    updates += n.code == EN_UPDATE;
  }
  EXPECT_EQ(changes, 8);  // one for every key that changed the text
  EXPECT_EQ(updates, 8);
  // Shift+Home selects back to the start; typing replaces the selection.
  wnd::InputKey(VK_SHIFT, true);
  wnd::InputKey(VK_HOME, true);
  wnd::InputKey(VK_HOME, false);
  wnd::InputKey(VK_SHIFT, false);
  wnd::PumpMessages();
  // Started at 9, a value neither result can have, so that the 0 shows EM_GETSEL wrote to them.
  DWORD s = 9, t = 9;
  SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(t, 4u);
  // Cut to the clipboard and paste twice.
  wnd::InputKey(VK_CONTROL, true);
  // With Ctrl held these are commands: X cuts the selected "Ravi" and leaves the edit empty, then
  // each V pastes it once.
  wnd::TypeKeys("xvv");
  wnd::InputKey(VK_CONTROL, false);
  wnd::PumpMessages();
  GetWindowTextA(e, text, sizeof text);
  EXPECT_STREQ(text, "RaviRavi");
  // A program's text: a change notice too, and the caret at the start.
  Take();
  SetWindowTextA(e, "new");
  EXPECT_EQ(Take(), (Notices{{3, EN_UPDATE}, {3, EN_CHANGE}}));
  // With null pointers the selection comes only in the return value, start in the low word and end
  // in the high word.
  EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), MAKELONG(0, 0));
}

TEST_F(Controls, EditLimitsAndNumbers) {
  HWND n = Make("EDIT", ES_NUMBER | ES_AUTOHSCROLL, 4);
  // The limit holds for typing: "1", "2" and "3" fill it. The letter is refused for not being a
  // digit, with a beep; the digits after the third are refused for want of room, with EN_MAXTEXT
  // and no beep.
  SendMessageA(n, EM_LIMITTEXT, 3, 0);
  SetFocus(n);
  platform::ClearMessageBoxes();
  wnd::TypeKeys("1a2345");
  wnd::PumpMessages();
  char text[16];
  GetWindowTextA(n, text, sizeof text);
  EXPECT_STREQ(text, "123");
  EXPECT_EQ(platform::BeepsSounded().size(), 1u);  // the letter
  int maxText = 0;
  for (const Notice& x : Take()) maxText += x.code == EN_MAXTEXT;
  EXPECT_EQ(maxText, 2);  // "4" and "5" found no room
  EXPECT_EQ(SendMessageA(n, EM_GETLIMITTEXT, 0, 0), 3);
  // A read-only edit takes no typing.
  SendMessageA(n, EM_SETREADONLY, TRUE, 0);
  wnd::TypeKeys("\b");
  wnd::PumpMessages();
  GetWindowTextA(n, text, sizeof text);
  EXPECT_STREQ(text, "123");
}

TEST_F(Controls, RichEditTakesBackspaceAsAKeyAndEditAsACharacter) {
  HWND rich = Make("RichEdit20A", ES_MULTILINE, 5, "abc");
  HWND edit = Make("EDIT", ES_AUTOHSCROLL, 6, "abc", 10, 50);
  for (HWND h : {rich, edit}) {
    // Puts the caret after the "c", so each deletion takes the last letter.
    SendMessageA(h, EM_SETSEL, 3, 3);
    // A posted key-down of Backspace, as the keyboard hook sends it.
    PostMessageA(h, WM_KEYDOWN, VK_BACK, 0x000E0001);
    wnd::PumpMessages();
    SendMessageA(h, WM_CHAR, 8, 0x000E0001);
  }
  char text[16];
  GetWindowTextA(rich, text, sizeof text);
  EXPECT_STREQ(text, "ab");  // the key deleted; the character 8 is ignored
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "a");  // the key became a character 8, then a second one
}

TEST_F(Controls, ComboBoxesNoticeTheChoice) {
  HWND c = Make("COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 7, "", 10, 10, 150, 120);
  // CBS_SORT orders the items English 0, Hindi 1, Kannada 2; the indexes below rest on this.
  for (const char* s : {"Kannada", "Hindi", "English"}) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  RECT r;
  GetWindowRect(c, &r);
  EXPECT_LT(r.bottom - r.top, 120);  // the field; the rest is the dropped list's
  EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 1, 0), 1);
  char text[32];
  GetWindowTextA(c, text, sizeof text);
  EXPECT_STREQ(text, "Hindi");
  // An index out of range fails and also clears the choice, so CB_GETCURSEL reports none
  // afterwards.
  EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("hi")), 1);
  SetFocus(c);
  wnd::PumpMessages();
  Take();
  // The arrow keys on the closed list: the choice is taken at once.
  wnd::InputKey(VK_DOWN, true);
  wnd::InputKey(VK_DOWN, false);
  wnd::PumpMessages();
  // Down moves from Hindi to Kannada. The list never opens, so there is no CBN_DROPDOWN or
  // CBN_CLOSEUP.
  EXPECT_EQ(Take(), (Notices{{7, CBN_SELCHANGE}, {7, CBN_SELENDOK}}));
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
  // Dropped with the mouse, an item clicked.
  wnd::Click(c, 5, 5);
  wnd::PumpMessages();
  EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  RECT field;
  GetWindowRect(c, &field);
  int h = static_cast<int>(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0));
  // The dropped list hangs below the field: one pixel for its border, then half an item height, is
  // the middle of the first row, English. The points come from GetWindowRect and are already in
  // screen coordinates.
  wnd::InputMouse(wnd::Mouse::LeftDown, field.left + 10, field.bottom + 1 + h / 2);
  wnd::InputMouse(wnd::Mouse::LeftUp, field.left + 10, field.bottom + 1 + h / 2);
  wnd::PumpMessages();
  EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Take(), (Notices{{7, CBN_DROPDOWN}, {7, CBN_SELCHANGE}, {7, CBN_SELENDOK}, {7, CBN_CLOSEUP}}));
  // F4 drops it, Esc closes without a choice.
  wnd::InputKey(VK_F4, true);
  wnd::InputKey(VK_F4, false);
  wnd::InputKey(VK_ESCAPE, true);
  wnd::InputKey(VK_ESCAPE, false);
  wnd::PumpMessages();
  // Closing with Esc gives CBN_SELENDCANCEL in place of CBN_SELENDOK, which is how a parent tells
  // a dismissed list from a choice.
  EXPECT_EQ(Take(), (Notices{{7, CBN_DROPDOWN}, {7, CBN_SELENDCANCEL}, {7, CBN_CLOSEUP}}));
}

TEST_F(Controls, DropDownComboTypesInItsEdit) {
  HWND c = Make("COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL, 8, "", 10, 10, 150, 100);
  SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Sanskrit"));
  SetFocus(c);
  wnd::PumpMessages();
  Take();
  wnd::TypeKeys("Tamil");
  wnd::PumpMessages();
  char text[32];
  GetWindowTextA(c, text, sizeof text);
  EXPECT_STREQ(text, "Tamil");
  int edits = 0;
  for (const Notice& n : Take()) edits += n.code == CBN_EDITCHANGE;
  // One for each letter of "Tamil".
  EXPECT_EQ(edits, 5);
  SendMessageA(c, CB_SETCURSEL, 0, 0);
  GetWindowTextA(c, text, sizeof text);
  EXPECT_STREQ(text, "Sanskrit");
}

TEST_F(Controls, UpDownKeepsItsBuddyInStep) {
  HWND edit = Make("EDIT", ES_NUMBER | WS_BORDER, 20, "", 10, 10, 80, 22);
  // UDS_AUTOBUDDY takes the window before it in the Z order as buddy, so the edit must be made
  // first. The position given here does not matter, since UDS_ALIGNRIGHT moves the control to the
  // buddy.
  HWND spin = Make("msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 21, "", 0, 0,
                   16, 22);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT er, sr;
  GetWindowRect(edit, &er);
  GetWindowRect(spin, &sr);
  EXPECT_EQ(sr.left, er.right);  // aligned at the buddy's right edge
  EXPECT_EQ(sr.top, er.top);
  Take();
  SendMessageA(spin, UDM_SETRANGE32, 0, 32767);
  SendMessageA(spin, UDM_SETPOS32, 0, 1234);
  char text[16];
  GetWindowTextA(edit, text, sizeof text);
  // UDS_SETBUDDYINT writes the position with a thousands separator. The edit is ES_NUMBER, but
  // that restricts typing, not text set by a program.
  EXPECT_STREQ(text, "1,234");
  // Filling the buddy is a change of the edit: a page counts it as dirty.
  EXPECT_EQ(Take(), (Notices{{20, EN_UPDATE}, {20, EN_CHANGE}}));
  // The upper arrow counts up, the buddy's Up key too.
  wnd::Click(spin, 8, 2);
  SetFocus(edit);
  wnd::InputKey(VK_UP, true);
  wnd::InputKey(VK_UP, false);
  wnd::PumpMessages();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1236);
  // The first scroll message is the click's and carries the new position, not the old one.
  EXPECT_EQ(scrolls.front(), (std::pair<int, int>{SB_THUMBPOSITION, 1235}));
  // A number typed into the buddy is the position.
  SetWindowTextA(edit, "77");
  EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 77);
  SetWindowTextA(edit, "x");
  // UDM_GETPOS reads the buddy's text; a nonzero high word says it could not be taken as a
  // position.
  EXPECT_NE(HIWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 0);
}

// A progress bar shows its position as a share of its range, which may pass
// 16 bits; a smooth bar is one bar in its own colours.
TEST_F(Controls, ProgressBarsShowTheirShareOfTheRange) {
  HWND bar = Make("msctls_progress32", PBS_SMOOTH, 22, "", 10, 10, 204, 20);
  SendMessageA(bar, PBM_SETRANGE32, 0, 400000);
  SendMessageA(bar, PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
  SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(0, 0, 255));
  // PBM_SETPOS returns the position before the call: 0 here, and below the held 400000 rather than
  // the 500000 asked for.
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 500000, 0), 0);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 400000);  // held to the range
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 100000, 0), 400000);
  wnd::PumpMessages();
  // A quarter of the 200 pixels inside the edge: 2 to 52.
  platform::Pixels p = wnd::Snapshot(host);
  // The bar starts at x = 10 in the host and y = 20 is its middle row. 100000 of 400000 fills 50
  // pixels, so the samples at 3 and 51 are bar and those at 53 and 150 background. Pixels are
  // alpha, red, green, blue from the top byte down, unlike RGB(), which puts red lowest.
  EXPECT_EQ(p.At(10 + 3, 20), 0xFF0000FFu);
  EXPECT_EQ(p.At(10 + 51, 20), 0xFF0000FFu);
  EXPECT_EQ(p.At(10 + 53, 20), 0xFFFFFFFFu);
  EXPECT_EQ(p.At(10 + 150, 20), 0xFFFFFFFFu);
}

}  // namespace
