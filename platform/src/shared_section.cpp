#include "platform/shared_section.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {

namespace {

bool ValidName(const char* name) {
  if (!name || !*name || name[0] == '.') return false;
  size_t n = std::strlen(name);
  if (n > kSharedSectionNameMax) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t w = write(fd, data, size);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    size -= static_cast<size_t>(w);
  }
  return true;
}

// Makes the section file complete under a temporary name and links it to its
// own name, which succeeds for exactly one creator; the others find the
// finished file. So no opener ever maps a section before its initial contents
// are in place, and no lock is needed.
bool CreateSection(const std::string& path, size_t size, const void* initial) {
  std::string temp = path + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);  // 0600: the sections of one user's processes
  if (fd < 0) return false;
  std::vector<char> zeros;
  const char* data = static_cast<const char*>(initial);
  if (!data) {
    zeros.assign(size, 0);
    data = zeros.data();
  }
  bool ok = WriteAll(fd, data, size);
  close(fd);
  if (ok && link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
  unlink(temp.c_str());
  return ok;
}

}  // namespace

void* OpenSharedSection(const char* name, size_t size, const void* initial) {
  if (!ValidName(name) || size == 0) return nullptr;
  std::string folder = MachineRoot() + "/sections";
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return nullptr;
  std::string path = folder + "/" + name;
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    if (!CreateSection(path, size, initial)) return nullptr;
    fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  }
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) != size) {
    close(fd);
    return nullptr;
  }
  void* section = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);  // the mapping keeps the file
  return section == MAP_FAILED ? nullptr : section;
}

void CloseSharedSection(void* section, size_t size) {
  if (section && size) munmap(section, size);
}

}  // namespace platform
