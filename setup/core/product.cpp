#include "product.h"

#include <limits.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_helpers.h"
#include "common/reg_ini.h"
#include "component.h"
#include "get_file_http.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/find.h"
#include "platform/profile.h"
#include "platform/setupapi.h"
#include "signature.h"
#include "updater_app.h"
#include "write_gate.h"

namespace {

// Splits a version into its four fields; false when it is malformed. strict:
// any other character ends the walk (the first text); otherwise it is skipped.
bool SplitVersion(const char* text, bool strict, unsigned long fields[4]) {
  std::string parts[4];
  int field = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    char c = *p;
    if (c == ',') {
      if (++field > 3) return false;  // a fifth field
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      parts[field] += c;
    } else if (strict && !CSmartString::isspace(c)) {
      break;
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (parts[i].empty() || parts[i].size() > 9) return false;
    fields[i] = std::strtoul(parts[i].c_str(), nullptr, 10);
  }
  return true;
}

}  // namespace

int CompareVersions(const char* first, const char* second) {
  unsigned long a[4], b[4];
  if (!SplitVersion(first, true, a)) return -3;
  if (!SplitVersion(second, false, b)) return 3;
  for (int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

int MatchPathMacro(const char* text, const char* macro, CSmartString& rest) {
  if (!text || !macro || std::strncmp(text, macro, std::strlen(macro)) != 0) return 0;
  const char* sep = std::strchr(text, '/');
  if (!sep) sep = std::strchr(text, '\\');
  if (sep) rest = sep;
  return 1;
}

CSmartString DriveRoot() {
  CSmartString drive;
  GetSystemDrive(drive);
  drive += "\\";
  return drive;
}

CSmartString MacroFolder(const char* destination, CSmartString* rest) {
  CSmartString out;
  if (MatchPathMacro(destination, "WINDIR", *rest)) {
    out = WindowsFolder();
  } else if (MatchPathMacro(destination, "PROGFILESDIR", *rest)) {
    // The drive root of the Windows folder.
    out = DriveRoot();
    out += "Program Files\\";
  } else if (MatchPathMacro(destination, "CURDIR", *rest)) {
    out = ProgramFolder();
  }
  return out;
}

CSmartString ExpandDestination(const char* destination) {
  CSmartString rest;
  CSmartString out = MacroFolder(destination, &rest);
  if (out.IsEmpty()) return AsFolder(destination);
  out += rest;
  return AsFolder(out);
}

bool IsPlainName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':' || static_cast<unsigned char>(*p) < 0x20) return false;
  return true;
}

std::string ResolvedPath(const char* path) {
  namespace fs = std::filesystem;
  std::string native = platform::ResolvePath(path);
  if (native.empty() || native[0] != '/') return std::string();
  // Walk the names: while they exist, the system resolves them (a link, and a
  // ".." after it, as the system follows them); the rest is only text. What
  // is walked is always the real folder, so a ".." after it is its parent,
  // and only a link needs the system to resolve it.
  std::string done = "/";
  size_t i = 1;
  while (i <= native.size()) {
    size_t j = native.find('/', i);
    if (j == std::string::npos) j = native.size();
    std::string part = native.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      size_t slash = done.find_last_of('/');
      done = slash == 0 ? "/" : done.substr(0, slash);
      continue;
    }
    std::string next = done == "/" ? "/" + part : done + "/" + part;
    struct stat st;
    if (lstat(next.c_str(), &st) != 0) {
      fs::path rest = fs::path(part);
      if (j < native.size()) rest /= native.substr(j + 1);
      return (fs::path(done) / rest).lexically_normal().string();
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    char real[PATH_MAX];
    if (!realpath(next.c_str(), real)) return std::string();  // a link to nothing
    done = real;
  }
  return done;
}

