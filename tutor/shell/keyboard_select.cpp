#include "keyboard_select.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/ini_file.h"
#include "common/reg_ini.h"
#include "common/vendor_list.h"
#include "dakrove_routines.h"
#include "data_notice.h"
#include "hindi_pages.h"
#include "msg_box.h"
#include "platform/data_file.h"
#include "platform/machine.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace vorpel {

namespace {

bool g_refused = false;

// The Hindi language's folder of the installed suite: "qel/Hindi/" beside the
// manager vok, whose folder the installation ini pair gives (the engine's own
// when it gives none).
std::string LanguageFolder() {
  std::string vok(GetComponentPath("VOK", "vok.dll", static_cast<HMODULE>(dakrove::BoundModule())));
  size_t slash = vok.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : vok.substr(0, slash + 1) + "qel/Hindi/";
}

// A keyboard's file by the shared data-file rule: a layout table as the
// engine reads it; another file (a rule file) must be a regular, non-empty
// file within its cap.
bool Readable(const std::string& path) {
  std::string bytes;
  const bool table = path.size() > 4 && CSmartString(path.substr(path.size() - 4).c_str()).CompareNoCase(".bin") == 0;
  if (table) return platform::ReadLayoutTable(path, &bytes) == platform::DataFault::None;
  return platform::ReadDataFile(path, platform::DataKind::RuleFile, &bytes) == platform::DataFault::None;
}

// An ini file that is no regular file within the cap, or holds bytes no text
// has (a NUL, another control character): values read from it are cut or spoilt.
bool Damaged(const std::string& ini) {
  std::string bytes;
  const platform::DataFault fault = platform::ReadDataFile(ini, platform::DataKind::Ini, &bytes);
  if (fault != platform::DataFault::None && fault != platform::DataFault::Empty) return true;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) return true;
  }
  return false;
}

bool LoadsAsVendor(const std::string& path) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return false;
  bool all = true;
  for (const char* required : kVendorRequiredExports) all = all && GetProcAddress(module, required) != nullptr;
  FreeLibrary(module);
  return all;
}

