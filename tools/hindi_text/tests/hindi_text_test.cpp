// hindi_text --file on files the test makes: a text of three lines comes out
// line by line as the engine converts each, and what is no text (a folder, an
// endless device, a pipe, NUL bytes) is refused at once with a message,
// leaving no output behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "suite_engine.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

class HindiText : public testsupport::TempRoot {
 protected:
  // The tool's exit status; -1 when it had to be stopped. A tool that waits
  // on its input (an endless file, a pipe nobody writes) never ends by
  // itself, so it is stopped after a generous deadline.
  int Run(const std::string& in, const std::string& out) {
    const std::string command = "timeout 120 '" HINDI_TEXT "' '" SUITE "' --file '" + in + "' '" + out + "' 2>'" +
                                Path("err") + "'";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return code == 124 ? -1 : code;
  }
};

TEST_F(HindiText, AThreeLineFileComesOutLineByLine) {
  const std::string hindi = "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87";  // namaste
  WriteText(Path("in.txt"), hindi + "\r\nabc 123\n\n");
  ASSERT_EQ(Run(Path("in.txt"), Path("out.txt")), 0) << ReadText(Path("err"));
  suiteengine::Engine engine(SUITE);
  ASSERT_TRUE(engine.Ready());
  const std::string display = engine.ToDisplay(engine.ToIscii(hindi));
  ASSERT_FALSE(display.empty());
  EXPECT_EQ(ReadText(Path("out.txt")), display + "\r\nabc 123\r\n\r\n");
  EXPECT_FALSE(fs::exists(Path("out.txt.tmp")));
}

TEST_F(HindiText, WhatIsNoTextIsRefusedAtOnce) {
  fs::create_directories(Path("folder"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);  // nobody ever writes it
  WriteText(Path("nul.txt"), std::string("ab\0cd\n", 6));
  WriteText(Path("latin1.txt"), "caf\xE9\n");
  const struct {
    std::string in, message;
  } cases[] = {
      {Path("folder"), "not a readable regular file"},
      {"/dev/zero", "not a readable regular file"},  // endless
      {Path("pipe"), "not a readable regular file"},
      {Path("missing.txt"), "cannot read"},
      {Path("nul.txt"), "nul.txt:1: a NUL byte at byte 2"},
      {Path("latin1.txt"), "latin1.txt:1: not UTF-8 at byte 3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.in, Path("out.txt")), 1) << c.in;  // ended by itself, without reading on
    EXPECT_NE(ReadText(Path("err")).find(c.message), std::string::npos) << ReadText(Path("err"));
    EXPECT_FALSE(fs::exists(Path("out.txt"))) << c.in;
  }
  // Nor is a target that is not a regular file replaced.
  WriteText(Path("in.txt"), "abc\n");
  EXPECT_EQ(Run(Path("in.txt"), Path("folder")), 1);
  EXPECT_TRUE(fs::is_directory(Path("folder")));
  EXPECT_FALSE(fs::exists(Path("folder.tmp")));
}

}  // namespace
