/*
 * Fetches one file, from a web or FTP address or a local path, to a destination path under an
 * overall deadline and a least rate. Init takes the limits and retry settings, Connect opens the
 * session and settles authentication, GetFile receives the body with retries, and Close releases
 * the handles. Opening, sending and reading run on worker threads while the calling thread polls
 * MustStop about every 100 ms, and a cancel or timeout ends them by closing a handle. The deadline
 * set in Connect spans every wait, while each wait starts its own rate window. A remote body is
 * written beside the destination and renamed over it once complete.
 */
#include "get_file_http.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "common/file_helpers.h"
#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/time.h"
#include "updater_app.h"
#include "write_gate.h"

// Response reads the body through this pointer, so replacing it changes only those reads;
// SendAndAuthenticate calls InternetReadFile directly for the bodies it throws away.
CQVGetFileHTTP::ReadFunction CQVGetFileHTTP::s_read = &InternetReadFile;

namespace {

constexpr DWORD kDataError = 13;  // the data is invalid

// Hands the error and the step it happened at to the application object; without one, only the
// callers' log lines tell of the failure.
void Record(DWORD error, int step) {
  if (g_pApp) g_pApp->RecordFailure(static_cast<int>(error), step);
}

// Remote addresses go through this before they are logged; local paths are logged as they stand.
CSmartString Safe(const char* url) { return RedactAddress(url); }

// Sleeps in short slices so that a stop request is seen at once.
void SleepUnless(int milliseconds, const std::atomic<bool>& stop) {
  for (int waited = 0; waited < milliseconds && !stop; waited += 10) Sleep(10);
}

// The body goes straight to a file beside the destination, piece by piece, so
// that what the server declares never decides how much memory is taken.
struct ReceiveBlock {
  // The length the server declared; Response succeeds only when exactly this many bytes came.
  DWORD length = 0;
  // ReceiveResponse opens and closes it; while the receiver runs, only the receiver touches it.
  std::FILE* file = nullptr;
  // Needs no lock: the receiver sets it and ReceiveResponse reads it only after the join.
  bool writeFailed = false;
  HINTERNET request = nullptr;
  // Atomic because ReceiveResponse polls it for progress and the rate check while the receiver is
  // still adding to it.
  std::atomic<DWORD> received{0};
  std::atomic<bool> stop{false};
  // Guards finished and exitCode, which the receiver sets together before it signals.
  std::mutex lock;
  std::condition_variable ended;
  bool finished = false;
  int exitCode = 0;
};

// Runs on the receiver thread and returns a fetch code. With a length of 300 it typically writes
// pieces of 128, 128 and 44 bytes; with a length of 0 the loop is skipped and the result is an
// empty file.
int Response(ReceiveBlock* b) {
  char piece[128];
  DWORD got = 0;
  while (got < b->length) {
    if (b->stop) return kFetchCancelled;
    DWORD n = 0;
    if (!CQVGetFileHTTP::s_read(b->request, piece, sizeof piece, &n)) {
      // Checked before the error is recorded, so that a read broken off by the caller's own stop
      // does not appear as a receive failure.
      if (b->stop) return kFetchCancelled;  // the caller closed the request
      DWORD error = GetLastError();
      Record(error, kStepReceive);
      Log("[Error] WINAPI Response(): ::InternetReadFile() failed, GetLastError()=%d", static_cast<int>(error));
      return kFetchTransferFailed;
    }
    // No bytes before the declared length is reached is not taken as the end: the loop pauses and
    // reads again. How long this may go on is decided by MustStop on the calling thread, through
    // its least rate and deadline.
    if (n == 0) {
      SleepUnless(100, b->stop);
      continue;
    }
    // Compared with what is still missing, not as got + n, so the sum cannot wrap near the top of
    // 32 bits. More bytes than declared fail the transfer before any of this piece is written.
    if (n > b->length - got) {
      Log("[Error] WINAPI Response(): dwBytesReadFromInternet > SBuff->dwBufferSize");
      return kFetchTransferFailed;
    }
    if (std::fwrite(piece, 1, n, b->file) != n) {
      // The flag lets ReceiveResponse tell a failed write from a failed transfer, since a write
      // failure is recorded there and not here.
      b->writeFailed = true;
      return kFetchWriteFailed;
    }
    got += n;
    b->received = got;
  }
  if (got != b->length) {
    Log("[Error] WINAPI Response(): SBuff->dwBufferSize != dwBytesReadFromInternet");
    return kFetchTransferFailed;
  }
  return kFetchOk;
}

}  // namespace

