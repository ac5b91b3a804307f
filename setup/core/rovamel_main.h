// Rovamel's program entry, callable in-process (a process's start of its own,
// ToolProcess): the single-instance rule, the application object, the
// command line, the product update and the packed result.
#pragma once

#include <optional>

#include "credentials_dialog.h"
#include "status_window.h"
#include "platform/api.h"

DWORD RovamelMain(const char* commandLine);

// The exit status of Rovamel's result, for a script: 0 the update is done or
// there was nothing to update, 2 an update is available (a check), 1
// anything else.
int RovamelExitStatus(DWORD code);

// The command line of the program's arguments (without its own name), each
// written as the tokenizer gives it back (CCmdTokenizer::Join).
char* JoinArguments(int argc, char** argv);

// The start of a process of the tools that have a status window (Rovamel,
// QVInstaller), made first thing in its main and by each program entry that
// a caller may run in-process. The outermost takes back the cancel of
// whatever ran before, then holds the interrupt key and the end signal as the
// Cancel before anything can put a question up (a display still answering,
// the second instance's box), then, with display, opens the display for the
// status window and the questions when there is one: the platform's window,
// on the desktop rather than the whole screen the tutor takes, whose close
// (the title bar's close button, the window manager's close) asks the
// process to end as the signals do (AskToEnd). Without a display the program
// runs unattended (see RetryAnswer in updater_app.h). A server's or proxy's
// request for credentials is asked in a dialog there. The display is closed
// again at the end.
class ToolProcess {
 public:
  explicit ToolProcess(bool display);
  ~ToolProcess();
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

 private:
  struct Fresh {
    Fresh();
  } fresh_;
  CancelSignals signals_;
  bool display_;
  std::optional<CredentialsDialogSession> credentials_;
};
