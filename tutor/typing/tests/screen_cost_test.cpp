// What the typing screen costs as its texts and words grow: the work of a
// key in a long word, and the memory the open screen holds for its text,
// each told by the allocations it makes (the sanitizer's hooks), never by
// the clock.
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

// The open typing screen holds a small multiple of its text: the template's
// box (a character, its colour and its marks), the template's units and the
// alignment's view of them, each a few bytes a character, nothing a
// character that grows with the text beyond that. A shipped text of each
// course over and over to 256 KB is opened as the lesson menus open a text,
// and its first key typed (the judging then takes the template up); what is
// allocated and not let go by then, beyond what a text of one word holds,
// is weighed against the text. (The template's units each kept a string of
// their own, twice, and the alignment kept the syllables before every place
// of the template and their readings: 79 to 306 bytes a byte.)
TEST_F(ScreenCost, TheOpenScreenHoldsASmallMultipleOfItsText) {
  if (!testsupport::AllocationsMeasured()) GTEST_SKIP() << "allocations are measured in the sanitized build";
  constexpr long long kHeldPerByte = 24;
  const struct {
    int16_t layout;
    const char* file;
  } courses[] = {{kLayoutEnglish, "En/E1204.txt"}, {kLayoutInscript, "Ta/T1404.txt"}, {kLayoutTypewriter, "Ty/w0802.txt"}};
  for (const auto& c : courses) {
    SCOPED_TRACE(c.file);
    App().LayoutKind = c.layout;
    const std::string text = ReadShippedText(std::string("Txt/") + c.file);
    const std::string keys = c.layout == kLayoutEnglish ? text : ReadShippedText(std::string("Txt-keys/") + c.file);
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(keys.empty());
    std::string big;
    while (big.size() < (256u << 10)) big += text + " ";
    std::vector<long long> held;
    for (const std::string& t : {text.substr(0, text.find(' ')), big}) {
      script.Type(keys.substr(0, 1)).Do([&] {
        held.push_back(testsupport::StopMeasuring().held);
        EXPECT_EQ(App().ErrorUnits, 0);
        typing.Unload();
      });
      testsupport::StartMeasuring();
      Open(t);
    }
    const double perByte = static_cast<double>(held[1] - held[0]) / static_cast<double>(big.size());
    EXPECT_LE(perByte, kHeldPerByte) << held[1] << " bytes held for " << big.size() << " bytes of text";
    RecordProperty(std::string("held_per_byte_") + c.file, std::to_string(perByte));
  }
}

}  // namespace
}  // namespace vorpel
