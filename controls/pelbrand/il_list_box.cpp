/*
 * Keeps the items of a list, each an ISCII text with a number, beside a contained list box that
 * shows the same texts as glyph codes. Both hold the items in the same order, so one index serves
 * for both, and PlaceItem is where items enter the two together. Text set before the control is
 * ready waits in source_ under textPending_ until ApplyReady has it split into items. Sorting and
 * searching work on the ISCII text, because the list box knows only converted bytes. Selection,
 * caret and anchor live in the list box alone.
 */
#include "il_list_box.h"

#include <algorithm>

const char kItemIndexErrorText[] = "Item Index should be greater than -1 and less than maximum number of items.";
const char kListBoxProgId[] = "Pelbrand.ILListBox.1";

CILListBox::CILListBox() : CILControlBase({listid::kLanguageID, listid::kFontName, listid::kFontsize}) {}

// Does not test contained_ itself, so callers must do so first.
LRESULT CILListBox::Send(UINT message, WPARAM w, LPARAM l) const { return SendMessageA(contained_, message, w, l); }

// ---- The window ----

HWND CILListBox::CreateContained(HWND parent, int width, int height) {
  // The scroll bars, multiple columns and selection mode are decided here. Their setters do not
  // change these style bits on an existing window, so a new value counts from the next creation.
  // LBS_SORT is left out, as the list box would sort by glyph codes.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
  if (hScroll_) style |= WS_HSCROLL;
  if (vScroll_) style |= WS_VSCROLL;
  if (!noIntHeight_) style &= ~static_cast<DWORD>(LBS_NOINTEGRALHEIGHT);
  if (!borderVisible_) style &= ~WS_BORDER;
  if (columns_ > 1) style |= LBS_MULTICOLUMN;
  style &= ~static_cast<DWORD>(LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
  // 0, or any value besides 1 to 3, adds no bit and gives a single-selection list.
  if (selectStyle_ == 1) style |= LBS_MULTIPLESEL;
  if (selectStyle_ == 2) style |= LBS_EXTENDEDSEL;
  if (selectStyle_ == 3) style |= LBS_NOSEL;
  return CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", style, 0, 0, width, height, parent,
                         reinterpret_cast<HMENU>(1), nullptr, nullptr);
}

void CILListBox::ApplyReady() {
  // Comes before RefreshText because the conversion depends on the font name chosen here.
  ApplyLanguageFont();
  RefreshText();
  CreateDisplayFont(fontName_, fontSize_);
}

void CILListBox::ApplyWindowState() {
  // Each setter gets its own stored value, to bring the new window in line with it. put_Sort sees
  // no change and leaves the items alone.
  put_Enabled(enabled_);
  put_BorderVisible(borderVisible_);
  put_HScroll(hScroll_);
  put_VScroll(vScroll_);
  put_Appearance(appearance_);
  put_NonIntHeight(noIntHeight_);
  put_ColumnsVisible(columns_);
  put_Sort(sort_);
}

void CILListBox::RefreshText() {
  if (textPending_)
    FillFromText();
  else
    ShowItems();
}

void CILListBox::OnLanguageChanged() {
  // The glyph codes belong to the former language and font, so the items are converted again from
  // their ISCII text. Before the control is ready this is left to ApplyReady.
  if (ready_) ShowItems();
}

void CILListBox::OnContainedMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // Raised before the list box handles the message, so a handler that calls GetCurSel still
      // reads the former selection.
      Raise(listid::kOnSelchange);
      break;
    case WM_KEYDOWN:
      // The key codes in this range are Page Up, Page Down, End, Home and the four arrows.
      if (w >= VK_PRIOR && w <= VK_DOWN) Raise(listid::kOnSelchange);
      break;
    case WM_LBUTTONDBLCLK:
      Raise(listid::kOnDblclick, {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      break;
    case WM_KILLFOCUS:
      Raise(listid::kOnKillfocus);
      break;
    default:
      break;
  }
}

bool CILListBox::KeepsKey(UINT message, WPARAM key) {
  return message == WM_KEYDOWN && (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN);
}

// ---- Items ----

