// The key-combination strip in a window of the platform: the word list in the
// grid, ShowHelpFor, its properties, and a word list that is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bytes.h"
#include "kandrel_fixture.h"
#include "key_combo.h"

namespace {

using kandreltest::Get;
using kandreltest::Wide;

// Entries in ascending byte order of their keys: क कि की ख ग, and घ whose
// display field is empty.
const std::string kWords =
    "\xB3\tk\tKA\r\n"
    "\xB3\xDB\tki\tKI\r\n"
    "\xB3\xDC\tkii\tKII\n"  // no CR: joins the next entry line
    "\xB4\tkh\tKHA\r"
    "\xB5\tg\tGA\r\n"
    "\xB6\tgh\t\r\n";

// Each test supplies its own word list. SetUp points the ini pair at a suite folder that lacks the
// list, and Make writes it there before creating the window, because the control loads it while
// the window is being created.
class KeyCombo : public kandreltest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = OwnSuite();
  }
  // Returns whether the control came up. The callbacks are set before the window is created, so no
  // notification is missed, and the messages are pumped so that the tests start from a settled
  // window.
  bool Make(const std::string& words) {
    testsupport::WriteText(folder_ + "/HINWLt.txt", words);
    combo_.onClick = [this] { ++clicks_; };
    combo_.onChanged = [this](DISPID id) { changed_.push_back(id); };
    const bool made = combo_.CreateControlWindow(frame_, RECT{10, 10, 210, 90}) != nullptr;
    platform::wnd::PumpMessages();
    return made;
  }
  std::string Text(int row, int column) {
    std::string text;
    combo_.GetCellText(row, column, text);
    return text;
  }
  // The cell data points to the entry's key as a std::string. A cell without an entry has a null
  // pointer and gives an empty text here.
  std::string Key(int column) {
    const auto* key = static_cast<const std::string*>(combo_.GetCellData(0, column));
    return key ? testsupport::Hex(*key) : "";
  }
  // Mouse input takes screen coordinates, so the client point is converted first. The click takes
  // effect once the messages are pumped.
  void ClickAt(int x, int y) {
    const POINT p = OnScreen(combo_.Window(), x, y);
    platform::wnd::InputMouse(platform::wnd::Mouse::LeftDown, p.x, p.y);
    platform::wnd::InputMouse(platform::wnd::Mouse::LeftUp, p.x, p.y);
    platform::wnd::PumpMessages();
  }

  std::string folder_;
  CKeyComboGrid combo_;
  int clicks_ = 0;
  // The ids from onChanged in the order they came.
  std::vector<DISPID> changed_;
};

// Three entries give four columns. The pointer comparison matters because a click on either row
// must lead to the same key.
TEST_F(KeyCombo, TheWordListFillsTwoRowsAndOneColumnMore) {
  ASSERT_TRUE(Make("\xB3\tk\tKA\r\n\xB4\tkh\tKHA\r\n\xB5\tg\tGA\r\n"));
  EXPECT_TRUE(combo_.Started());
  ASSERT_EQ(combo_.RowCount(), 2);
  ASSERT_EQ(combo_.ColumnCount(), 4);
  EXPECT_EQ(Text(0, 1), "KHA") << "the display text above";
  EXPECT_EQ(Text(1, 1), "kh") << "the keys below";
  EXPECT_EQ(Key(1), "B4");
  EXPECT_EQ(combo_.GetCellData(1, 1), combo_.GetCellData(0, 1)) << "one key shared by both cells";
  EXPECT_EQ(combo_.GetCellData(0, 3), nullptr) << "the last column stays empty";
  EXPECT_EQ(combo_.CellFont(0, 0)->face, "HINtarv0");
  EXPECT_EQ(combo_.CellFont(0, 0)->points, 16);
  EXPECT_EQ(combo_.CellFont(1, 0)->face, "MS Sans Serif");
  EXPECT_EQ(combo_.CellFont(1, 0)->points, 10);
  // Every column as wide as the widest cell; each row its tallest cell's
  // height times Hindi's factor.
  int widest = 0, tallest[2] = {0, 0};
  // The sizes are measured again here over the three filled columns, but the width found must hold
  // for the empty fourth one too.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const SIZE size = combo_.MeasureCell(combo_.Window(), r, c);
      widest = std::max<int>(widest, size.cx);
      tallest[r] = std::max<int>(tallest[r], size.cy);
    }
  for (int c = 0; c < 4; ++c) EXPECT_EQ(combo_.ColumnWidth(c), widest) << c;
  // The product is cut, not rounded: a height of 21 gives 21 * 1.2 = 25.2 and so 25.
  EXPECT_EQ(combo_.RowHeight(0), static_cast<int>(tallest[0] * 1.2));
  EXPECT_EQ(combo_.RowHeight(1), static_cast<int>(tallest[1] * 1.25));
}

