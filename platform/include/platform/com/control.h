// ActiveX controls: the OLE control interfaces, a base class that gives a
// control all of them (the control adds its dual interface, its window and
// its drawing), the container that hosts controls in windows of the platform
// ("AtlAxWin", as dialog templates name a control by its class id), property
// pages with a base class for them, and a property frame of our own.
//
// In-place activation: DoVerb with OLEIVERB_INPLACEACTIVATE, UIACTIVATE,
// SHOW or PRIMARY asks the site (CanInPlaceActivate, OnInPlaceActivate,
// GetWindowContext), creates the control's window as a child of the site's
// window at the position given, and for UI activation focuses it
// (OnUIActivate, SetActiveObject). Keys reach the focused control's window
// as any window's; a container's loop offers them to the UI-active control
// first (TranslateControlAccelerator).
//
// The host's ambient properties: UserMode true (SetAmbientUserMode changes
// it), BackColor and ForeColor the colours of COLOR_WINDOW and
// COLOR_WINDOWTEXT (as RGB values), LocaleID 1033, DisplayName empty,
// MessageReflect, UIDead, ShowGrabHandles and ShowHatching false, Appearance
// 1 (3-D); no ambient Font. The host window's text names the control (a
// class id in braces or a ProgID); its creation parameter, when not null, is
// a std::string with the initial properties as property-bag text (see
// PropertyBagText), loaded through IPersistPropertyBag; otherwise the control
// is initialised new. A host whose control cannot be made stays an empty
// window, and AtlAxGetControl fails for it.
//
// The property frame (OleCreatePropertyFrame) is a modal dialog with a row
// of page tabs, the pages shown one at a time, and OK, Cancel and Apply
// (enabled when a page reports itself dirty; OK applies the dirty pages and
// stays open when one refuses). Its caption is the caption given followed by
// " Properties". The system's stock colour page
// ({7EBDAAE1-8120-11CF-899F-00AA00688B10}) is a page of its own here that
// lists the first object's colour properties (the members of its type
// information whose names hold "Color") with their values and applies
// nothing.
//
// Not supported: window-less controls, linking and embedding documents
// (monikers, OLE menus, IOleDocument), data transfer through IDataObject
// (every format is refused), licensing, undo.
#pragma once

#include <string>
#include <vector>

#include "platform/com/automation.h"
#include "platform/com/persist.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/wnd.h"

struct RECTL {
  LONG left, top, right, bottom;
};
typedef const RECTL* LPCRECTL;
struct POINTL {
  LONG x, y;
};
struct POINTF {
  float x, y;
};

#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_OPEN (-2)
#define OLEIVERB_HIDE (-3)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)
#define OLEIVERB_DISCARDUNDOSTATE (-6)
#define OLEIVERB_PROPERTIES (-7)
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define DVASPECT_CONTENT 1
#define OLEMISC_RECOMPOSEONRESIZE 0x1
#define OLEMISC_CANTLINKINSIDE 0x10
#define OLEMISC_INSIDEOUT 0x80
#define OLEMISC_ACTIVATEWHENVISIBLE 0x100
#define OLEMISC_NOUIACTIVATE 0x4000
#define OLEMISC_SETCLIENTSITEFIRST 0x20000
#define OLEMISC_ACTSLIKELABEL 0x2000
#define CTRLINFO_EATS_RETURN 1
#define CTRLINFO_EATS_ESCAPE 2
#define PROPPAGESTATUS_DIRTY 0x1
#define PROPPAGESTATUS_VALIDATE 0x2
#define PROPPAGESTATUS_CLEAN 0x4
#define INTERFACESAFE_FOR_UNTRUSTED_CALLER 0x1
#define INTERFACESAFE_FOR_UNTRUSTED_DATA 0x2
#define DV_E_FORMATETC (static_cast<HRESULT>(0x80040064u))
#define OLE_E_NOT_INPLACEACTIVE (static_cast<HRESULT>(0x80040010u))
#define OLEOBJ_E_INVALIDVERB (static_cast<HRESULT>(0x80040181u))

