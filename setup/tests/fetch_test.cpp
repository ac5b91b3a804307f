// The fetch of one file from a loopback server or a local folder.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "credentials_dialog.h"
#include "get_file_http.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/stdctl.h"
#include "setup_support.h"

// Every Internet handle the tools close passes here on its way to the
// platform: a close the platform refuses as an unknown handle (one closed
// before, whose address a new handle may have taken since) is counted.
std::atomic<int> g_refusedCloses{0};

extern "C" BOOL InternetCloseHandle(HINTERNET handle) {
  static auto* close = reinterpret_cast<BOOL (*)(HINTERNET)>(dlsym(RTLD_NEXT, "InternetCloseHandle"));
  BOOL closed = close(handle);
  if (!closed && GetLastError() == static_cast<DWORD>(ERROR_INVALID_HANDLE)) ++g_refusedCloses;
  return closed;
}

namespace setuptest {
namespace {

class FetchTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    App("");
  }
  void TearDown() override {
    platform::SetInternetCredentialsProvider(nullptr);
    CQVGetFileHTTP::s_read = &InternetReadFile;
    SetupTest::TearDown();
  }
  // Connect and GetFile as the callers do; answers the first failing code.
  int Fetch(const std::string& source, const std::string& target, DWORD rate = 200, int retries = 0, int wait = 0,
            TransferCallbacks* callbacks = nullptr) {
    CQVGetFileHTTP fetch;
    int code = fetch.Init(rate, callbacks, retries, wait);
    if (code == kFetchOk) code = fetch.Connect(source.c_str(), target.c_str());
    if (code == kFetchOk) code = fetch.GetFile();
    fetch.Close();
    return code;
  }
};

TEST(LocalSource, DriveLettersAndPlainPathsAreLocalSchemesAreNot) {
  struct Case {
    const char* source;
    bool local;
  } cases[] = {{"C:\\setup\\a.cab", true}, {"c:/setup/", true},    {"/srv/setup/a.cab", true},
               {"http://h/a.cab", false},  {"HTTPS://h/a", false}, {"ftp://h/a", false},
               {"1:\\x", false},           {"ab:/x", false},       {"setup\\a.cab", true}};
  for (const Case& c : cases) EXPECT_EQ(IsLocalSource(c.source), c.local) << c.source;
}

TEST_F(FetchTest, AServedFileArrivesWholeWithProgress) {
  FileServer server;
  std::string body(5000, 'q');
  server.Put("/a.cab", body);
  struct Seen {
    DWORD total = 0, done = 0;
    int calls = 0;
  } seen;
  TransferCallbacks callbacks{[](void*) { return 0; },
                              [](void* c, DWORD total, DWORD done) {
                                auto* s = static_cast<Seen*>(c);
                                s->total = total;
                                s->done = done;
                                ++s->calls;
                              },
                              &seen, 9000, 1000};
  EXPECT_EQ(Fetch(server.Base() + "/a.cab", Path("a.cab"), 200, 0, 0, &callbacks), kFetchOk);
  EXPECT_EQ(Read(Path("a.cab")), body);
  EXPECT_GT(seen.calls, 0);
  EXPECT_EQ(seen.total, 9000u);
  EXPECT_EQ(seen.done, 6000u);  // the earlier files' bytes and this one's
}

TEST_F(FetchTest, A404IsRecordedAndRetriedAfterTheWait) {
  FileServer server;
  // The requests the server had seen each time the fetch asked whether to
  // cancel: the wait between the attempts asks, the retry comes after it.
  struct State {
    FileServer* server;
    std::vector<int> seen;
  } state{&server, {}};
  TransferCallbacks callbacks{[](void* c) {
                                auto* s = static_cast<State*>(c);
                                s->seen.push_back(s->server->Count("/missing.cab"));
                                return 0;
                              },
                              nullptr, &state, 0, 0};
  EXPECT_EQ(Fetch(server.Base() + "/missing.cab", Path("m.cab"), 200, 1, 1, &callbacks), kFetchTransferFailed);
  // Connect sent both requests; GetFile asks, the first attempt asks, the
  // wait asks at least once, the retry asks before it goes out.
  EXPECT_GE(std::count(state.seen.begin(), state.seen.end(), 2), 4);
  EXPECT_EQ(state.seen.back(), 2);
  EXPECT_EQ(app_->m_nErrorNo, 30404);
  EXPECT_EQ(app_->m_nFailedStep & 0x7F, kStepHttpStatus);
  EXPECT_EQ(server.Count("/missing.cab"), 3);  // opened and sent once, then sent again for the retry
  EXPECT_FALSE(fs::exists(Path("m.cab")));
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
  EXPECT_NE(Log().find("[Error] CQVGetFileHTTP::GetFile(): Sleeping for 1 secs ..."), std::string::npos);
}

