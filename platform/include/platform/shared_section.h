// Named shared data sections: our stand-in for a data section of a library
// image that every process loading the library shares. Every process that opens
// one name under the same machine root maps the same bytes, kept in a file below
// $TARVO_ROOT/sections/. An opener while no process holds the section starts it
// again from its initial contents, as a library image's data section starts when
// no process has the library loaded; every holder keeps a shared lock on the file,
// which is how an opener tells. Openers racing with it never see it half made.
// A holder survives another process cutting the file and stays shared: the
// section then holds its initial contents again (see shared_section.cpp). Only
// a file that can never be mapped again leaves the holder with a private copy.
#pragma once
#include <cstddef>

#include "platform/api.h"

namespace platform {

// Longest section name; names are made of letters, digits, '_', '-' and '.',
// and do not begin with '.'.
constexpr size_t kSharedSectionNameMax = 64;

// Maps the section `name` of `size` bytes for reading and writing. When no other
// holder has it open it holds a copy of `initial` (size bytes; null means
// zeros); so does a section found with another size. Null when the name is not a
// valid section name, size is 0, or the section cannot be made or mapped.
PLATFORM_API void* OpenSharedSection(const char* name, size_t size, const void* initial);

// True once the section, held by this process, could not be mapped again after
// its file was cut, so that it is this process's private memory from then on.
PLATFORM_API bool SharedSectionIsPrivate(void* section);

// Unmaps a section from this process; its contents stay for the other holders.
PLATFORM_API void CloseSharedSection(void* section, size_t size);

}  // namespace platform
