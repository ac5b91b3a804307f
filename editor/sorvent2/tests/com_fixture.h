// The editor control as its hosts meet it: the staged sorvent2.so registered
// in the test's machine root and created by class id, one interface
// reference at a time, event and change sinks that write down what they hear.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/halv_lsm_stub.h"
#include "editor/sorvent_ctl2.h"
#include "editor_fixture.h"
#include "platform/com/control.h"
#include "platform/module.h"
#include "platform/registry.h"

namespace sorventtest {

using platform::com::Variant;

inline const std::string kServer = std::string(VORPEL_STAGE_DIR) + "/suite/sorvent2.so";

template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Reset(); }
  void Reset() {
    if (p) p->Release();
    p = nullptr;
  }
  void** out() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

inline HRESULT CallServer(const char* name) {
  HMODULE m = LoadLibraryA(kServer.c_str());
  if (!m) return CO_E_DLLNOTFOUND;
  auto f = platform::GetProc<DllRegisterServerProc>(m, name);
  const HRESULT hr = f ? f() : E_FAIL;
  FreeLibrary(m);
  return hr;
}

// Every event as "name:dispid(arguments)".
class EventSink final : public IDispatch {
 public:
  EventSink(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID__ISorventCtl2Events) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }  // lives on the test's stack
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    std::string s = name_ + ":" + std::to_string(id) + "(";
    for (UINT i = p->cArgs; i-- > 0;) {  // the array holds them last first
      Variant v;
      VariantCopy(&v.v, &p->rgvarg[i]);
      s += std::to_string(v.AsLong()) + (i ? "," : "");
    }
    log_->push_back(s + ")");
    return S_OK;
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class ChangeSink final : public IPropertyNotifySink {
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
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  std::vector<DISPID> changed;
};

// Connects a sink to one of an object's connection points for its life.
class Connection {
 public:
  Connection(IUnknown* object, REFIID iid, IUnknown* sink) {
    Ref<IConnectionPointContainer> c;
    if (FAILED(object->QueryInterface(IID_IConnectionPointContainer, c.out()))) return;
    if (FAILED(c->FindConnectionPoint(iid, &point_.p))) return;
    point_->Advise(sink, &cookie_);
  }
  ~Connection() {
    if (point_.p && cookie_) point_->Unadvise(cookie_);
  }
  bool Connected() const { return cookie_ != 0; }

 private:
  Ref<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

class ControlTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    EditorTest::TearDown();
    CoUninitialize();
  }
  // A new control, initialised as new.
  ISorventCtl2* NewControl() {
    ISorventCtl2* c = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_SorventCtl2, nullptr, CLSCTX_INPROC_SERVER, IID_ISorventCtl2,
                               reinterpret_cast<void**>(&c)),
              S_OK);
    Ref<IPersistStreamInit> p;
    if (c && SUCCEEDED(c->QueryInterface(IID_IPersistStreamInit, p.out()))) p->InitNew();
    return c;
  }
  static std::string Narrow(BSTR b) {
    CSmartString s;
    to_narrow(b, s);
    return std::string(s, s.GetLength());
  }
};

}  // namespace sorventtest