// Reads the limits from the "tarvo" section of the profile, each with its own fallback; the least
// rate falls back to the rate the caller gave.
FetchLimits ReadFetchLimits(DWORD defaultRate) {
  auto setting = [](const char* key, DWORD fallback) {
    char text[32] = {};
    GetProfileStringA("tarvo", key, "", text, sizeof text);
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    // The whole text must be a number from 1 to 0x7FFFFFFF. "90" gives 90, while an empty text,
    // "0" or "90s" gives the fallback, so no limit can be zero through the profile.
    return *text && end && *end == '\0' && value > 0 && value <= 0x7FFFFFFFul ? static_cast<DWORD>(value) : fallback;
  };
  return {setting("FetchDeadline", 7200), setting("FetchLeastRate", defaultRate), setting("FetchRateWindow", 60)};
}

bool IsLocalSource(const char* source) {
  if (!source) return false;
  // Only the first 10 characters are searched for a colon, and strnlen keeps the read within a
  // shorter text.
  std::string head(source, strnlen(source, 10));
  size_t colon = head.find(':');
  if (colon == std::string::npos) return true;  // a plain folder path
  std::string scheme = head.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (scheme == "HTTP" || scheme == "HTTPS" || scheme == "FTP") return false;
  // A single letter before the colon is a drive, so "C:\setup" is local. A longer scheme, such as
  // that of "file:", is not local and goes to the internet calls.
  return scheme.size() == 1 && std::isalpha(static_cast<unsigned char>(scheme[0]));
}

// Sets the limits that Connect and MustStop work with, so it belongs before Connect. A rate
// outside 1 to 0x7FFFFFFF is refused before the callbacks and limits are replaced.
int CQVGetFileHTTP::Init(DWORD minimumRate, TransferCallbacks* callbacks, int retries, int wait) {
  m_nRetries = retries;
  m_nWait = wait;
  if (minimumRate < 1 || minimumRate > 0x7FFFFFFFu) {
    Log("[Error] CQVGetFileHTTP::Init(): nMinBps < 1 failed, nMinBps=%x hex", static_cast<unsigned>(minimumRate));
    return kFetchBadArgument;
  }
  m_nMinBps = minimumRate;
  m_pCallbacks = callbacks;
  m_limits = ReadFetchLimits(minimumRate);
  return kFetchOk;
}

void CQVGetFileHTTP::StopSession() {
  // Closing the session ends whatever its requests are doing, on any thread.
  if (m_hInternet) InternetCloseHandle(m_hInternet);
  m_hInternet = nullptr;
  if (m_hRequest) InternetCloseHandle(m_hRequest);
  m_hRequest = nullptr;
}

// Decides whether a wait may go on, testing the cancel first, then the deadline, then the rate.
// received is the byte count of the wait under way, measured against m_windowBytes, the count when
// the current window began.
int CQVGetFileHTTP::MustStop(DWORD received, int step) {
  // A cancel is the run's answer (0x7F), never a failure to report.
  if (Cancelled()) {
    Log("[Error] CQVGetFileHTTP: cancelled by user, m_szSrcURL='%s'", static_cast<const char*>(Safe(m_szSrcURL)));
    return kFetchCancelled;
  }
  auto now = std::chrono::steady_clock::now();
  if (now >= m_deadline) {
    m_deadlinePassed = true;
    Record(ERROR_INTERNET_TIMEOUT, step);
    Log("[Error] CQVGetFileHTTP: timed out, the deadline of %u secs passed, m_szSrcURL='%s'",
        static_cast<unsigned>(m_limits.deadlineSeconds), static_cast<const char*>(Safe(m_szSrcURL)));
    return kFetchTimedOut;
  }
  if (now - m_windowStart >= std::chrono::seconds(m_limits.windowSeconds)) {
    // Multiplied in 64 bits, since both factors may be as large as 0x7FFFFFFF. With a rate of 1000
    // and a window of 60 seconds the least is 60000 bytes: 59999 in the window times out, 60000
    // starts the next window.
    unsigned long long least = static_cast<unsigned long long>(m_limits.leastRate) * m_limits.windowSeconds;
    if (received - m_windowBytes < least) {
      Record(ERROR_INTERNET_TIMEOUT, step);
      Log("[Error] CQVGetFileHTTP: timed out, %u bytes came in %u secs, less than %u bytes a second, "
          "m_szSrcURL='%s'",
          static_cast<unsigned>(received - m_windowBytes), static_cast<unsigned>(m_limits.windowSeconds),
          static_cast<unsigned>(m_limits.leastRate), static_cast<const char*>(Safe(m_szSrcURL)));
      return kFetchTimedOut;
    }
    // The next window counts from here, so a fast start cannot make up for a later stall.
    m_windowStart = now;
    m_windowBytes = received;
  }
  return kFetchOk;
}