CSmartString NormalizedFolder(const char* path) {
  std::string text(path ? path : "");
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  bool absolute = !text.empty() && separator(text.front());
  bool trailing = !text.empty() && separator(text.back());
  std::vector<std::string> parts;
  std::string part;
  bool dots = false;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !separator(text[i])) {
      part += text[i];
      continue;
    }
    dots = dots || part == "." || part == "..";
    if (part == "..") {
      // Never above the root, nor above a drive.
      if (parts.empty() || (parts.size() == 1 && parts[0].back() == ':')) return CSmartString();
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  if (!dots) return CSmartString(path);  // nothing to take out: the text stays as written
  std::string out = absolute ? "\\" : "";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
  if (trailing && !parts.empty()) out += "\\";
  return CSmartString(out.c_str());
}

bool StaysWithin(const char* path, const char* folder) {
  if (!platform::PathWithin(path, folder)) return false;
  std::string resolvedPath = ResolvedPath(path), resolvedFolder = ResolvedPath(folder);
  return !resolvedPath.empty() && !resolvedFolder.empty() &&
         platform::PathWithin(resolvedPath.c_str(), resolvedFolder.c_str());
}

CSmartString AsFolder(const char* path) {
  CSmartString out(path);
  int n = out.GetLength();
  if (n > 0 && out[n - 1] != '\\' && out[n - 1] != '/') out += "\\";
  return out;
}

CSmartString ReadIni(const char* file, const char* section, const char* key, int size) {
  // A value that fills the buffer may go on: read it again in a larger one.
  for (size_t room = static_cast<size_t>(size < 2 ? 2 : size);; room *= 2) {
    std::string buf(room, '\0');
    DWORD n = GetPrivateProfileStringA(section, key, "", buf.data(), static_cast<DWORD>(room), file);
    if (n + 1 < room) return CSmartString(buf.c_str());
    if (room >= (1u << 24)) {
      Log("[Error] ReadIni(): the value of '%s' in '%s' is too long, not taken", key ? key : "", file ? file : "");
      return CSmartString();
    }
  }
}

int ShowRetryBox(const char* firstLine, const char* caption, bool noCredentials) {
  CSmartString text(firstLine);
  if (noCredentials) {
    // The connection held: the server would not give the file without them.
    text += "The reason is:\n\n";
    text += "The server asks for a user name and password, and none was given.\n\n";
  } else {
    text += "The possible reasons are:\n\n";
    text += "1. The connection with the server is lost.\n";
    text += "2. Internet link is down.\n";
    text += "3. Could not copy the information file on your PC.\n";
    text += "4. Information file is corrupted.\n\n";
  }
  text += "Choose CANCEL to go to manual download.\n";
  return RetryAnswer(text, caption, MB_ICONERROR);
}

bool RetryInformation(const char* firstLine, const char* caption, const char* who, bool noCredentials) {
  if (g_bCancelPressed) return false;
  Log("[Error] %s: Showing error message ...", who);
  if (ShowRetryBox(firstLine, caption, noCredentials) != IDRETRY) return false;
  Log("[Error] %s: Retrying ...", who);
  return true;
}

namespace {

// The information fetch answers Cancel as the downloads do: the window's
// button, or the interrupt and end signals of a run nobody watches.
int InformationCancelQuery(void*) { return g_pApp ? g_pApp->status().PumpMessages() : g_bCancelPressed.load(); }

}  // namespace

