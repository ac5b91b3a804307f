// vok in the staged suite, with tarvo and Ostel as "vok.ini" names them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/ustring.h>

#include "engine/ids.h"
#include "engine/syllable_codec.h"
#include "engine/syllable_text.h"
#include "vok_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kSuite = std::string(VORPEL_STAGE_DIR) + "/suite/";

class VokSuite : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    for (const char* file : {"vok.so", "vok.ini", "tarvo.so", "qel/brenvol.so", "qel/Hindi/lsm.ini"})
      ASSERT_TRUE(fs::exists(kSuite + file)) << file;
    if (!fs::exists(kSuite + "ostel.so")) GTEST_SKIP() << "ostel.so is not staged";
    ASSERT_TRUE(api_.Load(kSuite + "vok.dll"));
  }
  void TearDown() override {
    if (manager_) api_.FreeAppLSM(manager_);
    api_.Unload();
    TempRoot::TearDown();
  }
  CAppLSM* Hindi() {
    manager_ = api_.GetAppLSMLog(&log_, kLangHindi);
    return manager_;
  }

  voktest::VokApi api_;
  CAppLSM* manager_ = nullptr;
  testsupport::RecordingLog log_;
};

TEST_F(VokSuite, LanguageLookupsNeedNoManager) {
  std::pair<const char*, int> ids[] = {{"Hindi", 1},  {"hindi", 1},     {"HINDI", 1},   {"Hindi ", -1},
                                       {"", -1},      {"English", 0},   {"Arabic", 13}, {"Urdu", -1},
                                       {nullptr, -1}};
  for (auto [name, id] : ids) EXPECT_EQ(api_.GetLanguageID(name), id) << (name ? name : "null");
  EXPECT_STREQ(api_.GetLanguageName(13), "Arabic");
  EXPECT_STREQ(api_.GetLanguageName(0), "English");
  for (int id : {14, -1, kAllLanguages}) EXPECT_EQ(api_.GetLanguageName(id), nullptr) << id;
}

TEST_F(VokSuite, StartsWithTarvoAndOstel) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  for (int l : {kLangHindi, kLangEnglish}) EXPECT_EQ(m->IsLanguageLoaded(l), 1) << l;
  for (int s : {kScriptDevanagari, kScriptEnglish}) EXPECT_EQ(m->IsScriptLoaded(s), 1) << s;
  // Two vendors: tarvo (V0) first, Ostel (V3) last.
  EXPECT_TRUE(log_.Has("CIAppLSM::CreateScript::vendor 0 created script 2"));
  EXPECT_TRUE(log_.Has("CIAppLSM::CreateScript::vendor 1 created script 0"));
  EXPECT_FALSE(log_.Has("asking vendor 2"));
  EXPECT_EQ(m->GetLanguageID("Hindi"), 1);
  EXPECT_STREQ(m->GetLanguageName(kAllLanguages), "");
  EXPECT_STREQ(m->GetLanguageName(kLangHindi), "Hindi");
  EXPECT_STREQ(m->GetDefaultFont(kScriptDevanagari), "HINtarv0");
  const char* english = m->GetDefaultFont(kScriptEnglish);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(m->IsFontOfScript(kScriptEnglish, english), 1);
  EXPECT_EQ(m->GetScriptOfFont("HINtarv0"), kScriptDevanagari);
  EXPECT_EQ(m->IsFontOfScript(kScriptEnglish, "HINtarv0"), 0);  // tarvo leaves the flag at 0
}

TEST_F(VokSuite, HindiIsciiToDisplayCodes) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  char dst[3 * kAppLSMFontCodePerByte + 1] = {};
  m->SC2FC(kScriptDevanagari, "\xB3\xDB\xB3", 3, dst, "HINtarv0");
  EXPECT_EQ(std::string(dst), "\x75\x47\xF2\x47\xF2");
}