TEST_F(FetchTest, CredentialsAreAskedForOn401AndTheRequestSentAgain) {
  LoopbackServer server([](const HttpRequest& r) {
    auto it = r.headers.find("authorization");
    if (it != r.headers.end() && it->second == "Basic YWRtaW46cHc=") return HttpResponse::Ok("granted");
    return HttpResponse::Status(401, "Unauthorized");
  });
  // Nobody can give credentials: the server's 401 is the failure, recorded as
  // its other statuses are, and logged as the 401 it is.
  EXPECT_EQ(Fetch(server.Base() + "/p.ini", Path("p.ini")), kFetchRequestFailed);
  EXPECT_EQ(app_->m_nErrorNo, 30401);
  EXPECT_EQ(app_->m_nFailedStep, static_cast<int>(kStepHttpStatus));
  EXPECT_NE(Log().find("status code is 401, nobody to give the credentials"), std::string::npos);
  EXPECT_EQ(Log().find("operation cancelled by user"), std::string::npos);
  platform::SetInternetCredentialsProvider([](const std::string&, bool, platform::InternetCredentials* c) {
    *c = {"admin", "pw"};
    return true;
  });
  EXPECT_EQ(Fetch(server.Base() + "/p.ini", Path("p.ini")), kFetchOk);
  EXPECT_EQ(Read(Path("p.ini")), "granted");
}

// With the program's dialog the user is asked: the address without its
// user, password and query, the password typed unseen; OK sends the request
// again with what was typed, Esc cancels. Unattended, nobody is asked.
TEST_F(FetchTest, TheCredentialsDialogAsksTheUser) {
  LoopbackServer server([](const HttpRequest& r) {
    auto it = r.headers.find("authorization");
    if (it != r.headers.end() && it->second == "Basic YWRtaW46cHc=") return HttpResponse::Ok("granted");
    return HttpResponse::Status(401, "Unauthorized");
  });
  std::string base = server.Base();
  const std::string source = base.insert(base.find("//") + 2, "old:secret@") + "/p.ini?key=k1";
  CredentialsDialogSession session;
  EXPECT_EQ(Fetch(source, Path("p.ini")), kFetchRequestFailed);  // unattended: nobody to ask
  EXPECT_NE(Log().find("Credentials asked for: nobody to answer."), std::string::npos);

  namespace wnd = platform::wnd;
  struct Seen {
    std::string caption, address;
    bool hidden = false;
  } seen;
  for (bool ok : {false, true}) {
    platform::forms::Script script;
    script.Do([&, ok] {
      HWND dialog = GetActiveWindow();
      char text[256] = {};
      GetWindowTextA(dialog, text, sizeof text);
      seen.caption = text;
      GetDlgItemTextA(dialog, 1003, text, sizeof text);
      seen.address = text;
      seen.hidden = (GetWindowLongA(GetDlgItem(dialog, 1005), GWL_STYLE) & ES_PASSWORD) != 0;
      wnd::TypeKeys(ok ? "admin\tpw" : "\x1b");
    });
    if (ok)
      script.Do([] {
        platform::paint::SavePng(platform::paint::PaintScreen(),
                                 (fs::temp_directory_path() / "vorpel-credentials.png").string());
        wnd::TypeKeys("\r");
      });
    platform::forms::App().SetInput(&script);
    EXPECT_EQ(Fetch(source, Path("p.ini")), ok ? kFetchOk : kFetchRequestFailed) << ok;
    platform::forms::App().SetInput(nullptr);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(seen.caption, "Enter Network Password");
    EXPECT_EQ(seen.address, server.Base() + "/p.ini");
    EXPECT_TRUE(seen.hidden);
  }
  EXPECT_EQ(Read(Path("p.ini")), "granted");
  // The next file from that server is fetched without asking again.
  EXPECT_EQ(Fetch(server.Base() + "/q.ini", Path("q.ini")), kFetchOk);
  EXPECT_NE(Log().find("::InternetErrorDlg() failed., operation cancelled by user"), std::string::npos);
  EXPECT_EQ(Log().find("pw"), std::string::npos);
}

