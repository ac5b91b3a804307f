// The shipped 7-bit ISCII tables: pruv.ffr (ISCII to 7-bit) and pruv.fff (7-bit
// to ISCII), beside vok in the suite folder.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "brenvol_support.h"

namespace {

using brenvoltest::Hex;

const std::string kForward = VORPEL_STAGE_DIR "/suite/pruv.fff";
const std::string kReverse = VORPEL_STAGE_DIR "/suite/pruv.ffr";

// The Roman spelling, written out from the convention (Harvard-Kyoto letters,
// sh and Sh for SHA and SSA, z-pairs for what has no letter).
const char* const kConsonants[] = {"k", "kh", "g",  "gh", "G",  "c", "ch", "j",  "jh", "J", "T",  "Th", "D", "Dh",
                                   "N", "t",  "th", "d",  "dh", "n", "zn", "p",  "ph", "b", "bh", "m",  "y", "Y",
                                   "r", "zr", "l",  "L",  "zh", "v", "sh", "Sh", "s",  "h", "z_"};  // 0xB3..0xD9
const char* const kVowels[] = {"a", "A",  "i", "I",  "u", "U",  "R", "ze",
                               "e", "ai", "E", "zo", "o", "au", "O"};  // 0xA4..0xB2

class Pruv : public brenvoltest::BrenvolTest {
 protected:
  // ISCII to 7-bit the way vok sizes it: four bytes per ISCII byte.
  std::string ToSevenBit(const std::string& iscii) {
    std::vector<char> out(4 * iscii.size() + 1, '\x7E');
    EXPECT_EQ(brenvol_(iscii.c_str(), static_cast<int>(iscii.size()), out.data(), static_cast<int>(out.size()),
                       kReverse.c_str()),
              1)
        << Hex(iscii);
    return out.data();
  }
  // 7-bit to ISCII: a consonant letter gives two bytes (the consonant and its
  // halant), so two bytes per letter.
  std::string ToIscii(const std::string& roman) {
    std::vector<char> out(2 * roman.size() + 1, '\x7E');
    EXPECT_EQ(brenvol_(roman.c_str(), static_cast<int>(roman.size()), out.data(), static_cast<int>(out.size()),
                       kForward.c_str()),
              1)
        << roman;
    return out.data();
  }
  // Both ways, against the expected spelling.
  void Expect(const std::string& iscii, const std::string& roman) {
    EXPECT_EQ(ToSevenBit(iscii), roman) << Hex(iscii);
    EXPECT_EQ(Hex(ToIscii(roman)), Hex(iscii)) << roman;
  }

