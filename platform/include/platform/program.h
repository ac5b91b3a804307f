// What every program's main runs its body through: the one place where the
// form toolkit's End (a screen's Exit, or a window's close that the program
// gives no handler of its own) stops a program, whatever loops it stands in,
// so that it never passes main; the program then ends with the status given
// for it, its output flushed.
#pragma once

#include <functional>

#include "platform/api.h"

namespace platform {

PLATFORM_API int RunProgram(const std::function<int()>& body, int endedStatus = 0);

}  // namespace platform
