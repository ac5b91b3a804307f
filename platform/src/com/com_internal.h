// What the COM runtime's sources share.
#pragma once

#include <string>
#include <vector>

#include "platform/com/automation.h"

namespace platform::com {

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

}  // namespace platform::com
