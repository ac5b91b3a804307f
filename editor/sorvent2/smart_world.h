// CSmartWorld: maps the editor engine's world (float, 1/1440 inch) onto a
// window. It keeps the scroll origin, the zoom, the visible area and its
// margins, the scroll bars, the system caret and an off-screen bitmap that
// each line is drawn into and copied to the window in one step, and it
// prepares device contexts with the matching mapping.
//
// Units: L = GetLPPerUnit() and W = GetWPPerUnit() (1440 each in the editor);
// the unit extent b = trunc(L x 100 / zoom) logical units make an inch;
// logical to device: pixels = resolution x logical / b; world to logical:
// trunc(L x (world - scroll origin) / W), each coordinate first held within
// one scroll range of the origin so that logical values stay in 16 bits.
#pragma once

#include "editor/geometry.h"
#include "editor/nonmfc_dc.h"

class CSmartWorld {
 public:
  CSmartWorld() = default;
  CSmartWorld(const CSmartWorld&) = delete;
  CSmartWorld& operator=(const CSmartWorld&) = delete;
  virtual ~CSmartWorld();

  // Maps the drawing DC for a world rectangle (its top-left is the bitmap's
  // top-left), remembers it and makes the bitmap the rectangle's device size.
  virtual CNonMFCDC* PrepareArea(const CWPRect& area);
  // Copies the prepared rectangle from the drawing DC to target (same logical
  // coordinates).
  virtual void ShowArea(CNonMFCDC* target);
  virtual void CreatePlaceCaret();
  virtual void ShowSystemCaret();
  virtual void HideSystemCaret();
  // bar 0 horizontal, 1 vertical; the SB_* codes.
  virtual void OnScrollBarCommand(int bar, int code, int thumb);
  virtual void Reserved() {}
  // Scrolls the window's pixels by a world distance; FALSE when nothing moved.
  virtual BOOL ScrollWindowBy(const CWPPoint& distance);
  virtual void ScrollTo(float x, float y, BOOL redraw);
  virtual void ScrollToOnAxes(const CWPPoint& point, BOOL redraw);
  // By a distance rounded away from zero to whole line steps, one further.
  virtual void ScrollBySteps(float dx, float dy, BOOL redraw);
  virtual void ScrollByStepsOnAxes(const CWPPoint& distance, BOOL redraw);
  virtual void CenterOn(const CWPPoint& point);
  virtual void PageDown();
  virtual void PageUp();
  virtual void Initialize(HWND* window, CNonMFCDC* drawing, int zoom, const CWPSize& worldSize,
                          const CWPPoint& origin, int leftMargin, int topMargin, int rightMargin, int bottomMargin,
                          BOOL hbarShown, BOOL vbarShown, BOOL vertScroll, BOOL horzScroll);
  virtual void ZoomToFit(const CWPSize& size);
  virtual void SetZoom(int percent);
  // The window mapping (margins as viewport origin) and the clip region of
  // the client area.
  virtual void PrepareDC(CNonMFCDC* dc);
  virtual int GetVertResolution();
  virtual int GetHorzResolution();
  virtual CWPSize GetVisibleSize();

  void UpdateClientArea();
  void ComputeSteps();
  void UpdateScrollBars();
  void CreateCaret();
  void PlaceCaret();
  void SetCaretPosition(const CWPPoint& pos);
  void SetCaretSize(const CWPSize& size);
  RECT WorldToLogical(const CWPRect& rect) const;
  CWPRect LogicalToWorld(const RECT& rect) const;
  POINT WorldToLogical(const CWPPoint& point) const;
  CWPPoint LogicalToWorld(POINT point) const;
  // {scroll origin, scroll origin + visible size}
  CWPRect VisibleWorldRect();
  // Frees the off-screen bitmap and the clip region.
  void ReleaseDrawing();

  // The unit extent b: logical units per inch at the zoom.
  int UnitExtent() const;
  int LogicalToDeviceX(int logical);
  int LogicalToDeviceY(int logical);
  float ScrollRange() const { return scrollRange_; }
  const CWPPoint& ScrollOrigin() const { return origin_; }
  const CWPSize& WorldSize() const { return worldSize_; }
  void SetWorldSize(const CWPSize& size) { worldSize_ = size; }
  const RECT& ClientArea() const { return client_; }
  BOOL HBarShown() const { return hbarShown_; }
  BOOL VBarShown() const { return vbarShown_; }
  float HorzLineStep() const { return lineStep_.cx; }
  float VertLineStep() const { return lineStep_.cy; }
  const CWPSize& PageStep() const { return pageStep_; }
  const CWPPoint& CaretPosition() const { return caretPos_; }
  const CWPSize& CaretSize() const { return caretSize_; }
  int Zoom() const { return zoom_; }

 protected:
  // Whether the editor's caret may be shown: the view answers its focus and
  // its caret state.
  virtual BOOL CaretWanted() { return TRUE; }
  // Maps the drawing DC so that the logical point (x, y) is the bitmap's
  // top-left corner.
  void MapDrawing(int x, int y);

  BOOL initialised_ = 0;
  CNonMFCDC* drawing_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ replaced_ = nullptr;
  RECT prepared_{0, 0, 0, 0};
  HRGN clip_ = nullptr;
  SIZE bitmapSize_{0, 0};
  CWPSize caretSize_{0, 0};
  CWPPoint caretPos_{0, 0};
  HWND* window_ = nullptr;
  int zoom_ = 100;
  int resX_ = 96, resY_ = 96;
  CWPPoint origin_{0, 0};
  int margin_[4] = {0, 0, 0, 0};  // left, top, right, bottom
  float scrollRange_ = 0;
  CWPSize pageStep_{0, 0};
  CWPSize lineStep_{0, 0};
  RECT client_{0, 0, 0, 0};
  BOOL vbarShown_ = 0, hbarShown_ = 0;
  BOOL vertScroll_ = 0, horzScroll_ = 0;
  CWPSize worldSize_{0, 0};
  BOOL busy_ = 0;
};
