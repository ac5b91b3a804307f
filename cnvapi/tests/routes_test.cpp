// One input, one answer, on every route of the conversion API, seen from an
// outside program: phonetic text reads back as the ISCII it was written from
// (abbreviations with their full stops, every ASCII byte beside every ISCII
// letter, sign and digit, random Hindi texts with punctuation), or the first
// call refuses it; a joiner never comes back as a letter; the display font's
// code keeps the three ways of a halant apart; and what stands for no
// character is answered alike wherever it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <unicode/uchar.h>

#include "api_loader.h"
#include "bytes.h"
#include "hindi_dictionary.h"
#include "html_reading.h"

// Named, for the test program is built as one unit with its neighbours.
namespace qexroutes {

using qextest::Api;
using testsupport::Hex;
using U16 = std::u16string;

Api api_;

class Routes : public qextest::StagedLibrarySuite<api_> {};

int Count(const std::string& s) { return static_cast<int>(s.size()); }
int Count(const U16& s) { return static_cast<int>(s.size()); }
const QEXWCHAR* Units(const U16& s) { return reinterpret_cast<const QEXWCHAR*>(s.c_str()); }
QEXWCHAR* Units(U16& s) { return reinterpret_cast<QEXWCHAR*>(s.data()); }

// One call's answer: its result (empty on failure), TRUE or FALSE, the code.
template <class Out>
struct Answer {
  bool ok = false;
  int error = -1;
  Out out;
  bool operator==(const Answer& o) const { return ok == o.ok && error == o.error && out == o.out; }
};

template <class Out, class Call>
Answer<Out> Ask(size_t room, Call call) {
  Answer<Out> a;
  a.out.assign(room + 1, 0);
  unsigned length = static_cast<unsigned>(room);
  a.ok = call(a.out.data(), &length, &a.error) != 0;
  a.out.resize(a.ok ? length : 0);
  return a;
}

std::string Describe(const U16& text) {
  std::string out;
  char hex[8];
  for (char16_t c : text) std::snprintf(hex, sizeof hex, "%04X ", static_cast<unsigned>(c)), out += hex;
  return out;
}

std::string IsciiOf(const U16& text) {
  auto a = Ask<std::string>(4 * text.size() + 8, [&](char* o, unsigned* n, int* e) {
    return api_.QEXUnicode2Iscii("Hindi", Units(text), Count(text), o, n, e, QEX_LITTLE_ENDIAN);
  });
  EXPECT_TRUE(a.ok) << Describe(text);
  return a.out;
}

Answer<U16> UnicodeOf(const std::string& iscii) {
  return Ask<U16>(3 * iscii.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXIscii2Unicode("Hindi", iscii.c_str(), Count(iscii), reinterpret_cast<QEXWCHAR*>(o), n, e,
                                 QEX_LITTLE_ENDIAN);
  });
}

Answer<std::string> ToPhonetic(const std::string& iscii) {
  return Ask<std::string>(6 * iscii.size() + 8, [&](char* o, unsigned* n, int* e) {
    return api_.QEXIscii2Phonetic("Hindi", iscii.c_str(), Count(iscii), o, n, e);
  });
}

Answer<std::string> FromPhonetic(const std::string& roman) {
  return Ask<std::string>(6 * roman.size() + 8, [&](char* o, unsigned* n, int* e) {
    return api_.QEXPhonetic2Iscii("Hindi", roman.c_str(), Count(roman), o, n, e);
  });
}

// ISCII without its markup (the escapes, the attribute control bytes), which
// phonetic text has no room for and leaves out.
std::string Text(const std::string& iscii) {
  std::string out;
  for (size_t i = 0; i < iscii.size(); ++i) {
    const auto b = static_cast<unsigned char>(iscii[i]);
    if (b == 0xEF) {
      ++i;
      continue;
    }
    if (b != 0x02 && b != 0x03 && b != 0x0B && b != 0x1E && b != 0x1F) out += iscii[i];
  }
  return out;
}

// The phonetic route's rule: the text comes back as it went (its markup
// aside), or the first call refuses it with QEX_ERROR_CONVERSION. Never TRUE
// with another text. Counts what it met.
struct PhoneticTally {
  int exact = 0, refused = 0;
  std::vector<std::string> wrong;
  void Check(const std::string& iscii) {
    const Answer<std::string> roman = ToPhonetic(iscii);
    if (!roman.ok) {
      if (roman.error == QEX_ERROR_CONVERSION) {
        ++refused;
        return;
      }
      wrong.push_back(Hex(iscii) + ": refused with " + std::to_string(roman.error));
      return;
    }
    const std::string want = Text(iscii);
    const Answer<std::string> back = roman.out.empty() ? Answer<std::string>{true, 0, ""} : FromPhonetic(roman.out);
    if (back.ok && back.out == want) {
      ++exact;
      return;
    }
    wrong.push_back(Hex(iscii) + "-> \"" + roman.out + "\" -> " + (back.ok ? Hex(back.out) : "(failed)"));
  }
  void Report(const char* what) {
    std::printf("%s: %d read back exactly, %d refused by the first call, %zu wrong\n", what, exact, refused,
                wrong.size());
    for (size_t i = 0; i < wrong.size() && i < 30; ++i) ADD_FAILURE() << wrong[i];
    EXPECT_TRUE(wrong.empty());
  }
};

// Ordinary Hindi abbreviations and the signs the phonetic keyboard spells
// letters with, touching letters: each converts and reads back as it was.
TEST_F(Routes, PhoneticAbbreviationsReadBack) {
  const U16 texts[] = {u"डॉ.नरेन्द्र", u"पं.नेहरू", u"मो.नं.", u"ज.ने.वि.", u"श्री.अ.", u"क.ड", u"क~न",
                       u"नाम_पता", u"राम|श्याम", u"2^3", u"क_अ", u"क.2", u"क^२", u"क\\.ड", u"क\\",
                       u"कa", u"aक", u"भारतIndia", u"क|", u"।_क", u"डॉ. नरेन्द्र"};
  for (const U16& text : texts) {
    const std::string iscii = IsciiOf(text);
    const Answer<std::string> roman = ToPhonetic(iscii);
    ASSERT_TRUE(roman.ok) << Describe(text) << " error " << roman.error;
    const Answer<std::string> back = FromPhonetic(roman.out);
    ASSERT_TRUE(back.ok) << roman.out;
    EXPECT_EQ(Hex(back.out), Hex(Text(iscii))) << Describe(text) << " via \"" << roman.out << "\"";
  }
  // The escape is the reader's: written with it, the full stop stays one.
  const Answer<std::string> dr = ToPhonetic(IsciiOf(u"डॉ.नरेन्द्र"));
  EXPECT_NE(dr.out.find("\\."), std::string::npos) << dr.out;
}

// The ISCII letters, signs and digits: the bytes 0xA1 to 0xEA and the digits
// 0xF1 to 0xFA.
std::vector<char> IsciiLettersSignsDigits() {
  std::vector<char> out;
  for (int b = 0xA1; b <= 0xEA; ++b) out.push_back(static_cast<char>(b));
  for (int b = 0xF1; b <= 0xFA; ++b) out.push_back(static_cast<char>(b));
  return out;
}

// Every ASCII byte before, after and between every ISCII letter, sign and
// digit.
TEST_F(Routes, PhoneticEveryAsciiByteBesideEveryIsciiByte) {
  PhoneticTally tally;
  for (int a = 1; a < 0x80; ++a) {
    const char b = static_cast<char>(a);
    for (char x : IsciiLettersSignsDigits()) {
      tally.Check(std::string{b, x});
      tally.Check(std::string{x, b});
      tally.Check(std::string{x, b, x});
    }
  }
  EXPECT_EQ(tally.exact + tally.refused + static_cast<int>(tally.wrong.size()), 127 * 84 * 3);
  tally.Report("phonetic, every ASCII byte beside every ISCII letter, sign and digit");
}

// The Devanagari letters of UTF-8 text (well-formed input only); every other
// character is a blank between words.
U16 DevanagariOf(const std::string& utf8) {
  U16 text;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    unsigned cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    text += cp >= 0x0900 && cp < 0x0980 ? static_cast<char16_t>(cp) : u' ';
  }
  return text;
}

// The words of Devanagari text, as ISCII.
std::vector<std::string> IsciiWords(const U16& text) {
  std::vector<std::string> words;
  const std::string iscii = Text(IsciiOf(text + u' '));
  size_t from = 0;
  for (size_t at; (at = iscii.find(' ', from)) != std::string::npos; from = at + 1)
    if (at > from) words.push_back(iscii.substr(from, at - from));
  return words;
}

// Words of the shipped Hindi prose, as ISCII.
std::vector<std::string> ProseWords() {
  std::ifstream in(TEST_TEXT_DIR "/hindi.txt", std::ios::binary);
  std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return IsciiWords(DevanagariOf(utf8.substr(0, 200000)));
}

// 20,000 texts of the prose's words with ASCII punctuation and digits, the
// danda and the script's digits between and on them, with or without
// blanks: each reads back exactly, or the first call refuses it.
TEST_F(Routes, PhoneticRandomHindiWithPunctuation) {
  const std::vector<std::string> words = ProseWords();
  ASSERT_GT(words.size(), 1000u);
  const std::string signs = ".,;:!?-_|~^'\"()[]{}/\\\\&%@#*+=<>`$0123456789";
  std::mt19937 random(20000);
  PhoneticTally tally;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int w = 0, n = 1 + static_cast<int>(random() % 5); w < n; ++w) {
      if (w && random() % 3) text += ' ';
      for (int k = static_cast<int>(random() % 3); k > 0; --k) text += signs[random() % signs.size()];
      text += words[random() % words.size()];
      for (int k = static_cast<int>(random() % 3); k > 0; --k) {
        const unsigned r = random() % 10;
        text += r == 0 ? '\xEA' : r == 1 ? static_cast<char>(0xF1 + random() % 10) : signs[random() % signs.size()];
      }
    }
    tally.Check(text);
  }
  tally.Report("phonetic, 20000 random Hindi texts with punctuation");
}

