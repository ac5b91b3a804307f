// The keyboard map: for one language, every letter the phonetic keyboard
// types, arranged by the language's layout file. Pointing at a letter shows
// its keys in the tip window; clicking it tells the host which letter was
// chosen (Click, then LastClickedCellText).
//
// CKeyboardMapView owns the grid, the layout cache and the tip window and
// handles the window's messages; CKeyboardMapControl carries the control's
// properties (the members of IKeyboardMap, dispids 1 to 15) and its window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control_window.h"
#include "keyboard_layout.h"
#include "tip_window.h"

class CKeyboardMapView;

// The map's grid: cells painted in the row colours with the group borders of
// the layout, the window colour elsewhere, no focus rectangle.
class CKeyboardMapGrid : public CHelpGrid {
 public:
  explicit CKeyboardMapGrid(CKeyboardMapView& view) : view_(view) {}
  void FillBeyondCells(CNonMFCDC& dc, const RECT& update, int firstRow, int lastRow, int firstColumn, int lastColumn,
                       const RECT& lastCell, int rows, int columns) override;
  void AfterCellDrawn(CNonMFCDC& dc, const RECT& cell, int row, int column) override;
  void DrawCellBackground(CNonMFCDC& dc, const RECT& cell, int row, int column) override;
  void DrawFocusCell(HWND window, CNonMFCDC& dc, int row, int column, int erase) override;

 private:
  int Borders(int row, int column, COLORREF colours[4]) const;
  CKeyboardMapView& view_;
};

class CKeyboardMapView : public CLayoutOwner {
 public:
  CKeyboardMapView() = default;
  ~CKeyboardMapView() override;

  // On window creation: binds the language, builds its layout and makes the
  // tip. 1 when started; a failed start leaves the view stopped.
  int Start(HWND window);
  void Stop();
  // Put ILanguage while started: the map of the requested language (no
  // other one when it is not installed: the grid then stays empty).
  void ChangeLanguage();
  // Font sizes and colours changed while started.
  void Rebuild();
  // Handles a message after the start; false when it is not the view's.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The ISCII letter of the last clicked cell ("" for none).
  std::string LastClickedLetter() const;

  // CLayoutOwner
  HWND LayoutWindow() override { return window_; }
  CHelpGrid& LayoutGrid() override { return *grid_; }
  CCellPair* MakePair(const std::string& letter, const std::string& keys) override;

  int Started() const { return started_; }
  CHelpGrid* Grid() const { return grid_.get(); }
  CKeyboardLayout* Layout() const { return layout_; }
  TipWindow& Tip() { return tip_; }
  int LanguageInUse() const { return languageInUse_; }

  // Settings, with their defaults.
  std::string keyboardName = "phonetic";
  std::string indianFont;
  int indianFontSize = 16;
  std::string englishFont;
  int englishFontSize = 10;
  int requestedLanguage = 1;
  COLORREF oddRowColour = RGB(251, 246, 222);
  COLORREF evenRowColour = RGB(255, 255, 255);
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF windowColour = RGB(255, 255, 255);

 private:
  void ClearCells();
  void MakeTip();
  void OnMouseMove(int x, int y);
  // Binds a manager for the language, reads its data folder and gives the
  // manager back; 0 when no manager is had.
  int DataFolderOf(int language, std::string& folder);

  HWND window_ = nullptr;
  int lastColumn_ = 0;
  int lastRow_ = 0;
  int started_ = 0;
  int languageInUse_ = 1;
  HCURSOR hand_ = nullptr;
  std::unique_ptr<CKeyboardMapGrid> grid_;
  CKeyboardLayout* layout_ = nullptr;
  CLayoutCache cache_;
  TipWindow tip_;
  std::vector<std::unique_ptr<CCellPair>> pairs_;
};

class CKeyboardMapControl : public CControlWindow {
 public:
  enum : DISPID {
    kDispILFont = 1,
    kDispILFontSize,
    kDispEngFont,
    kDispEngFontSize,
    kDispILanguage,
    kDispILKeyboard,
    kDispLastClickedCellText,
    kDispIsOK,
    kDispILFontFilename,
    kDispTipBgcolor,
    kDispTipTextColor,
    kDispOddRowColor,
    kDispEvenRowColor,
    kDispTextColor,
    kDispWindowColor,
  };
  ~CKeyboardMapControl() override;

  HRESULT get_ILFont(BSTR* out);
  HRESULT put_ILFont(BSTR value);
  HRESULT get_ILFontSize(short* out);
  HRESULT put_ILFontSize(short value);
  HRESULT get_EngFont(BSTR* out);
  HRESULT put_EngFont(BSTR value);
  HRESULT get_EngFontSize(short* out);
  HRESULT put_EngFontSize(short value);
  HRESULT get_ILanguage(short* out);
  HRESULT put_ILanguage(short value);
  HRESULT get_ILKeyboard(BSTR* out);
  HRESULT put_ILKeyboard(BSTR value);
  HRESULT get_LastClickedCellText(BSTR* out);
  HRESULT get_IsOK(LONG* out);
  HRESULT get_ILFontFilename(BSTR* out);
  HRESULT put_ILFontFilename(BSTR value);
  HRESULT get_TipBgcolor(OLE_COLOR* out);
  HRESULT put_TipBgcolor(OLE_COLOR value);
  HRESULT get_TipTextColor(OLE_COLOR* out);
  HRESULT put_TipTextColor(OLE_COLOR value);
  HRESULT get_OddRowColor(OLE_COLOR* out);
  HRESULT put_OddRowColor(OLE_COLOR value);
  HRESULT get_EvenRowColor(OLE_COLOR* out);
  HRESULT put_EvenRowColor(OLE_COLOR value);
  HRESULT get_TextColor(OLE_COLOR* out);
  HRESULT put_TextColor(OLE_COLOR value);
  HRESULT get_WindowColor(OLE_COLOR* out);
  HRESULT put_WindowColor(OLE_COLOR value);

  CKeyboardMapView& View() { return view_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const char* ControlName() const override { return "KeyboardMap"; }

 private:
  HRESULT PutColour(COLORREF& field, OLE_COLOR value, DISPID dispid);
  CKeyboardMapView view_;
};
