/*
 * Carries one run of the program from opening its log and choosing its status window to packing
 * the outcome into a 32-bit result. The constructor publishes the object through g_pApp, by which
 * Log() finds the log, and the destructor withdraws it. During the run RecordFailure keeps the
 * first error number and the latest step; ExitCode, called at the end, folds both into the result
 * and shows a message where the number has one. Free functions split and check the command line
 * and rewrite addresses in it through EachAddress, while others find folders and ask retry
 * questions.
 */
#include "updater_app.h"

#include "signature.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cmd_tokenizer.h"
#include "common/file_helpers.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/inet.h"
#include "platform/machine.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/profile.h"

CUpdaterApp* g_pApp = nullptr;

namespace {

int Decimal(const char* text) {
  // Leading digits only; none gives 0.
  int n = 0;
  // The terminating null ends the loop like any other non-digit, so "12abc" gives 12 and "-5"
  // gives 0.
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
  return n;
}

}  // namespace

int RetryAnswer(const char* text, const char* caption, UINT icon) {
  UINT style = MB_RETRYCANCEL | icon;
  if (!platform::MessageBoxAnswerable()) {
    Log("[Trace] RetryAnswer(): nobody to answer, taking Cancel.");
    // Cancel is the second button of MB_RETRYCANCEL, so this flag makes it the default.
    style |= MB_DEFBUTTON2;
  }
  // Every answer but IDRETRY counts as Cancel, including the 0 that MessageBoxA returns when it
  // fails.
  return MessageBoxA(nullptr, text, caption, style) == IDRETRY ? IDRETRY : IDCANCEL;
}

// Puts no separator between the two: a folder given as a must already end with one.
CSmartString Joined(const char* a, const char* b) {
  CSmartString out(a);
  out += b;
  return out;
}

void CreateFolders(const char* folder) {
  std::string path = platform::NativePath(folder);
  // Starting at 1 keeps a leading '/' from giving an empty part: "/a/b" is tried as "/a", then as
  // "/a/b".
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      // A failure goes unreported, so a caller that depends on the folder has to look for it
      // afterwards.
      if (!IsDirectory(part.c_str())) CreateDirectoryA(part.c_str(), nullptr);
    }
  }
}

// The length test in the loop leaves one character, so a root folder stays a root and does not
// become empty.
CSmartString WindowsFolder() {
  CSmartString out(platform::WindowsFolder().c_str());
  while (out.GetLength() > 1 && (out[out.GetLength() - 1] == '/' || out[out.GetLength() - 1] == '\\'))
    out = out.Left(out.GetLength() - 1);
  return out;
}

CSmartString ProgramPath() {
  // A path that fills the buffer may go on: ask again with more room.
  for (size_t room = MAX_PATH;; room *= 2) {
    std::string buf(room, '\0');
    DWORD n = GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(room));
    // A cut-off name returns the full buffer size, so a smaller count means the name is whole. A
    // failure returns 0, which also ends the loop, with an empty text.
    if (n < room) return CSmartString(buf.c_str());
  }
}

CSmartString ProgramFolder() {
  CSmartString buf = ProgramPath();
  CSmartString folder;
  GetFolderFromPath(buf, folder);
  if (folder.IsEmpty()) {
    // A path with '/' separators only.
    CSmartString path(buf);
    int slash = 0;
    if (path.ReverseFind('/', slash)) folder = path.Left(slash);
  }
  // The empty test must come first, as the index would otherwise be -1. Callers append a file name
  // directly, hence the separator at the end.
  if (folder.IsEmpty() || (folder[folder.GetLength() - 1] != '\\' && folder[folder.GetLength() - 1] != '/'))
    folder += "\\";
  return folder;
}

namespace {

// A command line with every address among its arguments as change makes it:
// an argument holding "://" from its scheme on, and for the log (anywhere
// too) an argument holding an '@' with something before it, whatever that
// is: an address mistyped without its "//", or no address at all, may hold a
// user and a password there. An argument is a token as the programs read the
// line, so that an address ends where its token ends, never at a blank or
// quote its password holds. An argument changed is written anew in its place
// (quoted as it was); the rest of the line stays as it was written.
template <class Change>
CSmartString EachAddress(const char* text, bool anyAt, Change change) {
  std::string in = text ? text : "";
  CCmdTokenizer tokens(in.c_str());
  std::vector<std::string> arguments = tokens.Tokens();
  std::string out;
  size_t pos = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    size_t start = argument.find("://");
    if (start != std::string::npos) {
      while (start > 0 && std::isalpha(static_cast<unsigned char>(argument[start - 1]))) --start;
    } else if (size_t at = argument.rfind('@'); anyAt && at != std::string::npos && at > 0) {
      // Without "://" nothing shows where an address begins, so the whole argument goes to change.
      start = 0;
    } else {
      continue;
    }
    std::string changed = argument.substr(0, start) + change(argument.substr(start));
    // An argument left as it was is not quoted anew; its original text is copied later with the
    // stretch around it.
    if (changed == argument) continue;
    // Spans() runs parallel to Tokens() and gives offsets into the same text, which is why in can
    // be cut with them.
    auto [begin, end] = tokens.Spans()[i];
    out += in.substr(pos, begin - pos) + CCmdTokenizer::Quote(changed, in[begin] == '"');
    pos = end;
  }
  // Copies what follows the last changed argument, which is the whole line when nothing changed.
  out += in.substr(pos);
  return CSmartString(out.c_str());
}

}  // namespace

