#include "rovamel_main.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/window.h"
#include "product.h"
#include "updater_app.h"

char* JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += platform::QuoteArgument(argv[i]);
  }
  return strdup(line.c_str());
}

DWORD RovamelMain(const char* commandLine) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "Rovamel");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    MessageBoxA(nullptr,
                "Some components are being installed using Rovamel.\nTwo or more such installations can't run at a "
                "time.\nPlease retry the operation after a while.",
                "Rovamel", MB_ICONERROR);
    return kExitSecondInstance;
  }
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
  CloseHandle(mutex);
  return code;
}

DisplaySession::DisplaySession() {
  if (platform::window::Open()) platform::window::SetFullScreen(false);
}

DisplaySession::~DisplaySession() { platform::window::Close(); }
