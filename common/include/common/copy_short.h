// Copies of short byte strings (a word, its codes, a cached value) whose
// length the compiler cannot see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies n bytes, at most 64, in two fixed-size moves that may overlap. A
// memcpy of a short length the compiler cannot see becomes a string
// instruction whose start-up costs more than these few bytes.
inline void CopyShort(char* dst, const char* src, size_t n) {
  auto move = [&](auto word) {
    using W = decltype(word);
    W head, tail;
    std::memcpy(&head, src, sizeof(W));
    std::memcpy(&tail, src + n - sizeof(W), sizeof(W));
    std::memcpy(dst, &head, sizeof(W));
    std::memcpy(dst + n - sizeof(W), &tail, sizeof(W));
  };
  struct Bytes16 {
    uint64_t a, b;
  };
  struct Bytes32 {
    uint64_t a, b, c, d;
  };
  if (n >= 32) {
    move(Bytes32{});
  } else if (n >= 16) {
    move(Bytes16{});
  } else if (n >= 8) {
    move(uint64_t{});
  } else if (n >= 4) {
    move(uint32_t{});
  } else if (n >= 2) {
    move(uint16_t{});
  } else if (n == 1) {
    dst[0] = src[0];
  }
}
