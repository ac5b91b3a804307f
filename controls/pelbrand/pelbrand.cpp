// pelbrand.so: the language controls and their property pages, an
// in-process COM server. The controls' logic is in pelbrandcore.
#include "editor/halv_lsm_stub.h"
#include "pelbrand_com.h"
#include "pelbrand_module.h"
#include "platform/module.h"

using namespace platform::com;

namespace pelbrand {

// Works from this function's own address, so the handle is that of the module holding this code
// and DllMain need not store one.
HMODULE Module() { return platform::ModuleFromAddress(reinterpret_cast<const void*>(&Module)); }

void FreeText(BSTR* text) { FreeBSTR(text); }

// Builds the list anew on each call, for registering and unregistering alike. A class added here
// also needs a branch in DllGetClassObject, or it is registered with no creator behind it.
std::vector<ServerRegistration> Registrations() {
  const std::string path = ModulePath(reinterpret_cast<const void*>(&Module));
  // For "Check" this gives "Check Class", the versioned id "Pelbrand.Check.1", the plain id
  // "Pelbrand.Check" and the module path followed by ", 101" as the bitmap.
  auto control = [&](const CLSID& clsid, const char* name, const char* bitmap, DWORD misc) {
    const std::string prog = std::string("Pelbrand.") + name;
    return ServerRegistration{clsid, std::string(name) + " Class", prog + ".1", prog, path, true, misc,
                              path + ", " + bitmap, LIBID_PELBRANDLib, "1.0"};
  };
  // A page passes false, 0 and empty values where a control has its flag, misc number, bitmap and
  // type library.
  auto page = [&](const CLSID& clsid, const char* name) {
    const std::string prog = std::string("Pelbrand.") + name;
    return ServerRegistration{clsid, std::string(name) + " Class", prog + ".1", prog, path, false, 0, "", {}, ""};
  };
  return {control(CLSID_Check, "Check", "101", 135569),
          control(CLSID_ILButton, "ILButton", "500", 135569),
          control(CLSID_ILListBox, "ILListBox", "116", 131473),
          page(CLSID_CheckProp, "CheckProp"),
          page(CLSID_ListProp, "ListProp"),
          page(CLSID_ILButtonPropPage, "ILButtonPropPage")};
}

}  // namespace pelbrand

using namespace pelbrand;

extern "C" VORPEL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  // An unlisted class id leaves the creator null, and the caller gets whatever ServeClassObject
  // answers to that.
  IUnknown* (*create)() = clsid == CLSID_Check              ? NewCheck
                          : clsid == CLSID_ILButton         ? NewILButton
                          : clsid == CLSID_ILListBox        ? NewILListBox
                          : clsid == CLSID_CheckProp        ? NewCheckProp
                          : clsid == CLSID_ListProp         ? NewListProp
                          : clsid == CLSID_ILButtonPropPage ? NewILButtonPropPage
                                                            : nullptr;
  return ServeClassObject(create, iid, out);
}

// A single live object or server lock is enough to answer S_FALSE.
extern "C" VORPEL_EXPORT HRESULT DllCanUnloadNow() { return g_objects == 0 && ServerLocks() == 0 ? S_OK : S_FALSE; }

extern "C" VORPEL_EXPORT HRESULT DllRegisterServer() { return RegisterServers(Registrations()); }

extern "C" VORPEL_EXPORT HRESULT DllUnregisterServer() { return UnregisterServers(Registrations()); }

// The controls' window class goes with the code of its procedure.
extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE module, DWORD reason, void*) {
  // The result is ignored, so detaching before the class was ever registered is no error.
  if (reason == DLL_PROCESS_DETACH) UnregisterClassA("PelbrandControl", static_cast<HINSTANCE>(module));
  return TRUE;
}
