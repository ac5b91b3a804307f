/*
 * Shows full-page pictures with text and moves the learner on from them. Tag must hold the page's
 * key when a form is activated: Form_Activate reads it and fills the picture box and labels that
 * Design has laid out. Next on FrmInfo opens the main menu from the welcome page and the lesson
 * menu from a course introduction, while Cancel clears two run flags in App() and opens the main
 * menu. FrmHelp only unloads and opens nothing itself.
 */
#include "frm_info.h"

#include "frm_tutor.h"
#include "hindi_pages.h"
#include "main_menu.h"
#include "picture_button.h"
#include "program_state.h"
#include "stand_ins.h"
#include "texts.h"

namespace vorpel {

const char kTouchTypingText[] =
    "'Touch Typing' is the technique of typing quickly and accurately without looking at the keys.  To position "
    "your fingers without looking, use the home keys in the middle  (a s d f g h j k l ;)  row of the keyboard.  "
    "Position your left little finger on 'a',   left ring finger on 's',    left middle finger on 'd', left index "
    "finger on 'f', right little finger on ';',  right ring finger on 'l',  right middle finger on 'k', right index "
    "finger on 'j' and right thumb on 'Spacebar'.";

namespace {

constexpr int16_t kKeyEnter = 13, kKeyEsc = 27, kKeyF4 = 115;
// Compared for equality with the whole shift state, so Alt+F4 ends the program but Alt+Shift+F4
// does not match.
constexpr int16_t kAltOnly = forms::kAltMask;

// The help pages' headings and bodies, and where they stand. Pages 6 and 7
// come before the typewriter course's help drills; their headings are Hindi
// in the HINtarv0 code like the rest of the page.
struct HelpPage {
  const char* heading;
  int headLeft;
  float headSize;
  bool headBold;
  // These also fix the body's size, since its right and bottom edges stay at 9300 and 6900: page
  // 1, at 1170 and 1200, gets a body 8130 wide and 5700 high.
  int bodyLeft, bodyTop;
  const char* body;
};
// The order is the page number: FrmHelp takes the entry at the tag's digit less one, so a page
// added or moved here shifts the tags of those after it.
const HelpPage kHelpPages[] = {
    {texts::kHelpHeading1, 2900, 20, false, 1170, 1200, pages::kHelpBody1},
    {texts::kHelpHeading2, 2500, 20, false, 1650, 2100, pages::kHelpBody2},
    {texts::kHelpHeading3, 2900, 20, false, 1650, 2100, pages::kHelpBody3},
    {texts::kHelpHeading4, 2000, 20, false, 1050, 1800, pages::kHelpBody4},
    {texts::kHelpHeading5, 2900, 20, false, 1000, 1320, pages::kHelpBody5},
    {pages::kHelpHeading6, 1100, 14, true, 1080, 1600, pages::kHelpBody6},
    {pages::kHelpHeading7, 800, 14, true, 1080, 1600, pages::kHelpBody7},
};

}  // namespace

// Half the spare room goes on each side: a main window 9000 high and a box 7200 high give a top of
// 900. A window smaller than the box gives a negative position, which cuts both edges equally.
void CentreOnTutor(forms::PictureBox& box) {
  FrmTutor& tutor = TheTutor();
  box.Top((tutor.ScaleHeight() - box.Height()) / 2);
  box.Left((tutor.ScaleWidth() - box.Width()) / 2);
}

// ---- frmInfo ----

FrmInfo::FrmInfo() : Form("frmInfo") {
  cmdNext.Click = [this] { cmdNext_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  Picture1.KeyDown = [](int16_t& keyCode, int16_t shift) {
    if (keyCode == kKeyF4 && shift == kAltOnly) forms::End();
  };
  WirePictureButton(cmdNext, "Next0.gif", "Next1.gif", true);
  WirePictureButton(cmdCancel, "cancel0.gif", "cancel1.gif", true);
}

// Sets the starting layout only. Form_Activate later changes pictures, fonts, visibility and some
// button places to suit the tag.
void FrmInfo::Design() {
  Width(9600);
  Height(7200);
  BorderStyle(0);
  Centred(true);
  KeyPreview(true);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdNext, &cmdCancel, &LblHead, &LblHelpInfo,
                                                                  &ImgKeyBoard, &LblWish, &lblInfo(1)})
    c->Container(&Picture1);
  cmdNext.ToolTipText("Next");
  cmdNext.Move(8900, 6400, 420, 420);
  cmdCancel.ToolTipText("Cancel");
  cmdCancel.Move(8400, 6400, 420, 420);
  // The pages' own layout: the heading across the top, the body under it, the
  // keyboard picture in the lower half, clear of the buttons.
  LblHead.Move(0, 240, 9600, 600);
  LblHelpInfo.Move(600, 960, 8400, 2400);
  ImgKeyBoard.Move(1200, 3480, 7200, 2700);
  LblHead.Visible(false);
  LblHead.Alignment(2);
  LblHead.FontName("Times New Roman");
  LblHead.FontSize(24);
  LblHead.FontBold(true);
  LblHelpInfo.FontName("Arial");
  LblHelpInfo.FontSize(12);
  ImgKeyBoard.Visible(false);
  ShowNormalPictures(*this);
}

