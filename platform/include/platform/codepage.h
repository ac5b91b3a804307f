// Conversions between 8-bit text and UTF-16.
//
// Supported: Windows code page 1252, also under CP_ACP and CP_THREAD_ACP (the
// system's ANSI code page here is always 1252). All 256 bytes map to exactly
// one UTF-16 unit and back, the five bytes 1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) included, as Windows maps them (to U+0081 ... U+009D): ISCII
// and font-code text survives a round trip unchanged.
// Not supported: any other code page (ERROR_INVALID_PARAMETER), best-fit
// mapping (a character 1252 lacks becomes the default character, '?' unless
// one is given, and never a look-alike), composition flags (accepted, no effect).
#pragma once
#include "platform/api.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_MACCP 2u
#define CP_THREAD_ACP 3u

#define MB_PRECOMPOSED 0x00000001u
#define MB_COMPOSITE 0x00000002u
#define MB_USEGLYPHCHARS 0x00000004u
#define MB_ERR_INVALID_CHARS 0x00000008u

#define WC_DISCARDNS 0x00000010u
#define WC_SEPCHARS 0x00000020u
#define WC_DEFAULTCHAR 0x00000040u
#define WC_COMPOSITECHECK 0x00000200u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

extern "C" {
// 1252.
PLATFORM_API UINT GetACP();
// Length -1 converts up to and with the terminator. With a 0-sized output the
// answer is the size needed. 0 on failure: ERROR_INVALID_PARAMETER (null or
// same input and output, bad length, unknown code page or flag),
// ERROR_INSUFFICIENT_BUFFER (the output is too small; nothing is written).
PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int units);
// As above the other way. *usedDefault (when given) tells whether a character
// had no byte in the code page.
PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int units, LPSTR out, int bytes,
                                     LPCSTR defaultChar, BOOL* usedDefault);
}
