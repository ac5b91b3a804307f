/*
 * Wraps the platform's global memory calls so that callers hold only a data pointer, from which
 * the block's handle is found again when it is freed.
 */
#include "text_blocks.h"

#include <algorithm>
#include <cstring>

#include "platform/global_memory.h"

char* NewTextBlock(size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return nullptr;
  char* data = static_cast<char*>(GlobalLock(block));
  if (!data) GlobalFree(block);
  return data;
}

char* CopyToTextBlock(const char* data, int length) {
  // A negative length counts as 0; the terminator comes from the zero fill.
  length = std::max(length, 0);
  char* block = NewTextBlock(static_cast<size_t>(length) + 1);
  if (block && length > 0) std::memcpy(block, data, static_cast<size_t>(length));
  return block;
}

void FreeTextBlock(const void* data) {
  if (!data) return;
  HGLOBAL block = GlobalHandle(data);
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
}
