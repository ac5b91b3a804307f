#include "platform/codepage.h"

#include <cstring>
#include <string>

#include "platform/errors.h"

namespace {

// Bytes 0x80 to 0x9F of code page 1252; the five undefined ones keep their
// C1 control, as Windows maps them.
constexpr char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ToUnit(unsigned char b) { return b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : b; }

// The byte of a unit, or -1 when code page 1252 has none.
int ToByte(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (k80[i] == u) return 0x80 + i;
  return -1;
}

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
  size_t n = bytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(bytes);
  if (n > 0x7FFFFFFF) return ConversionFail(ERROR_INVALID_PARAMETER);
  if (units == 0) return static_cast<int>(n);
  if (n > static_cast<size_t>(units)) return ConversionFail(ERROR_INSUFFICIENT_BUFFER);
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
    if (result.size() > static_cast<size_t>(bytes)) return ConversionFail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, result.data(), result.size());
  }
  if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
  return static_cast<int>(result.size());
}
