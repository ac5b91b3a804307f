/*
 * Keeps a grid of text cells, draws it and moves a focus cell through it. Cells are stored row by
 * row in parallel vectors for text, font and data, while sizes are kept per row and per column.
 * Fixed rows and columns stay at the top and left; the rest is shown from topRow_ and leftColumn_,
 * from which all positions are computed. Keys and scroll requests end in SetCurrentCell, which
 * scrolls as little as needed. Code that moves the view has to erase the focus frame before those
 * two values change.
 */
#include "help_grid.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/fonts.h"

namespace {

// Edges that only touch do not count: a cell ending at 20 does not meet an area starting at 20.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A negative amount enlarges the rectangle, which DrawFocusCell uses to undo the inset of
// GetCellRect.
RECT Shrunk(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

struct FirstFont {
  bool found = false;
  LOGFONTA font{};
};

int TakeFirst(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
  auto* first = reinterpret_cast<FirstFont*>(data);
  first->found = true;
  first->font = *font;
  // Zero stops the enumeration, so the first match is the one kept.
  return 0;
}

}  // namespace

CGridFont::CGridFont(HDC dc, const std::string& faceName, int size) : face(faceName), points(size) {
  LOGFONTA description{};
  // A negative height asks for a character height rather than a cell height: 15 points at 96 dots
  // per inch give -20.
  description.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  // The structure starts zeroed and its last byte is never written, so a longer face name is cut
  // but still terminated.
  std::strncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  FirstFont first;
  if (!face.empty()) EnumFontFamiliesA(dc, face.c_str(), TakeFirst, reinterpret_cast<LPARAM>(&first));
  // Character set, pitch and the like come from the installed face; when none is found they stay
  // zero and the system chooses.
  if (first.found) {
    description.lfCharSet = first.font.lfCharSet;
    description.lfOutPrecision = first.font.lfOutPrecision;
    description.lfClipPrecision = first.font.lfClipPrecision;
    description.lfQuality = first.font.lfQuality;
    description.lfPitchAndFamily = first.font.lfPitchAndFamily;
  }
  font = CreateFontIndirectA(&description);
}

CGridFont::~CGridFont() {
  if (font) DeleteObject(font);
}

// Starts with 10 rows and 5 columns, hence 50 entries in each cell vector. These lengths must stay
// equal to rows times columns.
CHelpGrid::CHelpGrid()
    : texts_(50),
      fontIndexes_(50, 0),
      data_(50, nullptr),
      rowHeights_(10, 20),
      columnWidths_(5, 35),
      columnFormats_(5, DT_CENTER) {}

CHelpGrid::~CHelpGrid() = default;

// ---- Cells ----

void CHelpGrid::Attach(HWND window) {
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style & ~(WS_HSCROLL | WS_VSCROLL)));
  // This changes the window class, so the background applies to every window of that class, not
  // just this one.
  SetClassLongPtrA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetStockObject(WHITE_BRUSH)));
  EnableWindow(window, enabled_);
  if (!visible_) ShowWindow(window, SW_HIDE);
  // Font 0, for cells no font was given: the suite ships no Gujarati display
  // font, so it is the platform's default face.
  if (fonts_.empty()) AddFont(window, "", 15);
}

