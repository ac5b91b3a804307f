// CUpdaterApp: the one application object of Rovamel and QVInstaller, with its
// log, its status window and its failure record, and the packing of a run's
// outcome into the program's 32-bit result.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/smart_string.h"
#include "file_log.h"
#include "platform/api.h"
#include "status_window.h"

// Run results: byte 0 the outcome, byte 1 the cancel mark, byte 3 the failure
// point.
enum : DWORD {
  kRunDone = 1,
  kRunFailed = 2,
  kRunUpdateAvailable = 4,
  kRunNothingToUpdate = 5,
  // QVInstaller: the command is not one it knows.
  kRunNotACommand = 6,
  kRunBadCommandLine = 0x01000002,
  kRunException = 0x02000002,
  kRunModeRefused = 0x03000002,
  kRunBadComponentEntry = 0x04000002,
  kRunDeferralFailed = 0x05000002,
  kRunCopyFailed = 0x06000002,
  kRunInfoSwapFailed = 0x07000002,
  kRunDownloadFailed = 0x08000002,
  kRunGaveUp = 0x09000002,
};

// Results as programs report them.
enum : DWORD {
  kExitSuccess = 0xF1FFFF7F,
  kExitNothingToUpdate = 0xF5FFFF7F,
  kExitUpdateAvailable = 0xF4FFFF7F,
  kExitSecondInstance = 0xA2FFFF7F,
  // A run the cancel ended, or never started.
  kExitCancelled = 0x7FFFFF7F,
};

// The failure steps of RecordFailure.
enum FailedStep : int {
  kStepNextCabinet = 0,
  kStepExtract = 1,
  kStepCopyMissing = 2,
  kStepCopyDenied = 3,
  kStepCopyWriteProtected = 4,
  kStepCopyWriteFault = 5,
  kStepCopyLocked = 6,
  kStepCopyNoRights = 7,
  kStepCopyDiskFull = 8,
  kStepCopyMapped = 9,
  kStepCopyOther = 10,
  kStepRegistryReused = 11,
  kStepRegistryNew = 12,
  kStepReceive = 13,
  kStepInternetOpen = 14,
  kStepOpenUrl = 15,
  kStepSendRequest = 16,
  kStepQueryStatus = 17,
  kStepRead100 = 18,
  kStepRead401 = 19,
  kStepAuthHandle = 20,
  kStepContentLength = 21,
  kStepServerStatus = 22,
  kStepHttpStatus = 23,
  kStepLocalCopy = 24,
  kStepThread = 25,
  kStepWriteFile = 26,
  kStepNone = 127,
};

// The tokens of Rovamel's command line.
struct CommandLine {
  CSmartString source, destination, infoFile, action, mode, product, retries, wait;
  std::vector<CSmartString> components;
};

class CUpdaterApp {
 public:
  // Opens the log on <Windows folder>\<logName> (30 KB, on), writes the banner and
  // makes the status window that win.ini [tarvo] "statuswndtype" asks for.
  CUpdaterApp(HMODULE instance, const char* commandLine, const char* logName = "rovamel.log");
  ~CUpdaterApp();
  CUpdaterApp(const CUpdaterApp&) = delete;
  CUpdaterApp& operator=(const CUpdaterApp&) = delete;

  void RecordFailure(int error, int step);
  // Packs the run result and the failure record into the program's result and
  // shows the end-of-run message that its error number has. A failed run is
  // the cancel's once the cancel was given.
  DWORD ExitCode(DWORD runResult);

  // Reads Rovamel's tokens; false when the line is incomplete, or names an
  // action or a mode that is none of the program's.
  bool ReadCommandLine(CommandLine* out) const;

  CFileLog& log() { return *m_pLog; }
  StatusWindow& status() { return *m_pStatus; }

  int m_nErrorNo = -1;
  int m_nFailedStep = kStepNone;
  int m_nInfoCompare = 100;
  CSmartString m_szProductName;
  CSmartString m_szCaption;
  CSmartString m_szCommandLine;
  HMODULE m_hInstance;
  std::unique_ptr<StatusWindow> m_pStatus;
  std::unique_ptr<CFileLog> m_pLog;
  CSmartString m_szComponentName;
  CSmartString m_szComponentDisplayName;
  int m_nOlderVersionAnswer = -1;
  // The signing key, read once when the run starts: nothing the run installs
  // can change the key it checks against.
  std::string m_signingKey;
};

// Rovamel's tokens of a command line, as CUpdaterApp::ReadCommandLine reads them.
bool ReadRovamelCommandLine(const char* commandLine, CommandLine* out);

// The process-wide application object (null outside a run).
extern CUpdaterApp* g_pApp;

// The language number of "LANGID:" in a command line (0 when missing), logging
// what is wrong with it.
int GetLanguageNumber(const char* commandLine, CFileLog* log);

// The end-of-run message of an error number, or null.
const char* EndOfRunMessage(int errorNumber);

// One address (the whole text, whatever blanks or quotes it holds) fit for
// the log: nothing between its "//" and its last '@', nor its query; written
// without its "//", nothing before its last '@' but its scheme.
CSmartString RedactAddress(const char* address);
// One address fit to keep for a later run: without its user and password (the
// later run asks for them again), the rest as it was.
CSmartString AddressWithoutCredentials(const char* address);
// A command line with every address among its arguments (each up to its
// argument's end), and every other argument holding an '@' after something
// that may be a user and password, as RedactAddress makes it, for the log.
CSmartString RedactForLog(const char* commandLine);
// A command line with every address among its arguments as
// AddressWithoutCredentials makes it, to keep for a later run.
CSmartString WithoutCredentials(const char* commandLine);

// Asks a Retry and Cancel question; answers IDRETRY or IDCANCEL. Retry comes
// first and is the default, so a run that nobody watches (no display, and no
// answer given for it) would take it for ever against a server that stays
// down: there the box takes Cancel as its default instead, the run ends, and
// its result and log say why. The retries of the command line (tokens 7 and
// 8) are such a run's retries. Dialog 102 follows the same rule.
int RetryAnswer(const char* text, const char* caption, UINT icon);

// A line in the application object's log, when there is one.
template <class... Args>
void Log(const char* format, Args... args) {
  if (g_pApp) g_pApp->log().WriteFormat(format, args...);
}

// Two texts joined.
CSmartString Joined(const char* a, const char* b);
// Creates the folder and every missing folder above it, from the top down.
void CreateFolders(const char* folder);

// The Windows folder without a trailing separator.
CSmartString WindowsFolder();
// The folder of the running program, with a trailing backslash.
CSmartString ProgramFolder();
// The program's own full file name, whole.
CSmartString ProgramPath();
