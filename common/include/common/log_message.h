// Logging between components. ILogMessage is the interface handed from library
// to library (a null pointer means no logging); CLogMessage writes a component's
// log into the log folder named by the installation ini pair, switched by the
// component's "<name>Log.ini"; CLogMessageHolder gives a component its own
// logger or one handed in from outside.
#pragma once

#include <cstdarg>

#include "common/log.h"
#include "common/smart_string.h"

class ILogMessage {
 public:
  // Slot 0: one message from a format and a started argument list; a null list
  // writes the format text itself.
  virtual void Log(const char* format, va_list* args) = 0;
  // Slot 1: one message with the source position of the call.
  virtual void Log(const char* sourceFile, int line, const char* format, ...)
      __attribute__((format(printf, 4, 5))) = 0;
  virtual ~ILogMessage() = default;
};

class CLogMessage : public ILogMessage {
 public:
  CLogMessage(const char* logName, int unique);
  ~CLogMessage() override;

  void Log(const char* format, va_list* args) override;
  void Log(const char* sourceFile, int line, const char* format, ...) override
      __attribute__((format(printf, 4, 5)));

  int IsLogging() const { return logging_; }

 private:
  void WriteMessage(const char* prefix, const char* format, va_list* args);

  CLog log_;
  int started_ = 0;
  int logging_ = 0;
  CSmartString path_;  // the log file, empty when none was opened
};

class CLogMessageHolder {
 public:
  CLogMessageHolder(const char* logName, int unique);
  ~CLogMessageHolder();
  CLogMessageHolder(const CLogMessageHolder&) = delete;
  CLogMessageHolder& operator=(const CLogMessageHolder&) = delete;

  // Adopts an outside logger while none is held; it is never deleted here.
  int SetLogger(ILogMessage* logger);
  // Lets an adopted logger go (its giver is about to destroy it); the next
  // GetLogger makes the holder's own. An own logger stays.
  void DropAdopted();
  // The held logger, or a new own CLogMessage (tried again after a failure).
  ILogMessage* GetLogger();

 private:
  ILogMessage* logger_ = nullptr;
  CSmartString name_;
  int unique_;
  int owned_ = 0;
};

// Trace logging through a possibly null logger.
#define LOG_TRACE(logger, ...)                              \
  do {                                                      \
    if (ILogMessage* traceLogger_ = (logger)) traceLogger_->Log(__VA_ARGS__); \
  } while (0)