TEST_F(VokSuite, InscriptKeyGivesIscii) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  int keyboard = m->GetKeyboardID(kLangHindi, "Inscript");
  EXPECT_EQ(m->IsInscriptKeyboard(kLangHindi, keyboard), 1);
  char out[16] = {};
  int length = 0;
  m->KC2LC(kLangHindi, keyboard, 'K', 1, 0x25, 0, out, &length);
  EXPECT_EQ(std::string(out), "\xB3");
  EXPECT_EQ(length, 1);
}

TEST_F(VokSuite, HindiDisplayCodesBackToIscii) {
  bool ruleFile = false;
  for (const auto& entry : fs::directory_iterator(kSuite + "qel/Hindi"))
    if (entry.path().extension() == ".rul") ruleFile = true;
  if (!ruleFile) GTEST_SKIP() << "no rule file in qel/Hindi yet";
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  char out[64] = {};
  m->FC2SC(kScriptDevanagari, "\x75\x47\xF2\x47\xF2", 5, out, sizeof out, "HINtarv0");
  EXPECT_EQ(std::string(out), "\xB3\xDB\xB3");
}

// Managers made and freed over and over leave nothing behind: the sanitizers
// report any leak when the test ends, and the vendors are unloaded each time.
TEST_F(VokSuite, ManagersComeAndGoWithoutLeaks) {
  for (int i = 0; i < 8; ++i) {
    CAppLSM* m = api_.GetAppLSM(i % 2 ? kAllLanguages : kLangHindi);
    ASSERT_NE(m, nullptr) << i;
    EXPECT_NE(GetModuleHandleA((kSuite + "tarvo.so").c_str()), nullptr);
    api_.FreeAppLSM(m);
    EXPECT_EQ(GetModuleHandleA((kSuite + "tarvo.so").c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleA((kSuite + "ostel.so").c_str()), nullptr);
  }
}

// The keyboard names of a language, in id order.
std::vector<std::string> KeyboardNames(CAppLSM* m, int language) {
  std::vector<std::string> names;
  m->EnumKeyboards(
      language,
      [](const char* name, int, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(name ? name : "");
        return 1;
      },
      &names);
  return names;
}

// Keyboard 1, the keyboard of the initial settings that a program selecting no
// keyboard types with, is the language's default keyboard, Inscript.
TEST_F(VokSuite, KeyboardOneOfTheShippedHindiIsInscript) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->GetKeyboardName(kLangHindi, 1), "Inscript");
  // The phonetic library named in the shipped lsm.ini lies inside the suite, so
  // all three keyboards are there.
  EXPECT_EQ(KeyboardNames(m, kLangHindi), (std::vector<std::string>{"Phonetic", "Inscript", "Typewriter"}));
}

// A copy of the suite that a test may change, with vok loaded from it.
class CopiedSuite : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    if (!fs::exists(kSuite + "ostel.so") || !fs::exists(kSuite + "glimbar.so")) GTEST_SKIP() << "suite not staged";
    suite_ = testsupport::CopyStagedSuite(Root());
  }
  void TearDown() override {
    if (manager_) api_.FreeAppLSM(manager_);
    api_.Unload();
    TempRoot::TearDown();
  }
  CAppLSM* Start(int language) {
    if (!api_.module && !api_.Load(suite_ + "vok.dll")) return nullptr;
    manager_ = api_.GetAppLSMLog(&log_, language);
    return manager_;
  }
  std::string suite_;
  voktest::VokApi api_;
  CAppLSM* manager_ = nullptr;
  testsupport::RecordingLog log_;
};

// A damaged English keyboard file takes English down, not Hindi.
TEST_F(CopiedSuite, ABrokenEnglishKeyboardLosesEnglishOnly) {
  std::string bin = suite_ + "eng/enqwk.bin";
  ASSERT_TRUE(fs::exists(bin));
  fs::resize_file(bin, fs::file_size(bin) / 2);
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->IsLanguageLoaded(kLangHindi), 1);
  EXPECT_EQ(m->IsLanguageLoaded(kLangEnglish), 0);
  api_.FreeAppLSM(manager_);
  manager_ = nullptr;
  EXPECT_EQ(Start(kLangEnglish), nullptr);  // asked for English itself: no manager
}

