// Small picture files written byte by byte: a one-colour bitmap and a cursor.
#pragma once

#include <cstdint>
#include <string>

namespace painttest {

inline void Put16(std::string& s, int v) { s += static_cast<char>(v & 255), s += static_cast<char>((v >> 8) & 255); }
inline void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// A 24-bit bitmap file of one colour.
inline std::string Bmp(int w, int h, uint32_t rgb) {
  int row = (w * 3 + 3) & ~3;
  std::string s = "BM";
  Put32(s, 54 + row * h), Put32(s, 0), Put32(s, 54);
  Put32(s, 40), Put32(s, w), Put32(s, h), Put16(s, 1), Put16(s, 24), Put32(s, 0), Put32(s, row * h);
  Put32(s, 2835), Put32(s, 2835), Put32(s, 0), Put32(s, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s += static_cast<char>(rgb & 255), s += static_cast<char>((rgb >> 8) & 255),
                                    s += static_cast<char>(rgb >> 16);
    s.append(row - w * 3, '\0');
  }
  return s;
}

// A 4 x 4 cursor file, opaque green, hot spot (1, 2).
inline std::string Cur() {
  std::string s;
  Put16(s, 0), Put16(s, 2), Put16(s, 1);
  s += '\4', s += '\4', s += '\0', s += '\0';
  Put16(s, 1), Put16(s, 2), Put32(s, 40 + 64 + 16), Put32(s, 22);
  Put32(s, 40), Put32(s, 4), Put32(s, 8), Put16(s, 1), Put16(s, 32), Put32(s, 0), Put32(s, 64 + 16);
  Put32(s, 0), Put32(s, 0), Put32(s, 0), Put32(s, 0);
  for (int i = 0; i < 16; ++i) Put32(s, 0xFF00FF00u);
  s.append(16, '\0');
  return s;
}

}  // namespace painttest
