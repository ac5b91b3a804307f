// Tests of a caller's memory, as the exports use them on their arguments.
#pragma once
#include "platform/api.h"

extern "C" {
// Nonzero when any byte up to the terminator, or up to max bytes, cannot be read.
PLATFORM_API BOOL IsBadStringPtrA(LPCSTR text, UINT max);
PLATFORM_API BOOL IsBadReadPtr(const void* p, UINT size);
// Nonzero when any of the size bytes cannot be written. The bytes keep their values.
PLATFORM_API BOOL IsBadWritePtr(void* p, UINT size);
}
