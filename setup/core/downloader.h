// CDownLoader: the downloader of one component. It decides file by file what
// must be installed and writes the download list and the version list (so that
// an update resumes across runs), downloads and test-extracts the listed
// cabinets, checks each cabinet's files against its signed manifest, copies
// them into place, records their versions and the installation ini pair,
// registers the libraries that ask for it (after their signatures verify) and
// removes the temporary folder.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/smart_string.h"
#include "platform/api.h"
#include "status_window.h"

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
// The folder of the temporary folder that cabinets are extracted into.
extern const char kExtractFolderName[];

class CDownLoader {
 public:
  CDownLoader(const char* source, StatusWindow* status, const char* instInfName, const char* destination,
              const char* versionsFileName);

  // The download list.
  void AddSection(const char* group, std::vector<CSmartString>& registerList, std::vector<VersionRecord>& versions,
                  const char* destination, const char* action);
  DWORD CheckFile(const char* section, const char* groupFolder, std::vector<CSmartString>& registerList,
                  std::vector<VersionRecord>& versions, const char* action);
  void WriteDownloadList(std::vector<VersionRecord>& versions, const char* destination, const char* newVersion,
                         const std::vector<CSmartString>& registerList, bool foreground, const char* component);
  DWORD TotalDownloadSize() const { return m_nTotalSize; }
  // Whether the lists named a folder or file this downloader refused.
  bool Refused() const { return m_bRefused; }
  // The folder a group's "DstDir" names (empty when it would leave its folder).
  CSmartString ExpandGroupFolder(const char* dstDir, const char* destination) const;

  // Download and cabinet extraction.
  int StartDownLoad(const char* destination, const char* newVersion, const char* component, int retries, int wait);
  int DownLoadFiles(class IFileFetch& fetch, const char* destination, const char* newVersion, const char* component);
  static int Extract(const char* cabinet, const char* target);
  int CancelledAfterDownload() const { return m_bCancelAfterDownload; }

  // Copying, registration and clean-up.
  int CopyFiles(std::vector<VersionRecord>& versions, const char* destination, const char* newVersion,
                const char* versionsFileName, const char* component);
  int ReadVersionIniInfo(const char* tempFolder, std::vector<VersionRecord>& versions, CSmartString& path);
  int CheckAndCopy(bool lockingListAvailable, std::vector<VersionRecord>& versions, const char* cabinet,
                   const char* component);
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
  bool VerifyCabinet(const char* cabinet, const char* product, const char* component, const char* version, int step);
  bool CheckCabinet(const std::vector<VersionRecord>& versions, const char* cabinet, const char* component,
                    const char* version);
  bool ClearExtractFolder(const char* component) const;
  bool InItsPlace(const char* folder) const;
  bool IsListed(const std::vector<VersionRecord>& versions, const char* cabinet, const CSmartString& fileName) const;
  bool LockingDialog(const CSmartString& target, const CSmartString& extracted);
  bool BuildLockingLists();

  CSmartString m_szSource;
  CSmartString m_szWindowsFolder;
  StatusWindow* m_pStatus;
  DWORD m_nTotalSize = 0;
  std::vector<DownloadEntry> m_entries;
  std::vector<DownloadEntry> m_candidates;
  DWORD m_nCandidateSize = 0;
  CSmartString m_szInstInfPath;
  CSmartString m_szVersionsPath;
  CSmartString m_szDestination;
  // The product this run installs for; its cabinets are signed for it.
  CSmartString m_szProduct;
  int m_bCancelAfterDownload = 0;
  bool m_bRefused = false;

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
