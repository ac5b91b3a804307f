// The bought controls as painted: the progress bar's filled part, the chart's
// two bars, the grid's cells, the list bar's groups and items and the
// rich-text box's colours and caret, each checked on the painted screen
// against the control's place and the values and colours it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "platform/forms/forms.h"
#include "probe.h"
#include "temp_root.h"

namespace {

using namespace platform::forms;
using namespace painttest;

constexpr uint32_t kFormBack = 0x282828, kWhite = 0xFFFFFF;

class FrmBoard : public Form {
 public:
  FrmBoard() : Form("frmBoard") {}
  ProgressBar prgDone{this, "prgDone"};
  Chart chtScore{this, "chtScore"};
  Grid grdMarks{this, "grdMarks"};
  ListBar lbrMenu{this, "lbrMenu"};
  RichTextBox rtbText{this, "rtbText"};
  TextBox txtOther{this, "txtOther"};
  ListBox lstUsers{this, "lstUsers"};

 protected:
  void Design() override {
    WindowState(vbMaximized);
    BackColor(Rgb(40, 40, 40));
    prgDone.Move(600, 600, 3000, 300);     // 40,40 200x20 pixels
    chtScore.Move(600, 1500, 4500, 4500);  // 40,100 300x300
    grdMarks.Move(6000, 600, 4500, 1800);  // 400,40 300x120
    lbrMenu.Move(6000, 3000, 2400, 4500);  // 400,200 160x300
    rtbText.Move(600, 6900, 4500, 600);    // 40,460 300x40
    txtOther.Move(600, 7800, 3000, 360);   // 40,520
    lstUsers.Move(9000, 7800, 3000, 900);  // 600,520 200x60
  }
};

class ControlsPaint : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    App().Reset();
    App().SetInput(&script);
    f.Show();
  }
  void TearDown() override {
    App().Reset();
    TempRoot::TearDown();
  }
  Script script;
  FrmBoard f;
};

// ---- progress bar ----------------------------------------------------------

// The pixels of the middle row of the bar in the colour of a full bar.
int FilledWidth(const paint::Image& im, const paint::Rect& r, uint32_t fill) {
  int n = 0;
  for (int x = r.x; x < r.x + r.w; ++x) n += Rgb24(im, x, r.y + r.h / 2) == fill;
  return n;
}

TEST_F(ControlsPaint, ProgressBarFillsInProportionToValue) {
  ProgressBar& bar = f.prgDone;
  bar.BackColor(Rgb(255, 255, 255));
  paint::Rect r = paint::ScreenRect(bar);
  bar.Value(100);
  paint::Image full = paint::PaintScreen();
  uint32_t fill = Rgb24(full, r.x + r.w / 2, r.y + r.h / 2);
  ASSERT_NE(fill, kWhite);
  int whole = FilledWidth(full, r, fill);
  EXPECT_GE(whole, r.w - 8);  // all of it but the edge

  struct Case {
    float min, max, value, part;
  } cases[] = {{0, 100, 0, 0}, {0, 100, 50, 0.5f}, {0, 100, 25, 0.25f}, {-20, 60, 40, 0.75f}, {10, 20, 20, 1}};
  for (const Case& c : cases) {
    bar.Min(c.min);
    bar.Max(c.max);
    bar.Value(c.value);
    paint::Image im = paint::PaintScreen();
    EXPECT_NEAR(FilledWidth(im, r, fill), c.part * whole, 1.0) << c.value << " of " << c.min << ".." << c.max;
  }

  // Bounds moved past the value afterwards: the bar is full or empty and
  // stays inside its rectangle.
  bar.Min(0), bar.Max(100), bar.Value(80);
  bar.Max(50);
  paint::Image over = paint::PaintScreen();
  EXPECT_EQ(FilledWidth(over, r, fill), whole);
  EXPECT_EQ(Count(over, {r.x + r.w, r.y, 40, r.h}, [](uint32_t c) { return c != kFormBack; }), 0);
  bar.Min(90);
  paint::Image under = paint::PaintScreen();
  EXPECT_EQ(FilledWidth(under, r, fill), 0);
  EXPECT_EQ(Count(under, {r.x - 30, r.y, 30, r.h}, [](uint32_t c) { return c != kFormBack; }), 0);
}

