#include "file_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/time.h"
#include "write_gate.h"

namespace {

// Opens for appending, never through a link in the log's place.
int OpenForAppend(const std::string& native, bool create) {
  int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
  return ::open(native.c_str(), flags, 0644);
}

}  // namespace

CFileLog::CFileLog(const char* path, int limitKB, int enabled)
    : path_(path ? path : ""), limit_(static_cast<unsigned>(limitKB > 0 ? limitKB : 1) * 1024u), enabled_(enabled) {
  if (!path_.IsEmpty() && enabled_) Open();
}

CFileLog::~CFileLog() {
  if (fd_ >= 0) ::close(fd_);
}

void CFileLog::Open() {
  // The log passes the write gate as the tools' other files do: never a link,
  // never another guarded file.
  if (!WriteGate().MayWrite(path_, WriteUse::kLog)) return;
  std::string native = platform::ResolvePath(path_);
  fd_ = OpenForAppend(native, false);
  if (fd_ < 0 && errno == ENOENT) fd_ = OpenForAppend(native, true);
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
  if (st.st_size <= static_cast<off_t>(limit_)) return;
  // Over the limit: the old text becomes the .bak by name (a link standing
  // there is replaced, never followed) and the log starts again as a new file.
  ::close(fd_);
  fd_ = -1;
  std::string backup = native + ".bak";
  if (::rename(native.c_str(), backup.c_str()) != 0) return;
  fd_ = OpenForAppend(native, true);
}

void CFileLog::Write(const char* text) {
  if (!enabled_ || fd_ < 0 || !text || !*text) return;
  SYSTEMTIME t;
  GetLocalTime(&t);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%2d/%2d/%4d %2d:%2d:%2d = ", t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute,
                t.wSecond);
  CSmartString line(stamp);
  line += text;
  line += "\r\n";
  ssize_t written = ::write(fd_, static_cast<const char*>(line), static_cast<size_t>(line.GetLength()));
  (void)written;  // a log that cannot be written stays silent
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
