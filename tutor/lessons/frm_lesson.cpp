#include "frm_lesson.h"

#include <algorithm>

#include "error_box.h"
#include "exercise_code.h"
#include "frm_info.h"
#include "lesson_tables.h"
#include "main_menu.h"
#include "picture_button.h"
#include "program_state.h"
#include "frm_typing.h"
#include "stand_ins.h"
#include "user_file.h"

#include <algorithm>

#include "platform/paint/paint.h"

namespace vorpel {

using lessons::Candidate;
using lessons::MainCourseTable;
using lessons::TextCode;

namespace {
constexpr forms::OLE_COLOR kDarkRed = 0x000000C0u;
}  // namespace

int ReachedNumber(const std::string& reached) {
  int v = 0;
  for (char c : reached) {
    if (c < '0' || c > '9') break;
    v = v > 100000 ? v : v * 10 + (c - '0');  // far beyond every bound already
  }
  return v;
}

FrmLesson::FrmLesson() : LessonMenu("frmLesson", "optLesson", 7) {}

void FrmLesson::Design() {
  LessonMenu::Design();
  WindowState(forms::vbMaximized);
  BorderStyle(1);
  BackColor(0x80000008u);
  Picture1.BackColor(0x80000005u);
  // The entries reach 150 twips further right than their first design,
  // into the panel's margin, so that the longest ("2.1 ..." of the Inscript
  // course) shows whole.
  for (int k = 0; k < 7; ++k) optLesson(k).Move(870, 2400 + 525 * k, 4170, 405);
  CmdChngLyt.Move(5280, 4470, 1545, 315);
  CmdChngLsn.Move(6930, 4470, 1545, 315);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&lblLesson, &lblLsnSts, &lblLsnHlp})
    c->Container(&Picture1);
  // The lesson's number stands centred over the ring of the menu's picture
  // (its centre 8100 twips from the left) whatever its width: a label that
  // sized itself grew to the right, and 10 to 14 stood off the ring's centre.
  lblNum.Move(8100 - 600, 1530, 1200, 900);
  lblNum.AutoSize(false);
  lblNum.FontName("HINtarv0");
  // The title stands 60 twips higher than its first design: the signs below
  // a Devanagari line reached into the first entry.
  lblLesson.Move(930, 2025, 4000, 400);
  lblLesson.AutoSize(true);
  lblLesson.FontName("Times New Roman");
  lblLesson.FontSize(14.25f);
  lblLesson.ForeColor(kDarkRed);
  lblLsnSts.Move(6840, 4995, 1600, 300);
  lblLsnSts.AutoSize(true);
  lblLsnSts.Alignment(2);
  lblLsnSts.FontName("Times New Roman");
  lblLsnSts.FontSize(12);
  lblLsnHlp.Move(5430, 3030, 2970, 1320);
  lblLsnHlp.FontName("HINtarv0");
  lblLsnHlp.FontSize(14.25f);
}

// The typewriter course's moves keep the pictures its set-up gave them,
// though their captions are now the Inscript course's words.
bool FrmLesson::IsPreviousCaption(const std::string& caption) const {
  return (caption == lessons::kPreviousLessonHindi && App().LayoutKind != kLayoutTypewriter) ||
         caption == "Previous Lesson";
}

bool FrmLesson::IsNextCaption(const std::string& caption) const {
  return (caption == lessons::kNextLessonHindi && App().LayoutKind != kLayoutTypewriter) || caption == "Next Lesson";
}

void FrmLesson::ReadProgress() { ReadProgressLines(); }

