/*
 * Implements Win32 file calls on POSIX descriptors. CreateFileA resolves the name, opens the file
 * and wraps the descriptor in a FileObject, which the calls taking a handle get back through
 * FileOf. Share modes are kept in a table inside this process, keyed by device and inode: Admit
 * adds an entry on opening and the FileObject destructor removes it. Calls taking a path resolve
 * it and go to the system directly, while copies, including moves between file systems, run
 * through CopyContents. Failures end up in the thread's last-error code, mostly by way of Fail.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "file_io.h"
#include "file_object.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace platform {

void ForgetShare(const FileObject* f);

FileObject::~FileObject() {
  // The share record goes while the descriptor is still open. Closed first, a deleted file's inode
  // number could be reused, and an open of the new file would meet the stale record.
  ForgetShare(this);
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// Sets the last error itself, so callers only return their own failure value on null.
FileObject* FileOf(HANDLE h) {
  FileObject* f = HandleAs<FileObject>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

bool StatPath(const std::string& p, struct stat* st) { return ::stat(p.c_str(), st) == 0; }

// Returns FALSE so that a caller can report and leave in one statement. Pass errno before anything
// else can change it.
BOOL Fail(int err) {
  SetLastErrorFromErrno(err);
  return FALSE;
}

// Copies src over dst as one step (see ReplaceFileContents), so that a reader
// never sees a half-written target.
bool CopyContents(const std::string& src, const std::string& dst) {
  int in = OpenRegularFile(src, O_RDONLY);
  if (in < 0) return Fail(errno);
  struct stat st;
  if (::fstat(in, &st) != 0) {
    // Saved first because close may overwrite errno.
    int err = errno;
    ::close(in);
    return Fail(err);
  }
  // The source's permission bits carry over to the copy. Since the target is replaced by a rename,
  // handles already open on the old target keep seeing the old contents.
  int err = ReplaceFileContents(dst, st.st_mode & 0777, [&](int out) {
    std::vector<char> buf(1 << 16);
    for (;;) {
      ssize_t n = ::read(in, buf.data(), buf.size());
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (!WriteAll(out, buf.data(), static_cast<size_t>(n))) return false;
    }
    // A copy keeps the last-write time, as on Windows.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Set after the last write, which would otherwise move the modification time to now.
    return ::futimens(out, times) == 0;
  });
  ::close(in);
  if (err) return Fail(err);
  return true;
}

// ---- Share modes ---------------------------------------------------------------
// Every open handle of a file, by device and inode, with the access it has and
// the sharing it grants. An open whose access another handle does not share, or
// that does not share what another handle has, fails as on Windows.

struct OpenFile {
  const FileObject* handle;
  DWORD access;  // kRead | kWrite
  DWORD share;   // FILE_SHARE_READ | FILE_SHARE_WRITE
};
constexpr DWORD kRead = 1, kWrite = 2;

std::mutex& ShareLock() {
  static std::mutex m;
  return m;
}
// Call with ShareLock held. Keying by device and inode rather than by path makes hard links and
// symbolic links to one file share a list. The map is not deleted, so handles destroyed during
// process exit still find it.
std::map<std::pair<dev_t, ino_t>, std::vector<OpenFile>>& OpenFiles() {
  static auto* m = new std::map<std::pair<dev_t, ino_t>, std::vector<OpenFile>>;
  return *m;
}

// The check runs both ways. If a reader holds the file granting only FILE_SHARE_READ, a second
// reader granting the same is admitted, but a writer is refused by the second test.
bool Conflicts(const OpenFile& held, DWORD access, DWORD share) {
  return ((access & kRead) && !(held.share & FILE_SHARE_READ)) ||
         ((access & kWrite) && !(held.share & FILE_SHARE_WRITE)) ||
         ((held.access & kRead) && !(share & FILE_SHARE_READ)) ||
         ((held.access & kWrite) && !(share & FILE_SHARE_WRITE));
}

// Records the handle unless it conflicts with one already open.
bool Admit(const FileObject* f, const struct stat& st, DWORD access, DWORD share) {
  // Check and insertion happen under one lock, so two conflicting opens cannot both pass.
  std::lock_guard<std::mutex> lock(ShareLock());
  auto& list = OpenFiles()[{st.st_dev, st.st_ino}];
  for (const OpenFile& held : list)
    if (Conflicts(held, access, share)) return false;
  list.push_back({f, access, share});
  return true;
}

// Whether a file may be replaced: no handle is open on it that withholds write
// sharing.
bool InUse(const std::string& path) {
  struct stat st;
  // A target that does not exist, or cannot be examined, counts as free.
  if (!StatPath(path, &st)) return false;
  std::lock_guard<std::mutex> lock(ShareLock());
  auto it = OpenFiles().find({st.st_dev, st.st_ino});
  if (it == OpenFiles().end()) return false;
  for (const OpenFile& held : it->second)
    if (Conflicts(held, kWrite, 0)) return true;
  return false;
}

}  // namespace

void ForgetShare(const FileObject* f) {
  std::lock_guard<std::mutex> lock(ShareLock());
  // The whole table is searched because a FileObject does not know its key. Finding nothing is
  // normal: an object whose admission was refused is deleted without ever being listed.
  for (auto it = OpenFiles().begin(); it != OpenFiles().end(); ++it) {
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].handle == f) {
        list.erase(list.begin() + static_cast<long>(i));
        // Dropping empty lists keeps the map to files that are open. The erase invalidates both it
        // and list, so the function must return at once.
        if (list.empty()) OpenFiles().erase(it);
        return;
      }
  }
}

}  // namespace platform

using namespace platform;

extern "C" HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security,
                              DWORD disposition, DWORD flags, HANDLE templateFile) {
  if (!name || !*name) {
    SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  bool wantRead = access & GENERIC_READ;
  bool wantWrite = access & (GENERIC_WRITE | FILE_APPEND_DATA);
  // FILE_APPEND_DATA alone: every write goes to the end, whoever else writes.
  bool append = (access & FILE_APPEND_DATA) && !(access & GENERIC_WRITE);
  int oflags = wantWrite ? (wantRead ? O_RDWR : O_WRONLY) : O_RDONLY;
  if (append) oflags |= O_APPEND;
  if (flags & FILE_FLAG_OPEN_REPARSE_POINT) oflags |= O_NOFOLLOW;
  // Stands in for O_TRUNC, which would empty the file during the open, before Admit has had its
  // say.
  bool truncate = false;
  switch (disposition) {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT; truncate = true; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
      if (!wantWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      truncate = true;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  std::string path = ResolvePath(name);
  struct stat before;
  // Taken before the open, since after O_CREAT there is no telling whether the file was already
  // there.
  bool existed = StatPath(path, &before);
  if (existed && S_ISDIR(before.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  int fd = OpenRegularFile(path, oflags, 0644);
  if (fd < 0) {
    int err = errno;
    // With a creating disposition a missing file is no error, so ENOENT means that a folder on the
    // way is missing.
    if (err == ENOENT && disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING)
      SetLastError(ERROR_PATH_NOT_FOUND);
    else if (err == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else
      SetLastErrorFromErrno(err);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // From here f owns the descriptor; deleting it on the failure paths also closes the file and
  // drops its share record.
  auto* f = new FileObject(fd, path);
  // Sharing is checked before anything is truncated.
  if (::fstat(fd, &st) != 0 ||
      !Admit(f, st, (wantRead ? kRead : 0) | (wantWrite ? kWrite : 0), share & (FILE_SHARE_READ | FILE_SHARE_WRITE))) {
    delete f;
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  if (truncate && ::ftruncate(fd, 0) != 0) {
    // Saved before the delete, whose close may change errno.
    int err = errno;
    delete f;
    SetLastErrorFromErrno(err);
    return INVALID_HANDLE_VALUE;
  }
  // Windows reports that an always-open or always-create call met an existing file.
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return RegisterHandle(f);
}

extern "C" BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped) {
  if (read) *read = 0;
  FileObject* f = FileOf(file);
  if (!f) return FALSE;
  if (!buffer && toRead) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  // Loops over short reads until the request is filled or the file ends. Asking for 10 bytes with
  // 4 left succeeds with a count of 4, and at the end of the file it succeeds with 0.
  while (total < toRead) {
    ssize_t n = ::read(f->fd(), static_cast<char*>(buffer) + total, toRead - total);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes already transferred are reported even though the call fails.
      if (read) *read = total;
      return Fail(errno);
    }
    total += static_cast<DWORD>(n);
  }
  if (read) *read = total;
  return TRUE;
}

extern "C" BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written,
                          void* overlapped) {
  if (written) *written = 0;
  FileObject* f = FileOf(file);
  if (!f) return FALSE;
  if (!buffer && toWrite) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  // One write may take only part of the data, so the rest is offered again from where it stopped.
  while (total < toWrite) {
    ssize_t n = ::write(f->fd(), static_cast<const char*>(buffer) + total, toWrite - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = total;
      return Fail(errno);
    }
    total += static_cast<DWORD>(n);
  }
  if (written) *written = total;
  return TRUE;
}

extern "C" DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  FileObject* f = FileOf(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  // With a high half, the low half goes through uint32_t so that its top bit is not spread over
  // the high one: high 0 and distance -1 mean 4294967295. Without it, distance is signed and -1
  // means one byte back.
  int64_t off = distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) |
                                   static_cast<uint32_t>(distance)
                             : distance;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
               : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t pos = ::lseek(f->fd(), off, whence);
  if (pos < 0) {
    SetLastErrorFromErrno(errno == EINVAL ? EINVAL : errno);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<int64_t>(pos) >> 32);
  // Cleared because a valid position can have a low half equal to INVALID_SET_FILE_POINTER; only
  // the last error tells the two apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(pos & 0xFFFFFFFF);
}

extern "C" DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  FileObject* f = FileOf(file);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) {
    SetLastErrorFromErrno(errno);
    return INVALID_FILE_SIZE;
  }
  // A file of 5368709120 bytes gives 1 here and 1073741824 as the result. Without sizeHigh the
  // caller sees only the low half.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
}

extern "C" BOOL SetEndOfFile(HANDLE file) {
  FileObject* f = FileOf(file);
  if (!f) return FALSE;
  // Seeking by zero reads the position without moving it. The file is cut there, or extended with
  // zero bytes if the position lies past its end.
  off_t pos = ::lseek(f->fd(), 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(f->fd(), pos) != 0) return Fail(errno);
  return TRUE;
}

extern "C" BOOL FlushFileBuffers(HANDLE file) {
  FileObject* f = FileOf(file);
  if (!f) return FALSE;
  if (::fsync(f->fd()) != 0) return Fail(errno);
  return TRUE;
}

extern "C" BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write) {
  FileObject* f = FileOf(file);
  if (!f) return FALSE;
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) return Fail(errno);
  // Linux keeps no creation time in stat; the status-change time stands for it.
  if (creation) *creation = UnixToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  if (access) *access = UnixToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  if (write) *write = UnixToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return TRUE;
}

extern "C" BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access,
                            const FILETIME* write) {
  FileObject* f = FileOf(file);
  if (!f) return FALSE;
  struct timespec times[2];
  // UTIME_OMIT tells futimens to leave that time alone, so a null access or write pointer keeps
  // the old value.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  auto set = [](const FILETIME* ft, struct timespec* ts) {
    if (!ft) return;
    int64_t s, ns;
    FileTimeToUnix(*ft, &s, &ns);
    ts->tv_sec = s;
    ts->tv_nsec = ns;
  };
  set(access, &times[0]);
  set(write, &times[1]);
  if (::futimens(f->fd(), times) != 0) return Fail(errno);
  return TRUE;
}

extern "C" DWORD GetFileAttributesA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string p = ResolvePath(name);
  struct stat st;
  if (!StatPath(p, &st)) {
    SetLastErrorFromErrno(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  // access answers for the calling user instead of reading the mode bits, so another owner's 0644
  // file shows as read-only to an ordinary user.
  return ::access(p.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

extern "C" BOOL CreateDirectoryA(LPCSTR path, void* security) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string p = ResolvePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (::mkdir(p.c_str(), 0755) != 0) {
    // For mkdir, ENOENT means the parent folder is missing, which Windows reports as a path error
    // rather than a file error.
    if (errno == ENOENT) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    return Fail(errno);
  }
  return TRUE;
}

extern "C" BOOL RemoveDirectoryA(LPCSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // rmdir removes only empty folders; a full one fails with ERROR_DIR_NOT_EMPTY.
  if (::rmdir(ResolvePath(path).c_str()) != 0) return Fail(errno);
  return TRUE;
}

extern "C" BOOL DeleteFileA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string p = ResolvePath(name);
  struct stat st;
  // stat follows links, so a link to a folder is refused as well. If stat fails, unlink still runs
  // and supplies the error, and a dangling link gets removed.
  if (StatPath(p, &st) && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(p.c_str()) != 0) return Fail(errno);
  return TRUE;
}

extern "C" BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
  if (!existing || !target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string src = ResolvePath(existing), dst = ResolvePath(target);
  struct stat st;
  // Only existence matters here; st is reused for the target, whose type is checked below.
  if (!StatPath(src, &st)) return Fail(errno);
  if (StatPath(dst, &st)) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (InUse(dst)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
  }
  // On failure CopyContents has already set the last error.
  return CopyContents(src, dst) ? TRUE : FALSE;
}

namespace {

// Appends a source and target pair to the machine's pending renames.
BOOL ScheduleRename(LPCSTR existing, LPCSTR target) {
  HKEY key = nullptr;
  // Creates the key when absent, so the first scheduled rename needs no setup.
  LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPendingRenamesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr);
  if (rc != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(rc));
    return FALSE;
  }
  std::string list;
  DWORD size = 0, type = 0;
  // The first query passes no buffer and only learns the size; the second fetches the data.
  if (RegQueryValueExA(key, kPendingRenamesValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    list.resize(size);
    RegQueryValueExA(key, kPendingRenamesValue, nullptr, &type, reinterpret_cast<BYTE*>(list.data()), &size);
    list.resize(size);
    while (!list.empty() && list.back() == '\0') list.pop_back();
    if (!list.empty()) list += '\0';
  }
  list += existing;
  list += '\0';
  // A null target is stored as an empty string.
  list += target ? target : "";
  list += '\0';
  // This second NUL ends the whole multi-string. Moving a to b with nothing pending stores five
  // bytes: a, NUL, b, NUL, NUL.
  list += '\0';
  rc = RegSetValueExA(key, kPendingRenamesValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                      static_cast<DWORD>(list.size()));
  // Closed before rc is examined, so both outcomes release the key.
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(rc));
    return FALSE;
  }
  return TRUE;
}

}  // namespace

extern "C" BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
  // Comes before the null check because a delayed call may have a null target. The names are
  // stored as given, without ResolvePath, and the files are not looked at.
  if (existing && (flags & MOVEFILE_DELAY_UNTIL_REBOOT)) return ScheduleRename(existing, target);
  if (!existing || !target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string src = ResolvePath(existing), dst = ResolvePath(target);
  struct stat st;
  if (!StatPath(src, &st)) return Fail(errno);
  if (StatPath(dst, &st) && !(flags & MOVEFILE_REPLACE_EXISTING)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (::rename(src.c_str(), dst.c_str()) == 0) return TRUE;
  // rename cannot cross file systems. The fallback handles regular files only, since CopyContents
  // refuses anything else, so a folder cannot be moved this way.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
    // The source is unlinked only after the copy is complete, so a failed copy loses nothing.
    if (!CopyContents(src, dst)) return FALSE;
    ::unlink(src.c_str());
    return TRUE;
  }
  return Fail(errno == EXDEV ? EXDEV : errno);
}

extern "C" BOOL MoveFileA(LPCSTR existing, LPCSTR target) {
  // Without MOVEFILE_REPLACE_EXISTING, an existing target makes the move fail with
  // ERROR_ALREADY_EXISTS.
  return MoveFileExA(existing, target, MOVEFILE_COPY_ALLOWED);
}
