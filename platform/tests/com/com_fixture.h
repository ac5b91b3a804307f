// What the COM runtime's tests share: the Swatch server registered in a
// temporary machine root, and the window manager and form toolkit fresh for
// every test with a script as the input source.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/control.h"
#include "platform/forms/forms.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "swatch.h"
#include "temp_root.h"

namespace comtest {

using namespace platform::com;


inline const std::string kServer = std::string(COMTEST_DIR) + "/comtest_swatch.so";

inline std::string RegText(const std::string& key, const char* name = nullptr) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != 0) return "<missing>";
  char buffer[1024];
  DWORD size = sizeof buffer, type = 0;
  LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(k);
  return rc == 0 ? std::string(buffer) : "<no value>";
}

inline HRESULT CallServer(const char* name) {
  HMODULE m = LoadLibraryA(kServer.c_str());
  if (!m) return CO_E_DLLNOTFOUND;
  auto f = platform::GetProc<DllRegisterServerProc>(m, name);
  HRESULT hr = f ? f() : E_FAIL;
  FreeLibrary(m);
  return hr;
}

// Holds one interface reference.
template <class T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
  void** out() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

// An event sink: every call is written down as "name:dispid(args)".
class Sink final : public IDispatch {
 public:
  Sink(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_SwatchEvents) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }  // lives on the test's stack
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    std::string s = name_ + ":" + std::to_string(id) + "(";
    for (UINT i = p->cArgs; i-- > 0;) {  // declaration order is the reverse of the array's
      Variant v;
      VariantCopy(&v.v, &p->rgvarg[i]);
      s += Narrow(v.AsString()) + (i ? "," : "");
    }
    log_->push_back(s + ")");
    if (onCall) onCall();
    return S_OK;
  }
  ULONG refs = 0;
  std::function<void()> onCall;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class NotifySink final : public IPropertyNotifySink {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IPropertyNotifySink) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT OnChanged(DISPID id) override { return changed.push_back(id), S_OK; }
  HRESULT OnRequestEdit(DISPID) override { return refuse ? S_FALSE : S_OK; }
  std::vector<DISPID> changed;
  bool refuse = false;
};

class ComTest : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    CoUninitialize();
    TempRoot::TearDown();
  }
  // A new Swatch through its dual interface.
  ISwatch* NewSwatch() {
    ISwatch* s = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Swatch, nullptr, CLSCTX_INPROC_SERVER, IID_ISwatch, reinterpret_cast<void**>(&s)),
              S_OK);
    Ref<IPersistStreamInit> p;
    if (s && SUCCEEDED(s->QueryInterface(IID_IPersistStreamInit, p.out()))) p->InitNew();
    return s;
  }
  platform::forms::Script script;
};

}  // namespace comtest
