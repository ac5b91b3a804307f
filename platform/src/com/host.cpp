// The control container: "AtlAxWin" windows that create a control by its
// class id or ProgID, give it a site with the ambient properties, load its
// initial properties and activate it in place.
#include <memory>

#include "com_internal.h"
#include "platform/com/control.h"
#include "platform/gdi.h"
#include "wnd/wnd_internal.h"

// TransformCoords looks only at the two direction flags; position or size makes no difference to
// its result.
#define XFORMCOORDS_POSITION 0x1
#define XFORMCOORDS_SIZE 0x2
#define XFORMCOORDS_HIMETRICTOCONTAINER 0x4
#define XFORMCOORDS_CONTAINERTOHIMETRIC 0x8

namespace platform::com {

namespace {

// The UI-active control of the thread (what the frame was told last).
thread_local IOleInPlaceActiveObject* t_active = nullptr;

// Reads the screen's resolution and falls back to 96 when the device reports none, which also
// keeps ToPixels and ToHimetric from working with zero.
int Dpi(bool horizontal) {
  HDC dc = GetDC(nullptr);
  int d = GetDeviceCaps(dc, horizontal ? LOGPIXELSX : LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return d > 0 ? d : 96;
}
// An inch is 2540 HIMETRIC units. At 96 DPI, 100 pixels give 2645.8, which MulDiv rounds to 2646,
// and ToPixels turns 2646 back into 100.
LONG ToHimetric(LONG pixels, bool horizontal) { return MulDiv(pixels, 2540, Dpi(horizontal)); }
LONG ToPixels(LONG himetric, bool horizontal) { return MulDiv(himetric, Dpi(horizontal), 2540); }

// One object plays site, frame, ambient dispatch and advise sink for the control in one window,
// with a single reference count behind all these interfaces. The window holds one reference from
// WM_CREATE to WM_NCDESTROY; the control may hold more through its site pointer, a cycle that
// Detach breaks.
class Host final : public IOleClientSite,
                   public IOleInPlaceSite,
                   public IOleControlSite,
                   public IOleInPlaceFrame,
                   public IDispatch,
                   public IAdviseSink,
                   public Counted {
 public:
  explicit Host(HWND window) : window_(window) {}
  ~Host() override { Detach(); }

  // Makes the control and activates it; false when there is none to make.
  bool Attach(const std::string& name, const std::string* bagText) {
    CLSID clsid;
    std::u16string w = Wide(name);
    if (FAILED(CLSIDFromString(w.c_str(), &clsid))) return false;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&control_))))
      return false;
    control_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object_));
    // Without IOleObject the control can be neither sited nor activated, so Detach releases what
    // was created and the window stays empty.
    if (!object_) return Detach(), false;
    DWORD misc = 0;
    object_->GetMiscStatus(DVASPECT_CONTENT, &misc);
    auto* site = static_cast<IOleClientSite*>(this);
    // Some controls read ambient properties while loading and ask for the site beforehand with
    // this flag; the others get it after LoadInitial. Either way it is set once, before
    // activation.
    if (misc & OLEMISC_SETCLIENTSITEFIRST) object_->SetClientSite(site);
    HRESULT hr = LoadInitial(bagText);
    if (FAILED(hr)) return Detach(), false;
    if (!(misc & OLEMISC_SETCLIENTSITEFIRST)) object_->SetClientSite(site);
    IViewObject* view = nullptr;
    if (SUCCEEDED(control_->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) {
      // Registers for view changes, which arrive in OnViewChange and repaint the window.
      view->SetAdvise(DVASPECT_CONTENT, 0, static_cast<IAdviseSink*>(this));
      view->Release();
    }
    RECT r;
    GetClientRect(window_, &r);
    // A client rectangle starts at 0,0, so right and bottom are its size. At 96 DPI a client area
    // of 192 by 96 pixels becomes an extent of 5080 by 2540. The extent is set before activation,
    // so the control knows its size when it is shown.
    SIZE extent{ToHimetric(r.right, true), ToHimetric(r.bottom, false)};
    object_->SetExtent(DVASPECT_CONTENT, &extent);
    // The result is not checked: a control that was created but did not activate still counts as
    // attached.
    object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window_, &r);
    return true;
  }

  // Can run repeatedly, since each pointer is nulled once released: after a failed Attach, on
  // WM_DESTROY and from the destructor.
  void Detach() {
    if (object_) {
      // t_active holds no reference of its own and relies on the one in active_, so it must be
      // cleared before that is released.
      if (t_active && active_ == t_active) t_active = nullptr;
      object_->Close(OLECLOSE_NOSAVE);
      // Makes the control let go of its site, and with it of this object; otherwise the two could
      // keep each other alive.
      object_->SetClientSite(nullptr);
      object_->Release();
      object_ = nullptr;
    }
    // Read only after Close, because the control may withdraw its active object through
    // SetActiveObject during that call, and active_ is then already null.
    if (active_) active_->Release();
    active_ = nullptr;
    if (control_) control_->Release();
    control_ = nullptr;
  }

  // The pointer is borrowed; a caller that keeps it must add a reference, as AtlAxGetControl does.
  IUnknown* Control() const { return control_; }
  HWND ControlWindow() const {
    IOleInPlaceObject* o = nullptr;
    HWND h = nullptr;
    if (control_ && SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&o)))) {
      o->GetWindow(&h);
      o->Release();
    }
    return h;
  }
  void Resized() {
    IOleInPlaceObject* o = nullptr;
    if (control_ && SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&o)))) {
      RECT r;
      GetClientRect(window_, &r);
      // Position and clip are both the full client area, in the host window's coordinates.
      o->SetObjectRects(&r, &r);
      o->Release();
    }
  }
  void Focused() {
    if (!object_) return;
    RECT r;
    GetClientRect(window_, &r);
    object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, window_, &r);
    HWND c = ControlWindow();
    // UI activation may already have put the focus on the control or one of its children. Setting
    // it again would take it away from the child the control chose.
    if (c && GetFocus() != c && !IsChild(c, GetFocus())) SetFocus(c);
  }
  void SetUserMode(bool on) {
    // The flag changes before the notification, because the control is expected to answer it by
    // reading the property back through Invoke.
    userMode_ = on;
    IOleControl* c = nullptr;
    if (control_ && SUCCEEDED(control_->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&c)))) {
      c->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
      c->Release();
    }
  }

  // ---- IUnknown ----
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // Several bases derive from IUnknown, so IUnknown must come from the same one each time: COM
    // compares these pointers to decide whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) return Give(static_cast<IOleClientSite*>(this), out);
    if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) return Give(static_cast<IOleInPlaceSite*>(this), out);
    if (iid == IID_IOleControlSite) return Give(static_cast<IOleControlSite*>(this), out);
    if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
      return Give(static_cast<IOleInPlaceFrame*>(this), out);
    if (iid == IID_IDispatch) return Give(static_cast<IDispatch*>(this), out);
    if (iid == IID_IAdviseSink) return Give(static_cast<IAdviseSink*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return Up(); }
  ULONG Release() override { return Down(); }

  // ---- IOleClientSite ----
  HRESULT SaveObject() override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetContainer(void** c) override { return c ? (*c = nullptr, E_NOINTERFACE) : E_POINTER; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  // ---- IOleWindow (the site's window is the host; the frame's its root) ----
  HRESULT GetWindow(HWND* w) override { return w ? (*w = window_, S_OK) : E_POINTER; }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // ---- IOleInPlaceSite ----
  HRESULT CanInPlaceActivate() override { return window_ ? S_OK : S_FALSE; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnUIActivate() override { return S_OK; }
  HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, RECT* position, RECT* clip,
                           OLEINPLACEFRAMEINFO* info) override {
    if (!frame || !doc || !position || !clip) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer handed out is this object, and the caller releases it. There is no
    // separate document window, so doc is null.
    AddRef();
    *doc = nullptr;
    GetClientRect(window_, position);
    *clip = *position;
    if (info) {
      info->fMDIApp = FALSE;
      // Names the top-level window, whereas GetWindow answers with the host window itself.
      info->hwndFrame = GetAncestor(window_, GA_ROOT);
      info->haccel = nullptr;
      info->cAccelEntries = 0;
    }
    return S_OK;
  }
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  HRESULT DiscardUndoState() override { return S_OK; }
  HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnPosRectChange(LPCRECT position) override {
    if (!position) return E_POINTER;
    IOleInPlaceObject* o = nullptr;
    if (control_ && SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&o)))) {
      // Grants the rectangle the control asks for as it is, without fitting it to the host's
      // client area.
      o->SetObjectRects(position, position);
      o->Release();
    }
    return S_OK;
  }

  // ---- IOleControlSite ----
  HRESULT OnControlInfoChanged() override { return S_OK; }
  HRESULT LockInPlaceActive(BOOL) override { return S_OK; }
  HRESULT GetExtendedControl(IDispatch** c) override { return c ? (*c = nullptr, E_NOTIMPL) : E_POINTER; }
  HRESULT TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override {
    if (!himetric || !container) return E_POINTER;
    // If both directions are set, this one wins. The other drops fractions before converting: at
    // 96 DPI, 96.7 becomes 96 and then 2540.
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
      container->x = static_cast<float>(ToPixels(himetric->x, true));
      container->y = static_cast<float>(ToPixels(himetric->y, false));
    } else if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
      himetric->x = ToHimetric(static_cast<LONG>(container->x), true);
      himetric->y = ToHimetric(static_cast<LONG>(container->y), false);
    } else {
      return E_INVALIDARG;
    }
    return S_OK;
  }
  HRESULT TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
  HRESULT OnFocus(BOOL) override { return S_OK; }
  // The control shows its own frame (OleCreatePropertyFrame).
  HRESULT ShowPropertyFrame() override { return E_NOTIMPL; }

  // ---- IOleInPlaceFrame / IOleInPlaceUIWindow: no menus, borders or status ----
  HRESULT GetBorder(RECT*) override { return E_NOTIMPL; }
  HRESULT RequestBorderSpace(LPCRECT) override { return E_NOTIMPL; }
  HRESULT SetBorderSpace(LPCRECT) override { return E_NOTIMPL; }
  HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
    // The new reference is taken before the old one is dropped, so that passing the same object
    // again cannot destroy it in between.
    if (object) object->AddRef();
    if (active_) {
      // Clears the thread's active control only if it was this host's; another host may have
      // become active since.
      if (t_active == active_) t_active = nullptr;
      active_->Release();
    }
    active_ = object;
    if (object) t_active = object;
    return S_OK;
  }
  HRESULT InsertMenus(HMENU, void*) override { return S_OK; }
  HRESULT SetMenu(HMENU, HGLOBAL, HWND) override { return S_OK; }
  HRESULT RemoveMenus(HMENU) override { return S_OK; }
  HRESULT SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

  // ---- IDispatch: the ambient properties ----
  HRESULT GetTypeInfoCount(UINT* n) override { return n ? (*n = 0, S_OK) : E_POINTER; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    // Ambient properties are read-only and reached by id alone, as GetIDsOfNames resolves no
    // names.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    Variant v;
    switch (id) {
      case DISPID_AMBIENT_USERMODE: v = Variant::Bool(userMode_); break;
      // The colours are passed as resolved RGB values, not as system colour indexes.
      case DISPID_AMBIENT_BACKCOLOR: v = Variant::Long(static_cast<LONG>(GetSysColor(COLOR_WINDOW))); break;
      case DISPID_AMBIENT_FORECOLOR: v = Variant::Long(static_cast<LONG>(GetSysColor(COLOR_WINDOWTEXT))); break;
      case DISPID_AMBIENT_LOCALEID: v = Variant::Long(1033); break;
      case DISPID_AMBIENT_DISPLAYNAME: v = Variant::Text(""); break;
      case DISPID_AMBIENT_MESSAGEREFLECT:
      case DISPID_AMBIENT_SHOWGRABHANDLES:
      case DISPID_AMBIENT_SHOWHATCHING:
      case DISPID_AMBIENT_UIDEAD: v = Variant::Bool(false); break;
      case DISPID_AMBIENT_APPEARANCE: v = Variant::Short(1); break;
      default: return DISP_E_MEMBERNOTFOUND;
    }
    if (result) {
      // result must be initialised, since its old content is freed first. It then gets its own
      // copy, because v goes out of scope here.
      VariantClear(result);
      VariantCopy(result, &v.v);
    }
    return S_OK;
  }

  // ---- IAdviseSink: a view change repaints the host ----
  void OnDataChange(void*, void*) override {}
  void OnViewChange(DWORD, LONG) override {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
  }
  void OnRename(void*) override {}
  void OnSave() override {}
  void OnClose() override {}

 private:
  // The template's properties through the property bag, else a new object.
  HRESULT LoadInitial(const std::string* bagText) {
    // A control gets either Load or InitNew, not both. InitNew also serves when there is text but
    // the control has no property bag support; a control with neither interface is accepted as
    // created. A failure from Load or InitNew makes Attach give up the control.
    if (bagText && !bagText->empty()) {
      IPersistPropertyBag* p = nullptr;
      if (SUCCEEDED(control_->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&p)))) {
        IPropertyBag* bag = PropertyBagFromText(*bagText);
        HRESULT hr = p->Load(bag, nullptr);
        bag->Release();
        p->Release();
        return hr;
      }
    }
    IPersistStreamInit* s = nullptr;
    if (SUCCEEDED(control_->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&s)))) {
      HRESULT hr = s->InitNew();
      s->Release();
      return hr;
    }
    return S_OK;
  }

  HWND window_;
  // Each of these three pointers holds a reference while it is set, and Detach releases them.
  IUnknown* control_ = nullptr;
  IOleObject* object_ = nullptr;
  IOleInPlaceActiveObject* active_ = nullptr;
  bool userMode_ = true;
};

