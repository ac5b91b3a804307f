// CLog: a plain, size-limited log file. Lines are appended with an optional local
// time stamp "%2d/%2d/%4d %2d:%2d:%2d = " (month, day, year, hour, minute,
// second) and end with CR LF. A file over its limit when the log is opened is
// copied to "<path>.bak" and started again empty; while open it grows freely.
#pragma once

#include "common/smart_string.h"
#include "platform/api.h"

class CLog {
 public:
  CLog();
  CLog(const char* path, int limitKB, int enabled, int timeStamps);
  virtual ~CLog();
  CLog(const CLog&) = delete;
  CLog& operator=(const CLog&) = delete;

  void Init(const char* path, int limitKB, int enabled, int timeStamps);
  void Open();
  void Write(const char* text);
  // Formatted writes. Output longer than the print buffer (1,024 bytes for the
  // number forms, the format and the text for the text form) is cut there.
  void WriteFormat(const char* format, int a);
  void WriteFormat(const char* format, const char* text);
  void WriteFormat(const char* format, int a, int b);
  void WriteFormat(const char* format, long a, long b);
  void WriteFormat(const char* format, int a, int b, int c);
  int IsOverLimit();
  int Rotate();

  int IsOpen() const { return file_ != nullptr; }
  void Close();

 private:

  CSmartString path_;
  int enabled_;
  int timeStamps_;
  int limit_;
  HANDLE file_;
};

// The process-wide log front-end over one CLog.
int LogOpen(const char* path, int timeStamps, int limitKB, int enabled);
int LogWrite(const char* text);
int LogWriteFormat(const char* format, int a);
int LogWriteFormat(const char* format, const char* text);
int LogWriteFormat(const char* format, int a, int b);
int LogWriteFormat(const char* format, long a, long b);
int LogWriteFormat(const char* format, int a, int b, int c);
int IsLogOpen();
int LogClose();
