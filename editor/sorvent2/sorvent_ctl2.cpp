/*
 * Puts the COM control around the editor view: it answers interface and dispatch calls, reports
 * property changes and events to the container, and shares focus and keys with its site. Dispatch
 * calls are resolved through the table from InterfaceShape and end in the ISorventCtl2 methods,
 * where setters run the view's own code and then notify. Behaviour depends on two pieces of state:
 * the user mode, which decides whether the window may be enabled, and the static and single-line
 * properties, which decide the keys the control keeps.
 */
#include "sorvent_ctl2.h"

#include <atomic>

#include "resources.h"

using platform::com::Variant;

namespace {
// Counts live controls for DllCanUnloadNow through the constructor and destructor; atomic, so that
// objects on different threads can change it.
std::atomic<long> g_objects{0};
}  // namespace

#ifndef PERPROP_E_NOPAGEAVAILABLE
#define PERPROP_E_NOPAGEAVAILABLE (static_cast<HRESULT>(0x80040200u))
#endif

CSorventCtl2::CSorventCtl2() : ControlBase(Description()) { ++g_objects; }

CSorventCtl2::~CSorventCtl2() { --g_objects; }

long CSorventCtl2::Alive() { return g_objects; }

// ---- IUnknown, IDispatch ---------------------------------------------------------

HRESULT CSorventCtl2::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_ISorventCtl2 || iid == IID_IDispatch) {
    *out = static_cast<ISorventCtl2*>(this);
  } else if (iid == IID_IPerPropertyBrowsing) {
    *out = static_cast<IPerPropertyBrowsing*>(this);
  } else {
    // Returns before the InternalAddRef below, which covers only the two pointers handed out in
    // this method.
    return InternalQueryInterface(iid, out);
  }
  InternalAddRef();
  return S_OK;
}

HRESULT CSorventCtl2::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT CSorventCtl2::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  // Only index 0 exists, matching the count of 1 from GetTypeInfoCount.
  if (index != 0) return DISP_E_BADINDEX;
  *info = platform::com::TableTypeInfo(InterfaceShape());
  return *info ? S_OK : E_OUTOFMEMORY;
}

HRESULT CSorventCtl2::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return platform::com::TableGetIDsOfNames(InterfaceShape(), names, count, ids);
}

HRESULT CSorventCtl2::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excep, UINT* argErr) {
  // The table calls through ISorventCtl2, so it must get that base's address, which can differ
  // from the address of the whole object.
  return platform::com::TableInvoke(InterfaceShape(), static_cast<ISorventCtl2*>(this), id, flags, params, result, excep,
                                    argErr);
}

// ---- IPerPropertyBrowsing: the page that edits each persisted property ----

HRESULT CSorventCtl2::GetDisplayString(DISPID, BSTR*) { return E_NOTIMPL; }

// A property that should be editable on a page needs its dispatch id in this switch. Ids 12 and 37
// go to the stock colour page; an unlisted id gets GUID_NULL and an error.
HRESULT CSorventCtl2::MapPropertyToPage(DISPID id, CLSID* page) {
  if (!page) return E_POINTER;
  switch (id) {
    case 0: case 5: case 6: case 9: case 40: case 1: case 11: case 17: case 39: case 42: case 45: case 7: case 23:
      *page = CLSID_SorventPropPage;
      return S_OK;
    case 12: case 37:
      *page = CLSID_StockColorPage;
      return S_OK;
    default:
      *page = GUID_NULL;
      return PERPROP_E_NOPAGEAVAILABLE;
  }
}

HRESULT CSorventCtl2::GetPredefinedStrings(DISPID, void*, void*) { return E_NOTIMPL; }
HRESULT CSorventCtl2::GetPredefinedValue(DISPID, DWORD, VARIANT*) { return E_NOTIMPL; }

// ---- Puts with a rule of their own -------------------------------------------------

HRESULT CSorventCtl2::Changed(DISPID id, HRESULT result) {
  SetDirty(true);
  FireChanged(id);
  FireViewChange();
  return result;
}

HRESULT CSorventCtl2::put_SwitchKey(short value) {
  SetDirty(true);
  return CHalvILEditBase::put_SwitchKey(value);
}

HRESULT CSorventCtl2::ClearText() {
  SetDirty(true);
  const HRESULT hr = CHalvILEditBase::ClearText();
  // Sent after the text is gone, so that a container redrawing at once shows the cleared state.
  FireViewChange();
  return hr;
}

// In design mode the window stays disabled whatever the value.
HRESULT CSorventCtl2::put_Enabled(long value) {
  const HRESULT hr = Changed(42, CHalvILEditBase::put_Enabled(value));
  // Must follow the base call, which may have enabled the window.
  if (CHalvOcxView::Window() && !UserMode()) EnableWindow(CHalvOcxView::Window(), FALSE);
  return hr;
}