Host* HostOf(HWND h) {
  if (!IsWindow(h)) return nullptr;
  char cls[16];
  // The class is checked before the window's extra bytes are read as a Host pointer, because other
  // classes store their own data there. A longer name is cut to 15 characters and does not match.
  if (!GetClassNameA(h, cls, sizeof cls) || std::strcmp(cls, "AtlAxWin") != 0) return nullptr;
  return reinterpret_cast<Host*>(GetWindowLongPtrA(h, 0));
}

LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Host* host = reinterpret_cast<Host*>(GetWindowLongPtrA(h, 0));
  switch (m) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
      host = new Host(h);
      SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(host));
      // The window text names the control. lpCreateParams must be null or point to a std::string
      // that lasts through window creation; it is not kept afterwards.
      std::string name = cs->lpszName ? cs->lpszName : "";
      // A window without a control of that name stays, empty, as the
      // system's host window does; AtlAxGetControl then fails.
      if (!name.empty()) host->Attach(name, static_cast<const std::string*>(cs->lpCreateParams));
      return 0;
    }
    case WM_SIZE:
      if (host) host->Resized();
      return 0;
    case WM_SETFOCUS:
      if (host) host->Focused();
      return 0;
    // Claims the background as erased, which avoids flicker under the control; WM_PAINT fills it
    // only when there is no control.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (!host || !host->Control()) FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_DESTROY:
      // WM_DESTROY reaches a parent before its child windows are destroyed, so the control can
      // still close with its window intact.
      if (host) host->Detach();
      return 0;
    case WM_NCDESTROY:
      // The slot is cleared before the release, so HostOf and later messages find null and not a
      // freed host.
      SetWindowLongPtrA(h, 0, 0);
      if (host) host->Release();
      return 0;
    default: return DefWindowProcA(h, m, w, l);
  }
}

}  // namespace