LONG CILListBox::SortedPosition(const CSmartString& source) const {
  LONG low = 0, high = static_cast<LONG>(items_.size()) - 1, probe = 0;
  int order = 0;
  while (low <= high) {
    probe = (low + high) / 2;
    order = items_[static_cast<size_t>(probe)].source.CompareNoCase(source);
    if (order == 0) return probe;
    if (order < 0)
      low = probe + 1;
    else
      high = probe - 1;
  }
  // The last probe lies next to the gap. For "d" among "a", "c", "e", probe 1 is too low and probe
  // 2 too high, which gives 2. An empty list gives 0.
  return order < 0 ? probe + 1 : probe;
}

LONG CILListBox::AddItem(LONG index, const CSmartString& source, LONG data) {
  const LONG count = static_cast<LONG>(items_.size());
  // Only an index of -1 asks for the sorted place; an explicit index is used as given even while
  // sort_ is on.
  if (index == -1 && sort_) {
    index = SortedPosition(source);
    // A place behind the last item becomes -1, since the range test below refuses an index equal
    // to the count.
    if (index == count) index = -1;
  }
  if (index < -1 || index >= count) return 0;
  return PlaceItem(index, Item{source, data});
}

LONG CILListBox::PlaceItem(LONG index, const Item& item) {
  // From here on the items are the text, and get_Text no longer answers from source_.
  textPending_ = false;
  const CSmartString display = ConvertToFontCode(item.source);
  const LPARAM text = reinterpret_cast<LPARAM>(static_cast<const char*>(display));
  const LRESULT placed =
      index == -1 ? Send(LB_ADDSTRING, 0, text) : Send(LB_INSERTSTRING, static_cast<WPARAM>(index), text);
  // The item is stored only once the list box has accepted it, and at the position it reports. Its
  // error codes are negative, so a failure leaves items_ unchanged.
  if (placed < 0 || placed > static_cast<LRESULT>(items_.size())) return -1;
  items_.insert(items_.begin() + placed, item);
  return static_cast<LONG>(placed);
}

void CILListBox::ClearItems() {
  items_.clear();
  textPending_ = false;
  if (contained_) Send(LB_RESETCONTENT);
}

void CILListBox::FillFromText() {
  ClearItems();
  const char* text = source_;
  const int length = source_.GetLength();
  // Lines end at CR LF, and empty ones are skipped. In "ab\r\n\r\ncd" the first line ends at 2,
  // the next start, 4, is an empty line, and 6 begins "cd". A CR or LF on its own stays in the
  // line.
  for (int start = 0; start < length;) {
    int end = start;
    while (end < length && !(text[end] == '\r' && end + 1 < length && text[end + 1] == '\n')) ++end;
    if (end > start) {
      CSmartString line;
      // Copy takes the index of the last character, not the one after it, hence end - 1.
      line.Copy(text, start, end - 1);
      AddItem(-1, line);
    }
    start = end + 2;
  }
}

void CILListBox::ShowItems() {
  if (!contained_) return;
  std::vector<Item> items;
  // Moved out first, because PlaceItem fills items_ again from empty. Passing -1 keeps the present
  // order without sorting. Emptying the list box also loses its selection.
  items.swap(items_);
  Send(LB_RESETCONTENT);
  for (const Item& item : items) PlaceItem(-1, item);
}

bool CILListBox::ValidIndex(LONG index) {
  if (index >= 0 && index < static_cast<LONG>(items_.size())) return true;
  Error(kListBoxProgId, kItemIndexErrorText);
  return false;
}

// ---- Text and the stored properties ----

HRESULT CILListBox::get_Text(BSTR* out) {
  if (!out) return E_POINTER;
  // Text still waiting is returned just as it was set. Afterwards it is rebuilt with CR LF after
  // every item, so "ab\r\ncd" comes back as "ab\r\ncd\r\n".
  if (textPending_) {
    *out = ToBstr(source_, true);
    return S_OK;
  }
  CSmartString text;
  for (const Item& item : items_) {
    text += item.source;
    text += "\r\n";
  }
  *out = ToBstr(text, true);
  return S_OK;
}

HRESULT CILListBox::put_Text(BSTR value) {
  // Must come before textPending_ is set, because it clears that flag.
  ClearItems();
  source_ = FromBstr(value);
  if (ready_ && contained_)
    FillFromText();
  else
    textPending_ = true;
  CustomChanged(listid::kText);
  return S_OK;
}

HRESULT CILListBox::get_VScroll(LONG* out) {
  if (!out) return E_POINTER;
  *out = vScroll_;
  return S_OK;
}

