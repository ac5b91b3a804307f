// The keyboard map's layout: how the layout file and the key table fill the
// grid through the script engine, the group borders, and the cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bytes.h"
#include "common/ini_file.h"
#include "engine/app_lsm.h"
#include "kandrel_fixture.h"
#include "keyboard_layout.h"

namespace {

// Builds keyboard layouts from small layout and key files and inspects the grid they fill. Owner
// plays the part of the control: it lends the layout its grid and keeps the letter and key pairs
// that the cells refer to. Open in the fixture goes through the cache, which reads the files, then
// takes the layout for the owner and builds it; after that the tests read cells, sizes, borders
// and fonts. The files have to be written before Open, because a pair that is already cached is
// not read again.
class Owner : public CLayoutOwner {
 public:
  explicit Owner(HWND window) : window_(window) {}
  HWND LayoutWindow() override { return window_; }
  CHelpGrid& LayoutGrid() override { return grid; }
  // The caller gets a bare pointer, so each pair has its own allocation: when the vector grows,
  // the unique_ptrs move but the pairs keep their addresses. They live as long as the owner.
  CCellPair* MakePair(const std::string& letter, const std::string& keys) override {
    pairs.push_back(std::make_unique<CCellPair>(CCellPair{letter, keys}));
    return pairs.back().get();
  }
  // "letter/keys" of a cell, "" when it has none.
  std::string Cell(int row, int column) const {
    // Cell data is untyped, and the cast relies on the layout storing nothing but CCellPair there.
    // The letter is shown in hex because it is made of ISCII bytes.
    const auto* pair = static_cast<const CCellPair*>(grid.GetCellData(row, column));
    return pair ? testsupport::Hex(pair->letter) + "/" + pair->keys : "";
  }

  CHelpGrid grid;
  std::vector<std::unique_ptr<CCellPair>> pairs;

 private:
  HWND window_;
};

const std::string kKeys = std::string(kIniMarker) +
                          "\r\n[VOWELS]\r\n\xA4=a\r\n\xA5=aa\r\n[CONSONANTS]\r\n\xB3=k\r\n\xB4=kh\r\n"
                          "[MATRAS]\r\n\xDB=i\r\n";

class Layout : public kandreltest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = OwnSuite();
  }
  // Both files are overwritten together, so a test can call this again to replace them. Their
  // names differ in the case of one letter as well as in the extension.
  void Write(const std::string& layout, const std::string& keys = kKeys) {
    testsupport::WriteText(folder_ + "/HINpstch.cfg", layout);
    testsupport::WriteText(folder_ + "/HINpStch.ini", keys);
  }
  // Null can mean two things: the cache did not open, or it holds no layout for this keyboard, as
  // when the layout file did not parse. Build runs here because taking a layout does not yet fill
  // the owner's grid.
  CKeyboardLayout* Open(const char* keyboard = "Phonetic") {
    if (!cache_.Open(1, keyboard, "", 16, "", 10, folder_.c_str())) return nullptr;
    CKeyboardLayout* layout = cache_.TakeLayout(1, keyboard, &owner_);
    if (layout) layout->Build();
    return layout;
  }

  std::string folder_;
  CLayoutCache cache_;
  Owner owner_{nullptr};
};

TEST_F(Layout, ClassesTakeAColumnForEachLetterWithKeys) {
  Write("ROW\r\nCOL V1 COLEND COL C1 COLEND\r\nROWEND\r\nROW COL EMPTY COLEND ROWEND\r\n");
  ASSERT_NE(Open(), nullptr);
  ASSERT_EQ(owner_.grid.RowCount(), 2);
  // V1 and C1 each have two letters with keys in kKeys, so the first row needs 2 + 2 = 4 columns.
  // The second row has one gap, and the rest of its cells stay without data.
  ASSERT_EQ(owner_.grid.ColumnCount(), 4);
  EXPECT_EQ(owner_.Cell(0, 0), "A4/a");
  EXPECT_EQ(owner_.Cell(0, 1), "A5/aa");
  EXPECT_EQ(owner_.Cell(0, 2), "B3/k");
  EXPECT_EQ(owner_.Cell(0, 3), "B4/kh");
  for (int c = 0; c < 4; ++c) EXPECT_EQ(owner_.Cell(1, c), "") << c;
  // The cells show the letters in the script's display code.
  std::string text;
  owner_.grid.GetCellText(0, 2, text);
  std::vector<char> glyphs(8, '\0');
  // The expected glyph bytes come from the same engine the layout uses, so the check does not
  // depend on the font's code table.
  cache_.Manager()->SC2FC(2, "\xB3", 1, glyphs.data(), nullptr);
  EXPECT_EQ(testsupport::Hex(text), testsupport::Hex(glyphs.data()));
  EXPECT_EQ(owner_.grid.CellFont(0, 2)->face, "HINtarv0");
  EXPECT_EQ(owner_.grid.CellFont(0, 2)->points, 16);
}

