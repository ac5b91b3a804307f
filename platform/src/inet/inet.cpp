/*
 * Carries out a subset of the WinINet calls over libcurl: opening a session, fetching an http,
 * https or ftp address, querying its headers, reading its body and retrying with credentials. A
 * handle is the address of a Session or Request that a table holds by shared pointer, so closing
 * the handle does not pull the object from under a running call. A transfer moves only while some
 * call runs Pump, whose curl callbacks fill the request's header and body buffers. A request's
 * busy mutex admits one call at a time and must not be taken while the table's lock is held.
 */
#include "platform/inet.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "text_case.h"

#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A body that nobody reads is held back at this size (the transfer pauses).
constexpr size_t kMaxBuffered = 1 << 20;

// Each request takes a copy when it is opened, so a later change to the session's time-outs does
// not reach it; only the closed flag stays shared. Time-outs are in milliseconds.
struct Session {
  std::string agent;
  DWORD connectTimeout = 60000;
  DWORD receiveTimeout = 60000;
  // Set when the session handle is closed: its requests, shared with it,
  // end any call under way as a closed request does.
  std::shared_ptr<std::atomic<bool>> closed = std::make_shared<std::atomic<bool>>(false);
};

// Gives curl's result as a WinINet last-error value; a result without a case of its own becomes
// ERROR_INTERNET_INTERNAL_ERROR, as when the limit of redirects is passed.
DWORD MapCurlError(CURLcode code) {
  switch (code) {
    case CURLE_OK: return ERROR_SUCCESS;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_SEND_ERROR: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_INCORRECT_PASSWORD;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

struct Request {
  std::mutex busy;  // one operation at a time; closing waits for it
  // Atomic because InternetCloseHandle sets it without holding busy, which the call to be ended
  // still owns.
  std::atomic<bool> aborted{false};
  Session settings;
  std::string url;
  bool ftp = false;
  std::string user, password, proxyUser, proxyPassword;

  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  // curl keeps only the pointer to this list, so it must last as long as the easy handle.
  curl_slist* headerList = nullptr;

  bool sent = false;
  bool headersDone = false;
  bool transferDone = false;
  CURLcode result = CURLE_OK;
  long status = 0;
  std::string block;       // the header block being received
  std::string rawHeaders;  // the final answer's headers
  std::string body;
  // Start of the unread part of body; what lies before it was already handed out.
  size_t bodyPos = 0;
  bool paused = false;

  ~Request() { Reset(); }

  // Ends the transfer and forgets its answer, but keeps the address, settings, credentials and
  // aborted flag for the next Start. The easy handle leaves the multi handle before either is
  // destroyed, and the header list goes last because the easy handle refers to it.
  void Reset() {
    if (easy) {
      if (multi) curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
    if (multi) {
      curl_multi_cleanup(multi);
      multi = nullptr;
    }
    if (headerList) {
      curl_slist_free_all(headerList);
      headerList = nullptr;
    }
    sent = headersDone = transferDone = paused = false;
    result = CURLE_OK;
    status = 0;
    block.clear();
    rawHeaders.clear();
    body.clear();
    bodyPos = 0;
  }

  size_t Buffered() const { return body.size() - bodyPos; }

  // curl calls this once per header line. Lines gather in block, which starts over at each status
  // line, so after a 302 with a Location and then a 200 only the last block becomes rawHeaders.
  // Returning less than n would make curl fail the transfer.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<Request*>(self);
    size_t n = size * count;
    if (r->ftp) return n;  // server chatter, not headers
    std::string line(data, n);
    if (line.compare(0, 5, "HTTP/") == 0) r->block.clear();
    r->block += line;
    if (line == "\r\n" || line == "\n") {
      long code = 0;
      size_t space = r->block.find(' ');
      // For "HTTP/1.1 404 Not Found" the number after the first space gives 404.
      if (space != std::string::npos) code = std::strtol(r->block.c_str() + space + 1, nullptr, 10);
      bool interim = code >= 100 && code < 200;
      // A 3xx answer without a Location, such as 304, cannot be followed and so counts as final.
      bool redirected = code >= 300 && code < 400 && Lower(r->block).find("\nlocation:") != std::string::npos;
      if (!interim && !redirected) {
        r->status = code;
        r->rawHeaders = r->block;
        r->headersDone = true;
      }
    }
    return n;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<Request*>(self);
    size_t n = size * count;
    // The check comes before the append, so the buffer can pass the limit by one piece. On a pause
    // curl keeps this piece and delivers it again after the transfer resumes.
    if (r->Buffered() >= kMaxBuffered) {
      r->paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    if (r->bodyPos > 0 && r->bodyPos == r->body.size()) {
      r->body.clear();
      r->bodyPos = 0;
    }
    r->body.append(data, n);
    if (r->ftp && !r->headersDone) r->FtpStarted();
    return n;
  }

  // Gives an ftp transfer the look of an HTTP answer, so that HttpQueryInfoA works the same for
  // both. When the size is unknown, length stays negative and a query for Content-Length finds no
  // header.
  void FtpStarted() {
    status = 200;
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    rawHeaders = "HTTP/1.0 200 OK\r\n";
    if (length >= 0) rawHeaders += "Content-Length: " + std::to_string(length) + "\r\n";
    rawHeaders += "\r\n";
    headersDone = true;
  }

  // Starts the request afresh.
  bool Start() {
    // A retry runs through here too, so everything of the former attempt goes first; credentials
    // set since then are picked up below.
    Reset();
    multi = curl_multi_init();
    easy = curl_easy_init();
    if (!multi || !easy) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.agent.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    // A redirect never leaves the protection the address asked for: an https
    // address is followed to https addresses only.
    bool secure = Lower(url.substr(0, 8)) == "https://";
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https,ftp");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The curl library does not read this variable by itself, unlike the curl command-line tool.
    if (const char* bundle = std::getenv("CURL_CA_BUNDLE"); bundle && *bundle)
      curl_easy_setopt(easy, CURLOPT_CAINFO, bundle);
    headerList = curl_slist_append(headerList, "Pragma: no-cache");
    headerList = curl_slist_append(headerList, "Cache-Control: no-cache");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (!user.empty() || !password.empty()) {
      curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
      curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    }
    if (!proxyUser.empty() || !proxyPassword.empty()) {
      curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
      curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
    }
    curl_multi_add_handle(multi, easy);
    sent = true;
    // Wait for the answer's headers (or its end).
    if (!Pump([this] { return headersDone || transferDone; })) return false;
    if (!headersDone) {
      // An ftp refusal becomes a status as HTTP would give it, so that a caller can see a missing
      // file as 404 and ask for a password on 401.
      if (ftp && result == CURLE_REMOTE_FILE_NOT_FOUND) return Synthetic(404);
      if (ftp && result == CURLE_LOGIN_DENIED) return Synthetic(401);
      if (result != CURLE_OK) {
        SetLastError(MapCurlError(result));
        return false;
      }
      if (ftp) FtpStarted();  // an empty file
      if (!headersDone) {
        SetLastError(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        return false;
      }
    }
    // A transfer that broke off after its headers still counts as started; InternetReadFile
    // reports the error once the buffered body is used up.
    return true;
  }

  bool Synthetic(long code) {
    status = code;
    rawHeaders = "HTTP/1.0 " + std::to_string(code) + "\r\n\r\n";
    headersDone = true;
    // Clears the ftp error, so that reading the body finds an empty end rather than a failure.
    result = CURLE_OK;
    return true;
  }

  // Drives the transfer until done() holds, the transfer ends, the receive
  // time-out passes without progress or the request is closed. False with the
  // last error set when the wait failed.
  template <class Done>
  bool Pump(Done done) {
    // Time is counted from the last change in the buffers, so a slow but steady transfer does not
    // time out. Connecting adds nothing to them and is therefore bound by the receive time-out as
    // well.
    auto lastProgress = Clock::now();
    size_t seen = body.size() + rawHeaders.size() + block.size();
    for (;;) {
      if (aborted || *settings.closed) {
        SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
        return false;
      }
      // Resumes below half the limit, 512 KiB of 1 MiB. The flag is cleared first because
      // curl_easy_pause may call OnBody at once, which can set it again.
      if (paused && Buffered() < kMaxBuffered / 2) {
        paused = false;
        curl_easy_pause(easy, CURLPAUSE_CONT);
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE) {
          transferDone = true;
          result = msg->data.result;
        }
      }
      if (done() || transferDone) return true;
      // Compared for difference, not growth, because OnBody may empty a fully read buffer before
      // it appends.
      size_t now = body.size() + rawHeaders.size() + block.size();
      if (now != seen) {
        seen = now;
        lastProgress = Clock::now();
      }
      auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress).count();
      if (waited >= static_cast<long long>(settings.receiveTimeout)) {
        SetLastError(ERROR_INTERNET_TIMEOUT);
        return false;
      }
      curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
  }
};

struct Handles {
  std::mutex lock;
  std::map<void*, std::shared_ptr<Session>> sessions;
  std::map<void*, std::shared_ptr<Request>> requests;
  InternetCredentialsProvider provider;
  // What the provider answered, by server ("scheme://host:port", or "proxy"),
  // for the later requests of the process while the provider stays.
  std::map<std::string, InternetCredentials> remembered;
};

Handles& InetHandles() {
  static auto* t = new Handles;  // lives until exit
  return *t;
}

std::shared_ptr<Session> FindSession(HINTERNET h) {
  std::lock_guard<std::mutex> g(InetHandles().lock);
  auto it = InetHandles().sessions.find(h);
  return it == InetHandles().sessions.end() ? nullptr : it->second;
}

std::shared_ptr<Request> FindRequest(HINTERNET h) {
  std::lock_guard<std::mutex> g(InetHandles().lock);
  auto it = InetHandles().requests.find(h);
  return it == InetHandles().requests.end() ? nullptr : it->second;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The request of a handle, started when it was not yet sent; null (last error
// set) on failure.
std::shared_ptr<Request> SentRequest(HINTERNET h, std::unique_lock<std::mutex>* hold) {
  // The lock is passed out through hold, so that the caller keeps the request to itself until its
  // whole operation is done.
  std::shared_ptr<Request> r = FindRequest(h);
  if (!r) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  *hold = std::unique_lock<std::mutex>(r->busy);
  // The handle may have been closed between the lookup and the moment busy was obtained.
  if (r->aborted) {
    SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
    return nullptr;
  }
  if (!r->sent && !r->Start()) return nullptr;
  return r;
}

bool CopyText(const std::string& text, void* buffer, DWORD* length) {
  // On return length counts the terminator when the buffer is too small and leaves it out on
  // success: for "200" a short buffer gets 4, a large enough one 3.
  if (!length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!buffer || *length < text.size() + 1) {
    *length = static_cast<DWORD>(text.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *length = static_cast<DWORD>(text.size());
  return true;
}

// The value of a header of the block, trimmed; false when it is missing.
bool HeaderValue(const std::string& headers, const std::string& name, std::string* value) {
  // Positions found in the lowered copy are used in the original, so Lower must keep the length.
  // The leading newline in the key ties the match to the start of a line: "Length:" does not match
  // inside "Content-Length:".
  std::string lower = Lower(headers);
  std::string key = "\n" + Lower(name) + ":";
  size_t at = lower.find(key);
  if (at == std::string::npos) return false;
  size_t start = at + key.size();
  size_t end = headers.find_first_of("\r\n", start);
  std::string v = headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t a = v.find_first_not_of(" \t");
  size_t b = v.find_last_not_of(" \t");
  *value = a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
  return true;
}

}  // namespace

void SetInternetCredentialsProvider(InternetCredentialsProvider provider) {
  std::lock_guard<std::mutex> g(InetHandles().lock);
  InetHandles().provider = std::move(provider);
  // Answers of the former provider are not reused under the new one.
  InetHandles().remembered.clear();
}

std::string ServerOfUrl(const char* url) {
  CURLU* parsed = url ? curl_url() : nullptr;
  if (!parsed) return std::string();
  const bool read = curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK;
  auto part = [&](CURLUPart which, unsigned flags) {
    char* text = nullptr;
    std::string out;
    if (read && curl_url_get(parsed, which, &text, flags) == CURLUE_OK && text) out = text;
    curl_free(text);
    return out;
  };
  // An http address gives the same result with port 80 written out or left off, and with its host
  // in capitals or not, so all these forms share one set of remembered credentials.
  const std::string scheme = part(CURLUPART_SCHEME, 0), host = part(CURLUPART_HOST, 0),
                    port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  curl_url_cleanup(parsed);
  if (scheme.empty() || host.empty()) return std::string();
  return Lower(scheme + "://" + host + ":" + port);
}

namespace {
// Takes out all from the start of the host to the text's last '@'.
void CutToLastAt(std::string* u, size_t hostStart) {
  size_t at = u->rfind('@');
  if (at != std::string::npos && at >= hostStart) u->erase(hostStart, at + 1 - hostStart);
}
}  // namespace

std::string UrlWithoutCredentials(const char* url) {
  if (!url) return std::string();
  std::string u(url);
  size_t scheme = u.find("://");
  if (scheme == std::string::npos) return u;
  size_t hostStart = scheme + 3;
  // The user information is what curl, which sends the address, takes for
  // it: every character RFC 3986 allows there, percent-encoded ones too.
  CURLU* parsed = curl_url();
  if (!parsed) return std::string(u, 0, hostStart);  // nothing known of it: nothing of it kept
  // The flags let curl parse schemes it cannot fetch and leave dot segments in the path alone, so
  // that an address rebuilt below keeps its path.
  bool refused =
      curl_url_set(parsed, CURLUPART_URL, u.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) != CURLUE_OK;
  auto part = [&](CURLUPart which, std::string* out) {
    char* text = nullptr;
    if (refused || curl_url_get(parsed, which, &text, 0) != CURLUE_OK || !text) return false;
    *out = text;
    curl_free(text);
    return true;
  };
  std::string user, options, password;
  bool hasUser = part(CURLUPART_USER, &user), hasOptions = part(CURLUPART_OPTIONS, &options),
       hasPassword = part(CURLUPART_PASSWORD, &password);
  if (!refused && (hasUser || hasOptions || hasPassword)) {
    // Cut from the address as written, so that the rest stays as it was; an
    // address curl wrote otherwise is taken as curl writes it without them.
    std::string written = user + (hasOptions ? ";" + options : "") + (hasPassword ? ":" + password : "") + "@";
    // With user joe and password pw, written is "joe:pw@", and these seven characters are cut if
    // they stand right after the "://".
    if (u.compare(hostStart, written.size(), written) == 0) {
      u.erase(hostStart, written.size());
    } else {
      curl_url_set(parsed, CURLUPART_USER, nullptr, 0);
      curl_url_set(parsed, CURLUPART_OPTIONS, nullptr, 0);
      curl_url_set(parsed, CURLUPART_PASSWORD, nullptr, 0);
      char* text = nullptr;
      u = curl_url_get(parsed, CURLUPART_URL, &text, 0) == CURLUE_OK && text ? std::string(text)
                                                                               : std::string(u, 0, hostStart);
      curl_free(text);
    }
  } else if (refused) {
    // An address curl refuses is never fetched, and its writer's password
    // may hold what ends a user information ('/', '#', '?', a blank): all
    // up to its last '@' goes.
    CutToLastAt(&u, hostStart);
  }
  curl_url_cleanup(parsed);
  return u;
}

std::string RedactUrl(const char* url) {
  std::string u = UrlWithoutCredentials(url);
  // Whatever its writer may have meant for a password goes, also where the
  // parser read it as host, port or path ("user:123/x@host"), and from an
  // address mistyped without its "//" ("http:/user:pw@host", "http:\\...",
  // "user:pw@host"): there all after a scheme the tools fetch and its slashes,
  // or all from the start, up to the last '@'.
  if (size_t scheme = u.find("://"); scheme != std::string::npos) {
    CutToLastAt(&u, scheme + 3);
  } else {
    size_t start = 0;
    // In "http:/user:pw@host" start becomes 6, past the slash, and the cut leaves "http:/host".
    // When only slashes follow the scheme the search finds nothing, and min turns that into the
    // end of the text.
    for (const char* known : {"http:", "https:", "ftp:"}) {
      if (Lower(u.substr(0, std::strlen(known))) != known) continue;
      start = std::min(u.find_first_not_of("/\\", std::strlen(known)), u.size());
      break;
    }
    if (size_t at = u.rfind('@'); at != std::string::npos && at > start) CutToLastAt(&u, start);
  }
  // Comes last because a password may hold '?' or '#': cutting there first would remove the '@'
  // and leave the part of the password before it.
  size_t cut = u.find_first_of("?#");
  if (cut != std::string::npos) u.erase(cut);
  return u;
}

}  // namespace platform

using platform::Request;
using platform::Session;

extern "C" HINTERNET InternetOpenA(LPCSTR agent, DWORD, LPCSTR, LPCSTR, DWORD) {
  platform::GlobalInit();
  auto s = std::make_shared<Session>();
  s->agent = agent ? agent : "";
  void* h = s.get();
  std::lock_guard<std::mutex> g(platform::InetHandles().lock);
  platform::InetHandles().sessions[h] = std::move(s);
  SetLastError(ERROR_SUCCESS);
  return h;
}

extern "C" HINTERNET InternetOpenUrlA(HINTERNET session, LPCSTR url, LPCSTR headers, DWORD, DWORD, uintptr_t) {
  std::shared_ptr<Session> s = platform::FindSession(session);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Extra headers are refused rather than dropped silently, since Start sends a fixed set.
  if (!url || !*url || (headers && *headers)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string address(url);
  size_t colon = address.find("://");
  // Without "://" the scheme is left empty and so fails the next test, where colon tells a
  // malformed address from an unknown scheme.
  std::string scheme = platform::Lower(colon == std::string::npos ? std::string() : address.substr(0, colon));
  if (scheme != "http" && scheme != "https" && scheme != "ftp") {
    SetLastError(colon == std::string::npos ? ERROR_INTERNET_INVALID_URL : ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return nullptr;
  }
  if (colon + 3 >= address.size() || address[colon + 3] == '/') {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  auto r = std::make_shared<Request>();
  r->settings = *s;
  r->url = address;
  r->ftp = scheme == "ftp";
  {
    // Credentials the user gave for this server (or the proxy) before are sent
    // again, as the system's password cache does; those in the address win.
    std::lock_guard<std::mutex> g(platform::InetHandles().lock);
    const auto& remembered = platform::InetHandles().remembered;
    // An address that comes back unchanged carries no credentials of its own.
    if (platform::UrlWithoutCredentials(address.c_str()) == address)
      if (auto it = remembered.find(platform::ServerOfUrl(address.c_str())); it != remembered.end())
        r->user = it->second.user, r->password = it->second.password;
    if (auto it = remembered.find("proxy"); it != remembered.end())
      r->proxyUser = it->second.user, r->proxyPassword = it->second.password;
  }
  {
    std::lock_guard<std::mutex> hold(r->busy);
    // Blocks until the final headers are in. The handle enters the table only afterwards, so a
    // failed start leaves nothing to close.
    if (!r->Start()) return nullptr;
  }
  void* h = r.get();
  std::lock_guard<std::mutex> g(platform::InetHandles().lock);
  platform::InetHandles().requests[h] = std::move(r);
  SetLastError(ERROR_SUCCESS);
  return h;
}

extern "C" BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD, void* optional, DWORD optionalLength) {
  std::shared_ptr<Request> r = platform::FindRequest(request);
  if (!r) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if ((headers && *headers) || (optional && optionalLength)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> hold(r->busy);
  if (r->aborted) {
    SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
    return FALSE;
  }
  // Sends the request again from the beginning even if it was already sent, with whatever
  // credentials InternetErrorDlg has stored.
  return r->Start() ? TRUE : FALSE;
}

extern "C" BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* length, DWORD*) {
  std::unique_lock<std::mutex> hold;
  std::shared_ptr<Request> r = platform::SentRequest(request, &hold);
  if (!r) return FALSE;
  std::string text;
  switch (infoLevel & 0xFFFFu) {
    case HTTP_QUERY_STATUS_CODE: text = std::to_string(r->status); break;
    case HTTP_QUERY_RAW_HEADERS_CRLF: text = r->rawHeaders; break;
    case HTTP_QUERY_CONTENT_LENGTH:
      if (!platform::HeaderValue(r->rawHeaders, "Content-Length", &text)) {
        SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
        return FALSE;
      }
      break;
    default: SetLastError(ERROR_HTTP_HEADER_NOT_FOUND); return FALSE;
  }
  // Asked for as a number, the text "404" is stored as a binary DWORD, and length is its size in
  // bytes, not a count of characters.
  if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
    if (!length || !buffer || *length < sizeof(DWORD)) {
      if (length) *length = sizeof(DWORD);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    DWORD value = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
    std::memcpy(buffer, &value, sizeof value);
    *length = sizeof(DWORD);
    return TRUE;
  }
  return platform::CopyText(text, buffer, length) ? TRUE : FALSE;
}

extern "C" BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read) {
  if (!read || (!buffer && toRead)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *read = 0;
  std::unique_lock<std::mutex> hold;
  std::shared_ptr<Request> r = platform::SentRequest(file, &hold);
  if (!r) return FALSE;
  if (toRead == 0) return TRUE;
  // Waits only while nothing is buffered, and then just for the first bytes to arrive, so a read
  // may return fewer than toRead.
  if (!r->Buffered() && !r->transferDone && !r->Pump([&] { return r->Buffered() > 0; })) return FALSE;
  if (r->Buffered()) {
    size_t n = std::min<size_t>(toRead, r->Buffered());
    std::memcpy(buffer, r->body.data() + r->bodyPos, n);
    r->bodyPos += n;
    *read = static_cast<DWORD>(n);
    return TRUE;
  }
  // Checked after the buffer is empty, so bytes received before an error are still delivered.
  if (r->result != CURLE_OK) {
    SetLastError(platform::MapCurlError(r->result));
    return FALSE;
  }
  return TRUE;  // the end of the body
}

extern "C" BOOL InternetSetOptionA(HINTERNET handle, DWORD option, void* buffer, DWORD length) {
  if (option != INTERNET_OPTION_CONNECT_TIMEOUT && option != INTERNET_OPTION_RECEIVE_TIMEOUT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!buffer || length < sizeof(DWORD)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD value;
  std::memcpy(&value, buffer, sizeof value);
  Session* settings = nullptr;
  std::shared_ptr<Session> s = platform::FindSession(handle);
  std::shared_ptr<Request> r;
  std::unique_lock<std::mutex> hold;
  if (s) {
    settings = s.get();
  } else if ((r = platform::FindRequest(handle))) {
    // Waits for a running call first. A new receive time-out counts from the next wait, a new
    // connect time-out only from the next Start.
    hold = std::unique_lock<std::mutex>(r->busy);
    settings = &r->settings;
  } else {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  (option == INTERNET_OPTION_CONNECT_TIMEOUT ? settings->connectTimeout : settings->receiveTimeout) = value;
  return TRUE;
}

extern "C" BOOL InternetCloseHandle(HINTERNET handle) {
  std::shared_ptr<Request> r;
  {
    std::lock_guard<std::mutex> g(platform::InetHandles().lock);
    auto& t = platform::InetHandles();
    if (auto s = t.sessions.find(handle); s != t.sessions.end()) {
      // As on Windows, closing a session ends what its requests are doing,
      // even a request whose handle is not yet returned.
      *s->second->closed = true;
      // Request handles of the session stay in the table and still need closing one by one.
      t.sessions.erase(s);
      return TRUE;
    }
    auto it = t.requests.find(handle);
    if (it == t.requests.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // This reference keeps the request alive past the erase, for the steps that follow without the
    // table's lock.
    r = it->second;
    t.requests.erase(it);
  }
  // A call under way on another thread notices within one poll (100 ms) and
  // leaves; the request is freed with its last user.
  r->aborted = true;
  std::lock_guard<std::mutex> wait(r->busy);
  return TRUE;
}

extern "C" DWORD InternetErrorDlg(HWND, HINTERNET request, DWORD, DWORD, void**) {
  std::shared_ptr<Request> r = platform::FindRequest(request);
  if (!r) return ERROR_INVALID_HANDLE;
  platform::InternetCredentialsProvider provider;
  {
    std::lock_guard<std::mutex> g(platform::InetHandles().lock);
    // Copied so that the provider runs without the table's lock and may itself use other handles.
    provider = platform::InetHandles().provider;
  }
  // Held while the provider runs, so the provider must not call functions on this same request:
  // they would wait for busy forever.
  std::lock_guard<std::mutex> hold(r->busy);
  bool proxy = r->status == 407;
  platform::InternetCredentials credentials;
  // The address as it is fetched (its server is the one that asks), without
  // its credentials and query.
  std::string address = platform::UrlWithoutCredentials(r->url.c_str());
  address.erase(std::min(address.size(), address.find_first_of("?#")));
  if (!provider || !provider(address, proxy, &credentials)) return ERROR_CANCELLED;
  (proxy ? r->proxyUser : r->user) = credentials.user;
  (proxy ? r->proxyPassword : r->password) = credentials.password;
  {
    std::lock_guard<std::mutex> g(platform::InetHandles().lock);
    // Stored before anyone knows whether the server accepts them; a later answer for the same
    // server replaces them.
    platform::InetHandles().remembered[proxy ? std::string("proxy") : platform::ServerOfUrl(r->url.c_str())] = credentials;
  }
  // The new credentials take effect when the caller sends the request again with HttpSendRequestA.
  return ERROR_INTERNET_FORCE_RETRY;
}
