// Waiting in a test for what another process or thread makes happen: the
// condition is polled until it holds. The deadline is generous and only stops
// a test that would otherwise hang; no test depends on how long a wait took.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

constexpr std::chrono::seconds kGenerousDeadline{120};

// True once done() holds; false when the deadline passed first.
template <class Condition>
bool WaitUntil(Condition done, std::chrono::steady_clock::duration deadline = kGenerousDeadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace testsupport