// ---- chart -----------------------------------------------------------------

// The tallest solid column of one colour (not the chart's white) in a band of
// columns: a bar.
struct Bar {
  int height = 0, bottom = -1;
  uint32_t colour = 0;
};
Bar TallestBar(const paint::Image& im, const paint::Rect& band) {
  Bar best;
  for (int x = band.x; x < band.x + band.w; ++x) {
    int run = 0;
    for (int y = band.y; y < band.y + band.h; ++y) {
      uint32_t c = Rgb24(im, x, y);
      run = (c != kWhite && y > band.y && c == Rgb24(im, x, y - 1)) ? run + 1 : (c != kWhite ? 1 : 0);
      if (run > best.height) best = {run, y, c};
    }
  }
  return best;
}

TEST_F(ControlsPaint, ChartBarsStandInProportionWithTheirLabels) {
  Chart& chart = f.chtScore;
  chart.BarLabel(1, "Before");
  chart.BarLabel(2, "After");
  paint::Rect r = paint::ScreenRect(chart);
  paint::Rect left{r.x, r.y, r.w / 2, r.h}, right{r.x + r.w / 2, r.y, r.w - r.w / 2, r.h};
  for (auto [a, b] : {std::pair{30.0, 90.0}, {45.0, 15.0}, {12.5, 12.5}}) {
    chart.BarValue(1, a);
    chart.BarValue(2, b);
    paint::Image im = paint::PaintScreen();
    Bar one = TallestBar(im, left), two = TallestBar(im, right);
    ASSERT_GT(std::max(one.height, two.height), r.h / 3) << a << " " << b;
    EXPECT_NEAR(one.height * b, two.height * a, 2 * std::max(a, b)) << a << " " << b;
    EXPECT_NEAR(one.bottom, two.bottom, 1);  // on one base line
    // Each label under its bar, dark on the white chart.
    for (auto [band, bar] : {std::pair{left, one}, {right, two}})
      EXPECT_GT(Count(im, {band.x, bar.bottom + 1, band.w, r.y + r.h - bar.bottom - 1}, Dark), 15);
  }
}

TEST_F(ControlsPaint, ChartSurvivesValuesBeyondMeasure) {
  Chart& chart = f.chtScore;
  paint::Rect r = paint::ScreenRect(chart);
  paint::Rect left{r.x, r.y, r.w / 2, r.h}, right{r.x + r.w / 2, r.y, r.w - r.w / 2, r.h};
  chart.BarValue(1, 1);
  chart.BarValue(2, DBL_MAX);
  paint::Image im = paint::PaintScreen();
  EXPECT_LE(TallestBar(im, left).height, 1);
  EXPECT_GT(TallestBar(im, right).height, r.h / 3);
  // No number at all shows no bar; the other is drawn as usual.
  for (double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    chart.BarValue(1, odd);
    chart.BarValue(2, 10);
    paint::Image odd_im = paint::PaintScreen();
    EXPECT_EQ(TallestBar(odd_im, left).height, 0) << odd;
    EXPECT_GT(TallestBar(odd_im, right).height, r.h / 3) << odd;
  }
}

