// One-byte messages between a test and the child process it forks.
#pragma once

#include <unistd.h>

namespace testsupport {

// Each process closes the ends it does not use, so a process that ends early
// is seen as 0.
class Channel {
 public:
  Channel() {
    if (pipe(fd_) != 0) fd_[0] = fd_[1] = -1;
  }
  ~Channel() {
    CloseReading();
    CloseWriting();
  }
  void CloseReading() { CloseEnd(0); }
  void CloseWriting() { CloseEnd(1); }
  void Send(char c) { (void)!write(fd_[1], &c, 1); }
  char Receive() {
    char c = 0;
    return read(fd_[0], &c, 1) == 1 ? c : 0;
  }

 private:
  void CloseEnd(int k) {
    if (fd_[k] >= 0) close(fd_[k]);
    fd_[k] = -1;
  }
  int fd_[2];
};

}  // namespace testsupport
