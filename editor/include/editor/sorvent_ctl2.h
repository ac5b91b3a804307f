// The editor control's automation interface and events, as its hosts and
// the language controls' property pages use them: the class ids, the dual
// interface ISorventCtl2 (its methods follow IDispatch's in this order, a
// property's get before its put) and the event dispids of
// _ISorventCtl2Events.
//
// Text crosses as BSTRs converted through code page 1252 (editor/
// halv_lsm_stub.h); OLE_COLOR is a 32-bit colour reference.
#pragma once

#include "platform/com/automation.h"

// Type library SORVENT2Lib 1.0, locale 1033.
inline constexpr GUID LIBID_SORVENT2Lib = {0xC630B9C0, 0x484A, 0x11D5, {0xA4, 0x6A, 0x00, 0x10, 0x5A, 0x9C, 0xC4, 0x18}};
// coclass SorventCtl2, "Sorvent2.SorventCtl2(.1)".
inline constexpr CLSID CLSID_SorventCtl2 = {0xC630B9CF, 0x484A, 0x11D5, {0xA4, 0x6A, 0x00, 0x10, 0x5A, 0x9C, 0xC4, 0x18}};
// Names the exact method order and signatures of the struct below. COM treats a published
// interface as fixed, so a changed layout needs a new id, or a client built on the old one calls
// the wrong slot.
inline constexpr IID IID_ISorventCtl2 = {0xC630B9CE, 0x484A, 0x11D5, {0xA4, 0x6A, 0x00, 0x10, 0x5A, 0x9C, 0xC4, 0x18}};
// A host finds the control's connection point with this id and advises an IDispatch sink there.
// Events then arrive through Invoke by dispid, so no vtable of event methods is declared.
inline constexpr IID DIID__ISorventCtl2Events = {0xC630B9D0, 0x484A, 0x11D5,
                                                 {0xA4, 0x6A, 0x00, 0x10, 0x5A, 0x9C, 0xC4, 0x18}};