// ---- What the control adds to the view ----------------------------------------------

HWND CSorventCtl2::CreateControlWindow(HWND parent, const RECT& position) { return CreateEditorWindow(parent, position); }

LRESULT CSorventCtl2::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  const LRESULT result = CHalvILEditBase::ProcessWindowMessage(message, wParam, lParam, handled);
  switch (message) {
    case WM_CREATE:
      // A result other than 0 means the window is being refused. A disabled window lets mouse
      // input through to its parent, so the container can select and move the control while
      // designing.
      if (result == 0 && !UserMode()) EnableWindow(CHalvOcxView::Window(), FALSE);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The site is told after the view has handled the focus change, and only while the control
      // is active in place.
      if (InPlaceActive() && ControlSite()) ControlSite()->OnFocus(message == WM_SETFOCUS);
      break;
    default:
      break;
  }
  return result;
}

// Before the editor started a container draws a frame and the module's name.
void CSorventCtl2::OnDraw(HDC dc, const RECT& bounds) {
  if (IsInitialised()) return;
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, bounds.left, bounds.top, nullptr);
  // The right and bottom edges of bounds lie outside the rectangle, hence the -1. LineTo leaves
  // out its end point, so each corner is drawn by the segment that starts there.
  LineTo(dc, bounds.right - 1, bounds.top);
  LineTo(dc, bounds.right - 1, bounds.bottom - 1);
  LineTo(dc, bounds.left, bounds.bottom - 1);
  LineTo(dc, bounds.left, bounds.top);
  SelectObject(dc, pen);
  TextOutA(dc, bounds.left + 1, bounds.top + 1, kModuleName, static_cast<int>(sizeof kModuleName - 1));
}

// S_OK means the key is used up; S_FALSE leaves it to normal message handling. The control's own
// keys come first, then the site is offered what the editor does not need.
HRESULT CSorventCtl2::OnTranslateAccelerator(MSG* msg) {
  if (!msg) return S_FALSE;
  if (TranslateOwnKeys(msg)) return S_OK;
  const bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
  if (!key) return S_FALSE;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  auto offer = [&] { return ControlSite() ? ControlSite()->TranslateAccelerator(msg, 0) : S_FALSE; };
  if (props_.isStatic) {
    // A read-only editor keeps only what moves through the text.
    switch (msg->wParam) {
      case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        return S_FALSE;
      case VK_HOME: case VK_END:
        // Ctrl+Home and Ctrl+End stay with the editor; without Ctrl they fall through and are
        // offered to the site.
        if (ctrl) return S_FALSE;
        [[fallthrough]];
      default:
        return offer();
    }
  }
  if (TypeCtrlTab(msg)) return S_OK;
  // Plain Tab and Shift+Tab go to the site, so that they can move between controls; Ctrl+Tab had
  // its chance in TypeCtrlTab.
  if (msg->wParam == VK_TAB && !ctrl) return offer();
  return S_FALSE;
}

void CSorventCtl2::GetControlInfoOf(CONTROLINFO* info) {
  info->hAccel = Accelerators();
  // With a null destination the function copies nothing and returns the number of entries.
  info->cAccel = static_cast<USHORT>(CopyAcceleratorTableA(info->hAccel, nullptr, 0));
  // A multi-line editor claims Return, so that the container does not use it to press its default
  // button.
  info->dwFlags = props_.singleLine ? 0 : CTRLINFO_EATS_RETURN;
}

// Read from the property at the time of the call, so the answer changes when isStatic does.
DWORD CSorventCtl2::CurrentMiscStatus() { return props_.isStatic ? kMiscStatusStatic : kMiscStatus; }

// The container's palette translates the colours (the identity here).
void CSorventCtl2::OnQuickActivate(const QACONTAINER& container) { palette_ = container.hpal; }

void CSorventCtl2::OnClickedAt(long x, long y) { FireEvent(kEventOnClick, {Variant::Long(x), Variant::Long(y)}); }
void CSorventCtl2::OnErrorEvent() { FireEvent(kEventOnError); }
void CSorventCtl2::OnCharEvent() { FireEvent(kEventOnChar); }
void CSorventCtl2::OnEnterEvent() { FireEvent(kEventOnEnter); }
void CSorventCtl2::OnLanguageChangedEvent() { FireEvent(kEventLanguageChanged); }
void CSorventCtl2::OnFocusReceivedEvent() { FireEvent(kEventReceivedFocus); }
void CSorventCtl2::OnFocusLostEvent() { FireEvent(kEventOnLostFocus); }

void CSorventCtl2::ActivateInPlace() {
  // With a site, activation goes through the in-place protocol so that the container takes part;
  // without one the view activates itself.
  if (Site())
    InPlaceActivate(OLEIVERB_UIACTIVATE, nullptr);
  else
    CHalvILEditBase::ActivateInPlace();
}
