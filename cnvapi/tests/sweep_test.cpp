// Every route of the conversion API there and back, as an outside program
// calls it: ISCII and UTF-16, UTF-8, PC-ISCII, 7-bit ISCII, phonetic text,
// the display font's code (from ISCII and from UTF-16) and the HTML export.
// Each code point of U+0900 to U+097F and the digits of the nine scripts goes
// alone, between English words, inside a Hindi word, and in a text with
// English at its start, middle and end; the phonetic and font-code routes also
// take every word of the Hindi dictionary, and 7-bit ISCII every byte and
// every pair of bytes and every word of the dictionary, alone and together. What comes back is what went in,
// or one of the exceptions listed below with its reason; each exception met
// is counted and printed, and one that is never met fails (the list holds
// nothing the routes do not need).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "api_loader.h"
#include "html_reading.h"
#include "hindi_dictionary.h"

namespace {

using qextest::Api;
using U16 = std::u16string;

Api api_;

class Sweep : public qextest::StagedLibrarySuite<api_> {};

// ---- the routes ---------------------------------------------------------------------

// A conversion into a buffer with room for anything; false when it fails.
template <class Out, class Call>
bool Run(size_t room, Out* out, Call call) {
  out->assign(room + 1, 0);
  unsigned length = static_cast<unsigned>(room);
  int error = -1;
  if (!call(out->data(), &length, &error)) {
    out->clear();
    return false;
  }
  out->resize(length);
  return true;
}

int Count(const std::string& s) { return static_cast<int>(s.size()); }
int Count(const U16& s) { return static_cast<int>(s.size()); }
const QEXWCHAR* Units(const U16& s) { return reinterpret_cast<const QEXWCHAR*>(s.c_str()); }

bool ToIscii(const U16& text, std::string* iscii) {
  return Run(4 * text.size() + 8, iscii, [&](char* o, unsigned* n, int* e) {
    return api_.QEXUnicode2Iscii("Hindi", Units(text), Count(text), o, n, e, QEX_LITTLE_ENDIAN);
  });
}

bool FromIscii(const std::string& iscii, U16* text) {
  if (iscii.empty()) return text->clear(), true;
  return Run(3 * iscii.size() + 8, text, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXIscii2Unicode("Hindi", iscii.c_str(), Count(iscii), reinterpret_cast<QEXWCHAR*>(o), n, e,
                                 QEX_LITTLE_ENDIAN);
  });
}

typedef int (*ByteRoute)(const char*, int, char*, unsigned*, int*);

// ISCII through a byte conversion and back.
bool Through(const std::string& iscii, ByteRoute there, size_t growth, ByteRoute back, std::string* out) {
  std::string middle;
  if (!Run(growth * iscii.size() + 8, &middle, [&](char* o, unsigned* n, int* e) {
        return there(iscii.c_str(), Count(iscii), o, n, e);
      }))
    return false;
  if (middle.empty()) return out->clear(), true;
  return Run(4 * middle.size() + 8, out,
             [&](char* o, unsigned* n, int* e) { return back(middle.c_str(), Count(middle), o, n, e); });
}

bool ThroughPhonetic(const std::string& iscii, std::string* out) {
  std::string roman;
  if (!Run(6 * iscii.size() + 8, &roman, [&](char* o, unsigned* n, int* e) {
        return api_.QEXIscii2Phonetic("Hindi", iscii.c_str(), Count(iscii), o, n, e);
      }))
    return false;
  if (roman.empty()) return out->clear(), true;
  return Run(6 * roman.size() + 8, out, [&](char* o, unsigned* n, int* e) {
    return api_.QEXPhonetic2Iscii("Hindi", roman.c_str(), Count(roman), o, n, e);
  });
}

bool FontCodeToIscii(const std::string& fc, std::string* out) {
  if (fc.empty()) return out->clear(), true;
  return Run(4 * fc.size() + 8, out, [&](char* o, unsigned* n, int* e) {
    return api_.QEXFC2Iscii("Hindi", "HINtarv0", fc.c_str(), Count(fc), o, n, e);
  });
}

