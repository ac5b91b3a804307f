#include "downloader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

std::vector<CSmartString> g_extractedFiles;
CSmartString g_extractTarget;

const char kManifestName[] = "MANIFEST.SHA256";
const char kManifestSignatureName[] = "MANIFEST.SIG";
const char kExtractFolderName[] = "Extract";

namespace {

CSmartString Numbered(const char* key, int n) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%d", key, n);
  return CSmartString(text);
}

CSmartString Decimal(DWORD n) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", n);
  return CSmartString(text);
}

void WriteIni(const char* file, const char* section, const char* key, const char* value) {
  WritePrivateProfileStringA(section, key, value, file);
}

void Flush(const char* file) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, file); }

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

std::string ReadBytes(const char* path) {
  int size = GetFileSizeByName(path);
  if (size <= 0 || size > (1 << 20)) return std::string();
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!ReadFileToBuffer(path, size, bytes.data())) return std::string();
  return bytes;
}

// The real file a path names, for comparing it with the mapped files of a
// process.
std::string CanonicalPath(const char* path) {
  std::string native = platform::ResolvePath(path);
  char real[PATH_MAX];
  return realpath(native.c_str(), real) ? std::string(real) : native;
}

UINT CabinetCallback(void* context, UINT notification, uintptr_t param1, uintptr_t) {
  switch (notification) {
    case SPFILENOTIFY_FILEINCABINET: {
      auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_A*>(param1);
      const char* folder = static_cast<const char*>(context);
      CSmartString target = Joined(folder, info->NameInCabinet);
      // A name that does not fit is refused, never cut: a cut name is another file.
      if (target.GetLength() >= MAX_PATH) {
        Log("[Error] WINAPI CabinetCallback(): Breaking, the target '%s' is too long", static_cast<const char*>(target));
        info->Win32Error = ERROR_FILENAME_EXCED_RANGE;
        return FILEOP_ABORT;
      }
      if (!StaysWithin(target, folder)) {
        Log("[Error] WINAPI CabinetCallback(): Breaking, the target '%s' leaves its folder",
            static_cast<const char*>(target));
        info->Win32Error = ERROR_ACCESS_DENIED;
        return FILEOP_ABORT;
      }
      g_extractedFiles.push_back(Joined(g_extractTarget, info->NameInCabinet));
      std::memcpy(info->FullTargetName, static_cast<const char*>(target), target.GetLength() + 1);
      return FILEOP_DOIT;
    }
    case SPFILENOTIFY_NEEDNEWCABINET:
      if (g_pApp) g_pApp->RecordFailure(static_cast<int>(GetLastError()), kStepNextCabinet);
      Log("[Error] WINAPI CabinetCallback(): Breaking, SPFILENOTIFY_NEEDNEWCABINET is reached !");
      return NO_ERROR;
    case SPFILENOTIFY_FILEEXTRACTED: {
      auto* paths = reinterpret_cast<FILEPATHS_A*>(param1);
      g_extractedFiles.push_back(paths->Target);
      return NO_ERROR;
    }
    default: return NO_ERROR;
  }
}

// Deletes every file of a folder (with its trailing backslash); folders in it
// are left. A link is deleted as a link, never what it leads to.
bool DeleteFilesIn(const char* folder) {
  CSmartString pattern = Joined(folder, "*");
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern, &data);
  std::vector<CSmartString> files;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(Joined(folder, data.cFileName));
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  for (const CSmartString& f : files)
    if (!DeleteFileA(f)) return false;
  return true;
}

// The key the run read when it started; without a run, the setting now.
std::string RunSigningKey() { return g_pApp ? g_pApp->m_signingKey : SigningKey(); }

