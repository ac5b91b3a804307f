// Private-profile (ini) files.
//
// A file name without a folder ('/' or '\') names a file in the Windows folder;
// a name with a folder is used as given, matched case-insensitively. Every call
// answers from the file as it is on disk: a parsed file is kept only while the
// file stays the same (device, inode, size, change and write times), because
// other code replaces ini files underneath (the enciphered ini copies, the
// installer). The file is read as every data file is, never past its cap,
// whatever its size says; one that cannot be read gives every default.
//
// The file format, as read and written here:
// - "[name]" starts a section; lines before the first section belong to none.
//   Section and key names compare without ASCII case; the first occurrence of a
//   duplicated section or key wins, later ones are shadowed.
// - A line whose first non-blank character is ';' is a comment. Reads ignore it
//   (it is never a key, a section entry or a value); writes keep it where it is,
//   because the suite's plain ini files begin with a marker comment that must
//   stay the first line. Blank lines are ignored by reads and kept by writes.
// - "key=value": key and value are trimmed of blanks and tabs; a value enclosed
//   in a pair of double quotes loses them in GetPrivateProfileStringA and
//   GetPrivateProfileIntA. A section read returns "key=value" with both trimmed
//   and the quotes kept, as Windows does.
// - A line in a section without '=' is returned by the section read (trimmed)
//   but never matches a key.
// - Lines end in CR LF or LF; lines written here end in CR LF. Bytes are 8-bit
//   and pass through unchanged.
//
// Buffers: a string is cut to size - 1 characters and zero-terminated, and the
// count copied (without the terminator) is returned. A list (zero-terminated
// names ending with an extra zero) that does not fit is cut, ended with two
// zeros, and size - 2 is returned. An empty list is returned as two zeros (one
// when size is 1) and 0. Size 0 writes nothing and returns 0. A null buffer with
// a nonzero size or a null file name fails with ERROR_INVALID_PARAMETER.
#pragma once
#include <string>
#include <vector>

#include "platform/api.h"

// Repeating this typedef elsewhere with the same type is harmless in C++.
typedef int INT;

extern "C" {

// section null: the section names. key null: the key names of the section (each
// name once; an unknown section gives an empty list). Otherwise the key's value,
// or the default (null counts as "", trailing blanks dropped) when the file,
// section or key is missing; a missing file also sets ERROR_FILE_NOT_FOUND.
PLATFORM_API DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR out,
                                            DWORD size, LPCSTR file);

// The value's leading decimal digits with an optional sign ("12abc" is 12, "abc"
// is 0). A missing key, and an empty value, give the default, as on Windows.
PLATFORM_API UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT deflt, LPCSTR file);

// The section's entries and other lines in file order (comments and blank lines
// left out), as a list. An unknown section gives an empty list.
PLATFORM_API DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR out, DWORD size, LPCSTR file);

PLATFORM_API DWORD GetPrivateProfileSectionNamesA(LPSTR out, DWORD size, LPCSTR file);

// value null deletes the key (in the first section of that name); key null
// deletes every section of that name; a missing file is created, its folder must
// exist (else ERROR_PATH_NOT_FOUND). The rest of the file is kept byte for byte:
// an existing key's line becomes "key=value" in place, a new key goes after the
// last non-blank line of its section, a new section at the end of the file. The
// file is replaced through a temporary file and a rename, under an advisory lock
// so that writers in several processes do not lose each other's changes.
//
// With section, key and value all null this is the Windows "flush the cache"
// call. Parsed files are kept by their identity (device, inode, size, times),
// so a changed file is read again anyway; the call forgets them all. It
// returns FALSE as Windows documents for that call, with the last error
// ERROR_SUCCESS; the system's callers ignore that result.
PLATFORM_API BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// The same calls on "win.ini" in the Windows folder.
PLATFORM_API DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR out, DWORD size);
PLATFORM_API BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);
}

namespace platform {

struct ProfileEntry {
  std::string section, key, value;
};

// Sets every entry in one file with one read and one replacement of it: the
// file that one WritePrivateProfileStringA call per entry, in their order,
// would leave. For writers that record thousands of keys at once.
PLATFORM_API BOOL WritePrivateProfileEntries(const char* file, const std::vector<ProfileEntry>& entries);

}  // namespace platform
