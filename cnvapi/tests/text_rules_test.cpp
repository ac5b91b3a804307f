// The conversion API's own text rules, and what it writes to a caller's
// logger.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "api_loader.h"
#include "bytes.h"
#include "recording_log.h"
#include "text_rules.h"

namespace {

using testsupport::Hex;

// The pieces a phonetic conversion converts, as "start:text" each.
std::vector<std::string> Pieces(const std::string& text, qex::PieceSource source) {
  std::vector<std::string> out;
  size_t start = 0, size = 0, from = 0;
  while (qex::NextPiece(text.c_str(), text.size(), from, source, &start, &size)) {
    out.push_back(std::to_string(start) + ":" + Hex(text.substr(start, size)));
    from = start + size;
  }
  return out;
}

TEST(NextPiece, RomanLettersAndDigitsFromPhoneticText) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Pieces("ram 12, sita", qex::PieceSource::kRoman), (V{"0:72 61 6D", "4:31 32", "8:73 69 74 61"}));
  EXPECT_EQ(Pieces("ab12cd-x", qex::PieceSource::kRoman), (V{"0:61 62 31 32 63 64", "7:78"}));  // one piece
  EXPECT_EQ(Pieces("\xB3\xDAk", qex::PieceSource::kRoman), (V{"2:6B"}));  // ISCII is skipped
  EXPECT_EQ(Pieces(" ,; ", qex::PieceSource::kRoman), V{});
  EXPECT_EQ(Pieces("", qex::PieceSource::kRoman), V{});
}

TEST(NextPiece, IsciiAndDigitsFromIscii) {
  using V = std::vector<std::string>;
  // 0xA1 is the first ISCII byte; 0xA0 is not one.
  EXPECT_EQ(Pieces("\xB3\xDA ram \xA1" "5\xA0", qex::PieceSource::kIscii), (V{"0:B3 DA", "7:A1 35"}));
  EXPECT_EQ(Pieces("7", qex::PieceSource::kIscii), (V{"0:37"}));  // digits alone too
}

// An escape is 0xEF and the byte after it, whatever that byte's class: it
// ends a piece and is never converted, in either direction.
TEST(NextPiece, EscapesAreNoPartOfAPiece) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Pieces("\xEF\x42\xB3\xDA", qex::PieceSource::kRoman), V{});  // 0x42 is "B"
  EXPECT_EQ(Pieces("ka\xEF\x42mal", qex::PieceSource::kRoman), (V{"0:6B 61", "4:6D 61 6C"}));
  EXPECT_EQ(Pieces("\xEF\x42\xB3\xEF\x30\xDA", qex::PieceSource::kIscii), (V{"2:B3", "5:DA"}));
  EXPECT_EQ(Pieces("\xB3\xEF", qex::PieceSource::kIscii), (V{"0:B3"}));  // cut off at the end
}

// The phonetic keyboard spells some letters with signs: "|" and "||" (danda),
// and "^", "~" and "." before a letter. Those go with the piece; the same
// signs elsewhere are punctuation and pass.
TEST(NextPiece, PhoneticSignsOfLettersFromPhoneticText) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Pieces("pa.Dh hai|", qex::PieceSource::kRoman), (V{"0:70 61 2E 44 68", "6:68 61 69 7C"}));
  EXPECT_EQ(Pieces("yahA.N || ~Na ^e", qex::PieceSource::kRoman),
            (V{"0:79 61 68 41 2E 4E", "7:7C 7C", "10:7E 4E 61", "14:5E 65"}));
  EXPECT_EQ(Pieces("ram. ~ ^ .5", qex::PieceSource::kRoman), (V{"0:72 61 6D", "10:35"}));
  EXPECT_EQ(Pieces("\xEA.D", qex::PieceSource::kIscii), (V{"0:EA"}));  // signs are Roman only
  // The script's digits are "^" and a digit; the underscore between letters
  // keeps them apart within the piece, and is punctuation elsewhere.
  EXPECT_EQ(Pieces("^1^0 x^2 ^ 3", qex::PieceSource::kRoman), (V{"0:5E 31 5E 30", "5:78 5E 32", "11:33"}));
  EXPECT_EQ(Pieces("na_i k_sh|", qex::PieceSource::kRoman), (V{"0:6E 61 5F 69", "5:6B 5F 73 68 7C"}));
  EXPECT_EQ(Pieces("_a b_ __c", qex::PieceSource::kRoman), (V{"1:61", "3:62", "8:63"}));
}

