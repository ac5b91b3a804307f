// Every text each game's pool can show, on each layout, as the game draws it
// (by the one rule of game_text.h) on the painted screen: the Invader texts
// falling and landed, the Keyrobics keys in their cells (keyrobics_test.cpp).
// Each is as large as a letter, its red ink at least two fifths of the em
// across or down (a small letter, a digit zero), where a sign drawn alone would be a mark of a few pixels; a lone
// mark of punctuation is drawn whole. No text is cut by its box, and the
// English l, I and 1 look unlike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <set>

#include "game_pools.h"
#include "game_text.h"
#include "games_fixture.h"
#include "platform/paint/paint.h"
#include "typing_hints.h"

namespace vorpel {
namespace {

namespace paint = platform::paint;

// The pixels to the em of a face of the size, on the 96-dot screen.
int Em(float points) { return static_cast<int>(points * 96 / 72); }

bool Punctuation(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::ispunct(static_cast<unsigned char>(c)); });
}

// The box round the red pixels inside the rectangle (widened by a few pixels
// each way, for ink beyond a label's box), as the screen shows it.
std::pair<int, int> RedInk(const paint::Image& screen, paint::Rect r) {
  constexpr int kMargin = 6;
  int x0 = screen.width, y0 = screen.height, x1 = -1, y1 = -1;
  for (int y = std::max(0, r.y - kMargin); y < std::min(screen.height, r.y + r.h + kMargin); ++y)
    for (int x = std::max(0, r.x - kMargin); x < std::min(screen.width, r.x + r.w + kMargin); ++x) {
      const uint32_t p = screen.At(x, y);
      if (((p >> 16) & 255) >= 160 && ((p >> 8) & 255) <= 100 && (p & 255) <= 100)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  return {x1 < 0 ? 0 : x1 - x0 + 1, y1 < 0 ? 0 : y1 - y0 + 1};
}

// Every game code with a pool of its own on the layout, with the run flags
// that pick it, and one code of none (the layout's whole pool).
struct PoolChoice {
  const char* code;
  bool spl = false, numPad = false;
};
std::vector<PoolChoice> Choices(int16_t layout) {
  switch (layout) {
    case kLayoutInscript:
      return {{"0104"}, {"0204"}, {"0205", true}, {"0205"}, {"0305"}, {"0405"}, {"0503"}, {"0605"}, {"0705"},
              {"0805"}, {"1003"}, {"1105"}, {""}, {"1", false, true}, {"2", false, true}, {"3", false, true}};
    case kLayoutTypewriter:
      return {{"0104"}, {"0205", true}, {"0205"}, {"0404"}, {"0603"}, {"0703"}, {""}, {"3", false, true}};
    default:
      return {{"0104"}, {"0303"}, {"0602"}, {"0802"}, {"1002"}, {"", true}, {""}, {"3", false, true}};
  }
}

class GameTexts : public Playing {
 protected:
  FrmGame& game = TheGame();

  // Every text of the layout's pools once, with a pool choice that has it.
  static std::vector<std::pair<PoolChoice, std::string>> EveryPoolText(int16_t layout) {
    std::vector<std::pair<PoolChoice, std::string>> texts;
    std::set<std::string> seen;
    for (const PoolChoice& c : Choices(layout))
      for (const std::string& t : InvaderPool(layout, c.code, c.spl, c.numPad))
        if (seen.insert(t).second) texts.push_back({c, t});
    return texts;
  }
  // The texts landed before out of sight and every column's floor low again.
  void ClearTheField() {
    for (int l = 1; l <= game.LblLanded.UBound(); ++l) {
      game.LblLanded(l).Visible(false);
      game.LblPoint(l).Visible(false);
    }
    game.ColumnFloor.fill(20);
    game.ColumnLanded.fill(0);
    game.CmbList.clear();
  }
  // The next invader is the text, drawn from the chosen pool, in column 1.
  void FallsInColumnOne(int16_t layout, const PoolChoice& c, const std::string& text) {
    App().InscriptGameCode = App().TypewriterGameCode = App().EnglishGameCode = c.code;
    App().SplCharRun = c.spl ? kTrue : kFalse;
    App().NumPadRun = c.numPad ? kTrue : kFalse;
    const std::vector<std::string>& pool = InvaderPool(layout, c.code, c.spl, c.numPad);
    const int k = static_cast<int>(std::find(pool.begin(), pool.end(), text) - pool.begin());
    game.LastColumn = 3;
    Draws({Pick(1, 4), Pick(k, static_cast<int>(pool.size()))});
  }

  // Every text of every pool of the layout falls, is measured, lands and is
  // measured again: each as large as a letter of its face and size, and
  // nothing cut by its box.
  void EveryInvaderTextIsLegible(int16_t layout) {
    if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
    App().LayoutKind = layout;
    const std::vector<std::pair<PoolChoice, std::string>> texts = EveryPoolText(layout);
    const bool english = layout == kLayoutEnglish;
    const int fallingEm = Em(english ? 16 : 18);
    int measured = 0;
    game.LastColumn = 3;
    for (const auto& [choice, text] : texts) {
      script_.Do([&, c = choice, t = text] {
        // Column 1 each time, on a clear field.
        ClearTheField();
        FallsInColumnOne(layout, c, t);
      });
      auto check = [&, t = text](forms::Label& label, int em, const char* where) {
        const paint::Image screen = paint::PaintScreen();
        const auto [w, h] = RedInk(screen, paint::ScreenRect(label));
        const std::string codes = [&] {
          std::string s;
          char b[4];
          for (unsigned char ch : t) std::snprintf(b, sizeof b, "%02X ", ch), s += b;
          return s;
        }();
        if (Punctuation(t))
          EXPECT_GT(w * h, 0) << where << " \"" << codes << "\" not drawn";
        else
          EXPECT_GE(5 * std::max(w, h), 2 * em) << where << " \"" << codes << "\" drawn " << w << " x " << h
                                             << " pixels, the em " << em;
        for (const paint::CutText& cut : paint::CutTexts())
          if (cut.control == &label) ADD_FAILURE() << where << " \"" << codes << "\" cut: " << cut.text;
        ++measured;
      };
      script_.Wait(700).Do([&, check, t = text] {
        EXPECT_EQ(game.InvaderText, t);
        EXPECT_EQ(game.LblText.Caption(), ShowGameText(layout, t).text);
        check(game.LblText, fallingEm, "falling");
        game.InvaderRow = game.ColumnFloor[1];  // lands at the next tick
      });
      script_.Wait(700).Do([&, check] {
        forms::Label& landed = game.LblLanded(game.LblLanded.UBound());
        check(landed, Em(landed.FontSize()), "landed");
      });
    }
    script_.Do([&] { game.cmdExit_Click(); });
    App().GameMenuRun = kTrue;
    game.Show(forms::vbModal);
    EXPECT_EQ(measured, 2 * static_cast<int>(texts.size()));
  }
};

TEST_F(GameTexts, EveryInvaderTextIsLegibleOnTheInscriptLayout) { EveryInvaderTextIsLegible(kLayoutInscript); }
TEST_F(GameTexts, EveryInvaderTextIsLegibleOnTheTypewriterLayout) { EveryInvaderTextIsLegible(kLayoutTypewriter); }
TEST_F(GameTexts, EveryInvaderTextIsLegibleOnTheEnglishLayout) { EveryInvaderTextIsLegible(kLayoutEnglish); }

// The rows red ink covers, as the screen shows it, in the rectangle; {-1, -1}
// for none.
std::pair<int, int> RedRows(const paint::Image& screen, paint::Rect r) {
  int y0 = -1, y1 = -1;
  for (int y = std::max(0, r.y); y < std::min(screen.height, r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(screen.width, r.x + r.w); ++x) {
      const uint32_t p = screen.At(x, y);
      if (((p >> 16) & 255) >= 160 && ((p >> 8) & 255) <= 100 && (p & 255) <= 100) {
        if (y0 < 0) y0 = y;
        y1 = y;
        break;
      }
    }
  return {y0, y1};
}

// Landed texts stacked in a column, each measured against its neighbours:
// every text of every pool of the layout lands on the texts landed before it
// in the column, four to a column as the game stacks them. Its red ink, as the
// screen paints it, stays in its own row: it ends a clear pixel above the top
// of the row below (where the text it landed on stands, and where any text of
// the pools lands first), and begins no higher than the top of its own row
// (where the text above it ends). Each text is drawn alike in every row, so a
// text that keeps to its row keeps clear of every neighbour the pools can give
// it. The program's own check finds no landed text over another.
class LandedTexts : public GameTexts {
 protected:
  void KeepToTheirRows(int16_t layout) {
    if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
    App().LayoutKind = layout;
    const std::vector<std::pair<PoolChoice, std::string>> texts = EveryPoolText(layout);
    constexpr int kRow = 30 * FrmGame::kTwipsPerUnit / forms::kTwipsPerPixel;  // a row's height in pixels
    int measured = 0;
    std::vector<std::string> strays;
    for (const auto& [choice, text] : texts) {
      script_.Do([&, c = choice, tx = text] {
        // A full column: its texts go out of sight and it starts again.
        if (game.ColumnLanded[1] == 4) ClearTheField();
        FallsInColumnOne(layout, c, tx);
      });
      script_.Wait(700).Do([&] { game.InvaderRow = game.ColumnFloor[1]; });
      script_.Wait(700).Do([&, tx = text] {
        const int last = game.LblLanded.UBound();
        forms::Label& landed = game.LblLanded(last);
        ASSERT_TRUE(landed.Visible());
        // The text's own ink: the others of the stack out of sight a moment.
        std::vector<int> stack;
        for (int l = 1; l < last; ++l)
          if (game.LblLanded(l).Visible()) stack.push_back(l);
        for (int l : stack) game.LblLanded(l).Visible(false);
        const paint::Rect box = paint::ScreenRect(landed);
        const auto [inkTop, inkBottom] =
            RedRows(paint::PaintScreen(), {box.x - 8, box.y - 2 * kRow, box.w + 16, box.h + 4 * kRow});
        for (int l : stack) game.LblLanded(l).Visible(true);
        std::string codes;
        for (unsigned char ch : tx) codes += std::to_string(ch) + " ";
        const int rowBelow = box.y + kRow;
        if (inkTop < 0)
          strays.push_back(codes + "not drawn");
        else if (inkTop < box.y || inkBottom > rowBelow - 2)
          strays.push_back(codes + "ink rows " + std::to_string(inkTop - box.y) + " to " +
                           std::to_string(inkBottom - box.y) + " of its row, the row below from " +
                           std::to_string(kRow));
        for (const paint::CutText& cut : paint::CutTexts())
          if (cut.over && std::string(cut.over->Name()) == "LblLanded" && cut.control->Name() == "LblLanded")
            strays.push_back(codes + "over a landed text: " + cut.text);
        ++measured;
      });
    }
    script_.Do([&] { game.cmdExit_Click(); });
    App().GameMenuRun = kTrue;
    game.Show(forms::vbModal);
    EXPECT_EQ(measured, static_cast<int>(texts.size()));
    EXPECT_EQ(strays, std::vector<std::string>()) << "layout " << layout;
  }
};

TEST_F(LandedTexts, KeepToTheirRowsOnTheInscriptLayout) { KeepToTheirRows(kLayoutInscript); }
TEST_F(LandedTexts, KeepToTheirRowsOnTheTypewriterLayout) { KeepToTheirRows(kLayoutTypewriter); }
TEST_F(LandedTexts, KeepToTheirRowsOnTheEnglishLayout) { KeepToTheirRows(kLayoutEnglish); }

// English l, I and 1 fall drawn unlike each other, as the screen shows them
// (their red ink differs in a fifth of the pixels either inks at least), in
// the face the game's typing box shows them in.
TEST_F(GameTexts, EnglishLAndCapitalIAndOneFallUnlike) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  App().LayoutKind = kLayoutEnglish;
  App().EnglishGameCode = "1203";  // the whole pool: a to z, A to Z
  const std::vector<std::string>& pool = InvaderPool(kLayoutEnglish, "1203", false, false);
  std::vector<std::vector<bool>> inks;
  // Which pixels at the start of the falling text are red, as painted.
  auto redAtTheTextsStart = [&] {
    const paint::Image screen = paint::PaintScreen();
    const paint::Rect r = paint::ScreenRect(game.LblText);
    std::vector<bool> red;
    for (int y = r.y; y < r.y + 30; ++y)
      for (int x = r.x; x < r.x + 20; ++x) {
        const uint32_t p = screen.At(x, y);
        red.push_back(((p >> 16) & 255) >= 160 && ((p >> 8) & 255) <= 100 && (p & 255) <= 100);
      }
    return red;
  };
  std::string boxFace, textFace;
  for (const char* key : {"l", "I"}) {
    const int k = static_cast<int>(std::find(pool.begin(), pool.end(), key) - pool.begin());
    ASSERT_LT(k, static_cast<int>(pool.size())) << key;
    script_.Do([&, k] {
      game.InvaderActive = 0;
      game.LastColumn = 3;
      Draws({Pick(1, 4), Pick(k, static_cast<int>(pool.size()))});
    });
    script_.Wait(700).Do([&] {
      inks.push_back(redAtTheTextsStart());
      boxFace = game.txtChar.FontName();
      textFace = game.LblText.FontName();
      game.InvaderActive = 0;
    });
  }
  // The keypad's 1, on the English layout too.
  script_.Do([&] {
    App().NumPadRun = kTrue;
    App().EnglishGameCode = "1";
    game.InvaderActive = 0;
    game.LastColumn = 3;
    Draws({Pick(1, 4), Pick(1, 10)});
  });
  script_.Wait(700).Do([&] {
    EXPECT_EQ(game.InvaderText, "1");
    inks.push_back(redAtTheTextsStart());
    game.cmdExit_Click();
  });
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
  ASSERT_EQ(inks.size(), 3u);
  ExpectLIAndOneUnlike(inks);
  EXPECT_EQ(textFace, kEnglishGameFace);
  EXPECT_EQ(boxFace, textFace);
}

// The one rule: English in a face of its own, the typewriter code as its
// face draws each code, in HINtarv0, a sign with no letter before it on its
// dotted circle and one after a letter on the letter.
TEST(ShowGameText, OneRuleForBothGames) {
  EXPECT_EQ(ShowGameText(kLayoutEnglish, "lI1").text, "lI1");
  EXPECT_EQ(ShowGameText(kLayoutEnglish, "l").face, kEnglishGameFace);
  EXPECT_EQ(ShowGameText(kLayoutInscript, "\210\347").text, "\210\347");
  EXPECT_EQ(ShowGameText(kLayoutInscript, "Yt").face, "HINTARV0");
  // The typewriter's "s" (the E sign, F7) alone, and after "x" (GA, E5).
  const std::string sign = typing_hints::TypewriterCodeInHintarv0('\367');
  const std::string letter = typing_hints::TypewriterCodeInHintarv0('\345');
  ASSERT_FALSE(sign.empty());
  ASSERT_FALSE(letter.empty());
  EXPECT_EQ(sign[0], '\210') << "a sign alone stands on its dotted circle";
  const ShownGameText alone = ShowGameText(kLayoutTypewriter, "\367");
  EXPECT_EQ(alone.text, sign);
  EXPECT_EQ(alone.face, "HINTARV0");
  EXPECT_EQ(ShowGameText(kLayoutTypewriter, "\345\367").text, letter + sign.substr(1));
  // A text of signs alone (the anusvara's "a", then "s"): no letter carries
  // either, so each stands on its circle as its key reads alone.
  EXPECT_EQ(ShowGameText(kLayoutTypewriter, "\362\367").text,
            typing_hints::TypewriterCodeInHintarv0('\362', true) + sign);
}

// The marks of the rule are the codes the face's glyph source makes marks.
TEST(ShowGameText, TheMarksAreTheFacesMarks) {
  std::ifstream source(std::string(TUTOR_DATA) + "/../fonts/hintarv0_glyphs.src");
  ASSERT_TRUE(source) << "the glyph source";
  std::set<int> marks;
  for (std::string line; std::getline(source, line);) {
    std::istringstream fields(line);
    std::string code, kind;
    if (fields >> code >> kind && kind == "mark" && code.size() == 2) marks.insert(std::stoi(code, nullptr, 16));
  }
  EXPECT_GT(marks.size(), 20u);
  for (int c = 1; c < 256; ++c) EXPECT_EQ(IsHintarv0Mark(static_cast<unsigned char>(c)), marks.count(c) > 0) << c;
  // A text that opens with one gets the dotted circle before it.
  EXPECT_EQ(ShowGameText(kLayoutInscript, "\347\210v").text, "\210\347\210v");
}

}  // namespace
}  // namespace vorpel
