// The lowercase of a name's ASCII letters, as the platform's case-insensitive
// names (registry keys, profile entries, face and class names) compare them.
#pragma once

#include <string>

namespace platform {

inline std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace platform