bool ThroughFontCode(const std::string& iscii, std::string* out) {
  std::string fc;
  if (!Run(5 * iscii.size() + 8, &fc, [&](char* o, unsigned* n, int* e) {
        return api_.QEXIscii2FC("Hindi", "", iscii.c_str(), Count(iscii), o, n, e);
      }))
    return false;
  return FontCodeToIscii(fc, out);
}

// UTF-16 to the font's code and back to UTF-16, the two chained exports.
bool UnicodeThroughFontCode(const U16& text, U16* out) {
  std::string fc;
  if (!Run(20 * text.size() + 8, &fc, [&](char* o, unsigned* n, int* e) {
        return api_.QEXUnicode2FC(Units(text), Count(text), "Hindi", "", o, n, e, QEX_LITTLE_ENDIAN);
      }))
    return false;
  if (fc.empty()) return out->clear(), true;
  return Run(12 * fc.size() + 8, out, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXFC2Unicode("Hindi", "", fc.c_str(), Count(fc), reinterpret_cast<QEXWCHAR*>(o), n, e,
                              QEX_LITTLE_ENDIAN);
  });
}

bool ThroughUtf8(const U16& text, U16* out) {
  std::string utf8;
  if (!Run(3 * text.size() + 8, &utf8, [&](char* o, unsigned* n, int* e) {
        return api_.QEXUnicode2UTF8(Units(text), Count(text), o, n, e, QEX_LITTLE_ENDIAN);
      }))
    return false;
  return Run(utf8.size() + 8, out, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXUTF82Unicode(utf8.c_str(), Count(utf8), reinterpret_cast<QEXWCHAR*>(o), n, e, QEX_LITTLE_ENDIAN);
  });
}

bool ThroughHtml(const std::string& iscii, std::string* out) {
  std::string html;
  if (!Run(64 * iscii.size() + 4096, &html, [&](char* o, unsigned* n, int* e) {
        return api_.QEXIscii2Html("Hindi", "", iscii.c_str(), Count(iscii), o, n, e);
      }))
    return false;
  return qextest::ReadHtmlAsShown(api_, html, out);
}

// ---- the texts and the exceptions -------------------------------------------------------

enum Context { kAlone, kAmongEnglish, kInHindiWord, kMixed };
const char* const kContextNames[] = {"alone", "between English words", "inside a Hindi word",
                                     "English at the start, middle and end"};

U16 InContext(char16_t c, Context context) {
  const U16 x(1, c);
  switch (context) {
    case kAlone: return x;
    case kAmongEnglish: return u"abc " + x + u" def";
    case kInHindiWord: return u"\u0915\u092E" + x + u"\u0932";  // ka ma X la
    case kMixed: return u"abc \u0915\u092E" + x + u"\u0932 def \u0915\u092E" + x + u"\u0932 ghi";
  }
  return x;
}

bool Between(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }
bool Digit(char16_t c) { return (c & 0x7F) >= 0x66 && (c & 0x7F) <= 0x6F && c >= 0x0900 && c < 0x0D80; }
bool English(Context context) { return context == kAmongEnglish || context == kMixed; }

// The code points of U+0900 to U+097F that ISCII has no code for (its table
// holds the rest; U+0904, U+0952 and U+0970 are written as pairs).
bool NoIscii(char16_t c) {
  return c == 0x0900 || c == 0x093A || c == 0x093B || c == 0x094E || c == 0x094F || c == 0x0951 ||
         Between(c, 0x0953, 0x0957) || Between(c, 0x0971, 0x097F);
}

struct Exception {
  const char* route;  // "" for every route
  const char* reason;
  std::function<bool(char16_t c, Context context)> applies;
  // What the route gives instead, from what ISCII gives (none: not checked).
  std::function<U16(U16 viaIscii)> gives = nullptr;
  bool fails = false;     // the route refuses the text
  bool required = true;   // an exception the routes must meet (else it is stale)
};

