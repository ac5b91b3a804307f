/*
 * Runs the spell checker against a fake spell library that records its calls as text, so tests can
 * compare both the answer a caller gets and the exact words passed on. The test and the checker
 * load the same file and so share one copy: settings made through the test's handle reach the
 * checker, and the checker's calls can be read back. Results are filled with a pattern beforehand,
 * which shows whether the checker wrote to them. One test skips the library and counts the reads
 * of the word walk itself.
 */
#include <cstring>
#include <string>
#include <vector>

#include "ostel_fixture.h"
#include "word_split.h"

namespace ostel_test {
namespace {

typedef const char* (*FakeCallsProc)();
typedef void (*FakeClearProc)();
typedef void (*FakeSetResetResultProc)(int);

// Ostel with the fake spell library and its three dictionaries in "Eng". The
// test holds the fake loaded itself, so it can read what the checker called.
class OstelSpellCheck : public Ostel {
 protected:
  void SetUp() override {
    Ostel::SetUp();
    // On a case-sensitive file system this is a second folder beside the fixture's eng.
    fs::create_directories(Path("suite/Eng"));
    fs::copy_file(FAKE_ENGSPELL, Path("suite/Eng/EngSpell.so"));
    // Empty files are enough, because the tests need them only to be present.
    for (const char* d : {"Dict.d", "Dict.i", "Dict.s"}) testsupport::WriteText(Path("suite/Eng/") + d, "");
    fake_ = LoadLibraryA(Path("suite/Eng/EngSpell.dll").c_str());
    ASSERT_NE(fake_, nullptr);
    // Clearing the record and choosing a successful reset come before the checker exists, so each
    // test starts from the same state.
    platform::GetProc<FakeClearProc>(fake_, "FakeClear")();
    platform::GetProc<FakeSetResetResultProc>(fake_, "FakeSetResetResult")(1);
    checker_ = Proc<CreateSpellCheckProc>("CreateSpellCheck")(0);
    ASSERT_NE(checker_, nullptr);
  }
  // The checker's code lives in the Ostel library, so it has to go before the base teardown
  // unloads that. The null checks matter because teardown also runs when an assertion in SetUp has
  // failed.
  void TearDown() override {
    if (checker_) Proc<DestroySpellCheckProc>("DestroySpellCheck")(checker_);
    if (fake_) FreeLibrary(fake_);
    Ostel::TearDown();
  }
  std::string Calls() {
    // Copied into a string before the clear, since the pointer refers to the fake's own record.
    // Reading empties the record, so each check sees only the calls made since the last one.
    std::string calls = platform::GetProc<FakeCallsProc>(fake_, "FakeCalls")();
    platform::GetProc<FakeClearProc>(fake_, "FakeClear")();
    return calls;
  }
  // The words the library was asked about, one per line.
  std::string Asked() {
    std::string out, calls = Calls();
    const std::string tag = "SpellWord(";
    for (size_t at = calls.find(tag); at != std::string::npos; at = calls.find(tag, at + 1)) {
      // Each word is followed by a bar, so "SpellWord(teh)" and its line end give "teh|".
      // Searching for the bracket together with the line end lets a word contain a line break, as
      // "e\r\nf" does.
      size_t close = calls.find(")\n", at);
      out += calls.substr(at + tag.size(), close - at - tag.size()) + "|";
    }
    return out;
  }
  // The end is the index of the last byte, not one past it: for "teh" the default becomes 2.
  int Check(const std::string& text, SpellCheckResult* result, int start = 0, int end = -1) {
    return checker_->CheckWords(text.c_str(), start, end < 0 ? static_cast<int>(text.size()) - 1 : end, result);
  }
  static SpellCheckResult Blank() {
    SpellCheckResult r;
    // Filling the whole structure covers padding too, which the byte comparison in Untouched also
    // reads.
    std::memset(&r, 0x5A, sizeof r);
    return r;
  }
  static bool Untouched(const SpellCheckResult& r) {
    SpellCheckResult b = Blank();
    return std::memcmp(&r, &b, sizeof r) == 0;
  }

