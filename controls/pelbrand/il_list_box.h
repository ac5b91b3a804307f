// CILListBox: a list box whose items are Indian-language texts. The contained
// "LISTBOX" holds each item's text in the glyph code of the display font;
// because those strings are glyph codes, the control sorts by the items' ISCII
// source text itself instead of using the list box's own sorting.
//
// The control keeps its items (source text and item data) itself, in the
// order the window shows them: they live on when the container destroys the
// window and make it again, and turning sorting on reorders them with their
// data. Only Text puts replace them.
#pragma once

#include <vector>

#include "il_control_base.h"

namespace listid {
constexpr LONG kLanguageID = 1;
constexpr LONG kText = 2;
constexpr LONG kAddString = 3;
constexpr LONG kDeleteString = 4;
constexpr LONG kInsertString = 5;
constexpr LONG kFindString = 6;
constexpr LONG kGetCount = 7;
constexpr LONG kSetCurSel = 8;
constexpr LONG kGetCurSel = 9;
constexpr LONG kResetContent = 11;
constexpr LONG kVScroll = 13;
constexpr LONG kHScroll = 14;
constexpr LONG kSort = 16;
constexpr LONG kNonIntHeight = 17;
constexpr LONG kColumnsVisible = 19;
constexpr LONG kFontName = 21;
constexpr LONG kFontsize = 22;
constexpr LONG kRefresh = 23;
constexpr LONG kSetItemData = 24;
constexpr LONG kGetItemData = 25;
constexpr LONG kSelectStyle = 26;
constexpr LONG kGetCaretIndex = 28;
constexpr LONG kSetCaretIndex = 29;
constexpr LONG kGetSelCount = 30;
constexpr LONG kSelItemRange = 32;
constexpr LONG kSetAnchorIndex = 33;
constexpr LONG kGetAnchorIndex = 34;
constexpr LONG kList = 35;
constexpr LONG kSelected = 36;
// Events.
constexpr LONG kOnSelchange = 1;
constexpr LONG kOnKillfocus = 2;
constexpr LONG kOnSetfocus = 3;
constexpr LONG kOnDblclick = 4;
}  // namespace listid

// The error of an index that names no item, and its description.
constexpr HRESULT kItemIndexError = static_cast<HRESULT>(0x800A017Du);
extern const char kItemIndexErrorText[];
extern const char kListBoxProgId[];

class CILListBox : public CILControlBase {
 public:
  CILListBox();

  // Stock properties, stored.
  HRESULT get_BackColor(OLE_COLOR* out);
  HRESULT put_BackColor(OLE_COLOR value);
  HRESULT get_BackStyle(LONG* out);
  HRESULT put_BackStyle(LONG value);
  HRESULT get_ForeColor(OLE_COLOR* out);
  HRESULT put_ForeColor(OLE_COLOR value);
  HRESULT get_TabStop(BOOL* out);
  HRESULT put_TabStop(BOOL value);
  HRESULT get_Appearance(SHORT* out);
  HRESULT put_Appearance(SHORT value);
  HRESULT get_BorderVisible(BOOL* out);
  HRESULT put_BorderVisible(BOOL value);

  // All items as lines, each ending in CR LF; null when there are none.
  HRESULT get_Text(BSTR* out);
  HRESULT put_Text(BSTR value);
  HRESULT get_VScroll(LONG* out);
  HRESULT put_VScroll(LONG value);
  HRESULT get_HScroll(LONG* out);
  HRESULT put_HScroll(LONG value);
  HRESULT get_Sort(LONG* out);
  HRESULT put_Sort(LONG value);
  HRESULT get_NonIntHeight(LONG* out);
  HRESULT put_NonIntHeight(LONG value);
  HRESULT get_ColumnsVisible(LONG* out);
  HRESULT put_ColumnsVisible(LONG value);
  HRESULT get_SelectStyle(SHORT* out);
  HRESULT put_SelectStyle(SHORT value);
  // An index outside the items is the item index error.
  HRESULT get_List(LONG index, BSTR* out);
  HRESULT get_Selected(LONG index, BOOL* out);
  HRESULT put_Selected(LONG index, BOOL value);

  HRESULT AddString(BSTR item, LONG* result);
  HRESULT DeleteString(LONG index, LONG* result);
  HRESULT InsertString(LONG index, BSTR item, LONG* result);
  HRESULT FindString(LONG startAfter, BSTR item, LONG* result);
  HRESULT GetCount(LONG* result);
  HRESULT SetCurSel(LONG index);
  HRESULT GetCurSel(LONG* result);
  HRESULT ResetContent();
  HRESULT Refresh();
  HRESULT SetItemData(LONG index, LONG data, LONG* result);
  HRESULT GetItemData(LONG index, LONG* result);
  HRESULT GetCaretIndex(INT* result);
  HRESULT SetCaretIndex(INT index, BOOL scroll, INT* result);
  HRESULT GetSelCount(INT* result);
  HRESULT SelItemRange(BOOL select, INT first, INT last, INT* result);
  HRESULT SetAnchorIndex(INT index);
  HRESULT GetAnchorIndex(INT* result);

  // Arrow keys stay with the list instead of going to the container.
  static bool KeepsKey(UINT message, WPARAM key);

 protected:
  HWND CreateContained(HWND parent, int width, int height) override;
  void ApplyReady() override;
  void ApplyWindowState() override;
  void RefreshText() override;
  void OnLanguageChanged() override;
  void OnContainedMessage(UINT message, WPARAM w, LPARAM l) override;

 private:
  struct Item {
    CSmartString source;
    LONG data = 0;
  };
  // Adds an item at index (-1: append, or its sorted place with sorting on);
  // the item's index, 0 when the index names no place, -1 when the list
  // refuses it.
  LONG AddItem(LONG index, const CSmartString& source, LONG data = 0);
  // Puts an item at index (-1: the end) with its converted text.
  LONG PlaceItem(LONG index, const Item& item);
  LONG SortedPosition(const CSmartString& source) const;
  // The items made anew from the source text's lines.
  void FillFromText();
  // The window's strings made anew from the items.
  void ShowItems();
  void ClearItems();
  bool ValidIndex(LONG index);
  LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) const;

  std::vector<Item> items_;
  // The source text of the last Text put has not been made into items yet
  // (no manager to convert it while the put ran).
  bool textPending_ = false;
  SHORT appearance_ = 1;
  BOOL borderVisible_ = 1;
  OLE_COLOR backColor_ = 0, foreColor_ = 0;
  LONG backStyle_ = 0;
  BOOL tabStop_ = 0;
  LONG hScroll_ = 0, vScroll_ = 0, sort_ = 0, noIntHeight_ = 1, columns_ = 0;
  SHORT selectStyle_ = 0;
};
