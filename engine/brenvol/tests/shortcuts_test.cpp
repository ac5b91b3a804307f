// The ways Brenvol saves work answer as its steps do: words it has converted
// before, and its look-up of short keys in step D.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "brenvol_support.h"

namespace {

using brenvoltest::BrenvolTest;
using brenvoltest::Row;
using brenvoltest::RuleText;
using brenvoltest::Table;
using testsupport::Hex;

using Shortcuts = BrenvolTest;

std::string RandomWord(std::mt19937& rng, const std::string& pool, size_t shortest, size_t longest) {
  std::string word;
  for (size_t n = shortest + rng() % (longest - shortest + 1); n > 0; --n) word += pool[rng() % pool.size()];
  return word;
}

// Text in the shipped font's codes, of words that come again and again, some
// longer than the words that are kept: converted twice with the shipped rule
// file, it gives each time what each word gives alone, converted once by an
// engine of its own (a copy of the file under another name).
TEST_F(Shortcuts, KeptWordsGiveWhatTheirStepsGive) {
  const std::string shipped = VORPEL_STAGE_DIR "/suite/qel/Hindi/hintarv0.rul";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  const std::string copy = dir_ / "copy.rul";
  std::filesystem::copy_file(shipped, copy);
  // Glyph codes of full and half forms, signs, reph, trailing codes, and bytes
  // the font does not use.
  const std::string pool =
      "\x41\x47\x48\x49\x4A\x4B\x4D\x51\x54\x56\x58\x59\x61\x64\x65\x74\x75\x78\x82\x83\x87\x88\x8B\xB3\xBC\xC1\xDB"
      "\xE1\xE2\xE3\xE6\xEE\xF2\xF3\xF6\xF9\xFB\xFE\xFF\x2E\x7C";
  std::mt19937 rng(31);
  std::vector<std::string> words(600);
  for (std::string& w : words) w = RandomWord(rng, pool, 1, rng() % 8 == 0 ? 40 : 12);
  std::map<std::string, std::string> alone;
  for (const std::string& w : words) {
    if (alone.count(w)) continue;
    Result r = Convert(copy, w, 1024);
    ASSERT_EQ(r.rc, 1) << Hex(w);
    alone[w] = r.text;
  }
  std::string text, expected;
  const char* separators[] = {" ", " ", " ", "\t", "\r\n"};
  for (int i = 0; i < 20000; ++i) {
    const std::string& w = words[std::min(rng() % words.size(), rng() % words.size())];  // the first more often
    const char* s = separators[rng() % 5];
    text += w + s;
    expected += alone[w] + s;
  }
  int size = static_cast<int>(4 * text.size() + 1);
  EXPECT_EQ(Convert(shipped, text, size), (Result{1, expected, false}));
  EXPECT_EQ(Convert(shipped, text, size), (Result{1, expected, false}));
}

// More different words than the cache keeps (it starts over when full), each
// met twice in a shuffled text, of every length a kept word may have and a
// few longer: the text, converted twice, gives each time what each word
// gives alone.
TEST_F(Shortcuts, MoreWordsThanTheCacheKeepsGiveWhatTheirStepsGive) {
  const std::string shipped = VORPEL_STAGE_DIR "/suite/qel/Hindi/hintarv0.rul";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  const std::string copy = dir_ / "copy.rul";
  std::filesystem::copy_file(shipped, copy);
  const std::string pool = "\x41\x47\x48\x49\x4A\x4B\x4D\x51\x54\x56\x58\x59\x61\x64\x65\x74\x75\x78\x82\x83\x87"
                           "\x88\x8B\xB3\xBC\xC1\xDB\xE1\xE2\xE3\xE6\xEE\xF2\xF3\xF6\xF9\xFB\xFE\xFF\x2E\x7C";
  std::mt19937 rng(47);
  std::map<std::string, std::string> alone;
  std::vector<std::string> text;
  while (alone.size() < 12000) {
    std::string w = RandomWord(rng, pool, 1, rng() % 50 == 0 ? 30 : 24);
    if (alone.count(w)) continue;
    Result r = Convert(copy, w, 1024);
    ASSERT_EQ(r.rc, 1) << Hex(w);
    alone[w] = r.text;
    text.push_back(w);
    text.push_back(w);
  }
  std::shuffle(text.begin(), text.end(), rng);
  std::string joined, expected;
  for (const std::string& w : text) {
    joined += w + " ";
    expected += alone[w] + " ";
  }
  int size = static_cast<int>(4 * joined.size() + 1);
  EXPECT_EQ(Convert(shipped, joined, size), (Result{1, expected, false}));
  EXPECT_EQ(Convert(shipped, joined, size), (Result{1, expected, false}));
}

// A word whose working text grows past its result needs more room than the
// result: kept or not, it fails where the room is too small for its working
// text and succeeds where it is enough. Five times 1000 b's, each thousand then
// replaced by c, against a limit of the room, the word and 4096 bytes more:
// the word needs 5000 - 5 - 4096 = 899 bytes of room for five of result.
TEST_F(Shortcuts, AKeptWordNeedsTheRoomItsWorkNeeded) {
  std::string path = Write("grow.ffr", RuleText("DM", Table("DIRECT", {{"a", std::string(1000, 'b')}}) +
                                                          Table("MREPLACE", {{std::string(1000, 'b'), "c"}})));
  for (int pass = 0; pass < 2; ++pass) {  // the first asks the steps, the second finds the word kept
    SCOPED_TRACE(pass);
    if (pass == 0) {
      EXPECT_EQ(Convert(path, "aaaaa", 899).rc, 0);
    }
    EXPECT_EQ(Convert(path, "aaaaa", 4000), (Result{1, "ccccc", false}));
    EXPECT_EQ(Convert(path, "aaaaa", 899).rc, 0);
    EXPECT_EQ(Convert(path, "aaaaa", 900), (Result{1, "ccccc", false}));
    EXPECT_EQ(Convert(path, "aaaaa", 6).rc, 0);
  }
}

// Step D over random tables with keys of one to five bytes (many sharing
// their first bytes), against the longest match worked out here: the longest
// key at each place gives its value, other bytes are copied.
TEST_F(Shortcuts, ShortKeysMatchAsTheLongestKey) {
  std::mt19937 rng(5);
  const std::string alphabet = "abcdef\xB3\xE8";
  for (int t = 0; t < 12; ++t) {
    SCOPED_TRACE(t);
    std::map<std::string, std::string> keys;
    std::vector<Row> rows;
    for (int k = 0; k < 60; ++k) {
      std::string key = RandomWord(rng, alphabet, 1, 1 + k % 5);
      std::string value = RandomWord(rng, "ABCDEFGHXYZ", 1, rng() % 4 == 0 ? 30 : 3);
      rows.push_back({key, value});
      keys[key] = value;  // a later row of the same key replaces the earlier
    }
    std::string path = Write("keys" + std::to_string(t) + ".ffr", RuleText("D", Table("DIRECT", rows)));
    std::string text, expected;
    for (int w = 0; w < 300; ++w) {
      std::string word = RandomWord(rng, alphabet + "gh", 1, rng() % 6 == 0 ? 40 : 10);
      for (size_t pos = 0; pos < word.size();) {
        size_t length = std::min<size_t>(5, word.size() - pos);
        while (length > 0 && !keys.count(word.substr(pos, length))) --length;
        expected += length ? keys[word.substr(pos, length)] : word.substr(pos, 1);
        pos += length ? length : 1;
      }
      text += word + " ";
      expected += " ";
    }
    EXPECT_EQ(Convert(path, text, 1 << 20), (Result{1, expected, false}));
    EXPECT_EQ(Convert(path, text, 1 << 20), (Result{1, expected, false}));  // the words kept
  }
}

}  // namespace
