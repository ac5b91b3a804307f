// The blocks the engine hands out: zero-terminated text in movable,
// zero-filled global memory, returned locked; the receiver unlocks and frees.
#pragma once

#include <cstddef>

// A zero-filled block of size bytes, locked; null when the memory cannot be had.
char* NewTextBlock(size_t size);
// A block holding a copy of length bytes and a terminator.
char* CopyToTextBlock(const char* data, int length);
// Unlocks and frees a block handed out locked.
void FreeTextBlock(const void* data);
