#include "platform/forms/textfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>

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

void OpenFile(int fileNumber, const std::string& path, FileMode mode) {
  if (fileNumber < 1 || fileNumber > 511) Raise(kErrBadFileNumber, "Bad file name or number");
  if (Table().count(fileNumber)) Raise(kErrFileAlreadyOpen, "File already open");
  std::string native = ResolvePath(path.c_str());
  if (!FolderExists(native)) Raise(kErrPathNotFound, "Path not found: " + path);
  const char* how = mode == FileMode::Input ? "rb" : mode == FileMode::Output ? "wb" : "ab";
  FILE* f = fopen(native.c_str(), how);
  if (!f) {
    struct stat st;
    if (mode == FileMode::Input && stat(native.c_str(), &st) != 0) Raise(kErrFileNotFound, "File not found: " + path);
    Raise(kErrPathFileAccess, "Path/File access error: " + path);
  }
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
