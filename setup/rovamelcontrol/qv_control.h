// The process-runner control's object: a host sets the command line, the
// control runs it, waits, and offers the result split into four bytes.
//
// Only the suite's own update programs (Rovamel and QVInstaller) are started,
// from the folder the installation ini pair names for them (section "Rovamel"),
// never a program found elsewhere, and without inherited handles. A command
// that is refused or cannot be started leaves the result 0xFFFFFFFF (every
// property 255); a command line longer than 1023 characters is refused.
#pragma once

#include <string>

#include "platform/api.h"

class CQVControl {
 public:
  // Runs the command (ANSI text; null counts as empty). Always succeeds.
  long put_szCommandLine(const char* commandLine);

  // Bits 0-7, 8-15, 16-23 and 24-31 of the last result; 0 before the first
  // command.
  long ErrorCode() const { return static_cast<long>(result_ & 0xFF); }
  long HasUserCanceled() const { return static_cast<long>((result_ >> 8) & 0xFF); }
  long FailedFuncNo() const { return static_cast<long>((result_ >> 16) & 0xFF); }
  long SubErrorCode() const { return static_cast<long>((result_ >> 24) & 0xFF); }

  // The full path of the suite program a command's first token names, or "".
  static std::string SuiteProgram(const std::string& token);

 private:
  DWORD result_ = 0;
};
