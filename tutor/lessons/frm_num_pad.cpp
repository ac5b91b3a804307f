/*
 * Runs the keypad menu from a table of three lessons. Form_Activate reads the progress lines,
 * ChooseLessonFromProgress turns the reached slot into a lesson number, and SetUpLesson fills
 * captions, ticks and status from that lesson's table row. cmdLsnNext_Click goes the other way: it
 * finds the selected entry's caption in the same table and starts what the row names. Codes and
 * mode flags pass to the exercise screens through the shared program state, so they are set before
 * a screen is shown.
 */
#include "frm_num_pad.h"

#include "exercise_code.h"
#include "practice_guide.h"
#include "frm_info.h"
#include "frm_lesson.h"
#include "lesson_tables.h"
#include "main_menu.h"
#include "picture_button.h"
#include "program_state.h"
#include "frm_typing.h"
#include "stand_ins.h"
#include "user_file.h"

namespace vorpel {

using lessons::PadEntry;
using lessons::PadRun;

namespace {
// OLE colours keep red in the lowest byte, so this is red 192 with no green or blue.
constexpr forms::OLE_COLOR kDarkRed = 0x000000C0u;
}  // namespace

FrmNumPad::FrmNumPad() : LessonMenu("frmNumPad", "optNumLesn", 9) {}

void FrmNumPad::Design() {
  LessonMenu::Design();
  BorderStyle(0);
  Centred(true);
  static const int kTops[9] = {2100, 2538, 2976, 3414, 3852, 4290, 4728, 5166, 5610};
  // The tops step by 438 against a height of 375, which leaves a gap of 63 between entries (69
  // before the last).
  for (int k = 0; k < 9; ++k) optNumLesn(k).Move(885, kTops[k], 4020, 375);
  CmdChngLyt.Move(5310, 4530, 1545, 315);
  CmdChngLsn.Move(6960, 4530, 1545, 315);
  lblNumSts.Container(&Picture1);
  lblNumHlp.Container(&Picture1);
  lblNum.Move(7845, 1530, 300, 720);
  lblNum.AutoSize(true);
  lblNum.FontName("HINTARV0");
  lblNum.ForeColor(kDarkRed);
  lblNumSts.Move(6330, 5010, 2000, 300);
  lblNumSts.AutoSize(true);
  lblNumSts.FontName("HINTARV0");
  lblNumSts.FontSize(12);
  lblNumHlp.Move(5445, 3045, 2925, 1305);
  lblNumHlp.FontName("HINTARV0");
  lblNumHlp.FontSize(12);
}

bool FrmNumPad::IsPreviousCaption(const std::string& caption) const {
  return caption == lessons::kPreviousLessonHindi || caption == "Previous Lesson";
}

bool FrmNumPad::IsNextCaption(const std::string& caption) const {
  return caption == lessons::kNextLessonHindi || caption == "Next Lesson";
}

void FrmNumPad::Form_Load() {
  PrepareEntries(true);
  lblNumHlp.Caption(lessons::kHelpTextHindi);
  Picture1.BoxPicture(PiPicture("Num.jpg"));
  // Makes the next Form_Activate choose the lesson from the progress; until then NumPadLesson may
  // be 0 or left from an earlier showing.
  App().NumPadRun = kTrue;
  App().ProgressChanged = kFalse;
}

void FrmNumPad::Form_Activate() {
  const bool english = App().LayoutKind == kLayoutEnglish;
  Picture1.BoxPicture(PiPicture(english ? "Numbers.gif" : "Num.jpg"));
  // Must come before the lesson is chosen: ChooseLessonFromProgress reads ReachedSlot10 and
  // SetUpLesson reads ProgressLine10.
  ReadProgressLines();
  for (int k = 0; k < 9; ++k) {
    optNumLesn(k).FontName(english ? "MS Sans Serif" : "HINTARV0");
    optNumLesn(k).FontSize(english ? 10 : 14);
  }
  lblNumHlp.FontName(english ? "MS Sans Serif" : "HINTARV0");
  lblNumHlp.FontSize(english ? 10 : 14);
  if (english) {
    lblNum.FontName("Times New Roman");
    lblNum.FontSize(36);
    lblNum.FontBold(true);
    lblNumSts.FontName("MS Sans Serif");
    lblNumSts.FontSize(10);
    lblNumHlp.Caption(lessons::kHelpTextEnglish);
  }
  // SetUpLesson does not clear NumPadRun, so while the flag stays set an activation returns to the
  // lesson of the reached slot, even if the user had moved to another.
  if (App().NumPadRun || App().ProgressChanged) ChooseLessonFromProgress();
  SetChangeButtons(english, lessons::kChangeLayoutHindi, lessons::kChangeLessonHindi);
  if (SelectedEntry() >= 0)
    FocusSelectedEntry();
  else
    SelectOpeningEntry();
}

void FrmNumPad::ChooseLessonFromProgress() {
  const int v = ReachedNumber(App().ReachedSlot10);
  const bool english = App().LayoutKind == kLayoutEnglish;
  // A slot at or past the last bound (a damaged or later file) opens the last
  // lesson rather than an empty menu.
  int n = 3;
  // Runs downwards so that the lowest bound above v has the last word. Bounds are exclusive: v
  // equal to kPadBounds[0] fails the test for i = 0 and opens lesson 2, provided it is below
  // kPadBounds[1].
  for (int i = 2; i >= 0; --i)
    if (v < lessons::kPadBounds[i]) n = i + 1;
  SetUpLesson(n, english);
}

// Rebuilds the menu for lesson n and ignores a number outside 1 to 3. The captions follow the
// english argument, not LayoutKind, so a caller can ask for either language. The selection is
// kept, except where the two moves below shift it.
void FrmNumPad::SetUpLesson(int n, bool english) {
  if (n < 1 || n > 3) return;
  const lessons::PadLesson& lesson = lessons::PadTable()[static_cast<size_t>(n - 1)];
  NumPadLesson = static_cast<int16_t>(n);
  lblNum.Caption(std::to_string(n));
  for (int k = 0; k < 9; ++k) {
    const PadEntry& o = lesson.options[static_cast<size_t>(k)];
    // An unused row keeps the caption of the lesson shown before.
    if (o.run != PadRun::kNone) optNumLesn(k).Caption(english ? o.english : o.hindi);
  }
  // Lesson 1 shows entries 0 to 7, lesson 2 all nine, and lesson 3 only 0 to 5.
  optNumLesn(6).Visible(n != 3);
  optNumLesn(7).Visible(n != 3);
  optNumLesn(8).Visible(n == 2);
  ClearTicks();
  const std::string& line = App().ProgressLine10;
  for (int k = 0; k < 9; ++k) {
    const PadEntry& o = lesson.options[static_cast<size_t>(k)];
    const bool done = o.flag > 0 && lessons::Ticked({o.flag}, line);
    // Entries 5 to 7 of lesson 3 are marked even without a flag, which replaces a picture left by
    // another lesson, such as the Next0.ico that lesson 1 puts on entry 7.
    if (o.flag > 0 || o.run == PadRun::kGame || (n == 3 && (k == 5 || k == 6 || k == 7)))
      Mark(k, done ? "1" : "", done ? "Finish.ico" : "High0.ico");
  }
  if (n == 1) Mark(7, "", "Next0.ico");
  if (SelectedEntry() >= 0) RefreshEntries();
  // Lesson 1 has its move to the next lesson on entry 7, lesson 2 on entry 8. Shifting the
  // selection lets the user press Next again to go on: 7 in lesson 1, then 8 in lesson 2, then
  // lesson 3.
  if (n == 2 && optNumLesn(7).Value()) {
    optNumLesn(8).Value(true);
    RefreshEntries();
    if (optNumLesn(8).Visible() && optNumLesn(8).Enabled()) {
      forms::Trap([&] { optNumLesn(8).SetFocus(); });
      forms::Err().Clear();
    }
  }
  // Entry 8 is hidden in lesson 3, so a selection carried over from lesson 2 would be out of
  // sight.
  if (n == 3 && optNumLesn(8).Value() && !optNumLesn(8).Visible()) SelectAndFocus(5);
  lblNumSts.Caption(english ? lesson.englishStatus : lesson.hindiStatus);
}

void FrmNumPad::cmdCancel_Click() {
  App().NumPadRun = kFalse;
  Unload();
  ShowMainMenu();
}

void FrmNumPad::Form_Unload() {
  App().NumPadRun = kFalse;
  App().ProgressChanged = kFalse;
  App().NumPadCode.clear();
}

// The flag makes the next Form_Activate choose the lesson afresh, unless Form_Unload clears it
// first.
void FrmNumPad::BeforeChooser(const std::string&) { App().NumPadRun = kTrue; }

void FrmNumPad::cmdLsnNext_Click() {
  cmdLsnNext.Refresh();
  ProgramState& app = App();
  app.NumPadRun = kTrue;
  const int selected = SelectedEntry();
  if (selected < 0) return;
  const std::string caption = optNumLesn(selected).Caption();
  // The rows of the three lessons, each with its Hindi and its English caption;
  // the caption's language, not LayoutKind, picks the set-up of a move.
  const auto& table = lessons::PadTable();
  // Only the selected position is compared in each lesson, and the first match wins. Rows that
  // share position and caption therefore resolve to the earlier lesson.
  for (const lessons::PadLesson& lesson : table) {
    const PadEntry& o = lesson.options[static_cast<size_t>(selected)];
    if (o.run == PadRun::kNone || (caption != o.hindi && caption != o.english)) continue;
    const bool english = caption == o.english;
    switch (o.run) {
      case PadRun::kKeyPanel:
        app.KeyPanelMode = kTrue;
        app.NumPadCode = o.code;
        app.DrillStep = 0;
        TheKeyPrac().Show(forms::vbModal);
        break;
      case PadRun::kKeypadSequence:
      case PadRun::kSequence:
        (o.run == PadRun::kSequence ? app.SequenceMode : app.KeypadSequenceMode) = kTrue;
        app.NumPadCode = o.code;
        TheKeyPrac().Show(forms::vbModal);
        break;
      case PadRun::kGame:
        // The code goes into all three variables because this menu serves every LayoutKind.
        app.InscriptGameCode = app.TypewriterGameCode = app.EnglishGameCode = o.code;
        TheGame().Show(forms::vbModal);
        break;
      case PadRun::kText: {
        app.NumPadCode = o.code;
        FrmTyping& typing = TheTyping();
        const int err = forms::Trap([&] { LoadLessonText(LessonTextFile(Course::kNumPad, o.code), typing.TxTemplate); });
        // The description is copied first, since Clear would wipe it before the message is shown.
        const std::string why = forms::Err().Description;
        forms::Err().Clear();
        if (err) {
          TellTextFault(err, why, "Text Folder is not found");
          return;
        }
        // A text with nothing to type is told, and the exercise is not started.
        if (const std::string loaded = typing.TxTemplate.Text(); NothingToType(loaded)) {
          // The text in loaded is a copy, so it can still be reported after the typing screen is
          // unloaded.
          typing.Unload();
          ShowNothingToType(LessonTextFile(Course::kNumPad, o.code), loaded);
          return;
        }
        if (!LeaveOutUntypeable(LessonTextFile(Course::kNumPad, o.code), kKeypadGuide, typing.TxTemplate)) {
          typing.Unload();
          return;
        }
        app.TestMinutes = 0;
        typing.Show(forms::vbModal);
        break;
      }
      case PadRun::kFinish:
        ShowMainMenu();
        Unload();
        break;
      case PadRun::kNext:
        SetUpLesson(selected == 7 ? 2 : 3, english);
        break;
      case PadRun::kPrevious:
        // Counts from the lesson on show, not from the matched row, so lessons 2 and 3 can share
        // one caption for this move.
        NumPadLesson = static_cast<int16_t>(NumPadLesson - 1);
        if (NumPadLesson >= 1 && NumPadLesson <= 3) SetUpLesson(NumPadLesson, english);
        break;
      case PadRun::kNone:
        break;
    }
    return;
  }
}

FrmNumPad& TheNumPad() {
  // Created on the first call and never deleted, so the reference stays valid until the program
  // ends.
  static FrmNumPad& menu = *new FrmNumPad;
  return menu;
}

}  // namespace vorpel
