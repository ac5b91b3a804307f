#include "downloader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "common/file_helpers.h"
#include "defer.h"
#include "get_file_http.h"
#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/machine.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/setupapi.h"
#include "process_api.h"
#include "product.h"
#include "signature.h"
#include "updater_app.h"
#include "write_gate.h"

std::vector<CSmartString> g_extractedFiles;
CSmartString g_extractTarget;

const char kManifestName[] = "MANIFEST.SHA256";
const char kManifestSignatureName[] = "MANIFEST.SIG";
const char kExtractFolderName[] = "Extract";
const char kInformationFolderName[] = "Info";

namespace {

CSmartString Numbered(const char* key, int n) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%d", key, n);
  return CSmartString(text);
}

CSmartString Decimal(std::uint64_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
  return CSmartString(text);
}

bool HasExtension(const char* path, const char* ext) {
  const char* dot = std::strrchr(path, '.');
  return dot && strcasecmp(dot + 1, ext) == 0;
}

bool IsCabinet(const char* path) { return HasExtension(path, "cab"); }

// Libraries and programs whose copy can be held up by a running process. ".so"
// is this system's library.
bool IsLockable(const char* path) {
  return HasExtension(path, "dll") || HasExtension(path, "exe") || HasExtension(path, "so");
}

// The real file a path names, for comparing it with the mapped files of a
// process.
std::string CanonicalPath(const char* path) {
  std::string native = platform::ResolvePath(path);
  char real[PATH_MAX];
  return realpath(native.c_str(), real) ? std::string(real) : native;
}

std::string LowerName(const char* name) {
  std::string lower(name ? name : "");
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The name of a cabinet's file without the folders it may sit in.
std::string BaseName(const char* nameInCabinet) {
  std::string name(nameInCabinet ? nameInCabinet : "");
  size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// One walk over a cabinet. What it does with each file: extract it (every
// file, the manifest and its signature only, or the other files only, each
// then checked against the manifest), or only note its name and size.
struct CabinetWalk {
  enum Mode { kAll, kList, kManifest, kVouched } mode = kAll;
  const char* folder = "";
  const WriteGate* gate = nullptr;
  std::vector<std::pair<std::string, std::uint64_t>> files;  // kList
  const Manifest* manifest = nullptr;                         // kVouched
  std::map<std::string, std::string>* sums = nullptr;         // kVouched: lower name -> sum
  std::string mismatch;                                       // kVouched: the file that was not vouched for
};

bool IsManifestFile(const char* nameInCabinet) {
  return strcasecmp(nameInCabinet, kManifestName) == 0 || strcasecmp(nameInCabinet, kManifestSignatureName) == 0;
}

UINT CabinetCallback(void* context, UINT notification, uintptr_t param1, uintptr_t) {
  auto* walk = static_cast<CabinetWalk*>(context);
  switch (notification) {
    case SPFILENOTIFY_FILEINCABINET: {
      auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_A*>(param1);
      bool manifestFile = IsManifestFile(info->NameInCabinet);
      if (walk->mode == CabinetWalk::kList) {
        walk->files.push_back({info->NameInCabinet, info->FileSize});
        return FILEOP_SKIP;
      }
      if ((walk->mode == CabinetWalk::kManifest && !manifestFile) || (walk->mode == CabinetWalk::kVouched && manifestFile))
        return FILEOP_SKIP;
      CSmartString target = Joined(walk->folder, info->NameInCabinet);
      // A name that does not fit is refused, never cut: a cut name is another file.
      if (target.GetLength() >= MAX_PATH) {
        Log("[Error] WINAPI CabinetCallback(): Breaking, the target '%s' is too long", static_cast<const char*>(target));
        info->Win32Error = ERROR_FILENAME_EXCED_RANGE;
        return FILEOP_ABORT;
      }
      // A plain name is a file of the folder (the cabinet's names have no
      // drive, root or ".."); a name with folders stays inside as the file
      // system resolves them.
      if (std::strpbrk(info->NameInCabinet, "/\\") && !StaysWithin(target, walk->folder)) {
        Log("[Error] WINAPI CabinetCallback(): Breaking, the target '%s' leaves its folder",
            static_cast<const char*>(target));
        info->Win32Error = ERROR_ACCESS_DENIED;
        return FILEOP_ABORT;
      }
      std::optional<WriteGate> made;
      const WriteGate* gate = walk->gate ? walk->gate : &made.emplace();
      if (!gate->MayWrite(target)) {
        info->Win32Error = ERROR_ACCESS_DENIED;
        return FILEOP_ABORT;
      }
      if (walk->mode != CabinetWalk::kManifest) g_extractedFiles.push_back(Joined(g_extractTarget, info->NameInCabinet));
      std::memcpy(info->FullTargetName, static_cast<const char*>(target), target.GetLength() + 1);
      return FILEOP_DOIT;
    }
    case SPFILENOTIFY_NEEDNEWCABINET:
      if (g_pApp) g_pApp->RecordFailure(static_cast<int>(GetLastError()), kStepNextCabinet);
      Log("[Error] WINAPI CabinetCallback(): Breaking, SPFILENOTIFY_NEEDNEWCABINET is reached !");
      return NO_ERROR;
    case SPFILENOTIFY_FILEEXTRACTED: {
      auto* paths = reinterpret_cast<FILEPATHS_A*>(param1);
      if (walk->mode == CabinetWalk::kManifest) return NO_ERROR;
      g_extractedFiles.push_back(paths->Target);
      if (walk->mode != CabinetWalk::kVouched || paths->Win32Error != NO_ERROR) return NO_ERROR;
      // Each file is checked as it comes out: one that is not what the
      // manifest vouches for ends the walk there.
      CSmartString name;
      GetFileNameFromPath(CDownLoader::NormalizePath(paths->Target), name);
      std::string lower = LowerName(name), sum = FileSha256(paths->Target);
      if (sum.empty() || !walk->manifest->files.count({lower, sum})) {
        walk->mismatch = static_cast<const char*>(name);
        return ERROR_INVALID_DATA;
      }
      (*walk->sums)[lower] = sum;
      return NO_ERROR;
    }
    default: return NO_ERROR;
  }
}

// Walks a cabinet; a failure of the walk itself (the cabinet cannot be read
// or extracted) is logged and recorded at the extraction step.
bool Walk(const char* cabinet, CabinetWalk& walk) {
  // A cabinet of n files fills its folder with n names: listed once, not once
  // per file.
  std::optional<platform::FolderNames> filling;
  if (walk.mode != CabinetWalk::kList) filling.emplace(walk.folder);
  if (SetupIterateCabinetA(cabinet, 0, &CabinetCallback, &walk)) return true;
  if (!walk.mismatch.empty()) return false;
  DWORD e = GetLastError();
  if (g_pApp) g_pApp->RecordFailure(static_cast<int>(e), kStepExtract);
  Log("[Error] CDownLoader::Extract(): Breaking, Could not extract the file '%s', target path is '%s', "
      "GetLastError() is %x hex",
      cabinet, walk.folder, static_cast<unsigned>(e));
  return false;
}


// The key the run read when it started; without a run, the setting now.
std::string RunSigningKey() { return g_pApp ? g_pApp->m_signingKey : SigningKey(); }

int CancelQuery(void* context) {
  return context ? static_cast<StatusWindow*>(context)->PumpMessages() : g_bCancelPressed.load();
}

void Progress(void* context, DWORD total, DWORD done) {
  if (!context) return;
  auto* status = static_cast<StatusWindow*>(context);
  status->SetPos(static_cast<int>(std::min<DWORD>(done, INT_MAX)));
  status->ShowWindow();
  char text[512];
  std::snprintf(text, sizeof text, "Synchronizing %s ... \r %u bytes of %u downloaded",
                g_pApp ? static_cast<const char*>(g_pApp->m_szComponentDisplayName) : "", static_cast<unsigned>(done),
                static_cast<unsigned>(total));
  status->SetText(text);
}

}  // namespace

bool ParseSize(const char* text, DWORD* size) {
  std::uint64_t n = 0;
  const char* p = text ? text : "";
  if (!*p) return false;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + static_cast<unsigned>(*p - '0');
    if (n > 0xFFFFFFFFu) return false;
  }
  *size = static_cast<DWORD>(n);
  return true;
}

