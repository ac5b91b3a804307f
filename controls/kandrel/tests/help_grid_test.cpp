// The grid: geometry and hit tests, resizing, fonts, painting, and moving the
// focus cell in a window of the platform.
#include <gtest/gtest.h>

#include <string>

#include "help_grid.h"
#include "kandrel_fixture.h"
#include "lsan_suppressions.h"

namespace {

using kandreltest::CountOther;

// Checks a CHelpGrid first as a bare object and then in a child window. The tests of the first
// kind pass a null window, so they see cell contents, sizes and the scroll position but no
// drawing. The others share a fixture that attaches its grid to a 200 by 100 window, whose
// procedure hands WM_PAINT on to the grid. Pixels are read from a screenshot of the frame, so cell
// rectangles are mapped from the window to the frame first.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GetCellRect gives the inside of a cell, one pixel in from each side. Row 1, column 2 spans x 70
// to 105 and y 20 to 40 with the default sizes, so 71, 21, 104, 39 comes back. A cell scrolled out
// of view still has a rectangle, with negative coordinates: with row 3 on top, row 1 begins at -40
// and its inside at -39.
TEST(HelpGrid, DefaultsAndCellRectangles) {
  CHelpGrid grid;
  EXPECT_EQ(grid.RowCount(), 10);
  EXPECT_EQ(grid.ColumnCount(), 5);
  EXPECT_EQ(grid.RowHeight(9), 20);
  EXPECT_EQ(grid.ColumnWidth(4), 35);
  EXPECT_TRUE(Same(grid.GetCellRect(0, 0), RECT{1, 1, 34, 19}));
  EXPECT_TRUE(Same(grid.GetCellRect(1, 2), RECT{71, 21, 104, 39}));
  EXPECT_TRUE(Same(grid.GetCellRect(10, 0), RECT{0, 0, 0, 0})) << "outside the grid";
  grid.ScrollToCell(nullptr, 3, 1);  // without a window: only the first shown cell moves
  EXPECT_EQ(grid.TopRow(), 3);
  EXPECT_EQ(grid.CurrentColumn(), 1);
  EXPECT_TRUE(Same(grid.GetCellRect(1, 0), RECT{-34, -39, -1, -21})) << "above the top row, left of the left column";
}

// Unlike GetCellRect, HitTest gives the full cell, lines included. A point on a line belongs to
// the cell that ends there: x 35 is still column 0 and x 36 is column 1.
TEST(HelpGrid, HitTest) {
  CHelpGrid grid;
  struct Hit {
    int x, y, column, row;
    RECT cell;
  };
  const Hit hits[] = {
      {0, 0, 0, 0, {0, 0, 35, 20}},        {35, 20, 0, 0, {0, 0, 35, 20}},  // on the lines: the cell above and left
      {36, 21, 1, 1, {35, 20, 70, 40}},    {174, 199, 4, 9, {140, 180, 175, 200}},
      {176, 10, -1, -1, {0, 0, 0, 0}},     {10, 201, -1, -1, {0, 0, 0, 0}},
  };
  for (const Hit& h : hits) {
    // Start values that no case expects, so a miss passes only if HitTest writes -1 to both.
    int column = 7, row = 7;
    RECT cell{0, 0, 0, 0};
    grid.HitTest(h.x, h.y, column, row, &cell);
    EXPECT_EQ(column, h.column) << h.x << "," << h.y;
    EXPECT_EQ(row, h.row) << h.x << "," << h.y;
    if (h.row >= 0) {
      EXPECT_TRUE(Same(cell, h.cell)) << h.x << "," << h.y;
    }
  }
  // A fixed row stays on top of the scrolled ones.
  grid.SetFixed(1, 0);
  // Row 0 is fixed and keeps y 0 to 20, so the first scrolled row, 4, is found right below it at y
  // 30.
  grid.ScrollToCell(nullptr, 4, 0);
  int column = 0, row = 0;
  grid.HitTest(5, 10, column, row);
  EXPECT_EQ(row, 0);
  grid.HitTest(5, 30, column, row);
  EXPECT_EQ(row, 4);
  // With no rows left, a point that was inside the grid hits nothing.
  grid.Resize(nullptr, 0, 5);
  grid.HitTest(5, 5, column, row);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(row, -1);
}

// Cells must be carried over by row and column, not by their place in a flat array: cell (1, 0)
// would be number 3 of a 2 by 3 grid but number 5 of a 2 by 5 one. The text and the data pointer
// of each cell are made different so that a shifted cell shows.
TEST(HelpGrid, ResizeKeepsCellsInTheirRowAndColumn) {
  CHelpGrid grid;
  grid.Resize(nullptr, 2, 3);
  int data[2][3];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      grid.SetCellText(r, c, std::to_string(r) + std::to_string(c));
      grid.SetCellData(r, c, &data[r][c]);
    }
  grid.Resize(nullptr, 2, 5);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      std::string text;
      grid.GetCellText(r, c, text);
      EXPECT_EQ(text, std::to_string(r) + std::to_string(c));
      EXPECT_EQ(grid.GetCellData(r, c), &data[r][c]);
    }
    for (int c = 3; c < 5; ++c) {
      // GetCellText leaves the string alone when the cell has no text, so callers must set it
      // beforehand.
      std::string text = "unchanged";
      grid.GetCellText(r, c, text);
      EXPECT_EQ(text, "unchanged") << "a new column is empty";
      EXPECT_EQ(grid.GetCellData(r, c), nullptr);
    }
  }
  EXPECT_EQ(grid.ColumnWidth(4), 35);
  // The current cell is put in the last row and column, both of which the next Resize removes.
  grid.SetCurrentCell(nullptr, 1, 4);
  grid.Resize(nullptr, 1, 2);
  EXPECT_EQ(grid.CurrentRow(), 0) << "the current cell moves into what is left";
  EXPECT_EQ(grid.CurrentColumn(), 1);
  std::string text;
  grid.GetCellText(0, 1, text);
  EXPECT_EQ(text, "01");
  EXPECT_EQ(grid.GetCellData(1, 0), nullptr) << "outside";
}

