/*
 * Checks the script object that the built library hands out through its exported create functions:
 * fixed answers, font ownership, the font code copy and start-up failures. Each fixture test runs
 * on a fresh temporary suite folder, and lsm.ini there supplies the fonts, so a test changes
 * behaviour by rewriting that file before it creates a script. What is created goes back through
 * the matching destroy export while the library is still loaded. The last test leaves the fixture
 * aside and uses the staged library where it stands.
 */
#include <cstring>
#include <string>

#include "engine/ids.h"
#include "ostel_fixture.h"

namespace ostel_test {
namespace {

// The export is looked up by name at run time, so the compiler cannot compare this signature with
// the library's; a change there has to be repeated here by hand.
typedef CScript* (*CreateEngScriptProc)(ILogMessage* log, const CSmartString& folder);
typedef void (*DestroyEngScriptProc)(CScript* script);

class OstelScript : public Ostel {
 protected:
  // Resolving the exports loads the library on first use, and destroy_ is kept for the test to
  // call at its end. A null log is replaced by log_, so a test that wants to pass a null log has
  // to call the export itself.
  CScript* Create(ILogMessage* log = nullptr) {
    create_ = Proc<CreateScriptProc>("CreateScript");
    destroy_ = Proc<DestroyScriptProc>("DestroyScript");
    return create_ ? create_(log ? log : &log_, kScriptEnglish) : nullptr;
  }
  CreateScriptProc create_ = nullptr;
  DestroyScriptProc destroy_ = nullptr;
};

TEST_F(OstelScript, OtherIdsAnswerNull) {
  auto create = Proc<CreateScriptProc>("CreateScript");
  for (int id : {static_cast<int>(kScriptDevanagari), static_cast<int>(kScriptRoman), 15, -1}) {
    // Without this the count of two lines would hold for the first id only.
    log_.lines.clear();
    EXPECT_EQ(create(&log_, id), nullptr) << id;
    ASSERT_EQ(log_.lines.size(), 2u) << id;
    EXPECT_EQ(log_.lines[0], "Ostel_Globals: Ostel::CreateScript started");
    EXPECT_EQ(log_.lines[1], "Ostel_Globals: Ostel::CreateScript the id passed was not english");
  }
  // The refusal must also work with no log to write to.
  EXPECT_EQ(create(nullptr, kScriptDevanagari), nullptr);
  Proc<DestroyScriptProc>("DestroyScript")(nullptr);
  Proc<DestroyEngScriptProc>("DestroyEngScript")(nullptr);
}

TEST_F(OstelScript, EnglishAnswersItsSlots) {
  CScript* s = Create();
  ASSERT_NE(s, nullptr);
  for (const char* line : {"Ostel::CreateScript::calling CreateEngScript", "Ostel::CreateEngScript started",
                           "Ostel::CEngScript::Init reading exclude font list from ini",
                           "Ostel::CEngScript::Init closing ini file", "Ostel::CEngScript::Init finished bSuccess = 1",
                           "Ostel::CreateEngScript finished"})
    EXPECT_TRUE(log_.Has(line)) << line;
  // Both names come from the lsm.ini the fixture wrote. The values checked after them have no key
  // in that file.
  EXPECT_STREQ(s->GetDefaultFont(), "Arial");
  EXPECT_STREQ(s->GetDefaultUIFont(), "MS Sans Serif");
  EXPECT_EQ(s->GetScriptFontFlag(), 1);
  EXPECT_EQ(s->GetScriptMarkChar(), '\xB6');
  EXPECT_EQ(s->GetScriptSpaceChar(), '\xB7');
  EXPECT_EQ(s->IsILScript(), 0);
  EXPECT_FLOAT_EQ(s->GetDefaultFontSize(), 12.0f);
  EXPECT_FLOAT_EQ(s->GetDefaultUIFontSize(), 8.0f);
  EXPECT_EQ(s->GetSampleChar("Arial"), 'A');
  EXPECT_EQ(s->HasReverseConverter(), 1);
  EXPECT_FLOAT_EQ(s->GetFontSizeRatio(), 0.7f);
  EXPECT_EQ(s->GetVendor(), 0);
  s->SetVendor(42);
  EXPECT_EQ(s->GetVendor(), 42);
  s->AddExtraFont("Courier");
  s->Notify();

  // The zero byte counts as blank and the tab does not.
  for (char c : {'\0', '\n', '\r', ' ', ',', '.', '?'}) EXPECT_EQ(s->IsBlankChar(c), 1) << int(c);
  for (char c : {'\t', 'a', ';', '!', '\xB6'}) EXPECT_EQ(s->IsBlankChar(c), 0) << int(c);

  // A font is owned unless the exclude list names it, ignoring case: "hintarv0" matches the entry
  // HINtarv0 and answers 0, while a face listed nowhere answers 1.
  struct Font {
    const char* name;
    int owned;
  } fonts[] = {{"hintarv0", 0}, {"HIN1TARV0", 0}, {"HINtarv0", 0}, {"Arial", 1}, {"No Such Face", 1}, {nullptr, 0}};
  for (auto f : fonts) {
    // Starts at 9 so that the 0 below proves a write, for the null name too.
    int flag = 9;
    EXPECT_EQ(s->OwnsFont(f.name, &flag), f.owned) << (f.name ? f.name : "null");
    EXPECT_EQ(flag, 0);
  }

  // The name is 15 characters, so with its terminator it fills these 16 bytes exactly; a longer
  // name here needs a larger buffer.
  char out[16];
  s->MapFontName("Times New Roman", out);
  EXPECT_STREQ(out, "Times New Roman");
  int consumed = 0, length = 0, flag = 0;
  // One call takes one character of "xyz". The buffer still holds the font name, so matching "x"
  // shows that the terminator is written as well.
  s->SC2FCSyllable("xyz", out, &consumed, &length, &flag, 1, "Arial");
  EXPECT_STREQ(out, "x");
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(flag, 1);
  destroy_(s);
}

// The copy back to script code takes the length's bytes and stops at the
// caller's buffer; the source is read no further than its length.
TEST_F(OstelScript, FontCodeToScriptCodeHonoursTheBuffer) {
  CScript* s = Create();
  ASSERT_NE(s, nullptr);
  // The size includes the terminator: length 6 into 4 bytes leaves "abc" and the zero, and into 1
  // byte an empty string. Lengths 0 and -1 copy nothing but still terminate.
  struct Case {
    int length, size;
    const char* expected;
  } cases[] = {{6, 16, "abcdef"}, {6, 7, "abcdef"}, {6, 4, "abc"}, {6, 1, ""},
               {2, 16, "ab"},     {3, 3, "ab"},     {0, 16, ""},   {-1, 16, ""}};
  const char source[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no terminator
  for (auto c : cases) {
    // Larger than the biggest size, 16, so out[c.size] is always a valid byte to inspect.
    char out[20];
    std::memset(out, '#', sizeof out);
    s->FC2SC(source, c.length, out, c.size, "Arial");
    EXPECT_STREQ(out, c.expected) << c.length << " into " << c.size;
    EXPECT_EQ(out[c.size], '#') << c.size;  // nothing past the buffer
  }
  // With size 0 there is no room even for a terminator, so nothing may be written.
  char untouched[4] = {'#', '#', '#', '\0'};
  s->FC2SC("abc", 3, untouched, 0, nullptr);
  EXPECT_STREQ(untouched, "###");
  destroy_(s);
}

TEST_F(OstelScript, StartFailures) {
  struct Case {
    const char* what;
    const char* lsm;  // null: no file
    const char* logged;
  } cases[] = {
      {"no lsm.ini", nullptr, "Ostel::CEngScript::Init FAILED call CIniFile:Open to open lsm.ini failed, script path is "},
      {"no default font", "[FONTINFO]\r\ndefaultuifont=MS Sans Serif\r\n",
       "Ostel::CEngScript::Init FAILED could not get default font info"},
      {"no UI font", "[FONTINFO]\r\ndefaultfont=Arial\r\n",
       "Ostel::CEngScript::Init FAILED could not get defaultui font info"},
  };
  // The library stays loaded from the first row on, so these rows also show that lsm.ini is read
  // at each creation.
  for (auto& c : cases) {
    fs::remove(Path("suite/eng/lsm.ini"));
    if (c.lsm) Lsm(c.lsm);
    log_.lines.clear();
    EXPECT_EQ(Create(), nullptr) << c.what;
    EXPECT_TRUE(log_.Has(c.logged)) << c.what;
    EXPECT_TRUE(log_.Has("Ostel::CEngScript::Init finished bSuccess = 0")) << c.what;
    EXPECT_TRUE(log_.Has("Ostel::CreateEngScript FAILED could not initialize CEngScript class")) << c.what;
    EXPECT_TRUE(log_.Has("Ostel::CreateEngScript finished")) << c.what;
  }
  // A file without the ini marker fails the integrity check.
  testsupport::WriteText(Path("suite/eng/lsm.ini"), "[FONTINFO]\r\ndefaultfont=Arial\r\ndefaultuifont=Arial\r\n");
  // Both required fonts are set, so the missing marker is the one thing left to make this fail.
  EXPECT_EQ(Create(), nullptr);
}

// CreateEngScript reads the folder it is given; the exclude list ends at the
// first empty key.
TEST_F(OstelScript, CreateEngScriptTakesAFolder) {
  fs::create_directories(Path("other"));
  testsupport::WriteText(Path("other/lsm.ini"), std::string(kIniMarker) +
                                                    "\r\n[FONTINFO]\r\ndefaultfont=Times New Roman\r\n"
                                                    "defaultuifont=Microsoft Sans Serif\r\nexcludefont1=One\r\n"
                                                    "excludefont3=Three\r\n");
  auto create = Proc<CreateEngScriptProc>("CreateEngScript");
  CScript* s = create(nullptr, CSmartString((Path("other") + "/").c_str()));
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->GetDefaultFont(), "Times New Roman");
  EXPECT_STREQ(s->GetDefaultUIFont(), "Microsoft Sans Serif");
  int flag = 0;
  // One is excluded, key 2 is absent and key 3 is not reached, so Three counts as owned.
  EXPECT_EQ(s->OwnsFont("ONE", &flag), 0);
  EXPECT_EQ(s->OwnsFont("Three", &flag), 1);
  Proc<DestroyEngScriptProc>("DestroyEngScript")(s);
}

// The staged library starts on the shipped data.
TEST(OstelStaged, StartsOnTheShippedData) {
  HMODULE ostel = LoadLibraryA((std::string(VORPEL_STAGE_DIR) + "/suite/ostel.dll").c_str());
  ASSERT_NE(ostel, nullptr);
  CScript* s = platform::GetProc<CreateScriptProc>(ostel, "CreateScript")(nullptr, kScriptEnglish);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->GetDefaultFont(), "Arial");
  EXPECT_STREQ(s->GetDefaultUIFont(), "MS Sans Serif");
  int flag = 0;
  EXPECT_EQ(s->OwnsFont("HINtarv0", &flag), 0);
  platform::GetProc<DestroyScriptProc>(ostel, "DestroyScript")(s);
  CLanguage* l = platform::GetProc<CreateLanguageProc>(ostel, "CreateLanguage")(nullptr, kLangEnglish);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetKeyboardType(0), kKeyboardEnglish);
  platform::GetProc<DestroyLanguageProc>(ostel, "DestroyLanguage")(l);
  // Both objects are destroyed before this, because their code lives in the library.
  FreeLibrary(ostel);
}

}  // namespace
}  // namespace ostel_test