CSmartString ComponentPathsIni(const char* component) {
  CSmartString path = WindowsFolder();
  path += "\\tarvo\\";
  path += component;
  path += ".ini";
  return path;
}

const char* KnownProcessName(const char* processName) {
  static const char* const table[][2] = {
      {"IEXPLORE", "Internet Explorer"},  {"IEXPLORE.EXE", "Internet Explorer"},
      {"NETSCAPE", "Netscape Navigator"}, {"NETSCAPE.EXE", "Netscape Navigator"},
      {"EXPLORER", "Windows Explorer"},   {"EXPLORER.EXE", "Windows Explorer"},
      {"pxcomm", "pendrix Unplugged"},    {"pxcomm.exe", "pendrix Unplugged"},
  };
  for (const auto& row : table)
    if (processName && strcasecmp(row[0], processName) == 0) return row[1];
  return nullptr;
}

CDownLoader::CDownLoader(const char* source, StatusWindow* status, const char* instInfName, const char* destination,
                         const char* versionsFileName)
    : m_szSource(source), m_pStatus(status), m_szDestination(destination) {
  if (g_pApp) m_szProduct = g_pApp->m_szProductName;
  m_szWindowsFolder = Joined(WindowsFolder(), "\\");
  m_szInstInfPath = Joined(destination, instInfName);
  m_szVersionsPath = Joined(destination, versionsFileName);
}

const WriteGate* CDownLoader::Gate() {
  if (m_pGate) return m_pGate;
  if (!m_ownGate) m_ownGate = std::make_unique<WriteGate>();
  return m_ownGate.get();
}

CSmartString CDownLoader::TempFolder(const char* component) const {
  CSmartString folder = Joined(m_szDestination, component);
  folder += "Temp\\";
  return folder;
}

CSmartString CDownLoader::ExtractFolder(const char* component) const { return Joined(TempFolder(component), "Extract\\"); }

bool CDownLoader::ClearExtractFolder(const char* component) const {
  CSmartString folder = ExtractFolder(component);
  if (IsLink(folder)) {  // never emptied through a link
    Log("[Error] CDownLoader::Extract(): Breaking, '%s' is a link", static_cast<const char*>(folder));
    return false;
  }
  if (!IsDirectory(folder)) return true;
  return DeleteFilesIn(folder) && GatedRemoveFolder(folder);
}

CSmartString CDownLoader::ListFilePath(const char* component) const {
  CSmartString path = TempFolder(component);
  path += "DownloadFileList.ini.";
  path += component;
  return path;
}

// ---------------------------------------------------------------------------
// The download list

CSmartString CDownLoader::ExpandGroupFolder(const char* dstDir, const char* destination) const {
  CSmartString rest;
  CSmartString base;
  CSmartString out;
  if (MatchPathMacro(dstDir, "NPDIR", rest)) {
    base = PluginsFolder();
    if (base.IsEmpty()) return CSmartString();
    out = Joined(base, rest);
  } else if (MatchPathMacro(dstDir, "WINDIR", rest)) {
    base = m_szWindowsFolder;
    out = Joined(base, rest);
  } else if (MatchPathMacro(dstDir, "PROGFILESDIR", rest)) {
    base = Joined(DriveRoot(), "Program Files\\");
    out = Joined(base, rest);
  } else if (MatchPathMacro(dstDir, "CURDIR", rest)) {
    base = ProgramFolder();
    out = Joined(base, rest);
  } else if (MatchPathMacro(dstDir, "DESKTOPDIR", rest) || MatchPathMacro(dstDir, "STARTMENUDIR", rest)) {
    // The rest is not used. This system is of the NT family.
    out = m_szWindowsFolder;
    out += "\\Profiles\\All Users\\";
    out += std::strncmp(dstDir, "DESKTOPDIR", 10) == 0 ? "Desktop\\" : "Start Menu\\Programs\\";
    return out;
  } else {
    base = destination;
    out = Joined(destination, dstDir);
  }
  // A folder from the server's lists stays inside the folder its macro names,
  // and is used without its "..": the system never walks through them.
  out = NormalizedFolder(AsFolder(out));
  if (out.IsEmpty() || !StaysWithin(out, base)) {
    Log("[Error] CDownLoader::AddSection(): Breaking, '%s' leaves its folder", dstDir);
    return CSmartString();
  }
  return out;
}

// Whether a folder lies in one of the places the lists may name, as the file
// system resolves it: a link made after the lists were written leads nowhere
// else either.
bool CDownLoader::InItsPlace(const char* folder) const {
  CSmartString plugins = PluginsFolder();
  for (const CSmartString& base : {m_szDestination, m_szWindowsFolder, Joined(DriveRoot(), "Program Files\\"),
                                   ProgramFolder(), plugins})
    if (!base.IsEmpty() && StaysWithin(folder, base)) return true;
  return false;
}

bool CDownLoader::ListedFilesInstalled() const {
  for (int g = 1;; ++g) {
    CSmartString group = ReadIni(m_szInstInfPath, "SECTION", Numbered("SECTION", g));
    if (group.IsEmpty()) return true;
    CSmartString folder = ExpandGroupFolder(ReadIni(m_szInstInfPath, group, "DstDir"), m_szDestination);
    for (int n = 1;; ++n) {
      CSmartString section = ReadIni(m_szInstInfPath, group, Numbered("File", n));
      if (section.IsEmpty()) break;
      CSmartString listed = ReadIni(m_szInstInfPath, section, "Version", 257);
      int c = CompareVersions(ReadIni(m_szVersionsPath, section, "Version", 257), listed);
      // A file whose listed version is malformed is never taken: it cannot be
      // missing from an install.
      if (c == 3) continue;
      CSmartString fileName = ReadIni(m_szInstInfPath, section, "FileName");
      if (folder.IsEmpty() || !IsPlainName(fileName) || !FileExists(Joined(folder, fileName)) || c < 0) return false;
    }
  }
}

