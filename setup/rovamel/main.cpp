// Rovamel: the download-and-update program of the suite.
#include <cstdlib>

#include "platform/process.h"
#include "rovamel_main.h"
#include "updater_app.h"

int main(int argc, char** argv) {
  char* line = JoinArguments(argc, argv);
  DWORD code;
  {
    DisplaySession display;
    code = RovamelMain(line);
  }
  std::free(line);
  return platform::ProcessResult(code, code == kExitSuccess || code == kExitNothingToUpdate);
}
