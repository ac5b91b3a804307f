// What a piece of work asks of memory on this thread, told by the
// sanitizer's allocation hooks (the sanitized test build only): the bytes it
// allocates in all (its work: a text drawn whole again at every step is
// allocated again at every step), the most it holds at once and what it
// still holds at its end (what it keeps), beyond what was held before it.
// The hooks, once installed, stay for the process; they count only while a
// measure runs, and only its thread's allocations.
#pragma once

#include <pthread.h>

#include <algorithm>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));

namespace testsupport {

struct Allocations {
  long long allocated = 0, held = 0, most = 0;
};

namespace allocations_detail {
struct State {
  bool on = false;
  pthread_t thread{};
  Allocations counted;
};
inline State state;
inline void Allocated(const volatile void*, size_t size) {
  State& s = state;
  if (!s.on || !pthread_equal(pthread_self(), s.thread)) return;
  s.counted.allocated += static_cast<long long>(size);
  s.counted.most = std::max(s.counted.most, s.counted.held += static_cast<long long>(size));
}
inline void Freed(const volatile void* p) {
  State& s = state;
  if (s.on && p && pthread_equal(pthread_self(), s.thread))
    s.counted.held -= static_cast<long long>(__sanitizer_get_allocated_size(p));
}
}  // namespace allocations_detail

// Whether allocations can be measured in this build (the hooks installed).
inline bool AllocationsMeasured() {
  if (!__sanitizer_install_malloc_and_free_hooks || !__sanitizer_get_allocated_size) return false;
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks(&allocations_detail::Allocated, &allocations_detail::Freed) != 0;
  return installed;
}

// Counts this thread's allocations from now on, afresh (nothing where
// AllocationsMeasured is false), until StopMeasuring answers what they were.
inline void StartMeasuring() {
  allocations_detail::State& s = allocations_detail::state;
  s.counted = {};
  s.thread = pthread_self();
  s.on = AllocationsMeasured();
}
inline Allocations StopMeasuring() {
  allocations_detail::state.on = false;
  return allocations_detail::state.counted;
}

// Runs f and answers what it allocated on this thread.
template <class F>
Allocations MeasureAllocations(F&& f) {
  StartMeasuring();
  f();
  return StopMeasuring();
}

}  // namespace testsupport
