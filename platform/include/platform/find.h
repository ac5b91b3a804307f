// File search with Windows wildcards. Results come sorted by name.
#pragma once
#include "platform/api.h"

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];
  char cAlternateFileName[14];
};

extern "C" {
// The folder part is resolved case-insensitively; the last part may hold '*' and
// '?'. Returns INVALID_HANDLE_VALUE (error ERROR_FILE_NOT_FOUND) when nothing matches.
PLATFORM_API HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
PLATFORM_API BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
PLATFORM_API BOOL FindClose(HANDLE find);
}