int CQVGet::GetFile(const char* name) {
  CQVGetFileHTTP fetch;
  TransferCallbacks callbacks{&InformationCancelQuery, nullptr, nullptr, 0, 0};
  int code = fetch.Init(50, &callbacks, m_nRetries, m_nWait);
  if (code != kFetchOk) {
    Log("[Error] CQVGet::GetFile(): Breaking, oQVGetFileHTTP.Init() failed, Init() returned the code %x hex",
        static_cast<unsigned>(code));
    return code;
  }
  std::string manifest = InformationManifestName(name), signature = InformationSignatureName(name);
  const std::pair<const char*, unsigned> files[] = {
      {name, kMaxInformationBytes}, {manifest.c_str(), kMaxInformationBytes}, {signature.c_str(), kSignatureBytes}};
  for (const auto& [file, limit] : files) {
    CSmartString source = Joined(m_szSource, file);
    CSmartString destination = Joined(m_szStaging, file);
    CSmartString shown = RedactAddress(source);
    fetch.LimitSize(limit);
    code = fetch.Connect(source, destination);
    if (code != kFetchOk) {
      m_bNoCredentials = fetch.CredentialsWithheld();
      Log("[Error] CQVGet::GetFile(): Breaking, oQVGetFileHTTP.Connect() failed, szURL='%s', szDestPath='%s', "
          "Connect() returned the code %x hex",
          static_cast<const char*>(shown), static_cast<const char*>(destination), static_cast<unsigned>(code));
      return code;
    }
    code = fetch.GetFile();
    if (code != kFetchOk)
      Log("[Error] CQVGet::GetFile(): Breaking, oQVGetFileHTTP.GetFile() failed, szURL='%s', szDestPath='%s', "
          "GetFile() returned the code %x hex",
          static_cast<const char*>(shown), static_cast<const char*>(destination), static_cast<unsigned>(code));
    fetch.Close();
    if (code != kFetchOk) return code;
  }
  return kFetchOk;
}

// Whether the staged file name is what a manifest signed with the run's key
// names, for this product, this component and version. A file that is not is
// deleted, recorded (the data error at the step of writing what was received)
// and logged.
bool CQVGet::Verify(const char* name, const char* version, std::string* signedVersion) {
  CSmartString file = Joined(m_szStaging, name);
  std::string why;
  std::string key = g_pApp ? g_pApp->m_signingKey : SigningKey();
  if (VerifyInformation(file, name, Joined(m_szStaging, InformationManifestName(name).c_str()),
                        Joined(m_szStaging, InformationSignatureName(name).c_str()), key, m_szProductName,
                        m_szComponent, version, &why, signedVersion))
    return true;
  Log("[Error] CQVGet::GetInformation(): Breaking, '%s' %s, not taken", name, why.c_str());
  if (g_pApp) g_pApp->RecordFailure(ERROR_INVALID_DATA, kStepWriteFile);
  GatedDeleteFile(file);
  return false;
}

void CQVGet::ClearStaging() {
  CSmartString folder = AsFolder(m_szStaging);
  if (m_szStaging.IsEmpty() || IsLink(folder) || !IsDirectory(folder)) return;
  WriteGate gate;
  DeleteFilesIn(folder, &gate);
  GatedRemoveFolder(folder, &gate);
  // The folder above it is the component's temporary folder: gone with it
  // when nothing else waits there.
  CSmartString parent;
  GetFolderFromPath(CSmartString(folder).Left(folder.GetLength() - 1), parent);
  if (!parent.IsEmpty() && !IsLink(parent)) GatedRemoveFolder(parent, &gate);
}

bool CQVGet::PlaceInformation() {
  WriteGate gate;
  if (m_bPlaceLater) {
    m_bPlaceLater = false;
    if (!GatedMoveFile(m_szInstInfPath, m_szPendingTarget, &gate)) {
      Log("[Error] CQVGet::PlaceInformation(): Breaking, could not move '%s' to '%s'",
          static_cast<const char*>(m_szInstInfPath), static_cast<const char*>(m_szPendingTarget));
      return false;
    }
    m_szInstInfPath = m_szPendingTarget;
  }
  if (m_szInfoTarget.IsEmpty()) return true;
  if (!GatedMoveFile(m_szInfoPath, m_szInfoTarget, &gate)) {
    Log("[Error] CQVGet::PlaceInformation(): Breaking, could not move '%s' to '%s'",
        static_cast<const char*>(m_szInfoPath), static_cast<const char*>(m_szInfoTarget));
    return false;
  }
  m_szInfoPath = m_szInfoTarget;
  m_szInfoTarget.Empty();
  return true;
}

