// The number and word helpers, as tables of cases.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "lsan_suppressions.h"  // the text measuring of FitStrInRect opens fontconfig
#include "platform/dialog.h"
#include "string_helpers.h"

namespace {

// The tests pass their own predicates, so that the results depend on these characters alone and
// not on IsPunctuation.
int Blank(char c) { return c == ' ' || c == '\t'; }
int Quote(char c) { return c == '"'; }

// The type column holds WHATDATATYPE values: 0 no number, 1 decimal, 2 integer. Negative texts and
// the last two rows show that an integer by shape can still fail ISINT, which accepts 0 to
// 2147483646.
TEST(StringHelpers, WhatTypeAndIntegers) {
  struct Case {
    const char* text;
    int type;
    BOOL isInt;
  } cases[] = {
      {"", 0, 0},      {"12", 2, 1},    {" 12  ", 2, 1}, {"1 2", 0, 0},     {"-12", 2, 0},
      {"1-2", 0, 0},   {"--1", 0, 0},   {"1.5", 1, 0},   {"-1.5", 1, 0},    {"1.2.3", 0, 0},
      {".", 0, 0},     {"   ", 0, 0},   {"12a", 0, 0},   {"+1", 0, 0},      {"2147483646", 2, 1},
      {"2147483647", 2, 0}, {"99999999999", 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WhatType(c.text), c.type) << '"' << c.text << '"';
    EXPECT_EQ(ISINT(c.text), c.isInt) << '"' << c.text << '"';
  }
  EXPECT_EQ(WhatType(nullptr), 0);
}

TEST(StringHelpers, NumberConversions) {
  char out[256];
  Int2Str(-42, out);
  EXPECT_STREQ(out, "-42");
  Float2Str(1.5f, out);
  EXPECT_STREQ(out, "1.500");
  Percentage2Str(2.0f, out);
  EXPECT_STREQ(out, "2.000%");
  IntPercentage2Str(5, out);
  EXPECT_STREQ(out, "5%");

  int i = -1;
  EXPECT_EQ(Str2Int("17", &i), 1);
  EXPECT_EQ(i, 17);
  // WhatType calls "-17" an integer, but Str2Int goes by ISINT and refuses it.
  EXPECT_EQ(Str2Int("-17", &i), 0);
  EXPECT_EQ(Chr2Int('7', &i), 1);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(Chr2Int('x', &i), 0);
  float f = 0;
  EXPECT_EQ(Str2Float("-2.25", &f), 1);
  EXPECT_FLOAT_EQ(f, -2.25f);
  // The comma is just another character to WhatType, so the text fails as a whole and "2" is not
  // read from it.
  EXPECT_EQ(Str2Float("2,25", &f), 0);

  struct Percent {
    const char* text;
    const char* stripped;
    BOOL isPercent;
    float value;
  } percents[] = {
      {"12.5 %", "12.5 ", 1, 12.5f}, {"12.5%  ", "12.5", 1, 12.5f}, {"12%x", "", 0, 0}, {"40", "40", 1, 40}};
  for (const Percent& p : percents) {
    // Stripping and converting are checked apart: the blank left in "12.5 " does not hinder the
    // conversion, while the empty text from "12%x" makes it fail.
    StripPercent(p.text, out);
    EXPECT_STREQ(out, p.stripped) << p.text;
    f = -1;
    EXPECT_EQ(Str2Percentage(p.text, &f), p.isPercent) << p.text;
    // The value in a failing row is only a filler, since a refused text leaves f at -1.
    if (p.isPercent) {
      EXPECT_FLOAT_EQ(f, p.value) << p.text;
    }
  }
  EXPECT_EQ(Str2IntPercentage("30 %", &i), 1);
  EXPECT_EQ(i, 30);

  int d = 0;
  long l = 0;
  double lf = 0;
  fsscanf("12", "%d", &d);
  // This value needs more than 32 bits, so the test expects a 64-bit long and would notice "%ld"
  // being read as an int.
  fsscanf("123456789012", "%ld", &l);
  fsscanf("0.5", "%lf", &lf);
  EXPECT_EQ(d, 12);
  EXPECT_EQ(l, 123456789012L);
  EXPECT_DOUBLE_EQ(lf, 0.5);
  d = 9;
  fsscanf("12", "%s", &d);
  EXPECT_EQ(d, 9) << "other formats read nothing";
  fsscanf(std::string(1000, '7').c_str(), "%d", &d);  // long texts are cut, not overrun
}

TEST(StringHelpers, Words) {
  const char* text = "ab  cd ef";  // indexes 0..8
  // "ab" is at 0 and 1, blanks at 2 and 3, "cd" at 4 and 5, a blank at 6, "ef" at 7 and 8. An
  // answer of 9 is therefore end + 1: no further word.
  EXPECT_EQ(GetStartIndexOfNextWord(text, 0, 8, Blank), 4);
  EXPECT_EQ(GetStartIndexOfNextWord(text, 2, 8, Blank), 4) << "from a blank: over the blanks";
  EXPECT_EQ(GetStartIndexOfNextWord(text, 7, 8, Blank), 9);
  EXPECT_EQ(GetStartIndexOfNextWord(text, 9, 8, Blank), 9);
  EXPECT_EQ(GetStartIndexOfNthWord(text, 0, 8, 2, Blank), 7);
  EXPECT_EQ(GetStartIndexOfNthWord(text, 0, 8, 3, Blank), 9);
  EXPECT_EQ(GetStartIndexOfNthWord(text, 0, 8, 0, Blank), -1);
  EXPECT_EQ(SkipPunctuations(text, 2, 8, Blank, 1), 4);
  // Backward from the second blank, the stop is on the "b" at 1, the last character of the word
  // before.
  EXPECT_EQ(SkipPunctuations(text, 3, 8, Blank, 0), 1);
  EXPECT_EQ(SkipNonPunctuationChars(text, 0, 8, Blank, 1), 2);
  EXPECT_EQ(SkipNonPunctuationChars(text, 5, 8, Blank, 0), 3);
  int s = -1, e = -1;
  EXPECT_EQ(GetMaxNWords("  ab cd ef", 0, 9, 2, &s, &e, Blank), 1);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 7);
  // An end before the start is refused before either output is written.
  EXPECT_EQ(GetMaxNWords(text, 5, 4, 1, &s, &e, Blank), 0);
  // An end past the text is held at its last character.
  EXPECT_EQ(GetStartIndexOfNextWord("ab", 0, 1000, Blank), 2);
}

