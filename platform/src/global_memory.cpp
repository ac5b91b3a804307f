/*
 * Hands out memory through the Win32 Global* calls, backed by the C heap and one process-wide
 * table behind a mutex. A fixed block's handle is its data address, so growing the block can
 * change the handle; a movable block's handle is a separate token that stays the same while the
 * data is replaced. Handles passed in are looked up in the table before any memory is touched, and
 * failures are reported through SetLastError. Callers lock a movable block to get its address; an
 * empty one has none and counts as discarded.
 */
#include "platform/global_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/errors.h"

namespace platform {
namespace {

// GlobalAlloc and GlobalReAlloc reject a bit outside this set. Of the accepted bits only
// GMEM_MOVEABLE, GMEM_ZEROINIT and, when reallocating, GMEM_MODIFY change what happens.
constexpr UINT kKnownFlags = GMEM_MOVEABLE | GMEM_NOCOMPACT | GMEM_NODISCARD | GMEM_ZEROINIT | GMEM_MODIFY |
                             GMEM_DISCARDABLE | GMEM_SHARE | 0x0004u /* GMEM_NOT_BANKED */ | 0x0400u /* GMEM_NOTIFY */ |
                             0x1000u /* GMEM_LOWER */;

struct Block {
  char* data = nullptr;  // null for a discarded (empty movable) block
  size_t size = 0;
  bool movable = false;
  unsigned locks = 0;
};

// A movable block's handle is the address of this token, never the data.
struct Token {
  char unused;
};

struct Table {
  std::mutex lock;
  std::unordered_map<HGLOBAL, Block> blocks;
};

Table& Blocks() {
  static auto* t = new Table;  // lives until exit: blocks may be freed late
  return *t;
}

// The system's blocks live in a 32-bit address space: a larger request is
// refused as out of memory rather than attempted.
constexpr size_t kMaxBlock = 0x7FFFFFFF;

char* NewData(size_t bytes, bool zero) {
  if (bytes > kMaxBlock) return nullptr;
  // One byte more for an empty fixed block, which still has an address.
  char* p = static_cast<char*>(zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1));
  return p;
}

// The caller must hold the table's lock, and the pointer is good only until the entry is erased.
Block* FindBlock(Table& t, HGLOBAL h) {
  if (!h) return nullptr;
  auto it = t.blocks.find(h);
  return it == t.blocks.end() ? nullptr : &it->second;
}

}  // namespace

size_t GlobalBlockCount() {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  return t.blocks.size();
}

}  // namespace platform

using namespace platform;

extern "C" HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (flags & ~kKnownFlags) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Block b;
  b.movable = (flags & GMEM_MOVEABLE) != 0;
  b.size = bytes;
  // A movable block of zero bytes starts out discarded: it gets a handle, but GlobalLock answers
  // ERROR_DISCARDED until GlobalReAlloc gives it a size.
  if (!b.movable || bytes > 0) {
    b.data = NewData(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!b.data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  HGLOBAL h = b.movable ? static_cast<HGLOBAL>(new Token) : static_cast<HGLOBAL>(b.data);
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  t.blocks[h] = b;
  return h;
}

extern "C" void* GlobalLock(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = FindBlock(t, mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!b->movable) return b->data;
  if (!b->data) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  if (b->locks < GMEM_LOCKCOUNT) ++b->locks;
  return b->data;
}

extern "C" BOOL GlobalUnlock(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = FindBlock(t, mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->movable || b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // FALSE here means fully unlocked, told from failure by ERROR_SUCCESS. After two locks the
  // unlocks give TRUE, then FALSE with ERROR_SUCCESS, then FALSE with ERROR_NOT_LOCKED.
  if (--b->locks == 0) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  return TRUE;
}

extern "C" HGLOBAL GlobalFree(HGLOBAL mem) {
  Block b;
  {
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(mem);
    if (!mem || it == t.blocks.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return mem;
    }
    b = it->second;
    // The entry goes before the memory does: once freed, the address may be given to another
    // thread's new block, whose entry a later erase would remove.
    t.blocks.erase(it);
  }
  std::free(b.data);
  if (b.movable) delete static_cast<Token*>(mem);
  return nullptr;
}

extern "C" SIZE_T GlobalSize(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = FindBlock(t, mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return b->data ? b->size : 0;
}

extern "C" HGLOBAL GlobalHandle(const void* data) {
  if (!data) return nullptr;
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  if (FindBlock(t, const_cast<void*>(data))) return const_cast<void*>(data);  // a fixed block
  // Only a block's starting address matches; a pointer into its middle is not found.
  for (auto& [h, b] : t.blocks)
    if (b.data == data) return h;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

extern "C" UINT GlobalFlags(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = FindBlock(t, mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GMEM_INVALID_HANDLE;
  }
  return (b->locks & GMEM_LOCKCOUNT) | (b->movable && !b->data ? GMEM_DISCARDED : 0u);
}

extern "C" HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  if (flags & ~kKnownFlags) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Table& t = Blocks();
  std::unique_lock<std::mutex> g(t.lock);
  Block* b = FindBlock(t, mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (flags & GMEM_MODIFY) return mem;  // attributes only: nothing to change here
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  if (bytes == b->size && b->data) return mem;
  if (!b->movable) {
    // A fixed block is its own handle: it moves only when the caller allows it.
    if (bytes <= b->size) {
      // The data stays in place and the spare room is forgotten: 100 bytes cut to 40 cannot later
      // grow to 80 without GMEM_MOVEABLE.
      b->size = bytes;
      return mem;
    }
    if (!(flags & GMEM_MOVEABLE)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    char* p = NewData(bytes, false);
    if (!p) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    std::memcpy(p, b->data, b->size);
    std::memset(p + b->size, 0, zero ? bytes - b->size : 0);
    // Copied out before the erase, which destroys the entry b points to. The new address is also
    // the new handle, and the old one stops being valid.
    Block moved = *b;
    moved.data = p;
    moved.size = bytes;
    std::free(b->data);
    t.blocks.erase(mem);
    t.blocks[p] = moved;
    return p;
  }
  if (b->locks > 0 && !(flags & GMEM_MOVEABLE) && bytes > b->size) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // a locked block must stay where it is
    return nullptr;
  }
  if (bytes == 0) {  // a movable block shrunk to nothing is discarded
    std::free(b->data);
    b->data = nullptr;
    b->size = 0;
    b->locks = 0;
    return mem;
  }
  // Allocated before the old data is released, so a failure leaves the block as it was.
  char* p = NewData(bytes, false);
  if (!p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // With GMEM_ZEROINIT, growing 10 bytes to 16 copies 10 and clears the last 6; a discarded block
  // has nothing to copy, so all of it is new.
  size_t keep = b->data ? std::min(b->size, bytes) : 0;
  if (keep) std::memcpy(p, b->data, keep);
  std::memset(p + keep, 0, zero ? bytes - keep : 0);
  std::free(b->data);
  b->data = p;
  b->size = bytes;
  return mem;
}