// Phonetic text's escape: a backslash and a byte the reader could take into
// a piece go together outside every piece; before any other byte the
// backslash is itself.
TEST(NextPiece, EscapedBytesAreNoPartOfAPiece) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Pieces("DO\\.narendr", qex::PieceSource::kRoman), (V{"0:44 4F", "4:6E 61 72 65 6E 64 72"}));
  EXPECT_EQ(Pieces("k\\a", qex::PieceSource::kRoman), (V{"0:6B"}));
  EXPECT_EQ(Pieces("\\|_k", qex::PieceSource::kRoman), (V{"3:6B"}));  // the escaped danda keeps nothing apart
  EXPECT_EQ(Pieces("k\\\\a", qex::PieceSource::kRoman), (V{"0:6B", "3:61"}));  // an escaped backslash
  EXPECT_EQ(Pieces("k\\,a", qex::PieceSource::kRoman), (V{"0:6B", "3:61"}));     // a backslash before a comma is itself
  EXPECT_EQ(Hex(qex::UnescapePhonetic("\\.\\|\\\\\\,\\")), Hex(".|\\\\,\\"));
}

// The writer's escapes, over random texts: spellings of the keyboard's kind
// (letters, digits, the signs in them) between bytes of every kind. The
// reader finds exactly the spellings and the English runs as its pieces, and
// reads every byte between them back as it was.
TEST(JoinPhonetic, ReaderFindsThePiecesWritten) {
  const char* const kSpellings[] = {"k", "DO", "pM", "^1", "|", "||", "na_i", "k_sh", ".Dh", "~n", "2", "a"};
  std::mt19937 random(109);
  int escaped = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<qex::PhoneticPart> parts;
    const int n = 1 + static_cast<int>(random() % 6);
    for (int k = 0; k < n; ++k) {
      const unsigned kind = random() % 3;
      if (kind == 0 && (parts.empty() || parts.back().kind != qex::PhoneticPart::kSpelling)) {
        parts.push_back({qex::PhoneticPart::kSpelling, "\xB3", kSpellings[random() % std::size(kSpellings)]});
      } else {
        std::string bytes;
        for (unsigned i = 0, m = 1 + random() % 3; i < m; ++i) {
          char c;
          do c = static_cast<char>(1 + random() % 127);
          while ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
          bytes += c;
        }
        // Roman letters between the bytes: touching a spelling they pass
        // escaped, else as an English run.
        const bool touches = !parts.empty() && parts.back().kind == qex::PhoneticPart::kSpelling;
        if (random() % 2) parts.push_back({touches ? qex::PhoneticPart::kPassing : qex::PhoneticPart::kEnglish, "ab", "ab"});
        parts.push_back({qex::PhoneticPart::kPassing, bytes, bytes});
      }
    }
    // A spelling never follows an English run or touches another spelling.
    for (size_t k = 1; k < parts.size(); ++k)
      if (parts[k].kind == qex::PhoneticPart::kSpelling && parts[k - 1].kind == qex::PhoneticPart::kEnglish)
        parts[k - 1].kind = qex::PhoneticPart::kPassing;
    const std::string text = qex::JoinPhonetic(parts);
    std::vector<std::string> want, between;
    std::string gap;
    for (const qex::PhoneticPart& part : parts) {
      if (part.kind == qex::PhoneticPart::kPassing) {
        gap += part.source;
        continue;
      }
      between.push_back(gap);
      gap.clear();
      want.push_back(Hex(part.text));
    }
    between.push_back(gap);
    std::vector<std::string> got, read;
    size_t from = 0, start = 0, size = 0;
    while (qex::NextPiece(text.c_str(), text.size(), from, qex::PieceSource::kRoman, &start, &size)) {
      read.push_back(qex::UnescapePhonetic(text.substr(from, start - from)));
      got.push_back(Hex(text.substr(start, size)));
      from = start + size;
    }
    read.push_back(qex::UnescapePhonetic(text.substr(from)));
    ASSERT_EQ(got, want) << text;
    ASSERT_EQ(read, between) << text;
    escaped += text.find('\\') != std::string::npos;
  }
  std::printf("20000 texts, %d with an escape\n", escaped);
}