void RegisterClasses() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  // Reserves the slot at offset 0 in which HostProc stores the Host pointer.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "AtlAxWin";
  wnd::RegisterSystemClass(wc);
}

void SetAmbientUserMode(HWND host, bool userMode) {
  if (Host* h = HostOf(host)) h->SetUserMode(userMode);
}

// Offers a key message to the thread's active control before normal dispatch; true means the
// control used it up.
bool TranslateControlAccelerator(MSG* msg) {
  if (!msg || !t_active || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  IOleInPlaceActiveObject* a = t_active;
  HWND w = nullptr, focus = GetFocus();
  // The focus must be in the control's window or below it, so keys meant for other windows are
  // left alone.
  if (FAILED(a->GetWindow(&w)) || !w || (focus != w && !IsChild(w, focus))) return false;
  // Translating a key may make the control deactivate and drop the host's reference, so one is
  // held across the call.
  a->AddRef();
  bool taken = a->TranslateAccelerator(msg) == S_OK;
  a->Release();
  return taken;
}

}  // namespace platform::com

using namespace platform::com;

extern "C" HRESULT AtlAxGetControl(HWND host, IUnknown** control) {
  if (!control) return E_POINTER;
  *control = nullptr;
  Host* h = HostOf(host);
  // A window of another class and a host without a control both answer E_FAIL. On success the
  // caller owns a reference.
  if (!h || !h->Control()) return E_FAIL;
  *control = h->Control();
  (*control)->AddRef();
  return S_OK;
}

extern "C" HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE, COLORREF* out) {
  if (!out) return E_POINTER;
  // The top byte tells the form. 0x80 marks a system colour index: 0x8000000F looks up index 15,
  // while 0x8000001F is index 31 and is refused. For 0 to 2 the low 24 bits are the colour, so
  // 0x02FF8040 gives 0xFF8040; the palette is not consulted.
  switch (color >> 24) {
    case 0x80:
      if ((color & 0xFFFF) > 30) return E_INVALIDARG;
      *out = GetSysColor(static_cast<int>(color & 0xFFFF));
      return S_OK;
    case 0x00: case 0x01: case 0x02: *out = color & 0xFFFFFF; return S_OK;
    default: return E_INVALIDARG;
  }
}