HRESULT CILListBox::put_VScroll(LONG value) {
  vScroll_ = value;
  CustomChanged(listid::kVScroll);
  return S_OK;
}

HRESULT CILListBox::get_HScroll(LONG* out) {
  if (!out) return E_POINTER;
  *out = hScroll_;
  return S_OK;
}

HRESULT CILListBox::put_HScroll(LONG value) {
  hScroll_ = value;
  CustomChanged(listid::kHScroll);
  return S_OK;
}

HRESULT CILListBox::get_Sort(LONG* out) {
  if (!out) return E_POINTER;
  *out = sort_;
  return S_OK;
}

HRESULT CILListBox::put_Sort(LONG value) {
  if (value != sort_) {
    sort_ = value;
    // Sorting turned on takes every item out and puts it back in its sorted
    // place, with its data; turning it off keeps the order.
    if (sort_ && contained_) {
      // sort_ is already on and items_ starts empty, so each AddItem searches only items that are
      // in order.
      std::vector<Item> items;
      items.swap(items_);
      Send(LB_RESETCONTENT);
      for (const Item& item : items) AddItem(-1, item.source, item.data);
    }
  }
  CustomChanged(listid::kSort);
  return S_OK;
}

HRESULT CILListBox::get_NonIntHeight(LONG* out) {
  if (!out) return E_POINTER;
  *out = noIntHeight_;
  return S_OK;
}

HRESULT CILListBox::put_NonIntHeight(LONG value) {
  noIntHeight_ = value;
  if (SetContainedStyle(LBS_NOINTEGRALHEIGHT, value != 0)) Refresh();
  CustomChanged(listid::kNonIntHeight);
  return S_OK;
}

HRESULT CILListBox::get_ColumnsVisible(LONG* out) {
  if (!out) return E_POINTER;
  *out = columns_;
  return S_OK;
}

HRESULT CILListBox::put_ColumnsVisible(LONG value) {
  columns_ = value;
  // A value of 0 is stored but skips the division below.
  if (window_ && contained_ && value != 0) {
    RECT r{};
    GetWindowRect(window_, &r);
    const LONG width = r.right - r.left + 1;
    // The whole width shared by the columns, rounded up.
    const LONG column = (width + value - 1) / value;
    // With a width of 200 and 3 columns each gets (200 + 2) / 3 = 67 pixels. This sets only the
    // width; the multicolumn style comes from CreateContained.
    Send(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(column));
    Refresh();
  }
  CustomChanged(listid::kColumnsVisible);
  return S_OK;
}

HRESULT CILListBox::get_SelectStyle(SHORT* out) {
  if (!out) return E_POINTER;
  *out = selectStyle_;
  return S_OK;
}

HRESULT CILListBox::put_SelectStyle(SHORT value) {
  selectStyle_ = value;
  CustomChanged(listid::kSelectStyle);
  return S_OK;
}

// ---- Stock properties ----

HRESULT CILListBox::get_BackColor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = backColor_;
  return S_OK;
}

HRESULT CILListBox::put_BackColor(OLE_COLOR value) {
  if (!StockRequest(stockid::kBackColor)) return S_FALSE;
  backColor_ = value;
  StockChanged(stockid::kBackColor);
  return S_OK;
}

HRESULT CILListBox::get_BackStyle(LONG* out) {
  if (!out) return E_POINTER;
  *out = backStyle_;
  return S_OK;
}

HRESULT CILListBox::put_BackStyle(LONG value) {
  if (!StockRequest(stockid::kBackStyle)) return S_FALSE;
  backStyle_ = value;
  StockChanged(stockid::kBackStyle);
  return S_OK;
}

HRESULT CILListBox::get_ForeColor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = foreColor_;
  return S_OK;
}

HRESULT CILListBox::put_ForeColor(OLE_COLOR value) {
  if (!StockRequest(stockid::kForeColor)) return S_FALSE;
  foreColor_ = value;
  StockChanged(stockid::kForeColor);
  return S_OK;
}

HRESULT CILListBox::get_TabStop(BOOL* out) {
  if (!out) return E_POINTER;
  *out = tabStop_;
  return S_OK;
}

HRESULT CILListBox::put_TabStop(BOOL value) {
  if (!StockRequest(stockid::kTabStop)) return S_FALSE;
  tabStop_ = value;
  StockChanged(stockid::kTabStop);
  return S_OK;
}