void CDownLoader::AddSection(const char* group, std::vector<CSmartString>& registerList,
                             std::vector<VersionRecord>& versions, const char* destination, const char* action) {
  // The installation information is kept as it was signed: nothing is
  // written into it.
  CSmartString zipSizeText = ReadIni(m_szInstInfPath, group, "ZipSize", 11);
  CSmartString zipName = ReadIni(m_szInstInfPath, group, "ZipFileName");
  CSmartString dstDir = ReadIni(m_szInstInfPath, group, "DstDir");
  CSmartString srcName = ReadIni(m_szInstInfPath, group, "SrcDir");
  CSmartString srcDir = Joined(m_szSource, srcName);
  CSmartString groupFolder = ExpandGroupFolder(dstDir, destination);
  bool overwrite = CSmartString(action).CompareNoCase("OVERWRITE") == 0;
  DWORD zipSize = 0;
  // A group names its cabinet and that cabinet's size; a list without them
  // is malformed, for a check as for a download.
  if (!ParseSize(zipSizeText, &zipSize) || zipSize == 0 || !IsPlainName(zipName)) {
    Log("[Error] CDownLoader::AddSection(): Breaking, the group '%s' has no cabinet name or size ('%s', '%s')", group,
        static_cast<const char*>(zipName), static_cast<const char*>(zipSizeText));
    m_bRefused = true;
    return;
  }
  if (groupFolder.IsEmpty()) {
    m_bRefused = true;
    return;
  }
  // Each listed file is looked for in the group's folder: listed once for all.
  platform::FolderNames listed(groupFolder);
  for (int n = 1;; ++n) {
    CSmartString section = ReadIni(m_szInstInfPath, group, Numbered("File", n));
    if (section.IsEmpty()) break;
    DWORD size = CheckFile(section, groupFolder, registerList, versions, action);
    if (size == 0) continue;
    CSmartString ownCabinet = ReadIni(m_szInstInfPath, section, "ZipFileName");
    m_candidates.push_back({ownCabinet, size, dstDir, srcDir, srcName});
    m_nCandidateSize += size;
  }
  if (m_nCandidateSize == 0) {
    for (VersionRecord& r : versions) r.handled = true;
    m_candidates.clear();
    return;
  }
  // Sizes are added in 64 bits: no sum of listed sizes wraps.
  if (m_nCandidateSize < std::uint64_t{zipSize} * 75u / 100u && !overwrite) {
    for (const DownloadEntry& c : m_candidates) m_entries.push_back(c);
    m_nTotalSize += m_nCandidateSize;
  } else {
    m_entries.push_back({zipName, zipSize, dstDir, srcDir, srcName});
    m_nTotalSize += zipSize;
    for (VersionRecord& r : versions)
      if (!r.handled) r.cabinet = zipName;
  }
  for (VersionRecord& r : versions) r.handled = true;
  m_nCandidateSize = 0;
  m_candidates.clear();
}

