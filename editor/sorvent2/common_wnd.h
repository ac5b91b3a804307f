// CCommonWnd: turns a window's raw input into editing operations. It keeps the
// mouse state with capture, detects triple clicks (timer 1, the double-click
// time after an unhandled double click), scrolls while the mouse drags outside
// the window (timer 2, every 25 ms) and dispatches keys with their Shift and
// Ctrl state to one operation per key and modifier state. Exported by
// Sorvent2 under its own names.
//
// Mouse states: 2 idle -> 1 on a left press or double click -> 2 on the left
// release; 2 -> 0 on a right press -> 2 on the right release. A left press
// during state 0 and a right press during state 1 are ignored.
#pragma once

#include "platform/wnd.h"

// The key operations: for each key four, in the order no modifier, Shift,
// Ctrl, Ctrl+Shift.
#define SORVENT_KEY_OPERATIONS(X)                                                          \
  X(Delete) X(ShiftDelete) X(CtrlDelete) X(CtrlShiftDelete)                                \
  X(Backspace) X(ShiftBackspace) X(CtrlBackspace) X(CtrlShiftBackspace)                    \
  X(Insert) X(ShiftInsert) X(CtrlInsert) X(CtrlShiftInsert)                                \
  X(Home) X(ShiftHome) X(CtrlHome) X(CtrlShiftHome)                                        \
  X(End) X(ShiftEnd) X(CtrlEnd) X(CtrlShiftEnd)                                            \
  X(Up) X(ShiftUp) X(CtrlUp) X(CtrlShiftUp)                                                \
  X(Down) X(ShiftDown) X(CtrlDown) X(CtrlShiftDown)                                        \
  X(PageUp) X(ShiftPageUp) X(CtrlPageUp) X(CtrlShiftPageUp)                                \
  X(PageDown) X(ShiftPageDown) X(CtrlPageDown) X(CtrlShiftPageDown)                        \
  X(Left) X(ShiftLeft) X(CtrlLeft) X(CtrlShiftLeft)                                        \
  X(Right) X(ShiftRight) X(CtrlRight) X(CtrlShiftRight)

class VORPEL_EXPORT CCommonWnd {
 public:
  enum { kTripleClickTimer = 1, kAutoScrollTimer = 2, kAutoScrollInterval = 25 };
  enum { kRightPressed = 0, kLeftPressed = 1, kIdle = 2 };

  CCommonWnd();
  CCommonWnd(const CCommonWnd& other);
  CCommonWnd& operator=(const CCommonWnd& other);
  virtual ~CCommonWnd();

  virtual void InitializeMembers();
  virtual void Init();
  virtual void ProcessChar(UINT ch, UINT repeat, UINT keyData, BOOL shift) = 0;
  // The message form of a character: the host's own character handling.
  virtual LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual RECT GetSelectionRect(POINT point);
  virtual void AutoScrollBy(int dx, int dy) = 0;
  virtual void ProcessDblClk(UINT flags, int x, int y, BOOL& handled) = 0;
  virtual void ProcessTplClk(UINT flags, int x, int y) = 0;
  virtual void ProcessLButtonDown(UINT flags, int x, int y, BOOL& handled) = 0;
  virtual void ProcessLButtonUp(UINT flags, POINT press, POINT previous, POINT current) = 0;
  virtual void ProcessRButtonDown(UINT flags, int x, int y) = 0;
  virtual void ProcessRButtonUp(UINT flags, POINT press, POINT previous, POINT current) = 0;
  virtual void ProcessMouseMove(UINT flags, BOOL capturing, POINT press, POINT previous, POINT current) = 0;
#define SORVENT_DECLARE_KEY(name) virtual void Process##name(UINT repeat) = 0;
  SORVENT_KEY_OPERATIONS(SORVENT_DECLARE_KEY)
#undef SORVENT_DECLARE_KEY

  // Key-down dispatch by key and modifier state; Ctrl+Tab types a tab.
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  // Characters 8 and 127 are dropped (Backspace is a key); the others go to
  // ProcessChar with the Shift state.
  void OnChar(UINT ch, UINT repeat, UINT flags);
  // With Space and Ctrl held, a key-down of any other key types that key's
  // code through the character handling; 1 when taken.
  BOOL OnTranslateAccelerator(const MSG* msg);
  // 1 when the timer was one of the two.
  BOOL OnTimer(HWND window, UINT_PTR id);
  void OnLButtonDown(HWND window, UINT flags, POINT point);
  void DoLButtonDown(HWND window, UINT flags, POINT point);
  void OnLButtonDblClk(HWND window, UINT flags, POINT point);
  void DoProcessTripleClick(HWND window, UINT flags, POINT point);
  void OnLButtonUp(HWND window, UINT flags, POINT point);
  void OnRButtonDown(HWND window, UINT flags, POINT point);
  void DoRButtonDown(HWND window, UINT flags, POINT point);
  void OnRButtonUp(HWND window, UINT flags, POINT point);
  void OnMouseMove(HWND window, UINT flags, POINT point);
  void OnMouseDrag(HWND window, UINT flags, POINT point);
  // Whether a rectangle (client pixels) reaches past the client area shrunk
  // by 4 pixels; the distances are kept and AutoScrollBy is called with them.
  BOOL AutoScroll(HWND window, const RECT& rect);
  void SetCapture(HWND window, UINT flags);
  void ReleaseCapture();
  void SetTplClkTimer(HWND window);
  void KillTplClkTimer(HWND window);
  void SetAutoScrollTimer(HWND window);
  void KillAutoScrollTimer(HWND window);
  void KillTimers(HWND window);
  void OnCmnWndKillFocus(HWND window);

  int MouseState() const { return mouseState_; }
  BOOL Capturing() const { return capturing_; }

 protected:
  // A button release in its press state: back to idle and, while capturing,
  // the capture ended and the points moved on; 1 when the release counts.
  BOOL EndPress(HWND window, int state, POINT point);

  UINT captureFlags_ = 0;
  UINT_PTR tripleClickTimer_ = 0;
  UINT_PTR autoScrollTimer_ = 0;
  BOOL capturing_ = 0;
  int autoScrollX_ = 0, autoScrollY_ = 0;
  POINT press_{0, 0};
  POINT previous_{0, 0};
  POINT current_{0, 0};
  int mouseState_ = kIdle;
};

VORPEL_EXPORT bool operator==(const POINT& a, const POINT& b);