// ---- joiners ---------------------------------------------------------------------------

// A joiner never comes back as a letter, on any route that carries UTF-16:
// what comes back is the text's characters (SUB for each one ISCII has no
// code for), with joiners only where the text had them. ISCII has room for a
// joiner after a halant (the explicit and the soft halant) and for a ZWJ
// among an Indian script's letters; elsewhere a joiner joins nothing and may
// go.
U16 WithoutJoiners(const U16& text) {
  U16 out;
  for (char16_t c : text)
    if (c != 0x200C && c != 0x200D) out += c;
  return out;
}

// The text as ISCII can hold it: a character beyond code page 1252 and the
// Indian blocks is SUB (a pair of surrogates one character).
U16 AsIsciiHolds(const U16& text) {
  U16 out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) ++i;
    out += (c < 0x0100 || (c >= 0x0900 && c < 0x0980) || c == 0x200C || c == 0x200D) ? c : u'\x1A';
  }
  return out;
}

TEST_F(Routes, JoinersNeverComeBackAsLetters) {
  struct Case {
    U16 text;
    bool latin;  // holds Roman letters, which the font code and phonetic text read as Devanagari
  } cases[] = {
      {u"ab\u200Dc", true},          {u"ab\u200Cc", true},          {u"\u00E8\u200Dx", true},
      {u"\u00E8\u200Cx", true},      {u"\u200D", false},            {u"\u200C", false},
      {u"\u200D\u200D\u200D", false}, {u"\u200C\u200C", false},     {u"a\u200C\u200C\u200Cb", true},
      {u"I am \U0001F469\u200D\U0001F4BB today", true},             {u"\U0001F469\u200D\U0001F4BB", false},
      {u"\u0915\u200D\u200D\u0937", false}, {u"\u0915\u094D\u200C\u200C\u0937", false},
      {u"\u0915\u094D\u200C\u200D\u0937", false}, {u"\u00E8\u200D\u0915", true},
  };
  int checked = 0;
  for (const Case& c : cases) {
    const U16 want = WithoutJoiners(AsIsciiHolds(c.text));
    auto judge = [&](const char* route, const U16& back) {
      ++checked;
      EXPECT_EQ(Describe(WithoutJoiners(back)), Describe(want)) << route << ": " << Describe(c.text);
      size_t joiners = 0, had = 0;
      for (char16_t u : back) joiners += u == 0x200C || u == 0x200D;
      for (char16_t u : c.text) had += u == 0x200C || u == 0x200D;
      EXPECT_LE(joiners, had) << route << ": " << Describe(c.text);
    };
    // UTF-8 carries every character.
    const auto utf8 = Ask<std::string>(3 * c.text.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2UTF8(Units(c.text), Count(c.text), o, n, e, QEX_LITTLE_ENDIAN);
    });
    ASSERT_TRUE(utf8.ok);
    const auto fromUtf8 = Ask<U16>(utf8.out.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
      return api_.QEXUTF82Unicode(utf8.out.c_str(), Count(utf8.out), reinterpret_cast<QEXWCHAR*>(o), n, e,
                                  QEX_LITTLE_ENDIAN);
    });
    EXPECT_EQ(Describe(fromUtf8.out), Describe(c.text)) << "UTF-8";
    const std::string iscii = IsciiOf(c.text);
    if (iscii.empty()) continue;  // nothing but joiners that join nothing
    const Answer<U16> viaIscii = UnicodeOf(iscii);
    ASSERT_TRUE(viaIscii.ok) << Describe(c.text);
    judge("ISCII", viaIscii.out);
    if (c.latin) continue;
    const auto fc = Ask<std::string>(20 * c.text.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2FC(Units(c.text), Count(c.text), "Hindi", "", o, n, e, QEX_LITTLE_ENDIAN);
    });
    ASSERT_TRUE(fc.ok) << Describe(c.text);
    if (!fc.out.empty()) {
      const auto fromFc = Ask<U16>(12 * fc.out.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
        return api_.QEXFC2Unicode("Hindi", "", fc.out.c_str(), Count(fc.out), reinterpret_cast<QEXWCHAR*>(o), n, e,
                                  QEX_LITTLE_ENDIAN);
      });
      ASSERT_TRUE(fromFc.ok) << Describe(c.text) << " error " << fromFc.error;
      judge("font code", fromFc.out);
    }
    const Answer<std::string> roman = ToPhonetic(iscii);
    ASSERT_TRUE(roman.ok) << Describe(c.text);
    const Answer<std::string> back = FromPhonetic(roman.out);
    ASSERT_TRUE(back.ok);
    const Answer<U16> fromPhonetic = UnicodeOf(back.out);
    ASSERT_TRUE(fromPhonetic.ok);
    judge("phonetic", fromPhonetic.out);
  }
  // Read in English, ISCII is code page 1252 until an escape: a joiner
  // there joins nothing and never comes back as the letter INV's byte is.
  for (const U16& text : {U16(u"ab\u200Dc"), U16(u"\u200D\u0915\u200D\u0916"), U16(u"\u00D9\u200D")}) {
    const auto iscii = Ask<std::string>(4 * text.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2Iscii("English", Units(text), Count(text), o, n, e, QEX_LITTLE_ENDIAN);
    });
    ASSERT_TRUE(iscii.ok);
    const auto back = Ask<U16>(3 * iscii.out.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
      return api_.QEXIscii2Unicode("English", iscii.out.c_str(), Count(iscii.out), reinterpret_cast<QEXWCHAR*>(o), n,
                                   e, QEX_LITTLE_ENDIAN);
    });
    ASSERT_TRUE(back.ok) << Describe(text);
    ++checked;
    EXPECT_EQ(Describe(WithoutJoiners(back.out)), Describe(WithoutJoiners(text))) << "English: " << Describe(text);
  }
  std::printf("joiners: %d answers checked\n", checked);
}

// ---- font code ---------------------------------------------------------------------------

Answer<std::string> FontCodeOfIscii(const std::string& iscii) {
  return Ask<std::string>(5 * iscii.size() + 8, [&](char* o, unsigned* n, int* e) {
    return api_.QEXIscii2FC("Hindi", "", iscii.c_str(), Count(iscii), o, n, e);
  });
}

Answer<std::string> IsciiOfFontCode(const std::string& fc) {
  return Ask<std::string>(4 * fc.size() + 8, [&](char* o, unsigned* n, int* e) {
    return api_.QEXFC2Iscii("Hindi", "", fc.c_str(), Count(fc), o, n, e);
  });
}

Answer<std::string> FontCodeOfUnicode(const U16& text) {
  return Ask<std::string>(20 * text.size() + 8, [&](char* o, unsigned* n, int* e) {
    return api_.QEXUnicode2FC(Units(text), Count(text), "Hindi", "", o, n, e, QEX_LITTLE_ENDIAN);
  });
}

Answer<U16> UnicodeOfFontCode(const std::string& fc) {
  return Ask<U16>(12 * fc.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXFC2Unicode("Hindi", "", fc.c_str(), Count(fc), reinterpret_cast<QEXWCHAR*>(o), n, e,
                              QEX_LITTLE_ENDIAN);
  });
}

// The characters that show nothing (Unicode's default ignorable code points,
// as ICU has them) are read by the Indian word they stand in, on every route
// from UTF-16: after a halant each is its explicit halant (a ZWJ the soft
// one), as a browser draws the halant visible there; a ZWJ elsewhere among a
// word's letters is INV; anywhere else (between Latin letters, in an emoji
// sequence, at the start, after a blank, a digit or a danda) each is nothing.
// The rule, written here: the text as it must be read.
// Whether an Indian word goes on after c: after its letters and signs, not
// after a digit or a danda.
bool WordGoesOnAfter(char32_t c) {
  return c >= 0x0900 && c < 0x0D80 && !((c & 0x7F) >= 0x66 && (c & 0x7F) <= 0x6F) && c != 0x0964 && c != 0x0965;
}

U16 AsRead(const U16& text) {
  U16 out;
  bool word = false, halant = false;  // after an Indian letter (a halant)
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
      if (halant) out += c == 0x200D ? u'\u200D' : u'\u200C';
      else if (c == 0x200D && word) out += u'\u200D';
      halant = false;
      i += pair;
      continue;
    }
    word = WordGoesOnAfter(c);
    halant = word && (c & 0x7F) == 0x4D;
    out += text[i];
    if (pair) out += text[++i];
  }
  return out;
}

bool HasLatinLetter(const U16& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; });
}

