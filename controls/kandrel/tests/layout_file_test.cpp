// The layout file: its tokens, its grammar's accepted and refused inputs, the
// border colours, and reading it from the data folder.
#include <gtest/gtest.h>

#include <string>

#include "layout_file.h"
#include "temp_root.h"

namespace {

// Rows joined by " / ", groups by " | ", cells by blanks: a word as its text,
// a gap as "_", a letter class as its kind.
std::string Describe(const CLayoutModel& model) {
  std::string out;
  for (size_t r = 0; r < model.rows.size(); ++r) {
    if (r) out += " / ";
    const auto& groups = model.rows[r].groups;
    for (size_t g = 0; g < groups.size(); ++g) {
      if (g) out += " | ";
      for (size_t c = 0; c < groups[g].cells.size(); ++c) {
        const CLayoutCell& cell = groups[g].cells[c];
        if (c) out += " ";
        out += cell.kind == kCellWord ? cell.text : cell.kind == kCellEmpty ? "_" : std::to_string(cell.kind);
      }
    }
  }
  return out;
}

// One input and what Parse must make of it. A refused input is listed with no rows and an empty
// model, since a failed parse must leave nothing behind.
struct Case {
  const char* name;
  const char* text;
  bool ok;
  // Kept beside the model text because Describe gives an empty string both for no rows and for one
  // row without groups: "ROW" alone makes one row, an empty file none.
  size_t rows;
  const char* model;
};

// An EMPTY takes a following whole number as its count, even across a line break, and stands for
// one gap without it: "EMPTY EMPTY\r\n3" is 1 + 3 = 4 gaps. Input after a complete row that does
// not begin another ends the parse with the rows so far, but a row with a group must be closed, or
// the whole text is refused.
const Case kCases[] = {
    {"one line", "ROW COL V1 C1 COLEND ROWEND", true, 1, "100 108"},
    {"one token a line", "ROW\r\nCOL\r\nV1\r\nC1\r\nCOLEND\r\nROWEND\r\n", true, 1, "100 108"},
    {"white space around the file", " \r\n\tROW COL V1 COLEND ROWEND \r\n\r\n", true, 1, "100"},
    {"rows and groups", "ROW COL V1 COLEND COL C1 VM COLEND ROWEND\r\nROW COL M1 S5 COLEND ROWEND", true, 2,
     "100 | 108 138 / 128 143"},
    {"a gap of two", "ROW COL EMPTY 2 V1 COLEND ROWEND", true, 1, "_ _ 100"},
    {"a gap without a count", "ROW COL EMPTY V1 COLEND ROWEND", true, 1, "_ 100"},
    {"a gap of none", "ROW COL EMPTY 0 V1 COLEND ROWEND", true, 1, "100"},
    {"gaps repeat", "ROW COL EMPTY EMPTY\r\n3 V1 COLEND ROWEND", true, 1, "_ _ _ _ 100"},
    {"a group of gaps only", "ROW COL EMPTY COLEND ROWEND", true, 1, "_"},
    {"longest class name first", "ROW COL C12 C10 C1 C20 M10 COLEND ROWEND", true, 1, "119 117 108 127 137"},
    {"a class name running into a letter is a word", "ROW COL C1x V8a COLEND ROWEND", true, 1, "C1x V8a"},
    {"words", "ROW COL ksh GY tr_2 COLEND ROWEND", true, 1, "ksh GY tr_2"},
    {"keywords in lower case are words", "row col v1 colend rowend", true, 0, ""},
    {"a file that ends after ROW", "ROW", true, 1, ""},
    {"stray tokens after a row end the file", "ROW COL V1 COLEND ROWEND junk ROW COL C1 COLEND", true, 1, "100"},
    {"font keywords between rows end the file", "ROW COL V1 COLEND ROWEND ILFONT ROW COL C1 COLEND ROWEND", true, 1,
     "100"},
    {"a keyword one character before the end", "ROW COL V1 COLEND ROWENDx", true, 1, "100"},
    {"an empty file", "", true, 0, ""},
    {"no COLEND", "ROW COL V1 ROWEND", false, 0, ""},
    {"no ROWEND", "ROW COL V1 COLEND", false, 0, ""},
    {"no ROWEND before another row", "ROW COL V1 COLEND ROW COL C1 COLEND ROWEND", false, 0, ""},
    {"ROWEND running into two letters", "ROW COL V1 COLEND ROWENDxy", false, 0, ""},
    {"quoted text in a group", "ROW COL \"ka\" COLEND ROWEND", false, 0, ""},
    {"a font keyword in a group", "ROW COL V1 ILFONTSIZE COLEND ROWEND", false, 0, ""},
    {"a gap after a cell", "ROW COL V1 EMPTY COLEND ROWEND", false, 0, ""},
    {"colour after a gap", "ROW COL EMPTY COLOR 1 2 3 V1 COLEND ROWEND", false, 0, ""},
    {"a number as a cell", "ROW COL V1 12 COLEND ROWEND", false, 0, ""},
    {"a real as a cell", "ROW COL 1.5 COLEND ROWEND", false, 0, ""},
    {"line feeds without carriage returns", "ROW\nCOL V1 COLEND\nROWEND", false, 0, ""},
    {"a lone carriage return", "ROW COL V1\rCOLEND ROWEND", false, 0, ""},
    {"a gap wider than any grid", "ROW COL EMPTY 99999999999 V1 COLEND ROWEND", false, 0, ""},
};

TEST(LayoutFile, InputsParseOrFail) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CLayoutModel model;
    EXPECT_EQ(model.Parse(c.text), c.ok ? 1 : 0);
    EXPECT_EQ(model.rows.size(), c.rows);
    EXPECT_EQ(Describe(model), c.model);
  }
}

