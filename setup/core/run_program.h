// Starting programs for the installation tools: always from an argument vector
// (each argument quoted for the platform's splitter, never a shell), with no
// inherited handles, waiting on the process itself rather than polling for the
// still-running value.
#pragma once

#include <string>
#include <vector>

#include "platform/api.h"

// The result a starter reports when its command cannot be started.
inline constexpr DWORD kNotStarted = 0xFFFFFFFFu;

// The command line that gives exactly these arguments back.
std::string CommandLineOf(const std::vector<std::string>& args);

// Runs the program args[0] (a full path, or a name the platform looks up in its
// program folders) and waits for it. Answers its 32-bit result, or kNotStarted
// with *started false (when given).
DWORD RunAndWait(const std::vector<std::string>& args, bool* started = nullptr,
                 const char* application = nullptr);

// Starts it without waiting; false when it cannot be started.
bool StartDetached(const std::vector<std::string>& args);

// Whether a result a starter passes on means success, for its own exit status:
// 0, or the packed success results of Rovamel and QVInstaller.
bool IsSuccessResult(DWORD result);