// The password a run's own source gives answers the 401 of that server (its
// scheme, host and port) once, for an address kept without it, with nobody to
// ask: never another server's, never twice for credentials it refused.
TEST_F(FetchTest, TheSourcesCredentialsAnswerItsServerOnce) {
  auto guarded = [](const HttpRequest& r) {
    auto it = r.headers.find("authorization");
    if (it != r.headers.end() && it->second == "Basic YWRtaW46cHc=") return HttpResponse::Ok("granted");
    return HttpResponse::Status(401, "Unauthorized");
  };
  LoopbackServer server(guarded), other(guarded);
  auto with = [](const std::string& base, const std::string& credentials) {
    return "http://" + credentials + base.substr(7) + "/";
  };
  struct Case {
    const char* what;
    std::string source;  // the run's own source
    std::string fetched;
    int code;
    int error;  // recorded: the server's status, or none
  } cases[] = {
      {"the same server", with(server.Base(), "admin:pw@"), server.Base() + "/p.ini", kFetchOk, -1},
      {"its scheme in capitals", with(server.Base(), "admin:pw@"), "HTTP" + server.Base().substr(4) + "/p.ini", kFetchOk,
       -1},
      {"an encoded password", with(server.Base(), "admin:%70w@"), server.Base() + "/p.ini", kFetchOk, -1},
      {"another server", with(server.Base(), "admin:pw@"), other.Base() + "/p.ini", kFetchRequestFailed, 30401},
      {"a wrong password", with(server.Base(), "admin:no@"), server.Base() + "/p.ini", kFetchRequestFailed, 30401},
      {"a source without one", with(server.Base(), ""), server.Base() + "/p.ini", kFetchRequestFailed, 30401},
  };
  for (const Case& c : cases) {
    App("");
    CredentialsDialogSession session;  // a run's own: nothing given before
    OfferSourceCredentials(c.source.c_str());
    EXPECT_EQ(Fetch(c.fetched, Path("p.ini")), c.code) << c.what;
    EXPECT_EQ(app_->m_nErrorNo, c.error) << c.what;
  }
  OfferSourceCredentials(nullptr);
  EXPECT_EQ(Log().find("pw"), std::string::npos);
}

// A wait for an answer that the cancel or the tools' limits stop closes the
// session once: no handle is closed a second time.
TEST_F(FetchTest, AStoppedWaitClosesEachHandleOnce) {
  int port = 0;
  int silent = testsupport::ListenOnLoopback(&port);  // takes the connection, never answers
  std::string address = "http://127.0.0.1:" + std::to_string(port) + "/p.ini";
  struct State {
    int asked = 0;
  } state;
  TransferCallbacks cancelling{[](void* c) { return ++static_cast<State*>(c)->asked >= 3 ? 1 : 0; }, nullptr, &state,
                               0, 0};
  g_refusedCloses = 0;
  EXPECT_EQ(Fetch(address, Path("p.ini"), 50, 0, 0, &cancelling), kFetchCancelled);
  EXPECT_EQ(g_refusedCloses, 0) << "cancelled";
  WriteProfileStringA("tarvo", "FetchRateWindow", "1");
  EXPECT_EQ(Fetch(address, Path("p.ini"), 50), kFetchTimedOut);
  EXPECT_EQ(g_refusedCloses, 0) << "timed out";
  close(silent);
}

