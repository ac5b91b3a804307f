// The typewriter key guide's tables against each other, against the course's
// drills, and against the engine's typewriter keyboard that draws the key
// pictures' legends and the course's font.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "exercise_code.h"
#include "keyprac_tables.h"
#include "lsan_suppressions.h"
#include "suite_engine.h"
#include "typewriter_code.h"
#include "typewriter_tables.h"

namespace vorpel {
namespace {

using namespace typewriter;

const char kSpaceCaption[] = "AXTtf L\xD9";

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Every caption a drill of either course puts on a cap: the scripts' steps and
// the screen's opening sets.
std::set<std::string> DrillCaptions() {
  std::set<std::string> captions;
  for (const guide::DrillCourse* course : {&LessonDrills(), &SpecialDrills()})
    for (const guide::DrillRow& row : course->rows) {
      const guide::DrillSteps* steps = course->script(row.code);
      EXPECT_NE(steps, nullptr) << row.code;
      if (!steps) continue;
      for (const auto& step : *steps)
        for (const char* c : step)
          if (c) captions.insert(c);
    }
  for (Course c : {Course::kTypewriter, Course::kTypewriterSpecial})
    for (const char* code : {"0101", "0101a", "0103", "0201", "0301", "0304", "0401", "0501", "0503", "0601", "0604",
                             "0701", "0704", "0801", "0901", "0903", "1001", "1003", "1101"})
      if (const keyprac::OpeningCaptions* row = keyprac::FindOpening(c, code))
        for (const char* cap : row->caps) captions.insert(cap);
  return captions;
}

TEST(TypewriterTables, CountsOfTheCourse) {
  EXPECT_EQ(CharacterTable().size(), 94u);
  int empty = 0;
  for (const Character& c : CharacterTable()) empty += *c.caption == 0;
  EXPECT_EQ(empty, 6);
  EXPECT_EQ(KeyTable().size(), 50u);
  EXPECT_EQ(PanelKeyTable().size(), 91u);
  EXPECT_EQ(SequenceHintTable().size(), 88u);
  EXPECT_EQ(SequenceKeyTable().size(), 91u);
  std::set<std::string> cells;
  for (const SequenceKey& k : SequenceKeyTable()) cells.insert(k.cell);
  EXPECT_EQ(cells.size(), 47u);
  EXPECT_EQ(SpecialKeyboardCells().size(), 39u);
  EXPECT_EQ(LessonDrills().rows.size(), 20u);
  EXPECT_EQ(SpecialDrills().rows.size(), 5u);
  // The main course's scripts: 1,680 captions, all of one byte but 42 of a
  // blank and a byte, and one empty.
  int one = 0, blankLed = 0, none = 0, all = 0;
  for (const guide::DrillRow& row : LessonDrills().rows)
    for (const auto& step : *LessonDrills().script(row.code))
      for (const char* c : step) {
        const std::string s = c;
        ++all;
        one += s.size() == 1;
        blankLed += s.size() == 2 && s[0] == ' ';
        none += s.empty();
      }
  EXPECT_EQ(all, 1680);
  EXPECT_EQ(one, 1637);
  EXPECT_EQ(blankLed, 42);
  EXPECT_EQ(none, 1);
}

// Every drill caption is taken by exactly one key of the key-panel mode (the
// empty caption by the three keys of the empty characters), has a hint, and
// the hint lights the key the caption takes.
TEST(TypewriterTables, EveryDrillCaptionHasOneKeyAndItsHint) {
  const std::set<std::string> captions = DrillCaptions();
  EXPECT_GT(captions.size(), 80u);
  for (const std::string& caption : captions) {
    std::vector<const PanelKey*> takes;
    for (const PanelKey& k : PanelKeyTable())
      if ((k.trimmed ? Trim(caption) : caption) == k.caption) takes.push_back(&k);
    const Character* hint = nullptr;
    for (const Character& c : CharacterTable())
      if (Trim(caption) == c.caption) {
        hint = &c;
        break;
      }
    ASSERT_NE(hint, nullptr) << "no hint for \"" << caption << "\"";
    if (caption.empty()) {
      ASSERT_EQ(takes.size(), 3u);
      std::set<int> keys;
      for (const PanelKey* k : takes) keys.insert(k->keyAscii);
      EXPECT_EQ(keys, (std::set<int>{38, 65, 81}));
      EXPECT_STREQ(hint->cell, "0302");
      continue;
    }
    ASSERT_EQ(takes.size(), 1u) << "\"" << caption << "\"";
    EXPECT_STREQ(takes[0]->cell, hint->cell) << "\"" << caption << "\"";
    EXPECT_EQ(takes[0]->keyAscii, hint->keyAscii) << "\"" << caption << "\"";
  }
  // The space cap.
  EXPECT_STREQ(CharacterTable().back().caption, kSpaceCaption);
  EXPECT_STREQ(PanelKeyTable().back().caption, kSpaceCaption);
}

// The keys of the character table, the key-panel mode, the sequence mode and
// the hints are the same keys: each character's key types its KeyAscii with
// or without Shift, and its Shift key is the other hand's.
TEST(TypewriterTables, TheModesAgreeOnEveryKey) {
  std::map<std::string, const Key*> byCell;
  for (const Key& k : KeyTable()) byCell[k.cell] = &k;
  for (const Character& c : CharacterTable()) {
    const Key* key = byCell[c.cell];
    ASSERT_NE(key, nullptr) << c.cell;
    const bool shifted = key->shifted == c.keyAscii;
    EXPECT_TRUE(shifted || key->unshifted == c.keyAscii) << c.cell << " " << c.keyAscii;
    EXPECT_EQ(c.shift != 0, shifted) << c.cell;
    if (shifted) {
      EXPECT_EQ(c.shift, c.finger[0] == 'l' ? 'R' : 'L') << c.cell;
      EXPECT_EQ(key->shift, c.shift) << c.cell;
    }
  }
  // A sequence unit is the character of its key, the space itself for the
  // space bar; the three colon and brace keys take none.
  for (const SequenceKey& k : SequenceKeyTable()) {
    EXPECT_NE(k.keyAscii, 58);
    EXPECT_NE(k.keyAscii, 123);
    EXPECT_NE(k.keyAscii, 125);
    const Character* c = nullptr;
    for (const Character& x : CharacterTable())
      if (x.keyAscii == k.keyAscii) c = &x;
    ASSERT_NE(c, nullptr) << k.keyAscii;
    EXPECT_STREQ(k.cell, c->cell);
    EXPECT_EQ(std::string(k.unit), k.keyAscii == 32 ? std::string(" ") : std::string(c->caption)) << k.keyAscii;
  }
  // A hint row lights the key of its unit's character, with its finger and
  // Shift key.
  for (const SequenceHint& h : SequenceHintTable()) {
    const Character* c = nullptr;
    for (const Character& x : CharacterTable())
      if (h.kind == HintKind::kSpace ? x.keyAscii == 32 : std::string(h.unit) == x.caption) c = &x;
    ASSERT_NE(c, nullptr) << h.unit;
    EXPECT_STREQ(h.cell, c->cell) << h.unit;
    EXPECT_STREQ(h.finger, c->finger) << h.unit;
    EXPECT_EQ(h.shift, c->shift) << h.unit;
  }
}

// The key pictures' legends are what the engine's typewriter keyboard types
// on each key; the caption of a character is drawn as what the course's code
// table gives its code's keys to type. Both agree on every key of the table.
TEST(TypewriterTables, TheLegendsOfTheKeysAreTheCharactersOfTheirCaptions) {
  suiteengine::Engine engine(VORPEL_STAGE_DIR "/suite");
  ASSERT_TRUE(engine.Ready());
  typewritercode::Codes codes;
  std::string error;
  ASSERT_TRUE(typewritercode::Read(TYPEWRITER_CODES_SOURCE, &codes, &error)) << error;
  std::map<char, std::string> keysOfCode;
  for (const auto& [code, keys] : codes.typed)
    if (!keysOfCode.count(code)) keysOfCode[code] = keys;
  int compared = 0;
  for (const Character& c : CharacterTable()) {
    const std::string caption = c.caption;
    if (caption.size() != 1) continue;  // the empty characters and the space cap
    const std::string legend = engine.Type("Typewriter", std::string(1, static_cast<char>(c.keyAscii)));
    EXPECT_FALSE(legend.empty()) << c.cell << ": the key types nothing";
    ASSERT_TRUE(keysOfCode.count(caption[0])) << c.cell << ": no keys for the caption's code";
    EXPECT_EQ(engine.Type("Typewriter", keysOfCode[caption[0]]), legend) << c.cell << " " << c.keyAscii;
    ++compared;
  }
  EXPECT_EQ(compared, 87);
}

}  // namespace
}  // namespace vorpel
