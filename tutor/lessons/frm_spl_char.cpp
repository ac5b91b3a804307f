/*
 * Runs the special-character menu, whose four lessons per course come from the table that
 * LayoutKind selects. Form_Activate reads the progress and, when a new choice is due, dresses the
 * menu for the course and has ChooseLessonFromProgress pick the lesson that SetUpLesson shows.
 * cmdLsnNext_Click matches the selected caption first against the exercises and then against the
 * navigation captions. The lesson on show is kept in LessonNumber in the program state, and
 * exercise codes reach the other screens through that state too.
 */
#include "frm_spl_char.h"

#include "exercise_code.h"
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

using lessons::SpecialCourseTable;
using lessons::SpecialEntry;

namespace {
constexpr forms::OLE_COLOR kDarkRed = 0x000000C0u;

// Builds the code that names an exercise, with a zero before each number: lesson 2, exercise 3
// gives "0203".
std::string Code(int lesson, int exercise) {
  return "0" + std::to_string(lesson) + "0" + std::to_string(exercise);
}
}  // namespace

FrmSplChar::FrmSplChar() : LessonMenu("frmSplChar", "optLesson", 7) {}

void FrmSplChar::Design() {
  LessonMenu::Design();
  BorderStyle(0);
  Centred(true);
  static const int kTops[7] = {2430, 2952, 3474, 3996, 4518, 5040, 5565};
  // The tops step by 522 against a height of 405, which leaves a gap of 117 between entries (120
  // before the last).
  for (int k = 0; k < 7; ++k) optLesson(k).Move(915, kTops[k], 4020, 405);
  CmdChngLyt.Move(5280, 4500, 1545, 315);
  CmdChngLsn.Move(6930, 4500, 1545, 315);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&lblLesson, &lblLsnSts, &lblLsnHlp})
    c->Container(&Picture1);
  lblNum.Move(7845, 1530, 300, 720);
  lblNum.AutoSize(true);
  lblNum.FontName("Times New Roman");
  lblLesson.Move(945, 1995, 4000, 400);
  lblLesson.AutoSize(true);
  lblLesson.ForeColor(kDarkRed);
  lblLsnHlp.Move(5445, 3030, 2970, 1305);
  // Its font in the Hindi courses is ours to choose: the entries' size, in
  // HINtarv0, the font of its code.
  lblLsnHlp.FontName(lessons::FontOf(lessons::TextCode::kHindi));
  lblLsnHlp.FontSize(12);
  lblLsnSts.Move(6915, 4995, 1600, 300);
  lblLsnSts.AutoSize(true);
  lblLsnSts.Alignment(2);
}

// The Hindi caption is taken from table 0 whatever the layout, and the English one is accepted
// beside it.
bool FrmSplChar::IsPreviousCaption(const std::string& caption) const {
  return caption == lessons::SpecialTable(0).previous || caption == "Previous Lesson";
}

bool FrmSplChar::IsNextCaption(const std::string& caption) const {
  return caption == lessons::SpecialTable(0).next || caption == "Next Lesson";
}

void FrmSplChar::Form_Load() {
  PrepareEntries(true);
  HideMainMenu();
  // The help and the change buttons say what the main lesson menu's say.
  lblLsnHlp.Caption(lessons::kHelpTextHindi);
  Picture1.BoxPicture(PiPicture("SplTam.gif"));
  optLesson(6).Visible(false);
  // Forces the full set-up in the next Form_Activate; SetUpLesson clears the flag again.
  App().ReselectLesson = kTrue;
  App().ProgressChanged = kFalse;
}