// Runs one blocking call on a worker thread while this thread watches the limits. The return value
// says whether the wait was stopped; the call's own answer is in ok, which is set only when
// kFetchOk is returned.
int CQVGetFileHTTP::Watched(BOOL (*call)(CQVGetFileHTTP*), int step, BOOL* ok) {
  struct Shared {
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
    BOOL ok = FALSE;
    DWORD error = 0;
  };
  auto shared = std::make_shared<Shared>();
  std::thread worker;
  try {
    worker = std::thread([this, call, shared] {
      BOOL answer = call(this);
      // Taken at once on the worker, before locking or anything else there can change its last
      // error.
      DWORD error = GetLastError();
      std::lock_guard<std::mutex> g(shared->lock);
      shared->ok = answer;
      shared->error = error;
      shared->finished = true;
      shared->ended.notify_all();
    });
  } catch (const std::system_error&) {
    Record(ERROR_NOT_ENOUGH_MEMORY, kStepThread);
    return kFetchThreadFailed;
  }
  // A new wait for headers starts a window of its own.
  m_windowStart = std::chrono::steady_clock::now();
  // MustStop is given 0 bytes throughout this wait, so the rate test fails at the end of the first
  // window: a single call gets at most about one window, 60 seconds by default, or less if the
  // deadline comes first.
  m_windowBytes = 0;
  int stop = kFetchOk;
  for (;;) {
    {
      std::unique_lock<std::mutex> g(shared->lock);
      // The predicate is tested under the lock, so an early wake-up is not mistaken for the end,
      // and a worker that finished before this wait began is still seen.
      if (shared->ended.wait_for(g, std::chrono::milliseconds(100), [&] { return shared->finished; })) break;
    }
    stop = MustStop(0, step);
    if (stop != kFetchOk) {
      // Closing the session ends the call under way; the request it may
      // have made is the worker's until it has ended.
      if (m_hInternet) InternetCloseHandle(m_hInternet);
      break;
    }
  }
  // The join comes before the handles are touched again, because the worker may still be storing
  // m_hRequest. Only then can StopSession see and close a request that was opened just as the wait
  // gave up.
  worker.join();
  if (stop != kFetchOk) {
    m_hInternet = nullptr;  // closed above: a handle is closed once
    StopSession();
    return stop;
  }
  *ok = shared->ok;
  // Carries the worker's error over to this thread, where the callers ask GetLastError after a
  // call that answered FALSE.
  SetLastError(shared->error);
  return kFetchOk;
}

// Prepares the source for GetFile: a local file need only exist, while an address is opened and
// its request sent until the server's answer can be judged. Handles opened here stay in the
// members until Close or a stopped wait releases them, also when a later step fails.
int CQVGetFileHTTP::Connect(const char* source, const char* destination) {
  m_bNoCredentials = false;
  if (!source || !*source || !destination || !*destination) return kFetchBadArgument;
  if (Cancelled()) {
    Log("[Error] CQVGetFileHTTP::Connect(): Cancelled by user");
    return kFetchCancelled;
  }
  m_szSrcURL = source;
  m_szDestPath = destination;
  m_bLocal = IsLocalSource(source);
  // Set once for each Connect and not renewed by GetFile, so authentication, retries and the
  // pauses between them all draw on the same time.
  m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_limits.deadlineSeconds);
  m_deadlinePassed = false;
  if (m_bLocal) {
    if (FileExists(source)) return kFetchOk;
    Log("[Error] CQVGetFileHTTP::Connect(): file does not exist, szSrcURL='%s'", static_cast<const char*>(m_szSrcURL));
    return kFetchOpenFailed;
  }
  // m_hInternet is overwritten here, so an earlier session must have gone through Close first.
  m_hInternet = InternetOpenA("GetFile", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!m_hInternet) {
    DWORD e = GetLastError();
    Record(e, kStepInternetOpen);
    Log("[Error] CQVGetFileHTTP::Connect(): ::InternetOpen() failed., GetLastError()=%d", static_cast<int>(e));
    return kFetchOpenFailed;
  }
  BOOL opened = FALSE;
  if (int stop = Watched(
          [](CQVGetFileHTTP* self) -> BOOL {
            HINTERNET request = InternetOpenUrlA(self->m_hInternet, self->m_szSrcURL, nullptr, 0,
                                                 INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT |
                                                     INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                                                     INTERNET_FLAG_PRAGMA_NOCACHE,
                                                 0);
            // Stored in the member from the worker thread, so that Watched can close it after the
            // join if the wait was stopped meanwhile.
            self->m_hRequest = request;
            return request != nullptr;
          },
          kStepOpenUrl, &opened);
      stop != kFetchOk)
    return stop;
  if (!opened) {
    DWORD e = GetLastError();
    Record(e, kStepOpenUrl);
    Log("[Error] CQVGetFileHTTP::Connect(): ::InternetOpenUrl() failed., GetLastError()=%d", static_cast<int>(e));
    return kFetchUrlFailed;
  }
  return SendAndAuthenticate();
}

