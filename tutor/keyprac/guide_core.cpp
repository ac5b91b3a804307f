#include "guide_core.h"

#include <algorithm>

#include "frm_key_prac.h"
#include "frm_typing.h"
#include "msg_box.h"
#include "platform/sound.h"
#include "program_state.h"
#include "typing_texts.h"
#include "user_file.h"

namespace vorpel::guide {

std::string KeyPicture(const PictureSet& set, const std::string& cell, char state, const char* ext) {
  return App().AppFolder + "/Gra/" + set.folder + "/" + set.prefix + cell + state + ext;
}

std::string CapPicture(const PictureSet& set, bool wide, bool current) {
  return App().AppFolder + "/Gra/" + set.folder + "/" + set.prefix + (wide ? "03" : "01") + (current ? "b" : "a") +
         ".gif";
}

namespace {

// Reads a picture; the empty picture, after the notice where the file is
// missing, when it cannot be read.
std::optional<forms::Picture> Read(FrmKeyPrac& s, const std::string& path) {
  forms::Picture picture;
  const int error = forms::Trap([&] { picture = forms::LoadPicture(path); });
  forms::Err().Clear();
  if (error == forms::kErrFileNotFound || error == forms::kErrPathNotFound) s.GraphicsMissing();
  if (error) return std::nullopt;
  return picture;
}

}  // namespace

void Load(FrmKeyPrac& s, forms::Image& image, const std::string& path) {
  if (auto picture = Read(s, path)) image.ImagePicture(*picture);
}

void Load(FrmKeyPrac& s, const std::vector<forms::Image*>& images, const std::string& path) {
  if (images.empty()) return;
  if (auto picture = Read(s, path))
    for (forms::Image* im : images) im->ImagePicture(*picture);
}

void MarkCap(FrmKeyPrac& s, int index, const std::string& picture, bool current) {
  forms::Panel3D& cap = s.cmdButton(index);
  if (auto p = Read(s, picture)) cap.PanelPicture(*p);
  cap.ForeColor(current ? forms::Rgb(255, 255, 255) : 0);
}

int WhiteCap(FrmKeyPrac& s) {
  for (int i = 0; i <= 4; ++i)
    if (s.cmdButton(i).ForeColor() == forms::Rgb(255, 255, 255)) return i;
  return -1;
}

const Finger* FingerOf(const std::string& code) {
  static const Finger fingers[] = {
      {"l01", "bttety Lt\xE7Ov C\xE2Itgtv", "Left Little Finger"},
      {"l02", "bttety A\xE2It\xE5Pvittgtv C\xE2Itgtv", "Left Ring Finger"},
      {"l03", "bttety btvKt G\xF2v C\xE2Itgtv", "Left Middle Finger"},
      {"l04", "bttety TtMt\xE3Xtv", "Left Index Finger"},
      {"r01", "Vtety Lt\xE7Ov C\xE2Itgtv", "Right Little Finger"},
      {"r02", "Vtety A\xE2It\xE5Pvittgtv C\xE2Itgtv", "Right Ring Finger"},
      {"r03", "Vtety btvKt G\xF2v C\xE2Itgtv", "Right Middle Finger"},
      {"r04", "Vtety TtMt\xE3Xtv", "Right Index Finger"},
      {"r05", "Vtett\xE2 A\xE2It\xE4Pt", "Right Thumb"},
  };
  for (const Finger& f : fingers)
    if (code == f.code) return &f;
  return nullptr;
}

void ResetPracticeHands(FrmKeyPrac& s) {
  for (const std::string& code : HandImages::Codes()) Load(s, *s.hands.Finger(code), FingerPicturePath(code, false));
  for (const std::string& code : HandImages::Codes()) s.hands.Marker(code)->Visible(false);
}

void LightFinger(FrmKeyPrac& s, const std::string& code) {
  forms::Image* finger = s.hands.Finger(code);
  if (!finger) return;
  Load(s, *finger, FingerPicturePath(code, true));
  s.hands.Marker(code)->Visible(true);
}

void Click(const char* name) {
  if (App().SoundOn) PlaySoundA((App().AppFolder + "/" + name).c_str(), nullptr, SND_SYNC);
}

std::string PercentLabel(float value) { return std::to_string(RoundHalfEven(value)) + " %"; }

void SetProgress(FrmKeyPrac& s, float value) {
  s.SSPnlComp.Value(value);
  s.LblPcnt.Caption(PercentLabel(value));
}

void AnnounceCompletion(FrmKeyPrac& s, bool fullBar) {
  if (fullBar) SetProgress(s, 100);
  ShowMessage(typing_texts::kLessonCompleted, "Lesson Completed", 64, 6);
}

void PanelStep(FrmKeyPrac& s) {
  // The sum in double precision, kept in the bar's single precision. A drill
  // ends at 99.75; the bar holds no more than 100.
  const float v = static_cast<float>(static_cast<double>(s.SSPnlComp.Value()) + 0.95);
  s.SSPnlComp.Value(std::min(v, 100.0f));
  s.LblPcnt.Caption(PercentLabel(s.SSPnlComp.Value()));
}

void TextKeyTaken(FrmKeyPrac& s, forms::RichTextBox& box) {
  // A text put in the box since it was counted is counted afresh.
  if (!s.Counted(box)) s.CountTextKeys(box);
  s.KeysTaken = std::min(s.KeysTaken + 1, s.TextKeys);
  if (box.SelStart() >= static_cast<int>(box.Text().size())) {
    SetProgress(s, 100);
    return;
  }
  const double share = s.TextKeys > 0 ? 100.0 * s.KeysTaken / s.TextKeys : 0;
  const float value = static_cast<float>(std::min(share, 99.9));
  s.SSPnlComp.Value(value);
  s.LblPcnt.Caption(RoundHalfEven(value) >= 100 ? "99 %" : PercentLabel(value));
}

void Flash(FrmKeyPrac& s, const std::vector<forms::Image*>& images, const std::string& pressed,
           const std::string& normal) {
  const int serial = s.LoadSerial();
  Load(s, images, pressed);
  forms::Pause(kFlashMs);
  if (s.StillOpen(serial)) Load(s, images, normal);
}

// ---- The key-panel mode ----

void PanelGuide::PanelKeyPress(FrmKeyPrac& s, int16_t& keyAscii) {
  ProgramState& app = App();
  const int serial = s.LoadSerial();
  const PictureSet set = Pictures();
  if (app.CurrentPanel >= 0 && app.CurrentPanel <= 4) {
    if (RestoreAtEveryKey()) RestoreKeyPicture(s, app.LastKey);
    forms::Pause(kKeyPauseMs);
    if (!s.StillOpen(serial)) return;
    const int current = app.CurrentPanel;
    const std::string caption = s.cmdButton(current).Caption();
    if (std::optional<PanelKey> key = FindPanelKey(s, keyAscii, caption)) {
      if (!RestoreAtEveryKey()) RestoreKeyPicture(s, app.LastKey);
      MarkCap(s, current, CapPicture(set, key->closing, false), false);
      Flash(s, key->images, key->pressed, key->normal);
      if (!s.StillOpen(serial)) return;
      if (key->closing) {
        ProgressStep(s);
        RunDrillStep(s);
        if (!s.StillOpen(serial)) return;  // the drill completed and closed the screen
        app.CurrentPanel = 0;
        MarkCap(s, 0, CapPicture(set, false, true), true);
      } else {
        const bool stepWithMove = StepsWithNextPanel();
        if (!stepWithMove) ProgressStep(s);
        const bool moved = NextPanel(s);
        if (!s.StillOpen(serial)) return;
        if (moved && stepWithMove) ProgressStep(s);
      }
    } else {
      if (ShowTypedKey(s, keyAscii)) app.LastKey = keyAscii;
    }
  }
  for (int i = 0; i <= 3; ++i)
    if (i != app.CurrentPanel) MarkCap(s, i, CapPicture(set, false, false), false);
  forms::Pause(kKeyPauseMs);
}

bool PanelGuide::NextPanel(FrmKeyPrac& s) {
  ProgramState& app = App();
  const int next = app.CurrentPanel + 1;
  if (next > 4) return false;
  MarkCap(s, next, CapPicture(Pictures(), IsClosingCaption(s.cmdButton(next).Caption()), true), true);
  app.CurrentPanel = static_cast<int16_t>(next);
  AfterNextPanel(s);
  return true;
}

bool PanelGuide::TypesCharacter(unsigned char c) {
  if (!typed_) {
    typed_.emplace();
    for (int ch = 0; ch < 256; ++ch) {
      const std::string unit(1, static_cast<char>(ch));
      bool any = false;
      for (int16_t key = 1; key < 256 && !any; ++key) any = IsSequenceKey(unit, key);
      (*typed_)[static_cast<size_t>(ch)] = any;
    }
  }
  return (*typed_)[c];
}

bool PanelGuide::TakesPanelKey(FrmKeyPrac& s, int16_t keyAscii) {
  const int current = App().CurrentPanel;
  if (current < 0 || current > 4) return false;
  return FindPanelKey(s, keyAscii, s.cmdButton(current).Caption()).has_value();
}

bool PanelGuide::TakesKey(FrmKeyPrac& s, int16_t keyAscii) {
  return App().KeyPanelMode != 0 ? TakesPanelKey(s, keyAscii) : IsSequenceKey(s.txtTyping.SelText(), keyAscii);
}

void PanelGuide::NextSequenceUnit(FrmKeyPrac& s) {
  ProgramState& app = App();
  forms::RichTextBox& box = s.txtTyping;
  box.SelColor(forms::Rgb(255, 231, 179));
  box.SelStart(box.SelStart() + 1);
  box.SelLength(1);
  app.SequencePos = static_cast<int16_t>(app.SequencePos + 1);
  TextKeyTaken(s, box);
  RestoreKeyPicture(s, app.LastKey);
}

void PanelGuide::ShowPanelHint(FrmKeyPrac& s) {
  ProgramState& app = App();
  if (app.CurrentPanel > 4 || app.CurrentPanel < 0) app.CurrentPanel = 0;
  const int from = app.CurrentPanel;
  while (app.CurrentPanel <= 4) {
    ResetPracticeHands(s);
    BeforeHint(s);
    const std::string caption = s.cmdButton(app.CurrentPanel).Caption();
    if (std::optional<PanelHint> hint = FindHint(s, caption)) {
      s.lblFingName.Caption(hint->label);
      Load(s, hint->images, hint->picture);
      if (hint->shift == 'L') Load(s, s.keyboard.imgLShift, ShiftHintPicture());
      if (hint->shift == 'R') Load(s, s.keyboard.imgRShift, ShiftHintPicture());
      LightFinger(s, hint->finger);
      // The caps passed over are done, and the cap to type now is marked as
      // the current one, where the learner and the key filter look for it.
      if (app.CurrentPanel != from) {
        for (int i = 0; i <= 4; ++i)
          if (i != app.CurrentPanel && s.cmdButton(i).ForeColor() == forms::Rgb(255, 255, 255))
            MarkCap(s, i, CapPicture(Pictures(), IsClosingCaption(s.cmdButton(i).Caption()), false), false);
        MarkCap(s, app.CurrentPanel, CapPicture(Pictures(), IsClosingCaption(caption), true), true);
      }
      return;
    }
    ++app.CurrentPanel;
  }
}

// ---- Drills ----

void RunStep(FrmKeyPrac& s, const DrillSteps& steps, const std::string& closing) {
  ProgramState& app = App();
  // A shorter script's steps past its end have no captions and set none.
  if (app.DrillStep >= 0 && app.DrillStep <= 20 && steps[static_cast<size_t>(app.DrillStep)][0]) {
    const auto& step = steps[static_cast<size_t>(app.DrillStep)];
    for (int i = 0; i < 4; ++i) s.cmdButton(i).Caption(step[static_cast<size_t>(i)]);
    s.cmdButton(4).Caption(closing);
  }
  app.DrillStep = static_cast<int16_t>(app.DrillStep + 1);
}

namespace {

const DrillRow* RowOf(const DrillCourse& course, const std::string& code) {
  for (const DrillRow& r : course.rows)
    if (code == r.code) return &r;
  return nullptr;
}

// Runs a step of the row's script; true when the drill is past its last step.
bool Step(FrmKeyPrac& s, const DrillCourse& course, const DrillRow& row) {
  if (const DrillSteps* steps = course.script(row.code)) RunStep(s, *steps, course.closingCaption());
  if (row.shown) {
    for (int i = 0; i <= 4; ++i) s.cmdButton(i).Visible(true);
    s.lblFingName.Visible(true);
  }
  return App().DrillStep > 20;
}

}  // namespace

void RunDrill(FrmKeyPrac& s, const DrillCourse& course) {
  ProgramState& app = App();
  const DrillRow* row = RowOf(course, course.code());
  if (!row || !Step(s, course, *row)) return;
  // The drill is complete.
  app.DrillStep = 0;
  for (int i = 0; i <= 4; ++i) s.cmdButton(i).Visible(row->capsAtNotice);
  s.lblFingName.Visible(false);
  AnnounceCompletion(s, row->fullBar);
  if (row->slot > 0) MarkProgress(course.progressLine, row->slot);
  if (row->fullBar && row->handover != Handover::kSequence) SetProgress(s, 0);
  if (*row->next) course.code() = row->next;
  if (row->handover != Handover::kDrill) s.Unload();
  if (!row->tickLast) course.selectOption(row->option);
  ReadProgressLines();
  course.showLesson(row->lesson);
  if (row->reselect || row->tickLast) course.selectOption(row->option);
  switch (row->handover) {
    case Handover::kDrill:
      if (const DrillRow* next = RowOf(course, course.code())) Step(s, course, *next);
      break;
    case Handover::kSequence:
      // The exercise's sequence part, on the screen shown afresh; this waits
      // until that screen is closed.
      app.KeyPanelMode = kFalse;
      app.SequenceMode = kTrue;
      s.Show(forms::vbModal);
      break;
    case Handover::kClose:
      break;
  }
}

}  // namespace vorpel::guide