void FrmSplChar::Form_Activate() {
  ReadProgressLines();
  const int16_t layout = App().LayoutKind;
  const bool english = layout == kLayoutEnglish;
  // With neither flag set, the lesson on show and its fonts stay as they are, so coming back to
  // the menu does not undo a move to another lesson.
  if (App().ProgressChanged || App().ReselectLesson) {
    static const char* const kBackgrounds[] = {"SplTam.gif", "SplTyp.gif", "SplEng.gif"};
    // A layout other than 1 or 2 falls back to the first picture, which keeps the index inside the
    // array.
    Picture1.BoxPicture(PiPicture(kBackgrounds[layout == 1 || layout == 2 ? layout : 0]));
    const SpecialCourseTable& course = lessons::SpecialTable(layout);
    const char* font = lessons::FontOf(course.code);
    for (int k = 0; k < 7; ++k) {
      optLesson(k).FontName(font);
      optLesson(k).FontSize(english ? 10 : 12);
    }
    // The lesson's number in the face of the course's other numbers, as on
    // the lesson menu (HINtarv0 draws the digits as Devanagari digits).
    lblNum.FontName(english ? "MS Sans Serif" : lessons::FontOf(lessons::TextCode::kHindi));
    lblLesson.FontName(font);
    lblLesson.FontSize(english ? 10 : 14);
    lblLsnSts.FontName(font);
    lblLsnSts.FontSize(english ? 10 : 12);
    if (english) {
      lblLsnHlp.FontName(font);
      lblLsnHlp.FontSize(10);
      lblLsnHlp.Caption(lessons::kHelpTextEnglish);
    }
    lblLesson.Caption(course.lessons[0].title);
    ChooseLessonFromProgress();
  }
  SetChangeButtons(english, lessons::kChangeLayoutHindi, lessons::kChangeLessonHindi);
  if (SelectedEntry() >= 0)
    FocusSelectedEntry();
  else
    SelectOpeningEntry();
}

// Opens the lesson whose range holds the reached number.
void FrmSplChar::ChooseLessonFromProgress() {
  const int16_t layout = App().LayoutKind;
  const SpecialCourseTable& course = lessons::SpecialTable(layout);
  const int v = ReachedNumber(*App().ReachedSlot(course.progressLine));
  // A slot at or past the last bound (a damaged or later file) opens the last
  // lesson rather than an empty menu.
  size_t i = 0;
  while (i + 1 < course.bounds.size() && v >= course.bounds[i]) ++i;
  SetUpLesson(layout, static_cast<int>(i) + 1);
}

// Rebuilds the menu for lesson n of the layout's course and ignores a number outside 1 to 4. It
// records n in LessonNumber, from which the Next and Previous moves count.
void FrmSplChar::SetUpLesson(int16_t layout, int n) {
  if (n < 1 || n > 4) return;
  const SpecialCourseTable& course = lessons::SpecialTable(layout);
  const lessons::SpecialLesson& lesson = course.lessons[static_cast<size_t>(n - 1)];
  App().LessonNumber = static_cast<int16_t>(n);
  lblLesson.Caption(lesson.title);
  lblNum.Caption(std::to_string(n));
  for (int k = 0; k < 7; ++k) {
    const SpecialEntry& o = lesson.options[static_cast<size_t>(k)];
    // A hidden option has no caption to show, so the entry keeps its old one.
    if (o.entry != lessons::kHidden) optLesson(k).Caption(o.caption);
  }
  optLesson(6).Visible(n != 1);
  // Ticks of the lesson shown before must go first, because the loop below marks only exercises
  // and would leave the other entries as they were.
  ClearTicks();
  const std::string& line = *App().ProgressLine(course.progressLine);
  for (int k = 0; k < 7; ++k) {
    const SpecialEntry& o = lesson.options[static_cast<size_t>(k)];
    if (o.flag > 0)
      Mark(k, lessons::Ticked({o.flag}, line) ? "1" : "", lessons::Ticked({o.flag}, line) ? "Finish.ico" : "High0.ico");
    else if (o.IsExercise())  // a game
      Mark(k, "", "High0.ico");
  }
  if (n == 1) Mark(5, "", "Next0.ico");
  if (SelectedEntry() >= 0) RefreshEntries();
  // Lesson 1 has its move to the next lesson on entry 5, the later lessons on entry 6. Shifting
  // the selection lets the user press Next again to go on from lesson 2.
  if (n == 2 && optLesson(5).Value()) SelectAndFocus(6);
  lblLsnSts.Caption(lesson.status);
  // The request for a new choice is now met; a later activation rebuilds the menu only if a flag
  // is set again.
  App().ReselectLesson = kFalse;
}

void FrmSplChar::cmdCancel_Click() {
  App().SplCharRun = kFalse;
  Unload();
  ShowMainMenu();
}

void FrmSplChar::Form_Unload() {
  App().SplCharRun = kFalse;
  App().ProgressChanged = kFalse;
  // All three codes are cleared whatever the layout, so none set from this menu outlives it.
  App().InscriptSplCode.clear();
  App().EnglishSplCode.clear();
  App().TypewriterSplCode.clear();
}

void FrmSplChar::BeforeChooser(const std::string&) { App().SplCharRun = kTrue; }

