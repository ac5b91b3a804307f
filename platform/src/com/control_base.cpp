// The OLE control interfaces a control class inherits, and the class
// factory servers hand out.
#include <algorithm>
#include <atomic>

#include "com_internal.h"
#include "platform/com/control.h"

using platform::com::OleControlGuid;
using platform::com::OleGuid;

const IID IID_IOleObject = OleGuid(0x00000112);
const IID IID_IOleInPlaceObject = OleGuid(0x00000113);
const IID IID_IOleWindow = OleGuid(0x00000114);
const IID IID_IOleInPlaceUIWindow = OleGuid(0x00000115);
const IID IID_IOleInPlaceFrame = OleGuid(0x00000116);
const IID IID_IOleInPlaceActiveObject = OleGuid(0x00000117);
const IID IID_IOleClientSite = OleGuid(0x00000118);
const IID IID_IOleInPlaceSite = OleGuid(0x00000119);
const IID IID_IViewObject = OleGuid(0x0000010D);
const IID IID_IDataObject = OleGuid(0x0000010E);
const IID IID_IAdviseSink = OleGuid(0x0000010F);
const IID IID_IViewObject2 = OleGuid(0x00000127);
const IID IID_IOleControl = OleControlGuid(0xB196B288);
const IID IID_IOleControlSite = OleControlGuid(0xB196B289);
const IID IID_ISpecifyPropertyPages = OleControlGuid(0xB196B28B);
const IID IID_IPropertyPageSite = OleControlGuid(0xB196B28C);
const IID IID_IPropertyPage = OleControlGuid(0xB196B28D);
// These ids share neither of the common tails above, so they are written out in full.
const IID IID_IPropertyPage2 = {0x01E44665, 0x24AC, 0x101B, {0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
const IID IID_IPerPropertyBrowsing = {0x376BD3AA, 0x3845, 0x101B, {0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
const IID IID_IQuickActivate = {0xCF51ED10, 0x62FE, 0x11CF, {0xBF, 0x86, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0x36}};
const IID IID_IObjectSafety = {0xCB5BDC81, 0x93C1, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
const CLSID CLSID_StockColorPage = {0x7EBDAAE1, 0x8120, 0x11CF, {0x89, 0x9F, 0x00, 0xAA, 0x00, 0x68, 0x8B, 0x10}};

#define DV_E_DVASPECT (static_cast<HRESULT>(0x8004006Bu))

namespace platform::com {

namespace {
// One count for all the factories here, changed by LockServer and read through ServerLocks.
std::atomic<LONG> g_locks{0};

// Gives up a held reference and nulls the pointer, so dropping it a second time does nothing.
template <class T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}
}  // namespace

LONG ServerLocks() { return g_locks.load(); }

ControlBase::ControlBase(const ControlDescription& d) : description_(d) {
  auto* container = static_cast<IConnectionPointContainer*>(this);
  // A class that describes no event interface gets no event point, which is why later code tests
  // events_ before using it but uses notify_ without a test.
  if (d.events) events_ = new ConnectionPoint(container, d.events->iid);
  notify_ = new ConnectionPoint(container, IID_IPropertyNotifySink);
}

ControlBase::~ControlBase() {
  // InternalRelease has already closed the window and cleared window_ by the time it deletes the
  // control. This covers an object destroyed by another path.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  for (auto& [cookie, sink] : adviseSinks_) sink->Release();
  Drop(viewSink_);
  Drop(frame_);
  Drop(doc_);
  Drop(inPlaceSite_);
  Drop(controlSite_);
  Drop(site_);
  delete events_;
  delete notify_;
}

HRESULT ControlBase::InternalQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The pointer travels as void*, so each branch must first cast to the exact base. The bases sit
  // at different addresses inside the object, and a bare this would lead callers to the wrong
  // table of methods.
  void* p = nullptr;
  // IUnknown is answered with the same base each time, because COM compares those pointers to tell
  // whether two interfaces belong to one object.
  if (iid == IID_IUnknown || iid == IID_IOleObject) p = static_cast<IOleObject*>(this);
  else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) p = static_cast<IOleInPlaceObject*>(this);
  else if (iid == IID_IOleInPlaceActiveObject) p = static_cast<IOleInPlaceActiveObject*>(this);
  else if (iid == IID_IOleControl) p = static_cast<IOleControl*>(this);
  else if (iid == IID_IViewObject || iid == IID_IViewObject2) p = static_cast<IViewObject2*>(this);
  else if (iid == IID_IQuickActivate) p = static_cast<IQuickActivate*>(this);
  else if (iid == IID_IPersist || iid == IID_IPersistStreamInit || iid == IID_IPersistStream)
    p = static_cast<IPersistStreamInit*>(this);  // IPersistStream's slots are a prefix of these
  else if (iid == IID_IPersistPropertyBag) p = static_cast<IPersistPropertyBag*>(this);
  else if (iid == IID_IPersistStorage) p = static_cast<IPersistStorage*>(this);
  else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2) p = static_cast<IProvideClassInfo2*>(this);
  else if (iid == IID_IConnectionPointContainer) p = static_cast<IConnectionPointContainer*>(this);
  else if (iid == IID_ISpecifyPropertyPages) p = static_cast<ISpecifyPropertyPages*>(this);
  else if (iid == IID_IObjectSafety) p = static_cast<IObjectSafety*>(this);
  else if (iid == IID_ISupportErrorInfo) p = static_cast<ISupportErrorInfo*>(this);
  else if (iid == IID_IDataObject) p = static_cast<IDataObject*>(this);
  else if (iid == IID_IDispatch || (description_.interface && iid == description_.interface->iid)) p = Dispatch();
  if (!p) return E_NOINTERFACE;
  *out = p;
  // Whichever interface is handed out, the reference is counted on the control as a whole.
  InternalAddRef();
  return S_OK;
}

ULONG ControlBase::InternalAddRef() { return ++refs_; }

ULONG ControlBase::InternalRelease() {
  ULONG r = --refs_;
  if (!r) {
    // The window's procedure may still reach the derived object while the
    // window goes; a site called back meanwhile must not release it again.
    refs_ = 1;
    // With the count back at 1, a site that adds and releases a reference during this call moves
    // it 1, 2, 1. From 0 it would go 0, 1, 0 and enter this block a second time.
    InPlaceDeactivate();
    delete this;
  }
  return r;
}

void ControlBase::FireEvent(DISPID id, const std::vector<Variant>& args) {
  // Events raised while the container has them frozen are dropped, not queued for later.
  if (events_ && freeze_ == 0) events_->Fire(id, args);
}

void ControlBase::FireChanged(DISPID id) {
  // The flag is set before the sinks hear of the change, so a sink that saves during the
  // notification can leave the control unmarked afterwards.
  dirty_ = true;
  notify_->FireChanged(id);
}

bool ControlBase::FireRequestEdit(DISPID id) { return notify_->FireRequestEdit(id); }

void ControlBase::FireViewChange() {
  if (window_ && IsWindow(window_)) InvalidateRect(window_, nullptr, TRUE);
  // The index -1 stands for the whole view and not one piece of it.
  if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

// Reads a property of the container through the site's IDispatch. It returns false when there is
// no site, the site has no IDispatch or the property can't be read, so the caller must choose its
// own default.
bool ControlBase::Ambient(DISPID id, Variant* value) {
  if (!site_) return false;
  IDispatch* d = nullptr;
  if (FAILED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) return false;
  HRESULT hr = GetProperty(d, id, value);
  d->Release();
  return SUCCEEDED(hr);
}

bool ControlBase::UserMode() {
  Variant v;
  // A container that doesn't answer is taken to be running the control, not designing with it.
  return !Ambient(DISPID_AMBIENT_USERMODE, &v) || v.AsLong(1) != 0;
}

// ---- IOleObject ----

HRESULT ControlBase::SetClientSite(IOleClientSite* site) {
  // The new site is referenced before the old one is dropped, so setting the same site again can't
  // free it in between.
  if (site) site->AddRef();
  // These two were obtained from the old site and must go with it. The control site is asked for
  // again just below, the in-place site at the next activation.
  Drop(controlSite_);
  Drop(inPlaceSite_);
  Drop(site_);
  site_ = site;
  if (site_) site_->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&controlSite_));
  return S_OK;
}

HRESULT ControlBase::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = site_;
  if (site_) site_->AddRef();
  return S_OK;
}

