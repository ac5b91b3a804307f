/*
 * Builds length-prefixed strings of 16-bit units on the malloc heap and keeps a process-wide set
 * of the live ones. The allocators all end in Make, which registers the pointer it hands out.
 * SysFreeString and SysStringByteLen look a pointer up in that set before touching the bytes in
 * front of it, so an unknown or already freed pointer is ignored or has length 0.
 */
#include "platform/bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace platform {
namespace {

struct LiveStrings {
  std::mutex lock;
  std::unordered_set<BSTR> strings;
};
LiveStrings& LiveStringTable() {
  // Never deleted, so strings can still be freed from static destructors at exit.
  static auto* l = new LiveStrings;
  return *l;
}

bool Known(BSTR s) {
  LiveStrings& l = LiveStringTable();
  std::lock_guard<std::mutex> g(l.lock);
  return l.strings.count(s) != 0;
}

// bytes of data (copied from source or zeroed), then a zero unit.
BSTR Make(const void* source, size_t bytes) {
  // Keeps the length within its 32-bit prefix and the sum below from wrapping where size_t has 32
  // bits.
  if (bytes > 0xFFFFFFF0u) return nullptr;
  // Two units take 4 + 4 + 2 = 10 bytes; the prefix says 4, without the terminator.
  auto* p = static_cast<char*>(std::malloc(4 + bytes + 2));
  if (!p) return nullptr;
  uint32_t n = static_cast<uint32_t>(bytes);
  std::memcpy(p, &n, 4);
  if (source)
    std::memcpy(p + 4, source, bytes);
  else
    std::memset(p + 4, 0, bytes);
  p[4 + bytes] = p[4 + bytes + 1] = 0;
  BSTR s = reinterpret_cast<BSTR>(p + 4);
  LiveStrings& l = LiveStringTable();
  std::lock_guard<std::mutex> g(l.lock);
  l.strings.insert(s);
  return s;
}

size_t StringUnits(LPCOLESTR text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

size_t LiveBstrCount() {
  LiveStrings& l = LiveStringTable();
  std::lock_guard<std::mutex> g(l.lock);
  return l.strings.size();
}

}  // namespace platform

using namespace platform;

extern "C" BSTR SysAllocString(LPCOLESTR text) { return text ? Make(text, StringUnits(text) * 2) : nullptr; }

extern "C" BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  return Make(text, static_cast<size_t>(length) * 2);
}

extern "C" BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) { return Make(bytes, length); }

extern "C" void SysFreeString(BSTR text) {
  if (!text) return;
  {
    LiveStrings& l = LiveStringTable();
    std::lock_guard<std::mutex> g(l.lock);
    // Erasing under the lock lets just one of two competing frees go on to std::free.
    if (!l.strings.erase(text)) return;
  }
  std::free(reinterpret_cast<char*>(text) - 4);
}

extern "C" UINT SysStringByteLen(BSTR text) {
  if (!text || !Known(text)) return 0;
  uint32_t n;
  std::memcpy(&n, reinterpret_cast<char*>(text) - 4, 4);
  return n;
}

// An odd byte length rounds down: 5 bytes count as 2 units.
extern "C" UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / 2; }

extern "C" INT SysReAllocStringLen(BSTR* target, LPCOLESTR text, UINT length) {
  if (!target) return FALSE;
  BSTR s = SysAllocStringLen(text, length);  // text may lie inside *target
  if (!s) return FALSE;
  // Freed only once the copy exists, so a failed allocation leaves *target as it was.
  SysFreeString(*target);
  *target = s;
  return TRUE;
}

extern "C" INT SysReAllocString(BSTR* target, LPCOLESTR text) {
  if (!target) return FALSE;
  if (!text) {
    SysFreeString(*target);
    *target = nullptr;
    return TRUE;
  }
  return SysReAllocStringLen(target, text, static_cast<UINT>(StringUnits(text)));
}