// A phonetic library path of lsm.ini that climbs out of the suite is refused:
// the library is never loaded, and the keyboard is dropped.
TEST_F(CopiedSuite, APhoneticLibraryOutsideTheSuiteIsRefused) {
  std::string outside = Root() + "/probe.so";
  fs::copy_file(suite_ + "glimbar.so", outside);
  std::string ini = testsupport::ReadText(suite_ + "qel/Hindi/lsm.ini");
  size_t at = ini.find("..\\..\\glimbar.so");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, std::strlen("..\\..\\glimbar.so"), "..\\..\\..\\probe.so");
  testsupport::WriteText(suite_ + "qel/Hindi/lsm.ini", ini);
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(KeyboardNames(m, kLangHindi), (std::vector<std::string>{"Inscript", "Typewriter"}));
  EXPECT_EQ(GetModuleHandleA(outside.c_str()), nullptr);
  EXPECT_TRUE(log_.Has("lies outside the suite"));
  // The keyboards after it keep their ids: keyboard 1, the default, is still
  // Inscript, and keyboard 0 is no keyboard.
  EXPECT_STREQ(m->GetKeyboardName(kLangHindi, 1), "Inscript");
  EXPECT_STREQ(m->GetKeyboardName(kLangHindi, 2), "Typewriter");
  EXPECT_EQ(m->IsKeyboardValid(kLangHindi, 0), 0);
  EXPECT_EQ(m->GetKeyboardID(kLangHindi, "Typewriter"), 2);
}

// Where two texts part: the offset, the lengths, and the bytes around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  std::string out = "apart at " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " +
                    std::to_string(b.size()) + ":";
  const size_t from = i > 12 ? i - 12 : 0;
  for (const std::string* text : {&a, &b}) {
    char hex[4];
    out += " |";
    for (size_t k = from; k < i + 12 && k < text->size(); ++k) {
      std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>((*text)[k]));
      out += hex;
    }
  }
  return out;
}

// A syllable no Hindi word is written with: a vowel sign on no consonant (as
// a second sign), or a nukta (0xE9) on anything but a consonant Unicode has a
// nukta form of (ka kha ga ja dda ddha pha ya, na ra lla), a vowel, a halant
// (the soft halant), candrabindu (om) or danda (avagraha).
bool OddSyllable(const std::string& word) {
  auto consonant = [](unsigned char c) { return c >= 0xB3 && c <= 0xD8; };
  for (size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    const auto before = i > 0 ? static_cast<unsigned char>(word[i - 1]) : 0;
    if (c >= 0xDA && c <= 0xE7 && !consonant(before) && !(before == 0xE9 && i > 1 && consonant(word[i - 2])))
      return true;
    if (c == 0xE9 && !(before >= 0xA4 && before <= 0xB2) && before != 0xA1 && before != 0xE8 && before != 0xEA &&
        !(before && std::strchr("\xB3\xB4\xB5\xBA\xBF\xC0\xC9\xCD\xC6\xCF\xD3", before)))
      return true;
  }
  return false;
}