TEST(LayoutFile, AFailedParseDiscardsAnEarlierModel) {
  CLayoutModel model;
  ASSERT_EQ(model.Parse("ROW COL V1 COLEND ROWEND"), 1);
  // The first row here is complete and the second breaks off after COL, so the empty result shows
  // that neither the earlier model nor the row read before the fault is kept.
  EXPECT_EQ(model.Parse("ROW COL V1 COLEND ROWEND ROW COL"), 0);
  EXPECT_TRUE(model.rows.empty());
}

struct Borders {
  const char* name;
  const char* colour;
  COLORREF left, right, top, bottom;
};

// The colour of a side that no COLOR part covers; a side that is named without numbers is black
// instead.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each number keeps its low 8 bits: 300 - 256 = 44, and 256 gives 0. In "LEFT RIGHT 0 255 0" the
// numbers belong to RIGHT alone, so LEFT is named with none and turns black, while the unnamed top
// and bottom stay white.
const Borders kBorders[] = {
    {"no colour part", "", kWhite, kWhite, kWhite, kWhite},
    {"all red", "COLOR 255 0 0", RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)},
    {"only the top blue", "COLOR TOP 0 0 255", kWhite, kWhite, RGB(0, 0, 255), kWhite},
    {"missing parts are 0", "COLOR 10", RGB(10, 0, 0), RGB(10, 0, 0), RGB(10, 0, 0), RGB(10, 0, 0)},
    {"low 8 bits", "COLOR 300 256 1", RGB(44, 0, 1), RGB(44, 0, 1), RGB(44, 0, 1), RGB(44, 0, 1)},
    {"numbers on their own lines", "COLOR\r\n1\r\n2\r\n3\r\n", RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3)},
    {"a side without numbers is black", "COLOR LEFT RIGHT 0 255 0", RGB(0, 0, 0), RGB(0, 255, 0), kWhite, kWhite},
    {"four sides", "COLOR TOP 1 BOTTOM 2 LEFT 3 RIGHT 4", RGB(3, 0, 0), RGB(4, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0)},
    {"COLOR alone", "COLOR", RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
};

