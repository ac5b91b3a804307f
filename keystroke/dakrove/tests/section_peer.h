// For tests of a shared section between processes started each on its own: a
// peer program run by fork and exec, which answers one line for each command
// on its standard input, and the ways another process can make the section's
// name stop naming the file its holders map.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace sectiontest {

class Peer {
 public:
  Peer(const std::string& program, const std::string& argument) {
    signal(SIGPIPE, SIG_IGN);  // a peer that ended is seen as "gone"
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Peer() {
    if (to_) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_) std::fclose(from_);
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  // The answer to one command; "gone" when the program has ended.
  std::string Ask(const std::string& command) {
    if (!to_ || !from_) return "gone";
    std::fputs((command + "\n").c_str(), to_);
    std::fflush(to_);
    char line[512];
    if (!std::fgets(line, sizeof line, from_)) return "gone";
    std::string answer = line;
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

// One way the name can stop naming the held file; each can be made again and
// again, and leaves nothing at the name but what the section's rules allow
// (a holder or an opener makes it again).
struct NameChange {
  const char* what;
  std::function<void()> make;
};

// The file `name` of the sections folder: deleted, replaced by a copy renamed
// over it, renamed away (a copy of it kept under another name), its name
// removed while a hard link keeps it, the folder renamed away, and the folder
// replaced by another holding a copy of the file.
inline std::vector<NameChange> NameChanges(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string file = folder + "/" + name;
  return {
      {"deleted", [=] { ASSERT_EQ(unlink(file.c_str()), 0); }},
      {"replaced by a copy",
       [=] {
         fs::copy_file(file, file + "-copy", fs::copy_options::overwrite_existing);
         ASSERT_EQ(rename((file + "-copy").c_str(), file.c_str()), 0);
       }},
      {"renamed away", [=] { ASSERT_EQ(rename(file.c_str(), (file + ".bak").c_str()), 0); }},
      {"a hard link kept, the name removed",
       [=] {
         fs::remove(file + ".kept");
         ASSERT_EQ(link(file.c_str(), (file + ".kept").c_str()), 0);
         ASSERT_EQ(unlink(file.c_str()), 0);
       }},
      {"the folder renamed",
       [=] {
         fs::remove_all(folder + "-moved");
         ASSERT_EQ(rename(folder.c_str(), (folder + "-moved").c_str()), 0);
       }},
      {"the folder replaced",
       [=] {
         fs::remove_all(folder + "-old");
         ASSERT_EQ(rename(folder.c_str(), (folder + "-old").c_str()), 0);
         fs::create_directories(folder);
         fs::copy_file(folder + "-old/" + name, file);
       }},
  };
}

// The file's size changed by another process: cut to 4 bytes or to 6 (inside
// a field of either section), or appended to.
inline std::vector<NameChange> SizeDamages(const std::string& file) {
  namespace fs = std::filesystem;
  return {
      {"cut to 4 bytes", [=] { fs::resize_file(file, 4); }},
      {"cut to 6 bytes", [=] { fs::resize_file(file, 6); }},
      {"appended to", [=] { std::ofstream(file, std::ios::binary | std::ios::app) << "appended"; }},
  };
}

// How many of a library's log files in folder (those whose names begin with
// prefix, its switch file "...Log.ini" aside) hold the phrase.
inline int LogsSaying(const std::string& folder, const std::string& prefix, const std::string& phrase) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name.find("Log.ini") != std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    count += text.find(phrase) != std::string::npos;
  }
  return count;
}

// What the folder changes leave beside the sections folder.
inline void RemoveLeftOvers(const std::string& folder) {
  for (const char* left : {"-moved", "-old"}) std::filesystem::remove_all(folder + left);
}

}  // namespace sectiontest
