/*
 * Decides whether a file or folder may be written or deleted, and wraps the file calls so that
 * they ask first. The constructor collects the guarded places from the Windows folder, the ini
 * pair, the log settings and the program's folder. MayWrite turns a path into one comparable form
 * with WherePath, finds the places it hits, and lets it through only if the given use covers them
 * all; a path that hits none is allowed. The Gated functions take a ready gate or build one for
 * the call, and those that return BOOL report a refusal as ERROR_ACCESS_DENIED.
 */
#include "write_gate.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/file_helpers.h"
#include "common/reg_ini.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "product.h"
#include "updater_app.h"

namespace {

// Paths are compared without regard to letter case, so both the guarded places and the paths asked
// about pass through here.
std::string LowerPath(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether a resolved, lower-case path is folder or lies below it (both are
// whole paths without "." or "..", so their texts say it).
bool Inside(const std::string& path, const std::string& folder) {
  // An empty folder is a place that could not be resolved, and it contains nothing.
  if (folder.empty()) return false;
  // The root needs its own case, because the character after it in a path is not another '/'.
  if (folder == "/") return true;
  // The '/' test keeps a mere common beginning from matching: "/w/tools" holds "/w/tools/a" but
  // not "/w/tools2".
  return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

// "/a/b" gives "/a", while "/a" and "/" both give "/".
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// As the profile calls find a file: a bare name lives in the Windows folder.
std::string ProfilePath(const std::string& windows, const char* name) {
  std::string n(name ? name : "");
  return n.find_first_of("/\\") == std::string::npos ? windows + "/" + n : n;
}

// The one link probe of the tools: whether anything stands at a native path
// (trailing separators aside), and in *link whether it is a link itself.
bool ProbeLink(std::string native, bool* link) {
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  struct stat st;
  // lstat looks at the name itself, so a link that leads nowhere still counts as present. A
  // trailing '/' would make it follow the link, hence the loop above. On false *link is left
  // unset, so callers start it at false.
  if (native.empty() || lstat(native.c_str(), &st) != 0) return false;
  *link = S_ISLNK(st.st_mode);
  return true;
}

// Sets the error a denied system call would leave, so callers can treat a refusal like any other
// failed file operation.
BOOL Refused() {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

}  // namespace

bool IsLink(const char* path) {
  bool link = false;
  return ProbeLink(platform::ResolvePath(path), &link) && link;
}

// Resolves the folder but keeps the last name as given, so a link is placed where it stands and
// not where it leads. The result is lower case without a trailing separator, and empty when the
// path is empty or its folder cannot be resolved.
std::string WherePath(const char* path) {
  std::string text(path ? path : "");
  while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  size_t cut = text.find_last_of("/\\");
  std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
  if (text.empty()) return std::string();
  // A bare name, a root, "." or ".." has no folder and name to part, so the path is resolved as a
  // whole.
  if (cut == std::string::npos || name.empty() || name == "." || name == "..") {
    std::string whole = ResolvedPath(text.c_str());
    while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
    return LowerPath(whole);
  }
  std::string folder = ResolvedPath(text.substr(0, cut + 1).c_str());
  if (folder.empty()) return std::string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The root already ends in '/', and a second one would keep the path from matching any place.
  return LowerPath(folder == "/" ? "/" + name : folder + "/" + name);
}

// The inis are read once, here, so a gate reflects the settings at the time it was made. The order
// of the places matters to GuardedPlace, which names the first one hit.
WriteGate::WriteGate() {
  std::string windows = platform::WindowsFolder();
  auto where = [](const std::string& p) { return WherePath(p.c_str()); };
  m_windows = where(windows);
  CRegIniLocator locator;
  locator.InitRegIni();
  m_index = where(ProfilePath(windows, locator.indexFile));
  m_places.push_back({where(windows + "/win.ini"), kFile, kWinIni, "win.ini, where the signing key is set"});
  m_places.push_back({m_index, kFile, kIndex, "the index of the installation ini pair"});
  // Every section the suite looks up finds its paths ini through the index:
  // those it names, and the one a section it does not name falls back to.
  locator.GetPathsIni(nullptr);
  m_places.push_back({where(ProfilePath(windows, locator.pathsIni)), kFile, kPathsIni, "a paths ini of the pair"});
  std::vector<char> names(1 << 16);
  // Without a section the call returns all section names, each ended by a null, with one more null
  // after the last; the loop below steps from name to name by length plus one.
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", names.data(), static_cast<DWORD>(names.size()),
                                     locator.indexFile);
  for (const char* section = names.data(); section < names.data() + n && *section;
       section += std::strlen(section) + 1) {
    // Each lookup leaves its result in locator.pathsIni, so it has to be read before the next one.
    // An ini shared by several sections is listed repeatedly, which does not change the verdict.
    locator.GetPathsIni(section);
    m_places.push_back({where(ProfilePath(windows, locator.pathsIni)), kFile, kPathsIni, "a paths ini of the pair"});
  }
  m_tarvo = where(windows + "/tarvo");
  m_places.push_back({m_tarvo, kTree, kTarvo, "the folder of the installer's paths inis"});
  m_places.push_back({where(platform::MachineRoot() + "/registry"), kTree, kRegistry, "the registry store"});
  CSmartString drive;
  GetSystemDrive(drive);
  m_standardLogs = where(std::string(platform::NativePath(drive)) + "/tarvologs");
  m_places.push_back({m_standardLogs, kTree, kLogs, "the log folder"});
  CSmartString logs = GetLogFolder();
  // A log folder that is not absolute falls back to the standard one, which then is not listed
  // twice.
  m_logs = IsAbsoluteFolder(logs) ? where(std::string(logs)) : m_standardLogs;
  if (m_logs != m_standardLogs) m_places.push_back({m_logs, kTree, kLogs, "the log folder"});
  // The lookups above left pathsIni at another section, so "Paths" is looked up again before it is
  // read.
  locator.GetPathsIni("Paths");
  m_logsIni = where(ProfilePath(windows, locator.pathsIni));
  char system[MAX_PATH * 4] = {};
  UINT length = GetSystemDirectoryA(system, sizeof system);
  // The call returns 0 on failure and the needed size when the buffer is too small; both lead to
  // the fallback.
  std::string systemFolder = length > 0 && length < sizeof system ? std::string(system) : windows + "/system32";
  m_places.push_back({where(systemFolder), kTree, kSystem, "the system folder the loader searches"});
  // kChildren covers the folder and what stands directly in it, not what lies deeper.
  m_places.push_back({m_windows, kChildren, kWindows, "the Windows folder, which the loader searches"});
  m_tools = where(std::string(ProgramFolder()));
  m_places.push_back({m_tools, kTree, kTools, "the tools' own folder"});
  m_control = where(windows + "/qvcntrl.so");
}

// One path can hit several places: win.ini hits its own entry and the Windows folder's, and
// MayWrite needs consent for both. The pointers are into m_places, so they last no longer than the
// gate.
std::vector<const WriteGate::Place*> WriteGate::Hits(const std::string& where) const {
  std::vector<const Place*> hits;
  for (const Place& p : m_places) {
    if (p.path.empty()) continue;
    bool hit = p.extent == kFile   ? where == p.path
               : p.extent == kTree ? Inside(where, p.path)
                                   : where == p.path || ParentOf(where) == p.path;
    if (hit) hits.push_back(&p);
  }
  return hits;
}

// Tells whether a path lies where the given use has its own files. MayWrite needs this together
// with MayTouch, which judges the kind of each place hit.
bool WriteGate::InRegion(const std::string& where, WriteUse use) const {
  switch (use) {
    // Only files directly in the tarvo folder count, neither the folder itself nor anything
    // deeper.
    case WriteUse::kIniPair: return where == m_index || ParentOf(where) == m_tarvo;
    case WriteUse::kLogSettings: {
      auto inside = [&](const std::string& folder) { return where != folder && Inside(where, folder); };
      return where == m_logsIni || inside(m_logs) || inside(m_standardLogs);
    }
    case WriteUse::kSetupFolder: return where != m_tools && Inside(where, m_tools);
    case WriteUse::kControl: return where == m_control;
    case WriteUse::kLog: {
      auto endsWith = [&](const char* tail) {
        size_t n = std::strlen(tail);
        return where.size() > n && where.compare(where.size() - n, n, tail) == 0;
      };
      // The path is already lower case, so the endings match in whatever case the caller wrote
      // them.
      if (!endsWith(".log") && !endsWith(".log.bak")) return false;
      return ParentOf(where) == m_windows || (where != m_logs && Inside(where, m_logs)) ||
             (where != m_standardLogs && Inside(where, m_standardLogs));
    }
    // Delivered files have no region of their own, so one guarded place hit is enough to refuse
    // them.
    case WriteUse::kDelivered: return false;
  }
  return false;
}

// No use lists kWinIni, kRegistry or kSystem, so a path that hits one of them is refused whatever
// the use. A new use needs a case both here and in InRegion.
bool WriteGate::MayTouch(WriteUse use, PlaceId id) {
  switch (use) {
    case WriteUse::kIniPair: return id == kIndex || id == kPathsIni || id == kTarvo || id == kWindows;
    case WriteUse::kLogSettings: return id == kLogs || id == kPathsIni || id == kWindows;
    case WriteUse::kSetupFolder: return id == kTools;
    case WriteUse::kControl: return id == kWindows;
    case WriteUse::kLog: return id == kWindows || id == kLogs;
    case WriteUse::kDelivered: return false;
  }
  return false;
}

bool WriteGate::MayWrite(const char* path, WriteUse use, bool deleting) const {
  auto refuse = [&](const char* why) {
    Log("[Error] WriteGate::MayWrite(): '%s' is %s, not %s", path ? path : "", why, deleting ? "deleted" : "written");
    return false;
  };
  if (!path || !*path) return refuse("no path");
  std::string where = WherePath(path);
  if (where.empty()) return refuse("behind a link that leads nowhere");
  // Writing through a link would change a file other than the one judged, whereas deleting removes
  // only the link itself.
  if (!deleting && IsLinkHere(path, where)) return refuse("a link");
  std::vector<const Place*> hits = Hits(where);
  if (hits.empty()) return true;
  bool inRegion = InRegion(where, use);
  for (const Place* p : hits)
    if (!inRegion || !MayTouch(use, p->id)) return refuse(p->what);
  return true;
}

// Whether the file a path names is a link, found as the system finds the
// name (in any letter case when the name as written is missing). A folder's
// links are listed once a gate, so that a copy of thousands of new files
// never lists their folder again for each.
bool WriteGate::IsLinkHere(const char* path, const std::string& where) const {
  std::string native = platform::NativePath(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  bool link = false;
  // A name that exists exactly as written is answered at once; the folder listing serves only
  // names missing in that spelling.
  if (ProbeLink(native, &link)) return link;
  struct stat st;
  std::string folder = ParentOf(where);
  auto it = m_links.find(folder);
  if (it == m_links.end()) {
    std::unordered_set<std::string> links;
    std::string real = ResolvedPath(native.substr(0, native.find_last_of('/') + 1).c_str());
    // A folder that cannot be resolved or opened is remembered with no links, and the answer is
    // then false.
    if (DIR* dir = real.empty() ? nullptr : opendir(real.c_str())) {
      while (dirent* e = readdir(dir)) {
        std::string entry = real + "/" + e->d_name;
        // Some file systems do not report the entry type, so those entries are examined with
        // lstat.
        if (e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN && lstat(entry.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
          links.insert(LowerPath(e->d_name));
      }
      closedir(dir);
    }
    it = m_links.emplace(folder, std::move(links)).first;
  }
  return it->second.count(where.substr(where.find_last_of('/') + 1)) != 0;
}

// For win.ini this gives the text of its own entry, as that stands before the Windows folder's.
// Empty means that no place is hit; links and uses are not considered.
std::string WriteGate::GuardedPlace(const char* path) const {
  std::vector<const Place*> hits = Hits(WherePath(path));
  return hits.empty() ? std::string() : std::string(hits.front()->what);
}

// Building a gate reads the inis again, so a caller with many files should pass one. The optional
// keeps a gate made here alive until the call returns. An existing target is overwritten.
BOOL GatedCopyFile(const char* from, const char* to, const WriteGate* gate, WriteUse use) {
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  if (!gate->MayWrite(to, use)) return Refused();
  return CopyFileA(from, to, FALSE);
}

BOOL GatedDeleteFile(const char* path, const WriteGate* gate, WriteUse use) {
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  if (!gate->MayWrite(path, use, true)) return Refused();
  return DeleteFileA(path);
}

BOOL GatedMoveFile(const char* from, const char* to, const WriteGate* gate) {
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  // The source disappears from its place, so it is judged as a deletion, and the target as a
  // write. Both are asked before anything moves.
  if (!gate->MayWrite(from, WriteUse::kDelivered, true) || !gate->MayWrite(to)) return Refused();
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);
}

BOOL GatedRemoveFolder(const char* folder, const WriteGate* gate) {
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  if (!gate->MayWrite(folder, WriteUse::kDelivered, true)) return Refused();
  return RemoveDirectoryA(folder);
}

BOOL GatedWriteIni(const char* file, const char* section, const char* key, const char* value, const WriteGate* gate,
                   WriteUse use) {
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  if (!gate->MayWrite(file, use)) return Refused();
  return WritePrivateProfileStringA(section, key, value, file);
}

BOOL GatedWriteIni(const char* file, const std::vector<platform::ProfileEntry>& entries, const WriteGate* gate,
                   WriteUse use) {
  // Nothing to write counts as success, without asking the gate.
  if (entries.empty()) return TRUE;
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  if (!gate->MayWrite(file, use)) return Refused();
  return platform::WritePrivateProfileEntries(file, entries);
}

// Asks only about folders that are missing, from the top down. It stops at the first refusal or
// failure, and folders made before that remain.
bool GatedCreateFolders(const char* folder, const WriteGate* gate, WriteUse use) {
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  std::string path = platform::NativePath(folder);
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (IsDirectory(part.c_str())) continue;
    // A new folder in a guarded tree is refused (judged as a file in it would
    // be); a folder in the Windows folder holds nothing the loader looks for.
    if (!gate->MayWrite((part + "/.folder").c_str(), use)) return false;
    // When creation fails, the second look accepts a folder that has come into being since the
    // check above.
    if (!CreateDirectoryA(part.c_str(), nullptr) && !IsDirectory(part.c_str())) return false;
  }
  return IsDirectory(folder) != 0;
}

// The folder must end with a separator, since Joined adds none. Subfolders stay, and a folder
// without files gives true.
bool DeleteFilesIn(const char* folder, const WriteGate* gate) {
  std::optional<WriteGate> made;
  if (!gate) gate = &made.emplace();
  CSmartString pattern = Joined(folder, "*");
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern, &data);
  // The names are gathered before the first deletion, so the search never runs over a folder that
  // is changing.
  std::vector<CSmartString> files;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(Joined(folder, data.cFileName));
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  // Stops at the first file that is refused or cannot be deleted; those before it are already
  // gone.
  for (const CSmartString& f : files)
    if (!GatedDeleteFile(f, gate)) return false;
  return true;
}
