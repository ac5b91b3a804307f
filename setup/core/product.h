// Product information and the product update driver: version comparison, the
// path macros of destination folders, the information fetch CQVGet and the
// product driver CQVGetProduct.
#pragma once

#include <string>
#include <vector>

#include "common/smart_string.h"
#include "platform/api.h"

// Versions are four comma-separated decimal fields ("1,0,2,15"): -1 first is
// lower, 0 equal, 1 higher, -3 first malformed, 3 second malformed. A text with
// a fifth field or a field of more than nine digits is malformed.
int CompareVersions(const char* first, const char* second);

// 1 when text starts with macro; rest then receives the text from its first "/"
// on, else from its first "\" on (left as it was with neither).
int MatchPathMacro(const char* text, const char* macro, CSmartString& rest);

// The root of the system drive, with a trailing backslash.
CSmartString DriveRoot();
// The folder a destination's WINDIR, PROGFILESDIR or CURDIR macro names (with
// the rest after the macro), or empty when it starts with none.
CSmartString MacroFolder(const char* destination, CSmartString* rest);
// A destination folder with its WINDIR, PROGFILESDIR or CURDIR macro expanded,
// as a folder whether or not it was written with its trailing backslash.
CSmartString ExpandDestination(const char* destination);

// Names that come from a server name one file or component: not empty, no
// folder, drive or "." / ".." of their own, no control characters.
bool IsPlainName(const char* name);
// The path as the file system resolves it: the part that exists through its
// links and ".." as the system follows them, the rest with "." and ".." taken
// out. Empty when a link in it leads nowhere.
std::string ResolvedPath(const char* path);
// A folder path with "." and ".." taken out, so that no ".." is ever walked
// through (its separators then become single "\"; a path without them stays
// as written); the trailing separator is kept. Empty when ".." would climb
// above the root.
CSmartString NormalizedFolder(const char* path);
// Whether path lies inside folder, both as texts (after "." and ".." are taken
// out) and as the file system resolves them, links included.
bool StaysWithin(const char* path, const char* folder);
// Whether the path is itself a link (the link, not what it leads to).
bool IsLink(const char* path);
// The path as a folder: with a trailing backslash when it has none.
CSmartString AsFolder(const char* path);

// A private-profile string, whole (empty when missing). size is where the
// reading starts; a longer value is read whole, never cut.
CSmartString ReadIni(const char* file, const char* section, const char* key, int size = 260);

// What GetInformation answers when the information was not obtained: not
// fetched, too large, or not what a signed manifest names.
constexpr DWORD kInformationMissing = 0;

class CQVGet {
 public:
  virtual ~CQVGet() = default;

  // Fetches a file of the source, with the manifest and signature beside it,
  // into the staging folder; each is refused unread when it is larger than an
  // information file may be. Answers a code of the fetch.
  int GetFile(const char* name);
  // 1 (the information is at hand, signed), 4 (under "VERIFY": an update is
  // available), kInformationMissing, or a run result to end with: 0x04000002
  // when the information names a place no component may write, 0x06000002
  // when the staging folder is a link. What a "VERIFY" run fetched stays in
  // the staging folder; other runs put the information file, and the
  // installation information fetched (as its name followed by suffix) in the
  // destination folder. installedVersion is the version of the installation
  // information in place, when there is one.
  DWORD GetInformation(const char* suffix, CSmartString& installedVersion);
  // Removes what the staging folder still holds, and the folder; its parent
  // too when that is then empty.
  void ClearStaging();
  // A component's new information (given a suffix) waits in the staging
  // folder until its list is taken: then this puts it in place. True when
  // nothing waits or all of it was put in place.
  bool PlaceInformation();
  bool InformationWaits() const { return m_bPlaceLater; }
  // Whether the last GetInformation failed because a server asked for
  // credentials and none were given.
  bool CredentialsWithheld() const { return m_bNoCredentials; }

  bool IsAction(const char* action) const { return m_szAction.CompareNoCase(action) == 0; }

  CSmartString m_szSource;
  CSmartString m_szDestPath;
  CSmartString m_szInfoFileName;
  CSmartString m_szAction;
  CSmartString m_szProductName;
  CSmartString m_szInstInfName;
  // The component the information is for; empty for a product's own.
  CSmartString m_szComponent;
  // Where the signed information is read: in the staging folder, or in place.
  CSmartString m_szInfoPath;
  CSmartString m_szInstInfPath;
  int m_nRetries = 0;
  int m_nWait = 0;

 protected:
  bool m_bPlaceLater = false;
  bool m_bNoCredentials = false;
  CSmartString m_szPendingTarget, m_szInfoTarget;

  // The folder the information is fetched into: the component's temporary
  // folder's "Info", or for a product the "Info" of a folder named after its
  // information file. Set by Init.
  CSmartString m_szStaging;

  // What every Init sets alike: the source, the destination (expanded), the
  // information file, the action, the product, the retries and the wait, and
  // the staging folder, the "Temp\\Info" of stagingName in the destination.
  void InitCommon(const char* source, const char* destination, const char* infoFile, const char* action,
                  const char* product, int retries, int wait, const char* stagingName);

 private:
  // A null version: any the manifest is signed for, given in *signedVersion.
  bool Verify(const char* name, const char* version, std::string* signedVersion = nullptr);
};

class CQVGetProduct : public CQVGet {
 public:
  void Init(const char* source, const char* destination, const char* infoFile, const char* action,
            const char* product, const char* mode, const std::vector<CSmartString>& components, int retries,
            int wait);
  DWORD GetProduct();
  DWORD ParseInformation();

  struct Component {
    CSmartString source, destination, infoFile, lowestBackground;
  };
  int ProcessComponent(const char* file, const char* component, Component* out);

  CSmartString m_szMode;
  std::vector<CSmartString> m_optional;

 private:
  DWORD RunComponent(const char* file, const char* name, const char* failedWord, DWORD* result);
};

// The retry box of the information fetch; firstLine names what was checked.
// Its reasons are the possible ones, or the one that holds when the server
// asked for credentials and none were given.
int ShowRetryBox(const char* firstLine, const char* caption, bool noCredentials);
// After information was not obtained: whether to fetch it again, as the retry
// box answers. A cancel asks nothing: the run ends. who names the function
// in the log's lines.
bool RetryInformation(const char* firstLine, const char* caption, const char* who, bool noCredentials);
