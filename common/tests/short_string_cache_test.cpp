// The cache of short strings: keys of every length find what was stored under
// them, whatever bytes follow a key in the caller's buffer; the room stays
// bounded, the newest entries kept.
#include <gtest/gtest.h>

#include <string>

#include "common/short_string_cache.h"

namespace {

TEST(ShortStringCache, KeysOfEveryLengthWhateverFollowsThem) {
  ShortStringCache<16, 11, 8, 4> cache;
  EXPECT_EQ(cache.Find("a", 1), nullptr);  // nothing taken yet
  const std::string text = "\xB3\xDB\xCF\xE8\xB3 abcdefghijklmnopqrstuvwxyz";
  for (size_t length = 1; length <= 16; ++length)
    cache.Store(text.data(), length, "v" + std::to_string(length), static_cast<uint32_t>(length));
  for (size_t length = 1; length <= 16; ++length) {
    SCOPED_TRACE(length);
    const auto* found = cache.Find(text.data(), length);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Value(), "v" + std::to_string(length));
    EXPECT_EQ(found->tag, length);
    // The same key with other bytes after it, read in whole words.
    std::string padded = text.substr(0, length) + std::string(16, '\xFF');
    EXPECT_EQ(cache.FindReadable(padded.data(), length), found);
  }
  EXPECT_EQ(cache.Find(text.data(), 0), nullptr);
  EXPECT_EQ(cache.Find(text.data(), 17), nullptr);
  EXPECT_EQ(cache.FindReadable(text.data(), 17), nullptr);
  cache.Store("long", 4, std::string(12, 'x'), 0);  // a value beyond the room is not kept
  EXPECT_EQ(cache.Find("long", 4), nullptr);
}

TEST(ShortStringCache, TheRoomIsBoundedAndTheNewestStay) {
  ShortStringCache<8, 8, 1, 3> cache;  // two sets of three
  std::string keys[40];
  for (int i = 0; i < 40; ++i) {
    keys[i] = "key" + std::to_string(i);
    cache.Store(keys[i].data(), keys[i].size(), std::to_string(i), 0);
    const auto* last = cache.Find(keys[i].data(), keys[i].size());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Value(), std::to_string(i));
  }
  int kept = 0;
  for (const std::string& key : keys) kept += cache.Find(key.data(), key.size()) != nullptr;
  EXPECT_EQ(kept, 6);
}

// The short copy under the cache's values: every length it takes, exactly
// those bytes, nothing before or after them touched.
TEST(ShortStringCache, ShortCopiesMoveExactlyTheirBytes) {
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