HRESULT ControlBase::Close(DWORD saveOption) {
  // The site is asked to save before deactivation, while the control still has its window and its
  // state.
  if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_ && site_) site_->SaveObject();
  InPlaceDeactivate();
  for (auto& [cookie, sink] : adviseSinks_) sink->OnClose();
  return S_OK;
}

HRESULT ControlBase::DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND parent, LPCRECT position) {
  if (site && site != site_) SetClientSite(site);
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_OPEN:
    case OLEIVERB_INPLACEACTIVATE:
    // The verb is passed on because InPlaceActivate uses it to decide whether to take the focus
    // and the user interface as well.
    case OLEIVERB_UIACTIVATE: return InPlaceActivate(verb, position);
    case OLEIVERB_HIDE:
      // Hiding gives up the user interface but keeps the window, so a later show verb only has to
      // make it visible again.
      UIDeactivate();
      if (window_) ShowWindow(window_, SW_HIDE);
      return S_OK;
    case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
    case OLEIVERB_PROPERTIES: {
      // The container gets the first chance to show the pages in a frame of its own. Any answer
      // but S_OK falls back to the standard property frame.
      if (controlSite_ && controlSite_->ShowPropertyFrame() == S_OK) return S_OK;
      IUnknown* self = static_cast<IOleObject*>(this);
      std::u16string caption = Wide(description_.name);
      return OleCreatePropertyFrame(parent ? parent : window_, 0, 0, caption.c_str(), 1, &self,
                                    static_cast<ULONG>(description_.pages.size()), description_.pages.data(), 1033, 0,
                                    nullptr);
    }
    default: return OLEOBJ_E_INVALIDVERB;
  }
}

