#include "platform/shared_section.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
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
bool LockSection(int fd, int how) {
  int rc;
  do rc = flock(fd, how);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}


// ---- A file cut short or grown is set right -------------------------------
//
// Another process may cut the section's file short, or append to it, while
// holders map it. The file is then set right by the first holder or opener
// that meets it, by one rule (SetSizeRight): a longer file is cut back to the
// section's size, losing nothing; a shorter one grows back, the bytes it kept
// staying as they are and the rest taken from the section's kept contents,
// else from its initial contents. The kept contents are a copy of the
// section, stored with its file (an extended attribute, which neither a cut
// nor an append touches) by each holder after it writes (KeepSharedSection)
// and by an opener that starts the section afresh; so what the holders hold
// survives the cut even when a new program meets the file first. A file
// system without extended attributes keeps no copy: the bytes cut off then
// come back as the initial contents.
//
// A cut past the page holding the section's start makes the pages past the
// new end raise SIGBUS on their next use, in every holder. A holder must not
// die of what another process does, nor stop sharing because of it. A fault
// inside a held section therefore sets the file right (when it is long
// enough already, another holder or the cutter grew it meanwhile, it is left
// as it is) and the access runs again on the shared file. Only a file that
// can never be mapped again (it cannot be grown, or it is long enough and
// unchanged and still the same access faults) has the holder's range
// replaced by private memory holding the kept contents, so that the holder
// carries on alone with what it held; SharedSectionIsPrivate tells its owner,
// which says so in its log. Faults anywhere else go to the handler that was
// there before.
//
// The handler may run at any time on any thread, so it reads a fixed table of
// atomics and calls only what a signal handler may call.

constexpr char kKeptAttribute[] = "user.vorpel.kept";

// The section's kept contents into out (size bytes) when its file holds a
// copy of exactly that size; else the initial contents (zeros for none).
void ReadKept(int fd, size_t size, const unsigned char* initial, unsigned char* out) {
  if (fd >= 0 && fgetxattr(fd, kKeptAttribute, out, size) == static_cast<ssize_t>(size)) return;
  if (initial)
    std::memcpy(out, initial, size);
  else
    std::memset(out, 0, size);
}