// Each route from UTF-16 answers a text as it answers the text as read.
TEST_F(Routes, InvisibleCharactersReadByTheWordTheyStandIn) {
  auto iscii = [](const char* language, const U16& text) {
    return Ask<std::string>(4 * text.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2Iscii(language, Units(text), Count(text), o, n, e, QEX_LITTLE_ENDIAN);
    });
  };
  const U16 texts[] = {
      u"I am \U0001F469\u200D\U0001F4BB today",
      u"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F \U0001F3F4\U000E0067\U000E0062\U000E007F",
      u"\u092E\u0947\u0930\u093E \u0928\u0902\u092C\u0930 \u202A+91 98765 43210\u202C \u0939\u0948 "
      u"\u2764\uFE0F \u0920\u0940\u0915",
      u"ab\u200Dc\u200C \u200D\u0915 5\u200D \u0964\u200D",
      u"\u0939\u093F\u00AD\u0928\u094D\u0926\u0940 \u0915\u094D\u200B\u0937 \u0915\u094D\u2060\u0937 "
      u"\u0915\u094D\uFEFF\u0937 \u0915\u094D\u200E\u0937",
      u"\u0915\u200D\u0916 \u0915\u200B\u200D\u0916 \u0915\u094D\u200D\u0937 \u0915\u094D\u200B\u200D\u0937",
  };
  int answers = 0;
  for (const U16& text : texts) {
    const U16 read = AsRead(text);
    for (const char* language : {"Hindi", "English"}) {
      const auto a = iscii(language, text), b = iscii(language, read);
      EXPECT_TRUE(a.ok && a == b) << language << ": " << Describe(text) << " gives " << Hex(a.out) << ", read as "
                                   << Hex(b.out);
      ++answers;
    }
    // Font code has no codes for Latin letters: a text with them is refused
    // alike, read or not.
    const auto a = FontCodeOfUnicode(text), b = FontCodeOfUnicode(read);
    EXPECT_TRUE(a == b) << "font code: " << Describe(text) << " gives " << Hex(a.out) << ", read as " << Hex(b.out);
    EXPECT_EQ(a.ok, !HasLatinLetter(text)) << "font code: " << Describe(text) << " error " << a.error;
    ++answers;
  }
  // Every default ignorable character between two Indian letters, between
  // two Latin letters and between a halant and a consonant.
  int characters = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (!u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) continue;
    ++characters;
    U16 unit;
    if (c < 0x10000) {
      unit += static_cast<char16_t>(c);
    } else {
      unit += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      unit += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    for (const U16& text : {u"\u0915" + unit + u"\u0916", u"a" + unit + u"b", u"\u0915\u094D" + unit + u"\u0937"}) {
      const auto a = iscii("Hindi", text), b = iscii("Hindi", AsRead(text));
      EXPECT_TRUE(a.ok && a == b) << Describe(text) << " gives " << Hex(a.out) << ", read as " << Hex(b.out);
      ++answers;
    }
  }
  EXPECT_EQ(characters, 4174);  // Unicode 15.0
  std::printf("invisible characters: %d answers, %d default ignorable characters\n", answers, characters);
}

// The font code keeps the explicit halant (the full form and a visible
// halant), the soft halant (the half form) and the plain one (a conjunct)
// apart, and reads each back as the halant it draws: through font code and
// back the joiners stay, on both of the chained routes.
TEST_F(Routes, FontCodeKeepsTheThreeHalantsApart) {
  const U16 texts[] = {u"\u0915\u094D\u200C\u0937", u"\u0915\u094D\u200D\u0937", u"\u0915\u094D\u0937",
                       u"\u0926\u094D\u200C\u0927", u"\u0926\u094D\u0927",       u"\u0936\u094D\u200D\u0930",
                       u"\u0936\u094D\u0930",       u"\u0936\u094D\u200C\u0930", u"\u0938\u094D\u200C\u0924",
                       u"\u0915\u094D\u200C\u0937 \u0926\u094D\u200C\u0927 \u0915\u094D\u0937"};
  std::vector<std::string> drawn;
  for (const U16& text : texts) {
    const auto fc = FontCodeOfUnicode(text);
    ASSERT_TRUE(fc.ok) << Describe(text);
    drawn.push_back(fc.out);
    const auto back = UnicodeOfFontCode(fc.out);
    ASSERT_TRUE(back.ok) << Describe(text);
    EXPECT_EQ(Describe(back.out), Describe(text)) << "font code " << Hex(fc.out);
    const std::string iscii = IsciiOf(text);
    const auto viaIscii = FontCodeOfIscii(iscii);
    ASSERT_TRUE(viaIscii.ok);
    const auto read = Ask<std::string>(4 * viaIscii.out.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXFC2Iscii("Hindi", "HINtarv0", viaIscii.out.c_str(), Count(viaIscii.out), o, n, e);
    });
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(Hex(read.out), Hex(Text(iscii))) << Describe(text);
  }
  // The three shapes of KA and SSA differ.
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_NE(drawn[1], drawn[2]);
  EXPECT_NE(drawn[0], drawn[2]);
}

// The display font draws letters of its own at the codes of the ASCII
// letters (0x61 is PHA) and has no code that draws a Latin letter: a text of
// an Indian language that holds one is refused with QEX_ERROR_CONVERSION on
// both routes into font code, as people write it (an English word, an e-mail
// address) and with every printable ASCII byte alone, after "क ", after "क"
// and three times over. Every other printable byte (digits, punctuation, the
// blank) is drawn as itself and reads back as it was. So is refused an ISCII
// byte that Hindi defines no character for (QEXIscii2Unicode gives U+FFFD):
// the font has no shape that reads back as it. In English, font code is the
// text's own bytes, letters and all.
TEST_F(Routes, FontCodeRefusesLettersItDrawsAsItsOwn) {
  auto refused = [](const auto& a) { return !a.ok && a.error == QEX_ERROR_CONVERSION; };
  for (const U16& text : {U16(u"मैं Python सीख रहा हूँ"), U16(u"abc"), U16(u"Email: ram@example.com, फ़ोन")}) {
    const auto fc = FontCodeOfUnicode(text);
    EXPECT_TRUE(refused(fc)) << Describe(text) << " written " << Hex(fc.out) << ", error " << fc.error;
  }
  int letters = 0, others = 0;
  for (char16_t c = 0x20; c < 0x7F; ++c) {
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const U16 one(1, c);
    for (const U16& text : {one, u"\u0915 " + one, u"\u0915" + one, U16(3, c)}) {
      const auto fc = FontCodeOfUnicode(text);
      const auto viaIscii = FontCodeOfIscii(IsciiOf(text));
      EXPECT_TRUE(fc == viaIscii) << Describe(text);
      if (letter) {
        EXPECT_TRUE(refused(fc)) << Describe(text) << " written " << Hex(fc.out);
        ++letters;
        continue;
      }
      ++others;
      ASSERT_TRUE(fc.ok) << Describe(text) << " error " << fc.error;
      const auto back = UnicodeOfFontCode(fc.out);
      EXPECT_TRUE(back.ok && back.out == text) << Describe(text) << " read back as " << Describe(back.out);
    }
  }
  EXPECT_EQ(letters, 52 * 4);
  EXPECT_EQ(others, (95 - 52) * 4);
  int undefined = 0;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const Answer<U16> unicode = UnicodeOf(byte);
    if (!unicode.ok || unicode.out != u"\uFFFD") continue;
    ++undefined;
    for (const std::string& text : {byte, "\xB3" + byte + "\xB4"})
      EXPECT_TRUE(refused(FontCodeOfIscii(text))) << Hex(text);
  }
  EXPECT_EQ(undefined, 0x20 + 4 + 5);  // 0x80 to 0x9F, 0xEB to 0xEE, 0xFB to 0xFF
  // In a long text, at every place (the check goes many bytes at a time).
  std::string hindi;
  while (hindi.size() < 200) hindi += "\xB3\xDA\xCF \xD7\xE8\xC2, ";
  ASSERT_TRUE(FontCodeOfIscii(hindi).ok);
  for (size_t at = 0; at < hindi.size(); ++at)
    for (const char stranger : {'z', 'Q', '\x88', '\xFF'}) {
      std::string text = hindi;
      text[at] = stranger;
      EXPECT_TRUE(refused(FontCodeOfIscii(text))) << at << " " << Hex(std::string(1, stranger));
    }
  const U16 english = u"Email: ram@example.com";
  const auto fc = Ask<std::string>(english.size() + 8, [&](char* o, unsigned* n, int* e) {
    return api_.QEXUnicode2FC(Units(english), Count(english), "English", "", o, n, e, QEX_LITTLE_ENDIAN);
  });
  ASSERT_TRUE(fc.ok) << fc.error;
  const auto back = Ask<U16>(fc.out.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXFC2Unicode("English", "", fc.out.c_str(), Count(fc.out), reinterpret_cast<QEXWCHAR*>(o), n, e,
                              QEX_LITTLE_ENDIAN);
  });
  EXPECT_TRUE(back.ok && back.out == english) << Describe(back.out);
}

// The words of the Hindi spelling dictionary, as ISCII; none where it is not
// installed.
std::vector<std::string> DictionaryWords() {
  std::string all;
  for (const std::string& word : testsupport::HindiDictionaryWords()) all += word + "\n";
  return IsciiWords(DevanagariOf(all));
}

