// CSorventCtl2: the editor control as a COM object. The view (its window,
// text, fonts, clipboard and printing) is CHalvILEditBase; the control adds
// its identity and registration, its dual interface and events, what it
// persists, and what sits above the view: change notices, keyboard
// accelerators, focus notices to the container, dialog codes and drawing
// before its editor started.
//
// Every property put that changes state marks the control as needing to be
// saved, calls the view's put, tells the property-change sinks the property's
// dispid and asks the container to redraw; the exceptions are in the puts.
#pragma once

#include <memory>

#include "editor/sorvent_ctl2.h"
#include "halv_il_edit.h"
#include "platform/com/control.h"

class CSorventCtl2 final : public ISorventCtl2,
                           public IPerPropertyBrowsing,
                           public CHalvILEditBase,
                           public platform::com::ControlBase {
 public:
  // Recompose on resize, can't link inside, inside-out, activate when visible,
  // set client site first; read-only it also acts like a label and is not
  // UI-activated.
  static constexpr DWORD kMiscStatus = 0x20191;
  static constexpr DWORD kMiscStatusStatic = 0x26191;

  CSorventCtl2();
  ~CSorventCtl2() override;

  // The dual interface's members (called for the object given) and the
  // events.
  static const platform::com::DispatchTable& InterfaceShape();
  static const platform::com::DispatchTable& EventShape();
  static const platform::com::PropertyMap& Persisted();
  static platform::com::ControlDescription Description();
  // Objects alive in the module (DllCanUnloadNow).
  static long Alive();

  // ---- IUnknown ----
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return InternalAddRef(); }
  ULONG Release() override { return InternalRelease(); }

  // ---- IDispatch ----
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                 UINT* argErr) override;

  // ---- IPerPropertyBrowsing ----
  HRESULT GetDisplayString(DISPID id, BSTR* text) override;
  HRESULT MapPropertyToPage(DISPID id, CLSID* page) override;
  HRESULT GetPredefinedStrings(DISPID id, void* strings, void* cookies) override;
  HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) override;

  // ---- ISorventCtl2 ----
#define SORVENT_GET(T, Name) \
  HRESULT get_##Name(T* out) override { return CHalvILEditBase::get_##Name(out); }
#define SORVENT_PUT(T, Name, dispid) \
  HRESULT put_##Name(T value) override { return Changed(dispid, CHalvILEditBase::put_##Name(value)); }
