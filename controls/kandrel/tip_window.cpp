/*
 * Runs a popup of the system's STATIC class as a tip with two bands of text, drawn by a window
 * procedure of its own. Create makes the window hidden and ties the object to it through a window
 * property, by which Procedure finds the object again. ShowTip stores the texts, paints and moves
 * the window, while Reveal and Conceal change only whether it is visible. PaintTexts serves both
 * ShowTip and WM_PAINT, so both draw the same picture. Destroy undoes Create but keeps the sizes
 * and colours for the next one.
 */
#include "tip_window.h"

#include "platform/profile.h"

namespace {

const char kTipProperty[] = "KandrelTip";

}  // namespace

BOOL TipWindow::Create(const char* settingsFile, HWND owner, const char* englishFont, const char* indianFont) {
  Destroy();
  if (settingsFile && *settingsFile) {
    auto number = [&](const char* key, int missing) {
      return static_cast<int>(GetPrivateProfileIntA("Params", key, missing, settingsFile));
    };
    // A missing key reads as 0, so a 0 in the file leaves the field alone too.
    auto size = [&](const char* key, int& field) {
      if (const int value = number(key, 0)) field = value;
    };
    // 0 is a valid colour part, so -1 marks the missing key instead.
    auto part = [&](const char* key, int& field) {
      if (const int value = number(key, -1); value != -1) field = value;
    };
    size("TIP_WND_WIDTH", width_);
    size("TIP_WND_HEIGHT", height_);
    size("TIP_ENGFONT_SIZE", englishSize_);
    size("TIP_ILFONT_SIZE", indianSize_);
    part("TIP_BGCOLOR_R", backRed_);
    part("TIP_BGCOLOR_G", backGreen_);
    part("TIP_BGCOLOR_B", backBlue_);
    part("TIP_TEXTCOLOR_R", textRed_);
    part("TIP_TEXTCOLOR_G", textGreen_);
    part("TIP_TEXTCOLOR_B", textBlue_);
  }
  background_ = RGB(backRed_, backGreen_, backBlue_);
  window_ = CreateWindowExA(0, "STATIC", "Tip", WS_POPUP | WS_BORDER, 0, 0, width_, height_, owner, nullptr, nullptr,
                            nullptr);
  if (!window_) return 0;
  ShowWindow(window_, SW_HIDE);
  visible_ = 0;
  // The tip paints its own texts whenever it is painted, so a repaint never
  // brings back the static control's caption.
  SetPropA(window_, kTipProperty, this);
  // The property must already be on the window: without it Procedure passes messages to
  // DefWindowProcA. The old procedure is kept for the messages the tip does not handle itself.
  staticProcedure_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
  englishFontName_ = englishFont ? englishFont : "";
  indianFontName_ = indianFont ? indianFont : "";
  brush_ = CreateSolidBrush(background_);
  text_ = RGB(textRed_, textGreen_, textBlue_);
  dc_ = std::make_unique<CNonMFCClientDC>(&window_);
  englishFont_ = std::make_unique<CGridFont>(dc_->GetSafeHdc(), englishFontName_, englishSize_);
  indianFont_ = std::make_unique<CGridFont>(dc_->GetSafeHdc(), indianFontName_, indianSize_);
  return 1;
}

void TipWindow::Destroy() {
  englishFont_.reset();
  indianFont_.reset();
  dc_.reset();
  if (brush_) DeleteObject(brush_);
  brush_ = nullptr;
  // An owned window goes when its owner is destroyed, so the handle may no longer be valid.
  if (window_ && IsWindow(window_)) {
    // The static control's own procedure sees its window to the end.
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(staticProcedure_));
    RemovePropA(window_, kTipProperty);
    DestroyWindow(window_);
  }
  window_ = nullptr;
  visible_ = 0;
}

void TipWindow::SetBackColor(COLORREF colour) {
  background_ = colour;
  // Create rebuilds the colour from these parts, so they must follow it.
  backRed_ = GetRValue(colour);
  backGreen_ = GetGValue(colour);
  backBlue_ = GetBValue(colour);
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(colour);
}

void TipWindow::SetTextColor(COLORREF colour) {
  text_ = colour;
  textRed_ = GetRValue(colour);
  textGreen_ = GetGValue(colour);
  textBlue_ = GetBValue(colour);
}

void TipWindow::PaintTexts(HDC dc) {
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, brush_);
  SetBkColor(dc, background_);
  ::SetTextColor(dc, text_);
  // The keys get 0.4 of the window's height, 24 pixels of 60, and the letter the rest of the
  // client area.
  const int split = static_cast<int>(0.4 * height_);
  RECT band{client.left, 0, client.right, split};
  HGDIOBJ old = SelectObject(dc, englishFont_ ? englishFont_->font : nullptr);
  DrawTextA(dc, keys_.c_str(), -1, &band, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  band = RECT{client.left, split, client.right, client.bottom};
  SelectObject(dc, indianFont_ ? indianFont_->font : nullptr);
  DrawTextA(dc, letter_.c_str(), -1, &band, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  if (old) SelectObject(dc, old);
}

void TipWindow::ShowTip(const char* keys, const char* letter, POINT screen) {
  if (!window_) return;
  // Stored before painting, because a later WM_PAINT draws from these copies.
  keys_ = keys ? keys : "";
  letter_ = letter ? letter : "";
  PaintTexts(dc_->GetSafeHdc());
  MoveWindow(window_, screen.x, screen.y, width_, height_, TRUE);
}

int TipWindow::Reveal() {
  if (!window_ || visible_) return 0;
  // The flags make the zero position and size ignored and leave the active window as it is.
  SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(window_);
  visible_ = 1;
  return 1;
}

int TipWindow::Conceal() {
  if (!window_ || !visible_) return 0;
  ShowWindow(window_, SW_HIDE);
  visible_ = 0;
  return 1;
}

LRESULT TipWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* tip = static_cast<TipWindow*>(GetPropA(window, kTipProperty));
  if (!tip) return DefWindowProcA(window, message, wParam, lParam);
  // PaintTexts fills the whole client area itself, so an erase before it would only add flicker.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // BeginPaint marks the area as painted; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &paint);
    tip->PaintTexts(dc);
    EndPaint(window, &paint);
    return 0;
  }
  return CallWindowProcA(tip->staticProcedure_, window, message, wParam, lParam);
}
