// The clipboard: one per process, shared by every window of it, holding global
// memory blocks (global_memory.h) by format.
//
// Supported, with Windows' rules:
// - Registered formats: the same name (compared without case) gives the same
//   number, from 0xC000 up; GetClipboardFormatNameA gives the name back.
// - OpenClipboard by one window (or null) of one thread at a time: a second
//   opener fails with ERROR_ACCESS_DENIED until CloseClipboard. The window that
//   holds it open may open it again.
// - EmptyClipboard frees every block, tells the previous owner window
//   (WM_DESTROYCLIPBOARD) and makes the opening window the owner.
// - SetClipboardData takes the block over (the caller must not free it) and
//   frees the block it replaces. A null block is delayed rendering: the first
//   GetClipboardData of the format sends WM_RENDERFORMAT to the owner, which
//   answers with SetClipboardData (allowed then without opening). When the owner
//   window is destroyed it gets WM_RENDERALLFORMATS first; formats still not
//   rendered after that are dropped.
// - GetClipboardData answers a block the clipboard keeps owning. Data another
//   program on the desktop offers is read from it then; when that fails the
//   call returns null with ERROR_INVALID_DATA (the program refused, broke off
//   or did not answer in time), ERROR_FILE_TOO_LARGE (more than 64 MB) or
//   ERROR_NOT_ENOUGH_MEMORY, and shows nothing: the paste command a person
//   started tells the person.
// - CF_TEXT and CF_UNICODETEXT stand in for each other (code page 1252) as on
//   Windows: either placed makes both available. The copy is made from the
//   block's bytes up to its first terminator and never past GlobalSize.
// - Every call that needs the clipboard open fails with
//   ERROR_CLIPBOARD_NOT_OPEN when the caller has not opened it.
// Not supported: bitmap, palette and metafile formats (only global memory
// blocks are taken; SetClipboardData refuses any other handle), clipboard
// viewers and format listeners.
#pragma once
#include <string>

#include "platform/api.h"
#include "platform/global_memory.h"
#include "platform/messages.h"

#define CF_TEXT 1u
#define CF_BITMAP 2u
#define CF_OEMTEXT 7u
#define CF_DIB 8u
#define CF_UNICODETEXT 13u
#define CF_LOCALE 16u

#define WM_RENDERFORMAT 0x0305u
#define WM_RENDERALLFORMATS 0x0306u
#define WM_DESTROYCLIPBOARD 0x0307u

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif
#ifndef ERROR_FILE_TOO_LARGE
#define ERROR_FILE_TOO_LARGE 223L
#endif

extern "C" {
// 0 (ERROR_INVALID_PARAMETER) for a null or empty name.
PLATFORM_API UINT RegisterClipboardFormatA(LPCSTR name);
// The name's length, 0 for a standard or unknown format; truncated to size-1.
PLATFORM_API int GetClipboardFormatNameA(UINT format, LPSTR name, int size);
PLATFORM_API BOOL OpenClipboard(HWND window);
PLATFORM_API BOOL CloseClipboard();
PLATFORM_API BOOL EmptyClipboard();
// The block (or null for delayed rendering), null on failure.
PLATFORM_API HANDLE SetClipboardData(UINT format, HANDLE data);
PLATFORM_API HANDLE GetClipboardData(UINT format);
// Needs no open clipboard.
PLATFORM_API BOOL IsClipboardFormatAvailable(UINT format);
PLATFORM_API int CountClipboardFormats();
// The format after format (0 starts), in the order placed, then the stand-ins;
// 0 at the end (last error 0) or when the clipboard is not open.
PLATFORM_API UINT EnumClipboardFormats(UINT format);
PLATFORM_API HWND GetClipboardOwner();
PLATFORM_API HWND GetOpenClipboardWindow();
// Grows by one each time the contents change.
PLATFORM_API DWORD GetClipboardSequenceNumber();
}

namespace platform {
// The owner window is being destroyed (the window manager calls this first).
PLATFORM_API void ClipboardOwnerDestroyed(HWND window);
// Empties the clipboard and forgets owner and open state (tests).
PLATFORM_API void ResetClipboard();
// What a paste command tells the person when GetClipboardData failed with
// ERROR (its last error): the sentence for data another program offered but
// that could not be brought in, null for any other failure (nothing there).
PLATFORM_API const char* ClipboardReadFailure(DWORD error);
// True when the text or HTML another program offered came in with parts that
// were no text (ill-formed UTF-8, a zero inside it): each such part is U+FFFD
// in the data, which the suite's texts show as "?". The paste command then
// tells the person kClipboardTextRepaired.
PLATFORM_API bool ClipboardTextRepaired();
PLATFORM_API extern const char* const kClipboardTextRepaired;
}  // namespace platform
