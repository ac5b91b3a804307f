#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/registry.h"

namespace platform {

// What the system does once when it starts: every value of the machine's RunOnce
// key is removed and its command run, one after the other.
int RunOnceAtStart() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  std::vector<std::pair<std::string, std::string>> entries;
  for (DWORD i = 0;; ++i) {
    char name[256];
    char data[4096];
    DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) !=
        ERROR_SUCCESS)
      break;
    data[dataSize] = '\0';
    if (type == REG_SZ || type == REG_EXPAND_SZ) entries.push_back({name, data});
  }
  int run = 0;
  for (auto& [name, command] : entries) {
    RegDeleteValueA(key, name.c_str());
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
      continue;
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    ++run;
  }
  RegCloseKey(key);
  return run;
}

}  // namespace platform
