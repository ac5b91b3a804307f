// The editor's context menu.
#include "halv_ocx_view.h"
#include "platform/clipboard.h"
#include "platform/menu.h"

void CHalvOcxView::ShowContextMenu(int x, int y) {
  // From the keyboard there is no point: the editor's top-left corner.
  if (x < 0 || y < 0) {
    POINT p{1, 1};
    ClientToScreen(window_handle_, &p);
    x = p.x, y = p.y;
  }
  auto state = [](BOOL enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, state(!props_.isStatic), kCmdToggleLanguage, "Toggle Language");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, state(CanCut()), kCmdCut, "Cut\bCtrl+X");
  AppendMenuA(menu, state(CanCopy()), kCmdCopy, "Copy\bCtrl+C");
  const BOOL paste = CanPaste();
  const UINT format = paste ? GetPriorityCF() : 0;
  if (paste && (format == CF_TEXT || format == CF_UNICODETEXT)) {
    AppendMenuA(menu, state(TRUE), kCmdPaste, "Paste in Original Format\bCtrl+V");
    AppendMenuA(menu, state(TRUE), kCmdPasteIndian, "Paste as Indian Language Text");
  } else {
    AppendMenuA(menu, state(paste), kCmdPaste, "Paste\bCtrl+V");
  }
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, state(TRUE), kCmdSelectAll, "Select All\bCtrl+A");
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, window_handle_, nullptr);
  DestroyMenu(menu);
  PostMessageA(window_handle_, WM_NULL, 0, 0);
}
