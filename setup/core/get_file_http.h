// CQVGetFileHTTP: copies one file from a server (HTTP, HTTPS or FTP) or from a
// local folder to a destination path. A receive thread reads the whole body
// into memory while the caller watches the time, the user's Cancel and the
// progress; only a complete body is written to the destination.
#pragma once

#include <chrono>
#include <vector>

#include "common/smart_string.h"
#include "platform/api.h"
#include "platform/inet.h"

struct TransferCallbacks {
  int (*cancel)(void* context);
  void (*progress)(void* context, DWORD total, DWORD done);
  void* context;
  DWORD total;
  DWORD done;
};

enum FetchResult : int {
  kFetchOk = 0,
  kFetchOpenFailed = 1,
  kFetchUrlFailed = 3,
  kFetchRequestFailed = 4,
  kFetchTransferFailed = 5,
  kFetchThreadFailed = 7,
  kFetchNoMemory = 8,
  kFetchWriteFailed = 9,
  kFetchBadArgument = 10,
  kFetchCancelled = 11,
  // The overall deadline passed, or less than the least rate came in a window.
  kFetchTimedOut = 12,
};

// How long one file may take, whatever its server declares: an overall
// deadline from Connect on (retries included), and a least rate over each
// window of time, the wait for the headers included (no byte of the body has
// come while they are awaited). The win.ini settings [tarvo] "FetchDeadline"
// (seconds, 7200 when not set), "FetchLeastRate" (bytes a second; the caller's
// rate when not set) and "FetchRateWindow" (seconds, 60 when not set).
struct FetchLimits {
  DWORD deadlineSeconds;
  DWORD leastRate;
  DWORD windowSeconds;
};
FetchLimits ReadFetchLimits(DWORD defaultRate);

constexpr DWORD kNoSizeLimit = 0xFFFFFFFFu;

class IFileFetch {
 public:
  virtual int Connect(const char* source, const char* destination) = 0;
  virtual int GetFile() = 0;
  virtual void Close() = 0;
  // The most bytes the next files may have; a longer one is refused unread.
  virtual void LimitSize(DWORD bytes) { m_nSizeLimit = bytes; }
  virtual ~IFileFetch() = default;

 protected:
  DWORD m_nSizeLimit = kNoSizeLimit;
};

// Whether a source names a path of this system rather than a server: a drive
// letter and a colon, or no colon in its first ten characters at all (a plain
// folder path).
bool IsLocalSource(const char* source);

class CQVGetFileHTTP : public IFileFetch {
 public:
  using ReadFunction = BOOL (*)(HINTERNET, void*, DWORD, DWORD*);

  CQVGetFileHTTP() = default;
  ~CQVGetFileHTTP() override { Close(); }

  int Init(DWORD minimumRate, TransferCallbacks* callbacks, int retries, int wait);
  int Connect(const char* source, const char* destination) override;
  int GetFile() override;
  void Close() override;

  // Whether the last Connect failed because the server asked for credentials
  // and none were given (the user cancelled, or nobody could answer).
  bool CredentialsWithheld() const { return m_bNoCredentials; }

  // How the receive thread reads the body (tests put a stand-in here).
  static ReadFunction s_read;

 private:
  int SendAndAuthenticate();
  int Reissue();
  int ReceiveResponse();
  int CheckIfFileExistOnServer();
  int GetDownloadFileSize(DWORD* length);
  int GetLocalFile();
  int Cancelled() const { return m_pCallbacks && m_pCallbacks->cancel && m_pCallbacks->cancel(m_pCallbacks->context); }
  DWORD TakeDone();
  // Runs a blocking call of the Internet client on a thread of its own while
  // this one watches Cancel, the deadline and the least rate (no byte counts
  // while it runs); answers kFetchOk with what the call answered in *ok (its
  // last error set here), else the code that ended it, with the session closed.
  int Watched(BOOL (*call)(CQVGetFileHTTP*), int step, BOOL* ok);
  // Why a transfer must stop now, given the bytes come so far: kFetchCancelled,
  // kFetchTimedOut or kFetchOk to go on. Moves the rate window along.
  int MustStop(DWORD received, int step);
  void StopSession();

  CSmartString m_szSrcURL;
  CSmartString m_szDestPath;
  DWORD m_nMinBps = 1;
  HINTERNET m_hInternet = nullptr;
  HINTERNET m_hRequest = nullptr;
  TransferCallbacks* m_pCallbacks = nullptr;
  int m_bLocal = 0;
  int m_nRetries = 0;
  int m_nWait = 0;
  FetchLimits m_limits{7200, 1, 60};
  std::chrono::steady_clock::time_point m_deadline{}, m_windowStart{};
  DWORD m_windowBytes = 0;
  bool m_deadlinePassed = false;
  bool m_bNoCredentials = false;
};
