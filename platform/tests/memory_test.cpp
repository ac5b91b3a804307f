#include "platform/memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

TEST(Memory, ReadableWritableAndGuardPages) {
  long page = sysconf(_SC_PAGESIZE);
  auto* area = static_cast<char*>(mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(area, MAP_FAILED);
  std::memset(area + page, 'y', page);  // no terminator before the guard page
  ASSERT_EQ(mprotect(area + page, page, PROT_READ), 0);
  ASSERT_EQ(mprotect(area + 2 * page, page, PROT_NONE), 0);
  std::memcpy(area, "data", 4);

  EXPECT_FALSE(IsBadReadPtr(area, 2 * page));
  EXPECT_TRUE(IsBadReadPtr(area, 2 * page + 1));
  EXPECT_FALSE(IsBadWritePtr(area, page));
  EXPECT_TRUE(IsBadWritePtr(area + page - 1, 2));  // runs into a read-only page
  EXPECT_EQ(std::memcmp(area, "data", 4), 0);      // the probe keeps the bytes

  EXPECT_FALSE(IsBadStringPtrA(area, 100));  // "data" is terminated by the zero page
  std::memset(area + page - 8, 'x', 8);
  EXPECT_FALSE(IsBadStringPtrA(area + page - 8, 8));  // the limit stops first
  EXPECT_FALSE(IsBadStringPtrA(area + page - 8, 9));  // the next page is readable
  EXPECT_TRUE(IsBadStringPtrA(area + page - 8, 3 * page));  // and runs into the guard

  EXPECT_TRUE(IsBadReadPtr(nullptr, 1));
  EXPECT_FALSE(IsBadReadPtr(nullptr, 0));
  EXPECT_TRUE(IsBadStringPtrA(nullptr, 5));
  munmap(area, 3 * page);
}

}  // namespace
