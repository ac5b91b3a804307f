// Whole picture files made here: one of one pixel, for fixtures whose
// pictures only need to be there (a file that is no picture is told as
// damaged when it is loaded), and one of one colour at any size.
#pragma once

#include <algorithm>
#include <string>

namespace testsupport {

// A 1 x 1 GIF whose two palette colours come from the tag (48 bits of its
// FNV-1a hash), so that pictures written for different names differ in their
// bytes too.
inline std::string TinyPicture(const std::string& tag) {
  unsigned long long hash = 14695981039346656037ull;
  for (char c : tag) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  for (int i = 0; i < 6; ++i) gif += static_cast<char>((hash >> (8 * i)) & 0xFF);
  gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 16);
  return gif;
}

// A w x h GIF of one colour (0xRRGGBB), its pixels coded with a clear code
// before every second one, so that every code stays 3 bits wide: small for
// its size, as a GIF of one colour is.
inline std::string SolidGif(int w, int h, unsigned rgb) {
  std::string gif("GIF89a", 6);
  const auto put16 = [&gif](int v) { gif += static_cast<char>(v & 0xFF), gif += static_cast<char>((v >> 8) & 0xFF); };
  put16(w), put16(h);
  gif += std::string("\x81\x00\x00", 3);  // a global table of four colours
  const char colour[3] = {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
  for (int i = 0; i < 4; ++i) gif.append(colour, 3);
  gif += '\x2C', put16(0), put16(0), put16(w), put16(h), gif += '\0';
  gif += '\x02';  // the smallest code size: clear 4, end 5
  std::string codes;
  unsigned bits = 0, held = 0;
  const auto code = [&](unsigned c) {
    bits |= c << held, held += 3;
    while (held >= 8) codes += static_cast<char>(bits & 0xFF), bits >>= 8, held -= 8;
  };
  for (long long i = 0; i < static_cast<long long>(w) * h; ++i) {
    if (i % 2 == 0) code(4);
    code(0);
  }
  code(5);
  if (held > 0) codes += static_cast<char>(bits & 0xFF);
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    gif += static_cast<char>(n);
    gif.append(codes, at, n);
  }
  return gif + '\0' + '\x3B';
}

}  // namespace testsupport
