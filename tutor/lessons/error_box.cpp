#include "error_box.h"

#include <algorithm>

#include "msg_box.h"

namespace vorpel {

namespace forms = platform::forms;

FrmErrorBox::FrmErrorBox() : Form("MsgBox") {
  cmdOk.Click = [this] { Unload(); };
}

void FrmErrorBox::Design() {
  Caption("Vorpel");
  BorderStyle(3);
  Centred(true);
  Width(5400);
  Height(1800);
  lblText.Move(240, 240, 4920, 720);
  lblText.FontName("MS Sans Serif");
  lblText.FontSize(9);
  cmdOk.Move(2100, 1080, 1200, 420);
  cmdOk.Caption("OK");
  cmdOk.Default(true);
  cmdOk.Cancel(true);
}

FrmErrorBox& TheErrorBox() {
  static FrmErrorBox& box = *new FrmErrorBox;
  return box;
}

void ShowErrorBox(const std::string& description) {
  FrmErrorBox& box = TheErrorBox();
  box.lblText.Caption(description);
  // The description names a file, whose name is the point of it: the box
  // grows to show it whole, the button moving down with the text.
  constexpr int kDesignText = 720, kDesignButtonTop = 1080, kGap = 120, kDesignHeight = 1800;
  const int below = FitLabelToText(box.lblText, kDesignText);
  box.cmdOk.Top(std::max(kDesignButtonTop, below + kGap));
  box.Height(kDesignHeight + box.cmdOk.Top() - kDesignButtonTop);
  box.Show(forms::vbModal);
}

}  // namespace vorpel
