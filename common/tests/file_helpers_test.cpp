/*
 * Exercises the file helpers on real files: path splitting, existence checks, whole-file reads and
 * writes, open modes, dates and overlapping moves. Each test creates the files it needs below the
 * fixture's folder, and their contents are checked with separate text helpers. Where only success
 * matters the result is compared with zero; where the exact answer matters it is compared with
 * that value. Several tests fill an output string beforehand to show whether a call leaves it
 * alone.
 */
#include "common/file_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/handles.h"
#include "platform/time.h"
#include "temp_root.h"

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

class FileHelpers : public testsupport::TempRoot {};

// Passes the length explicitly, so bytes after an embedded zero would show up in a comparison.
std::string Str(const CSmartString& s) { return std::string(s, s.GetLength()); }

TEST_F(FileHelpers, PathTexts) {
  CSmartString out;
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {
      {"C:\\a\\b.ini", "b.ini", "C:\\a\\"},
      {"b.ini", "b.ini", ""},
      {"/tmp/x/y.txt", "y.txt", "/tmp/x/"},
      {"dir\\sub/file", "file", "dir\\sub/"},
      {"  lead\\x", "x", "lead\\"},
  };
  for (auto c : cases) {
    GetFileNameFromPath(c.path, out);
    EXPECT_EQ(Str(out), c.name) << c.path;
    // out still holds the file name from the call above, so the folder call must replace it. For
    // "b.ini" it returns 0 and must also leave out empty.
    EXPECT_EQ(GetFolderFromPath(c.path, out), *c.folder ? 1 : 0) << c.path;
    EXPECT_EQ(Str(out), c.folder) << c.path;
  }
  // Outer blanks go, both kinds of separator become '/', and the closing separator stays.
  CSmartString p("  a\\b/c\\ ");
  NormalizePath(p);
  EXPECT_EQ(Str(p), "a/b/c/");
}

TEST_F(FileHelpers, FileNameCharacters) {
  for (char c : std::string("\\/:*?\"<>|")) EXPECT_EQ(IsValidFileNameChar(c), 0) << c;
  EXPECT_NE(IsValidFileNameChar('a'), 0);
  // This byte is negative where char is signed, yet it must pass as an ordinary character.
  EXPECT_NE(IsValidFileNameChar('\xE0'), 0);
  EXPECT_EQ(IsValidFileName("a|b"), 0);
  EXPECT_EQ(IsValidFileName(nullptr), 0);
  // An empty name holds no forbidden character and passes; only null is refused.
  EXPECT_NE(IsValidFileName(""), 0);
  EXPECT_NE(IsValidFileName("ok name.txt"), 0);
}

TEST_F(FileHelpers, FoldersAndExistence) {
  std::string dir = Path("Data");
  EXPECT_EQ(IsDirectory(dir.c_str()), 0);
  EXPECT_NE(MakeDirectory(dir.c_str()), 0);
  EXPECT_EQ(MakeDirectory(dir.c_str()), 0);                         // exists already
  EXPECT_EQ(MakeDirectory(Path("no/such/parent").c_str()), 0);      // one level only
  EXPECT_NE(IsDirectory(Path("data").c_str()), 0);                  // another letter case
  WriteText(Path("Data/Lesson.TXT"), "x");
  // An existing file is not a directory, although FileExists below accepts both.
  EXPECT_EQ(IsDirectory(Path("Data/Lesson.TXT").c_str()), 0);

  CSmartString before, after;
  GetCurrentDir(before);
  IsDirectory(dir.c_str());
  GetCurrentDir(after);
  EXPECT_EQ(Str(before), Str(after));  // the current folder never moves

  EXPECT_NE(FileExists(Path("Data/Lesson.TXT").c_str()), 0);
  // Differs from the stored name in letter case and separator at once, and must still be found.
  EXPECT_NE(FileExists(Path("data\\lesson.txt").c_str()), 0);
  EXPECT_NE(FileExists(Path("Data/*.txt").c_str()), 0);
  EXPECT_NE(FileExists(Path("Data/L?sson.*").c_str()), 0);
  EXPECT_EQ(FileExists(Path("Data/*.ini").c_str()), 0);
  EXPECT_NE(FileExists(dir.c_str()), 0);  // a folder counts
  EXPECT_EQ(FileExists(nullptr), 0);

  CSmartString previous;
  // The second argument receives the folder that was current before the change.
  EXPECT_NE(ChangeDir(dir.c_str(), previous), 0);
  EXPECT_EQ(Str(previous), Str(before));
  CSmartString now;
  GetCurrentDir(now);
  EXPECT_NE(Str(now).find("Data"), std::string::npos);
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  // now only takes the folder being left.
  EXPECT_NE(ChangeDir(previous, now), 0);
}

