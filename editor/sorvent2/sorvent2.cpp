// Sorvent2: the in-process server of the editor control and its property
// page. The view and its parts are in sorvent2core; this module adds the
// server's four entry points.
#include "property_page.h"
#include "platform/registry.h"
#include "sorvent_ctl2.h"

namespace {

// The address of a static object inside this module tells the platform layer which module's path
// is wanted.
std::string ModulePath() {
  static const int anchor = 0;
  return platform::com::ModulePath(&anchor);
}

// Registering and unregistering both build their data here, so the two name the same entries.
platform::com::ServerRegistration ControlRegistration() {
  platform::com::ServerRegistration r;
  r.clsid = CLSID_SorventCtl2;
  r.description = "SorventCtl2 Class";
  r.progId = "Sorvent2.SorventCtl2.1";
  r.independentProgId = "Sorvent2.SorventCtl2";
  r.modulePath = ModulePath();
  r.control = true;
  r.miscStatus = CSorventCtl2::kMiscStatus;
  // The path and the bitmap's resource number, separated by a comma, as the ToolboxBitmap32 key
  // expects.
  r.toolboxBitmap = r.modulePath + ", 101";
  r.typeLib = LIBID_SORVENT2Lib;
  r.version = "1.0";
  return r;
}

platform::com::ServerRegistration PageRegistration() {
  platform::com::ServerRegistration r;
  r.clsid = CLSID_SorventPropPage;
  r.description = "SorventPropPage Class";
  r.progId = "Sorvent2.SorventPropPage.1";
  r.independentProgId = "Sorvent2.SorventPropPage";
  r.modulePath = ModulePath();
  return r;
}

// The cast goes through one interface because the control inherits IUnknown along several paths
// and a direct conversion would be ambiguous.
IUnknown* NewControl() { return static_cast<ISorventCtl2*>(new CSorventCtl2); }
IUnknown* NewPage() { return static_cast<IPropertyPage*>(new CSorventPropPage); }

}  // namespace

// A class id that is neither of the two passes a null creator to ServeClassObject.
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return platform::com::ServeClassObject(clsid == CLSID_SorventCtl2        ? NewControl
                                         : clsid == CLSID_SorventPropPage ? NewPage
                                                                          : nullptr,
                                         iid, out);
}

extern "C" HRESULT DllCanUnloadNow() {
  // A live control or a live page is enough to keep the module loaded.
  return CSorventCtl2::Alive() == 0 && CSorventPropPage::Alive() == 0 ? S_OK : S_FALSE;
}

// The steps run in order and the first failure is returned: the page is registered only after the
// control and its Insertable key.
extern "C" HRESULT DllRegisterServer() {
  HRESULT hr = platform::com::RegisterServer(ControlRegistration());
  if (SUCCEEDED(hr)) {
    // The versioned ProgID too can be inserted into documents.
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CLASSES_ROOT, "Sorvent2.SorventCtl2.1\\Insertable", &key) != ERROR_SUCCESS) {
      hr = SELFREG_E_CLASS;
    } else {
      // The length 1 counts the terminating null of the empty default value.
      RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
      RegCloseKey(key);
    }
  }
  return SUCCEEDED(hr) ? platform::com::RegisterServer(PageRegistration()) : hr;
}

// The page is unregistered whatever the control's call returned, and the page's result is the one
// reported.
extern "C" HRESULT DllUnregisterServer() {
  platform::com::UnregisterServer(ControlRegistration());
  return platform::com::UnregisterServer(PageRegistration());
}