// The benchmark texts (real Hindi, and English beside Hindi) through every
// converter, each checked by what it must keep: UTF-8 to UTF-16 reads what
// ICU reads and goes back to the same bytes; ISCII gives the text back, each
// character it cannot hold costing a SUB; the display codes give the plain
// ISCII back, and so does its 7-bit form.
TEST_F(VokSuite, TheBenchmarkTextsGoThroughEveryConverterAndBack) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // Canonically decomposed: a consonant with nukta reads back as the one
  // character Unicode also has for it.
  auto decomposed = [nfd](const std::vector<unsigned short>& units) {
    UErrorCode error = U_ZERO_ERROR;
    icu::UnicodeString text(reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()));
    icu::UnicodeString out = nfd->normalize(text, error);
    EXPECT_TRUE(U_SUCCESS(error));
    return std::vector<unsigned short>(out.getBuffer(), out.getBuffer() + out.length());
  };
  for (const char* name : {"hindi", "mixed"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(BENCH_TEXT_DIR) + "/" + name + ".txt", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string utf8 = read.str();
    ASSERT_GT(utf8.size(), 200000u);
    const int n = static_cast<int>(utf8.size());

    // UTF-8 to UTF-16 as ICU reads it, and back to the same bytes.
    int count = 0, consumed = 0, length = 0, changed = 0;
    std::vector<unsigned short> utf16(utf8.size() + 1);
    ASSERT_EQ(m->UTF82UC(utf8.data(), 0, n - 1, utf16.data(), n + 1, &count, &consumed), 0);
    EXPECT_EQ(consumed, n);
    utf16.resize(static_cast<size_t>(count));
    std::vector<UChar> icu(utf8.size() + 1);
    int32_t icuCount = 0;
    status = U_ZERO_ERROR;
    u_strFromUTF8(icu.data(), static_cast<int32_t>(icu.size()), &icuCount, utf8.data(), n, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    ASSERT_EQ(utf16, std::vector<unsigned short>(icu.begin(), icu.begin() + icuCount));
    std::vector<char> back8(4 * utf16.size() + 1);
    ASSERT_EQ(m->UC2UTF8(utf16.data(), 0, count - 1, back8.data(), static_cast<int>(back8.size()), &length), 0);
    EXPECT_TRUE(std::string(back8.data(), static_cast<size_t>(length)) == utf8);

    // What ISCII must give back, character by character: ASCII, code page
    // 1252's characters (but the letter whose byte is the escape) and every
    // Devanagari letter, sign and digit as they were, a zero width space nothing (it changes no text), anything else SUB.
    static const std::set<unsigned short> kCp1252 = {
        0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
        0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    std::vector<unsigned short> expected;
    size_t outside = 0;
    for (unsigned short u : utf16) {
      ASSERT_FALSE(u >= 0xD800 && u <= 0xDFFF) << "the texts hold no character beyond the first plane";
      if (u == 0x200B) {
      } else if (u < 0x80 || (u >= 0xA0 && u <= 0xFF && u != 0xEF) || kCp1252.count(u) || (u >= 0x0901 && u <= 0x096F) ||
                 u == 0x0970) {
        ASSERT_NE(u, 0x1A);
        expected.push_back(u);
      } else {
        expected.push_back(0x1A);
        ++outside;
      }
    }
    std::vector<char> iscii(4 * utf16.size() + 1);
    EXPECT_EQ(m->UC2SC(utf16.data(), 0, count - 1, iscii.data(), static_cast<int>(iscii.size()), &length, 0,
                       kLangBengali, kLangHindi), 1);
    const int isciiLength = length;
    iscii.resize(static_cast<size_t>(isciiLength));
    EXPECT_EQ(static_cast<size_t>(std::count(iscii.begin(), iscii.end(), '\x1A')), outside);
    std::vector<unsigned short> unicode(3 * iscii.size() + 1);
    EXPECT_EQ(m->SC2UC(iscii.data(), 0, isciiLength - 1, unicode.data(), static_cast<int>(unicode.size()), &length, 0,
                       kLangHindi), 1);
    unicode.resize(static_cast<size_t>(length));
    EXPECT_TRUE(decomposed(unicode) == decomposed(expected));
    // Swapped, the same units with their bytes the other way; Punjabi's
    // repairs have no say over text that names its script, Devanagari.
    std::vector<unsigned short> swapped(3 * iscii.size() + 1);
    EXPECT_EQ(m->SC2UCEx(iscii.data(), 0, isciiLength - 1, swapped.data(), static_cast<int>(swapped.size()), &length,
                         &changed, 1, kLangPunjabi), 1);
    swapped.resize(static_cast<size_t>(length));
    EXPECT_EQ(changed, 0);
    for (unsigned short& u : swapped) u = static_cast<unsigned short>((u >> 8) | (u << 8));
    EXPECT_TRUE(swapped == unicode);

    // The display codes of the plain ISCII's Hindi words read back as those
    // words. Left out: words with English letters (in a Hindi font's codes
    // they are glyphs of the font), and the few with a syllable no Hindi
    // word is written with (the font draws the sign on a blank, which reads
    // back with INV before it).
    iscii.push_back('\0');
    std::vector<char> plain(iscii.size());
    m->StripAttributes(iscii.data(), plain.data());
    const std::string plainText = plain.data();
    std::string hindiWords;
    {
      std::istringstream words(plainText);
      for (std::string word; words >> word;)
        if (std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xA1; }) &&
            !OddSyllable(word))
          hindiWords += (hindiWords.empty() ? "" : " ") + word;
    }
    ASSERT_GT(hindiWords.size(), 50000u);
    std::vector<char> font(kAppLSMFontCodePerByte * hindiWords.size() + 1, '\0');
    m->SC2FC(kScriptDevanagari, hindiWords.data(), static_cast<int>(hindiWords.size()), font.data(), "HINtarv0");
    const int fontLength = static_cast<int>(std::strlen(font.data()));
    EXPECT_GT(fontLength, static_cast<int>(hindiWords.size()) / 2);
    std::vector<char> back(4 * static_cast<size_t>(fontLength) + 1);
    m->FC2SC(kScriptDevanagari, font.data(), fontLength, back.data(), static_cast<int>(back.size()), "HINtarv0");
    // The font draws ISCII's digits with its digit glyphs, the codes of the
    // ASCII digits, which read back as those.
    std::string drawnWords = hindiWords;
    for (char& c : drawnWords)
      if (static_cast<unsigned char>(c) >= 0xF1 && static_cast<unsigned char>(c) <= 0xFA)
        c = static_cast<char>('0' + (static_cast<unsigned char>(c) - 0xF1));
    EXPECT_TRUE(std::string(back.data()) == drawnWords) << FirstDifference(back.data(), drawnWords);

    // 7-bit ISCII: no byte above 127, and it reads back as the plain ISCII
    // itself: English letters that touch a Hindi run, and English words that
    // begin with x and another letter (how 7-bit ISCII marks a Hindi run),
    // included.
    std::vector<char> seven(4 * plainText.size() * 2 + 1);
    EXPECT_EQ(m->ISCII2SEVENBITISCII(plainText.c_str(), seven.data()), 1);
    const std::string sevenText = seven.data();
    EXPECT_EQ(std::count_if(sevenText.begin(), sevenText.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              0);
    std::vector<char> eight(sevenText.size() + 1);
    EXPECT_EQ(m->SEVENBITISCII2ISCII(sevenText.c_str(), eight.data()), 1);
    EXPECT_TRUE(std::string(eight.data()) == plainText) << FirstDifference(eight.data(), plainText);
  }
}

}  // namespace

