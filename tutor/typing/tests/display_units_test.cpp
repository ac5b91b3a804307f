// Display units of HINtarv0 text: the table's make-up, the longest match at a
// position, and what finding a unit does to the staged-unit state.
#include "display_units.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/forms/form.h"
#include "program_state.h"

namespace vorpel {
namespace {

TEST(DisplayUnits, TableHoldsTheSequencesOfEachLengthAndKind) {
  std::map<int, int> byLength;
  std::map<UnitAction, int> byAction;
  std::set<std::string> seen;
  for (int i = 0; i < kDisplayUnitCount; ++i) {
    const DisplayUnit& u = kDisplayUnitTable[i];
    EXPECT_EQ(std::string(u.codes).size(), u.length) << i;
    EXPECT_TRUE(seen.insert(u.codes).second) << "twice: " << u.codes;
    ++byLength[u.length];
    ++byAction[u.action];
  }
  EXPECT_EQ(kDisplayUnitCount, 353);
  EXPECT_EQ(byLength, (std::map<int, int>{{1, 62}, {2, 117}, {3, 151}, {4, 23}}));
  EXPECT_EQ(byAction, (std::map<UnitAction, int>{{UnitAction::kTwoStepUnitA, 36},
                                                 {UnitAction::kTwoStepUnitB, 16},
                                                 {UnitAction::kTwoStepUnitC, 11},
                                                 {UnitAction::kThreeStepUnitA, 125},
                                                 {UnitAction::kThreeStepUnitB, 6},
                                                 {UnitAction::kFourStepUnitA, 17},
                                                 {UnitAction::kFourStepUnitB, 34},
                                                 {UnitAction::kClearKinds, 10},
                                                 {UnitAction::kNone, 98}}));
}

// The flags as a string: A B C for the two-step kinds, D E for three steps,
// F G for four ("-" where False).
std::string Flags() {
  const auto& k = App().UnitKindFlags;
  std::string s;
  for (int16_t f : {k.TwoStepUnitA, k.TwoStepUnitB, k.TwoStepUnitC, k.ThreeStepUnitA, k.ThreeStepUnitB,
                    k.FourStepUnitA, k.FourStepUnitB})
    s += f ? 'x' : '-';
  return s;
}

class Units : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(Units, LongestMatchAtThePositionAndItsKind) {
  struct Case {
    std::string text;
    int position;
    int length;
    std::string flags;  // after the call, from all False and NextStep 0
    int nextStep;
  } cases[] = {
      {"", 1, 0, "-------", 0},
      {"\x4D\x74", 3, 0, "-------", 0},                  // "Mt" past the end
      {"\x4D\x74\x74\xE3", 1, 4, "------x", 1},          // "Mttã": FourStepUnitB
      {"\x4D\x74\x74\xE3", 0, 4, "------x", 1},          // 0 reads as 1
      {"\x4D\x74\x74", 1, 2, "-------", 0},              // "Mt" then "t": no kind
      {"\x4D\x74\x7A", 1, 3, "------x", 1},              // "Mtz"
      {"\x4D\x74\x74\xE3", 2, 1, "-------", 0},          // the single "t", exactly where asked
      {"\x6E\xF2", 1, 1, "-x-----", 1},                  // "n" of "nò": TwoStepUnitB
      {"\x73\xF2", 1, 2, "-x-----", 1},                  // "sò"
      {"\x54\x74\xE7", 1, 3, "-------", 0},              // "Ttç": no kind
      {"\x54\x74\x62", 1, 2, "-------", 0},              // "Tt" and a code that continues nothing
      {"\x62", 1, 0, "-------", 0},                      // "b" alone begins nothing
      {"\x62\x74", 1, 2, "-------", 0},                  // "bt"
      {"\x62\x62\x74", 1, 3, "---x---", 1},              // "bbt": ThreeStepUnitA
      {"\x74\xE7", 1, 2, "-------", 0},                  // "tç" clears (nothing to clear)
      {"-", 1, 1, "-------", 0},
      {":", 1, 1, "-------", 0},
      {"\"", 1, 1, "-------", 0},
      {"7", 1, 1, "-------", 0},
      {"\xA3\x47", 1, 0, "-------", 0},                  // a prefix code begins no unit
      {"\x9A\x6C\x54\x74", 1, 4, "-----x-", 1},          // "šlTt": FourStepUnitA
  };
  for (const Case& c : cases) {
    ResetProgramState();
    EXPECT_EQ(GlyphUnitLength(c.text, c.position), c.length) << c.text << " @" << c.position;
    EXPECT_EQ(Flags(), c.flags) << c.text << " @" << c.position;
    EXPECT_EQ(App().NextStep, c.nextStep) << c.text << " @" << c.position;
  }
  EXPECT_EQ(platform::forms::Trap([] { GlyphUnitLength("x", -1); }), platform::forms::kErrInvalidCall);
}

// Clearing units (a blank, ".", ",", "ò", "tç") clear six kinds and keep
// FourStepUnitA and NextStep; a unit of no kind changes nothing.
TEST_F(Units, ClearingUnitsKeepFourStepUnitAAndTheStep) {
  for (const char* clear : {" ", ".", ",", "\xF2", "\x74\xE7"}) {
    ResetProgramState();
    GlyphUnitLength("\x9A\x6C\x54\x74", 1);       // FourStepUnitA
    GlyphUnitLength("\x75\x47\xF2", 1);           // "uGò": TwoStepUnitA
    App().NextStep = 3;
    EXPECT_EQ(GlyphUnitLength(clear, 1), static_cast<int>(std::string(clear).size())) << clear;
    EXPECT_EQ(Flags(), "-----x-") << clear;
    EXPECT_EQ(App().NextStep, 3) << clear;
  }
  ResetProgramState();
  GlyphUnitLength("\x75\x47\xF2", 1);
  App().NextStep = 2;
  GlyphUnitLength("\x4D\x74", 1);  // "Mt" after "uGò"
  EXPECT_EQ(Flags(), "x------");
  EXPECT_EQ(App().NextStep, 2);
}

// A kind already set keeps the checker's step; a new template unit starts it
// again. FourStepUnitA stays beside another kind only in one order.
TEST_F(Units, SameKindAgainAndNewTemplateUnit) {
  GlyphUnitLength("\x62\x62\x74", 1);
  App().NextStep = 3;
  GlyphUnitLength("\x4B\x4B\x74", 1);  // "KKt": ThreeStepUnitA again
  EXPECT_EQ(App().NextStep, 3);
  App().NewTemplateUnit = kTrue;
  GlyphUnitLength("\x4B\x4B\x74", 1);
  EXPECT_EQ(App().NextStep, 1);
  EXPECT_EQ(Flags(), "---x---");

  ResetProgramState();
  GlyphUnitLength("\x9A\x6C\x54\x74", 1);  // "šlTt"
  GlyphUnitLength("\x4B\x74\x74\xE3", 1);  // "Kttã"
  EXPECT_EQ(Flags(), "-----xx");
  EXPECT_EQ(App().NextStep, 1);
  ResetProgramState();
  GlyphUnitLength("\x4B\x74\x74\xE3", 1);
  GlyphUnitLength("\x9A\x6C\x54\x74", 1);
  EXPECT_EQ(Flags(), "-----x-");
}

}  // namespace
}  // namespace vorpel