TEST_F(Layout, LettersWithoutKeysWordsAndGaps) {
  Write("ROW COL V1 EMPTY COLEND ROWEND\r\nROW COL EMPTY 2 ksh V2 M2 V8 COLEND ROWEND",
        std::string(kIniMarker) + "\r\n[VOWELS]\r\n\xA5=aa\r\n[MATRAS]\r\n\xDB=i\r\n\xDC=\r\n");
  // EMPTY after a cell: that file does not parse.
  ASSERT_EQ(Open(), nullptr);
  // The cache is closed so that the next Open starts afresh with the corrected files.
  cache_.Close();
  Write("ROW COL V1 COLEND ROWEND\r\nROW COL EMPTY 2 ksh V2 M2 V8 COLEND ROWEND",
        std::string(kIniMarker) + "\r\n[VOWELS]\r\n\xA5=aa\r\n[MATRAS]\r\n\xDB=i\r\n\xDC=\r\n");
  ASSERT_NE(Open(), nullptr);
  // EMPTY 2 takes columns 0 and 1, ksh column 2 and 0xDB column 3. V2 and V8 have no letters in
  // the key file, and 0xDC is listed with an empty value, so none of these adds a column.
  EXPECT_EQ(owner_.grid.ColumnCount(), 4) << "two gaps, a word, one matra with keys";
  EXPECT_EQ(owner_.Cell(0, 0), "A5/aa") << "V1's first letter has no keys";
  EXPECT_EQ(owner_.Cell(1, 0), "");
  EXPECT_EQ(owner_.Cell(1, 2), "B3 E8 D6/ksh") << "a word is typed on the keyboard";
  EXPECT_EQ(owner_.Cell(1, 3), "DB/i");
}

TEST_F(Layout, ColumnWidthAndRowHeight) {
  Write("ROW COL V1 C1 COLEND ROWEND ROW COL C1 COLEND ROWEND");
  ASSERT_NE(Open(), nullptr);
  // The expected sizes are measured from the filled cells, so the test holds for whatever font the
  // platform supplies.
  int widest = 0, tallest = 0;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < owner_.grid.ColumnCount(); ++c)
      if (owner_.grid.GetCellData(r, c)) {
        const SIZE size = owner_.grid.MeasureCell(nullptr, r, c);
        widest = std::max<int>(widest, size.cx);
        tallest = std::max<int>(tallest, size.cy);
      }
  // A column is at least 20 wide and then gets a fifth more in whole numbers: 20 becomes 24, and
  // 33 becomes 33 + 6 = 39. The row height is cut to a whole number after multiplying, so 27 gives
  // 32.
  const int width = std::max(widest, 20);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(owner_.grid.ColumnWidth(c), width + width / 5);
  for (int r = 0; r < 2; ++r) EXPECT_EQ(owner_.grid.RowHeight(r), static_cast<int>(tallest * 1.2)) << "Hindi: 1.2";
}

