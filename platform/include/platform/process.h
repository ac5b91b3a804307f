// Processes and named mutexes.
//
// A command line is never handed to a shell: CreateProcessA splits it into an
// argument vector by the Windows rules (blanks separate, double quotes group,
// backslashes escape only a quote) and starts the program directly. A program
// name with a folder is used as given; a bare name is looked for in the folder
// of the running program, the system folder, the Windows folder and then the
// folders of PATH, never in the current folder. "name.exe" finds "name" when no
// file of that exact name exists.
//
// Process results: a program's result is 32 bits, a Linux exit status only 8.
// The parent hands each child it starts a private result channel (a pipe whose
// number the child learns from the environment, then forgets); a program that
// reports through ProcessResult writes its full 32-bit value there and exits 0
// for success and 1 otherwise. GetExitCodeProcess answers the reported value,
// or, for a program that reported nothing, its exit status (128 + the signal
// for a program killed by a signal).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/api.h"
#include "platform/handles.h"

#define STILL_ACTIVE 259u
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

#define CREATE_NEW_CONSOLE 0x00000010u
#define CREATE_NO_WINDOW 0x08000000u
#define STARTF_USESHOWWINDOW 0x00000001u
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define ERROR_DIRECTORY 267L

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

extern "C" {
// The program is application when given, else the first token of commandLine.
// inheritHandles FALSE starts the child with standard input, output and error
// only; TRUE lets it inherit every descriptor that is not close-on-exec. The
// creation flags that choose a console or window change nothing here (the child
// shares the caller's terminal). environment null inherits the caller's;
// currentDirectory null keeps the caller's. hThread is a second handle of the
// same process, as the system's callers close both.
PLATFORM_API BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, void* processAttributes,
                                 void* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                                 void* environment, LPCSTR currentDirectory, STARTUPINFOA* startup,
                                 PROCESS_INFORMATION* info);
// STILL_ACTIVE while the process runs (a caller must not take that value for the
// end: wait with WaitForSingleObject).
PLATFORM_API BOOL GetExitCodeProcess(HANDLE process, DWORD* code);
// Process handles are waitable; INFINITE waits for the end.
PLATFORM_API DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Starts the command without waiting. Answers a value above 31 on success,
// ERROR_FILE_NOT_FOUND (2) when the program is not found, 0 otherwise.
PLATFORM_API UINT WinExec(LPCSTR commandLine, UINT show);
PLATFORM_API DWORD GetCurrentProcessId();
// A named mutex is machine-wide (a lock file under the machine root). The first
// opener owns the name until its handle is closed or it ends; later openers get
// a handle too, with the last error ERROR_ALREADY_EXISTS. A null name gives a
// private mutex.
PLATFORM_API HANDLE CreateMutexA(void* attributes, BOOL initialOwner, LPCSTR name);
}

namespace platform {

// The argument vector of a command line, by the Windows rules; with spans,
// also where each argument stands in the line as written (its first character
// and the one after its last, quotes included).
PLATFORM_API std::vector<std::string> SplitCommandLine(const char* commandLine,
                                                       std::vector<std::pair<size_t, size_t>>* spans = nullptr);
// One argument written so that SplitCommandLine gives it back unchanged.
PLATFORM_API std::string QuoteArgument(const std::string& argument);
// The full path of the program a name stands for ("" when none is found), by
// the search order above.
PLATFORM_API std::string FindProgram(const std::string& name);

// The machine's run-once commands: HKEY_LOCAL_MACHINE, this key.
inline constexpr const char* kRunOnceKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// Stands for the start of the machine: removes each value of the run-once key
// and runs its command, waiting for it. Answers how many were started.
PLATFORM_API int RunOnceAtStart();

// Reports the program's 32-bit result to the parent that started it through
// this layer and answers the exit status to return from main: 0 when success,
// else 1.
PLATFORM_API int ProcessResult(DWORD result, bool success);

}  // namespace platform
