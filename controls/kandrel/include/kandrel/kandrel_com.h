// Kandrel's COM classes as hosts see them: the keyboard map
// ("Kandrel.KeyboardMap") and the key-combination strip ("Kandrel.KeyCombo"),
// their class and interface ids, their dual interfaces (slots in the type
// library's order) and their dispids.
#pragma once

#include "platform/com/automation.h"

// {18EE7DD0-DAEF-11D4-9C20-00902761BD36}: KANDRELLib, "Kandrel 1.0 Type Library".
inline constexpr GUID LIBID_KANDRELLib = {0x18EE7DD0, 0xDAEF, 0x11D4, {0x9C, 0x20, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
// The ids of the two controls and their events differ only in the first field, so a slip in that
// one number still compiles but names another interface or class.
inline constexpr IID IID_IKeyboardMap = {0x1AC30D28, 0x009C, 0x11D5, {0x9C, 0xCA, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline constexpr CLSID CLSID_KeyboardMap = {0x1AC30D29, 0x009C, 0x11D5,
                                            {0x9C, 0xCA, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
// An event interface is a dispinterface: a host's sink gets its events through IDispatch::Invoke
// by dispid, so it needs an id here but no struct of slots.
inline constexpr IID DIID__IKeyboardMapEvents = {0x1AC30D2A, 0x009C, 0x11D5,
                                                 {0x9C, 0xCA, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline constexpr IID IID_IKeyCombo = {0x1AC30D2C, 0x009C, 0x11D5, {0x9C, 0xCA, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline constexpr CLSID CLSID_KeyCombo = {0x1AC30D2D, 0x009C, 0x11D5, {0x9C, 0xCA, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline constexpr IID DIID__IKeyComboEvents = {0x1AC30D2E, 0x009C, 0x11D5,
                                              {0x9C, 0xCA, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};

// Events of both controls.
enum : DISPID { kKandrelClick = 1, kKandrelTest = 2 };

// The order of declarations is the binary contract, since early-bound hosts call by slot.
// IDispatch takes slots 0 to 6, so get_ILFont is slot 7 and put_ILFont slot 8; inserting or moving
// a method shifts all that follow. The trailing numbers are dispids, which late-bound hosts use,
// and a get and its put share one.
struct IKeyboardMap : IDispatch {
  virtual HRESULT get_ILFont(BSTR* out) = 0;  // 1
  virtual HRESULT put_ILFont(BSTR value) = 0;
  virtual HRESULT get_ILFontSize(SHORT* out) = 0;  // 2
  virtual HRESULT put_ILFontSize(SHORT value) = 0;
  virtual HRESULT get_EngFont(BSTR* out) = 0;  // 3
  virtual HRESULT put_EngFont(BSTR value) = 0;
  virtual HRESULT get_EngFontSize(SHORT* out) = 0;  // 4
  virtual HRESULT put_EngFontSize(SHORT value) = 0;
  virtual HRESULT get_ILanguage(SHORT* out) = 0;  // 5
  virtual HRESULT put_ILanguage(SHORT value) = 0;
  virtual HRESULT get_ILKeyboard(BSTR* out) = 0;  // 6
  virtual HRESULT put_ILKeyboard(BSTR value) = 0;
  // Having no put, this takes a single slot, so slots and dispids do not advance together: six
  // pairs come before it, which makes it slot 19 with dispid 7.
  virtual HRESULT get_LastClickedCellText(BSTR* out) = 0;  // 7
  virtual HRESULT get_IsOK(LONG* out) = 0;                 // 8
  virtual HRESULT get_ILFontFilename(BSTR* out) = 0;       // 9
  virtual HRESULT put_ILFontFilename(BSTR value) = 0;
  // An OLE_COLOR can hold a system colour index instead of an RGB value, so it needs
  // OleTranslateColor before GDI can use it as a COLORREF.
  virtual HRESULT get_TipBgcolor(OLE_COLOR* out) = 0;  // 10
  virtual HRESULT put_TipBgcolor(OLE_COLOR value) = 0;
  virtual HRESULT get_TipTextColor(OLE_COLOR* out) = 0;  // 11
  virtual HRESULT put_TipTextColor(OLE_COLOR value) = 0;
  virtual HRESULT get_OddRowColor(OLE_COLOR* out) = 0;  // 12
  virtual HRESULT put_OddRowColor(OLE_COLOR value) = 0;
  virtual HRESULT get_EvenRowColor(OLE_COLOR* out) = 0;  // 13
  virtual HRESULT put_EvenRowColor(OLE_COLOR value) = 0;
  virtual HRESULT get_TextColor(OLE_COLOR* out) = 0;  // 14
  virtual HRESULT put_TextColor(OLE_COLOR value) = 0;
  virtual HRESULT get_WindowColor(OLE_COLOR* out) = 0;  // 15
  virtual HRESULT put_WindowColor(OLE_COLOR value) = 0;
};

// Dispids start at 2 here while slots still start at 7, right after IDispatch.
struct IKeyCombo : IDispatch {
  virtual HRESULT ShowHelpFor(BSTR wordAcii) = 0;  // 2
  virtual HRESULT get_Font(BSTR* out) = 0;         // 3
  virtual HRESULT put_Font(BSTR value) = 0;
  virtual HRESULT get_FontSize(LONG* out) = 0;  // 4
  virtual HRESULT put_FontSize(LONG value) = 0;
  // The language is text here, but a SHORT in IKeyboardMap.
  virtual HRESULT get_Language(BSTR* out) = 0;  // 5
  virtual HRESULT put_Language(BSTR value) = 0;
  // The same name has dispid 7 in IKeyboardMap, so a dispid cached from one control must not be
  // used on the other.
  virtual HRESULT get_LastClickedCellText(BSTR* out) = 0;  // 6
  virtual HRESULT get_KeyComboBGColor(OLE_COLOR* out) = 0;  // 7
  virtual HRESULT put_KeyComboBGColor(OLE_COLOR value) = 0;
  virtual HRESULT get_KeyComboTextColor(OLE_COLOR* out) = 0;  // 8
  virtual HRESULT put_KeyComboTextColor(OLE_COLOR value) = 0;
  virtual HRESULT get_EngFontSize(LONG* out) = 0;  // 9
  virtual HRESULT put_EngFontSize(LONG value) = 0;
};
