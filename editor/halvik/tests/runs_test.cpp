// The document's start and the language of every character: the run list
// under insertion and deletion, and the text object's language operations.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "recording_log.h"

namespace halviktest {
namespace {

using RunVec = std::vector<std::pair<int, int>>;

TEST_F(EngineTest, InitMakesTheOneParagraphDocument) {
  EXPECT_EQ(text_->GetLength(), 1);
  EXPECT_FALSE(text_->IsEmpty());
  EXPECT_EQ(Text(), "\n");
  EXPECT_EQ(view_.sel[0], 0);
  EXPECT_EQ(view_.sel[1], 0);
  EXPECT_EQ(Runs(), (RunVec{{0, kLangHindi}, {1, kLangHindi}}));
  EXPECT_EQ(text_->Paras().Count(), 2);
  EXPECT_EQ(LineStarts(0), std::vector<int>{0});
}

TEST(HalvTextInit, RefusesALanguageTheManagerHasNotLoaded) {
  FixedView view;
  BoundText text;
  testsupport::RecordingLog log;
  text.SetLog(&log);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(text.Init(kLangTelugu, nullptr, &view, ScriptEngine::Manager(), view.sel));
  EXPECT_TRUE(log.Has("CHalvText::Init SetLanguage failed idLanguage - 5"));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.GetLength(), 0);
}

TEST_F(EngineTest, TheFirstTypedLanguageReplacesTheEmptyDocumentsLanguage) {
  Put({{"ab", kLangEnglish}});
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {3, kLangEnglish}}));
}

TEST_F(EngineTest, InsertionsGrowOrAddRuns) {
  const std::string hindi = ToIscii("कमल");
  Put({{"ab ", kLangEnglish}, {hindi, kLangHindi}});
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {3, kLangHindi}, {6, kLangEnglish}, {7, kLangEnglish}}));
  Put({{hindi, kLangHindi}});  // more Hindi grows the Hindi run
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {3, kLangHindi}, {9, kLangEnglish}, {10, kLangEnglish}}));
  // Without a pending language, an insertion takes the language before it.
  view_.sel[0] = view_.sel[1] = 1;
  int count = 0;
  text_->InsertChars(&view_, view_.sel, "x", 1, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(view_.sel[1], 2);
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {4, kLangHindi}, {10, kLangEnglish}, {11, kLangEnglish}}));
  // Hindi typed inside the English word splits its run.
  text_->SetLanguage(kLangHindi);
  text_->InsertChars(&view_, view_.sel, "\xB3", 1, &count);
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {2, kLangHindi}, {3, kLangEnglish}, {5, kLangHindi},
                            {11, kLangEnglish}, {12, kLangEnglish}}));
  EXPECT_EQ(text_->Runs().Pending(), -1);
}

TEST_F(EngineTest, DeletionsRemoveAndMergeRuns) {
  Put({{"abc", kLangEnglish}, {"\xB3", kLangHindi}, {"def", kLangEnglish}});
  // "def" went in at the front of the run holding the "\n".
  ASSERT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {3, kLangHindi}, {4, kLangEnglish}, {8, kLangEnglish}}));
  EXPECT_EQ(text_->DeleteCharacters(3, 1), 1);  // the only character of the Hindi run
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {7, kLangEnglish}}));
  EXPECT_EQ(Text(), "abcdef\n");
  EXPECT_EQ(text_->DeleteCharacters(6, 1), 0);  // the final "\n" stays
  EXPECT_EQ(text_->DeleteCharacters(4, 10), 2);  // cut before the final "\n"
  EXPECT_EQ(Text(), "abcd\n");
}

TEST_F(EngineTest, DeletingAcrossRunsKeepsTheirTails) {
  Put({{"aaaa", kLangEnglish}, {ToIscii("कमलकमल"), kLangHindi}, {"bbbb", kLangEnglish}});
  // From inside the first run to inside the third.
  text_->DeleteCharacters(2, 10);
  EXPECT_EQ(Text(), "aabb\n");
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {5, kLangEnglish}}));
  view_.sel[0] = view_.sel[1] = 4;
  Put({{ToIscii("कम"), kLangHindi}, {"cc", kLangEnglish}});  // "aabb" + Hindi + "cc"
  ASSERT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {4, kLangHindi}, {6, kLangEnglish}, {9, kLangEnglish}}));
  text_->DeleteCharacters(4, 3);  // the whole Hindi run and one "c"
  EXPECT_EQ(Text(), "aabbc\n");
  EXPECT_EQ(Runs(), (RunVec{{0, kLangEnglish}, {6, kLangEnglish}}));
}

