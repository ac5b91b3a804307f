// What the editor view answers the editor engine (the host view interface),
// how it binds the common window's operations to the text object, and its
// drawing overrides of the smart world.
#include <algorithm>
#include <cstring>

#include "engine/app_lsm.h"
#include "halv_ocx_view.h"

namespace {
// Two to the 31st, exact in a float. GetFormatRect uses it as the width of text that must not wrap
// and as a bottom edge no text is expected to reach.
constexpr float kUnbounded = 2147483648.0f;
}

// ---- CHalvView ------------------------------------------------------------------

void CHalvOcxView::SelectLanguageFont(int lang) {
  // Any nonzero lang takes the Indian record. The font goes into drawDC_, which is the printer's
  // DC while PrintAll runs, so the page header is drawn with the same call as screen text.
  const int index = lang ? CDisplayFontSet::kIndian : CDisplayFontSet::kEnglish;
  drawDC_->SelectDisplayFont(index, Fonts().At(index).font);
}

float CHalvOcxView::GetFontAscent(int lang) { return Fonts().Record(lang).ascent; }
float CHalvOcxView::GetFontDescent(int lang) { return Fonts().Record(lang).descent; }

// Measures the font that is selected in drawDC_ at the moment, so SelectLanguageFont has to come
// first; GetFontAscent reads the stored record instead and needs no selection. The device answers
// in logical units, hence the conversion to world units.
float* CHalvOcxView::GetSelectedFontAscent(float* out) {
  TEXTMETRICA tm{};
  drawDC_->GetTextMetricsA(&tm);
  *out = LP2WP(SIZE{0, tm.tmAscent}).cy;
  return out;
}

// Hands out the view's own selection numbers, not a copy, so a caller that writes through the
// pointer changes the selection itself.
int* CHalvOcxView::GetSelection() { return sel_; }

// Fills the caller's storage and returns the same pointer, so nothing is allocated and the result
// lives as long as the caller's object. GetCaretSize and GetClientRect keep to the same form.
CWPPoint* CHalvOcxView::GetCaretPos(CWPPoint* out) {
  *out = CaretPosition();
  return out;
}

CWPSize* CHalvOcxView::GetCaretSize(CWPSize* out) {
  *out = CaretSize();
  return out;
}

CWPRect* CHalvOcxView::GetClientRect(CWPRect* out) {
  *out = VisibleWorldRect();
  return out;
}

void CHalvOcxView::BeginTextOut() {}
void CHalvOcxView::EndTextOut() {}

// The length comes from strlen, so a zero byte ends the output. No spacing array is passed: the
// glyphs advance by the selected font's own widths. The result is ExtTextOutA's, nonzero on
// success, and 0 for null glyphs.
int CHalvOcxView::TextOut(float x, float y, const char* glyphs) {
  if (!glyphs) return 0;
  const POINT p = WorldToLogical(CWPPoint(x, y));
  return drawDC_->ExtTextOutA(p.x, p.y, 0, nullptr, glyphs, static_cast<UINT>(std::strlen(glyphs)), nullptr);
}

// Starts one horizontal strip of drawing, which EndDrawBand later copies to the window. Only the
// top and bottom of rect count; the strip takes the full visible width.
int CHalvOcxView::BeginDrawBand(const CWPRect* rect) {
  const CWPRect visible = VisibleWorldRect();
  CWPRect band(visible.left, rect->top, visible.right, rect->bottom);
  if (!printing_) {
    // Only what can be seen goes through the bitmap.
    band.top = std::max(band.top, visible.top);
    // The outer max keeps the band from turning inside out when rect lies out of view. With 0 to
    // 100 visible and a rect from 120 to 150, top stays 120, min gives 100, and bottom is lifted
    // back to 120: an empty band.
    band.bottom = std::max(band.top, std::min(band.bottom, visible.bottom));
  }
  // Must come before the fill and the text colour, since both go to drawDC_, and on the screen
  // that is the bitmap being prepared here.
  PrepareArea(band);
  FillBackground(&band);
  drawDC_->SetTextColor(Translate(props_.textColor));
  return 1;
}

int CHalvOcxView::EndDrawBand() {
  // On the printer the text has already gone straight to the page, and without a window there is
  // nowhere to copy the bitmap; both count as success.
  if (printing_ || !window_handle_) return 1;
  CNonMFCClientDC dc(&window_handle_);
  PrepareDC(&dc);
  ShowArea(&dc);
  return 1;
}

void CHalvOcxView::FillBackground(const CWPRect* rect) {
  // Paper is left unpainted, so the background colour is a matter of the screen alone.
  if (printing_) return;
  const RECT r = WorldToLogical(*rect);
  drawDC_->FillSolidRect(&r, Background());
}

