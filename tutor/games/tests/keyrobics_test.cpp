// The Keyrobics game on the virtual clock: the grid, the keys judged, the
// misses that end a round, the speed by score and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "game_pools.h"
#include "games_fixture.h"
#include "typing_hints.h"
#include "platform/paint/paint.h"

namespace vorpel {
namespace {

namespace paint = platform::paint;

class Keyrobics : public Playing {
 protected:
  void SetUp() override {
    Playing::SetUp();
    App().LayoutKind = kLayoutEnglish;
    App().EnglishGameCode = "0503";  // a s d f j g h h g r
  }
  // The draws of one key: the pool's entry k of n, then row and column.
  static std::vector<double> Key(int k, int n, int row, int column) {
    return {Pick(k, n), Pick(row - 1, kGridRows), Pick(column - 1, kGridColumns)};
  }
  static std::vector<double> Keys(std::initializer_list<std::vector<double>> keys) {
    std::vector<double> all;
    for (auto& k : keys) all.insert(all.end(), k.begin(), k.end());
    return all;
  }
  int Shown() {
    int n = 0;
    for (int r = 1; r <= kGridRows; ++r)
      for (int c = 1; c <= kGridColumns; ++c) n += !game.fbkey.TextRC(r, c).empty();
    return n;
  }
  FrmKeyrobics& game = TheKeyrobics();
};

TEST(KeyrobicsGrid, FortyTwoBlockedCells) {
  EXPECT_EQ(BlockedCellCount(), 42);
  struct Case {
    int row, column;
    bool blocked;
  } cases[] = {{1, 14, true}, {11, 4, false}, {12, 13, false}, {12, 14, true}, {6, 6, true}, {1, 1, false}};
  for (const Case& c : cases) EXPECT_EQ(IsBlockedCell(c.row, c.column), c.blocked) << c.row << "," << c.column;
  EXPECT_EQ(KeyrobicsPool(kLayoutEnglish, "0203")[8], "u");  // where its table leaves an entry empty
  EXPECT_EQ(KeyrobicsPool(kLayoutEnglish, "1203").size(), 60u);
  EXPECT_EQ(KeyrobicsPool(kLayoutTypewriter, "1201").size(), 25u);
  EXPECT_EQ(KeyrobicsPool(kLayoutInscript, "").size(), 37u);
}

// Keys go to free cells only, the last row and column included: a draw on a
// blocked cell draws key and cell again.
TEST_F(Keyrobics, KeysShowInFreeCellsOnly) {
  Draws(Keys({Key(0, 10, 1, 3), Key(1, 10, 12, 13)}));
  script_.Do([&] {
    int solid = 0;
    for (int r = 1; r <= kGridRows; ++r)
      for (int c = 1; c <= kGridColumns; ++c) solid += game.fbkey.At(r, c).solid;
    EXPECT_EQ(solid, 42);
    EXPECT_EQ(game.TargetKey, "s");
    EXPECT_EQ(game.fbkey.TextRC(12, 13), "s");
    EXPECT_EQ(game.fbkey.At(12, 13).fontColor, forms::Rgb(255, 0, 0));
    EXPECT_TRUE(game.fbkey.At(12, 13).centred);
    EXPECT_EQ(Shown(), 1);
    Draws(Key(0, 10, 11, 4));
  });
  script_.Type("s").Do([&] {
    EXPECT_EQ(game.TargetKey, "a");
    EXPECT_EQ(game.fbkey.TextRC(11, 4), "a");
    EXPECT_EQ(Shown(), 1);
    game.ExitButton_Click();
  });
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
}

// A right key scores; a wrong one counts a miss and never a point, even when
// the next key begins with it; the clock starts with the first key.
TEST_F(Keyrobics, EachKeyIsJudgedOnceAgainstTheKeyOnShow) {
  Draws(Keys({Key(0, 10, 1, 1), Key(1, 10, 2, 2), Key(1, 10, 3, 3), Key(0, 10, 4, 5)}));  // a, s, s, a
  script_.Wait(5000).Do([&] {
    EXPECT_EQ(game.MissCount, 0);  // no clock before the first key
    EXPECT_FALSE(game.KeyTimer.Running());
  });
  script_.Type("a").Do([&] {
    EXPECT_EQ(game.GameScore, 1);
    EXPECT_EQ(game.txtScore.Text(), "1");
    EXPECT_EQ(game.TargetKey, "s");
    EXPECT_TRUE(game.KeyTimer.Running());
  });
  script_.Type("d").Do([&] {
    EXPECT_EQ(game.GameScore, 1);
    EXPECT_EQ(game.MissCount, 1);
    EXPECT_EQ(game.txtMiss.Text(), "1");
    EXPECT_EQ(game.TargetKey, "s");
  });
  // The interval starts again with every key: no tick 1400 ms after it.
  script_.Wait(1400).Do([&] { EXPECT_EQ(game.MissCount, 1); });
  script_.Wait(200).Do([&] {
    EXPECT_EQ(game.MissCount, 2);
    EXPECT_EQ(game.TargetKey, "a");
    game.ExitButton_Click();
  });
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Correct.wav", "Error.wav"}));
}

// 25 misses: the next tick ends the game, and the score enters the table.
TEST_F(Keyrobics, TwentyFiveMissesEndTheRoundAndEnterTheScore) {
  Draws(Key(0, 10, 1, 1));
  script_.Type("a").Wait(24 * 1500).Do([&] {
    EXPECT_EQ(game.MissCount, 24);
    EXPECT_TRUE(game.IsLoaded());
  });
  script_.Wait(1500).Do([&] {
    EXPECT_EQ(game.txtMiss.Text(), "25");
    EXPECT_EQ(TheMsgBox().LblMsg.Caption(), "Game over ... Your score is : 1");
  });
  script_.Click(TheMsgBox().CmdRespond(0)).Do([&] {
    EXPECT_FALSE(game.IsLoaded());
    EXPECT_EQ(ThePoints().Label2(0).Caption(), "asha");
    EXPECT_EQ(ThePoints().Label3(0).Caption(), "1");
  });
  script_.Click(ThePoints().cmdOk);
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
  EXPECT_EQ(App().GameMenuRun, kFalse);
  EXPECT_EQ(Lines(Path("tutor/User/English/EngGame/KeyScore.txt"))[0], "asha");
  EXPECT_EQ(Sounds().back(), "Tada.wav");
}

// A table copied from another system, its folder and name in another letter
// case (enggame/keyscore.txt), with a score no game makes (1e999): at game
// over the player is told it could not be read, never that the score was not
// saved; the table is kept aside as it was, beside itself, and the score
// stands in a new table where the old one was found.
TEST_F(Keyrobics, AnUnreadableTableInAnotherLetterCaseIsSetAsideAndTheScoreSaved) {
  namespace fs = std::filesystem;
  const std::string folder = Path("tutor/User/English/enggame"), damaged = Table({{"kmtlt", "500"}, {"gita", "1e999"}});
  fs::remove_all(Path("tutor/User/English/EngGame"));
  fs::create_directories(folder);
  {
    std::ofstream(folder + "/keyscore.txt", std::ios::binary) << damaged;
  }
  Draws(Key(0, 10, 1, 1));
  std::string told;
  script_.Type("a").Wait(25 * 1500).Do([&] { EXPECT_EQ(TheMsgBox().LblMsg.Caption(), "Game over ... Your score is : 1"); });
  script_.Click(TheMsgBox().CmdRespond(0)).Do([&] {
    told = TheMsgBox().Visible() ? TheMsgBox().LblMsg.Caption() : "";
    TheMsgBox().CmdRespond(0).Press();
  });
  script_.Do([&] { EXPECT_EQ(ThePoints().Label2(0).Caption(), "asha"); }).Click(ThePoints().cmdOk);
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
  EXPECT_EQ(told, "The score table could not be read. It was set aside and a new one begun.");
  std::ifstream aside(folder + "/keyscore.txt.unreadable", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
  // The new table: in the folder found, under a name that is the table's in
  // some letter case, beside the one set aside and nothing else.
  std::vector<std::string> tables;
  for (const auto& e : fs::directory_iterator(Path("tutor/User/English"))) {
    EXPECT_EQ(e.path(), fs::path(folder));
    for (const auto& f : fs::directory_iterator(e.path())) {
      std::string name = f.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name == "keyscore.txt") tables.push_back(f.path().string());
      else EXPECT_EQ(name, "keyscore.txt.unreadable");
    }
  }
  ASSERT_EQ(tables.size(), 1u);
  const std::vector<std::string> lines = Lines(tables[0]);  // ten entries, the score first
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), (std::vector<std::string>{"asha", "1"}));
}

