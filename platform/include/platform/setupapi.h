// Cabinet files (the Setup API's cabinet iteration), over libmspack.
//
// SetupIterateCabinetA walks the files of one cabinet and asks the callback,
// file by file, whether and where to extract each (SPFILENOTIFY_FILEINCABINET:
// answer FILEOP_DOIT with FullTargetName filled, FILEOP_SKIP or FILEOP_ABORT),
// then reports each extraction (SPFILENOTIFY_FILEEXTRACTED: answer NO_ERROR to
// go on). A cabinet that continues in a next cabinet gets
// SPFILENOTIFY_NEEDNEWCABINET first and is refused: sets of cabinets are not
// supported.
//
// Safety: a cabinet whose file names are not plain relative names (empty, with a
// drive or a leading separator, or with a ".." part) is refused whole before
// anything is extracted (ERROR_INVALID_DATA). A file is extracted into a
// temporary file beside its target and renamed into place only when it came out
// whole; a file that cannot be extracted (a damaged cabinet) ends the walk with
// failure after its notification. The target's folder must exist, as on
// Windows. Cabinets hold no Linux permissions: an extracted program (an ELF
// image or a script starting with "#!") is made executable.
#pragma once
#include <cstdint>

#include "platform/api.h"

#define SPFILENOTIFY_CABINETINFO 0x00000010u
#define SPFILENOTIFY_FILEINCABINET 0x00000011u
#define SPFILENOTIFY_NEEDNEWCABINET 0x00000012u
#define SPFILENOTIFY_FILEEXTRACTED 0x00000013u

#define FILEOP_ABORT 0u
#define FILEOP_DOIT 1u
#define FILEOP_SKIP 2u

#define NO_ERROR 0u
#define ERROR_INVALID_DATA 13L
#define ERROR_OPERATION_ABORTED 995L
#ifndef ERROR_WRITE_FAULT
#define ERROR_WRITE_FAULT 29L
#endif

struct FILE_IN_CABINET_INFO_A {
  LPCSTR NameInCabinet;
  DWORD FileSize;
  DWORD Win32Error;
  WORD DosDate;
  WORD DosTime;
  WORD DosAttribs;
  char FullTargetName[MAX_PATH];
};

struct FILEPATHS_A {
  LPCSTR Target;
  LPCSTR Source;
  UINT Win32Error;
  DWORD Flags;
};

struct CABINET_INFO_A {
  LPCSTR CabinetPath;
  LPCSTR CabinetFile;
  LPCSTR DiskName;
  WORD SetId;
  WORD CabinetNumber;
};

typedef UINT (*PSP_FILE_CALLBACK_A)(void* context, UINT notification, uintptr_t param1, uintptr_t param2);

extern "C" {
// TRUE when every file was handled. FALSE with the last error: the cabinet's
// open or format error, ERROR_INVALID_DATA for a refused or damaged cabinet,
// the callback's error (Win32Error of the file info, else
// ERROR_OPERATION_ABORTED) for FILEOP_ABORT, or the nonzero answer to a
// notification.
PLATFORM_API BOOL SetupIterateCabinetA(LPCSTR cabinetFile, DWORD reserved, PSP_FILE_CALLBACK_A callback,
                                       void* context);
}
