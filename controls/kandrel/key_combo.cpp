/*
 * Fills a two-row scrolling grid from a language's word list and finds in it the entry that helps
 * with a given word. Creating the window runs Start, which gets the language manager, settles the
 * language and has LoadWordList and ReadEntries fill the cells; if that fails, the window is not
 * created. The cells hold bare pointers into keys_, and both the lookup and the clicked-cell
 * property read the keys through them, so the cells must be cleared before keys_ is. Destroying
 * the window frees entries and manager but keeps the language, sizes and colours.
 */
#include "key_combo.h"

#include <cmath>
#include <new>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "iscii_classes.h"
#include "language_binding.h"
#include "layout_file.h"
#include "platform/data_file.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/handles.h"

namespace {

const char kTitle[] = "Rudududa Voda Rovizevav";

const char* FailureText(int result) {
  switch (result) {
    case kWordListMissing:
      return "The resource files are missing, cannot continue\rReinstall.";
    case kWordListMemory:
      return "The type assistance cannot proceed, due less memory. You may try again after \n 1. Quitting some of "
             "the running applications. 2.Restarting the computer.";
    default:
      return "The type assistance cannot proceed, due less rsources. You may try again after \n 1. Quitting some of "
             "the running applications. 2.Restarting the computer.";
  }
}

// Text crosses COM through code page 1252, so ISCII comes through unchanged
// whatever the system's code page.
std::string Narrow(BSTR text) {
  CSmartString out;
  to_narrow(text, out);
  return std::string(out);
}

}  // namespace

CKeyComboGrid::CKeyComboGrid() { SetBorder(1); }

// The window is destroyed here, while the object is still a whole CKeyComboGrid, so that
// WM_DESTROY reaches its WindowProc. The two frees after it cover an object without a window and
// do no harm when repeated.
CKeyComboGrid::~CKeyComboGrid() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  FreeCellData();
  FreeManager();
}

// Sanskrit, written in Devanagari, takes Hindi's factors; any other language
// outside the table plain heights, never 0 (rows of height 0 would hide the
// strip).
CKeyComboGrid::RowFactors CKeyComboGrid::RowFactorsOf(int language) {
  switch (language) {
    case 1:
    case 2:
    case 12:
      return {1.2, 1.25};
    case 3:
      return {1.1, 1.2};
    case 4:
      return {1.25, 1.25};
    case 5:
    case 6:
      return {0.9, 1.25};
    case 7:
    case 8:
    case 11:
      return {1.1, 1.25};
    case 9:
    case 10:
      return {1.3, 1.25};
    default:
      return {1.0, 1.25};
  }
}

int CKeyComboGrid::LanguageId() const { return LanguageIdFromName(language_.c_str()); }

void CKeyComboGrid::FreeManager() {
  if (manager_) HalvLSMStub::StubFreeAppLSM(manager_);
  manager_ = nullptr;
}

// Clears the cells' pointers before the strings they point to are deleted. It walks the grid at
// its present size, so it has to run before a Resize.
void CKeyComboGrid::FreeCellData() {
  for (int c = 0; c < ColumnCount(); ++c)
    for (int r = 0; r < RowCount(); ++r) SetCellData(r, c, nullptr);
  keys_.clear();
}

int CKeyComboGrid::Start() {
  if (started_) return 1;
  Attach(window_);
  manager_ = HalvLSMStub::StubGetAppLSMOnlyQel(LanguageId());
  const int language = manager_ ? ChooseUsableLanguage(manager_, LanguageId()) : -1;
  if (language < 0) {
    FreeManager();
    return 0;
  }
  // The language chosen may differ from the one asked for; taking over its name makes get_Language
  // report what is really shown.
  if (const char* name = manager_->GetLanguageName(language)) language_ = name;
  keyboardId_ = manager_->GetKeyboardID(language, keyboardName_.c_str());
  // A failed load has already freed the manager, so nothing is left to release here.
  if (const int result = LoadWordList(language)) {
    ShowLoadFailure(result);
    return 0;
  }
  started_ = 1;
  return 1;
}

void CKeyComboGrid::ShowLoadFailure(int result) { MessageBoxA(window_, FailureText(result), kTitle, MB_OK); }

