/*
 * Shows a push button over the shared caption machinery and turns the contained window's command
 * notices into events. Stock setters ask the container first and announce the change afterwards,
 * so a refused value is never stored.
 */
#include "il_button.h"

CILButton::CILButton() : CILCaptionControl({buttonid::kLanguageID, buttonid::kFontName, buttonid::kFontsize}) {}

HWND CILButton::CreateContained(HWND parent, int width, int height) {
  return CreateButton(parent, WS_TABSTOP | BS_PUSHBUTTON, width, height);
}

// put_Enabled gets the value already stored, because a fresh window does not know it yet.
void CILButton::ApplyWindowState() { put_Enabled(enabled_); }

// A push button without the notify style hears only of clicks from the
// system; the others come when a container gives it that style.
void CILButton::OnCommand(WORD code, WORD id) {
  if (id != 1) return;
  switch (code) {
    case BN_CLICKED:
      Raise(buttonid::kOnClicked);
      break;
    case BN_DOUBLECLICKED:
      Raise(buttonid::kOnDoubleClicked);
      break;
    case BN_DISABLE:
      Raise(buttonid::kOnDisable);
      break;
    case BN_HILITE:
      Raise(buttonid::kOnHilite);
      break;
    case BN_UNHILITE:
      Raise(buttonid::kOnUnHilite);
      break;
    default:
      break;
  }
}

// The results are dropped: a container that refuses the back colour still gets the appearance set.
void CILButton::QuickActivate(OLE_COLOR foreColor, OLE_COLOR backColor, SHORT appearance) {
  put_ForeColor(foreColor);
  put_BackColor(backColor);
  put_Appearance(appearance);
}

HRESULT CILButton::get_BackColor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = backColor_;
  return S_OK;
}

HRESULT CILButton::put_BackColor(OLE_COLOR value) {
  // S_FALSE is a success code, so a caller that tests only for failure does not notice the
  // refusal.
  if (!StockRequest(stockid::kBackColor)) return S_FALSE;
  backColor_ = value;
  StockChanged(stockid::kBackColor);
  return S_OK;
}

HRESULT CILButton::get_Appearance(SHORT* out) {
  if (!out) return E_POINTER;
  *out = appearance_;
  return S_OK;
}

HRESULT CILButton::put_Appearance(SHORT value) {
  if (!StockRequest(stockid::kAppearance)) return S_FALSE;
  appearance_ = value;
  StockChanged(stockid::kAppearance);
  return S_OK;
}

