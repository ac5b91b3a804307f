/*
 * Keeps the caption and foreground colour of a control built on a contained button, with source_
 * as the one copy of the text. The window first shows source_ unconverted; once the control is
 * ready, RefreshText sends it through ConvertToFontCode, and a language change does so again. A
 * colour put here is only stored and announced.
 */
#include "caption_control.h"

HWND CILCaptionControl::CreateButton(HWND parent, DWORD style, int width, int height) {
  return CreateWindowExA(0, "BUTTON", source_, WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, parent,
                         reinterpret_cast<HMENU>(1), nullptr, nullptr);
}

void CILCaptionControl::ApplyReady() {
  ApplyLanguageFont();
  RefreshText();
  CreateDisplayFont(fontName_, fontSize_);
}

void CILCaptionControl::RefreshText() {
  if (contained_) SetWindowTextA(contained_, ConvertToFontCode(source_));
}

void CILCaptionControl::OnLanguageChanged() {
  if (!ready_) return;
  InitManagerForLanguage();
  RefreshText();
}

HRESULT CILCaptionControl::get_Caption(BSTR* out) {
  if (!out) return E_POINTER;
  *out = ToBstr(source_, true);
  return S_OK;
}

HRESULT CILCaptionControl::put_Caption(BSTR value) {
  const CSmartString caption = FromBstr(value);
  if (caption.IsEmpty()) return S_OK;
  source_ = caption;
  if (ready_) RefreshText();
  CustomChanged(stockid::kCaption);
  return S_OK;
}

HRESULT CILCaptionControl::get_ForeColor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = foreColor_;
  return S_OK;
}

HRESULT CILCaptionControl::put_ForeColor(OLE_COLOR value) {
  // A refused request leaves the old colour and is reported as S_FALSE, not as an error.
  if (!StockRequest(stockid::kForeColor)) return S_FALSE;
  foreColor_ = value;
  StockChanged(stockid::kForeColor);
  return S_OK;
}
