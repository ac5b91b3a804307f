#include "common/log_message.h"

#include <cstdio>
#include <exception>
#include <new>

#include "common/reg_ini.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/profile.h"

CLogMessage::CLogMessage(const char* logName, int unique) {
  CSmartString folder = GetLogFolder();
  if (folder.IsEmpty()) return;  // no log folder: never a line
  CSmartString name(logName);
  CSmartString settings(folder);
  settings += "\\";
  settings += name;
  settings += "Log.ini";
  // The settings come first: with logging off no file is made at all.
  logging_ = static_cast<int>(GetPrivateProfileIntA("LOGGING", "bLog", 0, settings));
  int limitKB = static_cast<int>(GetPrivateProfileIntA("LOGGING", "LogSize", 32, settings));
  started_ = 1;
  if (!logging_) return;

  CSmartString file;
  if (unique) {
    // One file per process. The empty file the platform makes reserves the name
    // until the log opens it, so two processes can never pick the same one.
    char temp[MAX_PATH] = {};
    if (GetTempFileNameA(folder, name, 0, temp) == 0) {
      logging_ = 0;
      return;
    }
    file = temp;
  } else {
    file = folder;
    file += "\\";
    file += name;
    file += ".log";
  }
  path_ = file;
  log_.Init(file, limitKB, 1, 1);
}

// A log that never got a line leaves no file behind: otherwise every process
// would leave an empty one, until the unique names ran out.
CLogMessage::~CLogMessage() {
  log_.Close();
  if (path_.IsEmpty()) return;
  HANDLE h = CreateFileA(path_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD high = 0;
  DWORD size = GetFileSize(h, &high);
  CloseHandle(h);
  if (size == 0 && high == 0) DeleteFileA(path_);
}

void CLogMessage::WriteMessage(const char* prefix, const char* format, va_list* args) {
  try {
    CSmartString message(prefix);
    CSmartString text;
    if (args) {
      va_list copy;
      va_copy(copy, *args);
      text.FormatV(format, copy);
      va_end(copy);
    } else {
      text = format;
    }
    message += text;
    log_.Write(message);
  } catch (...) {
    log_.Write("exception in logging");
    log_.Write(format);
  }
}

void CLogMessage::Log(const char* format, va_list* args) {
  if (!logging_ || !format) return;
  WriteMessage("", format, args);
}

void CLogMessage::Log(const char* sourceFile, int line, const char* format, ...) {
  if (!logging_ || !format) return;
  char prefix[300];
  std::snprintf(prefix, sizeof prefix, "%s(%d): ", sourceFile ? sourceFile : "", line);
  va_list args;
  va_start(args, format);
  WriteMessage(prefix, format, &args);
  va_end(args);
}

CLogMessageHolder::CLogMessageHolder(const char* logName, int unique) : name_(logName), unique_(unique) {}

CLogMessageHolder::~CLogMessageHolder() {
  if (owned_) delete logger_;
  logger_ = nullptr;
}

int CLogMessageHolder::SetLogger(ILogMessage* logger) {
  if (logger_) return 0;
  logger_ = logger;
  owned_ = 0;  // an adopted logger belongs to its giver
  return 1;
}

void CLogMessageHolder::DropAdopted() {
  if (!owned_) logger_ = nullptr;
}

ILogMessage* CLogMessageHolder::GetLogger() {
  if (logger_) return logger_;
  logger_ = new (std::nothrow) CLogMessage(name_, unique_);
  owned_ = 1;
  return logger_;
}
