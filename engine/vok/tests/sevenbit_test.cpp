// 7-bit ISCII through Brenvol with the shipped tables pruv.fff and pruv.ffr,
// copied beside a copy of vok.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bytes.h"
#include "devanagari.h"
#include "engine/ids.h"
#include "vok_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kStage = std::string(VORPEL_STAGE_DIR) + "/suite/";

class SevenBit : public voktest::VokFolder {
 protected:
  void SetUp() override {
    VokFolder::SetUp();
    for (const char* file : {"qel/brenvol.so", "pruv.fff", "pruv.ffr"})
      ASSERT_TRUE(fs::exists(kStage + file)) << file;
    TwoVendors();
  }
  void Stage(bool brenvol = true, bool forward = true, bool reverse = true) {
    fs::create_directories(Suite() + "qel");
    if (brenvol) fs::copy_file(kStage + "qel/brenvol.so", Suite() + "qel/brenvol.so");
    if (forward) fs::copy_file(kStage + "pruv.fff", Suite() + "pruv.fff");
    if (reverse) fs::copy_file(kStage + "pruv.ffr", Suite() + "pruv.ffr");
    ASSERT_NE(Make(kLangHindi), nullptr);
  }
  // The slot with the room its callers give: four bytes per byte and one
  // towards ISCII, four bytes per byte, two per run and one towards 7-bit; the
  // rest of the buffer must stay as it was.
  std::string Forward(const std::string& src) { return Call(src, 4 * src.size() + 1, true); }
  std::string Reverse(const std::string& src) { return Call(src, 4 * src.size() + 2 * Runs(src) + 1, false); }
  static size_t Runs(const std::string& iscii) {
    size_t runs = 0;
    for (size_t i = 0; i < iscii.size(); ++i) {
      auto separates = [&](size_t k) {
        auto c = static_cast<unsigned char>(iscii[k]);
        return c >= 0x01 && c <= 0x7F && !(k > 0 && static_cast<unsigned char>(iscii[k - 1]) == 0xEF);
      };
      if (!separates(i) && (i == 0 || separates(i - 1))) ++runs;
    }
    return runs;
  }
  std::string Call(const std::string& src, size_t room, bool forward) {
    std::vector<char> dst(room + 8, '\x7E');
    result_ = forward ? manager_->SEVENBITISCII2ISCII(src.c_str(), dst.data())
                      : manager_->ISCII2SEVENBITISCII(src.c_str(), dst.data());
    for (size_t i = room; i < dst.size(); ++i) EXPECT_EQ(dst[i], '\x7E') << "written past the room";
    return std::string(dst.data(), strnlen(dst.data(), room));
  }
  int result_ = -1;
};

using testsupport::ToIscii;

