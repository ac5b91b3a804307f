// The processor time the calling thread has used, for tests that guard an
// algorithm's cost (linear, not quadratic): a busy machine delays the thread
// but adds nothing to it, unlike the wall clock. Speed itself is measured by
// the benchmarks (./bench.sh).
#pragma once

#include <time.h>

#include <functional>

namespace testsupport {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The processor seconds f takes on this thread.
inline double ThreadSecondsOf(const std::function<void()>& f) {
  const double start = ThreadSeconds();
  f();
  return ThreadSeconds() - start;
}

}  // namespace testsupport