// Tables of junk, as a damaged disk or another program leaves them: 300
// bytes of any value (a fixed-seed sample of eight) followed by "Ann\r\n5".
// Their lines hold control characters, which no table the games write has:
// at game over each is kept aside as it was and told as a table that could
// not be read, the player stands alone in a new table, and the score screen
// shows no junk (no name or score runs out of its row). A table whose score
// line is text but no number is the games' table still: that entry counts 0,
// nothing is told and its line is kept.
TEST_F(Keyrobics, AJunkTableIsSetAsideAtGameOverAndAScoreOfNoNumberCountsNothing) {
  namespace fs = std::filesystem;
  const std::string path = Path("tutor/User/English/EngGame/KeyScore.txt");
  std::mt19937 random(124);
  struct Case {
    std::string table;
    bool junk;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 8; ++i) {
    std::string junk(300, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    cases.push_back({junk + "Ann\r\n5", true});
  }
  cases.push_back({Table({{"Ann", "five"}}), false});
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    fs::remove_all(Path("tutor/User/English/EngGame"));
    fs::create_directories(Path("tutor/User/English/EngGame"));
    {
      std::ofstream(path, std::ios::binary) << c.table;
    }
    Draws(Key(0, 10, 1, 1));
    std::string told;
    std::vector<paint::CutText> cut;
    script_.Type("a").Wait(25 * 1500).Do([&] { EXPECT_EQ(TheMsgBox().LblMsg.Caption(), "Game over ... Your score is : 1"); });
    script_.Click(TheMsgBox().CmdRespond(0)).Do([&] {
      told = TheMsgBox().Visible() ? TheMsgBox().LblMsg.Caption() : "";
      if (TheMsgBox().Visible()) TheMsgBox().CmdRespond(0).Press();
    });
    script_.Do([&] {
      EXPECT_EQ(ThePoints().Label2(0).Caption(), "asha");
      cut = paint::CutTexts();
    }).Click(ThePoints().cmdOk);
    App().GameMenuRun = kTrue;
    game.Show(forms::vbModal);
    for (const paint::CutText& t : cut) ADD_FAILURE() << "cut " << t.control->Name() << ": " << t.text;
    if (c.junk) {
      EXPECT_EQ(told, "The score table could not be read. It was set aside and a new one begun.");
      std::ifstream aside(path + ".unreadable", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.table);
      EXPECT_EQ(Lines(path), (std::vector<std::string>{"asha", "1", "", "", "", "", "", "", "", "", "", "", "", "",
                                                        "", "", "", "", "", ""}));
    } else {
      EXPECT_EQ(told, "");
      EXPECT_FALSE(fs::exists(path + ".unreadable"));
      const std::vector<std::string> lines = Lines(path);
      ASSERT_GE(lines.size(), 4u);
      EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                (std::vector<std::string>{"asha", "1", "Ann", "five"}));
    }
  }
}