// Callers fill in cb alone ({sizeof info}); the rest starts empty.
struct CONTROLINFO {
  ULONG cb;
  HACCEL hAccel = nullptr;
  USHORT cAccel = 0;
  DWORD dwFlags = 0;
};
struct OLEINPLACEFRAMEINFO {
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  HACCEL haccel;
  UINT cAccelEntries;
};
struct CAUUID {
  ULONG cElems;
  GUID* pElems;
};
struct PROPPAGEINFO {
  ULONG cb;
  LPOLESTR pszTitle;
  SIZE size;
  LPOLESTR pszDocString;
  LPOLESTR pszHelpFile;
  DWORD dwHelpContext;
};

struct IOleClientSite;
struct IOleInPlaceActiveObject;
struct IAdviseSink;
struct IPropertyPageSite;

struct IOleWindow : IUnknown {
  virtual HRESULT GetWindow(HWND* window) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enter) = 0;
};
struct IOleInPlaceObject : IOleWindow {
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT UIDeactivate() = 0;
  virtual HRESULT SetObjectRects(LPCRECT position, LPCRECT clip) = 0;
  virtual HRESULT ReactivateAndUndo() = 0;
};
struct IOleInPlaceUIWindow : IOleWindow {
  virtual HRESULT GetBorder(RECT* border) = 0;
  virtual HRESULT RequestBorderSpace(LPCRECT widths) = 0;
  virtual HRESULT SetBorderSpace(LPCRECT widths) = 0;
  virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) = 0;
};
struct IOleInPlaceActiveObject : IOleWindow {
  virtual HRESULT TranslateAccelerator(MSG* msg) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
  virtual HRESULT ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
};
struct IOleInPlaceFrame : IOleInPlaceUIWindow {
  virtual HRESULT InsertMenus(HMENU shared, void* widths) = 0;
  virtual HRESULT SetMenu(HMENU shared, HGLOBAL descriptor, HWND activeObject) = 0;
  virtual HRESULT RemoveMenus(HMENU shared) = 0;
  virtual HRESULT SetStatusText(LPCOLESTR text) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT TranslateAccelerator(MSG* msg, WORD id) = 0;
};
struct IOleInPlaceSite : IOleWindow {
  virtual HRESULT CanInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnUIActivate() = 0;
  virtual HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, RECT* position, RECT* clip,
                                   OLEINPLACEFRAMEINFO* info) = 0;
  virtual HRESULT Scroll(SIZE extent) = 0;
  virtual HRESULT OnUIDeactivate(BOOL undoable) = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  virtual HRESULT DiscardUndoState() = 0;
  virtual HRESULT DeactivateAndUndo() = 0;
  virtual HRESULT OnPosRectChange(LPCRECT position) = 0;
};
struct IOleClientSite : IUnknown {
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, void** moniker) = 0;
  virtual HRESULT GetContainer(void** container) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;
};
struct IOleObject : IUnknown {
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual HRESULT SetHostNames(LPCOLESTR app, LPCOLESTR object) = 0;
  virtual HRESULT Close(DWORD saveOption) = 0;
  virtual HRESULT SetMoniker(DWORD which, void* moniker) = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, void** moniker) = 0;
  virtual HRESULT InitFromData(void* data, BOOL creation, DWORD reserved) = 0;
  virtual HRESULT GetClipboardData(DWORD reserved, void** data) = 0;
  virtual HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent, LPCRECT position) = 0;
  virtual HRESULT EnumVerbs(void** verbs) = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT IsUpToDate() = 0;
  virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
  virtual HRESULT GetUserType(DWORD form, LPOLESTR* type) = 0;
  virtual HRESULT SetExtent(DWORD aspect, SIZE* size) = 0;
  virtual HRESULT GetExtent(DWORD aspect, SIZE* size) = 0;
  virtual HRESULT Advise(IAdviseSink* sink, DWORD* cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumAdvise(void** advise) = 0;
  virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
  virtual HRESULT SetColorScheme(void* palette) = 0;
};
struct IOleControl : IUnknown {
  virtual HRESULT GetControlInfo(CONTROLINFO* info) = 0;
  virtual HRESULT OnMnemonic(MSG* msg) = 0;
  virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
  virtual HRESULT FreezeEvents(BOOL freeze) = 0;
};
struct IOleControlSite : IUnknown {
  virtual HRESULT OnControlInfoChanged() = 0;
  virtual HRESULT LockInPlaceActive(BOOL lock) = 0;
  virtual HRESULT GetExtendedControl(IDispatch** control) = 0;
  virtual HRESULT TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) = 0;
  virtual HRESULT TranslateAccelerator(MSG* msg, DWORD modifiers) = 0;
  virtual HRESULT OnFocus(BOOL gotFocus) = 0;
  virtual HRESULT ShowPropertyFrame() = 0;
};
struct IAdviseSink : IUnknown {
  virtual void OnDataChange(void* format, void* medium) = 0;
  virtual void OnViewChange(DWORD aspect, LONG index) = 0;
  virtual void OnRename(void* moniker) = 0;
  virtual void OnSave() = 0;
  virtual void OnClose() = 0;
};
struct IViewObject : IUnknown {
  virtual HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, void* targetDevice, HDC targetDc, HDC dc,
                       LPCRECTL bounds, LPCRECTL windowBounds, BOOL (*cont)(ULONG_PTR), ULONG_PTR contData) = 0;
  virtual HRESULT GetColorSet(DWORD aspect, LONG index, void* aspectInfo, void* targetDevice, HDC targetDc,
                              void** colors) = 0;
  virtual HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) = 0;
  virtual HRESULT Unfreeze(DWORD freeze) = 0;
  virtual HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) = 0;
  virtual HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) = 0;
};
struct IViewObject2 : IViewObject {
  virtual HRESULT GetExtent(DWORD aspect, LONG index, void* targetDevice, SIZE* size) = 0;
};
struct QACONTAINER {
  ULONG cbSize;
  IOleClientSite* pClientSite;
  IAdviseSink* pAdviseSink;
  IPropertyNotifySink* pPropertyNotifySink;
  IUnknown* pUnkEventSink;
  DWORD dwAmbientFlags;
  OLE_COLOR colorFore;
  OLE_COLOR colorBack;
  void* pFont;
  void* pUndoMgr;
  DWORD dwAppearance;
  LONG lcid;
  HPALETTE hpal;
  void* pBindHost;
  void* pOleControlSite;
  void* pServiceProvider;
};
struct QACONTROL {
  ULONG cbSize;
  DWORD dwMiscStatus;
  DWORD dwViewStatus;
  DWORD dwEventCookie;
  DWORD dwPropNotifyCookie;
  DWORD dwPointerActivationPolicy;
};
struct IQuickActivate : IUnknown {
  virtual HRESULT QuickActivate(QACONTAINER* container, QACONTROL* control) = 0;
  virtual HRESULT SetContentExtent(SIZE* size) = 0;
  virtual HRESULT GetContentExtent(SIZE* size) = 0;
};
struct IDataObject : IUnknown {
  virtual HRESULT GetData(void* format, void* medium) = 0;
  virtual HRESULT GetDataHere(void* format, void* medium) = 0;
  virtual HRESULT QueryGetData(void* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(void* in, void* out) = 0;
  virtual HRESULT SetData(void* format, void* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, void** formats) = 0;
  virtual HRESULT DAdvise(void* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) = 0;
  virtual HRESULT DUnadvise(DWORD cookie) = 0;
  virtual HRESULT EnumDAdvise(void** advise) = 0;
};
struct ISpecifyPropertyPages : IUnknown {
  virtual HRESULT GetPages(CAUUID* pages) = 0;
};
struct IPropertyPage : IUnknown {
  virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
  virtual HRESULT Activate(HWND parent, LPCRECT rect, BOOL modal) = 0;
  virtual HRESULT Deactivate() = 0;
  virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
  virtual HRESULT SetObjects(ULONG count, IUnknown** objects) = 0;
  virtual HRESULT Show(UINT command) = 0;
  virtual HRESULT Move(LPCRECT rect) = 0;
  virtual HRESULT IsPageDirty() = 0;
  virtual HRESULT Apply() = 0;
  virtual HRESULT Help(LPCOLESTR helpDir) = 0;
  virtual HRESULT TranslateAccelerator(MSG* msg) = 0;
};
struct IPropertyPage2 : IPropertyPage {
  virtual HRESULT EditProperty(DISPID id) = 0;
};
struct IPropertyPageSite : IUnknown {
  virtual HRESULT OnStatusChange(DWORD flags) = 0;
  virtual HRESULT GetLocaleID(LCID* lcid) = 0;
  virtual HRESULT GetPageContainer(IUnknown** container) = 0;
  virtual HRESULT TranslateAccelerator(MSG* msg) = 0;
};
struct IPerPropertyBrowsing : IUnknown {
  virtual HRESULT GetDisplayString(DISPID id, BSTR* text) = 0;
  virtual HRESULT MapPropertyToPage(DISPID id, CLSID* page) = 0;
  virtual HRESULT GetPredefinedStrings(DISPID id, void* strings, void* cookies) = 0;
  virtual HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) = 0;
};
struct IObjectSafety : IUnknown {
  virtual HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) = 0;
  virtual HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) = 0;
};

