#include "control_window.h"

#include <cstring>

#include "platform/module.h"

namespace {

const char kClassName[] = "KandrelControl";

}  // namespace

HMODULE KandrelModule() {
  static const int anchor = 0;
  return platform::ModuleFromAddress(&anchor);
}

// A control destroys its window in its own destructor, while its messages
// still have somewhere to go; one left here ends without them.
CControlWindow::~CControlWindow() {
  if (window_ && IsWindow(window_)) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

HWND CControlWindow::CreateControlWindow(HWND parent, const RECT& rect, UINT id) {
  WNDCLASSA existing;
  if (!GetClassInfoA(nullptr, kClassName, &existing)) {
    WNDCLASSA cls{};
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = Procedure;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kClassName;
    RegisterClassA(&cls);
  }
  return CreateWindowExA(0, kClassName, ControlName(), WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, this);
}

LRESULT CControlWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* self = static_cast<CControlWindow*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self = reinterpret_cast<CControlWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  const LRESULT result = self->WindowProc(message, wParam, lParam);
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
  FrameRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 1, 1, ControlName(), static_cast<int>(std::strlen(ControlName())));
  EndPaint(window_, &paint);
}