TEST(StringHelpers, Comparisons) {
  struct Case {
    const char* text;
    const char* string;
    BOOL result;
    int count;
    int position;  // after the call
  } cases[] = {
      {"  Hello   World", "hello world", 1, 11, 15},
      {"Help", "hello", 0, 3, 0},
      {"hel", "hello", 1, 3, 3},
      {"  \"hi", "hi", 1, 2, 5},   // ignored characters before the text are skipped
      {"h\"i", "hi", 0, 1, 0},     // inside it they are a mismatch
      {"   ", "x", 0, -1, 0},
  };
  for (const Case& c : cases) {
    // The -1 makes an untouched count visible: for the text of blanks only, Compare returns before
    // it stores one. In the first row the count is 11 but the position 15, because two leading
    // blanks are skipped and three inner ones match a single space.
    int position = 0, count = -1;
    int end = static_cast<int>(std::string(c.text).size()) - 1;
    EXPECT_EQ(Compare(c.text, &position, end, c.string, Blank, Quote, &count), c.result) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
  }

  int position = 0, count = 0;
  COMPAREPREFIXINFO whole{"hello world", &position, 10, "hello", Blank, nullptr, &count};
  EXPECT_EQ(ComparePrefix(&whole), 0) << "the whole string with text left over";
  // Shares its position with the record above. It still begins at 0, because the rejected
  // comparison wrote nothing back.
  COMPAREPREFIXINFO part{"hel", &position, 2, "hello", Blank, nullptr, &count};
  EXPECT_EQ(ComparePrefix(&part), 1);
  EXPECT_EQ(count, 3);

  struct Extra {
    const char* text;
    const char* string;
    BOOL textAfter, stringAfter, result;
    int start, end;
  } extras[] = {
      {" ALIGN ", "align", 0, 0, 1, 1, 5},  {"ALIGNX", "align", 0, 0, 0, 0, 0}, {"ALIGNX", "align", 1, 0, 1, 0, 4},
      {"ALI", "align", 0, 0, 0, 0, 0},      {"ALI", "align", 0, 1, 1, 0, 2},    {"\"AL\"IGN", "align", 0, 0, 0, 0, 0},
      {"   ", "align", 1, 1, 0, 0, 0},
  };
  for (const Extra& x : extras) {
    int s = 0, e = static_cast<int>(std::string(x.text).size()) - 1;
    EXPECT_EQ(CompareExtra(x.text, &s, &e, x.string, Blank, Quote, x.textAfter, x.stringAfter), x.result) << x.text;
    // The outputs are compared for successes only; their zeros in the failing rows are fillers.
    // For " ALIGN " both outer blanks are trimmed, so the range found is 1 to 5.
    if (x.result) {
      EXPECT_EQ(s, x.start) << x.text;
      EXPECT_EQ(e, x.end) << x.text;
    }
  }
}

