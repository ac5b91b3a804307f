// "LISTBOX": a list of strings with item data and single, multiple or
// extended selection.
#include <algorithm>
#include <cstring>
#include <vector>

#include "stdctl/control.h"

namespace platform::stdctl {

namespace {

// Keeps a vector of items and shows the part that starts at top_, either in one column or, with
// LBS_MULTICOLUMN, filled column by column. Messages enter through Handle: programs change items
// and selection directly, while mouse and keyboard go through SelectByUser, which also tells the
// parent. In single selection sel_ holds the chosen index; in the multiple and extended modes each
// item carries its own flag. Changes in content, size or font end in Refresh, which checks the
// scroll position again through SetTop and updates the scroll bar. Drawing and hit testing share
// the same row height and column width, so they must be changed together.
class ListBox : public Control {
 public:
  using Control::Control;

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    LRESULT r;
    if (m == WM_SETFONT) {
      font = reinterpret_cast<HFONT>(w);
      // Zero makes ItemHeight measure the new font at its next use, and it also drops a height set
      // by LB_SETITEMHEIGHT. Integral needs the new height, so the reset comes first.
      itemHeight_ = 0;
      Integral();
      Refresh();
      return 0;
    }
    if (FontMessage(m, w, l, &r)) return r;
    int count = static_cast<int>(items_.size());
    switch (m) {
      case WM_CREATE:
        // Remembered at creation because the system changes the WS_VSCROLL style bit as it hides
        // and shows the bar; a later look at the style could not tell whether a bar was asked for.
        wantsBar_ = (Style() & WS_VSCROLL) != 0;
        Integral();
        Refresh();
        return 0;
      case WM_SIZE: Integral(); Refresh(); return 0;
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
      case WM_SETFOCUS:
        focused_ = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (Style() & LBS_NOTIFY) Notify(LBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        focused_ = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (Style() & LBS_NOTIFY) Notify(LBN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN: MouseDown(GET_X_LPARAM(l), GET_Y_LPARAM(l), w); return 0;
      case WM_MOUSEMOVE:
        // The index is clamped, so a drag beyond the list still selects its nearest item and
        // scrolls to it. In the multiple modes dragging changes nothing.
        if (tracking_ && !Multiple()) SelectByUser(ItemAt(GET_X_LPARAM(l), GET_Y_LPARAM(l), true), false, false);
        return 0;
      case WM_LBUTTONUP:
        if (tracking_) {
          tracking_ = false;
          ReleaseCapture();
        }
        return 0;
      case WM_CAPTURECHANGED: tracking_ = false; return 0;
      case WM_LBUTTONDBLCLK:
        if (Style() & LBS_NOTIFY) Notify(LBN_DBLCLK);
        return 0;
      case WM_KEYDOWN: Key(static_cast<int>(w)); return 0;
      case WM_CHAR: TypeAhead(static_cast<char>(w)); return 0;
      case WM_VSCROLL:
      case WM_HSCROLL: Scroll(LOWORD(w), static_cast<short>(HIWORD(w))); return 0;
      case WM_MOUSEWHEEL: SetTop(top_ - 3 * static_cast<short>(HIWORD(w)) / WHEEL_DELTA * Rows()); return 0;

      case LB_ADDSTRING:
      case LB_INSERTSTRING: {
        auto* s = reinterpret_cast<LPCSTR>(l);
        Item it;
        it.text = s ? s : "";
        int at = count;
        if (m == LB_ADDSTRING && (Style() & LBS_SORT)) {
          // A linear search finds the place after all items that compare equal, so equal texts
          // keep the order in which they were added: "apple" added to "Apple", "pear" goes to
          // index 1.
          at = 0;
          while (at < count && CompareNoCase(items_[at].text, it.text) <= 0) ++at;
        } else if (m == LB_INSERTSTRING && static_cast<int>(w) != -1) {
          at = static_cast<int>(w);
          // An index equal to the count is accepted and appends, as -1 does. LB_INSERTSTRING does
          // not look at the sort style.
          if (at < 0 || at > count) return LB_ERR;
        }
        items_.insert(items_.begin() + at, it);
        // Keeps the selection on the same item: with sel_ at 2, an insert at 1 makes it 3. No
        // selection is -1, below any valid index, so it stays. In the multiple modes the flags
        // move with their items.
        if (!Multiple() && sel_ >= at) ++sel_;
        if (caret_ >= at && count > 0) ++caret_;
        Refresh();
        return at;
      }
      case LB_DELETESTRING: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count) return LB_ERR;
        items_.erase(items_.begin() + at);
        // Deleting the selected item leaves nothing selected and does not notify the parent; an
        // item removed before it moves the index down by one.
        if (sel_ == at) sel_ = -1;
        else if (sel_ > at) --sel_;
        if (caret_ >= static_cast<int>(items_.size())) caret_ = static_cast<int>(items_.size()) - 1;
        Refresh();
        return static_cast<LRESULT>(items_.size());
      }
      case LB_RESETCONTENT:
        items_.clear();
        sel_ = -1;
        caret_ = anchor_ = 0;
        top_ = 0;
        Refresh();
        return 0;
      case LB_GETCOUNT: return count;
      case LB_GETTEXT: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count || !l) return LB_ERR;
        // No buffer size comes with this message, so the caller must have room for the text and
        // its terminator, that is LB_GETTEXTLEN plus one.
        std::memcpy(reinterpret_cast<char*>(l), items_[at].text.c_str(), items_[at].text.size() + 1);
        return static_cast<LRESULT>(items_[at].text.size());
      }
      case LB_GETTEXTLEN: {
        int at = static_cast<int>(w);
        return at < 0 || at >= count ? LB_ERR : static_cast<LRESULT>(items_[at].text.size());
      }
      case LB_GETITEMDATA: {
        int at = static_cast<int>(w);
        return at < 0 || at >= count ? LB_ERR : items_[at].data;
      }
      case LB_SETITEMDATA: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count) return LB_ERR;
        items_[at].data = l;
        return TRUE;
      }
      case LB_SETCURSEL: {
        if (Multiple()) return LB_ERR;
        int at = static_cast<int>(w);
        if (at < -1 || at >= count) return LB_ERR;
        // A selection set by the program is not notified; LBN_SELCHANGE comes only from
        // SelectByUser.
        sel_ = at;
        if (at >= 0) {
          caret_ = at;
          Show(at);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return at == -1 ? LB_ERR : at;  // -1 clears the selection and still answers LB_ERR
      }
      // Without a single selected index, the multiple modes answer with the caret's item instead.
      case LB_GETCURSEL: return Multiple() ? (count ? caret_ : LB_ERR) : sel_;
      case LB_GETSEL: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count) return LB_ERR;
        return Multiple() ? items_[at].selected : at == sel_;
      }
      case LB_SETSEL: {
        if (!Multiple()) return LB_ERR;
        int at = static_cast<int>(l);
        if (at < -1 || at >= count) return LB_ERR;
        // Here w is the state and l the index; -1 sets all items to that state and leaves the
        // caret where it is.
        for (int i = 0; i < count; ++i)
          if (at == -1 || i == at) items_[i].selected = w != 0;
        if (at >= 0) caret_ = at;
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
      }
      case LB_GETSELCOUNT: {
        if (!Multiple()) return LB_ERR;
        return std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; });
      }
      case LB_GETSELITEMS: {
        if (!Multiple()) return LB_ERR;
        auto* out = reinterpret_cast<int*>(l);
        int n = 0;
        // Stops at the capacity given in w, so the result is the number of indexes stored and can
        // be less than the number selected.
        for (int i = 0; i < count && n < static_cast<int>(w); ++i)
          if (items_[i].selected) {
            if (out) out[n] = i;
            ++n;
          }
        return n;
      }
      case LB_SELITEMRANGE:
      case LB_SELITEMRANGEEX: {
        if (!Multiple()) return LB_ERR;
        int first, last;
        bool on;
        if (m == LB_SELITEMRANGE) {
          on = w != 0;
          // Both bounds share one 32-bit value here, which limits them to 65535; LB_SELITEMRANGEEX
          // takes each in its own parameter.
          first = LOWORD(l);
          last = HIWORD(l);
        } else {
          first = static_cast<int>(w);
          last = static_cast<int>(l);
          on = first <= last;  // reversed bounds clear the range
        }
        if (first > last) std::swap(first, last);
        // The range is cut to the existing items, and those outside it keep their state.
        for (int i = std::max(0, first); i <= std::min(last, count - 1); ++i) items_[i].selected = on;
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
      }
      case LB_FINDSTRING:
      case LB_FINDSTRINGEXACT:
      case LB_SELECTSTRING: {
        auto* s = reinterpret_cast<LPCSTR>(l);
        int found = Find(static_cast<int>(w), s ? s : "", m == LB_FINDSTRINGEXACT);
        if (m == LB_SELECTSTRING && found >= 0) {
          if (Multiple()) return LB_ERR;
          // Going through LB_SETCURSEL moves the caret and scrolls the found item into view as
          // well.
          Handle(LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        }
        return found;
      }
      case LB_GETTOPINDEX: return top_;
      case LB_SETTOPINDEX:
        // Index 0 is accepted even for an empty list, since that is where its top already is.
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= std::max(1, count)) return LB_ERR;
        SetTop(static_cast<int>(w));
        return LB_OKAY;
      case LB_GETCARETINDEX: return count ? caret_ : 0;
      case LB_SETCARETINDEX:
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= count) return LB_ERR;
        caret_ = static_cast<int>(w);
        Show(caret_);
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
      case LB_GETANCHORINDEX: return anchor_;
      case LB_SETANCHORINDEX:
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= count) return LB_ERR;
        anchor_ = static_cast<int>(w);
        return LB_OKAY;
      case LB_SETCOLUMNWIDTH: columnWidth_ = static_cast<int>(w); Refresh(); return 0;
      case LB_GETITEMHEIGHT: return ItemHeight();
      case LB_SETITEMHEIGHT:
        if (LOWORD(l) == 0 || LOWORD(l) > 255) return LB_ERR;
        itemHeight_ = LOWORD(l);
        Refresh();
        return LB_OKAY;
      case LB_GETITEMRECT: {
        int at = static_cast<int>(w);
        if (at < 0 || at >= count || !l) return LB_ERR;
        *reinterpret_cast<RECT*>(l) = ItemRect(at);
        return TRUE;
      }
      case LB_ITEMFROMPOINT: {
        int at = ItemAt(GET_X_LPARAM(l), GET_Y_LPARAM(l), true);
        return MAKELONG(std::max(0, at), at < 0 ? 1 : 0);
      }
      case LB_SETHORIZONTALEXTENT:
      case LB_SETTABSTOPS: return TRUE;
      case LB_GETHORIZONTALEXTENT: return 0;
      default: return DefWindowProcA(hwnd, m, w, l);
    }
  }

 private:
  // Decides where the selection lives: in the items' flags when true, in sel_ when false.
  bool Multiple() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool Columns() const { return (Style() & LBS_MULTICOLUMN) != 0; }

  // The height is measured once and kept until the font changes. It is used as a divisor, so it
  // must not become 0: FontHeight gives at least 1, and LB_SETITEMHEIGHT refuses 0.
  int ItemHeight() const {
    if (itemHeight_) return itemHeight_;
    itemHeight_ = FontHeight();
    return itemHeight_;
  }
  int Rows() const {
    RECT c;
    GetClientRect(hwnd, &c);
    // Counts whole rows only: a client height of 100 with items of 13 gives 7. The minimum of 1
    // keeps the divisions by this number valid in a very low box.
    return std::max(1, static_cast<int>(c.bottom) / ItemHeight());
  }
  int ColumnWidth() const {
    // Until a width is set, a column takes the whole client width.
    if (columnWidth_) return columnWidth_;
    RECT c;
    GetClientRect(hwnd, &c);
    return std::max(1, static_cast<int>(c.right));
  }
  RECT ItemRect(int i) const {
    int h = ItemHeight();
    if (Columns()) {
      int rows = Rows(), col = (i - top_) / rows, row = (i - top_) % rows;
      // Plain division rounds towards zero and would put items just before top_ into column 0.
      // With 5 rows and top_ = 10, item 9 gives column -1, row 4, and item 5 gives column -1, row
      // 0.
      if (i < top_) col = -1 - (top_ - i - 1) / rows, row = rows - 1 - (top_ - i - 1) % rows;
      return {col * ColumnWidth(), row * h, (col + 1) * ColumnWidth(), (row + 1) * h};
    }
    RECT c;
    GetClientRect(hwnd, &c);
    return {0, (i - top_) * h, c.right, (i - top_ + 1) * h};
  }
  // Finds the item at a point, or -1 for an empty list. A point that meets no item gives -1 too,
  // unless clamp is set, which picks the first or last item instead. The result may lie outside
  // the visible part.
  int ItemAt(int x, int y, bool clamp) const {
    int count = static_cast<int>(items_.size());
    if (!count) return -1;
    int h = ItemHeight();
    int i;
    if (Columns()) {
      int rows = Rows();
      // A point left of the box counts as one column back. With top_ = 10, 5 rows and columns of
      // 50, x = 120 in row 3 gives 10 + 2 * 5 + 3 = 23.
      i = top_ + (x < 0 ? -1 : x / ColumnWidth()) * rows + std::clamp(y / h, 0, rows - 1);
    } else {
      // Division would turn a small negative y into row 0, so points above the box are mapped to
      // the item before the top; dragging there scrolls up item by item.
      i = top_ + (y < 0 ? -1 : y / h);
    }
    if (i < 0 || i >= count) return clamp ? std::clamp(i, 0, count - 1) : -1;
    return i;
  }

  // Without LBS_NOINTEGRALHEIGHT the box is cut to whole items.
  void Integral() {
    // SetWindowPos below sends WM_SIZE back to this control, and the flag stops that message from
    // resizing again.
    if ((Style() & LBS_NOINTEGRALHEIGHT) || adjusting_) return;
    RECT c, w;
    GetClientRect(hwnd, &c);
    GetWindowRect(hwnd, &w);
    // With a client height of 100 and items of 13, 9 pixels are left over. The window shrinks by
    // those 9 and the client area becomes 91, exactly 7 items. A box lower than one item keeps its
    // size.
    int h = ItemHeight(), extra = c.bottom % h;
    if (extra == 0 || c.bottom < h) return;
    adjusting_ = true;
    SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    adjusting_ = false;
  }

  void UpdateBar() {
    int count = static_cast<int>(items_.size());
    if (Columns()) {
      if (!(Style() & WS_HSCROLL)) return;
      // Rounds up to count a part-filled last column: 11 items in 5 rows make 3 columns. This bar
      // counts in columns, so top_ is divided by the rows here and Scroll multiplies the thumb
      // position back.
      int rows = Rows(), cols = (count + rows - 1) / rows;
      RECT c;
      GetClientRect(hwnd, &c);
      int visible = std::max(1, static_cast<int>(c.right) / ColumnWidth());
      SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, cols - 1), static_cast<UINT>(visible),
                    top_ / rows, 0};
      if (Style() & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
      return;
    }
    if (!wantsBar_) return;  // the bar shows and hides itself with the range
    // The page is the number of whole rows, so the system hides the bar once all items fit, unless
    // LBS_DISABLENOSCROLL asks for a disabled one.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), static_cast<UINT>(Rows()), top_, 0};
    if (Style() & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }

  void Refresh() {
    // Setting the same top again is not idle: the item count, row height or box size may have
    // changed, and SetTop then pulls top_ back into range and updates the bar. It repaints only if
    // top_ moves, hence the separate invalidation.
    SetTop(top_);
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  void SetTop(int top) {
    int count = static_cast<int>(items_.size());
    int rows = Rows();
    // In one column the last page stays full: 12 items in 5 rows stop at top 7. With columns, the
    // last column may move to the left edge, so the limit is 11 / 5 * 5 = 10.
    int maxTop = Columns() ? std::max(0, ((count - 1) / rows) * rows) : std::max(0, count - rows);
    // With columns top_ must be a multiple of the row count, or items would shift between rows
    // while scrolling.
    if (Columns()) top = (top / rows) * rows;
    top = std::clamp(top, 0, maxTop);
    if (top != top_) {
      top_ = top;
      InvalidateRect(hwnd, nullptr, TRUE);
    }
    UpdateBar();
  }

  // Scrolls by the least amount that brings item i into view and does nothing if it is there
  // already.
  void Show(int i) {
    int rows = Rows();
    if (Columns()) {
      RECT c;
      GetClientRect(hwnd, &c);
      int visible = std::max(1, static_cast<int>(c.right) / ColumnWidth()) * rows;
      // With 5 rows and 2 visible columns, 10 items show. From top 0, item 12 asks for 12 - 10 + 5
      // = 7, which SetTop rounds down to 5, so item 12 appears in the last visible column.
      if (i < top_) SetTop(i);
      else if (i >= top_ + visible) SetTop(i - visible + rows);
      return;
    }
    if (i < top_) SetTop(i);
    else if (i >= top_ + rows) SetTop(i - rows + 1);
  }

  int Find(int after, const std::string& s, bool exact) const {
    int count = static_cast<int>(items_.size());
    if (!count) return LB_ERR;
    // The search begins behind the given item, wraps round and tests that item last: with 4 items
    // and after = 2 the order is 3, 0, 1, 2. A value out of range, such as -1, starts at item 0.
    int start = after < 0 || after >= count ? 0 : after + 1;
    for (int k = 0; k < count; ++k) {
      int i = (start + k) % count;
      if (exact ? CompareNoCase(items_[i].text, s) == 0 : StartsWithNoCase(items_[i].text, s)) return i;
    }
    return LB_ERR;
  }

  // A selection made by the user: notified when it changed.
  void SelectByUser(int i, bool toggle, bool range) {
    int count = static_cast<int>(items_.size());
    if (i < 0 || i >= count || (Style() & LBS_NOSEL)) return;
    bool changed = false;
    if (!Multiple()) {
      changed = sel_ != i;
      sel_ = i;
    } else if (Style() & LBS_MULTIPLESEL) {
      // In this mode a call without toggle only moves the caret.
      if (toggle) {
        items_[i].selected = !items_[i].selected;
        changed = true;
      }
    } else {  // extended
      // The old flags are kept so that the parent is told only if some item's state really
      // differs; clicking the sole selected item again sends nothing.
      std::vector<bool> before;
      for (const Item& it : items_) before.push_back(it.selected);
      if (range) {
        // The range replaces the earlier selection and runs from the anchor in either direction:
        // anchor 3 and i = 1 select 1 to 3. The anchor stays, so another Shift click pivots on the
        // same item.
        for (int k = 0; k < count; ++k)
          items_[k].selected = k >= std::min(anchor_, i) && k <= std::max(anchor_, i);
      } else if (toggle) {
        items_[i].selected = !items_[i].selected;
        anchor_ = i;
      } else {
        for (int k = 0; k < count; ++k) items_[k].selected = k == i;
        anchor_ = i;
      }
      for (int k = 0; k < count; ++k) changed = changed || before[k] != items_[k].selected;
    }
    // Caret, scrolling and selection are all up to date before the notice goes out, because the
    // parent usually asks for them while handling it.
    caret_ = i;
    Show(i);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (changed && (Style() & LBS_NOTIFY)) Notify(LBN_SELCHANGE);
  }

  void MouseDown(int x, int y, WPARAM keys) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // The index is not clamped here, so a click on the empty space below the last item takes the
    // focus but leaves the selection alone.
    int i = ItemAt(x, y, false);
    if (i < 0) return;
    bool ctrl = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0;
    if (Style() & LBS_MULTIPLESEL)
      SelectByUser(i, true, false);
    else if (Style() & LBS_EXTENDEDSEL)
      SelectByUser(i, ctrl, shift);
    else
      SelectByUser(i, false, false);
    tracking_ = true;
    SetCapture(hwnd);
  }

  void Key(int vk) {
    int count = static_cast<int>(items_.size());
    if (!count) return;
    int rows = Rows();
    int to = caret_;
    switch (vk) {
      case VK_UP: to = caret_ - 1; break;
      case VK_DOWN: to = caret_ + 1; break;
      // With columns, left and right jump a full column, which is one row count of items; in a
      // plain list they act like up and down.
      case VK_LEFT: to = Columns() ? caret_ - rows : caret_ - 1; break;
      case VK_RIGHT: to = Columns() ? caret_ + rows : caret_ + 1; break;
      // A page step is one row less than the box shows, so one item stays visible as a guide, and
      // it is at least 1 so that the key still moves in a one-row box.
      case VK_PRIOR: to = caret_ - std::max(1, rows - 1); break;
      case VK_NEXT: to = caret_ + std::max(1, rows - 1); break;
      case VK_HOME: to = 0; break;
      case VK_END: to = count - 1; break;
      case VK_SPACE:
        if (Multiple()) SelectByUser(caret_, true, false);
        return;
      default: return;
    }
    // The first arrow key on a list with nothing selected takes the caret's item.
    if (!Multiple() && sel_ < 0 && (vk == VK_UP || vk == VK_DOWN)) to = caret_;
    to = std::clamp(to, 0, count - 1);
    if (Style() & LBS_MULTIPLESEL) {
      caret_ = to;  // the caret moves; space selects
      Show(to);
      InvalidateRect(hwnd, nullptr, TRUE);
    } else {
      // Shift extends the range from the anchor in extended mode; in single mode the range flag
      // has no effect.
      SelectByUser(to, false, (Style() & LBS_EXTENDEDSEL) && GetKeyState(VK_SHIFT) < 0);
    }
  }

  void TypeAhead(char c) {
    if (static_cast<unsigned char>(c) < 32) return;
    // The search starts behind the caret, so typing the same letter again goes on to the next item
    // with it and wraps at the end.
    int found = Find(caret_, std::string(1, c), false);
    if (found >= 0 && !(Style() & LBS_MULTIPLESEL)) SelectByUser(found, false, false);
  }

  void Scroll(int code, int pos) {
    int rows = Rows();
    // The scroll unit is an item in a plain list and a whole column otherwise, which keeps top_ on
    // a column boundary.
    int step = Columns() ? rows : 1;
    switch (code) {
      case SB_LINEUP: SetTop(top_ - step); break;
      case SB_LINEDOWN: SetTop(top_ + step); break;
      case SB_PAGEUP: SetTop(top_ - (Columns() ? rows : rows - 1)); break;
      case SB_PAGEDOWN: SetTop(top_ + (Columns() ? rows : rows - 1)); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: SetTop(Columns() ? pos * rows : pos); break;
      case SB_TOP: SetTop(0); break;
      // The item count is past the largest allowed top, and SetTop cuts it down to that.
      case SB_BOTTOM: SetTop(static_cast<int>(items_.size())); break;
      default: break;
    }
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // The parent sets the text colour on the DC during this call, so it has to be read afterwards.
    // The fill below covers the whole client area, which is why WM_ERASEBKGND does nothing.
    HBRUSH brush = Colors(dc, WM_CTLCOLORLISTBOX);
    COLORREF text = IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, brush);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    for (int i = top_; i < static_cast<int>(items_.size()); ++i) {
      RECT r = ItemRect(i);
      // A plain list is finished at the first item below the box. With columns the next item may
      // start at the top again, so only passing the right edge ends the loop.
      if (r.top >= c.bottom && !Columns()) break;
      if (r.left >= c.right) break;
      bool selected = Multiple() ? items_[i].selected : i == sel_;
      if (selected) FillColor(dc, r, GetSysColor(COLOR_HIGHLIGHT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      RECT t{r.left + 2, r.top, r.right, r.bottom};
      // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
      DrawTextA(dc, items_[i].text.c_str(), -1, &t, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
      if (focused_ && i == caret_) DrawFocusRect(dc, &r);
    }
    // An empty list has no caret item, so the focus is shown where the first item would be.
    if (focused_ && items_.empty()) {
      RECT r{0, 0, c.right, ItemHeight()};
      DrawFocusRect(dc, &r);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  std::vector<Item> items_;
  // sel_ is -1 when nothing is selected and counts only in single selection. anchor_ is the fixed
  // end of a Shift range in extended mode. A columnWidth_ of 0 means the client width.
  int sel_ = -1, caret_ = 0, anchor_ = 0, top_ = 0, columnWidth_ = 0;
  // Mutable because the const measuring methods fill it at first use; 0 means not measured yet.
  mutable int itemHeight_ = 0;
  bool focused_ = false, tracking_ = false, adjusting_ = false, wantsBar_ = false;
};

}  // namespace

LRESULT ListBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ListBox>(h, m, w, l); }

}  // namespace platform::stdctl
