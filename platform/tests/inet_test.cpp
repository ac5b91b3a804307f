#include "platform/inet.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "platform/errors.h"
#include "temp_root.h"
#include "wait_until.h"

namespace {

using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::LoopbackServer;

// The thread sleeps in a system call (waiting for data, say) rather than
// running.
bool WaitsInTheKernel(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t end = line.rfind(')');
  return end != std::string::npos && line.size() > end + 2 && line[end + 2] == 'S';
}

struct Session {
  HINTERNET h = InternetOpenA("GetFile", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  ~Session() { InternetCloseHandle(h); }
};

HINTERNET Open(HINTERNET session, const std::string& url) {
  return InternetOpenUrlA(session, url.c_str(), nullptr, 0,
                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0);
}

DWORD Status(HINTERNET r) {
  DWORD status = 0, len = sizeof status;
  EXPECT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &len, nullptr));
  return status;
}

std::string ReadAll(HINTERNET r) {
  std::string out;
  char buf[128];
  DWORD n = 0;
  while (InternetReadFile(r, buf, sizeof buf, &n) && n > 0) out.append(buf, n);
  return out;
}

TEST(Inet, FetchesABodyWithItsStatusAndLength) {
  std::string body(1000, 'z');
  LoopbackServer server([&](const HttpRequest& req) {
    if (req.path == "/missing") return HttpResponse::Status(404, "Not Found", "gone");
    if (req.path == "/nolength") {
      HttpResponse r = HttpResponse::Ok("abc");
      r.contentLength = -2;
      return r;
    }
    return HttpResponse::Ok(body);
  });
  Session s;
  HINTERNET r = Open(s.h, server.Base() + "/file.cab");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Status(r), 200u);
  char text[32];
  DWORD len = sizeof text;
  ASSERT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_LENGTH, text, &len, nullptr));
  EXPECT_STREQ(text, "1000");
  EXPECT_EQ(len, 4u);
  len = 2;
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_LENGTH, text, &len, nullptr));
  EXPECT_EQ(len, 5u);
  EXPECT_EQ(ReadAll(r), body);
  auto req = server.Requests().at(0);
  EXPECT_EQ(req.headers["pragma"], "no-cache");
  EXPECT_EQ(req.headers["cache-control"], "no-cache");
  EXPECT_EQ(req.headers["user-agent"], "GetFile");
  // Sending again issues a new request and reads the body afresh.
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ReadAll(r), body);
  EXPECT_EQ(server.Count("/file.cab"), 2);
  InternetCloseHandle(r);

  r = Open(s.h, server.Base() + "/missing");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Status(r), 404u);
  InternetCloseHandle(r);

  r = Open(s.h, server.Base() + "/nolength");
  ASSERT_NE(r, nullptr);
  len = sizeof text;
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_LENGTH, text, &len, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));
  EXPECT_EQ(ReadAll(r), "abc");
  InternetCloseHandle(r);
}

