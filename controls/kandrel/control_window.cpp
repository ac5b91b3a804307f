/*
 * Creates the window of a control and routes its messages to the C++ object behind it.
 * CreateControlWindow passes the object along, Procedure stores it with the window on WM_NCCREATE
 * and from then on calls its WindowProc. The link is cut on WM_NCDESTROY or by the destructor,
 * whichever comes first. Property puts, clicks and focus changes leave through hooks that may be
 * unset.
 */
#include "control_window.h"

#include <cstring>

#include "platform/com/control.h"
#include "platform/module.h"

namespace {

const char kClassName[] = "KandrelControl";

}  // namespace

HMODULE KandrelModule() {
  // The variable's address lies in the binary this code is linked into, which is how the module is
  // found.
  static const int anchor = 0;
  return platform::ModuleFromAddress(&anchor);
}

COLORREF ControlColour(OLE_COLOR colour) {
  COLORREF rgb = 0;
  return SUCCEEDED(OleTranslateColor(colour, nullptr, &rgb)) ? rgb : colour & 0xFFFFFFu;
}

// A control destroys its window in its own destructor, while its messages
// still have somewhere to go; one left here ends without them.
CControlWindow::~CControlWindow() {
  if (window_ && IsWindow(window_)) {
    // With the link cleared first, the messages sent by DestroyWindow go to default handling. The
    // derived part is already destroyed here, so WindowProc could no longer be called.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void UnregisterControlClass() { UnregisterClassA(kClassName, static_cast<HINSTANCE>(KandrelModule())); }

// The class belongs to the module its procedure is in, which unregisters it
// when it is unloaded.
HWND CControlWindow::CreateControlWindow(HWND parent, const RECT& rect, UINT id) {
  HINSTANCE module = static_cast<HINSTANCE>(KandrelModule());
  WNDCLASSA existing;
  // The class is registered once per module; later windows find it and reuse it.
  if (!GetClassInfoA(module, kClassName, &existing)) {
    WNDCLASSA cls{};
    cls.style = CS_DBLCLKS;
    cls.hInstance = module;
    cls.lpfnWndProc = Procedure;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kClassName;
    RegisterClassA(&cls);
  }
  return CreateWindowExA(0, kClassName, ControlName(), WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), module, this);
}

LRESULT CControlWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* self = static_cast<CControlWindow*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self = reinterpret_cast<CControlWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE have no object yet and take the default handling.
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if ((message == WM_SETFOCUS || message == WM_KILLFOCUS) && self->onFocus) self->onFocus(message == WM_SETFOCUS);
  const LRESULT result = self->WindowProc(message, wParam, lParam);
  // This is the last message of a window, so the link is cut only after WindowProc has handled it
  // and could still use window_.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
  }
  return result;
}

HRESULT CControlWindow::PropertyPut(DISPID dispid) {
  dirty_ = true;
  if (onChanged) onChanged(dispid);
  if (window_) InvalidateRect(window_, nullptr, TRUE);
  return S_OK;
}

void CControlWindow::FireClick() {
  if (onClick) onClick();
}

void CControlWindow::PaintNotStarted() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT bounds;
  GetClientRect(window_, &bounds);
  DrawNotStarted(dc, bounds, ControlName());
  EndPaint(window_, &paint);
}

void CControlWindow::DrawNotStarted(HDC dc, const RECT& bounds, const char* name) {
  FrameRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const int mode = SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, bounds.left + 1, bounds.top + 1, name, static_cast<int>(std::strlen(name)));
  SetBkMode(dc, mode);
}
