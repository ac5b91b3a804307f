/*
 * Runs a lesson menu from its wiring to the start of an exercise. The constructor connects the
 * buttons and entries, Design places what the menus share, and a concrete menu supplies the Next
 * and Cancel actions and the captions of its moves. The selection lives in the entries' Value and
 * the ticks in their Tag; RefreshEntries draws pictures and colours from both, so it follows a
 * change of selection made here. OpenChooser leaves the menu and puts the chooser off until the
 * running handlers have returned.
 */
#include "lesson_menu.h"

#include "frm_layout.h"
#include "picture_button.h"
#include "program_state.h"

namespace vorpel {

namespace {
constexpr int16_t kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyF4 = 115;
constexpr forms::OLE_COLOR kButtonText = 0x80000012u;  // the system button-text colour
constexpr forms::OLE_COLOR kDarkRed = 0x000000C0u;
}  // namespace

// The array takes its name from the member entryName_, because the parameter has already been
// moved from. This holds as long as the header declares entryName_ before entries_: members are
// initialised in the order of their declaration.
LessonMenu::LessonMenu(std::string name, std::string entryName, int count)
    : Form(std::move(name)), entryName_(std::move(entryName)), count_(count), entries_(this, entryName_, count) {
  entries_.Wire([this](forms::OptionButton& entry, int) {
    entry.Click = [this] { RefreshEntries(); };
    entry.DblClick = [this] { cmdLsnNext_Click(); };
    WireHandPointer(entry);
  });
  cmdLsnNext.Click = [this] { cmdLsnNext_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  WirePictureButton(cmdLsnNext, "Next0.gif", "Next1.gif", true);
  WirePictureButton(cmdCancel, "cancel0.gif", "cancel1.gif", true);
  for (forms::PictureButton* b : {&CmdChngLyt, &CmdChngLsn}) {
    WireHandPointer(*b);
    b->MouseMove = [b](int16_t, int16_t, float, float) { b->ForeColor(kDarkRed); };
    // The capture copies the handler in place before this assignment, so the new one can restore
    // the text colour and still run the old. Keep WireHandPointer ahead of it, or what that call
    // sets is not in the copy.
    b->MouseLeave = [b, leave = b->MouseLeave] {
      b->ForeColor(kButtonText);
      leave();
    };
  }
}

void LessonMenu::Design() {
  KeyPreview(true);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdLsnNext, &cmdCancel, &CmdChngLyt, &CmdChngLsn,
                                                                   &lblNum})
    c->Container(&Picture1);
  for (int i = 0; i < count_; ++i) entries_(i).Container(&Picture1);
  cmdLsnNext.Move(8900, 6400, 420, 420);
  cmdCancel.Move(8400, 6400, 420, 420);
  cmdLsnNext.ToolTipText("Next");
  cmdCancel.ToolTipText("Cancel");
  cmdCancel.Cancel(true);
  CmdChngLyt.ToolTipText("Change Layout");
  CmdChngLsn.ToolTipText("Change Lesson");
  CmdChngLyt.Click = [this] { OpenChooser("LYT"); };
  CmdChngLsn.Click = [this] { OpenChooser("LSN"); };
  lblNum.ForeColor(kDarkRed);
  lblNum.Alignment(2);
  lblNum.FontBold(true);
  lblNum.FontSize(36);
  ShowNormalPictures(*this);
}

int LessonMenu::SelectedEntry() {
  for (int i = 0; i < count_; ++i)
    if (entries_(i).Value()) return i;
  return -1;
}

void LessonMenu::Mark(int index, const std::string& tag, const char* picture) {
  entries_(index).Tag(tag);
  entries_(index).OptionPicture(PiPicture(picture));
}

void LessonMenu::ClearTicks() {
  for (int i = 0; i < count_; ++i) entries_(i).Tag("");
}

// An entry with any Tag at all, not just "1", keeps its picture, which is how a tick drawn by Mark
// survives a redraw. Where a tick has to go, ClearTicks must run first.
void LessonMenu::ResetOptionIcons() {
  for (int i = 0; i < count_; ++i)
    if (entries_(i).Tag().empty()) entries_(i).OptionPicture(PiPicture("High0.ico"));
}

void LessonMenu::ResetOptionColors() {
  for (int i = 0; i < count_; ++i) entries_(i).BackColor(kEntryColour);
}

// Entry 0 is merely painted as selected. Its Value is not set, so SelectedEntry can still give -1
// until SelectOpeningEntry makes a real choice.
void LessonMenu::PrepareEntries(bool resetIcons) {
  if (resetIcons) ResetOptionIcons();
  ResetOptionColors();
  entries_(0).BackColor(kSelectedColour);
  entries_(0).OptionPicture(PiPicture("next1.ico"));
}

// The order matters: the resets come before the highlight, which they would wipe out, and the
// pictures of the moves come last because they replace the general ones. With no entry selected,
// the moves alone are redrawn.
void LessonMenu::RefreshEntries() {
  const int k = SelectedEntry();
  if (k >= 0) {
    ResetOptionIcons();
    if (entries_(k).Tag().empty()) entries_(k).OptionPicture(PiPicture("high1.ico"));
    ResetOptionColors();
    entries_(k).BackColor(kSelectedColour);
  }
  if (IsPreviousCaption(entries_(0).Caption()))
    entries_(0).OptionPicture(PiPicture(entries_(0).Value() ? "prev1.ico" : "prev0.ico"));
  for (int i : NextEntries())
    if (IsNextCaption(entries_(i).Caption()))
      entries_(i).OptionPicture(PiPicture(entries_(i).Value() ? "Next1.ico" : "Next0.ico"));
}

