#include "shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace vorpel {

std::function<void(const std::string&, const std::string&)>& DocumentRecorder() {
  static std::function<void(const std::string&, const std::string&)> recorder;
  return recorder;
}

bool OpenDocument(const std::string& file, const std::string& folder) {
  if (DocumentRecorder()) {
    DocumentRecorder()(file, folder);
    return true;
  }
  const char* record = std::getenv("VORPEL_RECORD_OPEN");
  if (record && *record) {
    std::printf("open %s\n", file.c_str());
    std::fflush(stdout);
    return true;
  }
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string program = "xdg-open", argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // xdg-open answers at once when no program takes the document (status 3 or
  // 4); a program that opens it may keep the opener waiting for a long time.
  for (int i = 0; i < 30; ++i) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    usleep(50 * 1000);
  }
  // Still busy: reap it in the background.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace vorpel
