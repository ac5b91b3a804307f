// ISCII -> HINPLOX display codes -> Brenvol with the shipped HINtarv0 rule file
// -> ISCII, over a generated set of Hindi syllables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bytes.h"
#include "codec_display.h"
#include "devanagari.h"
#include "engine/syllable_codec.h"
#include "platform/module.h"

namespace {

typedef int (*BrenvolProc)(const char* text, int length, char* output, int outputSize, const char* tableFile);

using testsupport::Hex;

class HindiRoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    brenvol_ = LoadLibraryA(VORPEL_STAGE_DIR "/suite/qel/brenvol.dll");
    ASSERT_TRUE(brenvol_);
    convert_ = platform::GetProc<BrenvolProc>(brenvol_, "Brenvol");
    ASSERT_TRUE(convert_);
  }
  static void TearDownTestSuite() { FreeLibrary(brenvol_); }

  static std::string Display(const std::string& iscii) { return testsupport::CodecDisplay(iscii); }
  static std::string Back(const std::string& display) {
    std::vector<char> out(display.size() * 10 + 1);
    EXPECT_EQ(convert_(display.c_str(), static_cast<int>(display.size()), out.data(), static_cast<int>(out.size()),
                       VORPEL_STAGE_DIR "/suite/qel/Hindi/hintarv0.rul"),
              1);
    return out.data();
  }

  static HMODULE brenvol_;
  static BrenvolProc convert_;
};

HMODULE HindiRoundTrip::brenvol_ = nullptr;
BrenvolProc HindiRoundTrip::convert_ = nullptr;

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}


std::vector<std::string> Syllables() {
  std::vector<std::string> out;
  const int nukta[] = {0xB3, 0xB4, 0xB5, 0xBA, 0xBF, 0xC0, 0xC9};
  std::vector<int> signs = {0};
  for (int s = 0xDA; s <= 0xE7; ++s) signs.push_back(s);
  for (int c = 0xB3; c <= 0xD8; ++c) {
    bool hasNukta = std::find(std::begin(nukta), std::end(nukta), c) != std::end(nukta);
    for (bool n : {false, true}) {
      if (n && !hasNukta) continue;
      std::string base = B({c});
      if (n) base += '\xE9';
      for (int s : signs) out.push_back(s ? base + static_cast<char>(s) : base);
      out.push_back(base + "\xE8");  // dead at the end of the word
      out.push_back(base + "\xA2");
      out.push_back(base + "\xA3");
    }
    out.push_back(B({0xCF, 0xE8, c}));        // reph
    out.push_back(B({0xCF, 0xE8, c, 0xDB}));  // reph with the I sign
    if (c != 0xCF) out.push_back(B({c, 0xE8, 0xCF}));  // rakaar
    if (hasNukta) {
      // A nukta letter with RA below, bare and with every sign.
      for (int s : signs) out.push_back(B({c, 0xE9, 0xE8, 0xCF}) + (s ? std::string(1, static_cast<char>(s)) : ""));
    }
  }
  // The conjuncts of the tables, and clusters of half forms.
  const int pairs[][2] = {{0xB3, 0xC2}, {0xB3, 0xD6}, {0xBA, 0xBC}, {0xBD, 0xCD}, {0xC4, 0xC4}, {0xC4, 0xCC},
                          {0xC6, 0xC6}, {0xD5, 0xD4}, {0xD8, 0xCC}, {0xD8, 0xCD}, {0xD7, 0xC2}, {0xC6, 0xC4},
                          {0xC8, 0xCD}, {0xB3, 0xCD}, {0xD7, 0xBD}};
  for (auto& p : pairs) {
    out.push_back(B({p[0], 0xE8, p[1]}));
    out.push_back(B({p[0], 0xE8, p[1], 0xDB}));
    out.push_back(B({p[0], 0xE8, p[1], 0xDA}));
  }
  for (int v = 0xA4; v <= 0xB2; ++v) {
    out.push_back(B({v}));
    out.push_back(B({v, 0xA2}));
    out.push_back(B({v, 0xA3}));
  }
  out.push_back(B({0xEA}));
  return out;
}

TEST_F(HindiRoundTrip, SyllablesComeBack) {
  int checked = 0;
  for (const std::string& iscii : Syllables()) {
    std::string display = Display(iscii);
    std::string back = Back(display);
    EXPECT_EQ(Hex(back), Hex(iscii)) << "display " << Hex(display);
    ++checked;
  }
  EXPECT_GT(checked, 1000);
}

// Words made of the syllables above, two to four each, as many as a long
// word list: every one comes back.
TEST_F(HindiRoundTrip, GeneratedWordsComeBack) {
  const std::vector<std::string> syllables = Syllables();
  std::mt19937 random(62);
  int failed = 0;
  const int words = 8000;
  for (int w = 0; w < words; ++w) {
    std::string iscii;
    for (int n = 2 + static_cast<int>(random() % 3); n > 0; --n) {
      const std::string& s = syllables[random() % syllables.size()];
      // A syllable that ends in a halant before another joins it: the word
      // would hold a cluster the list does not, so it ends the word.
      iscii += s;
      if (s.back() == '\xE8') break;
    }
    std::string back = Back(Display(iscii));
    if (back != iscii && ++failed <= 50) ADD_FAILURE() << Hex(iscii) << " came back as " << Hex(back);
  }
  EXPECT_EQ(failed, 0) << "of " << words;
}

// Whole words: several syllables, a reph after an I sign, a nukta letter with
// RA below, digits.
TEST_F(HindiRoundTrip, WordsComeBack) {
  for (const char* word : {"आर्थिक", "धार्मिक", "मूर्ति", "पार्टियों", "वार्षिक", "कार्तिक", "निर्मित", "आर्थिंक", "कीर्तियों",
                           "क़्रम", "ग़्रीब", "ज़्रा", "फ़्रांस", "ख़्रीद", "१२३", "सन् २०२४", "अंतर्राष्ट्रीय",
                           "प्रतिक्रिया", "स्वतंत्रता", "चिल्ड़्रेन", "ऐड़्रियन", "ढ़्रुव", "ऴ्रा"}) {
    std::string iscii = testsupport::ToIscii(word);
    std::string back = Back(Display(iscii));
    // The digits come back as the ASCII digits the converters use for them.
    for (char& c : iscii)
      if (static_cast<unsigned char>(c) >= 0xF1 && static_cast<unsigned char>(c) <= 0xFA)
        c = static_cast<char>('0' + (static_cast<unsigned char>(c) - 0xF1));
    EXPECT_EQ(Hex(back), Hex(iscii)) << word;
  }
}

// Real Hindi words (a Hindi spelling dictionary's word list), in ISCII in the
// order they are typed on the Inscript keyboard: every one comes back.
TEST_F(HindiRoundTrip, DictionaryWordsComeBack) {
  std::ifstream list(HINDI_WORDS);
  ASSERT_TRUE(list) << HINDI_WORDS;
  std::string word;
  int words = 0, failed = 0;
  while (std::getline(list, word)) {
    if (word.empty() || word[0] == '#') continue;
    ++words;
    std::string iscii = testsupport::ToIscii(word);
    std::string back = Back(Display(iscii));
    if (back != iscii && ++failed <= 50) ADD_FAILURE() << word << ": " << Hex(iscii) << " came back as " << Hex(back);
  }
  EXPECT_EQ(failed, 0);
  EXPECT_GE(words, 3000);
}

}  // namespace