TEST_F(Keyrobics, TheTimerSpeedsUpWithTheScore) {
  struct Case {
    int32_t score;
    int interval;
  } cases[] = {{14, 1500}, {15, 1200}, {30, 1200}, {31, 800}, {45, 800}, {46, 500}, {60, 500}, {61, 300}};
  Draws(Key(0, 10, 1, 1));
  script_.Type("a");
  for (const Case& c : cases) {
    script_.Do([&] {
      game.GameScore = c.score;
      game.MissCount = 0;
      game.KeyTimer.Interval(1500);
    });
    script_.Wait(1500).Do([&] { EXPECT_EQ(game.KeyTimer.Interval(), c.interval) << c.score; });
  }
  script_.Do([&] { game.ExitButton_Click(); });
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
}

// Typewriter keys are composed; their codes are judged as typed (a lone
// vowel sign becomes its vowel on the Inscript layout only). The key on show
// is drawn as the HINtarv0 face draws its code standing alone (a sign on its
// circle).
TEST_F(Keyrobics, TypewriterKeysAreComposed) {
  App().LayoutKind = kLayoutTypewriter;
  App().TypewriterGameCode = "0803";  // "\362", the typewriter's "a", ... "\342", its "v"
  Draws(Keys({Key(0, 15, 1, 1), Key(11, 15, 2, 2)}));
  script_.Do([&] {
    EXPECT_EQ(game.fbkey.At(1, 1).fontName, "HINTARV0");
    EXPECT_FALSE(typing_hints::TypewriterCodeInHintarv0('\362').empty());
    EXPECT_EQ(game.fbkey.TextRC(1, 1), typing_hints::TypewriterCodeInHintarv0('\362', true));
  });
  script_.Type("a").Do([&] {
    EXPECT_EQ(game.GameScore, 1);
    EXPECT_EQ(game.TargetKey, "\342");
    EXPECT_EQ(game.fbkey.TextRC(2, 2), typing_hints::TypewriterCodeInHintarv0('\342', true));
  });
  script_.Type("v").Do([&] {
    EXPECT_EQ(game.GameScore, 2);
    game.ExitButton_Click();
  });
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
}

