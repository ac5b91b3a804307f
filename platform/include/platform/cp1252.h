// Windows code page 1252, the one table the whole product reads it by: the
// bytes 0x80 to 0x9F (every other byte is the code point of its own value).
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for their C1 control, as Windows maps them; IsUndefined tells
// them apart for a reader that has no character for them.
#pragma once

namespace platform::cp1252 {

inline constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t ToUnit(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b; }

constexpr bool IsUndefined(unsigned char b) { return b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] == b; }

// The byte of a UTF-16 unit, or -1 where the code page has none.
constexpr int ToByte(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
}

}  // namespace platform::cp1252