  HMODULE fake_ = nullptr;
  CSpellCheck* checker_ = nullptr;
};

TEST_F(OstelSpellCheck, LoadsResetsAndCloses) {
  EXPECT_EQ(checker_->IsLoaded(), 0);
  // Set before Load, because loading passes this path to the library.
  checker_->SetUserDictionary(Path("users/").c_str(), "me.dic");
  EXPECT_EQ(checker_->Load(), 1);
  EXPECT_EQ(checker_->IsLoaded(), 1);
  std::string reset = "StResetUserDict(" + Path("suite/Eng/") + "|" + Path("users/me.dic") + ")\n";
  EXPECT_EQ(Calls(), reset + "StClearHist()\n");
  // Loading twice answers 1 and makes no further calls.
  EXPECT_EQ(checker_->Load(), 1);
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(checker_->Close(), 1);
  EXPECT_EQ(checker_->IsLoaded(), 0);
  // Closing resets the user dictionary again but leaves the history alone. The record can still be
  // read because the test holds its own handle on the fake.
  EXPECT_EQ(Calls(), reset);
  EXPECT_EQ(checker_->Close(), 1);
  EXPECT_EQ(Calls(), "");
}

TEST_F(OstelSpellCheck, AFailedResetStillLeavesTheLibraryLoaded) {
  platform::GetProc<FakeSetResetResultProc>(fake_, "FakeSetResetResult")(0);
  // The failed reset decides this answer only. The library stays loaded, so the second Load finds
  // it in place and answers 1 although the fake is still set to fail.
  EXPECT_EQ(checker_->Load(), 0);
  EXPECT_EQ(checker_->IsLoaded(), 1);
  EXPECT_EQ(checker_->Load(), 1);
}

TEST_F(OstelSpellCheck, MissingFilesLeaveItUnavailable) {
  for (const char* missing : {"Dict.s", "Dict.d", "Dict.i", "EngSpell.so"}) {
    // Moved aside and put back at the end of the pass, so each row lacks exactly one file.
    fs::rename(Path("suite/Eng/") + missing, Path("suite/aside"));
    SpellCheckResult r = Blank();
    EXPECT_EQ(checker_->Load(), 0) << missing;
    EXPECT_EQ(checker_->IsLoaded(), 0) << missing;
    EXPECT_EQ(Check("teh", &r), 0) << missing;
    EXPECT_TRUE(Untouched(r)) << missing;
    SpellWordEntry entry{0, "word", "other"};
    EXPECT_EQ(checker_->AddWord(&entry), 0) << missing;
    SpellIgnoreEntry ignore{"word"};
    EXPECT_EQ(checker_->IgnoreWord(&ignore), 0) << missing;
    EXPECT_EQ(checker_->ReplaceWord(&entry), 0) << missing;
    // With this code ReplaceWord answers 1 without needing the library, so it succeeds even here.
    entry.code = 0xFFFC;
    EXPECT_EQ(checker_->ReplaceWord(&entry), 1) << missing;
    EXPECT_EQ(checker_->Close(), 1) << missing;
    fs::rename(Path("suite/aside"), Path("suite/Eng/") + missing);
  }
  EXPECT_EQ(Calls(), "");
}

TEST_F(OstelSpellCheck, UserDictionaryFileIsMadeOnce) {
  EXPECT_NE(checker_->SetUserDictionary(Path("a/b/").c_str(), "user.dic"), 0);
  EXPECT_TRUE(fs::is_regular_file(Path("a/b/user.dic")));
  EXPECT_EQ(fs::file_size(Path("a/b/user.dic")), 0u);
  testsupport::WriteText(Path("a/b/user.dic"), "kept");
  // The backslash form of the same folder must be accepted and must not empty the existing file.
  EXPECT_NE(checker_->SetUserDictionary(Path("a\\b\\").c_str(), "user.dic"), 0);
  EXPECT_EQ(testsupport::ReadText(Path("a/b/user.dic")), "kept");
  // With no folder, the name is taken as the whole path.
  EXPECT_NE(checker_->SetUserDictionary(nullptr, Path("c/d.dic").c_str()), 0);
  EXPECT_TRUE(fs::is_regular_file(Path("c/d.dic")));
}

TEST_F(OstelSpellCheck, EntriesGoLowerCasedAndCut) {
  ASSERT_EQ(checker_->Load(), 1);
  // Drops the calls that Load itself made.
  Calls();
  std::string longWord(30, 'W');
  // The fake answers 0 for "refused" yet records it, so that failure is the library's own answer
  // passed back. The thirty letters of the long word arrive as 27.
  SpellWordEntry add{0, "HeLLo", nullptr}, cut{0, longWord.c_str(), nullptr}, refused{0, "Refused", nullptr};
  EXPECT_EQ(checker_->AddWord(&add), 1);
  EXPECT_EQ(checker_->AddWord(&cut), 1);
  EXPECT_EQ(checker_->AddWord(&refused), 0);
  SpellWordEntry replace{0, "TEH", "The"}, skip{0xFFFC, "TEH", "The"};
  SpellIgnoreEntry ignore{"Vorpel"};
  EXPECT_EQ(checker_->ReplaceWord(&replace), 1);
  EXPECT_EQ(checker_->ReplaceWord(&skip), 1);
  EXPECT_EQ(checker_->IgnoreWord(&ignore), 1);
  EXPECT_EQ(Calls(), "ToUserDict(hello)\nToUserDict(" + std::string(27, 'w') +
                         ")\nToUserDict(refused)\nToSpellHist(teh,R,the)\nToSpellHist(vorpel,I,null)\n");
  EXPECT_EQ(checker_->AddWord(nullptr), 0);
  EXPECT_EQ(checker_->ReplaceWord(nullptr), 0);
  EXPECT_EQ(checker_->IgnoreWord(nullptr), 0);
}

// Every word here is right, so the library is asked about each one.
TEST_F(OstelSpellCheck, SplitsWords) {
  // Bytes 4 to 9 of "one two three" end inside the last word, which gives "th". A word of 35
  // letters is still asked about; one of 36 is skipped and the walk goes on to "m".
  struct Case {
    std::string text;
    int start, end;
    std::string asked;
  } cases[] = {
      {"don't 'tis ''x", 0, -1, "don't|tis|x|"},
      {"a@b c9d e\r\nf", 0, -1, "a|b|c|d|e\r\nf|"},
      {"x_y{z}~w\tv\xEAu", 0, -1, "x|y|z|w|v|u|"},
      {"ab'cd", 2, -1, "'cd|"},  // the apostrophe follows a letter
      {"one two three", 4, 9, "two|th|"},
      {std::string("end\0hidden", 10), 0, 9, "end|"},  // the range stops at the terminating zero
      {" ,.;?! ", 0, -1, ""},
      {std::string(35, 'k') + " " + std::string(36, 'l') + " m", 0, -1, std::string(35, 'k') + "|m|"},
  };
  for (auto& c : cases) {
    SpellCheckResult r = Blank();
    int end = c.end < 0 ? static_cast<int>(c.text.size()) - 1 : c.end;
    // Nothing has called Load here: CheckWords loads on demand, and Asked leaves the calls made by
    // loading out of its answer.
    EXPECT_EQ(checker_->CheckWords(c.text.c_str(), c.start, end, &r), 1) << c.text;
    // An answer of 1 does not mean that an error was found; only the result tells.
    EXPECT_TRUE(Untouched(r)) << c.text;
    EXPECT_EQ(Asked(), c.asked) << c.text;
  }
}

// Long runs of apostrophes, whatever stands before them, split into the words
// around them.
TEST_F(OstelSpellCheck, LongApostropheRunsSplitIntoTheWordsAroundThem) {
  // Looking back over the run from every byte would take about 200000 * 200000 / 2, or 20 billion,
  // reads.
  const std::string run(200000, '\'');
  struct Case {
    // After "a" the run belongs to the word, which is then too long to be asked about, so only "b"
    // remains.
    std::string text, asked;
  } cases[] = {{" " + run + "x", "x|"}, {"a" + run + " b", "b|"}, {run, ""}};
  for (auto& c : cases) {
    SpellCheckResult r = Blank();
    EXPECT_EQ(checker_->CheckWords(c.text.c_str(), 0, static_cast<int>(c.text.size()) - 1, &r), 1);
    EXPECT_EQ(Asked(), c.asked);
  }
}

// The split is linear: walking a whole text, from any start, reads no byte more
// than twice, however long its runs of apostrophes are.
TEST(OstelWordSplit, ReadsEachByteAtMostTwice) {
  struct Counted {
    const std::string& text;
    // Mutable because NextWord takes the text by const reference.
    mutable long reads = 0;
    char operator[](int i) const {
      ++reads;
      return text[static_cast<size_t>(i)];
    }
  };
  const std::string run(5000, '\'');
  const std::string texts[] = {" " + run + "x", "a" + run + " b", run, "it" + run + "s " + run + "x " + run,
                               "don't " + run + "'tis " + run};
  for (const std::string& text : texts) {
    for (int start : {0, 1, static_cast<int>(text.size()) / 2}) {
      Counted counted{text};
      const int end = static_cast<int>(text.size()) - 1;
      int at = 0, length = 0;
      // Each call resumes on the separator that ended the last word, so that byte is read twice.
      // It is never an apostrophe, since one after a word byte belongs to the word; only the first
      // call can look back over a run.
      for (int pos = start; ostel::NextWord(counted, pos, end, at, length);) pos = at + length;
      EXPECT_LE(counted.reads, 2L * static_cast<long>(text.size())) << text.substr(0, 8) << " from " << start;
    }
  }
}

TEST_F(OstelSpellCheck, ReportsReplacementsAndSuggestions) {
  SpellCheckResult r = Blank();
  ASSERT_EQ(Check("I saw teh cat", &r), 1);
  // The check stops at the first wrong word, so "cat" is not asked about.
  EXPECT_EQ(Asked(), "I|saw|teh|");
  EXPECT_EQ(r.position, 6);
  EXPECT_EQ(r.length, 3);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.count, 1);
  EXPECT_STREQ(r.text, "the");

