// rovamelcontrol: the in-process server of the process-runner control, a COM
// control of the platform's runtime around the control object that runs the
// command (qv_control.h). Its registration writes the class, its ProgIDs, its
// interfaces and its type library into the registry. It is not marked safe for
// scripting or initialisation, and offers no safety through IObjectSafety: a
// page gets no right to start programs through it.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/control.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "qv_control.h"
#include "qv_control_com.h"

using namespace platform::com;

namespace {

std::atomic<int> g_objects{0};

constexpr const char* kWindowClass = "QVControl";
constexpr const char* kFace = "ATL 3.0 : QVControl";
constexpr DWORD kMiscStatus = 131473;

HMODULE Self() { return platform::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }

// A rectangle on the bounds and the text centred on their midpoint, on its
// base line.
void DrawFace(HDC dc, const RECT& r) {
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  const UINT align = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  TextOutA(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2, kFace, static_cast<int>(std::strlen(kFace)));
  SetTextAlign(dc, align);
}

LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    DrawFace(dc, r);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// The dual interface's members as the table answers them; the handlers get
// the object as its IQVControl.
const DispatchTable& Table() {
  static const DispatchTable table = [] {
    using I = IQVControl;
    using Args = std::vector<Variant>;
    DispatchTable t{IID_IQVControl, "IQVControl", {}};
    t.entries.push_back({kQVCommandLine, "szCommandLine", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY,
                         [](void* self, Args& a, Variant*) {
                           return static_cast<I*>(self)->put_szCommandLine(a[0].v.bstrVal);
                         },
                         ""});
    const struct {
      DISPID id;
      const char* name;
      HRESULT (I::*get)(LONG*);
    } longs[] = {{kQVErrorCode, "ErrorCode", &I::get_ErrorCode},
                 {kQVFailedFuncNo, "FailedFuncNo", &I::get_FailedFuncNo},
                 {kQVHasUserCanceled, "HasUserCanceled", &I::get_HasUserCanceled},
                 {kQVSubErrorCode, "SubErrorCode", &I::get_SubErrorCode}};
    for (const auto& g : longs)
      t.entries.push_back({g.id, g.name, DISPATCH_PROPERTYGET, {}, VT_I4,
                           [get = g.get](void* self, Args&, Variant* r) {
                             LONG value = 0;
                             const HRESULT hr = (static_cast<I*>(self)->*get)(&value);
                             *r = Variant::Long(value);
                             return hr;
                           },
                           ""});
    // The result is left as the caller passed it.
    t.entries.push_back({kQVErrorMsg, "ErrorMsg", DISPATCH_PROPERTYGET, {}, VT_BSTR,
                         [](void* self, Args&, Variant*) { return static_cast<I*>(self)->get_ErrorMsg(nullptr); }, ""});
    return t;
  }();
  return table;
}

const DispatchTable& Events() {
  static const DispatchTable t{DIID__IQVControlEvents, "_IQVControlEvents", {}};
  return t;
}

class CQVControlObject final : public TableControl<IQVControl> {
 public:
  CQVControlObject() : TableControl(Description()) { ++g_objects; }
  ~CQVControlObject() override { --g_objects; }

  static ControlDescription Description() {
    ControlDescription d;
    d.clsid = CLSID_QVControl;
    d.name = "QVControl";
    d.interface = &Table();
    d.events = &Events();
    d.miscStatus = kMiscStatus;
    d.safety = 0;
    return d;
  }

  // ---- IQVControl: every member succeeds ----
  HRESULT put_szCommandLine(BSTR value) override {
    const std::string line = value ? Narrow(std::u16string(value, SysStringLen(value))) : std::string();
    control_.put_szCommandLine(line.c_str());
    return S_OK;
  }
  HRESULT get_ErrorCode(LONG* out) override { return Give(out, control_.ErrorCode()); }
  HRESULT get_ErrorMsg(BSTR*) override { return S_OK; }
  HRESULT get_FailedFuncNo(LONG* out) override { return Give(out, control_.FailedFuncNo()); }
  HRESULT get_HasUserCanceled(LONG* out) override { return Give(out, control_.HasUserCanceled()); }
  HRESULT get_SubErrorCode(LONG* out) override { return Give(out, control_.SubErrorCode()); }

