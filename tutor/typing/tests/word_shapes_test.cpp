// Words of every shape the Hindi courses' texts are made of, typed with the
// keys that type them through the screen's key path. A word typed right
// counts no error, the run ends on its last key, and what the box shows cuts
// into the units the template is cut into. And a special-character sign,
// wherever it stands in a text, is taken with its key.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inscript_signs.h"
#include "display_units.h"
#include "typing_alignment.h"
#include "typing_fixture.h"
#include "word_keys.h"

namespace vorpel {
namespace {

std::string Codes(const std::vector<TextUnit>& units) {
  std::string out;
  for (const TextUnit& u : units) {
    for (unsigned char c : u.codes) {
      char b[4];
      std::snprintf(b, sizeof b, "%02X", c);
      out += b;
    }
    out += '|';
  }
  return out;
}

// The places where a text does not cut into the display table's units
// whole, as codes.
std::string CutUnits(const std::string& text) {
  std::string cut;
  for (const auto& [unit, next] : UnitsCutApart(text)) cut += Codes({unit, next}) + " ";
  return cut;
}

class WordShapes : public TypingTest {};

// Every consonant, with every vowel sign or none, with a reph over it or not
// and an anusvara after it or not, after a letter: on both Hindi layouts the
// word typed with its keys counts no error, ends on its last key, and the box
// cuts into the template's units. Among them the letters the codec closes
// with a trailing code carrying the AA sign and a reph.
TEST_F(WordShapes, EveryLetterWithItsSignsIsTypedAsItsTemplate) {
  struct Batch {
    int16_t layout;
    std::string text, keys;
    std::vector<std::string> words;  // ISCII, for the message
  };
  std::vector<Batch> batches;
  int words = 0, trailing = 0;
  {
    Keys keys;
    ASSERT_TRUE(keys.Ok());
    std::vector<std::string> signs = {""};
    for (int s = 0xDA; s <= 0xE7; ++s) signs.push_back(std::string(1, static_cast<char>(s)));
    for (int16_t layout : {kLayoutInscript, kLayoutTypewriter}) {
      Batch b{layout, "", "", {}};
      for (int c = 0xB3; c <= 0xD8; ++c)
        for (const std::string& sign : signs)
          for (const char* reph : {"", "\xCF\xE8"})
            for (const char* anusvara : {"", "\xA2"}) {
              const std::string iscii = std::string("\xC8") + reph + static_cast<char>(c) + sign + anusvara;
              std::string k, text;
              if (!keys.Word(layout == kLayoutTypewriter, iscii, &k, &text)) continue;
              ++words;
              for (size_t i = 1; i < text.size(); ++i)
                if (IsTrailingCode(static_cast<unsigned char>(text[i - 1])) && text[i] == '\x74' && *reph) ++trailing;
              // As a text's last word too: the words whose I sign takes its
              // marks after the letters it is drawn before, and every 16th.
              if (text.find_first_of("\x77\x78\xA2") != std::string::npos || words % 16 == 0)
                batches.push_back({layout, text, k, {iscii}});
              b.text += (b.text.empty() ? "" : " ") + text;
              b.keys += (b.keys.empty() ? "" : " ") + k;
              b.words.push_back(iscii);
              if (b.words.size() == 60) {
                batches.push_back(b);
                b = Batch{layout, "", "", {}};
              }
            }
      if (!b.words.empty()) batches.push_back(b);
    }
  }
  // Most shapes are written and typed (some signs go with no letter).
  EXPECT_GT(words, 3000);
  EXPECT_GT(batches.size(), 300u);
  EXPECT_GT(trailing, 20);
  for (const Batch& b : batches) {
    App().LayoutKind = b.layout;
    App().SecondCheckPath = kFalse;
    App().MainLessonRun = App().SplCharRun = kFalse;
    const TypedRun r = TypeText(b.text, b.keys);
    // The word a wrong count first came at.
    std::string at;
    if (r.firstWrongKey >= 0) {
      const size_t word = static_cast<size_t>(std::count(b.keys.begin(), b.keys.begin() + r.firstWrongKey, ' '));
      for (unsigned char c : b.words[std::min(word, b.words.size() - 1)]) at += std::to_string(c) + " ";
    }
    EXPECT_EQ(r.errors, 0) << (b.layout == kLayoutTypewriter ? "typewriter" : "Inscript") << ", ISCII " << at;
    EXPECT_EQ(r.endedAt, static_cast<int>(b.keys.size()) - 1);
    EXPECT_EQ(Codes(SplitUnits(r.typed, false)), Codes(SplitUnits(b.text, false)));
    EXPECT_EQ(CutUnits(b.text), "");
    EXPECT_TRUE(r.completed);
  }
}

// Every Hindi text of the lesson plan in the display code (the typewriter
// key practice's sequences hold the typewriter's own code) cuts into the
// display table's units whole.
TEST_F(WordShapes, ShippedHindiTextsCutIntoWholeUnits) {
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  int texts = 0;
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    std::string tag, course, file, code, kind;
    if (!(fields >> tag >> course >> file >> code >> kind) || tag != "text" || course.rfind("English", 0) == 0 ||
        course == "NumPad" || (course == "Typewriter" && kind == "practice"))
      continue;
    EXPECT_EQ(CutUnits(ReadShippedText("Txt/" + file)), "") << file;
    ++texts;
  }
  EXPECT_GT(texts, 100);
}

// Every sign of the Inscript special-character lessons, at a text's start,
// inside it and at its end, typed with the key its key practice asks for it
// (the keys of a bracket, dash and the like are the keyboard's own), on both
// checking paths the course runs on: no error, the run ends on the last key,
// the box shows the text.
TEST_F(WordShapes, InscriptSignsAreTakenWhereverTheyStand) {
  std::string signs;
  {
    std::ifstream in(std::string(TUTOR_DATA) + "/lesson_plan.txt");
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string tag, course, code, keys;
      if (fields >> tag >> course >> code >> keys && tag == "keys" && course == "InscriptSpecial") signs += keys;
    }
  }
  ASSERT_GE(signs.size(), 20u);
  struct Case {
    std::string text, keys;
  };
  std::vector<Case> cases;
  {
    Keys keys;
    ASSERT_TRUE(keys.Ok());
    // Words none of whose keys is a sign's.
    std::vector<std::string> words, wordKeys;
    for (const char* iscii : {"\xB3\xCC\xDA\xCF", "\xC2\xCF", "\xC6\xCC\xB3"}) {
      std::string k, text;
      ASSERT_TRUE(keys.Word(false, iscii, &k, &text));
      for (char s : signs) ASSERT_EQ(k.find(inscriptsigns::KeyOf(s) ? inscriptsigns::KeyOf(s) : s), std::string::npos);
      words.push_back(text);
      wordKeys.push_back(k);
    }
    for (char s : signs) {
      const char key = inscriptsigns::KeyOf(s) ? inscriptsigns::KeyOf(s) : s;
      // At the start, after a word inside, at the end.
      cases.push_back({s + words[0] + " " + words[1] + " " + words[2], key + wordKeys[0] + " " + wordKeys[1] + " " + wordKeys[2]});
      cases.push_back({words[0] + " " + words[1] + s + " " + words[2], wordKeys[0] + " " + wordKeys[1] + key + " " + wordKeys[2]});
      cases.push_back({words[0] + " " + words[1] + " " + words[2] + s, wordKeys[0] + " " + wordKeys[1] + " " + wordKeys[2] + key});
      // A pair of signs round the last word, as the texts set quotes and
      // brackets.
      const char close = s == '(' ? ')' : s == '[' ? ']' : s == '{' ? '}' : s == '\'' || s == '"' ? s : 0;
      if (close) {
        const char closeKey = inscriptsigns::KeyOf(close) ? inscriptsigns::KeyOf(close) : close;
        cases.push_back({words[0] + " " + s + words[1] + close + " " + s + words[2] + close,
                         wordKeys[0] + " " + key + wordKeys[1] + closeKey + " " + key + wordKeys[2] + closeKey});
      }
    }
    // A text with a sign whose key also types a letter, ending in a word
    // that the key types a letter of.
    std::string k, text;
    ASSERT_TRUE(keys.Word(false, "\xB3\xBD", &k, &text));  // KA TTA
    for (char s : signs)
      if (k.find(inscriptsigns::KeyOf(s)) != std::string::npos)
        cases.push_back({s + words[0] + s + " " + words[1] + " " + text, inscriptsigns::KeyOf(s) + wordKeys[0] + inscriptsigns::KeyOf(s) + " " + wordKeys[1] + " " + k});
  }
  ASSERT_GE(cases.size(), 3 * signs.size() + 5);
  for (int16_t staged : {kTrue, kFalse})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.keys + (staged ? " (staged)" : " (unit by unit)"));
      App().LayoutKind = kLayoutInscript;
      App().SecondCheckPath = staged;
      App().MainLessonRun = kFalse;
      App().SplCharRun = kTrue;
      const TypedRun r = TypeText(c.text, c.keys);
      EXPECT_EQ(r.errors, 0);
      EXPECT_EQ(r.endedAt, static_cast<int>(c.keys.size()) - 1);
      EXPECT_EQ(r.typed, c.text);
      EXPECT_TRUE(r.completed);
    }
}

}  // namespace
}  // namespace vorpel
