// A dialog of the platform's own windows in the real SDL2 window, for the
// session under a virtual display (window_demo_test.sh): it prints where its
// controls lie on the screen, writes a screenshot on SIGUSR1 ("settled" on
// SIGRTMIN+1, once the input before it is handled), and prints what
// the user entered when the dialog ends.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/stdctl.h"
#include "platform/window.h"
#include "platform/wnd.h"

namespace {

std::atomic<bool> g_shot{false}, g_settle{false};
std::string g_shotPath;

void Where(HWND dialog, int id, const char* name) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  std::printf("rect %s %d %d %d %d\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

INT_PTR Proc(HWND h, UINT m, WPARAM w, LPARAM) {
  switch (m) {
    case WM_INITDIALOG:
      for (const char* s : {"Ganga", "Kaveri", "Yamuna"}) SendDlgItemMessageA(h, 102, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      for (const char* s : {"Hindi", "English", "Marathi"}) SendDlgItemMessageA(h, 103, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      SendDlgItemMessageA(h, 103, CB_SETCURSEL, 0, 0);
      SetTimer(h, 1, 100, nullptr);
      return TRUE;
    case WM_TIMER:
      // The picture shows the input sent before it was asked for.
      if (g_settle && !platform::window::InputWaiting()) {
        g_settle = false;
        std::printf("settled\n");
        std::fflush(stdout);
      }
      if (g_shot && !platform::window::InputWaiting()) {
        g_shot = false;
        bool ok = platform::paint::Screenshot(g_shotPath);
        std::printf("screenshot %s %s\n", g_shotPath.c_str(), ok ? "written" : "failed");
        std::fflush(stdout);
      }
      if (!IsWindowVisible(h)) return TRUE;
      static bool told = false;
      if (!told) {
        told = true;
        for (auto [id, name] : {std::pair{101, "edit"}, {102, "list"}, {103, "combo"}, {104, "check"}, {IDOK, "ok"}})
          Where(h, id, name);
        std::printf("ready\n");
        std::fflush(stdout);
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
        char text[64];
        GetDlgItemTextA(h, 101, text, sizeof text);
        std::printf("name=%s\n", text);
        int sel = static_cast<int>(SendDlgItemMessageA(h, 102, LB_GETCURSEL, 0, 0));
        text[0] = 0;
        if (sel >= 0) SendDlgItemMessageA(h, 102, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text));
        std::printf("river=%s\n", text);
        GetDlgItemTextA(h, 103, text, sizeof text);
        std::printf("language=%s\n", text);
        std::printf("checked=%u\n", IsDlgButtonChecked(h, 104));
        EndDialog(h, LOWORD(w));
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_shotPath = argc > 1 ? argv[1] : "shot.png";
  signal(SIGRTMIN + 1, [](int) { g_settle = true; });
  signal(SIGUSR1, [](int) { g_shot = true; });
  // The screen is the display's size, so screen pixels are display pixels.
  platform::forms::SetScreenSize(640 * platform::forms::kTwipsPerPixel, 480 * platform::forms::kTwipsPerPixel);
  std::string error;
  if (!platform::window::Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 77;
  }
  DialogTemplate t;
  t.caption = "Rivers";
  t.style |= DS_CENTER;
  t.cx = 220;
  t.cy = 130;
  t.items = {
      {"STATIC", "&Name:", 100, WS_VISIBLE, 0, 7, 9, 30, 8, ""},
      {"EDIT", "", 101, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 40, 7, 90, 12, ""},
      {"LISTBOX", "", 102, WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | WS_VSCROLL, 0, 7, 26, 90, 60, ""},
      {"COMBOBOX", "", 103, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 110, 26, 100, 70, ""},
      {"BUTTON", "&Favourite", 104, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 110, 48, 80, 12, ""},
      {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110, 108, 50, 14, ""},
      {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 0, 163, 108, 50, 14, ""},
  };
  INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, nullptr, Proc, 0);
  std::printf("result=%ld\n", static_cast<long>(r));
  std::fflush(stdout);
  platform::window::Close();
  return r == IDOK ? 0 : 1;
}