TEST_F(EngineTest, UpdateLanguageRunsChangesOnlyIndianRuns) {
  Put({{"\xB3", kLangHindi}, {"ab", kLangEnglish}, {"\xB4", kLangHindi}});
  text_->UpdateLanguageRuns(kLangMarathi);
  EXPECT_EQ(Runs(), (RunVec{{0, kLangMarathi}, {1, kLangEnglish}, {3, kLangMarathi}, {5, kLangMarathi}}));
}

// Only an Indian language can take the Indian runs' place.
TEST_F(EngineTest, UpdateLanguageRunsRefusesOtherIds) {
  Put({{"\xB3", kLangHindi}, {"ab", kLangEnglish}});
  const RunVec before = Runs();
  for (int id : {-1, static_cast<int>(kLangEnglish), 99, 1000}) {
    text_->UpdateLanguageRuns(id);
    EXPECT_EQ(Runs(), before) << id;
  }
}

TEST_F(EngineTest, IndianTextMeansMoreThanBlanks) {
  Put({{"hello", kLangEnglish}});
  EXPECT_FALSE(text_->HasILText());
  Put({{" \t ", kLangHindi}});
  EXPECT_FALSE(text_->HasILText());
  Put({{"\xB3", kLangHindi}});
  EXPECT_TRUE(text_->HasILText());
}

TEST_F(EngineTest, SetLanguageOfAnUnloadedLanguageChangesNothing) {
  EXPECT_EQ(text_->SetLanguage(kLangEnglish), 1);
  EXPECT_EQ(text_->Runs().Pending(), kLangEnglish);
  EXPECT_EQ(text_->SetLanguage(kLangTelugu), 1);
  EXPECT_EQ(text_->Runs().Pending(), kLangEnglish);
  text_->ChangeLanguage(kLangTelugu);  // clears first, then sets nothing
  EXPECT_EQ(text_->Runs().Pending(), -1);
  text_->ChangeLanguage(kLangHindi);
  EXPECT_EQ(text_->Runs().Pending(), kLangHindi);
  text_->KeyboardChanged();
  EXPECT_EQ(text_->Runs().Pending(), -1);
}

TEST_F(EngineTest, TypingLanguageFollowsTheWordAtThePosition) {
  // "ab " English, Hindi word, " cd" English.
  Put({{"ab ", kLangEnglish}, {ToIscii("कम"), kLangHindi}, {" cd", kLangEnglish}});
  struct {
    int pos, lang;
  } cases[] = {
      {0, kLangEnglish},  // position 0 asks position 0
      {1, kLangEnglish},  // inside a word: the character before
      {3, kLangHindi},    // just before a word after a blank: that word
      {5, kLangHindi},    // on a blank: the character before
      {6, kLangEnglish},  // before "cd" after a blank
      {8, kLangEnglish},  // the final "\n" is blank: the character before
  };
  for (const auto& c : cases) EXPECT_EQ(text_->GetInsertLanguage(c.pos), c.lang) << c.pos;
  const int sel[2] = {6, 3};
  EXPECT_EQ(text_->GetSelectionLanguage(sel), kLangHindi);
  EXPECT_EQ(text_->GetLanguageBeforeCaret(sel), kLangEnglish);
  EXPECT_EQ(text_->GetLanguageAt(4), kLangHindi);
  EXPECT_EQ(text_->GetLanguageAt(1000), kLangEnglish);  // kept inside the text
  text_->SetLanguage(kLangHindi);
  EXPECT_EQ(text_->GetInsertLanguage(1), kLangHindi);  // the pending language wins
}

TEST_F(EngineTest, OperationKindsResetTheirState) {
  Put({{"abc", kLangEnglish}});
  text_->BeginOperation(kOpDelete, 1);  // saves English, clears the pending language
  text_->DeleteCharacters(1, 1);
  int sel[2] = {1, 1};
  text_->EndOperation(kOpDelete, sel);
  EXPECT_EQ(text_->Runs().Pending(), kLangEnglish);  // typing goes on in the deleted text's language
  EXPECT_EQ(text_->Anchor(), 1);
  text_->SetLanguage(kLangHindi);
  text_->BeginOperation(kOpTyped, 1);
  EXPECT_EQ(text_->Runs().Pending(), kLangHindi);  // typed input keeps it
  text_->BeginOperation(kOpCharLeft, 1);
  EXPECT_EQ(text_->Runs().Pending(), -1);
}

}  // namespace
}  // namespace halviktest