// Takes the control from loaded to active in place, and on to UI active if the verb asks for it.
// The first call asks the site's permission, announces the activation, fetches the window context
// and creates the window. A later call finds window_ set and only shows it if hidden, so position
// counts just for the first.
HRESULT ControlBase::InPlaceActivate(LONG verb, const RECT* position) {
  if (!site_) return E_UNEXPECTED;
  if (!inPlaceSite_ &&
      FAILED(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite_))))
    return E_FAIL;
  if (!window_) {
    if (inPlaceSite_->CanInPlaceActivate() != S_OK) return E_FAIL;
    inPlaceSite_->OnInPlaceActivate();
    RECT pos{}, clip{};
    OLEINPLACEFRAMEINFO info{sizeof info, FALSE, nullptr, nullptr, 0};
    // GetWindowContext writes new pointers over these two, so references left from an earlier
    // activation must be released first.
    Drop(frame_);
    Drop(doc_);
    inPlaceSite_->GetWindowContext(&frame_, &doc_, &pos, &clip, &info);
    HWND parent = nullptr;
    inPlaceSite_->GetWindow(&parent);
    // A rectangle given by the caller wins over the one the site reported.
    window_ = CreateControlWindow(parent, position ? *position : pos);
    if (!window_) {
      // The site has already been told of the activation, so a failed window has to be matched by
      // the opposite notice.
      inPlaceSite_->OnInPlaceDeactivate();
      return E_FAIL;
    }
    // Shown without being activated, since taking the focus is left to the UI step below.
    ShowWindow(window_, SW_SHOWNA);
  } else if (!IsWindowVisible(window_)) {
    ShowWindow(window_, SW_SHOWNA);
  }
  // With OLEMISC_NOUIACTIVATE set, the primary verb shows the control but takes no focus.
  // OLEIVERB_UIACTIVATE goes ahead whatever that bit says.
  bool ui = verb == OLEIVERB_UIACTIVATE || (verb == OLEIVERB_PRIMARY && !(CurrentMiscStatus() & OLEMISC_NOUIACTIVATE));
  if (ui && !uiActive_) {
    // Set before SetFocus below, because the focus message can come back through WindowFocused,
    // which would otherwise start the UI activation again.
    uiActive_ = true;
    inPlaceSite_->OnUIActivate();
    // Focus already on the window or one of its children stays put, so a click in an inner edit
    // field isn't undone.
    if (GetFocus() != window_ && !IsChild(window_, GetFocus())) SetFocus(window_);
    auto* active = static_cast<IOleInPlaceActiveObject*>(this);
    if (frame_) frame_->SetActiveObject(active, nullptr);
    if (doc_) doc_->SetActiveObject(active, nullptr);
  }
  return S_OK;
}

void ControlBase::WindowFocused(bool got) {
  // Focus that arrives by itself, by a click for instance, counts as UI activation. The test of
  // window_ leaves out focus messages sent while the window is still being created or is already
  // being torn down. A null position is fine here because the window exists.
  if (got && !uiActive_ && window_) InPlaceActivate(OLEIVERB_UIACTIVATE, nullptr);
  if (controlSite_) controlSite_->OnFocus(got);
}