TEST_F(FileHelpers, WholeFileReadsAndWrites) {
  std::string f = Path("sixty.bin");
  std::string data(60, 'z');
  EXPECT_EQ(WriteBufferToFile(data.data(), f.c_str(), 60), 1);
  EXPECT_EQ(GetFileSizeByName(f.c_str()), 60);
  EXPECT_EQ(GetFileSizeByName(Path("missing").c_str()), -1);
  std::filesystem::resize_file(f, (1ull << 32) + 60);  // sparse: its low 32 bits say 60
  EXPECT_EQ(GetFileSizeByName(f.c_str()), -1);
  std::filesystem::resize_file(f, 60);

  char buffer[100] = {};
  // Asking for more than the file holds is a failure, not a short read.
  EXPECT_EQ(ReadFileToBuffer(f.c_str(), 100, buffer), 0);  // only 60 bytes there
  EXPECT_EQ(ReadFileToBuffer(f.c_str(), 60, buffer), 1);
  EXPECT_EQ(std::string(buffer, 60), data);
  EXPECT_EQ(ReadFileToBuffer(Path("missing").c_str(), 1, buffer), 0);

  // The file held 60 bytes; reading back just "ab" shows that the old tail is gone.
  EXPECT_EQ(WriteBufferToFile("ab", f.c_str(), 2), 1);  // truncates
  EXPECT_EQ(ReadText(f), "ab");
  EXPECT_EQ(WriteBufferToFile("ab", Path("no/such/dir/f").c_str(), 2), 0);

  // A known text shows that neither an empty nor a missing file touches the string.
  CSmartString s("unchanged");
  WriteText(Path("empty"), "");
  EXPECT_EQ(ReadFileToString(Path("empty").c_str(), s), 0);
  EXPECT_EQ(Str(s), "unchanged");
  EXPECT_EQ(ReadFileToString(Path("missing").c_str(), s), 0);
  EXPECT_EQ(Str(s), "unchanged");
  // The explicit length 5 keeps the bytes behind the zero, which a plain literal would lose.
  WriteText(Path("zero"), std::string("ab\0cd", 5));
  EXPECT_EQ(ReadFileToString(Path("zero").c_str(), s), 1);
  EXPECT_EQ(Str(s), "ab");  // the text stops at the zero byte
}

TEST_F(FileHelpers, OpenModes) {
  std::string f = Path("modes.txt");
  // The file does not exist yet, and neither of these two modes may create it.
  EXPECT_EQ(OpenFileHandle(f.c_str(), kOpenRead), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenFileHandle(f.c_str(), kOpenWrite), INVALID_HANDLE_VALUE);
  HANDLE h = OpenFileHandle(f.c_str(), kOpenCreateWrite);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "hello", 5, &n, nullptr));
  CloseHandle(h);
  h = OpenFileHandle(f.c_str(), kOpenWrite);  // keeps the content
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Writing one byte turns "hello" into "Jello": the handle starts at offset 0 and the other four
  // bytes survive.
  EXPECT_TRUE(WriteFile(h, "J", 1, &n, nullptr));
  CloseHandle(h);
  EXPECT_EQ(ReadText(f), "Jello");
  EXPECT_EQ(OpenFileHandle(f.c_str(), 2), INVALID_HANDLE_VALUE);  // no access, no disposition
  EXPECT_EQ(OpenFileHandle(f.c_str(), 4097), INVALID_HANDLE_VALUE);
}