TEST_F(FetchTest, ABodyWithoutLengthOrThatStallsFails) {
  LoopbackServer server([](const HttpRequest& r) {
    HttpResponse resp;
    if (r.path == "/nolength") {
      resp = HttpResponse::Ok("data");
      resp.contentLength = -2;
    } else {
      resp.pieces = {{"x", 0}, {std::string(299, 'y'), HttpResponse::kHeld}};  // 300 bytes, the rest held back
    }
    return resp;
  });
  EXPECT_EQ(Fetch(server.Base() + "/nolength", Path("n")), kFetchTransferFailed);
  EXPECT_EQ(app_->m_nFailedStep & 0x7F, kStepContentLength);
  EXPECT_EQ(app_->m_nErrorNo, 12150);

  // One byte in the first window of a second, where 300 bytes a second are the
  // least: the rest never comes while the fetch runs, so only the tools' own
  // least rate can end it, as the time-out at the step of receiving.
  WriteProfileStringA("tarvo", "FetchRateWindow", "1");
  App("");  // a run of its own: the first failure of a run is the one it keeps
  EXPECT_EQ(Fetch(server.Base() + "/slow", Path("s"), 300), kFetchTimedOut);
  EXPECT_NE(Log().find("receive thread killed, its timed out"), std::string::npos);
  EXPECT_NE(Log().find("1 bytes came in 1 secs, less than 300 bytes a second"), std::string::npos);
  EXPECT_EQ(app_->m_nErrorNo, ERROR_INTERNET_TIMEOUT);
  EXPECT_EQ(app_->m_nFailedStep & 0x7F, kStepReceive);
  EXPECT_FALSE(fs::exists(Path("s")));
}

TEST_F(FetchTest, BytesPastTheAnnouncedLengthFailTheTransfer) {
  // The client's HTTP framing never hands out more than the announced length,
  // so a reader that does stands in for it here.
  FileServer server;
  server.Put("/f", std::string(10, 'a'));
  CQVGetFileHTTP::s_read = [](HINTERNET, void* buffer, DWORD size, DWORD* read) -> BOOL {
    std::memset(buffer, 'z', size);
    *read = size;  // 128 bytes where 10 were announced
    return TRUE;
  };
  EXPECT_EQ(Fetch(server.Base() + "/f", Path("f")), kFetchTransferFailed);
  EXPECT_NE(Log().find("dwBytesReadFromInternet > SBuff->dwBufferSize"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("f")));
}

TEST_F(FetchTest, CancelBetweenAttemptsEndsWith11) {
  FileServer server;
  struct State {
    int asked = 0;
  } state;
  // Connect, GetFile and the first attempt are not cancelled; the wait after
  // the failed attempt is, at its first question. It stops there: one more
  // question (before the next attempt) ends the fetch, where a wait that
  // went on would have asked again and again.
  TransferCallbacks callbacks{[](void* c) { return ++static_cast<State*>(c)->asked >= 4 ? 1 : 0; }, nullptr, &state,
                              0, 0};
  EXPECT_EQ(Fetch(server.Base() + "/none", Path("x"), 200, 5, 3, &callbacks), kFetchCancelled);
  EXPECT_EQ(state.asked, 5);
  EXPECT_EQ(server.Count("/none"), 2);  // no retry
  EXPECT_NE(Log().find("[Error] CQVGetFileHTTP::GetFile(): Cancelled by user"), std::string::npos);
}

TEST_F(FetchTest, LocalSourcesAreCopied) {
  Write(Path("src/a.cab"), "local bytes");
  EXPECT_EQ(Fetch(Path("src/a.cab"), Path("a.cab")), kFetchOk);
  EXPECT_EQ(Read(Path("a.cab")), "local bytes");
  EXPECT_EQ(Fetch(Path("src/none.cab"), Path("b.cab")), kFetchOpenFailed);
  EXPECT_EQ(Fetch("", Path("b.cab")), kFetchBadArgument);
  CQVGetFileHTTP fetch;
  EXPECT_EQ(fetch.Init(0, nullptr, 0, 0), kFetchBadArgument);
}

