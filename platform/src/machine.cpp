/*
 * Answers Win32 questions about the machine: its Windows, system, temporary and current folders,
 * unique temporary file names and the system version. The Windows folders hang off one root, which
 * is worked out again on each call from the environment or from where this code's binary lies.
 * Getters that take a buffer size share CopyOut and so treat a short buffer alike.
 */
#include "platform/machine.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"

namespace platform {

namespace {

std::string StripTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string ContainingFolder(const std::string& path) {
  size_t k = path.rfind('/');
  return k == std::string::npos ? std::string(".") : path.substr(0, k);
}

// Copies text into a caller's buffer the Windows way: the length without the
// terminator, or the size needed (with it) when the buffer is too small.
UINT CopyOut(const std::string& text, LPSTR buffer, UINT size) {
  // A null buffer counts as too small, so callers can ask for the size first. "/tmp/" returns 6
  // when it does not fit and 5 once copied.
  if (!buffer || size < text.size() + 1) return static_cast<UINT>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

}  // namespace

std::string MachineRoot() {
  const char* env = std::getenv("TARVO_ROOT");
  if (env && *env) return StripTrailingSlash(NativePath(env));
  Dl_info info{};
  // The function's own address leads dladdr to the binary that holds it. From /opt/a/lib/x.so two
  // folders are stripped, which gives /opt/a/root.
  if (dladdr(reinterpret_cast<void*>(&MachineRoot), &info) && info.dli_fname) {
    char real[PATH_MAX];
    std::string self = realpath(info.dli_fname, real) ? real : info.dli_fname;
    return ContainingFolder(ContainingFolder(self)) + "/root";
  }
  return "root";
}

std::string WindowsFolder() { return MachineRoot() + "/windows"; }

}  // namespace platform

using platform::CopyOut;

extern "C" UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  return CopyOut(platform::WindowsFolder(), buffer, size);
}

extern "C" UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
  return CopyOut(platform::WindowsFolder() + "/system32", buffer, size);
}

extern "C" DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  const char* env = std::getenv("TMPDIR");
  std::string t = (env && *env) ? env : "/tmp";
  if (t.back() != '/') t += '/';
  return CopyOut(t, buffer, size);
}

extern "C" UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (!path || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = platform::ResolvePath(path);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
  auto nameFor = [&](UINT n) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
    return folder + pre + hex + ".tmp";
  };
  // A number given by the caller just forms a name: no file is created or looked for. 0x12345 is
  // cut to 16 bits and gives "2345.tmp" after the prefix.
  if (unique != 0) {
    std::string name = nameFor(unique);
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return 0;
    }
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique & 0xFFFFu;
  }
  static std::atomic<unsigned> counter{0};
  // The process id and the counter spread the starting points, so processes and successive calls
  // seldom try the same names first.
  unsigned start = (static_cast<unsigned>(getpid()) * 7919u + counter.fetch_add(1)) & 0xFFFFu;
  for (unsigned k = 0; k < 0x10000u; ++k) {
    UINT n = (start + k) & 0xFFFFu;
    // Zero is the failure result, so it cannot serve as a file number.
    if (n == 0) continue;
    std::string name = nameFor(n);
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return 0;
    }
    // O_EXCL tests for the name and creates the file in one step, so two callers cannot get the
    // same one. The empty file stays behind to reserve the name.
    int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      std::memcpy(tempFileName, name.c_str(), name.size() + 1);
      // Moves the counter past the k numbers found taken, so the next call does not try them
      // again.
      counter.fetch_add(k);
      return n;
    }
    if (errno != EEXIST) {
      platform::SetLastErrorFromErrno(errno);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

extern "C" BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // We present ourselves as the NT family, version 5.0.
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 2195;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = '\0';
  return TRUE;
}

extern "C" DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) {
    platform::SetLastErrorFromErrno(errno);
    return 0;
  }
  return CopyOut(cwd, buffer, size);
}

extern "C" BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string p = platform::ResolvePath(path);
  if (chdir(p.c_str()) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}