// Gives each test a fresh grid in a window of its own. The window procedure is static and reaches
// the grid through painted_, so one grid at a time can be painted.
class HelpGridWindow : public kandreltest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The static makes the registration run once per process, as the class name is shared by all
    // tests of the fixture.
    static ATOM cls = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Procedure;
      wc.lpszClassName = "KandrelGridTest";
      return RegisterClassA(&wc);
    }();
    ASSERT_NE(cls, 0);
    // Set before the window is created, so that a paint message finds the grid as soon as there is
    // a window.
    painted_ = &grid_;
    window_ = CreateWindowExA(0, "KandrelGridTest", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, frame_, nullptr,
                              nullptr, nullptr);
    grid_.Attach(window_);
  }
  void TearDown() override {
    // Cleared before the base class takes the windows down, so a late paint message goes to
    // DefWindowProcA and not to the grid.
    painted_ = nullptr;
    WindowTest::TearDown();
  }
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && painted_) {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint also mark the area as painted; without them WM_PAINT would keep
      // coming back.
      HDC dc = BeginPaint(window, &paint);
      CNonMFCDC wrapper(dc);
      painted_->Paint(window, wrapper, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // The cell's rectangle in the frame.
  RECT CellInFrame(int row, int column) {
    RECT r = grid_.GetCellRect(row, column);
    // The rectangle is passed as its two corner points, hence the count of 2.
    MapWindowPoints(window_, frame_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  static CHelpGrid* painted_;
  CHelpGrid grid_;
  HWND window_ = nullptr;
};

CHelpGrid* HelpGridWindow::painted_ = nullptr;

// Faces are compared without regard to case, so two spellings share one entry. The loop then asks
// for 60 new sizes for a single cell: fonts that no cell uses any more keep their place, the table
// fills up, and size 79 gets the default font of 15 points.
TEST_F(HelpGridWindow, FontsAreSharedByFaceAndSizeAndNeverMoreThanFifty) {
  ASSERT_EQ(grid_.FontCount(), 1) << "the default font";
  grid_.SetCellFont(window_, 0, 0, "DejaVu Sans", 12);
  grid_.SetCellFont(window_, 0, 1, "DEJAVU SANS", 12);
  EXPECT_EQ(grid_.FontCount(), 2);
  EXPECT_EQ(grid_.CellFont(0, 0), grid_.CellFont(0, 1));
  grid_.SetCellFont(window_, 0, 2, "DejaVu Sans", 13);
  EXPECT_EQ(grid_.FontCount(), 3);
  for (int size = 20; size < 80; ++size) grid_.SetCellFont(window_, 1, 0, "DejaVu Sans", size);
  EXPECT_EQ(grid_.FontCount(), CHelpGrid::kMaxFonts);
  EXPECT_EQ(grid_.CellFont(1, 0)->points, 15) << "beyond the table: the default font";
  grid_.SetCellFont(window_, 1, 1, "DejaVu Sans", 12);
  EXPECT_EQ(grid_.CellFont(1, 1), grid_.CellFont(0, 0)) << "a font in the table is still found";
}

TEST_F(HelpGridWindow, PaintsTextsFixedCellsAndTheBorder) {
  grid_.Resize(window_, 3, 4);
  grid_.SetFixed(1, 0);
  // 9 points are 12 pixels at the fixture's 96 dpi, which fits a row of 20.
  for (int c = 0; c < 4; ++c) grid_.SetCellFont(window_, 0, c, "DejaVu Sans", 9);
  grid_.SetCellText(0, 1, "H");
  grid_.SetCellText(1, 2, "W");
  grid_.SetBorder(1);
  grid_.SetCurrentCell(window_, 2, 3);  // the focus cell away from the ones looked at
  InvalidateRect(window_, nullptr, TRUE);
  const platform::Pixels shot = Shot();
  const RECT fixed = CellInFrame(0, 1);
  // White is subtracted, so what remains is neither the grey ground nor white and must come from
  // the letter.
  EXPECT_GT(CountOther(shot, fixed, RGB(128, 128, 128)) - kandreltest::Count(shot, fixed, RGB(255, 255, 255)), 0)
      << "the fixed cell's text";
  EXPECT_GT(kandreltest::Count(shot, CellInFrame(0, 1), RGB(128, 128, 128)), 0) << "on the fixed cells' grey";
  EXPECT_EQ(kandreltest::Count(shot, CellInFrame(1, 2), RGB(128, 128, 128)), 0) << "a scrolling cell is not grey";
  EXPECT_GT(CountOther(shot, CellInFrame(1, 2), RGB(255, 255, 255)), 0) << "a cell's text";
  EXPECT_EQ(CountOther(shot, CellInFrame(2, 0), RGB(255, 255, 255)), 0) << "an empty cell";
  const RECT client = InFrame(window_);
  EXPECT_EQ(shot.At(client.left, client.top), kandreltest::Argb(RGB(0, 0, 0))) << "the border";
  // right and bottom lie just outside the client area, so its last pixel is at minus 1, and minus
  // 2 is already inside the one-pixel border.
  EXPECT_EQ(shot.At(client.right - 1, client.bottom - 1), kandreltest::Argb(RGB(0, 0, 0)));
  EXPECT_EQ(shot.At(client.right - 2, client.bottom - 2), kandreltest::Argb(RGB(255, 255, 255)));
}

// A cell below the view is scrolled to the bottom edge and one above it to the top edge: for row 9
// the top row becomes 9 - 5 + 1 = 5, for row 2 it becomes 2.
TEST_F(HelpGridWindow, TheFocusCellMovesAndScrollsAsLittleAsNeeded) {
  // 10 rows of 20 pixels in a client area of 100: rows 0 to 4 are seen.
  grid_.SetCurrentCell(window_, 0, 0);
  EXPECT_EQ(grid_.TopRow(), 0) << "the current cell again: nothing scrolls";
  grid_.SetCurrentCell(window_, 4, 0);
  EXPECT_EQ(grid_.TopRow(), 0);
  EXPECT_TRUE(grid_.IsCellFullyVisible(window_, 4, 0));
  EXPECT_FALSE(grid_.IsCellFullyVisible(window_, 5, 0));
  grid_.OnKeyDown(window_, VK_NEXT, 1);
  EXPECT_EQ(grid_.CurrentRow(), 5) << "Page Down from the last row seen: the first row below";
  EXPECT_EQ(grid_.TopRow(), 1);
  grid_.SetCurrentCell(window_, 9, 0);
  EXPECT_EQ(grid_.TopRow(), 5);
  grid_.SetCurrentCell(window_, 2, 0);
  EXPECT_EQ(grid_.TopRow(), 2);

  // position is the target for a thumb request but the number of lines for a line request.
  struct Step {
    UINT message;
    int request, position;
    int row, column;
  };
  // Each step starts from the cell the one before left: line down by 2 goes from row 3 to 5, and
  // line up by 6 would give -1, so row 5 stays. End of scroll and the unknown request 9 change
  // nothing.
  const Step steps[] = {
      {WM_VSCROLL, SB_BOTTOM, 0, 9, 0},      {WM_VSCROLL, SB_TOP, 0, 0, 0},
      {WM_VSCROLL, SB_THUMBPOSITION, 3, 3, 0}, {WM_VSCROLL, SB_LINEDOWN, 2, 5, 0},
      {WM_VSCROLL, SB_LINEUP, 6, 5, 0},      {WM_VSCROLL, SB_ENDSCROLL, 0, 5, 0},
      {WM_HSCROLL, SB_THUMBTRACK, 4, 5, 4},  {WM_HSCROLL, SB_LINEDOWN, 1, 5, 4},
      {WM_HSCROLL, SB_LEFT, 0, 5, 0},        {WM_VSCROLL, 9, 1, 5, 0},
  };
  for (const Step& s : steps) {
    grid_.OnScroll(s.message, window_, s.request, s.position);
    EXPECT_EQ(grid_.CurrentRow(), s.row) << s.request << " " << s.position;
    EXPECT_EQ(grid_.CurrentColumn(), s.column) << s.request << " " << s.position;
  }
  grid_.OnKeyDown(window_, VK_DOWN, 3);
  EXPECT_EQ(grid_.CurrentRow(), 8);
  // A move that would leave the grid is dropped whole, not cut to the last row: 8 + 2 = 10 leaves
  // row 8, not 9.
  grid_.OnKeyDown(window_, VK_DOWN, 2);
  EXPECT_EQ(grid_.CurrentRow(), 8) << "not beyond the last row";
  grid_.OnKeyDown(window_, VK_RIGHT, 2);
  EXPECT_EQ(grid_.CurrentColumn(), 2);
  grid_.OnKeyDown(window_, VK_LEFT, 3);
  EXPECT_EQ(grid_.CurrentColumn(), 2);
  grid_.OnKeyDown(window_, VK_PRIOR, 1);
  EXPECT_EQ(grid_.CurrentRow(), grid_.TopRow()) << "Page Up: the row above the first seen, now at the top";
  EXPECT_LT(grid_.CurrentRow(), 8);
}

// Only row 6 has a letter, so a mark in the top row after scrolling can only be that row's.
TEST_F(HelpGridWindow, ScrollingMovesThePixels) {
  for (int r = 0; r < 10; ++r) {
    grid_.SetCellFont(window_, r, 0, "DejaVu Sans", 9);
    grid_.SetCellText(r, 0, r == 6 ? "M" : "");
  }
  grid_.SetCurrentCell(window_, 0, 4);
  InvalidateRect(window_, nullptr, TRUE);
  // Draws the unscrolled grid first, so that the scroll has painted pixels to move.
  Shot();
  grid_.ScrollToCell(window_, 6, 0);
  EXPECT_EQ(grid_.TopRow(), 6);
  const platform::Pixels shot = Shot();
  const RECT top = CellInFrame(6, 0);
  EXPECT_EQ(top.top, InFrame(window_).top + 1) << "row 6 is the first row shown";
  // Two more pixels are left out on each side, so that a mark along the cell's edge does not count
  // as the letter.
  EXPECT_GT(CountOther(shot, RECT{top.left + 2, top.top + 2, top.right - 2, top.bottom - 2}, RGB(255, 255, 255)), 0);
}

}  // namespace
