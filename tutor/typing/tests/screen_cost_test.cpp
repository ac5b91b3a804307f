// What the typing screen costs as its words grow: the work of a key in a
// long word, told by the allocations it makes (the sanitizer's hooks), never
// by the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "allocations.h"
#include "typing_fixture.h"
#include "unit_cut.h"

namespace vorpel {
namespace {

class ScreenCost : public TypingTest {};

// A key in a long typewriter word does the work of a key in a short one:
// the keystroke engine converts what the key can reach, and the screen
// judges the word's last syllables by their letters, the units before them
// as a closed word's. The template is one word, कमल typed over and over
// ("dey"); the engine and the box hold its first part as the learner typed
// it, and the next keys are typed on the screen in windows of twenty: the
// least a window allocates (a window may fall where a list of the screen's
// doubles its room) at the end of a word eight times as long is about what
// it is at the end of the short one. Judging all of a long word's letters
// at every key allocated the word's letters and their table again each key.
TEST_F(ScreenCost, AKeyInALongTypewriterWordCostsWhatItDoesInAShortOne) {
  if (!testsupport::AllocationsMeasured()) GTEST_SKIP() << "allocations are measured in the sanitized build";
  App().LayoutKind = kLayoutTypewriter;
  const std::string word = "dey";
  std::vector<long long> least;
  for (size_t keys : {size_t{600}, size_t{4800}}) {
    std::string all;
    while (all.size() < keys + 80) all += word;
    least.push_back(-1);
    script.Do([&, keys] {
      const inscriptunits::KeystrokeRoutines engine{dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize,
                                                    dakrove::GetGlyphWord, dakrove::ClearBuffers};
      const std::string before = inscriptunits::TypeThrough(engine, all.substr(0, keys), true);
      ASSERT_FALSE(before.empty());
      typing.TxEditor.Text(before);
      typing.TxEditor.SelStart(static_cast<int>(before.size()));
    });
    script.Type(all.substr(keys, 10));  // the box is judged afresh at its first key
    for (size_t w = 0; w < 3; ++w) {
      const std::string window = all.substr(keys + 10 + 20 * w, 20);
      script.Do([&, window] {
        const long long a = testsupport::MeasureAllocations([&] { forms::SendKeys(window, true); }).allocated;
        least.back() = least.back() < 0 ? a : std::min(least.back(), a);
      });
    }
    script.Do([&] {
      EXPECT_EQ(App().ErrorUnits, 0);
      typing.Unload();
    });
    std::string text;
    {
      // The template: the word's drawing, as the engine draws all its keys.
      dakrove::SetLanguage("Hindi");
      dakrove::SetKeyboardType("Typewriter");
      text = inscriptunits::TypeThrough({dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize, dakrove::GetGlyphWord,
                                         dakrove::ClearBuffers},
                                        all);
    }
    ASSERT_FALSE(text.empty());
    Open(text);
  }
  EXPECT_LE(least[1], least[0] * 3 / 2) << least[0] << " bytes allocated by twenty keys at the end of the short word";
  RecordProperty("allocated", std::to_string(least[0]) + " " + std::to_string(least[1]));
}

}  // namespace
}  // namespace vorpel