// Given each a scale of its own, each bar stands as tall as its share of its
// own scale, whatever the other's value; a scale that is not a positive
// number is refused.
TEST_F(ControlsPaint, ChartBarsOnScalesOfTheirOwn) {
  Chart& chart = f.chtScore;
  EXPECT_EQ(Trap([&] { chart.BarScale(1, 0); }), kErrInvalidPropertyValue);
  EXPECT_EQ(Trap([&] { chart.BarScale(3, 10); }), kErrInvalidPropertyValue);
  EXPECT_EQ(Trap([&] { chart.BarScale(2, std::nan("")); }), kErrInvalidPropertyValue);
  chart.BarScale(1, 40);
  chart.BarScale(2, 100);
  chart.BarUnit(1, "W/M");
  chart.BarUnit(2, "%");
  paint::Rect r = paint::ScreenRect(chart);
  paint::Rect left{r.x, r.y, r.w / 2, r.h}, right{r.x + r.w / 2, r.y, r.w - r.w / 2, r.h};
  // The tallest upright run of a colour that is neither the chart's white
  // nor its axes' black.
  auto barHeight = [](const paint::Image& im, const paint::Rect& band) {
    int best = 0;
    for (int x = band.x; x < band.x + band.w; ++x)
      for (int y = band.y, run = 0; y < band.y + band.h; ++y) {
        const uint32_t c = Rgb24(im, x, y);
        const bool bar = c != kWhite && c != 0;
        run = bar && y > band.y && c == Rgb24(im, x, y - 1) ? run + 1 : bar ? 1 : 0;
        best = std::max(best, run);
      }
    return best;
  };
  int full = 0;
  for (auto [speed, accuracy] : {std::pair{40.0, 100.0}, {20.0, 25.0}, {10.0, 90.0}, {40.0, 130.0}}) {
    chart.BarValue(1, speed);
    chart.BarValue(2, accuracy);
    paint::Image im = paint::PaintScreen();
    struct {
      int height;
    } one{barHeight(im, left)}, two{barHeight(im, right)};
    if (full == 0) full = two.height;  // both at the top of their scales
    ASSERT_GT(full, r.h / 3);
    EXPECT_NEAR(one.height, full * speed / 40, 2) << speed;
    EXPECT_NEAR(two.height, full * std::min(accuracy, 100.0) / 100, 2) << accuracy;
  }
}

// ---- grid ------------------------------------------------------------------

TEST_F(ControlsPaint, GridCellsSitAtColumnWidthAndRowHeight) {
  Grid& g = f.grdMarks;
  paint::Rect r = paint::ScreenRect(g);
  // More cells than room: the grid ends at its own edge.
  g.Size(20, 20);
  paint::Image crowded = paint::PaintScreen();
  auto notForm = [](uint32_t c) { return c != kFormBack; };
  EXPECT_EQ(Count(crowded, {r.x, r.y + r.h, r.w + 20, 20}, notForm), 0);
  EXPECT_EQ(Count(crowded, {r.x + r.w, r.y, 20, r.h}, notForm), 0);

  g.Size(3, 3);
  g.ColWidth(1200);  // 80 pixels
  g.RowHeight(450);  // 30 pixels
  constexpr OLE_COLOR kGreen = Rgb(0, 160, 0);
  g.SetSelection(2, 3, 2, 3);
  g.SetFill(kGreen);
  g.TextRC(3, 2, "Mississippi Mississippi");
  g.SetSelection(3, 2, 3, 2);
  g.SetFont("Arial", 10, true, Rgb(220, 0, 0));
  paint::Image im = paint::PaintScreen();
  auto cell = [&](int row, int col) { return paint::Rect{r.x + (col - 1) * 80 + 2, r.y + (row - 1) * 30 + 2, 76, 26}; };
  auto green = [](uint32_t c) { return c == 0x00A000u; };
  auto reddish = [](uint32_t c) { return Red(c) > Green(c) + 60 && Red(c) > Blue(c) + 60; };

  paint::Rect filled = cell(2, 3);
  EXPECT_EQ(Count(im, filled, green), filled.w * filled.h);
  for (auto [row, col] : {std::pair{1, 3}, {3, 3}, {2, 2}})
    EXPECT_EQ(Count(im, cell(row, col), green), 0) << row << col;

  // The long text stays in its cell: none of it in the cells beside it or
  // beyond the last column.
  EXPECT_GT(Count(im, cell(3, 2), reddish), 30);
  EXPECT_EQ(Count(im, r, reddish), Count(im, {r.x + 80, r.y + 60, 80, 30}, reddish));
}

// ---- list bar --------------------------------------------------------------

constexpr uint32_t kTeal = 0x008080, kYellow = 0xFFFF00;

void FillMenu(ListBar& bar) {
  bar.BackColor(Rgb(0, 128, 128));
  bar.SecondColor(Rgb(255, 255, 0));
  int lessons = bar.AddGroup("L", "Lessons");
  for (const char* item : {"Home row", "Top row", "Bottom row"}) bar.AddItem(lessons, item, item);
  int games = bar.AddGroup("G", "Games");
  for (const char* item : {"Balloons", "Letters"}) bar.AddItem(games, item, item);
  bar.AddGroup("T", "Tests");
}

