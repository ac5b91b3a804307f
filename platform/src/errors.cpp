/*
 * Keeps one Windows last-error code per thread, set directly or translated from errno, so a
 * failure on one thread does not overwrite the code another is about to read.
 */
#include "platform/errors.h"

#include <cerrno>

namespace {
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError() { return g_lastError; }
extern "C" void SetLastError(DWORD code) { g_lastError = code; }

namespace platform {

// Stores the translation and also returns it. An errno absent from the switch, such as EIO,
// becomes ERROR_INVALID_PARAMETER.
DWORD SetLastErrorFromErrno(int err) {
  DWORD code;
  switch (err) {
    case 0: code = ERROR_SUCCESS; break;
    case ENOENT: code = ERROR_FILE_NOT_FOUND; break;
    case ENOTDIR: code = ERROR_PATH_NOT_FOUND; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: code = ERROR_ACCESS_DENIED; break;
    case EBADF: code = ERROR_INVALID_HANDLE; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case EEXIST: code = ERROR_ALREADY_EXISTS; break;
    case ENOSPC: code = ERROR_DISK_FULL; break;
    case ENOTEMPTY: code = ERROR_DIR_NOT_EMPTY; break;
    case ENAMETOOLONG: code = ERROR_FILENAME_EXCED_RANGE; break;
    default: code = ERROR_INVALID_PARAMETER; break;
  }
  g_lastError = code;
  return code;
}

}  // namespace platform
