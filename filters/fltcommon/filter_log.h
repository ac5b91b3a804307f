// Trace lines of the filters, with the source position of the call, through a
// log that may be null.
#pragma once

#include "common/log_message.h"

#define FLT_LOG(log, ...) LOG_TRACE(log, __FILE__, __LINE__, __VA_ARGS__)
