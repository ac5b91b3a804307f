// What the tests of the suite's COM servers share as the servers' client: a
// server's exports called by name, registry values read back, interface
// references held, sinks living on the test's stack, and a control drawn by
// its container.
#pragma once

#include <string>
#include <vector>

#include "platform/com/control.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/registry.h"

namespace testsupport {

// Holds one interface reference.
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

// One of a server's exports (DllRegisterServer, DllCanUnloadNow, ...).
inline HRESULT CallServerAt(const std::string& path, const char* name) {
  HMODULE m = LoadLibraryA(path.c_str());
  if (!m) return CO_E_DLLNOTFOUND;
  auto f = platform::GetProc<DllRegisterServerProc>(m, name);
  const HRESULT hr = f ? f() : E_FAIL;
  FreeLibrary(m);
  return hr;
}

// A value under HKEY_CLASSES_ROOT, "<missing>" without the key.
inline std::string RegText(const std::string& key, const char* name = nullptr) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != 0) return "<missing>";
  char buffer[1024] = {};
  DWORD size = sizeof buffer, type = 0;
  const LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(k);
  return rc == 0 ? std::string(buffer) : "<no value>";
}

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

// A call's arguments in declaration order (the array holds them last
// first), each written by text and separated by commas.
template <class Text>
std::string ArgumentsText(const DISPPARAMS* p, Text text) {
  std::string s;
  for (UINT i = p->cArgs; i-- > 0;) {
    platform::com::Variant v;
    VariantCopy(&v.v, &p->rgvarg[i]);
    s += text(v) + (i ? "," : "");
  }
  return s;
}

// Property-change notices and edit requests written down; edits are refused
// while refuse is set.
class NotifySink final : public IPropertyNotifySink {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IPropertyNotifySink ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }  // lives on the test's stack
  HRESULT OnChanged(DISPID id) override { return changed.push_back(id), S_OK; }
  HRESULT OnRequestEdit(DISPID id) override { return asked.push_back(id), refuse ? S_FALSE : S_OK; }
  std::vector<DISPID> changed, asked;
  bool refuse = false;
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
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool Connected() const { return cookie_ != 0; }

 private:
  Ref<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

// The object drawn by its container (IViewObject::Draw) into bounds on a
// white canvas of the given size; its pixels in *out.
inline HRESULT DrawnByContainer(IUnknown* object, const RECTL& bounds, platform::Pixels* out,
                                SIZE canvas = {120, 40}) {
  Ref<IViewObject> view;
  if (const HRESULT hr = object->QueryInterface(IID_IViewObject, view.out()); FAILED(hr)) return hr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, canvas.cx, canvas.cy);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, canvas.cx, canvas.cy};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HRESULT hr = view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
  SelectObject(dc, old);
  *out = platform::BitmapPixels(bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return hr;
}

}  // namespace testsupport
