#include "platform/program.h"

#include <cstdio>

#include "platform/forms/form.h"

namespace platform {

int RunProgram(const std::function<int()>& body, int endedStatus) {
  int status = endedStatus;
  try {
    status = body();
  } catch (const forms::ProgramEnd&) {
    // Every loop it stood in has unwound: the program has ended.
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}

}  // namespace platform
