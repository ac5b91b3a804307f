#include "user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fuzz_round.h"
#include "msg_box.h"
#include "program_state.h"
#include "temp_root.h"

namespace vorpel {
namespace {

using testsupport::ReadText;
using testsupport::WriteText;

class UserFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    App().AppFolder = dir_.path();
    std::filesystem::create_directories(dir_ / "User/Hindi");
    App().UserFilePath = dir_ / "User/Hindi/\x75\x69\x74\xCD";
  }
  void TearDown() override { ResetProgramState(); }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextLines(App().UserFilePath, &lines));
    return lines;
  }
  // MarkProgress as an exercise's end calls it, that cannot mark: false, and
  // the learner is told (the notice answered as it comes).
  void ExpectNotSaved(int line, int slot) {
    std::string told;
    forms::Script script;
    script.Do([&] {
      if (!TheMsgBox().Visible()) return;
      told = TheMsgBox().LblMsg.ToolTipText();
      TheMsgBox().CmdRespond(0).Press();
    });
    forms::App().SetInput(&script);
    EXPECT_FALSE(MarkProgress(line, slot));
    forms::App().SetInput(nullptr);
    EXPECT_EQ(told, "Your progress could not be saved, so this exercise is not ticked.");
  }
  testsupport::TempDir dir_;
};

std::string Zeros() { return std::string(100, '0'); }

// A size past 32 bits is not cut to its low part: a file of 4 GiB and a few
// bytes is no user file of a few bytes (sparse: it costs no disk).
TEST_F(UserFile, AFileLargerThanAnIntHoldsIsNoUserFile) {
  WriteText(App().UserFilePath, "Name=x\r\n");
  std::filesystem::resize_file(App().UserFilePath, (1ull << 32) + 8);
  std::vector<std::string> lines = {"old"};
  EXPECT_FALSE(ReadTextLines(App().UserFilePath, &lines));
  EXPECT_TRUE(lines.empty());
}

// What the text lines of the user files and score tables are read from is
// read as every data file is: a file that says it is empty and gives without
// end (/proc/self/pagemap), /dev/zero, a FIFO or a folder under the name is
// refused at once, never waited on nor read past the cap.
TEST_F(UserFile, WhatIsNoRegularFileWithinTheCapIsNoTextFile) {
  namespace fs = std::filesystem;
  const std::string path = App().UserFilePath;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a link to /proc/self/pagemap", [&] { fs::create_symlink("/proc/self/pagemap", path); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a folder", [&] { fs::create_directory(path); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(path);
    make();
    std::vector<std::string> lines = {"old"};
    EXPECT_FALSE(ReadTextLines(path, &lines, kMaxUserFileBytes));
    EXPECT_TRUE(lines.empty());
  }
  fs::remove_all(path);
}

// Fuzz rounds with a fixed seed over a user file the tutor wrote: cut,
// bytes flipped, noise put in. The text-line reader reads each within the
// cap: what it answers is the file's bytes, its line ends (CR, LF, or a
// pair of the two) taken out; a file that starts as UTF-16 or UTF-8 with a
// byte-order mark is read back, or refused, by its decoding.
TEST_F(UserFile, FuzzRoundsOfTheTextLineReader) {
  ASSERT_TRUE(CreateUserFile(App().UserFilePath, "x"));
  ASSERT_TRUE(MarkProgress(4, 3));
  const std::string sample = ReadText(App().UserFilePath);
  std::mt19937 random(0x111u);
  int read = 0, refused = 0;
  for (int round = 0; round < 60; ++round) {
    const std::string b = testsupport::FuzzRound(sample, round, random);
    WriteText(App().UserFilePath, b);
    std::vector<std::string> lines;
    const bool ok = ReadTextLines(App().UserFilePath, &lines, kMaxUserFileBytes);
    (ok ? read : refused) += 1;
    const bool marked = (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'))) ||
                        b.rfind("\xEF\xBB\xBF", 0) == 0;
    if (marked) continue;
    ASSERT_TRUE(ok) << "round " << round;
    std::string joined, bare;
    for (const std::string& l : lines) joined += l;
    for (char c : b)
      if (c != '\r' && c != '\n') bare += c;
    EXPECT_EQ(joined, bare) << "round " << round;
  }
  std::printf("user file fuzz: 60 rounds, %d read, %d refused\n", read, refused);
}

TEST_F(UserFile, NewUserHasThreeHeaderLines) {
  ASSERT_TRUE(CreateUserFile(App().UserFilePath, "\x75\x69\x74\xCD"));
  std::string text = ReadText(App().UserFilePath);
  EXPECT_EQ(text.rfind("Name=\x75\x69\x74\xCD\r\nDate Of Created=", 0), 0u);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("Date Of Created=", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Time Of Created=", 0), 0u);
  EXPECT_GT(lines[1].size(), std::string("Date Of Created=").size());
}

TEST_F(UserFile, WorkedExample) {
  ASSERT_TRUE(CreateUserFile(App().UserFilePath, "x"));
  App().ShowKeyboardHelp = kTrue;
  ASSERT_TRUE(MarkProgress(5, 3));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], Zeros());
  EXPECT_EQ(lines[4], "001" + std::string(97, '0') + "3");
  for (int n = 6; n <= 10; ++n) EXPECT_EQ(lines[static_cast<size_t>(n - 1)], Zeros()) << n;
  EXPECT_EQ(App().ProgressChanged, kTrue);
  EXPECT_EQ(App().ShowKeyboardHelp, kFalse);

  ASSERT_TRUE(MarkProgress(5, 1));
  EXPECT_EQ(Lines()[4], "101" + std::string(97, '0') + "1");
  ASSERT_TRUE(MarkProgress(5, 3));  // marked again: flags stay, the number names the last one
  EXPECT_EQ(Lines()[4], "101" + std::string(97, '0') + "3");
  ASSERT_TRUE(MarkProgress(10, 100));
  EXPECT_EQ(Lines()[9], std::string(99, '0') + "1" + "100");
  EXPECT_EQ(ReadText(App().UserFilePath).find("\r\n"), ReadText(App().UserFilePath).find('\n') - 1);
  EXPECT_FALSE(std::filesystem::exists(App().UserFilePath + ".tmp"));

  ASSERT_EQ(ReadProgressLines(), 0);
  EXPECT_EQ(App().ProgressLine5, "101" + std::string(97, '0') + "3");
  EXPECT_EQ(App().ReachedSlot5, "3");
  EXPECT_EQ(App().ProgressLine4, Zeros());
  EXPECT_EQ(App().ReachedSlot4, "");  // a filler line has no number
  EXPECT_EQ(App().ReachedSlot10, "100");
}

