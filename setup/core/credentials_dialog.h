// The user name and password a server or proxy asks for (HTTP 401 or 407),
// asked of the user in a dialog: the password box shows no characters, and
// the address shown has lost its user, password and query. The answer goes
// to the request alone; nothing of it is logged or kept.
#pragma once

#include <string>

#include "platform/inet.h"

// Asks in a modal dialog owned by owner; false when the user cancels.
bool AskCredentials(HWND owner, const std::string& address, bool proxy, platform::InternetCredentials* out);

// The user and password the program's own command line gives in its source
// address (null: none): the answer, once, when the same server (scheme, host
// and port) asks for credentials for an address that does not carry them, as
// a waiting copy's address, kept without them, does not. Only the credentials
// session's answer gives them; nothing of them is logged or kept.
void OfferSourceCredentials(const char* source);

// Makes the dialog the program's answer to a request for credentials while the
// object lives; the command line's credentials come first. Where nobody can answer (no display and no scripted input) no
// dialog is shown and the request stays refused, as if cancelled.
class CredentialsDialogSession {
 public:
  CredentialsDialogSession();
  ~CredentialsDialogSession();
  CredentialsDialogSession(const CredentialsDialogSession&) = delete;
  CredentialsDialogSession& operator=(const CredentialsDialogSession&) = delete;
};