HRESULT ControlBase::GetUserClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = description_.clsid;
  return S_OK;
}

HRESULT ControlBase::SetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!size) return E_POINTER;
  // Setting the size it already has doesn't make the control need saving.
  if (size->cx != description_.extent.cx || size->cy != description_.extent.cy) dirty_ = true;
  description_.extent = *size;
  return S_OK;
}

HRESULT ControlBase::GetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!size) return E_POINTER;
  *size = description_.extent;
  return S_OK;
}

HRESULT ControlBase::Advise(IAdviseSink* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  sink->AddRef();
  *cookie = nextAdvise_++;
  // Cookies come from a counter that moves on with each sink, so the cookie of a removed sink
  // isn't handed to the next one.
  adviseSinks_.emplace_back(*cookie, sink);
  return S_OK;
}

HRESULT ControlBase::Unadvise(DWORD cookie) {
  auto it = std::find_if(adviseSinks_.begin(), adviseSinks_.end(), [&](auto& s) { return s.first == cookie; });
  if (it == adviseSinks_.end()) return CONNECT_E_NOCONNECTION;
  it->second->Release();
  adviseSinks_.erase(it);
  return S_OK;
}

HRESULT ControlBase::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  *status = CurrentMiscStatus();
  return S_OK;
}

// ---- In-place ----

HRESULT ControlBase::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  // Without a window the caller gets a null handle together with E_FAIL.
  return window_ ? S_OK : E_FAIL;
}

HRESULT ControlBase::InPlaceDeactivate() {
  // Close, the last release and the container can all lead here, so a call without a window must
  // do nothing.
  if (!window_) return S_OK;
  // This goes first because it needs frame_ and doc_, which are dropped at the end.
  UIDeactivate();
  HWND w = window_;
  // Cleared before the window is destroyed, so messages sent during its destruction find a control
  // without a window and a nested call returns at once.
  window_ = nullptr;
  // The parent may have taken the window down already, hence the test.
  if (IsWindow(w)) DestroyWindow(w);
  if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
  Drop(frame_);
  Drop(doc_);
  return S_OK;
}

HRESULT ControlBase::UIDeactivate() {
  if (!uiActive_) return S_OK;
  // Cleared first, so a frame or site that calls back into this method finds nothing left to do.
  uiActive_ = false;
  if (frame_) frame_->SetActiveObject(nullptr, nullptr);
  if (doc_) doc_->SetActiveObject(nullptr, nullptr);
  if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  return S_OK;
}

HRESULT ControlBase::SetObjectRects(LPCRECT position, LPCRECT) {
  if (!position) return E_POINTER;
  if (window_)
    MoveWindow(window_, position->left, position->top, position->right - position->left,
               position->bottom - position->top, TRUE);
  return S_OK;
}

// ---- IOleControl ----

HRESULT ControlBase::GetControlInfo(CONTROLINFO* info) {
  if (!info) return E_POINTER;
  // The caller's size field must survive the reset of the structure. A zero there is replaced by
  // the real size.
  ULONG cb = info->cb;
  *info = CONTROLINFO{};
  info->cb = cb ? cb : sizeof *info;
  GetControlInfoOf(info);
  return S_OK;
}

HRESULT ControlBase::OnAmbientPropertyChange(DISPID id) {
  OnAmbientChanged(id);
  return S_OK;
}

HRESULT ControlBase::FreezeEvents(BOOL freeze) {
  // Freezes nest: two calls with TRUE need two with FALSE. A surplus FALSE stops at 0, because a
  // count of -1 would also differ from 0 and keep FireEvent silent.
  freeze_ = freeze ? freeze_ + 1 : std::max(0, freeze_ - 1);
  return S_OK;
}

// ---- IViewObject2 ----

HRESULT ControlBase::Draw(DWORD aspect, LONG, void*, void*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                          BOOL (*)(ULONG_PTR), ULONG_PTR) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!dc || !bounds) return E_INVALIDARG;
  OnDraw(dc, RECT{bounds->left, bounds->top, bounds->right, bounds->bottom});
  return S_OK;
}

HRESULT ControlBase::SetAdvise(DWORD, DWORD, IAdviseSink* sink) {
  // Referenced before the old sink is dropped, in case both are the same. Only one view sink is
  // held, and null removes it.
  if (sink) sink->AddRef();
  Drop(viewSink_);
  viewSink_ = sink;
  return S_OK;
}

