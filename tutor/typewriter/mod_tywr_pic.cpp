#include "mod_tywr_pic.h"

#include <algorithm>
#include <string>

#include "display_font.h"
#include "frm_key_prac.h"
#include "guide_core.h"
#include "keyprac_texts.h"
#include "program_state.h"
#include "typewriter_tables.h"

namespace vorpel {

namespace {

constexpr guide::PictureSet kPictures{"Ty", "w"};

ProgramState::HintFlags& Flags() { return App().SequenceHintFlags; }
bool IsSet(int16_t flag) { return flag == kTrue; }

std::string Picture(const std::string& cell, char state) { return guide::KeyPicture(kPictures, cell, state); }

void Show(FrmKeyPrac& s, const std::string& cell, const std::string& path) {
  guide::Load(s, s.keyboard.Images(cell), path);
}

// Both Shift keys in a state, the right one first.
void ShowShifts(FrmKeyPrac& s, char state) {
  guide::Load(s, s.keyboard.imgRShift, Picture("0401", state));
  guide::Load(s, s.keyboard.imgLShift, Picture("0401", state));
}

forms::Image& ShiftImage(FrmKeyPrac& s, char side) {
  return side == 'L' ? s.keyboard.imgLShift : s.keyboard.imgRShift;
}

const typewriter::Key* KeyOfCharacter(int16_t keyAscii) {
  for (const typewriter::Key& k : typewriter::KeyTable())
    if (k.unshifted == keyAscii || (k.shifted != 0 && k.shifted == keyAscii)) return &k;
  return nullptr;
}

// Blanks at both ends removed.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ---- The keyboard of the running exercise ----

bool Listed(const std::vector<const char*>& list, const std::string& item) {
  return std::any_of(list.begin(), list.end(), [&](const char* x) { return item == x; });
}

// The state (a dim, b normal) the set-up gives a key: the base keys are
// normal; in the main course also the keys of the code's keyboard row and of
// the rows before it (a code of no row has the base keyboard); in the
// special-character course its own set.
char SetupState(const std::string& cell) {
  const ProgramState& app = App();
  if (Listed(typewriter::BaseNormalCells(), cell)) return 'b';
  if (IsSet(app.MainLessonRun)) {
    const auto& rows = typewriter::LessonKeyboardTable();
    const auto here = std::find_if(rows.begin(), rows.end(),
                                   [&](const typewriter::KeyboardRow& r) { return Listed(r.codes, app.TypewriterCode); });
    if (here == rows.end()) return 'a';
    for (auto r = rows.begin(); r <= here; ++r)
      if (Listed(r->cells, cell)) return 'b';
    return here->onlyCode && app.TypewriterCode == here->onlyCode && cell == here->onlyCell ? 'b' : 'a';
  }
  if (IsSet(app.SplCharRun)) return Listed(typewriter::SpecialKeyboardCells(), cell) ? 'b' : 'a';
  return 'a';
}

// ---- The key-panel mode ----

class TypewriterGuide : public guide::PanelGuide {
 public:
  void SetupLessonKeyboard(FrmKeyPrac& s) override { modTywrPic::SetupLessonKeyboard(s); }
  void SequenceKeyPress(FrmKeyPrac& s, int16_t& keyAscii) override { modTywrPic::SequenceKeyPress(s, keyAscii); }
  void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) override { modTywrPic::RestoreKeyPicture(s, keyAscii); }
  bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) override { return modTywrPic::ShowTypedKey(s, keyAscii); }
  const char* TextFace() override { return DisplayFontFor(HindiText::kTypewriterPracticeText); }

 protected:
  guide::PictureSet Pictures() const override { return kPictures; }
  bool IsSequenceKey(const std::string& unit, int16_t keyAscii) const override {
    return modTywrPic::IsSequenceKey(unit, keyAscii);
  }
  bool IsClosingCaption(const std::string& caption) const override { return caption == keyprac_texts::kSpaceCaption; }

