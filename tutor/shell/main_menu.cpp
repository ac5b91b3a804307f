#include "main_menu.h"

#include "frm_tutor.h"
#include "program_state.h"

namespace vorpel {

// The main window stays loaded for the whole run; these never load it.
void ShowMainMenu(bool focus) {
  FrmTutor& tutor = TheTutor();
  if (!tutor.IsLoaded()) return;
  if (App().HindiInterface) {
    if (!tutor.lbrMenu.Visible()) tutor.lbrMenu.Visible(true);
  } else if (!tutor.lbrMenuEng.Visible()) {
    tutor.lbrMenuEng.Visible(true);
  }
  if (!tutor.cmdExit.Visible()) tutor.cmdExit.Visible(true);
  if (focus) tutor.FocusPicture();
}

void HideMainMenu() {
  FrmTutor& tutor = TheTutor();
  if (!tutor.IsLoaded()) return;
  tutor.lbrMenu.Visible(false);
  tutor.lbrMenuEng.Visible(false);
  tutor.cmdExit.Visible(false);
}

void MarkLayoutItem(platform::forms::ListBar& bar, int item) {
  auto& items = bar.GroupAt(kLayoutGroup).items;
  for (size_t i = 0; i < items.size(); ++i) items[i].marked = static_cast<int>(i) + 1 == item;
}

}  // namespace vorpel
