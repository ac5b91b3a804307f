// The typing assistant in the real window, for the session under a virtual
// display (kandrel_window_test.sh): a Sorvent2 editor on the phonetic
// keyboard, the keyboard map beside it and the key-combination strip below.
// As a host does, it shows the strip's help for the word being typed, and a
// letter clicked on the map goes into the editor. It prints where things lie
// on the screen, writes a screenshot on SIGUSR1, prints the state on SIGUSR2
// (the editor's text and the strip's entry as ISCII bytes in hexadecimal,
// the tip) and ends on SIGTERM.
#include <cstdio>
#include <string>

#include "editor/halv_lsm_stub.h"
#include "bytes.h"
#include "halv_il_edit.h"
#include "key_combo.h"
#include "keyboard_map.h"
#include "lsan_suppressions.h"
#include "platform/codepage.h"
#include "platform/forms/form.h"
#include "platform/window.h"
#include "platform/wnd.h"
#include "window_demo.h"

namespace {

std::string Narrow(BSTR text) {
  CSmartString out;
  to_narrow(text, out);
  SysFreeString(text);
  return std::string(out);
}

// The editor as the host sees it: each character typed asks the strip for
// help with the current word.
class HostEditor : public CHalvILEditBase {
 public:
  CKeyComboGrid* combo = nullptr;
  void OnCharEvent() override {
    BSTR word = nullptr;
    get_CurrWord(&word);
    if (combo && word) combo->ShowHelpFor(word);
    SysFreeString(word);
  }
};

HostEditor* g_editor = nullptr;
bool g_started = false;  // all three started, as seen when they came up
CKeyboardMapControl* g_map = nullptr;
CKeyComboGrid* g_combo = nullptr;

void PrintState() {
  BSTR text = nullptr;
  g_editor->get_PlainISCII(&text);
  std::printf("text=%s\n", testsupport::Hex(Narrow(text)).c_str());
  const auto* key = static_cast<const std::string*>(g_combo->GetCellData(0, g_combo->CurrentColumn()));
  std::printf("strip=%s\n", key ? testsupport::Hex(*key).c_str() : "-");
  HWND tip = g_map->View().Tip().Window();
  RECT r{0, 0, 0, 0};
  GetWindowRect(tip, &r);
  std::printf("tip=%d %ld %ld\n", IsWindowVisible(tip) ? 1 : 0, static_cast<long>(r.left), static_cast<long>(r.top));
  std::fflush(stdout);
}

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER) {
    static bool told = false;
    if (!told) {
      told = true;
      testsupport::PrintRect("editor", g_editor->Window());
      testsupport::PrintRect("map", g_map->Window());
      testsupport::PrintRect("strip", g_combo->Window());
      // Cells of the map as the test points at them: their rectangles on the
      // screen, 1 pixel in from each side.
      for (const auto& [row, column] : {std::pair{2, 0}, std::pair{2, 3}, std::pair{1, 12}}) {
        RECT c = g_map->View().Grid()->GetCellRect(row, column);
        MapWindowPoints(g_map->Window(), nullptr, reinterpret_cast<POINT*>(&c), 2);
        std::printf("cell %d %d %ld %ld %ld %ld\n", row, column, static_cast<long>(c.left), static_cast<long>(c.top),
                    static_cast<long>(c.right), static_cast<long>(c.bottom));
      }
      // The faces the map's letters and the tip's letter are drawn in.
      const CGridFont* letters = g_map->View().Grid()->CellFont(2, 0);
      const CGridFont* tip = g_map->View().Tip().IndianFont();
      std::printf("font map %s\nfont tip %s\n", letters ? letters->face.c_str() : "-", tip ? tip->face.c_str() : "-");
      LONG ok = 0;
      g_map->get_IsOK(&ok);
      g_started = g_editor->IsInitialised() && ok && g_combo->Started();
      std::printf("ready\n");
      std::fflush(stdout);
    }
    testsupport::AnswerRequests(h, PrintState);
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
  testsupport::WatchRequests(argc > 1 ? argv[1] : "shot.png");
  if (!testsupport::OpenDemoWindow()) return 77;
  HWND frame = testsupport::CreateDemoFrame("KandrelDemo", "Kandrel", FrameProc);
  HostEditor editor;
  CKeyboardMapControl map;
  CKeyComboGrid combo;
  g_editor = &editor;
  g_map = &map;
  g_combo = &combo;
  editor.combo = &combo;
  BSTR keyboard = SysAllocString(u"Phonetic");
  editor.put_ILKeyboard(keyboard);
  SysFreeString(keyboard);
  editor.CreateEditorWindow(frame, RECT{10, 10, 630, 100});
  map.CreateControlWindow(frame, RECT{10, 110, 400, 370});
  combo.CreateControlWindow(frame, RECT{10, 380, 630, 470});
  // A letter clicked on the map is typed into the editor.
  map.onClick = [&] {
    BSTR letter = nullptr;
    map.get_LastClickedCellText(&letter);
    editor.put_InsertText(letter);
    SysFreeString(letter);
    SetFocus(editor.Window());
  };
  SetFocus(editor.Window());
  SetTimer(frame, 1, 100, nullptr);
  testsupport::RunEditorMessages(editor);
  platform::window::Close();
  std::printf("end\n");
  return g_started ? 0 : 1;
}
