// Every shipped lesson text that the typing screen runs (the text drills,
// help drills and timed tests of the Inscript, typewriter and English
// courses and their special-character courses), typed key by key with the
// keys that type it, through the screen's own key path: no unit is counted
// wrong, the typing box shows the text as the template holds it, and the next
// key completes the lesson.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "typing_fixture.h"

namespace vorpel {
namespace {

struct Lesson {
  std::string course, file, kind;
  int16_t layout;
};

// The texts of the lesson plan that the typing screen runs (the practice
// texts are the key-practice screen's; the keypad has its own check).
std::vector<Lesson> TypingScreenTexts() {
  std::ifstream in(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::vector<Lesson> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag, course, file, code, kind;
    if (!(words >> tag >> course >> file >> code >> kind) || tag != "text" || kind == "practice") continue;
    if (course.rfind("Inscript", 0) == 0)
      out.push_back({course, file, kind, kLayoutInscript});
    else if (course.rfind("Typewriter", 0) == 0)
      out.push_back({course, file, kind, kLayoutTypewriter});
    else if (course.rfind("English", 0) == 0)
      out.push_back({course, file, kind, kLayoutEnglish});
  }
  return out;
}

class ShippedLessons : public TypingTest {};

TEST_F(ShippedLessons, TypedWithTheirKeysCountNoErrorAndComplete) {
  const std::vector<Lesson> lessons = TypingScreenTexts();
  ASSERT_GT(lessons.size(), 120u);
  int units = 0;
  for (const Lesson& l : lessons) {
    const std::string text = ReadShippedText("Txt/" + l.file);
    const std::string keys = l.layout == kLayoutEnglish ? text : ReadShippedText("Txt-keys/" + l.file);
    ASSERT_FALSE(text.empty() || keys.empty()) << l.file;
    App().LayoutKind = l.layout;
    // Text drills and tests check unit by unit; the help drills (the joined
    // letters) take the staged path, and so do the special-character runs,
    // which keep the path the main menu chose last.
    App().SecondCheckPath = l.kind == "joined" || l.course == "InscriptSpecial" ? kTrue : kFalse;
    // The special-character texts run as their menu runs them: their signs
    // are typed with the keys their key practice asks for them.
    App().MainLessonRun = kFalse;
    App().SplCharRun = l.course.find("Special") != std::string::npos ? kTrue : kFalse;
    forms::Script run;
    forms::App().SetInput(&run);
    int endedAt = -1, errors = -1, templateAt = -1;
    std::string typed;
    bool completed = false;
    for (size_t i = 0; i < keys.size(); ++i)
      run.Type(std::string(1, keys[i])).Do([&, i] {
        if (endedAt < 0 && typing.TxTemplate.SelStart() >= static_cast<int>(text.size())) endedAt = static_cast<int>(i);
      });
    run.Do([&] {
      errors = App().ErrorUnits;
      templateAt = typing.TxTemplate.SelStart();
      typed = typing.TxEditor.Text();
      units += App().TypedUnits;
    });
    // Any key now completes the lesson: the notice, then the report.
    run.Type("x").Do([&] {
      completed = TheMsgBox().Visible();
      if (completed) TheMsgBox().CmdRespond(0).Press();
    });
    run.Do([&] {
      if (TheReport().Visible()) TheReport().cmdOk.Press();
    });
    run.Do([&] {
      if (typing.IsLoaded()) typing.Unload();
    });
    Open(text);
    forms::App().SetInput(&script);
    EXPECT_EQ(errors, 0) << l.file;
    EXPECT_EQ(endedAt, static_cast<int>(keys.size()) - 1) << l.file << ": where the text ended";
    EXPECT_EQ(templateAt, static_cast<int>(text.size())) << l.file;
    // The box shows exactly what the template holds.
    EXPECT_EQ(typed, text) << l.file;
    EXPECT_TRUE(completed) << l.file;
    EXPECT_FALSE(typing.IsLoaded()) << l.file;
  }
  EXPECT_GT(units, 20000);
}

}  // namespace
}  // namespace vorpel
