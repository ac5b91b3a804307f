/*
 * Runs the keyboard map's window, from creation through painting and mouse input to the properties
 * the host sets. WindowProc starts and stops the view and offers it the other messages first; the
 * view passes painting and scrolling to the grid, which asks the current layout for each cell's
 * borders. Filled cells carry raw pointers into pairs_, read for the tip, the cursor and the
 * clicked letter. So the cells are emptied before the pairs are freed, and a new map is built only
 * after that.
 */
#include "keyboard_map.h"

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "language_binding.h"

namespace {

// Kandrel's hand cursor: the pointer over a letter.
constexpr int kHandCursor = 201;

// LineTo leaves out its end point, so a line drawn to cell.right ends on the cell's last pixel, at
// right - 1.
void Line(CNonMFCDC& dc, COLORREF colour, int x0, int y0, int x1, int y1) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = dc.SelectObject(pen);
  dc.MoveToEx(x0, y0);
  dc.LineTo(x1, y1);
  dc.SelectObject(old);
  DeleteObject(pen);
}

}  // namespace

// ---- The grid's painting ----

int CKeyboardMapGrid::Borders(int row, int column, COLORREF colours[4]) const {
  const CKeyboardLayout* layout = view_.Layout();
  if (!layout) return 0;
  // Starts empty, so a row + 1 for which the grid gives no text counts as empty and the cell gets
  // its bottom edge.
  std::string below;
  GetCellText(row + 1, column, below);
  return layout->GetCellBorders(RowCount(), below.empty() ? 1 : 0, row, column, colours);
}

void CKeyboardMapGrid::DrawCellBackground(CNonMFCDC& dc, const RECT& cell, int row, int column) {
  COLORREF colours[4];
  if (!Borders(row, column, colours)) {
    dc.FillSolidRect(&cell, view_.windowColour);
    return;
  }
  // Rows are counted from 0 here but from one in the colour names: row 0 is the first, hence odd,
  // row.
  const COLORREF fill = row % 2 == 0 ? view_.oddRowColour : view_.evenRowColour;
  dc.FillSolidRect(&cell, fill);
  dc.SetBkColor(fill);
  dc.SetTextColor(view_.textColour);
}

// The group's edges, after the text, on the full cell: each edge in the
// colour the layout file gave that side.
void CKeyboardMapGrid::AfterCellDrawn(CNonMFCDC& dc, const RECT& cell, int row, int column) {
  COLORREF colours[4];
  // With flags 0 the colours are never filled in, but then none of the lines below is drawn
  // either.
  const int flags = Borders(row, column, colours);
  if (flags & kBorderLeft) Line(dc, colours[0], cell.left, cell.top, cell.left, cell.bottom);
  if (flags & kBorderTop) Line(dc, colours[2], cell.left, cell.top, cell.right, cell.top);
  if (flags & kBorderRight) Line(dc, colours[1], cell.right - 1, cell.top, cell.right - 1, cell.bottom);
  if (flags & kBorderBottom) Line(dc, colours[3], cell.left, cell.bottom - 1, cell.right, cell.bottom - 1);
}

void CKeyboardMapGrid::FillBeyondCells(CNonMFCDC& dc, const RECT& update, int, int, int, int, const RECT& lastCell,
                                       int, int) {
  // Two strips cover what lies outside the cells; they overlap in the corner. If the last cell
  // ends at 300 and the update at 400, the right strip is 300 to 400; a strip without extent is
  // skipped.
  const RECT right{lastCell.right, update.top, update.right, update.bottom};
  const RECT below{update.left, lastCell.bottom, update.right, update.bottom};
  for (const RECT& r : {right, below})
    if (r.left < r.right && r.top < r.bottom) dc.FillSolidRect(&r, view_.windowColour);
}

void CKeyboardMapGrid::DrawFocusCell(HWND, CNonMFCDC&, int, int, int) {}

// ---- The view ----

CKeyboardMapView::~CKeyboardMapView() { Stop(); }

CCellPair* CKeyboardMapView::MakePair(const std::string& letter, const std::string& keys) {
  // Each pair is allocated on its own, so the pointers held by the grid stay valid while the
  // vector grows.
  pairs_.push_back(std::make_unique<CCellPair>(CCellPair{letter, keys}));
  return pairs_.back().get();
}

int CKeyboardMapView::DataFolderOf(int language, std::string& folder) {
  CAppLSM* manager = HalvLSMStub::StubGetAppLSMOnlyQel(language);
  if (!manager) return 0;
  CSmartString path;
  GetLanguageDataFolder(manager, language, path, KandrelModule());
  folder = static_cast<const char*>(path);
  HalvLSMStub::StubFreeAppLSM(manager);
  return 1;
}

