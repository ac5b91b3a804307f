#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "temp_root.h"

namespace {

const std::string kChild = std::string(PROCESS_CHILD);

std::string Quoted(const std::string& s) { return platform::QuoteArgument(s); }

// Starts a command line and waits for it; answers its 32-bit result.
DWORD RunChild(const std::string& commandLine, BOOL inherit = FALSE) {
  std::string line = commandLine;
  PROCESS_INFORMATION info{};
  EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, inherit, CREATE_NO_WINDOW, nullptr, nullptr,
                             nullptr, &info))
      << line;
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return code;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(Process, SplitsCommandLinesByTheWindowsRules) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"a  b\tc", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\\\\b \"c\\\"d\"", {"a\\\\b", "c\"d"}},
      {"\"x\\\\\" y", {"x\\", "y"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"pre\"fix post\"", {"prefix post"}},
      {"\"unterminated rest", {"unterminated rest"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << c.line;
    // Each argument stands where its span says: the span alone gives it back,
    // and only blanks lie between two spans.
    std::vector<std::pair<size_t, size_t>> spans;
    std::string line = c.line;
    std::vector<std::string> args = platform::SplitCommandLine(line.c_str(), &spans);
    ASSERT_EQ(spans.size(), args.size()) << c.line;
    for (size_t i = 0; i < args.size(); ++i) {
      auto [begin, end] = spans[i];
      EXPECT_EQ(platform::SplitCommandLine(line.substr(begin, end - begin).c_str()), std::vector<std::string>{args[i]})
          << c.line;
      size_t from = i ? spans[i - 1].second : 0;
      EXPECT_EQ(line.substr(from, begin - from).find_first_not_of(" \t"), std::string::npos) << c.line;
    }
  }
  for (std::string arg : {"plain", "two words", "quote\"inside", "trailing\\", "back\\\\\"slash", ""}) {
    auto back = platform::SplitCommandLine((Quoted(arg) + " next").c_str());
    ASSERT_EQ(back.size(), 2u) << arg;
    EXPECT_EQ(back[0], arg);
  }
}

TEST(Process, HandsTheFull32BitResultToTheParent) {
  EXPECT_EQ(RunChild(Quoted(kChild) + " result F1FFFF7F 1"), 0xF1FFFF7Fu);
  EXPECT_EQ(RunChild(Quoted(kChild) + " result 12345678 0"), 0x12345678u);
  // A program that reports nothing gives its exit status.
  EXPECT_EQ(RunChild("sh -c \"exit 9\""), 9u);
}

TEST(Process, ArgumentsReachTheChildUnchangedAndNoShellRunsThem) {
  testsupport::TempDir root;
  std::string out = root.path() + "/args.txt";
  std::vector<std::string> args = {"two words", "semi;colon", "$(touch " + root.path() + "/pwned)", "q\"uote", "*"};
  std::string line = Quoted(kChild) + " echo " + Quoted(out);
  for (auto& a : args) line += " " + Quoted(a);
  EXPECT_EQ(RunChild(line), 0u);
  EXPECT_EQ(Lines(out), args);
  EXPECT_NE(access((root.path() + "/pwned").c_str(), F_OK), 0);
}

TEST(Process, WaitsWithATimeoutAndReportsStillActiveUntilTheEnd) {
  // The child runs until the test lets it go: a wait with a timeout ends
  // without it, a wait after the go-ahead ends with it.
  testsupport::TempDir root;
  const std::string go = root.path() + "/go", done = root.path() + "/done";
  std::string line = Quoted(kChild) + " hold " + Quoted(go) + " " + Quoted(done);
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 20), WAIT_TIMEOUT);
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_NE(access(done.c_str(), F_OK), 0);
  std::ofstream(go).put('\n');
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(Lines(done), std::vector<std::string>{"go"});
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

TEST(Process, MissingProgramsAndFoldersFailToStart) {
  std::string line = "no-such-program-here arg";
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  line = Quoted(kChild) + " sleep 1";
  EXPECT_FALSE(
      CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "/no/such/folder", nullptr, &info));
  EXPECT_EQ(WinExec("no-such-program-here", SW_SHOW), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
  EXPECT_GT(WinExec((Quoted(kChild) + " sleep 1").c_str(), SW_SHOW), 31u);
}

TEST(Process, ProgramNamesWithExeFindTheLinuxProgram) {
  EXPECT_EQ(RunChild(Quoted(kChild + ".exe") + " result 5 1"), 5u);
  EXPECT_EQ(platform::FindProgram("sh.exe"), platform::FindProgram("sh"));
  EXPECT_FALSE(platform::FindProgram("sh").empty());
}

TEST(Process, DescriptorsAreInheritedOnlyWhenAsked) {
  testsupport::TempDir root;
  int open = ::dup2(::open("/dev/null", O_RDONLY), 57);  // inheritable: no close-on-exec
  ASSERT_GE(open, 0);
  auto has = [&](BOOL inherit) {
    std::string out = root.path() + "/fds" + std::to_string(inherit) + ".txt";
    RunChild(Quoted(kChild) + " fds " + Quoted(out), inherit);
    for (auto& l : Lines(out))
      if (l == std::to_string(open)) return true;
    return false;
  };
  EXPECT_FALSE(has(FALSE));
  EXPECT_TRUE(has(TRUE));
  ::close(open);
}

TEST(Process, ANamedMutexBelongsToItsFirstOpenerUntilItCloses) {
  HANDLE first = CreateMutexA(nullptr, FALSE, "TestMutex");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(RunChild(Quoted(kChild) + " mutex TestMutex 0"), 1u);  // another process sees it
  CloseHandle(first);
  EXPECT_EQ(RunChild(Quoted(kChild) + " mutex testmutex 0"), 0u);  // names ignore case
}

}  // namespace
