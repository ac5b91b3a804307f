// The test options screen: the titles of the layout, the duration box and
// its scroll bar, Next (also by a double click) running the test to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display_units.h"
#include "exercise_code.h"
#include "frm_test_option.h"
#include "platform/paths.h"
#include "typing_fixture.h"

namespace vorpel {
namespace {

class TestOptions : public TypingTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    std::filesystem::create_directories(Path("tutor/Txt/En"));
    testsupport::WriteText(Path("tutor/Txt/En/aeroplane.txt"), "fly\r\nhigh\r\n");
    App().LayoutKind = kLayoutEnglish;
  }
  FrmTestOption& options = TheTestOption();
};

TEST_F(TestOptions, TitlesOfTheLayoutFirstSelected) {
  struct Case {
    int16_t layout;
    int count;
  } cases[] = {{kLayoutInscript, 6}, {kLayoutTypewriter, 8}, {kLayoutEnglish, 8}};
  for (const Case& c : cases) {
    App().LayoutKind = c.layout;
    App().TypedUnits = 5;
    int count = 0, selected = -1;
    std::string boxFace, wordsFace;
    script.Do([&] {
      count = options.lstTestExercise.ListCount();
      selected = options.lstTestExercise.ListIndex();
      boxFace = options.txtTimer.FontName();
      wordsFace = options.lblTime.FontName();
      options.cmdCancel.Press();
    });
    options.Show(forms::vbModal);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(App().TypedUnits, 0);
    EXPECT_EQ(App().FromTestScreen, kTrue);
    EXPECT_EQ(App().TestMinutes, 0);
    // The minutes are written in the face of the words before them (the
    // Hindi courses' digits in theirs), never the box's own default.
    EXPECT_TRUE(platform::EqualNoCase(boxFace, wordsFace)) << boxFace << " beside " << wordsFace;
  }
  EXPECT_EQ(TestTexts(kLayoutEnglish)[6].file, "/Txt/En/Great Wall.txt");
}

// The shipped test texts: every title of every layout has its text, a
// passage of some hundred words or more; the Hindi ones are display units of
// the HINtarv0 code (as the engine writes them), the English ones
// plain ASCII.
TEST(TestTextsShipped, EveryTitleHasItsPassage) {
  for (int16_t layout : {kLayoutInscript, kLayoutTypewriter, kLayoutEnglish}) {
    for (const TestText& t : TestTexts(layout)) {
      std::ifstream in(std::string(VORPEL_STAGE_DIR) + "/vorpel" + t.file, std::ios::binary);
      ASSERT_TRUE(in) << t.file;
      std::stringstream read;
      read << in.rdbuf();
      std::string text;
      for (char c : read.str())
        if (c != '\r' && c != '\n') text += c;
      int words = 0;
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++words;
      EXPECT_GE(words, 120) << t.file;
      size_t covered = 0;
      for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (layout == kLayoutEnglish) {
          EXPECT_TRUE(c >= 32 && c < 127) << t.file << " at " << i;
          ++i;
          continue;
        }
        const int16_t n = GlyphUnitLength(text, static_cast<int16_t>(i + 1));
        if (n > 0 || c == ' ') covered += n > 0 ? static_cast<size_t>(n) : 1;
        i += n > 0 ? static_cast<size_t>(n) : 1;
      }
      // Display units nearly throughout (a few signs stand alone as units of one).
      if (layout != kLayoutEnglish) {
        EXPECT_GE(covered * 100, text.size() * 97) << t.file;
      }
    }
  }
}

// Durations in the box at Next: a valid one opens the test; the others are
// refused with the notice, the box showing "1".
TEST_F(TestOptions, DurationsAcceptedAndRefused) {
  struct Case {
    std::string typed;
    bool accepted;
    std::string boxAfter;
  } cases[] = {{"30", true, "30"}, {"0", false, "1"}, {"", false, "1"}, {"07", false, "1"}, {"9", true, "9"}};
  for (const Case& c : cases) {
    std::string notice = "(none)", box;
    bool typing = false;
    script.Do([&] {
      options.txtTimer.Text(c.typed);
      options.cmdTstNext.Press();
    });
    if (c.accepted) {
      script.Do([&] {
        typing = TheTyping().Visible();
        TheTyping().Unload();
      });
    } else {
      AnswerBox(&notice);
    }
    script.Do([&] {
      box = options.txtTimer.Text();
      options.cmdCancel.Press();
    });
    options.Show(forms::vbModal);
    EXPECT_EQ(typing, c.accepted) << c.typed;
    EXPECT_EQ(notice, c.accepted ? "(none)" : "Enter the duration for Test") << c.typed;
    EXPECT_EQ(box, c.boxAfter) << c.typed;
  }
  // Typed: a third digit makes a number above 30, which the box turns into
  // "1"; a "0" typed that moves the scroll bar to 0 turns into "1" as well.
  std::vector<std::string> boxes;
  script.Do([&] {
    options.txtTimer.SetFocus();
    options.txtTimer.Text("");
  });
  script.Type("12").Do([&] { boxes.push_back(options.txtTimer.Text()); });
  script.Type("3").Do([&] { boxes.push_back(options.txtTimer.Text()); });
  script.Do([&] { options.txtTimer.Text(""); }).Type("0").Do([&] {
    boxes.push_back(options.txtTimer.Text());
    options.cmdCancel.Press();
  });
  options.Show(forms::vbModal);
  EXPECT_EQ(boxes, (std::vector<std::string>{"12", "1", "1"}));
}