DWORD CQVGet::GetInformation(const char* suffix, CSmartString& installedVersion) {
  installedVersion.Empty();
  m_bPlaceLater = false;
  m_bNoCredentials = false;
  m_szPendingTarget.Empty();
  m_szInfoTarget.Empty();
  WriteGate gate;
  CSmartString infoTarget = Joined(m_szDestPath, m_szInfoFileName);
  // The staging folder is the run's own: never used through a link.
  CSmartString parent;
  GetFolderFromPath(CSmartString(m_szStaging).Left(m_szStaging.GetLength() - 1), parent);
  if (IsLink(m_szStaging) || IsLink(parent)) {
    Log("[Error] CQVGet::GetInformation(): Breaking, '%s' is a link", static_cast<const char*>(m_szStaging));
    if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
    return kRunCopyFailed;
  }
  if (!gate.MayWrite(infoTarget) || !GatedCreateFolders(m_szStaging, &gate)) {
    Log("[Error] CQVGet::GetInformation(): Breaking, '%s' may not be written", static_cast<const char*>(infoTarget));
    return kRunBadComponentEntry;
  }
  int code = GetFile(m_szInfoFileName);
  if (code != kFetchOk) {
    Log("[Error] CQVGet::GetInformation(): CQVGet::GetFile() failed with \"\" as param to it, GetFile() returned the "
        "code %x hex",
        static_cast<unsigned>(code));
    return kInformationMissing;
  }
  CSmartString staged = Joined(m_szStaging, m_szInfoFileName);
  // Not a byte of it is read before its signature holds; then the version it
  // records must be the version it is signed for.
  std::string signedVersion;
  if (!Verify(m_szInfoFileName, nullptr, &signedVersion)) return kInformationMissing;
  CSmartString appVersion = ReadIni(staged, "Setup", "AppVersion");
  if (CompareVersions(appVersion, signedVersion.c_str()) != 0) {
    Log("[Error] CQVGet::GetInformation(): Breaking, '%s' is signed for another product, component or version, "
        "not taken",
        static_cast<const char*>(m_szInfoFileName));
    if (g_pApp) g_pApp->RecordFailure(ERROR_INVALID_DATA, kStepWriteFile);
    GatedDeleteFile(staged);
    return kInformationMissing;
  }
  m_szInfoPath = staged;
  CSmartString instName = ReadIni(staged, "Setup", "AppInstInfName");
  if (instName.IsEmpty() || !IsPlainName(instName)) {
    Log("[Error] CQVGet::GetInformation(): 1. could not get '%s' from '%s'", "AppInstInfName",
        static_cast<const char*>(staged));
    return kInformationMissing;
  }
  CSmartString installed = Joined(m_szDestPath, instName);
  CSmartString pending = Joined(installed, suffix ? suffix : "");
  // The versions file a component's information names lies beside it: both
  // are judged here, for a check as for a download.
  CSmartString versionsName = ReadIni(staged, "Setup", "AppInstVerName");
  CSmartString versions = Joined(m_szDestPath, versionsName);
  // A link in the place of one of the component's own files is the failure
  // of the place, as the copy reports it; a guarded place is the failure of
  // the information that names it.
  for (const CSmartString& own : {installed, pending, versions}) {
    if (own == m_szDestPath || !IsLink(own)) continue;
    Log("[Error] CQVGet::GetInformation(): Breaking, '%s' is a link", static_cast<const char*>(own));
    if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
    return kRunCopyFailed;
  }
  if (!gate.MayWrite(installed) || !gate.MayWrite(pending) ||
      (!versionsName.IsEmpty() && (!IsPlainName(versionsName) || !gate.MayWrite(versions)))) {
    Log("[Error] CQVGet::GetInformation(): Breaking, '%s' or '%s' may not be written",
        static_cast<const char*>(installed), static_cast<const char*>(versions));
    return kRunBadComponentEntry;
  }
  if (appVersion.IsEmpty()) {
    Log("[Error] CQVGet::GetInformation(): 2. could not get '%s' from '%s'", "AppVersion",
        static_cast<const char*>(staged));
    return kInformationMissing;
  }
  // An update is needed against what is in place; a new file fetched by an
  // earlier run is fetched again, so that this run works from the server's
  // lists as they are now.
  bool updateNeeded = true;
  if (FileExists(installed)) {
    CSmartString version = ReadIni(installed, "Setup", "Version");
    if (version.IsEmpty()) {
      Log("[Error] CQVGet::GetInformation(): 3. could not get '%s' from '%s'", "Version",
          static_cast<const char*>(installed));
      return kInformationMissing;
    }
    installedVersion = version;
    updateNeeded = CompareVersions(appVersion, version) == 1;
    if (g_pApp) g_pApp->m_nInfoCompare = CompareVersions(version, appVersion);
  }
  m_szInstInfName = instName;
  m_szInstInfPath = installed;
  DWORD result = 1;
  if (!updateNeeded && !IsAction("OVERWRITE")) {
    result = 1;
  } else {
    // "VERIFY" of a component with an update: the update is available when
    // its installation information is at hand, signed, and holds a list a
    // download can take; it stays in the staging folder.
    if (IsAction("VERIFY") && suffix && *suffix) result = 4;
    code = GetFile(instName);
    CSmartString stagedInf = Joined(m_szStaging, instName);
    if (code != kFetchOk) {
      Log("[Error] CQVGet::GetInformation(): CQVGet::GetFile() failed, GetFile() returned the code %x hex",
          static_cast<unsigned>(code));
      return kInformationMissing;
    }
    if (!Verify(instName, appVersion)) return kInformationMissing;
    // The version it records is the version it is signed for.
    if (CompareVersions(ReadIni(stagedInf, "Setup", "Version"), appVersion) != 0) {
      Log("[Error] CQVGet::GetInformation(): Breaking, '%s' is not of version '%s'", static_cast<const char*>(instName),
          static_cast<const char*>(appVersion));
      if (g_pApp) g_pApp->RecordFailure(ERROR_INVALID_DATA, kStepWriteFile);
      return kInformationMissing;
    }
    m_szInstInfPath = stagedInf;
    // A product's information older than what is in place serves this run
    // only: nothing older replaces what is newer.
    bool older = FileExists(installed) && CompareVersions(appVersion, installedVersion) == -1 && !(suffix && *suffix);
    if (!IsAction("VERIFY") && !older) {
      // A component's comes into place only once its list is taken; the
      // product's once its components were not refused.
      m_bPlaceLater = true;
      m_szPendingTarget = pending;
    }
  }
  // Nor does an information file older than the one in place replace it: it
  // serves this run from the staging folder.
  CSmartString placedVersion = FileExists(infoTarget) ? ReadIni(infoTarget, "Setup", "AppVersion") : CSmartString();
  bool olderInfo = !placedVersion.IsEmpty() && CompareVersions(appVersion, placedVersion) == -1;
  if (olderInfo)
    Log("[Trace] CQVGet::GetInformation(): '%s' of version '%s' is older than the one in place, not put in place",
        static_cast<const char*>(m_szInfoFileName), static_cast<const char*>(appVersion));
  const bool product = !(suffix && *suffix);
  if (!IsAction("VERIFY") && result == 1 && !olderInfo && (m_bPlaceLater || product)) {
    m_szInfoTarget = infoTarget;  // put in place with the installation information
  } else if (!IsAction("VERIFY") && result == 1 && !olderInfo) {
    if (!GatedMoveFile(staged, infoTarget, &gate)) {
      Log("[Error] CQVGet::GetInformation(): Breaking, could not move '%s' to '%s'", static_cast<const char*>(staged),
          static_cast<const char*>(infoTarget));
      return kInformationMissing;
    }
    m_szInfoPath = infoTarget;
  }
  return result;
}

