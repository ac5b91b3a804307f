#include "component.h"

#include <cstdio>
#include <cstring>

#include "common/file_helpers.h"
#include "defer.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/stdctl.h"
#include "updater_app.h"
#include "write_gate.h"

namespace {

constexpr int kDialogInterrupted = 102;
constexpr int kInterruptedRetry = 1, kInterruptedManual = 1001, kInterruptedText = 1002;

const char* const kInterruptedMessage =
    "Download of the Indian Language Components was interrupted. \r1. Your internet connection could be broken. "
    "Please reconnect and login to your account again.\r\r2. You have aborted the automatic download.\r          a. "
    "To attempt automatic download again, click on Retry OR \r          b. Download the components manually.";

void RegisterInterruptedDialog(HMODULE instance) {
  if (platform::FindDialogTemplate(instance, kDialogInterrupted)) return;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 263;
  t.cy = 113;
  t.fontFace = "MS Sans Serif";
  t.fontPoints = 8;
  t.items = {
      {"BUTTON", "&Retry", kInterruptedRetry, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 68, 81, 50, 14, ""},
      {"BUTTON", "&Download manually", kInterruptedManual, WS_VISIBLE | WS_TABSTOP, 0, 125, 81, 70, 14, ""},
      {"STATIC", "", kInterruptedText, WS_VISIBLE | SS_LEFT, 0, 23, 17, 218, 58, ""},
  };
  platform::RegisterDialogTemplate(instance, kDialogInterrupted, t);
}

INT_PTR InterruptedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG:
      SetWindowTextA(h, reinterpret_cast<const char*>(l));
      SetDlgItemTextA(h, kInterruptedText, kInterruptedMessage);
      StatusWindow::CentreWindow(h);
      return TRUE;
    case WM_COMMAND:
      // Only the two buttons end it: Esc and the close command do nothing.
      if (LOWORD(w) == kInterruptedRetry) EndDialog(h, 4);
      if (LOWORD(w) == kInterruptedManual) EndDialog(h, kInterruptedManual);
      return TRUE;
    case WM_CLOSE: return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int ShowDownloadInterrupted(const char* caption) {
  // Nobody to choose (no display, no script of input): "Download manually",
  // as RetryAnswer takes Cancel.
  if (!SomeoneToAnswer()) {
    Log("[Trace] ShowDownloadInterrupted(): nobody to answer, taking \"Download manually\".");
    return kInterruptedManual;
  }
  HMODULE instance = g_pApp ? g_pApp->m_hInstance : nullptr;
  RegisterInterruptedDialog(instance);
  HWND owner = g_pApp ? g_pApp->status().window() : nullptr;
  INT_PTR answer = DialogBoxParamA(static_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(kDialogInterrupted), owner,
                                   &InterruptedProc, reinterpret_cast<LPARAM>(caption));
  return answer == 4 ? 4 : kInterruptedManual;
}

void CQVGetComponent::Init(const char* source, const char* destination, const char* infoFile, const char* action,
                           const char* product, const char* lowestBackground, const char* mode, const char* component,
                           int retries, int wait) {
  InitCommon(source, destination, infoFile, action, product, retries, wait, component);
  m_szLSV = lowestBackground;
  m_szMode = mode;
  m_szComponent = component;
  Log("[Trace] CQVGetComponent::Init(): m_szDestPath is '%s'", static_cast<const char*>(m_szDestPath));
}

DWORD CQVGetComponent::GetComponent() {
  for (;;) {
    if (g_pApp) {
      g_pApp->m_nInfoCompare = 100;
      CSmartString display(m_szComponent);
      char prefix[101] = {};
      GetProfileStringA("tarvo", "tarvocomponentprefix", "", prefix, sizeof prefix);
      int at = 0;
      if (*prefix && display.Find("tarvo", at, 1)) {
        display.Delete(at, 5);
        display.Insert(at, prefix, static_cast<int>(std::strlen(prefix)));
      }
      g_pApp->m_szComponentDisplayName = display;
      g_pApp->m_szComponentName = m_szComponent;
      StatusWindow& status = g_pApp->status();
      status.Hide();
      CSmartString text("Checking ");
      text += display;
      text += " ...";
      status.SetText(text);
      status.SetRange(0);
    }
    CSmartString installed;
    DWORD result = GetInformation(".new", installed);
    // A failure of its own (a place no component may write, a link) ends the
    // component whatever the action.
    if (result > kRunUpdateAvailable) {
      ClearStaging();
      return result;
    }
    if (IsAction("VERIFY") && result != 1) {
      // A check that could not obtain the information says so: it never
      // reads as an update available; nor does an update a download would
      // refuse.
      if (result == kInformationMissing) result = kRunGaveUp;
      if (result == kRunUpdateAvailable) result = CheckUpdateList();
      Log("[Trace] CQVGetComponent::GetComponent(): m_szAction=%s, Returning code %x hex",
          static_cast<const char*>(m_szAction), static_cast<unsigned>(result));
      ClearStaging();
      return result;
    }
    if (result == kInformationMissing) {
      ClearStaging();
      if (RetryInformation("Error while checking the component update information.\n", m_szProductName,
                           "CQVGetComponent::GetComponent()", m_bNoCredentials))
        continue;
      Log("[Error] CQVGetComponent::GetComponent(): Canceled by user, m_szAction=%s, Returning code %x hex",
          static_cast<const char*>(m_szAction), 2u);
      return kRunGaveUp;
    }
    result = ParseInformation(installed);
    ClearStaging();
    return result;
  }
}

// Under "VERIFY", of an update available: whether the list its signed
// installation information holds is one a download takes (the same checks,
// nothing written).
DWORD CQVGetComponent::CheckUpdateList() {
  CSmartString verName = ReadIni(m_szInfoPath, "Setup", "AppInstVerName");
  CDownLoader loader(m_szSource, nullptr, m_szInstInfName, m_szDestPath, verName);
  loader.UseInstallationInformation(m_szInstInfPath);
  std::vector<VersionRecord> versions;
  std::vector<CSmartString> registerList;
  for (int n = 1;; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "SECTION%d", n);
    CSmartString section = ReadIni(m_szInstInfPath, "SECTION", key);
    if (section.IsEmpty()) break;
    loader.AddSection(section, registerList, versions, m_szDestPath, m_szAction);
  }
  if (!loader.Refused()) return kRunUpdateAvailable;
  Log("[Error] CQVGetComponent::GetComponent(): Breaking, '%s' is malformed or names a file or folder out of its place",
      static_cast<const char*>(m_szInstInfPath));
  return kRunBadComponentEntry;
}

