// A container of our own in the real SDL2 window, for the session under a
// virtual display (window_demo_test.sh): a dialog hosting Swatch, a button
// that shows the control's property pages beside it. It prints where things
// lie on the screen, writes a screenshot on SIGUSR1, and prints the
// control's state when the dialog ends.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/com/control.h"
#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/module.h"
#include "platform/paint/paint.h"
#include "platform/stdctl.h"
#include "platform/window.h"
#include "swatch.h"

using namespace platform::com;

namespace {

std::atomic<bool> g_shot{false};
std::string g_shotPath;
std::string g_typed;

void Where(HWND h, const char* name) {
  RECT r;
  GetWindowRect(h, &r);
  std::printf("rect %s %d %d %d %d\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

IDispatch* Control(HWND dialog) {
  IUnknown* u = nullptr;
  IDispatch* d = nullptr;
  if (AtlAxGetControl(GetDlgItem(dialog, 102), &u) == S_OK) {
    u->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    u->Release();
  }
  return d;
}

std::string Caption(HWND dialog) {
  IDispatch* d = Control(dialog);
  Variant v;
  if (d) GetProperty(d, kCaption, &v), d->Release();
  return Narrow(v.AsString());
}

// The container shows the pages the control names, beside the dialog.
void ShowPages(HWND dialog) {
  IUnknown* u = nullptr;
  if (AtlAxGetControl(GetDlgItem(dialog, 102), &u) != S_OK) return;
  ISpecifyPropertyPages* s = nullptr;
  CAUUID pages{};
  if (SUCCEEDED(u->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&s)))) {
    s->GetPages(&pages);
    s->Release();
  }
  std::printf("before=%s\n", Caption(dialog).c_str());
  RECT client;
  GetClientRect(dialog, &client);
  OleCreatePropertyFrame(dialog, static_cast<UINT>(client.right + 12), 0, u"Swatch", 1, &u, pages.cElems,
                         pages.pElems, 1033, 0, nullptr);
  CoTaskMemFree(pages.pElems);
  u->Release();
}

INT_PTR Proc(HWND h, UINT m, WPARAM w, LPARAM) {
  static bool told = false, frameTold = false;
  switch (m) {
    case WM_INITDIALOG: SetTimer(h, 1, 100, nullptr); return TRUE;
    case WM_TIMER: {
      if (g_shot.exchange(false)) {
        bool ok = platform::paint::Screenshot(g_shotPath);
        std::printf("screenshot %s %s\n", g_shotPath.c_str(), ok ? "written" : "failed");
      }
      if (!told && IsWindowVisible(h)) {
        told = true;
        IUnknown* u = nullptr;
        AtlAxGetControl(GetDlgItem(h, 102), &u);
        IOleWindow* o = nullptr;
        HWND cw = nullptr;
        if (u && SUCCEEDED(u->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&o)))) {
          o->GetWindow(&cw);
          o->Release();
        }
        if (u) u->Release();
        Where(cw, "swatch");
        Where(GetDlgItem(h, 103), "props");
        Where(GetDlgItem(h, IDOK), "ok");
        std::printf("ready\n");
      }
      HWND frame = FindWindowA("#32770", "Swatch Properties");
      if (!frameTold && frame && IsWindowVisible(frame)) {
        frameTold = true;
        Where(GetDlgItem(frame, IDOK), "frameok");
        std::printf("frame\n");
      }
      std::fflush(stdout);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(w) == 103) {
        ShowPages(h);
      } else if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
        IDispatch* d = Control(h);
        Variant count;
        if (d) GetProperty(d, kCount, &count), d->Release();
        std::printf("caption=%s\ncount=%ld\n", Caption(h).c_str(), static_cast<long>(count.AsLong()));
        std::fflush(stdout);
        EndDialog(h, LOWORD(w));
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  g_shotPath = argv[1];
  signal(SIGUSR1, [](int) { g_shot = true; });
  // The server registers itself in the machine root the session chose.
  HMODULE server = LoadLibraryA(argv[2]);
  auto reg = server ? platform::GetProc<DllRegisterServerProc>(server, "DllRegisterServer") : nullptr;
  if (!reg || reg() != S_OK) {
    std::fprintf(stderr, "cannot register %s\n", argv[2]);
    return 1;
  }
  FreeLibrary(server);
  CoInitialize(nullptr);
  platform::forms::SetScreenSize(640 * platform::forms::kTwipsPerPixel, 480 * platform::forms::kTwipsPerPixel);
  std::string error;
  if (!platform::window::Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 77;
  }
  DialogTemplate t;
  t.caption = "Swatch host";
  t.x = 6;
  t.y = 20;
  t.cx = 160;
  t.cy = 110;
  t.items = {
      {"STATIC", "Type into the swatch:", -1, WS_VISIBLE, 0, 7, 7, 140, 8, ""},
      {GuidText(CLSID_Swatch), "", 102, WS_VISIBLE | WS_TABSTOP, 0, 7, 18, 146, 50,
       "Caption=Hosted\nBackColor=" + std::to_string(RGB(255, 220, 120)) + "\n"},
      {"BUTTON", "&Properties...", 103, WS_VISIBLE | WS_TABSTOP, 0, 7, 88, 70, 14, ""},
      {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 103, 88, 50, 14, ""},
  };
  INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, nullptr, Proc, 0);
  std::printf("result=%ld\n", static_cast<long>(r));
  std::fflush(stdout);
  platform::window::Close();
  CoUninitialize();
  return r == IDOK ? 0 : 1;
}
