// The machine the three lesson menus share (frmLesson, frmSplChar, frmNumPad):
// a column of option entries, each with a caption, a Tag ("1" when its
// exercise is done), a picture and a back colour; the highlighting of the
// selected entry; Up and Down; Enter and the Next button; Cancel and the two
// change buttons; and the pointer feedback of the buttons and entries.
//
// Choices the menus leave open, made once here:
// - The pointer events: entering a control gives the hand pointer, moving over
//   it its highlighted look, leaving it its normal look and the default
//   pointer (as on every screen of the tutor). A double click on an entry is
//   the entries' further event that starts it.
// - The keys work whichever control has the focus (the form sees them first):
//   Up and Left, Down and Right move the selection to the visible entry before
//   or after it (a hidden entry is passed over: the selection never vanishes
//   from sight), Home and End to the first and last visible entry, Enter
//   starts the selected entry (a focused button takes Enter itself).
// - A menu opens with an entry selected: the first exercise of the lesson
//   shown that is not done yet, else its first exercise, so that a learner
//   without a mouse can start at once.
// - Esc presses Cancel, the way back to the main menu.
// - A missing picture or user file is passed over: the entry keeps its caption
//   and the menu works on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class LessonMenu : public forms::Form {
 public:
  // Colours of an entry.
  static constexpr forms::OLE_COLOR kEntryColour = forms::Rgb(255, 231, 179);
  static constexpr forms::OLE_COLOR kSelectedColour = forms::Rgb(255, 192, 128);

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureButton cmdLsnNext{this, "cmdLsnNext"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};
  forms::PictureButton CmdChngLyt{this, "CmdChngLyt"};
  forms::PictureButton CmdChngLsn{this, "CmdChngLsn"};
  forms::Label lblNum{this, "lblNum"};

  // The entries (optLesson or optNumLesn).
  forms::OptionButton& Entry(int index) { return entries_(index); }
  int EntryCount() const { return count_; }
  // The first selected entry, -1 when none is.
  int SelectedEntry();

  void ResetOptionIcons();
  void ResetOptionColors();
  // The highlighting of the selected entry and the pictures of the previous
  // and next-lesson entries (the entries' Click).
  void RefreshEntries();

  // "menu NAME layout=L lesson=N selected=K ticked=0100100": the lesson shown, the
  // selected entry (-1 none) and which entries are ticked, for scripted runs.
  std::string Describe();

  // The Next action.
  virtual void cmdLsnNext_Click() = 0;
  virtual void cmdCancel_Click() = 0;
  void Form_KeyPress(int16_t& keyAscii) override;
  void Form_KeyDown(int16_t& keyCode, int16_t shift) override;

 protected:
  LessonMenu(std::string name, std::string entryName, int count);
  void Design() override;
  // The captions that make entry 0 a previous-lesson entry and the entries
  // that carry next-lesson captions.
  virtual bool IsPreviousCaption(const std::string& caption) const = 0;
  virtual bool IsNextCaption(const std::string& caption) const = 0;
  virtual std::vector<int> NextEntries() const = 0;
  // Unloads the menu, sets the flags the chooser needs (BeforeChooser) and
  // shows it in mode "LYT" or "LSN"; the chooser opens the next menu itself.
  void OpenChooser(const std::string& tag);
  virtual void BeforeChooser(const std::string& /*tag*/) {}
  // What every menu's load starts with: entry 0 coloured as selected with the
  // picture next1.ico, after the other entries' colours (and, where the menu
  // does so, their icons) are reset.
  void PrepareEntries(bool resetIcons);
  // The captions of the change buttons, Hindi (display font) or English.
  void SetChangeButtons(bool english, const std::string& hindiLayout, const std::string& hindiLesson);
  void SelectAndFocus(int index);
  // The selected entry's highlighting, and the focus on it: an entry a screen
  // closed since selected has the focus box, not the one that had it before.
  void FocusSelectedEntry();
  // Selects the opening entry when none is selected (end of the activation).
  void SelectOpeningEntry();
  // Gives the entry the picture of AppFolder\Gra\Pi\<name> and its Tag.
  void Mark(int index, const std::string& tag, const char* picture);
  // Takes every entry's tick away before a lesson's set-up marks its own
  // exercises: an entry that was an exercise of the lesson shown before (now
  // a previous-lesson or next entry) keeps none.
  void ClearTicks();

 private:
  std::string entryName_;
  int count_;
  forms::ControlArray<forms::OptionButton> entries_;
};

}  // namespace vorpel