TEST(KeyComboRows, HeightFactors) {
  struct Case {
    int language;
    double indian, english;
  };
  const Case cases[] = {{1, 1.2, 1.25},  {2, 1.2, 1.25},  {3, 1.1, 1.2},   {4, 1.25, 1.25}, {5, 0.9, 1.25},
                        {6, 0.9, 1.25},  {7, 1.1, 1.25},  {8, 1.1, 1.25},  {11, 1.1, 1.25}, {9, 1.3, 1.25},
                        {10, 1.3, 1.25}, {12, 1.2, 1.25}, {13, 1.0, 1.25}, {0, 1.0, 1.25}};
  for (const Case& c : cases) {
    const auto factors = CKeyComboGrid::RowFactorsOf(c.language);
    EXPECT_DOUBLE_EQ(factors.indian, c.indian) << c.language;
    EXPECT_DOUBLE_EQ(factors.english, c.english) << c.language;
  }
}

// A CR ends an entry line, with or without an LF after it, while an LF alone does not. The line of
// B3 DC therefore swallows the entry of B4, which gets no column, and B5 follows in column 3.
TEST_F(KeyCombo, LineEndsAndEmptyFields) {
  ASSERT_TRUE(Make(kWords));
  // Five entry lines (the one without CR runs into the next), and one more.
  EXPECT_EQ(combo_.ColumnCount(), 6);
  EXPECT_EQ(Key(0), "B3");
  EXPECT_EQ(Key(1), "B3 DB");
  EXPECT_EQ(Key(2), "B3 DC") << "the key of the line without CR";
  EXPECT_EQ(Key(3), "B5");
  // The skipped entry still counts towards the columns, 5 lines + 1 = 6, so column 4 exists but
  // has no key.
  EXPECT_EQ(Key(4), "") << "the entry with an empty field is skipped";
}

