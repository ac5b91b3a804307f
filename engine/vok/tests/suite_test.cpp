// vok in the staged suite, with tarvo and Ostel as "vok.ini" names them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

// The benchmark texts through every converter give what they gave before the
// converters, the codec and Brenvol were made fast: the digests are those of
// the results of the earlier code over the same texts, except where a
// character ISCII cannot hold now costs itself (SUB in its place, the
// conversion succeeding) instead of failing the text.
TEST_F(VokSuite, TheBenchmarkTextsConvertAsBefore) {
  CAppLSM* m = Hindi();
  ASSERT_NE(m, nullptr);
  auto digest = [](const void* data, size_t bytes) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < bytes; ++i) h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    return h ^ bytes;
  };
  struct Expected {
    const char* text;
    uint64_t utf16, utf8, iscii, unicode, swapped, font, back, seven;
  } expected[] = {
      {"hindi", 0xba00efe919830e79ull, 0xb3c4d70c195b1aa7ull, 0x92b909608fee453cull, 0x481323adda03110eull, 0x95714d826b22cd25ull, 0x26fc64c663490555ull, 0x7c7be330859ef0e5ull, 0xf2fb1166ea1dc885ull},
      {"mixed", 0xa8a53cdf0f1618b4ull, 0x53e75b56eeb03de3ull, 0x7fb3c02e80255b90ull, 0x45dca1e96ae665edull, 0x8661044ceaa5e1b0ull, 0xad562249275bb087ull, 0x0a0ab25b574ebca2ull, 0x9e634b78ae530024ull},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    std::ifstream in(std::string(BENCH_TEXT_DIR) + "/" + e.text + ".txt", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string utf8 = read.str();
    ASSERT_GT(utf8.size(), 200000u);
    int n = static_cast<int>(utf8.size()), count = 0, consumed = 0, length = 0, changed = 0;
    std::vector<unsigned short> utf16(utf8.size() + 1);
    EXPECT_EQ(m->UTF82UC(utf8.data(), 0, n - 1, utf16.data(), n + 1, &count, &consumed), 0);
    EXPECT_EQ(digest(utf16.data(), 2 * static_cast<size_t>(count)), e.utf16);
    std::vector<char> back8(4 * static_cast<size_t>(count) + 1);
    EXPECT_EQ(m->UC2UTF8(utf16.data(), 0, count - 1, back8.data(), static_cast<int>(back8.size()), &length), 0);
    EXPECT_EQ(digest(back8.data(), static_cast<size_t>(length)), e.utf8);
    std::vector<char> iscii(4 * static_cast<size_t>(count) + 1);
    int ok = m->UC2SC(utf16.data(), 0, count - 1, iscii.data(), static_cast<int>(iscii.size()), &length, 0, kLangBengali,
                      kLangHindi);
    EXPECT_EQ(digest(iscii.data(), static_cast<size_t>(length)) ^ static_cast<uint64_t>(ok), e.iscii);
    int isciiLength = length;
    std::vector<unsigned short> unicode(3 * static_cast<size_t>(isciiLength) + 1);
    ok = m->SC2UC(iscii.data(), 0, isciiLength - 1, unicode.data(), static_cast<int>(unicode.size()), &length, 0,
                  kLangHindi);
    EXPECT_EQ(digest(unicode.data(), 2 * static_cast<size_t>(length)) ^ static_cast<uint64_t>(ok), e.unicode);
    ok = m->SC2UCEx(iscii.data(), 0, isciiLength - 1, unicode.data(), static_cast<int>(unicode.size()), &length,
                    &changed, 1, kLangPunjabi);
    EXPECT_EQ(digest(unicode.data(), 2 * static_cast<size_t>(length)) ^ static_cast<uint64_t>(ok * 2 + changed),
              e.swapped);
    std::vector<char> plain(static_cast<size_t>(isciiLength) + 1);
    m->StripAttributes(iscii.data(), plain.data());
    int plainLength = static_cast<int>(std::strlen(plain.data()));
    std::vector<char> font(kAppLSMFontCodePerByte * static_cast<size_t>(plainLength) + 1, '\0');
    m->SC2FC(kScriptDevanagari, plain.data(), plainLength, font.data(), "HINtarv0");
    size_t fontLength = std::strlen(font.data());
    EXPECT_EQ(digest(font.data(), fontLength), e.font);
    std::vector<char> back(4 * fontLength + 1);
    m->FC2SC(kScriptDevanagari, font.data(), static_cast<int>(fontLength), back.data(), static_cast<int>(back.size()),
             "HINtarv0");
    EXPECT_EQ(digest(back.data(), std::strlen(back.data())), e.back);
    std::vector<char> seven(4 * static_cast<size_t>(plainLength) * 2 + 1);
    ok = m->ISCII2SEVENBITISCII(plain.data(), seven.data());
    EXPECT_EQ(digest(seven.data(), std::strlen(seven.data())) ^ static_cast<uint64_t>(ok), e.seven);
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
