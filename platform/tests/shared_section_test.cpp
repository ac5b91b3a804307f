#include "platform/shared_section.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "temp_root.h"

using testsupport::WriteText;

namespace {

struct Settings {
  int language;
  char font[12];
};
const Settings kInitial = {1, "HINtarv0"};

class SharedSections : public testsupport::TempRoot {
 protected:
  Settings* Open(const char* name = "dakrovsh", const Settings& initial = kInitial) {
    return static_cast<Settings*>(platform::OpenSharedSection(name, sizeof(Settings), &initial));
  }
  static void Close(Settings* s) { platform::CloseSharedSection(s, sizeof(Settings)); }

  // Runs body in a child process; the child's exit status is body's result.
  static int InChild(int (*body)()) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(SharedSections, HoldersShareAndTheSectionStartsAgainWhenNoneIsLeft) {
  Settings* a = Open();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->language, 1);
  EXPECT_STREQ(a->font, "HINtarv0");
  a->language = 5;
  // A second opener while the first holds it keeps what is there; its initial
  // contents are not used.
  Settings* b = Open("dakrovsh", Settings{9, "other"});
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->language, 5);
  b->language = 7;
  EXPECT_EQ(a->language, 7);
  Close(a);
  EXPECT_EQ(b->language, 7);  // one holder left: the values stay
  Settings* c = Open();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->language, 7);
  Close(b);
  Close(c);
  // Nobody holds it any more: the next opener starts from the initial values,
  // as a library's data section does when no process has the library loaded.
  Settings* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->language, 1);
  EXPECT_STREQ(d->font, "HINtarv0");
  Close(d);
}

TEST_F(SharedSections, NamesSizesAndRootsAreChecked) {
  for (const char* bad : {static_cast<const char*>(nullptr), "", ".hidden", "a/b", "..", "a b", "x\\y"})
    EXPECT_EQ(platform::OpenSharedSection(bad, 4, nullptr), nullptr) << (bad ? bad : "null");
  std::string longName(platform::kSharedSectionNameMax + 1, 'n');
  EXPECT_EQ(platform::OpenSharedSection(longName.c_str(), 4, nullptr), nullptr);
  EXPECT_EQ(platform::OpenSharedSection("zero", 0, nullptr), nullptr);

  auto* zeros = static_cast<unsigned char*>(platform::OpenSharedSection("zeros", 16, nullptr));
  ASSERT_NE(zeros, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zeros[i], 0) << i;
  platform::CloseSharedSection(zeros, 16);

  // Another machine root has its own sections.
  Settings* here = Open();
  ASSERT_NE(here, nullptr);
  here->language = 3;
  testsupport::TempDir other;
  setenv("TARVO_ROOT", other.path().c_str(), 1);
  Settings* there = Open();
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(there->language, 1);
  Close(there);
  setenv("TARVO_ROOT", Root().c_str(), 1);
  Close(here);
}

// A section file of the wrong size was changed behind the holders' backs
// (cut short, or appended to): an opener sets it right, keeping what the
// holders hold: the bytes the cut left as they are, the rest as last kept
// with the file; never the initial contents over them. With no holder left
// the section starts again, as ever.
TEST_F(SharedSections, AFileOfTheWrongSizeIsSetRightKeepingWhatTheHoldersHold) {
  const std::string file = Path("sections/dakrovsh");
  Settings* held = Open();
  ASSERT_NE(held, nullptr);
  for (off_t size : {off_t{0}, off_t{3}, off_t{4}, off_t{6}, off_t{sizeof(Settings) - 1}, off_t{sizeof(Settings) + 9},
                     off_t{4096 + 1}}) {
    SCOPED_TRACE(size);
    const Settings kept = {0x10203, "kept"}, written = {0x40506, "kept"};
    *held = kept;
    platform::KeepSharedSection(held);
    *held = written;  // after the last keeping: what the cut leaves of it stays
    std::filesystem::resize_file(file, static_cast<uintmax_t>(size));
    // The bytes before the cut as written, the rest as kept.
    Settings expected = kept;
    std::memcpy(&expected, &written, std::min(sizeof(Settings), static_cast<size_t>(size)));
    Settings* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->language, expected.language);
    EXPECT_STREQ(again->font, "kept");
    EXPECT_EQ(std::filesystem::file_size(file), sizeof(Settings));
    EXPECT_EQ(std::memcmp(held, &expected, sizeof(Settings)), 0);
    Close(again);
  }
  Close(held);
  WriteText(file, std::string(sizeof(Settings) + 9, 'x'));
  Settings* fresh = Open();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->language, 1);
  EXPECT_STREQ(fresh->font, "HINtarv0");
  Close(fresh);
}