// Every word of the shipped prose and of the spelling dictionary with a
// halant before a consonant, each such halant made explicit and soft in
// turn: the font code read back draws
// as it stood (each shape is read as the halant it draws), and where the
// shapes differ from the plain halant's the joiner comes back.
TEST_F(Routes, FontCodeReadsEveryHalantAsItsShape) {
  std::vector<std::string> words = ProseWords();
  const std::vector<std::string> dictionary = DictionaryWords();
  words.insert(words.end(), dictionary.begin(), dictionary.end());
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  int variants = 0, exact = 0, alike = 0;
  std::vector<std::string> wrong;
  for (const std::string& word : words) {
    for (size_t k = 0; k + 1 < word.size(); ++k) {
      const auto next = static_cast<unsigned char>(word[k + 1]);
      if (static_cast<unsigned char>(word[k]) != 0xE8 || next < 0xB3 || next > 0xD8) continue;
      for (const char second : {'\xE8', '\xE9'}) {
        std::string variant = word;
        variant.insert(k + 1, 1, second);
        ++variants;
        const auto fc = FontCodeOfIscii(variant);
        ASSERT_TRUE(fc.ok) << Hex(variant);
        const auto read = IsciiOfFontCode(fc.out);
        const auto again = read.ok ? FontCodeOfIscii(read.out) : Answer<std::string>{};
        if (!read.ok || !again.ok || again.out != fc.out) {
          wrong.push_back(Hex(variant) + "-> " + Hex(fc.out) + "-> " + (read.ok ? Hex(read.out) : "(failed)"));
          continue;
        }
        if (read.out == variant) {
          ++exact;
        } else {
          // It draws as another halant of the word does: the font keeps
          // them no apart there.
          ++alike;
        }
      }
    }
  }
  std::printf("font code: %d explicit and soft halants in %zu words: %d read back with their joiner, %d draw as "
              "another halant and read as it, %zu wrong\n",
              variants, words.size(), exact, alike, wrong.size());
  for (size_t i = 0; i < wrong.size() && i < 20; ++i) ADD_FAILURE() << wrong[i];
  EXPECT_TRUE(wrong.empty());
  EXPECT_GT(exact, 0);
}

U16 FromUtf8(const std::string& utf8) {
  const auto a = Ask<U16>(utf8.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXUTF82Unicode(utf8.c_str(), Count(utf8), reinterpret_cast<QEXWCHAR*>(o), n, e, QEX_LITTLE_ENDIAN);
  });
  EXPECT_TRUE(a.ok);
  return a.out;
}

// Where two texts part, with a few bytes of each from there.
template <class Text>
std::string Parting(const Text& want, const Text& got) {
  size_t k = 0;
  while (k < want.size() && k < got.size() && want[k] == got[k]) ++k;
  const size_t from = k < 8 ? 0 : k - 8;
  auto part = [&](const Text& t) {
    using Unit = std::make_unsigned_t<typename Text::value_type>;
    std::string out;
    char hex[8];
    for (size_t i = from; i < t.size() && i < from + 24; ++i)
      std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned>(static_cast<Unit>(t[i]))), out += hex;
    return out;
  };
  return "at " + std::to_string(k) + " of " + std::to_string(want.size()) + ": " + part(want) + "| " + part(got);
}

// The rule for font code the API wrote: both routes that read font code take
// it, and what they give draws as the font code given (redrawn, the same
// codes): where the text's halants draw apart, that is the text itself.
struct FontCodeTally {
  int texts = 0, exact = 0;
  std::vector<std::string> wrong;
  // `iscii`: what the font code was written from, through the ISCII route
  // and, where `unicode`, through the Unicode route as well.
  void Check(const std::string& iscii, bool unicode) {
    ++texts;
    const auto fc = FontCodeOfIscii(iscii);
    if (!fc.ok) return wrong.push_back(Hex(iscii) + ": not written, code " + std::to_string(fc.error));
    const auto read = IsciiOfFontCode(fc.out);
    const auto again = read.ok ? FontCodeOfIscii(read.out) : Answer<std::string>{};
    if (!read.ok)
      return wrong.push_back("refused, code " + std::to_string(read.error) + ": " + Hex(iscii.substr(0, 60)));
    if (!again.ok || again.out != fc.out)
      return wrong.push_back("read " + Parting(Text(iscii), read.out) + "; drawn " + Parting(fc.out, again.out));
    exact += read.out == Text(iscii);
    if (!unicode) return;
    const Answer<U16> text = UnicodeOf(iscii);
    const auto fcOfText = text.ok ? FontCodeOfUnicode(text.out) : Answer<std::string>{};
    const auto back = UnicodeOfFontCode(fc.out);
    const auto redrawn = back.ok ? FontCodeOfUnicode(back.out) : Answer<std::string>{};
    if (!fcOfText.ok || fcOfText.out != fc.out || !back.ok || !redrawn.ok || redrawn.out != fc.out)
      wrong.push_back("UTF-16 " +
                      (back.ok ? Parting(text.out, back.out) : "refused, code " + std::to_string(back.error)) +
                      "; written " + Parting(fc.out, fcOfText.out));
  }
  void Report(const char* what) {
    std::printf("%s: %d texts, %d read back exactly, the others as they draw; %zu wrong\n", what, texts, exact,
                wrong.size());
    for (size_t i = 0; i < wrong.size() && i < 20; ++i) ADD_FAILURE() << wrong[i];
    EXPECT_TRUE(wrong.empty());
  }
};

// Words of the prose and the dictionary with a halant before a consonant,
// each such halant drawn one of its three ways at random, now and then a word
// cut after its first letter (it begins with a halant, a nukta or a sign, as
// a slip of the keys leaves it), ten words a text joined by each thing that
// may stand between words: blanks, line ends, a tab, dandas, punctuation,
// digits, the script's digits, a no-break space, INV (a joiner between two
// letters), markup (which the font's code leaves out, so the words touch) and
// nothing. 80 texts for each, fixed seeds.
TEST_F(Routes, FontCodeReadsBackWhateverSeparatesItsWords) {
  std::vector<std::string> words = ProseWords();
  const std::vector<std::string> dictionary = DictionaryWords();
  words.insert(words.end(), dictionary.begin(), dictionary.end());
  auto halantBefore = [](const std::string& w, size_t k) {
    const auto next = static_cast<unsigned char>(w[k + 1]);
    return w[k] == '\xE8' && next >= 0xB3 && next <= 0xD8;
  };
  std::erase_if(words, [&](const std::string& w) {
    for (size_t k = 0; k + 1 < w.size(); ++k)
      if (halantBefore(w, k)) return false;
    return true;
  });
  ASSERT_GT(words.size(), 1000u);
  const std::string separators[] = {
      " ",  ",",  "\n", "\r\n", "\t", "\xEA", "\xEA\xEA", ".",     ", ",    ". ",          ";",
      ":",  "?",  "!",  "-",    " - ", "\"",   "'",      ") (",   "/",     " & ",          "@",
      "#",  "%",  "+",  "=",    "42",  "\xF5\xF3", "\xA0", "\xD9", "",  "\x02\xEF\x42"};
  FontCodeTally tally;
  int seed = 0;
  for (const std::string& separator : separators) {
    std::mt19937 random(115 + seed++);
    for (int round = 0; round < 80; ++round) {
      std::string text;
      for (int w = 0; w < 10; ++w) {
        if (w) text += separator;
        const std::string& word = words[random() % words.size()];
        for (size_t k = random() % 8 == 0 ? 1 : 0; k < word.size(); ++k) {
          text += word[k];
          if (k + 1 < word.size() && halantBefore(word, k) && random() % 3) text += random() % 2 ? '\xE8' : '\xE9';
        }
      }
      tally.Check(text, separator.find('\x02') == std::string::npos);
    }
  }
  // As a caller wrote it, with commas and with blanks (where the soft
  // halants before KA, NA, THA and SA draw as the plain ones, they read so);
  // a halant after a joiner (on INV), and one after an explicit halant.
  for (const U16 separator : {u",", u" "})
    tally.Check(IsciiOf(u"निष्\u200Dक्\u200Cरिय" + separator + u"गुणरत्\u200Dने" + separator + u"सिक्स्\u200Dथ" +
                        separator + u"डबल्\u200Dस"),
                true);
  for (const U16 text : {u"क\u200D्या", u"क््\u200Cया", u"क््\u200C", u"क\u200D्", u"र्\u200Dक\u200D्या"})
    tally.Check(IsciiOf(text), true);
  tally.Report("font code, 32 separators");
}

// Long texts: the dictionary a word a line after one explicit halant (which
// the first word's reading has to find), the same joined by blanks and by
// commas, a short word with a reph before an explicit halant 800 times on
// lines of their own and joined by commas: each reads back as it draws.
// And font code of random bytes with no blank, 8 KB: both routes give one
// answer, and a text they give is input QEXIscii2FC takes.
TEST_F(Routes, LongFontCodeReadsBack) {
  const std::vector<std::string> all = testsupport::HindiDictionaryWords();
  if (all.empty()) GTEST_SKIP() << testsupport::kNoHindiDictionary;
  auto joined = [](const std::vector<std::string>& parts, size_t n, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < n && i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
  };
  std::vector<std::string> led = all;
  led.insert(led.begin(), "क्\u200Cष");
  FontCodeTally tally;
  for (size_t n : {size_t{1000}, led.size()})
    for (const char* separator : {"\n", " ", ","}) tally.Check(IsciiOf(FromUtf8(joined(led, n, separator))), true);
  const std::vector<std::string> reph(800, "र्क्\u200Cष");
  for (const char* separator : {"\n", ","}) tally.Check(IsciiOf(FromUtf8(joined(reph, reph.size(), separator))), true);
  tally.Report("font code, long texts");

  std::mt19937 random(8192);
  std::string codes;
  while (codes.size() < 8192) {
    const auto b = static_cast<char>(0x21 + random() % (0x100 - 0x21));
    codes += b;
  }
  const auto iscii = IsciiOfFontCode(codes);
  const auto unicode = UnicodeOfFontCode(codes);
  EXPECT_EQ(iscii.ok, unicode.ok);
  EXPECT_EQ(iscii.error, unicode.error);
  if (iscii.ok) {
    EXPECT_TRUE(FontCodeOfIscii(iscii.out).ok);
  }
  std::printf("8 KB of random font code: %s, code %d\n", iscii.ok ? "read" : "refused", iscii.error);
}

// ---- what stands for no character ---------------------------------------------------------