// Markup goes, text stays: the escapes and the attribute control bytes; a
// tab, line breaks, SUB and every other byte are text.
TEST(StripMarkup, DropsEscapesAndAttributeBytesOnly) {
  struct {
    std::string in, out;
  } cases[] = {
      {"\xEF\x42\xB3\xDA", "\xB3\xDA"},                  // a script escape
      {"\xB3\xEF\x30\xEF\x42\xB4", "\xB3\xB4"},          // escapes one after another
      {"a\x02" "b\x03" "c\x0B" "d\x1E" "e\x1F" "f", "abcdef"},  // the five attribute bytes
      {"a\tb\r\nc\x1A" "d\x01\x04\x1D", "a\tb\r\nc\x1A" "d\x01\x04\x1D"},  // text, SUB among it
      {"\xB3\xEF", "\xB3"},                              // an escape cut off at the end
      {"\xEF\xEF\xB3", "\xB3"},                          // 0xEF is the escaped byte
      {"\xEF\x42", ""},
      {std::string("\xEF\0\xB3", 3), "\xB3"},  // counted: a zero is escaped like any byte
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    text.resize(qex::StripMarkup(text.data(), text.size(), text.data()));
    EXPECT_EQ(Hex(text), Hex(c.out)) << Hex(c.in);
    std::vector<char> out(c.in.size() + 1, '\x55');
    EXPECT_EQ(qex::StripMarkup(c.in.data(), c.in.size(), out.data()), c.out.size()) << Hex(c.in);
  }
}

// HasMarkup says whether StripMarkup would take anything out, over every
// byte alone and random texts rich in them.
TEST(StripMarkup, HasMarkupWhereItTakesSomethingOut) {
  std::mt19937 random(85);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const size_t n = round < 256 ? 1 : 1 + random() % 40;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>(round < 256 ? round : random() % 48 == 0 ? 0xEF : random() & 0xFF);
    std::string stripped = text;
    stripped.resize(qex::StripMarkup(stripped.data(), stripped.size(), stripped.data()));
    EXPECT_EQ(qex::HasMarkup(text.data(), text.size()), stripped != text) << Hex(text);
  }
}

// Letters of another script, or code page 1252 letters after the Roman
// escape, have no room in a language's display font code or phonetic text.
// An escape is markup: one with no letter of its script after it holds none.
TEST(HoldsOtherScript, AnotherBlockOrEnglishLettersInAnIndianLanguage) {
  struct {
    std::string text;
    int language;
    bool other;
  } cases[] = {
      {"\xB3\xDA 12", 1, false},
      {"\xEF\x42\xB3", 1, false},               // Hindi's own escape
      {"\xEF\x60\xB3\xEF\x52\xB3", 1, false},  // Marathi and Sanskrit share the block
      {"\xEF\x43\xF1", 1, true},                // a Bengali digit
      {"\xEF\x43\xB3", 6, false},               // Bengali letters in Assamese
      {"\xEF\x41" "abc", 1, false},              // English in ASCII
      {"\xEF\x41\xE9\xEF\x42\xB3", 1, true},   // e acute
      {"\xEF\x41\xE9", 0, false},               // in English it is English
      {"\xE9", 0, false},
      {"\xEF\x42\xB3", 0, true},                // Hindi in English
      {"\xEF\x41\xEF\x40\xB3", 1, false},       // back to the language's own
      {"\xEF\x30\xB3", 1, false},               // an attribute
      {"\xB3\xEF", 1, false},                    // an escape cut off
      {"\xB3\xEF\x43", 1, false},                // another script's escape with nothing after it
      {"\xB3\xEF\x43 12.\xA0", 1, false},       // blanks, digits, marks and the no-break space
      {"\xB3\xEF\x43 \xEF\x42\xB3", 1, false},  // and back
      {"\xB3\xEF\x43 \xB3", 1, true},           // a Bengali letter
  };
  for (const auto& c : cases)
    EXPECT_EQ(qex::HoldsOtherScript(c.text.data(), c.text.size(), c.language), c.other) << Hex(c.text);
}

// The languages whose letters a text holds after their escapes, each once.
TEST(LanguagesOfLetters, EscapesWithLettersAfterThem) {
  struct {
    std::string text;
    std::vector<int> languages;
  } cases[] = {
      {"\xB3\xDA", {}},
      {"\xEF\x42\xB3", {1}},
      {"\xB3\xEF\x43", {}},
      {"\xB3\xEF\x43 12", {}},
      {"\xEF\x43\xB3\xEF\x42\xB3\xEF\x43\xB4", {3, 1}},
      {"\xEF\x43\xEF\x41\xE9", {}},     // English after the escape
      {"\xEF\x43\xEF\x30\xB3", {3}},     // an attribute keeps the language
      {"\xEF\x43\xEF\x40\xB3", {}},     // back to the text's own
  };
  for (const auto& c : cases) EXPECT_EQ(qex::LanguagesOfLetters(c.text.data(), c.text.size()), c.languages) << Hex(c.text);
}

