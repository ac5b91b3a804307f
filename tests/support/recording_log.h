// A logger for tests: keeps every line a component logs, formatted, with the
// source name in front of the source-position lines.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "common/log_message.h"

namespace testsupport {

class RecordingLog : public ILogMessage {
 public:
  void Log(const char* format, va_list* args) override {
    CSmartString s;
    if (args) {
      va_list c;
      va_copy(c, *args);
      s.FormatV(format, c);
      va_end(c);
    } else {
      s = format;
    }
    lines.emplace_back(s);
  }
  void Log(const char* file, int, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    CSmartString s;
    s.FormatV(format, args);
    va_end(args);
    lines.emplace_back(std::string(file) + ": " + std::string(s));
  }
  bool Has(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

}  // namespace testsupport
