// The marks of the typewriter course (the nasal's dot, the candrabindu, the
// nukta) read as marks of their own where the games draw them on the
// typewriter layout, painted by the painter the screens paint with, each in
// its control's face and at its size (the rule: mark_ink.h): every text of
// every pool as the falling, landed and Keyrobics texts show it (game_text.h)
// and as the boxes that show what is typed show it (the typewriter face); the
// nasal's dot after every sign a learner can type before it, in both. Only
// in the boxes that show what is typed can a letter with the I sign follow
// the dot: no pool text holds one.
#include <gtest/gtest.h>

#include <set>

#include "game_pools.h"
#include "game_text.h"
#include "games_fixture.h"
#include "typewriter_marks.h"
#include "typing_hints.h"

namespace vorpel {
namespace {

using namespace typewritermarks;
using testsupport::Hex;

class GameMarks : public Playing {};

// Every text of the layout's Invader and Keyrobics pools, whatever the game
// code and run flags.
std::vector<std::string> EveryPoolText(int16_t layout) {
  std::set<std::string> seen;
  std::vector<std::string> texts;
  auto add = [&](const std::vector<std::string>& pool) {
    for (const std::string& t : pool)
      if (seen.insert(t).second) texts.push_back(t);
  };
  std::vector<std::string> codes = {"", "1", "2", "3"};
  for (int lesson = 1; lesson <= 12; ++lesson)
    for (int exercise = 1; exercise <= 5; ++exercise) {
      char code[5];
      std::snprintf(code, sizeof code, "%02d%02d", lesson, exercise);
      codes.push_back(code);
    }
  for (const std::string& code : codes) {
    for (bool spl : {false, true})
      for (bool numPad : {false, true}) add(InvaderPool(layout, code, spl, numPad));
    add(KeyrobicsPool(layout, code));
  }
  return texts;
}

TEST_F(GameMarks, EveryMarkStandsApartInEveryTypewriterGameText) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  const std::map<char, std::string> marks = MarkCodes(engine);
  // The same marks as the games draw them in HINtarv0, in a word and alone.
  std::map<char, std::string> shownMarks;
  for (const auto& [code, name] : marks)
    for (bool alone : {false, true})
      for (char b : typing_hints::TypewriterCodeInHintarv0(code, alone))
        if (b != '\x88') shownMarks[b] = name;
  const std::vector<std::string> pools = EveryPoolText(kLayoutTypewriter);
  char iSign = 0;
  for (const auto& [code, key] : CourseKeys())
    if (key == 'f') iSign = code;
  int pooled = 0;
  for (const std::string& t : pools)
    for (const auto& [code, name] : marks) {
      pooled += t.find(code) != std::string::npos;
      EXPECT_EQ(t.find(std::string{code, iSign}), std::string::npos) << Hex(t) << ": " << name << " before the I sign";
    }
  EXPECT_GT(pooled, 0) << "no pool text holds a mark";
  std::vector<std::string> typed = pools, shownTexts = pools;
  for (std::string& w : NasalAfterEverySign(engine, true)) typed.push_back(std::move(w));
  for (std::string& w : NasalAfterEverySign(engine, false)) shownTexts.push_back(std::move(w));

  App().LayoutKind = kLayoutTypewriter;
  FrmGame& game = TheGame();
  FrmKeyrobics& keyrobics = TheKeyrobics();
  game.Load();
  keyrobics.Load();
  MarkBoard board;  // every text is painted here, in each control's face and size
  board.Show();
  std::string faults;
  // What is typed, in the boxes that show it in the typewriter face.
  for (forms::TextBox* box : {&game.txtChar, &keyrobics.txtKey}) {
    EXPECT_EQ(std::string(box->FontName()), "HINtarvTy");
    faults += MarksApart(board.Like(box->FontName(), box->FontSize(), box->FontBold()), typed, marks);
  }
  // The texts as the games show them, each in its face: falling, landed, and
  // a Keyrobics key in its cell (bold, at the games' size for its text).
  struct Shown {
    float size;
    bool bold, key;  // key: a Keyrobics key, at the games' size for its text
  };
  const Shown shown[] = {{game.LblText.FontSize(), game.LblText.FontBold(), false},
                         {game.LblLanded(0).FontSize(), game.LblLanded(0).FontBold(), false},
                         {keyrobics.fbkey.FontSize(), true, true}};
  for (const Shown& s : shown) {
    std::map<std::string, std::vector<std::string>> byFace;
    for (const std::string& t : shownTexts) {
      const ShownGameText g = ShowGameText(kLayoutTypewriter, t);
      byFace[g.face + "|" + std::to_string(s.key ? GameKeyPoints(g.text, s.size) : s.size)].push_back(g.text);
    }
    for (const auto& [key, drawn] : byFace) {
      const std::string face = key.substr(0, key.find('|'));
      faults += MarksApart(board.Like(face, std::stof(key.substr(key.find('|') + 1)), s.bold), drawn,
                           face == "HINtarvTy" ? marks : shownMarks);
    }
  }
  EXPECT_EQ(faults, "");
  board.Unload();
  keyrobics.Unload();
  game.Unload();
}

}  // namespace
}  // namespace vorpel
