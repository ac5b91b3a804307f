#include "frm_test_option.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "exercise_code.h"
#include "frm_report.h"
#include "frm_typing.h"
#include "main_menu.h"
#include "msg_box.h"
#include "picture_button.h"
#include "program_state.h"
#include "typing_texts.h"

namespace vorpel {

namespace {

bool IsDeletingKey(int16_t key) { return key == 8 || key == 46 || key == 110; }

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

}  // namespace

const std::vector<TestText>& TestTexts(int16_t layout) {
  namespace t = typing_texts;
  static const std::vector<TestText> inscript = {
      {t::kInscriptTitles[0], "/Txt/Ta/test1.txt"},      {t::kInscriptTitles[1], "/Txt/Ta/test2.txt"},
      {t::kInscriptTitles[2], "/Txt/Ta/test3.txt"},      {t::kInscriptTitles[3], "/Txt/Ta/test4.txt"},
      {t::kInscriptTitles[4], "/Txt/Ta/TamVelmora.txt"}, {t::kInscriptTitles[5], "/Txt/Ta/TamTesk.txt"}};
  static const std::vector<TestText> typewriter = {
      {t::kTypewriterTitles[0], "/Txt/Ty/TypPager.txt"},   {t::kTypewriterTitles[1], "/Txt/Ty/TypSatellite.txt"},
      {t::kTypewriterTitles[2], "/Txt/Ty/TypInternet.txt"}, {t::kTypewriterTitles[3], "/Txt/Ty/TypTholai.txt"},
      {t::kTypewriterTitles[4], "/Txt/Ty/TypVelmora.txt"}, {t::kTypewriterTitles[5], "/Txt/Ty/TypTesk.txt"},
      {t::kTypewriterTitles[6], "/Txt/Ty/TypDrovel.txt"},  {t::kTypewriterTitles[7], "/Txt/Ty/TypSulbren.txt"}};
  static const std::vector<TestText> english = {
      {"Aeroplane", "/Txt/En/aeroplane.txt"}, {"Asteroids", "/Txt/En/asteroids.txt"},
      {"Bird", "/Txt/En/bird.txt"},           {"Brain", "/Txt/En/brain.txt"},
      {"The Rise and fall of Egypt", "/Txt/En/egypt.txt"},
      {"Elephant", "/Txt/En/elephant.txt"},   {"Great Wall", "/Txt/En/Great Wall.txt"},
      {"Music", "/Txt/En/Music.txt"}};
  return layout == kLayoutInscript ? inscript : layout == kLayoutTypewriter ? typewriter : english;
}

FrmTestOption::FrmTestOption() : Form("frmTestOption") {
  cmdTstNext.Click = [this] { cmdTstNext_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  lstTestExercise.DblClick = [this] { cmdTstNext_Click(); };
  txtTimer.KeyPress = [](int16_t& k) {
    if (!(k >= '0' && k <= '9') && k != 8) k = 0;
  };
  txtTimer.KeyDown = [this](int16_t& k, int16_t) {
    if (IsDeletingKey(k)) deletingKey_ = true;
  };
  txtTimer.Change = [this] {
    if (deletingKey_) return;
    double v = LeadingNumber(txtTimer.Text());
    if (v > 30 || v < 0) txtTimer.Text("1");
    txtTimer.SelStart(static_cast<int>(txtTimer.Text().size()));
  };
  txtTimer.KeyUp = [this](int16_t& k, int16_t) {
    if (IsDeletingKey(k)) deletingKey_ = false;
    if (WithoutBlanks(txtTimer.Text()).empty()) return;
    // A value the bar cannot take (a long number typed while deleting) leaves it.
    forms::Trap([&] { scrollTimer.Value(RoundHalfEven(LeadingNumber(txtTimer.Text()))); });
    forms::Err().Clear();
  };
  scrollTimer.Change = [this] {
    std::string text = std::to_string(scrollTimer.Value());
    txtTimer.Text(LeadingNumber(text) == 0 ? "1" : text);
  };
  WirePictureButton(cmdTstNext, "Next0.gif", "Next1.gif", true);
  WirePictureButton(cmdCancel, "cancel0.gif", "cancel1.gif", true);
}

void FrmTestOption::Design() {
  Width(9570);
  Height(7170);
  BorderStyle(1);
  Centred(true);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&lblTitle, &lstTestExercise, &lblTime, &txtTimer,
                                                                  &scrollTimer, &LblMin, &lblTstHlp, &cmdCancel,
                                                                  &cmdTstNext})
    c->Container(&Picture1);
  lblTitle.Move(900, 2565);
  lblTitle.AutoSize(true);
  lblTitle.Caption(typing_texts::kTestTitle);
  lstTestExercise.Move(885, 2880, 4275, 2190);
  lstTestExercise.ToolTipText("Test Chapter");
  // Its words end before the minutes box: at the help text's left edge,
  // not further right where the box lay over their last letter.
  lblTime.Move(5430, 3255);
  lblTime.AutoSize(true);
  lblTime.Caption(typing_texts::kTestTime);
  txtTimer.Move(7020, 3225, 450, 330);
  txtTimer.Alignment(1);
  txtTimer.Text("30");
  scrollTimer.Move(7500, 3210, 255, 360);
  scrollTimer.Min(30);
  scrollTimer.Max(0);
  scrollTimer.Value(30);
  LblMin.Move(7830, 3240);
  LblMin.AutoSize(true);
  LblMin.FontName("Times New Roman");
  LblMin.FontSize(12);
  lblTstHlp.Move(5430, 3735, 3000, 1530);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&lblTitle, &lstTestExercise, &lblTime, &lblTstHlp}) {
    c->FontName("HINtarv0");
    c->FontSize(12);
  }
  cmdCancel.Move(8400, 6400, 420, 420);
  cmdCancel.ToolTipText("Cancel");
  cmdTstNext.Move(8900, 6400, 420, 420);
  cmdTstNext.ToolTipText("Next");
  // Enter starts the chosen test and Esc goes back, from every control.
  cmdTstNext.Default(true);
  cmdCancel.Cancel(true);
}