// Inscript keys go through the typing screen's checker, which the game uses
// without showing it.
TEST_F(Keyrobics, InscriptKeysGoThroughTheTypingScreen) {
  App().LayoutKind = kLayoutInscript;
  App().InscriptGameCode = "0402";  // A B Yt m C Tt Ht It \357 Ut
  Draws(Keys({Key(2, 10, 1, 1), Key(5, 10, 2, 2)}));
  script_.Type("h").Do([&] {
    EXPECT_EQ(game.GameScore, 1);
    EXPECT_EQ(game.TargetKey, "Tt");
    EXPECT_EQ(game.fbkey.At(2, 2).fontName, "HINTARV0");
  });
  script_.Type("k").Do([&] {
    EXPECT_EQ(game.GameScore, 1);
    EXPECT_EQ(game.MissCount, 1);
    game.ExitButton_Click();
  });
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
}

// The English keys show alone, with no word around them to tell them apart:
// l, I and 1 are drawn unlike each other, as rendered in their cell (their
// red ink differs in at least a fifth of the pixels either inks). The typing
// box shows a typed key in the grid's face for keys.
TEST_F(Keyrobics, EnglishKeysLAndCapitalIAndOneLookUnlike) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  App().EnglishGameCode = "1203";  // the full pool: A to Z, the home keys, 1 to 8
  const std::vector<std::string>& pool = KeyrobicsPool(kLayoutEnglish, "1203");
  auto at = [&](const std::string& key) {
    return static_cast<int>(std::find(pool.begin(), pool.end(), key) - pool.begin());
  };
  const int n = static_cast<int>(pool.size());
  Draws(Keys({Key(at("l"), n, 2, 2), Key(at("I"), n, 2, 2), Key(at("1"), n, 2, 2), Key(at("a"), n, 2, 2)}));
  std::vector<std::vector<bool>> inks;
  std::string boxFace, cellFace;
  auto ink = [&] {
    const paint::Image im = paint::PaintScreen();
    const paint::Rect g = paint::ScreenRect(game.fbkey);
    // Cell (2, 2): the second column and row of the grid, in pixels.
    const int x0 = g.x + game.fbkey.ColWidth() / 15, y0 = g.y + game.fbkey.RowHeight() / 15;
    std::vector<bool> red;
    for (int y = y0 + 1; y < y0 + game.fbkey.RowHeight() / 15 - 1; ++y)
      for (int x = x0 + 1; x < x0 + game.fbkey.ColWidth() / 15 - 1; ++x) {
        const uint32_t p = im.At(x, y);
        red.push_back(((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) < 120);
      }
    inks.push_back(red);
  };
  script_.Do([&] {
    EXPECT_EQ(game.TargetKey, "l");
    ink();
  });
  script_.Type("l").Do([&] {
    EXPECT_EQ(game.TargetKey, "I");
    ink();
  });
  script_.Type("I").Do([&] {
    EXPECT_EQ(game.TargetKey, "1");
    ink();
    boxFace = game.txtKey.FontName();
    cellFace = game.fbkey.At(2, 2).fontName;
  });
  script_.Type("1").Do([&] {
    EXPECT_EQ(game.GameScore, 3);
    game.ExitButton_Click();
  });
  App().GameMenuRun = kTrue;
  game.Show(forms::vbModal);
  ASSERT_EQ(inks.size(), 3u);
  ExpectLIAndOneUnlike(inks);
  EXPECT_EQ(boxFace, cellFace);
}

// Esc leaves the game: back to the game choice when started there, through
// the pause form to the lesson menu otherwise.
TEST_F(Keyrobics, EscLeavesTheGame) {
  for (int16_t fromMenu : {kTrue, kFalse}) {
    App().GameMenuRun = fromMenu;
    script_.Key(27);
    game.Show(forms::vbModal);
    EXPECT_FALSE(game.IsLoaded());
    EXPECT_EQ(App().GameMenuRun, kFalse);
  }
}

