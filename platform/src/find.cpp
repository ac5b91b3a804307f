/*
 * Runs Win32-style file searches on a POSIX file system. The first call does the whole search: it
 * lists and sorts the matches, stores them in an object behind a handle and hands out the first.
 * Later calls only step through that stored list, so files added or removed meanwhile do not
 * change it. The search lasts until its handle is closed.
 */
#include "platform/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/time.h"

namespace platform {
namespace {

class FindObject : public Object {
 public:
  std::vector<WIN32_FIND_DATAA> entries;
  // Index of the entry to give out next. It is 1 once the handle exists, as the first entry went
  // out with it.
  size_t next = 0;
};

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Equal letters fall back to length, then to raw bytes, so "A" comes before "a" and two different
// names never tie.
bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::toupper(static_cast<unsigned char>(a[i]));
    int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// stat follows links, so a link to a folder counts as a folder and a dangling link fails. On
// failure the caller's struct is left untouched.
bool FillFindData(const std::string& path, const std::string& name, WIN32_FIND_DATAA* d) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || name.size() >= MAX_PATH) return false;
  std::memset(d, 0, sizeof *d);
  d->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  d->ftCreationTime = UnixToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  d->ftLastAccessTime = UnixToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  d->ftLastWriteTime = UnixToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  // A 5 GiB file, 0x140000000 bytes, gives high 1 and low 0x40000000.
  d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  std::memcpy(d->cFileName, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace
}  // namespace platform

using namespace platform;

extern "C" HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
  if (!pattern || !data || !*pattern) {
    SetLastError(pattern && !*pattern ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string p = NativePath(pattern);
  size_t k = p.rfind('/');
  std::string folder = k == std::string::npos ? std::string() : p.substr(0, k + 1);
  std::string last = k == std::string::npos ? p : p.substr(k + 1);
  auto* find = new FindObject;
  if (last.empty()) {
    // "folder\" finds nothing on Windows either.
  } else if (!HasWildcard(last)) {
    std::string path = ResolvePath(p.c_str());
    size_t s = path.rfind('/');
    WIN32_FIND_DATAA d;
    if (FillFindData(path, s == std::string::npos ? path : path.substr(s + 1), &d)) find->entries.push_back(d);
  } else {
    std::string dirPath = folder.empty() ? std::string(".") : ResolvePath(folder.c_str());
    if (DIR* dir = ::opendir(dirPath.c_str())) {
      std::vector<std::string> names;
      while (dirent* e = ::readdir(dir))
        if (WildcardMatch(last.c_str(), e->d_name)) names.push_back(e->d_name);
      ::closedir(dir);
      // readdir promises no order; sorting makes the results repeatable.
      std::sort(names.begin(), names.end(), LessNoCase);
      std::string base = dirPath;
      if (base.back() != '/') base += '/';
      for (const std::string& n : names) {
        WIN32_FIND_DATAA d;
        // A file that vanished since readdir fails here and is left out.
        if (FillFindData(base + n, n, &d)) find->entries.push_back(d);
      }
    }
  }
  if (find->entries.empty()) {
    delete find;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = find->entries[0];
  find->next = 1;
  return RegisterHandle(find);
}

extern "C" BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
  auto* find = HandleAs<FindObject>(handle);
  if (!find || !data) {
    SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (find->next >= find->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = find->entries[find->next++];
  return TRUE;
}

extern "C" BOOL FindClose(HANDLE handle) {
  // Checked first so that CloseHandle is not reached with a handle that is no search.
  if (!HandleAs<FindObject>(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(handle);
}
