// PXPilot: runs two commands one after the other, hidden, and reports the first
// one's result. The tokens before "END_QV" form the first command, those after
// it the second; each token stays one argument of its command.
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
  if (whole.IsEmpty()) return platform::ProcessResult(0x1000002, false);
  std::vector<std::string> first, second;
  bool after = false;
  for (const std::string& token : tokens.All()) {
    if (CSmartString(token.c_str()).CompareNoCase("END_QV") == 0)
      after = true;
    else
      (after ? second : first).push_back(token);
  }
  DWORD result = RunAndWait(first);
  if (!second.empty()) RunAndWait(second);
  return platform::ProcessResult(result, IsSuccessResult(result));
}