  r = Blank();
  ASSERT_EQ(Check("a recieve", &r), 1);  // an unterminated replacement is cut to its field
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::string(r.text), std::string("abcdefghijklmnopqrstuvwxy"));

  r = Blank();
  ASSERT_EQ(Check("good speling", &r), 1);
  EXPECT_EQ(r.position, 5);
  EXPECT_EQ(r.length, 7);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.count, 2);
  // Two words of 8 and the zero between them make 17. The two zeros that close the list are not
  // counted.
  EXPECT_EQ(r.textLength, 17);
  EXPECT_EQ(std::string(r.text, 19), std::string("spelling\0spieling\0\0", 19));

  // Forty suggestions, none terminated: twelve of 25 characters fit.
  r = Blank();
  ASSERT_EQ(Check("lots", &r), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.count, 12);
  EXPECT_EQ(r.textLength, 12 * 25 + 11);
  std::string expected;
  for (int i = 0; i < 12; ++i) expected += std::string("abcdefghijklmnopqrstuvwxy") + '\0';
  expected += '\0';
  EXPECT_EQ(std::string(r.text, expected.size()), expected);
}

TEST_F(OstelSpellCheck, StatusesThatReportNothing) {
  // An earlier right word changes the outcome: before one, "flag" ends the check, after one it is
  // passed over. "stop" ends it with 0 either way. In the last row "teh" stands at 36 + 1 + 4 + 1
  // = 42.
  struct Case {
    std::string text;
    int answer;
    std::string asked;
    int position;  // of the reported word, -1 for none
  } cases[] = {
      {"stop teh", 0, "stop|", -1},
      {"good stop teh", 0, "good|stop|", -1},
      {"flag teh", 1, "flag|", -1},  // flagged before any right word: nothing more
      {"odd teh", 1, "odd|", -1},
      {"good flag flag teh", 1, "good|flag|flag|teh|", 15},  // passed over after a right word
      {"fine odd teh", 1, "fine|odd|teh|", 9},               // status 8 is right
      {std::string(36, 'l') + " flag teh", 1, "flag|teh|", 42},  // a word too long counts as right
  };
  for (const auto& c : cases) {
    SpellCheckResult r = Blank();
    EXPECT_EQ(Check(c.text, &r), c.answer) << c.text;
    EXPECT_EQ(Asked(), c.asked) << c.text;
    if (c.position < 0) {
      EXPECT_TRUE(Untouched(r)) << c.text;
    } else {
      EXPECT_EQ(r.position, c.position) << c.text;
      EXPECT_STREQ(r.text, "the") << c.text;
    }
  }
  SpellCheckResult r = Blank();
  EXPECT_EQ(checker_->CheckWords(nullptr, 0, 3, &r), 0);
  EXPECT_EQ(checker_->CheckWords("teh", 0, 2, nullptr), 0);
  EXPECT_TRUE(Untouched(r));
}

TEST_F(OstelSpellCheck, EngVariantsAreTheSame) {
  typedef CSpellCheck* (*CreateEngSpellCheckProc)(int);
  typedef void (*DestroyEngSpellCheckProc)(CSpellCheck*);
  // The fixture passes 0; another number must give a working checker too.
  CSpellCheck* c = Proc<CreateEngSpellCheckProc>("CreateEngSpellCheck")(7);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->IsLoaded(), 0);
  EXPECT_EQ(c->Load(), 1);
  Proc<DestroyEngSpellCheckProc>("DestroyEngSpellCheck")(c);  // frees the library it held
  Proc<DestroyEngSpellCheckProc>("DestroyEngSpellCheck")(nullptr);
  Proc<DestroySpellCheckProc>("DestroySpellCheck")(nullptr);
}

}  // namespace
}  // namespace ostel_test
