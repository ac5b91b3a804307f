// The manager's operations over fake vendors: lookups, forwarding, the fixed
// tables and the operations the manager decides itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/ids.h"
#include "vok_fixture.h"

namespace {

class VokManager : public voktest::VokFolder {
 protected:
  // EXPECT_NE is used because gtest's ASSERT macros need a function returning void. It doesn't
  // stop the test, so callers check the pointer again with ASSERT_NE before using it.
  CAppLSM* Start(int language) {
    CAppLSM* m = Make(language);
    EXPECT_NE(m, nullptr);
    return m;
  }
};

TEST_F(VokManager, FixedTables) {
  TwoVendors();
  CAppLSM* m = Start(kLangEnglish);
  ASSERT_NE(m, nullptr);
  const char* scripts[] = {"English", "Roman",     "Devanagari", "Bengali",  "Tamil",
                           "Telugu",  "Assamese",  "Oriya",      "Kannada",  "Malayalam",
                           "Gujarati", "Punjabi", "Sanskrit",   "Marathi",  "Arabic"};
  // The loop is bounded by the engine's constant, not by the array, so a new script id needs a new
  // entry here as well.
  for (int id = 0; id < kScriptCount; ++id) EXPECT_STREQ(m->GetScriptName(id), scripts[id]) << id;
  // Languages are in a different order from scripts: Marathi is language 2 but script 13, and
  // Roman has no language of its own.
  const char* codes[] = {"ENG", "HIN", "MAR", "BNG", "TML", "TLG", "ASM", "ORI", "KND", "MLM", "GJR", "PNJ", "SKT", "ARA"};
  for (int id = 0; id < kLanguageCount; ++id) EXPECT_STREQ(m->GetLanguageCode(id), codes[id]) << id;
  EXPECT_STREQ(m->GetLanguageName(kLangArabic), "Arabic");
  EXPECT_STREQ(m->GetLanguageName(kAllLanguages), "");
  // Ids outside the tables answer an empty text.
  for (int id : {-1, 15, kAllLanguages}) EXPECT_STREQ(m->GetScriptName(id), "") << id;
  for (int id : {-1, 14, kAllLanguages}) EXPECT_STREQ(m->GetLanguageCode(id), "") << id;
  for (int id : {-1, 14}) EXPECT_STREQ(m->GetLanguageName(id), "") << id;

  // Case is ignored but the whole name must match, so the trailing blank in "Hindi " gives -1, as
  // do an empty and a null name.
  std::pair<const char*, int> ids[] = {{"hindi", 1}, {"HINDI", 1}, {"Hindi ", -1}, {"", -1}, {"arabic", 13}, {nullptr, -1}};
  for (auto [name, id] : ids) EXPECT_EQ(m->GetLanguageID(name), id) << (name ? name : "null");

  // Not a plain inverse of the language's script: Roman (1) and Devanagari (2) both answer Hindi,
  // and Arabic (14) answers 0, the same as ids outside the table.
  std::pair<int, int> scriptLanguage[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {12, 12}, {13, 2}, {14, 0}, {-1, 0}, {99, 0}};
  for (auto [script, language] : scriptLanguage) EXPECT_EQ(m->GetScriptLanguage(script), language) << script;

  EXPECT_EQ(m->IsILLanguageID(0), 0);
  EXPECT_EQ(m->IsILLanguageID(13), 1);
  EXPECT_EQ(m->AreILLanguages(1, 3), 1);
  EXPECT_EQ(m->AreILLanguages(1, 0), 0);
  // Arabic counts as an IL language when asked alone, yet a pair containing it does not.
  EXPECT_EQ(m->AreILLanguages(13, 1), 0);
  EXPECT_EQ(m->HasILLanguages(), 0);
  EXPECT_EQ(m->GetFirstLanguage(), kLangEnglish);
}

// The order of the lookups is the point of this test: each successful one changes which element
// the next failing lookup falls back to.
TEST_F(VokManager, LookupsFallBackToTheElementUsedLastAndSaySo) {
  TwoVendors();
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->HasILLanguages(), 1);
  EXPECT_STREQ(m->GetDefaultFont(kScriptDevanagari), "ind-2");
  // Telugu isn't loaded, so script 2 from the line before answers. After the English lookup below,
  // the same question gives "eng-0".
  EXPECT_STREQ(m->GetDefaultFont(kScriptTelugu), "ind-2");
  EXPECT_TRUE(log_.Has("CAppLSM_BASE::FindScriptElement FAILED script 5 is not loaded, using script 2"));
  EXPECT_STREQ(m->GetDefaultFont(kScriptEnglish), "eng-0");
  EXPECT_STREQ(m->GetDefaultFont(kScriptTelugu), "eng-0");
  // The fallback must not make a script look loaded, even after two lookups of Telugu were
  // answered.
  EXPECT_EQ(m->IsScriptLoaded(kScriptTelugu), 0);

