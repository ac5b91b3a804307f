// The staged pelbrand.so registered in the test's machine root and made
// through the COM runtime, the window manager fresh for every test with a
// script as its input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pelbrand/pelbrand.h"
#include "platform/com/control.h"
#include "platform/forms/form.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/wnd.h"

namespace pelbrandtest {

using namespace platform::com;

inline const std::string kServer = VORPEL_STAGE_DIR "/suite/pelbrand.so";

inline const std::string kEditorServer = VORPEL_STAGE_DIR "/suite/sorvent2.so";

inline HRESULT CallServerAt(const std::string& path, const char* name) {
  HMODULE m = LoadLibraryA(path.c_str());
  if (!m) return CO_E_DLLNOTFOUND;
  auto f = platform::GetProc<DllRegisterServerProc>(m, name);
  const HRESULT hr = f ? f() : E_FAIL;
  FreeLibrary(m);
  return hr;
}
inline HRESULT CallServer(const char* name) { return CallServerAt(kServer, name); }
// The suite's editor control, which the pages host.
inline HRESULT CallEditorServer(const char* name) { return CallServerAt(kEditorServer, name); }

inline std::string RegText(const std::string& key, const char* name = nullptr) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != 0) return "<missing>";
  char buffer[1024] = {};
  DWORD size = sizeof buffer, type = 0;
  const LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(k);
  return rc == 0 ? std::string(buffer) : "<no value>";
}

// Holds one interface reference.
template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  void** out() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

// An IDispatch on the test's stack that answers one more interface id;
// what it does with calls is its Invoke's.
class StackDispatch : public IDispatch {
 public:
  explicit StackDispatch(const IID& iid) : iid_(iid) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  ULONG refs = 0;

 private:
  IID iid_;
};

// An event sink that writes each call down as "dispid(args)".
class Sink final : public StackDispatch {
 public:
  using StackDispatch::StackDispatch;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    std::string s = std::to_string(id) + "(";
    for (UINT i = p->cArgs; i-- > 0;) {  // declaration order is the reverse of the array's
      Variant v;
      VariantCopy(&v.v, &p->rgvarg[i]);
      s += Narrow(v.AsString()) + (i ? "," : "");
    }
    log.push_back(s + ")");
    if (onCall) onCall(id);
    return S_OK;
  }
  std::vector<std::string> log;
  std::function<void(DISPID)> onCall;
};

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script);
    platform::SetScreenDpi(96);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    CoUninitialize();
  }
  // A new control, initialised new, through the interface asked for.
  template <class T>
  T* New(const CLSID& clsid, const IID& iid) {
    T* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(&object)), S_OK);
    Ref<IPersistStreamInit> p;
    if (object && SUCCEEDED(object->QueryInterface(IID_IPersistStreamInit, p.out()))) p->InitNew();
    return object;
  }
  platform::forms::Script script;
};

}  // namespace pelbrandtest