  std::optional<guide::PanelKey> FindPanelKey(FrmKeyPrac& s, int16_t keyAscii, const std::string& caption) override {
    for (const typewriter::PanelKey& k : typewriter::PanelKeyTable()) {
      if (k.keyAscii != keyAscii || (k.trimmed ? Trim(caption) : caption) != k.caption) continue;
      return guide::PanelKey{s.keyboard.Images(k.cell), Picture(k.cell, 'd'), Picture(k.cell, 'b'), keyAscii == 32};
    }
    return std::nullopt;
  }

  // The first row of the character table with the caption, blanks removed.
  std::optional<guide::PanelHint> FindHint(FrmKeyPrac& s, const std::string& caption) override {
    const std::string wanted = Trim(caption);
    for (const typewriter::Character& c : typewriter::CharacterTable()) {
      if (wanted != c.caption) continue;
      // The finger's name as every course writes it, in the HINtarv0 code:
      // the course's own label bytes belong to no code that a display font
      // of the suite draws, and came out as unrelated letters.
      const guide::Finger* finger = guide::FingerOf(c.finger);
      const std::string label =
          finger ? std::string(c.shift != 0 ? keyprac_texts::kShiftPrefix : "") + finger->hindi : std::string();
      return guide::PanelHint{label, s.keyboard.Images(c.cell),
                              Picture(c.cell, 'e'), c.shift, c.finger};
    }
    return std::nullopt;
  }
  // Both Shift keys normal before each cap's hint.
  void BeforeHint(FrmKeyPrac& s) override { ShowShifts(s, 'b'); }

  void RunDrillStep(FrmKeyPrac& s) override {
    if (App().MainLessonRun != 0)
      modTywrPic::RunLessonDrill(s);
    else if (App().SplCharRun != 0)
      modTywrPic::RunSpecialDrill(s);
  }
};

TypewriterGuide& TheGuide() {
  static TypewriterGuide guide;
  return guide;
}

const typewriter::SequenceHint* HintOf(const std::string& unit) {
  for (const typewriter::SequenceHint& h : typewriter::SequenceHintTable())
    if (unit == h.unit) return &h;
  return nullptr;
}

const typewriter::SequenceKey* SequenceKeyOf(const std::string& unit, int16_t keyAscii) {
  for (const typewriter::SequenceKey& k : typewriter::SequenceKeyTable())
    if (k.keyAscii == keyAscii && unit == k.unit) return &k;
  return nullptr;
}

}  // namespace

namespace modTywrPic {

void SetupLessonKeyboard(FrmKeyPrac& s) {
  for (const std::string& cell : ScreenKeyboard::Codes()) Show(s, cell, Picture(cell, SetupState(cell)));
}

void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) {
  if (keyAscii != 0)
    if (const typewriter::Key* key = KeyOfCharacter(keyAscii)) Show(s, key->cell, Picture(key->cell, SetupState(key->cell)));
  if (!IsSet(Flags().ShiftHinted)) ShowShifts(s, 'b');
}

bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  if (keyAscii == 0) return false;
  ProgramState::HintFlags& flags = Flags();
  const typewriter::Key* key = KeyOfCharacter(keyAscii);
  const char* click = "Start.wav";
  if (keyAscii >= 'a' && keyAscii <= 'z') {
    RestoreKeyPicture(s, app.LastKey);
    Show(s, key->cell, Picture(key->cell, 'c'));
  } else if (key && key->unshifted == keyAscii) {
    if (!IsSet(flags.LastKeyIsHintKey)) RestoreKeyPicture(s, app.LastKey);
    Show(s, key->cell, Picture(key->cell, 'c'));
    if (keyAscii == 32) click = "Return.wav";
  } else if (key) {
    if (!IsSet(flags.LastKeyIsHintKey)) RestoreKeyPicture(s, app.LastKey);
    Show(s, key->cell, Picture(key->cell, IsSet(flags.TypedKeyIsHintKey) ? 'e' : 'c'));
    if (key->shift == 'R' && !IsSet(flags.RightShiftHinted)) guide::Load(s, s.keyboard.imgRShift, Picture("0401", 'c'));
    if (key->shift == 'L' && !IsSet(flags.LeftShiftHinted)) guide::Load(s, s.keyboard.imgLShift, Picture("0401", 'c'));
  } else {
    click = nullptr;
  }
  if (click) guide::Click(click);
  flags.LeftShiftHinted = flags.RightShiftHinted = kFalse;
  return click != nullptr;
}