// Finds the fonts and the word-list file of a language and hands the text to ReadEntries. Whatever
// goes wrong ends in one clean-up that frees the cells and the manager, so after a non-zero result
// manager_ is null and a later put_Language cannot reload.
int CKeyComboGrid::LoadWordList(int language) {
  int result = 0;
  try {
    // Emptied first, so that a script without a default font does not keep the font of the
    // previous language.
    indianFont_ = "";
    englishFont_ = "";
    if (const char* font = manager_->GetDefaultUIFont(manager_->GetLanguageScript(language))) indianFont_ = font;
    if (const char* font = manager_->GetDefaultUIFont(manager_->GetLanguageScript(0))) englishFont_ = font;
    CSmartString folder;
    const char* code = manager_->GetLanguageCode(language);
    if (!GetLanguageDataFolder(manager_, language, folder, KandrelModule()) || !code) {
      result = kWordListMissing;
    } else {
      const std::string path = KandrelDataPath(folder, code, "", "WLt.txt");
      // Read as every data file is: a regular file, never past the cap
      // whatever its size says. One that cannot be read so (a folder, a
      // FIFO, a file past the cap) is as good as missing: reinstall.
      std::string text;
      const platform::DataFault fault = platform::ReadDataFile(path, platform::DataKind::Dictionary, &text);
      // An empty file is accepted and gives a strip without entries.
      if (fault != platform::DataFault::None && fault != platform::DataFault::Empty) {
        result = kWordListMissing;
      } else {
        result = ReadEntries(text, language);
      }
    }
  } catch (...) {
    result = kWordListResources;
  }
  if (result) {
    FreeCellData();
    FreeManager();
  }
  return result;
}

// Entry lines are "key TAB keys TAB display CR [LF]"; each is counted at its
// tab and the carriage return after it, and one with an empty field leaves
// its column empty.
int CKeyComboGrid::ReadEntries(const std::string& text, int language) {
  int count = 0;
  // Counts with the same tab and carriage return search as the loop below, so each find there is
  // sure to succeed.
  for (size_t at = 0;;) {
    const size_t tab = text.find('\t', at);
    const size_t cr = tab == std::string::npos ? tab : text.find('\r', tab);
    if (cr == std::string::npos) break;
    ++count;
    at = cr + 1;
  }
  FreeCellData();
  // One column more than there are entries. Lines skipped below do not advance column, so their
  // unused columns also end up at the right, with no cell data.
  Resize(window_, 2, count + 1);
  SIZE largest{0, 0};
  int tallest[2] = {0, 0};
  int column = 0;
  size_t start = 0;
  for (int n = 0; n < count; ++n) {
    const size_t tab = text.find('\t', start);
    const size_t cr = text.find('\r', tab);
    // A line without a tab before this one is no part of it.
    const size_t before = text.find_last_of("\r\n", tab);
    // Cuts off tabless lines standing before the entry. In "junk LF ka TAB k TAB X CR" the last
    // line break before the tab is at 4, so the entry starts at "ka".
    const size_t from = before == std::string::npos || before < start ? start : before + 1;
    const std::string line = text.substr(from, cr - from);
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
    const size_t first = line.find('\t'), second = line.find('\t', first + 1);
    // Skips a line with no second tab or with an empty key, keys or display field: "a TAB TAB X"
    // has its second tab right after the first and is dropped.
    if (second == std::string::npos || first == 0 || second == first + 1 || second + 1 == line.size()) continue;
    // Each string is allocated by itself, so its address stays the same when keys_ grows; the
    // cells keep that address.
    keys_.push_back(std::make_unique<std::string>(line.substr(0, first)));
    SetCellText(0, column, line.substr(second + 1));
    SetCellText(1, column, line.substr(first + 1, second - first - 1));
    SetCellFont(window_, 0, column, indianFont_, indianSize_);
    SetCellFont(window_, 1, column, englishFont_, englishSize_);
    SetCellData(0, column, keys_.back().get());
    SetCellData(1, column, keys_.back().get());
    for (int r = 0; r < 2; ++r) {
      // Measured only after text and font are set, since both decide the size. The widest cell of
      // either row sets the width of every column, while each row keeps its own greatest height.
      const SIZE size = MeasureCell(window_, r, column);
      largest.cx = std::max(largest.cx, size.cx);
      tallest[r] = std::max(tallest[r], static_cast<int>(size.cy));
    }
    ++column;
  }
  const RowFactors factors = RowFactorsOf(language);
  SetAllColumnWidths(largest.cx);
  // Row 0, the letters, is the even row and row 1, the keys, the odd one. For language 1 a tallest
  // letter of 21 gives floor(21 * 1.2) = 25, and keys of 16 give floor(16 * 1.25) = 20.
  SetEvenRowHeights(static_cast<int>(std::floor(tallest[0] * factors.indian)));
  SetOddRowHeights(static_cast<int>(std::floor(tallest[1] * factors.english)));
  return 0;
}

