#include "common/file_helpers.h"

#include <climits>
#include <cstring>
#include <string>

#include "platform/data_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/module.h"
#include "platform/time.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index of the last separator of path, or -1.
int LastSeparator(const char* path) {
  int last = -1;
  for (int i = 0; path[i]; ++i)
    if (IsSeparator(path[i])) last = i;
  return last;
}

// Closes a handle on every way out.
struct HandleGuard {
  HANDLE h;
  explicit HandleGuard(HANDLE handle) : h(handle) {}
  ~HandleGuard() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

}  // namespace

int ChangeDir(const char* path, CSmartString& previous) {
  GetCurrentDir(previous);
  return path && SetCurrentDirectoryA(path) ? 1 : 0;
}

int GetCurrentDir(CSmartString& out) {
  char buffer[MAX_PATH] = {};
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  out = (n > 0 && n < sizeof buffer) ? buffer : "";
  return n > 0 && n < sizeof buffer;
}

// Tested with the file's attributes: the libraries run inside host programs,
// whose current folder must not change under them.
int IsDirectory(const char* path) {
  if (!path || !*path) return 0;
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int MakeDirectory(const char* path) { return path && CreateDirectoryA(path, nullptr) ? 1 : 0; }

int FileExists(const char* path) {
  if (!path) return 0;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(path, &data);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  return 1;
}

int IsValidFileNameChar(char ch) { return std::strchr("\\/:*?\"<>|", ch) == nullptr || ch == '\0'; }

int IsValidFileName(const char* name) {
  if (!name) return 0;
  for (const char* p = name; *p; ++p)
    if (!IsValidFileNameChar(*p)) return 0;
  return 1;
}

void GetFileNameFromPath(const char* path, CSmartString& out) {
  if (!path) {
    out.Empty();
    return;
  }
  out = path + (LastSeparator(path) + 1);
}

int GetFolderFromPath(const char* path, CSmartString& out) {
  out.Empty();
  if (!path) return 0;
  int last = LastSeparator(path);
  if (last >= 0) out.Copy(path, 0, last);
  out.TrimLeft();
  return !out.IsEmpty();
}

// Separators become the native '/'; a '\' would be taken literally by the
// standard library on this system.
void NormalizePath(CSmartString& path) {
  path.TrimLeft();
  path.TrimRight();
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == '\\') path.SetAt(i, '/');
}

// The machine root stands for the system drive.
void GetSystemDrive(CSmartString& out) { out = platform::MachineRoot().c_str(); }

// There is one drive, the machine root; a module whose path cannot be read gives
// the text alone.
CSmartString GetModuleDrivePath(HMODULE module, const char* text) {
  char path[MAX_PATH] = {};
  CSmartString out;
  if (GetModuleFileNameA(module, path, sizeof path) > 0) GetSystemDrive(out);
  out += text;
  return out;
}

HANDLE OpenFileHandle(const char* path, int mode) {
  DWORD access = 0, disposition = 0;
  switch (mode) {
    case kOpenRead:
      access = GENERIC_READ;
      disposition = OPEN_EXISTING;
      break;
    case kOpenWrite:
      access = GENERIC_WRITE;
      disposition = OPEN_EXISTING;
      break;
    case kOpenCreateWrite:
      access = GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    default:
      break;  // no access and no disposition: the open fails
  }
  return CreateFileA(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int GetFileSizeByName(const char* path) {
  HandleGuard f(OpenFileHandle(path, kOpenRead));
  if (!f.ok()) return -1;
  DWORD high = 0;
  DWORD low = GetFileSize(f.h, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != 0) return -1;
  // A size an int cannot hold is no size at all, not its low part.
  if (high != 0 || low > static_cast<DWORD>(INT_MAX)) return -1;
  return static_cast<int>(low);
}

int ReadFileToBuffer(const char* path, int count, void* buffer) {
  if (count < 0 || (!buffer && count > 0)) return 0;
  HandleGuard f(OpenFileHandle(path, kOpenRead));
  if (!f.ok()) return 0;
  DWORD read = 0;
  return ReadFile(f.h, buffer, static_cast<DWORD>(count), &read, nullptr) && read == static_cast<DWORD>(count);
}

int WriteBufferToFile(const void* buffer, const char* path, int count) {
  if (count < 0 || (!buffer && count > 0)) return 0;
  HandleGuard f(OpenFileHandle(path, kOpenCreateWrite));
  if (!f.ok()) return 0;
  DWORD written = 0;
  return WriteFile(f.h, buffer, static_cast<DWORD>(count), &written, nullptr) &&
         written == static_cast<DWORD>(count);
}

// A rule or data text: read by the shared data-file rule (a regular file of
// at most the rule-file cap), so no size a damaged file claims is allocated.
int ReadFileToString(const char* path, CSmartString& out) {
  if (!path) return 0;
  std::string content;
  if (platform::ReadDataFile(path, platform::DataKind::RuleFile, &content) != platform::DataFault::None) return 0;
  out = content.c_str();  // the text ends at its first zero byte
  return 1;
}

int TouchFile(const char* path) {
  HandleGuard f(OpenFileHandle(path, kOpenWrite));
  if (!f.ok()) return 0;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return SetFileTime(f.h, nullptr, nullptr, &now) ? 1 : 0;
}

int GetFileWriteTime(const char* path, FILETIME& out) {
  HandleGuard f(OpenFileHandle(path, kOpenRead));
  if (!f.ok()) return 0;
  return GetFileTime(f.h, nullptr, nullptr, &out) ? 1 : 0;
}

int GetFileWriteSystemTime(const char* path, SYSTEMTIME& out) {
  FILETIME ft;
  return GetFileWriteTime(path, ft) && FileTimeToSystemTime(&ft, &out) ? 1 : 0;
}

int GetFileDateString(const char* path, CSmartString& out, int mode) {
  if (mode < 1 || mode > 3) return 0;
  SYSTEMTIME t;
  if (!GetFileWriteSystemTime(path, t)) return 0;
  int day = t.wDay, month = t.wMonth, year = t.wYear;
  if (mode == 1)
    out.Format("%d/%d/%d", day, month, year);
  else if (mode == 2)
    out.Format("%d/%d/%d", month, day, year);
  else
    out.Format("%d/%d/%d", year, month, day);
  return 1;
}

void MoveMem(const void* source, void* destination, int count) {
  if (count > 0 && source && destination) std::memmove(destination, source, static_cast<size_t>(count));
}

int IsWindowsNT() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 2 : 0;
}