// Sends the request until the server answers other than 100, 401 or 407, asking
// for credentials on 401 and 407.
int CQVGetFileHTTP::SendAndAuthenticate() {
  // Reads the answer's body to its end and drops it, so that the same request handle can be sent
  // again.
  auto discardBody = [&](int step) {
    BOOL read = FALSE;
    int stop = Watched(
        [](CQVGetFileHTTP* self) -> BOOL {
          char scrap[50];
          for (;;) {
            DWORD n = 0;
            if (!InternetReadFile(self->m_hRequest, scrap, sizeof scrap, &n)) return FALSE;
            if (n == 0) return TRUE;
          }
        },
        step, &read);
    if (stop != kFetchOk) return stop;
    if (!read) {
      DWORD e = GetLastError();
      Record(e, step);
      Log("[Error] CQVGetFileHTTP::Connect(): ::InternetReadFile() failed., GetLastError()=%d", static_cast<int>(e));
      // The casts to int make every return of this lambda the same type, which its deduced return
      // type requires.
      return static_cast<int>(kFetchRequestFailed);
    }
    return static_cast<int>(kFetchOk);
  };
  auto send = [](CQVGetFileHTTP* self) -> BOOL { return HttpSendRequestA(self->m_hRequest, nullptr, 0, nullptr, 0); };
  for (;;) {
    BOOL sent = FALSE;
    if (int stop = Watched(send, kStepSendRequest, &sent); stop != kFetchOk) return stop;
    if (!sent) {
      DWORD e = GetLastError();
      Record(e, kStepSendRequest);
      Log("[Error] CQVGetFileHTTP::Connect(): ::HttpSendRequest() failed., GetLastError()=%d", static_cast<int>(e));
      return kFetchRequestFailed;
    }
    DWORD status = 0, size = sizeof status;
    if (!HttpQueryInfoA(m_hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
      DWORD e = GetLastError();
      Record(e, kStepQueryStatus);
      Log("[Error] CQVGetFileHTTP::Connect(): ::HttpQueryInfo() failed., GetLastError()=%d", static_cast<int>(e));
      return kFetchRequestFailed;
    }
    if (status == 100) {
      if (int code = discardBody(kStepRead100); code != kFetchOk) return code;
      continue;
    }
    // Any other status counts as success here, even 404; CheckIfFileExistOnServer judges it when
    // the body is about to be received.
    if (status != 401 && status != 407) return kFetchOk;
    if (int code = discardBody(kStepRead401); code != kFetchOk) return code;
    DWORD answer = InternetErrorDlg(nullptr, m_hRequest, ERROR_INTERNET_INCORRECT_PASSWORD,
                                    FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                                        FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                                    nullptr);
    // Returns without sending again, so the status just read still stands for
    // CheckIfFileExistOnServer to judge.
    if (answer == ERROR_SUCCESS) return kFetchOk;
    if (answer == static_cast<DWORD>(ERROR_INVALID_HANDLE)) {
      Record(answer, kStepAuthHandle);
      Log("[Error] CQVGetFileHTTP::Connect(): ::InternetErrorDlg() failed., ERROR_INVALID_HANDLE");
      return kFetchRequestFailed;
    }
    // Set whether a person cancelled or nobody was there to ask; Connect clears it on each call.
    // An answer that none of these tests matches, such as a forced retry, goes round the loop and
    // sends the request again.
    if (answer == static_cast<DWORD>(ERROR_CANCELLED)) m_bNoCredentials = true;
    if (answer == static_cast<DWORD>(ERROR_CANCELLED) && !SomeoneToAnswer()) {
      // Nobody could give the credentials: the server's refusal is the
      // failure, recorded as any other status it answers.
      Record(30000 + status, kStepHttpStatus);
      Log("[Error] CQVGetFileHTTP::Connect(): status code is %d, nobody to give the credentials, m_szSrcURL='%s'",
          static_cast<int>(status), static_cast<const char*>(Safe(m_szSrcURL)));
      return kFetchRequestFailed;
    }
    if (answer == static_cast<DWORD>(ERROR_CANCELLED)) {
      Log("[Error] CQVGetFileHTTP::Connect(): ::InternetErrorDlg() failed., operation cancelled by user");
      return kFetchRequestFailed;
    }
  }
}

// Every attempt after the first sends the request anew: a spent answer cannot
// be read twice.
int CQVGetFileHTTP::Reissue() {
  if (m_bLocal) return kFetchOk;
  // A stopped wait has closed the session, and without one there is nothing to send through.
  if (!m_hInternet) return kFetchRequestFailed;
  // An existing request is sent again as it is; if it was closed, a new one is opened from the
  // same session and address.
  if (m_hRequest) {
    BOOL sent = FALSE;
    if (int stop = Watched([](CQVGetFileHTTP* self) -> BOOL {
          return HttpSendRequestA(self->m_hRequest, nullptr, 0, nullptr, 0);
        },
                           kStepSendRequest, &sent);
        stop != kFetchOk)
      return stop;
    if (sent) return kFetchOk;
    DWORD e = GetLastError();
    Record(e, kStepSendRequest);
    Log("[Error] CQVGetFileHTTP::GetFile(): ::HttpSendRequest() failed., GetLastError()=%d", static_cast<int>(e));
    return kFetchRequestFailed;
  }
  BOOL opened = FALSE;
  if (int stop = Watched(
          [](CQVGetFileHTTP* self) -> BOOL {
            self->m_hRequest = InternetOpenUrlA(self->m_hInternet, self->m_szSrcURL, nullptr, 0,
                                                INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                                    INTERNET_FLAG_PRAGMA_NOCACHE,
                                                0);
            return self->m_hRequest != nullptr;
          },
          kStepOpenUrl, &opened);
      stop != kFetchOk)
    return stop;
  if (opened) return kFetchOk;
  DWORD e = GetLastError();
  Record(e, kStepOpenUrl);
  Log("[Error] CQVGetFileHTTP::GetFile(): ::InternetOpenUrl() failed., GetLastError()=%d", static_cast<int>(e));
  return kFetchUrlFailed;
}

// Expects a successful Connect, whose answer the first attempt reads. Each further attempt goes
// through Reissue, and m_nRetries counts only those: with 2 there are up to three attempts.
int CQVGetFileHTTP::GetFile() {
  if (Cancelled()) {
    Log("[Error] CQVGetFileHTTP::GetFile(): Cancelled by user");
    return kFetchCancelled;
  }
  for (int attempt = 0;; ++attempt) {
    if (Cancelled()) {
      Log("[Error] CQVGetFileHTTP::GetFile(): Cancelled by user");
      return kFetchCancelled;
    }
    int result = attempt == 0 ? kFetchOk : Reissue();
    if (result == kFetchOk) result = ReceiveResponse();
    if (result == kFetchOk) return kFetchOk;
    // These codes end the fetch without a retry. The test relies on the order of the fetch codes,
    // so a code added between these two would also stop the retries.
    if (result >= kFetchThreadFailed && result <= kFetchTimedOut) {
      Log("[Error] CQVGetFileHTTP::GetFile(): ReceiveResponse() failed, code %x hex", static_cast<unsigned>(result));
      return result;
    }
    if (attempt >= m_nRetries) return result;
    Log("[Error] CQVGetFileHTTP::GetFile(): Sleeping for %d secs ...", m_nWait);
    // Timed by the clock: each cancel query may itself take a while. The
    // deadline holds over the waits and retries too.
    auto until = std::min(std::chrono::steady_clock::now() + std::chrono::seconds(m_nWait), m_deadline);
    while (std::chrono::steady_clock::now() < until && !Cancelled()) Sleep(100);
    // Checked after the pause, since the wait is cut at the deadline; no new attempt starts once
    // it has passed.
    if (std::chrono::steady_clock::now() >= m_deadline) {
      Record(ERROR_INTERNET_TIMEOUT, kStepReceive);
      Log("[Error] CQVGetFileHTTP::GetFile(): timed out, the deadline of %u secs passed",
          static_cast<unsigned>(m_limits.deadlineSeconds));
      return kFetchTimedOut;
    }
  }
}

// Returns the progress count and leaves it at 0; the caller adds the result back when it reports.
// Without callbacks the count is 0.
DWORD CQVGetFileHTTP::TakeDone() {
  if (!m_pCallbacks) return 0;
  DWORD kept = m_pCallbacks->done;
  m_pCallbacks->done = 0;
  return kept;
}

// Receives the body for one attempt. The status, length and size limit are checked before a file
// is made; then Response writes on a second thread while this one watches and reports progress.
int CQVGetFileHTTP::ReceiveResponse() {
  if (m_bLocal) return GetLocalFile();
  DWORD length = 0;
  if (!CheckIfFileExistOnServer() || !GetDownloadFileSize(&length)) {
    Log("[Error] CQVGetFileHTTP::ReceiveResponse(): CheckIfFileExistOnServer() or GetDownloadFileSize() failed, "
        "m_szSrcURL='%s'",
        static_cast<const char*>(Safe(m_szSrcURL)));
    return kFetchTransferFailed;
  }
  // Refused on the declared length alone, before anything is written. As Response accepts no more
  // than that length, the limit also bounds what reaches the disk.
  if (length > m_nSizeLimit) {
    Record(kDataError, kStepContentLength);
    Log("[Error] CQVGetFileHTTP::ReceiveResponse(): the server sends %u bytes for a file listed at %u, m_szSrcURL='%s'",
        static_cast<unsigned>(length), static_cast<unsigned>(m_nSizeLimit), static_cast<const char*>(Safe(m_szSrcURL)));
    return kFetchTransferFailed;
  }
  ReceiveBlock block;
  block.length = length;
  block.request = m_hRequest;
  // The whole body arrives in the partial file, which then replaces the
  // destination: nothing reaches the destination unless all of it came.
  CSmartString partial = Joined(m_szDestPath, ".part");
  std::string partialPath = platform::ResolvePath(partial);
  // Both pass the gate; the partial file is made anew, never opened through a
  // link left in its place.
  WriteGate gate;
  if (!gate.MayWrite(m_szDestPath) || !gate.MayWrite(partial, WriteUse::kDelivered, true)) {
    Record(ERROR_ACCESS_DENIED, kStepWriteFile);
    Log("[Error] CQVGetFileHTTP::ReceiveResponse(): WriteIntoFile() failed, m_szDestPath='%s', GetLastError()=%d",
        static_cast<const char*>(m_szDestPath), static_cast<int>(ERROR_ACCESS_DENIED));
    return kFetchWriteFailed;
  }
  ::unlink(partialPath.c_str());
  // O_EXCL makes the open fail if something has appeared under this name since the unlink, instead
  // of writing into it.
  int fd = ::open(partialPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  block.file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (fd >= 0 && !block.file) ::close(fd);
  auto writeFailed = [&](DWORD e) {
    Record(e, kStepWriteFile);
    Log("[Error] CQVGetFileHTTP::ReceiveResponse(): WriteIntoFile() failed, m_szDestPath='%s', GetLastError()=%d",
        static_cast<const char*>(m_szDestPath), static_cast<int>(e));
    return kFetchWriteFailed;
  };
  if (!block.file) return writeFailed(platform::SetLastErrorFromErrno(errno));
  // Closes the file and removes the partial file on every return from here on, unless keep is set.
  // It is declared after block, so it is destroyed while the block it refers to still exists.
  struct Discard {
    ReceiveBlock& block;
    std::string path;
    bool keep = false;
    ~Discard() {
      if (block.file) std::fclose(block.file);
      if (!keep) std::remove(path.c_str());
    }
  } discard{block, partialPath};
  std::thread receiver;
  try {
    // The thread uses block, which lives on this stack frame, so each path below joins it before
    // returning.
    receiver = std::thread([&block] {
      int code = Response(&block);
      std::lock_guard<std::mutex> g(block.lock);
      block.exitCode = code;
      block.finished = true;
      block.ended.notify_all();
    });
  } catch (const std::system_error&) {
    Record(ERROR_NOT_ENOUGH_MEMORY, kStepThread);
    Log("[Error] CQVGetFileHTTP::ReceiveResponse(): CreateThread() failed, GetLastError()=%d",
        static_cast<int>(ERROR_NOT_ENOUGH_MEMORY));
    return kFetchThreadFailed;
  }
  // The time allowed is the tools' own (the deadline and the least rate), never
  // what the server declares; the body starts a rate window of its own.
  m_windowStart = std::chrono::steady_clock::now();
  m_windowBytes = 0;
  // The count found at the start is the base to which this body's bytes are added in each report.
  DWORD kept = TakeDone();
  bool finished = false;
  int stop = kFetchOk;
  int exitCode = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> g(block.lock);
      block.ended.wait_for(g, std::chrono::milliseconds(100), [&] { return block.finished; });
      if (block.finished) {
        finished = true;
        exitCode = block.exitCode;
        break;
      }
    }
    // The lock is released by now, so neither this test nor the progress callback holds up a
    // receiver that wants to announce its end.
    stop = MustStop(block.received, kStepReceive);
    if (stop != kFetchOk) break;
    if (m_pCallbacks) {
      m_pCallbacks->done = kept + block.received;
      // Called on the calling thread, not the receiver, about every 100 ms; a slow callback delays
      // the next cancel and limit check.
      if (m_pCallbacks->progress) m_pCallbacks->progress(m_pCallbacks->context, m_pCallbacks->total, m_pCallbacks->done);
    }
  }
  if (!finished) {
    // Stop the thread: closing the request ends a read under way.
    block.stop = true;
    // The stop flag is already set at this point, so when the close makes the read fail, Response
    // takes it for a stop and records no error.
    InternetCloseHandle(m_hRequest);
    m_hRequest = nullptr;
    receiver.join();
    if (stop == kFetchCancelled) {
      Log("[Error] CQVGetFileHTTP::ReceiveResponse(): receive thread killed as user cancelled the download.");
      return kFetchCancelled;
    }
    Log("[Error] CQVGetFileHTTP::ReceiveResponse(): receive thread killed, its timed out");
    return kFetchTimedOut;
  }
  receiver.join();
  // A last report after the join, because the receiver may have finished since the last poll, or
  // before the first one.
  if (m_pCallbacks) {
    m_pCallbacks->done = kept + block.received;
    if (m_pCallbacks->progress) m_pCallbacks->progress(m_pCallbacks->context, m_pCallbacks->total, m_pCallbacks->done);
  }
  if (block.writeFailed) return writeFailed(29);  // a write fault
  if (exitCode != kFetchOk) {
    Log("[Error] CQVGetFileHTTP::ReceiveResponse(): Response() thread exited with error, m_szDestPath='%s'",
        static_cast<const char*>(m_szDestPath));
    return exitCode;
  }
  // Closing flushes what is still buffered, so a full disk may show only here; the result must be
  // known before the rename. The pointer is cleared next so that discard does not close the file
  // twice.
  int closed = std::fclose(block.file);
  block.file = nullptr;
  if (closed != 0) return writeFailed(29);
  if (std::rename(partialPath.c_str(), platform::ResolvePath(m_szDestPath).c_str()) != 0)
    return writeFailed(platform::SetLastErrorFromErrno(errno));
  // The partial name no longer exists after the rename, so discard has nothing left to remove.
  discard.keep = true;
  return kFetchOk;
}

