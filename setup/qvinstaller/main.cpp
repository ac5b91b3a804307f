// QVInstaller: installs one component's downloaded files from its temporary
// folder into place ("COPY_FILES"), with the copy step of the downloader.
#include <cstdlib>
#include <exception>
#include <vector>

#include "cmd_tokenizer.h"
#include "downloader.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/program.h"
#include "product.h"
#include "rovamel_main.h"
#include "updater_app.h"

namespace {

// Resolves a leading macro. Each resolution has its own rest, so that no text
// of an earlier one reaches a later one.
CSmartString Resolve(const char* text, const char* macro, const CSmartString& folder) {
  CSmartString rest;
  if (!MatchPathMacro(text, macro, rest)) return CSmartString(text);
  CSmartString out(folder);
  out += rest;
  return out;
}

DWORD CopyCommand(CUpdaterApp& app, const CCmdTokenizer& tokens) {
  CSmartString section = tokens.GetToken(2);
  // The section names files and folders: one plain name only.
  if (!IsPlainName(section)) return kRunNotACommand;
  // Folders are folders with or without their trailing backslash.
  CSmartString base = AsFolder(Resolve(tokens.GetToken(4), "WINDIR", WindowsFolder()));
  CSmartString productInfo(base);
  productInfo += tokens.GetToken(5);
  CSmartString productInf(base);
  productInf += ReadIni(productInfo, "Setup", "AppInstInfName");
  CSmartString destination = AsFolder(Resolve(ReadIni(productInf, section, "DestPath"), "WINDIR", WindowsFolder()));
  CSmartString source = ReadIni(productInf, section, "SrcURL");
  source = source.IsEmpty() ? tokens.GetToken(3) : Resolve(source, "CURDIR", ProgramFolder());
  app.status().SetText(tokens.GetToken(8));
  app.status().ShowWindow();
  CSmartString componentInf(destination);
  componentInf += section;
  componentInf += ".inf";
  CSmartString infName = ReadIni(componentInf, "Setup", "AppInstInfName");
  CSmartString verName = ReadIni(componentInf, "Setup", "AppInstVerName");
  CSmartString version = ReadIni(componentInf, "Setup", "AppVersion");
  if (!IsPlainName(infName) || !IsPlainName(verName)) return kRunCopyFailed;
  CDownLoader loader(source, &app.status(), infName, destination, verName);
  std::vector<VersionRecord> versions;
  return loader.CopyFiles(versions, destination, version, verName, section) == -1 ? kRunCopyFailed : kRunDone;
}

DWORD QVInstallerMain(const char* commandLine) {
  CUpdaterApp app(GetModuleHandleA(nullptr), commandLine);
  app.log().Write("================== Starting QVInstaller ===============");
  CCmdTokenizer tokens(commandLine);
  DWORD run = kRunNotACommand;
  if (tokens.GetToken(1).CompareNoCase("COPY_FILES") == 0) {
    app.log().Write("[Trace] WinMain(): Calling CopyFiles() ...");
    try {
      run = CopyCommand(app, tokens);
    } catch (const std::exception&) {
      app.log().Write("[Error] WinMain(): Exception caught in QVInstaller.");
      run = kRunException;
    }
  }
  DWORD code = app.ExitCode(run);
  app.log().WriteFormat("[Trace] WinMain(): Quitting with return code %x hex.", static_cast<unsigned>(code));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram(
      [&] {
        char* line = JoinArguments(argc, argv);
        DWORD code;
        {
          ToolProcess process(true);
          code = QVInstallerMain(line);
        }
        std::free(line);
        return platform::ProcessResult(code, code == kExitSuccess);
      },
      1);
}
