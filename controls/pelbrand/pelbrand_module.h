// What the module's exports reach inside it.
#pragma once

#include "platform/bstr.h"

namespace pelbrand {
// The COM string helper's free, for the export of that name.
void FreeText(BSTR* text);
}  // namespace pelbrand
