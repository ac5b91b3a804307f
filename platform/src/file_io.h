// Internal: file primitives that every part of the layer shares.
#pragma once
#include <sys/types.h>
#include <time.h>

#include <functional>
#include <string>

#include "platform/data_file.h"

struct stat;

namespace platform {

// Opens path only when it is a regular file: a FIFO, device or socket under a
// file's name would block the opener or feed it endless data. Answers the
// descriptor (blocking, close-on-exec) or -1 with errno set (EISDIR for a
// folder, EACCES for anything else that is not a regular file).
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0644);

bool WriteAll(int fd, const void* data, size_t size);

// Reads fd from where it stands to its end into *text, never more than cap
// bytes and one more whatever the file says of its size (a /proc file says 0
// and gives without end): 0 when the whole file is in *text, EFBIG when it
// holds more than cap (then *text is empty), or the errno of a failed read.
int ReadCapped(int fd, size_t cap, std::string* text);

// The one read of a data file: path (already resolved) opened as
// OpenRegularFile opens it, its size checked against cap, then read by
// ReadCapped. *opened gets the file's status as it was opened (may be null).
DataFault ReadRegularFile(const std::string& path, size_t cap, std::string* bytes, struct stat* opened = nullptr);

// A file as it stands: which file (device, inode) and the marks every change
// of its contents leaves (size, modification and change times to the
// nanosecond). Equal identities of one path mean the contents read before
// are the contents now, unless the file changed within the same tick of the
// file system's clock as the read (see FileSettled).
struct FileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtim {}, ctim {};
  bool operator==(const FileIdentity& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtim.tv_sec == o.mtim.tv_sec &&
           mtim.tv_nsec == o.mtim.tv_nsec && ctim.tv_sec == o.ctim.tv_sec && ctim.tv_nsec == o.ctim.tv_nsec;
  }
};
FileIdentity IdentityOf(const struct stat& st);

// The wall clock, to take just before a file is read.
struct timespec WallClockNow();

// Whether contents read at readStart (WallClockNow before the read) can be
// known again by the file's identity alone: its last change lies further
// before the read than the file system's clock may lag or round, so any
// later change leaves other times. A file changed just before it was read,
// or dated in the future, is not settled: its identity may not tell a change
// in the same tick. The file system's granularity is read from the change
// time the kernel gave it: whole milliseconds (or seconds) on one that keeps
// coarse times, such as FAT's two seconds.
bool FileSettled(const FileIdentity& id, const struct timespec& readStart);

// Replaces target as one step: fill writes the new contents into a temporary
// file in target's folder, which is flushed to disk, renamed over target, and
// the folder flushed too, so that after a crash target is either the old file
// or the whole new one. Answers 0, or the errno of the step that failed, in
// which case target is untouched and the temporary file is gone.
int ReplaceFileContents(const std::string& target, mode_t mode, const std::function<bool(int fd)>& fill);
int ReplaceFileContents(const std::string& target, mode_t mode, const std::string& text);

}  // namespace platform