  EXPECT_STREQ(m->GetLanguageData(kLangHindi), "data-ind");
  // The fake's data text carries only the vendor's name, so the log line below is what shows that
  // language 1 stood in for language 4.
  EXPECT_STREQ(m->GetLanguageData(kLangTamil), "data-ind");
  EXPECT_TRUE(log_.Has("CAppLSM_BASE::FindLanguageElement FAILED language 4 is not loaded, using language 1"));
  EXPECT_EQ(m->IsLanguageLoaded(kLangTamil), 0);

  // A null logger leaves the logger as it is.
  m->SetLogger(nullptr);
  // Cleared so that the count covers only the failing Tamil lookup. No line at all would mean that
  // the null had replaced the logger.
  log_.lines.clear();
  m->GetDefaultFont(kScriptTamil);
  EXPECT_EQ(log_.lines.size(), 1u);
}

// Both vendors make script 0 and differ in their mark character, so the mark shows whose object
// was chosen.
TEST_F(VokManager, TheVendorThatOwnsTheFontAnswers) {
  Vendor("ind", "scripts=0,2\nlanguages=1\nmark=I\nfonts=HinFont");
  Vendor("eng", "scripts=0\nlanguages=0\nmark=E\nfonts=Arial");
  // No vendor is set up under the two absent names, and the manager must still start and reach
  // "eng" after them.
  List({"ind", "absent1", "absent2", "eng"});
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  // Only a font that "eng" owns leads to its object. A null, empty or unknown font goes to "ind",
  // which is listed first.
  std::pair<const char*, char> cases[] = {{nullptr, 'I'}, {"", 'I'}, {"Arial", 'E'}, {"HinFont", 'I'}, {"Other", 'I'}};
  for (auto [font, mark] : cases) EXPECT_EQ(m->GetScriptMarkChar(kScriptEnglish, font), mark) << (font ? font : "null");
  // No font is given here, so "ind" answers for English although "eng" serves that script as well.
  EXPECT_STREQ(m->GetDefaultFont(kScriptEnglish), "ind-0");
}

TEST_F(VokManager, Fonts) {
  struct Case {
    int indFlag;
    int script;
    const char* font;
    int ofScript;
  } cases[] = {
      {0, 2, "HinFont", 1}, {0, 2, "Arial", 0}, {0, 0, "Arial", 1}, {0, 0, "HinFont", 0},
      {1, 0, "HinFont", 1},  // an Indian script's font that also serves English
      {0, 0, "None", 0},     {0, 3, "Arial", 0},   {0, 0, nullptr, 0},
  };
  // The fake reads its flag and fonts when a script object is created, so each case writes the
  // settings first and then starts a new manager, freeing it at the end.
  for (const auto& c : cases) {
    Vendor("ind", "scripts=2,3\nlanguages=1,3\nfonts=HinFont\nflag=" + std::to_string(c.indFlag));
    Vendor("eng", "scripts=0\nlanguages=0\nfonts=Arial");
    List({"ind", "absent1", "absent2", "eng"});
    CAppLSM* m = Start(kAllLanguages);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->IsFontOfScript(c.script, c.font), c.ofScript) << c.script << " " << (c.font ? c.font : "null");
    Free();
  }
  TwoVendors();
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetScriptOfFont("HinFont"), kScriptDevanagari);
  EXPECT_EQ(m->GetScriptOfFont("Arial"), kScriptEnglish);
  // A font that no vendor owns has no script, and -1 keeps that apart from English, which is
  // script 0.
  EXPECT_EQ(m->GetScriptOfFont("None"), -1);
  EXPECT_EQ(m->GetScriptOfFont(nullptr), -1);
  EXPECT_EQ(m->GetSampleChar("HinFont"), 'S');
  // The fake answers 'S' for whatever font it is asked about, so 'X' can only come from the
  // manager itself.
  EXPECT_EQ(m->GetSampleChar("None"), 'X');
}