U16 SubAsQuestionMark(U16 text) {
  std::replace(text.begin(), text.end(), u'\x1A', u'?');
  return text;
}

const Exception kExceptions[] = {
    {"", "ISCII has no code for the character: SUB stands in its place on every route (as ICU writes it)",
     [](char16_t c, Context) { return NoIscii(c); }},
    {"phonetic", "phonetic text is Roman letters: an English word in it is read as Hindi (English passes into it as it is)",
     [](char16_t, Context x) { return English(x); }},
    {"font code", "the display font's code is one script's: it draws letters of its own at the codes of the Roman letters, and has none for these: the call fails",
     [](char16_t, Context x) { return English(x); }, nullptr, true},
    {"font code", "the display font draws the script's digits with the codes of the ASCII digits, which read back as ASCII digits",
     [](char16_t c, Context) { return Digit(c) && c < 0x0980; }},
    {"font code", "another script's letters have no code in the Hindi display font (they would read back as Devanagari): the call fails",
     [](char16_t c, Context) { return c >= 0x0980; }, nullptr, true},
    {"phonetic", "another script's letters have no Hindi phonetic spelling (they would read back as Devanagari): the call fails",
     [](char16_t c, Context) { return c >= 0x0980; }, nullptr, true},
    {"HTML", "another script's letters need that language's data, which is not installed: the call fails",
     [](char16_t c, Context) { return c >= 0x0980; }, nullptr, true},
    {"HTML", "SUB, which stands for a character ISCII has no code for, shows as \"?\" in the document (a page holds no control characters)",
     [](char16_t c, Context) { return NoIscii(c); }, SubAsQuestionMark},
};

struct Tally {
  std::map<std::string, int> met;  // by route and reason
  std::vector<std::string> failures;
  int checked = 0;
};

std::string Describe(const U16& text) {
  std::string out;
  char hex[8];
  for (char16_t c : text) {
    std::snprintf(hex, sizeof hex, "%04X ", static_cast<unsigned>(c));
    out += hex;
  }
  return out;
}

// One route's answer for one text: right, an exception of the list, or a
// failure.
void Judge(Tally& tally, const char* route, char16_t c, Context context, const U16& text, bool ok, const U16& back,
           const U16* viaIscii) {
  ++tally.checked;
  if (ok && back == text) return;
  for (const Exception& x : kExceptions) {
    if ((*x.route && std::string(x.route) != route) || !x.applies(c, context)) continue;
    // A character ISCII cannot hold: every route gives what ISCII gives.
    if (!*x.route && viaIscii && !(ok && back == *viaIscii)) continue;
    if (x.gives && viaIscii && !(ok && back == x.gives(*viaIscii))) continue;
    if (x.fails && ok) continue;
    ++tally.met[std::string(route) + ": " + x.reason];
    return;
  }
  char cp[8];
  std::snprintf(cp, sizeof cp, "%04X", static_cast<unsigned>(c));
  tally.failures.push_back(std::string(route) + " U+" + cp + " " + kContextNames[context] + (ok ? "" : " (failed)") +
                           ": " + Describe(text) + "-> " + Describe(back));
}