// Starts the exercise or move behind the selected entry. The caption decides, so captions and
// table must agree exactly; with nothing selected, or no match, nothing is started.
void FrmSplChar::cmdLsnNext_Click() {
  cmdLsnNext.Refresh();
  ProgramState& app = App();
  app.SplCharRun = kTrue;
  const int16_t layout = app.LayoutKind;
  const int selected = SelectedEntry();
  if (selected < 0) return;
  const std::string caption = optLesson(selected).Caption();
  const SpecialCourseTable& course = lessons::SpecialTable(layout);
  // The rows: every exercise option of the four lessons, then the navigation rows.
  for (int l = 1; l <= 4; ++l) {
    const lessons::SpecialLesson& lesson = course.lessons[static_cast<size_t>(l - 1)];
    const SpecialEntry& o = lesson.options[static_cast<size_t>(selected)];
    // Navigation rows are passed over here and handled after the loop. If two lessons share a
    // caption at this position, the earlier lesson wins.
    if (!o.IsExercise() || o.caption != caption) continue;
    const Course special = SpecialCourse(layout);
    const std::string code = Code(l, o.exercise);
    if (o.entry == lessons::kNewKeys) {
      app.KeyPanelMode = kTrue;
      CodeVariable(special) = code;
      // Key practice starts from its first step; mode, code and step must all be set before the
      // modal Show, which returns only when the screen closes.
      app.DrillStep = 0;
      TheKeyPrac().Show(forms::vbModal);
    } else if (o.entry == lessons::kInvaderGame || o.entry == lessons::kKeyrobicsGame) {
      for (const lessons::SpecialGame& g : course.games) {
        if (g.lesson != l || g.option != selected) continue;
        // The selection moves before the game is shown, so the entry named by the table is already
        // chosen when the user returns.
        optLesson(g.select).Value(true);
        // Only the variable of the current layout gets the code. The cast in the next statement
        // gives both branches the common type Form&, which the conditional needs.
        GameCodeVariable(layout) = g.code;
        (g.run == RunKind::kInvader ? static_cast<forms::Form&>(TheGame()) : TheKeyrobics()).Show(forms::vbModal);
      }
    } else {
      CodeVariable(special) = code;
      FrmTyping& typing = TheTyping();
      const int err = forms::Trap([&] { LoadLessonText(LessonTextFile(special, code), typing.TxTemplate); });
      // Copied before Clear wipes it, for the message below.
      const std::string why = forms::Err().Description;
      forms::Err().Clear();
      if (err) {
        TellTextFault(err, why, "Text Folder is not found");
        return;
      }
      // A text with nothing to type is told, and the exercise is not started.
      if (const std::string loaded = typing.TxTemplate.Text(); NothingToType(loaded)) {
        typing.Unload();
        ShowNothingToType(LessonTextFile(special, code), loaded);
        return;
      }
      // A false result ends the start: the typing screen is unloaded, not shown.
      if (!LeaveOutUntypeable(LessonTextFile(special, code), layout, typing.TxTemplate)) {
        typing.Unload();
        return;
      }
      app.TestMinutes = 0;
      typing.Show(forms::vbModal);
    }
    return;
  }
  // Reached only when no exercise matched. Finishing takes the same way out as Cancel, so the run
  // flag is cleared and the main menu returns.
  if (selected == 6 && caption == course.finish) {
    cmdCancel_Click();
  } else if (selected == 5 && caption == course.next) {
    SetUpLesson(layout, 2);
  } else if (selected == 6 && caption == course.next) {
    // Entry 6 serves more than one lesson, so the target is counted from LessonNumber: 2 leads to
    // 3, and 3 to 4.
    app.LessonNumber = static_cast<int16_t>(app.LessonNumber + 1);
    if (app.LessonNumber >= 2 && app.LessonNumber <= 4) SetUpLesson(layout, app.LessonNumber);
  } else if (selected == 0 && caption == course.previous) {
    app.LessonNumber = static_cast<int16_t>(app.LessonNumber - 1);
    if (app.LessonNumber >= 1 && app.LessonNumber <= 4) SetUpLesson(layout, app.LessonNumber);
  }
}

FrmSplChar& TheSplChar() {
  // One instance, created on the first call and never deleted, so references to it stay valid.
  static FrmSplChar& menu = *new FrmSplChar;
  return menu;
}

}  // namespace vorpel