TEST(StringHelpers, OrdinalSuffixAndQuotes) {
  struct Case {
    const char* text;
    BOOL result;
    int start;
  } cases[] = {{"the 21st day", 1, 6}, {"21stx 3rd", 1, 7}, {"3 RD", 1, 2}, {"21st", 1, 2}, {"first", 0, 0},
               {"12 apples", 0, 0}};
  for (const Case& c : cases) {
    int s = -1, e = -1;
    // The expected start is that of the two suffix letters, not of the digits: "3 RD" gives 2,
    // past the blank that may stand between.
    EXPECT_EQ(GetIndexToNumberSuffix(c.text, 0, static_cast<int>(std::string(c.text).size()), &s, &e, Blank),
              c.result)
        << c.text;
    if (c.result) {
      EXPECT_EQ(s, c.start) << c.text;
      EXPECT_EQ(e, c.start + 1) << c.text;
    }
  }
  int s = 0, e = 0;
  // Five characters reach only "the 2", so the suffix lies outside the examined range although the
  // text contains it.
  EXPECT_EQ(GetIndexToNumberSuffix("the 21st", 0, 5, &s, &e, Blank), 0) << "only the first length characters";

  EXPECT_EQ(IsStringInQuotes(" \"a\" "), 1);
  EXPECT_EQ(IsStringInQuotes("\"\""), 1);
  // One quote between blanks is too short to be a pair, whereas the two quotes above enclose an
  // empty text and pass.
  EXPECT_EQ(IsStringInQuotes(" \" "), 0);
  EXPECT_EQ(IsStringInQuotes("a\""), 0);
}

TEST(StringHelpers, FitStrInRect) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  SIZE full{};
  // The widths in the table are derived from this measured one, so the cases do not depend on the
  // font that the device context has.
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "abcdefghij", 10, &full));
  ASSERT_GT(full.cx, 0);
  struct Case {
    LONG width;
    const char* fitted;
  } cases[] = {
      {full.cx + 5, "abcdefghij..."},        // fits: "..." all the same
      {full.cx, "abcdefgh..."},              // as wide: 10 / 1.2 characters kept
      {full.cx / 2, "abcd..."},              // half: 10 / 2.4
      {0, "..."},
  };
  for (const Case& c : cases) {
    RECT rect{0, 0, c.width, 20};
    CSmartString text("abcdefghij");
    FitStrInRect(&rect, text, dc);
    EXPECT_STREQ(text, c.fitted) << c.width;
  }
  DeleteDC(dc);
}

TEST(StringHelpers, AskYesNo) {
  // Boxes recorded earlier would upset the count of one below, and the answer has to be queued
  // before the call, as AskYesNo returns only once the box is answered.
  platform::ClearMessageBoxes();
  platform::QueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(AskYesNo("Go on?"), IDNO);
  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Go on?");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONERROR | MB_TASKMODAL);
  // The caption is the path of the running program, here the test executable, so only its name is
  // looked for and not the directory.
  EXPECT_NE(boxes[0].caption.find("fltcommon_tests"), std::string::npos);
}

}  // namespace