// Every route that takes ISCII, with an EXT that extends nothing (alone, at
// the end, before a blank, a digit, an escape, another EXT, and before each
// letter or sign byte 0xA1 to 0xEE but the two it extends), an escape cut off
// at the end, an escape to another script with no letter of it after it
// (nothing, a blank, a digit, a mark), and for comparison an EXT that extends
// (each of its two signs) and the letter alone. The rule: the routes that
// read characters (UTF-16, font code, phonetic text, HTML) refuse the lone
// EXT with QEX_ERROR_CONVERSION, and answer an escape that marks no letter as
// they answer the text without it; PC-ISCII and 7-bit ISCII carry every byte
// and give it back; RTF has no filter in the suite and refuses every text
// with QEX_ERROR_CONVERSION.
TEST_F(Routes, DanglingExtAndEscapeOnEveryRoute) {
  using A = Answer<std::string>;
  auto bytes = [](auto call, size_t factor) {
    return [call, factor](const std::string& t) {
      return Ask<std::string>(factor * t.size() + 4096, [&](char* o, unsigned* n, int* e) { return call(t, o, n, e); });
    };
  };
  struct Route {
    const char* name;
    std::function<A(const std::string&)> run;
    enum { kCharacters, kBytes, kNoFilter } kind;
    std::function<A(const std::string&)> back = nullptr;  // the bytes' way back
  } routes[] = {
      {"QEXIscii2Unicode",
       [](const std::string& t) {
         const Answer<U16> u = UnicodeOf(t);
         A a{u.ok, u.error, std::string(reinterpret_cast<const char*>(u.out.data()), 2 * u.out.size())};
         return a;
       },
       Route::kCharacters},
      {"QEXIscii2FC", bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXIscii2FC("Hindi", "", t.c_str(), Count(t), o, n, e);
       }, 5), Route::kCharacters},
      {"QEXIscii2Phonetic", [](const std::string& t) { return ToPhonetic(t); }, Route::kCharacters},
      {"QEXIscii2Html", bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXIscii2Html("Hindi", "", t.c_str(), Count(t), o, n, e);
       }, 64), Route::kCharacters},
      {"QEXIscii2HtmlEx", bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXIscii2HtmlEx("Hindi", "", "", 0, 0, t.c_str(), Count(t), o, n, e);
       }, 64), Route::kCharacters},
      {"QEXIscii2RTF", bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXIscii2RTF("Hindi", "", t.c_str(), Count(t), o, n, e);
       }, 64), Route::kNoFilter},
      {"QEXIscii2RTFEx", bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXIscii2RTFEx("Hindi", "", "", 0, 0, t.c_str(), Count(t), o, n, e);
       }, 64), Route::kNoFilter},
      {"QEXISCII2PCISCII", bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXISCII2PCISCII(t.c_str(), Count(t), o, n, e);
       }, 1), Route::kBytes, bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXPCISCII2ISCII(t.c_str(), Count(t), o, n, e);
       }, 1)},
      {"QEXISCII27BITISCII", bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEXISCII27BITISCII(t.c_str(), Count(t), o, n, e);
       }, 6), Route::kBytes, bytes([](const std::string& t, char* o, unsigned* n, int* e) {
         return api_.QEX7BITISCII2ISCII(t.c_str(), Count(t), o, n, e);
       }, 4)},
  };
  struct Case {
    std::string text;
    enum { kLoneExt, kMarkupAlone, kText } kind;
    std::string without;  // for an escape that marks no letter: the text without it
  };
  std::vector<Case> cases = {
      {"\xF0", Case::kLoneExt, ""},
      {"\xB3\xF0", Case::kLoneExt, ""},
      {"\xB3\xF0 \xB3", Case::kLoneExt, ""},
      {"\xB3\xF0" "5", Case::kLoneExt, ""},
      {"\xB3\xF0\xF1", Case::kLoneExt, ""},
      {"\xB3\xF0\xEF\x42\xB3", Case::kLoneExt, ""},
      {"\xB3\xF0\xF0\xBF", Case::kLoneExt, ""},
      {"\xEF\x42\xF0", Case::kLoneExt, ""},
      {"\xB3\xEF", Case::kMarkupAlone, "\xB3"},
      {"\xB3\xDA\xEF", Case::kMarkupAlone, "\xB3\xDA"},
      {"\xB3\xF0\xBF", Case::kText, ""},
      {"\xB3", Case::kText, ""},
  };
  // EXT before every letter and sign byte: a sign where it extends the byte,
  // else nothing, and the letter after it is no excuse.
  for (int b = 0xA1; b <= 0xEE; ++b) {
    const std::string text = std::string("\xB3\xF0") + static_cast<char>(b);
    cases.push_back({text, b == 0xB8 || b == 0xBF ? Case::kText : Case::kLoneExt, ""});
  }
  // The escape of every other script (Bengali to Malayalam, Assamese) with
  // no letter after it: at the end, before a blank, a digit and a mark, and
  // back to the text's own language.
  for (unsigned char script : {0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B}) {
    const std::string escape = std::string("\xEF") + static_cast<char>(script);
    for (const std::string& after : {std::string(), std::string(" "), std::string("5."), std::string(" \xEF\x40\xB4")})
      cases.push_back({"\xB3" + escape + after, Case::kMarkupAlone, "\xB3" + after});
  }
  int rows = 0;
  for (const Route& r : routes) {
    for (const Case& c : cases) {
      ++rows;
      const A a = r.run(c.text);
      const std::string where = std::string(r.name) + " on " + Hex(c.text);
      if (r.kind == Route::kNoFilter) {
        EXPECT_FALSE(a.ok) << where;
        EXPECT_EQ(a.error, QEX_ERROR_CONVERSION) << where;
      } else if (r.kind == Route::kBytes) {
        ASSERT_TRUE(a.ok) << where;
        const A back = r.back(a.out);
        EXPECT_TRUE(back.ok) << where;
        EXPECT_EQ(Hex(back.out), Hex(c.text)) << where;
      } else if (c.kind == Case::kLoneExt) {
        EXPECT_FALSE(a.ok) << where;
        EXPECT_EQ(a.error, QEX_ERROR_CONVERSION) << where;
      } else if (c.kind == Case::kMarkupAlone) {
        const A without = r.run(c.without);
        EXPECT_TRUE(a == without) << where << ": another answer than without the escape (" << a.ok << ", "
                                  << a.error << " against " << without.ok << ", " << without.error << ")";
        EXPECT_TRUE(a.ok) << where << " error " << a.error;
      } else {
        EXPECT_TRUE(a.ok) << where << " error " << a.error;
      }
    }
  }
  // Phonetic text passes a byte it has no spelling for as itself: an EXT
  // that extends nothing there would be such ISCII, and is refused alike.
  for (const std::string& roman : {std::string("k\xF0"), std::string("\xF0"), std::string("k\xF0 k")}) {
    ++rows;
    const A a = FromPhonetic(roman);
    EXPECT_FALSE(a.ok) << Hex(roman);
    EXPECT_EQ(a.error, QEX_ERROR_CONVERSION) << Hex(roman);
  }
  EXPECT_TRUE(FromPhonetic("k\xF0\xBF").ok);  // an EXT that extends
  // Phonetic text with an EXT before a letter it does not extend is refused
  // alike, and with an EXT sign read.
  for (int b = 0xA1; b <= 0xEE; ++b) {
    ++rows;
    const A a = FromPhonetic(std::string("k\xF0") + static_cast<char>(b));
    EXPECT_EQ(a.ok, b == 0xB8 || b == 0xBF) << std::hex << b;
    if (!a.ok) {
      EXPECT_EQ(a.error, QEX_ERROR_CONVERSION) << std::hex << b;
    }
  }
  std::printf("dangling EXT and escape: %zu routes x %zu texts and %d phonetic texts = %d answers\n",
              std::size(routes), cases.size(), 3 + (0xEE - 0xA1 + 1), rows);
}

// A code of the display font that carries no letter of its own (the bytes
// 0xF0 to 0xFE, the right-hand parts of shapes) alone, after a letter whose
// shape it is no part of, or doubled after one whose part it is, stands for
// nothing: both routes that read font code refuse it alike.
TEST_F(Routes, StrayFontCodesAreRefusedAlike) {
  auto fcToIscii = [](const std::string& fc) {
    return Ask<std::string>(4 * fc.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXFC2Iscii("Hindi", "", fc.c_str(), Count(fc), o, n, e);
    });
  };
  auto fcToUnicode = [](const std::string& fc) {
    return Ask<U16>(12 * fc.size() + 8, [&](char16_t* o, unsigned* n, int* e) {
      return api_.QEXFC2Unicode("Hindi", "", fc.c_str(), Count(fc), reinterpret_cast<QEXWCHAR*>(o), n, e,
                                QEX_LITTLE_ENDIAN);
    });
  };
  const std::string ka = [] {
    const std::string iscii = "\xB3";
    return Ask<std::string>(16, [&](char* o, unsigned* n, int* e) {
      return api_.QEXIscii2FC("Hindi", "", iscii.c_str(), 1, o, n, e);
    }).out;
  }();
  ASSERT_FALSE(ka.empty());
  int refused = 0;
  for (int b = 0xF0; b <= 0xFE; ++b) {
    const std::string code(1, static_cast<char>(b));
    // After KA's own drawing the code is a part too many: its own right-hand
    // part doubled, any other once.
    for (const std::string& fc : {code, ka + code + (ka.back() == code[0] ? code : "")}) {
      const auto iscii = fcToIscii(fc);
      const auto unicode = fcToUnicode(fc);
      EXPECT_FALSE(iscii.ok) << Hex(fc);
      EXPECT_EQ(iscii.error, QEX_ERROR_CONVERSION) << Hex(fc);
      EXPECT_FALSE(unicode.ok) << Hex(fc);
      EXPECT_EQ(unicode.error, QEX_ERROR_CONVERSION) << Hex(fc);
      refused += !iscii.ok;
    }
  }
  // The letter's own drawing reads back.
  const auto own = fcToIscii(ka);
  EXPECT_TRUE(own.ok);
  EXPECT_EQ(Hex(own.out), "B3");
  std::printf("stray font codes: %d of 30 texts refused on both routes\n", refused);
}