TEST_F(Sweep, EveryRouteGivesEveryCharacterBack) {
  std::vector<char16_t> characters;
  for (char16_t c = 0x0900; c <= 0x097F; ++c) characters.push_back(c);
  for (char16_t base : {0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66})
    for (int d = 0; d < 10; ++d) characters.push_back(static_cast<char16_t>(base + d));
  Tally tally;
  for (char16_t c : characters) {
    for (Context context : {kAlone, kAmongEnglish, kInHindiWord, kMixed}) {
      const U16 text = InContext(c, context);
      std::string iscii;
      ASSERT_TRUE(ToIscii(text, &iscii)) << Describe(text);
      U16 viaIscii;
      const bool isciiOk = FromIscii(iscii, &viaIscii);
      Judge(tally, "ISCII", c, context, text, isciiOk, viaIscii, nullptr);
      U16 back;
      bool ok = ThroughUtf8(text, &back);
      Judge(tally, "UTF-8", c, context, text, ok, back, nullptr);
      auto judgeIscii = [&](const char* route, bool converted, const std::string& result) {
        U16 read;
        const bool ok = converted && FromIscii(result, &read);
        Judge(tally, route, c, context, text, ok, read, &viaIscii);
      };
      std::string result;
      judgeIscii("PC-ISCII", Through(iscii, api_.QEXISCII2PCISCII, 1, api_.QEXPCISCII2ISCII, &result), result);
      judgeIscii("7-bit ISCII", Through(iscii, api_.QEXISCII27BITISCII, 4, api_.QEX7BITISCII2ISCII, &result), result);
      judgeIscii("phonetic", ThroughPhonetic(iscii, &result), result);
      judgeIscii("font code", ThroughFontCode(iscii, &result), result);
      judgeIscii("HTML", ThroughHtml(iscii, &result), result);
      ok = UnicodeThroughFontCode(text, &back);
      Judge(tally, "font code", c, context, text, ok, back, &viaIscii);
    }
  }
  std::printf("%d answers checked over %zu characters in 4 places each\n", tally.checked, characters.size());
  int total = 0;
  for (const auto& [what, n] : tally.met) {
    std::printf("%5d  %s\n", n, what.c_str());
    total += n;
  }
  std::printf("%5d  exceptions in all\n", total);
  for (const Exception& x : kExceptions) {
    if (!x.required) continue;
    bool met = false;
    for (const auto& [what, n] : tally.met) met = met || what.find(x.reason) != std::string::npos;
    EXPECT_TRUE(met) << "never needed: " << x.reason;
  }
  for (size_t i = 0; i < tally.failures.size() && i < 60; ++i) ADD_FAILURE() << tally.failures[i];
  EXPECT_TRUE(tally.failures.empty()) << tally.failures.size() << " answers are neither right nor an exception";
}

// ---- 7-bit ISCII, byte by byte --------------------------------------------------------------

// ISCII to 7-bit ISCII and back, each call in a buffer of the room the
// header's route needs; false when either call fails. The 7-bit text is
// handed out too.
bool ThroughSevenBit(const std::string& iscii, std::string* out, std::string* seven = nullptr) {
  std::string middle;
  if (!Run(6 * iscii.size() + 8, &middle, [&](char* o, unsigned* n, int* e) {
        return api_.QEXISCII27BITISCII(iscii.c_str(), Count(iscii), o, n, e);
      }))
    return false;
  if (seven) *seven = middle;
  if (middle.empty()) return out->clear(), true;
  return Run(4 * middle.size() + 8, out, [&](char* o, unsigned* n, int* e) {
    return api_.QEX7BITISCII2ISCII(middle.c_str(), Count(middle), o, n, e);
  });
}

std::string HexBytes(const std::string& s) {
  std::string out;
  char hex[4];
  for (unsigned char c : s) std::snprintf(hex, sizeof hex, "%02X ", c), out += hex;
  return out;
}