DWORD CDownLoader::CheckFile(const char* section, const char* groupFolder, std::vector<CSmartString>& registerList,
                             std::vector<VersionRecord>& versions, const char* action) {
  CSmartString sizeText = ReadIni(m_szInstInfPath, section, "ZipSize", 11);
  CSmartString zipName = ReadIni(m_szInstInfPath, section, "ZipFileName");
  CSmartString version = ReadIni(m_szInstInfPath, section, "Version", 257);
  CSmartString registerCtrl = ReadIni(m_szInstInfPath, section, "RegisterCtrl");
  CSmartString fileName = ReadIni(m_szInstInfPath, section, "FileName");
  // Names from the lists name one file each; a file section has its
  // cabinet's size and a version of four numbers. Anything else is a
  // malformed list.
  DWORD size = 0;
  if (!IsPlainName(fileName) || !IsPlainName(zipName) || !ParseSize(sizeText, &size) || size == 0 ||
      CompareVersions(version, "0,0,0,0") == -3) {
    Log("[Error] CDownLoader::CheckFile(): Breaking, the file section '%s' is malformed ('%s', '%s', '%s', '%s')",
        section, static_cast<const char*>(fileName), static_cast<const char*>(zipName),
        static_cast<const char*>(sizeText), static_cast<const char*>(version));
    m_bRefused = true;
    return 0;
  }
  CSmartString installed = Joined(groupFolder, fileName);
  // The guarded places are no component's to write, whatever it is signed by.
  if (!Gate()->MayWrite(installed)) {
    Log("[Error] CDownLoader::CheckFile(): '%s' may not be written by a component", static_cast<const char*>(installed));
    m_bRefused = true;
    return 0;
  }
  bool overwrite = CSmartString(action).CompareNoCase("OVERWRITE") == 0;
  static int noApp = -1;  // without an application object the question is asked once
  int& answer = g_pApp ? g_pApp->m_nOlderVersionAnswer : noApp;
  bool take = (overwrite && answer == 1) || !FileExists(installed);
  if (!take) {
    CSmartString installedVersion = ReadIni(m_szVersionsPath, section, "Version", 257);
    int c = CompareVersions(version, installedVersion);
    if (overwrite) {
      if (c == 0 || c == 1 || c == 3) {
        take = true;
      } else if (c == -1) {
        if (answer == -1) {
          CSmartString text("Some of the components being installed are of \nan older version than the already "
                            "installed ones.\n\n");
          text += "Click NO to leave the existing components.(Recommended)\n";
          text += "Click YES to overwrite the existing components \nwith the older version components.\n\n";
          text += "Note:\n";
          text += "Clicking NO is a safe and recommended operation since \nit does not disturb your existing product "
                  "installations.";
          answer = MessageBoxA(nullptr, text, g_pApp ? static_cast<const char*>(g_pApp->m_szCaption) : "",
                               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES
                       ? 1
                       : 0;
        }
        take = answer == 1;
      }
    } else {
      take = c == 1 || c == 3;
    }
  }
  if (!take) return 0;
  versions.push_back({version, section, zipName, false});
  if (!registerCtrl.IsEmpty()) {
    bool known = false;
    for (const CSmartString& r : registerList) known = known || r == installed;
    if (!known) registerList.push_back(installed);
  }
  return size;
}

bool CDownLoader::WriteDownloadList(std::vector<VersionRecord>& versions, const char* destination,
                                    const char* newVersion, const std::vector<CSmartString>& registerList,
                                    bool foreground, const char* component) {
  if (m_entries.empty()) return true;
  WriteGate gate;
  GatedCreateFolders(m_szWindowsFolder, &gate);
  CSmartString temp = TempFolder(component);
  if (!GatedCreateFolders(temp, &gate)) return false;
  CSmartString list = ListFilePath(component);
  // Each file is written once, whole: a list of thousands of entries costs
  // what its size does.
  std::vector<platform::ProfileEntry> entries;
  int n = 1;
  for (const DownloadEntry& e : m_entries) {
    CSmartString folder = ExpandGroupFolder(e.dstDir, destination);
    if (!GatedCreateFolders(folder, &gate)) return false;
    auto put = [&](const char* key, const CSmartString& value) {
      entries.push_back({"Download", std::string(Numbered(key, n)), std::string(value)});
    };
    // The list outlives the run: its addresses keep no password.
    put("SrcFile", AddressWithoutCredentials(Joined(e.srcDir, e.name)));
    // The address below the component's source: a resumed download takes the
    // source of its own run, from its own product file.
    put("SrcName", Joined(e.srcName, e.name));
    put("DstFile", Joined(folder, e.name));
    put("File", e.name);
    put("FileSize", Decimal(e.size));
    ++n;
  }
  n = 1;
  for (const CSmartString& path : registerList)
    entries.push_back({"Register", std::string(Numbered("File", n++)), std::string(path)});
  entries.push_back({"Setup", "ForegroundDownload", foreground ? "True" : "False"});
  entries.push_back({"Setup", "FileCount", std::string(Decimal(m_entries.size()))});
  entries.push_back({"Setup", "FileDownloadCount", "0"});
  entries.push_back({"Setup", "TotalDownloadSize", std::string(Decimal(m_nTotalSize))});
  entries.push_back({"Setup", "Product", std::string(m_szProduct)});
  CSmartString versionInfo = Joined(temp, "VersionInfo.ini");
  std::vector<platform::ProfileEntry> records;
  n = 1;
  for (const VersionRecord& r : versions) {
    records.push_back({"FileInfo", std::string(Numbered("FileName", n)), std::string(r.section)});
    records.push_back({"FileInfo", std::string(Numbered("Version", n)), std::string(r.version)});
    records.push_back({"FileInfo", std::string(Numbered("ZipFileName", n)), std::string(r.cabinet)});
    ++n;
  }
  if (!GatedWriteIni(list, entries, &gate)) return false;
  if (FileExists(versionInfo) && !GatedDeleteFile(versionInfo, &gate)) return false;
  if (!GatedWriteIni(versionInfo, records, &gate)) return false;
  // The version last: a list without it is no list to resume.
  return GatedWriteIni(list, "Setup", "Version", newVersion, &gate) != FALSE;
}

bool CDownLoader::TakeListedSizes(const char* component) {
  m_listedSizes.clear();
  m_bListedSizes = true;
  auto take = [&](const char* section) {
    CSmartString name = ReadIni(m_szInstInfPath, section, "ZipFileName");
    DWORD size = 0;
    if (!name.IsEmpty() && ParseSize(ReadIni(m_szInstInfPath, section, "ZipSize", 11), &size)) {
      DWORD& known = m_listedSizes[LowerName(name)];
      known = std::max(known, size);
    }
  };
  for (int g = 1;; ++g) {
    CSmartString group = ReadIni(m_szInstInfPath, "SECTION", Numbered("SECTION", g));
    if (group.IsEmpty()) break;
    take(group);
    for (int n = 1;; ++n) {
      CSmartString section = ReadIni(m_szInstInfPath, group, Numbered("File", n));
      if (section.IsEmpty()) break;
      take(section);
    }
  }
  CSmartString list = ListFilePath(component);
  for (int i = 1;; ++i) {
    CSmartString name = ReadIni(list, "Download", Numbered("File", i));
    if (name.IsEmpty()) return true;
    if (!m_listedSizes.count(LowerName(name))) {
      Log("[Trace] CDownLoader::TakeListedSizes(): '%s' is no longer listed, the list is built anew",
          static_cast<const char*>(name));
      return false;
    }
  }
}

// ---------------------------------------------------------------------------
// Download and cabinet extraction

int CDownLoader::StartDownLoad(const char* destination, const char* newVersion, const char* component, int retries,
                               int wait) {
  CSmartString list = ListFilePath(component);
  if (!FileExists(list)) return 0;
  std::uint64_t total = std::strtoull(ReadIni(list, "Setup", "TotalDownloadSize"), nullptr, 10);
  // The progress counts in 32 bits; a larger total shows as the most it can.
  DWORD shownTotal = static_cast<DWORD>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
  TransferCallbacks callbacks{&CancelQuery, &Progress, m_pStatus, shownTotal, 0};
  CQVGetFileHTTP fetch;
  int code = fetch.Init(200, &callbacks, retries, wait);
  if (code != kFetchOk) {
    Log("[Error] CDownLoader::DownLoadFiles(): Breaking, oQVGetFileHTTP.Init() failed, Init() returned %x hex.",
        static_cast<unsigned>(code));
    return -1;
  }
  if (total == 0) return 0;
  if (m_pStatus) m_pStatus->SetRange(static_cast<int>(std::min<std::uint64_t>(total, INT_MAX)));
  int result = DownLoadFiles(fetch, destination, newVersion, component);
  fetch.Close();
  return result;
}

int CDownLoader::DownLoadFiles(IFileFetch& fetch, const char* destination, const char* newVersion,
                               const char* component) {
  CSmartString list = ListFilePath(component);
  if (!FileExists(list)) {
    Log("[Error] CDownLoader::DownLoadFiles(): Breaking, list file '%s' does not exist", static_cast<const char*>(list));
    return -1;
  }
  CSmartString listVersion = ReadIni(list, "Setup", "Version");
  if (listVersion.CompareNoCase(newVersion) != 0) {
    Log("[Error] CDownLoader::DownLoadFiles(): Breaking, versions szFileVersion='%s' and szVersion='%s' does not "
        "match",
        static_cast<const char*>(listVersion), newVersion);
    return -1;
  }
  int total = std::atoi(ReadIni(list, "Setup", "FileCount"));
  if (total <= 0) {
    Log("[Error] CDownLoader::DownLoadFiles(): Breaking, nTotalFiles=%d", total);
    return -1;
  }
  int done = std::atoi(ReadIni(list, "Setup", "FileDownloadCount"));
  if (done == total) return 0;
  if (done < 0 || done > total) done = 0;
  const WriteGate& gate = *Gate();
  CSmartString temp = TempFolder(component);
  int result = 0;
  auto pump = [&] { return m_pStatus ? m_pStatus->PumpMessages() : g_bCancelPressed.load(); };
  for (int i = done + 1; i <= total; ++i) {
    // The address comes from this run's source; a list written before it kept
    // only the whole address.
    CSmartString below = ReadIni(list, "Download", Numbered("SrcName", i));
    CSmartString source = below.IsEmpty() ? ReadIni(list, "Download", Numbered("SrcFile", i)) : Joined(m_szSource, below);
    CSmartString name = ReadIni(list, "Download", Numbered("File", i));
    if (!IsPlainName(name) || CSmartString(name).CompareNoCase(kExtractFolderName) == 0 ||
        CSmartString(name).CompareNoCase(kInformationFolderName) == 0) {
      Log("[Error] CDownLoader::DownLoadFiles(): Breaking, '%s' is not a file name", static_cast<const char*>(name));
      result = -1;
      break;
    }
    // What the lists say the entry weighs is all the server may send for it:
    // this run's lists when taken (a resumed list keeps what an earlier run's
    // said), else the download list's.
    DWORD limit = kNoSizeLimit;
    if (m_bListedSizes) {
      auto it = m_listedSizes.find(LowerName(name));
      limit = it == m_listedSizes.end() ? 0 : it->second;
    } else {
      DWORD listed = 0;
      if (ParseSize(ReadIni(list, "Download", Numbered("FileSize", i)), &listed)) limit = listed;
    }
    fetch.LimitSize(limit);
    CSmartString target = Joined(temp, name);
    bool good = false;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      if (int code = fetch.Connect(source, target); code != kFetchOk) {
        Log("[Error] CDownLoader::DownLoadFiles(): pQVGetFileHTTP->Connect() failed, szSrcFileName='%s', "
            "szDstFileName='%s'.",
            static_cast<const char*>(RedactAddress(source)), static_cast<const char*>(target));
        // A server that held its headers past the tools' limits is given up.
        if (code == kFetchTimedOut) {
          fetch.Close();
          break;
        }
      } else if (int code = fetch.GetFile(); code != kFetchOk) {
        Log("[Error] CDownLoader::DownLoadFiles(): pQVGetFileHTTP->GetFile() failed, szSrcFileName='%s', "
            "szDstFileName='%s', GetFile() returned %d hex.",
            static_cast<const char*>(RedactAddress(source)), static_cast<const char*>(target), code);
        // A server that held the file past its deadline is given up, not
        // given the deadline again.
        if (code == kFetchTimedOut) {
          fetch.Close();
          break;
        }
      } else if (IsCabinet(target) && !TestCabinet(target, component, newVersion)) {
        GatedDeleteFile(target, &gate);  // damaged on the way, or not what was signed: fetch it again
      } else {
        good = true;
      }
      // Each attempt closes its connection before the next opens one.
      fetch.Close();
      if (attempt < 3 && (pump() || good)) break;
    }
    if (pump() || !good) {
      GatedDeleteFile(target, &gate);
      Log("[Error] CDownLoader::DownLoadFiles(): Breaking, cancel pressed is '%s', if it is FALSE then download is "
          "failed, if it not failed then the cab is corrupted during download and the extraction if failed !!!",
          g_bCancelPressed ? "TRUE" : "FALSE");
      result = -1;
      break;
    }
    GatedWriteIni(list, "Setup", "FileDownloadCount", Decimal(static_cast<DWORD>(i)), &gate);
  }
  GatedWriteIni(list, "Setup", "FileCopiedCount", "0", &gate);
  return result;
}