TEST_F(UserFile, DamagedLinesAreRepairedOrRefused) {
  // A short progress line is padded before the flag is set; a long one is cut.
  WriteText(App().UserFilePath, "Name=x\r\nDate Of Created=1\r\nTime Of Created=2\r\n01\r\n" +
                                    std::string(120, '1') + "\n");
  ASSERT_TRUE(MarkProgress(4, 5));
  auto lines = Lines();
  EXPECT_EQ(lines[3], "0100100000" + std::string(90, '0') + "5");
  EXPECT_EQ(lines[4], std::string(120, '1'));  // other lines are copied unchanged
  ASSERT_EQ(lines.size(), 5u);                 // the file already reached line 5
  ASSERT_TRUE(MarkProgress(5, 2));
  EXPECT_EQ(Lines()[4], std::string(100, '1') + "2");

  struct Bad {
    int line, slot;
  } bad[] = {{3, 1}, {11, 1}, {4, 0}, {4, 101}};
  std::string before = ReadText(App().UserFilePath);
  App().ProgressChanged = kFalse;
  for (auto b : bad) EXPECT_FALSE(MarkProgress(b.line, b.slot)) << b.line << " " << b.slot;
  EXPECT_EQ(ReadText(App().UserFilePath), before);
  EXPECT_EQ(App().ProgressChanged, kFalse);
}