// Every byte and every pair of bytes (every text of one or two bytes, the
// zero aside), and every escape (0xEF and every byte) before each kind of
// byte that may follow it (a blank, punctuation, a digit, an English letter,
// a Hindi letter, another escape, 0xEF alone), goes to 7-bit ISCII, which is
// ASCII, and comes back as it was; neither call fails. (In 7-bit text the
// byte after a 'z' belongs to its word: a spelling that ended in 'z' took the
// separator after it.)
TEST_F(Sweep, SevenBitGivesEveryByteAndEveryPairBack) {
  int checked = 0, wrong = 0;
  auto check = [&](const std::string& iscii) {
    ++checked;
    std::string back, seven;
    const bool ok = ThroughSevenBit(iscii, &back, &seven);
    const bool ascii = std::all_of(seven.begin(), seven.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ok && ascii && back == iscii) return;
    if (++wrong <= 30)
      ADD_FAILURE() << HexBytes(iscii) << "-> \"" << seven << "\" -> " << (ok ? HexBytes(back) : "(failed)");
  };
  for (int a = 1; a < 256; ++a) {
    check(std::string(1, static_cast<char>(a)));
    for (int b = 1; b < 256; ++b) check(std::string{static_cast<char>(a), static_cast<char>(b)});
  }
  const int pairs = checked;
  for (int b = 1; b < 256; ++b)
    for (const char* after : {" ", ".", ",", "-", "1", "a", "z", "\xB3", "\xEF\x42\xB3", "\xEF"})
      check("\xEF" + std::string(1, static_cast<char>(b)) + after);
  std::printf("7-bit ISCII: %d texts of one and two bytes, %d escapes before what may follow them, %d wrong\n",
              pairs, checked - pairs, wrong);
  EXPECT_EQ(pairs, 255 + 255 * 255);
  EXPECT_EQ(wrong, 0);
  // 7-bit text written before the escape of 'z' had a spelling of its own
  // still reads, before a letter as it was written there.
  char out[64];
  unsigned length = sizeof out - 1;
  int error = -1;
  ASSERT_TRUE(api_.QEX7BITISCII2ISCII("xz@zzka", 7, out, &length, &error));
  EXPECT_EQ(HexBytes(std::string(out, length)), HexBytes("\xEF\x7A\xB3"));
}

// A marked word that has no ISCII is no success: the call fails with its code
// and writes nothing; a word whose ISCII is longer than its spelling converts.
TEST_F(Sweep, SevenBitThatDoesNotConvertFails) {
  struct Case {
    std::string seven;
    bool ok;
  } cases[] = {{"xq", false}, {"ab xq cd", false}, {"xstrI", true}, {"Visit xOsTreliyA now", true}};
  for (const Case& c : cases) {
    char out[64];
    std::memset(out, 0x55, sizeof out);
    unsigned length = sizeof out - 1;
    int error = -1;
    const int ok = api_.QEX7BITISCII2ISCII(c.seven.c_str(), Count(c.seven), out, &length, &error);
    EXPECT_EQ(ok != 0, c.ok) << c.seven;
    EXPECT_EQ(error, c.ok ? QEX_ERROR_NONE : QEX_ERROR_CONVERSION) << c.seven;
    if (!c.ok) {
      EXPECT_EQ(out[0], 0x55) << c.seven;
    }
  }
}

// ---- the dictionary ---------------------------------------------------------------------

U16 FromUtf8(const std::string& utf8) {
  U16 out;
  EXPECT_TRUE(Run(utf8.size() + 8, &out, [&](char16_t* o, unsigned* n, int* e) {
    return api_.QEXUTF82Unicode(utf8.c_str(), Count(utf8), reinterpret_cast<QEXWCHAR*>(o), n, e, QEX_LITTLE_ENDIAN);
  }));
  return out;
}

std::vector<U16> Lines(const U16& text) {
  std::vector<U16> lines;
  size_t from = 0;
  for (size_t at; (at = text.find(u'\n', from)) != U16::npos; from = at + 1) lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  return lines;
}

