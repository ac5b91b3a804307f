// The short copy: every length it takes, exactly those bytes, nothing before
// or after them touched.
#include <gtest/gtest.h>

#include <string>

#include "common/copy_short.h"

namespace {

TEST(CopyShort, MovesExactlyItsBytes) {
  std::string source(64, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(0x41 + i);
  for (size_t n = 0; n <= 64; ++n) {
    SCOPED_TRACE(n);
    std::string target(80, '#');
    CopyShort(target.data() + 8, source.data(), n);
    EXPECT_EQ(target.substr(0, 8), std::string(8, '#'));
    EXPECT_EQ(target.substr(8, n), source.substr(0, n));
    EXPECT_EQ(target.substr(8 + n), std::string(72 - n, '#'));
  }
}

}  // namespace
