// CProcessAPI: the running processes and the files each has mapped, from /proc
// (this system's process table; a process whose files cannot be read, such as
// another user's, contributes none).
#pragma once

#include <vector>

#include "common/smart_string.h"
#include "platform/api.h"

class CProcessAPI {
 public:
  // Process ids with their names (the program file's name, as the process table
  // shows it), in the order of the table.
  int BuildProcessList(std::vector<DWORD>& ids, std::vector<CSmartString>& names);
  // Appends the full paths of the files the process has mapped (its program
  // and its libraries), each once; process id 0 is this process.
  void GetModuleList(DWORD processId, std::vector<CSmartString>& modules);
};

// Builds the locking-process lists: the processes, their names, all their
// modules one process after another, and each process's first module index.
int CreateLockedModuleList(CProcessAPI& api, std::vector<DWORD>& ids, std::vector<CSmartString>& names,
                           std::vector<CSmartString>& modules, std::vector<DWORD>& firstModule);