void FrmTestOption::Form_Load() {
  deletingKey_ = false;
  lblTstHlp.Caption(typing_texts::kTestHelp);
  Picture1.BoxPicture(PiPicture("TamTest.jpg"));
  App().FromTestScreen = kTrue;
  ShowNormalPictures(*this);
}

void FrmTestOption::Form_Activate() {
  ProgramState& app = App();
  app.TypedUnits = 0;
  const int16_t layout = app.LayoutKind;
  if (layout == kLayoutEnglish) {
    Picture1.BoxPicture(PiPicture("EngTest.gif"));
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblTime, &lblTitle, &lblTstHlp, &lstTestExercise}) {
      c->FontName("MS Sans Serif");
      c->FontSize(10);
    }
    lblTime.Caption("Timing");
    lblTitle.Caption("Test Exercise");
    lblTstHlp.Caption("Select Your Test Exercise and choose the Timing, then Click the Next button");
    LblMin.FontName("Arial");
    LblMin.Caption("Min");
    // The minutes in the face of the words around them, not the box's own.
    txtTimer.FontName("MS Sans Serif");
    txtTimer.FontSize(10);
  } else {
    Picture1.BoxPicture(PiPicture(layout == kLayoutTypewriter ? "TypTest.gif" : "TamTest.jpg"));
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblTime, &lblTitle, &lstTestExercise}) {
      c->FontName("HINTARV0");
      c->FontSize(12);
    }
    LblMin.FontName("HINTARV0");
    // The minutes in the course's digits, as its other numbers are written.
    txtTimer.FontName("HINTARV0");
    txtTimer.FontSize(12);
    // The typewriter course's minutes are written as the Inscript course's:
    // the label is drawn in HINtarv0, where only those codes read as a word.
    LblMin.Caption(typing_texts::kMinutes);
  }
  lstTestExercise.Clear();
  for (const TestText& t : TestTexts(layout)) lstTestExercise.AddItem(t.title);
  lstTestExercise.ListIndex(0);
  // The list has the keys, so that the arrow keys choose the text.
  forms::Trap([&] { lstTestExercise.SetFocus(); });
  forms::Err().Clear();
}

void FrmTestOption::cmdTstNext_Click() {
  ProgramState& app = App();
  const std::string text = WithoutBlanks(txtTimer.Text());
  const double value = LeadingNumber(text);
  // A duration is whole minutes written without a leading zero.
  char canonical[32];
  std::snprintf(canonical, sizeof canonical, "%.0f", value);
  if (value == 0 || text.size() != std::string(canonical).size()) {
    txtTimer.Text("1");
    ShowMessage(typing_texts::kEnterDuration, "Enter the duration for Test", 64, 6);
    forms::Trap([&] { txtTimer.SetFocus(); });
    forms::Err().Clear();
    return;
  }
  app.TestMinutes = RoundHalfEven(value);
  // Every layout's test runs on the unit path: a path left from a staged
  // drill would check the test's text in steps and never count it.
  app.SecondCheckPath = kFalse;
  const int item = lstTestExercise.ListIndex();
  const std::vector<TestText>& texts = TestTexts(app.LayoutKind);
  if (item < 0 || item >= static_cast<int>(texts.size())) return;
  const std::string path = app.AppFolder + texts[static_cast<size_t>(item)].file;
  int error = forms::Trap([&] { LoadLessonText(path, TheTyping().TxTemplate); });
  const std::string why = forms::Err().Description;
  forms::Err().Clear();
  if (error) {
    // Nothing of the test stays behind: the screen is loaded afresh next time.
    TheTyping().Unload();
    if (IsMissingText(error))
      ShowMessage(typing_texts::kTextNotFound, "Text Folder is not found", 64, 6);
    else
      TellTextFault(error, why, "Text Folder is not found");
    return;
  }
  // A test with nothing to type is told and not started: it would otherwise
  // end at the first key with a graded report.
  if (const std::string loaded = TheTyping().TxTemplate.Text(); NothingToType(loaded)) {
    TheTyping().Unload();
    ShowNothingToType(path, loaded);
    return;
  }
  // What no key of the course types is told and left out, as in the key
  // practice; a test of nothing else is not started.
  if (!LeaveOutUntypeable(path, app.LayoutKind, TheTyping().TxTemplate)) {
    TheTyping().Unload();
    return;
  }
  // The run is a test from the moment its screen shows, not before (a test
  // that did not start must not turn a later lesson's Back into a test's).
  app.TestRun = kTrue;
  TheTyping().Show(forms::vbModal);
}

void FrmTestOption::cmdCancel_Click() {
  Unload();
  ShowMainMenu();
  App().TestClockMode = kFalse;
  App().TestMinutes = 0;
  App().TestRun = kFalse;
}

FrmTestOption& TheTestOption() {
  static FrmTestOption& screen = *new FrmTestOption;
  return screen;
}

}  // namespace vorpel