TEST_F(TestOptions, ScrollBarSetsTheDuration) {
  std::vector<std::string> seen;
  script.Do([&] {
    options.txtTimer.Text("2");
    options.scrollTimer.Value(2);
    options.scrollTimer.ClickDownArrow();  // 1
    seen.push_back(options.txtTimer.Text());
    options.scrollTimer.ClickDownArrow();  // 0: the box shows 1
    seen.push_back(options.txtTimer.Text());
    options.scrollTimer.ClickUpArrow();
    options.scrollTimer.ClickUpArrow();
    seen.push_back(options.txtTimer.Text());
    options.cmdCancel.Press();
  });
  options.Show(forms::vbModal);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "1", "2"}));
}

// Without a mouse: the bar, once it has the focus, steps with Up and Down as
// its arrows do.
TEST_F(TestOptions, ScrollBarAnswersTheArrowKeys) {
  std::vector<std::string> seen;
  script.Do([&] {
    options.txtTimer.Text("5");
    options.scrollTimer.Value(5);
    options.scrollTimer.SetFocus();
  });
  script.Key(40).Do([&] { seen.push_back(options.txtTimer.Text()); });
  script.Key(38).Key(38).Do([&] { seen.push_back(options.txtTimer.Text()); });
  script.Do([&] { options.cmdCancel.Press(); });
  options.Show(forms::vbModal);
  EXPECT_EQ(seen, (std::vector<std::string>{"4", "6"}));
}

// A double click on a title starts the test; the test runs timed to its end,
// the report shows, and the options are active again with the same duration.
TEST_F(TestOptions, ATestRunsToItsEndAndReports) {
  std::string templateText, notice, boxAfter;
  int16_t minutes = 0;
  bool reported = false, optionsAgain = false;
  script.Do([&] { options.txtTimer.Text("1"); });
  script.DblClick(options.lstTestExercise);
  script.Do([&] {
    templateText = TheTyping().TxTemplate.Text();
    minutes = App().TestMinutes;
  });
  script.Type("fly hi").Wait(60000);
  AnswerBox(&notice);
  script.Do([&] {
    reported = TheReport().Visible();
    TheReport().cmdOk.Press();
  });
  script.Do([&] {
    optionsAgain = forms::App().ActiveForm() == &options;
    boxAfter = options.txtTimer.Text();
    options.cmdCancel.Press();
  });
  options.Show(forms::vbModal);
  EXPECT_EQ(templateText, "flyhigh");
  EXPECT_EQ(minutes, 1);
  EXPECT_EQ(notice, "Time expired");
  EXPECT_TRUE(reported);
  EXPECT_TRUE(optionsAgain);
  EXPECT_EQ(boxAfter, "1");
  EXPECT_EQ(App().TypedUnits, 0);  // the options became active again
  EXPECT_EQ(App().TestRun, kFalse);
}

// A test text joins its lines whatever ends them (CR LF, LF or CR); every
// text the tutor ships, the timed tests among them, reads without a line end
// left in it.
TEST_F(TestOptions, LinesJoinWhateverEndsThem) {
  for (const char* file : {"fly\r\nhigh\r\n", "fly\nhigh\n", "fly\rhigh", "fly\nhigh"}) {
    testsupport::WriteText(Path("tutor/Txt/En/aeroplane.txt"), file);
    std::string templateText;
    script.Do([&] { options.cmdTstNext.Press(); });
    script.Do([&] {
      templateText = TheTyping().TxTemplate.Text();
      TheTyping().Unload();
    });
    script.Do([&] { options.cmdCancel.Press(); });
    options.Show(forms::vbModal);
    EXPECT_EQ(templateText, "flyhigh");
  }
  int texts = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt")) {
    if (!e.is_regular_file()) continue;
    forms::RichTextBox& box = TheTyping().TxTemplate;
    box.Text("");
    LoadLessonText(e.path().string(), box);
    EXPECT_EQ(box.Text().find_first_of("\r\n"), std::string::npos) << e.path();
    ++texts;
  }
  TheTyping().Unload();
  EXPECT_GT(texts, 150);
}

// A test text of blanks, tabs and line ends alone has nothing to type: it is
// told by its name and not started, so no Space ends it with a grade.
TEST_F(TestOptions, ATestTextOfBlanksIsToldAndNotStarted) {
  for (const char* file : {"  \r\n  \r\n", "   ", "\t\r\n\t", " \t \n\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(file)));
    testsupport::WriteText(Path("tutor/Txt/En/aeroplane.txt"), file);
    std::string notice;
    bool started = true;
    script.Do([&] { options.cmdTstNext.Press(); });
    AnswerBox(&notice);
    script.Do([&] {
      started = TheTyping().IsLoaded() || App().TestRun != kFalse;
      options.cmdCancel.Press();
    });
    options.Show(forms::vbModal);
    EXPECT_NE(notice.find("aeroplane.txt"), std::string::npos) << notice;
    EXPECT_NE(notice.find("holds only blanks"), std::string::npos) << notice;
    EXPECT_FALSE(started);
    EXPECT_FALSE(TheReport().IsLoaded() && TheReport().Visible());
  }
}

TEST_F(TestOptions, AMissingTestTextGivesTheNoticeAndStays) {
  App().LayoutKind = kLayoutInscript;
  std::string notice;
  script.Do([&] { options.cmdTstNext.Press(); });
  AnswerBox(&notice);
  script.Do([&] { options.cmdCancel.Press(); });
  options.Show(forms::vbModal);
  EXPECT_EQ(notice, "Text Folder is not found");
  EXPECT_FALSE(TheTyping().IsLoaded());
}

}  // namespace
}  // namespace vorpel
