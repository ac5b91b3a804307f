#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity id;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtim = st.st_mtim;
  id.ctim = st.st_ctim;
  return id;
}

struct timespec WallClockNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

bool FileSettled(const FileIdentity& id, const struct timespec& readStart) {
  auto ns = [](const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
  // A kernel clock tick is at most 10 ms; a file system that keeps whole
  // milliseconds or coarser (FAT, exFAT, network shares) may round a change
  // back by up to two seconds.
  const bool fine = id.ctim.tv_nsec % 1000000 != 0;
  const long long margin = fine ? 50000000LL : 3000000000LL;
  const long long changed = std::max(ns(id.mtim), ns(id.ctim));
  return changed + margin < ns(readStart);
}

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  // Non-blocking only for the open itself: opening a FIFO for reading would
  // otherwise wait for a writer.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    ::close(fd);
    errno = err;
    return -1;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

namespace {
// One read of up to n bytes into p, again after a signal; the count, or -1.
ssize_t ReadSome(int fd, char* p, size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, p, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Fills text (sized to what is wanted) from fd up to its end; text is cut to
// what was there. 0, or the errno of a failed read (text then empty).
int ReadInto(int fd, std::string* text) {
  size_t have = 0;
  while (have < text->size()) {
    const ssize_t n = ReadSome(fd, text->data() + have, text->size() - have);
    if (n < 0) {
      const int err = errno;
      text->clear();
      return err;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  text->resize(have);
  return 0;
}
}  // namespace

int ReadCapped(int fd, size_t cap, std::string* text) {
  text->clear();
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  struct stat st;
  // What the file says of its size is a hint for one allocation, no more.
  size_t said = 0;
  if (::fstat(fd, &st) == 0 && st.st_size > start && static_cast<unsigned long long>(st.st_size - start) <= cap)
    said = static_cast<size_t>(st.st_size - start);
  text->resize(said);
  if (const int err = ReadInto(fd, text); err != 0) return err;
  const size_t have = text->size();
  if (have < said) return 0;  // shorter than it said: all of it is read
  // Past what it said (a /proc file says 0): the rest is counted, never past
  // the cap and one byte, and kept nowhere, so that a file that gives without
  // end costs no memory; a file within the cap is then read again whole.
  char buf[1 << 15];
  size_t total = have;
  for (;;) {
    const ssize_t n = ReadSome(fd, buf, std::min(sizeof buf, cap + 1 - total));
    if (n < 0) {
      const int err = errno;
      text->clear();
      text->shrink_to_fit();
      return err;
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
    if (total > cap) {
      text->clear();
      text->shrink_to_fit();
      return EFBIG;
    }
  }
  if (total == have) return 0;
  if (start < 0 || ::lseek(fd, start, SEEK_SET) != start) {
    text->clear();
    return errno ? errno : EIO;
  }
  std::string whole(total, '\0');
  const int err = ReadInto(fd, &whole);
  text->swap(whole);
  if (err != 0) text->clear();
  return err;
}

DataFault ReadRegularFile(const std::string& path, size_t cap, std::string* bytes, struct stat* opened) {
  bytes->clear();
  if (path.empty()) return DataFault::Missing;
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return DataFault::Missing;
    struct stat there;
    // A folder, a FIFO, a device or a socket under the file's name.
    if (err == EISDIR || err == ENXIO || (::stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)))
      return DataFault::NotAFile;
    return DataFault::Unreadable;
  }
  struct stat st;
  DataFault fault = DataFault::None;
  if (::fstat(fd, &st) != 0) {
    fault = DataFault::Unreadable;
  } else if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > cap) {
    // Refused before anything is allocated.
    fault = DataFault::TooLarge;
  } else {
    // The size is only a hint: what is read holds to the cap, whatever it said.
    const int err = ReadCapped(fd, cap, bytes);
    if (err == EFBIG)
      fault = DataFault::TooLarge;
    else if (err != 0)
      fault = DataFault::Unreadable;
  }
  ::close(fd);
  if (opened && fault == DataFault::None) *opened = st;
  if (fault != DataFault::None) {
    bytes->clear();
    bytes->shrink_to_fit();
    return fault;
  }
  return bytes->empty() ? DataFault::Empty : DataFault::None;
}

int ReplaceFileContents(const std::string& target, mode_t mode, const std::function<bool(int fd)>& fill) {
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
  if (folder.empty()) folder = "/";
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmp = folder + "/." + base + ".XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  errno = 0;
  if (::fchmod(fd, mode & 07777) != 0 || !fill(fd) || ::fsync(fd) != 0) err = errno ? errno : EIO;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return err;
  }
  // The rename itself lives in the folder: flush it too.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

int ReplaceFileContents(const std::string& target, mode_t mode, const std::string& text) {
  return ReplaceFileContents(target, mode, [&](int fd) { return WriteAll(fd, text.data(), text.size()); });
}

}  // namespace platform
