// QVStub: runs its whole command line, keyword included, either waiting for it
// ("FOREGROUND", or no keyword) or in the background ("BACKGROUND", result 1 at
// once).
#include <string>
#include <vector>

#include "cmd_tokenizer.h"
#include "platform/process.h"
#include "rovamel_main.h"
#include "run_program.h"

int main(int argc, char** argv) {
  char* line = JoinArguments(argc, argv);
  CCmdTokenizer tokens(line);
  CSmartString whole(line);
  std::free(line);
  whole.TrimLeft();
  if (whole.IsEmpty()) return platform::ProcessResult(2, false);
  std::vector<std::string> command = tokens.All();
  for (const std::string& token : command) {
    if (CSmartString(token.c_str()).CompareNoCase("FOREGROUND") == 0) break;
    if (CSmartString(token.c_str()).CompareNoCase("BACKGROUND") == 0) {
      StartDetached(command);
      return platform::ProcessResult(1, true);
    }
  }
  DWORD result = RunAndWait(command);
  return platform::ProcessResult(result, IsSuccessResult(result));
}
