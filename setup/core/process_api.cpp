/*
 * Reads /proc in two passes: its numeric folders give process ids and names, then each id's maps
 * file gives the paths it has mapped. CreateLockedModuleList joins the passes, so one index into
 * ids, names and firstModule means one process. The lists are appended to without being cleared;
 * pass them in empty.
 */
#include "process_api.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "updater_app.h"

int CProcessAPI::BuildProcessList(std::vector<DWORD>& ids, std::vector<CSmartString>& names) {
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  std::vector<DWORD> found;
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    unsigned long pid = std::strtoul(e->d_name, &end, 10);
    // The whole name must be a number: "42" passes, "self" and "42x" do not.
    if (pid != 0 && end && *end == '\0') found.push_back(static_cast<DWORD>(pid));
  }
  closedir(proc);
  std::sort(found.begin(), found.end());
  for (DWORD pid : found) {
    std::string base = "/proc/" + std::to_string(pid);
    char exe[4096];
    ssize_t n = readlink((base + "/exe").c_str(), exe, sizeof exe - 1);
    std::string name;
    if (n > 0) {
      std::string path(exe, static_cast<size_t>(n));
      const std::string deleted = " (deleted)";
      // Linux adds this suffix once the program file is unlinked: "/opt/a (deleted)" gives "a".
      if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.erase(path.size() - deleted.size());
      name = path.substr(path.rfind('/') + 1);
    } else {
      std::ifstream comm(base + "/comm");  // another user's process: its short name
      std::getline(comm, name);
    }
    // Skipped before either push, which keeps ids and names in step.
    if (name.empty()) continue;  // ended meanwhile, or a kernel thread
    ids.push_back(pid);
    names.push_back(name.c_str());
  }
  return 1;
}

void CProcessAPI::GetModuleList(DWORD processId, std::vector<CSmartString>& modules) {
  std::string maps = processId == 0 ? "/proc/self/maps" : "/proc/" + std::to_string(processId) + "/maps";
  std::ifstream in(maps);
  // A library is usually mapped in several segments, one line each; the set lasts for this call
  // only, so processes sharing a library each list it.
  std::set<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    if (path.find(" (deleted)") != std::string::npos) continue;
    if (seen.insert(path).second) modules.push_back(path.c_str());
  }
}

int CreateLockedModuleList(CProcessAPI& api, std::vector<DWORD>& ids, std::vector<CSmartString>& names,
                           std::vector<CSmartString>& modules, std::vector<DWORD>& firstModule) {
  if (!api.BuildProcessList(ids, names)) {
    if (g_pApp)
      g_pApp->log().Write("[-----] CDownLoader::CreateLockedModuleList(): Breaking, oProcessAPI.BuildProcessList() failed.");
    return 0;
  }
  for (DWORD pid : ids) {
    // Taken before the append: processes with 3, 0 and 2 modules give 0, 3, 3, and equal
    // neighbours mean an empty range.
    firstModule.push_back(static_cast<DWORD>(modules.size()));
    api.GetModuleList(pid, modules);
  }
  return 1;
}