HRESULT ControlBase::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  // Each of the three outputs is optional, and a null one is skipped.
  if (aspects) *aspects = DVASPECT_CONTENT;
  if (flags) *flags = 0;
  if (sink) {
    *sink = viewSink_;
    if (viewSink_) viewSink_->AddRef();
  }
  return S_OK;
}

HRESULT ControlBase::GetExtent(DWORD aspect, LONG, void*, SIZE* size) { return GetExtent(aspect, size); }

// ---- IQuickActivate ----

HRESULT ControlBase::QuickActivate(QACONTAINER* container, QACONTROL* control) {
  if (!container || !control) return E_POINTER;
  // Fields across both structures are used below, so a caller with a shorter layout is turned away
  // before anything is read or written past its end.
  if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
  if (container->pClientSite) SetClientSite(container->pClientSite);
  if (container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
  // Zero means no connection, which is what a container that passes no sink gets back.
  control->dwEventCookie = control->dwPropNotifyCookie = 0;
  if (container->pUnkEventSink && events_) events_->Advise(container->pUnkEventSink, &control->dwEventCookie);
  if (container->pPropertyNotifySink) notify_->Advise(container->pPropertyNotifySink, &control->dwPropNotifyCookie);
  control->dwMiscStatus = CurrentMiscStatus();
  control->dwViewStatus = 0;
  control->dwPointerActivationPolicy = 0;
  // Called last, so the derived class finds the site and the sinks in place and can already read
  // ambient properties.
  OnQuickActivate(*container);
  return S_OK;
}

// ---- Persistence ----

HRESULT ControlBase::GetClassID(CLSID* clsid) { return GetUserClassID(clsid); }

HRESULT ControlBase::Load(IStream* stream) {
  HRESULT hr = LoadProperties(Dispatch(), description_.properties, &description_.extent, stream);
  // Setting properties during the load can mark the control dirty, so the flag is cleared
  // afterwards, and only if the load succeeded.
  if (SUCCEEDED(hr)) dirty_ = false;
  return hr;
}

HRESULT ControlBase::Save(IStream* stream, BOOL clearDirty) {
  HRESULT hr = SaveProperties(Dispatch(), description_.properties, description_.extent, stream);
  // A caller saving a copy passes FALSE, and the control still counts as changed against its own
  // storage.
  if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
  return hr;
}

HRESULT ControlBase::InitNew() {
  HRESULT hr = OnInitNew();
  // Defaults set by OnInitNew don't count as changes, so the flag is cleared after it has run.
  dirty_ = false;
  return hr;
}

// The extent comes first in a bag as "_cx" and "_cy".
HRESULT ControlBase::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  // The size is read into a copy and stored only once the properties have loaded, so a failed load
  // leaves the old extent. A name missing from the bag keeps its present value.
  SIZE extent = description_.extent;
  for (auto [name, field] : {std::pair{u"_cx", &extent.cx}, std::pair{u"_cy", &extent.cy}}) {
    VARIANT v;
    VariantInit(&v);
    // The type set beforehand tells the bag which type is wanted, and ulVal is the member that
    // goes with it.
    v.vt = VT_UI4;
    if (bag->Read(name, &v, log) == S_OK) *field = static_cast<LONG>(v.ulVal);
  }
  HRESULT hr = LoadPropertiesFromBag(Dispatch(), description_.properties, bag, log);
  if (FAILED(hr)) return hr;
  description_.extent = extent;
  dirty_ = false;
  return S_OK;
}

HRESULT ControlBase::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
  if (!bag) return E_POINTER;
  // Written as unsigned to match the type that Load asks for. The cast back there restores the
  // sign, so -1 goes out as 4294967295 and returns as -1.
  Variant cx = Variant::UInt(static_cast<ULONG>(description_.extent.cx));
  Variant cy = Variant::UInt(static_cast<ULONG>(description_.extent.cy));
  HRESULT hr = bag->Write(u"_cx", &cx.v);
  if (SUCCEEDED(hr)) hr = bag->Write(u"_cy", &cy.v);
  if (SUCCEEDED(hr)) hr = SavePropertiesToBag(Dispatch(), description_.properties, bag);
  if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
  return hr;
}

HRESULT ControlBase::InitNew(IStorage*) { return InitNew(); }

HRESULT ControlBase::Load(IStorage* storage) {
  if (!storage) return E_POINTER;
  IStream* s = nullptr;
  // The storage form is the plain stream form kept in one stream named "Contents", so both share a
  // single format.
  HRESULT hr = storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &s);
  if (FAILED(hr)) return hr;
  hr = Load(s);
  s->Release();
  return hr;
}

