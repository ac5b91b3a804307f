#include "frm_report.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "display_units.h"
#include "frm_typing.h"
#include "main_menu.h"
#include "picture_button.h"
#include "program_state.h"
#include "script_reader.h"
#include "typing_texts.h"

namespace vorpel {

int GradeOf(double speed, int accuracy) {
  if (speed >= 30 && accuracy >= 70) return 0;
  if (speed >= 20 && accuracy >= 50) return 1;
  return 2;
}

// The speed's scale ends at the first multiple of 20 words a minute that
// holds the speed, and at 40 at least: the grades' bounds (20 and 30) show on
// it, and a slow run does not fill the chart.
double SpeedScaleTop(double speed) {
  if (!std::isfinite(speed) || speed <= 40) return 40;
  return std::ceil(speed / 20) * 20;
}

double LeadingNumber(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  size_t end = i;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  return std::strtod(text.substr(i, end - i).c_str(), nullptr);
}

std::string ShortName(const std::string& name, bool displayCode, size_t shown) {
  size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
  size_t trimmed = a == std::string::npos ? 0 : b - a + 1;
  if (trimmed <= shown) return name;
  size_t keep = shown;
  // The end of the display unit at a byte, with the codes that close its
  // shape after its signs.
  const auto unitEnd = [&](size_t at) {
    size_t end = at + 1;
    if (!FindDisplayUnitAcrossTrailing(name, at, &end)) end = at + 1;
    while (end < name.size() && IsTrailingCode(static_cast<unsigned char>(name[end]))) ++end;
    return end;
  };
  // A Hindi name is cut after a whole syllable with its signs, where it reads
  // back as letters; else after a whole display unit, never inside one. Only
  // its first display units bear on the cut, up to a sign's reach past it: a
  // name of any length costs no more than those.
  std::vector<size_t> syllables;
  if (displayCode) {
    size_t head = 0;
    while (head < name.size() && head < shown + ScriptReader::kSignReach) head = unitEnd(head);
    syllables = SyllableEnds(name.substr(0, head), shown);
  }
  if (!syllables.empty()) {
    keep = 0;
    for (size_t end : syllables)
      if (end <= shown) keep = end;
  } else if (displayCode) {
    size_t at = 0;
    while (at < shown) {
      const size_t end = unitEnd(at);
      if (end > shown) break;
      at = end;
    }
    keep = at;
  }
  return name.substr(0, keep) + "..";
}

FrmReport::FrmReport() : Form("frmReport") {
  cmdOk.Click = [this] { cmdOk_Click(); };
  // The picture on leaving is the normal one (ok0.gif), not the highlighted
  // one again: the button would look pressed for ever.
  WirePictureButton(cmdOk, "ok0.gif", "ok1.gif", true);
}

void FrmReport::Design() {
  Width(9600);
  Height(7200);
  BorderStyle(0);
  Centred(true);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  Picture1.AutoSize(true);
  MSChartRep.Container(&Picture1);
  MSChartRep.Move(1080, 1830, 3495, 3135);
  MSChartRep.BarLabel(1, "");
  MSChartRep.BarLabel(2, "");
  cmdOk.Container(&Picture1);
  cmdOk.Move(6690, 5400, 420, 420);
  cmdOk.ToolTipText("Ok");
  // Enter and Esc close the report too: it can be left without a mouse.
  cmdOk.Default(true);
  cmdOk.Cancel(true);
  struct Row {
    forms::Label *cap, *value;
    int capTop, valueTop;
  } rows[] = {{&LblNameCap, &lblName, 1800, 1815}, {&LblDateCap, &lblDate, 2370, 2385},
              {&LblTimeCap, &lblTime, 2955, 2955}, {&LblSpeedCap, &lblWPM, 3525, 3540},
              {&LblAccCap, &lblAccuracy, 4110, 4110}, {&LblGradeCap, &LblGrade, 4680, 4680}};
  // The captions end at 6615 twips, right-aligned; the values begin at 6855.
  for (const Row& r : rows) {
    r.cap->Container(&Picture1);
    r.value->Container(&Picture1);
    r.cap->Move(4215, r.capTop, 2400, 360);
    r.cap->Alignment(1);
    r.value->Move(6855, r.valueTop, 2600, 360);
    r.cap->FontSize(14.25f);
    r.value->FontSize(14.25f);
  }
  LblGrade1.Container(&Picture1);
  LblGrade1.Move(2160, 5040, 4000, 480);
  LblGrade1.FontSize(14.25f);
  LblGrade1.FontBold(true);
}

void FrmReport::Form_Load() {
  ProgramState& app = App();
  ShowNormalPictures(*this);
  if (app.TypedUnits != 0) app.Accuracy = AccuracyOf(app.TypedUnits, app.ErrorUnits);
  const double speed = LeadingNumber(app.SpeedText);
  MSChartRep.BarValue(1, speed);
  MSChartRep.BarValue(2, app.Accuracy);
  // Speed and accuracy are measures of their own: each bar stands on its own
  // scale, with its unit (accuracy on 0 to 100 %, so that 22 % never looks
  // like 97 %).
  MSChartRep.BarScale(1, SpeedScaleTop(speed));
  MSChartRep.BarScale(2, 100);
  MSChartRep.BarUnit(1, app.LayoutKind == kLayoutEnglish ? "W/M" : std::string(typing_texts::kWordsPerMinute).substr(1));
  MSChartRep.BarUnit(2, "%");
  MSChartRep.Title("");
  // The bars say which is which, in the course's language.
  const bool englishChart = app.LayoutKind == kLayoutEnglish;
  MSChartRep.FontName(englishChart ? "Arial" : "HINTARV0");
  MSChartRep.FontSize(10);
  MSChartRep.BarLabel(1, englishChart ? "Speed" : std::string(typing_texts::kSpeedCaption).substr(0, 5));
  MSChartRep.BarLabel(2, englishChart ? "Accuracy" : std::string(typing_texts::kAccuracyCaption).substr(0, 7));
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%d/%m/%Y", &t);
  std::strftime(time, sizeof time, "%H:%M:%S", &t);
  lblName.Caption(ShortName(app.UserName, app.HindiInterface != 0));
  lblDate.Caption(date);
  lblTime.Caption(time);
  const bool english = app.LayoutKind == kLayoutEnglish;
  char number[32];
  std::snprintf(number, sizeof number, "%.15g", speed);
  lblWPM.Caption(std::string(number) + (english ? " W/M" : typing_texts::kWordsPerMinute));
  lblAccuracy.Caption(std::to_string(app.Accuracy) + "%");
  static const char* const kEnglishGrades[] = {"Expert", "Intermediate", "Beginner"};
  static const char* const kHindiGrades[] = {typing_texts::kGradeExpert, typing_texts::kGradeIntermediate,
                                             typing_texts::kGradeBeginner};
  const int grade = GradeOf(speed, app.Accuracy);
  LblGrade.Caption(english ? kEnglishGrades[grade] : kHindiGrades[grade]);
  LblGrade1.Caption(LblGrade.Caption());
  // A missing background leaves the report on its plain colour: the report
  // still shows, and the completion that opened it goes on.
  Picture1.BoxPicture(PiPicture(english ? "ReportEng.gif" : "Report.jpg"));
  lblName.FontName(app.HindiInterface ? "HINTARV0" : "Arial");
  const char* face = english ? "Arial" : "HINTARV0";
  for (forms::Label* l : {&LblNameCap, &LblDateCap, &LblTimeCap, &LblSpeedCap, &LblAccCap, &LblGradeCap, &lblDate,
                          &lblTime, &lblWPM, &lblAccuracy, &LblGrade, &LblGrade1})
    l->FontName(face);
  LblNameCap.Caption(english ? "Name :" : typing_texts::kNameCaption);
  LblDateCap.Caption(english ? "Date :" : typing_texts::kDateCaption);
  LblTimeCap.Caption(english ? "Time :" : typing_texts::kTimeCaption);
  LblSpeedCap.Caption(english ? "Speed :" : typing_texts::kSpeedCaption);
  LblAccCap.Caption(english ? "Accuracy :" : typing_texts::kAccuracyCaption);
  LblGradeCap.Caption(english ? "Grade :" : typing_texts::kGradeCaption);
}

void FrmReport::cmdOk_Click() {
  // The main menu shows again, without taking the focus.
  ShowMainMenu(false);
  Unload();
}

FrmReport& TheReport() {
  static FrmReport& screen = *new FrmReport;
  return screen;
}

}  // namespace vorpel