// The header bands of a list bar: the rows at its left edge that are not its
// background (items keep clear of the edge).
std::vector<Span> Headers(const paint::Image& im, const paint::Rect& r) {
  return Rows(im, {r.x + 2, r.y, 1, r.h}, [](uint32_t c) { return c != kTeal; });
}

TEST_F(ControlsPaint, ListBarShowsTheCurrentGroupBetweenTheHeaders) {
  ListBar& bar = f.lbrMenu;
  FillMenu(bar);
  bar.ItemAt(0, 1).marked = true;
  // The keys elsewhere: the bar's focus mark is the case at the end.
  f.txtOther.SetFocus();
  paint::Rect r = paint::ScreenRect(bar);
  paint::Rect inner{r.x + 4, r.y, r.w - 8, r.h};

  struct Case {
    int current, above, below, items;
  } cases[] = {{0, 1, 2, 3}, {1, 2, 1, 2}, {2, 3, 0, 0}};
  int header = 0;
  for (const Case& c : cases) {
    bar.CurrentGroup(c.current);
    paint::Image im = paint::PaintScreen();
    std::vector<Span> bands = Headers(im, r);
    // The current group's header and those before it at the top, the rest at
    // the bottom, one header high each.
    ASSERT_EQ(bands.size(), c.below ? 2u : 1u) << c.current;
    EXPECT_EQ(bands.front().first, r.y);
    if (!header) header = bands.front().Length() / c.above;
    EXPECT_NEAR(bands.front().Length(), c.above * header, 1);
    if (c.below) {
      EXPECT_EQ(bands.back().last, r.y + r.h - 1);
      EXPECT_NEAR(bands.back().Length(), c.below * header, 1);
    }
    // A caption on every header.
    int headerLines = 0;
    for (const Span& b : bands) headerLines += Rows(im, {inner.x, b.first, inner.w, b.Length()}, Dark, 3).size();
    EXPECT_EQ(headerLines, c.above + c.below) << c.current;
    // The current group's items between them, one line each.
    int top = bands.front().last + 1, bottom = c.below ? bands.back().first : r.y + r.h;
    std::vector<Span> items = Rows(im, {inner.x, top, inner.w, bottom - top}, Dark, 3);
    EXPECT_EQ(static_cast<int>(items.size()), c.items) << c.current;

    // The marked item (the second lesson) on the bar's second colour.
    std::vector<Span> marked = Rows(im, inner, [](uint32_t p) { return p == kYellow; });
    if (c.current == 0) {
      ASSERT_EQ(marked.size(), 1u);
      ASSERT_EQ(items.size(), 3u);
      EXPECT_LE(marked[0].first, items[1].first);
      EXPECT_GE(marked[0].last, items[1].last);
      EXPECT_GT(marked[0].first, items[0].last);
      EXPECT_LT(marked[0].last, items[2].first);
      // A click on an item's line lands on the list bar.
      EXPECT_EQ(paint::ControlAt(r.x + r.w / 2, items[2].Middle()), &bar);
    } else {
      EXPECT_TRUE(marked.empty()) << c.current;
    }
  }
  // With the keys, the bar frames its current item (the first of the open
  // group) with a dotted line above and below its caption.
  bar.CurrentGroup(0);
  paint::Image without = paint::PaintScreen();
  bar.SetFocus();
  paint::Image with = paint::PaintScreen();
  std::vector<Span> plain = Rows(without, inner, Dark, 3), framed = Rows(with, inner, Dark, 3);
  EXPECT_EQ(framed.size(), plain.size() + 2);
}

// ---- rich-text box ---------------------------------------------------------

