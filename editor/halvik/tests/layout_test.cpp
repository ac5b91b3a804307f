// Word wrap, syllable breaks, tabs, empty paragraphs and incremental re-layout
// against the fixed-metric view (100 world units per glyph byte).
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace halviktest {
namespace {

using Starts = std::vector<int>;

TEST_F(EngineTest, WordsWrapWithTheirTrailingBlanks) {
  struct {
    const char* text;
    float width;
    Starts starts;
  } cases[] = {
      {"aaa bbb ccc", 2000, {0}},
      {"aaa bbb ccc", 850, {0, 8}},
      // "bbb" would fit after "aaa " but "bbb " does not: the word moves down
      // with its blank and the next line starts with a non-blank.
      {"aaa bbb ccc", 750, {0, 4}},
      // A word wider than the line is cut before the syllable that reaches the edge.
      {"abcdefgh", 350, {0, 3, 6}},
      // A syllable wider than the line still goes on a line of its own.
      {"abc", 50, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    Start();
    view_.client.right = c.width;
    Put({{c.text, kLangEnglish}});
    text_->FormatAll(0);
    EXPECT_EQ(LineStarts(0), c.starts) << c.text << " in " << c.width;
  }
}

TEST_F(EngineTest, LinesKeepTheirBlanksInTheirWidth) {
  view_.client.right = 750;
  Put({{"aaa bbb ccc", kLangEnglish}});
  EXPECT_FLOAT_EQ(Line(0, 0).width, 400);  // "aaa "
  EXPECT_FLOAT_EQ(Line(0, 1).width, 700);  // "bbb ccc"
  EXPECT_FLOAT_EQ(Line(0, 1).y, 250);      // one English line down
  EXPECT_FLOAT_EQ(Line(0, 2).y, 500);      // the sentinel: the paragraph's height
  EXPECT_EQ(Line(0, 2).start, 12);
}

TEST_F(EngineTest, AnOverlongHindiWordBreaksBetweenSyllables) {
  const std::string ksha = ToIscii("क्ष");
  char glyphs[kAppLSMSyllableOutputSize] = {};
  int consumed = 0, length = 0, flags = 0;
  manager_->SC2FCSyllableOfLanguage(kLangHindi, ksha.c_str(), glyphs, &consumed, &length, &flags, 1, "HINtarv0");
  ASSERT_EQ(consumed, 3) << "the conjunct is one syllable";
  ASSERT_GT(length, 0);
  // Room for two syllables and a half.
  view_.client.right = 2.5f * length * view_.width;
  Put({{ksha + ksha + ksha + ksha + ksha, kLangHindi}});
  EXPECT_EQ(LineStarts(0), (Starts{0, 6, 12}));
  // Room for none: one syllable a line, never a cut inside it.
  text_->Paras().MarkAll();
  view_.client.right = 1;
  text_->FormatAll(0);
  EXPECT_EQ(LineStarts(0), (Starts{0, 3, 6, 9, 12}));
}

TEST(Layout, TabStopsEvery720Units) {
  struct {
    float x, width;
  } cases[] = {{0, 720}, {700, 20}, {720, 720}, {1000, 440}, {1439.9995f, 0.0005f}};
  for (const auto& c : cases) EXPECT_NEAR(HalvText::TabWidth(c.x), c.width, 0.001) << c.x;
}

TEST_F(EngineTest, ATabIsAWordOfItsOwn) {
  view_.client.right = 5000;
  Put({{"aaaaaaa\tb\nc\t", kLangEnglish}});
  EXPECT_FLOAT_EQ(Line(0, 0).width, 700 + 20 + 100);
  // A tab before the "\n" takes it along: the tab from 100 to 720.
  EXPECT_FLOAT_EQ(Line(10, 0).width, 100 + 620);
  EXPECT_EQ(Line(10, 1).start, 13);
  // A tab at the edge goes to the next line whole.
  view_.client.right = 750;
  text_->FormatAll(0);
  EXPECT_EQ(LineStarts(0), (Starts{0, 8}));
}

TEST_F(EngineTest, AnEmptyParagraphHasItsLanguagesHeight) {
  float height = 0;
  int first = 0, last = 0;
  text_->ParagraphExtent(0, first, last, height);
  EXPECT_FLOAT_EQ(height, 300 + 100);  // the Hindi document's "\n"
  Put({{"ab\n", kLangEnglish}});
  text_->ParagraphExtent(3, first, last, height);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 3);
  EXPECT_FLOAT_EQ(height, 200 + 50);
}

TEST_F(EngineTest, ALineTakesTheTallestFontOnIt) {
  Put({{"ab ", kLangEnglish}, {ToIscii("कमल"), kLangHindi}, {" cd", kLangEnglish}});
  EXPECT_FLOAT_EQ(Line(0, 0).ascent, 300);
  EXPECT_FLOAT_EQ(Line(0, 0).descent, 100);
}

TEST_F(EngineTest, ATypedKeyReLaysOnlyItsLine) {
  // Six lines of five 3-byte words; one more byte still fits on a line.
  view_.client.right = 1650;
  std::string words;
  for (int i = 0; i < 30; ++i) words += "ab ";
  Put({{words, kLangEnglish}});
  ASSERT_EQ(LineStarts(0), (Starts{0, 15, 30, 45, 60, 75}));
  view_.sel[0] = view_.sel[1] = 37;  // inside the third word of the third line
  int count = 0;
  text_->InsertChars(&view_, view_.sel, "x", 1, &count);
  view_.widthCalls = 0;
  int first = 0, last = 0;
  text_->FormatParagraph(37, true, 1, first, last);
  EXPECT_EQ(first, 30);
  EXPECT_EQ(last, 30);  // no height changed: only that line needs painting
  EXPECT_LE(view_.widthCalls, 20);  // the 16 bytes of that line, not the paragraph's 91
  EXPECT_EQ(LineStarts(0), (Starts{0, 15, 30, 46, 61, 76}));
  EXPECT_FLOAT_EQ(Line(0, 6).y, 6 * 250);
  // The same lines as laying the paragraph out from scratch.
  text_->FormatAll(0);
  EXPECT_EQ(LineStarts(0), (Starts{0, 15, 30, 46, 61, 76}));
}

// Two edits before the paragraph is laid out again: layout starts at the
// earlier one, and the shortcut does not trust the later edit's count alone.
TEST_F(EngineTest, EditsPilingUpBeforeALayout) {
  view_.client.right = 1650;
  std::string words;
  for (int i = 0; i < 30; ++i) words += "ab ";
  Put({{words, kLangEnglish}});
  ASSERT_EQ(LineStarts(0).size(), 6u);
  int count = 0;
  view_.sel[0] = view_.sel[1] = 37;
  text_->InsertChars(&view_, view_.sel, "x", 1, &count);
  view_.sel[0] = view_.sel[1] = 5;
  text_->InsertChars(&view_, view_.sel, "yyyyy", 5, &count);  // "ab ab yyyyyab ..."
  int first = 0, last = 0;
  text_->FormatParagraph(37, true, 1, first, last);
  EXPECT_LE(first, 5);
  const Starts piecewise = LineStarts(0);
  text_->Paras().Para(0).lines.clear();
  text_->Paras().MarkAll();
  EXPECT_EQ(LineStarts(0), piecewise);
}

TEST_F(EngineTest, TypingAtALineStartLetsAShortWordMoveUp) {
  view_.client.right = 800;
  Put({{"aaa bbbbbb", kLangEnglish}});
  ASSERT_EQ(LineStarts(0), (Starts{0, 4}));
  view_.sel[0] = view_.sel[1] = 4;
  int count = 0;
  text_->InsertChars(&view_, view_.sel, "c ", 2, &count);
  int first = 0, last = 0;
  text_->FormatParagraph(4, true, 2, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(LineStarts(0), (Starts{0, 6}));
  // And back when it goes again.
  text_->DeleteCharacters(4, 2);
  text_->FormatParagraph(4, false, -2, first, last);
  EXPECT_EQ(LineStarts(0), (Starts{0, 4}));
}

TEST_F(EngineTest, ParagraphsSplitAndJoin) {
  Put({{"aaaabbbb", kLangEnglish}});
  view_.sel[0] = view_.sel[1] = 4;
  int count = 0;
  text_->InsertNewPara(&view_, view_.sel, &count);
  EXPECT_EQ(Text(), "aaaa\nbbbb\n");
  ASSERT_EQ(text_->Paras().Count(), 3);
  EXPECT_EQ(text_->Paras().ParaStart(1), 5);
  EXPECT_EQ(LineStarts(5), Starts{5});
  EXPECT_FLOAT_EQ(Line(5, 0).width, 400);
  // Deleting from inside one paragraph into the next joins them.
  text_->DeleteCharacters(3, 3);
  EXPECT_EQ(Text(), "aaabbb\n");
  ASSERT_EQ(text_->Paras().Count(), 2);
  EXPECT_EQ(LineStarts(0), Starts{0});
  EXPECT_FLOAT_EQ(Line(0, 0).width, 600);
  // Deleting whole paragraphs from a paragraph start keeps the rest.
  view_.sel[0] = view_.sel[1] = 6;
  Put({{"\nccc\nddd", kLangEnglish}});  // "aaabbb\nccc\nddd\n"
  text_->FormatAll(0);
  text_->DeleteCharacters(7, 5);  // "ccc\nd"
  EXPECT_EQ(Text(), "aaabbb\ndd\n");
  ASSERT_EQ(text_->Paras().Count(), 3);
  EXPECT_EQ(text_->Paras().ParaStart(1), 7);
  EXPECT_EQ(LineStarts(7), Starts{7});
  EXPECT_FLOAT_EQ(Line(7, 0).width, 200);
}

// A pasted URL, a base64 block or unspaced Hindi is one word many lines long.
// Layout, drawing and a walk of the caret through it ask the view a number of
// times that grows as the text does: four times the text, about four times
// the questions (not sixteen, as measuring the rest of the word for every
// syllable or every line would make it).
// Long texts, each one unit repeated: one word without a blank, in English
// and in Hindi, and one paragraph of 200-byte words.
struct LongText {
  const char* name;
  std::string unit;
  int lang;
};
std::vector<LongText> LongTexts() {
  return {{"English without blanks", "abcdefghij", kLangEnglish},
          {"Hindi without blanks", ToIscii("कमल"), kLangHindi},
          {"200-byte words", std::string(199, 'w') + " ", kLangEnglish}};
}

TEST_F(EngineTest, WorkGrowsInStepWithTheText) {
  for (const auto& c : LongTexts()) {
    auto work = [&](size_t bytes) {
      Start();
      view_.layoutWidth = 2000;
      view_.client = CWPRect(0, 0, 2000, 1e8f);
      std::string text;
      while (text.size() < bytes) text += c.unit;
      Put({{text, c.lang}});
      view_.fontCalls = view_.widthCalls = 0;
      text_->FormatAll(0);
      CWPRect all(0, 0, 2000, 1e8f);
      text_->Draw(&view_, 0, &all);
      for (int i = 0; i < 50; ++i) text_->MoveCharLeft(&view_, 0);
      return static_cast<double>(view_.fontCalls + view_.widthCalls);
    };
    const double small = work(2000), large = work(8000);
    EXPECT_LT(large / small, 5.0) << c.name << ": " << small << " then " << large;
  }
}

// Caret moves, selection steps and keys in one long word or one long paragraph
// measure the line they are on: at the start, in the middle and at the end of
// a text sixteen times longer they ask the view about as much (measuring from
// the word's start, or painting the paragraph to its end, would ask sixteen
// times as much).
TEST_F(EngineTest, MovesAndKeysAskTheViewForTheirLineOnly) {
  const char* const kWhat[] = {"Ctrl+Home, then Right", "Left and Shift+Left in the middle", "Ctrl+End, then Left",
                               "keys and Backspace in the middle"};
  for (const auto& c : LongTexts()) {
    auto work = [&](size_t bytes) {
      Start();
      view_.client = CWPRect(0, 0, 3000, 2000);
      std::string text;
      while (text.size() < bytes) text += c.unit;
      Put({{text, c.lang}});
      text_->FormatAll(0);
      text_->Reformat(&view_);
      const int middle = text_->GetLength() / 2;
      auto asked = [this] {
        const double n = view_.fontCalls + view_.widthCalls;
        view_.fontCalls = view_.widthCalls = 0;
        return n;
      };
      std::vector<double> w;
      text_->MoveTextEnd(&view_, 0);
      asked();
      text_->MoveTextStart(&view_, 0);
      for (int i = 0; i < 9; ++i) text_->MoveCharRight(&view_, 0);
      w.push_back(asked());
      view_.sel[0] = view_.sel[1] = middle;
      text_->Scroll(&view_, view_.sel, 4, middle);
      asked();
      for (int i = 0; i < 5; ++i) text_->MoveCharLeft(&view_, 0);
      for (int i = 0; i < 5; ++i) text_->MoveCharLeft(&view_, 1);
      w.push_back(asked());
      text_->MoveTextEnd(&view_, 0);
      for (int i = 0; i < 9; ++i) text_->MoveCharLeft(&view_, 0);
      w.push_back(asked());
      // In a word many lines long a key moves every line break after it: the
      // lines below the view wait until something needs them.
      view_.sel[0] = view_.sel[1] = middle;
      text_->Scroll(&view_, view_.sel, 4, middle);
      text_->SetLanguage(kLangEnglish);
      asked();
      for (int i = 0; i < 5; ++i) EXPECT_NE(text_->OnChar(&view_, 'x', 1, 0x2D, 0), 0);
      for (int i = 0; i < 5; ++i) text_->OnBackspace(&view_, 1);
      w.push_back(asked());
      EXPECT_EQ(Text(), text + "\n") << "the keys and their Backspaces";
      return w;
    };
    const std::vector<double> small = work(4000), large = work(64000);
    for (size_t i = 0; i < small.size(); ++i) {
      EXPECT_GT(small[i], 0) << c.name << ": " << kWhat[i];
      EXPECT_LT(large[i] / small[i], 2.0) << c.name << ": " << kWhat[i] << ", " << small[i] << " then " << large[i];
    }
  }
}

// After keys, Backspaces and an Enter in the middle of a long word, the lines
// below the view are laid out when a page down, Ctrl+End, painting or a click
// needs them, and they are the lines a layout from scratch gives.
TEST_F(EngineTest, LinesBelowTheViewAreLaidOutWhenAskedFor) {
  const char* const kAsks[] = {"Page Down", "Ctrl+End", "painting", "a click at the bottom"};
  for (const auto& c : LongTexts()) {
    for (int ask = 0; ask < 4; ++ask) {
      const std::string what = std::string(c.name) + ", " + kAsks[ask];
      Start();
      view_.client = CWPRect(0, 0, 3000, 2000);
      std::string text;
      while (text.size() < 16000) text += c.unit;
      Put({{text, c.lang}});
      text_->FormatAll(0);
      text_->Reformat(&view_);
      int middle = text_->GetLength() / 2;
      view_.sel[0] = view_.sel[1] = middle;
      text_->Scroll(&view_, view_.sel, 4, middle);
      text_->SetLanguage(kLangEnglish);
      for (int i = 0; i < 3; ++i) text_->OnChar(&view_, 'x', 1, 0x2D, 0);
      text_->OnBackspace(&view_, 1);
      text_->OnChar(&view_, 13, 1, 0x1C, 0);  // Enter: the word's tail is a paragraph
      text_->OnChar(&view_, 'x', 1, 0x2D, 0);
      text_->OnBackspace(&view_, 1);
      const std::string typed = text.substr(0, middle) + "xx\n" + text.substr(middle) + "\n";
      ASSERT_EQ(Text(), typed) << what;
      const int tail = middle + 3;
      EXPECT_TRUE(text_->Paras().Para(1).partial) << what << ": laid out below the view";
      view_.Reset();
      float lowest = -1;  // the top of the lowest line painted
      switch (ask) {
        case 0:
          for (int i = 0; i < 3; ++i) text_->MovePageDown(&view_, 0);
          break;
        case 1:
          text_->MoveTextEnd(&view_, 0);
          EXPECT_EQ(view_.sel[1], text_->GetLength() - 1) << what;
          break;
        case 2: {
          const CWPRect all(0, 0, 3000, 2000);
          text_->Draw(&view_, 0, &all);
          for (const auto& call : view_.textOuts) lowest = std::max(lowest, call.y);
          break;
        }
        case 3: {
          const CWPPoint bottom(10, 1990);
          text_->OnLButtonDown(&view_, 0, &bottom);
          text_->OnLButtonUp(&view_, 0, &bottom);
          break;
        }
      }
      if (ask != 2) {
        EXPECT_GE(view_.caret.y, 0) << what;
        EXPECT_LE(view_.caret.y + view_.caretSize.cy, 2000) << what << ": the caret in view";
      }
      const int caret = view_.sel[1];
      // Every line, what was not laid out yet laid out now, against a layout
      // from scratch.
      const Starts lazy = LineStarts(tail);
      const std::vector<LineRec> lines = text_->Paras().Para(1).lines;
      text_->FormatAll(0);
      EXPECT_EQ(lazy, LineStarts(tail)) << what;
      if (ask == 2) {
        EXPECT_GE(lowest + lines.at(0).Height(), 2000) << what << ": the view painted to its bottom";
      }
      if (ask == 3) {
        // The click's line is the one at y 1990 in the view.
        const float top = text_->ParagraphTop(tail);
        size_t j = 0;
        while (j + 2 < lines.size() && top + lines[j + 1].y <= 1990) ++j;
        EXPECT_EQ(caret, lines[j].start) << what;
      }
    }
  }
}

TEST(HostView, FontsAreAskedForOnlyFromVersion2) {
  FixedView view;
  BoundText text;
  ASSERT_TRUE(text.Init(kLangHindi, nullptr, &view, ScriptEngine::Manager(), view.sel));
  int count = 0;
  text.InsertChars(&view, view.sel, "\xB3\xDB \xB3", 4, &count);
  text.FormatAll(0);
  EXPECT_EQ(view.fontCalls, 0);
  text.SetViewVersion(2);
  text.FormatAll(0);
  EXPECT_GT(view.fontCalls, 0);
  CHalvViewInfo info;
  EXPECT_EQ(info.version, 2);
  info.view = &view;
  info.version = 1;
  EXPECT_EQ(info.GetFont(0), nullptr);
  EXPECT_EQ(info.GetFontSize(1), 12);
  info.version = 2;
  EXPECT_STREQ(info.GetFont(1), "HINtarv0");
  EXPECT_EQ(info.GetFontSize(0), 10);
}

}  // namespace
}  // namespace halviktest
