// Trellup: the setup launcher. Unpacks Rovamel and QVInstaller into the setup
// folder, installs and registers the process-runner control when the settings
// ask for it, runs Rovamel and then QVInstaller, and succeeds only when both do.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cmd_tokenizer.h"
#include "common/file_helpers.h"
#include "defer.h"
#include "file_log.h"
#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/program.h"
#include "platform/setupapi.h"
#include "product.h"
#include "rovamel_main.h"
#include "run_program.h"
#include "updater_app.h"
#include "write_gate.h"

namespace {

struct Extraction {
  CSmartString folder;
};

UINT ExtractCallback(void* context, UINT notification, uintptr_t param1, uintptr_t) {
  if (notification != SPFILENOTIFY_FILEINCABINET) return NO_ERROR;
  auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_A*>(param1);
  const CSmartString& folder = static_cast<Extraction*>(context)->folder;
  CSmartString target(folder);
  target += info->NameInCabinet;
  // Refused, never cut: a cut name is another file. A target stays inside the
  // setup folder as the file system resolves it, and passes the write gate as
  // Trellup's own unpacking.
  if (target.GetLength() >= MAX_PATH) {
    info->Win32Error = ERROR_FILENAME_EXCED_RANGE;
    return FILEOP_ABORT;
  }
  if (!StaysWithin(target, folder) || !WriteGate().MayWrite(target, WriteUse::kSetupFolder)) {
    info->Win32Error = ERROR_ACCESS_DENIED;
    return FILEOP_ABORT;
  }
  std::memcpy(info->FullTargetName, static_cast<const char*>(target), target.GetLength() + 1);
  return FILEOP_DOIT;
}

BOOL ExtractFilesFromCab(const char* cabinet, const char* folder, CFileLog& log) {
  log.Write("Starting ExtractFilesFromCab");
  log.WriteFormat("\tCab2Extract=%s", cabinet);
  log.WriteFormat("\tTarget folder=%s", folder);
  Extraction e{folder};
  if (SetupIterateCabinetA(cabinet, 0, &ExtractCallback, &e)) {
    log.Write("\tSuccessfully extracted cab");
    return TRUE;
  }
  log.WriteFormat("\tFailed to extract cab. GetLastError()=%d", static_cast<int>(GetLastError()));
  return FALSE;
}

DWORD RunExe(const std::vector<std::string>& args, CFileLog& log) {
  bool started = false;
  DWORD code = RunAndWait(args, &started);
  if (!started) {
    log.WriteFormat("[Error] RunExe() CreateProcess() failed, GetLastError()=%d.", static_cast<int>(GetLastError()));
    return 0;
  }
  return code;
}

// The process-runner control is installed beside the system as "qvcntrl.dll"
// (the library "qvcntrl.so"), copied from the setup folder, then registered.
void InstallTheControl(const CSmartString& setup, CFileLog& log) {
  CSmartString source(setup);
  source += "rovamelcontrol.so";
  CSmartString target = WindowsFolder();
  target += "\\qvcntrl.so";
  if (!GatedCopyFile(source, target, nullptr, WriteUse::kControl))
    log.WriteFormat("[Error] WinMain() could not install the control, GetLastError()=%d", static_cast<int>(GetLastError()));
}

void RegisterTheControl(CFileLog& log) {
  CSmartString path = WindowsFolder();
  path += "\\qvcntrl.dll";
  HMODULE control = LoadLibraryA(path);
  if (!control) {
    log.WriteFormat("RegisterTheControl() error in LoadLibrary(), GetLastError()=%d", static_cast<int>(GetLastError()));
    return;
  }
  using Register = long (*)();
  if (auto registerServer = platform::GetProc<Register>(control, "DllRegisterServer"))
    registerServer();
  else
    log.WriteFormat("RegisterTheControl() error in GetProcAddress(), GetLastError()=%d",
                    static_cast<int>(GetLastError()));
  FreeLibrary(control);
}

// Administrators of this system are the superuser.
bool IsAdministrator() { return geteuid() == 0; }

std::vector<std::string> Tokens(const char* text) { return CCmdTokenizer(text).All(); }

int Trellup(const char* commandLine) {
  CSmartString logPath = WindowsFolder();
  logPath += "\\Trellup.log";
  CFileLog log(logPath, 30, 1);
  log.Write("=============== Starting Trellup.exe ===============");
  CSmartString caption(commandLine);
  caption += " - Rovamel";
  CSmartString setup = ProgramFolder();
  log.WriteFormat("WinMain() strCurrPath='%s'", static_cast<const char*>(setup));

  for (const char* cabinet : {"rovamel\\windir\\windir.cab", "qvinstaller\\windir\\windir.cab"}) {
    CSmartString path(setup);
    path += cabinet;
    if (!ExtractFilesFromCab(path, setup, log)) {
      MessageBoxA(nullptr, "Error : Corrupted cabinet files. \nInstallation cannot continue.", caption, MB_ICONERROR);
      return 0;
    }
  }

  CSmartString settings(setup);
  settings += "commandline.ini";
  CSmartString arguments = ReadIni(settings, "Setup", "CommandLine", 1024);
  CSmartString success = ReadIni(settings, "Setup", "SuccessMessage", 1024);
  CSmartString browser = ReadIni(settings, "Setup", "Browser", 1024);
  log.WriteFormat("WinMain() strReturnBuffer='%s'", static_cast<const char*>(RedactForLog(arguments)));
  log.WriteFormat("WinMain() szSuccessMessage='%s'", static_cast<const char*>(success));
  log.WriteFormat("WinMain() szBrowser='%s'", static_cast<const char*>(browser));

  // The programs are the ones just unpacked here, by full path ("rovamel.exe"
  // beside the folder "rovamel" that held its cabinet); the settings' arguments
  // are split into arguments, never handed to a shell.
  std::string folder(static_cast<const char*>(setup));
  std::vector<std::string> rovamel = {folder + "rovamel.exe", folder};
  for (auto& t : Tokens(arguments)) rovamel.push_back(t);
  log.WriteFormat("WinMain() szCmdLine='%s'", RedactForLog(CCmdTokenizer::Join(rovamel).c_str()).operator const char*());

  if (browser.CompareNoCase("InternetExplorer") == 0) {
    log.Write("WinMain() InternetExplorer is to be used.");
    log.Write("WinMain() WinNT or 2000 is running.");
    if (!IsAdministrator()) {
      log.Write("[Error] WinMain() but user dont have admin access, aborting.");
      MessageBoxA(nullptr,
                  "You must be logged in with Administrator privileges to install this software.\nInstallation "
                  "cannot continue.",
                  caption, MB_ICONERROR);
      return 0;
    }
    InstallTheControl(setup, log);
    RegisterTheControl(log);
  }

  CSmartString plugins = PluginsFolder();
  log.WriteFormat("WinMain() strPluginDestDir='%s'", static_cast<const char*>(plugins));
  if (!plugins.IsEmpty() && !IsDirectory(plugins)) {
    MessageBoxA(nullptr, "The plugin directory does not exist !", plugins, MB_ICONERROR);
    log.Write("The plugin directory does not exist !");
  }

  log.Write("WinMain() Now running the Rovamel");
  DWORD rovamelResult = RunExe(rovamel, log);
  log.WriteFormat("WinMain() RovamelRet=0x%x", static_cast<unsigned>(rovamelResult));

  std::vector<std::string> qvinstaller = {folder + "qvinstaller.exe", "COPY_FILES", "rovamel", folder};
  for (auto& t : Tokens(arguments)) qvinstaller.push_back(t);
  log.WriteFormat("WinMain() szCmdLine='%s'", RedactForLog(CCmdTokenizer::Join(qvinstaller).c_str()).operator const char*());
  log.Write("WinMain() Now running the QVInstaller");
  DWORD qvResult = RunExe(qvinstaller, log);
  log.WriteFormat("WinMain() iQVRet=0x%x", static_cast<unsigned>(qvResult));
  log.Write("WinMain() End");

  if (rovamelResult == kExitSuccess && qvResult == kExitSuccess) {
    if (!success.IsEmpty()) MessageBoxA(nullptr, success, caption, MB_ICONINFORMATION);
    return 1;
  }
  log.Write("[Error] WinMain() error in rovamel execution.");
  MessageBoxA(nullptr, "The installation could not be completed.\nPlease restart the PC and reinstall.", caption,
              MB_ICONERROR);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram(
      [&] {
        char* line = JoinArguments(argc, argv);
        int code = Trellup(line);
        std::free(line);
        return platform::ProcessResult(static_cast<DWORD>(code), code == 1);
      },
      1);
}
