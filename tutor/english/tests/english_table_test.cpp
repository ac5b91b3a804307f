// The English key table and drill scripts, held to what the course says of
// them: the characters, captions, fingers and Shift keys, and the drills a
// learner types.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "english_tables.h"

namespace vorpel::english {
namespace {

TEST(EnglishTable, HoldsNinetySevenCharactersOnFiftyFiveCells) {
  int unshifted = 0, shifted = 0;
  std::set<std::string> cells;
  for (const EnglishKey& k : KeyTable()) {
    (k.shifted ? shifted : unshifted)++;
    cells.insert(k.cell);
  }
  EXPECT_EQ(unshifted, 50);
  EXPECT_EQ(shifted, 47);
  // Every cell but Tab, Caps Lock, Shift, Ctrl and Alt carries a character.
  EXPECT_EQ(cells.size(), 55u - 5u);
  for (int c = 32; c <= 126; ++c) EXPECT_NE(KeyOfCharacter(static_cast<int16_t>(c)), nullptr) << c;
}

TEST(EnglishTable, FindsCharactersByCaptionAndCode) {
  struct Case {
    const char* caption;
    const char* cell;     // "" when nothing is found
    const char* label;
    char shift;
    const char* finger;
  } cases[] = {
      {"A", "0302", "Shift + Left Little Finger", 'R', "l01"},
      {"a", "0302", "Left Little Finger", 0, "l01"},
      {"&&", "0108", "Shift + Right Index Finger", 'L', "r04"},
      {"Space", "0503", "Right Thumb", 0, "r05"},
      {",", "0409", "Right Middle Finger", 0, "r03"},
      {"<", "0409", "Shift + Right Little Finger", 'L', "r01"},
      {".", "0410", "Right Ring Finger", 0, "r02"},
      {">", "0410", "Shift + Right Little Finger", 'L', "r01"},
      {"P", "0211", "Shift + Right Little Finger", 'L', "r01"},
      {"p", "0211", "Right Little Finger", 0, "r01"},
      {"~", "0101", "", 'R', ""},
      {"`", "0101", "Left Little Finger", 0, "l01"},
      {"^", "0107", "Shift + Left Index Finger", 'R', "l04"},
      {"&", "", "", 0, ""},
      {" ", "", "", 0, ""},
      {"", "", "", 0, ""},
      {"ab", "", "", 0, ""},
  };
  for (const Case& c : cases) {
    const EnglishKey* k = KeyOfCaption(c.caption);
    if (!*c.cell) {
      EXPECT_EQ(k, nullptr) << c.caption;
      continue;
    }
    ASSERT_NE(k, nullptr) << c.caption;
    EXPECT_EQ(std::string(k->cell), c.cell) << c.caption;
    EXPECT_EQ(Label(*k), c.label) << c.caption;
    EXPECT_EQ(ShiftSide(*k), c.shift) << c.caption;
    EXPECT_EQ(std::string(k->finger), c.finger) << c.caption;
  }
  // The ampersand is typed as 38; Backspace and Enter have a key but no caption.
  EXPECT_EQ(KeyOfCaption("&&")->character, 38);
  ASSERT_NE(KeyOfCharacter(8), nullptr);
  ASSERT_NE(KeyOfCharacter(13), nullptr);
  EXPECT_EQ(std::string(KeyOfCharacter(8)->cell), "0114");
  EXPECT_EQ(std::string(KeyOfCharacter(13)->cell), "0313");
  EXPECT_EQ(KeyOfCaption(KeyOfCharacter(8)->caption), nullptr);
  EXPECT_EQ(KeyOfCharacter(9), nullptr);
  EXPECT_EQ(KeyOfCharacter(127), nullptr);
}

// The Shift key of the other hand: the characters of the left hand's keys
// (the tilde's among them) take the right Shift, those of the right hand's
// the left Shift.
TEST(EnglishTable, ShiftedCharactersTakeTheOtherHandsShift) {
  const std::string right = "ABCDEFGQRSTVWXZ~!@#$%^";
  const std::string left = "HIJKLMNOPUY&*()_+{}|:\"<>?";
  std::string seenRight, seenLeft;
  for (const EnglishKey& k : KeyTable()) {
    if (!k.shifted) continue;
    (ShiftSide(k) == 'R' ? seenRight : seenLeft) += static_cast<char>(k.character);
  }
  EXPECT_EQ(std::set<char>(seenRight.begin(), seenRight.end()), std::set<char>(right.begin(), right.end()));
  EXPECT_EQ(std::set<char>(seenLeft.begin(), seenLeft.end()), std::set<char>(left.begin(), left.end()));
  EXPECT_EQ(seenRight.size() + seenLeft.size(), 47u);
  // Each shifted character shares its key with one unshifted character.
  for (const EnglishKey& k : KeyTable())
    if (k.shifted) {
      ASSERT_NE(Partner(k), nullptr) << k.character;
      EXPECT_FALSE(Partner(k)->shifted);
    }
  EXPECT_EQ(Partner(*KeyOfCharacter('1'))->character, '!');
  EXPECT_EQ(Partner(*KeyOfCharacter('`'))->character, '~');
  EXPECT_EQ(Partner(*KeyOfCharacter(' ')), nullptr);
}

TEST(EnglishTable, DrillScriptsAreTwentyOneStepsOfKeysALearnerCanType) {
  ASSERT_EQ(LessonScripts().size(), 15u);
  ASSERT_EQ(SpecialScripts().size(), 8u);
  auto script = [](const std::vector<Script>& all, const std::string& code) {
    for (const Script& s : all)
      if (code == s.code) return s.steps;
    ADD_FAILURE() << code;
    return guide::DrillSteps{};
  };
  auto step = [](const guide::DrillSteps& s, int i) {
    std::string out;
    for (const char* c : s[static_cast<size_t>(i)]) out += std::string(c) + " ";
    return out;
  };
  EXPECT_EQ(step(script(LessonScripts(), "0101"), 1), "j k l ; ");
  EXPECT_EQ(step(script(LessonScripts(), "0403"), 0), "J j j J ");
  EXPECT_EQ(step(script(LessonScripts(), "1101a"), 20), "7 j 8 k ");
  EXPECT_EQ(step(script(SpecialScripts(), "0303"), 16), "&& j && j ");  // a cap shows "&&" as "&"
  EXPECT_EQ(step(script(SpecialScripts(), "0401"), 20), "/ \\ \\ ! ");
  for (int i = 12; i <= 20; ++i)
    EXPECT_EQ(step(script(SpecialScripts(), "0403"), i), step(script(SpecialScripts(), "0301"), i)) << i;
  // Every cap of the steps a learner types is a key the panels take.
  for (const auto* all : {&LessonScripts(), &SpecialScripts()})
    for (const Script& s : *all)
      for (int i = 0; i < 20; ++i)
        for (const char* cap : s.steps[static_cast<size_t>(i)]) {
          const EnglishKey* k = KeyOfCaption(cap);
          EXPECT_TRUE(k && *k->finger && k->character != '`' && k->character != ' ') << s.code << " " << cap;
        }
}

}  // namespace
}  // namespace vorpel::english
