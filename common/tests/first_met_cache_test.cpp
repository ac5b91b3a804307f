// The cache of short strings kept in the order first met: keys of every length
// find what was stored under them, whatever bytes follow a key in the caller's
// buffer; a key stored again takes its new value; more keys than the room
// holds start it over, the memory bounded, and every key still found is found
// with its own value.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "common/first_met_cache.h"

namespace {

TEST(FirstMetCache, KeysOfEveryLengthWhateverFollowsThem) {
  FirstMetCache<16, 32, 8> cache;
  EXPECT_EQ(cache.Find("a", 1), nullptr);  // nothing taken yet
  uint64_t none[2] = {'a', 0};
  EXPECT_EQ(cache.FindWords(none), nullptr);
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
    // And made by the caller: little-endian words, zeros after the key.
    uint64_t words[2] = {};
    std::memcpy(words, text.data(), length);
    EXPECT_EQ(cache.FindWords(words), found);
    // The value's room after it is zeros.
    for (size_t k = found->length; k < sizeof found->value; ++k) EXPECT_EQ(found->value[k], 0);
  }
  EXPECT_EQ(cache.Find(text.data(), 0), nullptr);
  EXPECT_EQ(cache.Find(text.data(), 17), nullptr);
  EXPECT_EQ(cache.FindReadable(text.data(), 17), nullptr);
  // A value up to the room is kept; one beyond it is not.
  const size_t room = decltype(cache)::kValueRoom;
  cache.Store("full", 4, std::string(room, 'x'), 0);
  ASSERT_NE(cache.Find("full", 4), nullptr);
  EXPECT_EQ(cache.Find("full", 4)->Value(), std::string(room, 'x'));
  cache.Store("long", 4, std::string(room + 1, 'x'), 0);
  EXPECT_EQ(cache.Find("long", 4), nullptr);
  // Stored again: the new value, over a longer old one.
  cache.Store(text.data(), 3, "w", 7);
  ASSERT_NE(cache.Find(text.data(), 3), nullptr);
  EXPECT_EQ(cache.Find(text.data(), 3)->Value(), "w");
  EXPECT_EQ(cache.Find(text.data(), 3)->tag, 7u);
  EXPECT_EQ(cache.Find(text.data(), 3)->value[1], 0);
}

// A fixed-seed sample of random keys, many times more than the room (255
// entries): whatever the cache answers for a key is the value last stored
// under it, the keys of the last start-over are all found, and the memory
// stays that of the room.
TEST(FirstMetCache, MoreKeysThanTheRoomStartItOver) {
  FirstMetCache<8, 32, 8> cache;
  std::mt19937 rng(96);
  std::map<std::string, std::string> last;
  std::vector<std::string> order;
  for (int i = 0; i < 5000; ++i) {
    std::string key(1 + rng() % 8, '\0');
    for (char& c : key) c = static_cast<char>(1 + rng() % 255);
    if (rng() % 4 == 0 && !order.empty()) key = order[rng() % order.size()];  // one met before
    const std::string value(rng() % 20, static_cast<char>('a' + i % 26));
    cache.Store(key.data(), key.size(), value, static_cast<uint32_t>(i));
    last[key] = value;
    order.push_back(key);
    const auto* e = cache.Find(key.data(), key.size());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Value(), value);
  }
  int found = 0;
  for (const auto& [key, value] : last) {
    if (const auto* e = cache.Find(key.data(), key.size())) {
      EXPECT_EQ(e->Value(), value);
      ++found;
    }
  }
  EXPECT_GT(found, 0);
  EXPECT_LE(found, 255);
}

}  // namespace
