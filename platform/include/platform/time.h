// System time (UTC), local time and file times (100 ns units since 1601, UTC).
#pragma once
#include "platform/api.h"

extern "C" {
PLATFORM_API void GetSystemTime(SYSTEMTIME* out);
PLATFORM_API void GetLocalTime(SYSTEMTIME* out);
PLATFORM_API void GetSystemTimeAsFileTime(FILETIME* out);
PLATFORM_API BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out);
PLATFORM_API BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out);
PLATFORM_API DWORD GetTickCount();
PLATFORM_API void Sleep(DWORD milliseconds);
}

namespace platform {
// Seconds and nanoseconds since 1970 (UTC) to a file time, and back.
PLATFORM_API FILETIME UnixToFileTime(int64_t seconds, int64_t nanoseconds);
PLATFORM_API void FileTimeToUnix(const FILETIME& ft, int64_t* seconds, int64_t* nanoseconds);
}