  // vok's two walks over mixed text, around the two tables.
  static bool SevenBitSeparator(const std::string& s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    return c >= 0x01 && c <= 0x7F && !std::isalpha(c) && !(i > 0 && s[i - 1] == 'z');
  }
  std::string TextToSevenBit(const std::string& src) {
    std::string dst, run;
    auto emit = [&] {
      if (run.empty()) return;
      if (!dst.empty() && !SevenBitSeparator(dst, dst.size() - 1)) dst += ' ';
      dst += "x" + ToSevenBit(run);
      run.clear();
    };
    for (size_t i = 0; i < src.size(); ++i) {
      auto c = static_cast<unsigned char>(src[i]);
      if (c >= 0x01 && c <= 0x7F && !(i > 0 && static_cast<unsigned char>(src[i - 1]) == 0xEF)) {
        emit();
        dst += src[i];
      } else {
        run += src[i];
      }
    }
    emit();
    return dst;
  }
  std::string TextToIscii(const std::string& src) {
    std::string dst, run;
    auto emit = [&] {
      bool marked = (run.size() == 2 && run[0] == 'x') || (run.size() >= 3 && run[0] == 'x' && run[1] != 'x');
      dst += marked ? ToIscii(run.substr(1)) : run;
      run.clear();
    };
    for (size_t i = 0; i < src.size(); ++i) {
      if (SevenBitSeparator(src, i)) {
        emit();
        dst += src[i];
      } else {
        run += src[i];
      }
    }
    emit();
    return dst;
  }
};

TEST_F(Pruv, EveryDevanagariCharacter) {
  for (int v = 0xA4; v <= 0xB2; ++v) Expect(std::string(1, static_cast<char>(v)), kVowels[v - 0xA4]);
  for (int c = 0xB3; c <= 0xD9; ++c) {
    std::string r = kConsonants[c - 0xB3];
    for (std::string nukta : {"", "\xE9"}) {
      std::string base = std::string(1, static_cast<char>(c)) + nukta;
      std::string spelt = r + (nukta.empty() ? "" : "Z");
      Expect(base, spelt + "a");          // with its inherent vowel
      Expect(base + "\xE8", spelt);       // dead
      for (int v = 0xA5; v <= 0xB2; ++v)  // with each vowel sign
        Expect(base + static_cast<char>(v + 0x35), spelt + kVowels[v - 0xA4]);
    }
  }
  for (int v = 0xA5; v <= 0xB2; ++v)  // a vowel sign after no consonant
    Expect(std::string(1, static_cast<char>(v + 0x35)), std::string("z^") + kVowels[v - 0xA4]);
  Expect("\xA1", "z~");  // candrabindu
  Expect("\xA2", "M");   // anusvara
  Expect("\xA3", "H");   // visarga
  Expect("\xE8", "z/");  // halant after no consonant
  Expect("\xE9", "Z");   // nukta after no consonant
  Expect("\xEA", "z.");  // danda
  for (int d = 0; d < 10; ++d) Expect(std::string(1, static_cast<char>(0xF1 + d)), "z" + std::to_string(d));
}

TEST_F(Pruv, WordsAndSeparators) {
  struct Case {
    const char* iscii;
    const char* roman;
  };
  const Case cases[] = {
      {"\xD8\xDB\xC6\xE8\xC4\xDC", "hindI"},  // hindi
      {"\xD7\xE8\xC2\xE8\xCF\xDC", "strI"},   // stri
      {"\xB3\xCC\xD1", "kamala"},             // kamala: every inherent vowel written
      {"\xB3\xE8\xD6", "kSha"},               // ksha
      {"\xBA\xE8\xBC", "jJa"},                // jnya
      {"\xCF\xE8\xB3", "rka"},                // reph
      {"\xB3\xA2\xA3\xEA\xEA", "kaMHz.z."},   // signs and double danda
      {"\xBA\xE9\xCF\xDA", "jZarA"},          // za
      {"\xB3\xE8\xD8", "kxha"},               // KA halant HA, not KHA
      {"\xD7\xE8\xD8", "sxha"},               // SA halant HA, not SHA
      {"\xB3\xA6", "kaxi"},                   // KA and the vowel I, not KA with AI
      {"\xB3\xA8", "kaxu"},                   // not KA with AU
      {"\xA4\xA6\xA4\xA8", "axiaxu"},         // not AI, AU
      {"\xB3\xE8\xA4", "kxa"},                // dead KA and the vowel A
      {"\xB3\xE8\xA6", "kxi"},                // not KI
      {"\xE8\xA5", "z/xA"},                   // not the sign AA
      {"\xB3\xE8\xE9", "kxZ"},                // soft halant, not QA dead
      {"\xB3\xE8\xE8", "kz/"},                // explicit halant
      {"\xD9\xDB", "z_i"},                    // a sign on INV
      {"\xEA\xE9", "z.Z"},                    // avagraha
      {"\xA6\xE9", "iZ"},                     // vocalic l
      {"\xEF\x42\xB3", "z@zBka"},             // script switch
  };
  for (const Case& c : cases) Expect(c.iscii, c.roman);
}

// Any run of ISCII comes back, in no more than four letters per byte. Runs of
// Devanagari give one word of letters (and characters after 'z') that vok
// marks; bytes that ISCII leaves unassigned pass through unchanged.
TEST_F(Pruv, RandomRunsComeBack) {
  std::vector<std::string> units, unassigned;
  for (int b = 0xA1; b <= 0xEA; ++b) units.emplace_back(1, static_cast<char>(b));
  for (int b = 0xF1; b <= 0xFA; ++b) units.emplace_back(1, static_cast<char>(b));
  for (int b = 0x21; b <= 0x7E; ++b) units.push_back(std::string("\xEF") + static_cast<char>(b));
  for (int b : {0x80, 0xA0, 0xEB, 0xEE, 0xF0, 0xFB, 0xFF}) unassigned.emplace_back(1, static_cast<char>(b));
  std::mt19937 random(13194);
  for (int n = 0; n < 6000; ++n) {
    bool clean = n % 3 != 0;
    std::string iscii;
    for (int k = std::uniform_int_distribution<int>(1, 8)(random); k > 0; --k) {
      const auto& from = clean || k % 2 ? units : unassigned;
      iscii += from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    }
    std::string roman = ToSevenBit(iscii);
    ASSERT_FALSE(roman.empty());
    EXPECT_NE(roman[0], 'x') << Hex(iscii);
    for (size_t i = 0; i < roman.size() && clean; ++i)
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(roman[i])) || (i > 0 && roman[i - 1] == 'z'))
          << Hex(iscii) << " gives " << roman;
    ASSERT_EQ(Hex(ToIscii(roman)), Hex(iscii)) << roman;
  }
}

TEST_F(Pruv, LongTextsComeBack) {
  std::string words, word;
  for (int i = 0; i < 20000; ++i) {
    words += "\xD8\xDB\xC6\xE8\xC4\xDC ";  // hindI
    word += "\xB3\xCC\xD1";                // kamala
  }
  for (const std::string& text : {words, word}) {
    std::string seven = ToSevenBit(text);
    EXPECT_EQ(seven.substr(0, 12), text == word ? "kamalakamala" : "hindI hindI ");
    EXPECT_TRUE(ToIscii(seven) == text);
  }
}

TEST_F(Pruv, MixedTextThroughVoksWalks) {
  std::string ascii;
  for (int b = 0x01; b <= 0x7F; ++b) ascii += static_cast<char>(b);
  struct Case {
    std::string iscii, seven;
  };
  const Case cases[] = {
      {ascii, ascii},  // English text stays as it is
      {"\xB3\xE8\xB7\xDB \xC2\xDA, (\xD8\xDB\xC6\xE8\xC4\xDC).", "xkGi xtA, (xhindI)."},
      {"Hindi: \xD8\xDB\xC6\xE8\xC4\xDC\xEA 1-2", "Hindi: xhindIz. 1-2"},
      {"\xEF\x42\xB3\xEF\x40", "xz@zBkaz@z@"},
  };
  for (const Case& c : cases) {
    std::string seven = TextToSevenBit(c.iscii);
    EXPECT_EQ(seven, c.seven);
    EXPECT_EQ(Hex(TextToIscii(seven)), Hex(c.iscii));
  }
}

}  // namespace
