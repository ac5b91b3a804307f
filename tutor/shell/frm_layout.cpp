#include "frm_layout.h"

#include "frm_info.h"
#include "frm_tutor.h"
#include "main_menu.h"
#include "picture_button.h"
#include "program_state.h"
#include "stand_ins.h"
#include "texts.h"

namespace vorpel {

namespace {

// The lesson menu the scheme flags choose, tested in this order; when no flag
// is set, the main lesson menu if asked (Cancel), else none (OK).
void OpenSchemeMenu(bool fallBackToLessons) {
  if (App().AlphabetsScheme) {
    TheLesson().Unload();
    TheLesson().Show(forms::vbModal);
  } else if (App().NumPadRun) {
    TheNumPad().Show(forms::vbModal);
  } else if (App().SplCharRun) {
    TheSplChar().Show(forms::vbModal);
  } else if (fallBackToLessons) {
    TheLesson().Unload();
    TheLesson().Show(forms::vbModal);
  }
}

}  // namespace

FrmLayout::FrmLayout() : Form("frmLayout") {
  OptLayout.Wire([this](forms::OptionButton& option, int index) {
    option.Click = [this, index] { OptLayout_Click(index); };
    option.KeyDown = [this](int16_t& keyCode, int16_t) { KeyDown(keyCode); };
    WireHandPointer(option);
  });
  Picture1.KeyDown = [this](int16_t& keyCode, int16_t) { KeyDown(keyCode); };
  CmdOk.Click = [this] { CmdOk_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  WirePictureButton(CmdOk, "ok0.gif", "ok1.gif", true);
  WirePictureButton(cmdCancel, "Cancel0.gif", "Cancel1.gif", true);
}

// Alt+F4 closes the chooser as Cancel does, whichever control has the keys:
// the menu it was opened from comes back (a plain close would leave the main
// window with its menu hidden, and a learner with no way on).
void FrmLayout::Form_KeyDown(int16_t& keyCode, int16_t shift) {
  if (keyCode == 115 && (shift & forms::kAltMask)) {
    keyCode = 0;
    cmdCancel_Click();
  }
}

void FrmLayout::Design() {
  KeyPreview(true);
  WindowState(forms::vbMaximized);
  BorderStyle(0);
  BackColor(0);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (int i = 0; i < 3; ++i) OptLayout(i).Container(&Picture1);
  CmdOk.Container(&Picture1);
  cmdCancel.Container(&Picture1);
  LblTamCap.Container(&Picture1);
  // This program's own layout of the chooser: the title above three options
  // in a column, OK and Cancel where the other screens keep Next and Cancel.
  LblTamCap.Move(2000, 1200, 6600, 600);
  for (int i = 0; i < 3; ++i) {
    OptLayout(i).Move(3600, 2400 + i * 600, 3600, 420);
    OptLayout(i).BackColor(kPictureLight);
  }
  CmdOk.Move(8900, 6400, 420, 420);
  cmdCancel.Move(8400, 6400, 420, 420);
  CmdOk.ToolTipText("Ok");
  cmdCancel.ToolTipText("Cancel");
  LblTamCap.FontName("Times New Roman");
  LblTamCap.FontSize(15.75f);
  LblTamCap.FontBold(true);
  ShowNormalPictures(*this);
}

void FrmLayout::Form_Load() {
  HideMainMenu();
  const bool english = App().LayoutKind == kLayoutEnglish;
  for (int i = 0; i < 3; ++i) OptLayout(i).FontName(english ? "Arial" : "HINTARV0");
  LblTamCap.FontName(english ? "Arial" : "HINTARV0");
  if (english) LblTamCap.Left(1500);
}

void FrmLayout::Form_Activate() {
  CentreOnTutor(Picture1);
  const std::string tag = Tag();
  const bool english = App().LayoutKind == kLayoutEnglish;
  if (tag == "LSN") {
    Picture1.BoxPicture(PiPicture("ChngLsn.gif"));
    int option = App().AlphabetsScheme ? 0 : App().NumPadRun ? 1 : App().SplCharRun ? 2 : -1;
    if (option >= 0) {
      OptLayout(option).Value(true);
      forms::Trap([&] { OptLayout(option).SetFocus(); });
      forms::Err().Clear();
    }
    if (english) {
      OptLayout(0).Caption(" Alphabets");
      OptLayout(1).Caption(" Numerics");
      OptLayout(2).Caption(" Special Characters");
      LblTamCap.Caption("Choose your Typing Lesson Scheme");
      LblTamCap.Left(2200);
    } else {
      OptLayout(0).Caption(texts::kSchemeAlphabets);
      OptLayout(1).Caption(texts::kSchemeNumerics);
      OptLayout(2).Caption("");
      OptLayout(2).Visible(false);
      LblTamCap.Caption(texts::kSchemeTitle);
    }
    OptLayout(0).ToolTipText("Alphabets ");
    OptLayout(1).ToolTipText("Numerics ");
    OptLayout(2).ToolTipText("Special Characters");
    LblTamCap.ToolTipText("Choose your Typing Lesson Scheme");
  } else if (tag == "LYT") {
    Picture1.BoxPicture(PiPicture("ChngLyt.gif"));
    int option = App().LayoutKind;
    if (option >= 0 && option <= 2) {
      OptLayout(option).Value(true);
      forms::Trap([&] { OptLayout(option).SetFocus(); });  // the hidden Typewriter option cannot take it
      forms::Err().Clear();
    }
    if (english) {
      OptLayout(0).Caption(" Hindi Inscript");
      OptLayout(1).Caption(" Typewriter");
      OptLayout(2).Caption(" English");
      LblTamCap.Caption("Choose your Typing Layout");
      LblTamCap.Left(2500);
    } else {
      OptLayout(0).Caption(texts::kLayoutInscriptCaption);
      OptLayout(1).Caption(texts::kLayoutTypewriterCaption);
      OptLayout(2).Caption(texts::kLayoutEnglishCaption);
      LblTamCap.Caption(texts::kLayoutTitle);
    }
    OptLayout(1).Visible(false);
    // Hiding the focused Typewriter option moves the focus on, as to the picture box.
    if (ActiveControl() && !ActiveControl()->Reachable()) {
      forms::Trap([&] { Picture1.SetFocus(); });
      forms::Err().Clear();
    }
    OptLayout(0).ToolTipText("Tamil Net'99 Layout");
    OptLayout(1).ToolTipText("Typewriter Layout");
    OptLayout(2).ToolTipText("English Layout");
    LblTamCap.ToolTipText("Choose your Typing Layout");
  }
}

void FrmLayout::OptLayout_Click(int index) {
  const std::string tag = Tag();
  if (tag == "LYT") {
    App().ReselectLesson = kTrue;
  } else if (tag == "LSN") {
    int16_t* flags[] = {&App().AlphabetsScheme, &App().NumPadRun, &App().SplCharRun};
    *flags[index] = kTrue;
  }
}

void FrmLayout::KeyDown(int16_t& keyCode) {
  if (keyCode == 13) CmdOk_Click();
}

int FrmLayout::Selected() {
  for (int i = 0; i < 3; ++i)
    if (OptLayout(i).Value()) return i;
  return -1;
}

void FrmLayout::CmdOk_Click() {
  const std::string tag = Tag();
  const int option = Selected();
  if (tag == "LSN") {
    if (option >= 0) {
      App().AlphabetsScheme = option == 0 ? kTrue : kFalse;
      App().NumPadRun = option == 1 ? kTrue : kFalse;
      App().SplCharRun = option == 2 ? kTrue : kFalse;
    }
    Unload();
    WhenHandlersReturn([] { OpenSchemeMenu(false); });
  } else if (tag == "LYT") {
    FrmTutor& tutor = TheTutor();
    if (option == 0 || option == 2) {
      MarkLayoutItem(tutor.lbrMenu, option == 0 ? 1 : 2);
      MarkLayoutItem(tutor.lbrMenuEng, option == 0 ? 1 : 2);
      App().LayoutKind = option == 0 ? kLayoutInscript : kLayoutEnglish;
      App().ReselectLesson = kTrue;
    }
    Unload();
    WhenHandlersReturn([] {
      TheLesson().Unload();
      TheLesson().Show(forms::vbModal);
    });
  }
}

// The next menu opens once this handler has returned and the chooser is
// wholly unloaded: that menu's Change Layout and Change Lesson open the
// chooser afresh, with the mode they set.
void FrmLayout::cmdCancel_Click() {
  Unload();
  WhenHandlersReturn([] { OpenSchemeMenu(true); });
}

FrmLayout& TheLayout() {
  static FrmLayout& layout = *new FrmLayout;
  return layout;
}

}  // namespace vorpel
