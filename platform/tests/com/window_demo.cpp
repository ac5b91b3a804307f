// A container of our own in the real SDL2 window, for the session under a
// virtual display (window_demo_test.sh): a dialog hosting Swatch, a button
// that shows the control's property pages beside it. It prints where things
// lie on the screen, writes a screenshot on SIGUSR1, and prints the
// control's state when the dialog ends.
#include <signal.h>

#include <cstdio>
#include <string>

#include "platform/com/control.h"
#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/module.h"
#include "platform/stdctl.h"
#include "platform/window.h"
#include "swatch.h"
#include "window_demo.h"

using namespace platform::com;

namespace {

std::string g_typed;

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
      testsupport::ShootIfAsked();
      if (!told && IsWindowVisible(h)) {
        told = true;
        testsupport::PrintRect("swatch", testsupport::HostedWindow(GetDlgItem(h, 102)));
        testsupport::PrintRect("props", GetDlgItem(h, 103));
        testsupport::PrintRect("ok", GetDlgItem(h, IDOK));
        std::printf("ready\n");
      }
      HWND frame = FindWindowA("#32770", "Swatch Properties");
      if (!frameTold && frame && IsWindowVisible(frame)) {
        frameTold = true;
        testsupport::PrintRect("frameok", GetDlgItem(frame, IDOK));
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
  // Only screenshots and settling are asked for by signal.
  testsupport::Requests().shotPath = argv[1];
  signal(SIGRTMIN + 1, [](int) { testsupport::Requests().settle = true; });
  signal(SIGUSR1, [](int) { testsupport::Requests().shot = true; });
  // The server registers itself in the machine root the session chose.
  if (!testsupport::RegisterServerAt(argv[2])) {
    std::fprintf(stderr, "cannot register %s\n", argv[2]);
    return 1;
  }
  CoInitialize(nullptr);
  if (!testsupport::OpenDemoWindow()) return 77;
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