TEST_F(ControlsPaint, RichTextShowsEachCharacterInItsColourAndTheCaretWithFocus) {
  RichTextBox& box = f.rtbText;
  box.FontName("Arial");
  box.FontSize(14);
  box.FontBold(true);
  box.Text("red blue");
  box.SelStart(0), box.SelLength(3), box.SelColor(Rgb(255, 0, 0));
  box.SelStart(4), box.SelLength(4), box.SelColor(Rgb(0, 0, 255));
  box.SelStart(0);
  f.txtOther.SetFocus();
  paint::Rect r = paint::ScreenRect(box);
  paint::Image unfocused = paint::PaintScreen();

  auto columns = [&](const std::function<bool(uint32_t)>& is) {
    int lo = r.x + r.w, hi = -1;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (is(Rgb24(unfocused, x, y))) lo = std::min(lo, x), hi = std::max(hi, x);
    return std::pair{lo, hi};
  };
  auto red = [](uint32_t c) { return Red(c) > 180 && Green(c) < 80 && Blue(c) < 80; };
  auto blue = [](uint32_t c) { return Blue(c) > 180 && Red(c) < 80 && Green(c) < 80; };
  EXPECT_GT(Count(unfocused, r, red), 20);
  EXPECT_GT(Count(unfocused, r, blue), 20);
  auto [redFrom, redTo] = columns(red);
  auto [blueFrom, blueTo] = columns(blue);
  EXPECT_LT(redTo, blueFrom);  // "red" before "blue"

  // With the focus a caret shows at the selection start, a thin upright
  // line; without it the box looks the same but for that line.
  struct Case {
    int selStart, from, to;
  } cases[] = {{0, r.x, redFrom}, {4, redTo, blueFrom}, {8, blueTo, r.x + r.w}};
  for (const Case& c : cases) {
    f.txtOther.SetFocus();
    box.SelStart(c.selStart);
    paint::Image without = paint::PaintScreen();
    box.SetFocus();
    ASSERT_EQ(box.SelStart(), c.selStart);
    paint::Image with = paint::PaintScreen();
    int lo = r.x + r.w, hi = -1, top = r.y + r.h, bottom = -1;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (with.At(x, y) != without.At(x, y))
          lo = std::min(lo, x), hi = std::max(hi, x), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(hi, lo) << "no caret at " << c.selStart;
    EXPECT_LE(hi - lo, 1) << c.selStart;
    EXPECT_GE(bottom - top, 10) << c.selStart;
    EXPECT_GE(lo, c.from) << c.selStart;
    EXPECT_LE(hi, c.to) << c.selStart;
  }
}

// The marks show in the mark colour where they were set: a character's
// ground, a line under it, a wedge under the line where it begins; and
// blanks typed after a line's end begin the next line, so that a marked one
// shows.
TEST_F(ControlsPaint, RichTextMarksShowWhereTheyWereSet) {
  RichTextBox& box = f.rtbText;
  box.FontName("Arial");
  box.FontSize(14);
  box.Text("ab cd ef");
  f.txtOther.SetFocus();
  paint::Rect r = paint::ScreenRect(box);
  auto red = [](uint32_t c) { return Red(c) > 180 && Green(c) < 80 && Blue(c) < 80; };
  const paint::Image plain = paint::PaintScreen();
  EXPECT_EQ(Count(plain, r, red), 0);
  // Each mark alone, on a place of its own: red shows, and more of it for
  // the ground of a blank than for a wedge.
  int ground = 0;
  for (auto [at, mark] : {std::pair{2, RichTextBox::kMarkBack}, {3, RichTextBox::kMarkUnder}, {6, RichTextBox::kMarkGapBefore},
                          {7, RichTextBox::kMarkGapAfter}}) {
    box.SelStart(0), box.SelLength(8), box.SelMarks(0);
    box.SelStart(at), box.SelLength(1), box.SelMarks(mark);
    const paint::Image im = paint::PaintScreen();
    const int shown = Count(im, r, red);
    EXPECT_GT(shown, 3) << at;
    if (mark == RichTextBox::kMarkBack) ground = shown;
  }
  EXPECT_GT(ground, 20);
  // Blanks after a line's end: a long run of them wraps, the last one shows.
  box.Text("abcdefgh" + std::string(60, ' ') + "x");
  box.SelStart(66), box.SelLength(1), box.SelMarks(RichTextBox::kMarkBack);
  box.SelStart(67);  // the line of the caret shows
  EXPECT_GT(Count(paint::PaintScreen(), r, red), 20);
}