void CHalvOcxView::GetFormatRect(const CWPPoint* origin, CWPRect* out) {
  // Printing is tested first, so even a single-line text wraps at the page width on paper. On the
  // screen a single line gets the unbounded width, and other text wraps at the visible width.
  const float width = printing_ ? printWidth_ : props_.singleLine ? kUnbounded : GetVisibleSize().cx;
  *out = CWPRect(0, origin->y, width, kUnbounded - origin->y);
}

// UpdateWindow has the pending paint handled before it returns, so the caller finds the window
// already redrawn.
int CHalvOcxView::UpdateAll() {
  if (!window_handle_) return 0;
  InvalidateRect(window_handle_, nullptr, TRUE);
  UpdateWindow(window_handle_);
  return 1;
}

BOOL CHalvOcxView::CaretWanted() { return hasFocus_ && caretEnabled_ && !printing_; }

// Position and size are handed on before the test, so they follow the text even while the caret is
// not to be seen.
int CHalvOcxView::SetCaretPos(const CWPPoint* pt, const CWPSize* size) {
  SetCaretPosition(*pt);
  SetCaretSize(*size);
  if (CaretWanted()) ShowSystemCaret();
  return 1;
}

// The same test as in ShowCaret: a hide and the show after it are both passed on or both dropped,
// provided focus, enabling and printing do not change in between.
int CHalvOcxView::HideCaret() {
  if (CaretWanted()) HideSystemCaret();
  return 1;
}

int CHalvOcxView::ShowCaret() {
  if (CaretWanted()) ShowSystemCaret();
  return 1;
}

// Acts on a change only, so a repeated call neither creates nor destroys a second time. Without
// the focus, or while printing, just the flag changes.
int CHalvOcxView::EnableCaret(BOOL on) {
  if (on && !caretEnabled_) {
    caretEnabled_ = 1;
    if (hasFocus_ && !printing_) {
      CreatePlaceCaret();
      ShowSystemCaret();
    }
  } else if (!on && caretEnabled_) {
    caretEnabled_ = 0;
    if (hasFocus_ && !printing_) {
      // The system caret is shared by the windows of a message queue, so it is taken down here
      // only while this editor has the focus.
      HideSystemCaret();
      ::DestroyCaret();
    }
  }
  return 1;
}

int CHalvOcxView::GetLanguageKeyboard(int lang) { return state_ ? state_->GetLanguageKeyboard(lang) : 0; }

float CHalvOcxView::GetTextWidth(int lang, const CSmartString* glyphs, int count) {
  if (!glyphs) return 0;
  const float* widths = Fonts().Record(lang).widths;
  // A negative count becomes 0 and one past the end becomes the length, so the loop stays inside
  // the string.
  count = std::clamp(count, 0, glyphs->GetLength());
  float sum = 0;
  // The table is indexed by byte value. Where char is signed, the byte 200 would otherwise become
  // the index -56.
  for (int i = 0; i < count; ++i) sum += widths[static_cast<unsigned char>((*glyphs)[i])];
  return sum;
}

const float* CHalvOcxView::GetCharWidths(int lang) { return Fonts().Record(lang).widths; }

void CHalvOcxView::InvertRect(const CWPRect* rect) {
  // The highlight shows only while the editor has the focus (painting and
  // the focus changes keep to the same rule), so inverting stays paired.
  if (!hasFocus_ || printing_ || !window_handle_) return;
  // Goes straight to the window and not through the offscreen bitmap. Inverting the same rectangle
  // again restores its pixels, which is how a highlight is taken away.
  CNonMFCClientDC dc(&window_handle_);
  PrepareDC(&dc);
  const RECT r = WorldToLogical(*rect);
  dc.InvertRect(&r);
}

BOOL CHalvOcxView::HasFocus() { return hasFocus_; }
BOOL CHalvOcxView::IsStatic() { return props_.isStatic; }

int CHalvOcxView::ScrollBy(const CWPPoint* delta, int) {
  ScrollBySteps(delta->x, delta->y, FALSE);
  return 1;
}

// The bar holds 16-bit values: a text longer than 32767 bytes is shown
// scaled, positions and the thumb by the same factor.
int CHalvOcxView::SetVertScrollPos(int pos, BOOL redraw) {
  if (!window_handle_) return 0;
  // With a range of 65534, position 40000 is shown as 20000. The product is formed in 64 bits
  // because positions above 65538 times 32767 no longer fit an int. The factor comes from
  // vertMax_, so SetVertScrollRange has to run before positions of a new text are set.
  if (vertMax_ > 32767) pos = static_cast<int>(static_cast<int64_t>(pos) * 32767 / vertMax_);
  return SetScrollPos(window_handle_, SB_VERT, pos, redraw);
}

