// The editor's context menu and accelerators.
#include <iterator>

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

HACCEL CHalvOcxView::Accelerators() {
  static const ACCEL kTable[] = {
      {FVIRTKEY | FCONTROL, 'I', kCmdToggleLanguage},
      {FVIRTKEY | FCONTROL, 'E', kCmdEnglish},
      {FVIRTKEY | FCONTROL, 'X', kCmdCut},
      {FVIRTKEY | FSHIFT, VK_DELETE, kCmdCut},
      {FVIRTKEY | FCONTROL, 'C', kCmdCopy},
      {FVIRTKEY | FCONTROL, VK_INSERT, kCmdCopy},
      {FVIRTKEY | FCONTROL, 'V', kCmdPaste},
      {FVIRTKEY | FSHIFT, VK_INSERT, kCmdPaste},
      {FVIRTKEY | FCONTROL, 'A', kCmdSelectAll},
      {FVIRTKEY | FCONTROL | FSHIFT, 'V', kCmdPasteIndian},
      {FVIRTKEY | FCONTROL | FSHIFT, VK_INSERT, kCmdPasteIndian},
  };
  static const HACCEL table = CreateAcceleratorTableA(kTable, static_cast<int>(std::size(kTable)));
  return table;
}

BOOL CHalvOcxView::TranslateOwnKeys(const MSG* msg) {
  if (!msg || !window_handle_ || msg->hwnd != window_handle_) return FALSE;
  return OnTranslateAccelerator(msg) || TranslateAcceleratorA(window_handle_, Accelerators(), msg);
}

// Ctrl+Tab types a tab in the editor instead of leaving it.
BOOL CHalvOcxView::TypeCtrlTab(const MSG* msg) {
  if (!msg || !window_handle_ || msg->hwnd != window_handle_) return FALSE;
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0) return FALSE;
  SendMessageA(window_handle_, WM_KEYDOWN, VK_TAB, msg->lParam);
  return TRUE;
}

BOOL CHalvOcxView::PreTranslateKey(const MSG* msg) { return TranslateOwnKeys(msg) || TypeCtrlTab(msg); }