bool WriteAt(int fd, const unsigned char* from, size_t length, size_t at) {
  for (size_t done = 0; done < length;) {
    ssize_t w = pwrite(fd, from + done, length - done, static_cast<off_t>(at + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

// The one rule above. Sections kept with their file are small (an extended
// attribute holds a few kilobytes); a larger one is filled from its initial
// contents.
constexpr size_t kKeptMax = 4096;
bool SetSizeRight(int fd, size_t size, const unsigned char* initial) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return false;
  const size_t now = static_cast<size_t>(st.st_size);
  if (now == size) return true;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
  if (now > size) return true;
  unsigned char kept[kKeptMax];
  if (size <= kKeptMax) {
    ReadKept(fd, size, initial, kept);
    return WriteAt(fd, kept + now, size - now, now);
  }
  static const unsigned char zeros[256] = {};
  for (size_t at = now; at < size;) {
    const size_t chunk = initial ? size - at : std::min(size - at, sizeof zeros);
    if (!WriteAt(fd, initial ? initial + at : zeros, chunk, at)) return false;
    at += chunk;
  }
  return true;
}

// Stores the contents as the kept copy of the section's file; a file system
// without extended attributes keeps none.
void Keep(int fd, const void* contents, size_t size) {
  if (size <= kKeptMax) fsetxattr(fd, kKeptAttribute, contents, size, 0);
}

// The section started afresh: its initial contents, kept as such.
bool Reset(int fd, size_t size, const void* initial) {
  std::vector<unsigned char> data(size, 0);
  if (initial) std::memcpy(data.data(), initial, size);
  if (ftruncate(fd, static_cast<off_t>(size)) != 0 || !WriteAt(fd, data.data(), size, 0)) return false;
  Keep(fd, data.data(), size);
  return true;
}

struct GuardedSection {
  std::atomic<uintptr_t> start{0};  // 0: a free slot
  std::atomic<size_t> size{0};
  std::atomic<int> fd{-1};
  std::atomic<const unsigned char*> initial{nullptr};  // null: zeros
  std::atomic<bool> detached{false};                   // private memory now
  // The last fault served by running the access again, and the file as it
  // stood then: the same fault on the same file again means no progress.
  std::atomic<uintptr_t> lastAddress{0};
  std::atomic<long long> lastStamp{0};
  std::atomic<int> repeats{0};
};
constexpr int kGuardedMax = 256;
// Faults on an unchanged file that is long enough, before it counts as one
// that can never be mapped.
constexpr int kRepeatsMax = 8;
GuardedSection g_guarded[kGuardedMax];
struct sigaction g_previous {};
std::atomic<bool> g_installed{false};

// The file's state in one number: any cut, growth or write changes it.
long long Stamp(const struct stat& st) {
  return static_cast<long long>(st.st_size) ^ (static_cast<long long>(st.st_mtim.tv_sec) << 20) ^
         static_cast<long long>(st.st_mtim.tv_nsec) ^ (static_cast<long long>(st.st_ctim.tv_nsec) << 7);
}

// Serves the file again; false when it can never be mapped again.
bool Rejoin(GuardedSection& g, uintptr_t address, size_t size, int fd, const unsigned char* initial) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return false;
  if (static_cast<size_t>(st.st_size) < size) {
    g.repeats.store(0, std::memory_order_relaxed);
    return SetSizeRight(fd, size, initial);
  }
  const long long stamp = Stamp(st);
  if (g.lastAddress.exchange(address, std::memory_order_relaxed) == address &&
      g.lastStamp.exchange(stamp, std::memory_order_relaxed) == stamp)
    return g.repeats.fetch_add(1, std::memory_order_relaxed) + 1 < kRepeatsMax;
  g.lastStamp.store(stamp, std::memory_order_relaxed);
  g.repeats.store(0, std::memory_order_relaxed);
  return true;
}

bool Repair(uintptr_t address) {
  for (GuardedSection& g : g_guarded) {
    uintptr_t start = g.start.load(std::memory_order_acquire);
    size_t size = g.size.load(std::memory_order_acquire);
    if (!start || address < start || address - start >= size) continue;
    const unsigned char* initial = g.initial.load(std::memory_order_acquire);
    const int fd = g.fd.load(std::memory_order_acquire);
    if (Rejoin(g, address, size, fd, initial)) return true;
    long page = sysconf(_SC_PAGESIZE);
    size_t length = (size + static_cast<size_t>(page) - 1) & ~(static_cast<size_t>(page) - 1);
    if (mmap(reinterpret_cast<void*>(start), length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
             -1, 0) == MAP_FAILED)
      return false;
    // What the holder held, as last kept with the file.
    if (size <= kKeptMax)
      ReadKept(fd, size, initial, reinterpret_cast<unsigned char*>(start));
    else if (initial)
      std::memcpy(reinterpret_cast<void*>(start), initial, size);
    else
      std::memset(reinterpret_cast<void*>(start), 0, size);
    g.detached.store(true, std::memory_order_release);
    return true;
  }
  return false;
}

void OnBusError(int sig, siginfo_t* info, void* context) {
  int saved = errno;
  bool repaired = info && Repair(reinterpret_cast<uintptr_t>(info->si_addr));
  errno = saved;
  if (repaired) return;
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) g_previous.sa_sigaction(sig, info, context);
    return;
  }
  if (g_previous.sa_handler == SIG_DFL || g_previous.sa_handler == SIG_IGN) {
    // The fault comes back at once and takes its default course.
    signal(sig, SIG_DFL);
    return;
  }
  g_previous.sa_handler(sig);
}

void InstallGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGBUS, &action, &g_previous) == 0) g_installed = true;
  });
}

