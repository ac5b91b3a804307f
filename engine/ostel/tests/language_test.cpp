/*
 * Drives the English language object through the library's exported functions, found by name, and
 * compares its keyboard output with a US key table written out here. The fixture creates the
 * language from a staged data folder and destroys it at teardown. Some tests check fixed answers
 * and typed text; others remove, rename or rewrite "enqwk.bin" to see when creation fails and how
 * a running keyboard recovers. Tests that create a language without storing it in the fixture
 * destroy it themselves.
 */
#include <string>
#include <vector>

#include "engine/ids.h"
#include "ostel_fixture.h"

namespace ostel_test {
namespace {

typedef CLanguage* (*CreateEngLanguageProc)(ILogMessage* log, const CSmartString& folder);
typedef void (*DestroyEngLanguageProc)(CLanguage* language);

// The US keyboard, by PC scan code (set 1): each row's keys unshifted and with
// Shift, from its first scan code on.
struct Row {
  // A key's index is first plus its place in the string: '4' is the fourth key of the row at 0x02,
  // so it has index 2 + 3 = 5, and its shifted text is "$".
  int first;
  const char* plain;
  const char* shifted;
};
const Row kUsRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

// The expected text of every key index 0..53 in one plane.
std::vector<std::string> UsPlane(bool shifted) {
  // All 54 entries start empty, and the rows fill 2-13, 16-27, 30-41 and 43-53. The indexes
  // between them stay empty, so the sweep also checks that those keys type nothing.
  std::vector<std::string> plane(54);
  for (const Row& r : kUsRows) {
    const char* keys = shifted ? r.shifted : r.plain;
    for (int i = 0; keys[i]; ++i) plane[static_cast<size_t>(r.first + i)] = std::string(1, keys[i]);
  }
  return plane;
}

class OstelLanguage : public Ostel {
 protected:
  // The result is not stored: a test either assigns it to language_, which TearDown destroys, or
  // calls destroy_ itself. Doing both would free it twice.
  CLanguage* Create() {
    create_ = Proc<CreateLanguageProc>("CreateLanguage");
    destroy_ = Proc<DestroyLanguageProc>("DestroyLanguage");
    return create_ ? create_(&log_, kLangEnglish) : nullptr;
  }
  void TearDown() override {
    // The language goes before the base teardown, and a test that never set language_ skips the
    // call, since destroy_ may then be null.
    if (language_) destroy_(language_);
    Ostel::TearDown();
  }
  std::string Step(int index, unsigned repeat, int shift, int* length = nullptr) {
    char out[256];
    // Starting at -1 shows up a call that leaves the length unwritten, since no real length is
    // negative. The 256-byte buffer leaves room beyond the 127-byte limit, so a broken limit can
    // be seen in the length.
    int n = -1;
    int answer = language_->KeyboardStep(0, index, repeat, shift, out, &n);
    EXPECT_EQ(answer, n);
    if (length) *length = n;
    EXPECT_EQ(n, static_cast<int>(std::string(out).size()));
    return out;
  }

  CreateLanguageProc create_ = nullptr;
  DestroyLanguageProc destroy_ = nullptr;
  CLanguage* language_ = nullptr;
};

TEST_F(OstelLanguage, OtherIdsAnswerNullWithoutALogLine) {
  auto create = Proc<CreateLanguageProc>("CreateLanguage");
  // The log must stay empty because CreateLanguage compares the id before it writes anything.
  for (int id : {static_cast<int>(kLangHindi), 13, -1}) EXPECT_EQ(create(&log_, id), nullptr) << id;
  EXPECT_TRUE(log_.lines.empty());
  Proc<DestroyLanguageProc>("DestroyLanguage")(nullptr);
  Proc<DestroyEngLanguageProc>("DestroyEngLanguage")(nullptr);
}

TEST_F(OstelLanguage, EnglishAnswersItsSlots) {
  language_ = Create();
  ASSERT_NE(language_, nullptr);
  for (const char* line : {"Ostel::CreateLanguage creating english language", "Ostel::CreateEngLanguage started",
                           "Ostel::CreateEngLanguage initializing pLanguage",
                           "Ostel::CEngLanguage::Init started, calling LoadKeyboards",
                           "Ostel::CreateEngLanguage finished successfully"})
    EXPECT_TRUE(log_.Has(line)) << line;
  CLanguage* l = language_;
  EXPECT_STREQ(l->GetLanguageData(), "English");
  EXPECT_STREQ(l->GetLanguageName(), "English");
  EXPECT_EQ(l->GetLanguageScript(), kScriptEnglish);
  EXPECT_EQ(l->GetLanguageID(), kLangEnglish);
  EXPECT_EQ(l->GetLanguageOption(), 1);
  EXPECT_EQ(l->GetLanguageOptionFor('\xB3'), 1);
  EXPECT_STREQ(l->GetDefaultKeyboardName(), "Qwerty");

  // With the flag set the bytes must be equal; without it only A-Z is folded. '[' and '{', like
  // 0xC1 and 0xE1, differ by 0x20 just as 'A' and 'a' do, so a fold that merely flipped that bit
  // would wrongly match them.
  struct Same {
    char a, b;
    int flag, same;
  } sames[] = {{'a', 'a', 1, 1}, {'a', 'A', 1, 0}, {'a', 'A', 0, 1}, {'Z', 'z', 0, 1},
               {'a', 'b', 0, 0}, {'[', '{', 0, 0}, {'\xC1', '\xE1', 0, 0}};
  for (auto s : sames) EXPECT_EQ(l->IsSameChar(s.a, s.b, s.flag), s.same) << s.a << s.b << s.flag;

  EXPECT_EQ(l->GetKeyboardID("QWERTY"), 0);
  // A name that is not found answers 0 as well, which is also Qwerty's id, so this answer alone
  // does not prove that a keyboard exists.
  EXPECT_EQ(l->GetKeyboardID("Inscript"), 0);
  EXPECT_STREQ(l->GetKeyboardName(0), "Qwerty");
  EXPECT_EQ(l->GetKeyboardType(0), kKeyboardEnglish);
  EXPECT_EQ(l->NeedsLC2SC(0), 0);
  EXPECT_EQ(l->IsKeyboardValid(0), 1);
  EXPECT_EQ(l->IsKeyboardValid(1), 0);
  EXPECT_EQ(l->GetKeyboardByType(kKeyboardInscript), nullptr);
  CKeyboard* k = l->GetKeyboardByType(kKeyboardEnglish);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k, l->GetKeyboard(0));
  EXPECT_EQ(k->GetID(), 0);
  EXPECT_STREQ(k->GetName(), "Qwerty");
  EXPECT_EQ(k->GetDataFile(), nullptr);

