// Rovamel: the download-and-update program of the suite.
//
// For a script, the exit status says what happened: 0 the update is done or
// there was nothing to update, 2 an update is available (a check with
// "VERIFY"), 1 anything else. The whole 32-bit result is printed as well, and
// a parent that starts Rovamel through the platform receives it as its result.
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"
#include "platform/program.h"
#include "rovamel_main.h"
#include "updater_app.h"

int main(int argc, char** argv) {
  return platform::RunProgram(
      [&] {
        char* line = JoinArguments(argc, argv);
        DWORD code;
        {
          ToolProcess process(true);
          code = RovamelMain(line);
        }
        std::free(line);
        std::printf("Rovamel: result 0x%08X\n", static_cast<unsigned>(code));
        std::fflush(stdout);
        // Failure point 1: the command line was incomplete or named an
        // unknown action or mode.
        if ((code >> 24) == 0x12)
          std::fprintf(stderr,
                       "usage: rovamel SOURCE DEST INFOFILE VERIFY|DOWNLOAD|OVERWRITE FOREGROUND|BACKGROUND PRODUCT "
                       "RETRIES WAIT [LANGID:n] [COMPONENT...]\n");
        platform::ProcessResult(code, RovamelExitStatus(code) == 0);
        return RovamelExitStatus(code);
      },
      1);
}