// A space passes through unmarked and the unit after it starts a word. A tab is marked itself and
// also makes the next unit a word start, so "a\tb" gives "^a^\t^b".
TEST_F(VokManager, SC2FCMarksWordStartsAndAppends) {
  TwoVendors();
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  struct Case {
    std::string src;
    int length;
    std::string before, after;
  } cases[] = {
      {"ab", 2, "", "^ab"},         {"a b", 3, "", "^a ^b"},       {"\tab", 3, "", "^\t^ab"},
      {"a\tb", 3, "", "^a^\t^b"},   {"ab", 2, "xy", "xy^ab"},      {"abcdef", 3, "", "^abc"},
      {"ab", 0, "", ""},
  };
  for (const auto& c : cases) {
    char dst[64] = {};
    // SC2FC appends, so dst must hold a terminated string beforehand. The case with "xy" checks
    // that this text is kept, and the one with length 0 that nothing is added.
    std::strcpy(dst, c.before.c_str());
    m->SC2FC(kScriptDevanagari, c.src.c_str(), c.length, dst, "HinFont");
    EXPECT_EQ(std::string(dst), c.after) << c.src;
  }
}

// A vendor that converts whole texts itself is asked first, with the object
// it made and exactly the bytes asked for; one that declines leaves the text
// to SC2FCSyllable, one unit at a time.
TEST_F(VokManager, SC2FCAsksTheVendorsWholeTextExportFirst) {
  Vendor("ind", "scripts=2,3\nlanguages=1,3\nfonts=HinFont\nrun=1");
  Vendor("eng", "scripts=0\nlanguages=0\nfonts=Arial");
  List({"ind", "absent1", "absent2", "eng"});
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  char dst[64] = "xy";
  // Length 4 of "a bcd" must reach the export as "a bc", blank included and without the final 'd'.
  m->SC2FC(kScriptDevanagari, "a bcd", 4, dst, "HinFont");
  EXPECT_STREQ(dst, "xy<run:a bc>");
  // The line reads vendor, export, script id: one call for the whole text, made with the
  // Devanagari object of "ind".
  EXPECT_EQ(TraceWith("SC2FCText"), std::vector<std::string>{"ind SC2FCText 2"});
  // The manager isn't restarted: the export reads "run" at each call, so the same loaded vendor
  // declines from here on.
  Settings("ind", "scripts=2,3\nlanguages=1,3\nfonts=HinFont\nrun=0");
  std::strcpy(dst, "xy");
  m->SC2FC(kScriptDevanagari, "a b", 3, dst, "HinFont");
  EXPECT_STREQ(dst, "xy^a ^b");
  // Still the one line from before, because a declining export returns before it traces.
  EXPECT_EQ(TraceWith("SC2FCText").size(), 1u);
}

