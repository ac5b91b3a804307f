// Lomsiver: switches one component's logging on or off and sets its size limit,
// making sure that the log folder exists and that the installation ini pair
// names it.
#include <cstdlib>
#include <cstring>

#include "cmd_tokenizer.h"
#include "common/file_helpers.h"
#include "common/reg_ini.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/program.h"
#include "platform/profile.h"
#include "product.h"
#include "rovamel_main.h"
#include "updater_app.h"
#include "write_gate.h"

namespace {

constexpr int kMinimumSize = 10;

// Leading digits with an optional sign; none gives 0.
long Decimal(const char* text) {
  long sign = 1, n = 0;
  if (*text == '-' || *text == '+') sign = *text++ == '-' ? -1 : 1;
  for (; *text >= '0' && *text <= '9' && n < 100000000; ++text) n = n * 10 + (*text - '0');
  return sign * n;
}

int Lomsiver(const char* commandLine) {
  CCmdTokenizer tokens(commandLine);
  CSmartString name = tokens.GetToken(1);
  CSmartString on = tokens.GetToken(2);
  CSmartString size = tokens.GetToken(3);
  // The log name becomes part of a file name: one plain name only.
  bool valid = !name.IsEmpty() && IsPlainName(name) && (on == "1" || on == "0");
  if (!valid) {
    MessageBoxA(nullptr, "Invalid Parameters", "Tarvo Log System", MB_OK);
    return 1;
  }
  long limit = size.IsEmpty() ? kMinimumSize : Decimal(size);
  if (limit < kMinimumSize) limit = kMinimumSize;

  CSmartString folder;
  GetSystemDrive(folder);
  folder += "\\tarvologs\\";
  // Every write passes the gate as the log settings' own: the log folder's
  // files and the paths ini that names the folder, never through a link.
  WriteGate gate;
  if (!IsDirectory(folder)) GatedCreateFolders(folder, &gate, WriteUse::kLogSettings);

  CRegIniLocator locator;
  locator.InitRegIni().GetPathsIni("Paths");
  // A bare name is a file of the Windows folder, as the profile calls take it.
  CSmartString pathsIni(locator.pathsIni);
  int separator = 0;
  if (!pathsIni.Find("\\", separator, 0) && !pathsIni.Find("/", separator, 0)) {
    pathsIni = WindowsFolder();
    pathsIni += "\\";
    pathsIni += locator.pathsIni;
  }
  bool written = GatedWriteIni(pathsIni, "Paths", "Logs", folder, &gate, WriteUse::kLogSettings) != FALSE;

  CSmartString settings(folder);
  settings += "\\";
  settings += name;
  settings += "Log.ini";
  if (!FileExists(settings)) {
    CSmartString pattern = ProgramFolder();
    pattern += "log.ini";
    if (FileExists(pattern)) GatedCopyFile(pattern, settings, &gate, WriteUse::kLogSettings);
  }
  char number[32];
  std::snprintf(number, sizeof number, "%ld", limit);
  written = GatedWriteIni(settings, {{"LOGGING", "bLog", std::string(on)}, {"LOGGING", "LogSize", number}}, &gate,
                          WriteUse::kLogSettings) &&
            written;
  // A write the gate refused (a link in the place of a settings file) is a
  // failure, never reported as done.
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram(
      [&] {
        char* line = JoinArguments(argc, argv);
        int code = Lomsiver(line);
        std::free(line);
        return platform::ProcessResult(static_cast<DWORD>(code), code == 0);
      },
      1);
}
