// Reading little-endian numbers out of file bytes, for the readers that check
// a file's own sizes and offsets before a library is handed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The `bytes`-byte little-endian number at `at`; the caller has checked that
// it lies inside `b`.
inline uint64_t LittleEndian(const std::string& b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace platform