  std::vector<std::string> seen;
  // The lambda captures nothing, so that it can serve as a plain function pointer; the list
  // reaches it through the context argument.
  auto callback = [](const char* name, int id, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(name) + "=" + std::to_string(id));
    return 1;
  };
  EXPECT_EQ(l->EnumKeyboards(callback, &seen), 1);
  EXPECT_EQ(seen, std::vector<std::string>{"Qwerty=0"});

  // The conversions a keyboard code would need do nothing for English.
  char out[8] = "keep";
  EXPECT_EQ(l->LC2SC(0, "abc", out), 0);
  EXPECT_EQ(l->SC2LC(0, "abc", out), 0);
  EXPECT_EQ(l->SC2LCRange(0, "abc", 0, 2, out), 0);
  EXPECT_STREQ(out, "keep");
}

TEST_F(OstelLanguage, StepsThroughTheUsKeyboard) {
  language_ = Create();
  ASSERT_NE(language_, nullptr);
  for (int shift : {0, 1}) {
    std::vector<std::string> plane = UsPlane(shift);
    for (int index = 0; index < 54; ++index) EXPECT_EQ(Step(index, 1, shift), plane[static_cast<size_t>(index)])
        << "index " << index << " shift " << shift;
  }
  int length = 0;
  EXPECT_EQ(Step(5, 3, 1, &length), "$$$");  // entry 59, three times
  EXPECT_EQ(length, 3);
  EXPECT_EQ(Step(0x10, 0, 0), "");
  EXPECT_EQ(Step(0x10 + 54, 1, 0), "Q");  // the index reaches into the Shift plane
  // With Shift, 54 is added to the index: 54 becomes entry 108, one past the last of the table's
  // 108. Index -1 would become the valid entry 53, so it has to be refused before the shift is
  // added.
  for (int index : {-1, 54, 200}) EXPECT_EQ(Step(index, 1, 1), "") << index;
  // However large the repeat count, the output stays within 127 bytes.
  EXPECT_EQ(Step(0x1E, 1000, 0, &length), std::string(127, 'a'));
}

TEST_F(OstelLanguage, KeyCodesTypeThemselves) {
  language_ = Create();
  ASSERT_NE(language_, nullptr);
  // The key code's low byte is the output: 0x141 gives 0x41, "A". Shift changes nothing, so '0'
  // with Shift stays "0" and not ")". Backspace, line feed and carriage return type nothing, while
  // tab is repeated like a letter.
  struct Case {
    int key;
    unsigned repeat;
    int shift;
    std::string expected;
  } cases[] = {{'a', 1, 0, "a"},  {'A', 2, 1, "AA"},  {'7', 1, 0, "7"},       {'0', 3, 1, "000"},
               {0x08, 2, 0, ""},  {0x0A, 1, 0, ""},   {0x0D, 1, 0, ""},       {0x09, 2, 0, "\t\t"},
               {'q', 0, 0, ""},   {0x141, 1, 0, "A"}, {'x', 500, 0, std::string(127, 'x')}};
  for (const auto& c : cases) {
    char out[256];
    // Filled with '#' so that a missing terminating zero would lengthen the string read back.
    std::fill(std::begin(out), std::end(out), '#');
    int length = -1;
    language_->KC2LC(0, c.key, c.repeat, 0x1E, c.shift, out, &length);
    EXPECT_EQ(std::string(out), c.expected) << c.key;
    EXPECT_EQ(length, static_cast<int>(c.expected.size())) << c.key;
  }
}

