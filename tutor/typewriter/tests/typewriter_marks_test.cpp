// The marks of the typewriter course's words (the nasal's dot, the nukta, the
// candrabindu) read as marks of their own where the key practice screen draws
// them: every word of every practice text in the practice box, the nasal's
// dot after every sign, and every caption on the key panels, in the face and
// at the size the screen sets, painted by the painter the screen paints with.
// (The games' sizes: game_marks_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "typewriter_fixture.h"
#include "typewriter_marks.h"

namespace vorpel {
namespace {

using namespace typewritermarks;

class TypewriterMarks : public TypewriterTest {
 protected:
  void SetUp() override {
    TypewriterTest::SetUp();
    for (const char* font : kFonts)
      ASSERT_GT(AddFontResourceA((std::string(VORPEL_STAGE_DIR) + "/root/windows/Fonts/" + font).c_str()), 0) << font;
  }
  // The typewriter course's fonts, which the tutor registers at its start.
  static constexpr const char* kFonts[] = {"ZR34.ttf", "ZR23.ttf"};
  suiteengine::Engine engine{std::string(VORPEL_STAGE_DIR) + "/suite"};
};

// Every practice text of the course, as its exercise's sequence part loads it
// into the practice box; every mark of its words stands apart in that box.
TEST_F(TypewriterMarks, EveryMarkOfEveryPracticeWordStandsApartInThePracticeBox) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  const std::map<char, std::string> marks = MarkCodes(engine);
  std::string faults;
  int words = 0, withMarks = 0;
  std::set<std::string> faces;
  for (const char* code : {"0101b", "0103a", "0201a", "0301a", "0304a", "0401a", "0403a", "0501a", "0503a", "0601a",
                           "0604a", "0701a", "0801a", "0901a", "0903a", "1001a", "1101b"}) {
    Start(false, code);
    script.Do([&] {
      forms::RichTextBox& box = screen.txtTyping;
      const std::vector<std::string> text = Words(box.Text());
      EXPECT_FALSE(text.empty()) << code;
      words += static_cast<int>(text.size());
      faces.insert(box.FontName());
      faults += MarksApart(box, text, marks, &withMarks);
      screen.cmdCancel.Press();
    });
    Open();
    if (screen.IsLoaded()) screen.Unload();
  }
  EXPECT_EQ(faces, std::set<std::string>{"HINtarvTy"});
  EXPECT_GT(withMarks, 20) << "of " << words << " words";
  EXPECT_EQ(faults, "");
  std::printf("%d of %d practice words hold a mark\n", withMarks, words);
}

// The nasal's dot after every sign and letter, in the practice box.
TEST_F(TypewriterMarks, TheNasalsDotStandsClearOfEverySignItFollowsInThePracticeBox) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  const std::map<char, std::string> marks = MarkCodes(engine);
  const std::vector<std::string> words = NasalAfterEverySign(engine, true);
  ASSERT_GT(words.size(), 100u);
  std::string faults;
  Start(false, "0101b");
  script.Do([&] {
    EXPECT_EQ(std::string(screen.txtTyping.FontName()), "HINtarvTy");
    faults = MarksApart(screen.txtTyping, words, marks);
    screen.cmdCancel.Press();
  });
  Open();
  EXPECT_EQ(faults, "");
}

// Every caption the drills put on the key panels, on the panels' face and
// size (painted in the practice box, which then takes them).
TEST_F(TypewriterMarks, EveryMarkOfEveryCaptionStandsApartOnTheKeyPanels) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  const std::map<char, std::string> marks = MarkCodes(engine);
  std::vector<std::string> captions;
  for (const guide::DrillCourse* course : {&typewriter::LessonDrills(), &typewriter::SpecialDrills()})
    for (const guide::DrillRow& row : course->rows)
      if (const guide::DrillSteps* steps = course->script(row.code))
        for (const auto& step : *steps)
          for (const char* caption : step)
            if (caption && *caption) captions.push_back(caption);
  ASSERT_GT(captions.size(), 100u);
  std::string faults;
  Start(true, "0101");
  script.Do([&] {
    forms::RichTextBox& box = screen.txtTyping;
    EXPECT_EQ(std::string(screen.cmdButton(0).FontName()), "HINtarvTyKey");
    box.FontName(screen.cmdButton(0).FontName());
    box.FontSize(screen.cmdButton(0).FontSize());
    box.FontBold(screen.cmdButton(0).FontBold());
    faults = MarksApart(box, captions, marks);
    screen.cmdCancel.Press();
  });
  Open();
  EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace vorpel
