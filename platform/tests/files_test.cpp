/*
 * Exercises the Win32 file calls against real files in a temporary folder, checking both the
 * result and the code GetLastError leaves. Names are often written in one letter case and used in
 * another, since lookup must ignore case. State is prepared and inspected through WriteText,
 * ReadText and std::filesystem, so the calls under test are not their own witnesses. The steps
 * inside a test build on each other: a later expectation often depends on the files, handles or
 * pointer left by an earlier one.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/find.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/profile.h"
#include "temp_root.h"

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

class Files : public testsupport::TempRoot {};

TEST_F(Files, AFileNamedInAnotherLetterCaseIsFound) {
  WriteText(Path("Vok.INI"), "[VOK]\r\n");
  // Only "Vok.INI" exists on disk, so this open succeeds only if the lookup ignores letter case.
  HANDLE h = CreateFileA(Path("vok.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buffer[16] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "[VOK]\r\n");
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));  // a closed handle is refused, not used
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // '\' separators work too.
  std::string windowsStyle = Root() + "\\VOK.ini";
  EXPECT_NE(GetFileAttributesA(windowsStyle.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Files, Dispositions) {
  std::string f = Path("d.txt");
  // One row per disposition and starting state. CREATE_ALWAYS and OPEN_ALWAYS on an existing file
  // succeed and still report ERROR_ALREADY_EXISTS, which is how a caller learns that the file was
  // there. Disposition 0 is no valid value and is refused even though the file exists.
  struct Case {
    DWORD disposition;
    bool exists;
    bool ok;
    DWORD error;
  } cases[] = {
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND}, {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND},
      {CREATE_NEW, false, true, ERROR_SUCCESS},            {CREATE_NEW, true, false, ERROR_FILE_EXISTS},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS},   {CREATE_ALWAYS, false, true, ERROR_SUCCESS},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS},     {OPEN_ALWAYS, false, true, ERROR_SUCCESS},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS},          {0, true, false, ERROR_INVALID_PARAMETER},
  };
  for (auto c : cases) {
    // Each row starts from no file, so what the row before it created cannot leak in.
    std::filesystem::remove(f);
    if (c.exists) WriteText(f, "content");
    HANDLE h = CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok) << c.disposition << " " << c.exists;
    // Checked on success too: a plain success must reset the last error to ERROR_SUCCESS, not
    // leave the code of the previous row.
    EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.exists;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // CREATE_ALWAYS can make a file but not its folder, and the error tells a missing path from a
  // missing file.
  HANDLE missingFolder =
      CreateFileA(Path("nofolder/x").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  EXPECT_EQ(missingFolder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A folder does not open as a file.
  EXPECT_EQ(CreateFileA(Root().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(Files, PointerSizeAndTruncation) {
  std::string f = Path("p.bin");
  HANDLE h = CreateFileA(f.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(GetFileSize(h, nullptr), 10u);
  // Offset 4 in "0123456789" is the digit 4, so the two bytes read next are "45" and the pointer
  // ends at 6.
  EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
  char c[3] = {};
  ASSERT_TRUE(ReadFile(h, c, 2, &n, nullptr));
  EXPECT_EQ(std::string(c, 2), "45");
  // Counted back from the end: 10 - 1 = 9.
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_END), 9u);
  // 7 is none of FILE_BEGIN, FILE_CURRENT and FILE_END, so the move is refused.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  // SetEndOfFile cuts at the current pointer, so moving to 3 first keeps "012". The pointer then
  // stands exactly at the new end, which is why the next read finds nothing.
  SetFilePointer(h, 3, nullptr, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(h));
  ASSERT_TRUE(ReadFile(h, c, 2, &n, nullptr));
  EXPECT_EQ(n, 0u);  // end of file is success with nothing read
  CloseHandle(h);
  EXPECT_EQ(ReadText(f), "012");
  EXPECT_FALSE(ReadFile(h, c, 1, &n, nullptr));
}

TEST_F(Files, CopyMoveDelete) {
  std::string a = Path("a.txt"), b = Path("b.txt");
  WriteText(a, "alpha");
  // TRUE means fail if the target exists: this copy works because b.txt is not there yet, and the
  // same call below is refused.
  EXPECT_TRUE(CopyFileA(a.c_str(), b.c_str(), TRUE));
  EXPECT_EQ(ReadText(b), "alpha");
  // New text in the source makes a refused copy and a replacing copy distinguishable by what b.txt
  // holds.
  WriteText(a, "beta");
  EXPECT_FALSE(CopyFileA(a.c_str(), b.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileA(a.c_str(), Path("B.TXT").c_str(), FALSE));  // replaces b.txt
  EXPECT_EQ(ReadText(b), "beta");
  EXPECT_FALSE(CopyFileA(Path("none").c_str(), b.c_str(), FALSE));

  std::string c = Path("c.txt");
  EXPECT_TRUE(MoveFileA(a.c_str(), c.c_str()));
  EXPECT_FALSE(std::filesystem::exists(a));
  // The move took a.txt away, so it is made again to have a source for moving onto the existing
  // c.txt.
  WriteText(a, "again");
  EXPECT_FALSE(MoveFileExA(a.c_str(), c.c_str(), 0));  // target exists
  EXPECT_TRUE(MoveFileExA(a.c_str(), c.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadText(c), "again");

  // Deletes c.txt under another letter case; the second delete then finds nothing.
  EXPECT_TRUE(DeleteFileA(Path("C.TXT").c_str()));
  EXPECT_FALSE(DeleteFileA(c.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  EXPECT_TRUE(CreateDirectoryA(Path("Dir").c_str(), nullptr));
  // "dir" collides with the existing "Dir", as names differing only in case are one name.
  EXPECT_FALSE(CreateDirectoryA(Path("dir").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // A folder is not deleted as a file; the attribute check after it shows the folder is still
  // there.
  EXPECT_FALSE(DeleteFileA(Path("Dir").c_str()));
  EXPECT_EQ(GetFileAttributesA(Path("DIR").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(RemoveDirectoryA(Path("DIR").c_str()));
  EXPECT_EQ(GetFileAttributesA(Path("Dir").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Collects the matching names in the order the search gives them. No match gives an empty list,
// not a failure.
std::vector<std::string> FindAll(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.push_back(d.cFileName);
  while (FindNextFileA(h, &d));
  // Tells a search that ran to its end from one that broke off. It is read before FindClose, which
  // could change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  FindClose(h);
  return names;
}

// By default a missing file is created; tests that need the file to be there already pass
// OPEN_EXISTING.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_ALWAYS) {
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The share mode of every open handle is honoured as on Windows.
TEST_F(Files, ShareModesAreEnforcedBetweenHandles) {
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE, A = FILE_APPEND_DATA, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  // Two opens agree only if each one's access is allowed by the other's share mode. In {W, SR, R,
  // SR} the holder shares reading, but the second open does not share writing with the writer
  // already there, so it fails; with SR | SW it opens.
  struct Case {
    DWORD heldAccess, heldShare, access, share;
    bool opens;
  } cases[] = {
      {W, SR, W, SR, false},       {W, SR, R, SR | SW, true}, {W, SR, R, SR, false},  // must share the writer
      {A, SR, A, SR, false},       {R, SR, R, SR, true},      {R, SR, W, SR | SW, false},
      {R, SR | SW, W, SR | SW, true}, {R, 0, R, SR | SW, false}, {W, SR | SW, W, SR | SW, true},
  };
  WriteText(Path("f.txt"), "abc");
  for (const auto& c : cases) {
    HANDLE held = Open(Path("f.txt"), c.heldAccess, c.heldShare);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Writers ask for CREATE_ALWAYS, so a refusal that came only after truncating would show as an
    // emptied file. Readers open what is there.
    HANDLE second = Open(Path("f.txt"), c.access, c.share, c.access & (W | A) ? CREATE_ALWAYS : OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens) << c.heldAccess << "/" << c.heldShare << " " << c.access << "/"
                                                      << c.share;
    if (second == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    } else {
      CloseHandle(second);
    }
    CloseHandle(held);
    // A refused CREATE_ALWAYS truncated nothing.
    if (!c.opens) {
      EXPECT_EQ(ReadText(Path("f.txt")), "abc");
    }
    // An admitted CREATE_ALWAYS has emptied the file, so the text is put back for the next row.
    WriteText(Path("f.txt"), "abc");
  }
  // A file in use without write sharing is not copied over.
  WriteText(Path("src.txt"), "new");
  // The holder shares only reading, and the copy must write its target. Once the handle is closed,
  // the same copy succeeds.
  HANDLE held = Open(Path("f.txt"), R, SR);
  EXPECT_FALSE(CopyFileA(Path("src.txt").c_str(), Path("f.txt").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(held);
  EXPECT_TRUE(CopyFileA(Path("src.txt").c_str(), Path("f.txt").c_str(), FALSE));
  EXPECT_EQ(ReadText(Path("f.txt")), "new");
}

// With FILE_APPEND_DATA every write lands at the end, whoever wrote meanwhile.
TEST_F(Files, AppendWritesGoToTheEnd) {
  WriteText(Path("log.txt"), "start\n");
  HANDLE a = Open(Path("log.txt"), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE);
  HANDLE b = Open(Path("log.txt"), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  // The handle opened second writes first. "start\n" is 6 bytes, so both handles opened with the
  // end at 6, but it is 8 when a writes. A position fixed at opening would make a overwrite b's
  // line.
  ASSERT_TRUE(WriteFile(b, "b\n", 2, &n, nullptr));
  ASSERT_TRUE(WriteFile(a, "a\n", 2, &n, nullptr));
  CloseHandle(a);
  CloseHandle(b);
  EXPECT_EQ(ReadText(Path("log.txt")), "start\nb\na\n");
}

// Only regular files open: a FIFO under a file's name fails at once instead of
// blocking the opener, for handles, copies and profile reads alike.
TEST_F(Files, AFifoIsNoFile) {
  ASSERT_EQ(mkfifo(Path("pipe.ttf").c_str(), 0600), 0);
  HANDLE h = Open(Path("pipe.ttf"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The refused copy must not leave an empty target behind either.
  EXPECT_FALSE(CopyFileA(Path("pipe.ttf").c_str(), Path("copy.ttf").c_str(), FALSE));
  EXPECT_FALSE(std::filesystem::exists(Path("copy.ttf")));
  ASSERT_EQ(mkfifo(Path("pipe.ini").c_str(), 0600), 0);
  // Filled with "x" beforehand, so finding "d" proves that the default was written. The returned 1
  // is its length without the terminator.
  char value[16] = "x";
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", value, sizeof value, Path("pipe.ini").c_str()), 1u);
  EXPECT_STREQ(value, "d");
}

TEST_F(Files, FindWithWildcardsSorted) {
  std::filesystem::create_directories(Path("Filters"));
  // Mixed letter case on purpose: patterns must match without regard to case, while the names come
  // back as stored.
  for (const char* n : {"fltweave.so", "FLTlorn.so", "vellumix.so", "flt.txt"}) WriteText(Path("Filters/") + n, "x");
  using V = std::vector<std::string>;
  EXPECT_EQ(FindAll(Path("filters/FLT*.so")), (V{"FLTlorn.so", "fltweave.so"}));
  EXPECT_EQ(FindAll(Path("Filters\\*.txt")), (V{"flt.txt"}));
  EXPECT_EQ(FindAll(Path("Filters/*.dll")), V{});
  EXPECT_EQ(FindAll(Path("Filters/VELLUMIX.SO")), (V{"vellumix.so"}));
  V all = FindAll(Path("Filters/*"));
  // The order ignores case: "flt.txt" precedes "FLTlorn.so" because '.' sorts before 'l'.
  // Comparing raw bytes would put the capitals first.
  EXPECT_EQ(all, (V{".", "..", "flt.txt", "FLTlorn.so", "fltweave.so", "vellumix.so"}));

  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(Path("Filters/vellumix.so").c_str(), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The file holds the single byte "x".
  EXPECT_EQ(d.nFileSizeLow, 1u);
  EXPECT_EQ(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  FindClose(h);
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(FindFirstFileA(nullptr, &d), INVALID_HANDLE_VALUE);
}

TEST_F(Files, TemporaryFileNames) {
  char name[MAX_PATH];
  // Number 0 asks for a free name and creates the file, which reserves it. Of "QELX" only the
  // first three letters are used.
  UINT n = GetTempFileNameA(Root().c_str(), "QELX", 0, name);
  ASSERT_NE(n, 0u);
  std::filesystem::path p(name);
  EXPECT_TRUE(std::filesystem::exists(p));  // made, empty
  EXPECT_EQ(std::filesystem::file_size(p), 0u);
  EXPECT_EQ(p.filename().string().rfind("QEL", 0), 0u);  // three letters of the prefix
  EXPECT_EQ(p.extension(), ".tmp");
  char second[MAX_PATH];
  // The folder may end in a separator. The first file still exists, so the second name has to
  // differ.
  ASSERT_NE(GetTempFileNameA((Root() + "\\").c_str(), "QEL", 0, second), 0u);
  EXPECT_NE(std::string(name), std::string(second));
  // A missing folder gives 0, the failure value.
  EXPECT_EQ(GetTempFileNameA(Path("missing").c_str(), "QEL", 0, second), 0u);
  // A number other than 0 is returned as given and written in hexadecimal, so 0x1F with the prefix
  // "ab" names ab1F.tmp.
  EXPECT_EQ(GetTempFileNameA(Root().c_str(), "ab", 0x1F, second), 0x1Fu);
  EXPECT_EQ(std::filesystem::path(second).filename(), "ab1F.tmp");
  EXPECT_FALSE(std::filesystem::exists(second));  // a given number only names the file
}

}  // namespace
