// Text files by file number, as the screens read and write them: a line ends
// at CR LF, at a lone LF or at a lone CR (texts come from editors of every
// kind), and every written line ends with CR LF. Errors are run-time errors: 53 for a missing
// file, 76 for a missing folder, 52 for a file number not open, 55 for one
// already open, 62 for reading past the end. Reading takes only a regular
// file of at most kMaxTextSize bytes (text_limits.h) that holds no NUL byte:
// anything else (a folder, a FIFO, a device, a larger file, a binary file) is
// error 75 before anything is read.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace platform::forms {

enum class FileMode { Input, Output, Append };

PLATFORM_API void OpenFile(int fileNumber, const std::string& path, FileMode mode);
// Closing a number that is not open is no error.
PLATFORM_API void CloseFile(int fileNumber);
PLATFORM_API void CloseAllFiles();
PLATFORM_API bool FileEof(int fileNumber);
PLATFORM_API std::string LineInput(int fileNumber);
PLATFORM_API void PrintLine(int fileNumber, const std::string& text);
// The lowest file number not in use.
PLATFORM_API int FreeFile();

// All lines of a text file joined without separators.
PLATFORM_API std::string ReadJoinedLines(const std::string& path);

}  // namespace platform::forms
