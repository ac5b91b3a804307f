/*
 * Runs CLogMessage and CLogMessageHolder against real files under a temporary machine root. The
 * fixture points tarvoreg.ini at a logs folder, and a test puts its switches into TESTLog.ini
 * before it makes a logger, because they decide whether a file is opened or rotated at that
 * moment. The logger's scope then ends and the test reads the folder back, comparing line bodies
 * with their time stamps cut off. Tests that need several processes fork children which share the
 * same folder.
 */
#include "common/log_message.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "ini_support.h"

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

class LogMessage : public testsupport::IniRoot {
 protected:
  void SetUp() override {
    IniRoot::SetUp();
    std::filesystem::create_directories(Path("logs"));
    WriteText(Windows("tarvoreg.ini"), "[Paths]\r\nLogs=" + Path("logs") + "\\\r\n");
  }
  void Settings(const std::string& body) { WriteText(Path("logs/TESTLog.ini"), "[LOGGING]\r\n" + body); }
  // Names containing Log.ini are skipped so that the settings file TESTLog.ini does not count as
  // output; TEST.log, a .bak and per-process files do.
  std::vector<std::string> LogFiles() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(Path("logs")))
      if (e.path().filename().string().find("Log.ini") == std::string::npos) out.push_back(e.path().string());
    return out;
  }
};

// The part of each CR LF line after its 22-character time stamp.
std::vector<std::string> Bodies(const std::string& content) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find("\r\n", at);
    // A tail without CR LF is dropped, so a half-written line shows up as a missing body.
    if (end == std::string::npos) break;
    // Needs lines that carry the stamp: the length is unsigned, so a line shorter than 22
    // characters would make it wrap.
    out.push_back(content.substr(at + 22, end - at - 22));
    at = end + 2;
  }
  return out;
}

// Turns a plain argument list into the va_list pointer that the other Log form takes. Lines logged
// this way carry no "name(number): " prefix.
void LogList(ILogMessage& log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log.Log(format, &args);
  va_end(args);
}

TEST_F(LogMessage, WritesBothFormsWhenSwitchedOn) {
  Settings("bLog=1\r\n");
  {
    CLogMessage log("TEST", 0);
    log.Log("InputHandler", 120, "Entering CInputHandler::ConvertKeystroke");
    log.Log("INIFile", 7, "%s has %d", "file", 3);
    LogList(log, "list %d", 42);
    // Two arguments can only match the va_list form. With a null list the format is written as it
    // stands, so "%d" stays in the line.
    log.Log("plain %d", nullptr);
  }
  std::vector<std::string> want = {"InputHandler(120): Entering CInputHandler::ConvertKeystroke",
                                   "INIFile(7): file has 3", "list 42", "plain %d"};
  EXPECT_EQ(Bodies(ReadText(Path("logs/TEST.log"))), want);
}

TEST_F(LogMessage, SilentUnlessSwitchedOn) {
  struct Case {
    const char* settings;
    bool folder;
  } cases[] = {{nullptr, true}, {"LogSize=10\r\n", true}, {"bLog=0\r\n", true}, {"bLog=1\r\n", false}};
  // The order of the cases matters, as the files written stay for the next round: the null case
  // must come before any settings exist, and the case that empties the Logs path must come last.
  for (auto c : cases) {
    if (c.settings) Settings(c.settings);
    if (!c.folder) WriteText(Windows("tarvoreg.ini"), "[Paths]\r\nLogs=\r\n");
    // No file at all, not even the empty one of a per-process name.
    for (int unique : {0, 1}) {
      {
        CLogMessage log("TEST", unique);
        log.Log("f", 1, "never");
      }
      EXPECT_TRUE(LogFiles().empty()) << (c.settings ? c.settings : "no settings") << " unique " << unique;
    }
  }
}

// A log that never got a line leaves no file: per-process names would otherwise
// pile up until they ran out.
TEST_F(LogMessage, AnEmptyLogIsRemovedWhenItsLoggerEnds) {
  Settings("bLog=1\r\n");
  for (int unique : {0, 1}) {
    { CLogMessage log("TEST", unique); }
    EXPECT_TRUE(LogFiles().empty()) << unique;
  }
  {
    // The counterpart of the loop above: a single line is enough for the per-process file to stay.
    CLogMessage log("TEST", 1);
    log.Log("f", 1, "kept");
  }
  EXPECT_EQ(LogFiles().size(), 1u);
}

// Printf's length modifiers are read as printf reads them: a text directive
// after one of them prints its text instead of taking a number for a pointer.
TEST_F(LogMessage, EveryLengthModifierFormats) {
  Settings("bLog=1\r\n");
  {
    CLogMessage log("TEST", 0);
    // The "%s" after each modifier is the real check: if the modifier were misread, the text
    // argument would no longer line up with its directive.
    log.Log("f", 1, "%zu %s", sizeof(int), "z");
    log.Log("f", 2, "%lld %jd %td %s", -5LL, static_cast<intmax_t>(6), static_cast<ptrdiff_t>(7), "t");
    LogList(log, "%hhd %Lf %s", 1, 0.5L, "list");
  }
  std::vector<std::string> want = {"f(1): 4 z", "f(2): -5 6 7 t", "1 0.500000 list"};
  EXPECT_EQ(Bodies(ReadText(Path("logs/TEST.log"))), want);
}