// Works from the end of the word, one byte per ISCII letter. A4 B3 ends in a consonant and gives
// B3; A4 B3 DA ends in consonant and matra and gives B3 DA. A word that fits no case is looked up
// whole.
std::string CKeyComboGrid::LastSyllable(const std::string& word) {
  const int n = static_cast<int>(word.size());
  if (n <= 1) return word;
  const char* text = word.c_str();
  if (IsConsonant(text, n - 1)) return word.substr(n - 1);
  if (IsMatra(text, n - 1) && IsConsonant(text, n - 2)) return word.substr(n - 2);
  if (n % 2 == 0 && IsHalant(text, n - 1) && IsConsonant(text, n - 2)) return word.substr(n - 2, 1);
  return word;
}

// Takes the first key that is equal to or after the text, so a text with no entry of its own lands
// on the next one: with keys "a" and "c", "b" finds "c". This relies on the word list being in
// ascending byte order. Columns without data are passed over, and a text after the last key gives
// -1.
int CKeyComboGrid::EntryFor(const std::string& text) const {
  for (int c = 0; c < ColumnCount(); ++c) {
    const auto* key = static_cast<const std::string*>(GetCellData(0, c));
    if (key && key->compare(text) >= 0) return c;  // bytes compare unsigned
  }
  return -1;
}

// Finding nothing is no error: an empty word, or one past the last entry, leaves the view as it
// is. An entry already in full view only becomes the current cell, so the strip does not jump
// while the user types.
HRESULT CKeyComboGrid::ShowHelpFor(BSTR word) {
  if (!word || SysStringLen(word) == 0) return S_OK;
  const int column = EntryFor(LastSyllable(Narrow(word)));
  if (column < 0) return S_OK;
  if (IsCellFullyVisible(window_, 0, column))
    SetCurrentCell(window_, 0, column);
  else
    ScrollToCell(window_, 0, column);
  return S_OK;
}

void CKeyComboGrid::Refont() {
  for (int c = 0; c < ColumnCount(); ++c) {
    SetCellFont(window_, 0, c, indianFont_, indianSize_);
    SetCellFont(window_, 1, c, englishFont_, englishSize_);
  }
  InvalidateRect(window_, nullptr, TRUE);
}

HRESULT CKeyComboGrid::get_Font(BSTR* out) {
  if (!out) return E_POINTER;
  to_wide("", out);
  return S_OK;
}

HRESULT CKeyComboGrid::put_Font(BSTR) { return PropertyPut(kDispFont); }

HRESULT CKeyComboGrid::get_FontSize(LONG* out) {
  if (!out) return E_POINTER;
  *out = indianSize_;
  return S_OK;
}

// Before the start the size is only stored, and ReadEntries uses it when it fills the cells.
HRESULT CKeyComboGrid::put_FontSize(LONG value) {
  indianSize_ = value;
  if (started_) Refont();
  return PropertyPut(kDispFontSize);
}

HRESULT CKeyComboGrid::get_EngFontSize(LONG* out) {
  if (!out) return E_POINTER;
  *out = englishSize_;
  return S_OK;
}

HRESULT CKeyComboGrid::put_EngFontSize(LONG value) {
  englishSize_ = value;
  if (started_) Refont();
  return PropertyPut(kDispEngFontSize);
}

HRESULT CKeyComboGrid::get_Language(BSTR* out) {
  if (!out) return E_POINTER;
  to_wide(language_.c_str(), out);
  return S_OK;
}