void ShowPanelHint(FrmKeyPrac& s) { TheGuide().ShowPanelHint(s); }

void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii) { TheGuide().PanelKeyPress(s, keyAscii); }

bool IsSequenceKey(const std::string& unit, int16_t keyAscii) { return SequenceKeyOf(unit, keyAscii) != nullptr; }

void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  const int serial = s.LoadSerial();
  guide::ResetPracticeHands(s);
  app.SequenceUnit = s.txtTyping.SelText();
  if (const typewriter::SequenceKey* key = SequenceKeyOf(app.SequenceUnit, keyAscii)) {
    const std::string cell = key->cell;
    NextSequenceUnit(s);
    guide::Flash(s, s.keyboard.Images(cell), Picture(cell, 'd'), Picture(cell, 'b'));
    if (s.StillOpen(serial)) ShowShifts(s, 'b');
  } else {
    ShowSequenceHint(s, keyAscii);
  }
}

void NextSequenceUnit(FrmKeyPrac& s) { TheGuide().NextSequenceUnit(s); }

void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  ProgramState::HintFlags& flags = Flags();
  flags.ShiftHinted = flags.TypedKeyIsHintKey = flags.LastKeyIsHintKey = kFalse;
  const std::string unit = s.txtTyping.SelText();
  const typewriter::SequenceHint* h = unit.empty() ? nullptr : HintOf(unit);
  if (h) {
    using typewriter::HintKind;
    switch (h->kind) {
      case HintKind::kPlain:
        if (keyAscii == h->key1) flags.TypedKeyIsHintKey = kTrue;
        if (app.LastKey == h->key1) {
          flags.LastKeyIsHintKey = kTrue;
          ShowShifts(s, 'b');
        }
        Show(s, h->cell, Picture(h->cell, 'e'));
        guide::LightFinger(s, h->finger);
        break;
      case HintKind::kSpace:
        Show(s, h->cell, Picture(h->cell, 'e'));
        guide::LightFinger(s, h->finger);
        break;
      case HintKind::kShiftLetter:
      case HintKind::kShiftSymbol:
        flags.ShiftHinted = kTrue;
        (h->shift == 'L' ? flags.LeftShiftHinted : flags.RightShiftHinted) = kTrue;
        guide::Load(s, ShiftImage(s, h->shift == 'L' ? 'R' : 'L'), Picture("0401", 'b'));
        Show(s, h->cell, Picture(h->cell, 'e'));
        guide::Load(s, ShiftImage(s, h->shift), Picture("0401", 'e'));
        guide::LightFinger(s, h->finger);
        // The hinted key itself, typed with or without Shift, leaves the
        // hint on show.
        if (h->kind == HintKind::kShiftLetter && (keyAscii == h->key1 || keyAscii == h->key2)) {
          RestoreKeyPicture(s, app.LastKey);
          return;
        }
        if (h->kind == HintKind::kShiftSymbol && s.txtTyping.SelText() == unit && keyAscii == h->key1) return;
        break;
    }
  }
  if (ShowTypedKey(s, keyAscii)) app.LastKey = keyAscii;
}

void RunLessonDrill(FrmKeyPrac& s) { guide::RunDrill(s, typewriter::LessonDrills()); }

void RunSpecialDrill(FrmKeyPrac& s) { guide::RunDrill(s, typewriter::SpecialDrills()); }

}  // namespace modTywrPic

PracticeGuide& TypewriterPracticeGuide() { return TheGuide(); }

}  // namespace vorpel