TEST_F(SharedSections, ProcessesShareTheSection) {
  Settings* s = Open();
  ASSERT_NE(s, nullptr);
  s->language = 11;
  EXPECT_EQ(InChild([]() -> int {
              Settings* c = static_cast<Settings*>(platform::OpenSharedSection("dakrovsh", sizeof(Settings), &kInitial));
              if (!c) return 99;
              int seen = c->language;
              c->language = 42;
              std::strcpy(c->font, "HINtarv1");
              return seen;
            }),
            11);
  EXPECT_EQ(s->language, 42);
  EXPECT_STREQ(s->font, "HINtarv1");
  Close(s);
  // With every holder gone, a new process finds the initial values.
  EXPECT_EQ(InChild([]() -> int {
              Settings* c = static_cast<Settings*>(platform::OpenSharedSection("dakrovsh", sizeof(Settings), &kInitial));
              return c ? c->language : 99;
            }),
            1);
}

// Many processes racing to open the section while none holds it: exactly one
// set of initial contents wins and every process, holding it together, sees it
// whole.
TEST_F(SharedSections, RacingCreatorsInitialiseOnce) {
  constexpr int kProcesses = 8;
  int go[2], ready[2], release[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pids[kProcesses];
  for (int i = 0; i < kProcesses; ++i) {
    pids[i] = fork();
    if (pids[i] == 0) {
      close(go[1]);
      close(ready[0]);
      close(release[1]);
      char c;
      if (read(go[0], &c, 1) != 0) _exit(98);  // wait for the start: the parent closes the pipe
      Settings mine = {100 + i, "font?"};
      mine.font[4] = static_cast<char>('0' + i);
      Settings* s = static_cast<Settings*>(platform::OpenSharedSection("race", sizeof(Settings), &mine));
      if (!s) _exit(99);
      // The contents are one creator's, never a mix.
      int winner = s->language - 100;
      char expected[] = "font?";
      expected[4] = static_cast<char>('0' + winner);
      int code = winner < 0 || winner >= kProcesses ? 96 : std::strcmp(s->font, expected) == 0 ? winner : 97;
      // Hold the section until every process has opened it.
      if (write(ready[1], "r", 1) != 1) _exit(95);
      if (read(release[0], &c, 1) != 0) _exit(94);
      _exit(code);
    }
  }
  close(go[0]);
  close(go[1]);
  close(ready[1]);
  close(release[0]);
  char c;
  for (int i = 0; i < kProcesses; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(release[1]);
  close(ready[0]);
  int winner = -1;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    int code = WEXITSTATUS(status);
    ASSERT_LT(code, kProcesses);
    if (winner < 0) winner = code;
    EXPECT_EQ(code, winner);
  }
  // No temporary file is left beside the section.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Path("sections"))) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "race");
  }
  EXPECT_EQ(files, 1);
}

// Another process cuts the section's file while it is held: the holder does not
// die of it at its next use (the pages past the new end would fault), and
// the file is set right, holding what it held as last kept; still shared
// with the other holders and with later openers. A cut inside the section's
// page faults on nothing (zeros stand past it): the holder's look at its file
// before each use (FollowSharedSection) sets it right.
TEST_F(SharedSections, AHolderSurvivesItsFileCutByAnotherProcess) {
  for (off_t cut : {off_t{0}, off_t{3}, off_t{6}}) {
    SCOPED_TRACE(cut);
    Settings* held = Open();
    ASSERT_NE(held, nullptr);
    Settings* second = Open();  // a second holder of the same section
    ASSERT_NE(second, nullptr);
    held->language = 6;
    std::strcpy(held->font, "kept");
    platform::KeepSharedSection(held);
    std::string file = Path("sections/dakrovsh");
    setenv("SECTION_FILE", file.c_str(), 1);
    setenv("SECTION_CUT", std::to_string(cut).c_str(), 1);
    EXPECT_EQ(InChild([]() -> int { return truncate(getenv("SECTION_FILE"), atoi(getenv("SECTION_CUT"))); }), 0);
    if (cut) {
      EXPECT_EQ(platform::FollowSharedSection(held), platform::SectionFollow::kSame);
    }
    EXPECT_EQ(held->language, 6);
    EXPECT_STREQ(held->font, "kept");
    EXPECT_EQ(std::filesystem::file_size(file), sizeof(Settings));
    held->language = 9;
    EXPECT_EQ(second->language, 9);
    EXPECT_EQ(InChild([]() -> int {
                auto* c = static_cast<Settings*>(
                    platform::OpenSharedSection("dakrovsh", sizeof(Settings), &kInitial));
                return c && std::strcmp(c->font, "kept") == 0 ? c->language : 99;
              }),
              9);
    Close(second);
    Close(held);
  }
}

