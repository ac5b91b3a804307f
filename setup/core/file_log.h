// CFileLog: the installation tools' trace file. Every line is time-stamped
// ("%2d/%2d/%4d %2d:%2d:%2d = ", month, day, year, hour, minute, second) and ends
// with CR LF; lines are only appended. A file found over its limit when it is
// opened is renamed "<path>.bak" and started again as a new file; while open it
// grows freely. The file passes the write gate: a link in its place (or in the
// place of its .bak) is never written through, nor any other file touched;
// anything but a regular file in its place (a FIFO, socket, device, folder) is
// refused before a byte is written and never holds the run. A log that cannot
// be opened stays silent and the run goes on; that it has no file is said on
// the platform's channel for files that cannot be used (standard error).
// Only its owner may read it: it names the addresses the tools fetch from.
#pragma once

#include <string>

#include "common/smart_string.h"
#include "platform/api.h"

class CFileLog {
 public:
  // limitKB 0 means 1 KB. A null or empty path gives a log without a file.
  CFileLog(const char* path, int limitKB, int enabled);
  ~CFileLog();
  CFileLog(const CFileLog&) = delete;
  CFileLog& operator=(const CFileLog&) = delete;

  void Write(const char* text);
  // printf-style; the formatted text is cut at 1023 characters.
  void WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

  int IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  void Open();
  // The log stays without a file, and says why.
  void GoWithout();
  // Takes every permission but the owner's from the log (or its .bak).
  static void OwnerOnly(const std::string& native);

  CSmartString path_;
  unsigned limit_;
  int enabled_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};
