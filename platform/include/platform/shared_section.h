// Named shared data sections: our stand-in for a data section of a library
// image that every process loading the library shares. Every process that opens
// one name under the same machine root maps the same bytes, kept in a file below
// $TARVO_ROOT/sections/. The first opener on a machine root creates the section
// with its initial contents; openers racing with it never see it half made.
#pragma once
#include <cstddef>

#include "platform/api.h"

namespace platform {

// Longest section name; names are made of letters, digits, '_', '-' and '.',
// and do not begin with '.'.
constexpr size_t kSharedSectionNameMax = 64;

// Maps the section `name` of `size` bytes for reading and writing. When the
// section does not exist yet it is created holding a copy of `initial` (size
// bytes; null means zeros). Null when the name is not a valid section name, size
// is 0, the section cannot be made or mapped, or it exists with another size.
PLATFORM_API void* OpenSharedSection(const char* name, size_t size, const void* initial);

// Unmaps a section from this process; its contents stay for the other
// processes and for later openers.
PLATFORM_API void CloseSharedSection(void* section, size_t size);

}  // namespace platform