// The test extraction of a downloaded cabinet: its signed files extract and
// check. What was extracted is removed again: the copy extracts the cabinet
// itself.
bool CDownLoader::TestCabinet(const char* cabinet, const char* component, const char* version) {
  CSmartString folder = ExtractFolder(component);
  bool good = ClearExtractFolder(component);
  if (good) {
    GatedCreateFolders(folder, Gate());
    good = ExtractSigned(cabinet, folder, component, version, kStepExtract);
  }
  g_extractedFiles.clear();
  if (!ClearExtractFolder(component)) good = false;
  return good;
}

int CDownLoader::Extract(const char* cabinet, const char* target) {
  CabinetWalk walk;
  walk.folder = target;
  return Walk(cabinet, walk) ? 1 : 0;
}

bool CDownLoader::ExtractSigned(const char* cabinet, const char* folder, const char* component, const char* version,
                                int step) {
  g_extractedFiles.clear();
  m_extractedSums.clear();
  auto refuse = [&](const char* why) {
    Log("[Error] CDownLoader::VerifyCabinet(): Breaking, the cabinet '%s' %s", cabinet, why);
    if (g_pApp) g_pApp->RecordFailure(ERROR_INVALID_DATA, step);
    g_extractedFiles.clear();
    return false;
  };
  // What it holds, read from its header: nothing is extracted yet.
  CabinetWalk list;
  list.mode = CabinetWalk::kList;
  list.folder = folder;
  if (!Walk(cabinet, list)) return false;
  std::uint64_t bytes = 0;
  int manifests = 0, signatures = 0;
  bool manifestFits = true;
  for (const auto& [name, size] : list.files) {
    bytes += size;
    if (strcasecmp(name.c_str(), kManifestName) == 0) {
      ++manifests;
      manifestFits = manifestFits && size <= kMaxInformationBytes;
    } else if (strcasecmp(name.c_str(), kManifestSignatureName) == 0) {
      ++signatures;
      manifestFits = manifestFits && size == kSignatureBytes;
    }
  }
  if (manifests != 1 || signatures != 1) return refuse("carries no signed manifest");
  if (!manifestFits) return refuse("carries a manifest or signature of a size no signed manifest has");
  if (bytes > kMaxCabinetBytes) {
    Log("[Error] CDownLoader::VerifyCabinet(): the cabinet '%s' would extract %llu bytes, more than %llu", cabinet,
        static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(kMaxCabinetBytes));
    return refuse("holds more than a cabinet may");
  }
  // The manifest and its signature, alone, checked before any other file
  // comes out.
  CabinetWalk manifestWalk;
  manifestWalk.mode = CabinetWalk::kManifest;
  manifestWalk.folder = folder;
  manifestWalk.gate = Gate();
  if (!Walk(cabinet, manifestWalk)) return false;
  std::string text, signature;
  if (!ReadSmallFile(Joined(folder, kManifestName), kMaxInformationBytes, &text) ||
      !ReadSmallFile(Joined(folder, kManifestSignatureName), kSignatureBytes, &signature))
    return refuse("carries no signed manifest");
  Manifest manifest;
  if (!VerifyManifest(text, signature, RunSigningKey(), &manifest)) return refuse("carries a manifest that does not verify");
  const char* product = m_szProduct;
  if (CSmartString(manifest.product.c_str()).CompareNoCase(product) != 0 ||
      CSmartString(manifest.component.c_str()).CompareNoCase(component ? component : "") != 0 ||
      CompareVersions(manifest.version.c_str(), version) != 0) {
    Log("[Error] CDownLoader::VerifyCabinet(): the manifest is for product '%s', component '%s', version '%s'; this is "
        "'%s', '%s', '%s'",
        manifest.product.c_str(), manifest.component.c_str(), manifest.version.c_str(), product,
        component ? component : "", version ? version : "");
    return refuse("is signed for another product, component or version");
  }
  std::set<std::string> vouched;
  for (const auto& [name, sum] : manifest.files) vouched.insert(name);
  for (const auto& entry : list.files) {
    if (IsManifestFile(entry.first.c_str())) continue;
    std::string name = LowerName(BaseName(entry.first.c_str()).c_str());
    if (!vouched.count(name)) {
      Log("[Error] CDownLoader::VerifyCabinet(): '%s' is not what its signed manifest names", entry.first.c_str());
      return refuse("holds a file its manifest does not vouch for");
    }
  }
  // Then the files it vouches for, each checked as it comes out.
  CabinetWalk files;
  files.mode = CabinetWalk::kVouched;
  files.folder = folder;
  files.gate = Gate();
  files.manifest = &manifest;
  files.sums = &m_extractedSums;
  if (!Walk(cabinet, files)) {
    if (files.mismatch.empty()) return false;
    Log("[Error] CDownLoader::VerifyCabinet(): '%s' is not what its signed manifest names", files.mismatch.c_str());
    return refuse("holds a file its manifest does not vouch for");
  }
  m_signedFiles.insert(manifest.files.begin(), manifest.files.end());
  return true;
}

// ---------------------------------------------------------------------------
// Copying, registration and clean-up