DWORD CQVGetComponent::Return(const CSmartString& installedVersion, DWORD result) {
  Log("[Trace] CQVGetComponent::ParseInformation(): szOldInfVersion='%s', m_szAction=%s, returning code %x hex",
      static_cast<const char*>(installedVersion), static_cast<const char*>(m_szAction), static_cast<unsigned>(result));
  return result;
}

DWORD CQVGetComponent::ParseInformation(const CSmartString& informationVersion) {
  for (;;) {
    CSmartString installedVersion = informationVersion;
    // The signed information this run obtained (in place, or staged by a check).
    CSmartString infoPath = m_szInfoPath.IsEmpty() ? Joined(m_szDestPath, m_szInfoFileName) : m_szInfoPath;
    CSmartString newVersion = ReadIni(infoPath, "Setup", "AppVersion");
    CSmartString instInfName = ReadIni(infoPath, "Setup", "AppInstInfName");
    CSmartString verName = ReadIni(infoPath, "Setup", "AppInstVerName");
    if (!IsPlainName(instInfName) || !IsPlainName(verName)) {
      Log("[Error] CQVGetComponent::ParseInformation(): Breaking, '%s' or '%s' is not a file name",
          static_cast<const char*>(instInfName), static_cast<const char*>(verName));
      return Return(installedVersion, kRunBadComponentEntry);
    }
    CSmartString installedInf = Joined(m_szDestPath, instInfName);
    CSmartString newInf = Joined(installedInf, ".new");

    // The component's own files are used as themselves: a link in the place of
    // one would lead its reads and writes, or its clean-up, elsewhere.
    CSmartString temp = Joined(m_szDestPath, m_szComponent);
    temp += "Temp\\";
    CSmartString listFile = Joined(temp, "DownloadFileList.ini.");
    listFile += m_szComponent;
    for (const CSmartString& own : {installedInf, newInf, Joined(m_szDestPath, verName), temp, listFile,
                                    Joined(temp, "VersionInfo.ini"), Joined(temp, kExtractFolderName)}) {
      if (!IsLink(own)) continue;
      Log("[Error] CQVGetComponent::ParseInformation(): Breaking, '%s' is a link", static_cast<const char*>(own));
      if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
      return Return(installedVersion, kRunCopyFailed);
    }
    // The versions file is the component's own, never a guarded place.
    WriteGate gate;
    if (!gate.MayWrite(Joined(m_szDestPath, verName))) {
      Log("[Error] CQVGetComponent::ParseInformation(): Breaking, '%s' may not be written",
          static_cast<const char*>(Joined(m_szDestPath, verName)));
      return Return(installedVersion, kRunBadComponentEntry);
    }
    // A waiting copy newer than what is installed and than what the server
    // announces now is the newest version known: an older release (a replay)
    // changes nothing, and the copy stays, still scheduled, for the run that
    // carries it out. A check reports it as before.
    CSmartString waitingVersion = FileExists(newInf) ? ReadIni(newInf, "Setup", "Version") : CSmartString();
    auto newer = [](const char* a, const char* b) {
      int c = CompareVersions(a, b);
      return c == 1 || c == 3;  // 3: b is no version at all
    };
    if (!IsAction("VERIFY") && !waitingVersion.IsEmpty() && newer(waitingVersion, newVersion) &&
        newer(waitingVersion, informationVersion)) {
      Log("[Trace] CQVGetComponent::ParseInformation(): Skipping, '%s' of version '%s' waits, newer than the announced "
          "version '%s'",
          static_cast<const char*>(newInf), static_cast<const char*>(waitingVersion),
          static_cast<const char*>(newVersion));
      if (DeferStillWaiting() == kRunDeferralFailed) return Return(installedVersion, kRunDeferralFailed);
      return Return(installedVersion, kRunDone);
    }
    // A new installation information file waiting from an earlier run counts
    // only when it is of the version the component announces now; an older
    // one never comes into place.
    // One this run fetched waits in the staging folder until its list is taken.
    bool waits = InformationWaits();
    bool pending =
        waits || (FileExists(newInf) && CompareVersions(ReadIni(newInf, "Setup", "Version"), newVersion) == 0);
    if (FileExists(newInf) && !pending && !IsAction("VERIFY")) GatedDeleteFile(newInf, &gate);
    CSmartString usedName = pending ? Joined(instInfName, ".new") : instInfName;

    std::vector<VersionRecord> versions;
    std::vector<CSmartString> registerList;
    StatusWindow* status = g_pApp ? &g_pApp->status() : nullptr;
    CDownLoader loader(m_szSource, status, usedName, m_szDestPath, verName);
    if (waits) loader.UseInstallationInformation(m_szInstInfPath);

    // The installed version is the one the installation information in place
    // records, and only when what that lists is in place at its versions: an
    // install that never completed installed nothing.
    installedVersion.Empty();
    if (FileExists(installedInf)) {
      if (CDownLoader(m_szSource, nullptr, instInfName, m_szDestPath, verName).ListedFilesInstalled())
        installedVersion = ReadIni(installedInf, "Setup", "Version");
      else
        Log("[Trace] CQVGetComponent::ParseInformation(): '%s' lists files that are not installed, taking nothing as "
            "installed",
            static_cast<const char*>(installedInf));
    }
    int cmp = CompareVersions(installedVersion, m_szLSV);
    bool foregroundRequired = cmp == -1 || cmp == -3;

    bool build = true;
    if (FileExists(listFile)) {
      if (IsAction("VERIFY")) {
        Log("[Trace] CQVGetComponent::ParseInformation(): Breaking, the list file szListFileName='%s' exists",
            static_cast<const char*>(listFile));
        return Return(installedVersion, kRunUpdateAvailable);
      }
      CSmartString fg = ReadIni(listFile, "Setup", "ForegroundDownload");
      CSmartString listVersion = ReadIni(listFile, "Setup", "Version");
      bool known = fg.CompareNoCase("True") == 0 || fg.CompareNoCase("False") == 0;
      if (known && listVersion.CompareNoCase(newVersion) == 0) {
        bool listForeground = fg.CompareNoCase("True") == 0;
        if (m_szMode.CompareNoCase("FOREGROUND") == 0 && !listForeground) {
          Log("[Trace] CQVGetComponent::ParseInformation(): Skipping, file szListFileName='%s' exists, current is %s, "
              "prev was BACKGROUND",
              static_cast<const char*>(listFile), static_cast<const char*>(m_szMode));
          return Return(installedVersion, kRunDone);
        }
        if (m_szMode.CompareNoCase("BACKGROUND") == 0 && listForeground) {
          Log("[Error] CQVGetComponent::ParseInformation(): Breaking, file szListFileName='%s' exists, current is %s, "
              "prev was FOREGROUND",
              static_cast<const char*>(listFile), static_cast<const char*>(m_szMode));
          return Return(installedVersion, kRunModeRefused);
        }
        // A list resumes only while this run's lists still name what it
        // fetches; their sizes are the ones that count.
        build = IsAction("OVERWRITE") || !loader.TakeListedSizes(m_szComponent);
        // A list a foreground run wrote was to be copied at once: resumed, it
        // still is, though its information file may already read as installed.
        if (!build && listForeground) foregroundRequired = true;
      }
    }
    if (build) {
      GatedDeleteFile(listFile, &gate);
      if (IsAction("DOWNLOAD")) {
        if (m_szMode.CompareNoCase("FOREGROUND") == 0 && !foregroundRequired) {
          Log("[Trace] CQVGetComponent::ParseInformation(): Skipping, file szListFileName='%s' deleted, current is %s, "
              "it should be BACKGROUND",
              static_cast<const char*>(listFile), static_cast<const char*>(m_szMode));
          return Return(installedVersion, kRunDone);
        }
        if (m_szMode.CompareNoCase("BACKGROUND") == 0 && foregroundRequired) {
          Log("[Error] CQVGetComponent::ParseInformation(): Breaking, file szListFileName='%s' deleted, current is %s, "
              "it should be FOREGROUND",
              static_cast<const char*>(listFile), static_cast<const char*>(m_szMode));
          return Return(installedVersion, kRunModeRefused);
        }
      }
      CSmartString instPath = waits ? m_szInstInfPath : Joined(m_szDestPath, usedName);
      for (int n = 1;; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "SECTION%d", n);
        CSmartString section = ReadIni(instPath, "SECTION", key);
        if (section.IsEmpty()) break;
        loader.AddSection(section, registerList, versions, m_szDestPath, m_szAction);
      }
      // A list that is malformed, names a place outside the component's or a
      // name that is not a file's, is refused whole before anything is
      // fetched, by a check and a download alike.
      if (loader.Refused()) {
        Log("[Error] CQVGetComponent::ParseInformation(): Breaking, '%s' is malformed or names a file or folder out "
            "of its place",
            static_cast<const char*>(instPath));
        return Return(installedVersion, kRunBadComponentEntry);
      }
      if (IsAction("VERIFY"))
        return Return(installedVersion, loader.TotalDownloadSize() != 0 ? kRunUpdateAvailable : kRunNothingToUpdate);
      if (!loader.WriteDownloadList(versions, m_szDestPath, newVersion, registerList, foregroundRequired,
                                    m_szComponent)) {
        Log("[Error] CQVGetComponent::ParseInformation(): Breaking, the list file szListFileName='%s' could not be "
            "written",
            static_cast<const char*>(listFile));
        if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
        return Return(installedVersion, kRunCopyFailed);
      }
      loader.TakeListedSizes(m_szComponent);
    }
    // The list is taken: the new information comes into place now, and never
    // for a list refused above.
    if (waits) {
      if (!PlaceInformation()) {
        if (g_pApp) g_pApp->RecordFailure(ERROR_ACCESS_DENIED, kStepCopyDenied);
        return Return(installedVersion, kRunCopyFailed);
      }
      loader.UseInstallationInformation(m_szInstInfPath);
    }

    if (status) status->SetTitle(m_szProductName);
    if (loader.StartDownLoad(m_szDestPath, newVersion, m_szComponent, m_nRetries, m_nWait) != 0) {
      versions.clear();
      if (!IsAction("OVERWRITE") && ShowDownloadInterrupted(m_szProductName) == 4) {
        Log("[Error] CQVGetComponent::ParseInformation(): Continuing, oComponentVerifier.StartDownLoad() failed, "
            "retrying ...");
        TakeBackCancel();  // the user chose to download after all
        continue;
      }
      Log("[Error] CQVGetComponent::ParseInformation(): Breaking, oComponentVerifier.StartDownLoad() failed, "
          "cancelled by user.");
      if (IsAction("OVERWRITE")) loader.RemoveTempFolder(m_szDestPath, m_szComponent);
      return Return(installedVersion, kRunDownloadFailed);
    }

    bool copy = true;
    if (foregroundRequired) {
      copy = m_szComponent.CompareNoCase("Rovamel") != 0;
    } else if (FileExists(listFile)) {
      bool deferredRun = false;
      DWORD deferred = DeferCopy(&deferredRun);
      if (deferred == kRunDeferralFailed) return Return(installedVersion, deferred);
      if (!deferredRun) return Return(installedVersion, kRunDone);
    }
    if (copy && loader.CopyFiles(versions, m_szDestPath, newVersion, verName, m_szComponent) == -1) {
      Log("[Error] CQVGetComponent::ParseInformation(): Breaking, oComponentVerifier.CopyFiles() failed, "
          "szVersion='%s'",
          static_cast<const char*>(newVersion));
      if (IsAction("OVERWRITE")) loader.RemoveTempFolder(m_szDestPath, m_szComponent);
      return Return(installedVersion, kRunCopyFailed);
    }
    // Done means installed: every file the new information lists is in place
    // at its version before that information is put in place.
    if (copy && !loader.ListedFilesInstalled()) {
      Log("[Error] CQVGetComponent::ParseInformation(): Breaking, '%s' lists files the copy did not install",
          static_cast<const char*>(Joined(m_szDestPath, usedName)));
      if (g_pApp) g_pApp->RecordFailure(ERROR_FILE_NOT_FOUND, kStepCopyMissing);
      return Return(installedVersion, kRunCopyFailed);
    }

    // The new installation information records the version: it comes into
    // place when the files it lists are (a component left to another program
    // to copy keeps it waiting), and never over a newer one unless the user
    // chose to take older files.
    if (usedName != instInfName && FileExists(newInf)) {
      int olderAnswer = g_pApp ? g_pApp->m_nOlderVersionAnswer : -1;
      int infoCompare = g_pApp ? g_pApp->m_nInfoCompare : 100;
      if (infoCompare == 1 && !(IsAction("OVERWRITE") && olderAnswer == 1)) {
        GatedDeleteFile(newInf, &gate);
      } else if (copy) {
        bool failed = false;
        if (FileExists(installedInf) && !GatedDeleteFile(installedInf, &gate)) {
          Log("[Error] CQVGetComponent::ParseInformation(): Breaking, file %s does not exist and/or it could not be "
              "deleted",
              static_cast<const char*>(installedInf));
          failed = true;
        } else if (!GatedMoveFile(newInf, installedInf, &gate)) {
          Log("[Error] CQVGetComponent::ParseInformation(): Breaking, could not move '%s' to '%s'",
              static_cast<const char*>(newInf), static_cast<const char*>(installedInf));
          failed = true;
        }
        if (failed) {
          if (IsAction("OVERWRITE")) loader.RemoveTempFolder(m_szDestPath, m_szComponent);
          return Return(installedVersion, kRunInfoSwapFailed);
        }
      }
    }
    // The deletion lists are read from the installation information now in
    // place: after a ".new" file was moved, that is the installed name.
    Log("[Trace] CQVGetComponent::ParseInformation(): Calling oDeleteFiles.DeleteFiles() ...");
    CDeleteFiles deleter(m_szComponent);
    deleter.DeleteFiles(FileExists(installedInf) ? installedInf : Joined(m_szDestPath, usedName));
    return Return(installedVersion, kRunDone);
  }
}
