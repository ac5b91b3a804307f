#include "msg_box.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "picture_button.h"
#include "platform/paint/paint.h"
#include "program_state.h"
#include "texts.h"

namespace vorpel {

namespace {
// A picture of AppFolder\Gra\Pi that cannot be read leaves the control's
// picture as it was.
template <class Set>
void TryPicture(const std::string& name, Set set) {
  forms::Picture picture = PiPicture(name);
  if (!picture.Empty()) set(picture);
}

bool MenuTypeIsOne() {
  const std::string& m = App().MenuType;
  char* end = nullptr;
  long v = std::strtol(m.c_str(), &end, 10);
  return !m.empty() && end && *end == '\0' && v == 1;
}
}  // namespace

FrmMsgBox::FrmMsgBox() : Form("FrmMsgBox") {
  CmdRespond.Wire([this](forms::PictureButton& b, int i) {
    b.Click = [this, i] { CmdRespond_Click(i); };
    b.MouseEnter = [this, i] {
      if (i == 0) TryPicture("ok1.gif", [this](const forms::Picture& p) { CmdRespond(0).ButtonPicture(p); });
    };
    b.MouseLeave = [this, i] {
      if (i == 0) TryPicture("ok0.gif", [this](const forms::Picture& p) { CmdRespond(0).ButtonPicture(p); });
    };
  });
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdCancel.MouseEnter = [this] {
    TryPicture("Cancel1.gif", [this](const forms::Picture& p) { cmdCancel.ButtonPicture(p); });
  };
  cmdCancel.MouseLeave = [this] {
    TryPicture("Cancel0.gif", [this](const forms::Picture& p) { cmdCancel.ButtonPicture(p); });
  };
}

// Alt+F4 closes the box alone, answered as Cancel: a box never ends the
// program behind the question it asks.
void FrmMsgBox::Form_KeyDown(int16_t& keyCode, int16_t shift) {
  if (keyCode != 115 || !(shift & forms::kAltMask)) return;
  keyCode = 0;
  Unload();
}

void FrmMsgBox::Design() {
  KeyPreview(true);
  Width(5235);
  Height(1860);
  Centred(true);
  BorderStyle(3);  // fixed, no control box
  LblBorder.Visible(false);
  IconRep(0).Visible(false);
  // This program's own layout of the box: the strip along the top, the icon
  // at the left under it, the message beside the icon, OK and Cancel side by
  // side below the message.
  LblBorder.Move(0, 0, 5235, 300);
  ImgIcon.Move(200, 400, 480, 480);
  LblMsg.Move(780, 400, 4255, 700);
  LblMsg.Alignment(2);
  LblMsg.FontSize(12);
  LblLatin.Move(780, 1100, 4255, 300);
  LblLatin.Alignment(2);
  LblLatin.FontName("Arial");
  LblLatin.FontSize(10);
  LblLatin.Visible(false);
  CmdRespond(0).Move(1900, 1140, 420, 420);
  cmdCancel.Move(2900, 1140, 420, 420);
  cmdCancel.Visible(false);
  CmdRespond(0).ToolTipText("Ok");
  cmdCancel.ToolTipText("Cancel");
  ShowNormalPictures(*this);
}

void FrmMsgBox::Form_Load() {
  // A box closed without a button answers Cancel, never an earlier answer.
  pressed_ = 7;
  ImgIcon.Top(LblBorder.Height() + 100);
  ImgIcon.Left(200);
  LblMsg.Top(LblBorder.Height() + 100);
  LblMsg.Left(ImgIcon.Left() + ImgIcon.Width() + 100);
  for (int code : {16, 32, 48, 64}) {
    if (!IconRep.Exists(code)) {
      IconRep.Load(code);
      char name[32];
      std::snprintf(name, sizeof name, "Icon%d.gif", code);
      TryPicture(name, [this, code](const forms::Picture& p) { IconRep(code).ImagePicture(p); });
    }
  }
}

void FrmMsgBox::Message(const std::string& text) { LblMsg.Caption(text); }

int FitLabelToText(forms::Label& label, int least) {
  const int needed = platform::paint::TextHeight(label.FontName(), label.FontSize(), label.FontBold(), label.Caption(),
                                                 label.Width() / forms::kTwipsPerPixel) *
                     forms::kTwipsPerPixel;
  label.Height(std::max(least, needed));
  return label.Top() + label.Height();
}

// The label grows to its text and the buttons and the box's bottom move down
// with it, so a long message is never cut under the buttons.
void FrmMsgBox::FitMessage() {
  constexpr int kDesignLabel = 700, kGap = 40, kBottom = 300;
  int below = FitLabelToText(LblMsg, kDesignLabel);
  if (LblLatin.Visible()) {
    LblLatin.Top(below + kGap);
    LblLatin.Left(LblMsg.Left());
    LblLatin.Width(LblMsg.Width());
    below = FitLabelToText(LblLatin, 300);
  }
  int buttonsTop = std::max(1140, below + kGap);
  for (int i = CmdRespond.LBound(); i <= CmdRespond.UBound(); ++i)
    if (CmdRespond.Exists(i)) CmdRespond(i).Top(buttonsTop);
  cmdCancel.Top(buttonsTop);
  Height(std::max(1860, buttonsTop + CmdRespond(0).Height() + kBottom));
}

void FrmMsgBox::IconType(int16_t code) {
  if (code == 16 || code == 32 || code == 48 || code == 64)
    ImgIcon.ImagePicture(IconRep(code).ImagePicture());
  else
    ImgIcon.ImagePicture(forms::Picture());
}

void FrmMsgBox::BtnOption(int16_t code) {
  cmdCancel.Visible(false);
  // Escape answers as the box's cancelling button does, as a standard
  // message box's does: Cancel where there is one, OK on a box with OK alone
  // (otherwise a learner without a mouse could not close it).
  CmdRespond(0).Default(true);
  CmdRespond(0).Cancel(code != 3 && code != 4);
  cmdCancel.Cancel(code == 4);
  if (code == 4) {
    cmdCancel.Visible(true);
  } else if (code == 3) {
    forms::PictureButton& ok = CmdRespond(0);
    ok.Left(ok.Width() / 3);
    ok.Default(true);
    // The two new buttons are copies of OK: they carry Hindi captions, so they
    // take the Hindi face and none of OK's picture.
    auto add = [&](int index, int left, const char* caption, const char* tip) -> forms::PictureButton& {
      if (!CmdRespond.Exists(index)) CmdRespond.Load(index);
      forms::PictureButton& b = CmdRespond(index);
      b.Left(left);
      b.Visible(true);
      b.ButtonPicture(forms::Picture());
      b.FontName("HINTARV0");
      b.FontSize(12);
      b.Caption(caption);
      b.ToolTipText(tip);
      return b;
    };
    forms::PictureButton& no = add(1, ok.Left() + ok.Width() * 3 / 2, texts::kNoCaption, "No");
    forms::PictureButton& cancel = add(2, no.Left() + ok.Width() * 3 / 2, texts::kCancelCaption, "Cancel");
    cancel.Cancel(true);
  }
}

void FrmMsgBox::CmdRespond_Click(int index) {
  pressed_ = index == 0 ? 6 : index == 1 ? 7 : 2;
  Unload();
}

void FrmMsgBox::cmdCancel_Click() {
  pressed_ = 7;
  Unload();
}

FrmMsgBox& TheMsgBox() {
  static FrmMsgBox box;
  return box;
}

int16_t ShowMessage(const std::string& hindiText, const std::string& englishText, int16_t iconType,
                    int16_t buttons, const std::string& latinLine) {
  FrmMsgBox& box = TheMsgBox();
  box.Message(hindiText);
  box.IconType(iconType);
  box.BtnOption(buttons);
  box.LblMsg.ToolTipText(englishText);
  if (App().LayoutKind == kLayoutEnglish || MenuTypeIsOne()) {
    box.LblMsg.FontName("Arial");
    box.LblMsg.Caption(englishText);
    box.LblLatin.Visible(false);
  } else {
    box.LblMsg.FontName("HINTARV0");
    box.LblLatin.Caption(latinLine);
    box.LblLatin.Visible(!latinLine.empty());
  }
  box.FitMessage();
  box.Show(forms::vbModal);
  return box.PressedBtn();
}

}  // namespace vorpel