CSmartString RedactAddress(const char* address) { return CSmartString(platform::RedactUrl(address).c_str()); }

CSmartString AddressWithoutCredentials(const char* address) {
  return CSmartString(platform::UrlWithoutCredentials(address).c_str());
}

CSmartString RedactForLog(const char* commandLine) {
  return EachAddress(commandLine, true,
                     [](const std::string& address) { return platform::RedactUrl(address.c_str()); });
}

// An argument with an '@' but no "://" stays as written here, because the later run takes this
// line as its command.
CSmartString WithoutCredentials(const char* commandLine) {
  return EachAddress(commandLine, false,
                     [](const std::string& address) { return platform::UrlWithoutCredentials(address.c_str()); });
}

// The log is made first, since choosing the status window already writes to it. g_pApp is set
// last, so until then lines go through m_pLog directly and Log() does not reach this object.
CUpdaterApp::CUpdaterApp(HMODULE instance, const char* commandLine, const char* logName)
    : m_szCommandLine(commandLine ? commandLine : ""), m_hInstance(instance), m_signingKey(SigningKey()) {
  CSmartString logPath = WindowsFolder();
  logPath += "\\";
  logPath += logName;
  m_pLog = std::make_unique<CFileLog>(logPath, 30, 1);
  m_pLog->Write("================== Starting Rovamel ===============");
  char kind[101] = {};
  GetProfileStringA("tarvo", "statuswndtype", "", kind, sizeof kind);
  // Only this value selects the plain window; a missing or different entry gives the rich one.
  if (CSmartString(kind).CompareNoCase("PlainVanilla") == 0) {
    m_pStatus = std::make_unique<StatusWindow>(instance);
    m_pLog->WriteFormat("[Trace] statuswndtype=%s. Created StatusWindow.", kind);
  } else {
    m_pStatus = std::make_unique<RichStatusWindow>(instance, GetLanguageNumber(m_szCommandLine, m_pLog.get()));
    m_pLog->WriteFormat("[Trace] statuswndtype=%s. Created RichStatusWindow.", kind);
  }
  g_pApp = this;
}

CUpdaterApp::~CUpdaterApp() {
  // Members are destroyed after this body, the log before the status window, so Log() must stop
  // finding the object first. The comparison leaves the pointer alone when it names another
  // object.
  if (g_pApp == this) g_pApp = nullptr;
}

// The search is case-sensitive and takes the first "LANGID:" anywhere in the line. "LANGID:9"
// gives 9; "LANGID: 9" is logged and gives 0, because Decimal stops at the blank. The log may be
// null.
int GetLanguageNumber(const char* commandLine, CFileLog* log) {
  const char* at = commandLine ? std::strstr(commandLine, "LANGID:") : nullptr;
  if (!at) {
    if (log) log->Write("[Error] Language ID parameter not given");
    return 0;
  }
  const char* rest = at + 7;
  if (!*rest) {
    if (log) log->Write("[Error] Incomplete language id parameter");
  } else if (*rest == ' ') {
    if (log) log->Write("[Error] Space in between language id parameter");
  }
  return Decimal(rest);
}

// After (12029, 16) a second failure (13, 13) leaves the error at 12029 and sets the step to 13 |
// 0x80 = 141, so error and step may then come from different failures.
void CUpdaterApp::RecordFailure(int error, int step) {
  if (m_nErrorNo == error && m_nFailedStep == step && error != 127) return;
  if (m_nFailedStep == kStepNone) {
    m_nErrorNo = error;
    m_nFailedStep = step;
  } else {
    // The first error number stays; the step shows that more failed since.
    m_nFailedStep = step | 0x80;
  }
}

bool CUpdaterApp::ReadCommandLine(CommandLine* out) const { return ReadRovamelCommandLine(m_szCommandLine, out); }

// Fills out as it goes, so after false it may hold some of the tokens and must not be used.
bool ReadRovamelCommandLine(const char* commandLine, CommandLine* out) {
  CSmartString line(commandLine ? commandLine : "");
  line.TrimLeft();
  line.TrimRight();
  if (line.IsEmpty()) return false;
  CCmdTokenizer tokens(line);
  // The order of these pointers is the order of tokens 1 to 8 on the command line.
  CSmartString* fields[] = {&out->source, &out->destination, &out->infoFile, &out->action,
                            &out->mode,   &out->product,     &out->retries,  &out->wait};
  for (int i = 0; i < 8; ++i) {
    *fields[i] = tokens.GetToken(i + 1);
    if (fields[i]->IsEmpty()) return false;
  }
  // An action or a mode the program does not know is refused like a missing
  // token: a word mistyped never installs.
  auto oneOf = [](const CSmartString& word, std::initializer_list<const char*> known) {
    for (const char* k : known)
      if (word.CompareNoCase(k) == 0) return true;
    return false;
  };
  if (!oneOf(out->action, {"VERIFY", "DOWNLOAD", "OVERWRITE"}) || !oneOf(out->mode, {"FOREGROUND", "BACKGROUND"}))
    return false;
  int pos = 0;
  // Token 9 may be the language token; components then start at token 10, otherwise token 9 is
  // itself the first component. No component at all is still a complete line.
  int first = tokens.GetToken(9).Find("LANGID:", pos, 1) ? 10 : 9;
  out->components.clear();
  for (int n = first;; ++n) {
    CSmartString name = tokens.GetToken(n);
    if (name.IsEmpty()) break;
    out->components.push_back(name);
  }
  return true;
}

