/*
 * Implements the Windows time calls on POSIX clocks. Calendar times are converted through struct
 * tm, and file times through a count of 100 ns intervals since 1601 that is shifted to and from
 * the Unix epoch. The wall clock serves the date calls, while the tick count uses the monotonic
 * clock.
 */
#include "platform/time.h"

#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/errors.h"

namespace platform {

namespace {
// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDelta = 116444736000000000LL;

// struct tm counts years from 1900 and months from 0, hence the offsets. Milliseconds are
// truncated, not rounded.
void FromTm(const struct tm& t, long nanoseconds, SYSTEMTIME* out) {
  out->wYear = static_cast<WORD>(t.tm_year + 1900);
  out->wMonth = static_cast<WORD>(t.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
  out->wDay = static_cast<WORD>(t.tm_mday);
  out->wHour = static_cast<WORD>(t.tm_hour);
  out->wMinute = static_cast<WORD>(t.tm_min);
  out->wSecond = static_cast<WORD>(t.tm_sec);
  out->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}
}  // namespace

// One second after the Unix epoch gives 116444736010000000, split into two 32-bit halves. Anything
// finer than 100 ns is dropped.
FILETIME UnixToFileTime(int64_t seconds, int64_t nanoseconds) {
  uint64_t v = static_cast<uint64_t>(seconds * 10000000LL + nanoseconds / 100 + kEpochDelta);
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFF), static_cast<DWORD>(v >> 32)};
}

void FileTimeToUnix(const FILETIME& ft, int64_t* seconds, int64_t* nanoseconds) {
  int64_t v = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) -
              kEpochDelta;
  int64_t s = v / 10000000LL, r = v % 10000000LL;
  // Division truncates towards zero, so times before 1970 need a borrow to keep the nanoseconds
  // non-negative: one interval before the epoch becomes second -1 and 999999900 ns.
  if (r < 0) {
    r += 10000000LL;
    --s;
  }
  *seconds = s;
  *nanoseconds = r * 100;
}

}  // namespace platform

extern "C" void GetSystemTime(SYSTEMTIME* out) {
  if (!out) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  gmtime_r(&ts.tv_sec, &t);
  platform::FromTm(t, ts.tv_nsec, out);
}

extern "C" void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  localtime_r(&ts.tv_sec, &t);
  platform::FromTm(t, ts.tv_nsec, out);
}

extern "C" void GetSystemTimeAsFileTime(FILETIME* out) {
  if (!out) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  *out = platform::UnixToFileTime(ts.tv_sec, ts.tv_nsec);
}

extern "C" BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out) {
  // A set top bit would make the 64-bit value negative once signed, so it is refused.
  if (!in || !out || (in->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t s, ns;
  platform::FileTimeToUnix(*in, &s, &ns);
  time_t tt = static_cast<time_t>(s);
  struct tm t;
  if (!gmtime_r(&tt, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  platform::FromTm(t, static_cast<long>(ns), out);
  return TRUE;
}

extern "C" BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out) {
  if (!in || !out || in->wMonth < 1 || in->wMonth > 12 || in->wDay < 1 || in->wDay > 31 ||
      in->wHour > 23 || in->wMinute > 59 || in->wSecond > 59 || in->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct tm t;
  std::memset(&t, 0, sizeof t);
  t.tm_year = in->wYear - 1900;
  t.tm_mon = in->wMonth - 1;
  t.tm_mday = in->wDay;
  t.tm_hour = in->wHour;
  t.tm_min = in->wMinute;
  t.tm_sec = in->wSecond;
  // timegm reads the fields as UTC, so the local time zone doesn't shift the result. wDayOfWeek is
  // ignored.
  time_t s = timegm(&t);
  *out = platform::UnixToFileTime(s, static_cast<int64_t>(in->wMilliseconds) * 1000000);
  return TRUE;
}

// Setting the wall clock doesn't disturb this count. It wraps to 0 after 2^32 ms, about 49.7 days,
// so compare ticks by unsigned subtraction.
extern "C" DWORD GetTickCount() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

extern "C" void Sleep(DWORD milliseconds) {
  struct timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // When a signal interrupts the sleep, nanosleep stores the remaining time in ts, and the loop
  // sleeps just that remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}