// Two logs on one file: in one process the second cannot open it (it is not
// shared for writing); across processes each line is appended, never written
// over another.
TEST_F(LogMessage, TwoLogsOnOneFileNeverOverwrite) {
  Settings("bLog=1\r\n");
  {
    CLogMessage first("TEST", 0);
    CLogMessage second("TEST", 0);
    first.Log("f", 1, "first");
    second.Log("f", 2, "second");
  }
  EXPECT_EQ(Bodies(ReadText(Path("logs/TEST.log"))), std::vector<std::string>{"f(1): first"});
  // Clears the first half's line, so the processes below start without a file.
  std::filesystem::remove(Path("logs/TEST.log"));
  int opened[2], go[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(go), 0);
  // The pipes fix the order: early opens the file and reports on one, then waits on the other
  // until late has written and exited. If early wrote at the position it had when opening, it
  // would cover late's line; appending puts it second.
  pid_t early = fork();
  if (early == 0) {
    CLogMessage log("TEST", 0);  // opens the file before the other writes
    char c;
    if (write(opened[1], "o", 1) != 1 || read(go[0], &c, 1) != 1) _exit(1);
    log.Log("f", 1, "early");
    // _exit keeps the child out of the rest of the test and the fixture's teardown. It also skips
    // the logger's destructor, so the line has to be in the file once Log returns.
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(opened[0], &c, 1), 1);
  pid_t late = fork();
  if (late == 0) {
    CLogMessage log("TEST", 0);
    log.Log("f", 2, "late");
    _exit(0);
  }
  int status = 0;
  waitpid(late, &status, 0);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  waitpid(early, &status, 0);
  std::vector<std::string> want = {"f(2): late", "f(1): early"};
  EXPECT_EQ(Bodies(ReadText(Path("logs/TEST.log"))), want);
}

// Rotation happens in the constructor, as nothing is logged here. Without LogSize the limit is 32
// KB: 40000 bytes rotate, exactly 32768 do not. LogSize=2 means 2048 bytes, so 2049 is just over,
// and LogSize=0 still rotates at 1025.
TEST_F(LogMessage, SizeLimitFromSettings) {
  struct Case {
    const char* settings;
    size_t old;
    bool rotated;
  } cases[] = {{"bLog=1\r\n", 40000, true},
               {"bLog=1\r\n", 32768, false},
               {"bLog=1\r\nLogSize=0\r\n", 1025, true},
               {"bLog=1\r\nLogSize=2\r\n", 2049, true}};
  for (auto c : cases) {
    Settings(c.settings);
    // A backup left by the previous case would make a case without rotation look rotated.
    std::filesystem::remove(Path("logs/TEST.log.bak"));
    WriteText(Path("logs/TEST.log"), std::string(c.old, 'o'));
    { CLogMessage log("TEST", 0); }
    EXPECT_EQ(std::filesystem::exists(Path("logs/TEST.log.bak")), c.rotated) << c.settings << c.old;
  }
}

TEST_F(LogMessage, OneFilePerProcessWhenUnique) {
  Settings("bLog=1\r\n");
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      CLogMessage log("TEST", 1);
      log.Log("child", i, "hello");
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> files = LogFiles();
  ASSERT_EQ(files.size(), 2u);
  for (const auto& f : files) {
    // Only the first three letters of "TEST" are expected at the start of a per-process name.
    EXPECT_EQ(std::filesystem::path(f).filename().string().rfind("TES", 0), 0u) << f;
    EXPECT_EQ(Bodies(ReadText(f)).size(), 1u) << f;
  }
}

// Reports its own destruction through the flag, which must therefore outlive it.
class Fake : public ILogMessage {
 public:
  explicit Fake(bool* deleted) : deleted_(deleted) {}
  ~Fake() override { *deleted_ = true; }
  void Log(const char*, va_list*) override {}
  void Log(const char*, int, const char*, ...) override {}

 private:
  bool* deleted_;
};

TEST_F(LogMessage, Holder) {
  bool deleted = false;
  auto* outside = new Fake(&deleted);
  {
    CLogMessageHolder holder("TEST", 0);
    // Adoption works while the holder has no logger yet and returns 1; a null logger is turned
    // down with 0.
    EXPECT_EQ(holder.SetLogger(outside), 1);
    EXPECT_EQ(holder.GetLogger(), outside);
    EXPECT_EQ(holder.SetLogger(nullptr), 0);
  }
  EXPECT_FALSE(deleted);  // an adopted logger is not the holder's to delete
  delete outside;

  CLogMessageHolder own("TEST", 0);
  // The first GetLogger makes a logger even with no settings file, and later calls return the same
  // one. From then on SetLogger refuses a replacement, so the Fake on the stack is never taken
  // over.
  ILogMessage* made = own.GetLogger();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(own.GetLogger(), made);
  bool lateDeleted = false;
  Fake late(&lateDeleted);
  EXPECT_EQ(own.SetLogger(&late), 0);
  EXPECT_EQ(own.GetLogger(), made);
}

}  // namespace
