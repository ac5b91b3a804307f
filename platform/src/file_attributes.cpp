/*
 * Maps the read-only attribute onto Unix permission bits: setting it removes write permission for
 * everyone, clearing it restores the owner's alone, so mode 0664 becomes 0444 and then 0644.
 */
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

extern "C" BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string p = platform::ResolvePath(name);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
  if (chmod(p.c_str(), mode) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}
