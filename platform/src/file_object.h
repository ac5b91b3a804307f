// Internal: the kernel object behind a file handle.
#pragma once
#include <string>

#include "platform/handles.h"

namespace platform {

class FileObject : public Object {
 public:
  FileObject(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~FileObject() override;
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace platform