void CQVGet::InitCommon(const char* source, const char* destination, const char* infoFile, const char* action,
                        const char* product, int retries, int wait, const char* stagingName) {
  m_szSource = source;
  m_szDestPath = ExpandDestination(destination);
  m_szInfoFileName = infoFile;
  m_szAction = action;
  m_szProductName = product;
  m_nRetries = retries;
  m_nWait = wait;
  m_szStaging = Joined(m_szDestPath, stagingName);
  m_szStaging += "Temp\\Info\\";
}

void CQVGetProduct::Init(const char* source, const char* destination, const char* infoFile, const char* action,
                         const char* product, const char* mode, const std::vector<CSmartString>& components,
                         int retries, int wait) {
  InitCommon(source, destination, infoFile, action, product, retries, wait, infoFile);
  m_szMode = mode;
  m_optional = components;
  Log("[Trace] CQVGetProduct::Init(): m_szDestPath is '%s'", static_cast<const char*>(m_szDestPath));
}

DWORD CQVGetProduct::GetProduct() {
  // A refused run leaves no folder it made behind either.
  const bool destinationWas = IsDirectory(AsFolder(m_szDestPath)) != FALSE;
  for (;;) {
    if (g_pApp) {
      StatusWindow& status = g_pApp->status();
      status.SetTitle(g_pApp->m_szCaption);
      CSmartString text("Updating ");
      text += m_szProductName;
      text += " components ...";
      status.SetText(text);
      status.Hide();
      if (!IsAction("VERIFY")) status.ShowWindow();
    }
    Log("[Trace] CQVGetProduct::GetProduct(): Calling GetInformation() ...");
    CSmartString installed;
    DWORD result = GetInformation("", installed);
    if (result > kRunUpdateAvailable) {  // a failure of its own, whatever the action
      ClearStaging();
      return result;
    }
    if (IsAction("VERIFY") && result != 1) {
      // Information not obtained is the check's failure, never an update.
      if (result == kInformationMissing) result = kRunGaveUp;
      Log("[Trace] CQVGetProduct::GetProduct(): m_szAction=%s, Returning code %x hex",
          static_cast<const char*>(m_szAction), static_cast<unsigned>(result));
      ClearStaging();
      return result;
    }
    if (result != 1) {
      ClearStaging();
      if (RetryInformation("Error while checking the product update information.\n", m_szProductName,
                           "CQVGetProduct::GetProduct()", m_bNoCredentials))
        continue;
      Log("[Error] CQVGetProduct::GetProduct(): Canceled by user, m_szAction=%s, Returning code %x hex",
          static_cast<const char*>(m_szAction), 2u);
      return kRunGaveUp;
    }
    Log("[Trace] CQVGetProduct::GetProduct(): Calling CQVGetProduct::ParseInformation() ...");
    result = ParseInformation();
    // A run the mode rules refused changes nothing, the product's information
    // included; otherwise it comes into place now.
    if (result != kRunModeRefused && !PlaceInformation() && result == kRunDone) {
      if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
      result = kRunInfoSwapFailed;
    }
    ClearStaging();
    if (result == kRunModeRefused && !destinationWas) {
      CSmartString folder = AsFolder(m_szDestPath);
      folder = folder.Left(folder.GetLength() - 1);
      // The folder this run made, when nothing was put in it (only an empty
      // folder is removed).
      if (!IsLink(folder)) RemoveDirectoryA(folder);
    }
    return result;
  }
}

