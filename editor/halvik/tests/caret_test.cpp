// Caret moves over whole syllables, words, lines and the text; selections by
// keys and by the mouse, with their highlight.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace halviktest {
namespace {

class CaretTest : public EngineTest {
 protected:
  void Caret(int pos) {
    view_.sel[0] = view_.sel[1] = pos;
    text_->PlaceCaret(&view_, pos);
  }
  std::pair<int, int> Sel() const { return {view_.sel[0], view_.sel[1]}; }
  // The view point of a position on the first line (100 units a byte).
  CWPPoint At(float x, float y = 10) const { return CWPPoint(x, y); }
};

TEST_F(CaretTest, CharacterMovesGoOverWholeSyllables) {
  const std::string ka = ToIscii("क"), ksha = ToIscii("क्ष");
  ASSERT_EQ(ksha.size(), 3u);
  Put({{ka + ksha, kLangHindi}});
  Caret(4);
  text_->MoveCharLeft(&view_, 0);
  EXPECT_EQ(Sel(), std::make_pair(1, 1));  // over the conjunct at once
  text_->MoveCharLeft(&view_, 0);
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  text_->MoveCharRight(&view_, 0);
  text_->MoveCharRight(&view_, 0);
  EXPECT_EQ(Sel(), std::make_pair(4, 4));
  text_->MoveCharRight(&view_, 0);  // on the final "\n" the caret stays
  EXPECT_EQ(Sel(), std::make_pair(4, 4));
  // Extending keeps the anchor and inverts just the syllable passed.
  view_.Reset();
  text_->MoveCharLeft(&view_, 1);
  EXPECT_EQ(Sel(), std::make_pair(4, 1));
  ASSERT_EQ(view_.inverted.size(), 1u);
  EXPECT_EQ(view_.caretEnabled, 0);  // no caret while something is selected
  // Without extending, a selection first collapses onto its caret end.
  view_.sel[0] = 0;
  view_.sel[1] = 4;
  text_->MoveCharLeft(&view_, 0);
  EXPECT_EQ(Sel(), std::make_pair(1, 1));
  EXPECT_EQ(view_.caretEnabled, 1);
}

TEST_F(CaretTest, AtTheStartLeftMovesDoNothingAtAll) {
  Put({{"ab", kLangEnglish}});
  Caret(0);
  text_->SetLanguage(kLangEnglish);
  text_->MoveCharLeft(&view_, 0);
  text_->MoveWordLeft(&view_, 0);
  EXPECT_EQ(text_->Runs().Pending(), kLangEnglish);  // not even the operation's start ran
  text_->MoveCharRight(&view_, 0);
  EXPECT_EQ(text_->Runs().Pending(), -1);
}

TEST_F(CaretTest, WordLineAndTextMoves) {
  Put({{"ab cd ef\nabc", kLangEnglish}});
  struct {
    int from;
    int (*move)(HalvText*, FixedView*);
    int to;
  } cases[] = {
      {0, [](HalvText* t, FixedView* v) { return t->MoveWordRight(v, 0); }, 3},
      {3, [](HalvText* t, FixedView* v) { return t->MoveWordRight(v, 0); }, 6},
      {6, [](HalvText* t, FixedView* v) { return t->MoveWordRight(v, 0); }, 8},
      {8, [](HalvText* t, FixedView* v) { return t->MoveWordRight(v, 0); }, 9},  // over the "\n"
      {12, [](HalvText* t, FixedView* v) { return t->MoveWordRight(v, 0); }, 12},
      {4, [](HalvText* t, FixedView* v) { return t->MoveWordLeft(v, 0), 0; }, 3},
      {3, [](HalvText* t, FixedView* v) { return t->MoveWordLeft(v, 0), 0; }, 0},
      {9, [](HalvText* t, FixedView* v) { return t->MoveWordLeft(v, 0), 0; }, 8},  // back over the "\n"
      {5, [](HalvText* t, FixedView* v) { return t->MoveLineStart(v, 0); }, 0},
      {1, [](HalvText* t, FixedView* v) { return t->MoveLineEnd(v, 0); }, 8},
      {5, [](HalvText* t, FixedView* v) { return t->MoveLineDown(v, 0); }, 12},  // past its end: the line's last
      {11, [](HalvText* t, FixedView* v) { return t->MoveLineUp(v, 0); }, 2},
      {11, [](HalvText* t, FixedView* v) { return t->MoveLineDown(v, 0); }, 11},  // on the last line
      {2, [](HalvText* t, FixedView* v) { return t->MoveLineUp(v, 0); }, 2},      // on the first line
      {5, [](HalvText* t, FixedView* v) { return t->MoveTextEnd(v, 0); }, 12},
      {5, [](HalvText* t, FixedView* v) { return t->MoveTextStart(v, 0); }, 0},
  };
  for (const auto& c : cases) {
    Caret(c.from);
    c.move(text_.get(), &view_);
    EXPECT_EQ(Sel(), std::make_pair(c.to, c.to)) << "from " << c.from << " to " << c.to;
  }
}

TEST_F(CaretTest, SelectAllLeavesTheFinalBreakOut) {
  Put({{"abc", kLangEnglish}});
  view_.Reset();
  text_->SelectAll(&view_);
  EXPECT_EQ(Sel(), std::make_pair(0, 3));
  EXPECT_EQ(view_.caretEnabled, 0);
  ASSERT_EQ(view_.inverted.size(), 1u);
  EXPECT_FLOAT_EQ(view_.inverted[0].left, 0);
  EXPECT_FLOAT_EQ(view_.inverted[0].right, 300);
}

// A selection over a paragraph thousands of lines long inverts the lines in
// the view (eight of 250 units in 2000), and each of them once.
TEST_F(CaretTest, ASelectionInvertsTheLinesThatShow) {
  Put({{std::string(20000, 'a'), kLangEnglish}});
  text_->Reformat(&view_);
  text_->FormatAll(0);  // every line laid out, not only those in view
  ASSERT_GT(text_->Paras().Para(0).lines.size(), 1000u);
  view_.Reset();
  text_->SelectAll(&view_);
  ASSERT_EQ(view_.inverted.size(), 8u);
  for (size_t i = 0; i < view_.inverted.size(); ++i) EXPECT_FLOAT_EQ(view_.inverted[i].top, 250.0f * i);
}

TEST_F(CaretTest, ASelectionOverAParagraphEndShowsIt) {
  Put({{"ab\ncd", kLangEnglish}});
  view_.Reset();
  text_->InvertRange(&view_, 1, 4);
  ASSERT_EQ(view_.inverted.size(), 2u);
  EXPECT_FLOAT_EQ(view_.inverted[0].left, 100);
  EXPECT_FLOAT_EQ(view_.inverted[0].right, 200 + 100);  // the "\n" shows 100 units wide
  EXPECT_FLOAT_EQ(view_.inverted[1].left, 0);
  EXPECT_FLOAT_EQ(view_.inverted[1].right, 100);
  EXPECT_FLOAT_EQ(view_.inverted[1].top, 250);
}

TEST_F(CaretTest, ClicksShiftClicksAndClicksBelowTheText) {
  Put({{"ab cd ef\nabc", kLangEnglish}});
  const CWPPoint three = At(300), four = At(400), seven = At(700), one = At(60);
  text_->OnLButtonDown(&view_, 0, &three);
  EXPECT_EQ(Sel(), std::make_pair(3, 3));
  EXPECT_EQ(text_->Anchor(), 3);
  text_->OnLButtonUp(&view_, 0, &three);
  text_->OnLButtonDown(&view_, 4, &four);  // the extend key, inside the anchor's word
  EXPECT_EQ(Sel(), std::make_pair(3, 4));
  text_->OnLButtonDown(&view_, 4, &seven);  // into another word: whole words
  EXPECT_EQ(Sel(), std::make_pair(3, 8));
  EXPECT_EQ(text_->Anchor(), 3);
  text_->OnLButtonDown(&view_, 0, &one);  // rounds to the nearer boundary
  EXPECT_EQ(Sel(), std::make_pair(1, 1));
  EXPECT_EQ(text_->Anchor(), 1);
  const CWPPoint below(150, 1000);
  text_->OnLButtonDown(&view_, 0, &below);
  EXPECT_EQ(Sel(), std::make_pair(11, 11));  // the last line at the clicked x
}

TEST_F(CaretTest, DraggingAfterADoubleClickWaitsForTheRelease) {
  view_.client.right = 5000;
  Put({{"ab cd ef gh", kLangEnglish}});
  const CWPPoint cd = At(350), gh = At(1000);
  text_->OnLButtonDblClk(&view_, 0, &cd);
  EXPECT_EQ(Sel(), std::make_pair(3, 6));  // the word with its blank
  text_->OnMouseDrag(&view_, 0, &gh, 1);
  EXPECT_EQ(Sel(), std::make_pair(3, 6));
  text_->OnLButtonUp(&view_, 0, &gh);
  text_->OnMouseDrag(&view_, 0, &gh, 1);
  EXPECT_EQ(Sel(), std::make_pair(3, 11));  // whole words from the anchor's word
  const CWPPoint back = At(330);
  text_->OnMouseDrag(&view_, 0, &back, 1);
  EXPECT_EQ(Sel(), std::make_pair(4, 3));  // back in the anchor's word: by characters from it
}

TEST_F(CaretTest, TypingPastTheRightEdgeScrollsTheCaretIntoView) {
  view_.layoutWidth = 5000;
  view_.client.right = 1000;
  Caret(0);
  for (int i = 0; i < 15; ++i) text_->OnChar(&view_, 'a', 1, 0x1E, 0);
  ASSERT_FALSE(view_.scrolls.empty());
  // The caret sits at three quarters of the width ...
  EXPECT_FLOAT_EQ(view_.caret.x - view_.client.left, 750);
  text_->MoveLineStart(&view_, 0);
  // ... and back past the left edge at one quarter.
  EXPECT_FLOAT_EQ(view_.caret.x - view_.client.left, 250);
}

}  // namespace
}  // namespace halviktest