BOOL CHelpGrid::Resize(HWND window, int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  // A focus cell cut off by the new size moves to the last remaining row or column, or to 0 when
  // none is left.
  if (rows < rows_ && currentRow_ >= rows) currentRow_ = std::max(rows - 1, 0);
  if (columns < columns_ && currentColumn_ >= columns) currentColumn_ = std::max(columns - 1, 0);
  // Every cell that stays keeps its row and column.
  const size_t cells = static_cast<size_t>(rows) * columns;
  std::vector<std::string> texts(cells);
  std::vector<int> fonts(cells, defaultFont_);
  std::vector<void*> data(cells, nullptr);
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(columns, columns_); ++c) {
      // A cell's index depends on the number of columns: going from 5 to 3 moves cell (1, 0) from
      // 5 to 3. Index still counts with the old width, so columns_ may change only after this
      // copy.
      const size_t from = Index(r, c), to = static_cast<size_t>(r) * columns + c;
      texts[to] = std::move(texts_[from]);
      fonts[to] = fontIndexes_[from];
      data[to] = data_[from];
    }
  texts_.swap(texts);
  fontIndexes_.swap(fonts);
  data_.swap(data);
  // Lines that remain keep their own size; added ones take the current default.
  rowHeights_.resize(static_cast<size_t>(rows), defaultRowHeight_);
  columnWidths_.resize(static_cast<size_t>(columns), defaultColumnWidth_);
  columnFormats_.resize(static_cast<size_t>(columns), defaultColumnFormat_);
  rows_ = rows;
  columns_ = columns;
  topRow_ = std::clamp(topRow_, 0, std::max(rows_ - 1, 0));
  leftColumn_ = std::clamp(leftColumn_, 0, std::max(columns_ - 1, 0));
  // The grid is resized in either case; the result only tells whether there is a window to show
  // it.
  return IsWindow(window);
}

void CHelpGrid::SetCellText(int row, int column, const std::string& text) {
  if (InGrid(row, column)) texts_[Index(row, column)] = text;
}

// Leaves out untouched for an empty cell or one outside the grid, so a caller reusing a string
// sees the old text unless it clears it first.
void CHelpGrid::GetCellText(int row, int column, std::string& out) const {
  if (InGrid(row, column) && !texts_[Index(row, column)].empty()) out = texts_[Index(row, column)];
}

// Returns the index that cells store for the font. The limit kMaxFonts is not checked here but in
// SetCellFont.
int CHelpGrid::AddFont(HWND window, const std::string& face, int points) {
  HDC dc = GetDC(window);
  fonts_.push_back(std::make_unique<CGridFont>(dc, face, points));
  ReleaseDC(window, dc);
  return static_cast<int>(fonts_.size()) - 1;
}

void CHelpGrid::SetCellFont(HWND window, int row, int column, const std::string& face, int points) {
  if (!InGrid(row, column)) return;
  int index = -1;
  // An existing font of the same size and face, compared without regard to case, is shared. Only
  // when none matches is one added, and once the table is full the cell falls back to the default
  // font.
  for (size_t i = 0; i < fonts_.size() && index < 0; ++i)
    if (fonts_[i]->points == points && strcasecmp(fonts_[i]->face.c_str(), face.c_str()) == 0)
      index = static_cast<int>(i);
  if (index < 0) index = FontCount() < kMaxFonts ? AddFont(window, face, points) : defaultFont_;
  fontIndexes_[Index(row, column)] = index;
}

const CGridFont* CHelpGrid::CellFont(int row, int column) const {
  if (!InGrid(row, column)) return nullptr;
  const int index = fontIndexes_[Index(row, column)];
  // A stale or invalid index gives null, and the callers then draw with the font already in the
  // device context.
  return index >= 0 && index < FontCount() ? fonts_[static_cast<size_t>(index)].get() : nullptr;
}

// The grid stores the bare pointer and does not own it: overwriting it, or dropping the cell in
// Resize, frees nothing.
void CHelpGrid::SetCellData(int row, int column, void* data) {
  if (InGrid(row, column)) data_[Index(row, column)] = data;
}

void* CHelpGrid::GetCellData(int row, int column) const { return InGrid(row, column) ? data_[Index(row, column)] : nullptr; }

