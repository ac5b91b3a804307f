#include "platform/forms/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <map>

#include "platform/forms/text_limits.h"
#include "platform/paths.h"

namespace platform::forms {

namespace {
struct OpenText {
  FILE* file = nullptr;
  FileMode mode = FileMode::Input;
};
std::map<int, OpenText>& Table() {
  static std::map<int, OpenText> table;
  return table;
}

bool FolderExists(const std::string& native) {
  size_t slash = native.rfind('/');
  if (slash == std::string::npos) return true;
  std::string folder = native.substr(0, slash);
  if (folder.empty()) return true;
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

OpenText& Lookup(int number) {
  auto it = Table().find(number);
  if (it == Table().end()) Raise(kErrBadFileNumber, "Bad file name or number");
  return it->second;
}
}  // namespace

namespace {
// Reading: a regular file of at most kMaxTextSize bytes without a NUL byte.
// Anything else is refused before a byte of it is taken, so that a FIFO
// cannot hold the program, a folder does not read as an empty text, a huge
// file does not fill the memory, and nothing is cut at a NUL.
FILE* OpenForReading(const std::string& native, const std::string& path) {
  int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) Raise(kErrFileNotFound, "File not found: " + path);
    Raise(kErrPathFileAccess, "Path/File access error: " + path);
  }
  struct stat st;
  const char* refusal = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    refusal = "not a text file";
  else if (st.st_size > static_cast<off_t>(kMaxTextSize))
    refusal = "the file is too large for a text";
  if (!refusal) {
    // Blocking reads from here on (a regular file never blocks for long).
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char buffer[65536];
    ssize_t n = 0;
    off_t total = 0;
    while (!refusal && (n = read(fd, buffer, sizeof buffer)) > 0) {
      total += n;
      if (memchr(buffer, 0, static_cast<size_t>(n)) || total > static_cast<off_t>(kMaxTextSize))
        refusal = total > static_cast<off_t>(kMaxTextSize) ? "the file is too large for a text" : "the file holds NUL bytes";
    }
    if (!refusal && (n < 0 || lseek(fd, 0, SEEK_SET) != 0)) refusal = "the file cannot be read";
  }
  FILE* f = refusal ? nullptr : fdopen(fd, "rb");
  if (!f) {
    close(fd);
    Raise(kErrPathFileAccess, "Path/File access error: " + path + (refusal ? std::string(": ") + refusal : std::string()));
  }
  return f;
}
}  // namespace

void OpenFile(int fileNumber, const std::string& path, FileMode mode) {
  if (fileNumber < 1 || fileNumber > 511) Raise(kErrBadFileNumber, "Bad file name or number");
  if (Table().count(fileNumber)) Raise(kErrFileAlreadyOpen, "File already open");
  std::string native = ResolvePath(path.c_str());
  if (!FolderExists(native)) Raise(kErrPathNotFound, "Path not found: " + path);
  if (mode == FileMode::Input) {
    Table()[fileNumber] = {OpenForReading(native, path), mode};
    return;
  }
  FILE* f = fopen(native.c_str(), mode == FileMode::Output ? "wb" : "ab");
  if (!f) Raise(kErrPathFileAccess, "Path/File access error: " + path);
  Table()[fileNumber] = {f, mode};
}

void CloseFile(int fileNumber) {
  auto it = Table().find(fileNumber);
  if (it == Table().end()) return;
  fclose(it->second.file);
  Table().erase(it);
}

void CloseAllFiles() {
  for (auto& [n, t] : Table()) fclose(t.file);
  Table().clear();
}

bool FileEof(int fileNumber) {
  OpenText& t = Lookup(fileNumber);
  if (t.mode != FileMode::Input) return true;
  int c = fgetc(t.file);
  if (c == EOF) return true;
  ungetc(c, t.file);
  return false;
}

std::string LineInput(int fileNumber) {
  OpenText& t = Lookup(fileNumber);
  if (t.mode != FileMode::Input) Raise(kErrBadFileMode, "Bad file mode");
  int c = fgetc(t.file);
  if (c == EOF) Raise(kErrInputPastEnd, "Input past end of file");
  std::string line;
  while (c != EOF && c != '\r' && c != '\n') {
    line += static_cast<char>(c);
    c = fgetc(t.file);
  }
  if (c == '\r') {
    int next = fgetc(t.file);
    if (next != '\n' && next != EOF) ungetc(next, t.file);
  }
  return line;
}

void PrintLine(int fileNumber, const std::string& text) {
  OpenText& t = Lookup(fileNumber);
  if (t.mode == FileMode::Input) Raise(kErrBadFileMode, "Bad file mode");
  std::string line = text + "\r\n";
  if (fwrite(line.data(), 1, line.size(), t.file) != line.size()) Raise(kErrPathFileAccess, "Write failed");
  fflush(t.file);
}

int FreeFile() {
  int n = 1;
  while (Table().count(n)) ++n;
  return n;
}

std::string ReadJoinedLines(const std::string& path) {
  int n = FreeFile();
  OpenFile(n, path, FileMode::Input);
  std::string text;
  try {
    while (!FileEof(n)) text += LineInput(n);
  } catch (...) {
    CloseFile(n);
    throw;
  }
  CloseFile(n);
  return text;
}

}  // namespace platform::forms