// The file at fault among the manager's list of its vendor libraries (in the
// manager's folder) and the libraries it names, the list read as the manager
// reads it (ReadVendorList): the tutor types Hindi through the library of V0
// (the preferred vendor) and English through that of V3 (the last). The list
// is at fault when it is damaged (as Damaged says), names no library for one
// of them, names one that is not there (a name misspelt), or lets the manager
// not start; a library named and there that does not load as a vendor is
// itself at fault. "" when both load.
std::string VendorFileAtFault(const std::string& folder) {
  const std::string list = VendorListFile(folder);
  if (Damaged(list)) return list;
  const std::vector<VendorListEntry> entries = ReadVendorList(folder, false, false);
  std::vector<int> loaded;
  std::string library;  // the first library needed that is there and does not load
  bool named[2] = {false, false};
  for (const VendorListEntry& entry : entries) {
    const bool loads = !entry.path.empty() && LoadsAsVendor(entry.path);
    if (loads) loaded.push_back(entry.index);
    const int need = entry.index == 0 ? 0 : entry.index == kEnglishVendorKey ? 1 : -1;
    if (need < 0) continue;
    named[need] = true;
    if (loads) continue;
    const std::string file = entry.path.empty() ? std::string() : platform::ModuleFilePath(entry.path.c_str());
    if (file.empty()) return list;  // it names a library that is not there
    if (library.empty()) library = file;
  }
  if (!named[0] || !named[1]) return list;
  if (!library.empty()) return library;
  return VendorsStart(loaded) ? std::string() : list;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t a = field.find_first_not_of(" \t"), b = field.find_last_not_of(" \t");
    fields.push_back(a == std::string::npos ? "" : field.substr(a, b - a + 1));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

std::string InstallationFileAtFault() {
  const CSmartString vok = GetComponentPath("VOK", "vok.dll", static_cast<HMODULE>(dakrove::BoundModule()));
  if (!vok.IsEmpty()) {
    if (HMODULE module = LoadLibraryA(vok)) {
      FreeLibrary(module);
      // The manager is where the pair says; its list of the libraries that
      // give it languages lies beside it.
      const std::string manager(vok);
      const size_t slash = manager.find_last_of("/\\");
      return VendorFileAtFault(slash == std::string::npos ? std::string() : manager.substr(0, slash + 1));
    }
  }
  CRegIniLocator locator;
  locator.InitRegIni().GetPathsIni("VOK");
  std::string ini = locator.pathsIni;
  if (ini.find_first_of("/\\") == std::string::npos) ini = platform::WindowsFolder() + "/" + ini;
  // The pair's file is at fault when it is damaged (a NUL or another control
  // character, which cuts or spoils the values read from it) or gives no
  // folder that is there, ended by its separator; else the manager is
  // missing or damaged in the folder it gives.
  const std::string folder(ReadPathsIniValue("VOK", "vok.dll"));
  std::error_code ec;
  const bool given = IsAbsoluteFolder(folder.c_str()) && (folder.back() == '/' || folder.back() == '\\') &&
                     std::filesystem::is_directory(platform::ResolvePath(folder.c_str()), ec);
  if (!given || Damaged(ini)) return ini;
  return vok.IsEmpty() ? folder + "vok.dll" : std::string(vok);
}

std::string KeyboardFileAtFault(const char* keyboard) {
  if (std::string installation = InstallationFileAtFault(); !installation.empty()) return installation;
  const std::string folder = LanguageFolder();
  CINIFile ini;
  if (folder.empty() || !ini.OpenFile(folder.c_str(), "lsm.ini")) return folder + "lsm.ini";
  for (int n = 0;; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "K%d", n);
    const std::string line(ini.GetString("KEYBOARDS", key));
    if (line.empty()) break;
    std::vector<std::string> fields = Fields(line);  // kind, name, layout, other file
    if (fields.size() < 3 || CSmartString(fields[1].c_str()).CompareNoCase(keyboard) != 0) continue;
    for (size_t f = 2; f < fields.size() && f < 4; ++f)
      if (!fields[f].empty() && !Readable(folder + fields[f])) return folder + fields[f];
    // Both can be read: the engine refused what the other file holds (a rule
    // file it cannot use) when there is one, else the layout.
    if (fields.size() > 3 && !fields[3].empty()) return folder + fields[3];
    return folder + fields[2];
  }
  return folder + "lsm.ini";
}

int SelectKeyboard(const char* keyboard) {
  // The engine's data faults met while it takes the keyboard are told here:
  // in the refusal notice when the keyboard is refused, after it otherwise.
  HeldDataNotices held;
  const int selected = dakrove::SetKeyboardType(keyboard);
  g_refused = selected != 1;
  if (!g_refused) return selected;
  const std::vector<std::pair<std::string, std::string>> faults = held.Take();
  const bool typewriter = CSmartString(keyboard).CompareNoCase("Typewriter") == 0;
  // The installation's own file when the language engine cannot be reached
  // through it, else the keyboard's.
  if (const std::string installation = InstallationFileAtFault(); !installation.empty())
    ShowMessage(pages::kInstallationFileDamaged,
                std::string("The ") + keyboard + " keyboard cannot be used: the installation's file " + installation +
                    " is missing, unreadable or damaged. Install Vorpel again to restore the file.",
                64, 6);
  else
    ShowMessage(typewriter ? pages::kTypewriterKeyboardRefused : pages::kInscriptKeyboardRefused,
                std::string("The ") + keyboard + " keyboard cannot be used: its file " +
                    (faults.empty() ? KeyboardFileAtFault(keyboard) + " is missing, unreadable or damaged"
                                    : faults.front().first + ": " + faults.front().second) +
                    ". Install Vorpel again to restore the file.",
                64, 6);
  return selected;
}

bool KeyboardRefused() { return g_refused; }

bool LanguageFileTold() {
  const std::string folder = LanguageFolder();
  if (folder.empty()) return false;
  std::string resolved = platform::ResolvePath(folder.c_str());
  if (resolved.empty() || resolved.back() != '/') resolved += '/';
  for (const std::string& told : platform::ToldDataFaultFiles())
    if (told.rfind(resolved, 0) == 0) return true;
  return false;
}

}  // namespace vorpel