PLATFORM_API extern const IID IID_IOleWindow;
PLATFORM_API extern const IID IID_IOleInPlaceObject;
PLATFORM_API extern const IID IID_IOleInPlaceActiveObject;
PLATFORM_API extern const IID IID_IOleInPlaceUIWindow;
PLATFORM_API extern const IID IID_IOleInPlaceFrame;
PLATFORM_API extern const IID IID_IOleInPlaceSite;
PLATFORM_API extern const IID IID_IOleClientSite;
PLATFORM_API extern const IID IID_IOleObject;
PLATFORM_API extern const IID IID_IOleControl;
PLATFORM_API extern const IID IID_IOleControlSite;
PLATFORM_API extern const IID IID_IAdviseSink;
PLATFORM_API extern const IID IID_IViewObject;
PLATFORM_API extern const IID IID_IViewObject2;
PLATFORM_API extern const IID IID_IQuickActivate;
PLATFORM_API extern const IID IID_IDataObject;
PLATFORM_API extern const IID IID_ISpecifyPropertyPages;
PLATFORM_API extern const IID IID_IPropertyPage;
PLATFORM_API extern const IID IID_IPropertyPage2;
PLATFORM_API extern const IID IID_IPropertyPageSite;
PLATFORM_API extern const IID IID_IPerPropertyBrowsing;
PLATFORM_API extern const IID IID_IObjectSafety;
PLATFORM_API extern const CLSID CLSID_StockColorPage;

