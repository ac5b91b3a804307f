// The registry, kept as one text file per predefined root under the machine root:
// $TARVO_ROOT/registry/<root name>.reg (for example HKEY_LOCAL_MACHINE.reg).
//
// Every call reads the file as it is on disk, so a value written by one process is
// seen by the next call of any other. Writers take an exclusive lock on
// <root name>.lock beside it and replace the file through a temporary file and a
// rename, so concurrent writers never lose each other's changes and a reader
// never sees half a file.
//
// Key paths use '\' (or '/') between names. Key and value names compare without
// ASCII case and keep the case in which they were first written. A null or empty
// value name is the key's default value. Subkeys and values enumerate sorted by
// name without case. A handle names its key by path: it stays valid while other
// processes change the store, and once its key is deleted it reads as a key
// without values (writes through it fail with ERROR_KEY_DELETED).
//
// Access is checked per handle as on NT: querying and enumerating values needs
// KEY_QUERY_VALUE, setting and deleting them KEY_SET_VALUE, enumerating subkeys
// KEY_ENUMERATE_SUB_KEYS. The predefined roots and the handles of the short forms
// (RegOpenKeyA, RegCreateKeyA) have every right.
//
// Store file format (readable, line based):
//   ; comment
//   "name"=type:data        a value of the key above it (values before the first
//   @=type:data             key line belong to the root itself; @ is the default)
//   [Software\Tarvo]        a key, by its path from the root
// type is none, sz, expand_sz, binary, multi_sz or type(N) with the data as bytes,
// or dword with exactly 8 hex digits. In names and data every byte outside
// printable ASCII, '%' and (in names) '"' is written %XX. Every line ends in a
// line feed: a store whose last line has none was cut short, and every call on
// that root fails with ERROR_REGISTRY_CORRUPT rather than answer a cut value or
// write over the rest. Lines that do not parse (a hand-edited slip) are kept as
// they stand when the store is written again, with the lines under a broken key
// line, so no value is ever lost by another write.
#pragma once
#include <cstdint>

#include "platform/api.h"
#include "platform/errors.h"

typedef struct HKEY__* HKEY;
typedef DWORD REGSAM;

// The predefined roots. A value that went through a signed 32-bit integer (the
// sign-extended form) names the same root.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u

#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_REGISTRY_CORRUPT
#define ERROR_REGISTRY_CORRUPT 1015L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif

extern "C" {
// A null or empty subKey opens a new handle to hKey's own key. A missing key gives
// ERROR_FILE_NOT_FOUND.
PLATFORM_API LONG RegOpenKeyExA(HKEY hKey, LPCSTR subKey, DWORD options, REGSAM sam, HKEY* result);
// Creates every missing level. The class and security arguments are ignored;
// every key is kept on disk whatever the options.
PLATFORM_API LONG RegCreateKeyExA(HKEY hKey, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options,
                                  REGSAM sam, void* security, HKEY* result, DWORD* disposition);
// The short forms open with every right. With a null or empty subKey they return
// a new handle to hKey's key, which the caller closes as any other.
PLATFORM_API LONG RegOpenKeyA(HKEY hKey, LPCSTR subKey, HKEY* result);
PLATFORM_API LONG RegCreateKeyA(HKEY hKey, LPCSTR subKey, HKEY* result);
// Closing a predefined root succeeds and does nothing.
PLATFORM_API LONG RegCloseKey(HKEY hKey);
// *size is the stored byte count. A string stored without its terminator gets one
// added after the data when the buffer has room.
PLATFORM_API LONG RegQueryValueExA(HKEY hKey, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                                   DWORD* size);
// Stores exactly the size bytes given, whatever the type.
PLATFORM_API LONG RegSetValueExA(HKEY hKey, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                 DWORD size);
PLATFORM_API LONG RegDeleteValueA(HKEY hKey, LPCSTR name);
// Only a key without subkeys is deleted (ERROR_ACCESS_DENIED otherwise), as on NT.
// An empty subKey deletes hKey's own key; a root cannot be deleted.
PLATFORM_API LONG RegDeleteKeyA(HKEY hKey, LPCSTR subKey);
// *nameSize is the buffer size in bytes on entry and the name length without the
// terminator on return; a name that does not fit gives ERROR_MORE_DATA and leaves
// the buffer and *nameSize alone. Keys have no class (an empty one is returned);
// the last-write time is that of the store file.
PLATFORM_API LONG RegEnumKeyExA(HKEY hKey, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved,
                                LPSTR cls, DWORD* clsSize, FILETIME* lastWrite);
// The name follows RegEnumKeyExA, the data RegQueryValueExA.
PLATFORM_API LONG RegEnumValueA(HKEY hKey, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved,
                                DWORD* type, BYTE* data, DWORD* dataSize);
}
