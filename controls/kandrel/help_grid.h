// CHelpGrid: the grid of text cells both typing-assistant controls draw
// with. It keeps the cells (text, font, an opaque data pointer owned by the
// grid's owner), the row heights and column widths, a table of at most 50
// fonts, the focus cell and the first visible row and column. It paints, scrolls
// in whole cells, moves the focus cell by keys and scroll requests and maps a
// point to a cell, always in a window its owner names; it makes no window of
// its own. Four virtual operations let the owner paint cell backgrounds, the
// area beyond the cells, what follows a cell and the focus cell its own way.
//
// Every operation that takes a row and a column ignores a cell outside the
// grid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/nonmfc_dc.h"

// A font made the way the grid makes its fonts: the face's first enumerated
// font's character set, precisions, quality and pitch, and the point size
// scaled to the device's vertical resolution. Deletes its font.
struct CGridFont {
  CGridFont(HDC dc, const std::string& face, int points);
  ~CGridFont();
  CGridFont(const CGridFont&) = delete;
  CGridFont& operator=(const CGridFont&) = delete;

  std::string face;
  int points;
  HFONT font = nullptr;
};

class CHelpGrid {
 public:
  // At most this many fonts: a font asked for beyond them is the default one.
  static constexpr int kMaxFonts = 50;

  CHelpGrid();
  virtual ~CHelpGrid();
  CHelpGrid(const CHelpGrid&) = delete;
  CHelpGrid& operator=(const CHelpGrid&) = delete;

  // Virtual operations, in this order; the base versions are the defaults.
  virtual void FillBeyondCells(CNonMFCDC& dc, const RECT& update, int firstRow, int lastRow, int firstColumn,
                               int lastColumn, const RECT& lastCell, int rows, int columns);
  virtual void AfterCellDrawn(CNonMFCDC& dc, const RECT& cell, int row, int column);
  virtual void DrawCellBackground(CNonMFCDC& dc, const RECT& cell, int row, int column);
  // Draws (erase 0) or removes (erase 1) the focus rectangle of a cell.
  virtual void DrawFocusCell(HWND window, CNonMFCDC& dc, int row, int column, int erase);

  // Clears the window's scroll-bar styles, gives its class the white brush,
  // enables or hides it as the grid says, and makes font 0.
  void Attach(HWND window);
  // Cells keep their row and column; answers whether the window exists.
  BOOL Resize(HWND window, int rows, int columns);
  void SetCellText(int row, int column, const std::string& text);
  // The out string is left as it is for an empty cell or one outside.
  void GetCellText(int row, int column, std::string& out) const;
  void SetCellFont(HWND window, int row, int column, const std::string& face, int points);
  void SetCellData(int row, int column, void* data);
  void* GetCellData(int row, int column) const;
  // The width of the cell's text and the height of its font, in pixels.
  SIZE MeasureCell(HWND window, int row, int column);
  void SetAllColumnWidths(int width);
  void SetAllRowHeights(int height);
  void SetEvenRowHeights(int height);
  void SetOddRowHeights(int height);
  // In client coordinates, 1 pixel in from each side.
  RECT GetCellRect(int row, int column) const;
  // The column and row under a point (-1, -1 when none) and that cell's
  // whole rectangle.
  void HitTest(int x, int y, int& column, int& row, RECT* cell = nullptr) const;
  BOOL IsCellFullyVisible(HWND window, int row, int column);
  void ScrollToCell(HWND window, int row, int column);
  void SetCurrentCell(HWND window, int row, int column);
  void Paint(HWND window, CNonMFCDC& dc, const RECT& update);
  void OnScroll(UINT message, HWND window, int request, int position);
  void OnKeyDown(HWND window, int key, int repeat);

  int RowCount() const { return rows_; }
  int ColumnCount() const { return columns_; }
  int CurrentRow() const { return currentRow_; }
  int CurrentColumn() const { return currentColumn_; }
  int TopRow() const { return topRow_; }
  int LeftColumn() const { return leftColumn_; }
  int RowHeight(int row) const { return InRow(row) ? rowHeights_[row] : 0; }
  int ColumnWidth(int column) const { return InColumn(column) ? columnWidths_[column] : 0; }
  int FontCount() const { return static_cast<int>(fonts_.size()); }
  // The font table entry of a cell (null outside the grid).
  const CGridFont* CellFont(int row, int column) const;
  void SetFixed(int rows, int columns);
  void SetBorder(int border) { border_ = border; }
  void SetVisible(int visible) { visible_ = visible; }
  void SetEnabled(int enabled) { enabled_ = enabled; }
  void SetSmoothScrolling(int smooth) { smooth_ = smooth; }
  void SetCellColours(COLORREF background, COLORREF text) {
    cellBackground_ = background;
    cellText_ = text;
  }

 protected:
  bool InRow(int row) const { return row >= 0 && row < rows_; }
  bool InColumn(int column) const { return column >= 0 && column < columns_; }
  bool InGrid(int row, int column) const { return InRow(row) && InColumn(column); }
  size_t Index(int row, int column) const { return static_cast<size_t>(row) * columns_ + column; }
  // Draws one cell (background, text, what follows) in its rectangle.
  void DrawCell(CNonMFCDC& dc, int row, int column, const RECT& cell);

 private:
  int AddFont(HWND window, const std::string& face, int points);
  int RowTop(int row) const;
  int ColumnLeft(int column) const;
  void DrawRange(CNonMFCDC& dc, const RECT& update, int firstRow, int lastRow, int firstColumn, int lastColumn,
                 int x0, int y0, COLORREF background, COLORREF text);
  // Scrolls the scrolling part of the window by (dx, dy) pixels.
  void ScrollBy(HWND window, int dx, int dy);
  void DrawFocus(HWND window, int erase);
  void MoveRows(HWND window, int delta);
  void MoveColumns(HWND window, int delta);
  void PageRows(HWND window, bool forward);
  void PageColumns(HWND window, bool forward);

  int rows_ = 10;
  int columns_ = 5;
  int fixedRows_ = 0;
  int fixedColumns_ = 0;
  int currentRow_ = 0;
  int currentColumn_ = 0;
  int topRow_ = 0;
  int leftColumn_ = 0;
  int defaultColumnWidth_ = 35;
  int defaultRowHeight_ = 20;
  UINT defaultColumnFormat_ = DT_CENTER;
  COLORREF fixedBackground_ = RGB(128, 128, 128);
  COLORREF fixedText_ = RGB(0, 0, 0);
  COLORREF cellBackground_ = RGB(255, 255, 255);
  COLORREF cellText_ = RGB(0, 0, 0);
  int smooth_ = 1;
  int defaultFont_ = 0;
  std::vector<std::string> texts_;
  std::vector<int> fontIndexes_;
  std::vector<void*> data_;
  std::vector<std::unique_ptr<CGridFont>> fonts_;
  std::vector<int> rowHeights_;
  std::vector<int> columnWidths_;
  std::vector<UINT> columnFormats_;
  int visible_ = 1;
  int border_ = 0;
  int enabled_ = 1;
};
