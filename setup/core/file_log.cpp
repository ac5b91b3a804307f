#include "file_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/data_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/time.h"
#include "write_gate.h"

namespace {

// Opens for appending through the platform's one open of a regular file: a
// FIFO, socket, device or folder in the log's place is refused before a byte
// passes, and never holds the run; a link there is not followed.
HANDLE OpenForAppend(const char* path, bool create) {
  return CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     create ? CREATE_NEW : OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

CFileLog::CFileLog(const char* path, int limitKB, int enabled)
    : path_(path ? path : ""), limit_(static_cast<unsigned>(limitKB > 0 ? limitKB : 1) * 1024u), enabled_(enabled) {
  if (!path_.IsEmpty() && enabled_) Open();
}

CFileLog::~CFileLog() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void CFileLog::Open() {
  // The log passes the write gate as the tools' other files do: never a link,
  // never another guarded file.
  if (!WriteGate().MayWrite(path_, WriteUse::kLog)) return GoWithout();
  file_ = OpenForAppend(path_, false);
  if (file_ == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) file_ = OpenForAppend(path_, true);
  if (file_ == INVALID_HANDLE_VALUE) return GoWithout();
  OwnerOnly(platform::ResolvePath(path_));
  DWORD high = 0;
  DWORD low = GetFileSize(file_, &high);
  if ((low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || (high == 0 && low <= limit_)) return;
  // Over the limit: the old text becomes the .bak by name (a link standing
  // there is replaced, never followed) and the log starts again as a new file.
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  std::string native = platform::ResolvePath(path_);
  std::string backup = native + ".bak";
  if (::rename(native.c_str(), backup.c_str()) != 0) return GoWithout();
  OwnerOnly(backup);
  file_ = OpenForAppend(path_, true);
  if (file_ == INVALID_HANDLE_VALUE) return GoWithout();
  OwnerOnly(native);
}

void CFileLog::OwnerOnly(const std::string& native) {
  // The file just opened or renamed (never through a link, and nothing
  // blocks on what may stand there since).
  int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
  ::close(fd);
}

void CFileLog::GoWithout() {
  // Nothing in the log's place holds the run: it goes on without the log, and
  // says so where it still can.
  struct stat st;
  std::string native = platform::ResolvePath(path_);
  bool odd = ::lstat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  platform::TellDataFault(native,
                          odd ? "is not a regular file: the run goes on without this log"
                              : "cannot be written: the run goes on without this log");
}

void CFileLog::Write(const char* text) {
  if (!enabled_ || file_ == INVALID_HANDLE_VALUE || !text || !*text) return;
  SYSTEMTIME t;
  GetLocalTime(&t);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%2d/%2d/%4d %2d:%2d:%2d = ", t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute,
                t.wSecond);
  CSmartString line(stamp);
  line += text;
  line += "\r\n";
  DWORD written = 0;
  // A log that cannot be written stays silent.
  WriteFile(file_, static_cast<const char*>(line), static_cast<DWORD>(line.GetLength()), &written, nullptr);
}

void CFileLog::WriteFormat(const char* format, ...) {
  if (!format) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);  // cut at 1023 characters
  va_end(args);
  Write(buffer);
}