// A line under a run of characters with a count shows that many dashes (a
// mark for each slip at one place), and the box painted whole shows the same
// marks at the cells it gives for the characters, every line of it.
TEST_F(ControlsPaint, RichTextUnderlineCountsShowAsDashes) {
  RichTextBox& box = f.rtbText;
  box.FontName("Arial");
  box.FontSize(14);
  box.Text("abcdef ghijkl");
  f.txtOther.SetFocus();
  auto red = [](uint32_t c) { return Red(c) > 180 && Green(c) < 80 && Blue(c) < 80; };
  for (int count : {1, 2, 3, 5}) {
    SCOPED_TRACE(count);
    box.SelStart(0), box.SelLength(13), box.SelMarks(0);
    box.SelStart(1), box.SelLength(1), box.SelMarks(RichTextBox::kMarkUnder | RichTextBox::UnderCount(count));
    box.SelStart(2), box.SelLength(3), box.SelMarks(RichTextBox::kMarkUnder);
    box.SelStart(13), box.SelLength(0);
    const paint::WholeText whole = paint::PaintWholeText(box);
    ASSERT_EQ(whole.cells.size(), 13u);
    const paint::Rect from = whole.cells[1], to = whole.cells[4];
    // The row of the line: the lowest row with red under the run; the
    // dashes are the runs of red along it.
    int dashes = 0, row = -1;
    for (int y = from.y; y < from.y + from.h + 2 && y < whole.image.height; ++y)
      for (int x = from.x; x < to.x + to.w; ++x)
        if (red(whole.image.At(x, y))) row = y;
    ASSERT_GE(row, 0);
    bool in = false;
    for (int x = from.x - 1; x <= to.x + to.w; ++x) {
      const bool r = red(whole.image.At(x, row));
      dashes += r && !in;
      in = r;
    }
    EXPECT_EQ(dashes, count);
    // Nothing red under the rest.
    EXPECT_EQ(Count(whole.image, {whole.cells[6].x, 0, whole.image.width - whole.cells[6].x, whole.image.height}, red), 0);
  }
}

// A box of one line scrolls its text to the left to keep the caret in view;
// a box of several lines scrolls up. The end of a long text then shows, the
// start does not.
TEST_F(ControlsPaint, TextBoxesScrollToKeepTheCaretInView) {
  auto inkAt = [](const paint::Image& im, const paint::Rect& r, double from, double to) {
    return Count(im, {r.x + static_cast<int>(r.w * from), r.y + 3, static_cast<int>(r.w * (to - from)), r.h - 6},
                 Dark);
  };
  TextBox& one = f.txtOther;
  one.FontName("Arial");
  one.FontSize(12);
  one.Text(std::string(60, 'W'));  // far wider than the box
  one.SetFocus();
  one.SelStart(0);
  paint::Rect r = paint::ScreenRect(one);
  paint::Image start = paint::PaintScreen();
  one.SelStart(60);
  paint::Image end = paint::PaintScreen();
  // At the start the box is full of text; at the end the text still reaches
  // the caret at the right edge.
  EXPECT_GT(inkAt(start, r, 0.0, 0.2), 0);
  EXPECT_GT(inkAt(end, r, 0.8, 1.0), 0);
  EXPECT_NE(start.pixels, end.pixels);

  RichTextBox& many = f.rtbText;  // 40 pixels high: two lines of 12 points
  many.FontName("Arial");
  many.FontSize(12);
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word ";
  text += "LAST";
  many.Text(text);
  many.SetFocus();
  many.SelStart(0);
  paint::Rect m = paint::ScreenRect(many);
  paint::Image top = paint::PaintScreen();
  many.SelStart(static_cast<int>(text.size()));
  paint::Image bottom = paint::PaintScreen();
  EXPECT_NE(top.pixels, bottom.pixels);
  // The last line ("LAST" and the caret) shows at the bottom: its ink lies in
  // the box's lower half, left part.
  EXPECT_GT(Count(bottom, {m.x + 2, m.y + m.h / 2, m.w / 3, m.h / 2 - 2}, Dark), 10);
}

