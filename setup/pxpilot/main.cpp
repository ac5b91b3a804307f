// PXPilot: runs two commands one after the other, hidden, and reports the first
// one's result. The arguments before "END_QV" form the first command, those
// after it the second; each argument reaches its command exactly as given,
// an empty one or one holding quotes included.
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
        if (argc < 2) return platform::ProcessResult(0x1000002, false);
        std::vector<std::string> first, second;
        bool after = false;
        for (int i = 1; i < argc; ++i) {
          if (CSmartString(argv[i]).CompareNoCase("END_QV") == 0)
            after = true;
          else
            (after ? second : first).push_back(argv[i]);
        }
        DWORD result = RunAndWait(first);
        if (!second.empty()) RunAndWait(second);
        return platform::ProcessResult(result, IsSuccessResult(result));
      },
      1);
}
