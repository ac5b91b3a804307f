/*
 * Starts child programs with fork and execve, finds their files, splits and quotes command lines,
 * and backs named mutexes with file locks. A Unix exit status carries only 8 bits, so
 * CreateProcessA gives each child a pipe, named in its environment, through which ProcessResult
 * can send a full 32-bit result. The child picks the pipe up before main, and the parent reads it
 * in ProcessState::Reap once the child has ended. The process and thread handles of a child share
 * one ProcessState, which GetExitCodeProcess and WaitForSingleObject both query through Reap.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/paths.h"

extern char** environ;

namespace platform {

namespace {

// The value has the form "descriptor:parent pid", written by CreateProcessA and parsed by
// TakeResultChannel; change both together.
constexpr const char* kChannelVariable = "TARVO_RESULT_CHANNEL";

// The result channel this process was given by its parent, or -1.
int g_resultChannel = -1;

// Runs when the layer is loaded, before main: takes the channel meant for this
// process and removes it from the environment, so that the programs this one
// starts never see it. A channel that names another parent (the variable passed
// through a program that does not use this layer) is not ours.
__attribute__((constructor)) void TakeResultChannel() {
  const char* value = std::getenv(kChannelVariable);
  if (!value) return;
  int fd = -1;
  long parent = -1;
  // "3:1200" is accepted only when the parent really is process 1200 and descriptor 3 is open.
  // Standard descriptors, 0 to 2, are refused.
  if (std::sscanf(value, "%d:%ld", &fd, &parent) == 2 && parent == static_cast<long>(getppid()) && fd > 2 &&
      fcntl(fd, F_GETFD) != -1) {
    // The descriptor had to survive the exec that started this program, but must not pass on to
    // the programs it starts.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    g_resultChannel = fd;
  }
  unsetenv(kChannelVariable);
}

bool IsProgramFile(const std::string& path) {
  struct stat st;
  // The regular-file test matters because folders usually have execute permission too.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithExe(const std::string& name) {
  return name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), ".exe");
}

// name, or name without ".exe", inside folder ("" for a name with its folder).
std::string ProgramIn(const std::string& folder, const std::string& name) {
  std::string candidate = folder.empty() ? name : folder + "/" + name;
  std::string resolved = ResolvePath(candidate.c_str());
  if (IsProgramFile(resolved)) return resolved;
  if (EndsWithExe(name)) {
    std::string bare = candidate.substr(0, candidate.size() - 4);
    resolved = ResolvePath(bare.c_str());
    if (IsProgramFile(resolved)) return resolved;
  }
  return std::string();
}

std::string ProgramFolder() {
  char self[4096];
  // readlink writes no terminator, so one byte is kept back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return std::string();
  self[n] = '\0';
  std::string path(self);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// What is known of one child, owned jointly by its handles and by any thread waiting on it.
struct ProcessState {
  pid_t pid = -1;
  int resultFd = -1;
  bool ended = false;
  DWORD code = STILL_ACTIVE;
  std::mutex lock;

  ~ProcessState() {
    // A single attempt that does not wait: dropping the last handle must not block on a child that
    // is still running.
    if (!ended && pid > 0) waitpid(pid, nullptr, WNOHANG);
    if (resultFd >= 0) close(resultFd);
  }

  // Reaps the process when it has ended (waiting for it when block is set) and
  // answers whether it has.
  bool Reap(bool block) {
    // The lock lets one thread reap and the others see ended. Once reaped, the pid may be given to
    // another process, so waitpid must not be called for it again.
    std::lock_guard<std::mutex> guard(lock);
    if (ended) return true;
    int status = 0;
    pid_t r;
    do r = waitpid(pid, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    // With WNOHANG, 0 means that the child is still running.
    if (r == 0) return false;
    ended = true;
    if (r < 0) {
      code = 1;  // not our child any more: nothing to learn
      return true;
    }
    unsigned char bytes[4];
    ssize_t got = 0;
    if (resultFd >= 0) {
      // Read only after the child has ended, so anything it sent is already in the pipe.
      do got = read(resultFd, bytes, sizeof bytes);
      while (got < 0 && errno == EINTR);
    }
    if (got == 4) {
      // The low byte comes first, as ProcessResult writes it. Bytes 44, 1, 0, 0 give 44 + 256 =
      // 300, where the exit status alone could carry only 44.
      code = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
             static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
    } else if (WIFEXITED(status)) {
      code = static_cast<DWORD>(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      // Follows the shell convention: a child killed by signal 9 reports 137.
      code = 128u + static_cast<DWORD>(WTERMSIG(status));
    } else {
      code = 1;
    }
    return true;
  }
};

class ProcessObject : public Object {
 public:
  explicit ProcessObject(std::shared_ptr<ProcessState> state) : state(std::move(state)) {}
  std::shared_ptr<ProcessState> state;
};

// Holds the lock file of a named mutex, or -1 for an unnamed mutex or a name that somebody else
// owns.
class MutexObject : public Object {
 public:
  explicit MutexObject(int fd) : fd(fd) {}
  ~MutexObject() override {
    if (fd >= 0) close(fd);  // releases the name when this handle owned it
  }
  int fd;
};

std::vector<std::string> ParseEnvironmentBlock(const char* block) {
  std::vector<std::string> out;
  // The block is a run of zero-terminated strings closed by an empty one, so "A=1", "B=2" and an
  // empty string give two entries.
  for (const char* p = block; *p; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

}  // namespace

// Splits by the quoting rules of Windows programs. Spans receive the half-open byte range of each
// argument in the original text, quotes included: a "b c" gives the arguments a and b c with spans
// (0, 1) and (2, 7). Null gives no arguments.
std::vector<std::string> SplitCommandLine(const char* commandLine, std::vector<std::pair<size_t, size_t>>* spans) {
  std::vector<std::string> args;
  if (spans) spans->clear();
  if (!commandLine) return args;
  const char* p = commandLine;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    const size_t begin = static_cast<size_t>(p - commandLine);
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
      if (*p == '\\') {
        size_t slashes = 0;
        while (*p == '\\') {
          ++slashes;
          ++p;
        }
        if (*p == '"') {
          // 2n backslashes and a quote: n backslashes, the quote toggles; 2n+1:
          // n backslashes and a literal quote.
          arg.append(slashes / 2, '\\');
          // With an even count the quote is left in place, and the next turn of the loop treats it
          // as an opening or closing one.
          if (slashes % 2) {
            arg += '"';
            ++p;
          }
        } else {
          arg.append(slashes, '\\');
        }
      } else if (*p == '"') {
        if (quoted && p[1] == '"') {  // "" inside quotes is one quote
          arg += '"';
          p += 2;
        } else {
          quoted = !quoted;
          ++p;
        }
      } else {
        arg += *p++;
      }
    }
    args.push_back(arg);
    if (spans) spans->emplace_back(begin, static_cast<size_t>(p - commandLine));
  }
  return args;
}

// The reverse of SplitCommandLine for one argument. An empty argument becomes a pair of quotes,
// since it would otherwise vanish from the line.
std::string QuoteArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') {
      // Backslashes matter only before a quote: each is doubled and one more escapes the quote, so
      // one backslash and a quote become three backslashes and a quote.
      out.append(slashes * 2 + 1, '\\');
    } else {
      out.append(slashes, '\\');
    }
    slashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled because the closing quote follows them and would otherwise be
  // read as a literal one.
  out.append(slashes * 2, '\\');
  out += '"';
  return out;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return std::string();
  bool hasFolder = name.find_first_of("/\\") != std::string::npos ||
                   (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
  if (hasFolder) return ProgramIn(std::string(), name);
  // The order decides which program wins when several folders hold the name: this program's own
  // folder, the two system folders, then PATH from left to right.
  std::vector<std::string> folders = {ProgramFolder(), WindowsFolder() + "/system32", WindowsFolder()};
  if (const char* path = std::getenv("PATH")) {
    std::string all(path);
    size_t start = 0;
    while (start <= all.size()) {
      size_t colon = all.find(':', start);
      if (colon == std::string::npos) colon = all.size();
      std::string folder = all.substr(start, colon - start);
      if (!folder.empty() && folder[0] == '/') folders.push_back(folder);  // never a relative folder
      start = colon + 1;
    }
  }
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::string found = ProgramIn(folder, name);
    if (!found.empty()) return found;
  }
  return std::string();
}

// Sends the full result to the parent when there is a channel, and returns the plain status for
// main to return. The channel is closed after the first call, so a later call sends nothing.
int ProcessResult(DWORD result, bool success) {
  if (g_resultChannel >= 0) {
    unsigned char bytes[4] = {static_cast<unsigned char>(result), static_cast<unsigned char>(result >> 8),
                              static_cast<unsigned char>(result >> 16), static_cast<unsigned char>(result >> 24)};
    ssize_t n;
    do n = write(g_resultChannel, bytes, sizeof bytes);
    while (n < 0 && errno == EINTR);
    close(g_resultChannel);
    g_resultChannel = -1;
  }
  return success ? 0 : 1;
}

}  // namespace platform

using platform::ProcessObject;
using platform::ProcessState;

extern "C" BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, void*, void*, BOOL inheritHandles,
                               DWORD, void* environment, LPCSTR currentDirectory, STARTUPINFOA*,
                               PROCESS_INFORMATION* info) {
  std::vector<std::string> args = platform::SplitCommandLine(commandLine);
  std::string program;
  if (application && *application) {
    program = platform::FindProgram(application);
    // The command line still supplies the child's argv[0] when it has one; the application name
    // fills in only when it is empty.
    if (args.empty()) args.push_back(application);
  } else if (!args.empty()) {
    program = platform::FindProgram(args[0]);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string folder;
  if (currentDirectory && *currentDirectory) {
    folder = platform::ResolvePath(currentDirectory);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }

  // The result pipe carries the exit code later; the failure pipe tells the parent at once whether
  // chdir or execve failed.
  int result[2], failure[2];
  if (pipe2(result, O_CLOEXEC) != 0) return platform::SetLastErrorFromErrno(errno), FALSE;
  if (pipe2(failure, O_CLOEXEC) != 0) {
    int err = errno;
    close(result[0]);
    close(result[1]);
    platform::SetLastErrorFromErrno(err);
    return FALSE;
  }
  // Without inheritance the child keeps only its standard descriptors and the
  // channel, which goes to descriptor 3.
  int channel = inheritHandles ? result[1] : 3;

  std::vector<std::string> env;
  if (environment) {
    env = platform::ParseEnvironmentBlock(static_cast<const char*>(environment));
  } else {
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
  }
  std::string prefix = std::string(platform::kChannelVariable) + "=";
  // Removes any channel entry already in the environment, so the child finds only the one added
  // next.
  std::erase_if(env, [&](const std::string& e) { return e.compare(0, prefix.size(), prefix) == 0; });
  env.push_back(prefix + std::to_string(channel) + ":" + std::to_string(getpid()));

  // Everything the child needs is made before the fork: after it, only calls
  // that are safe in a forked child of a threaded program.
  std::vector<char*> argv, envp;
  // These pointers reach into args and env, so neither vector may change from here to the execve.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* dir = folder.empty() ? nullptr : folder.c_str();

  pid_t pid = fork();
  if (pid == 0) {
    if (inheritHandles) {
      // Clearing close-on-exec lets the descriptor survive under its own number, the one already
      // written into the environment.
      fcntl(result[1], F_SETFD, 0);
    } else {
      // The failure pipe must survive the descriptor sweep until exec.
      int failFd = failure[1];
      // The failure pipe must leave 3 before the result pipe is copied there, or dup2 would close
      // it. The result pipe in turn is copied before 4 is overwritten, as it may be sitting on 4.
      if (failFd == 3) {
        failFd = fcntl(failFd, F_DUPFD_CLOEXEC, 4);
      }
      if (result[1] != 3) {
        dup2(result[1], 3);  // the copy is not close-on-exec
      } else {
        // Already in place: dup2 onto itself would leave close-on-exec set.
        fcntl(3, F_SETFD, 0);
      }
      if (failFd != 4) {
        dup2(failFd, 4);
        // dup2 clears close-on-exec on the copy. Without it the program would keep the pipe open
        // and the parent's read below would not return until it ended.
        fcntl(4, F_SETFD, FD_CLOEXEC);
      }
      failure[1] = 4;
      close_range(5, ~0u, 0);
    }
    if (dir && chdir(dir) != 0) {
      int err = errno;
      (void)!write(failure[1], &err, sizeof err);
      // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would
      // run and flush a second time.
      _exit(127);
    }
    execve(program.c_str(), argv.data(), envp.data());
    int err = errno;
    (void)!write(failure[1], &err, sizeof err);
    _exit(127);
  }
  // Saved first, because the close calls may change errno.
  int forkError = errno;
  // The parent must drop its own write ends, or its read of the failure pipe would never see the
  // end of the data.
  close(result[1]);
  close(failure[1]);
  if (pid < 0) {
    close(result[0]);
    close(failure[0]);
    platform::SetLastErrorFromErrno(forkError);
    return FALSE;
  }
  int childError = 0;
  ssize_t got;
  // Blocks until the child's fate is known: a successful execve closes the pipe and gives 0 bytes,
  // a failure delivers the errno.
  do got = read(failure[0], &childError, sizeof childError);
  while (got < 0 && errno == EINTR);
  close(failure[0]);
  if (got == sizeof childError) {
    // Reaps the child that failed to start, so that no zombie is left.
    waitpid(pid, nullptr, 0);
    close(result[0]);
    platform::SetLastErrorFromErrno(childError);
    return FALSE;
  }
  // A descendant may still hold the write end after the child has ended; without O_NONBLOCK the
  // read in Reap could then hang.
  fcntl(result[0], F_SETFL, O_NONBLOCK);
  auto state = std::make_shared<ProcessState>();
  state->pid = pid;
  state->resultFd = result[0];
  if (info) {
    // Two separate handles on one state: the caller closes both, and the state lives until the
    // last is gone.
    info->hProcess = platform::RegisterHandle(new ProcessObject(state));
    info->hThread = platform::RegisterHandle(new ProcessObject(state));
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

extern "C" BOOL GetExitCodeProcess(HANDLE process, DWORD* code) {
  auto* p = platform::HandleAs<ProcessObject>(process);
  if (!p || !code) {
    SetLastError(p ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *code = p->state->Reap(false) ? p->state->code : STILL_ACTIVE;
  return TRUE;
}

extern "C" DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  if (platform::HandleAs<platform::MutexObject>(object)) return WAIT_OBJECT_0;
  auto* p = platform::HandleAs<ProcessObject>(object);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  // Keeps the state alive through the wait, even if another thread closes the handle meanwhile.
  std::shared_ptr<ProcessState> state = p->state;
  if (milliseconds == INFINITE) {
    state->Reap(true);
    return WAIT_OBJECT_0;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    // Checked before the deadline, so a timeout of 0 still makes one test.
    if (state->Reap(false)) return WAIT_OBJECT_0;
    if (std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

extern "C" UINT WinExec(LPCSTR commandLine, UINT) {
  std::string line = commandLine ? commandLine : "";
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
    return GetLastError() == ERROR_FILE_NOT_FOUND ? ERROR_FILE_NOT_FOUND : 0;
  // Closing the handles does not end the program; it runs on by itself.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  // WinExec reports success by any value above 31.
  return 33;
}

extern "C" DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// Creates or opens a mutex by name. Ownership is an exclusive flock on a file, not the file's
// existence: the system drops the lock when its owner exits, even by a crash, so a file left
// behind blocks nobody.
extern "C" HANDLE CreateMutexA(void*, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return platform::RegisterHandle(new platform::MutexObject(-1));
  }
  std::string folder = platform::MachineRoot() + "/locks";
  mkdir(folder.c_str(), 0755);
  std::string file;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // Mutex names become file names that ignore case and hold no separators: "Global\App" gives
    // "global_app.mutex".
    file += (c == '/' || c == '\\') ? '_' : static_cast<char>(std::tolower(c));
  }
  std::string path = folder + "/" + file + ".mutex";
  // O_CLOEXEC matters here: a child that inherited the descriptor would keep the lock after this
  // process had gone.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    platform::SetLastErrorFromErrno(errno);
    return nullptr;
  }
  int rc;
  // LOCK_NB makes a taken name fail at once. Each open has its own lock, so a second handle within
  // this same process is also told that the name exists.
  do rc = flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    SetLastError(ERROR_SUCCESS);
    return platform::RegisterHandle(new platform::MutexObject(fd));
  }
  // Someone owns the name: this handle only learns so.
  close(fd);
  HANDLE h = platform::RegisterHandle(new platform::MutexObject(-1));
  // Set after RegisterHandle, so that nothing done there can overwrite the code the caller tests
  // for.
  SetLastError(ERROR_ALREADY_EXISTS);
  return h;
}
