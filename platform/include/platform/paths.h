// Path texts. The system's code builds paths with '/', but names read from files
// or arguments may use '\'; both are accepted as separators everywhere. A name
// that does not exist in the exact letter case is matched case-insensitively,
// because the system uses one file name in several letter cases.
#pragma once
#include <memory>
#include <string>
#include "platform/api.h"

namespace platform {

// Turns a path as the system writes it into a native path: '\' becomes '/',
// and a drive prefix such as "C:" stands for the machine root.
PLATFORM_API std::string NativePath(const char* path);

// Native path of an existing file or folder, found case-insensitively component
// by component. When the last component does not exist, the folders before it are
// still resolved and the last component is kept as given (for creating a file).
PLATFORM_API std::string ResolvePath(const char* path);

// A folder the calling thread is about to fill with many files. Finding a
// missing name without case takes a listing of its folder, so naming n new
// files in one folder costs n listings of up to n names each. While this object
// lives, such a name in this folder is answered from one listing taken when it
// was made, kept current with every name this thread resolves there since (each
// name it answers with is checked to exist still). A name another thread or
// process makes there meanwhile in another letter case is not seen. A folder
// that does not exist yet is listed as usual.
class PLATFORM_API FolderNames {
 public:
  explicit FolderNames(const char* folder);
  ~FolderNames();
  FolderNames(const FolderNames&) = delete;
  FolderNames& operator=(const FolderNames&) = delete;
  struct Index;

 private:
  std::unique_ptr<Index> m_index;
};

// Windows wildcard match ('*' any run, '?' any one character), ignoring the case
// of ASCII letters. "*.*" matches every name.
PLATFORM_API bool WildcardMatch(const char* pattern, const char* name);

// Whether path names something inside folder (or folder itself) once "." and
// ".." are taken out of both: how a path read from a file is kept inside the
// installation. The test is on the names only; both should be absolute.
PLATFORM_API bool PathWithin(const char* path, const char* folder);

// ASCII case-insensitive equality of two names.
PLATFORM_API bool EqualNoCase(const std::string& a, const std::string& b);

}  // namespace platform
