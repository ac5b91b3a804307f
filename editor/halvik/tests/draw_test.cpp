// Painting through the view, scrolling by text position and printing pages,
// against the recording fixed-metric view.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"

namespace halviktest {
namespace {

// Paragraphs "p00" to "p19", one English line of 250 units each; the view
// shows eight of them.
class ScrollTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string text;
    for (int i = 0; i < 20; ++i) text += std::string(i ? "\n" : "") + "p" + std::to_string(i / 10) + std::to_string(i % 10);
    Put({{text, kLangEnglish}});
    view_.sel[0] = view_.sel[1] = 0;
    text_->Reformat(&view_);
  }
  int ScrollTo(int kind, int pos = 0) {
    view_.Reset();
    text_->Scroll(&view_, view_.sel, kind, pos);
    return text_->FirstVisible();
  }
};

TEST_F(ScrollTest, ScrollKindsAndTheirEnds) {
  struct {
    int kind, pos;
    int firstVisible;
    bool repaints;
  } steps[] = {
      {0, 0, 0, false},    // line up at the top: nothing at all
      {6, 0, 0, false},    // top at the top
      {2, 0, 0, false},    // page up at the top
      {1, 0, 4, true},     // line down
      {0, 0, 0, true},     // line up
      {3, 0, 24, true},    // page down: the line holding the last visible position
      {2, 0, 0, true},     // page up: as many lines above as the view holds
      {7, 0, 76, true},    // bottom: the last line
      {1, 0, 76, false},   // line down on the last line
      {3, 0, 76, false},   // page down on the last line
      {4, 42, 42, true},   // any position, here inside "p10"
      {5, 1000, 79, true}, // cut to the text
      {6, 0, 0, true},
      {8, 0, 0, false},    // no such kind
  };
  for (const auto& s : steps) {
    EXPECT_EQ(ScrollTo(s.kind, s.pos), s.firstVisible) << "kind " << s.kind;
    EXPECT_EQ(!view_.bands.empty(), s.repaints) << "kind " << s.kind;
    if (s.repaints) {
      EXPECT_EQ(view_.scrollPos, s.firstVisible);
    }
  }
}

TEST_F(ScrollTest, APositionInsideALineShowsThatLineAtTheTop) {
  ScrollTo(4, 42);
  ASSERT_FALSE(view_.textOuts.empty());
  EXPECT_EQ(view_.textOuts[0].glyphs, "p10");
  EXPECT_FLOAT_EQ(view_.textOuts[0].y, 0);
  EXPECT_FLOAT_EQ(view_.bands[0].top, 0);
  // Eight lines fill the view: the eighth reaches its bottom and counts as
  // not visible.
  EXPECT_EQ(text_->VisibleCount(), 68 - 42);
}

TEST_F(ScrollTest, PageMovesKeepTheCaretsPlaceInTheView) {
  view_.sel[0] = view_.sel[1] = 9;  // after the "p" of "p02", the third line
  text_->PlaceCaret(&view_, 9);
  text_->MovePageDown(&view_, 0);
  EXPECT_EQ(text_->FirstVisible(), 24);
  EXPECT_EQ(view_.sel[1], 33);  // after the "p" of "p08", the third line again
  EXPECT_FLOAT_EQ(view_.caret.y, 500);
  text_->MovePageUp(&view_, 1);
  EXPECT_EQ(text_->FirstVisible(), 0);
  EXPECT_EQ(view_.sel[0], 33);
  EXPECT_EQ(view_.sel[1], 9);
}

TEST_F(ScrollTest, AShortTextLeavesTheRestOfTheViewCleared) {
  ScrollTo(7);  // the last line alone at the top
  EXPECT_EQ(view_.fills, 1);
  EXPECT_FLOAT_EQ(view_.filled.top, 250);
  EXPECT_FLOAT_EQ(view_.filled.bottom, view_.client.bottom);
}

