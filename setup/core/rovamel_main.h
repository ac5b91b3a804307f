// Rovamel's program entry, callable in-process: the single-instance rule, the
// application object, the command line, the product update and the packed
// result.
#pragma once

#include "credentials_dialog.h"
#include "platform/api.h"

DWORD RovamelMain(const char* commandLine);

// The command line of the program's arguments (without its own name), each
// quoted again where it needs it.
char* JoinArguments(int argc, char** argv);

// The display for the status window and the questions of a program that has
// them, when there is one: the platform's window, as a window on the desktop
// rather than the whole screen the tutor takes. Without a display the program
// runs unattended (see RetryAnswer in component.h). Closed again at the end.
// A server's or proxy's request for credentials is asked in a dialog there.
class DisplaySession {
 public:
  DisplaySession();
  ~DisplaySession();
  DisplaySession(const DisplaySession&) = delete;
  DisplaySession& operator=(const DisplaySession&) = delete;

 private:
  CredentialsDialogSession credentials_;
};