// Tag picks one of four pages. Each known page sets its picture and the visibility of heading,
// body and keyboard image itself, because the same form object serves them all and may still carry
// another page's settings.
void FrmInfo::Form_Activate() {
  const std::string tag = Tag();
  if (tag == "INFO") {
    Picture1.BoxPicture(PiPicture(App().HindiInterface ? "NewUser.jpg" : "Welcome.gif"));
    LblHead.Visible(false);
    LblHelpInfo.Visible(false);
    ImgKeyBoard.Visible(false);
    if (App().HindiInterface) {
      // Both buttons shift for the Hindi welcome picture only. Being 420 wide, Cancel ends at 8570
      // and leaves a gap of 100 before Next.
      cmdNext.Move(8670, 6450);
      cmdCancel.Move(8150, 6450);
    }
  } else if (tag == "TAMINFO") {
    Picture1.BoxPicture(PiPicture("tamlyt.jpg"));
    LblHead.Visible(true);
    LblHelpInfo.Visible(true);
    LblHead.FontName("HINTARV0");
    LblHelpInfo.FontName("HINTARV0");
    LblHelpInfo.FontSize(14);
    ImgKeyBoard.Visible(true);
    // Only the left edges change here; the tops stay as they were. Cancel ends at 8740, which is
    // 120 short of Next.
    cmdCancel.Left(8320);
    cmdNext.Left(8860);
  } else if (tag == "ENGINFO") {
    Picture1.BoxPicture(PiPicture("Plain.jpg"));
    LblHead.Visible(true);
    LblHelpInfo.Visible(true);
    LblHead.FontName("Arial");
    LblHelpInfo.FontName("Arial");
    LblHead.Caption("Touch Type Basics");
    LblHelpInfo.Caption(kTouchTypingText);
    ImgKeyBoard.Visible(true);
    ImgKeyBoard.ImagePicture(PiPicture("EngLyt.gif"));
  } else if (tag == "TYPINFO") {
    Picture1.BoxPicture(PiPicture("Plain.gif"));
    LblHead.Visible(true);
    LblHelpInfo.Visible(true);
    LblHead.FontName("HINTARV0");
    LblHelpInfo.FontName("HINTARV0");
    LblHead.Caption(pages::kTypInfoHeading);
    LblHelpInfo.Caption(pages::kTypInfoBody);
    ImgKeyBoard.Visible(true);
    ImgKeyBoard.ImagePicture(PiPicture("TypLyt.gif"));
  } else {
    // An unknown or empty tag leaves the whole form as it stands, the two labels below included.
    return;
  }
  LblWish.Visible(false);
  lblInfo(1).Visible(false);
}

