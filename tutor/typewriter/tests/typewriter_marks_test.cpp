// The marks of the typewriter course's words (the nasal's dot, the nukta, the
// candrabindu) read as marks of their own where the key practice screen draws
// them: every word of every practice text in the practice box, the nasal's
// dot after every sign, and every caption on the key panels, in the face and
// at the size the screen sets, painted by the painter the screen paints with;
// and where the typing screen draws the Hindi courses' other texts, every
// word of every text it runs. (The games' sizes: game_marks_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "exercise_code.h"
#include "frm_test_option.h"
#include "frm_typing.h"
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
  // The fonts the tutor registers at its start: the typewriter course's, and
  // ZR3, which carries the HINtarv0 face.
  static constexpr const char* kFonts[] = {"ZR34.ttf", "ZR23.ttf", "ZR3.ttf"};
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

// A text the typing screen runs: its file below Txt/, the layout it runs on,
// and whether it is a timed test.
struct ScreenText {
  std::string file;
  int16_t layout;
  bool special, timed;
};

// Every text the typing screen runs in the Hindi courses: the lesson plan's
// texts of the Inscript and typewriter courses and of their special-character
// courses (all but the key practices' texts, which the practice box shows),
// and the timed tests the test options screen offers on either layout.
std::vector<ScreenText> HindiTypingScreenTexts() {
  std::vector<ScreenText> texts;
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    std::string tag, course, file, code, kind;
    if (!(fields >> tag >> course >> file >> code >> kind) || tag != "text" || kind == "practice") continue;
    const bool special = course.find("Special") != std::string::npos;
    if (course.rfind("Inscript", 0) == 0) texts.push_back({file, kLayoutInscript, special, false});
    if (course.rfind("Typewriter", 0) == 0) texts.push_back({file, kLayoutTypewriter, special, false});
  }
  for (int16_t layout : {kLayoutInscript, kLayoutTypewriter})
    for (const TestText& t : TestTexts(layout)) texts.push_back({t.file.substr(std::string("/Txt/").size()), layout, false, true});
  return texts;
}

// Every text the typing screen runs in the Hindi courses, loaded from the
// staged tree as the lesson menus and the test options screen load one (the
// loader's lines, what no key types left out), on the screen opened as they
// open it: every mark of every word stands apart in the faces and at the
// sizes the screen then draws its template and its typed text in.
TEST_F(TypewriterMarks, EveryMarkOfEveryWordStandsApartOnTheTypingScreen) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  const std::map<char, std::string> marks = DisplayMarkCodes(engine);
  const std::vector<ScreenText> texts = HindiTypingScreenTexts();
  ASSERT_GT(texts.size(), 100u);
  const std::string staged = std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/";
  // The words each face and size draws, distinct.
  std::map<std::tuple<std::string, float, bool>, std::set<std::string>> drawn;
  int timed = 0;
  for (const ScreenText& t : texts) {
    ProgramState& app = App();
    app.LayoutKind = t.layout;
    app.MainLessonRun = t.special || t.timed ? kFalse : kTrue;
    app.SplCharRun = t.special ? kTrue : kFalse;
    app.TestRun = t.timed ? kTrue : kFalse;
    app.KeyPanelMode = kFalse;
    app.SequenceMode = kFalse;
    // (A timed test's minutes are set before its text, as its options
    // screen sets them.)
    app.TestMinutes = t.timed ? 5 : 0;
    timed += t.timed;
    FrmTyping& typing = TheTyping();
    const std::string path = staged + t.file;
    LoadLessonText(path, typing.TxTemplate);
    ASSERT_TRUE(LeaveOutUntypeable(path, t.layout, typing.TxTemplate)) << t.file;
    typing.TxEditor.Text("");
    app.TestMinutes = t.timed ? 5 : 0;
    script.Do([&] {
      const std::vector<std::string> words = Words(typing.TxTemplate.Text());
      EXPECT_FALSE(words.empty()) << t.file;
      for (forms::RichTextBox* box : {&typing.TxTemplate, &typing.TxEditor})
        drawn[{box->FontName(), box->FontSize(), box->FontBold()}].insert(words.begin(), words.end());
      typing.Unload();
    });
    typing.Show(forms::vbModal);
    ASSERT_FALSE(typing.IsLoaded()) << t.file;
  }
  EXPECT_EQ(timed, 14);
  std::string faults;
  int words = 0, withMarks = 0;
  MarkBoard board;
  board.Show();
  for (const auto& [face, set] : drawn) {
    const std::vector<std::string> list(set.begin(), set.end());
    words += static_cast<int>(list.size());
    faults += MarksApart(board.Like(std::get<0>(face), std::get<1>(face), std::get<2>(face)), list, marks, &withMarks);
  }
  board.Unload();
  EXPECT_FALSE(drawn.empty());
  EXPECT_GT(withMarks, 200) << "of " << words << " words";
  EXPECT_EQ(faults, "");
  std::string codes;
  for (const auto& [code, name] : marks) codes += testsupport::Hex(std::string(1, code)) + " (" + name + ") ";
  std::printf("marks %s; %zu faces and sizes; %d of %d words hold one\n", codes.c_str(), drawn.size(), withMarks, words);
}

// Every practice text of the Inscript course, as its exercise's sequence part
// loads it into the practice box, which draws it in the HINtarv0 face at a
// size of its own: every mark of its words stands apart there.
TEST_F(TypewriterMarks, EveryMarkOfEveryInscriptPracticeWordStandsApartInThePracticeBox) {
  if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
  const std::map<char, std::string> marks = DisplayMarkCodes(engine);
  std::vector<std::string> codes;
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    std::string tag, course, file, code, kind;
    if (fields >> tag >> course >> file >> code >> kind && tag == "text" && course == "Inscript" && kind == "practice")
      codes.push_back(code);
  }
  ASSERT_GT(codes.size(), 10u);
  std::string faults;
  int words = 0, withMarks = 0;
  std::set<std::string> faces;
  for (const std::string& code : codes) {
    ProgramState& app = App();
    app.LayoutKind = kLayoutInscript;
    app.MainLessonRun = kTrue;
    app.SplCharRun = kFalse;
    app.KeyPanelMode = kFalse;
    app.SequenceMode = kTrue;
    app.DrillStep = 0;
    app.InscriptCode = code;
    script.Do([&] {
      forms::RichTextBox& box = screen.txtTyping;
      const std::vector<std::string> text = Words(box.Text());
      EXPECT_FALSE(text.empty()) << code;
      words += static_cast<int>(text.size());
      std::ostringstream size;
      size << box.FontSize();
      faces.insert(std::string(box.FontName()) + " " + size.str());
      faults += MarksApart(box, text, marks, &withMarks);
      screen.cmdCancel.Press();
    });
    Open();
    if (screen.IsLoaded()) screen.Unload();
  }
  EXPECT_EQ(faces.size(), 1u);
  EXPECT_GT(withMarks, 20) << "of " << words << " words";
  EXPECT_EQ(faults, "");
  std::printf("%s: %d of %d practice words hold a mark\n", faces.begin()->c_str(), withMarks, words);
}

}  // namespace
}  // namespace vorpel