// The fake writes more bytes than the manager's callers allow for, so it is the manager that has
// to keep within the limit.
TEST_F(VokManager, FontCodeOutputStaysWithinTheCallersRoom) {
  Vendor("ind", "scripts=2\nlanguages=1\nwidth=6");
  Vendor("eng", "scripts=0\nlanguages=0");
  List({"ind", "absent1", "absent2", "eng"});
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  // Five bytes per source byte and a terminator: whole syllables while they fit.
  char dst[4 * kAppLSMFontCodePerByte + 1 + 8];
  std::memset(dst, '#', sizeof dst);
  // Conversion appends at the terminator, so the buffer filled with '#' needs one at its start.
  dst[0] = '\0';
  m->SC2FC(kScriptDevanagari, "abcd", 4, dst, nullptr);
  // The room is 4 * 5 = 20 bytes and a terminator. The mark and three syllables of 6 take 19; a
  // fourth would need 25, so 'd' is left out whole.
  EXPECT_STREQ(dst, "^aaaaaabbbbbbcccccc");
  // The first byte after the room still holds its filler, so neither text nor terminator went past
  // the end.
  EXPECT_EQ(dst[4 * kAppLSMFontCodePerByte + 1], '#');

  // A single syllable of 100 bytes is now longer than the syllable buffer. Here the output is cut
  // to fit, whereas SC2FC above drops a syllable that doesn't fit.
  Settings("ind", "scripts=2\nlanguages=1\nwidth=100");
  char syllable[kAppLSMSyllableOutputSize + 8];
  std::memset(syllable, '#', sizeof syllable);
  int consumed = 0, length = 0, flag = 0;
  m->SC2FCSyllable(kScriptDevanagari, "ab", syllable, &consumed, &length, &flag, nullptr, 0);
  // The length reported is that of the cut text, not the 100 bytes the vendor produced.
  EXPECT_EQ(length, kAppLSMSyllableOutputSize - 1);
  EXPECT_EQ(std::string(syllable), std::string(kAppLSMSyllableOutputSize - 1, 'a'));
  EXPECT_EQ(syllable[kAppLSMSyllableOutputSize], '#');

  // Three bytes of room hold two characters and the terminator.
  char fc[3];
  m->FC2SC(kScriptDevanagari, "abc", 3, fc, sizeof fc, nullptr);
  EXPECT_STREQ(fc, "ab");
}

TEST_F(VokManager, Syllables) {
  TwoVendors();
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  char dst[kAppLSMSyllableOutputSize];
  int consumed = 0, length = 0, flag = 0;
  // The three variants take the mode in different places: here it comes last, after the font; the
  // language variant has it before the font; the default one takes neither flag nor font.
  m->SC2FCSyllable(kScriptDevanagari, "ab", dst, &consumed, &length, &flag, "HinFont", 1);
  EXPECT_STREQ(dst, "^a");
  EXPECT_EQ(consumed, 1);
  // The length counts the word-start mark, while only one source byte was consumed.
  EXPECT_EQ(length, 2);
  EXPECT_EQ(flag, 1);
  m->SC2FCSyllableOfLanguage(kLangHindi, "cd", dst, &consumed, &length, &flag, 0, nullptr);
  EXPECT_STREQ(dst, "c");
  m->SC2FCSyllableDefault(kLangHindi, "ef", dst, &consumed, &length, 1);
  EXPECT_STREQ(dst, "^e");
  EXPECT_EQ(length, 2);
}

TEST_F(VokManager, Enumerations) {
  TwoVendors();
  CAppLSM* m = Start(kAllLanguages);
  ASSERT_NE(m, nullptr);
  struct Seen {
    std::vector<std::pair<int, std::string>> items;
    size_t stopAfter = 100;
    int answer = 1;
  };
  // Captures nothing, so that it converts to a plain function pointer; its state travels through
  // context. It returns 0 on reaching stopAfter, which ends the enumeration.
  auto record = [](int id, const char* name, void* context) {
    auto* seen = static_cast<Seen*>(context);
    seen->items.emplace_back(id, name);
    return seen->items.size() >= seen->stopAfter ? 0 : seen->answer;
  };
  Seen languages;
  // An unusual answer shows that the enumeration returns the callback's own value and not just 1
  // for success.
  languages.answer = 7;
  EXPECT_EQ(m->EnumLanguages(record, &languages), 7);
  EXPECT_EQ(languages.items, (std::vector<std::pair<int, std::string>>{{3, "Bengali"}, {1, "Hindi"}, {0, "English"}}));
  Seen scripts;
  EXPECT_EQ(m->EnumScripts(record, &scripts), 1);
  EXPECT_EQ(scripts.items, (std::vector<std::pair<int, std::string>>{{3, "Bengali"}, {2, "Devanagari"}, {0, "English"}}));
  Seen first;
  // Stopping at the first item must give 0 and leave exactly one item recorded.
  first.stopAfter = 1;
  EXPECT_EQ(m->EnumScripts(record, &first), 0);
  EXPECT_EQ(first.items.size(), 1u);
  EXPECT_EQ(m->EnumLanguages(nullptr, nullptr), 0);
  // The first language is the one the enumeration above reported first, not the lowest id.
  EXPECT_EQ(m->GetFirstLanguage(), kLangBengali);
}

