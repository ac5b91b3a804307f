#include "keyboard_select.h"

#include <cstdio>
#include <cstring>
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

// What a library the vendor list names is: not there or not loading (a
// damaged file), a library without the vendor exports (another library of the
// suite, which the list must not name), or a vendor.
enum class Library { NotLoading, NoVendor, Vendor };
Library LibraryKind(const std::string& path) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return Library::NotLoading;
  bool all = true;
  for (const char* required : kVendorRequiredExports) all = all && GetProcAddress(module, required) != nullptr;
  FreeLibrary(module);
  return all ? Library::Vendor : Library::NoVendor;
}

// Whether a vendor library makes a language: it is asked for the language
// object, which is given back at once.
bool MakesLanguage(const std::string& path, int language) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return false;
  using Create = void* (*)(void* log, int id);
  using Destroy = void (*)(void* language);
  const auto create = reinterpret_cast<Create>(GetProcAddress(module, "CreateLanguage"));
  const auto destroy = reinterpret_cast<Destroy>(GetProcAddress(module, "DestroyLanguage"));
  void* made = create && destroy ? create(nullptr, language) : nullptr;
  if (made) destroy(made);
  FreeLibrary(module);
  return made != nullptr;
}

// The language engine's folder where the installation ini pair says, when the
// engine loads there ("" otherwise); it ends with its separator.
std::string ManagerFolder() {
  const CSmartString vok = GetComponentPath("VOK", "vok.dll", static_cast<HMODULE>(dakrove::BoundModule()));
  if (vok.IsEmpty()) return "";
  HMODULE module = LoadLibraryA(vok);
  if (!module) return "";
  FreeLibrary(module);
  const std::string manager(vok);
  const size_t slash = manager.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : manager.substr(0, slash + 1);
}

// The language id of Hindi, which the tutor types through the library of V0.
constexpr int kHindiLanguage = 1;