// A list that holds more entries than it shows gets a scroll bar at its
// right edge; one that fits has none.
TEST_F(ControlsPaint, ListScrollBarOnlyWhenTheEntriesDoNotFit) {
  ListBox& l = f.lstUsers;
  l.FontName("Arial");
  l.FontSize(10);
  for (int i = 0; i < 3; ++i) l.AddItem("user" + std::to_string(i));
  paint::Rect r = paint::ScreenRect(l);
  paint::Rect bar{r.x + r.w - 18, r.y + 2, 16, r.h - 4};
  auto face = [](uint32_t c) { return c == 0xC0C0C0 || c == 0xE0E0E0; };
  EXPECT_EQ(Count(paint::PaintScreen(), bar, face), 0);
  for (int i = 3; i < 12; ++i) l.AddItem("user" + std::to_string(i));
  EXPECT_GT(Count(paint::PaintScreen(), bar, face), bar.w * bar.h / 2);
}

// The tool tip of the control under the pointer shows once the pointer has
// rested, in a pale yellow box below the pointer; a scale draws the whole
// screen larger.
TEST_F(ControlsPaint, ToolTipAndScale) {
  f.txtOther.ToolTipText("Your name");
  paint::Rect r = paint::ScreenRect(f.txtOther);
  auto tip = [](uint32_t c) { return c == 0xFFFFE1; };
  script.Hover(f.txtOther, 300, 150).Wait(kToolTipDelayMs - 1);
  App().Step();
  App().Step();
  EXPECT_EQ(Count(paint::PaintScreen(), {0, 0, paint::ScreenPixelsX(), paint::ScreenPixelsY()}, tip), 0);
  script.Wait(1);
  App().Step();
  paint::Image im = paint::PaintScreen();
  paint::Rect t = paint::ToolTipRect();
  EXPECT_GT(Count(im, t, tip), t.w * t.h / 2);
  EXPECT_GE(t.y, r.y + 10);  // below the pointer, 10 pixels into the box
  EXPECT_EQ(t.x, r.x + 20);
  EXPECT_GT(Count(im, t, Dark), 20);  // its text

  paint::Image big = paint::PaintScreen(1.6);
  EXPECT_EQ(big.width, paint::ScreenPixelsX() * 16 / 10);
  EXPECT_EQ(big.height, paint::ScreenPixelsY() * 16 / 10);
  // The progress bar's filled part lies where the scale puts it.
  f.prgDone.Value(100);
  big = paint::PaintScreen(1.6);
  paint::Rect p = paint::ScreenRect(f.prgDone);
  EXPECT_EQ(Rgb24(big, (p.x + p.w / 2) * 16 / 10, (p.y + p.h / 2) * 16 / 10), 0x000080u);
}

}  // namespace

namespace {

// A dialog box (a border, not maximised) is framed on the screen: its top and
// left edges light, its bottom and right edges dark; a borderless window of
// the same size is not.
TEST(FormFrame, DialogBoxesAreFramedBorderlessWindowsAreNot) {
  class FrmBox : public platform::forms::Form {
   public:
    explicit FrmBox(int border) : Form("frmBox"), border_(border) {}

   protected:
    void Design() override {
      Width(4500);  // 300 x 150 pixels, centred on the 800 x 600 screen
      Height(2250);
      Centred(true);
      BorderStyle(border_);
      BackColor(platform::forms::Rgb(200, 100, 50));
    }

   private:
    int border_;
  };
  for (int border : {0, 3}) {
    platform::forms::App().Reset();
    FrmBox f(border);
    f.Show();
    paint::Image im = paint::PaintScreen();
    paint::Rect r = paint::ScreenRect(f);
    uint32_t back = 0xC86432;
    uint32_t top = Rgb24(im, r.x + r.w / 2, r.y), bottom = Rgb24(im, r.x + r.w / 2, r.y + r.h - 1);
    uint32_t left = Rgb24(im, r.x, r.y + r.h / 2), right = Rgb24(im, r.x + r.w - 1, r.y + r.h / 2);
    uint32_t inside = Rgb24(im, r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(inside, back) << border;
    if (border == 0) {
      for (uint32_t edge : {top, bottom, left, right}) EXPECT_EQ(edge, back);
    } else {
      EXPECT_EQ(top, 0xFFFFFFu);
      EXPECT_EQ(left, 0xFFFFFFu);
      EXPECT_LT(Red(bottom) + Green(bottom) + Blue(bottom), 3 * 0x80);
      EXPECT_LT(Red(right) + Green(right) + Blue(right), 3 * 0x80);
    }
    platform::forms::App().Reset();
  }
}

}  // namespace
