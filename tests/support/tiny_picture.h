// A whole picture file of one pixel, for fixtures whose pictures only need
// to be there: a file that is no picture is told as damaged when it is loaded.
#pragma once

#include <string>

namespace testsupport {

// A 1 x 1 GIF whose one colour comes from the tag, so that pictures written
// for different names differ in their bytes too.
inline std::string TinyPicture(const std::string& tag) {
  unsigned char shade = 0;
  for (char c : tag) shade = static_cast<unsigned char>(shade * 31 + static_cast<unsigned char>(c));
  std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  gif += static_cast<char>(shade);
  gif += std::string("\x00\x00\x00\x00\x00", 5);
  gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 16);
  return gif;
}

}  // namespace testsupport
