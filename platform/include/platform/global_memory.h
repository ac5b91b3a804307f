// Global memory: the blocks that cross between components and the clipboard.
//
// Supported:
// - Fixed blocks (GMEM_FIXED): the handle is the data pointer itself, as on
//   Windows; GlobalLock answers that pointer and keeps no count.
// - Movable blocks (GMEM_MOVEABLE): the handle is a token of its own; every
//   GlobalLock adds one to the lock count and answers the data, GlobalUnlock
//   takes one off. A movable block of 0 bytes is "discarded": it has a handle
//   but GlobalLock answers null.
// - GMEM_ZEROINIT zero-fills a new block and the growth of a reallocated one.
// - GMEM_DDESHARE/GMEM_SHARE are accepted and mean nothing (one process).
// - GlobalSize answers exactly the size asked for (never a rounded-up size), so
//   a reader bounded by it never reads past what the writer wrote.
// - Every call checks its handle against the table of live blocks: a stale or
//   foreign handle fails (ERROR_INVALID_HANDLE) instead of being dereferenced.
// Not supported: discardable blocks (GMEM_DISCARDABLE is accepted, the block is
// never discarded), GlobalDiscard, GlobalWire, the local-heap twins.
#pragma once
#include <cstddef>

#include "platform/api.h"

typedef HANDLE HGLOBAL;
typedef size_t SIZE_T;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_NOCOMPACT 0x0010u
#define GMEM_NODISCARD 0x0020u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_DISCARDABLE 0x0100u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// GlobalFlags: the lock count in the low byte, and this bit for a discarded block.
#define GMEM_DISCARDED 0x4000u
#define GMEM_LOCKCOUNT 0x00FFu
#define GMEM_INVALID_HANDLE 0x8000u

#ifndef ERROR_DISCARDED
#define ERROR_DISCARDED 157L
#endif
#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158L
#endif

extern "C" {
// Null (ERROR_NOT_ENOUGH_MEMORY) when the memory cannot be had; unknown flag
// bits fail with ERROR_INVALID_PARAMETER.
PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// A movable block may move (its handle stays); it may move while locked only
// when flags hold GMEM_MOVEABLE. A fixed block grows in place only: with
// GMEM_MOVEABLE it may move and then answers a new handle (the old one is gone).
// GMEM_MODIFY changes nothing here but is accepted. Null on failure, the old
// block untouched.
PLATFORM_API HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
// The data, or null for a discarded or bad handle.
PLATFORM_API void* GlobalLock(HGLOBAL mem);
// Nonzero while the block stays locked. 0 with last error 0 when the count
// reached zero; 0 with ERROR_NOT_LOCKED when it was not locked.
PLATFORM_API BOOL GlobalUnlock(HGLOBAL mem);
// Null on success, the handle itself on failure. A locked block is freed too.
PLATFORM_API HGLOBAL GlobalFree(HGLOBAL mem);
// 0 for a bad handle (ERROR_INVALID_HANDLE) and for a discarded block.
PLATFORM_API SIZE_T GlobalSize(HGLOBAL mem);
// The handle of a block from its data pointer; null when it is none.
PLATFORM_API HGLOBAL GlobalHandle(const void* data);
// The lock count and GMEM_DISCARDED; GMEM_INVALID_HANDLE for a bad handle.
PLATFORM_API UINT GlobalFlags(HGLOBAL mem);
}

namespace platform {
// Live global blocks (for tests that check nothing leaked across an export).
PLATFORM_API size_t GlobalBlockCount();
}  // namespace platform