SIZE CHelpGrid::MeasureCell(HWND window, int row, int column) {
  SIZE size{0, 0};
  if (!InGrid(row, column)) return size;
  HDC dc = GetDC(window);
  const CGridFont* font = CellFont(row, column);
  HGDIOBJ old = font ? SelectObject(dc, font->font) : nullptr;
  const std::string& text = texts_[Index(row, column)];
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The height comes from the font, not from the text, so an empty cell still measures a full
  // line.
  size.cy = metrics.tmHeight + metrics.tmInternalLeading + metrics.tmExternalLeading;
  // The old font goes back before the context is released, so the grid's font is not left selected
  // in it.
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

void CHelpGrid::SetAllColumnWidths(int width) {
  std::fill(columnWidths_.begin(), columnWidths_.end(), width);
  // The default is changed as well, so columns added by a later Resize get the same width.
  defaultColumnWidth_ = width;
}

void CHelpGrid::SetAllRowHeights(int height) {
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  defaultRowHeight_ = height;
}

// Changes the existing rows 0, 2, 4 and so on but not the default, so rows added later don't
// follow the pattern.
void CHelpGrid::SetEvenRowHeights(int height) {
  for (size_t r = 0; r < rowHeights_.size(); r += 2) rowHeights_[r] = height;
}

void CHelpGrid::SetOddRowHeights(int height) {
  for (size_t r = 1; r < rowHeights_.size(); r += 2) rowHeights_[r] = height;
}

void CHelpGrid::SetFixed(int rows, int columns) {
  fixedRows_ = std::clamp(rows, 0, rows_);
  fixedColumns_ = std::clamp(columns, 0, columns_);
  // The first shown row can't be a fixed one, or it would appear twice. When every row is fixed,
  // topRow_ equals rows_ and Paint draws no scrolling part.
  topRow_ = std::max(topRow_, fixedRows_);
  leftColumn_ = std::max(leftColumn_, fixedColumns_);
}

// ---- Geometry ----

// The top of a row in client coordinates: fixed rows from 0, the others from
// the top row on (above it: negative).
int CHelpGrid::RowTop(int row) const {
  int top = 0;
  if (row < fixedRows_) {
    for (int r = 0; r < row; ++r) top += rowHeights_[static_cast<size_t>(r)];
    return top;
  }
  // With one fixed row, heights of 20 and topRow_ 3, row 5 starts at 20 + 40 = 60, and row 1,
  // scrolled out of view, at 20 - 40 = -20.
  for (int r = 0; r < fixedRows_; ++r) top += rowHeights_[static_cast<size_t>(r)];
  for (int r = topRow_; r < row; ++r) top += rowHeights_[static_cast<size_t>(r)];
  for (int r = row; r < topRow_; ++r) top -= rowHeights_[static_cast<size_t>(r)];
  return top;
}

// Works as RowTop does, across the columns: fixed ones from 0, the others relative to leftColumn_.
int CHelpGrid::ColumnLeft(int column) const {
  int left = 0;
  if (column < fixedColumns_) {
    for (int c = 0; c < column; ++c) left += columnWidths_[static_cast<size_t>(c)];
    return left;
  }
  for (int c = 0; c < fixedColumns_; ++c) left += columnWidths_[static_cast<size_t>(c)];
  for (int c = leftColumn_; c < column; ++c) left += columnWidths_[static_cast<size_t>(c)];
  for (int c = column; c < leftColumn_; ++c) left -= columnWidths_[static_cast<size_t>(c)];
  return left;
}

RECT CHelpGrid::GetCellRect(int row, int column) const {
  if (!InGrid(row, column)) return RECT{0, 0, 0, 0};
  const int top = RowTop(row), left = ColumnLeft(column);
  // The rectangle is one pixel smaller on each side than the cell: a row from 60 to 80 gives 61 to
  // 79.
  return Shrunk(RECT{left, top, left + columnWidths_[static_cast<size_t>(column)],
                     top + rowHeights_[static_cast<size_t>(row)]},
                1);
}

void CHelpGrid::HitTest(int x, int y, int& column, int& row, RECT* cell) const {
  // Both stay -1 unless the point hits a row and a column, so a partial hit is not reported.
  column = row = -1;
  if (rows_ == 0 || columns_ == 0) return;
  // Walks the fixed lines, then the scrolling ones from the first shown; a
  // point on the line between two belongs to the first.
  auto walk = [](int point, int fixed, int first, int count, const std::vector<int>& sizes, int& start) {
    int end = 0;
    for (int i = 0; i < count; ++i) {
      if (i == fixed) i = std::max(first, fixed);
      // The jump can land on count itself when no scrolling line exists.
      if (i >= count) break;
      start = end;
      end += sizes[static_cast<size_t>(i)];
      if (end >= point) return i;
    }
    return -1;
  };
  int top = 0, left = 0;
  const int r = walk(y, fixedRows_, topRow_, rows_, rowHeights_, top);
  const int c = walk(x, fixedColumns_, leftColumn_, columns_, columnWidths_, left);
  if (r < 0 || c < 0) return;
  row = r;
  column = c;
  if (cell)
    *cell = RECT{left, top, left + columnWidths_[static_cast<size_t>(c)], top + rowHeights_[static_cast<size_t>(r)]};
}

BOOL CHelpGrid::IsCellFullyVisible(HWND window, int row, int column) {
  if (!InGrid(row, column) || row < fixedRows_ || column < fixedColumns_) return 0;
  // Without a window nothing can be visible; the cell is instead made the first shown and the
  // current one, and the answer is no.
  if (!IsWindow(window)) {
    topRow_ = currentRow_ = row;
    leftColumn_ = currentColumn_ = column;
    return 0;
  }
  if (row < topRow_ || column < leftColumn_) return 0;
  RECT client;
  GetClientRect(window, &client);
  const RECT cell = GetCellRect(row, column);
  // Points on the client edge count as inside, and testing two opposite corners covers the whole
  // rectangle.
  auto inside = [&](LONG x, LONG y) { return x >= client.left && x <= client.right && y >= client.top && y <= client.bottom; };
  return inside(cell.left, cell.top) && inside(cell.right, cell.bottom) ? 1 : 0;
}

// ---- Painting ----

void CHelpGrid::DrawCell(CNonMFCDC& dc, int row, int column, const RECT& cell) {
  const CGridFont* font = CellFont(row, column);
  HGDIOBJ old = font ? dc.SelectObject(font->font) : nullptr;
  // The background comes first so that the text lies on top, and the hook after the text runs
  // while the cell's font is still selected.
  DrawCellBackground(dc, cell, row, column);
  RECT inner = Shrunk(cell, 2);
  const std::string& text = texts_[Index(row, column)];
  // Vertical centring works only for single-line text, and without DT_NOPREFIX an ampersand would
  // be drawn as an underline.
  dc.DrawTextA(text.c_str(), static_cast<int>(text.size()), &inner,
               columnFormats_[static_cast<size_t>(column)] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  AfterCellDrawn(dc, cell, row, column);
  if (old) dc.SelectObject(old);
}

void CHelpGrid::DrawRange(CNonMFCDC& dc, const RECT& update, int firstRow, int lastRow, int firstColumn,
                          int lastColumn, int x0, int y0, COLORREF background, COLORREF text) {
  const COLORREF oldBackground = dc.SetBkColor(background);
  const COLORREF oldText = dc.SetTextColor(text);
  RECT last{x0, y0, x0, y0};
  int y = y0;
  for (int r = firstRow; r <= lastRow; ++r) {
    int x = x0;
    const int height = rowHeights_[static_cast<size_t>(r)];
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const int width = columnWidths_[static_cast<size_t>(c)];
      const RECT cell{x, y, x + width, y + height};
      // Cells outside the update area are skipped, but their sizes still advance x and y and they
      // still count as the last cell handed to FillBeyondCells.
      if (Meets(cell, update)) DrawCell(dc, r, c, cell);
      last = cell;
      x += width;
    }
    y += height;
  }
  FillBeyondCells(dc, update, firstRow, lastRow, firstColumn, lastColumn, last, rows_, columns_);
  dc.SetBkColor(oldBackground);
  dc.SetTextColor(oldText);
}

void CHelpGrid::Paint(HWND window, CNonMFCDC& dc, const RECT& update) {
  SetClassLongA(window, GCL_STYLE, CS_DBLCLKS);
  int fixedHeight = 0, fixedWidth = 0;
  for (int r = 0; r < fixedRows_; ++r) fixedHeight += rowHeights_[static_cast<size_t>(r)];
  for (int c = 0; c < fixedColumns_; ++c) fixedWidth += columnWidths_[static_cast<size_t>(c)];
  // The grid is painted in up to four parts: the fixed corner, the fixed rows, the fixed columns
  // and the scrolling cells. Each starts where the fixed sizes end, and a part without lines is
  // left out, since DrawRange expects valid indexes.
  if (fixedRows_ > 0 && fixedColumns_ > 0)
    DrawRange(dc, update, 0, fixedRows_ - 1, 0, fixedColumns_ - 1, 0, 0, fixedBackground_, fixedText_);
  if (fixedRows_ > 0 && leftColumn_ < columns_)
    DrawRange(dc, update, 0, fixedRows_ - 1, leftColumn_, columns_ - 1, fixedWidth, 0, fixedBackground_, fixedText_);
  if (fixedColumns_ > 0 && topRow_ < rows_)
    DrawRange(dc, update, topRow_, rows_ - 1, 0, fixedColumns_ - 1, 0, fixedHeight, fixedBackground_, fixedText_);
  if (topRow_ < rows_ && leftColumn_ < columns_)
    DrawRange(dc, update, topRow_, rows_ - 1, leftColumn_, columns_ - 1, fixedWidth, fixedHeight, cellBackground_,
              cellText_);
  // Drawn after the ranges, which would otherwise paint over the frame; the border follows so that
  // it lies over the cells.
  DrawFocusCell(window, dc, currentRow_, currentColumn_, 0);
  if (border_) {
    RECT client;
    GetClientRect(window, &client);
    FrameRect(dc.GetSafeHdc(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

// These three steps are called for each range or cell and draw nothing here.
void CHelpGrid::FillBeyondCells(CNonMFCDC&, const RECT&, int, int, int, int, const RECT&, int, int) {}
void CHelpGrid::AfterCellDrawn(CNonMFCDC&, const RECT&, int, int) {}
void CHelpGrid::DrawCellBackground(CNonMFCDC&, const RECT&, int, int) {}

void CHelpGrid::DrawFocusCell(HWND, CNonMFCDC& dc, int row, int column, int erase) {
  if (!InGrid(row, column)) return;
  const RECT inner = GetCellRect(row, column);
  // Growing by one gives back the full cell, the size DrawCell gets from DrawRange as well.
  const RECT cell = Shrunk(inner, -1);
  const RECT focus{inner.left, inner.top, inner.right - 1, inner.bottom - 1};
  const COLORREF oldBackground = dc.SetBkColor(cellBackground_);
  const COLORREF oldText = dc.SetTextColor(cellText_);
  // DrawFocusRect inverts pixels, so a second call at the same place removes the frame. Erasing
  // therefore inverts first and then redraws the cell; showing draws the cell first and puts the
  // frame on it.
  if (erase) {
    DrawFocusRect(dc.GetSafeHdc(), &focus);
    DrawCell(dc, row, column, cell);
  } else {
    DrawCell(dc, row, column, cell);
    DrawFocusRect(dc.GetSafeHdc(), &focus);
  }
  dc.SetBkColor(oldBackground);
  dc.SetTextColor(oldText);
}

// The place is worked out from the current cell and the scroll position, so a frame must be erased
// before either changes and drawn again afterwards.
void CHelpGrid::DrawFocus(HWND window, int erase) {
  if (!IsWindow(window)) return;
  CNonMFCClientDC dc(&window);
  DrawFocusCell(window, dc, currentRow_, currentColumn_, erase);
}

// ---- Scrolling and the focus cell ----

void CHelpGrid::ScrollBy(HWND window, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  RECT client;
  GetClientRect(window, &client);
  int fixedHeight = 0, fixedWidth = 0;
  for (int r = 0; r < fixedRows_; ++r) fixedHeight += rowHeights_[static_cast<size_t>(r)];
  for (int c = 0; c < fixedColumns_; ++c) fixedWidth += columnWidths_[static_cast<size_t>(c)];
  // Only the area right of and below the fixed lines moves; it also serves as the clip, so
  // scrolled cells can't run over the fixed ones.
  const RECT part{fixedWidth, fixedHeight, client.right, client.bottom};
  ScrollWindowEx(window, dx, dy, &part, &part, nullptr, nullptr, SW_INVALIDATE);
  // Without smooth scrolling the whole window is redrawn at once; otherwise only the uncovered
  // strip waits for the next paint.
  if (!smooth_) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  }
}

void CHelpGrid::ScrollToCell(HWND window, int row, int column) {
  if (!InGrid(row, column) || row < fixedRows_ || column < fixedColumns_) return;
  // Without a window the position is only recorded, as there is nothing to scroll or draw.
  if (!IsWindow(window)) {
    topRow_ = currentRow_ = row;
    leftColumn_ = currentColumn_ = column;
    return;
  }
  DrawFocus(window, 1);
  // The distances are taken while the old position still holds. Going from top row 2 to row 5 with
  // heights of 20 gives 0 - 60 = -60, which moves the content up.
  const int dx = ColumnLeft(leftColumn_) - ColumnLeft(column);
  const int dy = RowTop(topRow_) - RowTop(row);
  ScrollBy(window, dx, dy);
  topRow_ = currentRow_ = row;
  leftColumn_ = currentColumn_ = column;
  DrawFocus(window, 0);
  SetScrollPos(window, SB_VERT, row, TRUE);
  SetScrollPos(window, SB_HORZ, column, TRUE);
}

void CHelpGrid::SetCurrentCell(HWND window, int row, int column) {
  if (!InGrid(row, column) || row < fixedRows_ || column < fixedColumns_) return;
  if (!IsWindow(window)) {
    ScrollToCell(window, row, column);
    return;
  }
  DrawFocus(window, 1);
  RECT client;
  GetClientRect(window, &client);
  int dx = 0, dy = 0;
  // A row above the view becomes the top row. The distance must be computed before topRow_
  // changes, because RowTop depends on it.
  if (row < topRow_) {
    dy = RowTop(topRow_) - RowTop(row);
    topRow_ = row;
  } else {
    // Drops rows from the top until the target's bottom edge fits. With a client height of 100,
    // rows of 20, top row 0 and no fixed rows, row 6 ends at 140, so two rows go and dy is -40. A
    // row taller than the view stops the loop by becoming the top row.
    while (topRow_ < row && RowTop(row) + rowHeights_[static_cast<size_t>(row)] > client.bottom) {
      dy -= rowHeights_[static_cast<size_t>(topRow_)];
      ++topRow_;
    }
  }
  if (column < leftColumn_) {
    dx = ColumnLeft(leftColumn_) - ColumnLeft(column);
    leftColumn_ = column;
  } else {
    while (leftColumn_ < column && ColumnLeft(column) + columnWidths_[static_cast<size_t>(column)] > client.right) {
      dx -= columnWidths_[static_cast<size_t>(leftColumn_)];
      ++leftColumn_;
    }
  }
  ScrollBy(window, dx, dy);
  currentRow_ = row;
  currentColumn_ = column;
  DrawFocus(window, 0);
  // The scroll bar counts in cells, not pixels, so a thumb position can be used directly as a row
  // or column in OnScroll.
  SetScrollPos(window, SB_VERT, row, TRUE);
  SetScrollPos(window, SB_HORZ, column, TRUE);
}

void CHelpGrid::MoveRows(HWND window, int delta) {
  const int target = currentRow_ + delta;
  // A step past the edge is dropped whole, not shortened: in a grid of 5 rows, moving 3 down from
  // row 3 does nothing.
  if (delta < 0 ? target < fixedRows_ : target >= rows_) return;
  SetCurrentCell(window, target, currentColumn_);
}

void CHelpGrid::MoveColumns(HWND window, int delta) {
  const int target = currentColumn_ + delta;
  if (delta < 0 ? target < fixedColumns_ : target >= columns_) return;
  SetCurrentCell(window, currentRow_, target);
}

// A page forward steps over whole rows from the focus cell's top edge until
// the client area's bottom edge; a page back steps back while the edge is
// still in view, so it ends on the row just above it. A page back stops at
// the first scrolling row.
void CHelpGrid::PageRows(HWND window, bool forward) {
  if (!InRow(currentRow_)) return;
  // With rows of 20, a client height of 100 and the focus row at 0, a page forward moves 5 rows.
  // Back from row 12 at 40, the edge goes 20, 0, -20 and the move ends on row 9.
  int edge = RowTop(currentRow_), row = currentRow_;
  if (forward) {
    RECT client;
    GetClientRect(window, &client);
    while (row < rows_ - 1 && edge < client.bottom) edge += rowHeights_[static_cast<size_t>(row++)];
  } else {
    while (row > fixedRows_ && edge >= 0) edge -= rowHeights_[static_cast<size_t>(--row)];
  }
  if (row != currentRow_) SetCurrentCell(window, row, currentColumn_);
}

// Pages across columns by the rule of PageRows, with the client's right edge as the limit.
void CHelpGrid::PageColumns(HWND window, bool forward) {
  if (!InColumn(currentColumn_)) return;
  int edge = ColumnLeft(currentColumn_), column = currentColumn_;
  if (forward) {
    RECT client;
    GetClientRect(window, &client);
    while (column < columns_ - 1 && edge < client.right) edge += columnWidths_[static_cast<size_t>(column++)];
  } else {
    while (column > fixedColumns_ && edge >= 0) edge -= columnWidths_[static_cast<size_t>(--column)];
  }
  if (column != currentColumn_) SetCurrentCell(window, currentRow_, column);
}

// The meaning of position depends on the request: for a line step it is the number of lines, for
// the thumb it is the row or column to go to, and the others ignore it.
void CHelpGrid::OnScroll(UINT message, HWND window, int request, int position) {
  const bool vertical = message == WM_VSCROLL;
  switch (request) {
    case SB_LINEUP:
      vertical ? MoveRows(window, -position) : MoveColumns(window, -position);
      break;
    case SB_LINEDOWN:
      vertical ? MoveRows(window, position) : MoveColumns(window, position);
      break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
      vertical ? PageRows(window, request == SB_PAGEDOWN) : PageColumns(window, request == SB_PAGEDOWN);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      vertical ? SetCurrentCell(window, position, currentColumn_) : SetCurrentCell(window, currentRow_, position);
      break;
    case SB_TOP:
      // The start is the first scrolling line, because SetCurrentCell refuses a fixed one.
      vertical ? SetCurrentCell(window, fixedRows_, currentColumn_) : SetCurrentCell(window, currentRow_, fixedColumns_);
      break;
    case SB_BOTTOM:
      vertical ? SetCurrentCell(window, rows_ - 1, currentColumn_) : SetCurrentCell(window, currentRow_, columns_ - 1);
      break;
    default:
      break;
  }
}

void CHelpGrid::OnKeyDown(HWND window, int key, int repeat) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
      // Pages are taken one at a time, since each depends on where the one before left the view.
      // Arrow keys make a single move of repeat cells instead, which MoveRows or MoveColumns drops
      // if it would pass the edge.
      for (int i = 0; i < repeat; ++i) PageRows(window, key == VK_NEXT);
      break;
    case VK_UP:
      MoveRows(window, -repeat);
      break;
    case VK_DOWN:
      MoveRows(window, repeat);
      break;
    case VK_LEFT:
      MoveColumns(window, -repeat);
      break;
    case VK_RIGHT:
      MoveColumns(window, repeat);
      break;
    default:
      break;
  }
}