int CQVGetProduct::ProcessComponent(const char* file, const char* component, Component* out) {
  if (!IsPlainName(component)) {
    Log("[Error] CQVGetProduct::ProcessComponent(): Could not get '%s'", "component name");
    return 0;
  }
  out->destination = ReadIni(file, component, "DestPath");
  if (out->destination.IsEmpty()) {
    Log("[Error] CQVGetProduct::ProcessComponent(): Could not get '%s'", "DestPath");
    return 0;
  }
  // A destination from the server stays inside the folder its macro names, or
  // inside the product's destination when it names none.
  CSmartString rest;
  CSmartString base = MacroFolder(out->destination, &rest);
  if (base.IsEmpty()) base = m_szDestPath;
  CSmartString expanded = NormalizedFolder(ExpandDestination(out->destination));
  if (expanded.IsEmpty() || !StaysWithin(expanded, base)) {
    Log("[Error] CQVGetProduct::ProcessComponent(): Could not get '%s'", "DestPath");
    return 0;
  }
  out->destination = expanded;
  out->source = ReadIni(file, component, "SrcURL");
  if (out->source.IsEmpty()) {
    out->source = m_szSource;
  } else if (MatchPathMacro(out->source, "CURDIR", rest)) {
    out->source = ProgramFolder();
    out->source += rest;
  }
  out->infoFile = ReadIni(file, component, "InfoFileName");
  if (out->infoFile.IsEmpty() || !IsPlainName(out->infoFile)) {
    Log("[Error] CQVGetProduct::ProcessComponent(): Could not get '%s'", "InfoFileName");
    return 0;
  }
  // The information file is put in the component's folder: never one of the
  // guarded places.
  if (!WriteGate().MayWrite(Joined(out->destination, out->infoFile))) {
    Log("[Error] CQVGetProduct::ProcessComponent(): Could not get '%s'", "InfoFileName");
    return 0;
  }
  out->lowestBackground = ReadIni(file, component, "LSV");
  if (out->lowestBackground.IsEmpty()) {
    Log("[Error] CQVGetProduct::ProcessComponent(): Could not get '%s'", "LSV");
    return 0;
  }
  return 1;
}