HRESULT CILListBox::get_Appearance(SHORT* out) {
  if (!out) return E_POINTER;
  *out = appearance_;
  return S_OK;
}

HRESULT CILListBox::put_Appearance(SHORT value) {
  if (!StockRequest(stockid::kAppearance)) return S_FALSE;
  appearance_ = value;
  StockChanged(stockid::kAppearance);
  return S_OK;
}

HRESULT CILListBox::get_BorderVisible(BOOL* out) {
  if (!out) return E_POINTER;
  *out = borderVisible_;
  return S_OK;
}

HRESULT CILListBox::put_BorderVisible(BOOL value) {
  if (!StockRequest(stockid::kBorderVisible)) return S_FALSE;
  borderVisible_ = value;
  // Windows keeps the old frame after a style change until SWP_FRAMECHANGED makes it work out the
  // border again.
  if (SetContainedStyle(WS_BORDER, value != 0)) SetWindowPos(contained_, nullptr, 0, 0, 0, 0,
                                                              SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                                                  SWP_NOACTIVATE | SWP_FRAMECHANGED);
  StockChanged(stockid::kBorderVisible);
  return S_OK;
}

// ---- Items by index ----

HRESULT CILListBox::get_List(LONG index, BSTR* out) {
  if (!out) return E_POINTER;
  if (!ValidIndex(index)) return kItemIndexError;
  *out = ToBstr(items_[static_cast<size_t>(index)].source);
  return S_OK;
}

HRESULT CILListBox::get_Selected(LONG index, BOOL* out) {
  if (!out) return E_POINTER;
  if (!ValidIndex(index)) return kItemIndexError;
  // Without a window the caller's value is left untouched.
  if (!contained_) return S_OK;
  const LONG style = GetWindowLongA(contained_, GWL_STYLE);
  if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
    // The list box answers LB_ERR, which is negative, on failure; the test below turns that into
    // an empty vector. The binary search relies on the indexes coming in ascending order.
    const LRESULT count = Send(LB_GETSELCOUNT);
    std::vector<INT> selected(count > 0 ? static_cast<size_t>(count) : 0);
    if (!selected.empty()) Send(LB_GETSELITEMS, selected.size(), reinterpret_cast<LPARAM>(selected.data()));
    *out = std::binary_search(selected.begin(), selected.end(), static_cast<INT>(index)) ? 1 : 0;
  } else {
    // A single-selection list has one selected item, its current one.
    *out = !(style & LBS_NOSEL) && Send(LB_GETCURSEL) == index ? 1 : 0;
  }
  return S_OK;
}

HRESULT CILListBox::put_Selected(LONG index, BOOL value) {
  if (!ValidIndex(index)) return kItemIndexError;
  if (!contained_) return S_OK;
  // Only the low word counts, so both 1 and VARIANT_TRUE select.
  const WPARAM select = static_cast<WORD>(value) != 0 ? TRUE : FALSE;
  // LB_SETSEL works on multiple-selection lists only, so others answer S_FALSE. ValidIndex has
  // kept out -1, which would mean every item.
  return Send(LB_SETSEL, select, index) == LB_ERR ? S_FALSE : S_OK;
}

HRESULT CILListBox::AddString(BSTR item, LONG* result) {
  if (!result) return E_POINTER;
  const CSmartString source = FromBstr(item);
  // An empty text adds nothing and leaves the result as the caller set it.
  if (!contained_ || source.IsEmpty()) return S_OK;
  *result = AddItem(-1, source);
  return S_OK;
}

HRESULT CILListBox::InsertString(LONG index, BSTR item, LONG* result) {
  if (!result) return E_POINTER;
  const CSmartString source = FromBstr(item);
  if (!contained_ || source.IsEmpty()) return S_OK;
  *result = AddItem(index, source);
  return S_OK;
}

HRESULT CILListBox::DeleteString(LONG index, LONG* result) {
  if (!result) return E_POINTER;
  if (!contained_) return S_OK;
  // Tested first, as erasing outside the vector is undefined.
  if (index < 0 || index >= static_cast<LONG>(items_.size())) {
    *result = -1;
    return S_OK;
  }
  textPending_ = false;
  items_.erase(items_.begin() + index);
  *result = static_cast<LONG>(Send(LB_DELETESTRING, static_cast<WPARAM>(index)));
  return S_OK;
}