TEST(Inet, BadAddressesAndClosedPortsFailWithInternetErrors) {
  Session s;
  struct Case {
    std::string url;
    DWORD error;
  } cases[] = {
      {"gopher://127.0.0.1/x", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"http:///nohost", ERROR_INTERNET_INVALID_URL},
      {"no scheme at all", ERROR_INTERNET_INVALID_URL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open(s.h, c.url), nullptr) << c.url;
    EXPECT_EQ(GetLastError(), c.error) << c.url;
  }
  int port;
  {
    LoopbackServer gone([](const HttpRequest&) { return HttpResponse::Ok(""); });
    port = gone.port();
  }
  EXPECT_EQ(Open(s.h, "http://127.0.0.1:" + std::to_string(port) + "/x"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
}

TEST(Inet, CredentialsComeFromTheProviderAndTheRequestIsSentAgain) {
  LoopbackServer server([](const HttpRequest& req) {
    auto it = req.headers.find("authorization");
    // "user:secret" in Base64.
    if (it != req.headers.end() && it->second == "Basic dXNlcjpzZWNyZXQ=") return HttpResponse::Ok("welcome");
    return HttpResponse::Status(401, "Unauthorized", "who are you");
  });
  Session s;
  HINTERNET r = Open(s.h, server.Base() + "/private?token=abc");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Status(r), 401u);
  platform::SetInternetCredentialsProvider(nullptr);
  EXPECT_EQ(InternetErrorDlg(nullptr, r, ERROR_INTERNET_INCORRECT_PASSWORD, 7, nullptr),
            static_cast<DWORD>(ERROR_CANCELLED));
  std::string asked;
  platform::SetInternetCredentialsProvider([&](const std::string& address, bool proxy,
                                               platform::InternetCredentials* out) {
    asked = address;
    EXPECT_FALSE(proxy);
    *out = {"user", "secret"};
    return true;
  });
  EXPECT_EQ(InternetErrorDlg(nullptr, r, ERROR_INTERNET_INCORRECT_PASSWORD, 7, nullptr),
            static_cast<DWORD>(ERROR_INTERNET_FORCE_RETRY));
  EXPECT_EQ(asked, server.Base() + "/private");  // no query in what the provider sees
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  EXPECT_EQ(Status(r), 200u);
  EXPECT_EQ(ReadAll(r), "welcome");
  InternetCloseHandle(r);
  // A later request to the same server sends what the user gave, unasked;
  // a new provider starts without them.
  HINTERNET again = Open(s.h, server.Base() + "/other");
  EXPECT_EQ(Status(again), 200u);
  InternetCloseHandle(again);
  platform::SetInternetCredentialsProvider(nullptr);
  again = Open(s.h, server.Base() + "/other");
  EXPECT_EQ(Status(again), 401u);
  InternetCloseHandle(again);
  EXPECT_EQ(InternetErrorDlg(nullptr, r, 0, 0, nullptr), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Inet, AStalledBodyTimesOutAndClosingFromAnotherThreadCancelsARead) {
  // The body's tail is held back for as long as the test runs: a read that
  // ends can only have ended by the timeout or by the close.
  LoopbackServer server([](const HttpRequest&) {
    HttpResponse r;
    r.pieces = {{"head", 0}, {"tail", HttpResponse::kHeld}};
    return r;
  });
  Session s;
  HINTERNET r = Open(s.h, server.Base() + "/slow");
  ASSERT_NE(r, nullptr);
  DWORD ms = 300;
  ASSERT_TRUE(InternetSetOptionA(r, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms));
  char buf[128];
  DWORD n = 0;
  ASSERT_TRUE(InternetReadFile(r, buf, sizeof buf, &n));
  EXPECT_EQ(std::string(buf, n), "head");
  EXPECT_FALSE(InternetReadFile(r, buf, sizeof buf, &n));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  InternetCloseHandle(r);

  r = Open(s.h, server.Base() + "/slow");
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(InternetReadFile(r, buf, sizeof buf, &n));
  DWORD error = 0;
  std::atomic<pid_t> readerId{0};
  std::thread reader([&] {
    readerId = static_cast<pid_t>(syscall(SYS_gettid));
    DWORD got = 0;
    if (!InternetReadFile(r, buf, sizeof buf, &got)) error = GetLastError();
  });
  // The close comes while the reader waits inside its read for the body.
  EXPECT_TRUE(testsupport::WaitUntil([&] { return readerId != 0 && WaitsInTheKernel(readerId); }));
  EXPECT_TRUE(InternetCloseHandle(r));
  reader.join();
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
}

TEST(Inet, HttpsVerifiesThePeerAndItsName) {
  testsupport::TempDir dir;
  std::string cert, key;
  ASSERT_TRUE(testsupport::MakeTestCertificate(dir.path(), "vorpel.test", &cert, &key));
  LoopbackServer server([](const HttpRequest&) { return HttpResponse::Ok("secure"); }, cert, key);
  Session s;
  // Without the test authority the peer is not trusted.
  unsetenv("CURL_CA_BUNDLE");
  EXPECT_EQ(Open(s.h, server.Base() + "/x"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  setenv("CURL_CA_BUNDLE", cert.c_str(), 1);
  HINTERNET r = Open(s.h, server.Base() + "/x");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ReadAll(r), "secure");
  InternetCloseHandle(r);
  // A name the certificate does not carry is refused.
  EXPECT_EQ(Open(s.h, server.Base("localhost") + "/x"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  unsetenv("CURL_CA_BUNDLE");
}

// A loopback FTP server (pyftpdlib, anonymous and read-only) serving a folder;
// stopped with the object.
class FtpServer {
 public:
  explicit FtpServer(const std::string& folder) {
    // A free port: bind one, let it go, give it to the server.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    close(s);
    pid_ = fork();
    if (pid_ == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      // argv[0] is the full path: Python finds its library from it, and a
      // "python3" found first on PATH (a user's own Python) lacks pyftpdlib.
      execl("/usr/bin/python3", "/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p",
            std::to_string(port_).c_str(), "-d", folder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until it takes connections, or has ended (no pyftpdlib, say).
    bool ended = false;
    testsupport::WaitUntil([&] {
      int c = socket(AF_INET, SOCK_STREAM, 0);
      ready_ = connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      close(c);
      ended = !ready_ && waitpid(pid_, nullptr, WNOHANG) == pid_;
      return ready_ || ended;
    });
    if (ended) pid_ = -1;
  }
  ~FtpServer() {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }
  std::string Base() const { return "ftp://127.0.0.1:" + std::to_string(port_); }

 private:
  int port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
};

TEST(Inet, FtpFilesArriveWithTheirSizeAndMissingOnesAnswer404) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "file.txt", std::string(3000, 'f'));
  FtpServer server(dir.path());
  ASSERT_TRUE(server.ready()) << "python3-pyftpdlib is needed";
  Session s;
  HINTERNET r = Open(s.h, server.Base() + "/file.txt");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Status(r), 200u);
  char text[32];
  DWORD len = sizeof text;
  ASSERT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_LENGTH, text, &len, nullptr));
  EXPECT_STREQ(text, "3000");
  EXPECT_EQ(ReadAll(r), std::string(3000, 'f'));
  InternetCloseHandle(r);
  r = Open(s.h, server.Base() + "/missing.txt");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Status(r), 404u);
  InternetCloseHandle(r);
}

// For a log, nothing between an address's "//" and its last '@' is left,
// whatever the parser makes of it (a password with a '/' or a blank, or all
// digits before a '/', reads as a port and a path), nor its query.
TEST(Inet, RedactedAddressesLoseCredentialsAndQueries) {
  EXPECT_EQ(platform::RedactUrl("http://user:pw@host:8080/a/b.cab?sig=1#x"), "http://host:8080/a/b.cab");
  EXPECT_EQ(platform::RedactUrl("ftp://anon@host/f@x"), "ftp://x");
  EXPECT_EQ(platform::RedactUrl("http://admin:123/Xq9@host/p.ini"), "http://host/p.ini");
  EXPECT_EQ(platform::RedactUrl("http://admin:pw Xq9@host/p.ini"), "http://host/p.ini");
  EXPECT_EQ(platform::RedactUrl("C:\\setup\\x.cab"), "C:\\setup\\x.cab");
}

// The server an address names, read by the URL parser: letter case,
// credentials (whatever they hold), path and the scheme's own port written
// out make no other server; another port or scheme does.
TEST(Inet, AnAddressNamesItsServerAsTheParserReadsIt) {
  const std::string server = "http://host.example:80";
  for (const char* same : {"http://host.example/", "HTTP://Host.Example:80/a/b?c#d", "http://u:p@host.example/x",
                           "http://u:it's;a=b@host.example", "http://u:p%40q@host.example:80"})
    EXPECT_EQ(platform::ServerOfUrl(same), server) << same;
  for (const char* other : {"http://host.example:8080/", "https://host.example/", "ftp://host.example/"})
    EXPECT_NE(platform::ServerOfUrl(other), server) << other;
  EXPECT_EQ(platform::ServerOfUrl("https://host.example/"), "https://host.example:443");
  for (const char* refused : {"", "host.example", "http://", "http://a b/"})
    EXPECT_EQ(platform::ServerOfUrl(refused), "") << refused;
  EXPECT_EQ(platform::ServerOfUrl(nullptr), "");
}

// The user information is what the URL parser finds, whatever characters RFC
// 3986 lets it hold (each sub-delimiter, an encoded '@', login options); the
// rest of the address stays exactly as written. An address the parser refuses
// keeps nothing up to its last '@'.
TEST(Inet, AddressesLoseTheirWholeUserInformation) {
  for (char c : std::string("!$&'()*+,;=")) {
    std::string secret = std::string("pw") + c + "tail";
    for (const std::string& info : {"user:" + secret, "us" + std::string(1, c) + "er:" + secret, ":" + secret}) {
      std::string address = "http://" + info + "@host:8080/a/b.cab?sig=1";
      EXPECT_EQ(platform::UrlWithoutCredentials(address.c_str()), "http://host:8080/a/b.cab?sig=1") << address;
      EXPECT_EQ(platform::RedactUrl(address.c_str()), "http://host:8080/a/b.cab") << address;
    }
  }
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://user:pw%40tail@host/x", "http://host/x"},
      {"HTTP://user@[::1]:80/p@th", "HTTP://[::1]:80/p@th"},
      {"imap://user;auth=plain:pw@host/", "imap://host/"},
      {"https://host/no@credentials", "https://host/no@credentials"},
      {"http://user:pw@tail@host/x", "http://host/x"},     // a bare '@': refused by the parser
      {"http://user:pw#tail@host/x", "http://host/x"},     // a bare '#': refused too
      {"http://user:pw/tail@host/x", "http://host/x"},     // a bare '/': refused, cut to the last '@'
      {"http://user:pw/@tail@host/x", "http://host/x"},
      {"http://user:pw tail@host/x", "http://host/x"},     // a blank
      {"http://user:pw@host:99999/x", "http://host:99999/x"},
      {"no address", "no address"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::UrlWithoutCredentials(c.in), c.out) << c.in;
}

}  // namespace