TEST_F(SevenBit, SevenBitToIscii) {
  Stage();
  struct Case {
    std::string src, expected;
  } cases[] = {
      {"x", "x"},                                  // one letter is never marked
      {"xa", "\xA4"},                              // x a is marked
      {"xxa", "xxa"},                              // x x a is not
      {"go xka.", "go \xB3."},                     // English, blank, marked word, full stop
      {"xz.", "\xEA"},                             // the full stop after 'z' stays in the word
      {"quiz xka, jazz.", "quiz \xB3, jazz."},     // in an English word 'z' is a letter like any
      {"go\x1Exka\x1Ego", "go\xB3go"},           // the joiner of touching words is dropped
      {"x\x1Eray", "xray"},
      {"\x1E" "a\x1E\x1E" "b. \x1E", "\x1E" "a\x1E" "b. \x1E"},  // a 0x1E after no word is the text's own
      {"xkaz@ xka", "\xB3\xEF \xB3"},             // an escape before a blank names nothing
      {"xz@qld", "\xEF\xB3"},
      {"xkamala, xnamaste!", ToIscii("कमल, नमस्ते!")},
      {"Tea xcAya 5", "Tea " + ToIscii("चाय") + " 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Forward(c.src), c.expected) << c.src;
}

TEST_F(SevenBit, IsciiToSevenBit) {
  Stage();
  struct Case {
    std::string src, expected;
  } cases[] = {
      {"\xB3", "xka"},
      {"go\xB3", "go\x1Exka"},        // English word, joiner, mark, run
      {"go \xB3.", "go xka."},
      {"\xB3 go", "xka go"},
      {"\xB3go", "xka\x1Ego"},        // a letter after the run is kept apart too
      {"xray xx x \xB3", "x\x1Eray x\x1Ex x xka"},  // an English word of 'x' and a letter stays English
      {"a\x1E\xB3\x1E" "b", "a\x1E\x1E" "xka\x1E\x1E" "b"},  // the text's own 0x1E after a word, a joiner before it
      {"\x1E\xB3 \x1E", "\x1E" "xka \x1E"},
      {"\xB3\xEF \xB3", "xkaz@ xka"},             // an escape before a blank names nothing: its run ends
      {"\xB3\xEF\xB3", "xkaz@qld"},               // nor before a letter: kept with the letter's code
      {"5\xB3", "5xka"},
      {ToIscii("कमल, नमस्ते!"), "xkamala, xnamaste!"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reverse(c.src), c.expected) << c.src;
  // The byte after 0xEF never separates: a script switch stays inside its run.
  std::string switched = Reverse("\xB3\xEF\x42\xB4");
  EXPECT_EQ(switched.find(' '), std::string::npos);
  EXPECT_EQ(switched.rfind("xka", 0), 0u);
  EXPECT_EQ(Forward(switched), "\xB3\xEF\x42\xB4");
}

TEST_F(SevenBit, HindiTextRoundTrip) {
  Stage();
  std::string hindi = ToIscii(
      "भारत एक विशाल देश है। इसकी राजधानी नई दिल्ली है, और यहाँ 28 राज्य हैं। "
      "हिन्दी देवनागरी लिपि में लिखी जाती है; क्षत्रिय, ज्ञान और श्रम. Typing tutor: ऋषि!");
  std::string seven = Reverse(hindi);
  for (unsigned char c : seven) EXPECT_LT(c, 0x80);
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(Forward(seven), hindi);
  EXPECT_EQ(result_, 1);
}

// What the 7-bit form of a text reads back as is that text: English words
// that touch an Indian-language word, English words with 'x' or 'z' at their
// edges, blanks and marks between them.
TEST_F(SevenBit, TouchingWordsComeBack) {
  Stage();
  const std::string kamal = ToIscii("कमल");
  const std::string texts[] = {
      "A-B" + kamal, kamal + "abc", "abc" + kamal + "def", "quiz " + kamal, "quiz" + kamal, "jazz. " + kamal + "z",
      "xray " + kamal + " xx x xml", "\xEF\x40\xEF\x41" "abc", "ab \xEF\x42" + kamal + "\xEF\x41" "cd",
      kamal + "\xEF\x41" "x" + kamal, "z" + kamal + "x",
  };
  for (const std::string& text : texts) {
    const std::string seven = Reverse(text);
    EXPECT_EQ(result_, 1) << testsupport::Hex(text);
    for (unsigned char c : seven) EXPECT_LT(c, 0x80) << seven;
    EXPECT_EQ(Forward(seven), text) << seven;
  }
}

TEST_F(SevenBit, EmptySourceLeavesDstAlone) {
  Stage();
  char dst[4] = "abc";
  manager_->SEVENBITISCII2ISCII("", dst);
  manager_->SEVENBITISCII2ISCII(nullptr, dst);
  manager_->ISCII2SEVENBITISCII("", dst);
  manager_->ISCII2SEVENBITISCII(nullptr, dst);
  EXPECT_STREQ(dst, "abc");
}

// The room the contract promises is kept, and no unit is lost for want of it:
// a word whose ISCII is longer than its spelling converts all the same.
TEST_F(SevenBit, EveryUnitKeepsItsRoom) {
  Stage();
  struct Case {
    std::string src, expected;
    int result;
  } cases[] = {
      {"xkt", "\xB3\xE8\xC2\xE8", 1},                            // four ISCII bytes for 3
      {"ab xkt cd", "ab \xB3\xE8\xC2\xE8 cd", 1},
      {"xka xkt", "\xB3 \xB3\xE8\xC2\xE8", 1},
      {"xkt xnamaste", ToIscii("क्त् नमस्ते"), 1},
      {"xstrI", ToIscii("स्त्री"), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Forward(c.src), c.expected) << c.src;
    EXPECT_EQ(result_, c.result) << c.src;
  }
  // A lone vowel sign needs its sign mark: the two places per run hold it.
  for (const char* sign : {"\xE2", "\xDA", "\xE7", "\xE8", "\xE9", "\xE2\xA2"}) {
    std::string seven = Reverse(sign);
    EXPECT_EQ(result_, 1) << testsupport::Hex(sign);
    EXPECT_EQ(Forward(seven), sign) << seven;
  }
  EXPECT_EQ(Reverse("go\xE2go"), "go\x1Exz^ai\x1Ego");
  EXPECT_EQ(result_, 1);
}

TEST_F(SevenBit, FailsCleanlyWithoutBrenvolOrTables) {
  struct Case {
    bool brenvol, forward, reverse;
  } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.brenvol << c.forward << c.reverse);
    fs::remove_all(Suite() + "qel");
    fs::remove(Suite() + "pruv.fff");
    fs::remove(Suite() + "pruv.ffr");
    if (manager_) Free();
    Stage(c.brenvol, c.forward, c.reverse);
    std::string toIscii = Forward("go xka");
    std::string toSeven = Reverse("go\xB3");
    EXPECT_EQ(toIscii, c.brenvol && c.forward ? "go \xB3" : "");
    EXPECT_EQ(toSeven, c.brenvol && c.reverse ? "go\x1Exka" : "");
  }
}

// Random text both ways, into buffers exactly as large as the slots may use,
// so that the sanitizer sees any overrun.
TEST_F(SevenBit, RandomText) {
  Stage();
  std::mt19937 random(7);
  const std::string letters = "xzkaAiImnt .,z^@\xB3\xE8\xEF\x42\xDA";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    size_t n = 1 + random() % 40;
    for (size_t i = 0; i < n; ++i)
      text += round % 2 ? letters[random() % letters.size()] : static_cast<char>(1 + random() % 255);
    auto forward = std::make_unique<char[]>(4 * n + 1);
    manager_->SEVENBITISCII2ISCII(text.c_str(), forward.get());
    EXPECT_LE(std::strlen(forward.get()), 4 * n);
    auto reverse = std::make_unique<char[]>(4 * n + 2 * Runs(text) + 1);
    manager_->ISCII2SEVENBITISCII(text.c_str(), reverse.get());
    EXPECT_LE(std::strlen(reverse.get()), 4 * n + 2 * Runs(text));
  }
}

}  // namespace