void FrmLesson::CourseDisplay(bool fromLoad) {
  const int16_t layout = App().LayoutKind;
  const MainCourseTable& course = lessons::MainTable(layout);
  static const char* const kBackgrounds[] = {"TamLsn.bmp", "TypLsn.gif", "EngLsn.gif"};
  Picture1.BoxPicture(PiPicture(kBackgrounds[layout == 1 || layout == 2 ? layout : 0]));
  const bool english = layout == kLayoutEnglish;
  const char* font = lessons::FontOf(english ? TextCode::kEnglish : TextCode::kHindi);
  for (int k = 0; k < 7; ++k) {
    optLesson(k).FontName(font);
    optLesson(k).FontSize(english ? 10 : layout == kLayoutInscript && !fromLoad ? 14 : 12);
  }
  lblLesson.FontName(font);
  lblLesson.FontSize(english ? 10 : 14);
  lblLsnSts.FontName(lessons::FontOf(course.navigationCode));
  lblLsnSts.FontSize(english ? 10 : 12);
  if (english) {
    lblLsnHlp.FontName(font);
    lblLsnHlp.FontSize(10);
    lblLesson.Caption(course.lessons[0].title);
    lblLsnHlp.Caption(lessons::kHelpTextEnglish);
  } else if (layout == kLayoutTypewriter) {
    lblLesson.FontName(lessons::FontOf(course.lessons[0].titleCode));
    lblLesson.Caption(course.lessons[0].title);
    lblNum.Caption("1");
  }
}

void FrmLesson::ButtonTexts() {
  SetChangeButtons(App().LayoutKind == kLayoutEnglish, lessons::kChangeLayoutHindi, lessons::kChangeLessonHindi);
}

void FrmLesson::ChooseLessonFromProgress() {
  const int16_t layout = App().LayoutKind;
  const MainCourseTable& course = lessons::MainTable(layout);
  const int v = ReachedNumber(*App().ReachedSlot(course.progressLine));
  // The typewriter key practice records the second parts of exercises 3.4 and
  // 5.3 in slots 65 and 66, outside the lesson ranges.
  if (layout == kLayoutTypewriter && (v == 65 || v == 66)) {
    SetUpLesson(layout, v == 65 ? 3 : 5);
    return;
  }
  // Slots after the lesson ranges belong to the exercise ticked from them.
  if (!course.bounds.empty() && v >= course.bounds.back())
    for (size_t l = 0; l < course.lessons.size(); ++l)
      for (const lessons::Exercise& x : course.lessons[l].exercises)
        if (std::find(x.flags.begin(), x.flags.end(), v) != x.flags.end()) {
          SetUpLesson(layout, static_cast<int>(l) + 1);
          return;
        }
  // A slot at or past the last bound (a damaged or later file) opens the last
  // lesson rather than an empty menu.
  size_t i = 0;
  while (i + 1 < course.bounds.size() && course.bounds[i] <= v) ++i;
  SetUpLesson(layout, static_cast<int>(i) + 1);
}

void FrmLesson::Form_Load() {
  CentreOnTutor(Picture1);
  PrepareEntries(false);
  HideMainMenu();
  lblLsnHlp.Caption(lessons::kHelpTextHindi);
  optLesson(6).Visible(false);
  Picture1.BoxPicture(PiPicture("TamLsn.bmp"));
  ReadProgress();
  if (App().ProgressChanged || App().ReselectLesson) {
    CourseDisplay(true);
    ChooseLessonFromProgress();
  }
  ButtonTexts();
  App().ReselectLesson = kTrue;
  App().ProgressChanged = kFalse;
}

void FrmLesson::Form_Activate() {
  App().TypedUnits = 0;
  App().FromTestScreen = kFalse;
  CentreOnTutor(Picture1);
  cmdCancel.Move(8370, 6400);
  cmdLsnNext.Move(8900, 6400);
  ReadProgress();
  if (App().ProgressChanged || App().ReselectLesson) {
    CourseDisplay(false);
    ChooseLessonFromProgress();
  }
  ButtonTexts();
  lblNum.FontName(App().LayoutKind == kLayoutEnglish ? "MS Sans Serif" : "HINTARV0");
  lblNum.FontSize(36);
  lblNum.FontBold(true);
  App().TestClockMode = kFalse;
  if (SelectedEntry() >= 0)
    FocusSelectedEntry();
  else
    SelectOpeningEntry();
}