int CDownLoader::ReadVersionIniInfo(const char* tempFolder, std::vector<VersionRecord>& versions, CSmartString& path) {
  path = Joined(tempFolder, "\\VersionInfo.ini");
  if (!versions.empty()) return 1;
  if (!FileExists(path)) {
    Log("[Error] CDownLoader::ReadVersionIniInfo(): Breaking, file '%s' does not exist", static_cast<const char*>(path));
    return 0;
  }
  // The section is read once, whole: thousands of records cost what their
  // text does.
  std::unordered_map<std::string, std::string> values;
  for (size_t room = 1 << 16;; room *= 4) {
    std::string buf(room, '\0');
    DWORD n = GetPrivateProfileSectionA("FileInfo", buf.data(), static_cast<DWORD>(room), path);
    if (n + 2 < room) {
      for (const char* entry = buf.data(); *entry; entry += std::strlen(entry) + 1) {
        const char* eq = std::strchr(entry, '=');
        if (eq) values.emplace(LowerName(std::string(entry, eq).c_str()), eq + 1);
      }
      break;
    }
    if (room >= (1u << 28)) break;
  }
  auto value = [&](const char* key, int m) {
    auto it = values.find(LowerName(Numbered(key, m)));
    // The section read keeps a value's quotes; a key read drops them.
    std::string v = it == values.end() ? std::string() : it->second;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return CSmartString(v.c_str());
  };
  for (int m = 1;; ++m) {
    CSmartString section = value("FileName", m);
    if (section.IsEmpty()) break;
    versions.push_back({value("Version", m), section, value("ZipFileName", m), false});
  }
  if (versions.empty()) {
    Log("[Error] CDownLoader::ReadVersionIniInfo(): Breaking, i == 1");
    return 0;
  }
  return 1;
}

bool CDownLoader::BuildLockingLists() {
  m_processIds.clear();
  m_processNames.clear();
  m_modules.clear();
  m_firstModule.clear();
  CProcessAPI api;
  return CreateLockedModuleList(api, m_processIds, m_processNames, m_modules, m_firstModule) != 0;
}

int CDownLoader::CopyFiles(std::vector<VersionRecord>& versions, const char* destination, const char* newVersion,
                           const char* versionsFileName, const char* component) {
  CSmartString list = ListFilePath(component);
  if (!FileExists(list)) return 0;
  CSmartString listVersion = ReadIni(list, "Setup", "Version");
  if (listVersion.CompareNoCase(newVersion) != 0) {
    Log("[Error] CDownLoader::CopyFiles(): Breaking, version mismatch, szFileVersion='%s', szVersion='%s'",
        static_cast<const char*>(listVersion), newVersion);
    return -1;
  }
  int total = std::atoi(ReadIni(list, "Setup", "FileCount"));
  if (total <= 0) {
    Log("[Error] CDownLoader::CopyFiles(): Breaking, nTotalFiles =%d", total);
    return -1;
  }
  int copied = std::atoi(ReadIni(list, "Setup", "FileCopiedCount"));
  if (copied == total) return 0;
  // A copy that stopped goes on after the last cabinet it finished: those
  // cabinets are gone.
  if (copied < 0 || copied > total) copied = 0;
  m_szListPath = list;
  // The product the cabinets must be signed for: this run's, or for a copy
  // made by another program, the one whose run wrote the list.
  if (m_szProduct.IsEmpty()) m_szProduct = ReadIni(list, "Setup", "Product");
  CSmartString temp = TempFolder(component);
  CSmartString extractFolder = ExtractFolder(component);
  CSmartString versionInfo;
  if (!ReadVersionIniInfo(temp, versions, versionInfo)) return -1;
  // One gate for the whole copy: the guarded places as they are before it.
  WriteGate gate;
  m_pGate = &gate;
  struct Release {
    const WriteGate*& gate;
    ~Release() { gate = nullptr; }
  } release{m_pGate};
  // Where the record of the component's files goes; made before any file is
  // copied, so that a copy never leaves files it could not record.
  if (!GatedCreateFolders(Joined(m_szWindowsFolder, "tarvo"), &gate, WriteUse::kIniPair)) {
    Log("[Error] CDownLoader::CopyFiles(): Breaking, the folder of the paths inis cannot be made");
    return -1;
  }
  IndexVersions(versions);
  m_records = Records{};
  bool locking = BuildLockingLists();
  m_signedFiles.clear();
  int i = copied + 1;
  int finished = copied;
  for (; i <= total; ++i) {
    CSmartString name = ReadIni(list, "Download", Numbered("File", i));
    CSmartString cabinet = Joined(temp, name);
    CSmartString destinationFile = ReadIni(list, "Download", Numbered("DstFile", i));
    if (!IsCabinet(cabinet) || !IsPlainName(name)) {
      Log("[Error] CDownLoader::CopyFiles(): @#$@$ ! how come this file %s is not a zip/cab ?",
          static_cast<const char*>(cabinet));
      finished = i;
      continue;
    }
    if (m_pStatus) {
      m_pStatus->SetRange(0);
      m_pStatus->ShowWindow();
      m_pStatus->SetText("Extracting files ...");
    }
    CSmartString folder, fileName;
    SplitPath(NormalizePath(destinationFile), folder, fileName);
    if (!GatedCreateFolders(folder, &gate)) break;
    g_extractTarget = folder;
    g_extractedFiles.clear();
    if (!ClearExtractFolder(component)) break;
    GatedCreateFolders(extractFolder, &gate);
    if (!ExtractSigned(cabinet, extractFolder, component, newVersion, kStepCopyOther) || !CheckTargets(name)) {
      // Not what was signed (changed since its download, or a list of
      // another run): it goes, and the next run fetches it again.
      GatedDeleteFile(cabinet, &gate);
      m_records.list.push_back({"Setup", "FileDownloadCount", std::string(Decimal(static_cast<DWORD>(i - 1)))});
      ClearExtractFolder(component);
      break;
    }
    if (m_pStatus) {
      m_pStatus->ShowWindow();
      m_pStatus->SetText("Copying files ...");
    }
    bool installed = CheckAndCopy(locking, versions, name, component) != 0;
    ClearExtractFolder(component);
    if (!installed) break;
    UpdateVersions(versions, name, destination, versionsFileName);
    m_records.cabinets.push_back(cabinet);
    finished = i;
  }
  if (finished > copied)
    m_records.list.push_back({"Setup", "FileCopiedCount", std::string(Decimal(static_cast<DWORD>(finished)))});
  // What the copy did is recorded once, now: the ini pair, the versions, and
  // in the list what was signed and how far it got. Only then do the copied
  // cabinets go, so that a copy stopped before this point is made again.
  bool recorded = WriteRecords(component, Joined(destination, versionsFileName));
  if (recorded)
    for (const CSmartString& done : m_records.cabinets) GatedDeleteFile(done, &gate);
  if (i > total && recorded) {
    for (int n = 1;; ++n) {
      CSmartString library = ReadIni(list, "Register", Numbered("File", n));
      if (library.IsEmpty()) break;
      RegisterLibrary(library);
    }
    GatedDeleteFile(list, &gate);
    GatedDeleteFile(versionInfo, &gate);
    RemoveTempFolder(destination, component);
    return 0;
  }
  Log("[Error] CDownLoader::CopyFiles(): nTotalFiles =%d which is != (i-1)", total);
  return -1;
}