TEST(LayoutFile, BorderColours) {
  for (const Borders& b : kBorders) {
    SCOPED_TRACE(b.name);
    CLayoutModel model;
    // Stops the test on a refusal, because the next line reads the first group of the first row.
    ASSERT_EQ(model.Parse(std::string("ROW COL ") + b.colour + " V1 COLEND ROWEND"), 1);
    const CCellGroup& group = model.rows[0].groups[0];
    EXPECT_EQ(group.left, b.left);
    EXPECT_EQ(group.right, b.right);
    EXPECT_EQ(group.top, b.top);
    EXPECT_EQ(group.bottom, b.bottom);
    // The colour part must use up its own words and numbers, leaving V1 as the only cell.
    EXPECT_EQ(Describe(model), "100");
  }
}

TEST(LayoutFile, AColourPartEndsAfterItsNumbersOrItsFourthSide) {
  CLayoutModel model;
  EXPECT_EQ(model.Parse("ROW COL COLOR 1 2 3 TOP 4 V1 COLEND ROWEND"), 0);
  // Sides are counted as they occur, repeats included: four TOPs use up the four, and LEFT is a
  // fifth.
  EXPECT_EQ(model.Parse("ROW COL COLOR TOP 1 TOP 2 TOP 3 TOP 4 LEFT 5 V1 COLEND ROWEND"), 0);
  ASSERT_EQ(model.Parse("ROW COL COLOR TOP 1 TOP 2 V1 COLEND ROWEND"), 1);
  // The later of two entries for one side wins.
  EXPECT_EQ(model.rows[0].groups[0].top, RGB(2, 0, 0));
}

TEST(LayoutFile, Tokens) {
  struct Token {
    const char* text;
    int kind;
  };
  // The text joins the edge cases: quotes are dropped, an unclosed quote runs to the end, 0.0 is
  // not a real although 1.5 is, a line feed on its own is no line break, and an empty end token
  // closes the list.
  const auto tokens = CLayoutTokenizer::Tokenize("\"a b\" . 0.0 1.5 12 x\r\n\r\n\n\"open");
  const Token expected[] = {{"a b", kTokQuoted}, {".", kTokOther},         {"0.0", kTokOther}, {"1.5", kTokReal},
                            {"12", kTokInteger}, {"x", kTokWord},          {"\r\n", kTokLineBreak},
                            {"\r\n", kTokLineBreak}, {"\n", kTokOther},   {"open", kTokQuoted},     {"", kTokEnd}};
  ASSERT_EQ(tokens.size(), std::size(expected));
  for (size_t i = 0; i < tokens.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tokens[i].kind, expected[i].kind);
    EXPECT_EQ(tokens[i].text, expected[i].text);
  }
  EXPECT_EQ(tokens[3].number, 1.5);
  EXPECT_EQ(tokens[4].number, 12);
}

TEST(LayoutFile, PathOfTheFile) {
  // A folder that already ends in either slash gets no other; one without gets a backslash. The
  // phonetic keyboard's prefix is "p" in both spellings of its name, and Inscript has none.
  EXPECT_EQ(KandrelDataPath("d\\", "HIN", KeyboardFilePrefix("Phonetic"), "stch.cfg"), "d\\HINpstch.cfg");
  EXPECT_EQ(KandrelDataPath("d/", "HIN", KeyboardFilePrefix("PHONETIC"), "stch.cfg"), "d/HINpstch.cfg");
  EXPECT_EQ(KandrelDataPath("d", "HIN", KeyboardFilePrefix("Inscript"), "Stch.ini"), "d\\HINStch.ini");
}

TEST(LayoutFile, ReadFromAFile) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "HINpstch.cfg", "ROW\r\nCOL V1 COLEND\r\nROWEND\r\n");
  CLayoutModel model;
  // The file was written under its literal name, so this also checks that the built path leads to
  // it.
  EXPECT_EQ(model.LoadFile(KandrelDataPath(dir.path().c_str(), "HIN", "p", "stch.cfg").c_str()), 1);
  EXPECT_EQ(Describe(model), "100");
  EXPECT_EQ(model.LoadFile((dir / "missing.cfg").c_str()), 0);
  EXPECT_EQ(model.LoadFile(nullptr), 0);
}

}  // namespace
