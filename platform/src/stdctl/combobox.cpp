// "COMBOBOX": an edit (or a selection field) with a list that drops down.
#include <algorithm>
#include <cstring>
#include <vector>

#include "stdctl/control.h"

namespace platform::stdctl {
namespace {

constexpr int kEditId = 1001, kListId = 1000;
// Names the window property on the edit that holds the combo's handle; EditHook finds its way back
// to the Combo through it.
constexpr char kComboProp[] = "platform.combo";

// Fetches the edit class's own window procedure, to which EditHook hands on what it does not
// handle itself.
WNDPROC EditClassProc() {
  WNDCLASSA wc{};
  GetClassInfoA(nullptr, "EDIT", &wc);
  return wc.lpfnWndProc;
}

// items_ and sel_ are the truth; the list window is a copy filled by Mirror, and the edit shows
// the text of the choice until the user types over it. A CBS_SIMPLE combo has its list as a child
// from creation on, while the other kinds build a popup list in Drop and destroy it in Close.
// Selections by the user notify the parent, those made by CB_ messages do not.
class Combo : public Control {
 public:
  using Control::Control;

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    int count = static_cast<int>(items_.size());
    switch (m) {
      case WM_CREATE: Create(); return 0;
      case WM_DESTROY:
        // A dropped list is a popup owned by the root window, so it would outlive the combo if it
        // were not destroyed here. The list of a simple combo is a child and goes with its parent.
        if (list_ && Kind() != CBS_SIMPLE) DestroyWindow(list_);
        list_ = nullptr;
        return 0;
      case WM_SETFONT:
        font = reinterpret_cast<HFONT>(w);
        if (edit_) SendMessageA(edit_, WM_SETFONT, w, 0);
        if (list_) SendMessageA(list_, WM_SETFONT, w, 0);
        Layout(true);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
      case WM_SIZE: Layout(false); return 0;
      // DLGC_WANTMESSAGE claims Enter and Escape while the list is down; otherwise a dialog would
      // take them for its default and cancel buttons.
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTMESSAGE : 0);
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_ENABLE:
        if (edit_) EnableWindow(edit_, w != 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case WM_SETFOCUS:
        // With an edit the focus moves on to it, and EditHook sends CBN_SETFOCUS and CBN_KILLFOCUS
        // in place of these two handlers.
        if (edit_) {
          SetFocus(edit_);
          return 0;
        }
        focused_ = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(CBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        if (edit_) return 0;
        if (dropped_) Close(false);
        focused_ = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(CBN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: MouseDown(GET_X_LPARAM(l), GET_Y_LPARAM(l)); return 0;
      case WM_MOUSEMOVE: MouseMove(GET_X_LPARAM(l), GET_Y_LPARAM(l)); return 0;
      case WM_LBUTTONUP: MouseUp(GET_X_LPARAM(l), GET_Y_LPARAM(l)); return 0;
      case WM_MOUSEWHEEL:
        if (dropped_ && list_) return SendMessageA(list_, m, w, l);
        // One notch away from the user is +120, which divides to 1 and picks the item above; Move
        // stops at both ends of the list.
        Move(sel_ - static_cast<short>(HIWORD(w)) / WHEEL_DELTA);
        return 0;
      case WM_KEYDOWN: Key(static_cast<int>(w)); return 0;
      case WM_SYSKEYDOWN:
        if (w == VK_DOWN || w == VK_UP) {
          dropped_ ? Close(true) : Drop();
          return 0;
        }
        return DefWindowProcA(hwnd, m, w, l);
      case WM_CHAR:
        if (!edit_ && static_cast<unsigned char>(w) >= 32) {
          // The search begins after the current item and wraps round, so typing the same letter
          // repeatedly steps through the items that start with it.
          int found = Find(sel_, std::string(1, static_cast<char>(w)), false);
          if (found >= 0) Move(found);
        }
        return 0;
      case WM_COMMAND: Child(HIWORD(w), reinterpret_cast<HWND>(l)); return 0;
      case WM_SETTEXT: {
        if (edit_) return SendMessageA(edit_, m, w, l);
        auto* s = reinterpret_cast<LPCSTR>(l);
        // Without an edit there is no free text: setting the text selects the item that matches it
        // in full, and fails if none does.
        int found = s ? Find(-1, s, true) : -1;
        if (found < 0) return CB_ERR;
        sel_ = found;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      case WM_GETTEXT:
      case WM_GETTEXTLENGTH: {
        if (edit_) return SendMessageA(edit_, m, w, l);
        std::string t = sel_ >= 0 ? items_[sel_].text : "";
        if (m == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
        auto* out = reinterpret_cast<LPSTR>(l);
        if (!out || w == 0) return 0;
        // One place is kept for the closing zero: a buffer of 4 gets "Hel" from "Hello", and 3 is
        // returned.
        size_t n = std::min(t.size(), static_cast<size_t>(w - 1));
        std::memcpy(out, t.data(), n);
        out[n] = 0;
        return static_cast<LRESULT>(n);
      }
      case CB_ADDSTRING:
      case CB_INSERTSTRING: {
        auto* s = reinterpret_cast<LPCSTR>(l);
        Item it;
        it.text = s ? s : "";
        int at = count;
        if (m == CB_ADDSTRING && (Style() & CBS_SORT)) {
          at = 0;
          while (at < count && CompareNoCase(items_[at].text, it.text) <= 0) ++at;
        } else if (m == CB_INSERTSTRING && static_cast<int>(w) != -1) {
          at = static_cast<int>(w);
          if (at < 0 || at > count) return CB_ERR;
        }
        items_.insert(items_.begin() + at, it);
        // Keeps the same item selected when one is put in at or before it: with sel_ 2, an insert
        // at 1 makes it 3 and an insert at 3 leaves it.
        if (sel_ >= at) ++sel_;
        Mirror();
        return at;
      }
      case CB_DELETESTRING: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count) return CB_ERR;
        items_.erase(items_.begin() + at);
        // Deleting the selected item leaves no selection; deleting one before it moves the index
        // down with its item.
        if (sel_ == at) sel_ = -1;
        else if (sel_ > at) --sel_;
        Mirror();
        return static_cast<LRESULT>(items_.size());
      }
      case CB_RESETCONTENT:
        items_.clear();
        sel_ = -1;
        Mirror();
        SetEditText("");
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
      case CB_GETCOUNT: return count;
      case CB_GETCURSEL: return sel_;
      case CB_SETCURSEL: {
        int at = static_cast<int>(w);
        // An index out of range clears the selection and the edit just as -1 does, and CB_ERR is
        // the answer in both cases.
        if (at < -1 || at >= count) at = -1;
        sel_ = at;
        Mirror();
        SetEditText(at >= 0 ? items_[at].text : "");
        InvalidateRect(hwnd, nullptr, TRUE);
        return at < 0 ? CB_ERR : at;
      }
      case CB_GETLBTEXT: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count || !l) return CB_ERR;
        // No size comes with the message: the caller's buffer must have room for the length
        // CB_GETLBTEXTLEN gives plus the closing zero.
        std::memcpy(reinterpret_cast<char*>(l), items_[at].text.c_str(), items_[at].text.size() + 1);
        return static_cast<LRESULT>(items_[at].text.size());
      }
      case CB_GETLBTEXTLEN: {
        int at = static_cast<int>(w);
        return at < 0 || at >= count ? CB_ERR : static_cast<LRESULT>(items_[at].text.size());
      }
      case CB_GETITEMDATA: {
        int at = static_cast<int>(w);
        return at < 0 || at >= count ? CB_ERR : items_[at].data;
      }
      case CB_SETITEMDATA: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count) return CB_ERR;
        items_[at].data = l;
        return CB_OKAY;
      }
      case CB_FINDSTRING:
      case CB_FINDSTRINGEXACT:
      case CB_SELECTSTRING: {
        auto* s = reinterpret_cast<LPCSTR>(l);
        int found = Find(static_cast<int>(w), s ? s : "", m == CB_FINDSTRINGEXACT);
        // Goes through CB_SETCURSEL so that the list, the edit and the painted field follow the
        // new selection.
        if (m == CB_SELECTSTRING && found >= 0) Handle(CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return found;
      }
      case CB_SHOWDROPDOWN:
        if (w) Drop();
        else Close(false);
        return TRUE;
      case CB_GETDROPPEDSTATE: return dropped_;
      case CB_GETDROPPEDCONTROLRECT: {
        if (!l) return CB_ERR;
        RECT r;
        GetWindowRect(hwnd, &r);
        r.bottom = r.top + fieldHeight_ + droppedHeight_;
        *reinterpret_cast<RECT*>(l) = r;
        return CB_OKAY;
      }
      case CB_GETITEMHEIGHT: return ItemHeight();
      case CB_SETITEMHEIGHT: return CB_OKAY;
      case CB_GETEDITSEL: return edit_ ? SendMessageA(edit_, EM_GETSEL, w, l) : CB_ERR;
      // The casts keep the sign, so a high word of 0xFFFF reaches the edit as -1, the end of the
      // text; a start of 0 with it selects everything.
      case CB_SETEDITSEL: return edit_ ? (SendMessageA(edit_, EM_SETSEL, static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))), TRUE) : CB_ERR;
      case CB_LIMITTEXT: return edit_ ? (SendMessageA(edit_, EM_LIMITTEXT, w, 0), TRUE) : CB_ERR;
      default: return DefWindowProcA(hwnd, m, w, l);
    }
  }

  // The edit of a drop-down combo passes the keys that work the list on.
  static LRESULT EditHook(HWND h, UINT m, WPARAM w, LPARAM l) {
    HWND combo = static_cast<HWND>(GetPropA(h, kComboProp));
    Combo* c = combo ? StateOf<Combo>(combo) : nullptr;
    static WNDPROC edit = EditClassProc();
    if (c) {
      switch (m) {
        case WM_GETDLGCODE: return CallWindowProcA(edit, h, m, w, l) | (c->dropped_ ? DLGC_WANTALLKEYS : 0);
        case WM_KEYDOWN:
          if (w == VK_UP || w == VK_DOWN || w == VK_PRIOR || w == VK_NEXT || w == VK_F4 ||
              (c->dropped_ && (w == VK_RETURN || w == VK_ESCAPE))) {
            c->Key(static_cast<int>(w));
            return 0;
          }
          break;
        case WM_SYSKEYDOWN:
          if (w == VK_UP || w == VK_DOWN) return SendMessageA(combo, m, w, l);
          break;
        case WM_CHAR:
          if (c->dropped_ && (w == '\r' || w == 27)) return 0;
          break;
        case WM_SETFOCUS: {
          // The edit takes the focus first, then its text is selected, and the parent hears of it
          // last.
          LRESULT r = CallWindowProcA(edit, h, m, w, l);
          SendMessageA(h, EM_SETSEL, 0, -1);
          c->Notify(CBN_SETFOCUS);
          return r;
        }
        case WM_KILLFOCUS: {
          LRESULT r = CallWindowProcA(edit, h, m, w, l);
          // Closing comes first, so the parent gets CBN_SELENDCANCEL and CBN_CLOSEUP before
          // CBN_KILLFOCUS.
          if (c->dropped_) c->Close(false);
          c->Notify(CBN_KILLFOCUS);
          return r;
        }
        case WM_NCDESTROY: RemovePropA(h, kComboProp); break;
        default: break;
      }
    }
    return CallWindowProcA(edit, h, m, w, l);
  }

 private:
  // The low two bits of the style tell the kind: 1 is CBS_SIMPLE, 2 CBS_DROPDOWN and 3
  // CBS_DROPDOWNLIST.
  int Kind() const { return static_cast<int>(Style() & 3); }

  int ItemHeight() const {
    return FontHeight();
  }
  int ButtonWidth() const { return Kind() == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL); }

  void Create() {
    // WS_VSCROLL asks for a scroll bar in the list, not on the field.
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(Style() & ~(WS_VSCROLL | WS_HSCROLL)));
    RECT c;
    GetClientRect(hwnd, &c);
    int kind = Kind();
    if (kind == CBS_SIMPLE || kind == CBS_DROPDOWN) {
      DWORD es = WS_CHILD | WS_VISIBLE | ((Style() & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
      edit_ = CreateWindowExA(0, "EDIT", "", es, 0, 0, 1, 1, hwnd, reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
      // Set before the procedure is swapped, so that EditHook finds the combo from its first
      // message on.
      SetPropA(edit_, kComboProp, hwnd);
      SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditHook));
    }
    if (kind == CBS_SIMPLE)
      list_ = CreateWindowExA(0, "LISTBOX", "",
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 1,
                              1, hwnd, reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
    // The height asked at creation is the height with the list dropped.
    createdHeight_ = c.bottom;
    Layout(true);
  }

  // Only creation and a new font pass resize as true. WM_SIZE passes false, so the SetWindowPos
  // below does not set off another resize. For a drop-down created 120 high with items of 16, the
  // field gets 22, the list may take 98, and the window shrinks to the field.
  void Layout(bool resize) {
    fieldHeight_ = ItemHeight() + 6;
    RECT c;
    GetClientRect(hwnd, &c);
    if (Kind() != CBS_SIMPLE) {
      droppedHeight_ = std::max(ItemHeight() + 2, createdHeight_ - fieldHeight_);
      if (resize && c.bottom != fieldHeight_) {
        RECT w;
        GetWindowRect(hwnd, &w);
        // The difference between window and client height is added so that the client area, not
        // the whole window, ends up at fieldHeight_.
        SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, fieldHeight_ + (w.bottom - w.top - c.bottom),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(hwnd, &c);
      }
    }
    if (edit_) MoveWindow(edit_, 3, 3, std::max(1, static_cast<int>(c.right) - 6 - ButtonWidth()), fieldHeight_ - 6, TRUE);
    if (list_ && Kind() == CBS_SIMPLE)
      MoveWindow(list_, 0, fieldHeight_, c.right, std::max(1, static_cast<int>(c.bottom) - fieldHeight_), TRUE);
  }

  int Find(int after, const std::string& s, bool exact) const {
    int count = static_cast<int>(items_.size());
    if (!count) return CB_ERR;
    // A start of -1 or past the end begins at item 0, otherwise at the item after it, and the
    // starting item is tried last: with four items and after = 2 the order is 3, 0, 1, 2.
    int start = after < 0 || after >= count ? 0 : after + 1;
    for (int k = 0; k < count; ++k) {
      int i = (start + k) % count;
      if (exact ? CompareNoCase(items_[i].text, s) == 0 : StartsWithNoCase(items_[i].text, s)) return i;
    }
    return CB_ERR;
  }

  // The list window shows the items and the selection.
  void Mirror() {
    // A closed drop-down has no list window; Drop calls this again once it has made one. The list
    // is created without LBS_SORT, so its indices match those of items_, and the reset makes it
    // necessary to set the selection anew.
    if (!list_) return;
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    for (const Item& it : items_) SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(it.text.c_str()));
    SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(sel_), 0);
  }

  void SetEditText(const std::string& t) {
    if (!edit_) return;
    // SetWindowTextA makes the edit report a change before it returns. Child ignores such reports
    // while quiet_ is set, so the parent gets CBN_EDITCHANGE for typing and not for text put in
    // here.
    quiet_ = true;
    SetWindowTextA(edit_, t.c_str());
    quiet_ = false;
    SendMessageA(edit_, EM_SETSEL, 0, -1);
  }

  // A selection the user made with the keys or the list.
  void Move(int to) {
    int count = static_cast<int>(items_.size());
    if (!count) return;
    // Up on the first item asks for -1, is held at 0 and ends at the next test without a
    // notification.
    to = std::clamp(to, 0, count - 1);
    if (to == sel_) return;
    sel_ = to;
    if (list_) SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    SetEditText(items_[to].text);
    InvalidateRect(hwnd, nullptr, TRUE);
    // The parent may destroy the combo while it handles the notification, so the handle is copied
    // and tested before the object is used again.
    HWND self = hwnd;
    Notify(CBN_SELCHANGE);
    // A closed list takes the choice at once.
    if (IsWindow(self) && !dropped_ && Kind() != CBS_SIMPLE) Notify(CBN_SELENDOK);
  }

  void Drop() {
    if (dropped_ || Kind() == CBS_SIMPLE) return;
    HWND self = hwnd;
    // Sent before anything is measured, because a parent may fill the list only now; the row count
    // below then sees the new items.
    Notify(CBN_DROPDOWN);
    if (!IsWindow(self)) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    // As many rows as there are items, up to what droppedHeight_ holds, and one row for an empty
    // list: 3 items of 16 within 98 give 3 rows and a height of 50.
    int rows = std::max(1, std::min(static_cast<int>(items_.size()), droppedHeight_ / ItemHeight()));
    int h = rows * ItemHeight() + 2;
    list_ = CreateWindowExA(WS_EX_TOOLWINDOW, "LISTBOX", "",
                            WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, r.left, r.bottom, r.right - r.left,
                            h, GetAncestor(hwnd, GA_ROOT), nullptr, nullptr, nullptr);
    if (!list_) return;
    SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    Mirror();
    // Shown without being activated: the focus has to stay with the combo or its edit, whose loss
    // of focus closes the list.
    ShowWindow(list_, SW_SHOWNA);
    dropped_ = true;
    before_ = sel_;
    // While the list is down the mouse belongs to the combo, even over the popup, which is why
    // InList has to translate the coordinates.
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  void Close(bool ok) {
    if (!dropped_) return;
    // The state is cleared before the capture, the window and the notifications are dealt with, so
    // a call that comes back in here returns at the first test.
    dropped_ = false;
    HWND list = list_;
    list_ = nullptr;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (list) DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, TRUE);
    HWND self = hwnd;
    Notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(self)) Notify(CBN_CLOSEUP);
  }

  bool InList(int x, int y, int* item) const {
    if (!list_) return false;
    // The point goes from the combo's client area by way of the screen to that of the list. A high
    // word set in the answer means it lies on no item, as in the blank space below the last one;
    // item is written only when the result is true.
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    ScreenToClient(list_, &p);
    RECT c;
    GetClientRect(list_, &c);
    if (p.x < 0 || p.y < 0 || p.x >= c.right || p.y >= c.bottom) return false;
    LRESULT r = SendMessageA(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    if (HIWORD(r)) return false;
    *item = LOWORD(r);
    return true;
  }

  bool InField(int x, int y) const {
    RECT c;
    GetClientRect(hwnd, &c);
    return x >= 0 && y >= 0 && x < c.right && y < c.bottom;
  }

  void MouseDown(int x, int y) {
    int item;
    if (dropped_) {
      if (InList(x, y, &item)) return;  // chosen on release
      Close(false);
      return;
    }
    RECT c;
    GetClientRect(hwnd, &c);
    bool onButton = x >= c.right - ButtonWidth();
    // With an edit only the arrow button drops the list; without one a press anywhere on the field
    // does.
    if (edit_ && !onButton) return;
    SetFocus(edit_ ? edit_ : hwnd);
    if (Kind() != CBS_SIMPLE) {
      Drop();
      releaseOpens_ = true;
    }
  }

  void MouseMove(int x, int y) {
    int item;
    // Only the highlight in the list follows the pointer; sel_ stays until the button is released.
    if (dropped_ && InList(x, y, &item)) SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }

  void MouseUp(int x, int y) {
    int item;
    if (!dropped_) return;
    if (InList(x, y, &item)) {
      HWND self = hwnd;
      // Releasing on the item already selected sends no CBN_SELCHANGE, yet the list still closes
      // with CBN_SELENDOK.
      if (item != sel_) {
        sel_ = item;
        SetEditText(items_[item].text);
        Notify(CBN_SELCHANGE);
      }
      if (IsWindow(self)) Close(true);
      return;
    }
    if (releaseOpens_ && InField(x, y)) {
      releaseOpens_ = false;  // the release of the click that dropped the list
      return;
    }
  }

  void Key(int vk) {
    int count = static_cast<int>(items_.size());
    bool alt = GetKeyState(VK_MENU) < 0;
    switch (vk) {
      case VK_F4: dropped_ ? Close(true) : Drop(); return;
      case VK_UP:
      case VK_DOWN:
        if (alt) {
          dropped_ ? Close(true) : Drop();
          return;
        }
        // With nothing selected either arrow picks the first item.
        Move(sel_ < 0 ? 0 : sel_ + (vk == VK_UP ? -1 : 1));
        return;
      // A page is one row less than the dropped list can hold, but at least one: 98 / 16 is 6, so
      // it moves by 5.
      case VK_PRIOR: Move(sel_ - std::max(1, droppedHeight_ / ItemHeight() - 1)); return;
      case VK_NEXT: Move(sel_ + std::max(1, droppedHeight_ / ItemHeight() - 1)); return;
      case VK_HOME:
        if (!edit_) Move(0);
        return;
      case VK_END:
        if (!edit_) Move(count - 1);
        return;
      case VK_RETURN:
      case VK_ESCAPE:
        if (dropped_) Close(vk == VK_RETURN);
        return;
      default: return;
    }
  }

  void Child(int code, HWND from) {
    // The second test matters for a combo without an edit: a command that comes with no window
    // handle would otherwise match the null edit_.
    if (from == edit_ && edit_) {
      if (quiet_) return;
      if (code == EN_CHANGE) Notify(CBN_EDITCHANGE);
      if (code == EN_UPDATE) Notify(CBN_EDITUPDATE);
    } else if (from == list_ && Kind() == CBS_SIMPLE) {
      if (code == LBN_SELCHANGE) {
        int at = static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
        // The list has already moved its own selection, so only sel_ and the edit need to catch
        // up.
        if (at >= 0 && at != sel_) {
          sel_ = at;
          SetEditText(items_[at].text);
          Notify(CBN_SELCHANGE);
        }
      }
      if (code == LBN_DBLCLK) Notify(CBN_DBLCLK);
    }
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    bool enabled = IsWindowEnabled(hwnd);
    HBRUSH brush = Colors(dc, edit_ ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    // A simple combo is taller than its field; the rest is covered by the child list, so painting
    // stops at the field.
    RECT field{0, 0, c.right, std::min<int>(fieldHeight_, c.bottom)};
    FillRect(dc, &field, Kind() == CBS_SIMPLE ? GetSysColorBrush(COLOR_BTNFACE) : brush);
    if (Kind() != CBS_SIMPLE) {
      Edge(dc, field, false);
      RECT b{field.right - 2 - ButtonWidth(), 2, field.right - 2, field.bottom - 2};
      FillColor(dc, b, GetSysColor(COLOR_BTNFACE));
      if (dropped_)
        Edge1(dc, b, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
      else
        Edge(dc, b, true);
      Arrow(dc, b, 1, enabled ? 0 : GetSysColor(COLOR_GRAYTEXT));
      if (!edit_) {
        RECT t{3, 3, b.left - 1, field.bottom - 3};
        // The highlight shows the focus on a closed combo; once the list is down, the selection is
        // marked there.
        bool highlight = focused_ && !dropped_;
        if (highlight) FillColor(dc, t, GetSysColor(COLOR_HIGHLIGHT));
        HGDIOBJ old = SelectObject(dc, Font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        if (sel_ >= 0) {
          RECT tt{t.left + 2, t.top, t.right, t.bottom};
          DrawTextA(dc, items_[sel_].text.c_str(), -1, &tt, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        SelectObject(dc, old);
        if (highlight) DrawFocusRect(dc, &t);
      }
    }
    EndPaint(hwnd, &ps);
  }

  std::vector<Item> items_;
  // sel_ is -1 or a valid index into items_. WM_GETTEXT and Paint test only for the negative case,
  // so code that removes items must correct it.
  int sel_ = -1, before_ = -1, fieldHeight_ = 20, droppedHeight_ = 100, createdHeight_ = 100;
  // edit_ is null for CBS_DROPDOWNLIST. For the kinds that drop down, list_ is set only while the
  // list is open.
  HWND edit_ = nullptr, list_ = nullptr;
  bool dropped_ = false, focused_ = false, quiet_ = false, releaseOpens_ = false;
};

}  // namespace

LRESULT ComboBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Combo>(h, m, w, l); }

}  // namespace platform::stdctl
