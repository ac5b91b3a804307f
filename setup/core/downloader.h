// CDownLoader: the downloader of one component. It decides file by file what
// must be installed and writes the download list and the version list (so that
// an update resumes across runs), downloads and test-extracts the listed
// cabinets, checks each cabinet's files against its signed manifest, copies
// them into place, records their versions and the installation ini pair,
// registers the libraries that ask for it (after their signatures verify) and
// removes the temporary folder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/smart_string.h"
#include "platform/api.h"
#include "platform/profile.h"
#include "status_window.h"
#include "write_gate.h"

struct Manifest;

struct VersionRecord {
  CSmartString version, section, cabinet;
  bool handled = false;
};

struct DownloadEntry {
  CSmartString name;
  DWORD size = 0;
  CSmartString dstDir, srcDir;
  CSmartString srcName;  // the group's "SrcDir", below the source
};

// The process-wide state of the cabinet callback: pairs of final destination and
// extracted path, and the folder in front of which each destination is formed.
extern std::vector<CSmartString> g_extractedFiles;
extern CSmartString g_extractTarget;

// The names of the signed manifest a component's cabinets carry: SHA-256 sums of
// its files (as sha256sum writes them) and the Ed25519 signature of that text.
extern const char kManifestName[];
extern const char kManifestSignatureName[];
// The folder of the temporary folder that cabinets are extracted into, and the
// one a component's information is fetched into.
extern const char kExtractFolderName[];
extern const char kInformationFolderName[];

// The paths ini the installer keeps a component's files in: "tarvo\<component>.ini"
// in the Windows folder.
CSmartString ComponentPathsIni(const char* component);

// A size as the lists write it: decimal digits only, at most 4294967295.
bool ParseSize(const char* text, DWORD* size);

class CDownLoader {
 public:
  CDownLoader(const char* source, StatusWindow* status, const char* instInfName, const char* destination,
              const char* versionsFileName);

  // Reads the installation information from path instead (a check reads it
  // where it was fetched).
  void UseInstallationInformation(const char* path) { m_szInstInfPath = path; }

  // The download list.
  void AddSection(const char* group, std::vector<CSmartString>& registerList, std::vector<VersionRecord>& versions,
                  const char* destination, const char* action);
  DWORD CheckFile(const char* section, const char* groupFolder, std::vector<CSmartString>& registerList,
                  std::vector<VersionRecord>& versions, const char* action);
  // Writes the download list and the version list; false when they could not be.
  bool WriteDownloadList(std::vector<VersionRecord>& versions, const char* destination, const char* newVersion,
                         const std::vector<CSmartString>& registerList, bool foreground, const char* component);
  std::uint64_t TotalDownloadSize() const { return m_nTotalSize; }
  // Whether the lists were malformed, or named a folder or file this
  // downloader refused.
  bool Refused() const { return m_bRefused; }
  // Takes the sizes this run's installation information lists for each
  // cabinet: a resumed download allows each entry the size listed now. False
  // when the download list names an entry those lists no longer name (the
  // list is then to be built anew).
  bool TakeListedSizes(const char* component);
  // The folder a group's "DstDir" names (empty when it would leave its folder).
  CSmartString ExpandGroupFolder(const char* dstDir, const char* destination) const;

  // Download and cabinet extraction.
  int StartDownLoad(const char* destination, const char* newVersion, const char* component, int retries, int wait);
  int DownLoadFiles(class IFileFetch& fetch, const char* destination, const char* newVersion, const char* component);
  static int Extract(const char* cabinet, const char* target);
  // Extracts a cabinet's signed files into folder: its manifest and signature
  // first, alone, checked (signed with the run's key, for this product,
  // component and version, vouching by name for every other file it holds,
  // all of which together stay within kMaxCabinetBytes); then only those
  // files, each checked against its sum as it comes out. Fills the
  // extracted-files list with the vouched files. False, logged and recorded
  // at step, when anything fails; what was extracted then stays in folder.
  bool ExtractSigned(const char* cabinet, const char* folder, const char* component, const char* version, int step);

