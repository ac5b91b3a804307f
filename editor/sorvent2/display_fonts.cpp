#include "display_fonts.h"

#include <cstring>

#include "editor/geometry.h"
#include "lsm_state.h"
#include "platform/fonts.h"

namespace {

// Takes the first font the enumeration reports and stops.
int TakeFirst(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
  LOGFONTA* out = reinterpret_cast<LOGFONTA*>(data);
  out->lfCharSet = font->lfCharSet;
  out->lfOutPrecision = font->lfOutPrecision;
  out->lfClipPrecision = font->lfClipPrecision;
  out->lfQuality = font->lfQuality;
  out->lfPitchAndFamily = font->lfPitchAndFamily;
  return 0;
}

}  // namespace

void CDisplayFontSet::Init(CNonMFCDC& dc, CLSMState* state, int ilScript, BOOL printer) {
  state_ = state;
  printer_ = printer;
  records_[kIndian].script = ilScript;
  records_[kEnglish].script = 0;
  for (CDisplayFontRecord& r : records_) Build(dc, r);
}

void CDisplayFontSet::Build(CNonMFCDC& dc, CDisplayFontRecord& record) {
  LOGFONTA& lf = record.font;
  lf = LOGFONTA{};
  const char* face = state_ ? state_->GetScriptFont(record.script) : "";
  std::strncpy(lf.lfFaceName, face ? face : "", LF_FACESIZE - 1);
  const int size = state_ ? static_cast<int>(state_->GetScriptFontSize(record.script)) : 0;
  SIZE extent{0, 0};
  GetWindowExtEx(dc.GetSafeHdc(), &extent);
  lf.lfHeight = -MulDiv(size, extent.cy, 72);
  if (!printer_) {
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    if (dpi > 0) lf.lfHeight = lf.lfHeight * 96 / dpi;
  }
  EnumFontFamiliesA(dc.GetSafeHdc(), lf.lfFaceName, TakeFirst, reinterpret_cast<LPARAM>(&lf));

  CNonMFCFont font;
  font.CreateFontIndirectA(&lf);
  HGDIOBJ previous = dc.SelectObject(font.GetSafeHandle());
  TEXTMETRICA tm{};
  dc.GetTextMetricsA(&tm);
  int widths[256] = {};
  const UINT first = tm.tmFirstChar, last = tm.tmLastChar >= tm.tmFirstChar ? tm.tmLastChar : tm.tmFirstChar;
  dc.GetCharWidthA(first, last, widths + first);
  int fallback = 0;
  dc.GetCharWidthA(tm.tmDefaultChar, tm.tmDefaultChar, &fallback);
  for (UINT b = 0; b < 256; ++b)
    if (b < first || b > last) widths[b] = fallback;
  LP2WP(widths, record.widths, 256);
  record.ascent = LP2WP(SIZE{0, tm.tmAscent}).cy;
  record.descent = LP2WP(SIZE{0, tm.tmDescent}).cy;
  dc.SelectObject(previous);
}
