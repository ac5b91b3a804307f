#include "credentials_dialog.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/dialog.h"
#include "platform/inet.h"
#include "platform/stdctl.h"
#include "status_window.h"
#include "updater_app.h"

namespace {

constexpr int kAddressId = 1003, kUserId = 1004, kPasswordId = 1005;

struct Question {
  const std::string* address;
  bool proxy;
  platform::InternetCredentials* answer;
};

// The server of an address (the platform's one reading of it) and the user
// and password it carries, decoded, as the URL parser finds them.
bool ReadAddress(const char* url, std::string* server, platform::InternetCredentials* credentials) {
  *server = platform::ServerOfUrl(url);
  *credentials = {};
  CURLU* parsed = url && !server->empty() ? curl_url() : nullptr;
  if (!parsed) return false;
  const bool read = curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK;
  auto part = [&](CURLUPart which) {
    char* text = nullptr;
    std::string out;
    if (read && curl_url_get(parsed, which, &text, CURLU_URLDECODE) == CURLUE_OK && text) out = text;
    curl_free(text);
    return out;
  };
  *credentials = {part(CURLUPART_USER), part(CURLUPART_PASSWORD)};
  curl_url_cleanup(parsed);
  return read;
}

struct SourceCredentials {
  std::mutex lock;
  std::string server;
  platform::InternetCredentials credentials;
  bool offered = false;
};

SourceCredentials& Source() {
  static auto* s = new SourceCredentials;  // lives until exit
  return *s;
}

void Forget(platform::InternetCredentials* c) {
  std::fill(c->password.begin(), c->password.end(), '\0');
  *c = {};
}

// The command line's credentials for address, when its server is the
// source's and they were not given yet.
bool TakeSourceCredentials(const std::string& address, platform::InternetCredentials* out) {
  std::string server;
  platform::InternetCredentials carried;
  bool read = ReadAddress(address.c_str(), &server, &carried);
  Forget(&carried);
  SourceCredentials& s = Source();
  std::lock_guard<std::mutex> g(s.lock);
  if (!read || s.offered || s.server.empty() || server != s.server) return false;
  // Once: when they are refused, the server is asked as any other.
  s.offered = true;
  *out = s.credentials;
  return true;
}

std::string ItemText(HWND dialog, int id) {
  char text[512] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

INT_PTR Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(h, GWLP_USERDATA, l);
      const auto* q = reinterpret_cast<const Question*>(l);
      SetDlgItemTextA(h, kAddressId, q->address->c_str());
      StatusWindow::CentreWindow(h);
      return TRUE;  // the focus on the user name
    }
    case WM_COMMAND:
      if (LOWORD(w) == IDOK) {
        auto* q = reinterpret_cast<Question*>(GetWindowLongPtrA(h, GWLP_USERDATA));
        *q->answer = {ItemText(h, kUserId), ItemText(h, kPasswordId)};
        SetDlgItemTextA(h, kPasswordId, "");
        EndDialog(h, IDOK);
      } else if (LOWORD(w) == IDCANCEL) {
        EndDialog(h, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void OfferSourceCredentials(const char* source) {
  std::string server;
  platform::InternetCredentials credentials;
  bool read = source && ReadAddress(source, &server, &credentials);
  SourceCredentials& s = Source();
  std::lock_guard<std::mutex> g(s.lock);
  Forget(&s.credentials);
  s.server.clear();
  s.offered = false;
  if (read && (!credentials.user.empty() || !credentials.password.empty())) {
    s.server = server;
    s.credentials = credentials;
  }
  Forget(&credentials);
}

bool AskCredentials(HWND owner, const std::string& address, bool proxy, platform::InternetCredentials* out) {
  DialogTemplate t;
  t.caption = "Enter Network Password";
  t.cx = 230;
  t.cy = 96;
  t.items = {
      {"STATIC", "Please type your user name and password.", -1, WS_VISIBLE | SS_LEFT, 0, 7, 7, 216, 9, ""},
      {"STATIC", proxy ? "Proxy:" : "Site:", -1, WS_VISIBLE | SS_LEFT, 0, 7, 21, 48, 9, ""},
      {"STATIC", "", kAddressId, WS_VISIBLE | SS_LEFT, 0, 58, 21, 165, 9, ""},
      {"STATIC", "&User Name", -1, WS_VISIBLE | SS_LEFT, 0, 7, 37, 48, 9, ""},
      {"EDIT", "", kUserId, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 58, 35, 165, 12, ""},
      {"STATIC", "&Password", -1, WS_VISIBLE | SS_LEFT, 0, 7, 55, 48, 9, ""},
      {"EDIT", "", kPasswordId, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 0, 58, 53, 165,
       12, ""},
      {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 116, 75, 50, 14, ""},
      {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 0, 173, 75, 50, 14, ""},
  };
  platform::InternetCredentials answer;
  Question q{&address, proxy, &answer};
  HMODULE instance = g_pApp ? g_pApp->m_hInstance : nullptr;
  if (DialogBoxIndirectParamA(static_cast<HINSTANCE>(instance), &t, owner, &Proc, reinterpret_cast<LPARAM>(&q)) != IDOK)
    return false;
  *out = answer;
  return true;
}

CredentialsDialogSession::CredentialsDialogSession() {
  platform::SetInternetCredentialsProvider(
      [](const std::string& address, bool proxy, platform::InternetCredentials* out) {
        if (!proxy && TakeSourceCredentials(address, out)) {
          Log("[Trace] Credentials asked for: the command line's source gives them.");
          return true;
        }
        if (!SomeoneToAnswer()) {
          Log("[Trace] Credentials asked for: nobody to answer.");
          return false;
        }
        return AskCredentials(g_pApp ? g_pApp->status().window() : nullptr, address, proxy, out);
      });
}

CredentialsDialogSession::~CredentialsDialogSession() { platform::SetInternetCredentialsProvider(nullptr); }