std::string LowerName(const char* name) {
  std::string lower(name ? name : "");
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

int CancelQuery(void* context) {
  return context ? static_cast<StatusWindow*>(context)->PumpMessages() : g_bCancelPressed.load();
}

void Progress(void* context, DWORD total, DWORD done) {
  if (!context) return;
  auto* status = static_cast<StatusWindow*>(context);
  status->SetPos(static_cast<int>(done));
  status->ShowWindow();
  char text[512];
  std::snprintf(text, sizeof text, "Synchronizing %s ... \r %d bytes of %d downloaded",
                g_pApp ? static_cast<const char*>(g_pApp->m_szComponentDisplayName) : "", static_cast<int>(done),
                static_cast<int>(total));
  status->SetText(text);
}

}  // namespace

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
  return DeleteFilesIn(folder) && RemoveDirectoryA(folder);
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
  WriteIni(m_szInstInfPath, "Temp", "Temp", "Temp");
  DWORD zipSize = static_cast<DWORD>(std::strtoul(ReadIni(m_szInstInfPath, group, "ZipSize", 11), nullptr, 10));
  CSmartString zipName = ReadIni(m_szInstInfPath, group, "ZipFileName");
  CSmartString dstDir = ReadIni(m_szInstInfPath, group, "DstDir");
  CSmartString srcName = ReadIni(m_szInstInfPath, group, "SrcDir");
  CSmartString srcDir = Joined(m_szSource, srcName);
  CSmartString groupFolder = ExpandGroupFolder(dstDir, destination);
  bool overwrite = CSmartString(action).CompareNoCase("OVERWRITE") == 0;
  if (groupFolder.IsEmpty()) {
    m_bRefused = true;
    return;
  }
  for (int n = 1;; ++n) {
    CSmartString section = ReadIni(m_szInstInfPath, group, Numbered("File", n));
    if (section.IsEmpty()) break;
    DWORD size = CheckFile(section, groupFolder, registerList, versions, action);
    if (size == 0) continue;
    CSmartString ownCabinet = ReadIni(m_szInstInfPath, section, "ZipFileName");
    m_candidates.push_back({ownCabinet, size, dstDir, srcDir, srcName});
    m_nCandidateSize += size;
  }
  if (m_nCandidateSize == 0) return;
  if (m_nCandidateSize < zipSize * 75u / 100u && !overwrite) {
    for (const DownloadEntry& c : m_candidates) m_entries.push_back(c);
    m_nTotalSize += m_nCandidateSize;
  } else if (IsPlainName(zipName)) {
    m_entries.push_back({zipName, zipSize, dstDir, srcDir, srcName});
    m_nTotalSize += zipSize;
    for (VersionRecord& r : versions)
      if (!r.handled) r.cabinet = zipName;
  } else {
    Log("[Error] CDownLoader::AddSection(): Breaking, '%s' is not a file name", static_cast<const char*>(zipName));
    m_bRefused = true;
  }
  for (VersionRecord& r : versions) r.handled = true;
  m_nCandidateSize = 0;
  m_candidates.clear();
}

