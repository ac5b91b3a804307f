/*
 * Keeps a mutex-guarded set of the objects whose addresses serve as handles, so a handle is
 * checked by looking its address up, not by following it, until CloseHandle takes it out and
 * deletes the object.
 */
#include "platform/handles.h"

#include <mutex>
#include <unordered_set>

#include "platform/errors.h"

namespace platform {

namespace {
std::mutex& HandleTableLock() {
  static std::mutex m;
  return m;
}
std::unordered_set<Object*>& HandleTable() {
  static auto* t = new std::unordered_set<Object*>;  // lives until exit
  return *t;
}
}  // namespace

Object::~Object() = default;

HANDLE RegisterHandle(Object* object) {
  std::lock_guard<std::mutex> lock(HandleTableLock());
  HandleTable().insert(object);
  return object;
}

Object* LookupHandle(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  std::lock_guard<std::mutex> lock(HandleTableLock());
  auto* object = static_cast<Object*>(handle);
  return HandleTable().count(object) ? object : nullptr;
}

}  // namespace platform

extern "C" BOOL CloseHandle(HANDLE handle) {
  platform::Object* object = nullptr;
  {
    std::lock_guard<std::mutex> lock(platform::HandleTableLock());
    auto* candidate = static_cast<platform::Object*>(handle);
    // Erasing is also the test, so of two concurrent closes only one gets the object.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && platform::HandleTable().erase(candidate))
      object = candidate;
  }
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Runs with the table unlocked, so a destructor may close other handles without deadlock.
  delete object;
  return TRUE;
}