HRESULT ControlBase::Save(IStorage* storage, BOOL) {
  if (!storage) return E_POINTER;
  IStream* s = nullptr;
  // STGM_CREATE replaces a stream of that name left by an earlier save.
  HRESULT hr = storage->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &s);
  if (FAILED(hr)) return hr;
  hr = Save(s, TRUE);
  s->Release();
  return hr;
}

// ---- Class information, connection points, pages, safety ----

HRESULT ControlBase::GetClassInfo(ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (!description_.interface) return E_NOTIMPL;
  *info = CoclassTypeInfo(description_.clsid, description_.name, *description_.interface, description_.events);
  return S_OK;
}

HRESULT ControlBase::GetGUID(DWORD kind, GUID* guid) {
  if (!guid) return E_POINTER;
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  // The comma clears the caller's GUID first and then returns E_FAIL, so no stale id is left
  // behind.
  if (!description_.events) return *guid = GUID_NULL, E_FAIL;
  *guid = description_.events->iid;
  return S_OK;
}

HRESULT ControlBase::EnumConnectionPoints(IEnumConnectionPoints** out) { return EnumPoints({events_, notify_}, out); }

HRESULT ControlBase::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
  return FindPoint({events_, notify_}, iid, out);
}

HRESULT ControlBase::GetPages(CAUUID* pages) {
  if (!pages) return E_POINTER;
  pages->cElems = static_cast<ULONG>(description_.pages.size());
  pages->pElems = nullptr;
  // A control without pages succeeds with a count of 0 and a null array. Otherwise the array is
  // task memory that the caller must free with CoTaskMemFree.
  if (pages->cElems) {
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(pages->cElems * sizeof(GUID)));
    // The count goes back to 0 so that it never promises elements behind a null pointer.
    if (!pages->pElems) return pages->cElems = 0, E_OUTOFMEMORY;
    std::copy(description_.pages.begin(), description_.pages.end(), pages->pElems);
  }
  return S_OK;
}

HRESULT ControlBase::GetInterfaceSafetyOptions(REFIID, DWORD* supported, DWORD* enabled) {
  if (!supported || !enabled) return E_POINTER;
  *supported = description_.safety;
  *enabled = safety_;
  return S_OK;
}

HRESULT ControlBase::SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) {
  if (mask & enabled & ~description_.safety) return E_FAIL;  // safety it cannot give
  // Only bits named in mask change. With safety_ 1, mask 2 and enabled 3 the result is 3: bit 1 is
  // kept from before and bit 2 is newly set.
  safety_ = (safety_ & ~mask) | (enabled & mask);
  return S_OK;
}

HRESULT ControlBase::InterfaceSupportsErrorInfo(REFIID iid) {
  // S_FALSE is the way to say no here, and it still passes a SUCCEEDED test, so callers must
  // compare with S_OK.
  return description_.interface && iid == description_.interface->iid ? S_OK : S_FALSE;
}

// ---------------------------------------------------------------- class factory

namespace {

// Makes objects through a plain function, so one factory class serves any control. Its own
// lifetime is counted apart from the server locks.
class Factory final : public CountedInterface<IClassFactory> {
 public:
  explicit Factory(IUnknown* (*create)()) : CountedInterface(IID_IClassFactory), create_(create) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = create_();
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(iid, out);
    // Gives back the reference that came with the new object. If the query succeeded, the caller's
    // reference keeps the object alive; if it failed, this release lets the object go.
    object->Release();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    // The lock belongs to the shared count, not to this factory. An unlock at 0 leaves it at 0.
    if (lock) ++g_locks;
    else if (g_locks > 0) --g_locks;
    return S_OK;
  }

 private:
  IUnknown* (*create_)();
};

}  // namespace

// The factory starts with one reference, which the caller owns and must release.
IClassFactory* NewClassFactory(IUnknown* (*create)()) { return new Factory(create); }

HRESULT ServeClassObject(IUnknown* (*create)(), REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  IClassFactory* factory = NewClassFactory(create);
  const HRESULT hr = factory->QueryInterface(iid, out);
  // Once this reference is gone, only the one handed out in out holds the factory. For an
  // interface it doesn't have, the query fails and the factory is deleted here.
  factory->Release();
  return hr;
}

}  // namespace platform::com
