/*
 * Reads the start of a file with one open, one read and one close; a failure at either step is
 * shown in a message box before the function returns.
 */
#include "file_probe.h"

#include <string>

#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/module.h"

namespace {

void ShowError(const std::string& text) {
  char caption[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, caption, sizeof caption);
  MessageBoxA(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

int ProbeFileStart(const char* fileName, unsigned char* buffer, int max, const char* notFoundText) {
  const char* name = fileName ? fileName : "";
  // Cleared first so that a nonzero code after a failed CreateFileA comes from that call and not
  // from earlier work; the code decides which of the two texts is shown.
  SetLastError(0);
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowError(GetLastError() != 0 ? std::string(" Cannot open: ") + name : std::string(notFoundText));
    return -1;
  }
  DWORD read = 0;
  int result = 0;
  if (ReadFile(file, buffer, static_cast<DWORD>(max), &read, nullptr)) result = static_cast<int>(read);
  else ShowError(std::string(" An Error occurred while reading: ") + name);
  CloseHandle(file);
  return result;
}
