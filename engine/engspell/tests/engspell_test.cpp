// English spell checking through the manager, with Ostel driving the EngSpell
// library and its Hunspell dictionaries, in a temporary copy of the suite.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "platform/module.h"
#include "recording_log.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;

const std::string kStage = std::string(VORPEL_STAGE_DIR) + "/suite/";

class EnglishSpelling : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    fs::create_directories(Path("suite/eng"));
    for (const char* file : {"vok.so", "vok.ini", "ostel.so", "eng/lsm.ini", "eng/enqwk.bin", "eng/EngSpell.so",
                             "eng/Dict.d", "eng/Dict.i", "eng/Dict.s"})
      fs::copy_file(kStage + file, Path(std::string("suite/") + file));
    fs::create_directories(Path("user"));
  }
  void TearDown() override {
    Stop();
    TempRoot::TearDown();
  }
  // A manager of English that keeps its user dictionary in user/words.txt.
  CAppLSM* Start() {
    vok_ = LoadLibraryA(Path("suite/vok.dll").c_str());
    EXPECT_NE(vok_, nullptr);
    auto make = platform::GetProc<GetAppLSMLogProc>(vok_, "GetAppLSMLog");
    free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
    if (!make || !free_) return nullptr;
    manager_ = make(&log_, kLangEnglish);
    EXPECT_NE(manager_, nullptr);
    if (manager_) manager_->SpellInit(kLangEnglish, (Path("user") + "/").c_str(), "words.txt");
    return manager_;
  }
  void Stop() {
    if (manager_) free_(manager_);
    manager_ = nullptr;
    if (vok_) FreeLibrary(vok_);
    vok_ = nullptr;
  }
  // The first word of text the checker reports, with the record it filled.
  int Check(const std::string& text, SpellCheckResult& result) {
    std::memset(&result, 0, sizeof result);
    return manager_->SpellCheckWord(text.c_str(), 0, static_cast<int>(text.size()) - 1, kLangEnglish, &result);
  }
  static std::vector<std::string> Suggestions(const SpellCheckResult& r) {
    std::vector<std::string> out;
    for (const char* p = r.text; out.size() < static_cast<size_t>(r.count); p += std::strlen(p) + 1) out.push_back(p);
    return out;
  }

  HMODULE vok_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  CAppLSM* manager_ = nullptr;
  testsupport::RecordingLog log_;
};

TEST_F(EnglishSpelling, RightWordsPassAndAMisspeltOneGetsSuggestions) {
  ASSERT_NE(Start(), nullptr);
  SpellCheckResult r;
  EXPECT_EQ(Check("The quick brown fox jumps over the lazy dog.", r), 0);
  EXPECT_EQ(r.status, 0);

  EXPECT_EQ(Check("We recieve letters.", r), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.position, 3);
  EXPECT_EQ(r.length, 7);
  std::vector<std::string> suggestions = Suggestions(r);
  ASSERT_GE(suggestions.size(), 1u);
  ASSERT_LE(suggestions.size(), 12u);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "receive"), suggestions.end());
  size_t summed = 0;
  for (const std::string& s : suggestions) summed += s.size() + 1;
  EXPECT_EQ(r.textLength, static_cast<int>(summed) - 1);
}

TEST_F(EnglishSpelling, ReplacementsAndIgnoredWordsLastForTheHistory) {
  ASSERT_NE(Start(), nullptr);
  SpellCheckResult r;
  ASSERT_EQ(Check("teh", r), 1);
  ASSERT_EQ(r.status, 1);
  SpellWordEntry replace{0, "Teh", "the"};
  EXPECT_EQ(manager_->SpellReplaceWord(kLangEnglish, &replace), 1);
  EXPECT_EQ(Check("Fix teh text", r), 1);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.position, 4);
  EXPECT_STREQ(r.text, "the");

  SpellIgnoreEntry ignore{"Zorblax"};
  EXPECT_EQ(manager_->SpellIgnoreWord(kLangEnglish, &ignore), 1);
  EXPECT_EQ(Check("zorblax ZORBLAX", r), 0);
  EXPECT_EQ(r.status, 0);

  // The history is the checker's: a new manager starts without it.
  Stop();
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(Check("teh", r), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Check("zorblax", r), 1);
}

TEST_F(EnglishSpelling, UserDictionarySurvivesARestart) {
  ASSERT_NE(Start(), nullptr);
  SpellCheckResult r;
  ASSERT_EQ(Check("vorpel", r), 1);
  SpellWordEntry add{0, "Vorpel", nullptr};
  EXPECT_EQ(manager_->SpellAddWord(kLangEnglish, &add), 1);
  EXPECT_EQ(Check("vorpel", r), 0);
  EXPECT_EQ(testsupport::ReadText(Path("user/words.txt")), "vorpel\n");
  // No stray temporary file beside the list.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("user")), fs::directory_iterator()), 1);

  Stop();
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(Check("A vorpel is here", r), 0);
  EXPECT_EQ(r.status, 0);
  // Added twice, kept once.
  EXPECT_EQ(manager_->SpellAddWord(kLangEnglish, &add), 1);
  EXPECT_EQ(testsupport::ReadText(Path("user/words.txt")), "vorpel\n");
}

TEST_F(EnglishSpelling, WithoutTheLibraryOrItsDictionariesTheCheckerIsUnavailable) {
  for (const char* file : {"suite/eng/EngSpell.so", "suite/eng/Dict.i"}) {
    SCOPED_TRACE(file);
    fs::path moved = Path("moved");
    fs::rename(Path(file), moved);
    ASSERT_NE(Start(), nullptr);
    SpellCheckResult r;
    EXPECT_EQ(Check("recieve", r), 0);
    EXPECT_EQ(r.status, 0);
    Stop();
    fs::rename(moved, Path(file));
  }
}

// A whole book's worth of prose is checked from start to end, the caller moving
// past each word reported: none is. (Its speed is measured by the engine
// benchmark, ./bench.sh.)
TEST_F(EnglishSpelling, AMegabyteOfProseIsCheckedToItsEnd) {
  ASSERT_NE(Start(), nullptr);
  // The English prose the engine benchmark times the same check on.
  const std::string paragraph = testsupport::ReadText(std::string(BENCH_TEXT_DIR) + "/english.txt");
  ASSERT_FALSE(paragraph.empty());
  std::string text;
  while (text.size() < 1000000) text += paragraph;
  int start = 0, reported = 0;
  const int end = static_cast<int>(text.size()) - 1;
  while (start <= end) {
    SpellCheckResult r{};
    if (manager_->SpellCheckWord(text.c_str(), start, end, kLangEnglish, &r) != 1) break;
    ++reported;
    start = r.position + r.length;
  }
  EXPECT_EQ(reported, 0);
}

}  // namespace