DWORD CDownLoader::CheckFile(const char* section, const char* groupFolder, std::vector<CSmartString>& registerList,
                             std::vector<VersionRecord>& versions, const char* action) {
  DWORD size = static_cast<DWORD>(std::strtoul(ReadIni(m_szInstInfPath, section, "ZipSize", 11), nullptr, 10));
  CSmartString zipName = ReadIni(m_szInstInfPath, section, "ZipFileName");
  CSmartString version = ReadIni(m_szInstInfPath, section, "Version", 257);
  CSmartString registerCtrl = ReadIni(m_szInstInfPath, section, "RegisterCtrl");
  CSmartString fileName = ReadIni(m_szInstInfPath, section, "FileName");
  // Names from the server's lists name one file each.
  if (!IsPlainName(fileName) || !IsPlainName(zipName)) {
    Log("[Error] CDownLoader::CheckFile(): '%s' or '%s' is not a file name, skipped",
        static_cast<const char*>(fileName), static_cast<const char*>(zipName));
    m_bRefused = true;
    return 0;
  }
  CSmartString installed = Joined(groupFolder, fileName);
  // The suite's own settings are no component's to write, whatever it is signed by.
  if (IsSuiteSettingsFile(installed)) {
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

void CDownLoader::WriteDownloadList(std::vector<VersionRecord>& versions, const char* destination,
                                    const char* newVersion, const std::vector<CSmartString>& registerList,
                                    bool foreground, const char* component) {
  g_bCancelPressed = 0;
  if (m_entries.empty()) return;
  CreateFolders(m_szWindowsFolder);
  CSmartString temp = TempFolder(component);
  CreateFolders(temp);
  CSmartString list = ListFilePath(component);
  int n = 1;
  for (const DownloadEntry& e : m_entries) {
    CSmartString folder = ExpandGroupFolder(e.dstDir, destination);
    CreateFolders(folder);
    WriteIni(list, "Download", Numbered("SrcFile", n), Joined(e.srcDir, e.name));
    // The address below the component's source: a resumed download takes the
    // source of its own run, from its own product file.
    WriteIni(list, "Download", Numbered("SrcName", n), Joined(e.srcName, e.name));
    WriteIni(list, "Download", Numbered("DstFile", n), Joined(folder, e.name));
    WriteIni(list, "Download", Numbered("File", n), e.name);
    WriteIni(list, "Download", Numbered("FileSize", n), Decimal(e.size));
    ++n;
  }
  Flush(list);
  n = 1;
  for (const CSmartString& path : registerList) WriteIni(list, "Register", Numbered("File", n++), path);
  WriteIni(list, "Setup", "ForegroundDownload", foreground ? "True" : "False");
  WriteIni(list, "Setup", "FileCount", Decimal(static_cast<DWORD>(m_entries.size())));
  WriteIni(list, "Setup", "FileDownloadCount", "0");
  WriteIni(list, "Setup", "TotalDownloadSize", Decimal(m_nTotalSize));
  WriteIni(list, "Setup", "Product", m_szProduct);
  Flush(list);
  CSmartString versionInfo = Joined(temp, "VersionInfo.ini");
  DeleteFileA(versionInfo);
  n = 1;
  for (const VersionRecord& r : versions) {
    WriteIni(versionInfo, "FileInfo", Numbered("FileName", n), r.section);
    WriteIni(versionInfo, "FileInfo", Numbered("Version", n), r.version);
    WriteIni(versionInfo, "FileInfo", Numbered("ZipFileName", n), r.cabinet);
    ++n;
  }
  WriteIni(list, "Setup", "Version", newVersion);
  Flush(list);
}

// ---------------------------------------------------------------------------
// Download and cabinet extraction

int CDownLoader::StartDownLoad(const char* destination, const char* newVersion, const char* component, int retries,
                               int wait) {
  CSmartString list = ListFilePath(component);
  if (!FileExists(list)) return 0;
  DWORD total = static_cast<DWORD>(std::strtoul(ReadIni(list, "Setup", "TotalDownloadSize"), nullptr, 10));
  g_bCancelPressed = 0;
  TransferCallbacks callbacks{&CancelQuery, &Progress, m_pStatus, total, 0};
  CQVGetFileHTTP fetch;
  int code = fetch.Init(200, &callbacks, retries, wait);
  if (code != kFetchOk) {
    Log("[Error] CDownLoader::DownLoadFiles(): Breaking, oQVGetFileHTTP.Init() failed, Init() returned %x hex.",
        static_cast<unsigned>(code));
    return -1;
  }
  if (total == 0) return 0;
  if (m_pStatus) m_pStatus->SetRange(static_cast<int>(total));
  int result = DownLoadFiles(fetch, destination, newVersion, component);
  m_bCancelAfterDownload = g_bCancelPressed;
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
  CSmartString temp = TempFolder(component);
  int result = 0;
  auto pump = [&] { return m_pStatus ? m_pStatus->PumpMessages() : g_bCancelPressed.load(); };
  for (int i = done + 1; i <= total; ++i) {
    // The address comes from this run's source; a list written before it kept
    // only the whole address.
    CSmartString below = ReadIni(list, "Download", Numbered("SrcName", i));
    CSmartString source = below.IsEmpty() ? ReadIni(list, "Download", Numbered("SrcFile", i)) : Joined(m_szSource, below);
    CSmartString name = ReadIni(list, "Download", Numbered("File", i));
    // What the list says the entry weighs is all the server may send for it.
    CSmartString listed = ReadIni(list, "Download", Numbered("FileSize", i));
    fetch.LimitSize(listed.IsEmpty() ? kNoSizeLimit : static_cast<DWORD>(std::strtoul(listed, nullptr, 10)));
    if (!IsPlainName(name) || CSmartString(name).CompareNoCase(kExtractFolderName) == 0) {
      Log("[Error] CDownLoader::DownLoadFiles(): Breaking, '%s' is not a file name", static_cast<const char*>(name));
      result = -1;
      break;
    }
    CSmartString target = Joined(temp, name);
    bool good = false;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      if (fetch.Connect(source, target) != kFetchOk) {
        Log("[Error] CDownLoader::DownLoadFiles(): pQVGetFileHTTP->Connect() failed, szSrcFileName='%s', "
            "szDstFileName='%s'.",
            static_cast<const char*>(RedactForLog(source)), static_cast<const char*>(target));
      } else if (int code = fetch.GetFile(); code != kFetchOk) {
        Log("[Error] CDownLoader::DownLoadFiles(): pQVGetFileHTTP->GetFile() failed, szSrcFileName='%s', "
            "szDstFileName='%s', GetFile() returned %d hex.",
            static_cast<const char*>(RedactForLog(source)), static_cast<const char*>(target), code);
      } else if (IsCabinet(target) && !TestCabinet(target, component, newVersion)) {
        DeleteFileA(target);  // damaged on the way, or not what was signed: fetch it again
      } else {
        good = true;
      }
      // Each attempt closes its connection before the next opens one.
      fetch.Close();
      if (attempt < 3 && (pump() || good)) break;
    }
    if (pump() || !good) {
      DeleteFileA(target);
      Log("[Error] CDownLoader::DownLoadFiles(): Breaking, cancel pressed is '%s', if it is FALSE then download is "
          "failed, if it not failed then the cab is corrupted during download and the extraction if failed !!!",
          g_bCancelPressed ? "TRUE" : "FALSE");
      result = -1;
      break;
    }
    WriteIni(list, "Setup", "FileDownloadCount", Decimal(static_cast<DWORD>(i)));
  }
  WriteIni(list, "Setup", "FileCopiedCount", "0");
  Flush(list);
  return result;
}

// The test extraction of a downloaded cabinet: it extracts whole, into the
// extraction folder, and its signed manifest vouches for it. What was
// extracted is removed again: the copy extracts the cabinet itself.
bool CDownLoader::TestCabinet(const char* cabinet, const char* component, const char* version) {
  CSmartString folder = ExtractFolder(component);
  bool good = ClearExtractFolder(component);
  if (good) {
    CreateFolders(folder);
    g_extractedFiles.clear();
    good = Extract(cabinet, folder) && VerifyCabinet(cabinet, m_szProduct, component, version, kStepExtract);
  }
  g_extractedFiles.clear();
  if (!ClearExtractFolder(component)) good = false;
  return good;
}

int CDownLoader::Extract(const char* cabinet, const char* target) {
  if (SetupIterateCabinetA(cabinet, 0, &CabinetCallback, const_cast<char*>(target))) return 1;
  DWORD e = GetLastError();
  if (g_pApp) g_pApp->RecordFailure(static_cast<int>(e), kStepExtract);
  Log("[Error] CDownLoader::Extract(): Breaking, Could not extract the file '%s', target path is '%s', "
      "GetLastError() is %x hex",
      cabinet, target, static_cast<unsigned>(e));
  return 0;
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
  for (int m = 1;; ++m) {
    CSmartString section = ReadIni(path, "FileInfo", Numbered("FileName", m));
    if (section.IsEmpty()) break;
    versions.push_back({ReadIni(path, "FileInfo", Numbered("Version", m)), section,
                        ReadIni(path, "FileInfo", Numbered("ZipFileName", m)), false});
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
  bool locking = BuildLockingLists();
  m_signedFiles.clear();
  int i = copied + 1;
  for (; i <= total; ++i) {
    CSmartString name = ReadIni(list, "Download", Numbered("File", i));
    CSmartString cabinet = Joined(temp, name);
    CSmartString destinationFile = ReadIni(list, "Download", Numbered("DstFile", i));
    if (!IsCabinet(cabinet) || !IsPlainName(name)) {
      Log("[Error] CDownLoader::CopyFiles(): @#$@$ ! how come this file %s is not a zip/cab ?",
          static_cast<const char*>(cabinet));
      continue;
    }
    if (m_pStatus) {
      m_pStatus->SetRange(0);
      m_pStatus->ShowWindow();
      m_pStatus->SetText("Extracting files ...");
    }
    CSmartString folder, fileName;
    SplitPath(NormalizePath(destinationFile), folder, fileName);
    CreateFolders(folder);
    g_extractTarget = folder;
    g_extractedFiles.clear();
    if (!ClearExtractFolder(component)) break;
    CreateFolders(extractFolder);
    if (!Extract(cabinet, extractFolder)) break;
    if (!CheckCabinet(versions, name, component, newVersion)) {
      // Not what was signed (changed since its download, or a list of
      // another run): it goes, and the next run fetches it again.
      DeleteFileA(cabinet);
      WriteIni(list, "Setup", "FileDownloadCount", Decimal(static_cast<DWORD>(i - 1)));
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
    DeleteFileA(cabinet);
    UpdateVersions(versions, name, destination, versionsFileName);
    WriteIni(list, "Setup", "FileCopiedCount", Decimal(static_cast<DWORD>(i)));
  }
  Flush(list);
  if (i > total) {
    for (int n = 1;; ++n) {
      CSmartString library = ReadIni(list, "Register", Numbered("File", n));
      if (library.IsEmpty()) break;
      RegisterLibrary(library);
    }
    DeleteFileA(list);
    DeleteFileA(versionInfo);
    RemoveTempFolder(destination, component);
    return 0;
  }
  Log("[Error] CDownLoader::CopyFiles(): nTotalFiles =%d which is != (i-1)", total);
  return -1;
}

// Checks the files of a cabinet just extracted against the signed manifest it
// must carry: the signature verifies with the run's key, the manifest names
// this product, this component and this version, and it vouches for every
// other file of the cabinet by its sum. The files it vouches for join those
// that may be registered. False, logged and recorded at step, otherwise.
bool CDownLoader::VerifyCabinet(const char* cabinet, const char* product, const char* component, const char* version,
                                int step) {
  std::string text, signature;
  bool hasManifest = false, hasSignature = false;
  for (size_t k = 0; k + 1 < g_extractedFiles.size(); k += 2) {
    CSmartString name;
    GetFileNameFromPath(NormalizePath(g_extractedFiles[k + 1]), name);
    if (name.CompareNoCase(kManifestName) == 0) {
      text = ReadBytes(g_extractedFiles[k + 1]);
      hasManifest = true;
    } else if (name.CompareNoCase(kManifestSignatureName) == 0) {
      signature = ReadBytes(g_extractedFiles[k + 1]);
      hasSignature = true;
    }
  }
  auto refuse = [&](const char* why) {
    Log("[Error] CDownLoader::VerifyCabinet(): Breaking, the cabinet '%s' %s", cabinet, why);
    if (g_pApp) g_pApp->RecordFailure(ERROR_INVALID_DATA, step);
    return false;
  };
  if (!hasManifest || !hasSignature) return refuse("carries no signed manifest");
  Manifest manifest;
  if (!VerifyManifest(text, signature, RunSigningKey(), &manifest)) return refuse("carries a manifest that does not verify");
  if (CSmartString(manifest.product.c_str()).CompareNoCase(product ? product : "") != 0 ||
      CSmartString(manifest.component.c_str()).CompareNoCase(component ? component : "") != 0 ||
      CompareVersions(manifest.version.c_str(), version) != 0) {
    Log("[Error] CDownLoader::VerifyCabinet(): the manifest is for product '%s', component '%s', version '%s'; this is "
        "'%s', '%s', '%s'",
        manifest.product.c_str(), manifest.component.c_str(), manifest.version.c_str(), product ? product : "",
        component ? component : "", version ? version : "");
    return refuse("is signed for another product, component or version");
  }
  for (size_t k = 0; k + 1 < g_extractedFiles.size(); k += 2) {
    const CSmartString& extracted = g_extractedFiles[k + 1];
    CSmartString fileName;
    GetFileNameFromPath(NormalizePath(extracted), fileName);
    if (fileName.CompareNoCase(kManifestName) == 0 || fileName.CompareNoCase(kManifestSignatureName) == 0) continue;
    std::string sum = FileSha256(extracted);
    if (sum.empty() || !manifest.files.count({LowerName(fileName), sum})) {
      Log("[Error] CDownLoader::VerifyCabinet(): '%s' is not what its signed manifest names",
          static_cast<const char*>(fileName));
      return refuse("holds a file its manifest does not vouch for");
    }
  }
  m_signedFiles.insert(manifest.files.begin(), manifest.files.end());
  return true;
}

// Checks the files of the cabinet just extracted before any of them is copied:
// the cabinet verifies, and every target stays inside the folder the list
// names for it and is none of the suite's own settings files. False when any
// file fails.
bool CDownLoader::CheckCabinet(const std::vector<VersionRecord>& versions, const char* cabinet, const char* component,
                               const char* version) {
  if (!InItsPlace(g_extractTarget)) {
    Log("[Error] CDownLoader::CheckAndCopy(): Breaking, '%s' is not where the lists may install",
        static_cast<const char*>(g_extractTarget));
    if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
    return false;
  }
  if (!VerifyCabinet(cabinet, m_szProduct, component, version, kStepCopyOther)) return false;
  for (size_t k = 0; k + 1 < g_extractedFiles.size(); k += 2) {
    CSmartString target = NormalizePath(g_extractedFiles[k]);
    CSmartString fileName;
    GetFileNameFromPath(NormalizePath(g_extractedFiles[k + 1]), fileName);
    if (!IsListed(versions, cabinet, fileName)) continue;
    if (!StaysWithin(target, g_extractTarget) || IsSuiteSettingsFile(target)) {
      Log("[Error] CDownLoader::CheckAndCopy(): Breaking, '%s' may not be written by a component",
          static_cast<const char*>(target));
      if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
      return false;
    }
    // Kept for the registration, which a later run may do.
    std::string lower = LowerName(fileName);
    WriteIni(m_szListPath, "Signed", lower.c_str(), FileSha256(g_extractedFiles[k + 1]).c_str());
  }
  return true;
}

// Whether the version list takes the file from this cabinet: the file's own
// section names it exactly.
bool CDownLoader::IsListed(const std::vector<VersionRecord>& versions, const char* cabinet,
                           const CSmartString& fileName) const {
  for (const VersionRecord& r : versions)
    if (r.cabinet.CompareNoCase(cabinet) == 0 &&
        ReadIni(m_szInstInfPath, r.section, "FileName").CompareNoCase(fileName) == 0)
      return true;
  return false;
}

int CDownLoader::CheckAndCopy(bool lockingListAvailable, std::vector<VersionRecord>& versions, const char* cabinet,
                              const char* component) {
  CSmartString tarvoFolder = Joined(m_szWindowsFolder, "tarvo");
  if (!IsDirectory(tarvoFolder) && !MakeDirectory(tarvoFolder)) return 0;
  CSmartString index = Joined(m_szWindowsFolder, "tarvoregex.ini");
  CSmartString pathsIni = Joined(tarvoFolder, "\\");
  pathsIni += component;
  pathsIni += ".ini";
  WriteIni(index, component, Joined(component, "INI"), pathsIni);
  Flush(index);
  int result = 1;
  for (size_t k = 0; k + 1 < g_extractedFiles.size() && result == 1; k += 2) {
    CSmartString finalPath = g_extractedFiles[k];
    CSmartString extracted = g_extractedFiles[k + 1];
    CSmartString fileName;
    GetFileNameFromPath(NormalizePath(extracted), fileName);
    CSmartString target = NormalizePath(finalPath);
    if (!IsListed(versions, cabinet, fileName)) {
      DeleteFileA(extracted);  // not part of this update, or the manifest
      continue;
    }
    bool copied = CopyFileA(extracted, target, FALSE);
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
          SetFileAttributesA(target, FILE_ATTRIBUTE_ARCHIVE);
          if (CopyFileA(extracted, target, FALSE)) {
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
    DeleteFileA(extracted);
    CSmartString folder, name;
    SplitPath(target, folder, name);
    WriteIni(pathsIni, component, name, folder);
    Flush(pathsIni);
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
    if (CopyFileA(extracted, target, FALSE)) {
      Log("[Error] CDownLoader::CheckAndCopy(): Copy successfull!.");
      return true;
    }
    if (g_pApp) g_pApp->RecordFailure(static_cast<int>(GetLastError()), kStepCopyLocked);
    Log("[Error] CDownLoader::CheckAndCopy(): Retrying ...");
    BuildLockingLists();
  }
}

void CDownLoader::UpdateVersions(std::vector<VersionRecord>& versions, const char* cabinet, const char* destination,
                                 const char* versionsFileName) {
  CSmartString file = Joined(destination, versionsFileName);
  for (const VersionRecord& r : versions)
    if (r.cabinet.CompareNoCase(cabinet) == 0) WriteIni(file, r.section, "Version", r.version);
  Flush(file);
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
  if (IsDirectory(extract) && (!DeleteFilesIn(Joined(extract, "\\")) || !RemoveDirectoryA(extract))) return 0;
  if (!DeleteFilesIn(folder)) return 0;
  return RemoveDirectoryA(folder) ? 1 : 0;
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