int CKeyboardMapView::Start(HWND window) {
  if (started_) return 1;
  window_ = window;
  hand_ = LoadCursorA(KandrelModule(), MAKEINTRESOURCEA(kHandCursor));
  grid_ = std::make_unique<CKeyboardMapGrid>(*this);
  grid_->Attach(window);
  bool ok = false;
  if (CAppLSM* manager = HalvLSMStub::StubGetAppLSMOnlyQel(requestedLanguage)) {
    const int language = ChooseUsableLanguage(manager, requestedLanguage);
    CSmartString folder;
    if (language >= 0 && GetLanguageDataFolder(manager, language, folder, KandrelModule())) {
      // This manager served only to choose the language and find the folder. It goes back before
      // the cache binds its own, and the null keeps the free after this block from running twice.
      HalvLSMStub::StubFreeAppLSM(manager);
      manager = nullptr;
      languageInUse_ = language;
      // Open succeeds even when the layout file fails to load, so the null check on TakeLayout is
      // what catches a missing map.
      ok = cache_.Open(language, keyboardName.c_str(), indianFont.c_str(), indianFontSize, englishFont.c_str(),
                       englishFontSize, folder) &&
           (layout_ = cache_.TakeLayout(language, keyboardName.c_str(), this)) != nullptr;
    }
    if (manager) HalvLSMStub::StubFreeAppLSM(manager);
  }
  if (!ok) {
    started_ = 0;
    Stop();
    return 0;
  }
  layout_->Build();
  MakeTip();
  // Set last: until then HandleMessage turns every message away, so none meets a half-built map.
  started_ = 1;
  return 1;
}

// Also cleans up after a failed Start, and may run again from the destructor after WM_DESTROY. The
// cells are cleared while grid and pairs both exist, and layout_ is dropped before Close destroys
// the layout it points to.
void CKeyboardMapView::Stop() {
  tip_.Destroy();
  ClearCells();
  grid_.reset();
  layout_ = nullptr;
  cache_.Close();
  if (hand_) DestroyCursor(hand_);
  hand_ = nullptr;
  started_ = 0;
}

void CKeyboardMapView::ClearCells() {
  if (grid_)
    for (int r = 0; r < grid_->RowCount(); ++r)
      for (int c = 0; c < grid_->ColumnCount(); ++c) {
        grid_->SetCellData(r, c, nullptr);
        grid_->SetCellText(r, c, "");
      }
  pairs_.clear();
}

void CKeyboardMapView::MakeTip() {
  // Works on copies, so a font replaced by the script's standard one does not alter the settings.
  // Without a manager the names go to the tip unchecked.
  std::string indian = indianFont, english = englishFont;
  if (CAppLSM* manager = HalvLSMStub::StubGetAppLSMOnlyQel(requestedLanguage)) {
    auto check = [&](std::string& font, int script) {
      if (font.empty() || !manager->IsFontOfScript(script, font.c_str())) {
        const char* standard = manager->GetDefaultUIFont(script);
        font = standard ? standard : "";
      }
    };
    check(indian, manager->GetLanguageScript(requestedLanguage));
    check(english, 0);
    HalvLSMStub::StubFreeAppLSM(manager);
  }
  tip_.Destroy();
  tip_.Create("", window_, english.c_str(), indian.c_str());
}

void CKeyboardMapView::ChangeLanguage() {
  ClearCells();
  layout_ = nullptr;
  std::string folder;
  if (DataFolderOf(requestedLanguage, folder)) {
    languageInUse_ = requestedLanguage;
    // A language shown before is found in the cache and not loaded again. The result can be
    // ignored, since TakeLayout gives null if the layout is not there; the cells then stay empty
    // and started_ stays 1.
    cache_.AddLayout(requestedLanguage, keyboardName.c_str(), indianFont.c_str(), indianFontSize,
                     englishFont.c_str(), englishFontSize, folder.c_str());
    layout_ = cache_.TakeLayout(requestedLanguage, keyboardName.c_str(), this);
    if (layout_) layout_->Build();
  }
  InvalidateRect(window_, nullptr, TRUE);
  MakeTip();
}

void CKeyboardMapView::Rebuild() {
  if (layout_) {
    // New fonts must be in place before Build measures the cells. Colours need no such step: the
    // grid reads them from the view while painting, so the repaint below picks them up.
    layout_->SetFonts(indianFont.c_str(), indianFontSize, englishFont.c_str(), englishFontSize);
    ClearCells();
    layout_->Build();
  }
  InvalidateRect(window_, nullptr, TRUE);
  MakeTip();
}