// A new language while started reloads the word list with the manager of the
// start; after a load that failed there is no manager, and changes do nothing.
HRESULT CKeyComboGrid::put_Language(BSTR value) {
  const std::string name = Narrow(value);
  if (!name.empty()) {
    language_ = name;
    // An empty name changes nothing, while a new one is kept even before the start, for Start to
    // use.
    if (started_ && manager_ && manager_->Init(LanguageId())) {
      FreeCellData();
      if (const int result = LoadWordList(LanguageId())) ShowLoadFailure(result);
      InvalidateRect(window_, nullptr, TRUE);
    }
  }
  return PropertyPut(kDispLanguage);
}

HRESULT CKeyComboGrid::get_LastClickedCellText(BSTR* out) {
  if (!out) return E_POINTER;
  // Leaves the output untouched, which Getter in kandrel.cpp turns into a null string.
  if (!started_) return S_FALSE;
  // Gives the entry's key, not the text drawn in the cell, so a click on either row gives the same
  // answer. No click yet, or a cell without an entry, gives an empty string.
  const auto* key = lastColumn_ >= 0 && lastRow_ >= 0 ? static_cast<const std::string*>(GetCellData(lastRow_, lastColumn_))
                                                      : nullptr;
  to_wide(key ? key->c_str() : "", out);
  return S_OK;
}

HRESULT CKeyComboGrid::get_KeyComboBGColor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = background_;
  return S_OK;
}

HRESULT CKeyComboGrid::put_KeyComboBGColor(OLE_COLOR value) {
  background_ = value;
  return PropertyPut(kDispKeyComboBGColor);
}

HRESULT CKeyComboGrid::get_KeyComboTextColor(OLE_COLOR* out) {
  if (!out) return E_POINTER;
  *out = text_;
  return S_OK;
}

HRESULT CKeyComboGrid::put_KeyComboTextColor(OLE_COLOR value) {
  text_ = value;
  return PropertyPut(kDispKeyComboTextColor);
}

void CKeyComboGrid::DrawCellBackground(CNonMFCDC& dc, const RECT& cell, int, int) {
  const COLORREF background = ControlColour(background_);
  dc.FillSolidRect(&cell, background);
  // Sets the colours for the cell text that is drawn next, so the box behind the letters matches
  // the fill.
  dc.SetBkColor(background);
  dc.SetTextColor(ControlColour(text_));
}

// Paints what the cells leave free. For an update of 100 by 50 and a last cell ending at 80, 30,
// the strips are 80 to 100 over the full height and 30 to 50 over the full width; their shared
// corner is filled twice in the same colour. A strip with no width or height is skipped.
void CKeyComboGrid::FillBeyondCells(CNonMFCDC& dc, const RECT& update, int, int, int, int, const RECT& lastCell, int,
                                    int) {
  const RECT right{lastCell.right, update.top, update.right, update.bottom};
  const RECT below{update.left, lastCell.bottom, update.right, update.bottom};
  for (const RECT& r : {right, below})
    if (r.left < r.right && r.top < r.bottom) dc.FillSolidRect(&r, ControlColour(background_));
}

LRESULT CKeyComboGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Returning -1 makes the window's creation fail.
      return Start() ? 0 : -1;
    case WM_PAINT:
      if (!started_) {
        PaintNotStarted();
      } else {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        CNonMFCDC wrapper(dc);
        Paint(window_, wrapper, paint.rcPaint);
        EndPaint(window_, &paint);
      }
      return 0;
    case WM_SETCURSOR: {
      POINT point;
      GetCursorPos(&point);
      // GetCursorPos gives screen coordinates, but HitTest works in the window's own. Returning
      // TRUE ends the cursor handling here.
      ScreenToClient(window_, &point);
      int column = -1, row = -1;
      HitTest(point.x, point.y, column, row);
      if (row < 0 || !GetCellData(row, column)) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return TRUE;
    }
    case WM_KEYDOWN:
      OnKeyDown(window_, static_cast<int>(wParam), LOWORD(lParam));
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(message, window_, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_LBUTTONDOWN:
      // The cell is recorded before the click is fired, so a handler that asks for
      // LastClickedCellText gets the one just clicked.
      HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), lastColumn_, lastRow_);
      FireClick();
      return 0;
    case WM_DESTROY:
      FreeCellData();
      FreeManager();
      // Lets Start run in full again if the control gets a new window.
      started_ = 0;
      return 0;
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}