TEST_F(FileHelpers, FileTimesAndDateStrings) {
  std::string f = Path("dated.txt");
  WriteText(f, "x");
  // Day 7 and month 1 differ, so swapped fields would show. At 23:30 UTC a zone one hour ahead is
  // already on 8 January, so a local date would show as well.
  SYSTEMTIME st{};
  st.wYear = 2004;
  st.wMonth = 1;
  st.wDay = 7;
  st.wHour = 23;
  st.wMinute = 30;
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  HANDLE h = OpenFileHandle(f.c_str(), kOpenWrite);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
  CloseHandle(h);

  CSmartString out("same");
  struct Case {
    int mode;
    const char* want;
  } cases[] = {{1, "7/1/2004"}, {2, "1/7/2004"}, {3, "2004/1/7"}, {0, "same"}, {4, "same"}};
  for (auto c : cases) {
    // Reset on each pass, so that modes 0 and 4 can be seen to leave the string alone.
    out = "same";
    GetFileDateString(f.c_str(), out, c.mode);
    EXPECT_EQ(Str(out), c.want) << c.mode;
  }
  SYSTEMTIME back{};
  ASSERT_EQ(GetFileWriteSystemTime(f.c_str(), back), 1);
  EXPECT_EQ(back.wHour, 23);  // UTC, not local time
  // The weekday was never set in st, so the conversion has to work it out, counting from Sunday as
  // 0.
  EXPECT_EQ(back.wDayOfWeek, 3);  // a Wednesday

  FILETIME before, after;
  GetSystemTimeAsFileTime(&before);
  EXPECT_NE(TouchFile(f.c_str()), 0);
  ASSERT_EQ(GetFileWriteTime(f.c_str(), after), 1);
  // The two halves are joined into one 64-bit count of 100-nanosecond units, so 10000000 below is
  // one second. It is added to a, since subtracting from an unsigned value could wrap.
  uint64_t b = (uint64_t(before.dwHighDateTime) << 32) | before.dwLowDateTime;
  uint64_t a = (uint64_t(after.dwHighDateTime) << 32) | after.dwLowDateTime;
  EXPECT_GE(a + 10000000, b);  // within a second of now
  EXPECT_EQ(TouchFile(Path("missing").c_str()), 0);
}

// The source comes first, then the target. Moving up by one must copy from the end, or 'a' would
// smear into "aaaaaf"; moving down must copy from the start, or the result would be "eeeeef".
TEST_F(FileHelpers, MoveMemHandlesOverlap) {
  char up[] = "abcdef";
  MoveMem(up, up + 1, 4);
  EXPECT_STREQ(up, "aabcdf");
  char down[] = "abcdef";
  MoveMem(down + 1, down, 4);
  EXPECT_STREQ(down, "bcdeef");
}

TEST_F(FileHelpers, SystemQueries) {
  CSmartString drive;
  GetSystemDrive(drive);
  EXPECT_EQ(Str(drive), Root());
  EXPECT_EQ(IsWindowsNT(), 2);
  // The program's own module has a path; its drive is the machine root.
  EXPECT_EQ(Str(GetModuleDrivePath(nullptr, "\\tarvologs\\")), Root() + "\\tarvologs\\");
  // A handle that belongs to no module gives no drive, so the given text comes back alone.
  EXPECT_EQ(Str(GetModuleDrivePath(reinterpret_cast<HMODULE>(0x1234), "x")), "x");
}

}  // namespace