// coclass SorventPropPage, "Sorvent2.SorventPropPage(.1)".
inline constexpr CLSID CLSID_SorventPropPage = {0xB27B46BA, 0x49A3, 0x11D5,
                                                {0x9D, 0xA4, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
// The property page's own event set, apart from the control's; a sink advised for one id does not
// serve the other.
inline constexpr IID DIID__ISorventPropPageEvents = {0xB27B46BB, 0x49A3, 0x11D5,
                                                     {0x9D, 0xA4, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};

// The events of _ISorventCtl2Events by dispid.
enum SorventEvent : DISPID {
  // Invoke passes arguments last first, so a sink finds y in rgvarg[0] and x in rgvarg[1]. The
  // number 1 is also the dispid of Static below; they do not clash because each interface has its
  // own dispids.
  kEventOnClick = 1,  // x, y: client pixels
  kEventOnError = 2,
  kEventLanguageChanged = 3,
  kEventReceivedFocus = 4,
  // The event a property page waits for through PageEditor::Advise, which turns it into a callback
  // without arguments.
  kEventOnChar = 5,
  kEventOnSetPersistFilename = 6,
  kEventOnEnter = 7,
  kEventOnLostFocus = 8,
};

// The 88 members; the comment is the member's dispid.
struct ISorventCtl2 : IDispatch {
  // Dispid 0 is DISPID_VALUE, which makes Text the default property: a script that names the
  // control alone reads or sets it. As with each BSTR getter here, COM's rule is that the caller
  // frees the returned string with SysFreeString.
  virtual HRESULT get_Text(BSTR* out) = 0;  // 0
  // The caller keeps ownership of a BSTR passed in, so an implementation copies what it needs
  // before returning.
  virtual HRESULT put_Text(BSTR value) = 0;  // 0
  virtual HRESULT get_Static(long* out) = 0;  // 1
  // A script's True becomes -1 when Automation converts it to a long, so a flag passed this way is
  // tested against 0, not 1.
  virtual HRESULT put_Static(long value) = 0;  // 1
  // A property get that takes an argument: through Invoke the input string travels in rgvarg, and
  // the result comes back in the separate result VARIANT.
  virtual HRESULT get_ASCII2VARNIP(BSTR bstrAcii, BSTR* out) = 0;  // 3
  virtual HRESULT get_EngFontSize(long* out) = 0;  // 5
  virtual HRESULT put_EngFontSize(long value) = 0;  // 5
  virtual HRESULT get_ILanguage(long* out) = 0;  // 6
  // Slots count on from the seven of IUnknown and IDispatch: get_Text is slot 7 counting from 0,
  // and this method, eight further on, is slot 15. Inserting a member above it would shift it,
  // whatever its dispid.
  virtual HRESULT put_ILanguage(long value) = 0;  // 6
  virtual HRESULT get_ILFont(BSTR* out) = 0;  // 7
  virtual HRESULT put_ILFont(BSTR value) = 0;  // 7
  virtual HRESULT get_EngFont(BSTR* out) = 0;  // 8
  virtual HRESULT put_EngFont(BSTR value) = 0;  // 8
  virtual HRESULT get_ILFontSize(long* out) = 0;  // 9
  virtual HRESULT put_ILFontSize(long value) = 0;  // 9
  virtual HRESULT get_HRef(BSTR* out) = 0;  // 10
  virtual HRESULT put_HRef(BSTR value) = 0;  // 10
  virtual HRESULT get_SingleLine(long* out) = 0;  // 11
  virtual HRESULT put_SingleLine(long value) = 0;  // 11
  virtual HRESULT get_BGColor(OLE_COLOR* out) = 0;  // 12
  // An OLE_COLOR may also hold a system colour index, marked by its high bit, which
  // OleTranslateColor turns into a COLORREF before GDI can use it.
  virtual HRESULT put_BGColor(OLE_COLOR value) = 0;  // 12
  virtual HRESULT get_SwitchKey(short* out) = 0;  // 13
  virtual HRESULT put_SwitchKey(short value) = 0;  // 13
  virtual HRESULT get_ToggleLanguage(long* out) = 0;  // 14
  virtual HRESULT put_ToggleLanguage(long value) = 0;  // 14
  virtual HRESULT TestErrorEvent() = 0;  // 15
  virtual HRESULT get_DefLanguage(long* out) = 0;  // 16
  virtual HRESULT put_DefLanguage(long value) = 0;  // 16
  virtual HRESULT get_Border(long* out) = 0;  // 17
  virtual HRESULT put_Border(long value) = 0;  // 17
  // A method, not a property: Invoke reaches it with DISPATCH_METHOD, and cy comes before cx in
  // rgvarg.
  virtual HRESULT SetSize(long cx, long cy) = 0;  // 18
  virtual HRESULT get_Language(long* out) = 0;  // 19
  virtual HRESULT put_Language(long value) = 0;  // 19
  virtual HRESULT get_CurrWord(BSTR* out) = 0;  // 20
  virtual HRESULT put_CurrWord(BSTR value) = 0;  // 20
  virtual HRESULT get_CurrWordPhonetic(BSTR* out) = 0;  // 21
  // There is a get and no put, so the property takes one slot instead of two and cannot be
  // assigned by its dispid.
  virtual HRESULT get_CurrSyllable(BSTR* out) = 0;  // 22
  virtual HRESULT get_ILKeyboard(BSTR* out) = 0;  // 23
  virtual HRESULT put_ILKeyboard(BSTR value) = 0;  // 23
  virtual HRESULT get_HTMLText(long* out) = 0;  // 24
  virtual HRESULT put_HTMLText(long value) = 0;  // 24
  // The property itself is called GetSelectedText; only the first get_ is the accessor's prefix,
  // so scripts use the longer name.
  virtual HRESULT get_GetSelectedText(BSTR* out) = 0;  // 25
  virtual HRESULT get_ILFontFilename(BSTR* out) = 0;  // 26
  virtual HRESULT put_ILFontFilename(BSTR value) = 0;  // 26
  virtual HRESULT get_IsOK(long* out) = 0;  // 27
  virtual HRESULT put_IsOK(long value) = 0;  // 27
  virtual HRESULT get_HasIL(long* out) = 0;  // 28
  virtual HRESULT put_HasIL(long value) = 0;  // 28
  // Write-only: there is no matching get, so a caller cannot read back what it passed.
  virtual HRESULT put_InsertText(BSTR value) = 0;  // 29
  virtual HRESULT get_PersistFilename(BSTR* out) = 0;  // 30
  virtual HRESULT put_PersistFilename(BSTR value) = 0;  // 30
  virtual HRESULT Print() = 0;  // 31
  virtual HRESULT ClearText() = 0;  // 32
  virtual HRESULT get_RightPrintHeader(BSTR* out) = 0;  // 33
  virtual HRESULT put_RightPrintHeader(BSTR value) = 0;  // 33
  virtual HRESULT get_LeftPrintHeader(BSTR* out) = 0;  // 34
  virtual HRESULT put_LeftPrintHeader(BSTR value) = 0;  // 34
  virtual HRESULT get_HTML(BSTR* out) = 0;  // 35
  virtual HRESULT put_HTML(BSTR value) = 0;  // 35
  virtual HRESULT get_PhoneticText(BSTR* out) = 0;  // 36
  virtual HRESULT put_PhoneticText(BSTR value) = 0;  // 36
  virtual HRESULT get_TextColor(OLE_COLOR* out) = 0;  // 37
  virtual HRESULT put_TextColor(OLE_COLOR value) = 0;  // 37
  virtual HRESULT get_Keyboards(BSTR* out) = 0;  // 38
  virtual HRESULT get_Numeric(long* out) = 0;  // 39
  virtual HRESULT put_Numeric(long value) = 0;  // 39
  virtual HRESULT get_MaxLength(long* out) = 0;  // 40
  virtual HRESULT put_MaxLength(long value) = 0;  // 40
  virtual HRESULT get_Unicode(BSTR* out) = 0;  // 41
  virtual HRESULT put_Unicode(BSTR value) = 0;  // 41
  virtual HRESULT get_Enabled(long* out) = 0;  // 42
  virtual HRESULT put_Enabled(long value) = 0;  // 42
  virtual HRESULT get_Locked(long* out) = 0;  // 43
  virtual HRESULT put_Locked(long value) = 0;  // 43
  virtual HRESULT get_RTF(BSTR* out) = 0;  // 44
  virtual HRESULT put_RTF(BSTR value) = 0;  // 44
  virtual HRESULT get_ScrollBars(short* out) = 0;  // 45
  virtual HRESULT put_ScrollBars(short value) = 0;  // 45
  virtual HRESULT get_Appearance(short* out) = 0;  // 46
  virtual HRESULT put_Appearance(short value) = 0;  // 46
  virtual HRESULT get_PCISCII(BSTR* out) = 0;  // 47
  virtual HRESULT put_PCISCII(BSTR value) = 0;  // 47
  virtual HRESULT get_SevenBitISCII(BSTR* out) = 0;  // 48
  virtual HRESULT put_SevenBitISCII(BSTR value) = 0;  // 48
  virtual HRESULT PrintText() = 0;  // 49
  virtual HRESULT get_PlainSevenBitIscii(BSTR* out) = 0;  // 50
  virtual HRESULT get_PlainISCII(BSTR* out) = 0;  // 51
  // The last of 88 members, at slot 94 (7 + 87).
  virtual HRESULT get_PlainPCISCII(BSTR* out) = 0;  // 52
};
