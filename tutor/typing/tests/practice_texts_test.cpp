// The practice texts of the key practice screen's boxes and the idle hands,
// on a temporary program folder.
#include "practice_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "msg_box.h"
#include "program_state.h"
#include "temp_root.h"
#include "tiny_picture.h"

namespace vorpel {
namespace {

namespace forms = platform::forms;

class FrmBoxes : public forms::Form {
 public:
  FrmBoxes() : Form("frmKeyPrac") {}
  forms::RichTextBox txtTyping{this, "txtTyping"};
  forms::RichTextBox txtSequence{this, "txtSequence"};
  forms::PictureBox PicHand{this, "PicHand"};
  HandImages hands{this, &PicHand};
};

class PracticeTexts : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ResetProgramState();
    forms::App().Reset();
    forms::App().SetInput(&script_);
    App().AppFolder = Path("tutor");
    std::filesystem::create_directories(Path("tutor"));
  }
  void TearDown() override {
    f_.Unload();
    forms::App().Reset();
    ResetProgramState();
    TempRoot::TearDown();
  }
  void Put(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(Path("tutor/" + relative)).parent_path());
    testsupport::WriteText(Path("tutor/" + relative), text);
  }
  forms::Script script_;
  FrmBoxes f_;
};

TEST_F(PracticeTexts, CodesChooseTheirFilesAndLinesJoin) {
  Put("Txt/En/E0101.txt", "ab\r\ncd\r\nef\r\n");
  Put("Txt/En/E0103.txt", "x\r\n");
  Put("Txt/Ta/T0101b.txt", "\x4D\x74\r\n\x47\xF2\r\n");
  Put("Txt/Ta/T0101.txt", "never");
  Put("Txt/Ty/w1103.txt", "w\r\n");
  Put("Txt/Ty/w1103a.txt", "never");
  Put("Txt/Nu/Num0105.txt", "12\r\n34\r\n");
  Put("Txt/Ta/T0103a.txt", "");
  struct Case {
    int16_t layout;
    bool main, numpad;
    std::string code, text;
  } cases[] = {
      {kLayoutEnglish, true, false, "0101b", "abcdef"},  // the step letter dropped for English
      {kLayoutEnglish, true, false, "0103a", "x"},
      {kLayoutInscript, true, false, "0101b", "\x4D\x74\x47\xF2"},
      {kLayoutInscript, true, false, "0101", ""},       // no step letter: no text
      {kLayoutTypewriter, true, false, "1103", "w"},
      {kLayoutTypewriter, true, false, "1103a", ""},
      {kLayoutInscript, true, false, "0103a", ""},      // an empty file
      {kLayoutInscript, true, false, "0201a", ""},      // a missing file: quietly nothing
      {kLayoutInscript, true, true, "0101b", "\x4D\x74\x47\xF2"},  // the main course wins
      {kLayoutInscript, false, true, "0105", "1234"},
      {kLayoutInscript, false, false, "0105", ""},      // another run chooses no file
  };
  for (const Case& c : cases) {
    App().LayoutKind = c.layout;
    App().MainLessonRun = c.main ? kTrue : kFalse;
    App().NumPadRun = c.numpad ? kTrue : kFalse;
    App().InscriptCode = App().TypewriterCode = App().EnglishCode = c.code;
    App().NumPadCode = c.code;
    f_.txtTyping.Text("old");
    LoadPracticeText(f_.txtTyping);
    EXPECT_EQ(f_.txtTyping.Text(), c.text) << c.layout << " " << c.code;
  }
  EXPECT_EQ(forms::Err().Number, 0);
}

TEST_F(PracticeTexts, AMissingKeypadTextGivesOneNotice) {
  Put("Txt/Nu/num0102.txt", "7\r\n8\r\n9\r\n");
  App().NumPadRun = kTrue;
  App().NumPadCode = "0102";
  LoadKeypadPracticeText(f_.txtSequence);
  EXPECT_EQ(f_.txtSequence.Text(), "789");
  int notices = 0;
  std::string text;
  script_.Do([&] {
    ++notices;
    text = TheMsgBox().LblMsg.ToolTipText();
    TheMsgBox().CmdRespond(0).Press();
  });
  App().NumPadCode = "0104";
  LoadKeypadPracticeText(f_.txtSequence);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(text, "Text Folder is not found");
  EXPECT_EQ(f_.txtSequence.Text(), "");
  App().NumPadCode = "0105";  // no keypad sequence text: quietly nothing
  LoadKeypadPracticeText(f_.txtSequence);
  EXPECT_EQ(notices, 1);
}

TEST_F(PracticeTexts, HandsGoIdleWithMarkersHidden) {
  for (const std::string& code : HandImages::Codes()) Put("Gra/Na/" + code + "a.gif", testsupport::TinyPicture("idle " + code));
  f_.Load();
  f_.hands.imgRThumb1.Visible(true);
  f_.hands.imgLRing.ImagePicture(forms::Picture());
  for (int twice = 0; twice < 2; ++twice) {
    ResetHands(f_.hands);
    for (const std::string& code : HandImages::Codes()) {
      EXPECT_EQ(f_.hands.Finger(code)->ImagePicture().Bytes(), testsupport::TinyPicture("idle " + code));
      EXPECT_FALSE(f_.hands.Marker(code)->Visible()) << code;
    }
  }
  // A missing picture stops the reset there with error 53.
  std::filesystem::remove(Path("tutor/Gra/Na/l03a.gif"));
  f_.hands.imgRThumb1.Visible(true);
  EXPECT_EQ(forms::Trap([&] { ResetHands(f_.hands); }), forms::kErrFileNotFound);
  EXPECT_TRUE(f_.hands.imgRThumb1.Visible());
}

}  // namespace
}  // namespace vorpel