extern "C" {
// The control hosted by an "AtlAxWin" window (AddRef'ed), E_FAIL for none.
PLATFORM_API HRESULT AtlAxGetControl(HWND host, IUnknown** control);
// A system colour (0x80000000 | COLOR_*) or an RGB value as RGB.
PLATFORM_API HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* out);
PLATFORM_API HRESULT OleCreatePropertyFrame(HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objects,
                                            IUnknown** objectList, ULONG pages, const CLSID* pageList, LCID lcid,
                                            DWORD reserved, void* reserved2);
}

namespace platform::com {

// What a control class tells its base.
struct ControlDescription {
  CLSID clsid;
  std::string name;                 // the coclass's name
  const DispatchTable* interface;   // its dual interface's table
  const DispatchTable* events;      // its default source, or null
  PropertyMap properties;           // what persistence saves, in order
  std::vector<CLSID> pages;         // ISpecifyPropertyPages
  DWORD miscStatus = 0;
  SIZE extent{2540, 2540};          // HIMETRIC
  // What IObjectSafety reports it can be made safe for (a control that lets
  // a script name files should offer less).
  DWORD safety = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
};

// The OLE control interfaces of a control, for a class that adds its own
// dual interface. The derived class answers QueryInterface for its dual
// interface and IDispatch and passes everything else to
// InternalQueryInterface; its AddRef and Release call InternalAddRef and
// InternalRelease (the last release leaves in-place activation, so the window
// goes while the whole object still stands, then deletes the object).
class PLATFORM_API ControlBase : public IOleObject,
                                 public IOleInPlaceObject,
                                 public IOleInPlaceActiveObject,
                                 public IOleControl,
                                 public IViewObject2,
                                 public IQuickActivate,
                                 public IPersistStreamInit,
                                 public IPersistPropertyBag,
                                 public IPersistStorage,
                                 public IProvideClassInfo2,
                                 public IConnectionPointContainer,
                                 public ISpecifyPropertyPages,
                                 public IObjectSafety,
                                 public ISupportErrorInfo,
                                 public IDataObject {
 public:
  explicit ControlBase(const ControlDescription& d);
  virtual ~ControlBase();
  ControlBase(const ControlBase&) = delete;
  ControlBase& operator=(const ControlBase&) = delete;

  // ---- For the derived class ----
  // The control's own dispatch (its dual interface).
  virtual IDispatch* Dispatch() = 0;
  // The window of in-place activation, a child of parent at the rectangle.
  virtual HWND CreateControlWindow(HWND parent, const RECT& position) = 0;
  // Drawing through IViewObject::Draw (design time, printing by a host).
  virtual void OnDraw(HDC dc, const RECT& bounds) {}
  // Keys offered by the container before they reach the window: S_OK when
  // taken.
  virtual HRESULT OnTranslateAccelerator(MSG* msg) { return S_FALSE; }
  virtual void GetControlInfoOf(CONTROLINFO* info) {}
  virtual DWORD CurrentMiscStatus() { return description_.miscStatus; }
  virtual void OnAmbientChanged(DISPID id) {}
  virtual void OnQuickActivate(const QACONTAINER& container) {}
  // Default values for a new object (InitNew).
  virtual HRESULT OnInitNew() { return S_OK; }

  HRESULT InternalQueryInterface(REFIID iid, void** out);
  ULONG InternalAddRef();
  ULONG InternalRelease();

  HWND Window() const { return window_; }
  IOleClientSite* Site() const { return site_; }
  // The site's IOleControlSite (not AddRef'ed), or null.
  IOleControlSite* ControlSite() const { return controlSite_; }
  bool InPlaceActive() const { return window_ != nullptr; }
  // Raises an event to every sink in connection order.
  void FireEvent(DISPID id, const std::vector<Variant>& args = {});
  // A property changed: sinks hear of it, the control needs saving.
  void FireChanged(DISPID id);
  bool FireRequestEdit(DISPID id);
  // Asks the container to redraw (view change to the advise sinks, and the
  // window invalidated).
  void FireViewChange();
  void SetDirty(bool dirty) { dirty_ = dirty; }
  bool Dirty() const { return dirty_; }
  // An ambient property of the site; false when it has none.
  bool Ambient(DISPID id, Variant* value);
  bool UserMode();
  HRESULT InPlaceActivate(LONG verb, const RECT* position);
  // For the control window's WM_SETFOCUS and WM_KILLFOCUS: gaining the focus
  // (a click, a mnemonic) makes the control UI-active; the site hears of both.
  void WindowFocused(bool got);
  ConnectionPoint* EventPoint() { return events_; }

  // ---- IUnknown (final overriders for the bases above) ----
  HRESULT QueryInterface(REFIID iid, void** out) override { return InternalQueryInterface(iid, out); }
  ULONG AddRef() override { return InternalAddRef(); }
  ULONG Release() override { return InternalRelease(); }

  // ---- IOleObject ----
  HRESULT SetClientSite(IOleClientSite* site) override;
  HRESULT GetClientSite(IOleClientSite** site) override;
  HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT Close(DWORD saveOption) override;
  HRESULT SetMoniker(DWORD, void*) override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT InitFromData(void*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, void**) override { return E_NOTIMPL; }
  HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent, LPCRECT position) override;
  HRESULT EnumVerbs(void**) override { return E_NOTIMPL; }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID* clsid) override;
  HRESULT GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT SetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetExtent(DWORD aspect, SIZE* size) override;
  HRESULT Advise(IAdviseSink* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumAdvise(void**) override { return E_NOTIMPL; }
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;
  HRESULT SetColorScheme(void*) override { return E_NOTIMPL; }
  // ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ----
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT InPlaceDeactivate() override;
  HRESULT UIDeactivate() override;
  HRESULT SetObjectRects(LPCRECT position, LPCRECT clip) override;
  HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG* msg) override { return OnTranslateAccelerator(msg); }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  // ---- IOleControl ----
  HRESULT GetControlInfo(CONTROLINFO* info) override;
  HRESULT OnMnemonic(MSG*) override { return S_OK; }
  HRESULT OnAmbientPropertyChange(DISPID id) override;
  HRESULT FreezeEvents(BOOL freeze) override;
  // ---- IViewObject2 ----
  HRESULT Draw(DWORD aspect, LONG index, void*, void*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL, BOOL (*)(ULONG_PTR),
               ULONG_PTR) override;
  HRESULT GetColorSet(DWORD, LONG, void*, void*, HDC, void**) override { return E_NOTIMPL; }
  HRESULT Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }
  HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
  HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
  HRESULT GetExtent(DWORD aspect, LONG index, void*, SIZE* size) override;
  // ---- IQuickActivate ----
  HRESULT QuickActivate(QACONTAINER* container, QACONTROL* control) override;
  HRESULT SetContentExtent(SIZE* size) override { return SetExtent(DVASPECT_CONTENT, size); }
  HRESULT GetContentExtent(SIZE* size) override { return GetExtent(DVASPECT_CONTENT, size); }
  // ---- Persistence (IPersistStreamInit, IPersistPropertyBag, IPersistStorage) ----
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT InitNew() override;
  HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
  HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
  HRESULT InitNew(IStorage* storage) override;
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT SaveCompleted(IStorage*) override { return S_OK; }
  HRESULT HandsOffStorage() override { return S_OK; }
  // ---- IProvideClassInfo2 ----
  HRESULT GetClassInfo(ITypeInfo** info) override;
  HRESULT GetGUID(DWORD kind, GUID* guid) override;
  // ---- IConnectionPointContainer ----
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;
  // ---- ISpecifyPropertyPages, IObjectSafety, ISupportErrorInfo ----
  HRESULT GetPages(CAUUID* pages) override;
  HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
  HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;
  // ---- IDataObject: no formats ----
  HRESULT GetData(void*, void*) override { return DV_E_FORMATETC; }
  HRESULT GetDataHere(void*, void*) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(void*) override { return DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(void*, void*) override { return E_NOTIMPL; }
  HRESULT SetData(void*, void*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, void**) override { return E_NOTIMPL; }
  HRESULT DAdvise(void*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(void**) override { return E_NOTIMPL; }

 protected:
  ControlDescription description_;

 private:
  ULONG refs_ = 1;
  IOleClientSite* site_ = nullptr;
  IOleInPlaceSite* inPlaceSite_ = nullptr;
  IOleControlSite* controlSite_ = nullptr;
  IOleInPlaceFrame* frame_ = nullptr;
  IOleInPlaceUIWindow* doc_ = nullptr;
  std::vector<std::pair<DWORD, IAdviseSink*>> adviseSinks_;
  IAdviseSink* viewSink_ = nullptr;
  DWORD nextAdvise_ = 1;
  HWND window_ = nullptr;
  bool uiActive_ = false, dirty_ = false;
  int freeze_ = 0;
  DWORD safety_ = 0;
  ConnectionPoint* events_ = nullptr;
  ConnectionPoint* notify_ = nullptr;
};

// A control whose dual interface is answered from the table its description
// names (the handlers get the object, or the target given): the OLE control
// interfaces and the dual one share one IUnknown.
template <class Interface>
class TableControl : public ControlBase, public TableDispatch<Interface> {
 public:
  explicit TableControl(const ControlDescription& d, void* target = nullptr)
      : ControlBase(d), TableDispatch<Interface>(*d.interface, target) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    return this->QueryDispatch(iid, out) ? S_OK : InternalQueryInterface(iid, out);
  }
  ULONG AddRef() override { return InternalAddRef(); }
  ULONG Release() override { return InternalRelease(); }
  IDispatch* Dispatch() override { return static_cast<Interface*>(this); }
};