// A title longer than the panel's line (the label's design width) is drawn
// smaller, down to 9 points, instead of running out of the panel.
void FrmLesson::FitTitle(float size) {
  const int width = 4000 / forms::kTwipsPerPixel;
  const std::string& title = lblLesson.Caption();
  const auto lines = [&](float s) {
    return platform::paint::TextHeight(lblLesson.FontName(), s, lblLesson.FontBold(), title, width) /
           std::max(1, platform::paint::TextHeight(lblLesson.FontName(), s, lblLesson.FontBold(), "x", width));
  };
  while (size > 9 && lines(size) > 1) size -= 0.5f;
  lblLesson.FontSize(size);
}

void FrmLesson::SetUpLesson(int16_t layout, int n) {
  const MainCourseTable& course = lessons::MainTable(layout);
  const int last = course.LastLesson();
  if (n < 1 || n > last) return;
  const lessons::Lesson& lesson = course.lessons[static_cast<size_t>(n - 1)];
  App().LessonNumber = static_cast<int16_t>(n);
  lblLesson.Caption(lesson.title);
  lblLesson.FontName(lessons::FontOf(lesson.titleCode));
  lblNum.Caption(std::to_string(n));
  // The entries: exercises, and the previous, next and finish entries.
  const bool first = n == 1, lastLesson = n == last;
  if (!first) optLesson(0).Caption(course.previous);
  for (size_t e = 0; e < lesson.exercises.size(); ++e) {
    const lessons::Exercise& x = lesson.exercises[e];
    forms::OptionButton& entry = optLesson(lessons::ExerciseOption(n, static_cast<int>(e) + 1));
    entry.Caption(x.caption);
    entry.FontName(lessons::FontOf(x.nameCode));
  }
  if (first) optLesson(5).Caption(course.next);
  if (lastLesson) optLesson(5).Caption(course.finish);
  if (!first && !lastLesson) optLesson(6).Caption(course.next);
  optLesson(6).Visible(!first && !lastLesson);
  const char* navigationFont = lessons::FontOf(course.navigationCode);
  if (!first) optLesson(0).FontName(navigationFont);
  optLesson(first || lastLesson ? 5 : 6).FontName(navigationFont);
  if (layout == kLayoutTypewriter && !first) optLesson(0).OptionPicture(PiPicture("prev1.ico"));
  // Ticks.
  ClearTicks();
  const std::string& line = *App().ProgressLine(course.progressLine);
  for (size_t e = 0; e < lesson.exercises.size(); ++e) {
    const int k = lessons::ExerciseOption(n, static_cast<int>(e) + 1);
    if (lessons::Ticked(lesson.exercises[e].flags, line))
      Mark(k, "1", "Finish.ico");
    else
      Mark(k, "", "High0.ico");
  }
  if (first) Mark(5, "", "Next0.ico");
  if (lastLesson) Mark(5, "", "High0.ico");
  if (layout == kLayoutInscript && n == 1) {
    lblLesson.FontSize(14);
    for (int k = 0; k <= 5; ++k) optLesson(k).FontSize(14);
  }
  if (layout == kLayoutInscript && n == 2) optLesson(6).FontSize(14);
  FitTitle(layout == kLayoutEnglish ? 10 : 14);
  // Highlighting, and the selection carried over from the lesson before.
  if (SelectedEntry() >= 0) RefreshEntries();
  if (lastLesson && optLesson(6).Value()) SelectAndFocus(5);
  // Only the English course moves a selection on entry 5 of lesson 2 to the
  // next-lesson entry: in the Hindi courses entry 5 of lesson 2 is exercise
  // 2.5, which a drill finishing 2.4 selects before it rebuilds the menu.
  if (layout == kLayoutEnglish && n == 2 && optLesson(5).Value()) SelectAndFocus(6);
  lblLsnSts.Caption(course.Status(n));
  // Also the last Typewriter lesson: every set-up has chosen its lesson.
  App().ReselectLesson = kFalse;
}

void FrmLesson::cmdCancel_Click() {
  App().MainLessonRun = kFalse;
  App().TestRun = kFalse;
  TheDummy().Show(forms::vbModal);
  ShowMainMenu();
  Unload();
}

void FrmLesson::BeforeChooser(const std::string& tag) {
  if (tag == "LSN") App().AlphabetsScheme = kTrue;
}