// An EXT extends the two bytes of its signs (0xB8, 0xBF); before anything
// else (any other letter or sign too), or at the end, it stands for nothing.
// After the Roman escape, and in English, the byte is a letter of code page
// 1252.
TEST(HoldsLoneExt, ExtWithNothingToExtend) {
  struct {
    std::string text;
    int language;
    bool lone;
  } cases[] = {
      {"\xF0", 1, true},           {"\xB3\xF0", 1, true},          {"\xB3\xF0 \xB3", 1, true},
      {"\xB3\xF0" "5", 1, true},   {"\xF0\xF1", 1, true},          {"\xF0\xEF\x42\xBF", 1, true},
      {"\xF0\xF0\xBF", 1, true},   {"\xF0\xBF", 1, false},         {"\xF0\xB8\xB3", 1, false},
      {"\xF0\xA1", 1, true},       {"\xF0\xEE", 1, true},          {"\xEF\x41\xF0", 1, false},
      {"\xF0\xB3", 1, true},       {"\xB3\xF0\xE9", 1, true},       {"\xEF\x43\xF0\xB8", 1, false},
      {"\xEF\x41\xF0\xEF\x42\xF0", 1, true}, {"\xF0", 0, false}, {"\xEF\x42\xF0", 0, true},
      {"\xEF\xF0\xB3", 1, false},  // the escaped byte is no EXT
      {"\xB3\xDA", 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qex::HoldsLoneExt(c.text.data(), c.text.size(), c.language), c.lone) << Hex(c.text) << " in " << c.language;
}

// A logger handed in through QEXCnvApiInitLog: the library writes to it,
// never deletes it, and forgets it at QEXUnInit.
class CallerLog : public ::testing::Test {
 protected:
  void SetUp() override {
    api_.Load(qextest::kStagedLibrary);
    ASSERT_TRUE(api_.QEXCnvApiInitLog(&log_));
  }
  void TearDown() override {
    api_.QEXUnInit();
    api_.Unload();
  }

  qextest::Api api_;
  testsupport::RecordingLog log_;
};

TEST_F(CallerLog, TwinsLogNullPointersByName) {
  char out[16];
  unsigned length = 15;
  int error = 0;
  EXPECT_FALSE(api_.QEXIscii2FCPtr("Hindi", "", "\xB3", 1, out, nullptr, &error));
  EXPECT_FALSE(api_.QEXIscii2HtmlExPtr("Hindi", "", "", 0, 0, "\xB3", 1, out, &length, nullptr));
  EXPECT_TRUE(log_.Has("QEXCnvApi::QEXIscii2FCPtr FAILED b'coz of invalid pointers"));
  EXPECT_TRUE(log_.Has("QEXCnvApi::QEXIscii2HtmlExPtr FAILED : invalid ptrs"));
  EXPECT_TRUE(api_.QEXIscii2FC("Hindi", "", "\xB3", 1, out, &length, &error));
  EXPECT_TRUE(log_.Has("QEXCnvApi::QEXIscii2FC started"));
  EXPECT_TRUE(log_.Has("QEXCnvApi::QEXIscii2FC returning with bResult = 1"));
}

// What is converted is the caller's: the HTML request logs its length only.
TEST_F(CallerLog, TextIsNotLogged) {
  const std::string text = "Confidential \xD8\xDB\xC6\xE8\xC4\xDC";
  std::string out(4096, '\0');
  unsigned length = 4095;
  int error = 0;
  ASSERT_TRUE(api_.QEXIscii2Html("Hindi", "", text.c_str(), static_cast<int>(text.size()), out.data(), &length,
                                 &error));
  ASSERT_FALSE(log_.lines.empty());
  for (const std::string& line : log_.lines) EXPECT_EQ(line.find("Confidential"), std::string::npos) << line;
}

TEST_F(CallerLog, UnInitForgetsTheCallersLoggerWithoutDeletingIt) {
  EXPECT_TRUE(api_.QEXUnInit());
  const size_t lines = log_.lines.size();
  char out[16];
  unsigned length = 15;
  int error = 0;
  EXPECT_TRUE(api_.QEXIscii2FC("Hindi", "", "\xB3", 1, out, &length, &error));
  EXPECT_EQ(log_.lines.size(), lines);
  log_.Log("still alive", nullptr);  // deleting it would have been caught here
}

}  // namespace
