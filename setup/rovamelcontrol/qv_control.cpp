/*
 * Turns a host's command line into one run of a suite program. put_szCommandLine splits the line,
 * SuiteProgram swaps the first token for the full path that the paths ini gives, and what
 * RunAndWait returns is kept in result_ for the header's getters to split.
 */
#include "qv_control.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/reg_ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "run_program.h"

namespace {

constexpr size_t kMaxCommand = 1023;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A path as the platform finds it, without "." and ".." or doubled separators.
std::string Normal(const std::string& path) {
  return std::filesystem::path(platform::ResolvePath(path.c_str())).lexically_normal().string();
}

}  // namespace

std::string CQVControl::SuiteProgram(const std::string& token) {
  std::string name = token;
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  name = Lower(name);
  // "Rovamel.exe" becomes "rovamel"; a token that is just ".exe" keeps its four characters and
  // fails the name check.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
  if (name != "rovamel" && name != "qvinstaller") return std::string();
  CSmartString folder = ReadPathsIniValue("Rovamel", name.c_str());
  if (!IsAbsoluteFolder(folder)) return std::string();
  std::string path = Normal(std::string(folder) + "/" + name);
  // A folder named by the token itself must be that same folder.
  std::string stripped = token;
  if (Lower(stripped).size() > 4 && Lower(stripped).compare(stripped.size() - 4, 4, ".exe") == 0)
    stripped.resize(stripped.size() - 4);
  // A bare name has no folder to compare, so it goes straight to the lookup.
  if (slash != std::string::npos && Normal(stripped) != path) return std::string();
  return platform::FindProgram(path);
}

long CQVControl::put_szCommandLine(const char* commandLine) {
  // Set before any check, so a refused command cannot show the result of the one before.
  result_ = kNotStarted;
  std::string line = commandLine ? commandLine : "";
  if (line.size() > kMaxCommand) return 0;
  std::vector<std::string> args = platform::SplitCommandLine(line.c_str());
  if (args.empty()) return 0;
  std::string program = SuiteProgram(args[0]);
  if (program.empty()) return 0;
  args[0] = program;
  result_ = RunAndWait(args);
  return 0;
}
