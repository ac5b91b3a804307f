// QVStub: runs its whole command line, keyword included, either waiting for it
// ("FOREGROUND", or no keyword) or in the background ("BACKGROUND", result 1 at
// once). Each argument reaches the command exactly as given.
#include <string>
#include <vector>

#include "common/smart_string.h"
#include "platform/process.h"
#include "platform/program.h"
#include "rovamel_main.h"
#include "run_program.h"

int main(int argc, char** argv) {
  return platform::RunProgram(
      [&] {
        if (argc < 2) return platform::ProcessResult(2, false);
        std::vector<std::string> command(argv + 1, argv + argc);
        for (const std::string& token : command) {
          if (CSmartString(token.c_str()).CompareNoCase("FOREGROUND") == 0) break;
          if (CSmartString(token.c_str()).CompareNoCase("BACKGROUND") == 0) {
            StartDetached(command);
            return platform::ProcessResult(1, true);
          }
        }
        DWORD result = RunAndWait(command);
        return platform::ProcessResult(result, IsSuccessResult(result));
      },
      1);
}