  // Copying, registration and clean-up.
  int CopyFiles(std::vector<VersionRecord>& versions, const char* destination, const char* newVersion,
                const char* versionsFileName, const char* component);
  int ReadVersionIniInfo(const char* tempFolder, std::vector<VersionRecord>& versions, CSmartString& path);
  int CheckAndCopy(bool lockingListAvailable, std::vector<VersionRecord>& versions, const char* cabinet,
                   const char* component);
  // Records, for the copy's single write of the versions file, the versions
  // of the files this cabinet put in place.
  void UpdateVersions(std::vector<VersionRecord>& versions, const char* cabinet, const char* destination,
                      const char* versionsFileName);
  void RegisterLibrary(const char* path);
  int RemoveTempFolder(const char* destination, const char* component);
  static CSmartString NormalizePath(const char* path);
  static void SplitPath(const char* path, CSmartString& folder, CSmartString& name);

  CSmartString TempFolder(const char* component) const;
  CSmartString ExtractFolder(const char* component) const;
  // Whether every file the installation information lists is in its place at
  // the version it lists (or newer), as the versions file records it.
  bool ListedFilesInstalled() const;
  CSmartString ListFilePath(const char* component) const;

  // The SHA-256 sums of the files that verified manifests vouch for, this run.
  std::set<std::pair<std::string, std::string>> m_signedFiles;

 private:
  bool TestCabinet(const char* cabinet, const char* component, const char* version);
  bool CheckTargets(const char* cabinet);
  bool ClearExtractFolder(const char* component) const;
  bool InItsPlace(const char* folder) const;
  void IndexVersions(const std::vector<VersionRecord>& versions);
  bool IsListed(const char* cabinet, const CSmartString& fileName) const;
  bool WriteRecords(const char* component, const char* versionsPath);
  bool LockingDialog(const CSmartString& target, const CSmartString& extracted);
  bool BuildLockingLists();

  CSmartString m_szSource;
  CSmartString m_szWindowsFolder;
  StatusWindow* m_pStatus;
  std::uint64_t m_nTotalSize = 0;
  std::vector<DownloadEntry> m_entries;
  std::vector<DownloadEntry> m_candidates;
  std::uint64_t m_nCandidateSize = 0;
  CSmartString m_szInstInfPath;
  CSmartString m_szVersionsPath;
  CSmartString m_szDestination;
  // The product this run installs for; its cabinets are signed for it.
  CSmartString m_szProduct;
  bool m_bRefused = false;
  // This run's listed size of each cabinet (lower-case name), once taken.
  bool m_bListedSizes = false;
  std::unordered_map<std::string, DWORD> m_listedSizes;

  // The copy under way: its gate, the version records by cabinet and file
  // name (lower case), the sums of the files last extracted, and what it
  // records, written once when it ends.
  const WriteGate* m_pGate = nullptr;
  // The gate of the lists and the download: made once, when first needed.
  std::unique_ptr<WriteGate> m_ownGate;
  const WriteGate* Gate();
  std::unordered_map<std::string, std::vector<size_t>> m_listed;
  std::map<std::string, std::string> m_extractedSums;
  std::vector<size_t> m_copiedRecords;
  struct Records {
    std::vector<platform::ProfileEntry> paths, versions, list;
    std::vector<CSmartString> cabinets;
    bool any = false;
  } m_records;

  // Locking-process lists of the copy step.
  std::vector<DWORD> m_processIds;
  std::vector<CSmartString> m_processNames;
  std::vector<CSmartString> m_modules;
  std::vector<DWORD> m_firstModule;
  // The download list file of the copy under way.
  CSmartString m_szListPath;
};

// The known-process table: the display name of a process name, or null.
const char* KnownProcessName(const char* processName);