// Returns 1 only for status 200; any other status is recorded as 30000 plus its value, so 404
// becomes 30404.
int CQVGetFileHTTP::CheckIfFileExistOnServer() {
  char text[261];
  DWORD size = sizeof text;
  HttpQueryInfoA(m_hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);  // not used
  // The query above may have changed size, so it is set back to the buffer's full size before the
  // next one.
  size = sizeof text;
  if (!HttpQueryInfoA(m_hRequest, HTTP_QUERY_STATUS_CODE, text, &size, nullptr)) {
    DWORD e = GetLastError();
    Record(e, kStepServerStatus);
    Log("[Error] CQVGetFileHTTP::CheckIfFileExistOnServer(): could not determine HTTP_QUERY_STATUS_CODE !bRet, "
        "filename='%s', GetLastError()=%d",
        static_cast<const char*>(Safe(m_szSrcURL)), static_cast<int>(e));
    return 0;
  }
  if (size == 0) {
    Log("[Error] CQVGetFileHTTP::CheckIfFileExistOnServer(): could not determine HTTP_QUERY_STATUS_CODE !dwSize, "
        "filename='%s', GetLastError()=%d",
        static_cast<const char*>(Safe(m_szSrcURL)), static_cast<int>(GetLastError()));
    return 0;
  }
  int status = std::atoi(text);
  if (status == 200) return 1;
  Record(static_cast<DWORD>(30000 + status), kStepHttpStatus);
  Log("[Error] CQVGetFileHTTP::CheckIfFileExistOnServer(): status code is %d", status);
  // Reached when the refusal outlasted the exchange in SendAndAuthenticate, or when a request sent
  // again by Reissue was refused.
  if (status == 401 || status == 407) {
    CSmartString message(status == 401 ? "HTTP server" : "Proxy server");
    message += " authentication failed.\n";
    message += "Please get authenticated with the server first,\n";
    message += "and then retry.";
    MessageBoxA(nullptr, message, g_pApp ? static_cast<const char*>(g_pApp->m_szCaption) : "", MB_ICONERROR);
  }
  return 0;
}

