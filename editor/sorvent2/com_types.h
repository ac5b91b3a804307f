// The COM result and colour types the editor's properties answer with.
#pragma once

#include "platform/com/automation.h"