TEST_F(Layout, GroupBorders) {
  // The first row has two groups, columns 0 and 1 from V1 and columns 2 and 3 from C1; the second
  // row has one, on columns 0 and 1. The second group's COLOR names no side, yet its cells get the
  // same kinds of border.
  Write("ROW COL COLOR TOP 1 BOTTOM 2 LEFT 3 RIGHT 4 V1 COLEND COL COLOR 9 9 9 C1 COLEND ROWEND\r\n"
        "ROW COL V1 COLEND ROWEND\r\n");
  CKeyboardLayout* layout = Open();
  ASSERT_NE(layout, nullptr);
  struct Case {
    int row, column, belowIsEmpty, flags;
  };
  const Case cases[] = {
      {0, 0, 0, kBorderTop | kBorderLeft},  {0, 1, 0, kBorderTop},
      {0, 1, 1, kBorderTop | kBorderBottom}, {0, 2, 1, kBorderTop | kBorderBottom | kBorderLeft},
      {0, 3, 1, kBorderTop | kBorderBottom | kBorderRight},
      {1, 1, 0, kBorderTop | kBorderBottom | kBorderRight},  // the last grid row
      {1, 2, 0, 0},                                           // in no group
      {2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    COLORREF colours[4] = {};
    // The first argument is the number of rows, which makes row 1 the last. A bottom border
    // appears there or where the cell below is empty; left and right appear at the outer columns
    // of a group.
    EXPECT_EQ(layout->GetCellBorders(2, c.belowIsEmpty, c.row, c.column, colours), c.flags) << c.row << "," << c.column;
  }
  COLORREF colours[4] = {};
  // The colours come back as left, right, top, bottom, not in the order of the file. All four are
  // filled in, although this cell has just the top and left borders, and a colour given as one
  // number leaves green and blue at 0.
  layout->GetCellBorders(2, 0, 0, 0, colours);
  EXPECT_EQ(colours[0], RGB(3, 0, 0)) << "left";
  EXPECT_EQ(colours[1], RGB(4, 0, 0)) << "right";
  EXPECT_EQ(colours[2], RGB(1, 0, 0)) << "top";
  EXPECT_EQ(colours[3], RGB(2, 0, 0)) << "bottom";
}

TEST_F(Layout, TheCacheReadsAPairOnce) {
  Write("ROW COL V1 COLEND ROWEND");
  ASSERT_NE(Open(), nullptr);
  // With the files gone, a second read would find nothing. AddLayout returns 1 even for a file
  // that fails, so the proof lies in the count and in FindLayout still giving index 0.
  std::filesystem::remove(folder_ + "/HINpstch.cfg");
  std::filesystem::remove(folder_ + "/HINpStch.ini");
  EXPECT_EQ(cache_.AddLayout(1, "Phonetic", "", 16, "", 10, folder_.c_str()), 1);
  EXPECT_EQ(cache_.LayoutCount(), 1);
  EXPECT_EQ(cache_.AddLayout(1, "Inscript", "", 16, "", 10, folder_.c_str()), 1) << "a file that fails is no error";
  EXPECT_EQ(cache_.LayoutCount(), 1);
  EXPECT_EQ(cache_.FindLayout(1, "Inscript"), -1);
  EXPECT_EQ(cache_.FindLayout(1, "phonetic"), -1) << "keyboard names compare byte for byte";
  EXPECT_EQ(cache_.FindLayout(1, "Phonetic"), 0);
}

TEST_F(Layout, NoEngineNoCache) {
  // The engine's folder is taken from this entry. Naming a folder that does not exist makes Open
  // return 0, unlike a layout file that fails, which AddLayout does not report as an error.
  WritePrivateProfileStringA("VOK", "vok.dll", (Root() + "/nowhere/").c_str(), "tarvoreg.ini");
  EXPECT_EQ(cache_.Open(1, "Phonetic", "", 16, "", 10, folder_.c_str()), 0);
  EXPECT_EQ(cache_.TakeLayout(1, "Phonetic", &owner_), nullptr);
}

TEST_F(Layout, FontsOfTheirScripts) {
  Write("ROW COL V1 COLEND ROWEND");
  CKeyboardLayout* layout = Open();
  ASSERT_NE(layout, nullptr);
  struct Case {
    const char* indian;
    const char* english;
    const char* indianTaken;
    const char* englishTaken;
  };
  // A font of the wrong kind is replaced by the default: DejaVu Sans cannot serve as the Hindi
  // font, nor HINtarv0 as the English one. An accepted name is matched without regard to case but
  // kept as the caller spelled it.
  const Case cases[] = {
      {"", "", "HINtarv0", "MS Sans Serif"},
      {"DejaVu Sans", "HINtarv0", "HINtarv0", "MS Sans Serif"},
      {"hintarv0", "Arial", "hintarv0", "Arial"},
  };
  for (const Case& c : cases) {
    layout->SetFonts(c.indian, 20, c.english, 12);
    EXPECT_EQ(layout->IndianFont(), c.indianTaken) << c.indian;
    EXPECT_EQ(layout->EnglishFont(), c.englishTaken) << c.english;
  }
}

TEST(LayoutRows, HeightFactors) {
  // 0 and 13 lie outside the language numbers 1 to 12 and give a factor of 1.0, which leaves the
  // height unchanged.
  const std::pair<int, double> factors[] = {{1, 1.2},  {2, 1.2},   {3, 1.0},  {5, 1.0}, {6, 1.0},
                                            {4, 1.25}, {10, 1.25}, {7, 1.1},  {11, 1.1}, {8, 1.3},
                                            {9, 1.3},  {12, 1.2},  {13, 1.0}, {0, 1.0}};
  for (const auto& [language, factor] : factors) EXPECT_DOUBLE_EQ(CKeyboardLayout::RowFactor(language), factor) << language;
}

}  // namespace