TEST_F(VokManager, LanguageAndKeyboardOperationsForward) {
  TwoVendors();
  CAppLSM* m = Start(kLangHindi);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetLanguageScript(kLangHindi), kScriptDevanagari);
  EXPECT_EQ(m->IsLanguageOfScript(kLangHindi, kScriptDevanagari), 1);
  EXPECT_EQ(m->IsLanguageOfScript(kLangHindi, kScriptEnglish), 0);
  EXPECT_EQ(m->IsILLanguage(kLangHindi, nullptr), 1);
  EXPECT_EQ(m->IsILLanguage(kLangEnglish, nullptr), 0);
  EXPECT_EQ(m->IsBlankCharOfLanguage(kLangHindi, ' ', nullptr), 1);
  EXPECT_EQ(m->IsBlankChar(kScriptDevanagari, 'a', nullptr), 0);
  EXPECT_EQ(m->GetLanguageOption(kLangHindi), 10);
  EXPECT_EQ(m->GetLanguageOptionFor(kLangHindi, '.'), 1);
  EXPECT_EQ(m->IsSameChar(kLangHindi, 'a', kLangHindi, 'a', 0), 1);
  // The fake compares only the two bytes, which are equal, so the 0 comes from the manager seeing
  // two different languages.
  EXPECT_EQ(m->IsSameChar(kLangHindi, 'a', kLangEnglish, 'a', 0), 0);
  // The fake answers 10 plus the script id, so 12 shows that script 2 was asked.
  EXPECT_DOUBLE_EQ(m->GetDefaultFontSize(kScriptDevanagari), 12.0);
  EXPECT_DOUBLE_EQ(m->GetDefaultUIFontSize(kScriptDevanagari), 8.0);
  EXPECT_DOUBLE_EQ(m->GetFontSizeRatio(kScriptDevanagari, nullptr), 0.5);
  EXPECT_STREQ(m->GetDefaultUIFont(kScriptDevanagari), "ind-2");
  EXPECT_EQ(m->GetScriptSpaceChar(kScriptDevanagari, nullptr), ' ');
  EXPECT_EQ(m->GetScriptFontFlag(kScriptDevanagari, nullptr), 1);
  EXPECT_EQ(m->IsILScript(kScriptEnglish, nullptr), 0);
  char text[64];
  m->MapFontName(kScriptDevanagari, "HinFont", text);
  EXPECT_STREQ(text, "mapped-HinFont");
  EXPECT_EQ(m->NotifyScripts(kLangHindi), 1);
  // Only the script of the given language is notified: the trace holds Hindi's script 2 and no
  // line from "eng".
  EXPECT_EQ(TraceWith("Notify"), std::vector<std::string>{"ind Notify 2"});

  EXPECT_STREQ(m->GetDefaultKeyboardName(kLangHindi), "kb0");
  EXPECT_EQ(m->GetKeyboardID(kLangHindi, "kb3"), 3);
  EXPECT_STREQ(m->GetKeyboardName(kLangHindi, 2), "kb2");
  // Returns the destination pointer itself, not the vendor's string.
  EXPECT_EQ(m->CopyKeyboardName(kLangHindi, 2, text), text);
  EXPECT_STREQ(text, "kb2");
  EXPECT_EQ(m->GetKeyboardType(kLangHindi, 2), 2);
  // The fake's keyboard types equal its ids, so keyboard 1 is the phonetic one and keyboard 0 the
  // Inscript one.
  EXPECT_EQ(m->IsPhoneticKeyboard(kLangHindi, 1), 1);
  EXPECT_EQ(m->IsPhoneticKeyboard(kLangHindi, 0), 0);
  EXPECT_EQ(m->IsInscriptKeyboard(kLangHindi, 0), 1);
  // The fake has keyboards 0 to 3, so 4 is the first id outside.
  EXPECT_EQ(m->IsKeyboardValid(kLangHindi, 4), 0);
  EXPECT_EQ(m->NeedsLC2SC(kLangHindi, 1), 1);
  int length = 0;
  m->KC2LC(kLangHindi, 0, 'k', 3, 0x25, 0, text, &length);
  EXPECT_STREQ(text, "kkk");
  EXPECT_EQ(length, 3);
  EXPECT_EQ(m->KeyboardStep(kLangHindi, 0, 2, 1, 0, text, &length), 1);
  EXPECT_STREQ(text, "c");
  EXPECT_EQ(m->LC2SC(kLangHindi, 1, "abc", text), 1);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(m->SC2LC(kLangHindi, 0, "xyz", text), 3);
  // The range includes both ends, so 1 to 3 yields three characters.
  EXPECT_EQ(m->SC2LCRange(kLangHindi, 0, "abcdef", 1, 3, text), 3);
  EXPECT_STREQ(text, "bcd");
  std::vector<std::string> keyboards;
  auto collect = [](const char* name, int, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(name);
    return 1;
  };
  // The callback always answers 1, so the walk reaches all four keyboards and returns that last
  // answer.
  EXPECT_EQ(m->EnumKeyboards(kLangHindi, collect, &keyboards), 1);
  EXPECT_EQ(keyboards, (std::vector<std::string>{"kb0", "kb1", "kb2", "kb3"}));
}

