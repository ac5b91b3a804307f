// The keyboard map in a window of the platform: built from the shipped Hindi
// files, the tip on hover, Click with the cell's letter, its properties, and
// how its cells are painted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes.h"
#include "common/ini_file.h"
#include "kandrel_fixture.h"
#include "keyboard_map.h"

namespace {

using kandreltest::Count;
using kandreltest::Get;

// Runs the keyboard map control in a window of the platform and checks what a host and a user
// would notice. Make connects the callbacks, creates the window and pumps messages; the helpers
// then turn grid cells into screen points and feed mouse input, pumping again so that its effects
// are in place before a test looks. Fields set on the view before Make shape the first build,
// while puts through the control afterwards act on the finished map. The results are read from the
// grid, the tip window, the callbacks' records and screen pixels.
class KeyboardMap : public kandreltest::WindowTest {
 protected:
  // The callbacks are connected before creation, so anything announced during creation would be
  // recorded. Properties depends on there being nothing: its expected list holds just its own two
  // puts.
  void Make(const RECT& rect = RECT{10, 10, 610, 310}) {
    map_.onClick = [this] { ++clicks_; };
    map_.onChanged = [this](DISPID id) { changed_.push_back(id); };
    map_.CreateControlWindow(frame_, rect);
    platform::wnd::PumpMessages();
  }
  // The view has no grid when the map did not start, and this dereferences the pointer, so a test
  // must first make sure that IsOK gives 1.
  CHelpGrid& Grid() { return *map_.View().Grid(); }
  std::string Letter(int row, int column) {
    const auto* pair = static_cast<const CCellPair*>(Grid().GetCellData(row, column));
    return pair ? pair->letter : "";
  }
  // The middle of a cell on the screen.
  POINT Middle(int row, int column) {
    // GetCellRect answers in the map window's client coordinates, while mouse input is given in
    // screen coordinates.
    const RECT r = Grid().GetCellRect(row, column);
    return OnScreen(map_.Window(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void MoveTo(POINT p) {
    platform::wnd::InputMouse(platform::wnd::Mouse::Move, p.x, p.y);
    platform::wnd::PumpMessages();
  }
  // The pointer is moved first, so the control passes through its hover state before the button
  // goes down, as it would with a user's mouse.
  void ClickAt(POINT p) {
    MoveTo(p);
    platform::wnd::InputMouse(platform::wnd::Mouse::LeftDown, p.x, p.y);
    platform::wnd::InputMouse(platform::wnd::Mouse::LeftUp, p.x, p.y);
    platform::wnd::PumpMessages();
  }
  LONG IsOK() {
    // -1 is neither of the expected answers, so a getter that leaves the value alone cannot pass
    // for a 0 or a 1.
    LONG ok = -1;
    map_.get_IsOK(&ok);
    return ok;
  }

  CKeyboardMapControl map_;
  int clicks_ = 0;
  std::vector<DISPID> changed_;
};

TEST_F(KeyboardMap, BuiltFromTheShippedHindiFiles) {
  Make();
  ASSERT_EQ(IsOK(), 1);
  // Rows: vowels, matras, three rows of consonants, conjuncts and nasals.
  ASSERT_EQ(Grid().RowCount(), 6);
  EXPECT_EQ(Grid().ColumnCount(), 13) << "the widest row: 13 vowels, or 13 consonants";
  const std::string rows[] = {
      "\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAC\xAD\xAE\xB0\xB1\xB2",
      "\xDA\xDB\xDC\xDD\xDE\xDF\xE1\xE2\xE3\xE5\xE6\xE7",
      "\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC",
      "\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6",
      "\xC8\xC9\xCA\xCB\xCC\xCD\xCF\xD1\xD4\xD5\xD6\xD7\xD8",
  };
  // Letter gives an empty string for a cell without a pair, so shorter rows add nothing for their
  // unused columns: row 1 yields 12 letters from 13 cells. The sixth row is left to the checks
  // below, because its cells can hold several bytes.
  for (int r = 0; r < 5; ++r) {
    std::string letters;
    for (int c = 0; c < 13; ++c) letters += Letter(r, c);
    EXPECT_EQ(testsupport::Hex(letters), testsupport::Hex(rows[r])) << "row " << r;
  }
  // The last row: क्ष त्र ज्ञ श्र, the nukta letters, then the nasals and visarga.
  EXPECT_EQ(testsupport::Hex(Letter(5, 0)), "B3 E8 D6");
  EXPECT_EQ(testsupport::Hex(Letter(5, 2)), "BA E8 BC");
  EXPECT_EQ(testsupport::Hex(Letter(5, 4)), "B3 E9");
  EXPECT_EQ(testsupport::Hex(Letter(5, 9) + Letter(5, 10) + Letter(5, 11)), "A1 A2 A3");
  EXPECT_EQ(Letter(5, 12), "");
  EXPECT_EQ(testsupport::Hex(Get(map_, &CKeyboardMapControl::get_LastClickedCellText)), "A4")
      << "before any click: the top-left letter";
}

TEST_F(KeyboardMap, HoverShowsTheTipAtTheCellAndClickGivesItsLetter) {
  Make();
  ASSERT_EQ(IsOK(), 1);
  TipWindow& tip = map_.View().Tip();
  MoveTo(Middle(2, 1));  // ख
  ASSERT_TRUE(IsWindowVisible(tip.Window()));
  RECT cell = Grid().GetCellRect(2, 1);
  // The tip's corner is expected one pixel beyond the cell's lower right corner, once that point
  // is converted to the screen.
  const POINT corner = OnScreen(map_.Window(), cell.right + 1, cell.bottom + 1);
  RECT r;
  GetWindowRect(tip.Window(), &r);
  EXPECT_EQ(r.left, corner.x);
  EXPECT_EQ(r.top, corner.y);
  EXPECT_EQ(GetCapture(), map_.Window()) << "so that the tip goes when the pointer leaves";
  EXPECT_EQ(platform::wnd::CursorShape(), 201) << "the hand over a letter";

  // Row 1 has 12 matras, so column 12 is a gap. Moving there must hide the tip and also release
  // the capture.
  MoveTo(Middle(1, 12));  // a cell without a letter
  EXPECT_FALSE(IsWindowVisible(tip.Window()));
  EXPECT_EQ(GetCapture(), nullptr);
  MoveTo(Middle(0, 3));
  EXPECT_TRUE(IsWindowVisible(tip.Window()));
  // The pointer is now outside the window, and the move still reaches the control because the
  // hover over a letter had captured the mouse.
  MoveTo(OnScreen(map_.Window(), -5, -5));  // out of the control
  EXPECT_FALSE(IsWindowVisible(tip.Window()));

  ClickAt(Middle(2, 1));
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(testsupport::Hex(Get(map_, &CKeyboardMapControl::get_LastClickedCellText)), "B4");
  RECT client;
  GetClientRect(map_.Window(), &client);
  // A click beside the cells still raises the event, and it clears the remembered letter instead
  // of leaving the earlier one in place.
  ClickAt(OnScreen(map_.Window(), client.right - 3, 3));  // right of every column
  EXPECT_EQ(clicks_, 2);
  EXPECT_EQ(Get(map_, &CKeyboardMapControl::get_LastClickedCellText), "");
}

TEST_F(KeyboardMap, WithoutItsLayoutFileItDoesNotStart) {
  // This is set before the window is created, because creation is what loads the layout.
  map_.View().keyboardName = "Inscript";  // there is no HINstch.cfg
  Make();
  EXPECT_EQ(IsOK(), 0);
  EXPECT_EQ(map_.View().Grid(), nullptr);
  // The point is given directly, since Middle needs a grid and there is none here.
  ClickAt(OnScreen(map_.Window(), 20, 20));
  EXPECT_EQ(clicks_, 0) << "the mouse is ignored";
  InvalidateRect(map_.Window(), nullptr, TRUE);
  const platform::Pixels shot = Shot();
  const RECT r = InFrame(map_.Window());
  EXPECT_EQ(shot.At(r.left, r.top + 50), kandreltest::Argb(RGB(0, 0, 0))) << "the frame";
  EXPECT_EQ(shot.At(r.right - 1, r.top + 50), kandreltest::Argb(RGB(0, 0, 0)));
  // The counted area starts one pixel inside the control, so the black frame cannot add to the
  // count and the dark pixels must come from the text.
  EXPECT_GT(Count(shot, RECT{r.left + 1, r.top + 1, r.left + 80, r.top + 16}, RGB(0, 0, 0)), 10) << "its name";
}

TEST_F(KeyboardMap, Properties) {
  Make();
  ASSERT_EQ(IsOK(), 1);
  // Both numbers lie outside the languages 1 to 12. The put succeeds but leaves the language at 1.
  for (short language : {0, 14}) {
    EXPECT_EQ(map_.put_ILanguage(language), S_OK);
    short now = 0;
    map_.get_ILanguage(&now);
    EXPECT_EQ(now, 1);
  }
  EXPECT_EQ(changed_, (std::vector<DISPID>{5, 5})) << "ignored puts are announced too";
  EXPECT_TRUE(map_.IsDirty());
  for (auto get : {&CKeyboardMapControl::get_ILFont, &CKeyboardMapControl::get_EngFont,
                   &CKeyboardMapControl::get_ILKeyboard, &CKeyboardMapControl::get_ILFontFilename}) {
    // The result starts as a failure code, so S_OK has to come from the getter.
    HRESULT hr = E_POINTER;
    EXPECT_EQ(Get(map_, get, &hr), "");
    EXPECT_EQ(hr, S_OK);
  }
  short size = 0;
  map_.get_ILFontSize(&size);
  EXPECT_EQ(size, 16);
  map_.get_EngFontSize(&size);
  EXPECT_EQ(size, 10);
  // The height is copied as a number, and the grid is fetched again after the put, which rebuilds
  // the map.
  const int height = Grid().RowHeight(0);
  EXPECT_EQ(map_.put_ILFontSize(32), S_OK);
  EXPECT_GT(Grid().RowHeight(0), height) << "rebuilt with the larger letters";
  EXPECT_EQ(Grid().CellFont(0, 0)->points, 32);

  // Marathi is not installed: the map asked for it stays empty.
  EXPECT_EQ(map_.put_ILanguage(2), S_OK);
  EXPECT_EQ(Letter(0, 0), "");
  EXPECT_EQ(map_.put_ILanguage(1), S_OK);
  EXPECT_EQ(testsupport::Hex(Letter(0, 0)), "A4");

  OLE_COLOR colour = 0;
  map_.get_TipBgcolor(&colour);
  EXPECT_EQ(colour, RGB(255, 255, 0));
  // The order matters: the tip colour is set first, so that the rebuild caused by the row colour
  // has something to lose.
  map_.put_TipBgcolor(RGB(0, 200, 0));
  map_.put_OddRowColor(RGB(1, 2, 3));  // rebuilds, and makes the tip again
  map_.get_TipBgcolor(&colour);
  EXPECT_EQ(colour, RGB(0, 200, 0)) << "the host's tip colour outlives a rebuild";
  map_.get_OddRowColor(&colour);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  // The high bit marks an OLE_COLOR as an index of a system colour. The getter returns the
  // resolved RGB value, not the index that was put.
  map_.put_WindowColor(0x80000000u | COLOR_WINDOW);
  map_.get_WindowColor(&colour);
  EXPECT_EQ(colour, GetSysColor(COLOR_WINDOW)) << "a system colour by its index";
}

TEST_F(KeyboardMap, CellsArePaintedInTheRowColoursWithTheGroupBorders) {
  const std::string folder = OwnSuite();
  testsupport::WriteText(folder + "/HINpstch.cfg",
                         "ROW COL COLOR TOP 255 0 0 BOTTOM 0 0 255 LEFT 0 255 0 RIGHT 0 0 0 V1 COLEND ROWEND\r\n"
                         "ROW COL V1 COLEND ROWEND\r\n");
  testsupport::WriteText(folder + "/HINpStch.ini", std::string(kIniMarker) + "\r\n[VOWELS]\r\n\xA4=a\r\n\xA5=aa\r\n");
  // The colour is set before Make so that the first painting already uses it.
  map_.View().windowColour = RGB(10, 20, 30);
  Make();
  ASSERT_EQ(IsOK(), 1);
  const platform::Pixels shot = Shot();
  // The borders lie one pixel outside GetCellRect, so the rectangle is widened by one on each side
  // after conversion to frame coordinates, where Shot is sampled. With that, left and top are the
  // border pixels themselves, and right - 1 and bottom - 1 the opposite ones.
  auto cell = [&](int row, int column) {
    RECT r = Grid().GetCellRect(row, column);
    MapWindowPoints(map_.Window(), frame_, reinterpret_cast<POINT*>(&r), 2);
    return RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  };
  const RECT a = cell(0, 0), aa = cell(0, 1), below = cell(1, 0);
  const int middleY = (a.top + a.bottom) / 2;
  EXPECT_EQ(shot.At(a.left + 5, a.top), kandreltest::Argb(RGB(255, 0, 0))) << "TOP colours the top edge";
  // Edges are sampled away from the corners, where two borders of different colours meet.
  EXPECT_EQ(shot.At(a.left, middleY), kandreltest::Argb(RGB(0, 255, 0))) << "the group's first column: left";
  EXPECT_EQ(shot.At(aa.right - 1, middleY), kandreltest::Argb(RGB(0, 0, 0))) << "its last column: right";
  EXPECT_NE(shot.At(a.right - 1, middleY), kandreltest::Argb(RGB(0, 0, 0))) << "no right edge inside the group";
  EXPECT_NE(shot.At(a.left + 5, a.bottom - 1), kandreltest::Argb(RGB(0, 0, 255))) << "a letter below: no bottom";
  EXPECT_EQ(shot.At(below.left + 5, below.bottom - 1), kandreltest::Argb(RGB(255, 255, 255)))
      << "the last row: its bottom edge, in the white no colour part gives";
  // Three pixels in from the corner is past the border and still clear of the letter in the
  // middle, so the pixel shows the row's background.
  EXPECT_EQ(shot.At(a.left + 3, a.top + 3), kandreltest::Argb(RGB(251, 246, 222))) << "row 0: the odd-row colour";
  EXPECT_EQ(shot.At(below.left + 3, below.top + 3), kandreltest::Argb(RGB(255, 255, 255))) << "row 1: the even-row";
  const RECT control = InFrame(map_.Window());
  EXPECT_EQ(shot.At(aa.right + 20, middleY), kandreltest::Argb(RGB(10, 20, 30))) << "beyond the cells";
  EXPECT_EQ(shot.At(control.left + 20, control.bottom - 5), kandreltest::Argb(RGB(10, 20, 30)));

  // One row only: its bottom edge takes the BOTTOM colour.
  testsupport::WriteText(folder + "/HINpstch.cfg",
                         "ROW COL COLOR TOP 255 0 0 BOTTOM 0 0 255 V1 COLEND ROWEND\r\n");
  CKeyboardMapControl single;
  single.CreateControlWindow(frame_, RECT{10, 320, 300, 400});
  const platform::Pixels second = Shot();
  RECT r = single.View().Grid()->GetCellRect(0, 0);
  MapWindowPoints(single.Window(), frame_, reinterpret_cast<POINT*>(&r), 2);
  // This rectangle is not widened, so its bottom is already the border pixel. The single row is
  // also the last one, which is why its bottom border is drawn.
  EXPECT_EQ(second.At(r.left + 4, r.bottom), kandreltest::Argb(RGB(0, 0, 255))) << "BOTTOM colours the bottom edge";
}

}  // namespace
