#include "stand_ins.h"

#include "main_menu.h"
#include "platform/time.h"
#include "program_state.h"

namespace vorpel {

void FrmDummy::Design() {
  BorderStyle(0);
  Width(840);
  Height(315);
}

// The whole program is meant to stand still here.
void FrmDummy::Form_Load() { Sleep(1000); }

void FrmDummy::Form_Activate() { Unload(); }

StandIn::StandIn(std::string name) : Form(std::move(name)) {
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void StandIn::Design() {
  cmdCancel.ToolTipText("Cancel");
  cmdCancel.Caption("Cancel");
  cmdCancel.Cancel(true);
  // Where the mouse finds it: the bottom right, with its caption.
  cmdCancel.Move(7800, 6300, 1200, 450);
}

void StandIn::Form_Activate() {
  if (!fresh_) return;  // back from a screen shown over it
  fresh_ = false;
  ++opened;
  openedTag = Tag();
  openedLayout = App().LayoutKind;
}

void StandIn::cmdCancel_Click() {
  Unload();
  if (onClose) onClose();
}

namespace {

template <class T>
T& Make(T& screen, std::function<void()> onClose) {
  screen.onClose = std::move(onClose);
  return screen;
}

}  // namespace

FrmDummy& TheDummy() {
  static FrmDummy dummy;
  return dummy;
}

StandIn& TheKeyPrac() {
  static StandIn& screen = Make(*new StandIn("frmKeyPrac"), [] {
    App().KeyPanelMode = App().SequenceMode = App().KeypadSequenceMode = kFalse;
    App().MainLessonRun = kFalse;
    App().ReselectLesson = kTrue;
  });
  return screen;
}

void ClearStandInRecords() {
  for (StandIn* s : std::initializer_list<StandIn*>{&TheKeyPrac()}) {
    s->opened = 0;
    s->openedTag.clear();
    s->openedLayout = 0;
  }
}

}  // namespace vorpel
