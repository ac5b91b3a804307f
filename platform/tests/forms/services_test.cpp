#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "forms_fixture.h"
#include "platform/forms/text_limits.h"
#include "platform/keystate.h"
#include "platform/sound.h"
#include "temp_root.h"

namespace formstest {
namespace {

class Services : public FormsTest {
 protected:
  void TearDown() override {
    CloseAllFiles();
    FormsTest::TearDown();
  }
  testsupport::TempDir dir;
};

TEST_F(Services, PlaySoundIsRecordedAndAMissingFileIsNoError) {
  platform::ClearPlayedSounds();
  testsupport::WriteText(dir / "Tada.wav", "RIFF");
  EXPECT_TRUE(PlaySoundA((dir / "Tada.wav").c_str(), nullptr, SND_SYNC));
  EXPECT_FALSE(PlaySoundA((dir / "Error.wav").c_str(), nullptr, SND_FILENAME));
  auto played = platform::PlayedSounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].sound, dir / "Tada.wav");
  EXPECT_TRUE(played[0].found);
  EXPECT_FALSE(played[1].found);
}

TEST_F(Services, LinesEndAtCrLfLfOrCr) {
  // CR LF, lone CR, lone LF, an empty CR LF line, LF CR (two line ends), and
  // a last line without an end.
  testsupport::WriteText(dir / "T0101", "ab\r\ncd\ref\ngh\r\n\r\nij\n\rkl");
  OpenFile(1, dir / "T0101", FileMode::Input);
  std::vector<std::string> lines;
  while (!FileEof(1)) lines.push_back(LineInput(1));
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "ef", "gh", "", "ij", "", "kl"}));
  EXPECT_EQ(Trap([] { LineInput(1); }), kErrInputPastEnd);
  CloseFile(1);
  EXPECT_EQ(ReadJoinedLines(dir / "T0101"), "abcdefghijkl");
  testsupport::WriteText(dir / "E1", "one\ntwo\n");
  EXPECT_EQ(ReadJoinedLines(dir / "E1"), "onetwo");
}

TEST_F(Services, WrittenLinesEndWithCrLf) {
  OpenFile(2, dir / "Temp.txt", FileMode::Output);
  PrintLine(2, "Name=ravi");
  PrintLine(2, "");
  CloseFile(2);
  OpenFile(2, dir / "Temp.txt", FileMode::Append);
  PrintLine(2, "0001");
  CloseFile(2);
  EXPECT_EQ(testsupport::ReadText(dir / "Temp.txt"), "Name=ravi\r\n\r\n0001\r\n");
}

TEST_F(Services, FileErrorNumbers) {
  struct {
    const char* name;
    std::function<void()> code;
    int number;
  } cases[] = {
      {"missing file", [&] { OpenFile(1, dir / "none", FileMode::Input); }, kErrFileNotFound},
      {"missing folder", [&] { OpenFile(1, dir / "no/none", FileMode::Input); }, kErrPathNotFound},
      {"missing folder for writing", [&] { OpenFile(1, dir / "no/none", FileMode::Output); }, kErrPathNotFound},
      {"number not open", [] { LineInput(7); }, kErrBadFileNumber},
      {"closing a number not open", [] { CloseFile(1); }, 0},
      // Read only what is a text: never wait on a FIFO, never read a folder
      // as empty, never take a huge or binary file (cut at its NUL).
      {"a folder", [&] { OpenFile(1, dir / "folder", FileMode::Input); }, kErrPathFileAccess},
      {"a FIFO", [&] { OpenFile(1, dir / "fifo", FileMode::Input); }, kErrPathFileAccess},
      {"a NUL byte", [&] { OpenFile(1, dir / "nul", FileMode::Input); }, kErrPathFileAccess},
      {"over the size cap", [&] { OpenFile(1, dir / "big", FileMode::Input); }, kErrPathFileAccess},
      {"at the size cap", [&] { OpenFile(1, dir / "cap", FileMode::Input); CloseFile(1); }, 0},
  };
  std::filesystem::create_directories(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  testsupport::WriteText(dir / "nul", std::string("ab\0cd\r\n", 7));
  testsupport::WriteText(dir / "big", "");
  std::filesystem::resize_file(dir / "big", static_cast<uintmax_t>(kMaxTextSize) + 1);  // sparse
  testsupport::WriteText(dir / "cap", std::string(static_cast<size_t>(kMaxTextSize), 'a'));
  for (auto& c : cases) EXPECT_EQ(Trap(c.code), c.number) << c.name;
  OpenFile(1, dir / "a", FileMode::Output);
  EXPECT_EQ(Trap([&] { OpenFile(1, dir / "b", FileMode::Output); }), kErrFileAlreadyOpen);
  EXPECT_EQ(FreeFile(), 2);
}

TEST_F(Services, TrapSkipsAStatementOrEndsARoutine) {
  std::vector<int> done;
  // Skip the failing statement and go on with the next.
  for (int step = 1; step <= 3; ++step) Trap([&] {
      if (step == 2) Raise(kErrFileNotFound);
      done.push_back(step);
    });
  EXPECT_EQ(done, (std::vector<int>{1, 3}));
  EXPECT_EQ(Err().Number, kErrFileNotFound);
  Err().Clear();
  // End the routine at the first error.
  done.clear();
  int n = Trap([&] {
    done.push_back(1);
    LoadPicture(dir / "missing.gif");
    done.push_back(2);
  });
  EXPECT_EQ(n, kErrFileNotFound);
  EXPECT_EQ(done, (std::vector<int>{1}));
}

TEST_F(Services, KeyboardState) {
  BYTE state[256];
  EXPECT_FALSE(GetKeyboardState(nullptr));
  platform::SetCapsLock(true);
  ASSERT_TRUE(GetKeyboardState(state));
  EXPECT_NE(state[VK_CAPITAL], 0);
  platform::SetCapsLock(false);
  ASSERT_TRUE(GetKeyboardState(state));
  EXPECT_EQ(state[VK_CAPITAL], 0);
}

}  // namespace
}  // namespace formstest
