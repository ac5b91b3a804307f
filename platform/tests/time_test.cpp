/*
 * Converts a UTC date to a FILETIME and back, refuses a thirteenth month, and checks that the
 * clock calls agree on the year and that the tick count advances across a sleep.
 */
#include "platform/time.h"

#include <gtest/gtest.h>

namespace {

TEST(Time, FileTimeRoundTrip) {
  // The third field is the day of the week. The 0 does not match this Wednesday and is ignored;
  // the way back computes 3.
  SYSTEMTIME st{2004, 3, 0, 3, 9, 5, 7, 250};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  // 2004-03-03 09:05:07.250 UTC, counted in 100 ns units from 1601.
  uint64_t v = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  EXPECT_EQ(v, 116444736000000000ULL + 1078304707ULL * 10000000ULL + 2500000ULL);
  SYSTEMTIME back{};
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wYear, 2004);
  EXPECT_EQ(back.wMonth, 3);
  EXPECT_EQ(back.wDay, 3);
  EXPECT_EQ(back.wDayOfWeek, 3);
  EXPECT_EQ(back.wHour, 9);
  EXPECT_EQ(back.wMinute, 5);
  EXPECT_EQ(back.wSecond, 7);
  EXPECT_EQ(back.wMilliseconds, 250);
  SYSTEMTIME bad{2004, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

TEST(Time, NowIsConsistent) {
  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_GE(utc.wYear, 2024);
  EXPECT_GE(local.wYear, 2024);
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  SYSTEMTIME fromFt{};
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &fromFt));
  EXPECT_EQ(fromFt.wYear, utc.wYear);
  DWORD t0 = GetTickCount();
  Sleep(20);
  // The unsigned difference stays right when the tick count wraps; 15 leaves room for a coarse
  // tick.
  EXPECT_GE(GetTickCount() - t0, 15u);
}

}  // namespace
