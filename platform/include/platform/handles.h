// Kernel-object handles: every HANDLE the layer gives out is an Object registered
// in a process-wide table, so a stale or foreign handle is refused instead of
// dereferenced.
#pragma once
#include "platform/api.h"

extern "C" {
PLATFORM_API BOOL CloseHandle(HANDLE handle);
}

namespace platform {

class PLATFORM_API Object {
 public:
  virtual ~Object();
};

// Registers an object and returns its handle (the layer owns it from then on).
PLATFORM_API HANDLE RegisterHandle(Object* object);
// The live object of a handle, or null.
PLATFORM_API Object* LookupHandle(HANDLE handle);

template <class T>
T* HandleAs(HANDLE handle) {
  return dynamic_cast<T*>(LookupHandle(handle));
}

}  // namespace platform