// What a font's reading gives each code alone is the bound engine's answer,
// kept for a few fonts at a time: under each of forty font names a caller
// gives (the font's reading for every name it has no table of its own for),
// asked in turn twice over and again after QEXUnInit, a stray code is
// refused and the letter read.
TEST_F(Routes, StrayFontCodesRefusedUnderEveryFontName) {
  const std::string ka = FontCodeOfIscii("\xB3").out;
  ASSERT_FALSE(ka.empty());
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 2) api_.QEXUnInit();
    for (int k = 0; k < 40; ++k) {
      const std::string font = "HINcaller" + std::to_string(k);
      auto read = [&](const std::string& fc) {
        return Ask<std::string>(4 * fc.size() + 8, [&](char* o, unsigned* n, int* e) {
          return api_.QEXFC2Iscii("Hindi", font.c_str(), fc.c_str(), Count(fc), o, n, e);
        });
      };
      const auto stray = read(ka + "\xF5");
      EXPECT_FALSE(stray.ok) << font;
      EXPECT_EQ(stray.error, QEX_ERROR_CONVERSION) << font;
      const auto letter = read(ka);
      EXPECT_TRUE(letter.ok) << font;
      EXPECT_EQ(Hex(letter.out), "B3") << font;
    }
  }
}

// A byte-order mark tells the order of the bytes on every route that reads
// UTF-16, whatever the flag says: the marked text gives what the same text in
// the flag's order gives (and UTF-8 keeps the mark as U+FEFF).
TEST_F(Routes, ByteOrderMarkHonouredOnEveryRoute) {
  const U16 plain = u"\u0915a";
  for (const bool little : {true, false}) {
    // FE FF 09 15 ...: big-endian bytes; in the other flag's order, and
    // marked, the units read reversed.
    U16 marked = u"\uFEFF" + plain;
    for (char16_t& u : marked)
      if (little) u = static_cast<char16_t>(u << 8 | u >> 8);
    U16 ordered = plain;
    if (!little)
      for (char16_t& u : ordered) u = static_cast<char16_t>(u << 8 | u >> 8);
    const int flag = little ? QEX_LITTLE_ENDIAN : QEX_BIG_ENDIAN;
    auto iscii = [&](const U16& t) {
      return Ask<std::string>(64, [&](char* o, unsigned* n, int* e) {
        return api_.QEXUnicode2Iscii("Hindi", Units(t), Count(t), o, n, e, flag);
      });
    };
    auto fc = [&](const U16& t) {
      return Ask<std::string>(64, [&](char* o, unsigned* n, int* e) {
        return api_.QEXUnicode2FC(Units(t), Count(t), "Hindi", "", o, n, e, flag);
      });
    };
    auto utf8 = [&](const U16& t) {
      return Ask<std::string>(64, [&](char* o, unsigned* n, int* e) {
        return api_.QEXUnicode2UTF8(Units(t), Count(t), o, n, e, flag);
      });
    };
    EXPECT_TRUE(iscii(marked) == iscii(ordered)) << little;
    EXPECT_TRUE(fc(marked) == fc(ordered)) << little;
    const auto u8 = utf8(marked);
    ASSERT_TRUE(u8.ok);
    EXPECT_EQ(Hex(u8.out), Hex("\xEF\xBB\xBF" + utf8(ordered).out)) << little;
  }
}

// ---- every route pair over mixed text -----------------------------------------------------

// Mixed Hindi and English as people write it, from fixed seeds, and the
// shipped texts: lines of the mixed catalogue (English originals beside their
// Hindi translations) and of the Hindi prose. The generated texts take Hindi
// words of the prose and the dictionary (now and then with a joiner after a
// halant, as the explicit and the soft halant are typed, or cut after their
// first letter, as a slip leaves them, or a sign typed alone on the dotted
// circle), English words of the catalogue, e-mail addresses, numbers in both
// scripts' digits, punctuation (code page 1252's dashes and quotes too), now
// and then an emoji or the rupee sign, joined by each separator; a third of
// them hold no English.
struct MixedText {
  U16 text;
  bool english = false;  // holds a Latin letter
};

std::vector<U16> Split(const U16& text, const std::function<bool(char16_t)>& inWord) {
  std::vector<U16> out;
  U16 word;
  for (char16_t c : text + u' ') {
    if (inWord(c)) {
      word += c;
    } else if (!word.empty()) {
      out.push_back(word);
      word.clear();
    }
  }
  return out;
}