TEST_F(FetchTest, HttpsWithAVerifiedPeerAndAddressesLoggedWithoutSecrets) {
  std::string cert, key;
  ASSERT_TRUE(testsupport::MakeTestCertificate(Root(), "localhost", &cert, &key));
  FileServer server(cert, key);
  server.Put("/s.ini", "over tls");
  setenv("CURL_CA_BUNDLE", cert.c_str(), 1);
  EXPECT_EQ(Fetch(server.Base() + "/s.ini", Path("s.ini")), kFetchOk);
  EXPECT_EQ(Read(Path("s.ini")), "over tls");
  unsetenv("CURL_CA_BUNDLE");
  EXPECT_EQ(Fetch(server.Base() + "/s.ini", Path("t.ini")), kFetchUrlFailed);  // untrusted without the bundle

  FileServer plain;
  EXPECT_NE(Fetch("http://user:secret@" + plain.Base().substr(7) + "/none?key=42", Path("u")), kFetchOk);
  EXPECT_EQ(Log().find("secret"), std::string::npos);
  EXPECT_EQ(Log().find("key=42"), std::string::npos);
}

// The peak resident memory of this process since the last reset, in bytes.
long PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
  return -1;
}

// A server that declares a body far larger than it sends: the transfer fails,
// and what the declaration says never decides the memory taken (the body goes
// to the file as it comes). The rule: the peak grows by much less than the
// declared length.
TEST_F(FetchTest, AHugeDeclaredLengthTakesNoMemoryForItself) {
  const long declared = 800L << 20;
  LoopbackServer server([&](const HttpRequest&) {
    HttpResponse r = HttpResponse::Ok(std::string(36 << 10, 'c'));
    r.contentLength = declared;
    return r;
  });
  ASSERT_TRUE(std::ofstream("/proc/self/clear_refs") << "5");  // the peak starts again from now
  long before = PeakMemory();
  ASSERT_GT(before, 0);
  EXPECT_EQ(Fetch(server.Base() + "/big.cab", Path("big.cab")), kFetchTransferFailed);
  long grown = PeakMemory() - before;
  RecordProperty("peak_growth_bytes", std::to_string(grown));
  EXPECT_LT(grown, declared / 8);
  EXPECT_FALSE(fs::exists(Path("big.cab")));
  EXPECT_FALSE(fs::exists(Path("big.cab.part")));
}

// A length past 32 bits is read as it is, never wrapped to a small one: a
// file listed at 100 bytes whose server declares 4 GB and 100 bytes is
// refused before its body is read (the data error 13 at the content length).
TEST_F(FetchTest, ADeclaredLengthPast32BitsIsNotWrapped) {
  LoopbackServer server([&](const HttpRequest&) {
    HttpResponse r = HttpResponse::Ok(std::string(100, 'c'));
    r.contentLength = (1L << 32) + 100;
    return r;
  });
  CQVGetFileHTTP fetch;
  ASSERT_EQ(fetch.Init(200, nullptr, 0, 0), kFetchOk);
  fetch.LimitSize(100);
  ASSERT_EQ(fetch.Connect((server.Base() + "/f.cab").c_str(), Path("f.cab").c_str()), kFetchOk);
  EXPECT_EQ(fetch.GetFile(), kFetchTransferFailed);
  fetch.Close();
  EXPECT_EQ(app_->m_nErrorNo, 13);  // the data is invalid
  EXPECT_EQ(app_->m_nFailedStep, static_cast<int>(kStepContentLength));
  EXPECT_FALSE(fs::exists(Path("f.cab")));
}

// An https address is never followed to a plain http one: the transfer fails
// and the plain server is never asked.
TEST_F(FetchTest, AnHttpsRedirectToHttpIsRefused) {
  std::string cert, key;
  ASSERT_TRUE(testsupport::MakeTestCertificate(Root(), "localhost", &cert, &key));
  FileServer plain;
  plain.Put("/s.ini", "in the clear");
  LoopbackServer secure(
      [&](const HttpRequest& r) {
        HttpResponse moved = HttpResponse::Status(302, "Found");
        moved.headers.push_back({"Location", plain.Base() + r.path});
        return moved;
      },
      cert, key);
  setenv("CURL_CA_BUNDLE", cert.c_str(), 1);
  EXPECT_NE(Fetch(secure.Base() + "/s.ini", Path("s.ini")), kFetchOk);
  unsetenv("CURL_CA_BUNDLE");
  EXPECT_EQ(plain.Count("/s.ini"), 0);
  EXPECT_FALSE(fs::exists(Path("s.ini")));
}

}  // namespace
}  // namespace setuptest