TEST_F(UserFile, FailuresLoseNothingAndAreVisible) {
  namespace fs = std::filesystem;
  // A file that has gone: nothing of an earlier user is kept in view, and the
  // progress of this run makes the file again.
  App().UserName = "nobody";
  App().UserFilePath = dir_ / "User/Hindi/nobody";
  App().ProgressLine4 = "an earlier user's";
  App().ReachedSlot4 = "9";
  EXPECT_EQ(ReadProgressLines(), kErrFileNotFound);
  EXPECT_EQ(App().ProgressLine4, "");
  EXPECT_EQ(App().ReachedSlot4, "");
  ASSERT_TRUE(MarkProgress(4, 1));
  ASSERT_EQ(ReadProgressLines(), 0);
  EXPECT_EQ(App().ProgressLine4, "1" + std::string(99, '0') + "1");
  EXPECT_EQ(Lines()[0], "Name=nobody");

  // Something there that cannot be read as a user file: read as no progress,
  // never written over.
  App().UserFilePath = dir_ / "User/Hindi/odd";
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a folder", [] { fs::create_directories(App().UserFilePath + "/inside"); }},
      {"over the size cap", [] {
         WriteText(App().UserFilePath, "Name=odd\r\n");
         fs::resize_file(App().UserFilePath, 17u << 20);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(App().UserFilePath);
    c.make();
    App().ProgressLine4 = "an earlier user's";
    EXPECT_EQ(ReadProgressLines(), kErrFileNotFound);
    EXPECT_EQ(App().ProgressLine4, "");
    ExpectNotSaved(4, 1);
    EXPECT_TRUE(fs::is_directory(App().UserFilePath) || fs::file_size(App().UserFilePath) == 17u << 20);
    // Set aside, it makes room for a new file, and stays whole.
    ASSERT_TRUE(SetAsideUnreadable(App().UserFilePath));
    EXPECT_FALSE(fs::exists(App().UserFilePath));
    EXPECT_TRUE(fs::exists(App().UserFilePath + ".unreadable"));
    fs::remove_all(App().UserFilePath + ".unreadable");
  }
}

// Rewriting the file follows no link: not one planted at a name beside it,
// nor the user file itself being a link, which is neither read through (it
// would be another learner's progress) nor replaced by a copy of what it
// leads to; the link's target (here a user file) keeps its text.
TEST_F(UserFile, RewritingFollowsNoLink) {
  namespace fs = std::filesystem;
  const std::string victim = dir_ / "victim";
  const std::string precious = "Name=precious\r\nDate Of Created=1\r\nTime Of Created=2\r\n";
  WriteText(victim, precious);
  ASSERT_TRUE(CreateUserFile(App().UserFilePath, "x"));
  fs::create_symlink(victim, App().UserFilePath + ".tmp");
  ASSERT_TRUE(MarkProgress(4, 1));
  EXPECT_EQ(ReadText(victim), precious);
  EXPECT_FALSE(fs::is_symlink(App().UserFilePath));
  fs::remove(App().UserFilePath);
  fs::create_symlink(victim, App().UserFilePath);
  ExpectNotSaved(4, 2);
  EXPECT_EQ(ReadText(victim), precious);
  EXPECT_TRUE(fs::is_symlink(App().UserFilePath));
  EXPECT_EQ(ReadProgressLines(), kErrFileNotFound);
  std::vector<std::string> lines = {"old"};
  EXPECT_FALSE(ReadUserFile(App().UserFilePath, App().UserName, false, &lines));
  EXPECT_TRUE(lines.empty());
  // Nothing is left beside the files but the planted link.
  size_t entries = 0;
  for (auto& e : fs::directory_iterator(dir_ / "User/Hindi")) entries += e.path() != App().UserFilePath;
  EXPECT_EQ(entries, 1u);
}

// A learner's file that names another learner (a hard link to that
// learner's file) shows none of that progress and takes none of this
// learner's: the other file keeps its text. The same name in other letter
// cases is the same learner.
TEST_F(UserFile, AFileNamingAnotherLearnerIsNeitherReadNorWritten) {
  namespace fs = std::filesystem;
  const std::string other = dir_ / "User/Hindi/ravi";
  const std::string text = "Name=ravi\r\nDate Of Created=1\r\nTime Of Created=2\r\n1" + std::string(99, '0') + "1\r\n";
  WriteText(other, text);
  fs::create_hard_link(other, App().UserFilePath);
  App().UserName = "asha";
  App().ProgressLine4 = "an earlier user's";
  EXPECT_EQ(ReadProgressLines(), kErrFileNotFound);
  EXPECT_EQ(App().ProgressLine4, "");
  ExpectNotSaved(4, 2);
  EXPECT_EQ(ReadText(other), text);
  std::vector<std::string> lines;
  bool another = false;
  EXPECT_FALSE(ReadUserFile(App().UserFilePath, App().UserName, false, &lines, &another));
  EXPECT_TRUE(another);
  EXPECT_TRUE(lines.empty());
  for (const char* same : {"ravi", "RAVI", "Ravi"}) {
    App().UserName = same;
    EXPECT_TRUE(ReadUserFile(App().UserFilePath, App().UserName, false, &lines, &another)) << same;
    EXPECT_FALSE(another) << same;
    ASSERT_EQ(ReadProgressLines(), 0) << same;
    EXPECT_EQ(App().ReachedSlot4, "1") << same;
  }
  // A Hindi name is its bytes (letters of the Hindi font): the same letters
  // in another case are another learner's name.
  for (const char* other : {"RAVI", "Ravi"}) {
    EXPECT_FALSE(ReadUserFile(App().UserFilePath, other, true, &lines, &another)) << other;
    EXPECT_TRUE(another) << other;
  }
  EXPECT_TRUE(ReadUserFile(App().UserFilePath, "ravi", true, &lines, &another));
}

TEST_F(UserFile, ReadingANewUserLeavesNothingOfThePreviousOne) {
  // The previous user had all seven lines; the next user's file has three
  // header lines and one progress line.
  for (int n = 4; n <= 10; ++n) {
    *App().ProgressLine(n) = std::string(100, '1') + "7";
    *App().ReachedSlot(n) = "7";
  }
  WriteText(App().UserFilePath, "Name=x\r\nDate Of Created=1\r\nTime Of Created=2\r\n" + Zeros() + "\r\n");
  ASSERT_EQ(ReadProgressLines(), 0);
  EXPECT_EQ(App().ProgressLine4, Zeros());
  for (int n = 5; n <= 10; ++n) {
    EXPECT_EQ(*App().ProgressLine(n), "") << n;
    EXPECT_EQ(*App().ReachedSlot(n), "") << n;
  }
}

TEST(ProgramStateStart, StartValues) {
  ResetProgramState();
  EXPECT_EQ(App().LayoutKind, kLayoutInscript);
  EXPECT_EQ(App().HindiInterface, kFalse);
  EXPECT_TRUE(App().AppFolder.empty());
  EXPECT_EQ(App().ProgressLine(3), nullptr);
  EXPECT_EQ(App().ProgressLine(10), &App().ProgressLine10);
}

}  // namespace
}  // namespace vorpel