int CQVGetFileHTTP::GetDownloadFileSize(DWORD* length) {
  char text[261];
  DWORD size = sizeof text;
  HttpQueryInfoA(m_hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);  // not used
  size = sizeof text;
  if (!HttpQueryInfoA(m_hRequest, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) {
    DWORD e = GetLastError();
    Record(e, kStepContentLength);
    Log("[Error] CQVGetFileHTTP::GetDownloadFileSize(): could not determine HTTP_QUERY_CONTENT_LENGTH !bRet, "
        "filename='%s', GetLastError()=%d",
        static_cast<const char*>(Safe(m_szSrcURL)), static_cast<int>(e));
    return 0;
  }
  if (size == 0) {
    Log("[Error] CQVGetFileHTTP::GetDownloadFileSize(): could not determine HTTP_QUERY_CONTENT_LENGTH !dwSize, "
        "filename='%s', GetLastError()=%d",
        static_cast<const char*>(Safe(m_szSrcURL)), static_cast<int>(GetLastError()));
    return 0;
  }
  // Read without wrapping: a length past 32 bits is no length this fetch
  // can take.
  unsigned long long declared = std::strtoull(text, nullptr, 10);
  // 4294967295 is still accepted and 4294967296 is not. A number too long even for 64 bits comes
  // back from strtoull as the largest value and is refused here too.
  if (declared > 0xFFFFFFFFull) {
    Record(kDataError, kStepContentLength);
    Log("[Error] CQVGetFileHTTP::GetDownloadFileSize(): the length '%s' is too large, filename='%s'", text,
        static_cast<const char*>(Safe(m_szSrcURL)));
    return 0;
  }
  *length = static_cast<DWORD>(declared);
  return 1;
}

// Copies a local source in one call, so a cancel is noticed before the copy but not during it, and
// neither the deadline nor the least rate applies.
int CQVGetFileHTTP::GetLocalFile() {
  DWORD kept = TakeDone();
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(platform::ResolvePath(m_szSrcURL), error);
  // A size that cannot be read passes the limit check as 0; if the source is missing, it is the
  // copy below that fails and records the error.
  if (error) size = 0;
  if (size > m_nSizeLimit) {
    Record(kDataError, kStepLocalCopy);
    Log("[Error] CQVGetFileHTTP::GetLocalFile(): '%s' has %llu bytes, listed at %u",
        static_cast<const char*>(m_szSrcURL), static_cast<unsigned long long>(size),
        static_cast<unsigned>(m_nSizeLimit));
    return kFetchWriteFailed;
  }
  if (Cancelled()) {
    Log("[Error] CQVGetFileHTTP::GetLocalFile(): Cancelled by user");
    return kFetchCancelled;
  }
  if (!GatedCopyFile(m_szSrcURL, m_szDestPath)) {
    DWORD e = GetLastError();
    Record(e, kStepLocalCopy);
    Log("[Error] CQVGetFileHTTP::GetLocalFile(): CopyFile() failed, m_szSrcURL='%s', m_szDestPath='%s', "
        "GetLastError()=%x hex",
        static_cast<const char*>(m_szSrcURL), static_cast<const char*>(m_szDestPath), static_cast<unsigned>(e));
    return kFetchWriteFailed;
  }
  if (m_pCallbacks) {
    // The addition stops at the largest 32-bit count instead of wrapping: with 0xFFFFFF00 kept and
    // a file of 1000 bytes, only 255 are added.
    m_pCallbacks->done = kept + static_cast<DWORD>(std::min<std::uintmax_t>(size, 0xFFFFFFFFu - kept));
    if (m_pCallbacks->progress) m_pCallbacks->progress(m_pCallbacks->context, m_pCallbacks->total, m_pCallbacks->done);
  }
  return kFetchOk;
}

// The handles are cleared after closing, so a second call, or one after a stopped wait, closes
// nothing twice.
void CQVGetFileHTTP::Close() {
  if (m_hRequest) InternetCloseHandle(m_hRequest);
  if (m_hInternet) InternetCloseHandle(m_hInternet);
  m_hRequest = nullptr;
  m_hInternet = nullptr;
}