// The numbers from 30400 to 30504 are HTTP statuses with 30000 added, as 30404 for 404. A null
// result means that ExitCode shows no box.
const char* EndOfRunMessage(int errorNumber) {
  switch (errorNumber) {
    case 13:
      return "Some files could not be properly downloaded automatically.\nThis could be due to problems in the "
             "Internet link.";
    case 12002:
    case 12007:
    case 12029:
      return "Could not connect to the server.\nThis could be due to problems in the Internet link.\nPlease "
             "reconnect to the Internet and try again.";
    case 12004: return "An internal error has occurred while connecting to the server.\nPlease retry the operation.";
    case 12017: return "Operation cancelled by User.";
    case 12030:
    case 12031:
      return "The connection with the server has been terminated or reset.\nThis could be due to problems in the "
             "Internet link.";
    case 12150:
    case 12152: return "Invalid response received from Server.\nPlease retry the operation.";
    case 30400:
      return "Invalid request received by server.\nThis could be due to a problem in the Internet link.\nPlease "
             "retry.";
    case 30401:
      return "HTTP server authentication failed.\nYou need to be an authorised user on the HTTP server to access "
             "it.\nContact your Network Administrator for instructions on\nhow to authenticate yourself with the "
             "server and then retry.";
    case 30404:
      return "Could not access file on the server.\nPossible Causes:\n1. Configuration problems in the Proxy server "
             "whereby it is modifying requests.\n2. Problem in the Internet link.\n3. File missing on the "
             "Server.\nIf you are accessing the Internet via a Proxy server,\nplease contact your System "
             "Administrator to reconfigure it.\n";
    case 30407:
      return "Proxy server authentication failed.\nYou need to be a valid user on the Proxy server to access the "
             "Internet.\nContact your Network Administrator for instructions on\nhow to authenticate yourself with "
             "the proxy server and then retry.";
    case 30500: return "Server too busy to respond to requests.\nPlease retry after a while.";
    case 30502:
      return "Bad Gateway. The server, while acting as a gateway or proxy,\nreceived an invalid response from the "
             "upstream server it accessed\nin attempting to fulfill the request.\nPlease retry after a while.";
    case 30503: return "The server is temporarily overloaded.\nPlease retry after a while.";
    case 30504: return "The request timed out while waiting for a gateway.\nPlease retry after a while.";
    default: return nullptr;
  }
}

DWORD CUpdaterApp::ExitCode(DWORD r) {
  // A run that failed once the cancel was given ends as cancelled, wherever
  // it stopped.
  if (g_bCancelPressed && (r & 0xFF) == kRunFailed) r |= 0x100u;
  // Must come before the record is read below, so that a good run packs -1 and 127: kRunDone then
  // gives 0xF1FFFF7F, which is kExitSuccess.
  if ((r & 0xFF) == kRunDone || (r & 0xFF) == kRunNothingToUpdate) {
    // A run that ends well reports no failure it overcame on the way.
    m_nErrorNo = -1;
    m_nFailedStep = kStepNone;
  }
  DWORD error = static_cast<DWORD>(m_nErrorNo) & 0xFFFFu;
  DWORD step = static_cast<DWORD>(m_nFailedStep) & 0x7Fu;
  DWORD top;
  if (r & 0x100u) {
    // A cancelled run loses its outcome and failure point, but keeps its error number and step in
    // the lower bytes.
    top = 0x7F;
  } else {
    DWORD point = (r >> 24) & 0xFFu;
    // The upper half is the failure point, with 0 written as 0xF, and the lower half the outcome.
    top = ((point == 0 ? 0xFu : point & 0xFu) << 4) | (r & 0xFu);
  }
  // For kRunDownloadFailed (0x08000002) with error 12029 (0x2EFD) and step 16, top is 0x82 and the
  // result 0x822EFD10.
  DWORD code = top << 24 | error << 8 | step;
  if (const char* message = EndOfRunMessage(static_cast<int>(error))) {
    char text[1024];
    std::snprintf(text, sizeof text, "Error code: %d\n%s", static_cast<int>(error), message);
    MessageBoxA(nullptr, text, m_szCaption, error == 12017 ? MB_ICONINFORMATION : MB_ICONERROR);
  }
  return code;
}
