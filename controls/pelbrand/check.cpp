#include "check.h"

CCheck::CCheck() : CILCaptionControl({checkid::kLanguageID, checkid::kFontName, checkid::kFontsize}) {}

HWND CCheck::CreateContained(HWND parent, int width, int height) {
  return CreateButton(parent, BS_AUTO3STATE, width, height);
}

// Without the script engine the box still takes its states, so that a
// stored check state is neither hidden nor lost when the box is saved again.
void CCheck::ApplyWindowState() {
  put_Enabled(enabled_);
  put_Appearance(appearance_);
  put_Tristate(tristate_);
  SetCheck(check_);
}

void CCheck::OnContainedMessage(UINT message, WPARAM, LPARAM l) {
  // Raised on the press: a handler sees the state from before the click.
  if (message == WM_LBUTTONDOWN) Raise(checkid::kOnClick, {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
}

// The state the user left goes back to the control, for a window made again.
void CCheck::OnWindowDestroying() {
  if (contained_) check_ = static_cast<SHORT>(SendMessageA(contained_, BM_GETCHECK, 0, 0));
}

HRESULT CCheck::get_TabStop(BOOL* out) {
  if (!out) return E_POINTER;
  *out = tabStop_ ? -1 : 0;
  return S_OK;
}

HRESULT CCheck::put_TabStop(BOOL value) {
  if (!StockRequest(stockid::kTabStop)) return S_FALSE;
  tabStop_ = value;
  StockChanged(stockid::kTabStop);
  return S_OK;
}

HRESULT CCheck::get_Appearance(SHORT* out) {
  if (!out) return E_POINTER;
  if (contained_)
    *out = (GetWindowLongA(contained_, GWL_STYLE) & BS_FLAT) ? 0 : 1;
  else
    *out = appearance_;
  return S_OK;
}

HRESULT CCheck::put_Appearance(SHORT value) {
  if (!StockRequest(stockid::kAppearance)) return S_FALSE;
  appearance_ = value;
  if (contained_) {
    SetContainedStyle(BS_FLAT, value == 0);
    InvalidateRect(contained_, nullptr, TRUE);
  }
  StockChanged(stockid::kAppearance);
  return S_OK;
}

HRESULT CCheck::SetCheck(SHORT state) {
  if (!contained_) {
    check_ = state;
    return S_FALSE;
  }
  SendMessageA(contained_, BM_SETCHECK, static_cast<WPARAM>(static_cast<LONG_PTR>(state)), 0);
  return S_OK;
}

HRESULT CCheck::GetCheck(SHORT* state) {
  if (!state) return E_POINTER;
  if (!contained_) {
    *state = check_;
    return S_FALSE;
  }
  *state = static_cast<SHORT>(SendMessageA(contained_, BM_GETCHECK, 0, 0));
  return S_OK;
}

HRESULT CCheck::get_Tristate(LONG* out) {
  if (!out) return E_POINTER;
  *out = tristate_;
  return S_OK;
}

HRESULT CCheck::put_Tristate(LONG value) {
  if (contained_) {
    const LONG style = GetWindowLongA(contained_, GWL_STYLE);
    const LONG type = value ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
    if ((style & BS_TYPEMASK) != type) SetWindowLongA(contained_, GWL_STYLE, (style & ~BS_TYPEMASK) | type);
  }
  tristate_ = value;
  CustomChanged(checkid::kTristate);
  return S_OK;
}

HRESULT CCheck::get_Check(SHORT* out) { return GetCheck(out); }

HRESULT CCheck::put_Check(SHORT value) {
  SetCheck(value);
  CustomChanged(checkid::kCheck);
  return S_OK;
}
