/*
 * Keeps a table of numbered text files in which reading and writing work differently. Opening for
 * input reads the whole file into memory at once, and the line functions then move an offset
 * through that text, so no system file stays open. Output and append hold a stdio stream until the
 * number is closed. Failures are raised as numbered run-time errors, and a number must be opened
 * before it is read or printed to.
 */
#include "platform/forms/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <map>

#include "platform/data_file.h"
#include "platform/forms/text_limits.h"
#include "platform/paths.h"

namespace platform::forms {

namespace {
// One entry in the table: a written file has a stream and no text, a read file has text and a null
// stream, which is why closing tests the pointer.
struct OpenText {
  FILE* file = nullptr;  // written files
  FileMode mode = FileMode::Input;
  std::string text;  // a read file, whole
  size_t at = 0;
};
std::map<int, OpenText>& OpenTexts() {
  static std::map<int, OpenText> table;
  return table;
}

// A bare name, or a file directly under the root, passes without a look at the disk.
bool FolderExists(const std::string& native) {
  size_t slash = native.rfind('/');
  if (slash == std::string::npos) return true;
  std::string folder = native.substr(0, slash);
  if (folder.empty()) return true;
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

OpenText& Lookup(int number) {
  auto it = OpenTexts().find(number);
  if (it == OpenTexts().end()) Raise(kErrBadFileNumber, "Bad file name or number");
  return it->second;
}
}  // namespace

namespace {
// Reading takes the shared data-file rule (a regular file, opened without
// blocking, of at most kMaxTextSize bytes) and then refuses a NUL byte: a
// FIFO cannot hold the program, a folder does not read as an empty text, a
// huge file does not fill the memory, and nothing is cut at a NUL.
std::string ReadText(const std::string& path) {
  std::string bytes;
  DataFault fault = ReadDataFileCapped(path, static_cast<size_t>(kMaxTextSize), &bytes);
  if (fault == DataFault::Missing) Raise(kErrFileNotFound, "File not found: " + path);
  if (fault == DataFault::Empty) return bytes;
  const char* refusal = nullptr;
  if (fault == DataFault::NotAFile)
    refusal = "not a text file";
  else if (fault == DataFault::TooLarge)
    refusal = "the file is too large for a text";
  else if (fault != DataFault::None)
    refusal = "the file cannot be read";
  else if (bytes.find('\0') != std::string::npos)
    refusal = "the file holds NUL bytes";
  if (refusal) Raise(kErrPathFileAccess, "Path/File access error: " + path + ": " + refusal);
  return bytes;
}
}  // namespace

// The folder is checked before the file in each mode, so a missing folder gives "Path not found"
// even for input. The table entry is made last: a failed open leaves the number free.
void OpenFile(int fileNumber, const std::string& path, FileMode mode) {
  if (fileNumber < 1 || fileNumber > 511) Raise(kErrBadFileNumber, "Bad file name or number");
  if (OpenTexts().count(fileNumber)) Raise(kErrFileAlreadyOpen, "File already open");
  std::string native = ResolvePath(path.c_str());
  if (!FolderExists(native)) Raise(kErrPathNotFound, "Path not found: " + path);
  if (mode == FileMode::Input) {
    OpenText t;
    t.text = ReadText(path);
    OpenTexts()[fileNumber] = std::move(t);
    return;
  }
  // Output empties an existing file here; append keeps it. Both are binary, so the CR LF from
  // PrintLine is written as it stands.
  FILE* f = fopen(native.c_str(), mode == FileMode::Output ? "wb" : "ab");
  if (!f) Raise(kErrPathFileAccess, "Path/File access error: " + path);
  OpenText t;
  t.file = f;
  t.mode = mode;
  OpenTexts()[fileNumber] = std::move(t);
}

void CloseFile(int fileNumber) {
  auto it = OpenTexts().find(fileNumber);
  if (it == OpenTexts().end()) return;
  if (it->second.file) fclose(it->second.file);
  OpenTexts().erase(it);
}

void CloseAllFiles() {
  for (auto& [n, t] : OpenTexts())
    if (t.file) fclose(t.file);
  OpenTexts().clear();
}

bool FileEof(int fileNumber) {
  OpenText& t = Lookup(fileNumber);
  if (t.mode != FileMode::Input) return true;
  return t.at >= t.text.size();
}

// With "ab\r\ncd", the first call returns "ab" and moves the offset from 0 to 4, the second
// returns "cd" and stops at 6. A line end that closes the text adds no empty last line.
std::string LineInput(int fileNumber) {
  OpenText& t = Lookup(fileNumber);
  if (t.mode != FileMode::Input) Raise(kErrBadFileMode, "Bad file mode");
  if (t.at >= t.text.size()) Raise(kErrInputPastEnd, "Input past end of file");
  size_t end = t.text.find_first_of("\r\n", t.at);
  if (end == std::string::npos) end = t.text.size();
  std::string line = t.text.substr(t.at, end - t.at);
  // CR LF, a lone CR or a lone LF ends the line.
  t.at = end;
  if (t.at < t.text.size()) t.at += (t.text[t.at] == '\r' && t.at + 1 < t.text.size() && t.text[t.at + 1] == '\n') ? 2 : 1;
  return line;
}

void PrintLine(int fileNumber, const std::string& text) {
  OpenText& t = Lookup(fileNumber);
  if (t.mode == FileMode::Input) Raise(kErrBadFileMode, "Bad file mode");
  std::string line = text + "\r\n";
  if (fwrite(line.data(), 1, line.size(), t.file) != line.size()) Raise(kErrPathFileAccess, "Write failed");
  fflush(t.file);
}

// Finds the lowest unused number but does not reserve it: two calls with no OpenFile between them
// return the same one.
int FreeFile() {
  int n = 1;
  while (OpenTexts().count(n)) ++n;
  return n;
}

// Line ends are dropped and nothing replaces them: "ab\r\ncd" becomes "abcd".
std::string ReadJoinedLines(const std::string& path) {
  int n = FreeFile();
  OpenFile(n, path, FileMode::Input);
  std::string text;
  try {
    while (!FileEof(n)) text += LineInput(n);
  } catch (...) {
    // Without this the number would stay taken after an error.
    CloseFile(n);
    throw;
  }
  CloseFile(n);
  return text;
}

}  // namespace platform::forms
