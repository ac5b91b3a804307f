// A Sorvent2 editor in the real window, for the session under a virtual
// display (sorvent2_window_test.sh): it prints where the editor lies on the
// screen, writes a screenshot on SIGUSR1, prints the editor's state on
// SIGUSR2 (its text as ISCII in hexadecimal, the selection, where the caret
// is on the screen, the vertical bar's position) and ends on SIGTERM.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "halv_il_edit.h"
#include "lsan_suppressions.h"
#include "platform/codepage.h"
#include "platform/forms/form.h"
#include "platform/paint/paint.h"
#include "platform/window.h"
#include "platform/wnd.h"

namespace {

std::atomic<bool> g_shot{false}, g_state{false}, g_end{false};
std::string g_shotPath;
CHalvILEditBase* g_editor = nullptr;

void PrintState() {
  BSTR text = nullptr;
  g_editor->get_PlainISCII(&text);
  std::printf("text=");
  for (UINT i = 0; text && i < SysStringLen(text); ++i) {
    char byte = 0;
    WideCharToMultiByte(1252, 0, text + i, 1, &byte, 1, nullptr, nullptr);
    std::printf("%02X", static_cast<unsigned char>(byte));
  }
  std::printf("\n");
  SysFreeString(text);
  std::printf("sel=%d,%d\n", g_editor->Selection()[0], g_editor->Selection()[1]);
  POINT caret{0, 0};
  GetCaretPos(&caret);
  ClientToScreen(g_editor->Window(), &caret);
  std::printf("caret=%ld %ld\n", static_cast<long>(caret.x), static_cast<long>(caret.y));
  std::printf("scroll=%d\n", GetScrollPos(g_editor->Window(), SB_VERT));
  std::fflush(stdout);
}

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER) {
    static bool told = false;
    if (!told) {
      told = true;
      RECT r;
      GetWindowRect(g_editor->Window(), &r);
      std::printf("rect editor %ld %ld %ld %ld\nready\n", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
      std::fflush(stdout);
    }
    if (g_shot.exchange(false)) {
      const bool ok = platform::paint::Screenshot(g_shotPath);
      std::printf("screenshot %s %s\n", g_shotPath.c_str(), ok ? "written" : "failed");
      std::fflush(stdout);
    }
    if (g_state.exchange(false)) PrintState();
    if (g_end.exchange(false)) DestroyWindow(h);
    return 0;
  }
  if (m == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
  g_shotPath = argc > 1 ? argv[1] : "shot.png";
  signal(SIGUSR1, [](int) { g_shot = true; });
  signal(SIGUSR2, [](int) { g_state = true; });
  signal(SIGTERM, [](int) { g_end = true; });
  // The screen is the display's size, so screen pixels are display pixels.
  platform::forms::SetScreenSize(640 * platform::forms::kTwipsPerPixel, 480 * platform::forms::kTwipsPerPixel);
  std::string error;
  if (!platform::window::Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 77;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "Sorvent2Demo";
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, "Sorvent2Demo", "Sorvent2", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
  CHalvILEditBase editor;
  g_editor = &editor;
  BSTR keyboard = SysAllocString(u"Inscript");
  editor.put_ILKeyboard(keyboard);
  SysFreeString(keyboard);
  editor.CreateEditorWindow(frame, RECT{20, 40, 620, 280});
  SetFocus(editor.Window());
  SetTimer(frame, 1, 100, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (editor.PreTranslateKey(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  platform::window::Close();
  std::printf("end\n");
  return editor.IsInitialised() ? 0 : 1;
}
