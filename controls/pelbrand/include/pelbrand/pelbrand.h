// The language controls of pelbrand.so as hosts see them: class ids, the dual
// interfaces (their slots in type-library order after IDispatch's) and the
// events' dispatch ids. Text crosses as BSTRs of code page 1252, so ISCII
// bytes pass unchanged.
#pragma once

#include "platform/com/automation.h"

// The type library PELBRANDLib, version 1.0.
inline const GUID LIBID_PELBRANDLib = {0xD304E609, 0x3EB5, 0x11D5, {0xA3, 0xDA, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};

// The three ids of a control are close but not interchangeable: for this one the interface ends
// its first field in 617, the class in 618 and the events in 619. Hosts store class ids and ask
// for interfaces by these values, so a changed digit makes existing hosts fail to find the
// control.
inline const CLSID CLSID_Check = {0xD304E618, 0x3EB5, 0x11D5, {0xA3, 0xDA, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};
inline const IID IID_ICheck = {0xD304E617, 0x3EB5, 0x11D5, {0xA3, 0xDA, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};
inline const IID DIID__ICheckEvents = {0xD304E619, 0x3EB5, 0x11D5, {0xA3, 0xDA, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};
// The property page has a class id only. Its GUID is not in the run of the control's own three, so
// it can't be derived from them.
inline const CLSID CLSID_CheckProp = {0x95B33534, 0x404C, 0x11D5, {0xA3, 0xDD, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};

inline const CLSID CLSID_ILButton = {0xB12CDEB2, 0x500F, 0x11D5, {0x9D, 0xBF, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline const IID IID_IILButton = {0xB12CDEB1, 0x500F, 0x11D5, {0x9D, 0xBF, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
// A DIID names an event interface that the host implements and the control calls through
// IDispatch::Invoke. No struct is declared for it because it has no slots of its own beyond
// IDispatch's.
inline const IID DIID__IILButtonEvents = {0xB12CDEB3, 0x500F, 0x11D5, {0x9D, 0xBF, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline const CLSID CLSID_ILButtonPropPage = {0xB12CDEB4, 0x500F, 0x11D5,
                                             {0x9D, 0xBF, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
// Unlike the other two property pages, this one also has an id for events.
inline const IID DIID__IILButtonPropPageEvents = {0xB12CDEB5, 0x500F, 0x11D5,
                                                  {0x9D, 0xBF, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};

inline const CLSID CLSID_ILListBox = {0xF5D79BB3, 0x50D8, 0x11D5, {0xA4, 0x02, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};
inline const IID IID_IILListBox = {0xF5D79BB2, 0x50D8, 0x11D5, {0xA4, 0x02, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};
inline const IID DIID__IILListBoxEvents = {0xF5D79BB4, 0x50D8, 0x11D5,
                                           {0xA4, 0x02, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};
inline const CLSID CLSID_ListProp = {0x21C74AD4, 0x548E, 0x11D5, {0xAA, 0x2A, 0x00, 0xA0, 0xC9, 0x5C, 0x60, 0xE8}};

// A dual interface is called by slot position, so reordering, inserting or removing a method sends
// already built hosts to the wrong function. IUnknown takes slots 0 to 2 and IDispatch 3 to 6,
// which puts put_ForeColor at 7 and the last method, put_Fontsize, at 28.
struct ICheck : IDispatch {
  virtual HRESULT put_ForeColor(OLE_COLOR value) = 0;
  virtual HRESULT get_ForeColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_Enabled(BOOL value) = 0;
  virtual HRESULT get_Enabled(BOOL* value) = 0;
  virtual HRESULT put_TabStop(BOOL value) = 0;
  virtual HRESULT get_TabStop(BOOL* value) = 0;
  virtual HRESULT put_Caption(BSTR value) = 0;
  virtual HRESULT get_Caption(BSTR* value) = 0;
  virtual HRESULT put_Appearance(SHORT value) = 0;
  virtual HRESULT get_Appearance(SHORT* value) = 0;
  virtual HRESULT SetCheck(SHORT state) = 0;
  virtual HRESULT GetCheck(SHORT* state) = 0;
  // From here on the getter comes before the setter, the reverse of the properties above. Keep the
  // mixed order, since tidying it would swap the two slots.
  virtual HRESULT get_LanguageID(SHORT* value) = 0;
  virtual HRESULT put_LanguageID(SHORT value) = 0;
  virtual HRESULT get_Tristate(LONG* value) = 0;
  virtual HRESULT put_Tristate(LONG value) = 0;
  virtual HRESULT get_Check(SHORT* value) = 0;
  virtual HRESULT put_Check(SHORT value) = 0;
  // By the COM rules a returned BSTR belongs to the caller, who frees it with SysFreeString, while
  // a BSTR passed in stays the caller's.
  virtual HRESULT get_FontName(BSTR* value) = 0;
  virtual HRESULT put_FontName(BSTR value) = 0;
  virtual HRESULT get_Fontsize(SHORT* value) = 0;
  virtual HRESULT put_Fontsize(SHORT value) = 0;
};

// The slots match ICheck's for neither colours nor text: put_ForeColor is slot 9 here and slot 7
// there. A pointer to one interface must never be cast to the other; ask with QueryInterface.
struct IILButton : IDispatch {
  virtual HRESULT put_BackColor(OLE_COLOR value) = 0;
  virtual HRESULT get_BackColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_ForeColor(OLE_COLOR value) = 0;
  virtual HRESULT get_ForeColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_Enabled(BOOL value) = 0;
  virtual HRESULT get_Enabled(BOOL* value) = 0;
  // Appearance comes before Caption here and after it in ICheck, so the two blocks can't be copied
  // from one interface to the other.
  virtual HRESULT put_Appearance(SHORT value) = 0;
  virtual HRESULT get_Appearance(SHORT* value) = 0;
  virtual HRESULT put_Caption(BSTR value) = 0;
  virtual HRESULT get_Caption(BSTR* value) = 0;
  virtual HRESULT get_LanguageID(SHORT* value) = 0;
  virtual HRESULT put_LanguageID(SHORT value) = 0;
  virtual HRESULT get_FontName(BSTR* value) = 0;
  virtual HRESULT put_FontName(BSTR value) = 0;
  virtual HRESULT get_Fontsize(SHORT* value) = 0;
  virtual HRESULT put_Fontsize(SHORT value) = 0;
};

// Slots and dispatch ids are separate numberings. LanguageID has dispatch id 1 in listid but its
// getter is slot 21, and AddString has id 3 but slot 44, so neither number can be worked out from
// the other.
struct IILListBox : IDispatch {
  virtual HRESULT put_BackColor(OLE_COLOR value) = 0;
  virtual HRESULT get_BackColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_BackStyle(LONG value) = 0;
  virtual HRESULT get_BackStyle(LONG* value) = 0;
  virtual HRESULT put_ForeColor(OLE_COLOR value) = 0;
  virtual HRESULT get_ForeColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_Enabled(BOOL value) = 0;
  virtual HRESULT get_Enabled(BOOL* value) = 0;
  virtual HRESULT put_TabStop(BOOL value) = 0;
  virtual HRESULT get_TabStop(BOOL* value) = 0;
  virtual HRESULT put_Appearance(SHORT value) = 0;
  virtual HRESULT get_Appearance(SHORT* value) = 0;
  virtual HRESULT put_BorderVisible(BOOL value) = 0;
  virtual HRESULT get_BorderVisible(BOOL* value) = 0;
  // Language ids are 16 bits wide here, while the property pages hold them as LONG.
  virtual HRESULT get_LanguageID(SHORT* value) = 0;
  virtual HRESULT put_LanguageID(SHORT value) = 0;
  virtual HRESULT get_Text(BSTR* value) = 0;
  virtual HRESULT put_Text(BSTR value) = 0;
  virtual HRESULT get_VScroll(LONG* value) = 0;
  virtual HRESULT put_VScroll(LONG value) = 0;
  virtual HRESULT get_HScroll(LONG* value) = 0;
  virtual HRESULT put_HScroll(LONG value) = 0;
  virtual HRESULT get_Sort(LONG* value) = 0;
  virtual HRESULT put_Sort(LONG value) = 0;
  virtual HRESULT get_NonIntHeight(LONG* value) = 0;
  virtual HRESULT put_NonIntHeight(LONG value) = 0;
  virtual HRESULT get_ColumnsVisible(LONG* value) = 0;
  virtual HRESULT put_ColumnsVisible(LONG value) = 0;
  virtual HRESULT get_FontName(BSTR* value) = 0;
  virtual HRESULT put_FontName(BSTR value) = 0;
  virtual HRESULT get_Fontsize(SHORT* value) = 0;
  virtual HRESULT put_Fontsize(SHORT value) = 0;
  virtual HRESULT get_SelectStyle(SHORT* value) = 0;
  virtual HRESULT put_SelectStyle(SHORT value) = 0;
  // An indexed property: the index goes before the value. There is no put_List, so through this
  // interface an item's text changes by deleting and inserting, or by replacing the whole Text.
  virtual HRESULT get_List(LONG index, BSTR* value) = 0;
  virtual HRESULT get_Selected(LONG index, BOOL* value) = 0;
  // The value is a BOOL, not a VARIANT_BOOL, so true is normally 1 and not -1.
  virtual HRESULT put_Selected(LONG index, BOOL value) = 0;
  // The result matters when sorting is on, because the new item then goes to its sorted place and
  // not to the end.
  virtual HRESULT AddString(BSTR item, LONG* result) = 0;
  virtual HRESULT DeleteString(LONG index, LONG* result) = 0;
  virtual HRESULT InsertString(LONG index, BSTR item, LONG* result) = 0;
  virtual HRESULT FindString(LONG startAfter, BSTR item, LONG* result) = 0;
  virtual HRESULT GetCount(LONG* result) = 0;
  virtual HRESULT SetCurSel(LONG index) = 0;
  virtual HRESULT GetCurSel(LONG* result) = 0;
  virtual HRESULT ResetContent() = 0;
  virtual HRESULT Refresh() = 0;
  // The data is a LONG, so a 64-bit pointer does not fit in it.
  virtual HRESULT SetItemData(LONG index, LONG data, LONG* result) = 0;
  virtual HRESULT GetItemData(LONG index, LONG* result) = 0;
  virtual HRESULT GetCaretIndex(INT* result) = 0;
  virtual HRESULT SetCaretIndex(INT index, BOOL scroll, INT* result) = 0;
  virtual HRESULT GetSelCount(INT* result) = 0;
  virtual HRESULT SelItemRange(BOOL select, INT first, INT last, INT* result) = 0;
  virtual HRESULT SetAnchorIndex(INT index) = 0;
  virtual HRESULT GetAnchorIndex(INT* result) = 0;
};