#define SORVENT_PROPERTY(T, Name, dispid) SORVENT_GET(T, Name) SORVENT_PUT(T, Name, dispid)
  SORVENT_PROPERTY(BSTR, Text, 0)
  SORVENT_PROPERTY(long, Static, 1)
  HRESULT get_ASCII2VARNIP(BSTR acii, BSTR* out) override { return CHalvILEditBase::get_ASCII2VARNIP(acii, out); }
  SORVENT_PROPERTY(long, EngFontSize, 5)
  SORVENT_PROPERTY(long, ILanguage, 6)
  SORVENT_PROPERTY(BSTR, ILFont, 7)
  SORVENT_PROPERTY(BSTR, EngFont, 8)
  SORVENT_PROPERTY(long, ILFontSize, 9)
  SORVENT_PROPERTY(BSTR, HRef, 10)
  SORVENT_PROPERTY(long, SingleLine, 11)
  SORVENT_PROPERTY(OLE_COLOR, BGColor, 12)
  SORVENT_GET(short, SwitchKey)
  HRESULT put_SwitchKey(short value) override;
  SORVENT_PROPERTY(long, ToggleLanguage, 14)
  HRESULT TestErrorEvent() override { return CHalvILEditBase::TestErrorEvent(); }
  SORVENT_PROPERTY(long, DefLanguage, 16)
  SORVENT_PROPERTY(long, Border, 17)
  HRESULT SetSize(long cx, long cy) override { return CHalvILEditBase::SetSize(cx, cy); }
  SORVENT_PROPERTY(long, Language, 19)
  SORVENT_PROPERTY(BSTR, CurrWord, 20)
  SORVENT_GET(BSTR, CurrWordPhonetic)
  SORVENT_GET(BSTR, CurrSyllable)
  SORVENT_PROPERTY(BSTR, ILKeyboard, 23)
  SORVENT_PROPERTY(long, HTMLText, 24)
  SORVENT_GET(BSTR, GetSelectedText)
  SORVENT_PROPERTY(BSTR, ILFontFilename, 26)
  SORVENT_PROPERTY(long, IsOK, 27)
  SORVENT_PROPERTY(long, HasIL, 28)
  SORVENT_PUT(BSTR, InsertText, 29)
  SORVENT_PROPERTY(BSTR, PersistFilename, 30)
  HRESULT Print() override { return CHalvILEditBase::Print(); }
  HRESULT ClearText() override;
  SORVENT_PROPERTY(BSTR, RightPrintHeader, 33)
  SORVENT_PROPERTY(BSTR, LeftPrintHeader, 34)
  SORVENT_GET(BSTR, HTML)
  HRESULT put_HTML(BSTR value) override { return CHalvILEditBase::put_HTML(value); }
  SORVENT_PROPERTY(BSTR, PhoneticText, 36)
  SORVENT_PROPERTY(OLE_COLOR, TextColor, 37)
  SORVENT_GET(BSTR, Keyboards)
  SORVENT_PROPERTY(long, Numeric, 39)
  SORVENT_PROPERTY(long, MaxLength, 40)
  SORVENT_GET(BSTR, Unicode)
  SORVENT_PUT(BSTR, Unicode, 0)  // a Unicode text is a change of Text
  SORVENT_GET(long, Enabled)
  HRESULT put_Enabled(long value) override;
  SORVENT_PROPERTY(long, Locked, 43)
  SORVENT_GET(BSTR, RTF)
  HRESULT put_RTF(BSTR value) override { return CHalvILEditBase::put_RTF(value); }
  SORVENT_PROPERTY(short, ScrollBars, 45)
  SORVENT_PROPERTY(short, Appearance, 46)
  SORVENT_PROPERTY(BSTR, PCISCII, 47)
  SORVENT_PROPERTY(BSTR, SevenBitISCII, 48)
  HRESULT PrintText() override { return CHalvILEditBase::PrintText(); }
  SORVENT_GET(BSTR, PlainSevenBitIscii)
  SORVENT_GET(BSTR, PlainISCII)
  SORVENT_GET(BSTR, PlainPCISCII)
#undef SORVENT_PROPERTY
#undef SORVENT_PUT
#undef SORVENT_GET

  // ---- ControlBase ----
  IDispatch* Dispatch() override { return static_cast<ISorventCtl2*>(this); }
  HWND CreateControlWindow(HWND parent, const RECT& position) override;
  void OnDraw(HDC dc, const RECT& bounds) override;
  HRESULT OnTranslateAccelerator(MSG* msg) override;
  void GetControlInfoOf(CONTROLINFO* info) override;
  DWORD CurrentMiscStatus() override;
  void OnQuickActivate(const QACONTAINER& container) override;

  // ---- The view's events and activation ----
  void OnClickedAt(long x, long y) override;
  void OnErrorEvent() override;
  void OnCharEvent() override;
  void OnEnterEvent() override;
  void OnLanguageChangedEvent() override;
  void OnFocusReceivedEvent() override;
  void OnFocusLostEvent() override;
  void ActivateInPlace() override;
  LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

 private:
  // The put rule: saved later, the sinks told, the container asked to redraw.
  HRESULT Changed(DISPID id, HRESULT result);

  HPALETTE palette_ = nullptr;
};

// The server's exports.
extern "C" {
VORPEL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
VORPEL_EXPORT HRESULT DllCanUnloadNow();
VORPEL_EXPORT HRESULT DllRegisterServer();
VORPEL_EXPORT HRESULT DllUnregisterServer();
}