// 0xEF is removed together with the byte after it, so B3 EF 42 B4 becomes B3 B4. A 0xEF at the
// very end is removed alone.
TEST_F(VokManager, StripAttributes) {
  TwoVendors();
  CAppLSM* m = Start(kLangEnglish);
  ASSERT_NE(m, nullptr);
  struct Case {
    std::string src, dst;
  } cases[] = {
      {"\xB3\xEF\x42\xB4", "\xB3\xB4"}, {"\xB3\xEF", "\xB3"}, {"\xEF\x42\xEF\x43", ""}, {"plain", "plain"}, {"", ""},
  };
  for (const auto& c : cases) {
    char dst[16];
    // The filler makes a missing terminator visible, also for results that are empty.
    std::memset(dst, '#', sizeof dst);
    // The return value is the length of the source, not of the result: EF 42 EF 43 leaves an empty
    // text but returns 4.
    EXPECT_EQ(m->StripAttributes(c.src.c_str(), dst), static_cast<int>(c.src.size()));
    EXPECT_EQ(std::string(dst), c.dst);
  }
}

// The converters answer within the room they are given.
TEST_F(VokManager, ConvertersKeepToTheirRoom) {
  TwoVendors();
  CAppLSM* m = Start(kLangEnglish);
  ASSERT_NE(m, nullptr);
  // Both outputs start with known values. Each call below passes 0 directly after its output
  // pointer, so even one element or a lone terminator written at the start would show.
  unsigned short units[2] = {0x1234, 0x1234};
  char bytes[2] = {'#', '#'};
  int n = -1, consumed = -1, changed = -1;
  m->SC2UC("\xB3", 0, 0, units, 0, &n, 0, kLangHindi);
  m->SC2UCEx("\xB3", 0, 0, units, 0, &n, &changed, 0, kLangHindi);
  m->UTF82UC("a", 0, 0, units, 0, &n, &consumed);
  EXPECT_EQ(units[0], 0x1234);
  m->UC2SC(units, 0, 0, bytes, 0, &n, 0, kLangBengali, kLangHindi);
  m->UC2UTF8(units, 0, 0, bytes, 0, &n);
  EXPECT_EQ(bytes[0], '#');
}

}  // namespace
