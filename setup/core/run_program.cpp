/*
 * Both starters build one quoted command line from the argument vector; one blocks and passes on
 * the exit code, the other does not wait.
 */
#include "run_program.h"

#include "platform/handles.h"
#include "platform/process.h"
#include "updater_app.h"

std::string CommandLineOf(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += platform::QuoteArgument(a);
  }
  return line;
}

DWORD RunAndWait(const std::vector<std::string>& args, bool* started, const char* application) {
  if (started) *started = false;
  if (args.empty()) return kNotStarted;
  std::string line = CommandLineOf(args);
  PROCESS_INFORMATION info{};
  // The command line parameter is a writable buffer, hence data() on a local string; with a null
  // application the program comes from its first token.
  if (!CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, nullptr,
                      &info))
    return kNotStarted;
  if (started) *started = true;
  WaitForSingleObject(info.hProcess, INFINITE);
  // Stays the answer if the exit code can't be read, so only *started tells that from a failed
  // start.
  DWORD code = kNotStarted;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return code;
}

bool StartDetached(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  // WinExec reports errors as values up to 31.
  return WinExec(CommandLineOf(args).c_str(), SW_SHOW) > 31;
}

bool IsSuccessResult(DWORD result) { return result == 0 || result == kExitSuccess || result == kExitNothingToUpdate; }
