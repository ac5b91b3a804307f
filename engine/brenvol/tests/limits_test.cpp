// What any rule file and any text may cost: work bounded by the text's length
// (a word whose steps would take more fails), memory that stays within the
// caller's room, and a bad rule file that is not read again until it changes.
// How fast the paths run is measured by the benchmarks (./bench.sh).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "brenvol_support.h"

namespace {

using brenvoltest::BrenvolTest;
using brenvoltest::Row;
using brenvoltest::RuleText;
using brenvoltest::Table;
using testsupport::Hex;

using Limits = BrenvolTest;

// The memory (resident, in MB) that f takes beyond what the process holds
// already, measured in a child process.
long PeakMegabytes(const std::function<void()>& f) {
  auto peak = [](const std::function<void()>& g) {
    int fds[2];
    if (pipe(fds) != 0) return -1L;
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      g();
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      long kb = usage.ru_maxrss;
      ssize_t written = write(fds[1], &kb, sizeof kb);
      _exit(written == sizeof kb ? 0 : 1);
    }
    close(fds[1]);
    long kb = -1;
    if (read(fds[0], &kb, sizeof kb) != sizeof kb) kb = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return kb;
  };
  long base = peak([] {});
  long used = peak(f);
  return base < 0 || used < 0 ? 1L << 30 : (used - base) / 1024;
}

// Display codes as the shipped font's rule file reads them: an I sign that
// moves behind its cluster, a reph marker that moves to its front, trailing
// codes that go. A megabyte of them without a blank is one word, and converts:
// its steps stay within the work a word may take for each of its bytes.
TEST_F(Limits, AMegabyteWordConverts) {
  std::string path = Write("font.ffr", RuleText("NDPE", Table("NULLFILTER", {{"t", "t"}}) +
                                                            Table("DIRECT", {{"k", "\xB3"}, {"i", "\xDB"}, {"r", "\xFF"}}) +
                                                            Table("PSEUDO", {{"\xDB", "\xDB"}, {"\xDB\xFF", "\xDB\xFF"}}) +
                                                            Table("PRE_PSEUDO", {{"\xFF", "\xCF\xE8"}})));
  std::string syllables;
  while (syllables.size() < (1u << 20)) syllables += "iktkrkktirk";
  int size = static_cast<int>(syllables.size()) * 2;
  std::vector<char> out(static_cast<size_t>(size));
  int rc = brenvol_(syllables.c_str(), static_cast<int>(syllables.size()), out.data(), size, path.c_str());
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(Hex(std::string(out.data(), 9)), Hex("\xB3\xDB\xCF\xE8\xB3\xB3\xB3\xCF\xE8"));
}

// Rules that would make a word cost more than its length allows fail that
// word, whatever they are.
TEST_F(Limits, HostileRulesFailTheWord) {
  std::string patterns;
  for (int i = 0; i < 100; ++i) patterns += "p,";
  struct Case {
    const char* what;
    std::string tables, text;
  } cases[] = {
      {"a reph marker with no consonant, over and over", Table("DIRECT", {{"#", "#"}}) +
           Table("PRE_PSEUDO", {{"\xFF", "\xCF\xE8"}}), std::string(120000, '\xFF')},
      {"a glyph reorder with many patterns", Table("GLYPHREORDER", {{"k", patterns}}) +
           Table("GLYPHREORDER_MID", {{"m", "m"}}) + Table("DIRECT", {{"#", "#"}}), std::string(8000, 'k')},
      {"a replacement that grows at one place", Table("DIRECT", {{"#", "#"}}) + Table("MREPLACE", {{"a", "ba"}}),
       std::string(8000, 'a')},
  };
  const char* steps[] = {"DE", "GD", "DM"};
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].what);
    std::string path = Write("hostile" + std::to_string(k) + ".ffr", RuleText(steps[k], cases[k].tables));
    std::vector<char> out(1 << 22);
    int rc = brenvol_(cases[k].text.c_str(), static_cast<int>(cases[k].text.size()), out.data(),
                      static_cast<int>(out.size()), path.c_str());
    EXPECT_EQ(rc, 0);
  }
}

// Keys that all share one hash (and so one chain of the file format's table)
// are all found.
TEST_F(Limits, KeysOfOneHashAreFound) {
  // Pairs (x, y) with 37x + y equal add the same to the hash wherever they stand.
  const std::pair<int, int> pairs[] = {{0x41, 0xE1}, {0x42, 0xBC}, {0x43, 0x97}, {0x44, 0x72}};
  std::vector<Row> rows;
  std::vector<std::string> keys = {""};
  for (int round = 0; round < 7; ++round) {
    std::vector<std::string> longer;
    for (const std::string& k : keys)
      for (auto [x, y] : pairs)
        if (37 * x + y == 37 * 0x41 + 0xE1) longer.push_back(k + static_cast<char>(x) + static_cast<char>(y));
    keys.swap(longer);
  }
  ASSERT_EQ(keys.size(), 16384u);
  for (const std::string& k : keys) rows.push_back({k, "v"});
  std::string path = Write("chain.ffr", RuleText("D", Table("DIRECT", rows)));
  std::string text;
  for (size_t i = 0; text.size() < 20000; ++i) text += keys[(i * 7919) % keys.size()].substr(0, 13);
  std::vector<char> out(text.size() + 1);
  int rc = brenvol_(text.c_str(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()), path.c_str());
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(Convert(path, keys[5] + keys[9]).text, "vv");
}

// A word whose working text would grow far past the caller's room fails
// without taking memory for it; a row count that no file holds costs nothing.
TEST_F(Limits, MemoryStaysWithinTheRoom) {
  std::string grow = Write("grow.ffr", RuleText("D", Table("DIRECT", {{"a", std::string(64, 'b')}})));
  std::string word(4 << 20, 'a');
  long grown = PeakMegabytes([&] {
    std::vector<char> out(1024);
    brenvol_(word.c_str(), static_cast<int>(word.size()), out.data(), 1024, grow.c_str());
  });
  EXPECT_LT(grown, 100) << "MB";
  EXPECT_EQ(Convert(grow, std::string(100, 'a'), 1024).rc, 0);

  std::string padded = Write("padded.ffr", RuleText("D", "<DIRECT><ROWS>800000<!--" + std::string(8 << 20, '-') +
                                                              "--></ROWS><P><I>a</I><O>b</O></P></DIRECT>"));
  long counted = PeakMegabytes([&] {
    std::vector<char> out(16);
    brenvol_("a", 1, out.data(), 16, padded.c_str());
  });
  EXPECT_LT(counted, 100) << "MB";
  EXPECT_EQ(Convert(padded, "a").rc, 0);
}

// A rule file that gives no engine is read again only once it has changed.
TEST_F(Limits, ABadRuleFileIsNotReadAgainUntilItChanges) {
  std::string good = RuleText("D", Table("DIRECT", {{"a", "x"}}));
  std::string bad = good;
  bad[bad.find("<HEAD>") + 1] = 'X';  // the first tag is no longer HEAD; same size
  std::string path = Write("late.ffr", bad);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_EQ(Convert(path, "a").rc, 0);
  Write("late.ffr", good);  // mended, but with the same size and time stamp
  timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(Convert(path, "a").rc, 0);
  times[1].tv_sec += 10;  // now it has changed
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(Convert(path, "a").text, "x");
}

}  // namespace