int CHalvOcxView::SetVertScrollRange(int min, int max, BOOL redraw) {
  // Kept unscaled, and before the early return below, so that SetVertScrollPos has the right
  // factor even if the bar was hidden when the range was set.
  vertMax_ = max;
  if (max > 32767) {
    // Scaled before max is cut to 32767, as the division needs the original max.
    min = static_cast<int>(static_cast<int64_t>(min) * 32767 / max);
    max = 32767;
  }
  if (!VBarShown() || !window_handle_) return min;
  return SetScrollRange(window_handle_, SB_VERT, min, max, redraw);
}

BOOL CHalvOcxView::IsSingleLine() { return props_.singleLine; }
int CHalvOcxView::GetLanguage() { return props_.language; }

const char* CHalvOcxView::PropertyFont(int lang) const {
  return lang ? static_cast<const char*>(props_.ilFont) : static_cast<const char*>(props_.engFont);
}

// The face the text is drawn with, which the script engine converts for: the
// state's font of the record's script (a property naming a font of another
// script is kept but not used).
const char* CHalvOcxView::GetFont(int lang) {
  // Before the state object exists the property is the only source of a font name.
  if (!state_) return PropertyFont(lang);
  return state_->GetScriptFont(Fonts().Record(lang).script);
}

int CHalvOcxView::GetFontSize(int lang) { return static_cast<int>(lang ? props_.ilFontSize : props_.engFontSize); }

// ---- CCommonWnd -----------------------------------------------------------------

void CHalvOcxView::ProcessChar(UINT ch, UINT repeat, UINT keyData, BOOL shift) {
  // A static editor refuses typing here, and deleting and backspace further down in the same way.
  // Caret movement and the mouse have no such test, so they still work in static text.
  if (!props_.isStatic) text_->OnChar(this, static_cast<int>(ch), static_cast<int>(repeat), static_cast<int>(keyData), shift);
}

void CHalvOcxView::AutoScrollBy(int, int) {}

void CHalvOcxView::ProcessDblClk(UINT flags, int x, int y, BOOL&) {
  // The text object works in world units, so the mouse handlers convert their pixels before
  // calling it.
  const CWPPoint p = PixelToWorld(x, y);
  text_->OnLButtonDblClk(this, static_cast<int>(flags), &p);
}

void CHalvOcxView::ProcessTplClk(UINT, int, int) {}

void CHalvOcxView::ProcessLButtonDown(UINT flags, int x, int y, BOOL&) {
  const CWPPoint p = PixelToWorld(x, y);
  text_->OnLButtonDown(this, static_cast<int>(flags), &p);
}

void CHalvOcxView::ProcessLButtonUp(UINT flags, POINT, POINT, POINT current) {
  const CWPPoint p = PixelToWorld(current.x, current.y);
  text_->OnLButtonUp(this, static_cast<int>(flags), &p);
}

void CHalvOcxView::ProcessRButtonDown(UINT, int, int) {}
void CHalvOcxView::ProcessRButtonUp(UINT, POINT, POINT, POINT) {}

// Moves are passed on whether or not the mouse is captured; OnMouseDrag gets the flag and has to
// tell the two apart itself.
void CHalvOcxView::ProcessMouseMove(UINT flags, BOOL capturing, POINT, POINT, POINT current) {
  const CWPPoint p = PixelToWorld(current.x, current.y);
  text_->OnMouseDrag(this, static_cast<int>(flags), &p, capturing);
}