namespace {

// The shipped text in plain ISCII, through the manager's converters.
std::string PlainIscii(CAppLSM* m, const std::string& utf8) {
  int n = static_cast<int>(utf8.size()), count = 0, consumed = 0, length = 0;
  std::vector<unsigned short> utf16(utf8.size() + 1);
  m->UTF82UC(utf8.data(), 0, n - 1, utf16.data(), n + 1, &count, &consumed);
  std::vector<char> iscii(4 * static_cast<size_t>(count) + 1);
  m->UC2SC(utf16.data(), 0, count - 1, iscii.data(), static_cast<int>(iscii.size()), &length, 0, kLangBengali,
           kLangHindi);
  std::vector<char> plain(static_cast<size_t>(length) + 1);
  m->StripAttributes(iscii.data(), plain.data());
  return plain.data();
}

// The benchmark's Hindi and mixed texts in plain ISCII; none when one is short.
std::vector<std::string> ShippedTexts(CAppLSM* m) {
  std::vector<std::string> texts;
  for (const char* name : {"hindi", "mixed"}) {
    std::ifstream in(std::string(BENCH_TEXT_DIR) + "/" + name + ".txt", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    texts.push_back(PlainIscii(m, read.str()));
    if (texts.back().size() < 150000u) return {};
  }
  return texts;
}

// Made-up ISCII: syllables of every shape (reph, conjuncts, nukta, soft and
// explicit halants, signs and nasals), stray signs, digits, blanks of every
// kind, English words, and bytes that begin nothing.
std::string MadeUpIscii(unsigned seed, size_t size) {
  std::mt19937 rng(seed);
  auto pick = [&rng](const char* bytes) { return bytes[rng() % std::strlen(bytes)]; };
  const char* consonants = "\xB3\xB4\xBA\xBD\xBF\xC0\xC2\xC4\xC9\xCC\xCF\xD8\xD9";
  const char* vowels = "\xA4\xA5\xA6\xA7\xAA\xAE";
  const char* signs = "\xDA\xDB\xDC\xDD\xDE\xDF\xE1\xE5";
  const char* nasals = "\xA1\xA2\xA3";
  const char* others = " \t\n\x0B\f\r\xF1\xF5\xFA""a7.\x80\xEF\xFF\xE8\xE9\xEA\xDB\xA1";
  const char* const english[] = {" the ", " Typing", " tutor, ", " 2024 ", "ABC"};
  std::string made;
  while (made.size() < size) {
    switch (rng() % 7) {
      case 0:  // reph over a consonant
        made += "\xCF\xE8";
        made += pick(consonants);
        break;
      case 1:  // a cluster, with nukta and halants of each kind
        for (int k = 1 + static_cast<int>(rng() % 7); k > 0; --k) {
          made += pick(consonants);
          if (rng() % 3 == 0) made += '\xE9';
          made += '\xE8';
          if (rng() % 6 == 0) made += rng() % 2 ? '\xE8' : '\xE9';
        }
        made += pick(consonants);
        break;
      case 2:  // a consonant with its sign and nasal
        made += pick(consonants);
        if (rng() % 2) made += pick(signs);
        if (rng() % 2) made += '\xE9';
        if (rng() % 2) made += pick(nasals);
        break;
      case 3:  // a vowel
        made += pick(vowels);
        if (rng() % 2) made += '\xE9';
        if (rng() % 2) made += pick(nasals);
        break;
      case 4:  // an English word or number
        made += english[rng() % std::size(english)];
        break;
      default:
        made += pick(others);
        break;
    }
  }
  return made;
}

// Made-up ISCII cut into words of 1 to 17 bytes between blanks: the lengths
// the whole-word path takes and those around them, each word cut anywhere
// (inside a syllable, a cluster, after a sign), most met once.
std::string MadeUpWords(unsigned seed, size_t size) {
  std::mt19937 rng(seed);
  const std::string made = MadeUpIscii(seed, size);
  std::string words;
  for (size_t at = 0; at < made.size();) {
    const size_t n = 1 + rng() % 17;
    words += made.substr(at, n);
    words += rng() % 8 ? ' ' : '\n';
    at += n;
  }
  return words;
}

// Hostile text: bytes of every value, a blank among them often enough that
// most words are short enough to be kept whole.
std::string HostileBytes(unsigned seed, size_t size) {
  std::mt19937 rng(seed);
  std::string made(size, ' ');
  for (char& c : made)
    if (rng() % 6 != 0) c = static_cast<char>(rng() % 256);
  return made;
}

// The Devanagari script object keeps the codes of the syllables it has drawn.
// What it gives, the first time and every time after, is what the codec gives
// for the same text: a letter or digit alone, else the codec's codes, or the
// first byte where the codec draws nothing. Over the shipped texts and over
// made-up ones of every kind of syllable, blanks, digits and broken sequences.
TEST_F(VokSuite, KeptSyllablesGiveTheCodecsCodes) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  HMODULE library = LoadLibraryA((kSuite + "qel/Hindi/HINPLOX.DLL").c_str());
  ASSERT_NE(library, nullptr);
  auto codec = platform::GetProc<GetSyllableDisplayCodeProc>(library, "GetSyllableDisplayCode");
  ASSERT_NE(codec, nullptr);
  auto reference = [codec](const std::string& text, std::vector<int>* lengths) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
      const char* s = text.c_str() + pos;
      char codes[SYLLABLE_DISPLAY_CODE_MAX];
      int consumed = 1, length = 0;
      if (!std::isalnum(static_cast<unsigned char>(*s)) || static_cast<unsigned char>(*s) >= 0x80)
        codec(s, codes, &consumed, &length, 1);
      out.append(length > 0 ? std::string(codes, static_cast<size_t>(length)) : std::string(1, *s));
      if (lengths) lengths->push_back(consumed);
      pos += static_cast<size_t>(consumed);
    }
    return out;
  };
  auto sc2fc = [m](const std::string& text) {
    std::vector<char> font(kAppLSMFontCodePerByte * text.size() + 1, '\0');
    m->SC2FC(kScriptDevanagari, text.data(), static_cast<int>(text.size()), font.data(), "HINtarv0");
    return std::string(font.data());
  };

  std::vector<std::string> texts = ShippedTexts(m);
  ASSERT_EQ(texts.size(), 2u);
  texts.push_back(MadeUpIscii(77, 60000));
  // More words and syllables than the script keeps (the rooms start over).
  texts.push_back(MadeUpIscii(78, 600000));
  // Bytes of every value but NUL (the text would end there); and EXT alone
  // before EXT with each sign it names, which the codec draws as one.
  std::string hostile = HostileBytes(79, 200000);
  std::replace(hostile.begin(), hostile.end(), '\0', ' ');
  texts.push_back(hostile);
  texts.push_back("\xF0" "A \xF0\xBF \xF0\xB8 \xF0 \xF0\xBF\xF0\xB8\xF0");

  for (const std::string& text : texts) {
    std::vector<int> lengths;
    const std::string expected = reference(text, &lengths);
    EXPECT_EQ(sc2fc(text), expected);
    EXPECT_EQ(sc2fc(text), expected);  // all kept by now
    // One syllable at a time: the same bytes consumed.
    size_t pos = 0, i = 0;
    for (; pos < text.size() && i < lengths.size(); ++i) {
      char out[kAppLSMSyllableOutputSize];
      int consumed = 0, length = 0, flag = 0;
      m->SC2FCSyllable(kScriptDevanagari, text.c_str() + pos, out, &consumed, &length, &flag, "HINtarv0", 1);
      ASSERT_EQ(consumed, lengths[i]) << pos;
      pos += static_cast<size_t>(consumed);
    }
    EXPECT_EQ(pos, text.size());
  }
  FreeLibrary(library);
}

