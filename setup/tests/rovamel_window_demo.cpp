// Rovamel's run in the real SDL2 window, for the session under a virtual
// display (rovamel_window_test.sh): a loopback server offers a product whose
// one cabinet comes slowly, Rovamel downloads it with the plain status window
// on the display, and the user cancels. The server asks for credentials first,
// which the user types into the program's dialog. It prints where the window's buttons
// lie (in the display's pixels) when they first show, writes a screenshot of
// each, and prints the run's packed result at the end. Given "information"
// after the folder, the server holds the product information file's body
// instead, and the user cancels while it comes.
#include <cstdio>
#include <map>
#include <string>

#include "loopback_server.h"
#include "lsan_suppressions.h"  // fontconfig, SDL and X keep what they allocate
#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/profile.h"
#include "platform/stdctl.h"
#include "platform/window.h"
#include "platform/wnd.h"
#include "credentials_dialog.h"
#include "info_signing.h"
#include "rovamel_main.h"
#include "status_window.h"

namespace {

using testsupport::HttpRequest;
using testsupport::HttpResponse;

constexpr int kCabinetBytes = 200 * 1024;
std::string g_shots;
// Cancelled during the information fetch rather than the download.
bool g_information = false;
testsupport::LoopbackServer* g_server = nullptr;
// The product's information files with their signed manifests, by path.
std::map<std::string, std::string> g_files;

void PutSigned(const setuptest::InfoSigner& signer, const std::string& name, const std::string& body,
               const std::string& component, const std::string& version) {
  std::string manifest = setuptest::InfoManifest("Suite", component, version, name, body);
  g_files["/" + name] = body;
  g_files["/" + name + ".SHA256"] = manifest;
  g_files["/" + name + ".SIG"] = signer.Sign(manifest);
}

void MakeProduct(const setuptest::InfoSigner& signer) {
  std::string size = std::to_string(kCabinetBytes);
  PutSigned(signer, "product.ini", "[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=1,0,0,1\r\n", "", "1,0,0,1");
  PutSigned(signer, "product.inf",
            "[Setup]\r\nVersion=1,0,0,1\r\n[Compulsory]\r\nComponent1=spell\r\n[spell]\r\n"
            "DestPath=WINDIR\\Suite\\\r\nSrcURL=\r\nInfoFileName=spell.ini\r\nLSV=1,0,0,0\r\n",
            "", "1,0,0,1");
  PutSigned(signer, "spell.ini",
            "[Setup]\r\nAppVersion=2,0,0,0\r\nAppInstInfName=spell.inf\r\nAppInstVerName=spell.ver\r\n", "spell",
            "2,0,0,0");
  PutSigned(signer, "spell.inf",
            "[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=Main\r\n[Main]\r\nZipFileName=main.cab\r\n"
            "ZipSize=" + size + "\r\nSrcDir=cabs/\r\nDstDir=\r\nFile1=TXT\r\n[TXT]\r\n"
            "FileName=words.txt\r\nVersion=2,0,0,0\r\nZipFileName=main.cab\r\nZipSize=" + size + "\r\n",
            "spell", "2,0,0,0");
}

testsupport::HttpResponse Serve(const HttpRequest& r) {
  if (g_information && r.path == "/product.ini") {
    // A byte, then the rest only when the run has ended.
    HttpResponse held;
    held.contentLength = 4096;
    held.pieces = {{"[", 0}, {std::string(4095, ' '), HttpResponse::kHeld}};
    return held;
  }
  auto auth = r.headers.find("authorization");
  if (auth == r.headers.end() || auth->second != "Basic YWRtaW46cHc=")  // admin:pw
    return HttpResponse::Status(401, "Unauthorized");
  auto file = g_files.find(r.path);
  if (file != g_files.end()) return HttpResponse::Ok(file->second);
  if (r.path == "/cabs/main.cab") {
    // 2 KB every 100 ms: the download takes ten seconds.
    HttpResponse slow;
    slow.contentLength = kCabinetBytes;
    for (int sent = 0; sent < kCabinetBytes; sent += 2048) slow.pieces.push_back({std::string(2048, 'c'), 100});
    return slow;
  }
  return HttpResponse::Status(404, "Not Found");
}

// A control's rectangle in the window's pixels.
void Where(HWND control, const char* name) {
  RECT r;
  GetWindowRect(control, &r);
  int left, top, right, bottom;
  platform::window::ScreenToWindow(r.left, r.top, &left, &top);
  platform::window::ScreenToWindow(r.right, r.bottom, &right, &bottom);
  std::printf("rect %s %d %d %d %d\n", name, left, top, right - left, bottom - top);
}

// Watches the screen while Rovamel runs (its cancel query pumps the
// messages): tells of the status window once it shows progress, and of each
// other window that becomes active, with a screenshot of each.
void Watch(HWND, UINT, UINT_PTR, DWORD) {
  static bool progress = false;
  static HWND seen = nullptr;
  HWND status = FindWindowA("StatusWindow", nullptr);
  bool going = g_information ? g_server->Count("/product.ini") > 0
                             : status && SendDlgItemMessageA(status, kStatusProgressId, PBM_GETPOS, 0, 0) > 0;
  if (!progress && status && IsWindowVisible(status) && going) {
    progress = true;
    platform::window::Present();
    platform::paint::Screenshot(g_shots + "/rovamel_progress.png");
    Where(GetDlgItem(status, kStatusCancelId), "cancel");
    std::printf("ready\n");
  }
  HWND active = GetActiveWindow();
  if (active && active != status && active != seen) {
    seen = active;
    char title[128] = {};
    GetWindowTextA(active, title, sizeof title);
    platform::window::Present();
    if (std::string(title) != "Enter Network Password") platform::paint::Screenshot(g_shots + "/rovamel_question.png");
    if (HWND manual = GetDlgItem(active, 1001)) Where(manual, "manual");
    std::printf("question %s\n", title);
  }
  // The credentials dialog once both fields are typed in.
  static bool filled = false;
  if (!filled && active && GetWindowTextLengthA(GetDlgItem(active, 1004)) > 0 &&
      GetWindowTextLengthA(GetDlgItem(active, 1005)) == 2) {
    filled = true;
    platform::window::Present();
    platform::paint::Screenshot(g_shots + "/rovamel_credentials.png");
    char user[64] = {};
    GetDlgItemTextA(active, 1004, user, sizeof user);
    std::printf("filled %s\n", user);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  g_shots = argc > 1 ? argv[1] : ".";
  g_information = argc > 2 && std::string(argv[2]) == "information";
  platform::forms::SetScreenSize(640 * platform::forms::kTwipsPerPixel, 480 * platform::forms::kTwipsPerPixel);
  std::string error;
  if (!platform::window::Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 77;
  }
  // Its close asks the run to end, as Rovamel's own does.
  platform::window::SetCloseHandler([] { AskToEnd(); });
  WriteProfileStringA("tarvo", "statuswndtype", "PlainVanilla");
  // The product is signed with a key of the demo's own, the one in force.
  setuptest::InfoSigner signer = setuptest::InfoSigner::Generate();
  WriteProfileStringA("tarvo", "SigningKey", signer.PublicKey().c_str());
  MakeProduct(signer);
  testsupport::LoopbackServer server(&Serve);
  g_server = &server;
  SetTimer(nullptr, 0, 100, &Watch);
  std::string line = server.Base() + "/ WINDIR\\Suite\\ product.ini DOWNLOAD FOREGROUND Suite 0 0";
  DWORD code;
  {
    CredentialsDialogSession credentials;
    code = RovamelMain(line.c_str());
  }
  std::printf("code=%08X\n", static_cast<unsigned>(code));
  std::printf("fetched=%d\n", server.Count("/cabs/main.cab"));
  std::fflush(stdout);
  platform::window::Close();
  return 0;
}
