// A child program for the process tests. Commands:
//   result <hex value> <0|1>      reports the value as its result
//   sleep <ms>                    sleeps, then reports 7
//   hold <go> <done>              waits until the file go exists (two minutes
//                                 at most), then writes "go" (or "gave up")
//                                 to the file done and reports 7 (or 8)
//   echo <file> <args...>         writes its arguments, one per line, to file
//   mutex <name> <ms>             opens the named mutex, holds it for ms and
//                                 reports 1 when the name already existed
//   fds <file>                    writes the numbers of its open descriptors
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string cmd = argv[1];
  if (cmd == "result" && argc >= 4)
    return platform::ProcessResult(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 16)), argv[3][0] == '1');
  if (cmd == "sleep" && argc >= 3) {
    usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
    return platform::ProcessResult(7, false);
  }
  if (cmd == "hold" && argc >= 4) {
    bool go = false;
    for (int i = 0; i < 12000 && !(go = access(argv[2], F_OK) == 0); ++i) usleep(10000);
    FILE* f = std::fopen(argv[3], "w");
    if (!f) return 3;
    std::fprintf(f, "%s\n", go ? "go" : "gave up");
    std::fclose(f);
    return platform::ProcessResult(go ? 7 : 8, false);
  }
  if (cmd == "echo" && argc >= 3) {
    FILE* f = std::fopen(argv[2], "w");
    if (!f) return 3;
    for (int i = 3; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
  }
  if (cmd == "mutex" && argc >= 4) {
    HANDLE h = CreateMutexA(nullptr, FALSE, argv[2]);
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    usleep(static_cast<useconds_t>(std::atoi(argv[3])) * 1000);
    CloseHandle(h);
    return platform::ProcessResult(existed ? 1 : 0, true);
  }
  if (cmd == "fds" && argc >= 3) {
    FILE* f = std::fopen(argv[2], "w");
    if (!f) return 3;
    int self = fileno(f);
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d)) {
      int fd = std::atoi(e->d_name);
      if (e->d_name[0] != '.' && fd != self && fd != dirfd(d)) std::fprintf(f, "%d\n", fd);
    }
    closedir(d);
    std::fclose(f);
    return 0;
  }
  return 2;
}
