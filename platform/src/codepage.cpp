/*
 * Converts text between Windows-1252 bytes and UTF-16 units behind the Win32 conversion calls,
 * with 1252 as the one code page served. Both converters check their arguments, work out the
 * length the result needs, and then either report that length, when the output size is zero, or
 * fill the buffer. A failure returns 0 and leaves its reason in the thread's last error.
 */
#include "platform/codepage.h"

#include <cstring>
#include <string>

#include "platform/cp1252.h"
#include "platform/errors.h"

namespace {

using platform::cp1252::ToByte;
using platform::cp1252::ToUnit;

bool SupportedCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == 1252; }

int ConversionFail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

extern "C" UINT GetACP() { return 1252; }

extern "C" int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int units) {
  constexpr DWORD kFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if (!SupportedCodePage(codePage) || (flags & ~kFlags) || !text || bytes == 0 || bytes < -1 || units < 0 ||
      (units > 0 && !out) || static_cast<const void*>(text) == static_cast<const void*>(out))
    return ConversionFail(ERROR_INVALID_PARAMETER);
  // A length of -1 counts the terminator as well, so "ab" gives 3 and the output ends in a zero.
  // An explicit length converts just that many bytes and adds no terminator.
  size_t n = bytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(bytes);
  if (n > 0x7FFFFFFF) return ConversionFail(ERROR_INVALID_PARAMETER);
  if (units == 0) return static_cast<int>(n);
  if (n > static_cast<size_t>(units)) return ConversionFail(ERROR_INSUFFICIENT_BUFFER);
  // The unsigned cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (size_t i = 0; i < n; ++i) out[i] = ToUnit(static_cast<unsigned char>(text[i]));
  return static_cast<int>(n);
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int units, LPSTR out, int bytes,
                                   LPCSTR defaultChar, BOOL* usedDefault) {
  constexpr DWORD kFlags = WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS;
  if (!SupportedCodePage(codePage) || (flags & ~kFlags) || !text || units == 0 || units < -1 || bytes < 0 ||
      (bytes > 0 && !out) || static_cast<const void*>(text) == static_cast<const void*>(out))
    return ConversionFail(ERROR_INVALID_PARAMETER);
  size_t n = 0;
  if (units == -1)
    while (text[n++] != 0) {
    }
  else
    n = static_cast<size_t>(units);
  const char fallback = defaultChar ? *defaultChar : '?';
  std::string result;
  result.reserve(n);
  bool defaulted = false;
  for (size_t i = 0; i < n; ++i) {
    char16_t u = text[i];
    // A surrogate pair is one character: one default byte for it.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    int b = ToByte(u);
    if (b < 0) {
      defaulted = true;
      result += fallback;
    } else {
      result += static_cast<char>(b);
    }
  }
  if (result.size() > 0x7FFFFFFF) return ConversionFail(ERROR_INVALID_PARAMETER);
  if (bytes > 0) {
    // The result is built in full before this test, so a buffer that is too short is left
    // untouched, not half filled.
    if (result.size() > static_cast<size_t>(bytes)) return ConversionFail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, result.data(), result.size());
  }
  if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
  return static_cast<int>(result.size());
}