// tarvo converts a whole text through its own export in one call, keeping
// the codes of the words it meets; what it gives is, byte for byte, what one
// SC2FCSyllable a unit gives (the manager's way for other vendors): over the
// shipped texts, made-up text, cuts of them that end inside a syllable, short
// texts whose room is below one unit's 256 bytes, and text appended to what
// the buffer holds; the first time, and again with every word kept. Nothing
// is written past the room.
TEST_F(VokSuite, TarvosWholeTextPathGivesWhatTheSyllablePathGives) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  std::vector<std::string> texts = ShippedTexts(m);
  ASSERT_EQ(texts.size(), 2u);
  texts.push_back(MadeUpIscii(5, 60000));
  texts.push_back(MadeUpWords(8, 120000));
  // More words and syllables than the script keeps (the rooms start over),
  // and bytes of every value, NUL among them.
  texts.push_back(MadeUpIscii(6, 600000));
  texts.push_back(HostileBytes(7, 200000));
  HMODULE tarvo = LoadLibraryA((kSuite + "tarvo.dll").c_str());
  ASSERT_NE(tarvo, nullptr);
  auto create = platform::GetProc<CreateScriptProc>(tarvo, "CreateScript");
  auto destroy = platform::GetProc<DestroyScriptProc>(tarvo, "DestroyScript");
  auto run = platform::GetProc<SC2FCTextProc>(tarvo, "SC2FCText");
  ASSERT_TRUE(create && destroy && run);
  CScript* fast = create(nullptr, kScriptDevanagari);
  CScript* reference = create(nullptr, kScriptDevanagari);
  ASSERT_TRUE(fast && reference);

  // The codes of `text` appended to `before`, one way or the other.
  auto convert = [&](bool whole, const std::string& text, const std::string& before) {
    const size_t room = before.size() + kAppLSMFontCodePerByte * text.size() + 1;
    std::vector<char> dst(room + 32, '#');
    std::memcpy(dst.data(), before.c_str(), before.size() + 1);
    const int length = static_cast<int>(text.size());
    if (whole)
      EXPECT_EQ(run(fast, text.c_str(), length, dst.data(), "HINtarv0"), 1);
    else
      syllable_text::BySyllable(*reference, text.c_str(), length, dst.data(), "HINtarv0");
    EXPECT_EQ(std::string(dst.begin() + static_cast<long>(room), dst.end()), std::string(32, '#'));
    return std::string(dst.data());
  };
  auto same = [&](const std::string& text, const std::string& before = "") {
    const std::string expected = convert(false, text, before);
    EXPECT_GE(expected.size(), before.size());
    EXPECT_EQ(convert(true, text, before), expected) << text.size() << " bytes after " << before.size();
  };

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    for (const std::string& text : texts) same(text, pass ? "kept" : "");
  }
  // Words at the edges of what is kept: 16 bytes and 17, one ending where the
  // text does, words after a tab or a vertical tab, bytes NUL inside the text.
  const std::string sixteen = "\xB8\xDA\xCF\xE8\xCC\xDB\xCF\xE8\xB3\xDA\xCF\xE8\xCC\xDB\xCF\xE8";
  const std::string edges[] = {
      sixteen,
      " " + sixteen,
      sixteen + "\xB3 " + sixteen + " \xB3",
      std::string(40, ' ') + sixteen,
      "\t\xB3\xDB\t\xB3\xDB\x0B\xB3\xDB\x0C\xB3\xDB\r\n\xB3\xDB",
      std::string("\xB3\xDB\0 \xB3\0\0ab \xCF\xE8\xB3\0", 14),
      // Words of ASCII letters and digits, and words with a byte just outside
      // those ranges or a Hindi byte among them, with more text after them.
      " ab AZ az 09 Zz0 abcdefghijklmnop abcdefghijklmnopq @a a@ a[ [a `a a` a{ {a /0 0/ 9: :9 ab\xB3 \xB3" "ab a\x80 "
      "\x7F" "a ab" + std::string(40, ' ') + "ab",
      // A word of 8 bytes (stray signs) whose codes outgrow the room kept for
      // a short word's codes, met twice, and a short word after it.
      " \xDF\xE5\xE9\xE5\xE9\xE5\xE5\xE5 \xDF\xE5\xE9\xE5\xE9\xE5\xE5\xE5 \xB3\xDB \xB3\xDB",
  };
  for (int pass = 0; pass < 2; ++pass)
    for (const std::string& text : edges) {
      same(text);
      same(std::string(300, ' ') + text);  // with room for whole words
    }
  // Short texts, cut anywhere: the room stays below one unit's or crosses it.
  std::mt19937 rng(11);
  for (const std::string& text : texts) {
    for (size_t length = 1; length <= 120; ++length) same(text.substr(text.size() / 3, length));
    for (int k = 0; k < 200; ++k) {
      const size_t from = rng() % text.size();
      same(text.substr(from, 1 + rng() % 400), k % 2 ? "" : "\xB3\xDB");
    }
  }
  // A text the script does not keep syllables of is left to the manager.
  CScript* bengali = create(nullptr, kScriptBengali);
  if (bengali) {
    char dst[16] = "";
    EXPECT_EQ(run(bengali, "\xB3", 1, dst, "BNGtarv0"), 0);
    EXPECT_STREQ(dst, "");
    destroy(bengali);
  }
  destroy(fast);
  destroy(reference);
  FreeLibrary(tarvo);
}

}  // namespace