void CHalvOcxView::ProcessDelete(UINT repeat) {
  if (!props_.isStatic) text_->OnDelete(this, static_cast<int>(repeat));
}
void CHalvOcxView::ProcessShiftDelete(UINT) {}
void CHalvOcxView::ProcessCtrlDelete(UINT repeat) {
  if (!props_.isStatic) text_->OnCtrlDelete(this, static_cast<int>(repeat));
}
void CHalvOcxView::ProcessCtrlShiftDelete(UINT) {}
void CHalvOcxView::ProcessBackspace(UINT repeat) {
  if (!props_.isStatic) text_->OnBackspace(this, static_cast<int>(repeat));
}
// With any modifier Backspace does what it does alone, so the static test in ProcessBackspace
// covers these three as well. Ctrl+Delete, by contrast, has an operation of its own.
void CHalvOcxView::ProcessShiftBackspace(UINT repeat) { ProcessBackspace(repeat); }
void CHalvOcxView::ProcessCtrlBackspace(UINT repeat) { ProcessBackspace(repeat); }
void CHalvOcxView::ProcessCtrlShiftBackspace(UINT repeat) { ProcessBackspace(repeat); }
void CHalvOcxView::ProcessInsert(UINT) {}
void CHalvOcxView::ProcessShiftInsert(UINT) {}
void CHalvOcxView::ProcessCtrlInsert(UINT) {}
void CHalvOcxView::ProcessCtrlShiftInsert(UINT) {}
// In the movement operations from here on the last argument is 1 for the Shift form and 0 for the
// plain one. The repeat count is dropped, so one call makes one move.
void CHalvOcxView::ProcessHome(UINT) { text_->MoveLineStart(this, 0); }
void CHalvOcxView::ProcessShiftHome(UINT) { text_->MoveLineStart(this, 1); }
void CHalvOcxView::ProcessCtrlHome(UINT) { text_->MoveTextStart(this, 0); }
void CHalvOcxView::ProcessCtrlShiftHome(UINT) { text_->MoveTextStart(this, 1); }
void CHalvOcxView::ProcessEnd(UINT) { text_->MoveLineEnd(this, 0); }
void CHalvOcxView::ProcessShiftEnd(UINT) { text_->MoveLineEnd(this, 1); }
void CHalvOcxView::ProcessCtrlEnd(UINT) { text_->MoveTextEnd(this, 0); }
void CHalvOcxView::ProcessCtrlShiftEnd(UINT) { text_->MoveTextEnd(this, 1); }
void CHalvOcxView::ProcessUp(UINT) { text_->MoveLineUp(this, 0); }
void CHalvOcxView::ProcessShiftUp(UINT) { text_->MoveLineUp(this, 1); }
// Ctrl with Up, Down, Page Up or Page Down does nothing; it does not fall back to the plain move.
void CHalvOcxView::ProcessCtrlUp(UINT) {}
void CHalvOcxView::ProcessCtrlShiftUp(UINT) {}
void CHalvOcxView::ProcessDown(UINT) { text_->MoveLineDown(this, 0); }
void CHalvOcxView::ProcessShiftDown(UINT) { text_->MoveLineDown(this, 1); }
void CHalvOcxView::ProcessCtrlDown(UINT) {}
void CHalvOcxView::ProcessCtrlShiftDown(UINT) {}
void CHalvOcxView::ProcessPageUp(UINT) { text_->MovePageUp(this, 0); }
void CHalvOcxView::ProcessShiftPageUp(UINT) { text_->MovePageUp(this, 1); }
void CHalvOcxView::ProcessCtrlPageUp(UINT) {}
void CHalvOcxView::ProcessCtrlShiftPageUp(UINT) {}
void CHalvOcxView::ProcessPageDown(UINT) { text_->MovePageDown(this, 0); }
void CHalvOcxView::ProcessShiftPageDown(UINT) { text_->MovePageDown(this, 1); }
void CHalvOcxView::ProcessCtrlPageDown(UINT) {}
void CHalvOcxView::ProcessCtrlShiftPageDown(UINT) {}
void CHalvOcxView::ProcessLeft(UINT) { text_->MoveCharLeft(this, 0); }
void CHalvOcxView::ProcessShiftLeft(UINT) { text_->MoveCharLeft(this, 1); }
void CHalvOcxView::ProcessCtrlLeft(UINT) { text_->MoveWordLeft(this, 0); }
void CHalvOcxView::ProcessCtrlShiftLeft(UINT) { text_->MoveWordLeft(this, 1); }
void CHalvOcxView::ProcessRight(UINT) { text_->MoveCharRight(this, 0); }
void CHalvOcxView::ProcessShiftRight(UINT) { text_->MoveCharRight(this, 1); }
void CHalvOcxView::ProcessCtrlRight(UINT) { text_->MoveWordRight(this, 0); }
void CHalvOcxView::ProcessCtrlShiftRight(UINT) { text_->MoveWordRight(this, 1); }

// ---- CSmartWorld ------------------------------------------------------------------

CNonMFCDC* CHalvOcxView::PrepareArea(const CWPRect& area) {
  if (printing_) return drawDC_;
  return CSmartWorld::PrepareArea(area);
}

void CHalvOcxView::ShowArea(CNonMFCDC* target) {
  if (!printing_) CSmartWorld::ShowArea(target);
}

// The resolutions and the visible size switch on printing_ together, so conversions and paging see
// the printer's values that PrintAll stored. Those must be set before anything is mapped or
// formatted for the page.
int CHalvOcxView::GetVertResolution() { return printing_ ? printResY_ : CSmartWorld::GetVertResolution(); }
int CHalvOcxView::GetHorzResolution() { return printing_ ? printResX_ : CSmartWorld::GetHorzResolution(); }

CWPSize CHalvOcxView::GetVisibleSize() { return printing_ ? printPage_ : CSmartWorld::GetVisibleSize(); }
