#include "platform/shared_section.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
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

// Every holder keeps a shared lock on the section's file for as long as it has
// the section mapped. An opener that can take the lock exclusively is alone, so
// the section starts again from its initial contents, as a data section of a
// library image does when no process has the library loaded. The exclusive lock
// is held while the contents are written, so nobody maps them half made.
bool Lock(int fd, int how) {
  int rc;
  do rc = flock(fd, how);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool Reset(int fd, size_t size, const void* initial) {
  std::vector<char> data(size, 0);
  if (initial) std::memcpy(data.data(), initial, size);
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
  for (size_t done = 0; done < size;) {
    ssize_t w = pwrite(fd, data.data() + done, size - done, static_cast<off_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

std::mutex& Guard() {
  static std::mutex m;
  return m;
}
// The locked descriptor of every section this process holds.
std::map<void*, int>& Held() {
  static auto* m = new std::map<void*, int>;
  return *m;
}

}  // namespace

void* OpenSharedSection(const char* name, size_t size, const void* initial) {
  if (!ValidName(name) || size == 0) return nullptr;
  std::string folder = MachineRoot() + "/sections";
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return nullptr;
  std::string path = folder + "/" + name;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ok = Reset(fd, size, initial) && Lock(fd, LOCK_SH);
    } else {
      // Held by others: theirs are the current values. A file of the wrong size
      // was changed behind their back; it starts again too.
      ok = Lock(fd, LOCK_SH) && fstat(fd, &st) == 0;
      if (ok && static_cast<size_t>(st.st_size) != size) ok = Reset(fd, size, initial);
    }
  }
  void* section = ok ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (section == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(Guard());
  Held()[section] = fd;
  return section;
}

void CloseSharedSection(void* section, size_t size) {
  if (!section || !size) return;
  munmap(section, size);
  std::lock_guard<std::mutex> lock(Guard());
  auto it = Held().find(section);
  if (it == Held().end()) return;
  close(it->second);  // releases this holder's lock
  Held().erase(it);
}

}  // namespace platform
