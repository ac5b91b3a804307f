// TipWindow: the small borderless popup next to a keyboard-map cell that shows
// the keys typing a letter (English font, top band) above the letter itself
// (the Indian-language font, the rest). A window of the system's static class
// that the keyboard map paints; it is shown and hidden, never activated.
#pragma once

#include <memory>
#include <string>

#include "editor/nonmfc_dc.h"
#include "help_grid.h"

class TipWindow {
 public:
  TipWindow() = default;
  ~TipWindow() { Destroy(); }
  TipWindow(const TipWindow&) = delete;
  TipWindow& operator=(const TipWindow&) = delete;

  // Reads [Params] of the settings file when its name is not empty, then makes
  // the hidden window, owned by owner, and the two fonts. 0 when no window.
  BOOL Create(const char* settingsFile, HWND owner, const char* englishFont, const char* indianFont);
  void Destroy();
  // Paints the keys and the letter (display code) and moves the window's
  // top-left corner to the screen point.
  void ShowTip(const char* keys, const char* letter, POINT screen);
  // 1 when the window was hidden and is shown now (or shown and hidden now).
  int Reveal();
  int Conceal();
  // The colours stay the tip's when it is made again (Destroy, Create), so
  // that a host's colours outlive a rebuilt map.
  COLORREF GetBackColor() const { return background_; }
  void SetBackColor(COLORREF colour);
  COLORREF GetTextColor() const { return text_; }
  void SetTextColor(COLORREF colour);

  HWND Window() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int EnglishFontSize() const { return englishSize_; }
  int IndianFontSize() const { return indianSize_; }
  const CGridFont* EnglishFont() const { return englishFont_.get(); }
  const CGridFont* IndianFont() const { return indianFont_.get(); }
  int IsShown() const { return visible_; }

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void PaintTexts(HDC dc);

  HWND window_ = nullptr;
  WNDPROC staticProcedure_ = nullptr;
  int width_ = 50;
  int height_ = 60;
  int englishSize_ = 10;
  int indianSize_ = 22;
  int backRed_ = 255, backGreen_ = 255, backBlue_ = 0;
  int textRed_ = 0, textGreen_ = 0, textBlue_ = 0;
  COLORREF background_ = RGB(255, 255, 0);
  HBRUSH brush_ = nullptr;
  COLORREF text_ = RGB(0, 0, 0);
  std::string englishFontName_;
  std::string indianFontName_;
  std::unique_ptr<CGridFont> englishFont_;
  std::unique_ptr<CGridFont> indianFont_;
  std::unique_ptr<CNonMFCClientDC> dc_;
  int visible_ = 0;
  std::string keys_;
  std::string letter_;
};
