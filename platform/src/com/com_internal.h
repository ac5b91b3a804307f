// What the COM runtime's sources share.
#pragma once

#include <string>
#include <vector>

#include "platform/com/automation.h"

namespace platform::com {

// The ids of the system's own interfaces: {xxxxxxxx-0000-0000-C000-000000000046}.
constexpr GUID OleGuid(uint32_t d1) { return {d1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}; }
// Those of the control interfaces: {xxxxxxxx-BAB4-101A-B69C-00AA00341D07}.
constexpr GUID OleControlGuid(uint32_t d1) {
  return {d1, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
}

// The units of a terminated text (empty for null).
std::u16string Units(LPCOLESTR s);
// A copy in task memory (CoTaskMemFree frees it).
LPOLESTR TaskString(const std::u16string& s);

// The dispids of the members a type information of ours was made from
// (none for another's).
std::vector<DISPID> TableIds(ITypeInfo* info);

// Hands out an interface pointer with a reference.
template <class T>
HRESULT Give(T* p, void** out) {
  *out = p;
  p->AddRef();
  return S_OK;
}

// A counted object: the last Release deletes it.
class Counted {
 public:
  virtual ~Counted() = default;
  ULONG Up() { return ++refs_; }
  ULONG Down() {
    ULONG r = --refs_;
    if (!r) delete this;
    return r;
  }

 private:
  ULONG refs_ = 1;
};

// A counted object of one interface: QueryInterface answers IUnknown and
// the interface's iid.
template <class Interface>
class CountedInterface : public Interface, public Counted {
 public:
  explicit CountedInterface(const IID& iid) : iid_(iid) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == iid_) return Give(static_cast<Interface*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return Up(); }
  ULONG Release() override { return Down(); }
  const IID& Iid() const { return iid_; }

 private:
  IID iid_;
};

}  // namespace platform::com