// A class factory for a class made by a function (the server's
// DllGetClassObject hands these out). Its LockServer counts in ServerLocks,
// one count for the process, which a server's DllCanUnloadNow consults
// beside its own count of objects.
PLATFORM_API IClassFactory* NewClassFactory(IUnknown* (*create)());
// DllGetClassObject's answer: the factory of the class create makes, through
// the interface asked for; CLASS_E_CLASSNOTAVAILABLE without create (a class
// the server does not serve).
PLATFORM_API HRESULT ServeClassObject(IUnknown* (*create)(), REFIID iid, void** out);
PLATFORM_API LONG ServerLocks();

// The hosting container's ambient user mode for a host window.
PLATFORM_API void SetAmbientUserMode(HWND host, bool userMode);
// Offers a key message to the UI-active control first: true when it took it.
PLATFORM_API bool TranslateControlAccelerator(MSG* msg);

// A property page shown by a dialog template of its module: the page's
// dialog (a child dialog, DS_CONTROL) is made at Activate; its procedure is
// OnMessage. SetDirty tells the frame.
class PLATFORM_API PropertyPageBase : public IPropertyPage2 {
 public:
  PropertyPageBase(HMODULE module, int dialogId, const std::string& title);
  virtual ~PropertyPageBase();
  virtual INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) { return FALSE; }
  // Applies the page's values to the objects.
  virtual HRESULT OnApply() { return S_OK; }
  // The objects changed (before the dialog exists, or while it does).
  virtual void OnObjects() {}
  void SetDirty(bool dirty);
  HWND Dialog() const { return dialog_; }
  const std::vector<IUnknown*>& Objects() const { return objects_; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT SetPageSite(IPropertyPageSite* site) override;
  HRESULT Activate(HWND parent, LPCRECT rect, BOOL modal) override;
  HRESULT Deactivate() override;
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT Show(UINT command) override;
  HRESULT Move(LPCRECT rect) override;
  HRESULT IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Apply() override;
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG* msg) override;
  HRESULT EditProperty(DISPID) override { return E_NOTIMPL; }

 private:
  static INT_PTR Proc(HWND dialog, UINT message, WPARAM w, LPARAM l);
  ULONG refs_ = 1;
  HMODULE module_;
  int dialogId_;
  std::string title_;
  IPropertyPageSite* site_ = nullptr;
  std::vector<IUnknown*> objects_;
  HWND dialog_ = nullptr;
  bool dirty_ = false;
};

}  // namespace platform::com