TEST_F(EngineTest, OneTextOutPerLanguagePiecePerTabFreeStretchOnOneBaseline) {
  view_.client.right = 100000;
  const std::string hindi = ToIscii("किताबें");
  Put({{"ab cd ", kLangEnglish}, {hindi, kLangHindi}, {" ef\tgh", kLangEnglish}});
  view_.Reset();
  const CWPRect all = view_.client;
  text_->Draw(&view_, 0, &all);
  ASSERT_EQ(view_.textOuts.size(), 4u);
  // English bytes are measured from the width table, Hindi glyphs by string.
  EXPECT_EQ(view_.charWidthLanguages, std::vector<int>(2, kLangEnglish));
  char glyphs[64] = {};
  manager_->SC2FC(kScriptDevanagari, hindi.c_str(), static_cast<int>(hindi.size()), glyphs, "HINtarv0");
  const struct {
    std::string glyphs;
    int font;
  } expected[] = {{"ab cd ", kLangEnglish}, {glyphs, kLangHindi}, {" ef", kLangEnglish}, {"gh", kLangEnglish}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(view_.textOuts[i].glyphs, expected[i].glyphs) << i;
    EXPECT_EQ(view_.textOuts[i].font, expected[i].font) << i;
    // The tallest font sets the baseline; every piece sits on it.
    EXPECT_FLOAT_EQ(view_.textOuts[i].y + view_.GetFontAscent(view_.textOuts[i].font), 300) << i;
  }
  EXPECT_FLOAT_EQ(view_.textOuts[1].x, 600);
  const float afterHindi = 600 + 100 * std::strlen(glyphs);
  EXPECT_FLOAT_EQ(view_.textOuts[2].x, afterHindi);
  // "gh" starts at the tab stop after " ef".
  const float tabFrom = afterHindi + 300;
  EXPECT_FLOAT_EQ(view_.textOuts[3].x, (static_cast<int>(tabFrom / 720) + 1) * 720.0f);
}

TEST(Drawing, NothingBeforeInit) {
  FixedView view;
  BoundText text;
  const CWPRect all = view.client;
  text.Draw(&view, 0, &all);
  text.Reformat(&view);
  int pos = 0;
  const CWPPoint origin(0, 0);
  EXPECT_EQ(text.PrintPage(&view, &pos, &origin), 0);
  EXPECT_TRUE(view.bands.empty());
  EXPECT_TRUE(view.textOuts.empty());
}

TEST(Drawing, TwoTextObjectsShareTheGlyphBuffer) {
  FixedView view;
  auto first = std::make_unique<BoundText>();
  ASSERT_TRUE(first->Init(kLangHindi, nullptr, &view, ScriptEngine::Manager(), view.sel));
  BoundText second;
  ASSERT_TRUE(second.Init(kLangHindi, nullptr, &view, ScriptEngine::Manager(), view.sel));
  int count = 0;
  second.InsertChars(&view, view.sel, "\xB3\xDB", 2, &count);
  first.reset();  // frees the shared buffer
  const CWPRect all = view.client;
  second.Draw(&view, 0, &all);
  ASSERT_EQ(view.textOuts.size(), 1u);
  EXPECT_FALSE(view.textOuts[0].glyphs.empty());
}

// Ten English lines in one paragraph.
class PrintTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    view_.client.right = 400;
    Put({{"aaa bbb ccc ddd eee fff ggg hhh iii jjj", kLangEnglish}});
    text_->FormatAll(0);
    ASSERT_EQ(LineStarts(0).size(), 10u);
  }
  // Pages until PrintPage says the text is done, with the first line of each.
  std::vector<int> Print(float pageHeight) {
    FixedView printer;
    printer.client = CWPRect(0, 0, 400, pageHeight);
    std::vector<int> firsts;
    int pos = 0;
    const CWPPoint origin(0, 0);
    for (int page = 0; page < 50; ++page) {
      firsts.push_back(pos);
      if (!text_->PrintPage(&printer, &pos, &origin)) return firsts;
    }
    ADD_FAILURE() << "printing does not end";
    return firsts;
  }
};

TEST_F(PrintTest, PagesHoldTheLinesThatFit) {
  EXPECT_EQ(Print(1000), (std::vector<int>{0, 16, 32}));  // 4 + 4 + 2 lines
  EXPECT_EQ(Print(2500), (std::vector<int>{0}));           // all ten exactly
  EXPECT_EQ(Print(2499), (std::vector<int>{0, 36}));
}

TEST_F(PrintTest, ALineTallerThanThePageIsPrintedCutOnItsOwnPage) {
  std::vector<int> firsts = Print(100);
  EXPECT_EQ(firsts.size(), 10u);
  EXPECT_EQ(firsts.back(), 36);
}

}  // namespace
}  // namespace halviktest