// Runs one component; answers 0 to go on, else the run result to return.
DWORD CQVGetProduct::RunComponent(const char* file, const char* name, const char* failedWord, DWORD* result) {
  Component c;
  if (!ProcessComponent(file, name, &c)) {
    Log("[Error] CQVGetProduct::ParseInformation(): ProcessComponent() failed, szSection='%s', szFullFileName='%s', "
        "returning code %x hex",
        name, file, static_cast<unsigned>(kRunBadComponentEntry));
    return kRunBadComponentEntry;
  }
  CQVGetComponent component;
  component.Init(c.source, c.destination, c.infoFile, m_szAction, m_szProductName, c.lowestBackground, m_szMode, name,
                 m_nRetries, m_nWait);
  Log("[Trace] CQVGetProduct::ParseInformation(): Calling CQVGetComponent::GetComponent() to get %s...", name);
  *result = component.GetComponent();
  if (IsAction("VERIFY")) {
    if (*result == kRunUpdateAvailable) {
      Log("[Trace] CQVGetProduct::ParseInformation(): szInfoFileName='%s', m_szAction=%s, returning code %x hex",
          static_cast<const char*>(c.infoFile), static_cast<const char*>(m_szAction), static_cast<unsigned>(*result));
      return *result;
    }
  } else if (*result != kRunDone) {
    Log("[Error] CQVGetProduct::ParseInformation(): GetComponent() %s, szInfoFileName='%s', m_szAction=%s, returning "
        "code %x hex",
        failedWord, static_cast<const char*>(c.infoFile), static_cast<const char*>(m_szAction),
        static_cast<unsigned>(*result));
    return *result;
  }
  return 0;
}

DWORD CQVGetProduct::ParseInformation() {
  CSmartString file = m_szInstInfPath.IsEmpty() ? Joined(m_szDestPath, m_szInstInfName) : m_szInstInfPath;
  DWORD result = kRunDone;
  for (int n = 1;; ++n) {
    CSmartString key("Component");
    char number[16];
    std::snprintf(number, sizeof number, "%d", n);
    key += number;
    CSmartString name = ReadIni(file, "Compulsory", key);
    if (name.IsEmpty()) break;
    if (DWORD stop = RunComponent(file, name, "failed1", &result)) return stop;
  }
  for (const CSmartString& name : m_optional)
    if (DWORD stop = RunComponent(file, name, "failed2", &result)) return stop;
  Log("[Trace] CQVGetProduct::ParseInformation(): returning code %x hex", static_cast<unsigned>(result));
  return result;
}