std::string ReadText(const char* name) {
  std::ifstream in(std::string(TEST_TEXT_DIR) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<MixedText>& MixedTexts() {
  static const std::vector<MixedText> texts = [] {
    std::vector<MixedText> out;
    auto add = [&out](const U16& text) {
      out.push_back({text, std::any_of(text.begin(), text.end(), [](char16_t c) {
                       return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
                     })});
    };
    const U16 mixed = FromUtf8(ReadText("mixed.txt")), prose = FromUtf8(ReadText("hindi.txt").substr(0, 200000));
    const std::vector<U16> mixedLines = Split(mixed, [](char16_t c) { return c != u'\n'; });
    const std::vector<U16> proseLines = Split(prose, [](char16_t c) { return c != u'\n'; });
    std::mt19937 random(123);
    for (int k = 0; k < 300; ++k) add(mixedLines[random() % mixedLines.size()]);
    for (int k = 0; k < 100; ++k) add(proseLines[random() % proseLines.size()]);

    std::vector<U16> hindi = Split(prose, [](char16_t c) { return c >= 0x0900 && c < 0x0980; });
    for (const std::string& w : testsupport::HindiDictionaryWords()) hindi.push_back(FromUtf8(w));
    U16 englishHalves;
    for (const U16& line : mixedLines) englishHalves += line.substr(0, line.find(u'\u2014')) + u' ';
    const std::vector<U16> english = Split(englishHalves, [](char16_t c) {
      return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
    const U16 marks[] = {u".", u",", u"?", u"!", u":", u";", u"(", u")", u"\"", u"'", u"-", u"/", u"%", u"&",
                         u"\u2014", u"\u201C", u"\u201D", u"\u2019", u"\u2026"};
    const U16 separators[] = {u" ",      u"  ",     u"\u00A0", u"\t",     u"\n",     u"\r\n",   u"\u0964",
                              u" \u0964 ", u"\u0965", u", ",     u". ",     u"-",      u" - ",    u"/",
                              u"\u200D", u"\u200C", u"",       u"\u2014", u"\u2026", u";",      u":",
                              u"(",      u") ",     u"\"",     u"'",      u"?",      u"!",      u"%",
                              u"&",      u"@",      u"#",      u"+",      u"=",      u"\u00AD"};
    auto digits = [&random](bool devanagari) {
      U16 number;
      for (int d = 0, n = 1 + static_cast<int>(random() % 5); d < n; ++d)
        number += static_cast<char16_t>((devanagari ? 0x0966 : u'0') + random() % 10);
      return number;
    };
    auto hindiWord = [&]() {
      U16 w = hindi[random() % hindi.size()];
      const unsigned r = random() % 16;
      if (r == 0 && w.size() > 1) return w.substr(1);  // cut after its first letter
      if (r == 1) return U16(u"\u25CC") + static_cast<char16_t>(0x093E + random() % 16);  // a sign typed alone
      for (size_t k = 0; k + 1 < w.size(); ++k)
        if (w[k] == 0x094D && w[k + 1] >= 0x0915 && w[k + 1] <= 0x0939 && random() % 4 == 0)
          w.insert(k + 1, 1, random() % 2 ? u'\u200C' : u'\u200D');
      return w;
    };
    int seed = 0;
    for (const U16& separator : separators) {
      std::mt19937 words(400 + seed++);
      random.seed(500 + seed);
      for (int round = 0; round < 24; ++round) {
        const bool withEnglish = round % 3 != 0;
        U16 text;
        for (int w = 0, n = 4 + static_cast<int>(words() % 9); w < n; ++w) {
          if (w) text += separator;
          const unsigned kind = words() % 20;
          if (kind < 11 || (!withEnglish && kind < 15)) {
            text += hindiWord();
          } else if (kind < 15) {
            text += english[words() % english.size()];
          } else if (kind == 15 && withEnglish) {
            U16 user = english[words() % english.size()], host = english[words() % english.size()];
            for (char16_t& c : user) c = static_cast<char16_t>(c | 0x20);
            for (char16_t& c : host) c = static_cast<char16_t>(c | 0x20);
            text += user + digits(false) + u"@" + host + (words() % 2 ? u".com" : u".co.in");
          } else if (kind < 18) {
            text += words() % 3 == 0 ? u"+91 " + digits(false) + u" " + digits(false) : digits(words() % 2 == 0);
          } else if (kind == 18) {
            text += marks[words() % std::size(marks)];
          } else {
            text += words() % 8 == 0 ? U16(words() % 2 ? u"\U0001F642" : u"\u20B9") : hindiWord() + marks[words() % 4];
          }
        }
        add(text);
      }
    }
    return out;
  }();
  return texts;
}

// What a route gives back that differs from the text given and is no fault:
// each rule a change, applied to both sides, with why the route cannot tell
// the two apart. A rule held by a route is counted each time it was needed.
struct NamedRule {
  const char* name;
  const char* why;
  std::function<U16(const U16&)> apply;
};

// The letters with nukta that Unicode also has as one code point, as one.
U16 NuktaComposed(U16 text) {
  static const U16 kBases = u"\u0915\u0916\u0917\u091C\u0921\u0922\u092B\u092F";
  for (size_t k = 0; k + 1 < text.size(); ++k) {
    const size_t base = kBases.find(text[k]);
    if (base != U16::npos && text[k + 1] == 0x093C) text.replace(k, 2, 1, static_cast<char16_t>(0x0958 + base));
  }
  return text;
}

// Code page 1252's characters beyond Latin-1, which ISCII holds after the
// Roman escape.
bool Cp1252Special(char16_t c) {
  static const U16 kSpecials = u"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
                               u"\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E"
                               u"\u0178";
  return kSpecials.find(c) != U16::npos;
}

// A character ISCII has no code for is SUB (a pair of surrogates one
// character); the dotted circle is INV only where it starts a word (after a
// digit or a danda too).
U16 AsSubstituted(const U16& text) {
  U16 out;
  bool word = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size();
    const bool indian = c >= 0x0900 && c < 0x0980;
    const bool held = (c < 0x80 || (c >= 0xA0 && c <= 0xFF && c != 0xEF) || Cp1252Special(c) || indian ||
                       (c == 0x25CC && !word) || c == 0x200C || c == 0x200D || c == 0x00AD) &&
                      !pair;
    out += held ? c : u'\x1A';
    i += pair;
    if (c != 0x200C && c != 0x200D && c != 0x00AD) word = WordGoesOnAfter(c) || (c == 0x25CC && held);
  }
  return out;
}

const NamedRule kShowNothing{"characters that show nothing",
                             "a joiner or a soft hyphen is read by the word it stands in: after a halant a joiner is "
                             "its halant's way, among a word's letters ZWJ is INV, elsewhere each is nothing (it "
                             "showed nothing there)",
                             AsRead};
const NamedRule kNukta{"letters with nukta",
                       "a consonant and the nukta is the letter with nukta that Unicode also has as one code point "
                       "(canonically the same), which ISCII holds as one",
                       NuktaComposed};
const NamedRule kSubstitute{"no ISCII code",
                            "a character ISCII has no code for (an emoji, the rupee sign) is SUB in its place, as "
                            "ICU writes it: the loss is told, where it stood",
                            AsSubstituted};
const NamedRule kFontDigits{"digits", "the display font draws the script's digits with the codes of the ASCII digits",
                            [](U16 t) {
                              for (char16_t& c : t)
                                if (c >= 0x0966 && c <= 0x096F) c = static_cast<char16_t>(u'0' + (c - 0x0966));
                              return t;
                            }};
const NamedRule kHalantWays{"halants drawn alike",
                            "where the font draws a halant's ways alike (a soft halant before a letter with no "
                            "half form, an explicit one at a word's end), its code reads back as the plain halant, "
                            "or the explicit one",
                            [](const U16& t) {
                              U16 out;
                              for (size_t i = 0; i < t.size(); ++i)
                                if (!((t[i] == 0x200C || t[i] == 0x200D) && i > 0 && t[i - 1] == 0x094D)) out += t[i];
                              return out;
                            }};
const NamedRule kSignAlone{"a sign on the dotted circle",
                           "the display font draws a sign that stands after no letter on its dotted circle, as it "
                           "draws INV and the sign: its code reads back as the sign alone (a browser draws that on "
                           "the dotted circle too)",
                           [](const U16& t) {
                             U16 out;
                             for (size_t i = 0; i < t.size(); ++i) {
                               const char16_t next = i + 1 < t.size() ? t[i + 1] : 0;
                               const bool sign = (next >= 0x0900 && next <= 0x0903) || (next >= 0x093A && next <= 0x094F);
                               if (!(t[i] == 0x25CC && sign)) out += t[i];
                             }
                             return out;
                           }};
const NamedRule kNasalAbove{"candrabindu drawn as anusvara",
                            "the display font draws the candrabindu over a sign or vowel that reaches above the line "
                            "(I, II, the E and O signs, AI, AU...) as the anusvara: its code reads back as the "
                            "anusvara",
                            [](U16 t) {
                              static const U16 kAbove = u"\u093F\u0940\u0945\u0946\u0947\u0948\u0949\u094A"
                                                        u"\u094B\u094C\u0908\u090D\u0910\u0911\u0912\u0913"
                                                        u"\u0914";
                              for (size_t i = 1; i < t.size(); ++i)
                                if (t[i] == 0x0901 && kAbove.find(t[i - 1]) != U16::npos) t[i] = 0x0902;
                              return t;
                            }};
const NamedRule kPageSub{"SUB in a page", "a page holds no control characters: SUB shows as \"?\"", [](U16 t) {
                           std::replace(t.begin(), t.end(), u'\x1A', u'?');
                           return t;
                         }};
const NamedRule kParagraphs{"line ends", "the document and the page end a line one way: CR LF is a paragraph, as LF",
                            [](const U16& t) {
                              U16 out;
                              for (size_t i = 0; i < t.size(); ++i)
                                if (!(t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n')) out += t[i];
                              return out;
                            }};

// One route pair's tally: the texts given each way, written, refused (by
// why), read back as they were, read back otherwise under a named rule, and
// wrong.
struct PairTally {
  PairTally(std::string n, std::vector<const NamedRule*> r) : name(std::move(n)), rules(std::move(r)) {}
  std::string name;
  std::vector<const NamedRule*> rules;
  int given = 0, written = 0, exact = 0, named = 0, backGiven = 0, backWritten = 0, backExact = 0;
  std::map<std::string, int> refused, byRule;
  std::vector<std::string> wrong;

  // A refusal for a reason the route names; none named is wrong.
  void Refused(const std::string& why, const std::string& where) {
    if (why.empty()) return wrong.push_back(name + ": refused, code 5, for no reason the route names: " + where);
    ++refused[why];
  }
  // Written, and read back otherwise as a rule of the format says for the
  // whole text, which is not compared.
  void Excuse(const NamedRule& r) {
    ++named;
    ++byRule[r.name];
    if (std::find(rules.begin(), rules.end(), &r) == rules.end()) rules.push_back(&r);
  }
  // The text given and what came back, compared in UTF-16: the same, or the
  // same under the pair's rules (each rule that changed either side counted).
  void Compare(const U16& given, const U16& back, const std::string& where) {
    if (back == given) return void(++exact);
    U16 a = given, b = back;
    for (const NamedRule* r : rules) a = r->apply(a), b = r->apply(b);
    if (a != b) return wrong.push_back(name + ": " + where + ": " + Parting(a, b));
    ++named;
    for (const NamedRule* r : rules)
      if (r->apply(given) != given || r->apply(back) != back) ++byRule[r->name];
  }
  // What the reverse route wrote, given to the route again: it must write
  // exactly what it wrote before.
  template <class Text>
  void Again(bool ok, const Text& first, const Text& again, const std::string& where) {
    ++backGiven;
    if (!ok) return wrong.push_back(name + ", back: " + where + ": refused");
    ++backWritten;
    if (again == first) return void(++backExact);
    wrong.push_back(name + ", back: " + where + ": " + Parting(first, again));
  }
  void Report() {
    std::printf("%s: %d texts, %d written, %d read back exactly, %d otherwise under a named rule, %zu wrong; "
                "written back by the reverse %d of %d, %d of them written again exactly\n",
                name.c_str(), given, written, exact, named, wrong.size(), backWritten, backGiven, backExact);
    for (const auto& [why, n] : refused) std::printf("    refused %5d: %s\n", n, why.c_str());
    for (const NamedRule* r : rules)
      if (byRule.count(r->name)) std::printf("    named   %5d: %s: %s\n", byRule[r->name], r->name, r->why);
    for (size_t i = 0; i < wrong.size() && i < 12; ++i) ADD_FAILURE() << wrong[i];
    EXPECT_TRUE(wrong.empty()) << name;
    EXPECT_EQ(given, written + [&] {
      int n = 0;
      for (const auto& [why, k] : refused) n += k;
      return n;
    }()) << name;
  }
};

std::string Where(const U16& text) { return Describe(text.substr(0, 40)); }

class RoutePairs : public qextest::StagedLibrarySuite<api_> {};

// Every text a route writes with success is read back by its reverse as the
// same text, or as a text the format cannot tell from it (the rules named in
// each pair, with why), and what the reverse route writes the route writes
// again exactly. Refusals are counted by why.

TEST_F(RoutePairs, Utf16AndIscii) {
  PairTally t{"UTF-16 and ISCII", {&kShowNothing, &kNukta, &kSubstitute}};
  for (const MixedText& m : MixedTexts()) {
    ++t.given;
    const auto iscii = Ask<std::string>(4 * m.text.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2Iscii("Hindi", Units(m.text), Count(m.text), o, n, e, QEX_LITTLE_ENDIAN);
    });
    if (!iscii.ok) {
      t.Refused("code " + std::to_string(iscii.error), Where(m.text));
      continue;
    }
    ++t.written;
    const Answer<U16> back = iscii.out.empty() ? Answer<U16>{true, 0, U16()} : UnicodeOf(iscii.out);
    if (!back.ok) {
      t.wrong.push_back("read back refused: " + Where(m.text));
      continue;
    }
    t.Compare(m.text, back.out, Where(m.text));
    if (back.out.empty()) continue;
    const auto again = Ask<std::string>(4 * back.out.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2Iscii("Hindi", Units(back.out), Count(back.out), o, n, e, QEX_LITTLE_ENDIAN);
    });
    t.Again(again.ok, iscii.out, again.out, Where(m.text));
  }
  t.Report();
}

TEST_F(RoutePairs, Utf16AndUtf8) {
  PairTally t{"UTF-16 and UTF-8", {}};
  for (const MixedText& m : MixedTexts()) {
    ++t.given;
    const auto utf8 = Ask<std::string>(3 * m.text.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2UTF8(Units(m.text), Count(m.text), o, n, e, QEX_LITTLE_ENDIAN);
    });
    if (!utf8.ok) {
      t.Refused("code " + std::to_string(utf8.error), Where(m.text));
      continue;
    }
    ++t.written;
    const U16 back = FromUtf8(utf8.out);
    t.Compare(m.text, back, Where(m.text));
    const auto again = Ask<std::string>(3 * back.size() + 8, [&](char* o, unsigned* n, int* e) {
      return api_.QEXUnicode2UTF8(Units(back), Count(back), o, n, e, QEX_LITTLE_ENDIAN);
    });
    t.Again(again.ok, utf8.out, again.out, Where(m.text));
  }
  t.Report();
}

// Why font code or phonetic text refuses a text, from what the text holds.
std::string WhyRefused(const MixedText& m, int error, bool latin) {
  if (error != QEX_ERROR_CONVERSION) return "code " + std::to_string(error);
  if (latin && m.english) return "Latin letters, which the display font has no codes for (code 5)";
  if (std::any_of(m.text.begin(), m.text.end(), [](char16_t c) { return c >= 0x80 && c <= 0xFF && c != 0xA0; }) ||
      std::any_of(m.text.begin(), m.text.end(), Cp1252Special))
    return "code page 1252 letters and signs after the Roman escape (code 5)";
  return std::string();
}

TEST_F(RoutePairs, Utf16AndFontCode) {
  PairTally t{"UTF-16 and font code", {&kShowNothing, &kNukta, &kSubstitute, &kFontDigits,
                                       &kHalantWays, &kSignAlone, &kNasalAbove}};
  for (const MixedText& m : MixedTexts()) {
    ++t.given;
    const auto fc = FontCodeOfUnicode(m.text);
    if (!fc.ok) {
      t.Refused(WhyRefused(m, fc.error, true), Where(m.text));
      continue;
    }
    ++t.written;
    if (fc.out.empty()) continue;
    const Answer<U16> back = UnicodeOfFontCode(fc.out);
    if (!back.ok) {
      t.wrong.push_back("read back refused (code " + std::to_string(back.error) + "): " + Where(m.text));
      continue;
    }
    t.Compare(m.text, back.out, Where(m.text));
    // What the reading wrote draws as the codes given.
    const auto again = FontCodeOfUnicode(back.out);
    t.Again(again.ok, fc.out, again.out, Where(m.text));
  }
  t.Report();
}

// The ISCII of every mixed text, as the API writes it.
const std::vector<std::pair<const MixedText*, std::string>>& MixedIscii() {
  static const std::vector<std::pair<const MixedText*, std::string>> texts = [] {
    std::vector<std::pair<const MixedText*, std::string>> out;
    for (const MixedText& m : MixedTexts()) {
      const auto iscii = Ask<std::string>(4 * m.text.size() + 8, [&](char* o, unsigned* n, int* e) {
        return api_.QEXUnicode2Iscii("Hindi", Units(m.text), Count(m.text), o, n, e, QEX_LITTLE_ENDIAN);
      });
      if (iscii.ok && !iscii.out.empty()) out.emplace_back(&m, iscii.out);
    }
    return out;
  }();
  return texts;
}

// ISCII through a route and back, compared as UTF-16 (as the ISCII
// converter reads both) under the pair's rules; what the reverse wrote goes
// through the route again. `markup`: the route keeps ISCII's markup (else the
// text given is without it). `excused`: a rule that says for a whole text how
// it reads back (none: it is compared).
// `every`: each text, or each of so many (a route whose calls are dear).
template <class There, class Back>
void IsciiPair(PairTally& t, There there, Back back, bool markup,
               const std::function<std::string(const MixedText&, int)>& why,
               const std::function<const NamedRule*(const MixedText&)>& excused = nullptr, size_t every = 1) {
  for (size_t k = 0; k < MixedIscii().size(); k += every) {
    const auto& [m, iscii] = MixedIscii()[k];
    ++t.given;
    const Answer<std::string> out = there(iscii);
    if (!out.ok) {
      t.Refused(why(*m, out.error), Where(m->text));
      continue;
    }
    ++t.written;
    if (const NamedRule* r = excused ? excused(*m) : nullptr) {
      t.Excuse(*r);
      continue;
    }
    const std::string given = markup ? iscii : Text(iscii);
    const Answer<std::string> read = out.out.empty() ? Answer<std::string>{true, 0, ""} : back(out.out);
    if (!read.ok) {
      t.wrong.push_back("read back refused (code " + std::to_string(read.error) + "): " + Where(m->text));
      continue;
    }
    if (read.out != given) {
      const Answer<U16> a = UnicodeOf(given), b = UnicodeOf(read.out);
      if (!a.ok || !b.ok) {
        t.wrong.push_back("read back as no text: " + Hex(read.out.substr(0, 60)));
        continue;
      }
      t.Compare(a.out, b.out, Where(m->text));
    } else {
      ++t.exact;
    }
    if (read.out.empty()) continue;
    const Answer<std::string> again = there(read.out);
    t.Again(again.ok, out.out, again.out, Where(m->text));
  }
  t.Report();
}

Answer<std::string> ByteRoute(int (*f)(const char*, int, char*, unsigned*, int*), const std::string& s) {
  return Ask<std::string>(6 * s.size() + 8, [&](char* o, unsigned* n, int* e) { return f(s.c_str(), Count(s), o, n, e); });
}

std::string ByCode(const MixedText&, int error) { return "code " + std::to_string(error); }

TEST_F(RoutePairs, IsciiAndFontCode) {
  PairTally t{"ISCII and font code", {&kFontDigits, &kHalantWays, &kSignAlone, &kNasalAbove}};
  IsciiPair(t, FontCodeOfIscii, IsciiOfFontCode, false,
            [](const MixedText& m, int e) { return WhyRefused(m, e, true); });
}

TEST_F(RoutePairs, IsciiAndPcIscii) {
  PairTally t{"ISCII and PC-ISCII", {}};
  IsciiPair(
      t, [](const std::string& s) { return ByteRoute(api_.QEXISCII2PCISCII, s); },
      [](const std::string& s) { return ByteRoute(api_.QEXPCISCII2ISCII, s); }, true, ByCode);
}

TEST_F(RoutePairs, IsciiAndSevenBitIscii) {
  PairTally t{"ISCII and 7-bit ISCII", {}};
  IsciiPair(
      t, [](const std::string& s) { return ByteRoute(api_.QEXISCII27BITISCII, s); },
      [](const std::string& s) { return ByteRoute(api_.QEX7BITISCII2ISCII, s); }, true, ByCode);
}

const NamedRule kEnglishAsHindi{
    "English words read as Hindi",
    "phonetic text is Roman letters: an English word that touches no Indian letter passes into it as it is, and "
    "phonetic text reads every such run as the language's letters (nothing in it tells English apart)",
    [](const U16& t) { return t; }};

TEST_F(RoutePairs, IsciiAndPhonetic) {
  PairTally t{"ISCII and phonetic text", {}};
  IsciiPair(t, ToPhonetic, FromPhonetic, false, [](const MixedText& m, int e) { return WhyRefused(m, e, false); },
            [](const MixedText& m) { return m.english ? &kEnglishAsHindi : nullptr; });
}

// The page read as a browser shows it; no route reads it back into ISCII.
// A page is dear to make (the editor engine renders it): every fourth text.
TEST_F(RoutePairs, IsciiToHtmlAndRtf) {
  constexpr size_t kEvery = 4;
  PairTally html{"ISCII to HTML, read as a browser shows it", {&kPageSub, &kParagraphs}};
  IsciiPair(
      html,
      [](const std::string& s) {
        return Ask<std::string>(64 * s.size() + 4096, [&](char* o, unsigned* n, int* e) {
          return api_.QEXIscii2Html("Hindi", "", s.c_str(), Count(s), o, n, e);
        });
      },
      [](const std::string& page) {
        Answer<std::string> a;
        a.ok = qextest::ReadHtmlAsShown(api_, page, &a.out);
        a.error = a.ok ? 0 : -1;
        return a;
      },
      true, ByCode, nullptr, kEvery);
  PairTally rtf{"ISCII to RTF", {}};
  for (size_t k = 0; k < MixedIscii().size(); k += kEvery) {
    const auto& [m, iscii] = MixedIscii()[k];
    ++rtf.given;
    const auto a = Ask<std::string>(64 * iscii.size() + 4096, [&](char* o, unsigned* n, int* e) {
      return api_.QEXIscii2RTF("Hindi", "", iscii.c_str(), Count(iscii), o, n, e);
    });
    if (a.ok) rtf.wrong.push_back("written, with no RTF filter in the suite");
    else
      rtf.Refused(a.error == QEX_ERROR_CONVERSION ? "the suite has no RTF filter (code 5)" : ByCode(*m, a.error),
                  Where(m->text));
  }
  rtf.Report();
}

}  // namespace qexroutes