std::string CKeyboardMapView::LastClickedLetter() const {
  if (lastColumn_ == -1 || lastRow_ == -1 || !grid_) return "";
  const auto* pair = static_cast<const CCellPair*>(grid_->GetCellData(lastRow_, lastColumn_));
  return pair ? pair->letter : "";
}

// A point over a cell with keys shows the tip at the cell's bottom-right
// corner and captures the mouse, so that the tip goes again when the pointer
// leaves the control; anywhere else the tip is hidden. A cell counts only
// where the point is inside the client area, since the grid runs on past it.
void CKeyboardMapView::OnMouseMove(int x, int y) {
  int column = -1, row = -1;
  RECT cell{0, 0, 0, 0};
  grid_->HitTest(x, y, column, row, &cell);
  RECT client;
  GetClientRect(window_, &client);
  // While the mouse is captured, moves outside the window still arrive, with points beyond the
  // client area. They fail this test and so reach Conceal, which ends the capture.
  const bool inside = x >= client.left && x < client.right && y >= client.top && y < client.bottom;
  const auto* pair = row >= 0 ? static_cast<const CCellPair*>(grid_->GetCellData(row, column)) : nullptr;
  if (inside && cell.left < cell.right && cell.top < cell.bottom && pair && !pair->keys.empty()) {
    POINT corner{cell.right, cell.bottom};
    ClientToScreen(window_, &corner);
    std::string text;
    grid_->GetCellText(row, column, text);
    tip_.ShowTip(pair->keys.c_str(), text.c_str(), corner);
    if (tip_.Reveal()) SetCapture(window_);
  } else if (tip_.Conceal()) {
    ReleaseCapture();
  }
}

bool CKeyboardMapView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!started_) return false;
  result = 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      CNonMFCDC wrapper(dc);
      grid_->Paint(window_, wrapper, paint.rcPaint);
      EndPaint(window_, &paint);
      return true;
    }
    case WM_SETCURSOR: {
      // WM_SETCURSOR carries no coordinates, so the pointer is asked for. The hand appears over
      // any cell with a pair, even one whose keys are empty and which shows no tip.
      POINT point;
      GetCursorPos(&point);
      ScreenToClient(window_, &point);
      int column = -1, row = -1;
      grid_->HitTest(point.x, point.y, column, row);
      SetCursor(row >= 0 && grid_->GetCellData(row, column) ? hand_ : LoadCursorA(nullptr, IDC_ARROW));
      result = TRUE;
      return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      grid_->OnScroll(message, window_, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return true;
    case WM_MOUSEMOVE:
      // The macros keep the sign: under capture a point left of or above the window is negative.
      OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return true;
    case WM_LBUTTONDOWN:
      // The cell is noted before Click fires, so a host that reads LastClickedCellText in its
      // handler gets this letter. A miss leaves -1, which reads as an empty string.
      grid_->HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), lastColumn_, lastRow_);
      return false;  // the control fires Click
    default:
      return false;
  }
}

// ---- The control ----

