// The write gate: every file the installation tools write or delete passes
// here first. It refuses links and the guarded places: the trust anchors and
// every place the suite reads its settings or loads its code from, whatever a
// server sends and whatever signs it.
//
// The guarded places, found as the suite finds them when the gate is made:
// - win.ini (where the signing key is set), the index of the installation ini
//   pair ("tarvoregex.ini"), every paths ini the index names and the one it
//   falls back to;
// - the folder "tarvo" of the Windows folder (the installer's paths inis), the
//   log folder (the one the pair names, and the system drive's "tarvologs"),
//   the registry store, the system folder ("system32") and the tools' own
//   folder, each with everything below it;
// - the files of the Windows folder itself (not its subfolders): the loader
//   looks for a library there by its bare name.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/api.h"
#include "platform/profile.h"

// What a write is for. What a component's lists, cabinets or server decide
// (the default) touches no guarded place; each other use is the one writer of
// the guarded place it names.
enum class WriteUse {
  kDelivered,
  kIniPair,      // the installer's record of a component: the index, and paths inis in the tarvo folder
  kLogSettings,  // Lomsiver: the files of the log folder, and the paths ini that names that folder
  kSetupFolder,  // Trellup unpacking its programs beside itself
  kControl,      // Trellup installing the process-runner control in the Windows folder
  kLog,          // the tools' own logs: a "*.log" file and its ".bak" in the Windows folder or the log folder
};

class WriteGate {
 public:
  // Takes the guarded places as the suite's settings name them now. A gate
  // made once serves a whole copy; what the copy then writes to the pair
  // never opens a place.
  WriteGate();

  // Whether path may be written (or, with deleting, deleted) for use. A link
  // is never written through; deleting one removes the link alone, so it is
  // judged by its own place. A refusal is logged.
  bool MayWrite(const char* path, WriteUse use = WriteUse::kDelivered, bool deleting = false) const;
  // The guarded place a path falls in ("" when none), for messages and tests.
  std::string GuardedPlace(const char* path) const;

 private:
  enum PlaceId { kWinIni, kIndex, kPathsIni, kTarvo, kRegistry, kLogs, kSystem, kWindows, kTools };
  enum Extent { kFile, kTree, kChildren };
  struct Place {
    std::string path;  // resolved, lower case
    Extent extent;
    PlaceId id;
    const char* what;
  };
  std::vector<const Place*> Hits(const std::string& where) const;
  bool IsLinkHere(const char* path, const std::string& where) const;
  bool InRegion(const std::string& where, WriteUse use) const;
  static bool MayTouch(WriteUse use, PlaceId id);

  std::vector<Place> m_places;
  std::string m_windows, m_index, m_tarvo, m_logs, m_standardLogs, m_logsIni, m_tools, m_control;
  // The links of each folder looked in (resolved, lower case), by name.
  mutable std::unordered_map<std::string, std::unordered_set<std::string>> m_links;
};

// Where a path is, as the file system resolves it: its folder through links,
// its own name as given (lower case). Empty when a link on the way leads nowhere.
std::string WherePath(const char* path);

// The file operations of the tools, through a gate (a new one when none is
// given). A refusal fails with ERROR_ACCESS_DENIED and changes nothing.
BOOL GatedCopyFile(const char* from, const char* to, const WriteGate* gate = nullptr,
                   WriteUse use = WriteUse::kDelivered);
BOOL GatedDeleteFile(const char* path, const WriteGate* gate = nullptr, WriteUse use = WriteUse::kDelivered);
// Moves from onto to, replacing it; both ends pass the gate.
BOOL GatedMoveFile(const char* from, const char* to, const WriteGate* gate = nullptr);
BOOL GatedRemoveFolder(const char* folder, const WriteGate* gate = nullptr);
BOOL GatedWriteIni(const char* file, const char* section, const char* key, const char* value,
                   const WriteGate* gate = nullptr, WriteUse use = WriteUse::kDelivered);
// Many keys in one replacement of the file.
BOOL GatedWriteIni(const char* file, const std::vector<platform::ProfileEntry>& entries,
                   const WriteGate* gate = nullptr, WriteUse use = WriteUse::kDelivered);
// Creates the folder and every missing folder above it, each through the gate.
bool GatedCreateFolders(const char* folder, const WriteGate* gate = nullptr, WriteUse use = WriteUse::kDelivered);
// Deletes every file of a folder (with its trailing backslash); folders in it
// are left. A link is deleted as a link, never what it leads to.
bool DeleteFilesIn(const char* folder, const WriteGate* gate = nullptr);
