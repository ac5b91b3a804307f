#include "platform/memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

// The kernel tells whether memory can be read or written without a fault: a
// write() from the memory into a pipe fails with EFAULT when it cannot be read,
// and a read() from the pipe into it fails with EFAULT when it cannot be written.
// Each thread keeps its own pipe.

namespace {

constexpr size_t kChunk = 4096;  // below the pipe's capacity

struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe2(fd, O_CLOEXEC | O_NONBLOCK) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    if (fd[0] >= 0) close(fd[0]);
    if (fd[1] >= 0) close(fd[1]);
  }
};

Pipe& ThreadPipe() {
  thread_local Pipe p;
  return p;
}

void Drain(int fd, size_t n) {
  char sink[kChunk];
  while (n > 0) {
    ssize_t r = read(fd, sink, n < sizeof sink ? n : sizeof sink);
    if (r <= 0) return;
    n -= static_cast<size_t>(r);
  }
}

// Tests [p, p + n) for reading, n <= kChunk. With writeBack, also for writing,
// by reading the same bytes back into place. Access is granted page by page, so
// callers probe one byte of each page and never touch bytes past the object.
bool Probe(const char* p, size_t n, bool writeBack) {
  Pipe& pp = ThreadPipe();
  if (pp.fd[0] < 0) return true;  // cannot tell: trust the caller
  ssize_t w = write(pp.fd[1], p, n);
  if (w < 0) return errno != EFAULT;
  if (!writeBack) {
    Drain(pp.fd[0], static_cast<size_t>(w));
    return static_cast<size_t>(w) == n;
  }
  ssize_t r = read(pp.fd[0], const_cast<char*>(p), static_cast<size_t>(w));
  if (r < 0) {
    bool fault = errno == EFAULT;
    Drain(pp.fd[0], static_cast<size_t>(w));
    return !fault;
  }
  return static_cast<size_t>(r) == n;
}

size_t ToPageEnd(const char* p, size_t limit) {
  size_t room = kChunk - (reinterpret_cast<uintptr_t>(p) % kChunk);
  return room < limit ? room : limit;
}

bool Range(const void* p, UINT size, bool write) {
  if (size == 0) return true;
  if (!p) return false;
  const char* c = static_cast<const char*>(p);
  size_t left = size;
  while (left > 0) {
    size_t n = ToPageEnd(c, left);
    if (!Probe(c, 1, write)) return false;
    c += n;
    left -= n;
  }
  return true;
}

}  // namespace

extern "C" BOOL IsBadStringPtrA(LPCSTR text, UINT max) {
  if (max == 0) return FALSE;
  if (!text) return TRUE;
  size_t left = max;
  const char* c = text;
  while (left > 0) {
    size_t n = ToPageEnd(c, left);
    if (!Probe(c, 1, false)) return TRUE;
    if (std::memchr(c, 0, n)) return FALSE;
    c += n;
    left -= n;
  }
  return FALSE;
}

extern "C" BOOL IsBadReadPtr(const void* p, UINT size) { return Range(p, size, false) ? FALSE : TRUE; }

extern "C" BOOL IsBadWritePtr(void* p, UINT size) { return Range(p, size, true) ? FALSE : TRUE; }