// A file that can never be mapped again (here it cannot grow: the holder may
// write no file that long) leaves the holder with private memory holding
// what it held, as last kept; it says so, and goes on. Before, a file grown
// again is shared again.
TEST_F(SharedSections, OnlyAFileThatCannotBeMappedAgainLeavesAPrivateCopy) {
  setenv("SECTION_FILE", Path("sections/dakrovsh").c_str(), 1);
  EXPECT_EQ(InChild([]() -> int {
              auto* held = static_cast<Settings*>(platform::OpenSharedSection("dakrovsh", sizeof(Settings), &kInitial));
              if (!held) return 1;
              held->language = 6;
              platform::KeepSharedSection(held);
              if (truncate(getenv("SECTION_FILE"), 0) != 0) return 2;
              if (held->language != 6) return 3;  // grown again, what it held in
              if (platform::SharedSectionIsPrivate(held)) return 4;
              signal(SIGXFSZ, SIG_IGN);
              struct rlimit limit = {4, 4};
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 5;
              held->language = 7;
              std::strcpy(held->font, "mine");
              platform::KeepSharedSection(held);
              if (truncate(getenv("SECTION_FILE"), 0) != 0) return 6;
              if (held->language != 7 || std::strcmp(held->font, "mine") != 0) return 7;
              if (!platform::SharedSectionIsPrivate(held)) return 8;
              held->language = 8;  // private: the file stays as it was cut
              if (std::filesystem::file_size(getenv("SECTION_FILE")) != 0) return 9;
              platform::CloseSharedSection(held, sizeof(Settings));
              return 0;
            }),
            0);
}

// A holder follows its file by name: deleted, it is made again holding what
// the section holds (and a later opener shares it); replaced by another file,
// the holder maps that one and sees what it holds; a name taken by a folder
// leaves the holder its own copy. No temporary file stays beside it.
TEST_F(SharedSections, AHolderFollowsItsFileByName) {
  const std::string file = Path("sections/dakrovsh");
  Settings* held = Open();
  ASSERT_NE(held, nullptr);
  held->language = 6;
  EXPECT_EQ(platform::FollowSharedSection(held), platform::SectionFollow::kSame);

  ASSERT_EQ(unlink(file.c_str()), 0);
  EXPECT_EQ(platform::FollowSharedSection(held), platform::SectionFollow::kFollowed);
  EXPECT_EQ(held->language, 6);
  EXPECT_EQ(InChild([]() -> int {
              auto* c = static_cast<Settings*>(platform::OpenSharedSection("dakrovsh", sizeof(Settings), &kInitial));
              if (!c) return 99;
              const int seen = c->language;
              c->language = 8;
              return seen;
            }),
            6);
  EXPECT_EQ(held->language, 8);  // the file made again is shared

  // Another file put in its place: its contents are the section's now.
  WriteText(file + "-new", std::string(reinterpret_cast<const char*>(&kInitial), sizeof kInitial));
  ASSERT_EQ(rename((file + "-new").c_str(), file.c_str()), 0);
  EXPECT_EQ(platform::FollowSharedSection(held), platform::SectionFollow::kFollowed);
  EXPECT_EQ(held->language, 1);
  held->language = 9;
  Settings* second = Open();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->language, 9);
  Close(second);

  // A folder at the name: nothing to follow; the holder keeps what it holds,
  // its own from now on.
  ASSERT_EQ(unlink(file.c_str()), 0);
  std::filesystem::create_directories(file);
  EXPECT_EQ(platform::FollowSharedSection(held), platform::SectionFollow::kPrivate);
  EXPECT_TRUE(platform::SharedSectionIsPrivate(held));
  EXPECT_EQ(held->language, 9);
  held->language = 10;
  EXPECT_EQ(held->language, 10);
  Close(held);
  for (const auto& entry : std::filesystem::directory_iterator(Path("sections")))
    EXPECT_EQ(entry.path().filename(), "dakrovsh");
}

// A bus error that is no section's still ends the process as it would have.
TEST_F(SharedSections, OtherBusErrorsStillEndTheProcess) {
  Settings* held = Open();
  ASSERT_NE(held, nullptr);
  std::string file = Path("other.bin");
  WriteText(file, std::string(8192, 'x'));
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(file.c_str(), O_RDWR);
    auto* bytes = static_cast<volatile char*>(mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (ftruncate(fd, 0) != 0) _exit(2);
    char c = bytes[4096];
    _exit(c == 'x' ? 3 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Killed by the signal, or stopped by the sanitizer's report of it.
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0 &&
                                      WEXITSTATUS(status) != 3 && WEXITSTATUS(status) != 4));
  Close(held);
}

}  // namespace