TEST_F(OstelLanguage, LayoutFileFaults) {
  // A plane is 540 bytes, so two need 1080: 1000 bytes are too few, and 1620 make three planes, of
  // which the keyboard keeps the first two. The junk case has an accepted size, so its refusal
  // must come from the contents.
  struct Case {
    const char* what;
    int size;  // -1: no file
    bool starts;
    bool junk;  // the file's bytes are one letter over and over, not a table
  } cases[] = {{"no file", -1, false, true},       {"short file", 1000, false, true},
               {"empty file", 0, false, true},     {"three planes", 1620, true, false},
               {"three planes of junk", 1620, false, true}};
  // A table of three planes: the shipped two and its first plane again.
  const std::string shipped = testsupport::ReadText(StagedData("enqwk.bin"));
  const std::string threePlanes = shipped + shipped.substr(0, 540);
  for (const auto& c : cases) {
    fs::remove(Path("suite/eng/enqwk.bin"));
    if (c.size >= 0)
      testsupport::WriteText(Path("suite/eng/enqwk.bin"),
                             c.junk ? std::string(static_cast<size_t>(c.size), 'k') : threePlanes);
    log_.lines.clear();
    // Held in a local and destroyed within the loop, because each case needs a fresh language that
    // reads the file as just written.
    CLanguage* l = Create();
    EXPECT_EQ(l != nullptr, c.starts) << c.what;
    if (!c.starts) {
      EXPECT_TRUE(log_.Has("Ostel::CreateEngLanguage FAILED could not initialize pLanguage")) << c.what;
    }
    EXPECT_TRUE(log_.Has("Ostel::CreateEngLanguage finished successfully")) << c.what;
    if (l) destroy_(l);
  }
}

// Valid answers what the table read gave. A table that cannot be read after the
// start gives empty steps until it can be read again.
TEST_F(OstelLanguage, ValidAndAVanishedTable) {
  language_ = Create();
  ASSERT_NE(language_, nullptr);
  CKeyboard* k = language_->GetKeyboardByType(kKeyboardEnglish);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Valid(&log_), 1);
  EXPECT_TRUE(log_.Has("EngLanguage: Ostel::CEngKeyboard::Valid started"));
  EXPECT_TRUE(log_.Has("EngLanguage: Ostel::CEngKeyboard::Valid finished"));
  // Valid frees what it read: nothing is loaded before the first use.
  char out[16];
  int length = -1;
  // Called on the keyboard itself, KeyboardStep does not load the table, hence the empty text.
  // Step goes through the language, which has it loaded first.
  EXPECT_EQ(k->KeyboardStep(0x10, 1, 0, out, &length), 0);
  EXPECT_STREQ(out, "");

  fs::rename(Path("suite/eng/enqwk.bin"), Path("suite/eng/moved.bin"));
  // Valid reads the file anew on each call, so its earlier success does not carry over.
  EXPECT_EQ(k->Valid(nullptr), 0);
  int n = -1;
  EXPECT_EQ(Step(0x10, 1, 0, &n), "");
  EXPECT_EQ(n, 0);
  fs::rename(Path("suite/eng/moved.bin"), Path("suite/eng/enqwk.bin"));
  // The failed read left no table behind, so the next step tries again and finds the file without
  // any restart.
  EXPECT_EQ(Step(0x10, 1, 0), "q");
}

TEST_F(OstelLanguage, CreateEngLanguageTakesAFolder) {
  fs::create_directories(Path("other"));
  fs::copy_file(StagedData("enqwk.bin"), Path("other/enqwk.bin"));
  // With the usual copy gone, success can only come from the folder passed in.
  fs::remove(Path("suite/eng/enqwk.bin"));
  auto create = Proc<CreateEngLanguageProc>("CreateEngLanguage");
  // The closing slash is needed: Init appends the file name directly to the folder.
  CLanguage* l = create(nullptr, CSmartString((Path("other") + "/").c_str()));
  ASSERT_NE(l, nullptr);
  char out[8];
  int length = 0;
  // 0x2C is 44, the second key of the row at 0x2B, so Shift gives "Z" from entry 44 + 54 = 98.
  EXPECT_EQ(l->KeyboardStep(0, 0x2C, 1, 1, out, &length), 1);
  EXPECT_STREQ(out, "Z");
  Proc<DestroyEngLanguageProc>("DestroyEngLanguage")(l);
}

}  // namespace
}  // namespace ostel_test