HRESULT CILListBox::FindString(LONG startAfter, BSTR item, LONG* result) {
  if (!result) return E_POINTER;
  const CSmartString text = FromBstr(item);
  if (text.IsEmpty()) return S_OK;
  // Whole texts are compared, and case counts. With 5 items and a start of 2 the order is 3, 4, 0,
  // 1, 2. A start of -1 goes through the list once from item 0.
  const LONG count = static_cast<LONG>(items_.size());
  // After the start to the end, then from the first item round to the start.
  for (LONG i = std::max<LONG>(startAfter + 1, 0); i < count; ++i)
    if (items_[static_cast<size_t>(i)].source.Compare(text) == 0) return *result = i, S_OK;
  for (LONG i = 0; i <= std::min<LONG>(startAfter, count - 1); ++i)
    if (items_[static_cast<size_t>(i)].source.Compare(text) == 0) return *result = i, S_OK;
  *result = -1;
  return S_OK;
}

HRESULT CILListBox::GetCount(LONG* result) {
  if (!result) return E_POINTER;
  *result = contained_ ? static_cast<LONG>(Send(LB_GETCOUNT)) : -1;
  return S_OK;
}

HRESULT CILListBox::SetCurSel(LONG index) {
  if (!contained_) return S_OK;
  // An index of -1 clears the selection, but LB_SETCURSEL still answers LB_ERR, so the caller gets
  // S_FALSE.
  return Send(LB_SETCURSEL, static_cast<WPARAM>(index)) == LB_ERR ? S_FALSE : S_OK;
}

HRESULT CILListBox::GetCurSel(LONG* result) {
  if (!result) return E_POINTER;
  if (contained_) *result = static_cast<LONG>(Send(LB_GETCURSEL));
  return S_OK;
}

HRESULT CILListBox::ResetContent() {
  // source_ keeps its old text, but with textPending_ cleared get_Text answers from the empty list
  // and returns null.
  ClearItems();
  return S_OK;
}

HRESULT CILListBox::Refresh() {
  if (window_)
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
  return S_OK;
}

HRESULT CILListBox::SetItemData(LONG index, LONG data, LONG* result) {
  if (!result) return E_POINTER;
  if (!ValidIndex(index)) return kItemIndexError;
  // The number is kept in items_ and not in the list box, so it survives when ShowItems or
  // put_Sort fills the list box anew.
  items_[static_cast<size_t>(index)].data = data;
  *result = 0;
  return S_OK;
}

HRESULT CILListBox::GetItemData(LONG index, LONG* result) {
  if (!result) return E_POINTER;
  if (!ValidIndex(index)) return kItemIndexError;
  *result = items_[static_cast<size_t>(index)].data;
  return S_OK;
}

HRESULT CILListBox::GetCaretIndex(INT* result) {
  if (!result) return E_POINTER;
  if (contained_) *result = static_cast<INT>(Send(LB_GETCARETINDEX));
  return S_OK;
}

HRESULT CILListBox::SetCaretIndex(INT index, BOOL scroll, INT* result) {
  if (!result) return E_POINTER;
  *result = contained_ ? static_cast<INT>(Send(LB_SETCARETINDEX, static_cast<WPARAM>(index),
                                               MAKELPARAM(LOWORD(scroll), 0)))
                       : -1;
  return S_OK;
}

HRESULT CILListBox::GetSelCount(INT* result) {
  // A single-selection list also answers -1, the same as a missing window.
  if (!result) return E_POINTER;
  *result = contained_ ? static_cast<INT>(Send(LB_GETSELCOUNT)) : -1;
  return S_OK;
}

HRESULT CILListBox::SelItemRange(BOOL select, INT first, INT last, INT* result) {
  if (!result) return E_POINTER;
  if (!contained_) {
    *result = -1;
    return S_OK;
  }
  *result = static_cast<INT>(select ? Send(LB_SELITEMRANGEEX, static_cast<WPARAM>(first), last)
                                    : Send(LB_SELITEMRANGEEX, static_cast<WPARAM>(last), first));
  return S_OK;
}

HRESULT CILListBox::SetAnchorIndex(INT index) {
  if (contained_) Send(LB_SETANCHORINDEX, static_cast<WPARAM>(index));
  return S_OK;
}

HRESULT CILListBox::GetAnchorIndex(INT* result) {
  if (!result) return E_POINTER;
  *result = contained_ ? static_cast<INT>(Send(LB_GETANCHORINDEX)) : -1;
  return S_OK;
}
