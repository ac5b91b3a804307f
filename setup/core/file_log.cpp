#include "file_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/handles.h"
#include "platform/time.h"

namespace {

HANDLE OpenForAppend(const char* path, DWORD disposition) {
  HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

}  // namespace

CFileLog::CFileLog(const char* path, int limitKB, int enabled)
    : path_(path ? path : ""), limit_(static_cast<unsigned>(limitKB > 0 ? limitKB : 1) * 1024u), enabled_(enabled) {
  if (!path_.IsEmpty() && enabled_) Open();
}

CFileLog::~CFileLog() {
  if (file_) CloseHandle(file_);
}

void CFileLog::Open() {
  file_ = OpenForAppend(path_, OPEN_EXISTING);
  if (!file_) file_ = OpenForAppend(path_, CREATE_ALWAYS);
  if (!file_) return;
  SetFilePointer(file_, 0, nullptr, FILE_END);
  DWORD high = 0;
  DWORD size = GetFileSize(file_, &high);
  if (size == INVALID_FILE_SIZE || (high == 0 && size <= limit_)) return;
  // Over the limit: keep the old text as .bak and start again.
  CloseHandle(file_);
  CSmartString backup(path_);
  backup += ".bak";
  CopyFileA(path_, backup, FALSE);
  file_ = OpenForAppend(path_, CREATE_ALWAYS);
}

void CFileLog::Write(const char* text) {
  if (!enabled_ || !file_ || !text || !*text) return;
  SYSTEMTIME t;
  GetLocalTime(&t);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%2d/%2d/%4d %2d:%2d:%2d = ", t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute,
                t.wSecond);
  CSmartString line(stamp);
  line += text;
  line += "\r\n";
  DWORD written = 0;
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