bool Guard(void* section, size_t size, int fd, const void* initial) {
  InstallGuard();
  if (!g_installed) return false;
  const unsigned char* copy = nullptr;
  if (initial) {
    auto* bytes = new unsigned char[size];
    std::memcpy(bytes, initial, size);
    copy = bytes;
  }
  for (GuardedSection& g : g_guarded) {
    if (g.start.load(std::memory_order_acquire)) continue;
    g.size.store(size, std::memory_order_release);
    g.fd.store(fd, std::memory_order_release);
    g.detached.store(false, std::memory_order_release);
    g.lastAddress.store(0, std::memory_order_relaxed);
    g.repeats.store(0, std::memory_order_relaxed);
    // The copy of the section that held this slot before: no handler reads it
    // any more, long after that section was closed.
    delete[] g.initial.exchange(copy, std::memory_order_acq_rel);
    g.start.store(reinterpret_cast<uintptr_t>(section), std::memory_order_release);
    return true;
  }
  delete[] copy;
  return false;
}

void Unguard(void* section) {
  for (GuardedSection& g : g_guarded) {
    if (g.start.load(std::memory_order_acquire) != reinterpret_cast<uintptr_t>(section)) continue;
    g.start.store(0, std::memory_order_release);
    g.fd.store(-1, std::memory_order_release);  // its copy goes when the slot is taken again
    return;
  }
}

std::mutex& HeldGuard() {
  static std::mutex m;
  return m;
}
// Every section this process holds: its locked descriptor, size and the
// file's name.
struct HeldSection {
  int fd = -1;
  size_t size = 0;
  std::string path;
  bool alone = false;  // its file could not be followed
};
std::map<void*, HeldSection>& Held() {
  static auto* m = new std::map<void*, HeldSection>;
  return *m;
}

// Gives the held section the file fd (locked shared by the caller) in place
// of its own, at the same address, and lets the old one go.
bool Remap(void* section, HeldSection& held, int fd) {
  if (mmap(section, held.size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0) == MAP_FAILED) return false;
  for (GuardedSection& g : g_guarded)
    if (g.start.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(section)) {
      g.fd.store(fd, std::memory_order_release);
      g.lastAddress.store(0, std::memory_order_relaxed);
      g.repeats.store(0, std::memory_order_relaxed);
    }
  close(held.fd);  // releases this holder's lock on the old file
  held.fd = fd;
  return true;
}