// The file at fault among the manager's list of its vendor libraries (in the
// manager's folder) and the libraries it names, the list read as the manager
// reads it (ReadVendorList): the tutor types Hindi through the library of V0
// (the preferred vendor) and English through that of V3 (the last). The list
// is at fault when it is damaged (as Damaged says), names no library for one
// of them, names one that is not there (a name misspelt) or one that loads
// but is no vendor (another library of the suite), or lets the manager not
// start; a library named and there that does not load is itself at fault.
// "" when both load as vendors.
std::string VendorFileAtFault(const std::string& folder) {
  const std::string list = VendorListFile(folder);
  if (Damaged(list)) return list;
  const std::vector<VendorListEntry> entries = ReadVendorList(folder, false, false);
  std::vector<int> loaded;
  std::string library;  // the first library needed that is there and does not load
  bool named[2] = {false, false};
  for (const VendorListEntry& entry : entries) {
    const Library kind = entry.path.empty() ? Library::NotLoading : LibraryKind(entry.path);
    if (kind == Library::Vendor) loaded.push_back(entry.index);
    const int need = entry.index == 0 ? 0 : entry.index == kEnglishVendorKey ? 1 : -1;
    if (need < 0) continue;
    named[need] = true;
    if (kind == Library::Vendor) continue;
    if (kind == Library::NoVendor) return list;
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
  // The manager is where the pair says; its list of the libraries that give
  // it languages lies beside it.
  if (const std::string folder = ManagerFolder(); !folder.empty()) return VendorFileAtFault(folder);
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

namespace {

bool EndsWithNoCase(const std::string& name, const char* end) {
  const size_t n = std::strlen(end);
  return name.size() > n && CSmartString(name.substr(name.size() - n).c_str()).CompareNoCase(end) == 0;
}

// Whether field f of a keyboard line of lsm.ini (kind, name, layout, other
// file) names what its kind needs there, a file of that kind: a layout table
// (".bin"), and for a phonetic keyboard (DLCP) its library, for a typewriter
// keyboard (any kind but DL and DLCP, as the engine takes the kind) a rule
// table, neither a layout table nor a library; an Inscript keyboard (DL)
// needs no other file. A line that names no such file, or a file of another
// kind (intact for what it is), is itself at fault.
bool FieldOfItsKind(const std::vector<std::string>& fields, size_t f) {
  const std::string& kind = fields[0];
  const std::string name = f < fields.size() ? fields[f] : "";
  if (f == 2) return EndsWithNoCase(name, ".bin");
  if (f != 3 || kind == "DL") return true;
  const bool library = EndsWithNoCase(name, ".dll") || EndsWithNoCase(name, ".so");
  if (kind == "DLCP") return library;
  return !name.empty() && !library && !EndsWithNoCase(name, ".bin");
}

// The keyboard lines of the Hindi language's lsm.ini, each split into its
// fields, in the language's folder; false when it cannot be read.
bool KeyboardLines(std::string* folder, std::vector<std::vector<std::string>>* lines) {
  *folder = LanguageFolder();
  CINIFile ini;
  if (folder->empty() || !ini.OpenFile(folder->c_str(), "lsm.ini")) return false;
  for (int n = 0;; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "K%d", n);
    const std::string line(ini.GetString("KEYBOARDS", key));
    if (line.empty()) return true;
    lines->push_back(Fields(line));
  }
}

}  // namespace

std::string KeyboardFileAtFault(const char* keyboard) {
  if (std::string installation = InstallationFileAtFault(); !installation.empty()) return installation;
  std::string folder;
  std::vector<std::vector<std::string>> lines;
  if (!KeyboardLines(&folder, &lines)) return folder + "lsm.ini";
  for (const std::vector<std::string>& fields : lines) {
    if (fields.size() < 3 || CSmartString(fields[1].c_str()).CompareNoCase(keyboard) != 0) continue;
    if (!FieldOfItsKind(fields, 2) || !FieldOfItsKind(fields, 3)) return folder + "lsm.ini";
    for (size_t f = 2; f < fields.size() && f < 4; ++f)
      if (!fields[f].empty() && !Readable(folder + fields[f])) return folder + fields[f];
    // The line is sound and its files can be read, so the language has this
    // keyboard at the least: when the library the list gives Hindi makes no
    // Hindi language, the list names the wrong library for it.
    const std::string manager = ManagerFolder();
    for (const VendorListEntry& entry : ReadVendorList(manager, false, false))
      if (entry.index == 0 && !entry.path.empty() && !MakesLanguage(entry.path, kHindiLanguage))
        return VendorListFile(manager);
    // The engine refused what the other file holds (a rule file it cannot
    // use) when there is one, else the layout.
    if (fields.size() > 3 && !fields[3].empty()) return folder + fields[3];
    return folder + fields[2];
  }
  return folder + "lsm.ini";
}

std::string LanguageFileToName(const std::string& path, std::string* what) {
  const auto resolved = [](const std::string& p) {
    return std::filesystem::path(platform::ResolvePath(p.c_str())).lexically_normal().string();
  };
  // Only a file of the language's folder, or of the folders its lines reach.
  const std::string found = resolved(path), language = LanguageFolder();
  if (language.empty() || found.rfind(resolved(language + "../.."), 0) != 0) return path;
  std::string folder;
  std::vector<std::vector<std::string>> lines;
  if (!KeyboardLines(&folder, &lines)) return path;
  for (const std::vector<std::string>& fields : lines)
    for (size_t f = 2; f < fields.size() && f < 4; ++f) {
      const std::string named = folder + fields[f];
      if (fields[f].empty() || FieldOfItsKind(fields, f) || resolved(named) != found) continue;
      *what = "its keyboard line for " + fields[1] + " names " + fields[f] + " where a file of another kind is due";
      return folder + "lsm.ini";
    }
  return path;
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
  // through it or its list gives Hindi to a library that has none, else the
  // keyboard's.
  std::string installation = InstallationFileAtFault();
  const std::string keyboardFile = installation.empty() && faults.empty() ? KeyboardFileAtFault(keyboard) : "";
  if (installation.empty() && keyboardFile == VendorListFile(ManagerFolder())) installation = keyboardFile;
  if (!installation.empty())
    ShowMessage(pages::kInstallationFileDamaged,
                std::string("The ") + keyboard + " keyboard cannot be used: the installation's file " + installation +
                    " is missing, unreadable or damaged. Install Vorpel again to restore the file.",
                64, 6);
  else
    ShowMessage(typewriter ? pages::kTypewriterKeyboardRefused : pages::kInscriptKeyboardRefused,
                std::string("The ") + keyboard + " keyboard cannot be used: its file " +
                    (faults.empty() ? keyboardFile + " is missing, unreadable or damaged"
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
