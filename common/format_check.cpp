/*
 * Walks the format once, pairing each conversion except "%%" with the next letter of kinds and
 * stopping at the first mismatch.
 */
#include "common/format_check.h"

#include <cstring>

bool FormatTakes(const char* format, std::string_view kinds) {
  if (!format) return false;
  size_t next = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    bool isLong = false;
    if (*p == 'h') {
      ++p;
    } else if (*p == 'l') {
      isLong = true;
      ++p;
    }
    // The end test comes first: strchr below would find the terminating zero and take "%5" for an
    // integer conversion.
    if (!*p || next >= kinds.size()) return false;
    char kind = kinds[next++];
    bool integer = std::strchr("diuxXoc", *p) != nullptr;
    bool ok = (*p == 's' && kind == 's' && !isLong) || (integer && kind == 'i' && !isLong) ||
              (integer && kind == 'l' && isLong && *p != 'c');
    if (!ok) return false;
  }
  // Leftover letters fail: "%d" with "ii" ends at 1 of 2.
  return next == kinds.size();
}