  // ---- ControlBase ----
  HWND CreateControlWindow(HWND parent, const RECT& r) override {
    WNDCLASSA wc{};
    if (!GetClassInfoA(static_cast<HINSTANCE>(Self()), kWindowClass, &wc)) {
      wc.lpfnWndProc = WindowProc;
      wc.hInstance = static_cast<HINSTANCE>(Self());
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = kWindowClass;
      if (!RegisterClassA(&wc)) return nullptr;
    }
    return CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, static_cast<HINSTANCE>(Self()), nullptr);
  }
  void OnDraw(HDC dc, const RECT& bounds) override { DrawFace(dc, bounds); }

 private:
  static HRESULT Give(LONG* out, long value) {
    if (out) *out = static_cast<LONG>(value);
    return S_OK;
  }
  CQVControl control_;
};

IUnknown* NewControl() { return static_cast<IOleObject*>(new CQVControlObject); }

std::vector<ServerRegistration> Registrations() {
  const std::string path = ModulePath(reinterpret_cast<const void*>(&Registrations));
  return {{CLSID_QVControl, "QVControl Class", "Rovamelcontrol.QVControl.1", "Rovamelcontrol.QVControl", path, true,
           kMiscStatus, path + ", 101", LIBID_ROVAMELCONTROLLib, "1.0"}};
}

// The type library and the two interfaces, which the class's own keys do not
// name.
std::vector<std::pair<std::string, std::string>> LibraryKeys() {
  const std::string lib = GuidText(LIBID_ROVAMELCONTROLLib);
  const std::string path = ModulePath(reinterpret_cast<const void*>(&LibraryKeys));
  return {{"TypeLib\\" + lib + "\\1.0", "rovamelcontrol 1.0 Type Library"},
          {"TypeLib\\" + lib + "\\1.0\\0\\win32", path},
          {"Interface\\" + GuidText(IID_IQVControl), "IQVControl"},
          {"Interface\\" + GuidText(IID_IQVControl) + "\\TypeLib", lib},
          {"Interface\\" + GuidText(DIID__IQVControlEvents), "_IQVControlEvents"},
          {"Interface\\" + GuidText(DIID__IQVControlEvents) + "\\TypeLib", lib}};
}

}  // namespace

extern "C" VORPEL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return ServeClassObject(clsid == CLSID_QVControl ? NewControl : nullptr, iid, out);
}

extern "C" VORPEL_EXPORT HRESULT DllCanUnloadNow() { return g_objects == 0 && ServerLocks() == 0 ? S_OK : S_FALSE; }

extern "C" VORPEL_EXPORT HRESULT DllRegisterServer() {
  if (const HRESULT hr = RegisterServers(Registrations()); FAILED(hr)) return hr;
  for (const auto& [key, value] : LibraryKeys()) {
    HKEY h = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
      return SELFREG_E_CLASS;
    const LONG rc = RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS) return SELFREG_E_CLASS;
  }
  return S_OK;
}

extern "C" VORPEL_EXPORT HRESULT DllUnregisterServer() {
  UnregisterServers(Registrations());
  // The type library's and the interfaces' keys with the keys between them
  // and their roots, deepest first (a key goes only once it has no subkeys).
  std::vector<std::string> keys;
  for (const auto& entry : LibraryKeys())
    for (size_t at = entry.first.find('\\'); at != std::string::npos; at = entry.first.find('\\', at + 1))
      keys.push_back(entry.first.substr(0, entry.first.find('\\', at + 1)));
  auto depth = [](const std::string& k) { return std::count(k.begin(), k.end(), '\\'); };
  std::sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) { return depth(a) > depth(b); });
  for (const std::string& k : keys) RegDeleteKeyA(HKEY_CLASSES_ROOT, k.c_str());
  return S_OK;
}

// The control's window class goes with the code of its procedure.
extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_DETACH) UnregisterClassA(kWindowClass, static_cast<HINSTANCE>(Self()));
  return TRUE;
}
