/*
 * Appends text lines to a log file and keeps one shared log behind the Log functions at the end.
 * Formatted calls print into a buffer and pass it to Write, which adds the optional time stamp and
 * the line end. A null file handle means there is nothing to write to, and lines are then dropped.
 * The size limit is tested only in Init, so a file may grow past it while open. LogOpen must come
 * first: until then the front-end's write calls return 0.
 */
#include "common/log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/format_check.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/time.h"

// The formats arrive as parameters: each is checked against the arguments it
// will consume, and one that does not match is written as plain text.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

CLog::CLog() : enabled_(0), timeStamps_(0), limit_(1024), file_(nullptr) {}

CLog::CLog(const char* path, int limitKB, int enabled, int timeStamps) : CLog() {
  Init(path, limitKB, enabled, timeStamps);
}

CLog::~CLog() { Close(); }

void CLog::Close() {
  // Clearing the handle lets Init, Rotate and the destructor all call this, in any order, without
  // closing it twice.
  if (file_) CloseHandle(file_);
  file_ = nullptr;
}

void CLog::Init(const char* path, int limitKB, int enabled, int timeStamps) {
  Close();  // a log opened again must not leak its old handle
  path_ = (path && *path) ? path : "";
  if (!path || !*path) path_.Empty();
  limit_ = limitKB;
  enabled_ = enabled;
  timeStamps_ = timeStamps;
  Open();
  // Must follow Open, which turns the limit from kilobytes into the bytes compared here.
  if (IsOverLimit()) Rotate();
}

void CLog::Open() {
  if (path_.IsEmpty()) return;
  // A limit of 0 or less counts as 1 KB, so 0 becomes 1024 bytes and 512 becomes 524288. Each call
  // multiplies again, so limit_ must be set afresh before Open.
  if (limit_ <= 0) limit_ = 1;
  limit_ *= 1024;
  if (!enabled_) return;
  // Opened for appending: each line lands at the end whoever else writes the
  // file; and shared for reading only, so a second log on the same file fails
  // to open instead of writing over this one.
  HANDLE h = CreateFileA(path_, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  // INVALID_HANDLE_VALUE is not null and would pass the file_ tests elsewhere, so it is never
  // stored.
  if (h == INVALID_HANDLE_VALUE) return;
  file_ = h;
}

void CLog::Write(const char* text) {
  if (!enabled_ || !file_ || !text || !*text) return;
  std::string line;
  if (timeStamps_) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[64];
    // Month first, padded with spaces: 5 March 2024, 9:07:03 gives " 3/ 5/2024  9: 7: 3 = ".
    std::snprintf(stamp, sizeof stamp, "%2d/%2d/%4d %2d:%2d:%2d = ", t.wMonth, t.wDay, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);
    line = stamp;
  }
  line += text;
  line += "\r\n";
  DWORD written = 0;
  WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void CLog::WriteFormat(const char* format, int a) {
  if (!format) return;
  if (!FormatTakes(format, "i")) {
    Write(format);
    return;
  }
  char buffer[1024];
  // Text past 1023 characters is cut.
  std::snprintf(buffer, sizeof buffer, format, a);
  Write(buffer);
}

void CLog::WriteFormat(const char* format, const char* text) {
  if (!format) return;
  if (!FormatTakes(format, "s")) {
    Write(format);
    return;
  }
  if (!text) text = "";
  // Room for a plain %s: "key is %s" with "abc" gets 9 + 3 + 1 = 13 bytes and needs 11.
  std::vector<char> buffer(std::strlen(format) + std::strlen(text) + 1);
  std::snprintf(buffer.data(), buffer.size(), format, text);
  Write(buffer.data());
}

void CLog::WriteFormat(const char* format, int a, int b) {
  if (!format) return;
  if (!FormatTakes(format, "ii")) {
    Write(format);
    return;
  }
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  Write(buffer);
}

void CLog::WriteFormat(const char* format, long a, long b) {
  if (!format) return;
  if (!FormatTakes(format, "ll")) {
    Write(format);
    return;
  }
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  Write(buffer);
}

void CLog::WriteFormat(const char* format, int a, int b, int c) {
  if (!format) return;
  if (!FormatTakes(format, "iii")) {
    Write(format);
    return;
  }
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  Write(buffer);
}

int CLog::IsOverLimit() {
  if (!enabled_ || !file_) return 0;
  DWORD high = 0;
  DWORD size = GetFileSize(file_, &high);
  // A nonzero high half means 4 GB or more, which the low half alone would hide.
  return high != 0 || size > static_cast<DWORD>(limit_);
}

int CLog::Rotate() {
  if (!enabled_ || !file_) return 0;
  // Our own handle shares the file for reading only, so it must go before the file is opened for
  // writing again.
  Close();
  std::string bak = std::string(path_) + ".bak";
  // FALSE lets the copy replace an earlier .bak, so one old log is kept; CREATE_ALWAYS then
  // empties the current one.
  CopyFileA(path_, bak.c_str(), FALSE);
  HANDLE h = CreateFileA(path_, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  file_ = h;
  return 1;
}

// ---- front-end -------------------------------------------------------------

namespace {
CLog* g_log = nullptr;
}

int LogOpen(const char* path, int timeStamps, int limitKB, int enabled) {
  // A log already open keeps its path and settings, and the new arguments are ignored until
  // LogClose. The result is 1 even when the file itself did not open.
  if (!g_log) g_log = new CLog(path, limitKB, enabled, timeStamps);
  return g_log != nullptr;
}

int LogWrite(const char* text) {
  if (!g_log) return 0;
  g_log->Write(text);
  return 1;
}

int LogWriteFormat(const char* format, int a) {
  if (!g_log) return 0;
  g_log->WriteFormat(format, a);
  return 1;
}

int LogWriteFormat(const char* format, const char* text) {
  if (!g_log) return 0;
  g_log->WriteFormat(format, text);
  return 1;
}

int LogWriteFormat(const char* format, int a, int b) {
  if (!g_log) return 0;
  g_log->WriteFormat(format, a, b);
  return 1;
}

int LogWriteFormat(const char* format, long a, long b) {
  if (!g_log) return 0;
  g_log->WriteFormat(format, a, b);
  return 1;
}

int LogWriteFormat(const char* format, int a, int b, int c) {
  if (!g_log) return 0;
  g_log->WriteFormat(format, a, b, c);
  return 1;
}

int IsLogOpen() { return g_log != nullptr; }

int LogClose() {
  delete g_log;
  g_log = nullptr;
  return 1;
}