bool CDownLoader::WriteRecords(const char* component, const char* versionsPath) {
  const WriteGate* gate = m_pGate;
  bool ok = true;
  if (m_records.any) {
    CSmartString index = Joined(m_szWindowsFolder, "tarvoregex.ini");
    ok = GatedWriteIni(index, component, Joined(component, "INI"), ComponentPathsIni(component), gate,
                       WriteUse::kIniPair) &&
         ok;
    ok = GatedWriteIni(ComponentPathsIni(component), m_records.paths, gate, WriteUse::kIniPair) && ok;
  }
  ok = GatedWriteIni(versionsPath, m_records.versions, gate) && ok;
  ok = GatedWriteIni(m_szListPath, m_records.list, gate) && ok;
  if (!ok) {
    Log("[Error] CDownLoader::CopyFiles(): Breaking, what the copy did could not be recorded");
    if (g_pApp) g_pApp->RecordFailure(static_cast<int>(GetLastError()), kStepCopyOther);
  }
  return ok;
}

// Checks the targets of the cabinet just extracted before any of its files is
// copied: every one stays inside the folder the list names for it, and the
// gate lets it be written. The sums the manifest vouched for are kept for the
// registration, which a later run may do. False when any fails.
bool CDownLoader::CheckTargets(const char* cabinet) {
  if (!InItsPlace(g_extractTarget)) {
    Log("[Error] CDownLoader::CheckAndCopy(): Breaking, '%s' is not where the lists may install",
        static_cast<const char*>(g_extractTarget));
    if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
    return false;
  }
  std::vector<platform::ProfileEntry> sums;
  for (size_t k = 0; k + 1 < g_extractedFiles.size(); k += 2) {
    CSmartString target = NormalizePath(g_extractedFiles[k]);
    CSmartString fileName;
    GetFileNameFromPath(NormalizePath(g_extractedFiles[k + 1]), fileName);
    if (!IsListed(cabinet, fileName)) continue;
    bool plain = NormalizePath(target).GetLength() == NormalizePath(g_extractTarget).GetLength() + fileName.GetLength();
    if ((!plain && !StaysWithin(target, g_extractTarget)) || !m_pGate->MayWrite(target)) {
      Log("[Error] CDownLoader::CheckAndCopy(): Breaking, '%s' may not be written by a component",
          static_cast<const char*>(target));
      if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
      return false;
    }
    std::string lower = LowerName(fileName);
    sums.push_back({"Signed", lower, m_extractedSums[lower]});
  }
  m_records.list.insert(m_records.list.end(), sums.begin(), sums.end());
  return true;
}

// The version records by cabinet and the file name their section names, once
// for a copy: each extracted file then finds its record at once.
void CDownLoader::IndexVersions(const std::vector<VersionRecord>& versions) {
  m_listed.clear();
  for (size_t r = 0; r < versions.size(); ++r) {
    CSmartString fileName = ReadIni(m_szInstInfPath, versions[r].section, "FileName");
    m_listed[LowerName(versions[r].cabinet) + '\n' + LowerName(fileName)].push_back(r);
  }
}

// Whether the version list takes the file from this cabinet: the file's own
// section names it exactly.
bool CDownLoader::IsListed(const char* cabinet, const CSmartString& fileName) const {
  return m_listed.count(LowerName(cabinet) + '\n' + LowerName(fileName)) != 0;
}

int CDownLoader::CheckAndCopy(bool lockingListAvailable, std::vector<VersionRecord>& versions, const char* cabinet,
                              const char* component) {
  std::optional<WriteGate> made;
  const WriteGate* gate = m_pGate ? m_pGate : &made.emplace();
  if (m_listed.empty()) IndexVersions(versions);
  m_copiedRecords.clear();
  // The cabinet's files go into one folder: it is listed once for all of them.
  platform::FolderNames filling(g_extractTarget);
  int result = 1;
  for (size_t k = 0; k + 1 < g_extractedFiles.size() && result == 1; k += 2) {
    CSmartString finalPath = g_extractedFiles[k];
    CSmartString extracted = g_extractedFiles[k + 1];
    CSmartString fileName;
    GetFileNameFromPath(NormalizePath(extracted), fileName);
    CSmartString target = NormalizePath(finalPath);
    auto listed = m_listed.find(LowerName(cabinet) + '\n' + LowerName(fileName));
    if (listed == m_listed.end()) {
      GatedDeleteFile(extracted, gate);  // not part of this update
      continue;
    }
    bool copied = GatedCopyFile(extracted, target, gate);
    if (!copied) {
      DWORD e = GetLastError();
      result = 0;
      Log("[Error] CDownLoader::CheckAndCopy(): CopyFile() failed, szFullSrcPath='%s', szFullNewDestPath='%s'",
          static_cast<const char*>(extracted), static_cast<const char*>(target));
      auto box = [&](const char* text) { MessageBoxA(nullptr, text, target, MB_ICONERROR); };
      auto record = [&](int step) {
        if (g_pApp) g_pApp->RecordFailure(static_cast<int>(e), step);
      };
      switch (e) {
        case ERROR_FILE_NOT_FOUND:
          record(kStepCopyMissing);
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: Great, system could not find the source file !!, "
              "GetLastError()=%d",
              static_cast<int>(e));
          break;
        case ERROR_ACCESS_DENIED:
          // Made writable and copied again, through the gate both times.
          if (gate->MayWrite(target)) SetFileAttributesA(target, FILE_ATTRIBUTE_ARCHIVE);
          if (GatedCopyFile(extracted, target, gate)) {
            copied = true;
            result = 1;
          } else {
            e = GetLastError();
            record(kStepCopyDenied);
            Log("[Error] CDownLoader::CheckAndCopy(): Reason: ?, GetLastError()=%d", static_cast<int>(e));
          }
          break;
        case 19:
          record(kStepCopyWriteProtected);
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: Access denied : Media is write protect, GetLastError()=%d",
              static_cast<int>(e));
          break;
        case 29:
          record(kStepCopyWriteFault);
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: Write error, bad sectors, GetLastError()=%d",
              static_cast<int>(e));
          break;
        case ERROR_SHARING_VIOLATION:
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: sharing violation, may be the DLL, EXE is locked, "
              "GetLastError()=%d",
              static_cast<int>(e));
          if (IsLockable(target)) {
            if (!lockingListAvailable) {
              MessageBoxA(nullptr,
                          "Some resources are locked by some applications.\nYou will have to close those "
                          "applications\nto continue the installation.\n\n1. Try closing all applications and "
                          "reinstall.\n2. If that didn't help, restart the machine and reinstall.",
                          g_pApp ? static_cast<const char*>(g_pApp->m_szCaption) : "", MB_ICONERROR);
              Log("[Error] CDownLoader::CheckAndCopy(): Could not create locking module list, showed error message");
            } else if (LockingDialog(target, extracted)) {
              copied = true;
              result = 1;
            }
          }
          break;
        case 39:
        case ERROR_DISK_FULL:
          box("Could not copy file! Disk full ?");
          record(kStepCopyDiskFull);
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: disk full, GetLastError()=%d", static_cast<int>(e));
          break;
        case 1224:
          record(kStepCopyMapped);
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: The requested operation cannot be performed on a file "
              "with a user-mapped section open. , ERROR_USER_MAPPED_FILE, GetLastError()=%d",
              static_cast<int>(e));
          break;
        case 1813:
          box("Access denied while copying file!\nIf you are a WinNT/2000 user, you must have administrator access "
              "to install.");
          record(kStepCopyNoRights);
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: The user is NT user and dont have administrator access, "
              "GetLastError()=%d",
              static_cast<int>(e));
          break;
        default: {
          char text[64];
          std::snprintf(text, sizeof text, "Could not copy file! error code = %d", static_cast<int>(e));
          box(text);
          record(kStepCopyOther);
          Log("[Error] CDownLoader::CheckAndCopy(): Reason: default?, GetLastError()=%d", static_cast<int>(e));
        }
      }
    }
    if (!copied) break;
    GatedDeleteFile(extracted, gate);
    // In place: its folder goes to the component's paths ini, and its
    // version may be recorded once its cabinet is whole. Written when the
    // copy ends.
    CSmartString folder, name;
    SplitPath(target, folder, name);
    m_records.paths.push_back({std::string(component), std::string(name), std::string(folder)});
    m_records.any = true;
    m_copiedRecords.insert(m_copiedRecords.end(), listed->second.begin(), listed->second.end());
  }
  return result;
}

