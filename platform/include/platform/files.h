// Files and folders.
#pragma once
#include "platform/api.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
// Write access whose every write goes to the end of the file.
#define FILE_APPEND_DATA 0x4u
#define FILE_SHARE_READ 1u
#define FILE_SHARE_WRITE 2u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_READONLY 0x1u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_ARCHIVE 0x20u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_COPY_ALLOWED 0x2u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x4u
// A link in the file's place is not followed: the open fails.
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u

extern "C" {
// Only regular files open: a FIFO or device under the name fails with
// ERROR_ACCESS_DENIED instead of blocking. Share modes are enforced between the
// handles of this process as on Windows: an open whose access an open handle does
// not share, or that does not share the access of an open handle, fails with
// ERROR_SHARING_VIOLATION (before CREATE_ALWAYS or TRUNCATE_EXISTING truncate
// anything). Security attributes and the template file are ignored.
PLATFORM_API HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security,
                                DWORD disposition, DWORD flags, HANDLE templateFile);
PLATFORM_API BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
PLATFORM_API BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written,
                            void* overlapped);
PLATFORM_API DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
PLATFORM_API DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
PLATFORM_API BOOL SetEndOfFile(HANDLE file);
PLATFORM_API BOOL FlushFileBuffers(HANDLE file);
PLATFORM_API BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write);
PLATFORM_API BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access,
                              const FILETIME* write);
PLATFORM_API DWORD GetFileAttributesA(LPCSTR name);
// FILE_ATTRIBUTE_READONLY takes the write permission away; any other set of
// attributes gives it back to the owner. The other attributes have no meaning
// here.
PLATFORM_API BOOL SetFileAttributesA(LPCSTR name, DWORD attributes);
PLATFORM_API BOOL CreateDirectoryA(LPCSTR path, void* security);
PLATFORM_API BOOL RemoveDirectoryA(LPCSTR path);
PLATFORM_API BOOL DeleteFileA(LPCSTR name);
// The target is replaced as one step (temporary file in its folder, flushed,
// renamed); a target open without write sharing fails with
// ERROR_SHARING_VIOLATION.
PLATFORM_API BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
// With MOVEFILE_REPLACE_EXISTING the target is replaced atomically. With
// MOVEFILE_DELAY_UNTIL_REBOOT nothing moves now: the pair is added to the
// machine's pending renames (see PendingRenames).
PLATFORM_API BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
PLATFORM_API BOOL MoveFileA(LPCSTR existing, LPCSTR target);
}

namespace platform {
// The registry key and value that hold the renames scheduled for the next
// restart: a multi-string of source and target pairs.
inline constexpr const char* kPendingRenamesKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
inline constexpr const char* kPendingRenamesValue = "PendingFileRenameOperations";
}  // namespace platform