CKeyboardMapControl::~CKeyboardMapControl() {
  // Done here because view_ still exists: DestroyWindow sends WM_DESTROY at once, and that stops
  // the view.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

LRESULT CKeyboardMapControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // A failed start does not stop the window's creation; it then paints through PaintNotStarted
      // and fires no Click.
      view_.Start(window_);
      return 0;
    case WM_DESTROY: {
      view_.Stop();
      return 0;
    }
    default:
      break;
  }
  LRESULT result = 0;
  const bool started = view_.Started();
  if (view_.HandleMessage(message, wParam, lParam, result)) return result;
  if (message == WM_LBUTTONDOWN && started) {
    FireClick();
    return 0;
  }
  if (message == WM_PAINT && !started) {
    PaintNotStarted();
    return 0;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

// Gives an empty string, not the view's setting; the other font name and keyboard getters share
// it.
HRESULT CKeyboardMapControl::get_ILFont(BSTR* out) {
  if (!out) return E_POINTER;
  to_wide("", out);
  return S_OK;
}
HRESULT CKeyboardMapControl::put_ILFont(BSTR) { return PropertyPut(kDispILFont); }
HRESULT CKeyboardMapControl::get_EngFont(BSTR* out) { return get_ILFont(out); }
HRESULT CKeyboardMapControl::put_EngFont(BSTR) { return PropertyPut(kDispEngFont); }
HRESULT CKeyboardMapControl::get_ILKeyboard(BSTR* out) { return get_ILFont(out); }
HRESULT CKeyboardMapControl::put_ILKeyboard(BSTR) { return PropertyPut(kDispILKeyboard); }
HRESULT CKeyboardMapControl::get_ILFontFilename(BSTR* out) { return get_ILFont(out); }
HRESULT CKeyboardMapControl::put_ILFontFilename(BSTR) { return PropertyPut(kDispILFontFilename); }

HRESULT CKeyboardMapControl::get_ILFontSize(short* out) {
  if (!out) return E_POINTER;
  *out = static_cast<short>(view_.indianFontSize);
  return S_OK;
}

HRESULT CKeyboardMapControl::put_ILFontSize(short value) {
  // Before the start the value is only kept, and Start uses it; afterwards the map is rebuilt at
  // once.
  view_.indianFontSize = value;
  if (view_.Started()) view_.Rebuild();
  return PropertyPut(kDispILFontSize);
}

HRESULT CKeyboardMapControl::get_EngFontSize(short* out) {
  if (!out) return E_POINTER;
  *out = static_cast<short>(view_.englishFontSize);
  return S_OK;
}

HRESULT CKeyboardMapControl::put_EngFontSize(short value) {
  view_.englishFontSize = value;
  if (view_.Started()) view_.Rebuild();
  return PropertyPut(kDispEngFontSize);
}

HRESULT CKeyboardMapControl::get_ILanguage(short* out) {
  if (!out) return E_POINTER;
  *out = static_cast<short>(view_.requestedLanguage);
  return S_OK;
}

HRESULT CKeyboardMapControl::put_ILanguage(short value) {
  // A number outside 1 to 13 changes nothing, but the put still ends in PropertyPut: after 14 the
  // old language remains.
  if (value >= 1 && value <= 13) {
    view_.requestedLanguage = value;
    if (view_.Started()) view_.ChangeLanguage();
  }
  return PropertyPut(kDispILanguage);
}

HRESULT CKeyboardMapControl::get_LastClickedCellText(BSTR* out) {
  if (!out) return E_POINTER;
  to_wide(view_.LastClickedLetter().c_str(), out);
  return S_OK;
}

// 1 from a successful Start until Stop, even if a later change of language found no layout;
// otherwise 0.
HRESULT CKeyboardMapControl::get_IsOK(LONG* out) {
  if (!out) return E_POINTER;
  *out = view_.Started();
  return S_OK;
}

HRESULT CKeyboardMapControl::get_TipBgcolor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = view_.Tip().GetBackColor();
  return S_OK;
}

HRESULT CKeyboardMapControl::put_TipBgcolor(OLE_COLOR value) {
  view_.Tip().SetBackColor(ControlColour(value));
  return PropertyPut(kDispTipBgcolor);
}

HRESULT CKeyboardMapControl::get_TipTextColor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = view_.Tip().GetTextColor();
  return S_OK;
}

HRESULT CKeyboardMapControl::put_TipTextColor(OLE_COLOR value) {
  view_.Tip().SetTextColor(ControlColour(value));
  return PropertyPut(kDispTipTextColor);
}

HRESULT CKeyboardMapControl::PutColour(COLORREF& field, OLE_COLOR value, DISPID dispid) {
  // An OLE_COLOR can name a system colour instead of an RGB value, so it is converted before it is
  // kept; the getter returns the converted one.
  field = ControlColour(value);
  if (view_.Started()) view_.Rebuild();
  return PropertyPut(dispid);
}

// The name is pasted into three identifiers, so it must match the header: OddRowColor makes
// get_OddRowColor, put_OddRowColor and kDispOddRowColor. The field is the view's member that holds
// the colour.
#define KANDREL_COLOUR_PROPERTY(name, field)                                                   \
  HRESULT CKeyboardMapControl::get_##name(OLE_COLOR* out) {                                    \
    if (!out) return E_POINTER;                                                                \
    *out = view_.field;                                                                        \
    return S_OK;                                                                               \
  }                                                                                            \
  HRESULT CKeyboardMapControl::put_##name(OLE_COLOR value) { return PutColour(view_.field, value, kDisp##name); }
KANDREL_COLOUR_PROPERTY(OddRowColor, oddRowColour)
KANDREL_COLOUR_PROPERTY(EvenRowColor, evenRowColour)
KANDREL_COLOUR_PROPERTY(TextColor, textColour)
KANDREL_COLOUR_PROPERTY(WindowColor, windowColour)
#undef KANDREL_COLOUR_PROPERTY
