// The key down of the typing box (editing keys, the clock's start, the end of
// the exercise) and the Next button.
#include <string>

#include "course_tables.h"
#include "frm_report.h"
#include "frm_typing.h"
#include "msg_box.h"
#include "program_state.h"
#include "typing_texts.h"
#include "user_file.h"

namespace vorpel {

namespace {

constexpr int16_t kBack = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32, kDelete = 46;

// Keys that do not start the clock (as the caret keys and Tab have left them).
bool StartsClock(int16_t key) {
  if (key == 0 || key == kEsc || key == kTab) return false;
  if (key >= 112 && key <= 123) return false;  // F1 to F12
  if (key >= 33 && key <= 36) return false;
  if (key >= 16 && key <= 20) return false;  // Shift, Ctrl, Alt, Pause, Caps Lock
  if (key == 144 || key == 145 || key == 45 || key == kDelete || key == 91) return false;
  return true;
}

}  // namespace

void FrmTyping::TxEditor_KeyDown(int16_t& keyCode, int16_t shift) {
  if (!Visible()) return;
  ProgramState& app = App();
  if (keyCode == kEsc) {
    cmdCancel_Click();
    return;
  }
  // An error ends the handling of the key; the key goes on with its code.
  forms::Trap([&] {
    app.BackspacePressed = kFalse;
    app.WordCountChanged = kFalse;
    backspaceRemoved_ = 0;
    if (keyCode >= 33 && keyCode <= 40) keyCode = 0;
    if (keyCode == kBack) {
      app.BackspacePressed = kTrue;
      backspaceFrom_ = TxTemplate.SelStart();
      if (!app.TestClockMode && TxTemplate.SelStart() >= 1) TxTemplate.SelStart(TxTemplate.SelStart() - 1);
    }
    // The notice while the last unit of the template is due. (Compared by the
    // template's selection: a Hindi unit of several codes may be typed as
    // fewer or more characters.)
    const int m = static_cast<int>(TxTemplate.Text().size());
    const int start = TxTemplate.SelStart(), length = std::max(1, TxTemplate.SelLength());
    if (start < m && start + length >= m) {
      if (app.LayoutKind == kLayoutEnglish) {
        LblInfo.FontName("Arial");
        LblInfo.Caption("Press Any Key to Continue...");
        LblInfo.Left(2800);
      } else {
        LblInfo.FontName("HINTARV0");
        LblInfo.Caption(typing_texts::kPressAnyKey);
      }
      LblInfo.FontBold(true);
      LblInfo.Visible(true);
    } else {
      LblInfo.Visible(false);
    }
    // Once the text's last unit stands for a unit typed, the next key ends
    // the run, but for Backspace, which takes a key back as anywhere (a
    // timed test's selection stays where it is at Backspace's key down, and
    // a wrong key typed for the last unit would end the test as it is
    // taken back).
    if (start >= m && keyCode != kBack) {
      Complete();
      keyCode = 0;
      return;
    }
    if (keyCode == kTab) keyCode = 0;
    // The clock starts; no pending events run inside the key (a key handled
    // meanwhile would overtake this one).
    if (StartsClock(keyCode)) {
      if (app.TestClockMode)
        tmrTimer.Enabled(true);
      else if (app.AlphabetsScheme)
        tmrForward.Enabled(true);
    }
    if (keyCode == kEnter) keyCode = kSpace;
    if (keyCode == kDelete) app.TypewriterComposeState = {};
    // The clipboard shortcuts do nothing here; the clipboard stays the user's.
    if (shift == forms::kCtrlMask && (keyCode == 'A' || keyCode == 'C' || keyCode == 'X' || keyCode == 'V')) keyCode = 0;
    if (app.TestClockMode || !app.BackspacePressed) return;
    // Backspace over a unit held as several characters removes the rest.
    const std::string& t = TxTemplate.Text();
    const int p = TxTemplate.SelStart();
    auto at = [&](int i) -> int {
      i = std::max(0, i);
      return i < static_cast<int>(t.size()) ? static_cast<unsigned char>(t[static_cast<size_t>(i)]) : -1;
    };
    const int caret = TxEditor.SelStart();
    const std::string& typed = TxEditor.Text();
    int remove = 0;
    if ((at(p - 2) == 0xAA || at(p - 2) == 0xAB) && (at(p) == 0xA3 || at(p) == 0xF7))
      remove = 2;
    else if (at(p) == 0xA3 && caret > 0 && at(p - 1) == static_cast<unsigned char>(typed[static_cast<size_t>(caret - 1)]))
      remove = 1;
    else if (at(p - 1) == 0xAA || at(p - 1) == 0xAB || at(p - 1) == 0xAC)
      remove = 1;
    else if (at(p - 1) == 0xE5 && at(p) == 0xF7)
      remove = 1;
    if (remove > 0 && caret >= remove) {
      TxEditor.SelStart(caret - remove);
      TxEditor.SelLength(remove);
      TxEditor.SelText("");
      backspaceRemoved_ = remove;
    }
  });
  forms::Err().Clear();
}

void FrmTyping::Complete() {
  ProgramState& app = App();
  LblInfo.Visible(false);
  tmrTimer.Enabled(false);
  tmrForward.Enabled(false);
  if (app.FromTestScreen)
    ShowMessage(typing_texts::kTestCompleted, "Test Completed", 64, 6);
  else
    ShowMessage(typing_texts::kLessonCompleted, "Lesson Completed", 64, 6);
  auto mark = [](Course course, const std::string& code) {
    if (const CompletionRow* row = FindCompletionRow(course, code)) {
      MarkProgress(ProgressLineOf(course), row->slot);
      SelectMenuOption(course, row->option);
    }
  };
  if (app.NumPadRun) {
    mark(Course::kNumPad, app.NumPadCode);
  } else {
    const Course main = MainCourse(app.LayoutKind);
    // A lesson's code counts only for a lesson run: a code left set by an
    // exercise left with Back or Next must not mark a later test or special
    // exercise as that lesson.
    if (app.MainLessonRun) mark(main, CodeVariable(main));
    if (app.SplCharRun) {
      const Course special = SpecialCourse(app.LayoutKind);
      mark(special, CodeVariable(special));
    }
  }
  if (TxEditor.Text().empty()) app.Accuracy = 0;
  TheReport().Unload();
  TheReport().Show(forms::vbModal);
  Unload();
  app.ReselectLesson = kTrue;
  app.MainLessonRun = app.TestRun = app.ProgressChanged = app.AlphabetsScheme = kFalse;
  app.InscriptCode.clear();
  app.TypewriterCode.clear();
  app.EnglishCode.clear();
}

// Next leaves the exercise for the next one: the run flag of its course is
// cleared, the next option of the course's menu selected, the screen closed.
// A code without a row selects nothing and closes the screen all the same
// (left open, the screen would run on without its run flag).
void FrmTyping::cmdNext_Click() {
  ProgramState& app = App();
  app.ShowKeyboardHelp = kFalse;
  app.ProgressChanged = kFalse;
  auto select = [](Course course, const std::string& code) {
    if (const NextRow* row = FindNextRow(course, code)) SelectMenuOption(course, row->option);
  };
  if (app.MainLessonRun) {
    app.MainLessonRun = kFalse;
    const Course main = MainCourse(app.LayoutKind);
    select(main, CodeVariable(main));
  } else if (app.TestRun) {
    app.TestRun = kFalse;
  } else if (app.NumPadRun) {
    app.NumPadRun = kFalse;
    select(Course::kNumPad, app.NumPadCode);
  } else if (app.SplCharRun) {
    app.SplCharRun = kFalse;
    const Course special = SpecialCourse(app.LayoutKind);
    select(special, CodeVariable(special));
  } else {
    return;
  }
  Unload();
}

}  // namespace vorpel
