#include "rovamel_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "cmd_tokenizer.h"
#include "defer.h"
#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "product.h"
#include "updater_app.h"

char* JoinArguments(int argc, char** argv) {
  return strdup(CCmdTokenizer::Join(std::vector<std::string>(argv + 1, argv + argc)).c_str());
}

namespace {

DWORD RunRovamel(const char* commandLine);

// Copies left for the next start are carried out by the next run, before
// anything else: nothing else on this system starts the RunOnce entries. Each
// entry is taken out of RunOnce, as the start would, and run here, where it
// finds itself to be the deferred run. Only this program's own entries are run.
// Answers the result of the first that failed, or success when none did. None
// starts once the cancel is given.
DWORD RunPendingCopies() {
  DWORD failed = kExitSuccess;
  CRegistryKey suite, runOnce;
  if (suite.Open(kSuiteKey, nullptr, KEY_ALL_ACCESS) != ERROR_SUCCESS ||
      runOnce.Open(kRunOnceKey, nullptr, KEY_ALL_ACCESS) != ERROR_SUCCESS)
    return failed;
  CSmartString self = ProgramPath();
  CSmartString prefix(platform::QuoteArgument(static_cast<const char*>(self)).c_str());
  prefix += " ";
  for (int n = 0; !g_bCancelPressed; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Rovamel%d", n);
    CSmartString pending, mirror;
    bool inRunOnce = runOnce.QueryString(name, pending) == ERROR_SUCCESS;
    if (suite.QueryString(name, mirror) != ERROR_SUCCESS && !inRunOnce) break;
    if (!inRunOnce || pending.CompareNoCase(mirror) != 0 || pending.Left(prefix.GetLength()) != prefix) continue;
    RegDeleteValueA(runOnce.m_key, name);
    // The entry is a command line as the system starts it; the run reads
    // the arguments it gives.
    std::string line =
        CCmdTokenizer::Join(platform::SplitCommandLine(static_cast<const char*>(pending) + prefix.GetLength()));
    DWORD code = RunRovamel(line.c_str());
    if (failed == kExitSuccess && code != kExitSuccess && code != kExitNothingToUpdate) failed = code;
  }
  return failed;
}

DWORD RunRovamel(const char* commandLine) {
  DWORD code;
  {
    CUpdaterApp app(GetModuleHandleA(nullptr), commandLine);
    DWORD run;
    try {
      app.log().Write(RedactForLog(commandLine));
      CommandLine tokens;
      if (!app.ReadCommandLine(&tokens)) {
        app.log().Write("[Error] WinMain(): Commandline parsing failed.");
        run = kRunBadCommandLine;
      } else {
        app.m_szProductName = tokens.product;
        app.m_szCaption = tokens.product;
        app.m_szCaption += " - Rovamel";
        int retries = std::atoi(tokens.retries);
        int wait = std::atoi(tokens.wait);
        CQVGetProduct product;
        product.Init(tokens.source, tokens.destination, tokens.infoFile, tokens.action, tokens.product, tokens.mode,
                     tokens.components, retries < 0 ? 0 : retries, wait < 0 ? 0 : wait);
        app.log().Write("[Trace] WinMain(): Calling GetProduct() ...");
        run = product.GetProduct();
      }
    } catch (const std::exception&) {
      app.log().Write("[Error] WinMain(): Exception caught in Rovamel.");
      run = kRunException;
    }
    code = app.ExitCode(run);
    app.log().WriteFormat("[Trace] WinMain(): Quitting with return code %x hex.", static_cast<unsigned>(code));
  }
  return code;
}

}  // namespace

int RovamelExitStatus(DWORD code) {
  if (code == kExitSuccess || code == kExitNothingToUpdate) return 0;
  return code == kExitUpdateAvailable ? 2 : 1;
}

DWORD RovamelMain(const char* commandLine) {
  // The cancel belongs to the process: given in one run (the window's Cancel
  // or close, or a signal, also between runs and before the first), no later
  // run starts, and the process answers it.
  ToolProcess process(false);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "Rovamel");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    MessageBoxA(nullptr,
                "Some components are being installed using Rovamel.\nTwo or more such installations can't run at a "
                "time.\nPlease retry the operation after a while.",
                "Rovamel", MB_ICONERROR);
    return kExitSecondInstance;
  }
  // A check changes nothing: it reports a pending copy as an update. A
  // command line that is refused runs nothing at all.
  DWORD pending = kExitSuccess;
  CommandLine tokens;
  bool read = ReadRovamelCommandLine(commandLine, &tokens);
  // The waiting copies' addresses were kept without the password that this
  // line's source may give for their server.
  OfferSourceCredentials(read ? static_cast<const char*>(tokens.source) : nullptr);
  if (read && tokens.action.CompareNoCase("VERIFY") != 0) pending = RunPendingCopies();
  auto cancelled = [](DWORD result) { return (result >> 24) == 0x7F; };
  DWORD code;
  if (g_bCancelPressed) {
    code = cancelled(pending) ? pending : kExitCancelled;
  } else {
    code = RunRovamel(commandLine);
    // A waiting copy that failed is this run's failure: its result is
    // reported, never the success of what ran after it (a cancel stays the
    // answer).
    if (pending != kExitSuccess && !cancelled(code)) code = pending;
  }
  OfferSourceCredentials(nullptr);
  CloseHandle(mutex);
  return code;
}

namespace {
// How many ToolProcess objects stand: a program's main's, and the entry's it
// runs inside it.
int g_toolProcesses = 0;
}  // namespace

ToolProcess::Fresh::Fresh() {
  if (g_toolProcesses++ == 0) TakeBackCancel();
}

ToolProcess::ToolProcess(bool display) : display_(display && g_toolProcesses == 1) {
  if (!display_) return;
  credentials_.emplace();
  // A display named that does not answer is told, and the run goes on
  // unattended; none named is the unattended run's own way.
  std::string error;
  if (platform::window::Open(&error)) {
    platform::window::SetFullScreen(false);
    platform::window::SetCloseHandler([] { AskToEnd(); });
  } else if (error.find("does not answer") != std::string::npos) {
    std::fprintf(stderr, "%s; running unattended\n", error.c_str());
  }
}

ToolProcess::~ToolProcess() {
  if (display_) platform::window::Close();
  --g_toolProcesses;
}