// A library or program target is in use: names the processes that hold it and
// lets the user close them and retry. True once the copy succeeded.
bool CDownLoader::LockingDialog(const CSmartString& target, const CSmartString& extracted) {
  const char* caption = g_pApp ? static_cast<const char*>(g_pApp->m_szCaption) : "";
  for (;;) {
    std::string canonical = CanonicalPath(target);
    std::vector<size_t> lockers;
    for (size_t j = 0; j < m_modules.size(); ++j) {
      if (CanonicalPath(m_modules[j]) != canonical) continue;
      size_t owner = SIZE_MAX;
      for (size_t p = 0; p < m_firstModule.size(); ++p)
        if (m_firstModule[p] <= j) owner = p;
      if (owner == SIZE_MAX) {
        MessageBoxA(nullptr, "Could not find locking process !", extracted, MB_ICONERROR);
      } else if (std::find(lockers.begin(), lockers.end(), owner) == lockers.end()) {
        lockers.push_back(owner);
      }
    }
    CSmartString text("Some resources are being used by some applications.\n");
    text += "You need to close the following applications for\n";
    text += "the installation to continue:";
    int k = 1;
    for (size_t owner : lockers) {
      char number[16];
      std::snprintf(number, sizeof number, "\n%d. ", k++);
      text += number;
      text += m_processNames[owner];
      if (const char* display = KnownProcessName(m_processNames[owner])) {
        text += " ( ";
        text += display;
        text += " )";
      }
    }
    text += "\n\nAfter closing the applications, wait for a few seconds,";
    text += "\nthen choose RETRY to continue the installation.";
    text += "\nIf you choose CANCEL, you will have to reinstall ";
    text += g_pApp ? static_cast<const char*>(g_pApp->m_szProductName) : "";
    text += ".";
    if (RetryAnswer(text, caption, MB_ICONINFORMATION) != IDRETRY) {
      Log("[Error] CDownLoader::CheckAndCopy(): Cancelled by user.");
      return false;
    }
    if (GatedCopyFile(extracted, target, m_pGate)) {
      Log("[Error] CDownLoader::CheckAndCopy(): Copy successfull!.");
      return true;
    }
    if (g_pApp) g_pApp->RecordFailure(static_cast<int>(GetLastError()), kStepCopyLocked);
    Log("[Error] CDownLoader::CheckAndCopy(): Retrying ...");
    BuildLockingLists();
  }
}

void CDownLoader::UpdateVersions(std::vector<VersionRecord>& versions, const char* cabinet, const char*,
                                 const char*) {
  // Only files this cabinet put in place: a record never says a version is
  // installed whose file did not come.
  for (size_t r : m_copiedRecords)
    if (r < versions.size() && versions[r].cabinet.CompareNoCase(cabinet) == 0)
      m_records.versions.push_back({std::string(versions[r].section), "Version", std::string(versions[r].version)});
  m_copiedRecords.clear();
}

void CDownLoader::RegisterLibrary(const char* path) {
  CSmartString name;
  GetFileNameFromPath(NormalizePath(path), name);
  std::string lower(static_cast<const char*>(name));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only a library whose exact bytes a verified manifest vouches for is loaded.
  std::string sum = FileSha256(path);
  bool vouched = m_signedFiles.count({lower, sum}) ||
                 std::string(ReadIni(m_szListPath, "Signed", lower.c_str())) == sum;  // checked by an earlier run
  if (sum.empty() || !vouched) {
    Log("[Error] CDownLoader::RegisterLibrary(): '%s' is not signed, not loaded", path);
    MessageBoxA(nullptr, path, "Can't load DLL !", MB_ICONERROR);
    return;
  }
  HMODULE library = LoadLibraryA(path);
  if (!library) {
    MessageBoxA(nullptr, path, "Can't load DLL !", MB_ICONERROR);
    return;
  }
  using RegisterFunction = long (*)();
  if (auto registerServer = platform::GetProc<RegisterFunction>(library, "DllRegisterServer"))
    registerServer();
  else
    // A library without the export has nothing to register.
    Log("[Trace] CDownLoader::RegisterLibrary(): '%s' has no DllRegisterServer", path);
  FreeLibrary(library);
}

int CDownLoader::RemoveTempFolder(const char* destination, const char* component) {
  CSmartString folder = Joined(destination, component);
  folder += "Temp\\";
  folder = NormalizePath(folder);
  // A link in its place leads to someone else's files: nothing is deleted
  // through it.
  CSmartString extract = Joined(folder, kExtractFolderName);
  if (IsLink(folder) || IsLink(extract)) {
    Log("[Error] CDownLoader::RemoveTempFolder(): Breaking, '%s' is a link, nothing deleted through it",
        static_cast<const char*>(folder));
    return 0;
  }
  if (!IsDirectory(folder)) return 1;
  if (IsDirectory(extract) && (!DeleteFilesIn(Joined(extract, "\\")) || !GatedRemoveFolder(extract))) return 0;
  if (!DeleteFilesIn(folder)) return 0;
  return GatedRemoveFolder(folder) ? 1 : 0;
}

CSmartString CDownLoader::NormalizePath(const char* path) {
  CSmartString out;
  bool inRun = false;
  for (const char* p = path ? path : ""; *p; ++p) {
    if (*p == '\\' || *p == '/') {
      if (!inRun) out += '\\';
      inRun = true;
    } else {
      out += *p;
      inRun = false;
    }
  }
  return out;
}

void CDownLoader::SplitPath(const char* path, CSmartString& folder, CSmartString& name) {
  CSmartString p(path);
  int slash = 0;
  if (p.ReverseFind('\\', slash)) {
    folder = p.Left(slash + 1);
    name = p.Mid(slash + 1);
  } else {
    folder = "";
    name = p;
  }
}
