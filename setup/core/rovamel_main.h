// Rovamel's program entry, callable in-process: the single-instance rule, the
// application object, the command line, the product update and the packed
// result.
#pragma once

#include "platform/api.h"

DWORD RovamelMain(const char* commandLine);

// The command line of the program's arguments (without its own name), each
// quoted again where it needs it.
char* JoinArguments(int argc, char** argv);
