// The Internet client: HTTP, HTTPS and FTP transfers over libcurl, offered as
// the Windows Internet calls the installation tools make.
//
// - A session (InternetOpenA) keeps the agent and the time-outs; proxies come
//   from the environment (http_proxy, https_proxy, ftp_proxy, no_proxy).
// - InternetOpenUrlA sends the request at once and waits for the answer's
//   headers; HttpSendRequestA sends it again on the same handle (a fresh
//   request each time, so a retry never re-reads a spent answer).
// - Requests carry "Pragma: no-cache" and "Cache-Control: no-cache". Redirects
//   are followed, between http, https and ftp only.
// - TLS peers and host names are always verified. The certificate authorities
//   are the system's, or the bundle that $CURL_CA_BUNDLE names.
// - FTP answers look like HTTP ones: status 200 with the size as the content
//   length when the transfer starts, 404 for a missing file, 401 when the login
//   is refused.
// - InternetReadFile waits until some of the body has arrived, the body has
//   ended (0 bytes read) or the receive time-out passed (ERROR_INTERNET_TIMEOUT).
//   Closing a request from another thread ends a read under way with
//   ERROR_INTERNET_OPERATION_CANCELLED: that is how a transfer is cancelled.
//   Closing the session does the same for every request made from it,
//   including an InternetOpenUrlA still waiting for its headers.
// - There is no authentication dialog: InternetErrorDlg asks the credentials
//   provider the program installed (SetInternetCredentialsProvider), and sends
//   credentials by HTTP Basic authentication. What the provider answered is
//   sent with the later requests to that server (or proxy) in the process, as
//   the system's password cache does, until a provider is installed again.
//   Credentials may also stand in the address (user:password@host) and win.
// - Failures set the Windows Internet error numbers (120xx below).
#pragma once
#include <functional>
#include <string>

#include "platform/api.h"
#include "platform/messages.h"

typedef void* HINTERNET;

#define INTERNET_OPEN_TYPE_PRECONFIG 0u
#define INTERNET_OPEN_TYPE_DIRECT 1u
#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000u
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100u

#define INTERNET_OPTION_CONNECT_TIMEOUT 2u
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6u

#define HTTP_QUERY_CONTENT_LENGTH 5u
#define HTTP_QUERY_STATUS_CODE 19u
#define HTTP_QUERY_RAW_HEADERS_CRLF 22u
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u

#define FLAGS_ERROR_UI_FILTER_FOR_ERRORS 0x01u
#define FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS 0x02u
#define FLAGS_ERROR_UI_FLAGS_GENERATE_DATA 0x04u

#define ERROR_CANCELLED 1223L
#define ERROR_INTERNET_TIMEOUT 12002L
#define ERROR_INTERNET_INTERNAL_ERROR 12004L
#define ERROR_INTERNET_INVALID_URL 12005L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007L
#define ERROR_INTERNET_INCORRECT_PASSWORD 12014L
#define ERROR_INTERNET_OPERATION_CANCELLED 12017L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_INTERNET_CANNOT_CONNECT 12029L
#define ERROR_INTERNET_CONNECTION_ABORTED 12030L
#define ERROR_INTERNET_CONNECTION_RESET 12031L
#define ERROR_INTERNET_FORCE_RETRY 12032L
#define ERROR_INTERNET_SEC_CERT_DATE_INVALID 12037L
#define ERROR_INTERNET_SEC_CERT_CN_INVALID 12038L
#define ERROR_INTERNET_INVALID_CA 12045L
#define ERROR_HTTP_HEADER_NOT_FOUND 12150L
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152L
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157L

extern "C" {
PLATFORM_API HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass,
                                     DWORD flags);
// Extra headers are not supported (they must be null); the flags are the
// no-cache and keep-connection flags, which this client always behaves by.
PLATFORM_API HINTERNET InternetOpenUrlA(HINTERNET session, LPCSTR url, LPCSTR headers, DWORD headersLength,
                                        DWORD flags, uintptr_t context);
// Sends the request of the handle again; a body is not supported.
PLATFORM_API BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, void* optional,
                                   DWORD optionalLength);
// The status code, the raw headers of the final answer (CR LF lines) and the
// content length. With HTTP_QUERY_FLAG_NUMBER the value is a DWORD. A header
// the answer lacks gives ERROR_HTTP_HEADER_NOT_FOUND; a buffer too small gives
// ERROR_INSUFFICIENT_BUFFER with the size needed in *length.
PLATFORM_API BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* length,
                                 DWORD* index);
PLATFORM_API BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read);
// Time-outs in milliseconds (a DWORD), on a session (for its later requests) or
// on a request. Defaults: 60 s to connect, 60 s between pieces of an answer.
PLATFORM_API BOOL InternetSetOptionA(HINTERNET handle, DWORD option, void* buffer, DWORD length);
// Safe to call from another thread while a call on the handle is under way.
PLATFORM_API BOOL InternetCloseHandle(HINTERNET handle);
// For a 401 or 407 answer: asks the credentials provider. Credentials given:
// they are kept for the next send and ERROR_INTERNET_FORCE_RETRY is answered;
// none (or no provider): ERROR_CANCELLED. An unknown handle:
// ERROR_INVALID_HANDLE.
PLATFORM_API DWORD InternetErrorDlg(HWND window, HINTERNET request, DWORD error, DWORD flags, void** data);
}

namespace platform {

struct InternetCredentials {
  std::string user;
  std::string password;
};
// (address without its user, password and query, true for the proxy) -> whether
// credentials were given.
using InternetCredentialsProvider =
    std::function<bool(const std::string& address, bool proxy, InternetCredentials* out)>;
PLATFORM_API void SetInternetCredentialsProvider(InternetCredentialsProvider provider);

// An address fit for keeping: without its user, password and login options,
// as the URL parser finds them (any character allowed there, encoded or not);
// the rest as written. An address the parser refuses (never fetched) loses
// all from its "//" to its last '@'.
PLATFORM_API std::string UrlWithoutCredentials(const char* url);
// An address fit for a log or a message: the whole text is the address, and
// nothing between its "//" and its last '@' is left, whatever the parser
// makes of it; nor its query and fragment. Written without its "//" (one
// slash, backslashes, no scheme at all), all before its last '@' goes but an
// "http:", "https:" or "ftp:" and the slashes after it.
PLATFORM_API std::string RedactUrl(const char* url);
// The server an address names, as the URL parser finds it: scheme, host and
// the port used (the scheme's own when none is written), in lower case, as
// "http://host:80"; empty for an address the parser refuses.
PLATFORM_API std::string ServerOfUrl(const char* url);

}  // namespace platform
