// Printing the whole text on the printer the user picks, page by page under
// a header.
//
// The header and the body are placed in one unit system, the printer DC's
// logical units (1440 an inch, as the world's): the page's left edge is 5 % of
// the paper width in, the header starts the physical top offset down, the rule
// under it lies below the header's two lines (and not above 600 units), and
// the text starts just below the rule. So the header never runs into the text
// whatever the printer's resolution.
#include <algorithm>
#include <string>

#include "engine/app_lsm.h"
#include "halv_ocx_view.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "resources.h"

namespace {

constexpr int kRuleTop = 600;       // the rule's top at the least
constexpr int kRuleHeight = 30;
constexpr int kRuleToText = 60;     // from the rule to the first line

// While a page is printed only paint messages are handled: nothing that
// could change the document may run in the middle of a page.
BOOL KeepPrinting(HDC, int) {
  MSG msg;
  for (int i = 0; i < 100 && PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i) DispatchMessageA(&msg);
  return TRUE;
}

// A device distance on the printer in the DC's logical units.
int DeviceToLogical(CNonMFCDC& dc, int dx, int dy, bool vertical) {
  POINT p[2] = {{0, 0}, {dx, dy}};
  dc.DPtoLP(p, 2);
  return vertical ? p[1].y - p[0].y : p[1].x - p[0].x;
}

}  // namespace

void CHalvOcxView::PrintAll() {
  if (!initialised_ || printing_) return;
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.Flags = PD_RETURNDC;
  const BOOL chosen = PrintDlgA(&dialog);
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  if (!chosen || !dialog.hDC) return;
  HDC printer = dialog.hDC;
  if (SetAbortProc(printer, KeepPrinting) <= 0) {
    MessageBoxA(nullptr, "Can not connect to your printer. Kindly check your printer settings.", kProductName,
                MB_OK | MB_ICONWARNING);
    DeleteDC(printer);
    return;
  }
  const int width = GetDeviceCaps(printer, PHYSICALWIDTH), height = GetDeviceCaps(printer, PHYSICALHEIGHT);
  const int offsetX = GetDeviceCaps(printer, PHYSICALOFFSETX), offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
  const CWPPoint screenOrigin = origin_;
  CDisplayFontSet printerFonts;
  {
    CHalvDC dc(printer);
    printing_ = 1;
    origin_ = CWPPoint(0, 0);
    printResX_ = GetDeviceCaps(printer, LOGPIXELSX);
    printResY_ = GetDeviceCaps(printer, LOGPIXELSY);
    drawDC_ = &dc;
    drawing_ = &dc;
    MapDrawing(0, 0);
    const int printable = DeviceToLogical(dc, width - 2 * offsetX - static_cast<int>(0.1 * width), 0, false);
    printWidth_ = LP2WP(SIZE{printable, 0}).cx;
    printPage_ = LP2WP(SIZE{DeviceToLogical(dc, width - 2 * offsetX, 0, false),
                            DeviceToLogical(dc, 0, height - 2 * offsetY, true)});
    printerFonts.Init(dc, state_.get(), manager_->GetLanguageScript(props_.language), 1);
    currentFonts_ = &printerFonts;
    text_->FormatAll(0);

    const int left = DeviceToLogical(dc, static_cast<int>(0.05 * width), 0, false);
    const int top = DeviceToLogical(dc, 0, offsetY, true);
    DOCINFOA document{};
    document.cbSize = sizeof document;
    document.lpszDocName = "ildoc";
    if (StartDocA(printer, &document) > 0) {
      int position = 0, page = 1;
      BOOL more = 0;
      do {
        StartPage(printer);
        MapDrawing(0, 0);
        // The header: the left header and the page number below it, the right
        // header at the right, and a rule under both.
        SelectLanguageFont(0);
        RECT header{left, top, left + printable, top};
        const std::string leftText =
            std::string(props_.leftPrintHeader) + "\npage no : " + std::to_string(page);
        dc.DrawTextA(leftText.c_str(), -1, &header, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
        header.right = left + printable;
        const int ruleTop = std::max<int>(kRuleTop, header.bottom);
        header.bottom = ruleTop;
        dc.DrawTextA(leftText.c_str(), -1, &header, DT_LEFT | DT_TOP | DT_NOPREFIX);
        dc.DrawTextA(props_.rightPrintHeader, -1, &header, DT_RIGHT | DT_TOP | DT_NOPREFIX);
        Rectangle(printer, left, ruleTop, left + printable, ruleTop + kRuleHeight);
        const int body[2] = {left, ruleTop + kRuleHeight + kRuleToText};
        float world[2];
        LP2WP(body, world, 2);
        const CWPPoint origin(world[0], world[1]);
        more = text_->PrintPage(this, &position, &origin);
        EndPage(printer);
        ++page;
      } while (more);
    }
    drawDC_ = &offscreen_;
    drawing_ = &offscreen_;
    currentFonts_ = &screenFonts_;
    origin_ = screenOrigin;
    printing_ = 0;
    text_->FormatAll(0);
  }
  EndDoc(printer);
  DeleteDC(printer);
  UpdateAll();  // what was not painted while the pages were made
}
