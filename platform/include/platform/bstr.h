// COM strings (BSTR): UTF-16 with a 32-bit byte length before the first unit
// and a zero unit after the last, as the COM interfaces of the controls pass
// them. A null BSTR is the empty string to every call here.
//
// Every BSTR given out is remembered until freed: SysFreeString and the
// reallocations ignore a pointer that is not a live BSTR (a double free or a
// foreign pointer) instead of corrupting memory. Not supported: the
// allocation cache of the system (every free returns the memory at once).
#pragma once
#include <cstddef>

#include "platform/api.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* LPOLESTR;
typedef int INT;

extern "C" {
// Null for a null text; the text up to its terminator otherwise.
PLATFORM_API BSTR SysAllocString(LPCOLESTR text);
// length units from text, or zeros for a null text; a terminator follows.
PLATFORM_API BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
// length bytes copied as they are (or zeros), then a zero unit.
PLATFORM_API BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
// Replace *target by a new copy (freeing the old one); FALSE when out of
// memory or target is null, *target unchanged then.
PLATFORM_API INT SysReAllocString(BSTR* target, LPCOLESTR text);
PLATFORM_API INT SysReAllocStringLen(BSTR* target, LPCOLESTR text, UINT length);
PLATFORM_API void SysFreeString(BSTR text);
// Units (bytes / 2), 0 for null.
PLATFORM_API UINT SysStringLen(BSTR text);
PLATFORM_API UINT SysStringByteLen(BSTR text);
}

namespace platform {
// BSTRs allocated and not yet freed (tests check that exports free theirs).
PLATFORM_API size_t LiveBstrCount();
}  // namespace platform