void LessonMenu::SelectAndFocus(int index) {
  entries_(index).Value(true);
  RefreshEntries();
  forms::Trap([&] { entries_(index).SetFocus(); });  // a hidden entry cannot take it
  forms::Err().Clear();
}

void LessonMenu::FocusSelectedEntry() {
  const int k = SelectedEntry();
  RefreshEntries();
  if (k < 0 || !Visible() || !entries_(k).Visible()) return;
  forms::Trap([&] { entries_(k).SetFocus(); });
  forms::Err().Clear();
}

std::string LessonMenu::Describe() {
  std::string ticked;
  for (int i = 0; i < count_; ++i) ticked += entries_(i).Tag() == "1" ? '1' : '0';
  return "menu " + Name() + " layout=" + std::to_string(App().LayoutKind) + " lesson=" + lblNum.Caption() + " selected=" + std::to_string(SelectedEntry()) +
         " ticked=" + ticked;
}

void LessonMenu::Form_KeyPress(int16_t& keyAscii) {
  if (keyAscii != 13) return;
  // A focused button (Cancel, the change buttons) is pressed by Enter itself.
  if (dynamic_cast<forms::PictureButton*>(ActiveControl())) return;
  keyAscii = 0;
  cmdLsnNext_Click();
}

void LessonMenu::Form_KeyDown(int16_t& keyCode, int16_t shift) {
  if (keyCode == kKeyF4 && (shift & forms::kAltMask)) forms::End();
  if (shift & (forms::kAltMask | forms::kCtrlMask)) return;
  // With nothing selected from is -1, so Down starts its search at entry 0, while Up needs its own
  // start at the last entry. The search does not wrap: at either end to stays -1 and the selection
  // remains.
  int from = SelectedEntry(), to = -1;
  auto visible = [this](int k) { return entries_(k).Visible(); };
  switch (keyCode) {
    case kKeyDown:
    case kKeyRight:
      for (int k = from + 1; k < count_ && to < 0; ++k)
        if (visible(k)) to = k;
      break;
    case kKeyUp:
    case kKeyLeft:
      for (int k = from < 0 ? count_ - 1 : from - 1; k >= 0 && to < 0; --k)
        if (visible(k)) to = k;
      break;
    case kKeyHome:
      for (int k = 0; k < count_ && to < 0; ++k)
        if (visible(k)) to = k;
      break;
    case kKeyEnd:
      for (int k = count_ - 1; k >= 0 && to < 0; --k)
        if (visible(k)) to = k;
      break;
    default:
      return;
  }
  keyCode = 0;  // no control moves anything else for it
  if (to >= 0 && to != from) SelectAndFocus(to);
}

// An existing selection is left alone. Otherwise, with 1.1 ticked and 1.2 not, first is 1.1 and
// undone is 1.2, which is taken; with both ticked and nothing undone, 1.1 is taken; with no
// visible exercise, entry 0.
void LessonMenu::SelectOpeningEntry() {
  if (SelectedEntry() >= 0) return;
  int first = -1, undone = -1;
  for (int k = 0; k < count_ && undone < 0; ++k) {
    forms::OptionButton& e = entries_(k);
    const std::string& caption = e.Caption();
    // Exercise captions begin with their number; the moves never do.
    if (!e.Visible() || caption.empty() || caption[0] < '0' || caption[0] > '9') continue;
    if (first < 0) first = k;
    if (e.Tag() != "1") undone = k;
  }
  const int k = undone >= 0 ? undone : first >= 0 ? first : 0;
  entries_(k).Value(true);
  RefreshEntries();
  if (Visible()) {
    forms::Trap([&] { entries_(k).SetFocus(); });
    forms::Err().Clear();
  }
}

void LessonMenu::OpenChooser(const std::string& tag) {
  // The menu is unloaded before BeforeChooser sets its flags, so they are set after the unloading.
  // The tag is captured by copy, since the caller's string may be gone when the chooser opens.
  Unload();
  BeforeChooser(tag);
  // Opened once this menu's handler has returned: the chooser then opens this
  // menu again from outside its own handler too.
  WhenHandlersReturn([tag] {
    TheLayout().Tag(tag);
    TheLayout().Show(forms::vbModal);
  });
}

// Font and caption change together, because the Hindi captions are byte codes that read properly
// in their display font alone.
void LessonMenu::SetChangeButtons(bool english, const std::string& hindiLayout, const std::string& hindiLesson) {
  for (forms::PictureButton* b : {&CmdChngLyt, &CmdChngLsn}) {
    b->FontName(english ? "MS Sans Serif" : "HINTARV0");
    // The Hindi size is ours to choose: that of the entries.
    b->FontSize(english ? 9 : 12);
  }
  CmdChngLyt.Caption(english ? "Change Layout" : hindiLayout);
  CmdChngLsn.Caption(english ? "Change Lesson" : hindiLesson);
}

}  // namespace vorpel