// ShowHelpFor reduces the word to its last syllable and looks that up among the keys. The column
// expected is the entry's place in the list: CC B3 DB is cut to B3 DB, the second entry, so column
// 1.
TEST_F(KeyCombo, ShowHelpFor) {
  std::string words;
  // 40 entries: the strip is far wider than its window.
  const char* keys[] = {"\xB3", "\xB3\xDB", "\xB3\xE8\xD6", "\xB4", "\xC4", "\xC4\xE8\xCD", "\xC6\xCC\xE8"};
  for (const char* key : keys) words += std::string(key) + "\tx\tX\r\n";
  // The second byte repeats after 13 entries, but the third differs in each, so no key occurs
  // twice.
  for (int i = 0; i < 33; ++i) words += std::string("\xD8") + static_cast<char>(0xDA + i % 13) + static_cast<char>('a' + i) + "\tx\tX\r\n";
  ASSERT_TRUE(Make(words));
  struct Case {
    const char* name;
    std::string word;
    int column;  // the entry brought into view (-1: nothing changes)
  };
  // D7 from the four-byte word is no key itself, so the first key after it is taken, the one in
  // column 7 that begins with D8.
  const Case cases[] = {
      {"ends in a consonant: that consonant", "\xC6\xCC\xB4", 3},
      {"a consonant and a matra: both", "\xCC\xB3\xDB", 1},
      {"two bytes, consonant and halant: the consonant", "\xC4\xE8", 4},
      {"three bytes ending in consonant and halant: the whole word", "\xC6\xCC\xE8", 6},
      {"four bytes ending so: the consonant", "\xC6\xCC\xD7\xE8", 7},
      {"one byte: itself", "\xB4", 3},
      {"no key is equal: the first one after it", "\xC5", 6},
      {"beyond every key: nothing changes", "\xE8\xE8\xE8", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Column 20 is right of every expected entry, so each one found has to be scrolled into view,
    // and a lookup that changes nothing still shows 20.
    combo_.ScrollToCell(combo_.Window(), 0, 20);
    EXPECT_EQ(combo_.ShowHelpFor(Wide(c.word)), S_OK);
    if (c.column < 0) {
      EXPECT_EQ(combo_.CurrentColumn(), 20);
      EXPECT_EQ(combo_.LeftColumn(), 20);
    } else {
      EXPECT_EQ(combo_.CurrentColumn(), c.column);
      EXPECT_EQ(combo_.LeftColumn(), c.column) << "scrolled to the left edge";
    }
  }
  // An entry already in view only becomes the current one.
  combo_.ScrollToCell(combo_.Window(), 0, 0);
  // Column 3 can be seen while column 0 is at the left edge, so the strip must not scroll. An
  // empty or null word afterwards keeps this entry current.
  combo_.ShowHelpFor(Wide("\xB4"));
  EXPECT_EQ(combo_.CurrentColumn(), 3);
  EXPECT_EQ(combo_.LeftColumn(), 0);
  EXPECT_EQ(combo_.ShowHelpFor(Wide("")), S_OK);
  EXPECT_EQ(combo_.ShowHelpFor(nullptr), S_OK);
  EXPECT_EQ(combo_.CurrentColumn(), 3);
}

// Make is not called, so the suite folder has no word list. Creation then fails with one message
// box, and the object must still answer calls without a window.
TEST_F(KeyCombo, AMissingWordListIsReportedAndNoWindowIsMade) {
  CKeyComboGrid combo;
  EXPECT_EQ(combo.CreateControlWindow(frame_, RECT{10, 10, 210, 90}), nullptr);
  const auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Rudududa Voda Rovizevav");
  EXPECT_EQ(boxes[0].text, "The resource files are missing, cannot continue\rReinstall.");
  EXPECT_EQ(boxes[0].type, MB_OK);
  EXPECT_EQ(combo.ShowHelpFor(Wide("\xB3")), S_OK) << "before a start: nothing to find";
  BSTR out = nullptr;
  EXPECT_EQ(combo.get_LastClickedCellText(&out), S_FALSE);
}

// The steps build on each other: the clicks need the loaded list, and the language without data
// comes last because the entries are gone after it.
TEST_F(KeyCombo, Properties) {
  ASSERT_TRUE(Make("\xB3\tk\tKA\r\n\xB4\tkh\tKHA\r\n\xB5\tg\tGA\r\n"));
  EXPECT_EQ(Get(combo_, &CKeyComboGrid::get_LastClickedCellText), "") << "before the first click";
  const RECT cell = combo_.GetCellRect(1, 1);
  ClickAt(cell.left + 3, cell.top + 3);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(testsupport::Hex(Get(combo_, &CKeyComboGrid::get_LastClickedCellText)), "B4");
  RECT client;
  GetClientRect(combo_.Window(), &client);
  // The corner lies beyond the three entries. The click is still reported, but it clears the text
  // of the last one.
  ClickAt(client.right - 2, client.bottom - 2);
  EXPECT_EQ(clicks_, 2);
  EXPECT_EQ(Get(combo_, &CKeyComboGrid::get_LastClickedCellText), "") << "outside the entries";

  // An empty name leaves the language at Hindi and is still reported as a change.
  EXPECT_EQ(combo_.put_Language(Wide("")), S_OK);
  EXPECT_EQ(Get(combo_, &CKeyComboGrid::get_Language), "Hindi");
  EXPECT_EQ(Get(combo_, &CKeyComboGrid::get_Font), "");
  EXPECT_EQ(combo_.put_Font(Wide("Arial")), S_OK);
  // Taken after the new face and before the new sizes, so it shows that changing the points alone
  // does not measure the columns again.
  const int width = combo_.ColumnWidth(0);
  EXPECT_EQ(combo_.put_FontSize(30), S_OK);
  EXPECT_EQ(combo_.CellFont(0, 0)->points, 30);
  EXPECT_EQ(combo_.ColumnWidth(0), width) << "refonting keeps the widths";
  EXPECT_EQ(combo_.put_EngFontSize(14), S_OK);
  EXPECT_EQ(combo_.CellFont(1, 2)->points, 14);
  EXPECT_EQ(combo_.put_KeyComboBGColor(RGB(1, 2, 3)), S_OK);
  OLE_COLOR colour = 0;
  combo_.get_KeyComboBGColor(&colour);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  // One id for each property set above, in the same order: 5 language, 3 font, 4 font size, 9
  // English font size, 7 background colour.
  EXPECT_EQ(changed_, (std::vector<DISPID>{5, 3, 4, 9, 7}));
  EXPECT_TRUE(combo_.IsDirty());

  // A language without data: the message, and the manager is given up.
  EXPECT_EQ(combo_.put_Language(Wide("Marathi")), S_OK);
  EXPECT_EQ(platform::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(combo_.GetCellData(0, 0), nullptr);
  EXPECT_EQ(combo_.put_Language(Wide("Hindi")), S_OK);
  EXPECT_EQ(platform::MessageBoxesShown().size(), 1u) << "no manager: language changes do nothing";
  EXPECT_EQ(combo_.GetCellData(0, 0), nullptr);
}

TEST_F(KeyCombo, PaintsItsColoursAndTheFocusCell) {
  ASSERT_TRUE(Make("\xB3\tk\tKA\r\n\xB4\tkh\tKHA\r\n"));
  // Set after the window is up, so the new colour must reach the screen through a repaint.
  combo_.put_KeyComboBGColor(RGB(176, 211, 215));
  const platform::Pixels shot = Shot();
  const RECT r = InFrame(combo_.Window());
  EXPECT_EQ(shot.At(r.left, r.top + 10), kandreltest::Argb(RGB(0, 0, 0))) << "the border";
  // Two entries and the empty column do not fill the 200 pixels, so this point near the right edge
  // shows the bare background.
  EXPECT_EQ(shot.At(r.right - 5, r.top + 10), kandreltest::Argb(RGB(176, 211, 215))) << "beyond the entries";
  RECT cell = combo_.GetCellRect(1, 1);
  MapWindowPoints(combo_.Window(), frame_, reinterpret_cast<POINT*>(&cell), 2);
  EXPECT_GT(kandreltest::Count(shot, cell, RGB(0, 0, 0)), 3) << "the keys in the text colour";
}

// A final consonant stands alone, and a consonant with a matra gives both bytes. B3 A2 ends in a
// modifier and DB DB has no consonant, so both come back whole, as does an empty word.
TEST(KeyComboSyllables, LastSyllable) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xC6\xCC\xD7\xE8\xC2\xE1", "\xC2\xE1"}, {"\xC6\xCC\xB4", "\xB4"},     {"\xC4\xE8", "\xC4"},
      {"\xC6\xCC\xE8", "\xC6\xCC\xE8"},         {"\xA4", "\xA4"},             {"\xB3\xA2", "\xB3\xA2"},
      {"", ""},                                 {"\xDB\xDB", "\xDB\xDB"},
  };
  for (const auto& [word, syllable] : cases)
    EXPECT_EQ(testsupport::Hex(CKeyComboGrid::LastSyllable(word)), testsupport::Hex(syllable)) << testsupport::Hex(word);
}

// Does not call OwnSuite, so the ini pair still names the staged suite and the control reads the
// word list that lies there.
class KeyComboShipped : public kandreltest::WindowTest {};

TEST_F(KeyComboShipped, TheShippedHindiListFindsTheLastSyllable) {
  CKeyComboGrid combo;
  ASSERT_NE(combo.CreateControlWindow(frame_, RECT{10, 10, 410, 90}), nullptr);
  combo.ShowHelpFor(Wide("\xC6\xCC\xD7\xE8\xC2\xE1"));  // नमस्ते
  const auto* key = static_cast<const std::string*>(combo.GetCellData(0, combo.CurrentColumn()));
  ASSERT_NE(key, nullptr);
  // The word has six bytes and only its last two are looked up. An equal key proves an exact
  // match, not just the next key after it.
  EXPECT_EQ(testsupport::Hex(*key), "C2 E1");
  std::string keys;
  combo.GetCellText(1, combo.CurrentColumn(), keys);
  EXPECT_EQ(keys, "te");
}

}  // namespace