// Every key a layout's game can show, under every game code, fits its cell
// whole as the screen's own check sees it: in a row of the shorter height,
// in the last row and in the last column (descenders, capitals, signs drawn
// on their circle).
class KeyrobicsEveryKey : public Keyrobics {
 protected:
  // Every key but a punctuation mark is as large as a letter of the game's
  // 14 points (about 19 pixels to the em on the 96-dot screen): at least two
  // fifths of the em across or down, as every Invader text is
  // (game_text_test.cpp), where a sign drawn as a bare mark spans a few
  // pixels; a punctuation mark at least a fifth of the em, where a dot of the
  // game's size is a speck of three pixels.
  static constexpr int kEm = 14 * 96 / 72;
  static bool IsPunctuation(const std::string& key) {
    return key.size() == 1 && std::ispunct(static_cast<unsigned char>(key[0]));
  }
  // The box around the red pixels of the grid, as the screen shows it.
  std::pair<int, int> RedInk() {
    const paint::Image screen = paint::PaintScreen();
    const paint::Rect r = paint::ScreenRect(game.fbkey);
    int x0 = screen.width, y0 = screen.height, x1 = -1, y1 = -1;
    for (int y = std::max(0, r.y); y < std::min(screen.height, r.y + r.h); ++y)
      for (int x = std::max(0, r.x); x < std::min(screen.width, r.x + r.w); ++x) {
        const uint32_t p = screen.At(x, y);
        if (((p >> 16) & 255) >= 160 && ((p >> 8) & 255) <= 100 && (p & 255) <= 100)
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    return {x1 < 0 ? 0 : x1 - x0 + 1, y1 < 0 ? 0 : y1 - y0 + 1};
  }
  void ShowsEveryKeyWhole(int16_t layout, std::string& code, std::initializer_list<const char*> codes) {
    if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
    App().LayoutKind = layout;
    // Rows of 325 twips draw 22 and 21 pixels high by turns: row 2 is a
    // short one. The last row and column at their last free cells.
    auto freeIn = [](int row, int column, int dr, int dc) {
      while (IsBlockedCell(row, column)) row += dr, column += dc;
      return std::pair{row, column};
    };
    const std::pair<int, int> cells[] = {freeIn(2, 1, 0, 1), freeIn(kGridRows, kGridColumns, 0, -1),
                                         freeIn(kGridRows, kGridColumns, -1, 0)};
    int checked = 0;
    script_.Do([&] {
      std::set<std::string> seen;
      for (const char* c : codes) {
        code = c;
        const std::vector<std::string>& pool = KeyrobicsPool(layout, code);
        const int n = static_cast<int>(pool.size());
        for (int k = 0; k < n; ++k) {
          if (!seen.insert(pool[k]).second) continue;
          for (const auto& [row, column] : cells) {
            Draws(Key(k, n, row, column));
            game.NextKeyrobicsKey();
            EXPECT_EQ(game.TargetKey, pool[k]);
            EXPECT_FALSE(game.fbkey.TextRC(row, column).empty());
            if (row == cells[0].first && column == cells[0].second) {
              const auto [w, h] = RedInk();
              if (!IsPunctuation(pool[k]))
                EXPECT_GE(5 * std::max(w, h), 2 * kEm)
                    << "code " << code << " key \"" << pool[k] << "\" drawn " << w << " x " << h << " pixels";
              else  // a mark of punctuation: a fifth of the em, no speck of a few pixels
                EXPECT_GE(5 * std::max(w, h), kEm)
                    << "code " << code << " key \"" << pool[k] << "\" drawn " << w << " x " << h << " pixels";
            }
            for (const paint::CutText& cut : paint::CutTexts())
              if (cut.control == &game.fbkey)
                ADD_FAILURE() << "code " << code << " key \"" << pool[k] << "\" cut in cell " << row << ","
                              << column << ": " << cut.text;
            ++checked;
          }
        }
      }
      game.ExitButton_Click();
    });
    App().GameMenuRun = kTrue;
    game.Show(forms::vbModal);
    EXPECT_GT(checked, 0);
  }
};

TEST_F(KeyrobicsEveryKey, English) {
  ShowsEveryKeyWhole(kLayoutEnglish, App().EnglishGameCode, {"0203", "0503", "0704", "0902", "1203"});
}
TEST_F(KeyrobicsEveryKey, Inscript) {
  ShowsEveryKeyWhole(kLayoutInscript, App().InscriptGameCode, {"0402", "0505", "0605", "0905", "1304", "1401", ""});
}
TEST_F(KeyrobicsEveryKey, Typewriter) {
  ShowsEveryKeyWhole(kLayoutTypewriter, App().TypewriterGameCode,
                     {"0303", "0504", "0803", "0905", "1104", "1201", ""});
}

}  // namespace
}  // namespace vorpel
