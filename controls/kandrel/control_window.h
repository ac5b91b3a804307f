// What both typing-assistant controls share as windows: the window of the
// control with its class and procedure, the hooks its COM object listens on,
// and the frame with the control's name that stands for it while it has not
// started.
#pragma once

#include <functional>

#include "platform/com/automation.h"
#include "platform/wnd.h"

// The module the controls live in (kandrel.so, or a test program that links
// them in): its cursor resource and the folder of the suite.
HMODULE KandrelModule();
// An OLE colour as RGB: an RGB value, or a system colour by its index.
COLORREF ControlColour(OLE_COLOR colour);
// Forgets the controls' window class (the module is being unloaded).
void UnregisterControlClass();

class CControlWindow {
 public:
  CControlWindow() = default;
  virtual ~CControlWindow();
  CControlWindow(const CControlWindow&) = delete;
  CControlWindow& operator=(const CControlWindow&) = delete;

  // Makes the control's child window (WS_CHILD | WS_VISIBLE) in parent; null
  // when the window is not made, as when its start fails.
  HWND CreateControlWindow(HWND parent, const RECT& rect, UINT id = 0);
  HWND Window() const { return window_; }

  // Called after a property is put, with its dispid (the property-change
  // sinks of the container), and after every left-button press (the Click
  // event). Hosts set them.
  std::function<void(DISPID)> onChanged;
  std::function<void()> onClick;
  // The window gained (true) or lost the focus.
  std::function<void(bool)> onFocus;
  bool IsDirty() const { return dirty_; }
  void SetDirty(bool dirty) { dirty_ = dirty; }

 protected:
  // The window's messages; the base draws the frame and name while the
  // control has not started.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual const char* ControlName() const = 0;
  // What every put does: the control is dirty, the sinks hear of it and the
  // container redraws it.
  HRESULT PropertyPut(DISPID dispid);
  void FireClick();
  // The frame along the window's bounds and the control's name one pixel in.
  void PaintNotStarted();

 public:
  // The same drawn into any device context (a container's drawing).
  static void DrawNotStarted(HDC dc, const RECT& bounds, const char* name);

  HWND window_ = nullptr;

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool dirty_ = false;
};