void FrmLesson::StartTextDrill(Course course, const std::string& code) {
  CodeVariable(course) = code;
  const std::string path = LessonTextFile(course, code);
  FrmTyping& typing = TheTyping();
  int n = forms::FreeFile();
  if (int err = forms::Trap([&] { forms::OpenFile(n, path, forms::FileMode::Input); })) {
    ShowErrorBox(forms::Err().Description);
    if (IsMissingText(err)) ShowTextFolderNotice("Text folder is not found");
    forms::Err().Clear();
    return;
  }
  // A failure while reading is reported and the exercise goes on with what was read.
  std::string read;
  if (forms::Trap([&] { InsertLessonLines(n, typing.TxTemplate, &read); })) {
    ShowErrorBox(forms::Err().Description);
    forms::Err().Clear();
  }
  forms::CloseFile(n);
  // A text with nothing to type is told, and the exercise is not started:
  // one key would otherwise complete, grade and tick it.
  if (NothingToType(read)) {
    typing.Unload();
    ShowNothingToType(path, read);
    return;
  }
  // What no key of the course types is told and left out, as in the key
  // practice; a text of nothing else is not started.
  if (!LeaveOutUntypeable(path, App().LayoutKind, typing.TxTemplate)) {
    typing.Unload();
    return;
  }
  typing.TxEditor.Text("");
  App().TestMinutes = 0;
  typing.Show(forms::vbModal);
}

void FrmLesson::cmdLsnNext_Click() {
  cmdLsnNext.Refresh();
  ProgramState& app = App();
  app.KeyPanelMode = kFalse;
  app.SequenceMode = kFalse;
  app.MainLessonRun = kTrue;
  app.SecondCheckPath = kTrue;
  const int16_t layout = app.LayoutKind;
  if (layout < 0 || layout > 2) return;
  const int selected = SelectedEntry();
  if (selected < 0) return;
  const std::string caption = optLesson(selected).Caption();
  const Candidate* taken = nullptr;
  for (const Candidate& c : lessons::Candidates(layout))
    if (c.option == selected && c.caption == caption) {
      taken = &c;
      break;
    }
  if (!taken) return;
  const MainCourseTable& course = lessons::MainTable(layout);
  const Course main = MainCourse(layout);
  switch (taken->action) {
    case Candidate::kExercise: {
      const lessons::Exercise& x = *taken->exercise;
      switch (x.run) {
        case RunKind::kKeyPractice:
          CodeVariable(main) = x.code;
          app.KeyPanelMode = kTrue;
          app.DrillStep = 0;
          TheKeyPrac().Show(forms::vbModal);
          break;
        case RunKind::kInvader:
        case RunKind::kKeyrobics:
          if (x.plus) optLesson(taken->option + 1).Value(true);
          GameCodeVariable(layout) = x.code;
          (x.run == RunKind::kInvader ? static_cast<forms::Form&>(TheGame()) : TheKeyrobics()).Show(forms::vbModal);
          break;
        case RunKind::kText:
          if (layout != kLayoutTypewriter) app.SecondCheckPath = kFalse;
          StartTextDrill(main, x.code);
          break;
        case RunKind::kHelp:
          TheHelp().Tag(std::to_string(x.help));
          TheHelp().Show(forms::vbModal);
          app.ShowKeyboardHelp = kTrue;
          StartTextDrill(main, x.code);
          break;
      }
      break;
    }
    case Candidate::kFinish:
      cmdCancel_Click();
      break;
    case Candidate::kNextFromFirst:
      SetUpLesson(layout, 2);
      break;
    case Candidate::kNext:
    case Candidate::kPrevious: {
      // The number changes first and keeps its value even outside the course.
      app.LessonNumber = static_cast<int16_t>(app.LessonNumber + (taken->action == Candidate::kNext ? 1 : -1));
      const int n = app.LessonNumber;
      if (n >= (taken->action == Candidate::kNext ? 2 : 1) && n <= course.LastLesson()) SetUpLesson(layout, n);
      break;
    }
  }
}

FrmLesson& TheLesson() {
  static FrmLesson& menu = *new FrmLesson;
  return menu;
}

}  // namespace vorpel