// Every word of the Hindi spelling dictionary (Debian's hunspell-hi) through
// the phonetic, the font-code and the 7-bit routes, one word a line, and
// through 7-bit ISCII each word alone.
TEST_F(Sweep, EveryDictionaryWordComesBack) {
  const std::vector<std::string> words = testsupport::HindiDictionaryWords();
  if (words.empty()) GTEST_SKIP() << testsupport::kNoHindiDictionary;
  std::string all;
  for (const std::string& w : words) all += (all.empty() ? "" : "\n") + w;
  const U16 text = FromUtf8(all);
  const std::vector<U16> original = Lines(text);
  ASSERT_EQ(original.size(), words.size());
  std::string iscii;
  ASSERT_TRUE(ToIscii(text, &iscii));
  // ISCII itself gives each word back, but for the letters with nukta that
  // Unicode also has as one code point: ISCII gives those (the same text,
  // canonically). What ISCII gives is what the other routes must give.
  U16 viaIscii;
  ASSERT_TRUE(FromIscii(iscii, &viaIscii));
  const std::vector<U16> expected = Lines(viaIscii);
  ASSERT_EQ(expected.size(), words.size());
  int composed = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    if (expected[i] == original[i]) continue;
    U16 word = original[i];
    static const U16 kBases = u"\u0915\u0916\u0917\u091C\u0921\u0922\u092B\u092F";
    for (size_t k = 0; k + 1 < word.size(); ++k) {
      const size_t base = kBases.find(word[k]);
      if (base != U16::npos && word[k + 1] == 0x093C) word.replace(k, 2, 1, static_cast<char16_t>(0x0958 + base));
    }
    EXPECT_EQ(Describe(word), Describe(expected[i])) << "ISCII changes " << words[i];
    ++composed;
  }
  std::printf("ISCII: %zu words, %d with a nukta letter given as its one code point\n", words.size(), composed);
  // The font's code cannot tell these from the sign the font draws for them.
  // वहीँ and सूचनाऐँ: the candrabindu over a vowel sign above the line is drawn
  // as the anusvara.
  const std::set<U16> kFontExceptions = {u"\u0935\u0939\u0940\u0901",
                                        u"\u0938\u0942\u091A\u0928\u093E\u0910\u0901"};
  struct {
    const char* route;
    bool (*through)(const std::string&, std::string*);
    const std::set<U16>* exceptions;
  } routes[] = {{"phonetic", ThroughPhonetic, nullptr},
                {"font code", ThroughFontCode, &kFontExceptions},
                {"7-bit ISCII", [](const std::string& in, std::string* out) { return ThroughSevenBit(in, out); }, nullptr}};
  for (const auto& route : routes) {
    std::string result;
    ASSERT_TRUE(route.through(iscii, &result)) << route.route;
    U16 back;
    ASSERT_TRUE(FromIscii(result, &back)) << route.route;
    const std::vector<U16> lines = Lines(back);
    ASSERT_EQ(lines.size(), expected.size()) << route.route;
    int differ = 0, excepted = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == expected[i]) continue;
      if (route.exceptions && route.exceptions->count(expected[i])) {
        ++excepted;
        continue;
      }
      if (++differ <= 20) ADD_FAILURE() << route.route << ": " << words[i] << " -> " << Describe(lines[i]);
    }
    std::printf("%s: %zu words, %d come back otherwise (listed exceptions), %d wrong\n", route.route, words.size(),
                excepted, differ);
    EXPECT_EQ(differ, 0) << route.route;
    if (route.exceptions) {
      EXPECT_EQ(excepted, static_cast<int>(route.exceptions->size())) << route.route;
    }
  }
  // 7-bit ISCII word by word: each word alone has no room but its own.
  const std::vector<std::string> isciiWords = [&] {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = iscii.find('\n', from)) != std::string::npos; from = at + 1) out.push_back(iscii.substr(from, at - from));
    out.push_back(iscii.substr(from));
    return out;
  }();
  ASSERT_EQ(isciiWords.size(), words.size());
  int wrong = 0;
  for (size_t i = 0; i < isciiWords.size(); ++i) {
    std::string back, seven;
    const bool ok = ThroughSevenBit(isciiWords[i], &back, &seven);
    if (ok && back == isciiWords[i]) continue;
    if (++wrong <= 20) ADD_FAILURE() << "7-bit ISCII word alone: " << words[i] << " -> " << seven << (ok ? "" : " (failed)");
  }
  std::printf("7-bit ISCII word by word: %zu words, %d wrong\n", words.size(), wrong);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
