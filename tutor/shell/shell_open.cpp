#include "shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace vorpel {

std::function<void(const std::string&, const std::string&)>& DocumentRecorder() {
  static std::function<void(const std::string&, const std::string&)> recorder;
  return recorder;
}

void OpenDocument(const std::string& file, const std::string& folder) {
  if (DocumentRecorder()) return DocumentRecorder()(file, folder);
  const char* record = std::getenv("VORPEL_RECORD_OPEN");
  if (record && *record) {
    std::printf("open %s\n", file.c_str());
    std::fflush(stdout);
    return;
  }
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string program = "xdg-open", argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The opener may outlive the call; reap it in the background.
  if (rc == 0) std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace vorpel