// Runs the same path as a click on Next, so Enter leads to the same screen for each tag.
void FrmInfo::Form_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode == kKeyEnter) cmdNext_Click();
}

void FrmInfo::cmdNext_Click() {
  // Read before Unload, so that the choice of the next screen does not depend on what unloading
  // does to the form.
  bool welcome = Tag() == "INFO";
  Unload();
  if (welcome) {
    ShowMainMenu();
    return;
  }
  // Unloaded first so that the menu is not shown in the state an earlier use left it in.
  TheLesson().Unload();
  TheLesson().Show(forms::vbModal);
}

void FrmInfo::cmdCancel_Click() {
  // Both flags are cleared before the main menu opens, so neither run still counts as active
  // there.
  App().MainLessonRun = kFalse;
  App().TestRun = kFalse;
  Unload();
  ShowMainMenu();
}

FrmInfo& TheInfo() {
  // Made at the first call and never deleted, so the button handlers that captured its address
  // stay valid and no destructor runs at program exit.
  static FrmInfo& info = *new FrmInfo;
  return info;
}

// ---- frmHelp ----

FrmHelp::FrmHelp() : Form("frmHelp") {
  cmdNext.Click = [this] { Unload(); };
  Picture1.KeyDown = [this](int16_t& keyCode, int16_t shift) {
    if (keyCode == kKeyF4 && shift == kAltOnly) forms::End();
    if (keyCode == kKeyEnter || keyCode == kKeyEsc) Unload();
  };
  WirePictureButton(cmdNext, "Next0.gif", "Next1.gif", true);
}

void FrmHelp::Design() {
  // The form itself fills the screen, so Form_Activate centres the picture box within it; FrmInfo
  // instead keeps a fixed size and centres the form.
  WindowState(forms::vbMaximized);
  BorderStyle(0);
  KeyPreview(true);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdNext, &LblHead, &LblTamCap})
    c->Container(&Picture1);
  cmdNext.ToolTipText("Next");
  // Each page moves its heading and body; their sizes are this program's own.
  cmdNext.Move(8900, 6400, 420, 420);
  LblHead.Move(1000, 360, 7600, 700);
  LblTamCap.Move(1000, 1320, 8000, 4800);
  LblHead.FontName("HINtarv0");
  LblHead.FontSize(14.25f);
  LblHead.FontBold(true);
  LblTamCap.FontName("HINtarv0");
  LblTamCap.FontSize(14.25f);
  ShowNormalPictures(*this);
}

void FrmHelp::Form_Activate() {
  CentreOnTutor(Picture1);
  Picture1.BoxPicture(PiPicture("help.gif"));
  const std::string tag = Tag();
  // Guards the table index: just the single characters 1 to 7 pass, so "3" takes entry 2, while an
  // empty tag, "0" or "12" leaves heading and body untouched.
  if (tag.size() == 1 && tag[0] >= '1' && tag[0] <= '7') {
    const HelpPage& page = kHelpPages[tag[0] - '1'];
    LblHead.Top(360);
    LblHead.Left(page.headLeft);
    LblHead.FontSize(page.headSize);
    LblHead.FontBold(page.headBold);
    LblHead.Caption(page.heading);
    // The body keeps inside the page and reaches down to the button row, room
    // for page 1's 14 lines.
    LblTamCap.Move(page.bodyLeft, page.bodyTop, 9300 - page.bodyLeft, 6900 - page.bodyTop);
    LblTamCap.Caption(page.body);
  }
  // The tag is used up here, so a further activation keeps the page already showing. Whoever opens
  // the form must set the tag again to get another page.
  Tag("");
}

FrmHelp& TheHelp() {
  static FrmHelp& help = *new FrmHelp;
  return help;
}

}  // namespace vorpel