// The file now at the section's name, when it is a regular file: opened and
// locked shared (after a creator has written its first contents), and of the
// section's size (a file of another size starts again, as for an opener).
int OpenFollowed(const HeldSection& held, const void* initial) {
  int fd = open(held.path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockSection(fd, LOCK_SH) && fstat(fd, &st) == 0;
  if (ok && static_cast<size_t>(st.st_size) != held.size)
    ok = SetSizeRight(fd, held.size, static_cast<const unsigned char*>(initial));
  if (!ok) {
    close(fd);
    errno = EINVAL;  // no file to share
    return -1;
  }
  return fd;
}

// The section's file made again at its name, holding what the section holds
// now: written under a name of its own first, locked, then linked into place,
// so that an opener never finds it half made nor unheld. -1 when something
// took the name meanwhile (errno EEXIST) or it cannot be made.
int MakeAgain(void* section, const HeldSection& held) {
  const size_t slash = held.path.find_last_of('/');
  const std::string folder = held.path.substr(0, slash);
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  std::string temp = folder + "/." + held.path.substr(slash + 1) + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  const bool written = fchmod(fd, 0600) == 0 && WriteAt(fd, static_cast<const unsigned char*>(section), held.size, 0);
  if (written) Keep(fd, section, held.size);
  const bool made = written && LockSection(fd, LOCK_SH) && link(temp.c_str(), held.path.c_str()) == 0;
  const int error = errno;
  unlink(temp.c_str());
  if (!made) {
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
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
      ok = Reset(fd, size, initial) && LockSection(fd, LOCK_SH);
    } else {
      // Held by others: theirs are the current values. A file of the wrong size
      // was changed behind their back; it is set right, keeping what they hold.
      ok = LockSection(fd, LOCK_SH) && SetSizeRight(fd, size, static_cast<const unsigned char*>(initial));
    }
  }
  void* section = ok ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (section == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(HeldGuard());
  // Unguarded, a holder would die whenever another process cut the file.
  if (!Guard(section, size, fd, initial)) {
    munmap(section, size);
    close(fd);
    return nullptr;
  }
  Held()[section] = HeldSection{fd, size, path};
  return section;
}

SectionFollow FollowSharedSection(void* section) {
  if (!section) return SectionFollow::kSame;
  std::lock_guard<std::mutex> lock(HeldGuard());
  auto it = Held().find(section);
  if (it == Held().end()) return SectionFollow::kSame;
  HeldSection& held = it->second;
  if (held.alone) return SectionFollow::kPrivate;
  // Called at every use (a keystroke engine's every key): one look at the
  // held file and one at the name. The section is the file at the name only
  // when the two are one file (device and inode): a file renamed away, or
  // kept by another link while its name was removed, still has links but is
  // no longer the one an opener finds; nor is it when the sections folder
  // was renamed or replaced.
  struct stat mine {}, named {};
  const bool same = fstat(held.fd, &mine) == 0 && lstat(held.path.c_str(), &named) == 0 &&
                    mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
  if (same && static_cast<size_t>(mine.st_size) == held.size) return SectionFollow::kSame;
  GuardedSection* guard = nullptr;
  for (GuardedSection& g : g_guarded)
    if (g.start.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(section)) guard = &g;
  if (!guard || guard->detached.load(std::memory_order_acquire)) return SectionFollow::kPrivate;
  const unsigned char* initial = guard->initial.load(std::memory_order_acquire);
  if (same) {
    // Cut short or appended to by another process (a cut inside the
    // section's page faults on nothing, and reads zeros past it).
    SetSizeRight(held.fd, held.size, initial);
    return SectionFollow::kSame;
  }
  // Gone from the name (deleted, renamed away, its folder renamed) or replaced
  // by another file: the section joins the file at its name, or makes it
  // again (its folder too) with what it holds. A name something else took
  // (a folder, a link) leaves the holder alone with what it holds.
  for (int attempt = 0; attempt < 4; ++attempt) {
    int fd = OpenFollowed(held, initial);
    if (fd < 0 && errno == ENOENT) fd = MakeAgain(section, held);
    if (fd >= 0) {
      if (Remap(section, held, fd)) return SectionFollow::kFollowed;
      close(fd);
      break;
    }
    if (errno != EEXIST && errno != ENOENT) break;  // else another process made it meanwhile: join that
  }
  // The holder's own from now on, with what it holds now: the old file, which
  // other holders may still map, is shared with nobody that can find it.
  std::vector<unsigned char> now(held.size);
  std::memcpy(now.data(), section, held.size);
  const long page = sysconf(_SC_PAGESIZE);
  const size_t length = (held.size + static_cast<size_t>(page) - 1) & ~(static_cast<size_t>(page) - 1);
  if (mmap(section, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
    std::memcpy(section, now.data(), held.size);
  guard->detached.store(true, std::memory_order_release);
  held.alone = true;
  return SectionFollow::kPrivate;
}

void KeepSharedSection(void* section) {
  if (!section) return;
  std::lock_guard<std::mutex> lock(HeldGuard());
  auto it = Held().find(section);
  if (it == Held().end() || it->second.alone || SharedSectionIsPrivate(section)) return;
  const HeldSection& held = it->second;
  // Only whole contents are kept: not zeros read past a cut made meanwhile.
  struct stat st {};
  std::vector<unsigned char> now(held.size);
  if (fstat(held.fd, &st) != 0 || static_cast<size_t>(st.st_size) != held.size) return;
  std::memcpy(now.data(), section, held.size);
  if (fstat(held.fd, &st) != 0 || static_cast<size_t>(st.st_size) != held.size) return;
  Keep(held.fd, now.data(), held.size);
}

bool SharedSectionIsPrivate(void* section) {
  if (!section) return false;
  for (GuardedSection& g : g_guarded)
    if (g.start.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(section))
      return g.detached.load(std::memory_order_acquire);
  return false;
}

void CloseSharedSection(void* section, size_t size) {
  if (!section || !size) return;
  std::lock_guard<std::mutex> lock(HeldGuard());
  auto it = Held().find(section);
  if (it == Held().end()) return;
  Unguard(section);
  munmap(section, size);
  close(it->second.fd);  // releases this holder's lock
  Held().erase(it);
}

}  // namespace platform
