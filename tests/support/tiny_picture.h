// A whole picture file of one pixel, for fixtures whose pictures only need
// to be there: a file that is no picture is told as damaged when it is loaded.
#pragma once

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

}  // namespace testsupport
